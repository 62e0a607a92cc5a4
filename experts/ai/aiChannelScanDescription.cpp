#include "experts/ai/aiChannelScanDescription.h"

#include <vector>

#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {
using nHolvar100::tADCTimingModeEntry;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;

constexpr char kChannelSource[] = "tAIChannelExpert";
constexpr char kAutoZeroSource[] = "tAIAutoZeroSubExpert";
constexpr std::uint32_t kLineNothingFits = 1029;
constexpr std::uint32_t kLineUserModeTooSlow = 1052;
constexpr std::uint32_t kLineAutoZeroRefused = 44;
constexpr std::uint32_t kLineAutoZeroUnknown = 72;
constexpr std::uint32_t kADCTimingModeID = 10745;
constexpr std::uint32_t kSampleClockRateID = 4932;
constexpr std::uint32_t kAutoZeroModeID = 5984;
constexpr std::int32_t kAutoZeroOff = 10230;

void raiseModeConflict(std::int32_t mode, double fittingRate, std::uint32_t line, nWenda100::tStatus2& status) {
  nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription description;
  description.addAttributeEnum(kADCTimingModeID, mode);
  description.addAttributeF64(kSampleClockRateID, fittingRate);
  nHolvar100::raiseStatus(status, kADCTimingModeTooSlowForRate, kChannelSource, line, &description);
}

const tADCTimingModeEntry* entryOfIndex(const nHolvar100::tADCDescription& adc, std::uint32_t modeIndex) noexcept {
  if (adc.timingModes == nullptr) return nullptr;
  for (const tADCTimingModeEntry* const* entry = adc.timingModes; *entry != nullptr; ++entry)
    if ((*entry)->modeIndex == modeIndex) return *entry;
  return nullptr;
}

// The slowest mode within budget ticks, the first of equal ones.
const tADCTimingModeEntry* slowestWithin(const nHolvar100::tADCDescription& adc, std::uint64_t budget) noexcept {
  const tADCTimingModeEntry* best = nullptr;
  for (const tADCTimingModeEntry* const* entry = adc.timingModes; *entry != nullptr; ++entry)
    if ((*entry)->value <= budget && (best == nullptr || (*entry)->value > best->value)) best = *entry;
  return best;
}

bool isReferenceChannel(const nArbo200::tString& name) noexcept {
  return name.find(u"_cjtemp") != nArbo200::tString::npos || name == u"_aignd_vs_aignd";
}
}  // namespace

std::int32_t selectADCTimingMode(const nHolvar100::tADCDescription& adc, const tADCTimingModeBudget& budget,
                                 bool userSet, std::int32_t userMode, nWenda100::tStatus2& status) noexcept {
  const double rate = budget.sampleRate.getValue(status);
  const tADCTimingModeEntry* fastest = nHolvar100::selectLowestRankedEntry(adc, status);
  if (status.getCode() < 0) return 0;
  const std::uint32_t n = budget.conversionsPerSample == 0 ? 1 : budget.conversionsPerSample;
  const std::uint32_t available = floorToU32WithSlack(budget.timebaseFrequency / rate / n);
  const double fittingRate = budget.timebaseFrequency / available / n;
  if (userSet) {
    const std::uint32_t index = nHolvar100::attributeValueToIndex(static_cast<std::uint32_t>(userMode), status);
    if (status.getCode() < 0) return 0;
    const tADCTimingModeEntry* entry = entryOfIndex(adc, index);
    if (entry == nullptr) {
      nHolvar100::storeStatus(status, nHolvar100::kListEntryNotFound);
      return 0;
    }
    // Fastest ticks may be "no limit" (4294967295): the sum needs 64 bits.
    if (std::uint64_t{budget.extraTicks} + entry->value > available && entry != fastest)
      raiseModeConflict(userMode, fittingRate, kLineUserModeTooSlow, status);
    return userMode;
  }
  const std::uint64_t ticks = available > budget.extraTicks ? available - budget.extraTicks : 0;
  const tADCTimingModeEntry* chosen = slowestWithin(adc, ticks);
  if (chosen == nullptr) {
    chosen = fastest;
    if (!budget.sharedConverter) {
      const auto mode = static_cast<std::int32_t>(nHolvar100::indexToAttributeValue(fastest->modeIndex, status));
      raiseModeConflict(mode, fittingRate, kLineNothingFits, status);
      return mode;
    }
  }
  return static_cast<std::int32_t>(nHolvar100::indexToAttributeValue(chosen->modeIndex, status));
}

std::uint32_t autoZeroScanCode(const nArbo200::tString& physicalChannelName, nArbo200::tAttribute<std::int32_t>& mode,
                               nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return 0;
  const std::int32_t desired = mode.getDesiredValue();
  if (isReferenceChannel(physicalChannelName)) {
    if (mode.hasLeftDefault() && desired != kAutoZeroOff) {
      const long value = desired;
      const nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<long> description(
          value, kAutoZeroModeID, std::vector<long>{kAutoZeroOff}, status);
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kAutoZeroSource, kLineAutoZeroRefused,
                              &description);
    } else if (mode.coerced() != kAutoZeroOff) {
      mode.setCoercedValue(kAutoZeroOff, status);
    }
    return 0;
  }
  switch (desired) {
    case 10164:
      return 2;
    case 10230:
      return 0;
    case 10244:
      return 1;
    default:
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kAutoZeroSource, kLineAutoZeroUnknown);
      return 0;
  }
}

void setEnumAttributeValueStatus(nWenda100::tStatus2& status, nArbo200::tAttribute<std::int32_t>& attribute,
                                 const char* sourceUnit, std::uint32_t line) noexcept {
  if (status.getCode() < 0) return;
  const std::int32_t value = attribute.getCoercedValue(status);
  if (status.getCode() < 0) return;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  description.addPropertyIDItem(kTagAttributeID, attribute.getID());
  description.addEnumItem(kTagAttributeValue, attribute.getID(), value);
  nHolvar100::raiseStatus(status, nHolvar100::kAttributeMustMatchAcrossChannels, sourceUnit, line, &description);
}

void setSignedAttributeValueStatus(nWenda100::tStatus2& status, nArbo200::tAttribute<std::uint32_t>& attribute,
                                   const char* sourceUnit, std::uint32_t line) noexcept {
  if (status.getCode() < 0) return;
  const std::uint32_t value = attribute.getCoercedValue(status);
  if (status.getCode() < 0) return;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  description.addPropertyIDItem(kTagAttributeID, attribute.getID());
  description.addIntegerItem(kTagAttributeValue, value);
  nHolvar100::raiseStatus(status, nHolvar100::kAttributeMustMatchAcrossChannels, sourceUnit, line, &description);
}

}  // namespace nHoldex100
