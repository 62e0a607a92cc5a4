#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "runtime/core/physicalValue.h"
#include "runtime/core/statusCodes.h"

namespace nHolvar100 {
namespace {

using namespace nPhysicalUnits;

TEST(PhysicalValue, ToDoubleScalesByPrefix) {
  EXPECT_DOUBLE_EQ(tPhysicalValue::toDouble({5, -3, kVolts}), 0.005);
  EXPECT_DOUBLE_EQ(tPhysicalValue::toDouble({-10, 0, kVolts}), -10.0);
  EXPECT_DOUBLE_EQ(tPhysicalValue::toDouble({2, 6, kOhms}), 2e6);
  EXPECT_DOUBLE_EQ(tPhysicalValue::toDouble({3, -15, kAmps}), 3e-15);
  EXPECT_DOUBLE_EQ(tPhysicalValue::toDouble({7, 2, kVolts}), 7.0);  // not a prefix: unscaled
}

TEST(PhysicalValue, AlignPrefixes) {
  struct tCase {
    tPhysicalValue a, b;
    std::int32_t status;
    tPhysicalValue alignedA, alignedB;
  } cases[] = {
      {{1, 0, kVolts}, {5, -3, kVolts}, 0, {1000, -3, kVolts}, {5, -3, kVolts}},
      {{5, -3, kVolts}, {1, 0, kVolts}, 0, {5, -3, kVolts}, {1000, -3, kVolts}},
      {{-2, 3, kVolts}, {7, -6, kVolts}, 0, {-2000000000, -6, kVolts}, {7, -6, kVolts}},
      {{4, -9, kAmps}, {4, -9, kAmps}, 0, {4, -9, kAmps}, {4, -9, kAmps}},
      // 3e6 V in nV leaves the i32 range: both unchanged.
      {{3000000, 0, kVolts}, {1, -9, kVolts}, kInvalidArgument, {3000000, 0, kVolts}, {1, -9, kVolts}},
      {{3, 3, kVolts}, {1, -9, kVolts}, kInvalidArgument, {3, 3, kVolts}, {1, -9, kVolts}},
      {{1, 0, kVolts}, {5, -3, kAmps}, kInvalidArgument, {1, 0, kVolts}, {5, -3, kAmps}},
      {{1, 1, kVolts}, {1, 0, kVolts}, kInvalidArgument, {1, 1, kVolts}, {1, 0, kVolts}},
      // Far apart exponents stop at the first step out of range.
      {{1, 32000, kVolts}, {1, -32000, kVolts}, kInvalidArgument, {1, 32000, kVolts}, {1, -32000, kVolts}},
      {{0, 6, kVolts}, {1, -15, kVolts}, 0, {0, -15, kVolts}, {1, -15, kVolts}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tPhysicalValue::toString(c.a) + " with " + tPhysicalValue::toString(c.b));
    tPhysicalValue a = c.a;
    tPhysicalValue b = c.b;
    std::int32_t status = 0;
    tPhysicalValue::alignPrefixes(a, b, status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(a.mantissa, c.alignedA.mantissa);
    EXPECT_EQ(a.exponent, c.alignedA.exponent);
    EXPECT_EQ(b.mantissa, c.alignedB.mantissa);
    EXPECT_EQ(b.exponent, c.alignedB.exponent);
  }
  tPhysicalValue a{1, 0, kVolts};
  tPhysicalValue b{5, -3, kVolts};
  std::int32_t failed = -1;
  tPhysicalValue::alignPrefixes(a, b, failed);
  EXPECT_EQ(a.mantissa, 1);
  EXPECT_EQ(failed, -1);
}

TEST(PhysicalInterval, IsEqual) {
  const tPhysicalInterval tenVolts{{-10, 0, kVolts}, {10, 0, kVolts}};
  const tPhysicalInterval inMillivolts{{-10000, -3, kVolts}, {10000, -3, kVolts}};
  std::int32_t status = 0;
  EXPECT_TRUE(tPhysicalInterval::isEqual(tenVolts, inMillivolts, status));
  EXPECT_EQ(status, 0);
  EXPECT_FALSE(tPhysicalInterval::isEqual(tenVolts, {{-10, 0, kAmps}, {10, 0, kAmps}}, status));
  EXPECT_EQ(status, 0);  // different units: false without an error
  EXPECT_FALSE(tPhysicalInterval::isEqual(tenVolts, {{-10, 0, kVolts}, {5, 0, kVolts}}, status));
  EXPECT_FALSE(
      tPhysicalInterval::isEqual({{3000000, 0, kVolts}, {1, 0, kVolts}}, {{1, -9, kVolts}, {1, 0, kVolts}}, status));
  EXPECT_EQ(status, kInvalidArgument);
  // With an error status the mantissas are compared as they stand.
  EXPECT_TRUE(tPhysicalInterval::isEqual(tenVolts, tenVolts, status));
  EXPECT_FALSE(tPhysicalInterval::isEqual(tenVolts, inMillivolts, status));
}

TEST(PhysicalValue, ToStringPrintsTheSign) {
  struct tCase {
    tPhysicalValue value;
    const char* text;
  } cases[] = {
      {{-10, 0, kVolts}, "-10V"},      {{100, -3, kVolts}, "100mV"},
      {{20, -3, kAmps}, "20mA"},       {{1, 3, kOhms}, "1kohm"},
      {{5, 0, kVoltsPerVolt}, "5VV"},  {{INT32_MIN, -6, kVoltsRms}, "-2147483648uVrm"},  // no abs(INT32_MIN)
      {{10, 0, 9}, "10You didn't up"}, {{10, 1, kNone}, "10You didn't up"},
  };
  for (const auto& c : cases) EXPECT_EQ(tPhysicalValue::toString(c.value), c.text);
  EXPECT_STREQ(nSIPrefix::toString(6), "M");
  EXPECT_STREQ(nSIPrefix::toString(-15), "f");
  EXPECT_STREQ(nPhysicalUnits::toString(-1), "dB");
  EXPECT_STREQ(nPhysicalUnits::toString(6), "You didn't update nPhysicalUnits::toString(), did you?");
}

TEST(IntegerPower, RepeatedSquaring) {
  EXPECT_DOUBLE_EQ(integerPower(2.0, 10), 1024.0);
  EXPECT_DOUBLE_EQ(integerPower(10.0, -3), 0.001);
  EXPECT_DOUBLE_EQ(integerPower(5.0, 0), 1.0);
  EXPECT_DOUBLE_EQ(integerPower(-3.0, 3), -27.0);
  EXPECT_DOUBLE_EQ(integerPower(1.0, INT32_MIN), 1.0);
  EXPECT_DOUBLE_EQ(integerPower(-1.0, INT32_MIN), 1.0);  // |n| = 2^31 is even
  EXPECT_EQ(integerPower(2.0, INT32_MIN), 0.0);
  EXPECT_TRUE(std::isinf(integerPower(2.0, INT32_MAX)));
}

}  // namespace
}  // namespace nHolvar100
