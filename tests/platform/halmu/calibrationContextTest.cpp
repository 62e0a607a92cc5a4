/*
 * Checks two stores that know the kind of what they hold. A calibration context keeps values under
 * numeric keys, and a typed value holds a single one; both report a read of the wrong kind through
 * the status. The allocation test makes chosen allocations fail and compares the live count around
 * an inner scope, so its contexts must be gone before the count is read.
 */
#include "nTosk110/calibrationContext.h"

#include <gtest/gtest.h>

#include "boskuControl/control.h"
#include "nDova100/value.h"

namespace {

using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;

TEST(CalibrationContext, KindsKeysAndSignedness) {
  tStatus2 status;
  tCalibrationContext context;
  context.setI32(10717, -2, status);
  context.setF64(6165, 2.5, status);
  context.setWideString(6389, u"Dev1/ai3", status);
  context.setU32(135, 10187, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(context.getU32(10717, status), 0xFFFFFFFEu);  // stored as i32, read as u32
  EXPECT_EQ(context.getI32(135, status), 10187);
  EXPECT_EQ(context.getF64(6165, status), 2.5);
  EXPECT_EQ(std::u16string(context.getWideString(6389, status)), u"Dev1/ai3");
  EXPECT_EQ(status.getCode(), 0);

  tStatus2 missing;
  // A missing key and a wrong kind have different codes, but both give 0.0, so only the status
  // tells them from a stored zero.
  EXPECT_EQ(context.getF64(6166, missing), 0.0);
  EXPECT_EQ(missing.getCode(), -50150);
  tStatus2 kind;
  EXPECT_EQ(context.getF64(10717, kind), 0.0);
  EXPECT_EQ(kind.getCode(), -89000);
  tStatus2 text;
  EXPECT_EQ(context.getWideString(6165, text), nullptr);
  EXPECT_EQ(text.getCode(), -89000);

  // A copy owns its texts; replacing a key changes its kind.
  tCalibrationContext copy(context);
  context.setU32(6389, 1, status);
  EXPECT_EQ(std::u16string(copy.getWideString(6389, status)), u"Dev1/ai3");
  EXPECT_EQ(context.getU32(6389, status), 1u);
  EXPECT_EQ(copy.size(), 4u);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(CalibrationContext, AllocationFailures) {
  boskuControl::resetAllocator();
  const auto live = boskuControl::liveAllocations();
  {
    tStatus2 status;
    tCalibrationContext context;
    // The very first allocation fails, so the key must not appear half stored.
    boskuControl::failAllocationAt(1);
    context.setU32(1, 2, status);
    EXPECT_EQ(status.getCode(), -50352);
    EXPECT_FALSE(context.contains(1));

    tStatus2 ok;
    context.setWideString(2, u"text", ok);
    ASSERT_EQ(ok.getCode(), 0);
    boskuControl::failAllocationAt(2);  // the copy's text
    tCalibrationContext copy(context);
    // A copy constructor takes no status, so the copy remembers the failure and reports it on a
    // later read.
    EXPECT_TRUE(copy.allocationFailed());
    tStatus2 read;
    copy.getWideString(2, read);
    EXPECT_EQ(read.getCode(), -50352);
  }
  EXPECT_EQ(boskuControl::liveAllocations(), live);
  boskuControl::resetAllocator();
}

TEST(TypedValue, AnotherKindFailsAndChangesNothing) {
  tStatus2 status;
  nDova100::tValue value(std::uint16_t{7});
  std::uint16_t u16 = 0;
  value.get(u16, status);
  EXPECT_EQ(u16, 7);
  value.set(std::uint16_t{9}, status);
  EXPECT_EQ(status.getCode(), 0);

  tStatus2 wrong;
  std::int16_t i16 = 3;
  // Unlike the context, a typed value does not read across signedness, and a failed get leaves the
  // target at 3.
  value.get(i16, wrong);
  EXPECT_EQ(wrong.getCode(), -89000);
  EXPECT_EQ(i16, 3);
  tStatus2 wrongSet;
  value.set(std::uint32_t{1}, wrongSet);
  EXPECT_EQ(wrongSet.getCode(), -89000);
  value.get(u16, status);
  EXPECT_EQ(u16, 9);

  nDova100::tValue time(tSSTimeAbsolute{5, -3});
  // The fraction comes first in the braces, then the seconds.
  tSSTimeAbsolute got;
  time.get(got, status);
  EXPECT_EQ(got.seconds, -3);
  EXPECT_EQ(got.fraction, 5u);
  nDova100::tValue text(std::u16string_view(u"abc"));
  std::u16string out;
  text.get(out, status);
  EXPECT_EQ(out, u"abc");
  EXPECT_EQ(status.getCode(), 0);
}

}  // namespace
