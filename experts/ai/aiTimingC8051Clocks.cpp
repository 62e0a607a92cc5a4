// The clock computation of the C8051 expert: no divisor of its own, the

// sample period goes to the timebase resolver's record.
#include <vector>

#include "experts/ai/aiTimingC8051Expert.h"
#include "experts/ai/aiTimingConstants.h"
#include "experts/ai/aiTimingConversionLevelExpert.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051AIConversionLevelTimingExpert";
constexpr nArbo200::tAttributeID kAttrStartTriggerSource = 5127;
constexpr nArbo200::tAttributeID kAttrReferenceTriggerSource = 5172;
// The kLine values go to raiseStatus in the argument where other calls pass __LINE__. Being
// constants, they stay the same when code in this file moves.
constexpr std::uint32_t kLineConvertClockSetting = 1524;
constexpr std::uint32_t kLineNoSampleRate = 808;
constexpr std::uint32_t kLineFiniteCount = 1112;
constexpr std::uint32_t kLineTooFewSamples = 1134;
constexpr std::uint32_t kLineTooManyWithPretrigger = 1149;
constexpr std::uint32_t kLineTooManyPostTrigger = 1156;
constexpr std::uint32_t kLineStartTerminal = 1250;
constexpr std::uint32_t kLineReferenceTerminal = 1314;

template <class T>
void storeCurrent(nArbo200::tAttribute<T>& attribute, const T& value, tStatus2& status) {
  // Skips the store when the coerced value already equals the new one, so repeating a computation
  // with unchanged results does not set the attribute again. On a fatal status the attribute keeps
  // its old value.
  if (status.isNotFatal() && !(attribute.coerced() == value)) attribute.setCoercedValue(value, status);
}

}  // namespace

// The convert clock is fixed on these products, so a setting that tries to shape it is refused
// instead of being ignored. The search ends at the first attribute that has left its default, so
// one error names one attribute even if several were set.
void tC8051AIConversionLevelTimingExpert::refuseConvertClockSettings(tStatus2& status) {
  // Returns true just when it has raised an error. A null attribute counts as not set, which lets
  // the lookup below pass its result straight in.
  const auto refuse = [&](const nArbo200::iAttribute* attribute) {
    if (status.isFatal() || attribute == nullptr || !attribute->hasLeftDefault()) return false;
    tGenericStatusDescription description;
    description.addPropertyIDItem(kTagAttributeID, attribute->getID());
    raiseStatus(status, nHolvar100::kAttributeNotSupported, kSource, kLineConvertClockSetting, &description);
    return true;
  };
  // The casts give the braced list a single element type. Without them the range-for could not
  // deduce one from attributes of different value types.
  for (const nArbo200::iAttribute* attribute : {static_cast<const nArbo200::iAttribute*>(&_convertRate),
                                                static_cast<const nArbo200::iAttribute*>(&_convertDivisor),
                                                static_cast<const nArbo200::iAttribute*>(&_convertTimebaseSource),
                                                static_cast<const nArbo200::iAttribute*>(&_convertDelayUnits),
                                                static_cast<const nArbo200::iAttribute*>(&_convertDelay)})
    if (refuse(attribute)) return;
  // These two are not members of this class and have to be looked up in the attribute map, which
  // can fail. Hence the status check before each lookup.
  for (nArbo200::tAttributeID id : {kAttrConvertClockEdge, kAttrConvertClockSource}) {
    if (status.isFatal()) return;
    if (refuse(attributeMap().getAttributePtr(id, status))) return;
  }
}

