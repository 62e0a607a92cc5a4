#include "calibration/k403CalibrationNumerics.h"

#include <cmath>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bosku/allocator.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

namespace {

constexpr char kSource[] = "tK403SWCalibrationLib";
using nWenda100::tStatus2;

void raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line);
}

struct tPlatformFree {
  void operator()(void* block) const noexcept { bskFree(block); }
};
template <class T>
using tPlatformArray = std::unique_ptr<T[], tPlatformFree>;

template <class T>
tPlatformArray<T> allocateArray(std::size_t count, tStatus2& status, std::uint32_t line) {
  // At least one element, so an empty array is not taken for a failure.
  tPlatformArray<T> array(static_cast<T*>(bskAllocate((count > 0 ? count : 1) * sizeof(T))));
  if (array == nullptr) raise(status, kOutOfMemory, line);
  return array;
}

template <class tSample>
void windowedMeans(iAIRuntimeManager& aiRuntime, tSample* samples, std::uint32_t samplesPerChannel,
                   std::uint32_t channelCount, double* out, tStatus2& status) {
  if (status.isFatal()) return;
  if (samplesPerChannel == 0) {
    raise(status, kCalibrationValueInvalid, __LINE__);
    return;
  }
  const auto sums = allocateArray<double>(channelCount, status, __LINE__);
  if (status.isFatal()) return;
  for (std::uint32_t c = 0; c < channelCount; ++c) sums[c] = 0.0;
  aiRuntime.read(samples, status);
  if (status.isFatal()) return;
  const auto work = allocateArray<double>(samplesPerChannel, status, __LINE__);
  if (status.isFatal()) return;
  // The window applied to ones is the factors themselves, the same for every
  // channel: each channel's sum of sample x factor, in sample order, is then
  // exactly the sum of its windowed copy, in one pass and without a copy.
  static constexpr double kHann[2] = {0.5, 0.5};
  for (std::uint32_t k = 0; k < samplesPerChannel; ++k) work[k] = 1.0;
  genCosWin(work.get(), samplesPerChannel, kHann, 2, 0, status);
  for (std::uint32_t c = 0; c < channelCount; ++c) {
    const tSample* sample = samples + c;
    double sum = 0.0;
    for (std::uint32_t k = 0; k < samplesPerChannel; ++k, sample += channelCount)
      sum += static_cast<double>(*sample) * work[k];
    sums[c] = sum;
  }
  // The factor 2 undoes the window's own mean of 0.5.
  for (std::uint32_t c = 0; c < channelCount; ++c) out[c] = sums[c] * 2.0 / samplesPerChannel;
}

// NaN and a table that does not ascend around v fit no rule.
bool correctValue(double& v, const tSweepTable& a, const tSweepTable& b) {
  constexpr std::uint32_t kLast = kSweepPointCount - 1;
  if (v < a[0]) {
    v = b[0] - a[0] + v;
    return true;
  }
  for (std::uint32_t k = 0; k < kLast; ++k) {
    if (a[k] <= v && v < a[k + 1]) {
      v = ((v - a[k]) * b[k + 1] + (a[k + 1] - v) * b[k]) / (a[k + 1] - a[k]);
      return true;
    }
  }
  if (v >= a[kLast]) {
    v = b[kLast] - a[kLast] + v;
    return true;
  }
  return false;
}

// sqrt(x^2 + y^2) without overflow; y is not zero.
double hypotenuse(double x, double y) {
  const double ax = std::fabs(x);
  const double ay = std::fabs(y);
  const double larger = ax > ay ? ax : ay;
  const double ratio = (ax > ay ? ay : ax) / larger;
  return larger * std::sqrt(1.0 + ratio * ratio);
}

