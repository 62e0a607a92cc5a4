// Feeds arbitrary bytes to the reader of a settings record: the first byte
// picks the record, the rest is its stream. A record that reads cleanly
// must clone into a copy that writes the same stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>

#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "runtime/core/broker.h"

namespace {

const char* const kRecords[] = {
    "nHolvar100::tAISubsystemSettings",         "nHolvar100::tAIDeviceFIFOSettings",
    "nHolvar100::tAIScanningFrontEndSettings",  "nHolvar100::tAI_ADCSettings",
    "nHolvar100::tAITimingControllerSettings",  "nHolvar100::tAIImmediateTransferSettings",
    "nHolvar100::tAIInterruptTransferSettings", "nHolvar100::tAI_DMATransferSettings",
    "nHolvar100::tAI_WFNSCSettings",            "nHolvar100::tAnalogTriggerSettings",
    "nHolvar100::tAORefactorDACSettings",       "nHolvar100::tAOImmedTransferSettings",
    "nHolvar100::tOutputDMATransferSettings",   "nHolvar100::tOutputTimingControllerSettings",
    "nHolvar100::tEEPROMSettings",              "nHolvar100::tTEDSSettings",
    "nHolvar100::tUSBDAQImmedDigSettings",      "nHolvar100::tNetworkConnectionHandlerSettings",
    "nHolvar100::tK401RouteHandlerSettings",    "nHolvar100::tC8051CounterSettings",
    "nHolvar100::tC8051TimebaseResolverSettings",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const char* name = kRecords[data[0] % std::size(kRecords)];
  std::int32_t status = 0;
  auto* record = nHolvar100::createByName<nTrell100::iExternalizable>(name, status);
  if (record == nullptr) std::abort();
  nTrell100::tMemoryObjectReader reader(data + 1, size - 1);
  record->readExternal(reader, status);
  if (status >= 0) {
    nTrell100::tMemoryObjectWriter original;
    record->writeExternal(original, status);
    nTrell100::iCloneable* copy = nTrell100::cast<nTrell100::iCloneable>(record)->clone(status);
    if (status >= 0) {
      if (copy == nullptr) std::abort();
      nTrell100::tMemoryObjectWriter cloned;
      nTrell100::cast<nTrell100::iExternalizable>(copy)->writeExternal(cloned, status);
      if (status < 0 || cloned.bytes() != original.bytes()) std::abort();
    }
    delete copy;
  }
  delete record;
  return 0;
}
