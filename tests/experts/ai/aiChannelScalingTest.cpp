/*
 * Checks the arithmetic between raw converter codes and scaled values: configuration indices,
 * format codes, the divisor for left-justified codes, the split of a polynomial at midscale, and
 * linear scaling against a range. The functions take plain arguments, so no channel or device
 * record is needed, and those that can fail report through a status. Where a status already holds
 * an error, the tests pin that its code survives and a fallback comes back.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "experts/ai/aiChannelScaling.h"

namespace {

using namespace nHoldex100;
using nWenda100::tStatus2;

// An f64k without a value, passed for a missing divisor or a missing end of a range. As divisor it
// leaves the code undivided.
f64k unset() { return f64k(); }

TEST(AIChannelScaling, ConfigurationIndices) {
  const struct {
    std::int32_t value;
    std::uint32_t index;
    std::int32_t code;
  } terminal[] = {{10106, 0, 0}, {12529, 1, 0}, {10083, 2, 0}, {10078, 3, 0}, {42, 5, -223744}};
  // 42 is no known configuration: it yields index 5, not the next free 4, and sets the error.
  for (const auto& c : terminal) {
    tStatus2 status;
    EXPECT_EQ(terminalConfigurationIndex(c.value, status), c.index) << c.value;
    EXPECT_EQ(status.getCode(), c.code) << c.value;
  }
  const struct {
    std::int32_t value;
    std::uint32_t index;
  } bridge[] = {{10182, 0}, {10187, 1}, {10270, 2}, {10228, 3}, {10106, 4}};
  for (const auto& c : bridge) EXPECT_EQ(bridgeConfigurationIndex(c.value, tStatus2()), c.index) << c.value;
  // With an error already present even valid values give the fallback index.
  tStatus2 failed(-7);
  EXPECT_EQ(terminalConfigurationIndex(10106, failed), 5u);
  EXPECT_EQ(bridgeConfigurationIndex(10182, failed), 4u);
  EXPECT_EQ(failed.getCode(), -7);
}

TEST(AIChannelScaling, FormatCodesAndRawCodeDivisor) {
  const struct {
    std::uint32_t resolution;
    bool isSigned;
    std::uint32_t code;
  } formats[] = {{12, false, 3}, {16, true, 4}, {17, false, 5}, {24, true, 6}};
  // Signed adds one to the code and a resolution above 16 bits adds two: 17 unsigned is 3 + 2 = 5.
  for (const auto& c : formats) EXPECT_EQ(sampleFormatCode(c.resolution, c.isSigned), c.code) << c.resolution;

  const struct {
    std::uint32_t leftJustified, bytes, resolution;
    bool set;
    double divisor;
  } divisors[] = {{1, 2, 12, true, 16.0},
                  {1, 4, 24, true, 256.0},
                  {1, 2, 16, true, 1.0},
                  {0, 2, 12, false, 1.0},
                  {1, 2, 24, true, 1.0}};
  // The divisor is two to the number of unused low bits: 12 bits in 2 bytes leave 4, giving 16.
  // Without left justification the result is unset although its value reads 1.0, so both are
  // checked. 24 bits do not fit in 2 bytes and yield 1.0.
  for (const auto& c : divisors) {
    const f64k d = rawCodeDivisor(c.leftJustified, c.bytes, c.resolution);
    EXPECT_EQ(d.isSet(), c.set) << c.bytes << " " << c.resolution;
    EXPECT_EQ(d.value, c.divisor) << c.bytes << " " << c.resolution;
  }
}

TEST(AIChannelScaling, MidscaleSplitOfTheAlternateResolution) {
  nArbo200::tVector<double> coefficients;
  coefficients.push_back(0.5);
  coefficients.push_back(0.001);
  coefficients.push_back(1e-9);
  double lower[2] = {9.0, 9.0};
  tStatus2 status;
  // The slope grows by mask over low mask, 0.001 * 65520 / 32752 = 0.00200049, and the offset
  // drops by 32768 new slopes, 0.5 - 65.552 = -65.052. The lower segment becomes the constant old
  // offset.
  splitAtMidscale(coefficients, 11, lower, status);  // mask 65520, low mask 32752
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(lower[0], 0.5);
  EXPECT_EQ(lower[1], 0.0);
  EXPECT_DOUBLE_EQ(coefficients[1], 0.0020004885197850513);
  EXPECT_DOUBLE_EQ(coefficients[0], -65.05200781631656);
  EXPECT_EQ(coefficients[2], 1e-9);
  // Both segments meet at the breakpoint only through the mask: the upper one
  // reads a code of 32768 + k as k low-resolution steps.
  EXPECT_EQ(kMidscaleBreakpoints[0], 0.0);
  EXPECT_EQ(kMidscaleBreakpoints[1], 32768.0);

  // 0 has an empty low mask (a division by zero), above 15 the shift turns
  // negative: neither touches the coefficients.
  for (std::uint32_t resolution : {0u, 16u, 40u}) {
    nArbo200::tVector<double> kept;
    kept.push_back(0.5);
    kept.push_back(0.001);
    tStatus2 refused;
    splitAtMidscale(kept, resolution, lower, refused);
    EXPECT_EQ(refused.getCode(), -50150) << resolution;
    EXPECT_EQ(kept[0], 0.5);
    EXPECT_EQ(kept[1], 0.001);
  }
  // A retriever that gave only c0: c1 is 0.0.
  nArbo200::tVector<double> constant;
  constant.push_back(2.0);
  // The missing slope is appended as 0.0, so nothing is subtracted from the offset.
  splitAtMidscale(constant, 15, lower, status);
  ASSERT_EQ(constant.size(), 2u);
  EXPECT_EQ(constant[0], 2.0);
  EXPECT_EQ(constant[1], 0.0);
}

TEST(AIChannelScaling, ValuesOutsideTheLimits) {
  tRange limits{f64k(-10.0), f64k(10.0)};
  {
    tStatus2 status;
    // 600 * 0.02 + 0.5 = 12.5 lies above 10. The sixth argument, 1, holds it to the limit without
    // an error.
    EXPECT_EQ(scaleThroughLimits(600.0, unset(), 0.02, 0.5, limits, 1, status), 10.0);
    EXPECT_EQ(scaleThroughLimits(-600.0, unset(), 0.02, 0.5, limits, 1, status), -10.0);
    EXPECT_EQ(scaleThroughLimits(100.0, unset(), 0.02, 0.5, limits, 0, status), 2.5);
    EXPECT_EQ(status.getCode(), 0);
  }
  {
    tStatus2 status;
    // With 0 instead, the value comes back unclamped and the error is set.
    EXPECT_EQ(scaleThroughLimits(600.0, unset(), 0.02, 0.5, limits, 0, status), 12.5);
    EXPECT_EQ(status.getCode(), -200077);
    EXPECT_STREQ(status.getFile(), "tAIChannelExpert");
    EXPECT_EQ(status.getLine(), 556u);
  }
  {
    tStatus2 status;  // an unset high end is never within: coercion reads it
    const tRange open{f64k(-10.0), unset()};
    EXPECT_EQ(scaleThroughLimits(1.0, unset(), 1.0, 0.0, open, 1, status), 0.0);
    EXPECT_EQ(status.getCode(), -213706);
  }
  {
    tStatus2 status;  // no low end: only the high one bounds
    const tRange highOnly{unset(), f64k(10.0)};
    EXPECT_EQ(scaleThroughLimits(-1e6, unset(), 1.0, 0.0, highOnly, 0, status), -1e6);
    EXPECT_EQ(status.getCode(), 0);
  }
  tStatus2 failed(-3);
  // On an earlier error both directions hand back their input.
  EXPECT_EQ(scaleThroughLimits(600.0, unset(), 0.02, 0.5, limits, 0, failed), 600.0);
  EXPECT_EQ(unscaleThroughLimits(60.0, unset(), 0.02, 0.5, limits, 0, failed), 60.0);
  EXPECT_EQ(failed.getCode(), -3);
}

TEST(AIChannelScaling, UnscaleInvertsScaleWithTheRawCodeDivisor) {
  const tRange limits{f64k(-10.0), f64k(10.0)};
  const f64k divisor = rawCodeDivisor(1, 2, 12);
  tStatus2 status;
  // Left-justified 12-bit codes are multiples of 16. 65520 / 16 = 4095 steps of 20 / 4095 reach
  // 10.0 and code 0 gives -10.0, so both ends must count as within the limits.
  for (double code : {0.0, 16.0, 32752.0, 65520.0}) {
    const double y = scaleThroughLimits(code, divisor, 20.0 / 4095.0, -10.0, limits, 0, status);
    EXPECT_DOUBLE_EQ(y, code / 16.0 * 20.0 / 4095.0 - 10.0);
    EXPECT_NEAR(unscaleThroughLimits(y, divisor, 20.0 / 4095.0, -10.0, limits, 0, status), code, 1e-9);
  }
  EXPECT_EQ(status.getCode(), 0);
  // Held to the limit before the inverse.
  EXPECT_NEAR(unscaleThroughLimits(11.0, divisor, 20.0 / 4095.0, -10.0, limits, 1, status), 65520.0, 1e-9);
  EXPECT_EQ(status.getCode(), 0);
}

}  // namespace
