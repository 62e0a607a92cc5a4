// The timebase-period scaler over a block of 4096 counts (its inner scaler widens them to f64, then it
// multiplies by the resolved period) against one plain loop that widens and multiplies.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "experts/counter/c8051TimebaseScalers.h"
#include "halmuControl/countsScaler.h"
#include "halmuControl/taskFacade.h"

namespace {

constexpr std::size_t kSamples = 4096;

std::vector<std::uint32_t> counts() {
  std::vector<std::uint32_t> c(kSamples);
  for (std::size_t i = 0; i < kSamples; ++i) c[i] = static_cast<std::uint32_t>(i * 37 % 65536);
  return c;
}

void periodScaler(benchmark::State& state) {
  halmuControl::tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  const std::uint32_t id = facade.allocatePrimitiveID(status);
  std::vector<std::uint8_t> rate(8);
  const double sixMHz = 6e6;
  std::memcpy(rate.data(), &sixMHz, sizeof sixMHz);
  facade.scriptReply({id, 0xC8053}, rate);
  auto* scaler = nHolvar100::createByName<nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler>(
      "nHoldex100::tC8051InputTimebasePeriodMultiplyingScaler", status.statusWord());
  scaler->setInnerScaler(new halmuControl::tCountsScaler(), status);
  scaler->setRuntime(&facade, id, status);
  const std::vector<std::uint32_t> in = counts();
  std::vector<double> out(kSamples);
  for (auto _ : state) {
    scaler->scale(in.data(), 4, out.data(), 8, kSamples, nFluv100::kFormatF64, status);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (status.isFatal()) state.SkipWithError("scale failed");
  std::int32_t deleted = 0;
  scaler->getClass()->deleteInstance(scaler, deleted);
}
BENCHMARK(periodScaler);

void plainLoop(benchmark::State& state) {
  const std::vector<std::uint32_t> in = counts();
  std::vector<double> out(kSamples);
  const double period = 1.0 / 6e6;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kSamples; ++i) out[i] = static_cast<double>(in[i]) * period;
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(plainLoop);

}  // namespace
