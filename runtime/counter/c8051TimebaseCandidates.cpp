#include "runtime/counter/c8051TimebaseCandidates.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/approximateDouble.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"
#include "runtime/core/typeConversion.h"

namespace nHolvar100 {

namespace {

using nHoldex100::tApproximateDouble;
using nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051TimebaseResolverSupervisor";
constexpr std::int32_t kNoTimebaseForRate = -200142;
constexpr std::int32_t kNoTimebaseForSeconds = -200137;
constexpr std::int32_t kNoTimebaseForHertz = -200136;
constexpr std::int32_t kTagRateNumber = 81;
constexpr std::int32_t kTagChannelCount = 51;
constexpr std::int32_t kTagConvertRate = 103;

constexpr std::uint32_t kUnitsTicks = 1;
constexpr std::uint32_t kUnitsSeconds = 2;
constexpr std::uint32_t kUnitsHertz = 3;
constexpr std::uint32_t kDivisors[] = {1, 4, 12, 16, 48};
constexpr std::uint32_t kDirectSelects[] = {1, 4, 12, 16};
constexpr double kFullScaleTicks = 4294967295.0;
constexpr double kPulseTicks = 65536.0;
constexpr std::uint32_t kMaximumInterval = 256;
constexpr std::uint64_t kMaximumRepeat = 65536;

void raise(tStatus2& status, std::int32_t code, std::uint32_t line,
           const nWenda100::tStatus2Description* description = nullptr) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line, description);
}

bool finitePositive(double x) noexcept { return std::isfinite(x) && x > 0.0; }
bool isPulse(const tC8051TimebaseResolverParameters& r) noexcept {
  return r.applicationKind == 7 || r.applicationKind == 8;
}

// The user's dividers, or every one the firmware has.
struct tDividerLists {
  const std::uint32_t* divisors;
  std::size_t divisorCount;
  std::uint32_t prescalerFirst;
  std::uint32_t prescalerLast;
};
tDividerLists dividerLists(const tC8051TimebaseResolverParameters& r) noexcept {
  tDividerLists lists{kDivisors, std::size(kDivisors), 1, 256};
  if (r.masterTimebaseDivisorSpecified != 0) {
    lists.divisors = &r.masterTimebaseDivisor;
    lists.divisorCount = 1;
  }
  if (r.prescalerSpecified != 0) lists.prescalerFirst = lists.prescalerLast = r.prescaler;
  return lists;
}

tTimebaseCandidate encodePair(std::uint32_t divisor, std::uint32_t prescaler, double score) noexcept {
  // 48 has no direct select: it always goes through the prescaler.
  if (prescaler == 1 && divisor != 48) return {divisor, 0, 1, score};
  return {kC8051Prescaled, static_cast<std::uint8_t>(prescaler & 0xFF), divisor, score};
}

struct tPairWalk {
  const tC8051TimebaseResolverParameters& request;
  double masterRate;
  double tolerance;
  std::size_t passed = 0;  // pairs through the rate filter

  bool passes(double rate) noexcept {
    if (request.timebaseRateSpecified != 0 && rate != request.timebaseRate &&
        !(std::fabs(rate - request.timebaseRate) < tolerance)) {
      return false;
    }
    ++passed;
    return true;
  }
};

void add(tCandidateList& candidates, const tTimebaseCandidate& candidate, tStatus2& status, std::uint32_t line) {
  if (!candidates.push_back(candidate)) raise(status, kOutOfMemory, line);
}

