// Arbitrary UTF-16 (separators, empty parts, lone surrogates, long names) as
// the run-time input of a committed endpoint channel: the split into device
// and channel, the entry lookup and the re-route to the digitizer.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "experts/ai/aiTerminalSubExpert.h"
#include "experts/ai/committedAttributeChangeHandler.h"
#include "experts/framework/generated/attributeHashes.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/intervalConstraints.h"

namespace {

using tString = nArbo200::tString;

// Counts the calls and keeps the last input pair. It never writes the status, so it refuses no
// change.
class tCountingHandler final : public nHoldex100::iCommittedAttributeChangeHandler {
 public:
  // A new run-time input must not be reported as a range change, so a call here ends the run.
  void onCommittedRangeChange(const tString&, const nHolvar100::tPhysicalInterval*, nWenda100::tStatus2&) override {
    __builtin_trap();
  }
  void onCommittedInputChange(const tString&, std::uint32_t positive, std::uint32_t negative,
                              nWenda100::tStatus2&) override {
    ++calls;
    lastPositive = positive;
    lastNegative = negative;
  }
  int calls = 0;
  std::uint32_t lastPositive = 0;
  std::uint32_t lastNegative = 0;
};

// A K410 whose committed channels may change their inputs.
struct tRecord {
  // Both are copies, so the edits below stay out of the shared description. Because device.ai
  // points at the member ai, a copied tRecord would still refer to the source object's ai.
  nHolvar100::tDeviceDescription device;
  nHolvar100::tAIDescription ai;
  tRecord() {
    nWenda100::tStatus2 status;
    device = *nHolvar100::findDeviceDescription(0x72fd, status);
    ai = *device.ai;
    ai.runTimeChangeFlag = 1;
    device.ai = &ai;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tRecord record;
  // An odd last byte is dropped: 5 bytes give 2 code units.
  std::u16string name(size / 2, u'\0');
  if (!name.empty()) std::memcpy(name.data(), data, name.size() * 2);

  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tAIChannelExpertAttributeHash hash;
  nHoldex100::tPlexAttributeMap map;
  tCountingHandler handler;
  const tString channelName(u"fuzzed");
  nHoldex100::tAITerminalSubExpert terminal;
  nArbo200::tPhysicalChannelConfiguration configuration{tString(u"ai0")};
  configuration.setEndpoint(tString(u"cDAQ1Mod2"));
  nWenda100::tStatus2 status;
  map.initialize(&facade, hash, status);
  terminal.initialize(map, &facade, &record.device, configuration, &handler, &channelName, 0, status);
  terminal.inputSourceAttribute().setDefaultValue(tString(u"_external_channel"), status);
  terminal.terminalConfigurationAttribute().setDesiredValue(10106, status);
  terminal.verifyTerminalConfiguration(status);
  // Nothing up to here depends on the input, so a fatal status means the setup itself broke.
  if (status.isFatal()) __builtin_trap();

  terminal.runTimeInputChannelAttribute().setDesiredValue(tString(std::u16string_view(name)), status);
  const tString& now = terminal.physicalChannelName();
  if (status.isFatal()) {
    // A refused change leaves the channel where it was and tells nobody.
    if (handler.calls != 0 || !(now == u"ai0")) __builtin_trap();
    // The desired value must fall back too, to endpoint and channel joined by a slash.
    if (!(terminal.runTimeInputChannelAttribute().getDesiredValue() == u"cDAQ1Mod2/ai0")) __builtin_trap();
    return 0;
  }
  nWenda100::tStatus2 lookup;
  const nHolvar100::tPhysicalChannelEntry* entry =
      nHolvar100::findAIPhysicalChannelEntry(*record.device.channels, now.c_str(), lookup);
  // An accepted name must exist in the device's channel table, and the handler may hear of it once
  // at most.
  if (entry == nullptr || handler.calls > 1) __builtin_trap();
  // The reported pair must belong to the new entry: a positive input of 3 demands 3 and 11.
  if (handler.calls == 1 &&
      (handler.lastPositive != entry->positiveInput() || handler.lastNegative != entry->positiveInput() + 8))
    __builtin_trap();
  // Silence is right only when the accepted name is the channel already in use.
  if (handler.calls == 0 && !(now == u"ai0")) __builtin_trap();
  return 0;
}
