// The clock computation of the conversion-level expert: sample clock,

// triggers and counts around the convert clock.
#include <cmath>

#include "experts/ai/aiTimingConstants.h"
#include "experts/ai/aiTimingConversionLevelExpert.h"
#include "runtime/core/approximateDouble.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::addDoubleReportItem;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nHolvar100::nQVGarrow_1_0::kTagMaximum;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

// The same text stands in the expert's other source file, so statuses raised from either one name
// the same source.
constexpr char kSource[] = "tAIConversionLevelTimingExpert";
constexpr std::int32_t kSampleClockTimebaseSource = 10284;
// Both rate codes are positive and go through warn(); the clock computation carries on after them,
// unlike after the negative codes, which are followed by isFatal() checks.
constexpr std::int32_t kRateAboveDevice = 200011;
constexpr std::int32_t kRateAboveChannels = 200012;

// Raises the code only while the status is still 0, so the first warning or error is kept and a
// later warning never replaces it. The line argument is the number to report, which callers pass
// as a fixed value.
void warn(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.getCode() == 0) raiseStatus(status, code, kSource, line);
}

// Writes a computed value back as the attribute's coerced value, but skips the write when the
// status is fatal or the attribute already holds an equal value.
template <class T>
void storeCurrent(nArbo200::tAttribute<T>& attribute, const T& value, tStatus2& status) {
  if (status.isNotFatal() && !(attribute.coerced() == value)) attribute.setCoercedValue(value, status);
}

}  // namespace

// A device without a family record counts as not being a network carrier, so callers need no null
// test of their own.
bool tAIConversionLevelTimingExpert::isNetworkCarrier() const noexcept {
  return _device->family != nullptr && _device->family->familyCode == 9;
}

// Raises kAttributeNotSupported for the first convert clock attribute that has left its default,
// and names that attribute in the report. At most one attribute is reported per call: a hit in the
// list returns at once, and the edge and source attributes of the convert clock route are looked
// at only if the list produced nothing. With a status that is already fatal nothing is added.
void tAIConversionLevelTimingExpert::refuseConvertClockSettings(tStatus2& status) {
  // Returns true only if it raised the error itself; an already fatal status gives false.
  const auto refuse = [&](const nArbo200::iAttribute& attribute) {
    if (status.isFatal() || !attribute.hasLeftDefault()) return false;
    tGenericStatusDescription description;
    description.addPropertyIDItem(kTagAttributeID, attribute.getID());
    raiseStatus(status, nHolvar100::kAttributeNotSupported, kSource, 2592, &description);
    return true;
  };
  // The attributes are of different template types, so each is cast to the common interface; a
  // braced list needs one element type.
  for (const nArbo200::iAttribute* attribute : {static_cast<const nArbo200::iAttribute*>(&_convertRate),
                                                static_cast<const nArbo200::iAttribute*>(&_convertDivisor),
                                                static_cast<const nArbo200::iAttribute*>(&_convertTimebaseSource),
                                                static_cast<const nArbo200::iAttribute*>(&_convertDelayUnits),
                                                static_cast<const nArbo200::iAttribute*>(&_convertDelay)})
    if (refuse(*attribute)) return;
  if (isNetworkCarrier()) clearRouteHandlerUsage(status);
  // The edge is tested first, and the source only if the edge was not refused, which keeps the
  // report to a single attribute.
  if (!refuse(_convertClockRoute->edgeAttribute())) refuse(_convertClockRoute->sourceAttribute());
}

// Finds the number of master timebase ticks per conversion. A converter with a timing mode table
// is looked up by adcTimingMode alone; without a table the channel count decides, so 1 channel
// takes convertDivisor and 4 channels take sampleDivisor. On failure it returns 0xFFFFFFFF, which
// is no usable divisor, so the caller has to test the status before dividing by it.
std::uint32_t tAIConversionLevelTimingExpert::adcConvertDivisor(std::uint32_t channelCount, std::uint32_t adcTimingMode,
                                                                tStatus2& status) {
  if (status.isFatal()) return 0xFFFFFFFFu;
  const auto* converter = device().ai->converter;
  if (converter->adc->timingModes != nullptr) {
    // The table is an array of pointers ended by a null entry; that entry is what stops the loop
    // when no mode matches.
    for (const auto* const* entry = converter->adc->timingModes; *entry != nullptr; ++entry)
      if ((*entry)->modeIndex == adcTimingMode) return (*entry)->value;
    raiseStatus(status, nHolvar100::kListEntryNotFound, kSource, __LINE__);
    return 0xFFFFFFFFu;
  }
  return channelCount <= 1 ? converter->convertDivisor : converter->sampleDivisor;
}