// The report of an empty counter build: the limits asked for, then the
// dividers the user fixed.
void raiseNoTimebase(const tC8051TimebaseResolverParameters& r, const tPairWalk& walk, bool pulse, tStatus2& status) {
  const char16_t* const rateName = pulse ? u"CO.CtrTimebaseRate" : u"CI.CtrTimebaseRate";
  tGenericStatusDescription description;
  auto addDouble = [&](const char16_t* name, double value) {
    description.addStringItem(nQVGarrow_1_0::kTagAttributeID, name);
    nQVGarrow_1_0::addDoubleReportItem(nQVGarrow_1_0::kTagRejectedValue, value, description, description.ownStatus());
  };
  if (r.timebaseRateSpecified != 0 && walk.passed == 0) {
    addDouble(rateName, r.timebaseRate);
    raise(status, kNoTimebaseForRate, __LINE__, &description);
    return;
  }
  std::int32_t code = 0;
  if (r.units == kUnitsSeconds) {
    code = kNoTimebaseForSeconds;
    if (pulse) {
      addDouble(u"CO.Pulse.HighTime", r.highTime);
      addDouble(u"CO.Pulse.LowTime", r.lowTime);
    } else {
      addDouble(u"CI.Min", r.minimum);
      addDouble(u"CI.Max", r.maximum);
    }
  } else if (r.units == kUnitsHertz) {
    code = kNoTimebaseForHertz;
    if (pulse) {
      addDouble(u"CO.Pulse.Freq", 1.0 / r.maximum);
    } else {
      addDouble(u"CI.Min", 1.0 / r.maximum);
      addDouble(u"CI.Max", 1.0 / r.minimum);
    }
  } else {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  if (r.masterTimebaseDivisorSpecified != 0) {
    description.addStringItem(nQVGarrow_1_0::kTagAttributeID,
                              pulse ? u"CO.CtrTimebaseMasterTimebaseDiv" : u"CI.CtrTimebaseMasterTimebaseDiv");
    description.addIntegerItem(nQVGarrow_1_0::kTagRejectedValue, r.masterTimebaseDivisor);
  }
  if (r.prescalerSpecified != 0) {
    description.addStringItem(nQVGarrow_1_0::kTagAttributeID, pulse ? u"CO.Prescaler" : u"CI.Prescaler");
    description.addIntegerItem(nQVGarrow_1_0::kTagRejectedValue, r.prescaler);
  }
  if (r.timebaseRateSpecified != 0) addDouble(rateName, r.timebaseRate);
  raise(status, code, __LINE__, &description);
}

void finishCounterBuild(const tC8051TimebaseResolverParameters& r, const tPairWalk& walk, bool pulse,
                        const tCandidateList& candidates, tStatus2& status) {
  if (status.isFatal() || !candidates.empty()) return;
  if (r.units == kUnitsTicks && !(r.timebaseRateSpecified != 0 && walk.passed == 0)) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  raiseNoTimebase(r, walk, pulse, status);
}

}  // namespace

std::uint32_t effectiveDivision(const tTimebaseCandidate& setting) noexcept {
  if (setting.select != kC8051Prescaled) return setting.select;
  return setting.masterTimebaseDivisor * (setting.prescaler == 0 ? 256u : setting.prescaler);
}

bool sameSetting(const tTimebaseCandidate& a, const tTimebaseCandidate& b) noexcept {
  if (a.select != b.select) return false;
  return a.select != kC8051Prescaled ||
         (a.prescaler == b.prescaler && a.masterTimebaseDivisor == b.masterTimebaseDivisor);
}

void checkResolverRequest(const tC8051TimebaseResolverParameters& r, tStatus2& status) {
  if (status.isFatal()) return;
  bool sound = true;
  if (r.resolverMode == 0) {
    sound = r.channelCount != 0 && finitePositive(r.maximum);
  } else if (r.resolverMode == 1) {
    const bool knownKind = (r.applicationKind >= 1 && r.applicationKind <= 5) || isPulse(r);
    sound = knownKind && r.units >= kUnitsTicks && r.units <= kUnitsHertz;
    if (r.prescalerSpecified != 0) sound = sound && r.prescaler >= 1 && r.prescaler <= 256;
    if (r.masterTimebaseDivisorSpecified != 0) {
      sound = sound &&
              std::find(std::begin(kDivisors), std::end(kDivisors), r.masterTimebaseDivisor) != std::end(kDivisors);
    }
    if (r.timebaseRateSpecified != 0) sound = sound && finitePositive(r.timebaseRate);
    if (r.units != kUnitsTicks) {
      if (isPulse(r)) {
        sound = sound && finitePositive(r.maximum);
        if (r.units == kUnitsSeconds) sound = sound && finitePositive(r.lowTimeIsExact != 0 ? r.lowTime : r.highTime);
      } else {
        sound = sound && finitePositive(r.minimum) && finitePositive(r.maximum);
      }
    }
  } else {
    sound = false;
  }
  if (!sound) raise(status, kInvalidArgument, __LINE__);
}

