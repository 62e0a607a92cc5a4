// User-given channel and terminal names through the path functions.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "experts/routes/channelNamePath.h"
#include "simulatedTerminals.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static holvaruTest::tSimulatedTerminals terminals;
  static const nHolvar100::tDeviceDescription* record = [] {
    nWenda100::tStatus2 status;
    return nHolvar100::findDeviceDescription(29051, status);
  }();
  std::u16string name(size / 2, u'\0');
  if (!name.empty()) std::memcpy(name.data(), data, name.size() * 2);

  nWenda100::tStatus2 status;
  nHoldex100::tSplitName* split =
      nHoldex100::splitAtFirstSlash(nHoldex100::newHeapString(nHoldex100::tString(name)), status);
  if (split == nullptr) return 0;
  (void)nHoldex100::isInPhysicalChannelLists(split, record, status);
  (void)nHoldex100::isNameOnDevice(split, terminals.dev1, terminals.utilities.get(), status);
  nWenda100::tStatus2 resolve;
  nHoldex100::tString resolved =
      nHoldex100::getResolvedDeviceName(split, terminals.dev1, terminals.utilities.get(), resolve);
  if (resolve.isNotFatal() && !resolved.empty() && resolved.view().substr(0, 5) != u"Dev1/") __builtin_trap();
  nHoldex100::deleteSplitName(split);
  return 0;
}
