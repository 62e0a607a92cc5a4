// Doubles to signed 64.64: exact mantissas, truncation below 2^-64, two's
// complement for negatives and saturation of what does not fit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "experts/ai/signedFixedPoint.h"

namespace {

constexpr std::uint64_t kAllOnes = std::numeric_limits<std::uint64_t>::max();
constexpr std::int64_t kMaxSeconds = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMinSeconds = std::numeric_limits<std::int64_t>::min();

// The value is integer + fraction / 2^64. The fraction counts upward for negative numbers too, so
// -1.5 is -2 with a fraction of one half.
struct tCase {
  double seconds;
  std::int64_t integer;
  std::uint64_t fraction;
};

TEST(SignedFixedPoint, ConvertsAndSaturates) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // What does not fit goes to the nearest end of the range, and for NaN the sign bit picks the
  // end. Truncation shows at 3 * 2^-65, which is 1.5 units of the last bit and gives 1.
  const tCase cases[] = {
      {0.0, 0, 0},
      {-0.0, 0, 0},
      {1.0 / 1000.0, 0, 0x004189374BC6A7F0ull},
      {1.5, 1, 0x8000000000000000ull},
      {-1.5, -2, 0x8000000000000000ull},
      {std::ldexp(1.0, -64), 0, 1},
      {-std::ldexp(1.0, -64), -1, kAllOnes},
      {std::ldexp(1.0, -65), 0, 0},                        // below the last bit
      {std::ldexp(3.0, -65), 0, 1},                        // truncated, not rounded
      {std::numeric_limits<double>::denorm_min(), 0, 0},   // shifted out entirely
      {std::ldexp(1.0, 62) * 1.5, 0x6000000000000000, 0},  // the largest binade that fits
      {std::nextafter(std::ldexp(1.0, 63), 0.0), 0x7FFFFFFFFFFFFC00, 0},
      {-std::ldexp(1.0, 62), -0x4000000000000000, 0},
      {nan, kMaxSeconds, kAllOnes},
      {-nan, kMinSeconds, 0},
      {inf, kMaxSeconds, kAllOnes},
      {-inf, kMinSeconds, 0},
      {std::ldexp(1.0, 63), kMaxSeconds, kAllOnes},
      {-std::ldexp(1.0, 63), kMinSeconds, 0},
      {1.0 / 2.3e-308, kMaxSeconds, kAllOnes},
  };
  for (const tCase& c : cases) {
    const tSSTimeAbsolute value = nHoldex100::toSigned64x64(c.seconds);
    EXPECT_EQ(value.seconds, c.integer) << c.seconds;
    EXPECT_EQ(value.fraction, c.fraction) << c.seconds;
  }
}

// The two 128-bit values have to add up to zero. For 4.0e18 both fractions are 0 and there is no
// carry; a nonzero fraction wraps the low half to 0 and carries 1 into the seconds.
TEST(SignedFixedPoint, NegationIsTheTwosComplementOfThePositive) {
  for (const double seconds : {0.001, 1.0 / 3.0, 12345.678, 1e-12, 4.0e18}) {
    const tSSTimeAbsolute positive = nHoldex100::toSigned64x64(seconds);
    const tSSTimeAbsolute negative = nHoldex100::toSigned64x64(-seconds);
    const std::uint64_t low = positive.fraction + negative.fraction;
    const std::uint64_t carry = low < positive.fraction ? 1 : 0;
    EXPECT_EQ(low, 0u) << seconds;
    // Added as unsigned, where wrapping past 2^64 is defined.
    EXPECT_EQ(static_cast<std::uint64_t>(positive.seconds) + static_cast<std::uint64_t>(negative.seconds) + carry, 0u)
        << seconds;
  }
}

}  // namespace
