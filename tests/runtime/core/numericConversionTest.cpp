#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "runtime/core/approximateDouble.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/typeConversion.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::uint32_t kMax = 4294967295u;

TEST(ConvertToU32, TableOfValues) {
  struct tCase {
    double value;
    std::uint32_t expected;
    std::int32_t status;
  } cases[] = {
      {0.0, 0, 0},
      {1.9, 1, 0},
      {4294967295.0, kMax, 0},
      {4294967296.0, 0, nHolvar100::kInvalidArgument},
      {kInf, 0, nHolvar100::kInvalidArgument},
      {-0.9, 0, 0},                             // truncates to 0: nothing wraps
      {-1.0, 0, nHolvar100::kInvalidArgument},  // would wrap to 4294967295
      {-1.5, 0, nHolvar100::kInvalidArgument},
      {-2147483649.0, 0, nHolvar100::kInvalidArgument},
      {-kInf, 0, nHolvar100::kInvalidArgument},
      {kNaN, 0, 0},  // no cast, no error
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value));
    nWenda100::tStatus2 status;
    EXPECT_EQ(nTirra100::convertToU32(c.value, status), c.expected);
    EXPECT_EQ(status.getCode(), c.status);
    if (c.status != 0) {
      EXPECT_STREQ(status.getFile(), "typeConversion");
      EXPECT_EQ(status.getLine(), 87u);
    }
  }
}

TEST(RoundToU32, HalvesAwayFromZeroAndRefusesNegatives) {
  struct tCase {
    double value;
    std::uint32_t expected;
    std::int32_t status;
  } cases[] = {
      {2.5, 3, 0},
      {2.4999, 2, 0},
      {0.0, 0, 0},
      {-0.4, 0, 0},
      {-0.5, 0, nHolvar100::kInvalidArgument},
      {-0.6, 0, nHolvar100::kInvalidArgument},
      {4294967295.0, kMax, 0},  // exact maximum is not pushed over
      {4294967294.4, 4294967294u, 0},
      {4294967294.6, 0, nHolvar100::kInvalidArgument},
      {kNaN, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.value));
    nWenda100::tStatus2 status;
    EXPECT_EQ(nTirra100::roundToU32(c.value, status), c.expected);
    EXPECT_EQ(status.getCode(), c.status);
  }
}

TEST(ConvertToU32, DoesNothingOnAnErrorStatus) {
  nWenda100::tStatus2 status(-1);
  EXPECT_EQ(nTirra100::convertToU32(7.0, status), 0u);
  EXPECT_EQ(nTirra100::roundToU32(7.0, status), 0u);
  EXPECT_EQ(status.getCode(), -1);
  nWenda100::tStatus2 warning(5);
  EXPECT_EQ(nTirra100::convertToU32(-3.0, warning), 0u);
  EXPECT_EQ(warning.getCode(), nHolvar100::kInvalidArgument);  // an error replaces a warning
}

TEST(SaturatingConversions, TableOfValues) {
  using namespace nHoldex100;
  struct tCase {
    const char* name;
    std::uint32_t (*convert)(double);
    double value;
    std::uint32_t expected;
  } cases[] = {
      {"floor", floorToU32, 4294967296.0, kMax},
      {"floor", floorToU32, -0.5, 0},
      {"floor", floorToU32, 2.9999999, 2},
      {"floor", floorToU32, 7.7, 7},
      {"ceil", ceilToU32, -0.5, 0},
      {"ceil", ceilToU32, 7.2, 8},
      {"floorSlack", floorToU32WithSlack, 2.9999999, 3},
      {"floorSlack", floorToU32WithSlack, 3.99999999, 4},
      {"floorSlack", floorToU32WithSlack, 3.9999, 3},
      {"ceilSlack", ceilToU32WithSlack, 4.00000001, 4},
      {"ceilSlack", ceilToU32WithSlack, 4.0001, 5},
      {"round", roundToU32Saturating, 2.5, 3},
      {"round", roundToU32Saturating, -0.7, 0},
      {"round", roundToU32Saturating, 5e9, kMax},
      {"round", roundToU32Saturating, 4294967294.7, kMax},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
    EXPECT_EQ(c.convert(c.value), c.expected);
  }
  for (auto convert : {floorToU32, ceilToU32, floorToU32WithSlack, ceilToU32WithSlack, roundToU32Saturating}) {
    EXPECT_EQ(convert(kNaN), 0u);
    EXPECT_EQ(convert(kInf), kMax);
    EXPECT_EQ(convert(-kInf), 0u);
  }
  EXPECT_EQ((tApproximateDouble{2.9999999, 1e-7}.floorToU32()), 3u);
  EXPECT_EQ((tApproximateDouble{4.00000001, 1e-7}.ceilToU32()), 4u);
  EXPECT_EQ((tApproximateDouble{kNaN, 1e-7}.floorToU32()), 0u);
  EXPECT_EQ((tApproximateDouble{1e12, 1e-7}.ceilToU32()), kMax);
}

TEST(ApproximateDouble, OrderingsAgainstADouble) {
  using nHoldex100::tApproximateDouble;
  const tApproximateDouble one{1.0, 1e-7};
  EXPECT_FALSE(one.isLessThan(1.00000005));
  EXPECT_TRUE(one.isLessThan(1.0000002));
  EXPECT_FALSE(one.isLessThan(0.5));
  EXPECT_FALSE(one.isGreaterThan(1.0));
  EXPECT_TRUE(one.isGreaterThan(0.9999998));
  EXPECT_FALSE(one.isGreaterThan(0.99999995));
  EXPECT_FALSE((tApproximateDouble{1.0, 0.0}.isLessThan(1.0)));  // equal is never less
  for (double x : {kNaN, 1.0}) {
    const tApproximateDouble value{x == 1.0 ? kNaN : 1.0, 1e-7};
    EXPECT_FALSE(value.isLessThan(x));
    EXPECT_FALSE(value.isGreaterThan(x));
    EXPECT_FALSE(x < value);
  }
  EXPECT_TRUE(0.9999998 < one);
  EXPECT_FALSE(0.99999995 < one);
  EXPECT_FALSE(1.0 < one);

  EXPECT_TRUE(one <= 1.00000005);
  EXPECT_TRUE(one <= 0.99999995);  // within the tolerance below
  EXPECT_FALSE(one <= 0.9999998);
  EXPECT_TRUE(one <= 2.0);
  EXPECT_TRUE(0.99999995 <= one);
  EXPECT_TRUE(1.00000005 <= one);
  EXPECT_FALSE(1.0000002 <= one);

  EXPECT_FALSE(one != 1.00000005);
  EXPECT_TRUE(one != 1.0000002);
  EXPECT_TRUE(one != kNaN);
  EXPECT_TRUE((tApproximateDouble{kNaN, 1e-7} != kNaN));
}

TEST(ApproximateDouble, TwoTolerantValuesUseTheSmallerTolerance) {
  using nHoldex100::tApproximateDouble;
  const tApproximateDouble a{1.0, 1e-3};
  const tApproximateDouble b{1.0005, 1e-7};
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a != b);
  EXPECT_TRUE(b > a);
  EXPECT_FALSE(a > b);
  const tApproximateDouble c{1.0005, 1e-3};
  EXPECT_TRUE(a == c);
  EXPECT_FALSE(c > a);
  EXPECT_TRUE((tApproximateDouble{2.0, 0.0} == tApproximateDouble{2.0, 0.0}));
}

}  // namespace
