#include <new>

#include "covauControl/dma.h"
#include "nCovaDX100/outputDMAExpert.h"
#include "nWenda100/status.h"

namespace {

std::vector<covauControl::tSlotCall> gCalls;
int gLive = 0;
std::uint32_t gMade = 0;
std::int32_t gFailWith = 0;

class tOutputExpert final : public nCovaDX100::iOutputDMADataTransferExpert {
 public:
  tOutputExpert() : _number(++gMade) { ++gLive; }
  ~tOutputExpert() override { --gLive; }
  void slot44(nArbo200::iTaskFacade&, nWenda100::tStatus2& status) override { record(44, {}, status); }
  void slot46(nWenda100::tStatus2& status) override { record(46, {}, status); }

 private:
  void record(std::uint32_t slot, std::vector<std::uint64_t> arguments, const nWenda100::tStatus2& status) {
    if (status.isNotFatal()) gCalls.push_back({_number, slot, std::move(arguments)});
  }
  std::uint32_t _number;
};

}  // namespace

namespace nCovaDX100 {

iOutputDMADataTransferExpert* tDMAExpertFactory::createOutputExpert(nWenda100::tStatus2& status, std::uint32_t) {
  if (status.isFatal()) return nullptr;
  iOutputDMADataTransferExpert* expert = nullptr;
  if (gFailWith == 0) expert = new (std::nothrow) tOutputExpert();
  if (expert == nullptr) {
    status._allocateImplementationObject(gFailWith != 0 ? gFailWith : -50352, "covau", "tDMAExpertFactory", 40,
                                         nullptr);
    gFailWith = 0;
  }
  return expert;
}

}  // namespace nCovaDX100

namespace covauControl {

void resetDMA() {
  gCalls.clear();
  gMade = 0;
  gFailWith = 0;
}
const std::vector<tSlotCall>& slotCalls() { return gCalls; }
int liveOutputExperts() { return gLive; }
void failNextOutputExpert(std::int32_t code) { gFailWith = code; }

}  // namespace covauControl
