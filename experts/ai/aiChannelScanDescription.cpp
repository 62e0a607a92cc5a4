/*
 * Verifies the channels of a scan one at a time and fills each one's scan description with mode
 * codes, multiplexer settings and input range. verifyChannel leads: it settles excitation and ADC
 * timing mode, compares device-wide attributes across channels, then fills the description. The
 * first-channel flag and the references must be carried from channel to channel: the first
 * participating channel records its values and clears the flag, and later ones must match. Errors
 * travel in the status, and a channel that fails may leave its description partly filled. The free
 * functions at the top choose the timing mode and auto zero code and report mismatches.
 */
#include "experts/ai/aiChannelScanDescription.h"

#include <type_traits>
#include <vector>

#include "experts/ai/aiChannelExpert.h"
#include "experts/ai/aiChannelRecord.h"

#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {
using nHolvar100::tADCTimingModeEntry;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;

// These names and the kLine numbers go to raiseStatus to mark where a status was raised. They are
// fixed values, so they do not follow when code here moves.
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

// The rate reported beside the mode is the one that belongs to the whole tick count available, not
// the rate that was asked for.
void raiseModeConflict(std::int32_t mode, double fittingRate, std::uint32_t line, nWenda100::tStatus2& status) {
  nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription description;
  description.addAttributeEnum(kADCTimingModeID, mode);
  description.addAttributeF64(kSampleClockRateID, fittingRate);
  nHolvar100::raiseStatus(status, kADCTimingModeTooSlowForRate, kChannelSource, line, &description);
}

// The list holds pointers and ends with a null one. A missing list and an unlisted index both give
// null, which selectADCTimingMode turns into kListEntryNotFound.
const tADCTimingModeEntry* entryOfIndex(const nHolvar100::tADCDescription& adc, std::uint32_t modeIndex) noexcept {
  if (adc.timingModes == nullptr) return nullptr;
  for (const tADCTimingModeEntry* const* entry = adc.timingModes; *entry != nullptr; ++entry)
    if ((*entry)->modeIndex == modeIndex) return *entry;
  return nullptr;
}

// The slowest mode within budget ticks, the first of equal ones.
const tADCTimingModeEntry* slowestWithin(const nHolvar100::tADCDescription& adc, std::uint64_t budget) noexcept {
  // Needs a non-null list, unlike entryOfIndex. With modes of 100, 400 and 900 ticks, a budget of
  // 500 gives the 400 one, and a budget of 50 gives null because nothing fits.
  const tADCTimingModeEntry* best = nullptr;
  for (const tADCTimingModeEntry* const* entry = adc.timingModes; *entry != nullptr; ++entry)
    if ((*entry)->value <= budget && (best == nullptr || (*entry)->value > best->value)) best = *entry;
  return best;
}

// The first text may stand anywhere in the name, so prefixes and numbered suffixes match too; the
// second must be the entire name.
bool isReferenceChannel(const nArbo200::tString& name) noexcept {
  return name.find(u"_cjtemp") != nArbo200::tString::npos || name == u"_aignd_vs_aignd";
}
}  // namespace