// Tightens the rate limits to what the channels need. Example with 4 channels, a converter limit
// of 250000 and a minimum period of 5 us: the converter's own 4 us is shorter, so the period
// becomes 5 us, maxConvertRate 200000 and channelLimitedRate 1 / (4 * 5 us) = 50000. Needs a
// nonzero channel count and a maxConvertRate already filled in, because both are divided by.
void tAIConversionLevelTimingExpert::applyChannelConstraints(tConvertClock& clock, double minConvertPeriod,
                                                             double extraTime, double firstDelay) {
  const std::uint32_t n = clock.channelCount;
  _noMargin = minConvertPeriod == 0.0 ? 1u : 0u;
  if (firstDelay != 0.0) clock.firstDelay.setValue(firstDelay);
  // Takes the longer of the converter's shortest period and the one the channels ask for, so the
  // limit can only get stricter.
  const double period = 1.0 / clock.maxConvertRate <= minConvertPeriod ? minConvertPeriod : 1.0 / clock.maxConvertRate;
  clock.maxConvertRate = 1.0 / period;
  clock.channelLimitedRate.setValue(1.0 / (n * period));
  // This case comes first and adds 20 us to each conversion; extraTime and firstDelay are not
  // counted in it. With 4 channels at 5 us the result is 1 / (25 us * 4) = 10000.
  if (device().ai->converter->adc->attribute9025Word >= 16 && n >= 2 && minConvertPeriod != 0.0) {
    clock.maxSampleRate = 1.0 / ((period + 2e-5) * n);
  } else if (extraTime == 0.0 && firstDelay == 0.0) {
    clock.maxSampleRate = clock.channelLimitedRate.value;
  } else {
    // Between n conversions lie n - 1 periods; the first delay and the extra time are added around
    // them. With 4 channels at 5 us, a delay of 2 us and 10 us extra, the scan takes 15 + 2 + 10 =
    // 27 us, giving about 37037. For one channel only the delay and the extra time remain, and the
    // branch above has taken the case where both are zero.
    clock.maxSampleRate = 1.0 / ((n - 1) * period + firstDelay + extraTime);
  }
}

// Estimates the sample rate before any divisor is computed, since the timebase selection needs a
// rate to work with. For a hardware clock, a user divisor on the default source wins: a timebase
// of 20 MHz and a divisor of 200 give 100000. Otherwise the rate attribute is used if it was set
// or if the source is the default. Whatever is left falls back to the on-demand estimate.
f64k tAIConversionLevelTimingExpert::sampleRateOf(const tConvertClock& clock, tStatus2& status) {
  f64k rate;
  // startSampleTiming() sets mode 3 for a supported hardware timing type and 2 for the rest.
  if (clock.timingMode == 3) {
    const bool defaultSource = sampleClockRoute()->isSourceDefault(status);
    if (sampleClockDivisor().hasLeftDefault() && defaultSource) {
      f64k actual;
      subExpert()->getActualRate(actual, status);
      // If the timebase rate is unknown, the rate stays unset and the on-demand estimate below is
      // used, not the rate attribute.
      if (actual.isSet()) rate.setValue(actual.value / sampleClockDivisor().getCoercedValue(status));
    } else if (sampleClockRate().hasLeftDefault() || defaultSource) {
      rate.setValue(sampleClockRate().getCoercedValue(status));
    }
  }
  // Reached by software timing and by an external clock for which the user gave no rate.
  if (!rate.isSet())
    rate.setValue(onDemandSampleRate(convertDelay(clock.firstDelay, status), clock.maxConvertRate, clock.channelCount,
                                     device(), status));
  return rate;
}

