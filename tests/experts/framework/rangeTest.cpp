/*
 * Checks a double that may be unset and a range made of two of them. Reading an unset value gives
 * 0.0 and puts an error in the status, and a status already in error stops further reads, so the
 * tests that expect success start from a fresh status.
 */
#include <gtest/gtest.h>

#include "experts/framework/f64k.h"
#include "experts/framework/tRange.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {
namespace {

TEST(F64k, GetValue) {
  nWenda100::tStatus2 status;
  EXPECT_EQ(f64k(2.5).getValue(status), 2.5);
  EXPECT_EQ(status.getCode(), 0);
  f64k unset;
  EXPECT_FALSE(unset.isSet());
  EXPECT_EQ(unset.getValue(status), 0.0);
  EXPECT_EQ(status.getCode(), nHolvar100::kOptionalValueNotSet);
  EXPECT_STREQ(status.getFile(), "f64k");
  EXPECT_EQ(status.getLine(), 53u);
  EXPECT_EQ(f64k(2.5).getValue(status), 0.0);  // nothing is read on an error status
  unset.setValue(-1.0);
  EXPECT_TRUE(unset.isSet());
  EXPECT_EQ(unset.valid, 1u);
}

TEST(Range, ReadsHighFirst) {
  tRange onlyLow;
  onlyLow.low.setValue(1.0);
  nWenda100::tStatus2 status;
  EXPECT_EQ(onlyLow.getWidth(status), 0.0);
  EXPECT_EQ(status.getCode(), nHolvar100::kOptionalValueNotSet);
  nWenda100::tStatus2 second;
  // With the unset high read as 0.0, a plain comparison with low 1.0 would say inverted; false
  // shows that the read error decides first.
  EXPECT_FALSE(onlyLow.isInverted(second));
  EXPECT_EQ(second.getCode(), nHolvar100::kOptionalValueNotSet);

  tRange onlyNegativeHigh;  // the unread low end must not make it look inverted
  onlyNegativeHigh.high.setValue(-5.0);
  nWenda100::tStatus2 third;
  EXPECT_FALSE(onlyNegativeHigh.isInverted(third));
  EXPECT_EQ(third.getCode(), nHolvar100::kOptionalValueNotSet);

  tRange range{f64k(4.0), f64k(1.0)};
  nWenda100::tStatus2 ok;
  EXPECT_TRUE(range.isInverted(ok));
  // The width keeps its sign: 1.0 - 4.0 = -3.0.
  EXPECT_EQ(range.getWidth(ok), -3.0);
  EXPECT_EQ(range.getHigh(ok), 1.0);
  EXPECT_EQ(ok.getCode(), 0);
}

TEST(Range, AssignFromPhysicalInterval) {
  // Each end is a mantissa and a power of ten: 10000 with exponent -3 is 10.0.
  const tPhysicalInterval interval{{-10, 0, 1}, {10000, -3, 1}};
  tRange range;
  nWenda100::tStatus2 status;
  range.assign(&interval, status);
  EXPECT_EQ(range.low.getValue(status), -10.0);
  EXPECT_EQ(range.high.getValue(status), 10.0);
  range.assign(nullptr, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kNullPointer);
  EXPECT_STREQ(status.getFile(), "tRange");
  EXPECT_EQ(status.getLine(), 160u);
  // A null interval leaves the earlier ends in place.
  EXPECT_TRUE(range.high.isSet());
}

}  // namespace
}  // namespace nHoldex100
