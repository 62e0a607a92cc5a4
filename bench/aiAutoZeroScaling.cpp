// Auto-zero on every scan against a plain loop of the same arithmetic over
// std::vector: a channel's polynomial minus its device ground channel's
// polynomial, over 4096 codes each, through the stand-in's scalers.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "halmuControl/scaling.h"
#include "nCaddo200/inputExpression.h"

namespace {

// Times the subtraction of a ground channel's scaled values from a channel's, first through a tree
// of expression nodes and then through a hand-written loop. In the chain version, two raw-code
// specifications feed two polynomials, both feed one subtraction, and the scaler made from that
// root fills the output in a single call. Both versions draw their codes from the same generator
// with the same arguments and report items per code, so their rates compare directly.
constexpr std::size_t kBlock = 4096;
constexpr double kChannelCoefficients[] = {-10.0, 20.0 / 16777216.0};
constexpr double kGroundCoefficients[] = {-10.0, 20.0 / 16777216.0};

// An odd step shares no factor with 4096, so the block visits each offset from 0 to 4095 once in
// scattered order. With step 7919 and base 8388000, the first codes are 8388000 and 8391823.
std::vector<std::int32_t> codes(std::uint32_t step, std::int32_t base) {
  std::vector<std::int32_t> raw(kBlock);
  for (std::size_t i = 0; i < kBlock; ++i) raw[i] = base + static_cast<std::int32_t>((i * step) % 4096u);
  return raw;
}

void channelMinusGround(benchmark::State& state) {
  nWenda100::tStatus2 status;
  nCaddo200::tInputDataSpecification channelCodes;
  nCaddo200::tInputDataSpecification groundCodes;
  channelCodes.setFormatCode(nFluv100::kFormatI32, status);
  groundCodes.setFormatCode(nFluv100::kFormatI32, status);
  nCaddo200::tInputPolynomialScaleExpression channel;
  channel.setScalingValues(kChannelCoefficients, 2, status);
  channel.setInputPtr(&channelCodes, status);
  nCaddo200::tInputPolynomialScaleExpression ground;
  ground.setScalingValues(kGroundCoefficients, 2, status);
  ground.setInputPtr(&groundCodes, status);
  nCaddo200::tInputSubtractExpression subtraction;
  subtraction.setMinuendPtr(&channel, status);
  subtraction.setSubtrahendPtr(&ground, status);
  const std::vector<std::int32_t> rawChannel = codes(7919u, 8388000);
  const std::vector<std::int32_t> rawGround = codes(13u, 8388500);
  halmuControl::tScalingContext context;
  // Each raw block is bound to the same specification object that a polynomial takes as input,
  // which ties the two code streams to their own sides of the subtraction.
  context.setRawBlock(channelCodes, rawChannel);
  context.setRawBlock(groundCodes, rawGround);
  const std::unique_ptr<nFluv100::iScaler> scaler(subtraction.createScaler(context, status));
  std::vector<double> out(kBlock);
  for (auto _ : state) {
    if (scaler == nullptr) break;
    scaler->scale(out.data(), out.size(), status);
    // Exposing the buffer and then clobbering memory makes the compiler treat the stores as
    // observed; otherwise it could drop them.
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (scaler == nullptr || status.isFatal()) state.SkipWithError("the chain failed");
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(channelMinusGround);

void plainChannelMinusGroundLoop(benchmark::State& state) {
  const std::vector<std::int32_t> rawChannel = codes(7919u, 8388000);
  const std::vector<std::int32_t> rawGround = codes(13u, 8388500);
  const std::vector<double> channel(std::begin(kChannelCoefficients), std::end(kChannelCoefficients));
  const std::vector<double> ground(std::begin(kGroundCoefficients), std::end(kGroundCoefficients));
  std::vector<double> out(kBlock);
  // Both polynomials are equal, so the constants cancel: codes 8388000 and 8388500 give -500 * 20
  // / 16777216, about -0.000596.
  for (auto _ : state) {
    for (std::size_t i = 0; i < kBlock; ++i)
      out[i] = (channel[0] + channel[1] * rawChannel[i]) - (ground[0] + ground[1] * rawGround[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kBlock);
}
BENCHMARK(plainChannelMinusGroundLoop);

}  // namespace
