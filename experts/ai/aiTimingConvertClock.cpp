// The convert clock of the conversion-level expert: its rate rule, the

// convert timebase and the divisor and delay written to the record.
#include <cmath>

#include "experts/ai/aiTimingConstants.h"
#include "experts/ai/aiTimingConversionLevelExpert.h"
#include "experts/ai/samplePeriod.h"
#include "runtime/core/approximateDouble.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::addDoubleReportItem;
using nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAIConversionLevelTimingExpert";
// A unit other than these two converts to no ticks at all, and the delay then ends up at the
// device minimum.
constexpr std::int32_t kTicks = 10304;
constexpr std::int32_t kSeconds = 10364;
// selectConvertTimebase picks only between the first two. The fixed frequencies take effect when
// the attribute already holds one of them, and their rates are constants in computeConvertClock.
constexpr std::int32_t kMasterTimebase = 10282;
constexpr std::int32_t kSampleClockTimebase = 10284;
constexpr std::int32_t k20MHzTimebase = 12537;
constexpr std::int32_t k80MHzTimebase = 14636;
constexpr std::int32_t k100MHzTimebase = 15857;
constexpr std::int32_t kSignalConvertPeriod = 12530;
// The negative code stops the computation; the positive ones below are posted through warn, and
// the computation carries on.
constexpr std::int32_t kNoConvertTimebaseRate = -200132;
constexpr std::int32_t kConvertRateAboveConverter = 200012;
constexpr std::int32_t kConvertRateAboveDevice = 200011;
constexpr std::int32_t kConvertRateAboveSettling = 200038;
constexpr std::int32_t kTagChannelCount = 45;
constexpr std::int32_t kTagRate = 81;
constexpr std::int32_t kTagAchievable = 136;

// Both comparisons treat values within the tolerance as equal, so a rate sitting exactly on a
// limit does not trigger a warning through rounding noise.
bool clearlyAbove(double x, double y) noexcept { return tApproximateDouble{x, kTolerance}.isGreaterThan(y); }
bool clearlyBelow(double x, double y) noexcept { return tApproximateDouble{x, kTolerance}.isLessThan(y); }

void warn(tStatus2& status, std::int32_t code, std::uint32_t line) {
  // Keeps the first warning and never replaces an error, so the order of the checks decides which
  // one the user sees.
  if (status.getCode() == 0) raiseStatus(status, code, kSource, line);
}

// The settling rate counts only with two or more channels asking for it.
const double* settlingRateOf(const nHolvar100::tDeviceDescription& device, std::uint32_t frontEndSettling,
                             std::uint32_t n) noexcept {
  // A single channel is converted again and again without switching the input, so its settling
  // does not limit the convert rate. Null tells the caller to fall back on its own margin.
  if (frontEndSettling == 0 || n <= 1) return nullptr;
  return device.ai->converter->frontEnd != nullptr ? device.ai->converter->frontEnd->settlingRate : nullptr;
}

}  // namespace

// Each channel costs one shortest conversion period, and a delay is added once per scan only if it
// is clearly longer than that period. With a 4 microsecond period, four channels and a 10
// microsecond delay, a scan takes 16 + 10 = 26 microseconds, about 38.5 kHz; with a delay of 4
// microseconds or less it takes 16, giving 62.5 kHz.
double onDemandSampleRate(const f64k& delay, double maxConvertRate, std::uint32_t channelCount,
                          const nHolvar100::tDeviceDescription& device, tStatus2& status) {
  const double p = 1.0 / maxConvertRate;
  // The limit is in ticks of the master timebase, so dividing by its frequency gives seconds.
  const f64k d =
      delay.isSet() ? delay : f64k(timingLimitsOf(device).minimumConvertDelayTicks / device.timebase->masterFrequency);
  const double value = d.getValue(status);
  const double scan = value > p && std::fabs(value - p) >= kTolerance ? channelCount * p + value : channelCount * p;
  return 1.0 / scan;
}