// Gives the attribute value of the mode to use, or 0 when an error stops it before a mode is
// found. A mode is also returned along with a raised conflict, so the result alone does not show
// success.
std::int32_t selectADCTimingMode(const nHolvar100::tADCDescription& adc, const tADCTimingModeBudget& budget,
                                 bool userSet, std::int32_t userMode, nWenda100::tStatus2& status) noexcept {
  const double rate = budget.sampleRate.getValue(status);
  // This entry is the last resort: a user may pick it however short the time is, and the automatic
  // choice falls back on it when nothing fits.
  const tADCTimingModeEntry* fastest = nHolvar100::selectLowestRankedEntry(adc, status);
  if (status.getCode() < 0) return 0;
  // A count of 0 is taken as 1, since n is a divisor below.
  const std::uint32_t n = budget.conversionsPerSample == 0 ? 1 : budget.conversionsPerSample;
  // Whole ticks for one conversion: a 1,000,000 Hz timebase at 300 samples per second and 2
  // conversions per sample gives 1666.67, hence 1666.
  const std::uint32_t available = floorToU32WithSlack(budget.timebaseFrequency / rate / n);
  // The rate at which that whole tick count comes out even: 1,000,000 / 1666 / 2 is about 300.12,
  // just above the 300 requested. Only the conflict reports use it.
  const double fittingRate = budget.timebaseFrequency / available / n;
  // A user's mode is checked but never replaced by a better fitting one; if it is too slow, the
  // conflict is raised and the mode still returned.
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
  // The extra ticks come off the budget before the search. Holding the result at 0 matters because
  // the unsigned difference would otherwise wrap to a huge budget that lets slow modes through.
  const std::uint64_t ticks = available > budget.extraTicks ? available - budget.extraTicks : 0;
  const tADCTimingModeEntry* chosen = slowestWithin(adc, ticks);
  if (chosen == nullptr) {
    chosen = fastest;
    // With a shared converter the fallback is taken silently; otherwise the conflict names the
    // fallback mode and the fitting rate.
    if (!budget.sharedConverter) {
      const auto mode = static_cast<std::int32_t>(nHolvar100::indexToAttributeValue(fastest->modeIndex, status));
      raiseModeConflict(mode, fittingRate, kLineNothingFits, status);
      return mode;
    }
  }
  return static_cast<std::int32_t>(nHolvar100::indexToAttributeValue(chosen->modeIndex, status));
}

