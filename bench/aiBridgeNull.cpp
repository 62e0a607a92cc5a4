// The bridge null's scaling of raw codes: the device polynomial over 8
// channels of 50 codes each, as scaleRawSamples runs it, against a plain loop
// of the same arithmetic over std::vector.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "experts/ai/bridgeNullCalibration.h"

namespace {

// Compares evaluateRawCodes, called once per channel on consecutive blocks of one flat array, with
// a single loop over the whole array. Both take their codes and coefficients from an identically
// filled fixture and count 400 codes per iteration.
constexpr std::uint32_t kChannels = 8;
constexpr std::uint32_t kCount = 50;
constexpr double kCoefficients[] = {-0.0021, 3.0517578125e-4, 1.2e-12, -3.4e-20};

struct tFixture {
  tFixture() {
    for (double c : kCoefficients) coefficients.push_back(c);
    plainCoefficients.assign(std::begin(kCoefficients), std::end(kCoefficients));
    raw.resize(kChannels * kCount);
    // The unsigned sum wraps on purpose-sized values: index 67 gives 0xFFFFFFB3, which is -77 as a
    // signed code, and index 68 gives 900. The block therefore holds both signs, from -65536 to
    // 324287.
    for (std::uint32_t i = 0; i < raw.size(); ++i) raw[i] = 0xFFFF0000u + i * 977u;
    out.resize(raw.size());
  }
  nHoldex100::tVector<double> coefficients;
  std::vector<double> plainCoefficients;
  std::vector<std::uint32_t> raw;
  std::vector<double> out;
};

void scaleRawSamplesPolynomial(benchmark::State& state) {
  tFixture f;
  for (auto _ : state) {
    // Channel i owns the 50 entries from i * 50, in the input and the output alike, so channel 7
    // covers 350 to 399.
    for (std::uint32_t i = 0; i < kChannels; ++i)
      nHoldex100::evaluateRawCodes(f.coefficients, true, f.raw.data() + i * kCount, kCount, f.out.data() + i * kCount);
    benchmark::DoNotOptimize(f.out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kCount);
}
BENCHMARK(scaleRawSamplesPolynomial);

void plainPolynomialLoop(benchmark::State& state) {
  tFixture f;
  for (auto _ : state) {
    for (std::size_t j = 0; j < f.raw.size(); ++j) {
      // The cast to a signed type must come before the conversion to double; without it 0xFFFF0000
      // would count as 4294901760 instead of -65536.
      const double x = static_cast<double>(static_cast<std::int32_t>(f.raw[j]));
      double value = f.plainCoefficients[0];
      double power = x;
      // Coefficients run from the constant term upwards, and power holds x to the k on entry to
      // each pass.
      for (std::size_t k = 1; k < f.plainCoefficients.size(); ++k) {
        value += f.plainCoefficients[k] * power;
        power *= x;
      }
      f.out[j] = value;
    }
    benchmark::DoNotOptimize(f.out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kChannels * kCount);
}
BENCHMARK(plainPolynomialLoop);

}  // namespace