// Works in periods and inverts at the end. The conversions are first spread evenly over the scan,
// then capped at the time a conversion needs, squeezed if delay and last conversion no longer fit,
// and finally raised to the shortest period the hardware can divide to.
f64k defaultConvertRate(const tConvertRateInputs& in, f64k& delay, const nHolvar100::tDeviceDescription& device,
                        tStatus2& status) {
  const auto& limits = timingLimitsOf(device);
  const double timebase = device.timebase->masterFrequency;
  const std::uint32_t bits = device.ai->converter->adc->attribute9025Word;
  const std::uint32_t n = in.channelCount;
  double p = 1.0 / in.maxConvertRate;
  // Returns before the delay is touched, so the caller's value stays unset if it came in unset.
  if (in.channelTimingMode == 3) {
    if (n <= 1) return f64k();
    // At a maximum rate of 1 MHz and 16 bits the period becomes 1 + 20 = 21 microseconds, about
    // 47.6 kHz.
    if (in.noMargin == 0) p += bits < 16 ? 1e-5 : 2e-5;
    if (!in.sampleRate.isSet()) return f64k(1.0 / p);
    // The faster rate wins, so all channels still fit into the sample period: eight channels at 10
    // kHz need 80 kHz, even if the margin alone would suggest 47.6 kHz.
    return f64k(std::fmax(in.sampleRate.value * n, 1.0 / p));
  }
  // Written back to the caller, which receives the minimum even when the rule returns early below.
  if (!delay.isSet()) delay.setValue(limits.minimumConvertDelayTicks / timebase);
  double q = p + (bits >= 16 && in.channelTimingMode == 1 && n > 1 ? 2e-5 : 1e-5);
  const double* settling = settlingRateOf(device, in.frontEndSettling, n);
  if (!in.sampleRate.isSet()) {
    // With no scan period to meet, the slower of margin and settling is taken.
    if (settling != nullptr) q = std::fmax(q, 1.0 / *settling);
    return f64k(1.0 / q);
  }
  const double period = 1.0 / in.sampleRate.getValue(status);
  double c = period / n;
  if (in.halve != 0) c /= 2.0;
  // Such devices get the plain even spread, without the margin, the delay check or the divisor
  // limit.
  if (limits.perChannelRateFlag != 0) return f64k(1.0 / c);
  // Slow scans do not stretch the conversions over the whole period; they run at the settling
  // period if there is one, otherwise at the period with margin. The settling period replaces the
  // margin here instead of being compared with it.
  c = std::fmin(c, settling != nullptr ? 1.0 / *settling : q);
  // Reserves time for the last conversion, which starts after n - 1 intervals and still has to
  // finish inside the scan.
  delay.setValue(delay.getValue(status) + device.ai->converter->adc->minimumConvertTicks / timebase);
  // Take a 100 microsecond period, eight channels, 12.5 microseconds between conversions and 20
  // for delay plus last conversion: 20 + 7 * 12.5 = 107.5 does not fit, so the interval shrinks to
  // 80 / 7, about 11.43 microseconds or 87.5 kHz.
  if (tApproximateDouble{delay.value + (n - 1) * c, 1e-12}.isGreaterThan(period)) {
    c = (period - delay.value) / (n - 1);
    if (in.halve != 0) c /= 2.0;
  }
  // Also catches a delay longer than the period, where the interval above is negative, or minus
  // infinity for one channel.
  c = std::fmax(c, limits.minimumConvertDivisor / timebase);
  // In mode 0 the rate may go beyond maxConvertRate to keep up with the sample rate;
  // checkConvertRate then warns about it.
  if (in.channelTimingMode != 0) c = std::fmax(c, p);
  return f64k(1.0 / c);
}