// Works in a fixed order: refuse unsupported settings, choose the timing mode, derive the maximum
// rates, set the sample period, then verify triggers and counts. The unnamed parameters are not
// used, and four of them are outputs (convert delay, convert rate, signal parameter and signal
// kind) that keep whatever the caller put in.
void tC8051AIConversionLevelTimingExpert::computeClocks(
    std::uint32_t, std::uint32_t, std::uint32_t channelCount, std::uint32_t, double, double, double, std::uint64_t,
    std::uint32_t, std::uint32_t, f64k&, f64k&, std::uint32_t& sampleTimingType, f64k& sampleRate,
    double& maxSampleRate, std::uint32_t& continuous, std::uint32_t& reserved, std::uint32_t& hwTimedSinglePoint,
    std::uint64_t& preTriggerSamples, std::uint64_t& samplesPerChannel, std::uint32_t& referenceTriggerCode,
    std::uint32_t&, std::uint32_t&, std::uint64_t& value8980, tStatus2& status) {
  // Comes first because _device and the trigger experts are dereferenced further down without
  // another null check.
  if (partsMissing(status)) return;
  reserved = 0;
  hwTimedSinglePoint = 0;
  refuseConvertClockSettings(status);
  if (status.isNotFatal()) resolver().channelCount = channelCount;
  value8980 = 0;
  storeCurrent(_value8980, std::uint64_t{0}, status);

  sampleTimingType = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  // Mode 3 is the clocked case, which needs a sample rate from the user. Mode 2 is chosen when
  // isTimingTypeSupported returns 0, and there the rate comes from onDemandSampleRate.
  std::uint32_t mode = 3;
  if (isTimingTypeSupported(sampleTimingType) == 0) {
    verifyClockAttributes(status);
    mode = 2;
  }
  if (status.isNotFatal()) record().timingMode = static_cast<std::int32_t>(mode);

  const auto* converter = _device->ai->converter;
  // One channel divides by convertDivisor, two or more by sampleDivisor. This divisor feeds both
  // maximum rates below.
  const std::uint32_t divisor = channelCount < 2 ? converter->convertDivisor : converter->sampleDivisor;
  const double timebase = _device->timebase->masterFrequency;
  const double maxConvertRate = timebase / divisor;
  // The channels share the converter, so the sample rate limit falls with their number. With a
  // timebase of 20,000,000, a divisor of 400 and 4 channels, the convert limit is 50,000 and the
  // sample limit is 20,000,000 / 1600 = 12,500.
  maxSampleRate = timebase / static_cast<std::uint32_t>(divisor * channelCount);

  subExpert()->resolveSource(status);
  exportClock(status);

  if (mode == 3) {
    if (status.isFatal()) return;
    // There is no default rate to fall back on in this mode: a sample clock rate nobody has set is
    // an error. The check also comes before the division by the rate.
    if (!sampleClockRate().hasLeftDefault()) {
      raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, kLineNoSampleRate);
      return;
    }
    // The desired rate: the coerced one is what the resolver reached.
    sampleRate = f64k(sampleClockRate().getDesiredValue());
    if (status.isNotFatal()) {
      // Equal minimum and maximum ask the resolver for exactly one period and leave it no range to
      // pick from. A rate of 1000 stores 0.001 in both.
      resolver().minimum = 1.0 / sampleRate.value;
      resolver().maximum = 1.0 / sampleRate.value;
    }
  } else {
    // No period is written to the resolver on this path. commitTimingSettings keeps the resolver's
    // record out of the store for the same timing types.
    const double rate = onDemandSampleRate(f64k(), maxConvertRate, channelCount, *_device, status);
    if (status.isNotFatal()) sampleRate = f64k(rate);
  }

  verifyTriggersAndCounts(mode, sampleRate, continuous, preTriggerSamples, samplesPerChannel, referenceTriggerCode,
                          status);

  // The limits go back into their attributes so that a later read returns the values for the
  // current channel count.
  storeCurrent(_maxSampleRate, maxSampleRate, status);
  storeCurrent(_maxConvertRate, maxConvertRate, status);
  if (status.isFatal()) return;
  auto& fields = record();
  // Fixed values for the rest of the record. They are written last, so a computation that failed
  // earlier leaves these fields untouched.
  fields.repeatCount = 1;
  fields.repeated = 0;
  fields.signalParameter = kNoSignalParameter;
  fields.signalKind = 0;
}

// Checks the count the user asked for against the device's total range, with no regard to how it
// splits around a reference trigger. The split is checked by checkTriggeredCounts.
bool tC8051AIConversionLevelTimingExpert::checkFiniteCounts(std::uint64_t desired, tStatus2& status) {
  const auto& limits = timingLimitsOf(*_device);
  const auto* converter = _device->ai->converter;
  // A front end whose sharedConverterFlag is 0 gives up extraSampleCount of the post-trigger room.
  // With a post-trigger limit of 1000, 5 extra samples and a pretrigger limit of 100, the maximum
  // becomes 995 + 100 = 1095.
  std::uint64_t maximumPost = limits.maximumPostTriggerCount;
  if (converter->frontEnd != nullptr && converter->frontEnd->sharedConverterFlag == 0)
    maximumPost -= converter->adc->extraSampleCount;
  const std::uint64_t minimum = limits.minimumSamplesPerChannel;
  // Widened to 64 bits before the addition so that the sum of the two limits cannot wrap at 32
  // bits.
  const std::uint64_t maximum = std::uint64_t{limits.maximumPretriggerSamples} + maximumPost;
  if (desired >= minimum && desired <= maximum) return true;
  nHolvar100::nQVGarrow_1_0::tContinuousRangeErrorDescription<std::uint64_t> description(
      desired, _samplesPerChannel.getID(), minimum, maximum, status);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, kLineFiniteCount, &description);
  return false;
}

