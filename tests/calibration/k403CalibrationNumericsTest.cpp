/*
 * Checks the numeric core of the calibration: the cosine window, the windowed channel means, the
 * correction through measured and ideal tables, and the cubic fit. Small helpers build the inputs,
 * and the results are held against closed forms, algebraic properties or a second, plainly written
 * implementation. The routines under test take a tStatus2 that carries errors in as well as out,
 * so a test starts a fresh status once one has failed. Outputs are preset to sentinel values where
 * a test must show that nothing was written. Random inputs come from fixed seeds, so a failing
 * case repeats on the next run.
 */
#include "calibration/k403CalibrationNumerics.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <vector>

#include "boskuControl/control.h"
#include "fakeAIRuntimeManager.h"
#include "runtime/core/statusCodes.h"

namespace nHolvar100 {

namespace {

using nWenda100::tStatus2;
// The two cosine terms of the window 0.5 - 0.5 cos(2 pi k / n), which the tests below use as the
// closed form.
constexpr double kHann[2] = {0.5, 0.5};

// genCosWin multiplies the window into the data in place, so running it over ones leaves the bare
// factors. The status is checked with EXPECT because a gtest ASSERT cannot be used in a function
// that returns a value.
std::vector<double> hannFactors(std::uint32_t n) {
  std::vector<double> x(n, 1.0);
  tStatus2 status;
  genCosWin(x.data(), n, kHann, 2, 0, status);
  EXPECT_EQ(status.getCode(), 0);
  return x;
}

TEST(GenCosWin, SmallWindowsGiveTheHannFactors) {
  // With one sample only k = 0 exists, and its factor is 0.5 - 0.5 = 0.
  EXPECT_EQ(hannFactors(1), (std::vector<double>{0.0}));
  const std::vector<double> two = hannFactors(2);
  EXPECT_EQ(two[0], 0.0);
  EXPECT_NEAR(two[1], 1.0, 1e-15);
  const std::vector<double> four = hannFactors(4);
  // The period is n and not n - 1: for n = 4 the angles are 0, 90, 180 and 270 degrees, so the
  // last factor is 0.5 and the window does not return to 0 at its end.
  const double expected[] = {0.0, 0.5, 1.0, 0.5};
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(four[k], expected[k], 1e-7) << k;
}

TEST(GenCosWin, LengthZeroIsRefusedAndAnErrorStatusChangesNothing) {
  double x[2] = {3.0, 4.0};
  tStatus2 status;
  genCosWin(x, 0, kHann, 2, 0, status);
  EXPECT_EQ(status.getCode(), kWindowLengthZero);
  tStatus2 failed(-1);
  // The length is valid here, so the error already in the status is the one thing that can stop
  // the call. The checks after it cover the refused zero length as well, since both calls were
  // given the same array.
  genCosWin(x, 2, kHann, 2, 0, failed);
  EXPECT_EQ(x[0], 3.0);
  EXPECT_EQ(x[1], 4.0);
}

// The recurrence stays within single-precision rounding of the closed form,
// odd and even lengths alike, up to the longest acquisition.
TEST(GenCosWin, MatchesTheClosedFormForRandomLengths) {
  std::mt19937 random(26);
  std::uniform_int_distribution<std::uint32_t> length(1, 32767);
  // The fixed lengths cover the smallest odd windows and both parities at the upper end, which the
  // random draws might miss.
  std::vector<std::uint32_t> lengths = {3, 5, 29, 32766, 32767};
  for (int i = 0; i < 40; ++i) lengths.push_back(length(random));
  for (const std::uint32_t n : lengths) {
    const std::vector<double> x = hannFactors(n);
    double worst = 0.0;
    for (std::uint32_t k = 0; k < n; ++k) {
      // The product starts with a double, so k / n is never an integer division.
      const double exact = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * k / n);
      worst = std::max(worst, std::fabs(x[k] - exact));
    }
    EXPECT_LT(worst, 2e-6) << "n = " << n;
  }
}

// An acquisition of N samples of C channels, interleaved, by a formula.
template <class tSample, class tFormula>
std::vector<tSample> interleaved(std::uint32_t n, std::uint32_t channels, tFormula formula) {
  // The size is widened before the multiplication. Sample k of channel c lies at k * channels + c:
  // with 3 channels, sample 2 of channel 1 is element 7.
  std::vector<tSample> samples(std::size_t{n} * channels);
  for (std::uint32_t k = 0; k < n; ++k) {
    for (std::uint32_t c = 0; c < channels; ++c) samples[k * channels + c] = static_cast<tSample>(formula(c, k));
  }
  return samples;
}

TEST(ComputeWindowedMeans, ConstantChannelsGiveTheirValueForAnyLength) {
  // Lengths start at 2 because the factors then sum to n / 2 and the scale 2 / n brings a constant
  // back to itself. For n = 2 that is (0 + 1) * 2 / 2 = 1; a single sample would be weighted by 0
  // and lose its value.
  for (const std::uint32_t n : {2u, 3u, 50u, 1000u, 32767u}) {
    tFakeAIRuntimeManager ai;
    // The channels hold -1000, -100 and 800, distinct so that a mix-up between channels shows.
    ai.samples16 = interleaved<std::int16_t>(
        n, 3, [](std::uint32_t c, std::uint32_t) { return -1000 + 900 * static_cast<int>(c); });
    std::vector<std::int16_t> buffer(ai.samples16.size());
    double out[3] = {};
    tStatus2 status;
    computeWindowedMeans(ai, buffer.data(), n, 3, out, status);
    ASSERT_EQ(status.getCode(), 0);
    // The tolerance is relative to each value because the rounding of the window factors scales
    // with the samples they weight.
    EXPECT_NEAR(out[0], -1000.0, 1e-6 * 1000) << n;
    EXPECT_NEAR(out[1], -100.0, 1e-6 * 100) << n;
    EXPECT_NEAR(out[2], 800.0, 1e-6 * 800) << n;
    // The means routine reads and does nothing else to the runtime manager: configuring and
    // stopping are left to its caller.
    EXPECT_EQ(ai.calls, (std::vector<std::string>{"read"}));
  }
}

// The mean is linear in the samples: means of a x + b y are a mean(x) + b
// mean(y), with 32-bit samples reaching past 16 bits.
TEST(ComputeWindowedMeans, IsLinearInTheSamples) {
  constexpr std::uint32_t kN = 777;
  std::mt19937 random(403);
  // With codes up to 100000 in size, 3x - 2y stays within 500000, far inside 32 bits, so the
  // combination is exact and any difference comes from the means.
  std::uniform_int_distribution<std::int32_t> code(-100000, 100000);
  std::vector<std::int32_t> x(kN * 2);
  std::vector<std::int32_t> y(kN * 2);
  for (auto& v : x) v = code(random);
  for (auto& v : y) v = code(random);
  // The lambda returns void so that ASSERT can be used; a failure leaves the lambda but not the
  // test around it. Each call gets its own fake, so no state passes between the three runs.
  auto means = [&](const std::vector<std::int32_t>& samples, double(&out)[2]) {
    tFakeAIRuntimeManager ai;
    ai.sampleWidth = 4;
    ai.samples32 = samples;
    std::vector<std::int32_t> buffer(samples.size());
    tStatus2 status;
    computeWindowedMeans(ai, buffer.data(), kN, 2, out, status);
    ASSERT_EQ(status.getCode(), 0);
  };
  std::vector<std::int32_t> combined(kN * 2);
  for (std::size_t i = 0; i < combined.size(); ++i) combined[i] = 3 * x[i] - 2 * y[i];
  double mx[2];
  double my[2];
  double mc[2];
  means(x, mx);
  means(y, my);
  means(combined, mc);
  for (int c = 0; c < 2; ++c) EXPECT_NEAR(mc[c], 3 * mx[c] - 2 * my[c], 1e-6) << c;
}

// Channel 1 of an interleaved 16-bit buffer is weighted by the window: a
// spike at the edge counts nothing, one in the middle twice its share.
TEST(ComputeWindowedMeans, WeightsEachChannelsOwnSamplesByTheWindow) {
  tFakeAIRuntimeManager ai;
  // For n = 4 the factors are 0, 0.5, 1, 0.5. The spike of channel 0 at k = 0 vanishes, and that
  // of channel 1 at k = 2 gives 4000 * 1 * 2 / 4 = 2000, where a plain average would give 1000.
  ai.samples16 = interleaved<std::int16_t>(4, 2, [](std::uint32_t c, std::uint32_t k) {
    if (c == 0) return k == 0 ? 4000 : 0;
    return k == 2 ? 4000 : 0;
  });
  std::vector<std::int16_t> buffer(8);
  double out[2] = {};
  tStatus2 status;
  computeWindowedMeans(ai, buffer.data(), 4, 2, out, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_NEAR(out[0], 0.0, 1e-9);
  EXPECT_NEAR(out[1], 2000.0, 1e-3);
}

// Bit for bit what windowing each channel's own copy and summing it gives.
TEST(ComputeWindowedMeans, EqualsWindowingEachChannelsCopy) {
  constexpr std::uint32_t kN = 1001;
  constexpr std::uint32_t kC = 3;
  std::mt19937 random(7);
  std::uniform_int_distribution<std::int32_t> code(-8000000, 8000000);
  tFakeAIRuntimeManager ai;
  ai.sampleWidth = 4;
  ai.samples32.resize(kN * kC);
  for (auto& v : ai.samples32) v = code(random);
  std::vector<std::int32_t> buffer(ai.samples32.size());
  double out[kC] = {};
  tStatus2 status;
  computeWindowedMeans(ai, buffer.data(), kN, kC, out, status);
  ASSERT_EQ(status.getCode(), 0);
  for (std::uint32_t c = 0; c < kC; ++c) {
    std::vector<double> copy(kN);
    // The stride kC picks one channel out of the interleaved samples, starting at its own offset
    // c.
    for (std::uint32_t k = 0; k < kN; ++k) copy[k] = ai.samples32[c + k * kC];
    genCosWin(copy.data(), kN, kHann, 2, 0, status);
    double sum = 0.0;
    for (const double v : copy) sum += v;
    // The comparison is exact, so the sum must run in sample order and the scaling must keep this
    // order of operations: sum * (2.0 / kN) could round differently in the last bit.
    EXPECT_EQ(out[c], sum * 2.0 / kN) << c;
  }
}

TEST(ComputeWindowedMeans, FailuresLeaveTheOutputAlone) {
  std::vector<std::int16_t> buffer(8);
  {
    tFakeAIRuntimeManager ai;
    double out[2] = {7.0, 7.0};
    tStatus2 status;
    computeWindowedMeans(ai, buffer.data(), 0, 2, out, status);
    EXPECT_EQ(status.getCode(), kCalibrationValueInvalid);
    // The zero length is refused before the hardware is touched.
    EXPECT_TRUE(ai.calls.empty());
    EXPECT_EQ(out[0], 7.0);
  }
  {
    tFakeAIRuntimeManager ai;
    // An error from the read must come out with its own code and not be replaced by a calibration
    // code.
    ai.readFailure = -200697;
    double out[2] = {7.0, 7.0};
    tStatus2 status;
    computeWindowedMeans(ai, buffer.data(), 4, 2, out, status);
    EXPECT_EQ(status.getCode(), -200697);
    EXPECT_EQ(out[1], 7.0);
  }
  for (const std::uint64_t allocation : {1u, 2u}) {
    tFakeAIRuntimeManager ai;
    ai.samples16.assign(8, 1);
    double out[2] = {7.0, 7.0};
    tStatus2 status;
    // The failure is armed after the buffers exist and disarmed with 0 right after the call, so it
    // falls inside computeWindowedMeans.
    boskuControl::failAllocationAt(allocation);
    computeWindowedMeans(ai, buffer.data(), 4, 2, out, status);
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status.getCode(), kOutOfMemory) << allocation;
    EXPECT_EQ(out[0], 7.0);
    // The accumulators fail before the read, the work array after it.
    EXPECT_EQ(ai.calls.size(), allocation - 1);
  }
}

// measured 0, 1, ... 28 scaled and shifted; ideal a steeper line.
std::vector<tSweepTable> tables(double scale, double shift) {
  tSweepTable table;
  // The points grow with the square of k, so their spacing is uneven and a bracket cannot be found
  // from a constant step. With scale 1 and shift -10 they run from -10 at k = 0 to 18 at k = 28.
  for (std::uint32_t k = 0; k < kSweepPointCount; ++k) table[k] = shift + scale * k * k / 28.0;
  return {table};
}

TEST(CorrectThroughSweepTable, IsExactAtTablePointsAndHasSlopeOneOutside) {
  const std::vector<tSweepTable> measured = tables(1.0, -10.0);
  const std::vector<tSweepTable> ideal = tables(1.5, -12.0);
  const std::uint32_t channel0[] = {0};
  struct tCase {
    double value;
    double expected;
  };
  // Outside the table the distance from the nearest end is kept: 21 is 3 above the measured end
  // 18, and the ideal end is 1.5 * 28 - 12 = 30, so it becomes 33. The last case checks the linear
  // interpolation: halfway between two measured points gives halfway between the ideal ones.
  const tCase cases[] = {
      {measured[0][0], ideal[0][0]},
      {measured[0][28], ideal[0][28]},
      {measured[0][13], ideal[0][13]},
      {measured[0][0] - 2.0, ideal[0][0] - 2.0},
      {measured[0][28] + 3.0, ideal[0][28] + 3.0},
      {(measured[0][5] + measured[0][6]) / 2, (ideal[0][5] + ideal[0][6]) / 2},
  };
  for (const tCase& c : cases) {
    double value = c.value;
    tStatus2 status;
    correctThroughSweepTable(&value, channel0, measured, ideal, 29, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_NEAR(value, c.expected, 1e-12) << c.value;
  }
}

TEST(CorrectThroughSweepTable, IsMonotoneOnAscendingTables) {
  std::mt19937 random(29);
  std::uniform_real_distribution<double> step(0.01, 2.0);
  tSweepTable measured;
  tSweepTable ideal;
  double m = -20.0;
  double b = -15.0;
  for (std::uint32_t k = 0; k < kSweepPointCount; ++k) {
    // Steps are at least 0.01, so both tables rise strictly, yet their slopes differ from segment
    // to segment.
    measured[k] = m += step(random);
    ideal[k] = b += step(random);
  }
  const std::uint32_t channel0[] = {0};
  double previous = -std::numeric_limits<double>::infinity();
  // The scan begins and ends 5 beyond the table, so it also crosses both joins between the
  // interpolated part and the slope-one parts, where a jump down would be most likely.
  for (double v = measured[0] - 5.0; v < measured[28] + 5.0; v += 0.01) {
    double corrected = v;
    tStatus2 status;
    correctThroughSweepTable(&corrected, channel0, {&measured, 1}, {&ideal, 1}, 29, status);
    ASSERT_EQ(status.getCode(), 0);
    ASSERT_GE(corrected, previous) << v;
    previous = corrected;
  }
}

// Each value goes through its own channel's tables; a value no rule fits
// stops there and leaves the later channels as they were.
TEST(CorrectThroughSweepTable, UsesEachChannelsTablesAndStopsAtAValueNoRuleFits) {
  std::vector<tSweepTable> measured = tables(1.0, 0.0);
  measured.push_back(tables(1.0, 100.0)[0]);
  std::vector<tSweepTable> ideal = tables(1.0, 1.0);
  ideal.push_back(tables(1.0, 200.0)[0]);
  // The list is reversed so that position and channel number differ. Value 0 belongs to channel 1,
  // where 100 maps to 200; taken by position it would meet table 0, lie 72 above its end and give
  // 101.
  const std::uint32_t both[] = {1, 0};
  double values[] = {100.0, 0.0};
  tStatus2 status;
  correctThroughSweepTable(values, both, measured, ideal, 29, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_DOUBLE_EQ(values[0], 200.0);
  EXPECT_DOUBLE_EQ(values[1], 1.0);

  // A NaN compares false with everything, so neither the outside rules nor any bracket accepts it.
  // The 5.0 behind it would have become 6.0 on channel 0 had the loop gone on.
  double withNaN[] = {std::nan(""), 5.0};
  correctThroughSweepTable(withNaN, both, measured, ideal, 29, status);
  EXPECT_EQ(status.getCode(), kCalibrationValueInvalid);
  EXPECT_EQ(withNaN[1], 5.0);

  // A value inside the table always has a bracket unless the table holds a
  // NaN there.
  measured[0][10] = std::nan("");
  // Points 9 and 11 are finite, about 2.89 and 4.32, and the value lies between them. Both
  // segments that could hold it end at the NaN of point 10, so the search finds none.
  double inTheDip[] = {(measured[0][9] + measured[0][11]) / 2};
  const std::uint32_t first[] = {0};
  tStatus2 dip;
  correctThroughSweepTable(inTheDip, first, measured, ideal, 29, dip);
  EXPECT_EQ(dip.getCode(), kCalibrationValueInvalid);

  // There are two tables, so channel 2 is the first index past the end; it must be refused before
  // a table is read.
  const std::uint32_t beyond[] = {2};
  tStatus2 missing;
  correctThroughSweepTable(values, beyond, measured, ideal, 29, missing);
  EXPECT_EQ(missing.getCode(), kCalibrationValueInvalid);
}

tSweepTable sweepPoints(double from, double to) {
  tSweepTable m;
  // Dividing by 28 puts index 0 on from and index 28 on to, with even steps between.
  for (std::uint32_t i = 0; i < kSweepPointCount; ++i) m[i] = from + (to - from) * i / 28.0;
  return m;
}

tCubicFit fit(const tSweepTable& measured, const tSweepTable& ideal, tStatus2& status) {
  // The 9.0 values are sentinels: coefficients still at 9.0 after the call show that the fit wrote
  // nothing.
  tCubicFit c = {9.0, 9.0, 9.0, 9.0};
  fitCubicLeastSquares(measured, ideal, 7, c, 1, status);
  return c;
}

TEST(FitCubicLeastSquares, RecoversALineAndACubic) {
  const tSweepTable m = sweepPoints(-30000.0, 31000.0);
  tSweepTable line;
  tSweepTable cubic;
  const tCubicFit truth = {0.25, 3.0e-4, -2.0e-10, 4.0e-15};
  for (std::uint32_t i = 0; i < kSweepPointCount; ++i) {
    line[i] = 1.0 + 2.0 * m[i];
    cubic[i] = truth[0] + truth[1] * m[i] + truth[2] * m[i] * m[i] + truth[3] * m[i] * m[i] * m[i];
  }
  tStatus2 status;
  const tCubicFit l = fit(m, line, status);
  // The tolerances shrink with the power because m grows: at m = 31000 an error of 1e-20 in the
  // cubic term moves the curve by about 3e-7.
  EXPECT_NEAR(l[0], 1.0, 1e-9);
  EXPECT_NEAR(l[1], 2.0, 1e-12);
  EXPECT_NEAR(l[2], 0.0, 1e-16);
  EXPECT_NEAR(l[3], 0.0, 1e-20);
  const tCubicFit c = fit(m, cubic, status);
  // The true coefficients run from 0.25 down to 4e-15, so the error is judged relative to each.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_NEAR(c[k], truth[k], std::fabs(truth[k]) * 1e-7) << k;
  EXPECT_EQ(status.getCode(), 0);
}

// On noisy data the least-squares residual is orthogonal to every design
// column, checked in long double.
TEST(FitCubicLeastSquares, LeavesResidualsOrthogonalToTheDesignColumns) {
  std::mt19937 random(7118);
  std::normal_distribution<double> noise(0.0, 0.01);
  for (int trial = 0; trial < 20; ++trial) {
    const tSweepTable m = sweepPoints(-1.0 - trial * 0.1, 1.5 + trial * 0.2);
    tSweepTable y;
    for (std::uint32_t i = 0; i < kSweepPointCount; ++i) y[i] = std::sin(m[i]) + noise(random);
    tStatus2 status;
    const tCubicFit c = fit(m, y, status);
    ASSERT_EQ(status.getCode(), 0);
    for (int column = 0; column < 4; ++column) {
      long double product = 0.0L;
      long double scale = 0.0L;
      for (std::uint32_t i = 0; i < kSweepPointCount; ++i) {
        const long double x = m[i];
        // Since x is long double, the whole polynomial is evaluated in that type. At a
        // least-squares minimum the sum of m^column times the residual is zero for each of the
        // four columns.
        const long double residual = y[i] - (c[0] + x * (c[1] + x * (c[2] + x * c[3])));
        const long double design = std::pow(x, column);
        product += design * residual;
        // The sum of absolute terms gives the size that would cancel, so the bound holds for
        // narrow and wide intervals alike.
        scale += std::fabs(design * y[i]);
      }
      EXPECT_LT(std::fabs(product), 1e-12L * scale) << trial << " " << column;
    }
  }
}

TEST(FitCubicLeastSquares, ASingularFitGoesUnreportedWithNonFiniteCoefficients) {
  tSweepTable flat;
  flat.fill(0.0);
  tStatus2 status;
  // With measured points of 0 the columns m, m^2 and m^3 are zero, so solving divides by a zero
  // diagonal. The status stays 0: a caller has to test the coefficients themselves for being
  // finite.
  const tCubicFit c = fit(flat, sweepPoints(0.0, 1.0), status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_FALSE(std::isfinite(c[3]) && std::isfinite(c[2]) && std::isfinite(c[1]) && std::isfinite(c[0]));
}

// The rotations column by column, row by row, written plainly: the fit may
// schedule them differently but must give the same bits.
tCubicFit referenceFit(const tSweepTable& measured, const tSweepTable& ideal) {
  double a[kSweepPointCount][4];
  double b[kSweepPointCount];
  for (std::uint32_t i = 0; i < kSweepPointCount; ++i) {
    const double m = measured[i];
    a[i][0] = 1.0;
    a[i][1] = m;
    a[i][2] = m * m;
    a[i][3] = m * m * m;
    b[i] = ideal[i];
  }
  for (std::uint32_t j = 0; j < 4; ++j) {
    for (std::uint32_t i = j + 1; i < kSweepPointCount; ++i) {
      // An entry that is already zero, of either sign, needs no rotation. Skipping it also keeps
      // larger above zero, so the ratio is never 0 / 0.
      if (a[i][j] == 0.0) continue;
      const double x = std::fabs(a[j][j]);
      const double y = std::fabs(a[i][j]);
      const double larger = x > y ? x : y;
      const double ratio = (x > y ? y : x) / larger;
      // Taking out the larger magnitude keeps the squares from overflowing. For 3 and 4 the ratio
      // is 0.75, the root 1.25 and r = 5. Another way to get the hypotenuse could differ in the
      // last bit and break the comparison.
      const double r = larger * std::sqrt(1.0 + ratio * ratio);
      const double c = a[j][j] / r;
      const double s = a[i][j] / r;
      a[j][j] = r;
      a[i][j] = 0.0;
      for (std::uint32_t k = j + 1; k < 4; ++k) {
        // The old upper entry is saved because the next line overwrites it while the lower row
        // still needs it.
        const double top = a[j][k];
        a[j][k] = c * top + s * a[i][k];
        a[i][k] = c * a[i][k] - s * top;
      }
      const double top = b[j];
      b[j] = c * top + s * b[i];
      b[i] = c * b[i] - s * top;
    }
  }
  tCubicFit solved{};
  // The test decrements after comparing, so the unsigned index runs 3, 2, 1, 0 and stops without a
  // wrapped value being used. A zero on the diagonal is not caught and yields an infinity or NaN.
  for (std::uint32_t j = 4; j-- > 0;) {
    double sum = b[j];
    for (std::uint32_t k = j + 1; k < 4; ++k) sum -= a[j][k] * solved[k];
    solved[j] = sum / a[j][j];
  }
  return solved;
}

// Random sweeps of many scales, with exact zeros (skipped rotations, a zero
// diagonal), repeated points and constant tables (singular fits, NaN and
// infinities), and magnitudes whose cubes overflow.
TEST(FitCubicLeastSquares, GivesTheBitsOfThePlainRotationOrder) {
  std::mt19937_64 random(26118);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  std::uniform_int_distribution<int> pick(0, 9);
  // At 1e-120 the cubes fall below the smallest double and become 0, at 1e110 the cubes overflow,
  // and at 1e200 the squares already do.
  const double scales[] = {1e-120, 1e-3, 1.0, 3e4, 1e110, 1e200};
  std::uint32_t checked = 0;
  for (int trial = 0; trial < 3000; ++trial) {
    const double scale = scales[trial % 6];
    tSweepTable m;
    tSweepTable y;
    const int kind = pick(random);
    for (std::uint32_t i = 0; i < kSweepPointCount; ++i) {
      m[i] = scale * unit(random);
      y[i] = unit(random) * (trial % 2 == 0 ? 1.0 : scale);
      if (kind == 1 && pick(random) < 3) m[i] = 0.0;
      // A negative zero equals zero in the skip test but has other bits, so it shows whether the
      // fit treats the sign alike.
      if (kind == 2 && pick(random) < 3) m[i] = -0.0;
      if (kind == 3 && pick(random) < 3) y[i] = 0.0;
      // Three distinct points cannot fix the four coefficients of a cubic, so this fit is
      // singular.
      if (kind == 4) m[i] = (i % 3) * scale;
    }
    if (kind == 5) m.fill(scale);
    if (kind == 6) m.fill(0.0);
    if (kind == 7) m[static_cast<std::uint32_t>(pick(random))] = 0.0;
    if (kind == 8) m[1] = m[2] = m[3] = 0.0;
    tStatus2 status;
    const tCubicFit got = fit(m, y, status);
    ASSERT_EQ(status.getCode(), 0);
    const tCubicFit expected = referenceFit(m, y);
    for (std::size_t k = 0; k < 4; ++k) {
      // Bits are compared because NaN is unequal to itself and 0.0 equals -0.0; with a plain
      // comparison the first would always fail and the second would hide a difference.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(got[k]), std::bit_cast<std::uint64_t>(expected[k]))
          << trial << " " << k << " " << got[k] << " " << expected[k];
    }
    // Counts the trials whose cubic coefficient is not finite, so the bound after the loop proves
    // that the degenerate inputs were reached.
    if (!std::isfinite(expected[3])) ++checked;
  }
  // The singular and overflowing kinds did come out non-finite.
  EXPECT_GT(checked, 300u);
}

TEST(FitCubicLeastSquares, AllocationFailuresAndErrorsWriteNothing) {
  const tSweepTable m = sweepPoints(0.0, 1.0);
  for (const std::uint64_t allocation : {1u, 2u}) {
    tStatus2 status;
    boskuControl::failAllocationAt(allocation);
    // Comparing the live count across the call shows that whatever was obtained before the failing
    // allocation is released again.
    const std::int64_t live = boskuControl::liveAllocations();
    const tCubicFit c = fit(m, m, status);
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status.getCode(), kOutOfMemory);
    EXPECT_EQ(c[0], 9.0);
    EXPECT_EQ(boskuControl::liveAllocations(), live);
  }
  tStatus2 failed(-5);
  EXPECT_EQ(fit(m, m, failed)[1], 9.0);
}

}  // namespace

}  // namespace nHolvar100
