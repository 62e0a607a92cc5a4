// DMA library stand-in, output side: a journaling output DMA expert and its factory.
#include <new>

#include "covauControl/dma.h"
#include "dmaScript.h"
#include "nCovaDX100/dmaExpertFactory.h"
#include "nCovaDX100/outputDMAExpert.h"
#include "nWenda100/status.h"

namespace {

std::vector<covauControl::tSlotCall> gCalls;
int gLive = 0;
std::uint32_t gMade = 0;
std::int32_t gFailWith = 0;
using covauDetail::dmaScript;

class tOutputExpert final : public nCovaDX100::iOutputDMADataTransferExpert {
 public:
  tOutputExpert() : _number(++gMade) { ++gLive; }
  ~tOutputExpert() override { --gLive; }
  void slot0(tAdder& adder, nWenda100::tStatus2& status) override { phase(0, adder, status); }
  void slot1(tAdder& adder, nWenda100::tStatus2& status) override { phase(1, adder, status); }
  void slot2(tAdder& adder, nWenda100::tStatus2& status) override { phase(2, adder, status); }
  void slot3(tAdder& adder, nWenda100::tStatus2& status) override { phase(3, adder, status); }
  std::uint32_t slot4(nWenda100::tStatus2& status) override { return answer(4, dmaScript().slot4, status); }
  void slot6(const nTrell100::tGUID& device, nWenda100::tStatus2& status) override {
    record(6, {device.data1}, status);
  }
  void slot8(const nCovaDR100::tDMAConfigParamBlock& block, nWenda100::tStatus2& status) override {
    std::vector<std::uint64_t> sets;
    for (const auto& [attribute, value] : block.sets()) sets.insert(sets.end(), {attribute, value});
    record(8, sets, status);
  }
  void slot10(std::uint32_t v, nWenda100::tStatus2& s) override { record(10, {v}, s); }
  void slot12(std::uint32_t v, nWenda100::tStatus2& s) override { record(12, {v}, s); }
  void slot14(std::uint64_t v, nWenda100::tStatus2& s) override { record(14, {v}, s); }
  void slot16(double rate, nWenda100::tStatus2& s) override { record(16, {static_cast<std::uint64_t>(rate)}, s); }
  void slot17(std::uint32_t v, nWenda100::tStatus2& s) override { record(17, {v}, s); }
  void slot19(std::uint32_t v, nWenda100::tStatus2& s) override { record(19, {v}, s); }
  void slot22(std::uint32_t v, nWenda100::tStatus2& s) override { record(22, {v}, s); }
  void slot28(std::uint32_t v, nWenda100::tStatus2& s) override { record(28, {v}, s); }
  std::uint32_t slot42(nWenda100::tStatus2& status) override { return answer(42, dmaScript().slot42, status); }
  std::uint32_t slot43(nWenda100::tStatus2& status) override { return answer(43, dmaScript().slot43, status); }
  void slot44(nArbo200::iTaskFacade&, nWenda100::tStatus2& status) override { record(44, {}, status); }
  void slot45(nWenda100::tStatus2& status) override { record(45, {}, status); }
  void slot46(nWenda100::tStatus2& status) override { record(46, {}, status); }
  void slot48(std::uint32_t v, nWenda100::tStatus2& s) override { record(48, {v}, s); }
  void slot50(std::uint32_t v, nWenda100::tStatus2& s) override { record(50, {v}, s); }
  void slot52(std::uint32_t v, nWenda100::tStatus2& s) override { record(52, {v}, s); }
  void slot53(std::uint32_t v, nWenda100::tStatus2& s) override { record(53, {v}, s); }
  void slot55(std::uint32_t v, nWenda100::tStatus2& s) override { record(55, {v}, s); }
  void slot57(std::uint32_t v, nWenda100::tStatus2& s) override { record(57, {v}, s); }
  void slot58(std::uint32_t v, nWenda100::tStatus2& s) override { record(58, {v}, s); }
  void slot60(std::uint32_t v, nWenda100::tStatus2& s) override { record(60, {v}, s); }
  void slot61(std::uint32_t v, nWenda100::tStatus2& s) override { record(61, {v}, s); }
  void slot62(std::uint32_t v, nWenda100::tStatus2& s) override { record(62, {v}, s); }
  void slot63(std::uint32_t v, nWenda100::tStatus2& s) override { record(63, {v}, s); }
  void slot64(std::uint32_t v, nWenda100::tStatus2& s) override { record(64, {v}, s); }
  void slot65(std::uint32_t v, nWenda100::tStatus2& s) override { record(65, {v}, s); }
  void slot66(std::uint32_t v, nWenda100::tStatus2& s) override { record(66, {v}, s); }
  void slot67(std::uint32_t v, nWenda100::tStatus2& s) override { record(67, {v}, s); }
  void slot68(std::uint32_t v, nWenda100::tStatus2& s) override { record(68, {v}, s); }
  void slot72(std::uint32_t v, nWenda100::tStatus2& s) override { record(72, {v}, s); }
  void addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                    nWenda100::tStatus2& status) override {
    record(1000, {}, status);
    provided = 1;
    adder.addItem(&_terminal, status);
  }

 private:
  void record(std::uint32_t slot, std::vector<std::uint64_t> arguments, const nWenda100::tStatus2& status) {
    if (status.isNotFatal()) gCalls.push_back({_number, slot, std::move(arguments)});
  }
  void phase(std::uint32_t which, tAdder& adder, nWenda100::tStatus2& status) {
    record(which, {}, status);
    adder.addItem({covauControl::kDMAExpertPrimitiveID, 0xD0u + which}, status);
  }
  std::uint32_t answer(std::uint32_t slot, std::uint32_t value, nWenda100::tStatus2& status) {
    record(slot, {}, status);
    return status.isNotFatal() ? value : 0;
  }
  std::uint32_t _number;
  nCaddo200::tTerminal _terminal;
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

namespace covauDetail {

tDMAScript& dmaScript() noexcept {
  static tDMAScript script;
  return script;
}

}  // namespace covauDetail

namespace covauControl {

void scriptSlots(std::uint32_t slot4, std::uint32_t slot42, std::uint32_t slot43, std::uint64_t slot18) {
  dmaScript() = {slot4, slot42, slot43, slot18};
}

void resetDMA() {
  gCalls.clear();
  scriptSlots(0, 0, 0);
  gMade = 0;
  gFailWith = 0;
  covauDetail::resetInputSide();
}
const std::vector<tSlotCall>& slotCalls() { return gCalls; }
int liveOutputExperts() { return gLive; }
void failNextOutputExpert(std::int32_t code) { gFailWith = code; }

}  // namespace covauControl
