#include <gtest/gtest.h>

#include "runtime/client/intervalOrdering.h"
#include "runtime/core/statusCodes.h"

namespace nHolvar100::nIntervalOrdering {
namespace {

constexpr tPhysicalValue volts(std::int32_t mantissa, std::int16_t exponent = 0) {
  return {mantissa, exponent, nPhysicalUnits::kVolts};
}
constexpr tPhysicalInterval interval(tPhysicalValue low, tPhysicalValue high) { return {low, high}; }

TEST(IntervalOrdering, ContainmentToleratesLessThanTheToleranceOutsideEitherEnd) {
  const auto zeroToTen = interval(volts(0), volts(10));
  struct tCase {
    double x;
    bool inside;
  } cases[] = {{-0.00000005, true}, {10.00000005, true}, {-0.001, false}, {10.001, false},
               {0.0, true},         {10.0, true},        {5.0, true},     {-1e-7, false}};
  for (const auto& c : cases) EXPECT_EQ(contains(zeroToTen, c.x), c.inside) << c.x;
}

TEST(IntervalOrdering, CoverageOfTheProbe) {
  const tProbe probe{0.0, 1e-15, nPhysicalUnits::kVolts};
  std::int32_t status = 0;
  EXPECT_DOUBLE_EQ(coverage(interval(volts(-10), volts(10)), probe, status), 5e-17);
  EXPECT_EQ(coverage(interval(volts(1), volts(5)), probe, status), 0.0);
  EXPECT_EQ(coverage(interval({-1, 0, nPhysicalUnits::kAmps}, {1, 0, nPhysicalUnits::kAmps}), probe, status), 0.0);
  EXPECT_EQ(coverage(interval(volts(0), volts(0)), probe, status), 0.0);  // no width
  EXPECT_EQ(status, 0);

  EXPECT_EQ(coverage(interval(volts(-1), volts(1)), {1e-15, 0.0, nPhysicalUnits::kVolts}, status), 0.0);
  EXPECT_EQ(status, kInvalidArgument);
  std::int32_t error = -1;
  EXPECT_EQ(coverage(interval(volts(-10), volts(10)), probe, error), 0.0);
  EXPECT_EQ(error, -1);

  std::int32_t widthStatus = 0;
  EXPECT_EQ(width(interval(volts(5), volts(1)), widthStatus), 0.0);
  EXPECT_EQ(widthStatus, kInvalidArgument);
}

TEST(IntervalOrdering, NegativeLowEndsFirstThenTheWiderOnes) {
  const tProbe probe{0.0, 1e-15, nPhysicalUnits::kVolts};
  const auto i20 = interval(volts(-20), volts(20));
  const auto i2500m = interval(volts(-2500, -3), volts(2500, -3));
  const auto i1 = interval(volts(-1), volts(1));
  const auto i0to5 = interval(volts(0), volts(5));
  const auto i1to5 = interval(volts(1), volts(5));
  const tPhysicalInterval* sorted[] = {&i0to5, &i1, &i1to5, &i20, &i2500m};
  std::int32_t status = 0;
  sortByRange(sorted, 5, probe, status);
  EXPECT_EQ(status, 0);
  const tPhysicalInterval* expected[] = {&i20, &i2500m, &i1, &i1to5, &i0to5};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(sorted[i], expected[i]) << i;
  const auto i2to3 = interval(volts(2), volts(3));
  EXPECT_TRUE(rangeBefore(&i1to5, &i0to5, probe, status));
  EXPECT_FALSE(rangeBefore(&i1to5, &i2to3, probe, status));  // equal coverage: neither is before
  EXPECT_FALSE(rangeBefore(&i2to3, &i1to5, probe, status));
  EXPECT_FALSE(rangeBefore(nullptr, &i0to5, probe, status));
  EXPECT_FALSE(rangeBefore(&i0to5, nullptr, probe, status));
}

}  // namespace
}  // namespace nHolvar100::nIntervalOrdering
