#pragma once
// Test controls of the platform clock: the timers run on a fake clock that only sleeps advance, each sleep
// logged with its amount, and a settable system time.

#include <cstdint>
#include <optional>
#include <vector>

#include "bosku/time.h"

namespace boskuControl {

// Microseconds on the fake clock; it starts at 0 and moves only when a
// sleeper waits for a timer.
std::uint64_t clockMicroseconds();
// Every wait, in order, in microseconds (0 for a timer already expired).
std::vector<std::uint64_t> sleeps();
// What tZURSysInfo::getTime answers; unset, the host's real time.
void setSystemTime(std::optional<tSSTimeAbsolute> time);
// Moves the fake clock on without a sleep (a device's reply latency).
void advanceClock(std::uint64_t microseconds);
// Clock at 0, no sleeps, the real system time.
void resetClock();

}  // namespace boskuControl