// The code follows the desired value, not the coerced one. 0 means off but is also the result on
// failure, so only the status tells the two apart.
std::uint32_t autoZeroScanCode(const nArbo200::tString& physicalChannelName, nArbo200::tAttribute<std::int32_t>& mode,
                               nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return 0;
  const std::int32_t desired = mode.getDesiredValue();
  // Reference channels run with auto zero off. Another value set by the user is refused, with
  // 10230 listed as the sole legal one, while a default is quietly coerced to it; the code is 0
  // either way.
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

// Reports the coerced value of the channel that disagrees, not the recorded one it was compared
// with. A status that is already negative is left alone, so the earlier error stays.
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

// The counterpart for unsigned attributes: the value goes in as a plain integer item instead of an
// enum item tied to the attribute's ID.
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

// ------------------------------------------------- the channel's verification

namespace nHoldex100 {

namespace {
using nArbo200::tAttribute;
using nHolvar100::nQVGarrow_1_0::kTagChannelName;
using nHolvar100::nQVGarrow_1_0::kTagMaximum;
using nHolvar100::nQVGarrow_1_0::kTagRejectedValue;
using namespace nAIChannelRecord;

constexpr std::uint32_t kLineTransferMode = 707;
constexpr std::uint32_t kLineBufferSetting = 719;
constexpr std::uint32_t kLineTransferCondition = 740;
constexpr std::uint32_t kLineBlockSize = 759;
constexpr std::uint32_t kLineOnBoardTransfer = 775;
constexpr std::uint32_t kLineADCTimingMode = 784;
constexpr std::uint32_t kLineSampleCountCapacity = 826;
constexpr std::uint32_t kLineSampleCount = 831;
constexpr std::uint32_t kLineColdJunctionPair = 868;
constexpr std::int32_t kTagPairedMeasurementType = 238;
constexpr std::int32_t kTagColdJunctionChannel = 148;
// Cold-junction inputs are numbered from here in step with the inputs they serve: 276 serves input
// 0 and 279 serves input 3.
constexpr std::uint32_t kColdJunctionInputBase = 276;
// An index as given by getMeasurementTypeIndex, not a measurement type attribute value.
constexpr std::uint32_t kThermocoupleMeasurement = 7;
// Compared with adcKindOf. This kind switches on the extra conversion ticks, the cold-junction
// pair check and, if the device has a calibration flag word, the hardware calibration words.
constexpr std::uint32_t kADCKindWithColdJunctionConversion = 6;

// One device-wide attribute: the first channel records, later ones compare.
template <class T>
bool matchAcrossChannels(std::uint32_t firstChannel, tAttribute<T>& attribute, bool explicitlySet,
                         tAIDeviceWideReference* reference, std::uint32_t& value, std::uint32_t line,
                         nWenda100::tStatus2& status) {
  // Never cleared here, so a single channel with an explicit setting marks the whole scan. A
  // caller that keeps no such mark passes null.
  if (reference != nullptr && explicitlySet) reference->explicitlySet = 1;
  // Both types are compared as 32-bit unsigned; the cast keeps equal signed values equal and
  // different ones different.
  const auto coerced = static_cast<std::uint32_t>(attribute.getCoercedValue(status));
  if (status.isFatal()) return false;
  // The recorded value is the yardstick for all later channels: with 10, 10 and 12, the third
  // channel is the one reported.
  if (firstChannel != 0) {
    value = coerced;
    return true;
  }
  if (coerced == value) return true;
  if constexpr (std::is_same_v<T, std::int32_t>)
    setEnumAttributeValueStatus(status, attribute, kChannelSource, line);
  else
    setSignedAttributeValueStatus(status, attribute, kChannelSource, line);
  return false;
}

// One such channel anywhere in the scan is enough, as the extra ticks then come off the budget of
// each channel whose mode is chosen, not only its own.
bool hasMeasurementNeedingConversion(const tAIChannelListNode* channels, nWenda100::tStatus2& status) {
  for (const tAIChannelListNode* node = channels; node != nullptr; node = node->next) {
    const std::uint32_t index = node->channel->terminal().getMeasurementTypeIndex(status);
    if (index == 4 || index == 6 || index == 7) return true;
  }
  return false;
}
}  // namespace

// The early exits leave the coerced mode as it is, which works because verifyChannel has just
// reset it to the desired value.
void tAIChannelExpert::chooseADCTimingMode(const tAIScanContext& scan, nWenda100::tStatus2& status) {
  const nHolvar100::tADCDescription* adc = adcOf(_device);
  if (status.isFatal() || adc == nullptr || adc->timingModes == nullptr || scan.skipADCTimingMode != 0) return;
  tADCTimingModeBudget budget;
  budget.timebaseFrequency = _device->timebase != nullptr ? _device->timebase->masterFrequency : 0.0;
  budget.sampleRate = scan.sampleRate;
  budget.sharedConverter = sharedConverterOf(_device) != 0;
  // Channels on a shared converter are converted in turn, so the sample period is divided among
  // them: with 8 channels, each conversion gets an eighth of it.
  budget.conversionsPerSample = budget.sharedConverter ? scan.channelCount : 1;
  if (adcKindOf(_device) == kADCKindWithColdJunctionConversion &&
      hasMeasurementNeedingConversion(scan.channels, status))
    budget.extraTicks = fastestConversionTicksOf(_device);
  const bool userSet = _adcTimingMode.hasLeftDefault();
  const std::int32_t mode = selectADCTimingMode(*adc, budget, userSet, _adcTimingMode.getDesiredValue(), status);
  // Only an automatic choice is written back, and only when it changes something. 0 means that no
  // mode was found.
  if (!userSet && mode != 0 && _adcTimingMode.coerced() != mode) _adcTimingMode.setCoercedValue(mode, status);
}

// False means that a check failed; verifyCrossChannelAttributes then stops before it can clear the
// first-channel flag.
bool tAIChannelExpert::checkDeviceWide(std::uint32_t firstChannel, nWenda100::tStatus2& status,
                                       tAIScanReferences& references) {
  if (!matchAcrossChannels<std::int32_t>(firstChannel, _transferMode, _transferMode.hasLeftDefault(),
                                         &references.transferMode, references.transferMode.value, kLineTransferMode,
                                         status) ||
      !matchAcrossChannels(firstChannel, _bufferSetting, _bufferSetting.isUserSet(), &references.bufferSetting,
                           references.bufferSetting.value, kLineBufferSetting, status))
    return false;
  // The filter and auto zero sub-experts do their own comparing, and their outcome is read from
  // the status after both calls.
  _filter.verifyAcrossChannels(firstChannel, references.filterEnable.explicitlySet, references.filterEnable.value,
                               status);
  _autoZero.verifyAcrossChannels(firstChannel, references.autoZeroMode, status);
  if (status.isFatal()) return false;
  // The chain runs left to right and a mismatch skips the rest. The ADC timing mode keeps no
  // explicit-setting mark, hence the null; the comma in the last term makes the call first and
  // then takes the status as its result.
  return matchAcrossChannels<std::int32_t>(firstChannel, _transferCondition, _transferCondition.hasLeftDefault(),
                                           &references.transferCondition, references.transferCondition.value,
                                           kLineTransferCondition, status) &&
         matchAcrossChannels(firstChannel, _blockSize, _blockSize.isUserSet(), &references.blockSize,
                             references.blockSize.value, kLineBlockSize, status) &&
         matchAcrossChannels(firstChannel, _onBoardTransfer, _onBoardTransfer.isUserSet(), &references.onBoardTransfer,
                             references.onBoardTransfer.value, kLineOnBoardTransfer, status) &&
         matchAcrossChannels<std::int32_t>(firstChannel, _adcTimingMode, false, nullptr, references.adcTimingMode,
                                           kLineADCTimingMode, status) &&
         (_excitation.verifyAcrossChannels(firstChannel, references.sharedExcitationOption, status), !status.isFatal());
}

void tAIChannelExpert::checkSampleCount(std::uint32_t firstChannel, tAIDeviceWideReference& reference,
                                        nWenda100::tStatus2& status) {
  // Here the count is neither compared nor limited: the first channel's count is simply recorded,
  // and later ones may differ.
  if (fifoThresholdField(_device) == 0) {
    const std::uint32_t value = _sampleCount.getCoercedValue(status);
    if (firstChannel != 0 && !status.isFatal()) reference.value = value;
    return;
  }
  // Later channels end here: their count equals the first channel's, which was already held to the
  // limit below.
  if (!matchAcrossChannels(firstChannel, _sampleCount, _sampleCount.hasLeftDefault(), &reference, reference.value,
                           kLineSampleCount, status) ||
      firstChannel == 0)
    return;
  const nHolvar100::tAISampleFormatBlock* format = sampleFormatOf(_device);
  const std::uint32_t bytes = format != nullptr ? format->bytesPerSample : 0;
  const std::uint32_t fifoBytes =
      format != nullptr && format->fifoSizeInBytes != nullptr ? *format->fifoSizeInBytes : 0;
  // Whole samples that the FIFO holds: 8192 bytes at 4 bytes each give 2048, so a count of 2048
  // passes and 2049 is refused. A missing format or FIFO size gives 0, which refuses every count
  // but 0.
  const std::uint32_t capacity = bytes != 0 ? fifoBytes / bytes : 0;
  if (reference.value <= capacity) return;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  description.addStringItem(kTagChannelName, std::u16string(getChannelName().view()));
  description.addLineBreak(description.ownStatus());
  description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, 8972);
  description.addIntegerItem(kTagRejectedValue, reference.value);
  description.addIntegerItem(kTagMaximum, capacity);
  nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kChannelSource, kLineSampleCountCapacity,
                          &description);
}