// Rotates `row` (entries j..3 and its right-hand side) into R's row j,
// zeroing row[j]; an entry already zero needs no rotation.
template <std::uint32_t j>
void rotateInto(double* rTop, double& rhsTop, double* row, double& rhsRow) {
  if (row[j] == 0.0) return;
  const double r = hypotenuse(rTop[j], row[j]);
#if defined(__SSE2__)
  // The divider bounds the fit: both quotients by r in one packed division,
  // each lane rounded as its scalar division would be.
  const __m128d cs = _mm_div_pd(_mm_set_pd(row[j], rTop[j]), _mm_set1_pd(r));
  const double c = _mm_cvtsd_f64(cs);
  const double s = _mm_cvtsd_f64(_mm_unpackhi_pd(cs, cs));
#else
  const double c = rTop[j] / r;
  const double s = row[j] / r;
#endif
  rTop[j] = r;
  row[j] = 0.0;
  for (std::uint32_t k = j + 1; k < kCubicCoefficientCount; ++k) {
    const double top = rTop[k];
    rTop[k] = c * top + s * row[k];
    row[k] = c * row[k] - s * top;
  }
  const double top = rhsTop;
  rhsTop = c * top + s * rhsRow;
  rhsRow = c * rhsRow - s * top;
}

void rotateInto(std::uint32_t j, double* rTop, double& rhsTop, double* row, double& rhsRow) {
  switch (j) {
    case 0:
      return rotateInto<0>(rTop, rhsTop, row, rhsRow);
    case 1:
      return rotateInto<1>(rTop, rhsTop, row, rhsRow);
    case 2:
      return rotateInto<2>(rTop, rhsTop, row, rhsRow);
    default:
      return rotateInto<3>(rTop, rhsTop, row, rhsRow);
  }
}

// The design matrix [1, m, m^2, m^3] of the measured points, row by row,
// and the ideal values as the right-hand side.
void fillDesign(const tSweepTable& measured, const tSweepTable& ideal, double* design, double* rhs) {
  for (std::uint32_t i = 0; i < kSweepPointCount; ++i) {
    const double m = measured[i];
    double* row = design + i * kCubicCoefficientCount;
    row[0] = 1.0;
    row[1] = m;
    row[2] = m * m;
    row[3] = m * m * m;
    rhs[i] = ideal[i];
  }
}

// The coefficients from R, the upper triangle in the first four rows.
tCubicFit backSubstitute(const double* design, const double* rhs) {
  tCubicFit solved{};
  for (std::uint32_t j = kCubicCoefficientCount; j-- > 0;) {
    double sum = rhs[j];
    for (std::uint32_t k = j + 1; k < kCubicCoefficientCount; ++k)
      sum -= design[j * kCubicCoefficientCount + k] * solved[k];
    solved[j] = sum / design[j * kCubicCoefficientCount + j];
  }
  return solved;
}

}  // namespace

void genCosWin(double* x, std::uint32_t n, const double (&coefficients)[2], std::uint32_t termCount, std::uint32_t flag,
               tStatus2& status) {
  (void)termCount;
  (void)flag;
  if (status.isFatal()) return;
  if (n == 0) {
    raise(status, kWindowLengthZero, __LINE__);
    return;
  }
  const double d0 = coefficients[0];
  const double d1 = -coefficients[1];
  const double halfSine = std::sin(3.1415927f / static_cast<float>(n));
  const double alpha = 2.0 * halfSine * halfSine;
  const double beta = std::sin(static_cast<double>(6.2831855f) / n);
  x[0] *= d0 + d1;
  double c = d1;
  double s = 0.0;
  for (std::uint32_t k = 1; k <= (n - 1) / 2; ++k) {
    const double t = c;
    c -= t * alpha + s * beta;
    s -= s * alpha - t * beta;
    x[k] *= d0 + c;
    x[n - k] *= d0 + c;
  }
  if (n % 2 == 0) {
    c -= c * alpha + s * beta;
    x[n / 2] *= d0 + c;
  }
}

void computeWindowedMeans(iAIRuntimeManager& aiRuntime, std::int16_t* samples, std::uint32_t samplesPerChannel,
                          std::uint32_t channelCount, double* out, tStatus2& status) {
  windowedMeans(aiRuntime, samples, samplesPerChannel, channelCount, out, status);
}

