// Placeholder bodies of the transfer operations until their own file lands;
// every one refuses, so no compile passes without them.
#include "experts/ai/aiDeviceExpert.h"

#include "runtime/core/status.h"

namespace nHoldex100 {
namespace {
void refuse(nWenda100::tStatus2& status) {
  if (status.isNotFatal()) nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, "tAIDeviceExpert", 0);
}
}  // namespace

void tAIDeviceExpert::configureImmediateTransfer(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                                 std::uint32_t, std::uint32_t, f64k&, std::uint32_t&, std::uint32_t,
                                                 std::uint32_t, std::uint32_t&, nWenda100::tStatus2& status) {
  refuse(status);
}
void tAIDeviceExpert::configureDMATransfer(std::uint32_t, std::uint32_t, std::uint32_t&, std::uint32_t&, std::uint32_t&,
                                           std::uint32_t&, f64k&, std::uint32_t, std::uint32_t, std::uint64_t,
                                           std::uint64_t, std::uint32_t, std::uint32_t&, std::uint64_t,
                                           nWenda100::tStatus2& status) {
  refuse(status);
}
void tAIDeviceExpert::updateDeviceTerminal(const nPavo100::tEnvironmentID&, std::uint32_t, std::uint32_t,
                                           nCaddo200::iStreamFlavor*, nWenda100::tStatus2& status) {
  refuse(status);
}
void tAIDeviceExpert::removeImmediateRecords(nWenda100::tStatus2& status) { refuse(status); }
std::uint32_t tAIDeviceExpert::bufferSizeState(nWenda100::tStatus2&) { return 1; }
std::uint32_t tAIDeviceExpert::selectDefaultTransferMode(std::uint32_t, std::uint32_t, nWenda100::tStatus2& status) {
  refuse(status);
  return kAITransferProgrammedIO;
}
void tAIDeviceExpert::verifyBufferAndTransfer(tAICompileValues&, nWenda100::tStatus2& status) { refuse(status); }
void tAIDeviceExpert::verifyWaitMode(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                     nWenda100::tStatus2& status) {
  refuse(status);
}

}  // namespace nHoldex100