// Checks how a finite count splits around the reference trigger. There are three separate errors:
// too few samples after the trigger, too many without pretrigger samples, and too many with them.
bool tC8051AIConversionLevelTimingExpert::checkTriggeredCounts(std::uint64_t pre, std::uint64_t samples,
                                                               tStatus2& status) {
  const auto& limits = timingLimitsOf(*_device);
  const std::uint64_t maximumPost = limits.maximumPostTriggerCount;
  tGenericStatusDescription description;
  // The minimum applies to the samples left after the pretrigger part. With a minimum of 2 and 10
  // pretrigger samples, 11 in total is refused and 12 passes.
  if (samples < limits.minimumSamplesPerChannel + pre) {
    description.addPropertyIDItem(kTagAttributeID, kAttrPretriggerSamples);
    description.addU64Item(kTagAttributeValue, pre);
    description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
    description.addU64Item(kTagAttributeValue, samples);
    description.addIntegerItem(kTagMinimumCount, limits.minimumSamplesPerChannel);
    raiseStatus(status, kTooFewSamples, kSource, kLineTooFewSamples, &description);
    return false;
  }
  // Depends on the check above: if samples were below pre, the unsigned difference would wrap to a
  // huge count.
  if (samples - pre <= maximumPost) return true;
  // Without pretrigger samples the error names just the total and its limit, as a pretrigger value
  // would tell the user nothing.
  if (pre == 0) {
    description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
    description.addU64Item(kTagAttributeValue, samples);
    description.addIntegerItem(kTagMaximumCount, limits.maximumPostTriggerCount);
    raiseStatus(status, kTooManyPostTrigger, kSource, kLineTooManyPostTrigger, &description);
    return false;
  }
  description.addPropertyIDItem(kTagAttributeID, kAttrPretriggerSamples);
  description.addU64Item(kTagAttributeValue, pre);
  description.addIntegerItem(kTagMaximumPost, limits.maximumPostTriggerCount);
  description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
  description.addU64Item(kTagAttributeValue, samples);
  // The largest total for this pretrigger count: a post-trigger limit of 1000 with 100 pretrigger
  // samples reports 1100.
  description.addU64Item(kTagMaximumCount, maximumPost + pre);
  raiseStatus(status, kTooManyWithPretrigger, kSource, kLineTooManyWithPretrigger, &description);
  return false;
}

// Turns a trigger source into the number the record carries: 0 for a source at its default, 1 or 2
// for the two terminals compared below. On failure terminal is left as it was.
bool tC8051AIConversionLevelTimingExpert::triggerTerminal(nArbo200::tAttributeID id, std::uint32_t line,
                                                          std::uint32_t& terminal, tStatus2& status) {
  if (status.isFatal()) return false;
  auto* source = nTrell100::cast<nArbo200::tAttribute<nArbo200::tString>>(attributeMap().getAttributePtr(id, status));
  if (source == nullptr) {
    // The cast gives null for a missing attribute and for one of another type. An error already
    // raised by the lookup is kept and not covered by a second one.
    if (status.isNotFatal()) raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return false;
  }
  // A source back at its default is no terminal: a stale one from an
  // earlier compile would still arm the firmware on it.
  if (!source->hasLeftDefault()) {
    terminal = 0;
    return true;
  }
  const nArbo200::tString value = source->getCoercedValue(status);
  if (status.isFatal()) return false;
  const nArbo200::tString pfi0(u"PFI0");
  const nArbo200::tString pfi1(u"_PFI1");
  // The utilities compare the names with the device at hand, since plain string equality would
  // miss two spellings of one terminal.
  if (_utilities->isSameTerminal(value, pfi0, _deviceGUID, status) != 0) {
    if (status.isNotFatal()) terminal = 1;
    return status.isNotFatal();
  }
  // A comparison that failed must not count as a mismatch, or a lookup error would end up reported
  // as an invalid terminal.
  if (status.isFatal()) return false;
  if (_utilities->isSameTerminal(value, pfi1, _deviceGUID, status) != 0) {
    if (status.isNotFatal()) terminal = 2;
    return status.isNotFatal();
  }
  if (status.isFatal()) return false;
  // The names are only for the report: their own errors are dropped.
  tStatus2 names;
  std::vector<nArbo200::tString> allowed;
  allowed.push_back(_utilities->getFullTerminalName(_deviceGUID, pfi0, names));
  allowed.push_back(_utilities->getFullTerminalName(_deviceGUID, pfi1, names));
  // Reports the desired value, so the user sees the name they entered, next to the full names that
  // are allowed.
  nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<nZundes100::tCaseInsensitiveBasicString> description(
      source->getDesiredValue(), id, allowed, status);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, line, &description);
  return false;
}

