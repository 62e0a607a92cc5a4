// The K403 calibration numerics against their plain floors: the windowed
// mean of a 32767-sample acquisition (1 and 4 channels, 16 and 32 bits)
// against a plain strided sum of the same buffer, the task manager's
// channel average against a plain loop, and the Givens cubic fit against
// building and solving the 4x4 normal equations.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "calibration/bufferManagedAIRuntimeManager.h"
#include "calibration/k403CalibrationNumerics.h"

namespace {

using nHolvar100::tCubicFit;
using nHolvar100::tSweepTable;

constexpr std::uint32_t kSamples = 32767;

// The acquisition is already in the buffer: read hands back the count only.
class tReadyRuntime final : public nHolvar100::iAIRuntimeManager {
 public:
  iAIRuntimeManager* castTo(nHolvar100::tAIRuntimeManagerClass) noexcept override { return this; }
  const iAIRuntimeManager* castTo(nHolvar100::tAIRuntimeManagerClass) const noexcept override { return this; }
  void slot3(nWenda100::tStatus2&) override {}
  void configure(std::uint32_t, std::uint32_t, const nHolvar100::tPhysicalInterval&, std::uint64_t, std::uint32_t,
                 std::uint32_t, std::span<const std::uint32_t>, std::uint32_t, nWenda100::tStatus2&) override {}
  void configureAndStart(std::uint32_t, std::uint32_t, const nHolvar100::tPhysicalInterval&, std::uint64_t,
                         std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, nWenda100::tStatus2&) override {}
  std::uint32_t read(void*, nWenda100::tStatus2&) override { return kSamples; }
  void readScaled(double*, nWenda100::tStatus2&) override {}
  void stop(nWenda100::tStatus2&) override {}
  void setSampleWidth(std::uint32_t, nWenda100::tStatus2&) override {}
  std::uint32_t getSampleWidth(nWenda100::tStatus2&) override { return 2; }
  void getBuffer(void*&, nWenda100::tStatus2&) override {}
  void slot12(nWenda100::tStatus2&) override {}
};

template <class tSample>
std::vector<tSample> acquisition(std::uint32_t channels) {
  std::vector<tSample> samples(std::size_t{kSamples} * channels);
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<tSample>((i * 7919) % 30011) - 15000;
  return samples;
}

template <class tSample>
void BM_WindowedMeans(benchmark::State& state) {
  const auto channels = static_cast<std::uint32_t>(state.range(0));
  std::vector<tSample> samples = acquisition<tSample>(channels);
  std::vector<double> out(channels);
  tReadyRuntime runtime;
  for (auto _ : state) {
    nWenda100::tStatus2 status;
    nHolvar100::computeWindowedMeans(runtime, samples.data(), kSamples, channels, out.data(), status);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

template <class tSample>
void BM_PlainStridedSum(benchmark::State& state) {
  const auto channels = static_cast<std::uint32_t>(state.range(0));
  std::vector<tSample> samples = acquisition<tSample>(channels);
  std::vector<double> out(channels);
  for (auto _ : state) {
    for (std::uint32_t c = 0; c < channels; ++c) {
      double sum = 0.0;
      for (std::uint32_t k = 0; k < kSamples; ++k) sum += samples[c + std::size_t{k} * channels];
      out[c] = sum / kSamples;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_WindowedMeans<std::int16_t>)->Arg(1)->Arg(4);
BENCHMARK(BM_PlainStridedSum<std::int16_t>)->Arg(1)->Arg(4);
BENCHMARK(BM_WindowedMeans<std::int32_t>)->Arg(1)->Arg(4);
BENCHMARK(BM_PlainStridedSum<std::int32_t>)->Arg(1)->Arg(4);

void BM_AverageChannel(benchmark::State& state) {
  const auto channels = static_cast<std::uint32_t>(state.range(0));
  std::vector<std::int16_t> samples = acquisition<std::int16_t>(channels);
  for (auto _ : state) {
    double sum = 0.0;
    for (std::uint32_t c = 0; c < channels; ++c)
      sum += nHolvar100::tBufferManagedAIRuntimeManager::averageChannel(samples.data(), kSamples, channels, c);
    benchmark::DoNotOptimize(sum);
  }
}

void BM_PlainAverageLoop(benchmark::State& state) {
  const auto channels = static_cast<std::uint32_t>(state.range(0));
  std::vector<std::int16_t> samples = acquisition<std::int16_t>(channels);
  for (auto _ : state) {
    double sum = 0.0;
    for (std::uint32_t c = 0; c < channels; ++c) {
      double channelSum = 0.0;
      for (std::uint32_t k = 0; k < kSamples; ++k) channelSum += samples[c + std::size_t{k} * channels];
      sum += channelSum / kSamples;
    }
    benchmark::DoNotOptimize(sum);
  }
}

BENCHMARK(BM_AverageChannel)->Arg(1)->Arg(4);
BENCHMARK(BM_PlainAverageLoop)->Arg(1)->Arg(4);

struct tSweep {
  tSweep() {
    for (std::uint32_t i = 0; i < nHolvar100::kSweepPointCount; ++i) {
      measured[i] = -30000.0 + 2100.0 * i;
      ideal[i] = 0.5 + 3.1e-4 * measured[i] + 1e-12 * measured[i] * measured[i];
    }
  }
  tSweepTable measured;
  tSweepTable ideal;
};

void BM_FitCubicLeastSquares(benchmark::State& state) {
  tSweep sweep;
  tCubicFit fit{};
  for (auto _ : state) {
    benchmark::DoNotOptimize(sweep.measured.data());
    benchmark::DoNotOptimize(sweep.ideal.data());
    nWenda100::tStatus2 status;
    nHolvar100::fitCubicLeastSquares(sweep.measured, sweep.ideal, 29, fit, 3, status);
    benchmark::DoNotOptimize(fit.data());
    benchmark::ClobberMemory();
  }
}

// Normal equations A^T A c = A^T y, solved by Gaussian elimination with
// partial pivoting: the floor a fit can be compared with.
void BM_NormalEquationsSolve(benchmark::State& state) {
  tSweep sweep;
  tCubicFit fit{};
  for (auto _ : state) {
    // The points may change between passes, as the fit's may.
    benchmark::DoNotOptimize(sweep.measured.data());
    benchmark::DoNotOptimize(sweep.ideal.data());
    double n[4][5] = {};
    for (std::uint32_t i = 0; i < nHolvar100::kSweepPointCount; ++i) {
      const double m = sweep.measured[i];
      const double powers[4] = {1.0, m, m * m, m * m * m};
      for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) n[r][c] += powers[r] * powers[c];
        n[r][4] += powers[r] * sweep.ideal[i];
      }
    }
    for (int j = 0; j < 4; ++j) {
      int pivot = j;
      for (int r = j + 1; r < 4; ++r) {
        if (std::fabs(n[r][j]) > std::fabs(n[pivot][j])) pivot = r;
      }
      for (int c = 0; c < 5; ++c) std::swap(n[j][c], n[pivot][c]);
      for (int r = j + 1; r < 4; ++r) {
        const double f = n[r][j] / n[j][j];
        for (int c = j; c < 5; ++c) n[r][c] -= f * n[j][c];
      }
    }
    for (int j = 3; j >= 0; --j) {
      double sum = n[j][4];
      for (int c = j + 1; c < 4; ++c) sum -= n[j][c] * fit[c];
      fit[j] = sum / n[j][j];
    }
    benchmark::DoNotOptimize(fit.data());
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_FitCubicLeastSquares);
BENCHMARK(BM_NormalEquationsSolve);

}  // namespace
