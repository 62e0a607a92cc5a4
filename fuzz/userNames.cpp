// User-given channel and terminal names through the path functions, and
// routes with such names and arbitrary attribute IDs through the network
// carriers' strategy.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "experts/routes/channelNamePath.h"
#include "experts/routes/routeSpecifierStrategy.h"
#include "simulatedTerminals.h"

// Splits the inputs between two checks. One of at least ten bytes that starts with 'K' drives the
// route strategy; any other, short 'K' inputs included, becomes a UTF-16 name for the path
// functions. A broken expectation ends in a trap, which the fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static holvaruTest::tSimulatedTerminals terminals;
  static const nHolvar100::tDeviceDescription* record = [] {
    nWenda100::tStatus2 status;
    return nHolvar100::findDeviceDescription(29051, status);
  }();
  if (size >= 10 && data[0] == 'K') {
    // K, source ID, destination ID, modifiers byte, then source "|" destination.
    auto word = [&](std::size_t at) {
      // Puts four bytes together lowest first whatever the host's byte order: 01 02 00 00 gives
      // 0x0201, or 513.
      return static_cast<std::int32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 | data[at + 3] << 24);
    };
    std::u16string text(data + 10, data + size);
    const std::size_t bar = text.find(u'|');
    static nHoldex100::tK401RouteHandlerSettingsManager manager;
    // The manager outlives the call, so its settings are reset to keep one input's result from
    // depending on the previous one.
    manager.getSettings() = nHolvar100::tK401RouteHandlerSettings();
    nHoldex100::tK401RouteSpecifierStrategy strategy(&manager, terminals.utilities.get());
    nWenda100::tStatus2 status;
    strategy.setDefaultDevice(terminals.dev1, status);
    strategy.attachAttributeToSource(word(1), status);
    strategy.attachAttributeToDestination(word(5), status);
    strategy.setSignalModifiers(data[9], status);
    // The second pass sets and compiles the same route over the state the first one left.
    for (int pass = 0; pass < 2; ++pass) {
      // Without a bar, substr(0, npos) takes the whole text as the source and no destination is
      // set.
      strategy.setSource(nHoldex100::tRouteString(std::u16string_view(text).substr(0, bar)), status);
      if (bar != std::u16string::npos)
        strategy.setDestination(nHoldex100::tRouteString(std::u16string_view(text).substr(bar + 1)), status);
      strategy.compile(status);
    }
    const auto& r = manager.getSettings();
    if (r.pfi0Usage > 3 || r.pfi1Usage > 1 || r.pfi0Invert > 1 || r.pfi1Invert > 1) __builtin_trap();
    return 0;
  }
  // An odd last byte is dropped: five bytes make a name of two units.
  std::u16string name(size / 2, u'\0');
  if (!name.empty()) std::memcpy(name.data(), data, name.size() * 2);

  nWenda100::tStatus2 status;
  nHoldex100::tSplitName* split =
      nHoldex100::splitAtFirstSlash(nHoldex100::newHeapString(nHoldex100::tString(name)), status);
  if (split == nullptr) return 0;
  (void)nHoldex100::isInPhysicalChannelLists(split, record, status);
  (void)nHoldex100::isNameOnDevice(split, terminals.dev1, terminals.utilities.get(), status);
  // A fresh status, so that an error from the two calls above can't mask what the resolution
  // reports.
  nWenda100::tStatus2 resolve;
  nHoldex100::tString resolved =
      nHoldex100::getResolvedDeviceName(split, terminals.dev1, terminals.utilities.get(), resolve);
  if (resolve.isNotFatal() && !resolved.empty() && resolved.view().substr(0, 5) != u"Dev1/") __builtin_trap();
  nHoldex100::deleteSplitName(split);
  return 0;
}
