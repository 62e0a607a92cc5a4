// The platform timers on a fake clock: waiting advances it at once, so tests
// that settle for seconds run in no time, and every wait is logged.
#include <chrono>
#include <optional>
#include <vector>

#include "bosku/timer.h"
#include "boskuControl/clock.h"

namespace {

// State shared by the timers and the test controls: now is in microseconds from 0, sleeps holds
// one entry per wait, and systemTime overrides the real date when set.
struct tClock {
  std::uint64_t now = 0;
  std::vector<std::uint64_t> sleeps;
  std::optional<tSSTimeAbsolute> systemTime;
};

tClock& fakeClock() {
  // Never deleted, so code running during static destruction can still use the clock.
  static auto* c = new tClock();
  return *c;
}

// 66 years with 17 leap days are 24107 days of 86400 seconds.
constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;

}  // namespace

void tTimerTimebaseEfficient::setTimeout(std::uint64_t amount, std::uint32_t unit) noexcept {
  // Microseconds and unknown units keep this value; 5 seconds become 5000000 and 20 milliseconds
  // 20000.
  std::uint64_t micro = amount;
  if (unit == kTimeUnitSeconds) micro = amount * 1000000u;
  if (unit == kTimeUnitMilliseconds || unit == kTimeUnitReadTimeout) micro = amount * 1000u;
  _deadline = fakeClock().now + micro;
}

// Reaching the deadline counts as expired, so a timeout of 0 expires at once.
bool tTimerTimebaseEfficient::isExpired() const noexcept { return fakeClock().now >= _deadline; }

void tTimerTimeWasterSleep::waitForTimer(const tTimerTimebaseEfficient& timer) noexcept {
  // Testing for expiry first keeps the unsigned difference from wrapping. With now at 1000 and a
  // deadline of 3500, 2500 is logged and the clock ends at 3500.
  const std::uint64_t amount = timer.isExpired() ? 0 : timer._deadline - fakeClock().now;
  // A wait on an expired timer is logged too, as 0.
  fakeClock().sleeps.push_back(amount);
  fakeClock().now += amount;
}

tSSTimeAbsolute tZURSysInfo::getTime() noexcept {
  // A set time stays fixed; advancing the fake clock does not move it.
  if (fakeClock().systemTime) return *fakeClock().systemTime;
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(since1970);
  // Only the part below one second goes into the fraction: 500000000 ns give 2^63, half of the
  // 64-bit range.
  const auto rest = std::chrono::duration_cast<std::chrono::nanoseconds>(since1970 - seconds);
  tSSTimeAbsolute time;
  time.seconds = seconds.count() + kSecondsFrom1904To1970;
  // 2^64 / 10^9 units of the fraction per nanosecond.
  time.fraction = static_cast<std::uint64_t>(static_cast<long double>(rest.count()) * 18446744073.709551616L);
  return time;
}

namespace boskuControl {

std::uint64_t clockMicroseconds() { return fakeClock().now; }
std::vector<std::uint64_t> sleeps() { return fakeClock().sleeps; }
void setSystemTime(std::optional<tSSTimeAbsolute> time) { fakeClock().systemTime = time; }
void advanceClock(std::uint64_t microseconds) { fakeClock().now += microseconds; }
// Also drops the sleep log and the set system time. Deadlines set earlier are then compared with a
// clock that restarts at 0.
void resetClock() { fakeClock() = tClock{}; }

}  // namespace boskuControl
