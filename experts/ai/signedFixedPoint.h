#pragma once
// The settings records' sample period: a double in seconds as signed 64.64 fixed point (the platform's
// time encoding, integer part in seconds, fraction in units of 2^-64), saturating what does not fit.
#include "bosku/time.h"

namespace nHoldex100 {

// NaN, infinities and magnitudes from 2^63 give the most negative value when
// the sign bit is set, else the most positive; other values keep the mantissa
// bits above 2^-64 (exact for those bits, the rest truncated).
tSSTimeAbsolute toSigned64x64(double seconds) noexcept;

}  // namespace nHoldex100
