#include "runtime/core/saturatingConversions.h"

#include <cmath>

namespace nHoldex100 {

std::uint32_t saturateToU32(double rounded) noexcept {
  if (rounded > 4294967295.0) return 4294967295u;
  // Also catches NaN, which must never reach the cast.
  if (!(rounded >= 0.0)) return 0;
  return static_cast<std::uint32_t>(rounded);
}

std::uint32_t floorToU32(double x) noexcept { return saturateToU32(std::floor(x)); }
std::uint32_t ceilToU32(double x) noexcept { return saturateToU32(std::ceil(x)); }
std::uint32_t floorToU32WithSlack(double x) noexcept { return saturateToU32(std::floor(x + kDivisorSlack)); }
std::uint32_t ceilToU32WithSlack(double x) noexcept { return saturateToU32(std::ceil(x - kDivisorSlack)); }
std::uint32_t roundToU32Saturating(double x) noexcept { return saturateToU32(std::trunc(x + 0.5)); }

}  // namespace nHoldex100
