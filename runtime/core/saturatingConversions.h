#pragma once
// Double to u32 conversions that never fail, shared by the AI, AO, counter and timing experts: out-of-range
// inputs saturate, NaN gives 0; each rounds differently, and the name says how. (nTirra100::convertToU32
// and roundToU32 report instead.)

#include <cstdint>

namespace nHoldex100 {

// The common saturation of an already rounded value.
std::uint32_t saturateToU32(double rounded) noexcept;

std::uint32_t floorToU32(double x) noexcept;
std::uint32_t ceilToU32(double x) noexcept;
// The slack absorbs the error of a quotient meant to be integral.
std::uint32_t floorToU32WithSlack(double x) noexcept;  // floor(x + 1e-7)
std::uint32_t ceilToU32WithSlack(double x) noexcept;   // ceil(x - 1e-7)
// x + 0.5 truncated toward zero: halves round up.
std::uint32_t roundToU32Saturating(double x) noexcept;

inline constexpr double kDivisorSlack = 1e-7;

}  // namespace nHoldex100