// When a cold-junction channel is scanned together with the input it serves, that input must
// measure a thermocouple. If the input is not in the scan, nothing is raised.
void tAIChannelExpert::checkColdJunctionPair(const tAIChannelListNode* channels, nWenda100::tStatus2& status) {
  if (status.isFatal() || adcKindOf(_device) != kADCKindWithColdJunctionConversion ||
      _terminal.getChannelCategory(status) != kChannelCategoryColdJunction)
    return;
  const nHolvar100::tPhysicalChannelEntry* entry =
      _terminal.getPhysicalChannelEntry(_terminal.physicalChannelName(), status);
  // Also guards the unsigned subtraction below, which would wrap for a number under the base.
  if (entry == nullptr || entry->physicalChannelNumber < kColdJunctionInputBase) return;
  const std::uint32_t served = entry->physicalChannelNumber - kColdJunctionInputBase;
  for (const tAIChannelListNode* node = channels; node != nullptr && !status.isFatal(); node = node->next) {
    tAITerminalSubExpert& other = node->channel->terminal();
    const nHolvar100::tPhysicalChannelEntry* otherEntry =
        other.getPhysicalChannelEntry(other.physicalChannelName(), status);
    // The first channel found on the served input decides; further channels on the same input are
    // not looked at.
    if (otherEntry == nullptr || otherEntry->physicalChannelNumber != served) continue;
    if (other.getMeasurementTypeIndex(status) == kThermocoupleMeasurement || status.isFatal()) return;
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    // The report names both sides of the pair: the input's channel with its measurement type, then
    // the cold-junction channel.
    description.addStringItem(kTagChannelName, std::u16string(node->channel->getChannelName().view()));
    description.addEnumItem(kTagPairedMeasurementType, kAttrAIMeasurementType,
                            other.measurementTypeAttribute().getDesiredValue());
    description.addLineBreak(description.ownStatus());
    description.addStringItem(kTagColdJunctionChannel, std::u16string(getChannelName().view()));
    nHolvar100::raiseStatus(status, kColdJunctionPairNotThermocouple, kChannelSource, kLineColdJunctionPair,
                            &description);
    return;
  }
}

