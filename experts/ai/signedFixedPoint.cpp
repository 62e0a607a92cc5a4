#include "experts/ai/signedFixedPoint.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace nHoldex100 {

tSSTimeAbsolute toSigned64x64(double seconds) noexcept {
  const bool negative = std::signbit(seconds);
  // 2^63 seconds is past the integer half; saturate it with the infinities
  // rather than shift the mantissa out of the 128 bits.
  constexpr double kLimit = 9223372036854775808.0;
  if (!std::isfinite(seconds) || std::fabs(seconds) >= kLimit) {
    if (negative) return {0, std::numeric_limits<std::int64_t>::min()};
    return {std::numeric_limits<std::uint64_t>::max(), std::numeric_limits<std::int64_t>::max()};
  }
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(seconds), &exponent);
  // |seconds| = mantissa x 2^(exponent - 53); the value x 2^64 needs a shift of exponent + 11.
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int shift = exponent + 11;
  std::uint64_t high = 0;
  std::uint64_t low = 0;
  if (shift >= 64) {
    high = mantissa << (shift - 64);
  } else if (shift > 0) {
    high = mantissa >> (64 - shift);
    low = mantissa << shift;
  } else if (shift == 0) {
    low = mantissa;
  } else if (shift > -64) {
    low = mantissa >> -shift;
  }
  if (negative) {
    low = ~low + 1;
    high = ~high + (low == 0 ? 1 : 0);
  }
  return {low, static_cast<std::int64_t>(high)};
}

}  // namespace nHoldex100