// Narrows a range of candidate divisors twice, first by the convert rate and then by the delay,
// and takes the first one left. Both must be reachable from the same timebase, because one clock
// counts the divisor and the delay ticks.
void tAIConversionLevelTimingExpert::selectConvertTimebase(tConvertClock& clock, const f64k& sampleRate,
                                                           const std::uint32_t** first, const std::uint32_t** last,
                                                           tStatus2& status) {
  if (status.isFatal()) return;
  const auto& limits = timingLimitsOf(device());
  const double timebase = device().timebase->masterFrequency;
  const f64k delay = convertDelay(clock.firstDelay, status);
  const f64k delayRate = delay.isSet() ? f64k(1.0 / delay.value) : f64k();
  // defaultConvertRate may lengthen its delay argument, and the unmodified delay is still needed
  // for the rate limit below.
  f64k working = delay;
  const f64k rate = defaultConvertRate({sampleRate, clock.maxConvertRate, clock.channelCount, clock.channelTimingMode,
                                        clock.hwTimedSinglePoint, _noMargin, clock.frontEndSettling},
                                       working, device(), status);
  // Narrowing happens on local copies, so the caller's range stays whole if the master timebase is
  // chosen or no candidate is left.
  const std::uint32_t* begin = first != nullptr ? *first : nullptr;
  const std::uint32_t* end = last != nullptr ? *last : nullptr;
  selectDivisor(rate, limits.minimumConvertDivisor, limits.maximumConvertDivisor, status, &begin, &end);
  selectDivisor(delayRate, limits.minimumConvertDelayTicks, limits.maximumConvertDelayTicks, status, &begin, &end);
  // Without a candidate the present source, its route and channelLimitedRate stay as they are.
  if (status.isFatal() || begin == nullptr || begin >= end) return;
  // Divisor 1 is the master timebase itself. With a divisor of 200 on a 20 MHz master, the convert
  // clock has to count the 100 kHz sample clock timebase instead.
  const std::int32_t source = *begin == 1 ? kMasterTimebase : kSampleClockTimebase;
  if (_convertTimebaseSource.coerced() != source) _convertTimebaseSource.setCoercedValue(source, status);
  // Must follow the coerced write, since the route is looked up from the coerced source.
  routeConvertTimebase(status);
  // The sample clock shares this timebase, so its own later choice has to stay within divisors
  // that also suit the convert clock.
  if (source == kSampleClockTimebase && first != nullptr && last != nullptr) {
    *first = begin;
    *last = end;
  }
  const double timebaseRate0 = timebase / *begin;
  // Without a delay, the shortest one the chosen timebase can count stands in: 20 MHz with a
  // minimum of 2 ticks gives 10 MHz, or 0.1 microseconds.
  const double extraRate = delay.isSet() ? 1.0 / delay.value : timebaseRate0 / limits.minimumConvertDelayTicks;
  const double limit = computeSampleRate(device(), clock.channelCount, extraRate, f64k(), status);
  if (!clock.channelLimitedRate.isSet() || limit < clock.channelLimitedRate.value)
    clock.channelLimitedRate.setValue(limit);
}

// Maps the coerced source to a terminal name. A source outside the five cases makes no route and
// raises no error.
void tAIConversionLevelTimingExpert::routeConvertTimebase(tStatus2& status) {
  const char16_t* source = nullptr;
  switch (_convertTimebaseSource.coerced()) {
    case kMasterTimebase:
      source = u"MasterTimebase";
      break;
    case kSampleClockTimebase:
      source = u"ai/SampleClockTimebase";
      break;
    case k20MHzTimebase:
      source = u"20MHzTimebase";
      break;
    case k80MHzTimebase:
      source = u"80MHzTimebase";
      break;
    case k100MHzTimebase:
      source = u"100MHzTimebase";
      break;
    default:
      return;
  }
  _convertTimebaseRoute->route(terminalName(source, status), terminalName(u"ai/ConvertClockTimebase", status), 0,
                               status);
}

// computeConvertClock calls this when the timebase rate is unknown. Fixed-frequency sources always
// have a rate and do not get here, so the report names either the master or the sample clock
// timebase rate, with NaN standing for the missing value.
void tAIConversionLevelTimingExpert::raiseConvertConflict(tStatus2& status, std::int32_t code, std::uint32_t line) {
  tConflictingAttributesStatusDescription description;
  const std::int32_t source = _convertTimebaseSource.coerced();
  description.addAttributeEnum(_convertTimebaseSource.getID(), source);
  description.addAttributeF64(
      source == kMasterTimebase ? nHolvar100::kAttrMasterTimebaseRate : nHolvar100::kAttrSampleClockTimebaseRate,
      std::nan(""));
  // The units belong in the report only for this code, because it is the delay in seconds that
  // makes the rate necessary.
  if (code == nHolvar100::kRequiredValueNotSpecified)
    description.addAttributeEnum(_convertDelayUnits.getID(), _convertDelayUnits.coerced());
  raiseStatus(status, code, kSource, line, &description);
}