void tAIChannelExpert::verifyCrossChannelAttributes(std::uint32_t& firstChannel, tAIScanReferences& references,
                                                    const tAIChannelListNode* channels, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // A channel outside the checks (or routed through an accessory) leaves the
  // first-channel flag to the next.
  if (_participation.getCoercedValue(status) == 0 || status.isFatal() || isRoutedThroughAccessory(status)) return;
  if (!checkDeviceWide(firstChannel, status, references)) return;
  checkSampleCount(firstChannel, references.sampleCount, status);
  checkColdJunctionPair(channels, status);
  if (status.isFatal()) return;
  _terminal.syncTerminalString(firstChannel != 0 ? 1u : 0u, references.inputSource, status);
  // Cleared last, because the checks above use the flag to choose between recording and comparing.
  // Clearing it earlier would compare this channel with references that nobody has recorded yet.
  if (!status.isFatal()) firstChannel = 0;
}

// The order matters: the timing mode must be settled before the cross-channel check compares its
// coerced value. A failure midway does not return at once; the later steps look at the status
// themselves, so control still reaches the end, where the channel name is added.
void tAIChannelExpert::verifyChannel(std::uint32_t& firstChannel, tAIChannelScanDescription& description,
                                     tAIScanReferences& references, const tAIScanContext& scan,
                                     const tAIChannelVerifyOutputs& outputs, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_device == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    return;
  }
  const std::uint32_t category = _terminal.getChannelCategory(status);
  verifyExcitation(status);
  // Drops a mode coerced by an earlier verification. Otherwise it would survive whenever
  // chooseADCTimingMode exits early, and would then be compared across channels.
  if (_adcTimingMode.coerced() != _adcTimingMode.getDesiredValue())
    _adcTimingMode.setCoercedValue(_adcTimingMode.getDesiredValue(), status);
  chooseADCTimingMode(scan, status);
  verifyCrossChannelAttributes(firstChannel, references, scan.channels, status);
  _terminal.verifyTerminalConfiguration(status);
  std::uint32_t acFlag = 0;
  // A bridge channel on a device with bridge input keeps code 0 here; its coupling attribute goes
  // to the bridge sub-expert in fillFrontEnd instead.
  if (!(category == kChannelCategoryBridge && hasBridgeInput(_device)) && !status.isFatal())
    _coupling.verify(acFlag, references.sharedExcitationOption, status);
  description.couplingCode = static_cast<std::int32_t>(acFlag);
  fillSubExpertWords(description, status);
  fillFrontEnd(description, references, outputs, status);
  if (status.isFatal()) addChannelNameToStatus(status);
}

// Its outputs become the interval sub-expert's excitation factors.
void tAIChannelExpert::verifyExcitation(nWenda100::tStatus2& status) {
  // A device without excitation leaves the interval sub-expert's factors as they were.
  if (status.isFatal() || !hasExcitation(_device)) return;
  const nHolvar100::tPhysicalChannelEntry* entry =
      _terminal.getPhysicalChannelEntry(_terminal.physicalChannelName(), status);
  nHolvar100::tPhysicalChannelEntry copy{};
  // A channel without an entry is verified against an all-zero one, so no null pointer has to be
  // passed on.
  if (entry != nullptr) copy = *entry;
  _excitation.verify(_terminal.getChannelCategory(status), _excitationEnabled, _excitationValue, _excitationActual,
                     copy, _terminal.getMeasurementTypeIndex(status), status);
  _interval.setExcitationScaling(_excitationEnabled, _excitationValue, _excitationActual);
}

