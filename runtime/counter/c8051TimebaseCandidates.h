#pragma once
// The C8051 timebase settings a task could run on: the ranked candidates of the counter measurement,
// pulse-generation and analog-input requests, the request checks, and the analog-input interval plan.

#include <cstdint>

#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeVector.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHolvar100 {

inline constexpr std::uint32_t kC8051Prescaled = 255;

// A divider setting as the firmware understands it; lower scores rank first.
struct tTimebaseCandidate {
  std::uint32_t select = 1;
  std::uint8_t prescaler = 0;  // 0 stands for 256
  std::uint32_t masterTimebaseDivisor = 1;
  double score = 0.0;
};
using tCandidateList = tSafeVector<tTimebaseCandidate>;

// What the supervisor answers besides the setting itself.
struct tC8051DerivedValues {
  double outputHighTime = 0.0;
  double outputLowTime = 0.0;
  double outputFrequency = 0.0;
  double inputMinimum = 0.0;
  double inputMaximum = 0.0;
  double aiSampleRate = 0.0;
  double aiConvertRate = 0.0;
};

// The master timebase is divided by this much.
std::uint32_t effectiveDivision(const tTimebaseCandidate& setting) noexcept;
// Both settings run the master timebase through the same dividers.
bool sameSetting(const tTimebaseCandidate& a, const tTimebaseCandidate& b) noexcept;

// The record is device input: refuses (kInvalidArgument) what would divide by
// zero, wrap or break the ranking before anything is built or sent.
void checkResolverRequest(const tC8051TimebaseResolverParameters& request, nWenda100::tStatus2& status);

// The counter candidates, in build order (not yet ranked). An empty build
// raises the failure report of its kind.
void buildMeasurementCandidates(const tC8051TimebaseResolverParameters& request, double masterRate,
                                tCandidateList& candidates, nWenda100::tStatus2& status);
void buildPulseCandidates(const tC8051TimebaseResolverParameters& request, double masterRate,
                          tCandidateList& candidates, nWenda100::tStatus2& status);

// What the analog-input plans read of the device record.
struct tAIPlanLimits {
  double maximumConvertRate = 0.0;  // Hz
  std::uint32_t intervalCapacity = 0;
};
// kInvalidArgument without an analog-input converter, a timebase or a
// timing description.
tAIPlanLimits aiPlanLimits(const tDeviceDescription& device, double masterRate, nWenda100::tStatus2& status);

// The interval list of one sample at timebase T: intervals in units of two
// ticks, each with its repeat count.
struct tAIIntervalPlan {
  std::uint32_t convertUnits = 0;  // n
  tSafeVector<std::uint32_t> intervals;
  tSafeVector<std::uint32_t> repeats;
  std::uint64_t units = 0;  // U, the sum of interval x repeat
  double samplePeriod = 0.0;
};
// True when the plan meets the sample period; errors (too many channels,
// allocation) are raised into status.
bool planIntervals(double timebaseRate, double samplePeriod, std::uint32_t channelCount, const tAIPlanLimits& limits,
                   double tolerance, tAIIntervalPlan& plan, nWenda100::tStatus2& status);
void buildAICandidates(const tC8051TimebaseResolverParameters& request, const tDeviceDescription& device,
                       double masterRate, tCandidateList& candidates, nWenda100::tStatus2& status);

}  // namespace nHolvar100