// Picks the timebase behind the sample clock. The pair first/last arrives from
// selectConvertTimebase() and passes through both selections here, so the convert clock, the
// sample clock divisor and the start trigger delay all have their say before the entry at *first
// is used.
void tAIConversionLevelTimingExpert::resolveSampleClockTimebase(tConvertClock& clock, const std::uint32_t** first,
                                                                const std::uint32_t** last, tStatus2& status) {
  if (status.isFatal()) return;
  const auto& limits = timingLimitsOf(device());
  f64k rate;
  // A user divisor leaves the rate unset. Without one, a rate set by the user is capped at
  // channelLimitedRate and stored back: 60000 requested against a limit of 50000 becomes a coerced
  // rate of 50000. A default rate is taken as it is.
  if (!sampleClockDivisor().hasLeftDefault()) {
    if (!sampleClockRate().hasLeftDefault()) {
      rate.setValue(std::fmin(clock.channelLimitedRate.value, sampleClockRate().getCoercedValue(status)));
      storeCurrent(sampleClockRate(), rate.value, status);
    } else {
      rate.setValue(sampleClockRate().getCoercedValue(status));
    }
  }
  const f64k delayFrequency = _startTrigger->getDelayFrequency(rate, status);
  selectDivisor(rate, limits.minimumSampleClockDivisor, limits.maximumSampleClockDivisor, status, first, last);
  selectDivisor(delayFrequency, limits.minimumStartTriggerDelayTicks, limits.maximumStartTriggerDelayTicks, status,
                first, last);
  const std::int32_t source = _convertTimebaseSource.getCoercedValue(status);
  // A null *first means there is no candidate; sampleClockTimebaseRate then stays unset, which
  // writeMaximumRates() tests for.
  if (status.isFatal() || *first == nullptr) return;
  computeTimebaseRate(**first, terminalName(u"ai/SampleClockTimebase", status), status, &clock.sampleClockTimebaseRate,
                      source == kSampleClockTimebaseSource ? 1u : 0u, 0, 0);
}

// Runs once the sample rate is final: judges it against the limits, hands the divisor to the
// strategy, then routes the end-of-sample signal and the export the user chose. Take a channel
// limit of 50000 and a maxSampleRate of 37037: 30000 passes silently, 40000 warns with
// kRateAboveDevice, and 60000 is an error, or just the warning kRateAboveChannels if
// channelTimingMode is 0.
void tAIConversionLevelTimingExpert::finishSampleClock(const tConvertClock& clock, const f64k& sampleRate,
                                                       nArbo200::iAttribute* externalSource, tStatus2& status) {
  if (status.isFatal()) return;
  if (clock.timingMode == 3 && sampleRate.isSet()) {
    const tApproximateDouble rate{sampleRate.value, kTolerance};
    // An unset channel limit does not pass this test either; the rate then falls to the two
    // branches below.
    if (clock.channelLimitedRate.isSet() && rate <= clock.channelLimitedRate.value) {
      if (rate.isGreaterThan(clock.maxSampleRate)) warn(status, kRateAboveDevice, 2182);
    } else if (clock.channelTimingMode == 0) {
      warn(status, kRateAboveChannels, 2178);
    } else {
      tGenericStatusDescription description;
      description.addPropertyIDItem(kTagAttributeID, nHolvar100::kAttrSampleRate);
      // Reports the rate the user asked for, because the coerced value may already have been
      // capped. Problems while filling the report go to the description's own status and leave the
      // caller's alone.
      addDoubleReportItem(kTagAttributeValue, sampleClockRate().getDesiredValue(), description,
                          description.ownStatus());
      addDoubleReportItem(kTagMaximum, clock.channelLimitedRate.value, description, description.ownStatus());
      raiseStatus(status, nHolvar100::kRateTooHighForTimebase, kSource, 2175, &description);
    }
  }
  if (clock.timingMode == 3) _strategy->setSampleClockDivisor(sampleClockDivisor().getCoercedValue(status), status);
  _sampleEndRoute->route(terminalName(u"ai/SampleEnd", status), terminalName(u"ai/SampleStop", status), 0, status);
  // Refresh comes before the coerced terminal name is read below, so that the exports see the
  // current one.
  if (externalSource != nullptr) externalSource->refresh(status);
  const tRouteString* terminal = nullptr;
  auto* source =
      externalSource != nullptr ? nTrell100::cast<nArbo200::tAttribute<tRouteString>>(externalSource) : nullptr;
  // The terminal stays null without an external source or when the attribute does not hold a route
  // string; the export calls are then made without a source terminal.
  if (source != nullptr) terminal = &source->coerced();
  // Action values other than the two tested here export nothing.
  const std::int32_t action = _exportAction.getCoercedValue(status);
  if (action == kExportScanInProgress)
    _sampleOutputRoute->exportToTerminals(terminalName(u"ai/ScanInProgress", status), 0, status, terminal);
  if (action == kExportSampleStart)
    _sampleOutputRoute->exportToTerminals(terminalName(u"ai/SampleStart", status), 0, status, terminal);
}