void tAIChannelExpert::fillSubExpertWords(tAIChannelScanDescription& description, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // Stays 0 unless a resistive channel meets a device with resistance input.
  std::uint32_t wires = 0;
  if (hasResistanceInput(_device) && _terminal.getChannelCategory(status) == kChannelCategoryResistive)
    _resistance.verify(wires, _terminal.measurementTypeAttribute().getDesiredValue(), status);
  description.resistanceWord = static_cast<std::int32_t>(wires);
  description.autoZeroCode = _autoZero.getScanCode(status);
}

void tAIChannelExpert::fillFrontEnd(tAIChannelScanDescription& description, const tAIScanReferences& references,
                                    const tAIChannelVerifyOutputs& outputs, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // Starting from the zero interval gives the pointer a valid target before computeInputRange
  // picks a range.
  const nHolvar100::tPhysicalInterval* selected = &nHolvar100::kZeroInterval;
  computeInputRange(&selected, nullptr, nullptr, outputs.childScaler, outputs.limits, status);
  // Both start as no input, so a lookup that sets nothing is seen as such when _noInput is derived
  // below.
  std::uint32_t positive = kNoInputMux;
  std::uint32_t negative = kNoInputMux;
  std::uint32_t muxIndex = 0;
  _terminal.getInputMuxSettings(_terminal.physicalChannelName(), positive, negative, muxIndex, status);
  const nHolvar100::tADCDescription* adc = adcOf(_device);
  // A converter without the single-resolution flag runs terminal configuration 10083 at its
  // alternate resolution, so the resolution attribute is coerced to match.
  if (adc != nullptr && adc->oneResolutionFlag == 0 &&
      _terminal.terminalConfigurationAttribute().getCoercedValue(status) == 10083) {
    auto& resolution = _interval.resolutionAttribute();
    const auto alternate = static_cast<double>(adc->alternateResolution);
    if (resolution.coerced() != alternate) resolution.setCoercedValue(alternate, status);
  }
  // 4 is the index that bridgeConfigurationIndex gives for no known configuration, and channels
  // that are not bridges keep it.
  std::uint32_t bridgeCode = 4;
  description.bridgeWords[0] = 0;
  description.bridgeWords[1] = 0;
  if (hasBridgeInput(_device) && _terminal.getChannelCategory(status) == kChannelCategoryBridge)
    _bridge.verify(bridgeCode, description.bridgeWords[0], description.bridgeWords[1], _terminal.inputSourceAttribute(),
                   _coupling.couplingAttribute(), status);
  description.bridgeIndex = static_cast<std::int32_t>(bridgeCode);
  _filter.getFilterSettings(description.filterIndex, description.filterEnable, status);
  description.measurementTypeIndex = static_cast<std::int32_t>(_terminal.getMeasurementTypeIndex(status));
  if (hasCalibrationFlagWord(_device) && adcKindOf(_device) == kADCKindWithColdJunctionConversion &&
      !status.isFatal()) {
    // The cast also gives null for a null retriever, so both a missing and an unsuitable one end
    // in kWrongObjectClass.
    auto* hardware = dynamic_cast<iHardwareCalibrationDataRetriever*>(_retriever);
    if (hardware == nullptr) {
      nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
      return;
    }
    hardware->getHardwareCoefficients(this, description.calibrationWords, status);
  }
  description.word1 = _scanWord.getCoercedValue(status);
  // Past this point the channel counts as verified. A fatal status leaves the range and
  // multiplexer fields unset, the map unmarked and the optional outputs below unwritten.
  if (status.isFatal()) return;
  // The pointer is stored, not a copy, so the interval must live as long as the description uses
  // it.
  description.selectedRange = selected;
  description.positiveMux = static_cast<std::int32_t>(positive);
  description.negativeMux = static_cast<std::int32_t>(negative);
  description.muxIndex = muxIndex;
  description.sharedExcitationOption = references.sharedExcitationOption;
  _map.markAllVerified();
  _noInput = positive == kNoInputMux ? 1 : 0;
  // Each of these outputs is optional; null means that the caller does not want it.
  if (outputs.muxIndex != nullptr) *outputs.muxIndex = muxIndex;
  if (outputs.selectedRange != nullptr) *outputs.selectedRange = selected;
  if (outputs.coupling != nullptr) *outputs.coupling = _coupling.couplingAttribute().getCoercedValue(status);
}

}  // namespace nHoldex100
