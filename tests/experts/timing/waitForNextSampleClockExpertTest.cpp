/*
 * Checks how a timeout in seconds becomes whole milliseconds, and how the sample clock wait uses
 * the result. The expert sends one control per wait: the timeout operation with the new value when
 * the timeout changed, or the wait operation without data when it did not. The timeout is
 * therefore state carried from call to call, and several tests wait twice on one fixture to see
 * whether it was remembered. The conversion is tested first by a table and then by a property over
 * many doubles.
 */
#include "experts/timing/waitForNextSampleClockExpert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"

namespace {

using halmuControl::tFacadeSlot;
using nHoldex100::convertTimeout;
using nWenda100::tStatus2;

constexpr nPavo100::tControlOperation kWait{7, 3};
constexpr nPavo100::tControlOperation kTimeout{7, 4};
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::uint32_t u32Of(const std::vector<std::uint8_t>& bytes) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && i < bytes.size(); ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return value;
}

// NaN never equals itself, so two NaNs count as equal whatever their bits. Other values are
// compared bit by bit, which tells 0.0 from -0.0.
bool sameDouble(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

// Item 200 of an invalid-timeout status, or NaN when there is none.
double reportedTimeout(const tStatus2& status) {
  // Zero works as the "nothing reported" result because zero is a valid timeout: a refused input
  // is never zero, so it cannot match by accident.
  if (status.getDescription() == nullptr) return 0.0;
  for (const auto& item : status.getDescription()->getReportItems())
    if (item.tag == 200 && item.doubles.size() == 1) return item.doubles[0];
  return 0.0;
}

TEST(ConvertTimeout, Cases) {
  struct tCase {
    double seconds;
    std::uint32_t ms;
    std::int32_t code;
  };
  // 0.0001 s is 0.1 ms and rounds up to 1, so a short wait does not turn into none. 0xFFFFFFFF
  // stands for an unlimited wait, asked for by -1 or infinity. That makes 4294967294 ms the
  // longest finite wait, and 4294967.295 s is refused because it would land on the unlimited
  // value.
  const tCase cases[] = {
      {10.0, 10000, 0},
      {0.0001, 1, 0},
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {4294967.294, 4294967294u, 0},
      {-1.0, 0xFFFFFFFFu, 0},
      {kInf, 0xFFFFFFFFu, 0},
      {-2.0, 0, nHoldex100::kWaitTimeoutInvalid},
      {-kInf, 0, nHoldex100::kWaitTimeoutInvalid},
      {kNaN, 0, nHoldex100::kWaitTimeoutInvalid},
      {4294967.295, 0, nHoldex100::kWaitTimeoutInvalid},
      {1e300, 0, nHoldex100::kWaitTimeoutInvalid},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.seconds);
    tStatus2 status;
    EXPECT_EQ(convertTimeout(c.seconds, status), c.ms);
    EXPECT_EQ(status.getCode(), c.code);
    if (c.code != 0) {
      EXPECT_EQ(status.getLine(), 47u);
      EXPECT_STREQ(status.getFile(), "convertTimeout");
      EXPECT_TRUE(sameDouble(reportedTimeout(status), c.seconds));
    }
  }
  tStatus2 failing(-50103);
  // A status that failed earlier keeps its code, and the result is 0 even for a valid timeout.
  EXPECT_EQ(convertTimeout(10.0, failing), 0u);
  EXPECT_EQ(failing.getCode(), -50103);
}

