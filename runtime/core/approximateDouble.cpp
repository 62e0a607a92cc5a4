#include "runtime/core/approximateDouble.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/saturatingConversions.h"

namespace nHoldex100 {

namespace {
// "Not below the tolerance" is written as a failed "tolerance > d": a NaN
// distance counts as far apart, and the callers' ordered comparisons are what
// turn a NaN operand into false.
bool farApart(double a, double b, double tolerance) noexcept { return !(tolerance > std::fabs(a - b)); }
bool withinTolerance(double a, double b, double tolerance) noexcept { return std::fabs(a - b) < tolerance; }
}  // namespace

bool tApproximateDouble::isLessThan(double x) const noexcept {
  return value != x && x > value && farApart(value, x, tolerance);
}

bool tApproximateDouble::isGreaterThan(double x) const noexcept {
  return value != x && value > x && farApart(value, x, tolerance);
}

std::uint32_t tApproximateDouble::floorToU32() const noexcept { return saturateToU32(std::floor(value + tolerance)); }
std::uint32_t tApproximateDouble::ceilToU32() const noexcept { return saturateToU32(std::ceil(value - tolerance)); }

bool operator==(const tApproximateDouble& a, const tApproximateDouble& b) noexcept {
  return a.value == b.value || withinTolerance(a.value, b.value, std::min(a.tolerance, b.tolerance));
}

bool operator!=(const tApproximateDouble& a, const tApproximateDouble& b) noexcept { return !(a == b); }

bool operator>(const tApproximateDouble& a, const tApproximateDouble& b) noexcept {
  return !(a == b) && a.value > b.value;
}

bool operator!=(const tApproximateDouble& a, double x) noexcept {
  if (std::isnan(a.value) || std::isnan(x)) return true;
  return a.value != x && !withinTolerance(a.value, x, a.tolerance);
}

bool operator<=(const tApproximateDouble& a, double x) noexcept {
  return a.value == x || withinTolerance(a.value, x, a.tolerance) || x > a.value;
}

bool operator<=(double x, const tApproximateDouble& a) noexcept {
  return x == a.value || withinTolerance(x, a.value, a.tolerance) || a.value > x;
}

bool operator<(double x, const tApproximateDouble& a) noexcept {
  return x < a.value && farApart(x, a.value, a.tolerance);
}

}  // namespace nHoldex100
