#pragma once
// tSSTimeAbsolute, the platform's absolute time in 64.64 fixed point.
// Seconds (since 1904 for a point in time) and the fraction of a second in units of 2^-64.
#include <cstdint>

// A point in time counts its seconds from 1904-01-01; the settings records'
// periods use the same encoding from 0.
struct tSSTimeAbsolute {
  std::uint64_t fraction = 0;
  std::int64_t seconds = 0;
};