// Runs the three trigger checks first because the count checks need the pretrigger count that the
// reference trigger's verify fills in.
void tC8051AIConversionLevelTimingExpert::verifyTriggersAndCounts(
    std::uint32_t mode, const f64k& sampleRate, std::uint32_t& continuous, std::uint64_t& preTriggerSamples,
    std::uint64_t& samplesPerChannel, std::uint32_t& referenceTriggerCode, tStatus2& status) {
  if (status.isFatal()) return;
  const auto& limits = timingLimitsOf(*_device);
  std::uint32_t startDelayTicks = 0;
  _startTrigger->verify(_sampleTiming, sampleRate, f64k(), nullptr, limits.minimumStartTriggerDelayTicks,
                        limits.maximumStartTriggerDelayTicks, &startDelayTicks,
                        terminalName(u"ai/StartTrigger", status), terminalName(u"ai/StartTrigger", status), status);
  _referenceTrigger->verify(_sampleTiming, _sampleMode, &preTriggerSamples, status);
  _pauseTrigger->verify(_sampleTiming, terminalName(u"ai/PauseTrigger", status),
                        terminalName(u"ai/PauseTrigger", status), status);
  if (status.isFatal()) return;
  const std::int32_t sampleMode = _sampleMode.getCoercedValue(status);
  // Every mode other than kFinite counts as continuous here.
  continuous = sampleMode != kFinite ? 1u : 0u;
  samplesPerChannel = _samplesPerChannel.getCoercedValue(status);
  if (status.isFatal()) return;
  // The coerced count goes to the caller, but the range check uses the desired one, so a request
  // that was coerced into range is still judged by what was asked.
  if (continuous == 0 && !checkFiniteCounts(_samplesPerChannel.getDesiredValue(), status)) return;
  // In mode 2 the counts, triggers and terminals are not written to the record, and
  // referenceTriggerCode keeps the caller's value. The finite range check above has still been
  // made.
  if (mode == 2) return;
  auto& fields = record();
  if (continuous == 0) {
    const std::uint64_t pre = preTriggerSamples;
    const std::uint64_t samples = samplesPerChannel;
    if (!checkTriggeredCounts(pre, samples, status)) return;
    fields.sampleQuantityKind = 2;
    // 1000 samples with 100 before the trigger are stored as 900 after and 100 before.
    fields.postTriggerSamples = static_cast<std::uint32_t>(samples - pre);
    fields.preTriggerSamples = static_cast<std::uint32_t>(pre);
  } else {
    fields.sampleQuantityKind = 1;
  }
  fields.startTriggerDelayTicks = startDelayTicks;
  const std::int32_t type = _referenceTrigger->typeAttribute().getCoercedValue(status);
  referenceTriggerCode = type == kDigitalEdge ? 10425u : 12578u;
  // The two terminals go straight into the record. If the start trigger's source is refused, the
  // reference trigger's is not looked at, so the first error is the one reported.
  if (!triggerTerminal(kAttrStartTriggerSource, kLineStartTerminal, fields.startTriggerTerminal, status)) return;
  triggerTerminal(kAttrReferenceTriggerSource, kLineReferenceTerminal, fields.referenceTriggerTerminal, status);
}

}  // namespace nHoldex100