// Checks a finite sample count against the whole range of the device, pretrigger and post-trigger
// limits taken together. With a minimum of 2, limits of 1000 and 5000 and 4 extra samples to
// subtract, 2 to 5996 is accepted, both ends included. The split between the two parts is checked
// later by checkTriggeredCounts().
bool tAIConversionLevelTimingExpert::checkFiniteCounts(std::uint64_t desired, tStatus2& status) {
  const auto& limits = timingLimitsOf(device());
  const auto* frontEnd = device().ai->converter->frontEnd;
  std::uint64_t maximumExtra = limits.maximumPostTriggerCount;
  // The converter's extra samples reduce the limit only if there is a front end record and it does
  // not share the converter.
  if (frontEnd != nullptr && frontEnd->sharedConverterFlag == 0)
    maximumExtra -= device().ai->converter->adc->extraSampleCount;
  const std::uint64_t minimum = limits.minimumSamplesPerChannel;
  const std::uint64_t maximum = std::uint64_t{limits.maximumPretriggerSamples} + maximumExtra;
  if (desired >= minimum && desired <= maximum) return true;
  nHolvar100::nQVGarrow_1_0::tContinuousRangeErrorDescription<std::uint64_t> description(
      desired, _samplesPerChannel.getID(), minimum, maximum, status);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, 2304, &description);
  return false;
}

// Checks the split of a finite acquisition around the reference trigger; pre is part of samples,
// not added to it. With a minimum of 2 and a post-trigger limit of 1000, pre 10 and samples 11 is
// too few, since 12 are needed. Pre 500 and samples 1600 leaves 1100 after the trigger, which is
// too many.
void tAIConversionLevelTimingExpert::checkTriggeredCounts(std::uint64_t pre, std::uint64_t samples, tStatus2& status) {
  const auto& limits = timingLimitsOf(device());
  tGenericStatusDescription description;
  // Has to stay ahead of the subtraction below: the counts are unsigned, and samples - pre would
  // wrap to a huge number if pre were larger.
  if (samples < limits.minimumSamplesPerChannel + pre) {
    // The two tags are used twice, so each attribute ID is added directly before its own value.
    description.addPropertyIDItem(kTagAttributeID, kAttrPretriggerSamples);
    description.addU64Item(kTagAttributeValue, pre);
    description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
    description.addU64Item(kTagAttributeValue, samples);
    description.addIntegerItem(kTagMinimumCount, limits.minimumSamplesPerChannel);
    raiseStatus(status, kTooFewSamples, kSource, 2335, &description);
    return;
  }
  if (samples - pre <= limits.maximumPostTriggerCount) return;
  // Without pretrigger samples the report leaves out the pretrigger attribute and uses its own
  // code.
  if (pre == 0) {
    description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
    description.addU64Item(kTagAttributeValue, samples);
    description.addIntegerItem(kTagMaximumCount, limits.maximumPostTriggerCount);
    raiseStatus(status, kTooManyPostTrigger, kSource, 2357, &description);
    return;
  }
  description.addPropertyIDItem(kTagAttributeID, kAttrPretriggerSamples);
  description.addU64Item(kTagAttributeValue, pre);
  description.addIntegerItem(kTagMaximumPost, limits.maximumPostTriggerCount);
  description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
  description.addU64Item(kTagAttributeValue, samples);
  // The limit is given as a total the user can enter: with a post-trigger limit of 1000 and 500
  // pretrigger samples it reads 1500.
  description.addU64Item(kTagMaximumCount, std::uint64_t{limits.maximumPostTriggerCount} + pre);
  raiseStatus(status, kTooManyWithPretrigger, kSource, 2350, &description);
}