// The delay in convert-timebase ticks, clamped to the limits; 4887 keeps it
// in its own units.
std::uint32_t tAIConversionLevelTimingExpert::convertDelayTicks(tConvertClock& clock, double rate, tStatus2& status) {
  const auto& limits = timingLimitsOf(device());
  const std::int32_t units = _convertDelayUnits.getCoercedValue(status);
  double delay = _convertDelay.getCoercedValue(status);
  if (!clock.firstDelay.isSet()) {
    if (units == kSeconds) delay /= rate;
  } else {
    // The first delay arrives in seconds, so at 20 MHz a delay of 2 microseconds becomes 40 ticks.
    delay = clock.firstDelay.value;
    if (units == kTicks) delay *= rate;
  }
  std::uint32_t ticks = 0;
  if (units == kTicks) ticks = tApproximateDouble{delay, kTolerance}.floorToU32();
  // Cuts the delay to whole 10 nanosecond steps, then rounds up to a tick. At 20 MHz, 1.234567
  // microseconds becomes 1.23, which is 24.6 ticks and so 25, or 1.25 microseconds. The tolerance
  // keeps rounding noise from adding a tick.
  if (units == kSeconds) ticks = tApproximateDouble{rate * std::floor(delay / 1e-8) * 1e-8, 1e-8}.ceilToU32();
  if (ticks < limits.minimumConvertDelayTicks) ticks = limits.minimumConvertDelayTicks;
  if (ticks > limits.maximumConvertDelayTicks) ticks = limits.maximumConvertDelayTicks;
  // The division needs a nonzero rate; computeConvertClock guarantees it by returning early when
  // the units are seconds and the timebase rate is unset.
  const double written = units == kSeconds ? ticks / rate : static_cast<double>(ticks);
  if (status.isNotFatal() && _convertDelay.coerced() != written) _convertDelay.setCoercedValue(written, status);
  return ticks;
}

// Expects the delay already rounded to ticks, since the room left for the conversions depends on
// the delay the hardware will really use.
std::uint32_t tAIConversionLevelTimingExpert::convertDivisor(tConvertClock& clock, const f64k& sampleRate, double rate,
                                                             std::uint32_t delayTicks, tStatus2& status) {
  const auto& limits = timingLimitsOf(device());
  f64k delaySeconds(delayTicks / rate);
  std::uint32_t halve = clock.hwTimedSinglePoint;
  // Four channels at 250 kHz after a 5 microsecond delay need 21 microseconds. A 10 kHz scan has
  // 100 and may be halved; a 50 kHz scan has 20 and may not.
  if (sampleRate.isSet())
    halve = clock.hwTimedSinglePoint != 0 &&
                    clearlyAbove(1.0 / sampleRate.value, delaySeconds.value + clock.channelCount / clock.maxConvertRate)
                ? 1u
                : 0u;
  // The call may lengthen delaySeconds, but that copy ends here; the tick count for the hardware
  // does not change.
  const f64k r = defaultConvertRate({sampleRate, clock.maxConvertRate, clock.channelCount, clock.channelTimingMode,
                                     halve, _noMargin, clock.frontEndSettling},
                                    delaySeconds, device(), status);
  // Stays in force when the rule has nothing to pace and returns an unset rate.
  double convert = clock.maxConvertRate;
  // For a known sample rate without halving the cap is left off, so the conversions keep up with
  // the scan and checkConvertRate reports the excess.
  if (r.isSet()) convert = !sampleRate.isSet() || halve != 0 ? std::fmin(r.value, clock.maxConvertRate) : r.value;
  // Rounding down never makes the clock slower than asked, apart from the slack: 20 MHz / 87.5 kHz
  // = 228.57 becomes 228, which gives about 87.7 kHz. Rounding up could push the last conversion
  // out of the scan.
  std::uint32_t divisor = floorToU32WithSlack(rate / convert);
  if (divisor < limits.minimumConvertDivisor) divisor = limits.minimumConvertDivisor;
  // Hitting this limit shortens the period, so the actual convert rate is then higher than the one
  // requested.
  if (divisor > limits.maximumConvertDivisor) divisor = limits.maximumConvertDivisor;
  if (status.isNotFatal() && _convertDivisor.coerced() != divisor) _convertDivisor.setCoercedValue(divisor, status);
  return divisor;
}