// Over random and special doubles: the unlimited forms, an error exactly when
// the timeout cannot be waited, and otherwise the shortest whole number of
// milliseconds that is not shorter than asked.
TEST(ConvertTimeout, PropertyOverRandomAndSpecialDoubles) {
  std::vector<double> inputs = {-1.0,
                                kInf,
                                -kInf,
                                kNaN,
                                -kNaN,
                                0.0,
                                -0.0,
                                std::numeric_limits<double>::denorm_min(),
                                -std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::lowest(),
                                std::nextafter(-1.0, 0.0),
                                std::nextafter(-1.0, -2.0),
                                4294967.295,
                                std::nextafter(4294967.294, 0.0),
                                0.001,
                                std::nextafter(0.001, 1.0)};
  // The fixed seed makes a failing input come back on the next run with the same standard library.
  std::mt19937_64 random(14);
  // Reaches past both ends of the valid range, which stops near 4.29e6 s, while the smaller
  // distribution concentrates on values around -1 and 0.
  std::uniform_real_distribution<double> wide(-1e7, 1e7);
  std::uniform_real_distribution<double> small(-2.0, 2.0);
  std::uniform_int_distribution<std::uint64_t> bits;
  for (int i = 0; i < 20000; ++i) {
    inputs.push_back(wide(random));
    inputs.push_back(small(random));
    // Random bit patterns read as doubles also bring in NaNs, subnormals and extreme exponents,
    // which the uniform distributions hardly produce. memcpy is the well-defined way to
    // reinterpret the bits.
    const std::uint64_t raw = bits(random);
    double any = 0.0;
    std::memcpy(&any, &raw, sizeof any);
    inputs.push_back(any);
  }
  for (const double x : inputs) {
    tStatus2 status;
    const std::uint32_t ms = convertTimeout(x, status);
    if (x == -1.0 || x == kInf) {
      ASSERT_EQ(ms, 0xFFFFFFFFu) << x;
      ASSERT_EQ(status.getCode(), 0) << x;
      continue;
    }
    // NaN fails x >= 0.0 and is refused, while -0.0 passes. The limit is applied after rounding
    // up, since the rounded count is what must stay below 0xFFFFFFFF.
    const bool waitable = x >= 0.0 && std::ceil(x * 1000.0) < 4294967295.0;
    if (!waitable) {
      ASSERT_EQ(status.getCode(), nHoldex100::kWaitTimeoutInvalid) << x;
      ASSERT_EQ(ms, 0u) << x;
      ASSERT_TRUE(sameDouble(reportedTimeout(status), x)) << x;
      continue;
    }
    ASSERT_EQ(status.getCode(), 0) << x;
    // Together the two bounds say ms - 1 < x * 1000 <= ms, which only the rounded-up value meets.
    // Converting before subtracting matters for ms = 0, where unsigned arithmetic would wrap.
    ASSERT_GE(static_cast<double>(ms), x * 1000.0) << x;
    ASSERT_LT(static_cast<double>(ms) - 1.0, x * 1000.0) << x;
  }
}

struct tWaitFixture {
  // Declared before the expert, which is initialized with a reference to it, so it is destroyed
  // after the expert.
  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tWaitForNextSampleClockExpert expert;
  tWaitFixture() {
    tStatus2 status;
    expert.initialize(facade, kWait, kTimeout, status);
    facade.setStrictControls(false);
  }
  std::vector<halmuControl::tFacadeCall> sent() const { return facade.callsOf(tFacadeSlot::kExecuteControlOperation); }
  std::uint32_t wait(double timeout, tStatus2& status) {
    // 77 is neither of the two answers, so getting it back shows that the expert left isLate
    // unwritten.
    std::uint32_t isLate = 77;
    expert.waitForNextSampleClock(timeout, isLate, status);
    return isLate;
  }
};

TEST(WaitForNextSampleClock, ANewTimeoutIsSentOnceThenTheShortWait) {
  tWaitFixture f;
  tStatus2 status;
  EXPECT_EQ(f.wait(10.0, status), 0u);
  EXPECT_EQ(f.wait(10.0, status), 0u);
  // A different timeout, so the timeout operation goes out again, this time with the unlimited
  // value.
  EXPECT_EQ(f.wait(-1.0, status), 0u);
  EXPECT_EQ(status.getCode(), 0);
  const auto sent = f.sent();
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].operation, kTimeout);
  EXPECT_TRUE(sent[0].hasIn);
  EXPECT_FALSE(sent[0].hasOut);
  EXPECT_EQ(u32Of(sent[0].inBytes), 10000u);
  EXPECT_EQ(sent[1].operation, kWait);
  EXPECT_FALSE(sent[1].hasIn);
  EXPECT_FALSE(sent[1].hasOut);
  EXPECT_EQ(sent[2].operation, kTimeout);
  EXPECT_EQ(u32Of(sent[2].inBytes), 0xFFFFFFFFu);
}