// Verifies the three triggers, then the sample counts, and passes the quantities to the strategy.
// The order matters: the start trigger yields startDelayTicks and the reference trigger yields
// preTriggerSamples, and both are needed further down.
void tAIConversionLevelTimingExpert::verifyTriggersAndCounts(const tConvertClock& clock, const f64k& sampleRate,
                                                             nArbo200::iAttribute* externalSource, tCounts& counts,
                                                             tStatus2& status) {
  if (status.isFatal()) return;
  const auto& limits = timingLimitsOf(device());
  const f64k rate(sampleRate.getValue(status));
  // The start trigger gets a source to compare with only if a hardware clock runs from an external
  // terminal.
  auto* conflicting = clock.timingMode == 3 && externalSource != nullptr
                          ? nTrell100::cast<nArbo200::tAttribute<tRouteString>>(externalSource)
                          : nullptr;
  std::uint32_t startDelayTicks = 0;
  _startTrigger->verify(_sampleTiming, rate, clock.sampleClockTimebaseRate, conflicting,
                        limits.minimumStartTriggerDelayTicks, limits.maximumStartTriggerDelayTicks, &startDelayTicks,
                        terminalName(u"ai/StartTrigger", status), terminalName(u"ai/StartTrigger", status), status);
  _referenceTrigger->verify(_sampleTiming, _sampleMode, &counts.preTriggerSamples, status);
  _pauseTrigger->verify(_sampleTiming, terminalName(u"ai/PauseTrigger", status),
                        terminalName(u"ai/PauseTrigger", status), status);
  const std::int32_t mode = _sampleMode.getCoercedValue(status);
  // Everything but finite mode counts as continuous here, hardware-timed single point included,
  // and so skips the finite count checks.
  counts.continuous = mode != kFinite ? 1u : 0u;
  counts.samplesPerChannel = _samplesPerChannel.getCoercedValue(status);
  if (status.isFatal()) return;
  // The range test looks at the value the user asked for, while the count handed on is the coerced
  // one.
  if (counts.continuous == 0 && !checkFiniteCounts(_samplesPerChannel.getDesiredValue(), status)) return;
  // Software timing ends here: no quantity goes to the strategy, and referenceTriggerCode keeps
  // its initial value.
  if (clock.timingMode == 2) return;
  if (mode == kHardwareTimedSinglePoint && device().ai->hardwareTimedFlag == 0) {
    nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription description;
    description.addAttributeEnum(_sampleMode.getID(), kHardwareTimedSinglePoint);
    raiseStatus(status, kSinglePointNotSupported, kSource, 2322, &description);
    return;
  }
  const std::uint64_t pre = counts.preTriggerSamples;
  const std::uint64_t samples = counts.samplesPerChannel;
  if (counts.continuous == 0) {
    checkTriggeredCounts(pre, samples, status);
    if (status.isFatal()) return;
  }
  // The strategy takes post-trigger and pretrigger counts separately: 1500 samples with 500 before
  // the trigger are passed as 1000 and 500.
  _strategy->setSampleQuantity(counts.continuous, 0, startDelayTicks, static_cast<std::uint32_t>(samples - pre),
                               static_cast<std::uint32_t>(pre), status);
  const std::int32_t type = _referenceTrigger->typeAttribute().getCoercedValue(status);
  counts.referenceTriggerCode = type == kDigitalEdge ? 10425u : 12578u;
}

