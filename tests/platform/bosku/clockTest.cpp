#include <gtest/gtest.h>

#include <vector>

#include "bosku/timer.h"
#include "boskuControl/clock.h"

namespace {

TEST(PlatformClock, SleepsAdvanceTheFakeClockByWhatIsLeft) {
  boskuControl::resetClock();
  tTimerTimebaseEfficient timer;
  tTimerTimeWasterSleep sleeper;
  timer.setTimeout(30000, kTimeUnitMicroseconds);
  EXPECT_FALSE(timer.isExpired());
  sleeper.waitForTimer(timer);
  EXPECT_TRUE(timer.isExpired());
  sleeper.waitForTimer(timer);
  timer.setTimeout(2, kTimeUnitMilliseconds);
  sleeper.waitForTimer(timer);
  timer.setTimeout(1, kTimeUnitSeconds);
  sleeper.waitForTimer(timer);
  EXPECT_EQ(boskuControl::sleeps(), (std::vector<std::uint64_t>{30000, 0, 2000, 1000000}));
  EXPECT_EQ(boskuControl::clockMicroseconds(), 1032000u);
  timer.setTimeout(5, kTimeUnitReadTimeout);
  boskuControl::advanceClock(4999);
  EXPECT_FALSE(timer.isExpired());
  boskuControl::advanceClock(1);
  EXPECT_TRUE(timer.isExpired());
  boskuControl::resetClock();
  EXPECT_EQ(boskuControl::clockMicroseconds(), 0u);
  EXPECT_TRUE(boskuControl::sleeps().empty());
}

TEST(PlatformClock, SystemTimeIsTheHostsUntilSet) {
  // 2026 lies about 3.8e9 seconds after 1904.
  EXPECT_GT(tZURSysInfo::getTime().seconds, 3800000000);
  boskuControl::setSystemTime(tSSTimeAbsolute{1u << 31, 3700000000});
  EXPECT_EQ(tZURSysInfo::getTime().seconds, 3700000000);
  EXPECT_EQ(tZURSysInfo::getTime().fraction, 1u << 31);
  boskuControl::resetClock();
  EXPECT_GT(tZURSysInfo::getTime().seconds, 3800000000);
}

}  // namespace