void buildMeasurementCandidates(const tC8051TimebaseResolverParameters& r, double masterRate,
                                tCandidateList& candidates, tStatus2& status) {
  if (status.isFatal()) return;
  const double tolerance = 1.0 / masterRate;
  if (r.units != kUnitsTicks && r.maximum <= tApproximateDouble{r.minimum, tolerance}) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  tPairWalk walk{r, masterRate, tolerance};
  const tDividerLists lists = dividerLists(r);
  for (std::size_t d = 0; d < lists.divisorCount && status.isNotFatal(); ++d) {
    const std::uint32_t divisor = lists.divisors[d];
    for (std::uint32_t p = lists.prescalerFirst; p <= lists.prescalerLast && status.isNotFatal(); ++p) {
      const double rate = masterRate / (static_cast<double>(divisor) * p);
      if (!walk.passes(rate)) continue;
      if (r.units == kUnitsTicks) {
        add(candidates, encodePair(divisor, p, 0.0), status, __LINE__);
        continue;
      }
      const double fullScale = kFullScaleTicks / rate;
      if (tApproximateDouble{1.0 / rate, tolerance} <= r.minimum &&
          tApproximateDouble{r.maximum, tolerance} <= fullScale) {
        add(candidates, encodePair(divisor, p, fullScale - r.maximum), status, __LINE__);
      }
    }
  }
  finishCounterBuild(r, walk, false, candidates, status);
}

void buildPulseCandidates(const tC8051TimebaseResolverParameters& r, double masterRate, tCandidateList& candidates,
                          tStatus2& status) {
  if (status.isFatal()) return;
  tPairWalk walk{r, masterRate, 1.0 / masterRate};
  const tDividerLists lists = dividerLists(r);
  for (std::uint32_t p = lists.prescalerFirst; p <= lists.prescalerLast && status.isNotFatal(); ++p) {
    for (std::size_t d = 0; d < lists.divisorCount && status.isNotFatal(); ++d) {
      const std::uint32_t divisor = lists.divisors[d];
      const double rate = masterRate / (static_cast<double>(divisor) * p);
      if (!walk.passes(rate)) continue;
      if (r.units == kUnitsTicks) {
        add(candidates, encodePair(divisor, p, 0.0), status, __LINE__);
        continue;
      }
      if (r.units == kUnitsSeconds) {
        // A time too long for 32 bits of ticks is as unusable here as one
        // over 65535 ticks: the pair is dropped, not the build.
        const double ticks = std::round((r.lowTimeIsExact != 0 ? r.lowTime : r.highTime) * rate);
        if (!(ticks >= 1.0 && ticks <= 65535.0)) continue;
      } else if (r.units != kUnitsHertz) {
        raise(status, kInvalidArgument, __LINE__);
        return;
      }
      const double period = kPulseTicks / rate;
      if (0.5 * period <= r.maximum && r.maximum <= 2.0 * period) {
        add(candidates, encodePair(divisor, p, std::fabs(1.0 / r.maximum - rate / kPulseTicks)), status, __LINE__);
      }
    }
  }
  finishCounterBuild(r, walk, true, candidates, status);
}

tAIPlanLimits aiPlanLimits(const tDeviceDescription& device, double masterRate, tStatus2& status) {
  tAIPlanLimits limits;
  if (status.isFatal()) return limits;
  const bool described = device.ai != nullptr && device.ai->converter != nullptr &&
                         device.ai->converter->adc != nullptr && device.timebase != nullptr && device.timing != nullptr;
  const std::uint32_t convertTicks = described ? device.ai->converter->adc->fastestConversionTicks : 0;
  if (convertTicks == 0 || !finitePositive(masterRate)) {
    raise(status, kInvalidArgument, __LINE__);
    return limits;
  }
  limits.maximumConvertRate = masterRate / convertTicks;
  limits.intervalCapacity = device.timing->word2;
  return limits;
}

