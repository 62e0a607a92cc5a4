#pragma once
// tApproximateDouble, every tolerant comparison and rounding of doubles: equal when identical or closer
// than the tolerance (of two, the smaller); a NaN is never less or greater than anything.

#include <cstdint>

namespace nHoldex100 {

struct tApproximateDouble {
  double value = 0.0;
  double tolerance = 0.0;  // non-negative

  // value < x (value > x) by at least the tolerance.
  bool isLessThan(double x) const noexcept;
  bool isGreaterThan(double x) const noexcept;
  // floor(value + tolerance) and ceil(value - tolerance), saturated to u32.
  std::uint32_t floorToU32() const noexcept;
  std::uint32_t ceilToU32() const noexcept;
};

bool operator==(const tApproximateDouble& a, const tApproximateDouble& b) noexcept;
bool operator!=(const tApproximateDouble& a, const tApproximateDouble& b) noexcept;
bool operator>(const tApproximateDouble& a, const tApproximateDouble& b) noexcept;
// True for NaN on either side.
bool operator!=(const tApproximateDouble& a, double x) noexcept;
bool operator<=(const tApproximateDouble& a, double x) noexcept;
bool operator<=(double x, const tApproximateDouble& a) noexcept;
bool operator<(double x, const tApproximateDouble& a) noexcept;

}  // namespace nHoldex100
