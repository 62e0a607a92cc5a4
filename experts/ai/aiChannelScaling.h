#pragma once
// The arithmetic of an AI channel's scaling: configuration indices, sample
// format codes, the raw-code divisor, the two-segment split of a converter
// with an alternate resolution, and single values through gain, offset and limits.
#include <cstdint>

#include "experts/framework/f64k.h"
#include "experts/framework/tRange.h"
#include "nArbo200/tAttribute.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

// Index of a coerced terminal configuration (10106, 12529, 10083, 10078 give
// 0 to 3); any other value raises kUnhandledEnumValue and gives 5, as does a
// negative status.
std::uint32_t terminalConfigurationIndex(std::int32_t terminalConfiguration, nWenda100::tStatus2& status) noexcept;

// Index of a coerced bridge configuration (10182, 10187, 10270, 10228 give 0
// to 3); anything else, or a negative status, gives 4.
std::uint32_t bridgeConfigurationIndex(std::int32_t bridgeConfiguration, const nWenda100::tStatus2& status) noexcept;

// The data specification's format: u16 3, i16 4 up to 16 bits; u32 5, i32 6 above.
constexpr std::uint32_t sampleFormatCode(std::uint32_t resolution, bool isSigned) noexcept {
  return (resolution <= 16 ? 3u : 5u) + (isSigned ? 1u : 0u);
}

// Left-justified codes carry 8 x bytes - resolution spare low bits, which the
// divisor takes off again; unset for right-justified data, or when the word is
// no wider than the converter.
f64k rawCodeDivisor(std::uint32_t leftJustified, std::uint32_t bytesPerSample, std::uint32_t resolution) noexcept;

// Codes from 32768 up are read at the alternate resolution: rewrites c0 and c1
// of coefficients (missing ones count as 0.0) into the upper segment and
// gives the lower one, the constant c0. An alternate resolution outside 1 to
// 15 has no mask and raises kInvalidArgument, as does a failed allocation
// kOutOfMemory; the coefficients are then left alone.
void splitAtMidscale(nArbo200::tVector<double>& coefficients, std::uint32_t alternateResolution, double lowerSegment[2],
                     nWenda100::tStatus2& status) noexcept;
inline constexpr double kMidscaleBreakpoints[2] = {0.0, 32768.0};

// Without coercion kInvalidAttributeValue (the value left alone); with it the
// low end when that lies above the value, else the high end (an unset end
// raises kOptionalValueNotSet and reads as 0.0).
void coerceToRangeEnd(const tRange& limits, std::uint32_t coerce, double& value, nWenda100::tStatus2& status) noexcept;

// y = gain x + offset, x first divided by the raw-code divisor when it is set;
// y outside limits goes through coerceToRangeEnd. A negative status returns
// x unchanged.
double scaleThroughLimits(double x, const f64k& rawDivisor, double gain, double offset, const tRange& limits,
                          std::uint32_t coerce, nWenda100::tStatus2& status) noexcept;
// The inverse: y is first held to limits, then x = (y - offset) / gain,
// multiplied by the raw-code divisor when it is set.
double unscaleThroughLimits(double y, const f64k& rawDivisor, double gain, double offset, const tRange& limits,
                            std::uint32_t coerce, nWenda100::tStatus2& status) noexcept;

}  // namespace nHoldex100