// A timeout that was refused or failed is not remembered: the next call
// sends the timeout again, and an invalid one fails every time.
TEST(WaitForNextSampleClock, FailedTimeoutsAreNotRemembered) {
  for (const double invalid : {-2.0, kNaN, 4294967.295}) {
    SCOPED_TRACE(invalid);
    tWaitFixture f;
    // The second pass would take the wait operation and succeed if the refused value had been
    // stored by the first.
    for (int i = 0; i < 2; ++i) {
      tStatus2 status;
      EXPECT_EQ(f.wait(invalid, status), 77u);
      EXPECT_EQ(status.getCode(), nHoldex100::kWaitTimeoutInvalid);
    }
    EXPECT_TRUE(f.sent().empty());
  }
  tWaitFixture f;
  // Fails the timeout operation once; the repeat below gets a normal answer.
  f.facade.scriptReply(kTimeout, {}, nHoldex100::kPlatformTimeout, 1);
  tStatus2 status;
  EXPECT_EQ(f.wait(10.0, status), 77u);
  // The platform's timeout code is translated into the expert's own code, with its own place and
  // component.
  EXPECT_EQ(status.getCode(), nHoldex100::kWaitTimedOut);
  EXPECT_EQ(status.getLine(), 97u);
  EXPECT_STREQ(status.getComponent(), "holvaru");
  tStatus2 again;
  EXPECT_EQ(f.wait(10.0, again), 0u);
  EXPECT_EQ(again.getCode(), 0);
  const auto sent = f.sent();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].operation, kTimeout);
}

TEST(WaitForNextSampleClock, LateCodesOfTheWait) {
  struct tCase {
    std::int32_t code;
    std::uint32_t isLate;
  };
  for (const tCase c : {tCase{209792, 1}, tCase{-209852, 1}, tCase{-209792, 1}, tCase{200027, 0}, tCase{-50103, 0}}) {
    SCOPED_TRACE(c.code);
    tWaitFixture f;
    tStatus2 status;
    // Uses up the timeout operation, so that the next call with the same 0.5 s takes the wait
    // operation whose reply is scripted.
    f.wait(0.5, status);
    f.facade.scriptReply(kWait, {}, c.code, 1);
    // Both signs of 209792 count as late, and the code still reaches the caller unchanged. For
    // -50103 the flag is written as 0, unlike the failed timeout operation above, which leaves it
    // alone.
    EXPECT_EQ(f.wait(0.5, status), c.isLate);
    EXPECT_EQ(status.getCode(), c.code);
  }
  // A late warning on the timeout operation counts the same.
  tWaitFixture f;
  f.facade.scriptReply(kTimeout, {}, 209792, 1);
  tStatus2 status;
  EXPECT_EQ(f.wait(0.5, status), 1u);
}

TEST(WaitForNextSampleClock, WithoutTaskOrOnAFailingStatusNothingIsSent) {
  nHoldex100::tWaitForNextSampleClockExpert empty;
  tStatus2 status;
  std::uint32_t isLate = 77;
  // Without initialize there is no task to send to: the call reports a null pointer and does not
  // touch isLate.
  empty.waitForNextSampleClock(10.0, isLate, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kNullPointer);
  EXPECT_EQ(isLate, 77u);

  tWaitFixture f;
  tStatus2 failing(-50103);
  EXPECT_EQ(f.wait(10.0, failing), 77u);
  EXPECT_EQ(failing.getCode(), -50103);
  EXPECT_TRUE(f.sent().empty());
}

}  // namespace
