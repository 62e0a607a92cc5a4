// Random sample rates within each record's rate range, one to four
// channels: whatever the expert chooses stays within the device's limits.
#include <cmath>
#include <random>

#include "aiTimingFixture.h"
#include "experts/ai/aiTimingConversionLevelExpert.h"
#include "experts/ai/aiTimingSampleLevelExpert.h"

namespace {

using namespace nHoldex100;
using namespace nHoldex100::nAITimingTest;

class AITimingProperty : public tAITimingTest {
 protected:
  // No class name is given because the class varies by device. The test creates its experts itself
  // and must not call make.
  AITimingProperty() : tAITimingTest(nullptr) {}
};

// The order matters: the test uses index 0 to decide whether the convert clock is checked as well.
const char* const kExperts[] = {"nHoldex100::tAIConversionLevelTimingExpert", "nHoldex100::tAISampleLevelTimingExpert"};

// Both bounds are inclusive. Without a step list each divisor between them is allowed; with one,
// the divisor must also equal the factor times a listed entry, so a factor of 4 and an entry of 3
// allow 12.
bool allowed(const nHolvar100::tAITimingLimits& limits, std::uint32_t divisor) {
  if (divisor < limits.minimumSampleClockDivisor || divisor > limits.maximumSampleClockDivisor) return false;
  const auto* steps = limits.divisorSteps;
  if (steps == nullptr) return true;
  for (std::uint32_t i = 0; i < steps->count; ++i)
    if (steps->factor * steps->divisors[i] == divisor) return true;
  return false;
}

TEST_F(AITimingProperty, ChosenDivisorsStayWithinTheLimits) {
  // The fixed seed makes runs repeatable with the same standard library. Another library may map
  // the engine's output to different rates, so no expectation depends on a particular draw.
  std::mt19937 random(19);
  std::size_t records = 0, passed = 0;
  for (const auto* device : nHolvar100::kDeviceDescriptions) {
    if (device->ai == nullptr || device->ai->classSet == nullptr) continue;
    const std::string className = device->ai->classSet[nHolvar100::kAIClassTimingExpert];
    if (className != kExperts[0] && className != kExperts[1]) continue;
    ++records;
    const auto& limits = *device->ai->timingLimits;
    for (int trial = 0; trial < 12; ++trial) {
      tStatus2 status;
      expert.reset(nHolvar100::createByName<tAITimingExpert>(className.c_str(), status.statusWord()));
      ASSERT_NE(expert, nullptr);
      expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1, device,
                               status);
      ASSERT_EQ(status.getCode(), 0) << device->productName;
      auto* rate = nTrell100::cast<nArbo200::tAttribute<double>>(attribute(nHolvar100::kAttrSampleRate));
      ASSERT_NE(rate, nullptr) << device->productName;
      // The cast takes for granted that the sample rate has a continuous range; the assertion
      // below checks only for null.
      const auto* range = static_cast<const nArbo200::tContinuousRangeFlyweight<double>*>(rate->rangeRecord());
      ASSERT_NE(range, nullptr) << device->productName;
      // The lower bound is raised to 0.001 because the logarithm of zero is not finite.
      const double low = std::fmax(range->minimum, 1e-3), high = range->maximum;
      // Drawing on a logarithmic scale gives each decade the same weight. Between 1 and 10000 half
      // of the draws fall below 100, where a uniform draw would put about 1 percent.
      const double wanted = std::exp(std::uniform_real_distribution<double>(std::log(low), std::log(high))(random));
      const std::uint32_t channels = std::uniform_int_distribution<std::uint32_t>(1, 4)(random);
      userSet(attribute(4935), std::int32_t{10388});
      userSet(attribute(nHolvar100::kAttrSampleRate), wanted);
      SCOPED_TRACE(std::string(device->productName) + " " + std::to_string(wanted) + " Hz, " +
                   std::to_string(channels) + " channels");
      const tClocks c = compile(channels);
      // A warning is not fatal and is still checked below.
      if (c.status.isFatal()) continue;  // refused rates are the checks' business
      ++passed;
      const std::uint32_t divisor = current<std::uint32_t>(6379);
      EXPECT_TRUE(allowed(limits, divisor)) << divisor;
      const double actual = current<double>(nHolvar100::kAttrSampleRate);
      EXPECT_FALSE(std::isnan(actual));
      // The rate read back must be the one that the divisor really gives, not the one asked for.
      // The tolerance is relative: at 1000 Hz it is 0.000001 Hz.
      EXPECT_NEAR(actual, device->timebase->masterFrequency / divisor, 1e-9 * actual);
      // Only the conversion level expert has its own convert divisor to hold against the limits.
      if (className == kExperts[0]) {
        const std::uint32_t convert = current<std::uint32_t>(4917);
        EXPECT_GE(convert, limits.minimumConvertDivisor);
        EXPECT_LE(convert, limits.maximumConvertDivisor);
        EXPECT_FALSE(std::isnan(current<double>(6216)));
      }
    }
  }
  EXPECT_GT(records, 15u);
  // Each record gets 12 trials, so more than half of them must be accepted. Otherwise refusals
  // could hide that little was checked.
  EXPECT_GT(passed, records * 6) << records;
}

}  // namespace