// Publishes the maximum rates as coerced attribute values. Unless channel limits apply, the sample
// rate is lowered to one the timebase can reach with a whole divisor. With 20 MHz and a limit of
// 300000 the quotient is 66.67, so the divisor is 67 and the result about 298507; rounding down to
// 66 would give 303030, above the limit.
void tAIConversionLevelTimingExpert::writeMaximumRates(const tConvertClock& clock, bool constrained, tStatus2& status) {
  double maximum = clock.maxSampleRate;
  if (!constrained && clock.sampleClockTimebaseRate.isSet()) {
    const double base = clock.sampleClockTimebaseRate.value;
    const double m = std::fmin(clock.maxSampleRate, base / timingLimitsOf(device()).minimumSampleClockDivisor);
    maximum = base / ceilToU32WithSlack(base / m);
  }
  storeCurrent(_maxSampleRate, maximum, status);
  storeCurrent(_maxConvertRate, clock.maxConvertRate, status);
}

// Settles timingMode, on which most later steps branch, and gives the strategy its timing
// settings. An unsupported timing type is no error by itself: it is treated as software timing
// after verifyClockAttributes() has checked the sample mode.
void tAIConversionLevelTimingExpert::startSampleTiming(tConvertClock& clock, std::uint32_t ignored,
                                                       std::uint32_t repeatCount, std::uint32_t& sampleTimingType,
                                                       std::uint32_t& signalParameter, std::uint32_t& signalKind,
                                                       tStatus2& status) {
  sampleTimingType = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  const std::uint32_t supported = isTimingTypeSupported(sampleTimingType);
  if (supported != 0) {
    clock.timingMode = 3;
    clock.hwTimedSinglePoint = _sampleMode.getCoercedValue(status) == kHardwareTimedSinglePoint ? 1u : 0u;
  } else {
    verifyClockAttributes(status);
    clock.timingMode = 2;
  }
  signalParameter = _signalParameter.getCoercedValue(status);
  signalKind =
      signalKindOf(signalParameter, signalParameter != kNoSignalParameter ? _signalKind.getCoercedValue(status) : 0);
  const std::uint32_t timeoutCode = timeoutCodeOf(_timeout.getCoercedValue(status));
  _strategy->setSampleTiming(supported, ignored, clock.timingMode, clock.hwTimedSinglePoint, repeatCount,
                             signalParameter, signalKind, timeoutCode, 1, status);
}

// Replaces the estimated sample rate by the one the divisor really gives. Software timing keeps
// the estimate and just gets its route. The returned attribute is null unless the clock comes from
// outside; finishSampleClock() and the trigger checks use it to find the clock's terminal.
nArbo200::iAttribute* tAIConversionLevelTimingExpert::computeSampleClock(const tConvertClock& clock, f64k& sampleRate,
                                                                         tStatus2& status) {
  nArbo200::iAttribute* externalSource = nullptr;
  if (clock.timingMode != 3) {
    routeSampleClock(terminalName(u"Software", status), terminalName(u"ai/SampleClock", status), status, 0);
    return externalSource;
  }
  f64k actual;
  computeSampleClockDivisor(timingLimitsOf(device()).minimumSampleClockDivisor,
                            timingLimitsOf(device()).maximumSampleClockDivisor, terminalName(u"ai/SampleClock", status),
                            status, &externalSource, &actual, &floorToU32WithSlack, 0, 0, 0, nullptr, nullptr);
  // An external clock without a user rate comes back 0: keep the estimate.
  if (actual.isSet() && actual.value > 0.0) sampleRate = actual;
  return externalSource;
}