bool planIntervals(double T, double S, std::uint32_t N, const tAIPlanLimits& limits, double tolerance,
                   tAIIntervalPlan& plan, tStatus2& status) {
  if (status.isFatal()) return false;
  plan.intervals.clear();
  plan.repeats.clear();
  plan.units = 0;
  const double convertUnits = std::ceil(T / (2.0 * limits.maximumConvertRate));
  // An interval travels as at most 256 units.
  if (!(convertUnits >= 1.0 && convertUnits <= kMaximumInterval)) return false;
  const auto n = static_cast<std::uint32_t>(convertUnits);
  plan.convertUnits = n;
  const double c = 2.0 * n / T;
  if (tApproximateDouble{N * c, tolerance}.isGreaterThan(S)) return false;
  if (N > limits.intervalCapacity) {
    raise(status, kInvalidArgument, __LINE__);
    return false;
  }
  // More units than ten stretches of 256 x 65536 can hold change nothing.
  const double stretch = std::floor((S - (N - 1) * c) * T * 0.5);
  std::uint64_t m = stretch > 0.0 ? static_cast<std::uint64_t>(std::min(stretch, 4.0e18)) : 0;
  std::uint64_t budget = std::min<std::uint64_t>(limits.intervalCapacity - N, m / n);
  for (std::uint32_t i = 0; i + 1 < N; ++i) {
    plan.intervals.push_back(n);
    plan.repeats.push_back(1);
  }
  for (; budget > 0 && m > 0; --budget) {
    if (m < kMaximumInterval + 1) {
      plan.intervals.push_back(static_cast<std::uint32_t>(m));
      plan.repeats.push_back(1);
      m = 0;
    } else {
      const std::uint64_t k = std::min<std::uint64_t>(m / kMaximumInterval, kMaximumRepeat);
      plan.intervals.push_back(kMaximumInterval);
      plan.repeats.push_back(static_cast<std::uint32_t>(k));
      m -= kMaximumInterval * k;
    }
  }
  for (std::size_t i = plan.intervals.size(); i-- > 0;) {
    if (plan.intervals[i] < n) {
      plan.intervals.erase(i);
      plan.repeats.erase(i);
    }
  }
  if (plan.intervals.allocationFailed() || plan.repeats.allocationFailed()) {
    raise(status, kOutOfMemory, __LINE__);
    return false;
  }
  if (plan.intervals.size() != plan.repeats.size()) {
    raise(status, kInvalidArgument, __LINE__);
    return false;
  }
  for (std::size_t i = 0; i < plan.intervals.size(); ++i) {
    plan.units += static_cast<std::uint64_t>(plan.intervals[i]) * plan.repeats[i];
  }
  // The last conversion needs its own interval: a list without a stretch
  // after it would be shorter than the conversions it holds.
  if (plan.units == 0 || plan.units < static_cast<std::uint64_t>(N) * n) return false;
  plan.samplePeriod = 2.0 * static_cast<double>(plan.units) / T;
  return !tApproximateDouble{plan.samplePeriod, tolerance}.isGreaterThan(S);
}

void buildAICandidates(const tC8051TimebaseResolverParameters& r, const tDeviceDescription& device, double masterRate,
                       tCandidateList& candidates, tStatus2& status) {
  const tAIPlanLimits limits = aiPlanLimits(device, masterRate, status);
  if (status.isFatal()) return;
  const double tolerance = 1.0 / masterRate;
  const double S = r.maximum;
  tAIIntervalPlan plan;
  auto consider = [&](double T, const tTimebaseCandidate& setting) {
    if (!planIntervals(T, S, r.channelCount, limits, tolerance, plan, status)) return;
    tTimebaseCandidate scored = setting;
    scored.score = S - plan.samplePeriod;
    add(candidates, scored, status, __LINE__);
  };
  for (const std::uint32_t select : kDirectSelects) {
    if (status.isFatal()) return;
    consider(masterRate / select, {select, 1, 1, 0.0});
  }
  for (const std::uint32_t divisor : kDivisors) {
    for (std::uint32_t p = 1; p <= 256 && status.isNotFatal(); ++p) {
      consider(masterRate / (static_cast<double>(divisor) * p),
               {kC8051Prescaled, static_cast<std::uint8_t>(p & 0xFF), divisor, 0.0});
    }
  }
  if (status.isFatal() || !candidates.empty()) return;
  tGenericStatusDescription description;
  nQVGarrow_1_0::addDoubleReportItem(kTagRateNumber, 1.0 / S, description, description.ownStatus());
  description.addIntegerItem(kTagChannelCount, r.channelCount);
  nQVGarrow_1_0::addDoubleReportItem(kTagConvertRate, limits.maximumConvertRate, description, description.ownStatus());
  raise(status, kRateNotAchievable, __LINE__, &description);
}

}  // namespace nHolvar100