// Runs in a fixed order: timebase rate, delay ticks, divisor, strategy, checks, routes. Each step
// uses results of the ones before it, and the rates returned are recomputed from the integers, not
// copied from the request.
void tAIConversionLevelTimingExpert::computeConvertClock(tConvertClock& clock, f64k& sampleRate, f64k& convertDelay,
                                                         f64k& convertRate, f64k& convertTimebaseRate,
                                                         tStatus2& status) {
  if (status.isFatal()) return;
  // Only computeConvertClock's view of the rate: on-demand timing keeps the
  // caller's estimate for the device expert.
  f64k rateSeen = clock.timingMode == 3 ? sampleRate : f64k();
  switch (_convertTimebaseSource.getCoercedValue(status)) {
    case kMasterTimebase:
      convertTimebaseRate = clock.masterTimebaseRate;
      break;
    case k20MHzTimebase:
      convertTimebaseRate.setValue(20000000.0);
      break;
    case k80MHzTimebase:
      convertTimebaseRate.setValue(80000000.0);
      break;
    case k100MHzTimebase:
      convertTimebaseRate.setValue(100000000.0);
      break;
    // Other sources count as the sample clock timebase, whose rate may still be unset here.
    default:
      convertTimebaseRate = clock.sampleClockTimebaseRate;
      break;
  }
  // Seconds cannot be turned into ticks without a frequency, so this has to stop before
  // convertDelayTicks divides by the rate.
  if (!convertTimebaseRate.isSet() && _convertDelayUnits.getCoercedValue(status) == kSeconds) {
    raiseConvertConflict(status, nHolvar100::kRequiredValueNotSpecified, 1670);
    return;
  }
  // The 0.0 is reached only with units other than seconds. It lets the delay be coerced before the
  // missing rate is reported below; the divisor is never computed from it.
  const double rate = convertTimebaseRate.isSet() ? convertTimebaseRate.value : 0.0;
  const std::uint32_t ticks = convertDelayTicks(clock, rate, status);
  if (!convertTimebaseRate.isSet()) {
    raiseConvertConflict(status, kNoConvertTimebaseRate, 1778);
    return;
  }
  const std::uint32_t divisor = convertDivisor(clock, rateSeen, rate, ticks, status);
  convertRate.setValue(rate / divisor);
  convertDelay.setValue(ticks / rate);
  _strategy->setConvertClock(divisor, ticks, status);
  // 0 unless several channels are scanned and the signal is the convert period. Whole microseconds
  // are passed, so 87.7 kHz gives 11.4 and is stored as 11, and a rate above 1 MHz also yields 0.
  std::uint32_t period = 0;
  if (clock.channelCount > 1 && _signalParameter.coerced() != kNoSignalParameter &&
      _signalKind.coerced() == kSignalConvertPeriod)
    period = floorToU32(1000000.0 / convertRate.value);
  _strategy->setConvertPeriod(period, status);
  // Runs after the strategy has been written: a rate that is too high is only a warning and does
  // not hold back the clock.
  checkConvertRate(clock, rateSeen, convertRate.value, status);
  if (rateSeen.isSet()) checkAchievableRate(clock, rateSeen, convertDelay, convertRate.value, status);
  // Exports follow the convert clock's own route, once its settings are in place.
  routeConvertClock(status);
  _convertClockExportRoute->exportToTerminals(terminalName(u"ai/ConvertClock", status), 0, status, nullptr);
  _holdCompleteExportRoute->exportToTerminalsWithPolarity(terminalName(u"ai/HoldCompleteEvent", status), status);
}

