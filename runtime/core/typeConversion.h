#pragma once
// nTirra100::convertToU32 and roundToU32: double to u32 conversions that report what they cannot convert
// (-50150). The saturating ones of the experts are in saturatingConversions.h.

#include <cstdint>

#include "nWenda100/status.h"

namespace nTirra100 {

// Truncates toward zero. Above 4294967295, or negative enough to truncate
// below 0, gives kInvalidArgument and 0; NaN gives 0 without an error.
std::uint32_t convertToU32(double value, nWenda100::tStatus2& status) noexcept;
// Rounds halves away from zero, then converts as above.
std::uint32_t roundToU32(double value, nWenda100::tStatus2& status) noexcept;

}  // namespace nTirra100
