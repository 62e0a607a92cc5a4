// Scaling of AI raw codes against plain loops of the same arithmetic over
// std::vector: a quarter-bridge channel's chain (polynomial, software
// completion, excitation) over 4096 codes through the stand-in's scalers, and
// the bridge null's device polynomial over 8 channels of 50 codes each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "experts/ai/bridgeNullCalibration.h"
#include "experts/ai/softwareQuarterBridgeCompletionScaleExpression.h"
#include "halmuControl/scaling.h"
#include "nCaddo200/inputExpression.h"

namespace {

constexpr std::size_t kBlock = 4096;
constexpr double kOhmsPerCode[] = {-2.5, 0.0125};
constexpr double kCompletionResistance = 350.0;
constexpr double kExcitation = 2.5;

std::vector<std::int32_t> quarterBridgeCodes() {
  std::vector<std::int32_t> codes(kBlock);
  // Mostly positive resistances, a few below 0 for the other branch.
  for (std::size_t i = 0; i < kBlock; ++i) codes[i] = static_cast<std::int32_t>((i * 7919u) % 60000u) - 100;
  return codes;
}

void quarterBridgeChain(benchmark::State& state) {
  nWenda100::tStatus2 status;
  nCaddo200::tInputDataSpecification codes;
  codes.setFormatCode(nFluv100::kFormatI32, status);
  nCaddo200::tInputPolynomialScaleExpression polynomial;
  polynomial.setScalingValues(kOhmsPerCode, 2, status);
  polynomial.setInputPtr(&codes, status);
  nHoldex100::tSoftwareQuarterBridgeCompletionScaleExpression completion;
  completion.setInputPtr(&polynomial);
  completion.setParameter(kCompletionResistance);
  nCaddo200::tInputLinearScaleExpression excitation;
  excitation.setScalingValues(kExcitation, 0.0, status);
  excitation.setInputPtr(&completion, status);
  const std::vector<std::int32_t> raw = quarterBridgeCodes();
  halmuControl::tScalingContext context;
  context.setRawBlock(codes, raw);
  const std::unique_ptr<nFluv100::iScaler> scaler(excitation.createScaler(context, status));
  std::vector<double> out(kBlock);
  for (auto _ : state) {
    scaler->scale(out.data(), out.size(), status);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (status.isFatal()) state.SkipWithError("the chain failed");
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(quarterBridgeChain);

void plainQuarterBridgeLoop(benchmark::State& state) {
  const std::vector<std::int32_t> raw = quarterBridgeCodes();
  const std::vector<double> coefficients(std::begin(kOhmsPerCode), std::end(kOhmsPerCode));
  std::vector<double> out(kBlock);
  for (auto _ : state) {
    for (std::size_t i = 0; i < raw.size(); ++i) {
      const double r = coefficients[0] + coefficients[1] * raw[i];
      const double y = r < 0.0 ? 0.5 : kCompletionResistance / (kCompletionResistance + r) - 0.5;
      out[i] = kExcitation * y + 0.0;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(plainQuarterBridgeLoop);

constexpr std::uint32_t kChannels = 8;
constexpr std::uint32_t kCount = 50;
constexpr double kCoefficients[] = {-0.0021, 3.0517578125e-4, 1.2e-12, -3.4e-20};

struct tFixture {
  tFixture() {
    for (double c : kCoefficients) coefficients.push_back(c);
    plainCoefficients.assign(std::begin(kCoefficients), std::end(kCoefficients));
    raw.resize(kChannels * kCount);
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
      const double x = static_cast<double>(static_cast<std::int32_t>(f.raw[j]));
      double value = f.plainCoefficients[0];
      double power = x;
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