void tAIConversionLevelTimingExpert::checkConvertRate(const tConvertClock& clock, const f64k& sampleRate,
                                                      double convertRate, tStatus2& status) {
  if (status.isFatal()) return;
  const auto* adc = device().ai->converter->adc;
  // Time left for the last conversion after n - 1 intervals. At 10 kHz with eight channels and
  // 87.7 kHz, about 100 - 79.8 = 20.2 microseconds remain. Even an acceptable convert rate can
  // leave too little here, which is why rate and budget are tested separately.
  const double budget = !sampleRate.isSet() ? 1.0 / clock.maxConvertRate
                                            : 1.0 / sampleRate.value - (clock.channelCount - 1) / convertRate;
  // Converters whose fastest and slowest conversion times are equal skip these warnings
  // altogether.
  if (adc->fastestConversionTicks != adc->slowestConversionTicks) {
    if (clearlyAbove(convertRate, clock.converterRate)) {
      warn(status, kConvertRateAboveConverter, 1980);
    } else if (clearlyBelow(budget, 1.0 / clock.converterRate)) {
      warn(status, kConvertRateAboveConverter, 1983);
    } else if (clearlyAbove(convertRate, clock.maxConvertRate)) {
      warn(status, kConvertRateAboveDevice, 1986);
    } else if (clearlyBelow(budget, 1.0 / clock.maxConvertRate)) {
      warn(status, kConvertRateAboveDevice, 1989);
    }
  }
  const auto* frontEnd = device().ai->converter->frontEnd;
  if (frontEnd != nullptr && frontEnd->settlingRate != nullptr) {
    // Only kind 1 is understood as a rate that can be compared. Another kind is an error, and the
    // coerced convert rate is then not updated.
    if (frontEnd->settlingKind != 1) {
      raiseStatus(status, nHolvar100::kInvalidArgument, kSource, 2001);
      return;
    }
    if (clock.frontEndSettling != 0 && clock.channelCount > 1 && clearlyAbove(convertRate, *frontEnd->settlingRate))
      warn(status, kConvertRateAboveSettling, 2009);
  }
  if (status.isNotFatal() && _convertRate.coerced() != convertRate) _convertRate.setCoercedValue(convertRate, status);
}

// Works out the fastest sample rate that the rounded delay and divisor really allow and compares
// the request with it. It needs a set sampleRate, which the caller checks first.
void tAIConversionLevelTimingExpert::checkAchievableRate(const tConvertClock& clock, const f64k& sampleRate,
                                                         const f64k& convertDelay, double convertRate,
                                                         tStatus2& status) {
  if (status.isFatal()) return;
  const auto& limits = timingLimitsOf(device());
  const std::uint32_t n = clock.channelCount;
  double achievable = 1.0 / computeSamplePeriod(device(), n, convertDelay.isSet() ? convertDelay.value : 0.0,
                                                f64k(1.0 / convertRate), status);
  // The sample clock can only be a whole division of its timebase. Rounding the divisor up keeps
  // the result reachable: 100 kHz / 30 kHz = 3.33 becomes 4, so 25 kHz is achievable.
  if (clock.sampleClockTimebaseRate.isSet()) {
    const double base = clock.sampleClockTimebaseRate.value;
    achievable = base / ceilToU32WithSlack(base / achievable);
  }
  achievable = std::floor(achievable / 1e-9) * 1e-9;
  // When the channels already impose a limit no higher than this one, or no limit was computed, no
  // error is raised here.
  if (clock.channelTimingMode != 0 &&
      (!clock.channelLimitedRate.isSet() || clock.channelLimitedRate.value <= achievable + kTolerance))
    return;
  tGenericStatusDescription description;
  description.addIntegerItem(kTagChannelCount, n);
  // With a fixed convert delay and no start trigger delay there is nothing to tune, so the report
  // holds just the request and the maximum rate.
  if (limits.minimumConvertDelayTicks == limits.maximumConvertDelayTicks && limits.maximumStartTriggerDelayTicks == 0 &&
      sampleRate.value > clock.maxSampleRate) {
    addDoubleReportItem(kTagRate, sampleRate.value, description, description.ownStatus());
    addDoubleReportItem(kTagAchievable, clock.maxSampleRate, description, description.ownStatus());
    raiseStatus(status, nHolvar100::kRateNotAchievable, kSource, 2092, &description);
  } else if (clearlyBelow(achievable, sampleRate.value)) {
    // Quotes the desired values, not the coerced ones, so users recognise their own settings in
    // the message.
    addDoubleReportItem(kTagRate, sampleClockRate().getDesiredValue(), description, description.ownStatus());
    addDoubleReportItem(kTagAchievable, achievable, description, description.ownStatus());
    description.addEnumAttributeItems(_convertDelayUnits.getID(), _convertDelayUnits.getDesiredValue());
    description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, _convertDelay.getID());
    addDoubleReportItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, _convertDelay.getDesiredValue(), description,
                        description.ownStatus());
    // Two more limits follow under the same tag, the converter's share per channel and the overall
    // maximum, so the order of the items tells them apart.
    addDoubleReportItem(kTagAchievable, clock.converterRate / n, description, description.ownStatus());
    addDoubleReportItem(kTagAchievable, clock.maxSampleRate, description, description.ownStatus());
    raiseStatus(status, nHolvar100::kRateNotAchievable, kSource, 2101, &description);
  }
}

}  // namespace nHoldex100