void computeWindowedMeans(iAIRuntimeManager& aiRuntime, std::int32_t* samples, std::uint32_t samplesPerChannel,
                          std::uint32_t channelCount, double* out, tStatus2& status) {
  windowedMeans(aiRuntime, samples, samplesPerChannel, channelCount, out, status);
}

void correctThroughSweepTable(double* values, std::span<const std::uint32_t> channels,
                              std::span<const tSweepTable> measured, std::span<const tSweepTable> ideal,
                              std::uint32_t pointCount, tStatus2& status) {
  (void)pointCount;
  if (status.isFatal()) return;
  for (std::size_t i = 0; i < channels.size(); ++i) {
    const std::uint32_t channel = channels[i];
    if (channel >= measured.size() || channel >= ideal.size() ||
        !correctValue(values[i], measured[channel], ideal[channel])) {
      raise(status, kCalibrationValueInvalid, __LINE__);
      return;
    }
  }
}

void fitCubicLeastSquares(const tSweepTable& measured, const tSweepTable& ideal, std::uint32_t pointCount,
                          tCubicFit& coefficients, std::uint32_t degree, tStatus2& status) {
  (void)pointCount;
  (void)degree;
  if (status.isFatal()) return;
  constexpr std::uint32_t kRows = kSweepPointCount;
  constexpr std::uint32_t kColumns = kCubicCoefficientCount;
  const auto design = allocateArray<double>(kRows * kColumns, status, __LINE__);
  const auto rhs = allocateArray<double>(kRows, status, __LINE__);
  if (status.isFatal()) return;
  auto at = [&](std::uint32_t row, std::uint32_t column) -> double& { return design[row * kColumns + column]; };
  fillDesign(measured, ideal, &design[0], &rhs[0]);
  // Column j rotates row i at step i + j. Each column's chain through its
  // diagonal is serial and slow (a division, a square root), but column j + 1
  // needs row i only once column j is done with it, so the four chains run
  // overlapped while every element still sees the same rotations in the same
  // order as column by column.
  constexpr std::uint32_t kSteadyFrom = 2 * kColumns - 1;  // column 3 starts on row 4
  constexpr std::uint32_t kLastStep = kRows + kColumns - 2;
  auto row = [&](std::uint32_t i) { return &design[i * kColumns]; };
  auto step = [&](std::uint32_t t) {
    for (std::uint32_t j = 0; j < kColumns; ++j) {
      const std::uint32_t i = t - j;
      if (t >= j && i > j && i < kRows) rotateInto(j, row(j), rhs[j], row(i), rhs[i]);
    }
  };
  for (std::uint32_t t = 1; t < kSteadyFrom; ++t) step(t);
  // In the steady part every column is busy on a row below R, so R and the
  // top of the right-hand side can stay in registers.
  double r[kColumns][kColumns];
  double top[kColumns];
  for (std::uint32_t i = 0; i < kColumns; ++i) {
    for (std::uint32_t k = 0; k < kColumns; ++k) r[i][k] = at(i, k);
    top[i] = rhs[i];
  }
  for (std::uint32_t t = kSteadyFrom; t < kRows; ++t) {
    rotateInto<0>(r[0], top[0], row(t), rhs[t]);
    rotateInto<1>(r[1], top[1], row(t - 1), rhs[t - 1]);
    rotateInto<2>(r[2], top[2], row(t - 2), rhs[t - 2]);
    rotateInto<3>(r[3], top[3], row(t - 3), rhs[t - 3]);
  }
  for (std::uint32_t i = 0; i < kColumns; ++i) {
    for (std::uint32_t k = 0; k < kColumns; ++k) at(i, k) = r[i][k];
    rhs[i] = top[i];
  }
  for (std::uint32_t t = kRows; t <= kLastStep; ++t) step(t);
  coefficients = backSubstitute(&design[0], &rhs[0]);
}

}  // namespace nHolvar100
