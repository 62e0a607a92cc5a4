#pragma once
// The platform timers (tTimerTimebaseEfficient, tTimerTimeWasterSleep) and the system clock
// (tZURSysInfo::getTime, 64.64 since 1904) through which module code waits and dates.

#include <cstdint>

#include "bosku/time.h"

// Time units of a timer: 0 seconds, 1 milliseconds, 2 microseconds.
inline constexpr std::uint32_t kTimeUnitSeconds = 0;
inline constexpr std::uint32_t kTimeUnitMilliseconds = 1;
inline constexpr std::uint32_t kTimeUnitMicroseconds = 2;
// The unit the input streams' read time-outs are given in: milliseconds too.
inline constexpr std::uint32_t kTimeUnitReadTimeout = 3;

// A deadline on the platform's clock.
class tTimerTimebaseEfficient {
 public:
  // Expires amount units of unit from now; an unknown unit counts in
  // microseconds.
  void setTimeout(std::uint64_t amount, std::uint32_t unit) noexcept;
  bool isExpired() const noexcept;

 private:
  friend class tTimerTimeWasterSleep;
  std::uint64_t _deadline = 0;  // microseconds on the platform's clock
};

// Waits by sleeping.
class tTimerTimeWasterSleep {
 public:
  // Returns once the timer has expired (at once when it has).
  void waitForTimer(const tTimerTimebaseEfficient& timer) noexcept;
};

struct tZURSysInfo {
  // Now, as 64.64 seconds since 1904-01-01.
  static tSSTimeAbsolute getTime() noexcept;
};
