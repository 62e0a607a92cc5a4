#pragma once
// The K403 self-calibration's numerics: the cosine window, the windowed mean of an interleaved acquisition,
// the correction through a 29-point sweep table and the cubic least-squares fit by Givens rotations.

#include <array>
#include <cstdint>
#include <span>

#include "calibration/aiRuntimeManager.h"
#include "nWenda100/status.h"

namespace nHolvar100 {

inline constexpr std::int32_t kCalibrationValueInvalid = -200157;
inline constexpr std::int32_t kWindowLengthZero = -224627;

inline constexpr std::uint32_t kSweepPointCount = 29;
inline constexpr std::uint32_t kCubicCoefficientCount = 4;

// One channel's sweep: the windowed means of the 29 steps (ascending) and
// the straight-line values the sweep gives the same steps.
using tSweepTable = std::array<double, kSweepPointCount>;
// {c0, c1, c2, c3}: ideal = c0 + c1 m + c2 m^2 + c3 m^3.
using tCubicFit = std::array<double, kCubicCoefficientCount>;

// Multiplies x[0..n) in place by a0 - a1 cos(2 pi k / n) (the periodic
// form), by a rotation recurrence; termCount and flag are not used.
void genCosWin(double* x, std::uint32_t n, const double (&coefficients)[2], std::uint32_t termCount, std::uint32_t flag,
               nWenda100::tStatus2& status);

// Reads the acquisition (N samples of C channels, interleaved) into samples
// through aiRuntime, then out[c] = the Hann-weighted mean of channel c in raw
// code units. samples holds at least N x C elements.
void computeWindowedMeans(iAIRuntimeManager& aiRuntime, std::int16_t* samples, std::uint32_t samplesPerChannel,
                          std::uint32_t channelCount, double* out, nWenda100::tStatus2& status);
void computeWindowedMeans(iAIRuntimeManager& aiRuntime, std::int32_t* samples, std::uint32_t samplesPerChannel,
                          std::uint32_t channelCount, double* out, nWenda100::tStatus2& status);

// values[i] belongs to channels[i], whose tables are measured[channels[i]]
// and ideal[channels[i]]; each is replaced by its corrected value, piecewise
// linear inside the table and with slope 1 outside. The point count is 29
// whatever is passed.
void correctThroughSweepTable(double* values, std::span<const std::uint32_t> channels,
                              std::span<const tSweepTable> measured, std::span<const tSweepTable> ideal,
                              std::uint32_t pointCount, nWenda100::tStatus2& status);

// ideal ~ cubic(measured) over the 29 points; point count and degree are
// 29 and 3 whatever is passed. A singular fit is not reported: its
// coefficients come out infinite or NaN.
void fitCubicLeastSquares(const tSweepTable& measured, const tSweepTable& ideal, std::uint32_t pointCount,
                          tCubicFit& coefficients, std::uint32_t degree, nWenda100::tStatus2& status);

}  // namespace nHolvar100