// Runs the whole computation in an order where each step feeds the next. The timing mode and the
// converter limits give an estimated sample rate, the estimate selects the timebases, the divisor
// then fixes the real rate, and the convert clock is computed from that. Limit checks, triggers
// and counts follow, and the attributes for the maximum rates are written last. Most steps get the
// status and return early when it is fatal, so an error ends the work without a test after each
// call.
void tAIConversionLevelTimingExpert::computeClocks(
    std::uint32_t frontEndSettling, std::uint32_t ignored, std::uint32_t channelCount, std::uint32_t channelTimingMode,
    double channelMinConvertPeriod, double channelExtraTime, double channelFirstConvertDelay, std::uint64_t,
    std::uint32_t repeatCount, std::uint32_t adcTimingMode, f64k& convertDelayOut, f64k& convertRate,
    std::uint32_t& sampleTimingType, f64k& sampleRate, double& maxSampleRate, std::uint32_t& continuous,
    std::uint32_t& reserved, std::uint32_t& hwTimedSinglePoint, std::uint64_t& preTriggerSamples,
    std::uint64_t& samplesPerChannel, std::uint32_t& referenceTriggerCode, std::uint32_t& signalParameter,
    std::uint32_t& signalKind, std::uint64_t& value8980, tStatus2& status) {
  // The steps below dereference the parts without testing them, so this check has to come first.
  if (partsMissing(status)) return;
  // A recompile starts from a cleared route-handler record.
  clearRouteHandlerUsage(status);
  refuseConvertClockSettings(status);
  reserved = 0;
  tConvertClock clock;
  clock.frontEndSettling = frontEndSettling;
  clock.channelCount = channelCount;
  startSampleTiming(clock, ignored, repeatCount, sampleTimingType, signalParameter, signalKind, status);
  hwTimedSinglePoint = clock.hwTimedSinglePoint;
  const std::uint32_t d = adcConvertDivisor(channelCount, adcTimingMode, status);
  // Leave before the failure divisor of adcConvertDivisor() gets into the rates below.
  if (status.isFatal()) return;
  const double timebase = device().timebase->masterFrequency;
  clock.converterRate = timebase / device().ai->converter->adc->fastestConversionTicks;
  // Limits of the converter alone: a 20 MHz timebase with a divisor of 80 gives 250000 conversions
  // per second, and for 4 channels 62500 samples per second.
  clock.maxConvertRate = timebase / d;
  clock.maxSampleRate = timebase / static_cast<std::uint32_t>(d * channelCount);
  // A single channel with neither extra time nor a first delay is left unconstrained, even if a
  // minimum convert period was passed in.
  const bool constrained =
      !(channelTimingMode == 0 || (channelCount <= 1 && channelExtraTime == 0.0 && channelFirstConvertDelay == 0.0));
  // Reset before applyChannelConstraints(), which may set it to 1; the other order would lose
  // that, and without the reset an earlier run's value would remain.
  _noMargin = 0;
  clock.channelTimingMode = constrained ? channelTimingMode : 0;
  if (constrained) applyChannelConstraints(clock, channelMinConvertPeriod, channelExtraTime, channelFirstConvertDelay);
  // The caller gets this value as it stands; the rounding to a whole divisor in
  // writeMaximumRates() reaches just the attribute.
  maxSampleRate = clock.maxSampleRate;
  // The source is resolved before its rate is asked for here and in sampleRateOf().
  subExpert()->resolveSource(status);
  if (device().timebase->has20MHzTimebase != 0) subExpert()->getSourceRate(clock.masterTimebaseRate, status);
  exportClock(status);
  sampleRate = sampleRateOf(clock, status);
  const std::uint32_t* first = nullptr;
  const std::uint32_t* last = nullptr;
  selectConvertTimebase(clock, sampleRate, &first, &last, status);
  resolveSampleClockTimebase(clock, &first, &last, status);
  nArbo200::iAttribute* externalSource = computeSampleClock(clock, sampleRate, status);
  f64k convertTimebaseRate;
  computeConvertClock(clock, sampleRate, convertDelayOut, convertRate, convertTimebaseRate, status);
  finishSampleClock(clock, sampleRate, externalSource, status);
  tCounts counts;
  verifyTriggersAndCounts(clock, sampleRate, externalSource, counts, status);
  // The counts are copied out before the status test, so after an error the caller sees whatever
  // had been determined by then.
  continuous = counts.continuous;
  preTriggerSamples = counts.preTriggerSamples;
  samplesPerChannel = counts.samplesPerChannel;
  referenceTriggerCode = counts.referenceTriggerCode;
  if (status.isFatal()) return;
  writeMaximumRates(clock, constrained, status);
  value8980 = _value8980.getCoercedValue(status);
  const std::uint32_t* kind = device().ai->modeWord;
  if (kind != nullptr && *kind == kADCKindSampleAndHold && clock.timingMode == 3 && sampleRate.isSet() &&
      sampleRate.value > 100.0)
    warn(status, kRateAboveDevice, 1114);
  // The commit comes last, when the routes of this run have been made; other devices skip it.
  if (isNetworkCarrier() && routeHandlerSettings() != nullptr) routeHandlerSettings()->commit(status);
}

}  // namespace nHoldex100
