// The pulse-train update scaler over 4096 duty-cycle and frequency records at a resolved 24 MHz (each
// checked against the limits, then rounded to high and low ticks) against one plain loop that rounds the
// same ticks without checking.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "experts/counter/c8051PulseTrainUpdate.h"
#include "halmuControl/taskFacade.h"

namespace {

constexpr std::size_t kRecords = 4096;

struct tUpdate {
  double duty;
  double frequency;
};

std::vector<tUpdate> updates() {
  std::vector<tUpdate> u(kRecords);
  for (std::size_t i = 0; i < kRecords; ++i)
    u[i] = {0.05 + 0.9 * static_cast<double>(i % 97) / 97.0, 200.0 + static_cast<double>(i % 400)};
  return u;
}

std::uint32_t roundHalfAway(double x) { return static_cast<std::uint32_t>(std::lround(x)); }

void updateScaler(benchmark::State& state) {
  halmuControl::tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  const std::uint32_t id = facade.allocatePrimitiveID(status);
  std::vector<std::uint8_t> rate(8);
  const double master = 24e6;
  std::memcpy(rate.data(), &master, sizeof master);
  facade.scriptReply({id, 0xC8053}, rate);
  nHoldex100::tC8051OutputCounterPulseTrainUpdateDataSpecification specification;
  specification.setRuntime(&facade, id, status);
  specification.setTickLimits(1, 65535);
  nFluv100::iScaler* scaler = specification.createScaler(status);
  const std::vector<tUpdate> in = updates();
  std::vector<std::uint32_t> out(2 * kRecords);
  for (auto _ : state) {
    scaler->scale(in.data(), sizeof(tUpdate), out.data(), 8, kRecords, nHoldex100::kPulseUpdateDutyCycleAndFrequency,
                  status);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  if (status.isFatal()) state.SkipWithError("scale failed");
  nTrell100::tObject* object = scaler->getScalerObject();
  std::int32_t deleted = 0;
  object->getClass()->deleteInstance(object, deleted);
}
BENCHMARK(updateScaler);

void plainLoop(benchmark::State& state) {
  const std::vector<tUpdate> in = updates();
  std::vector<std::uint32_t> out(2 * kRecords);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kRecords; ++i) {
      out[2 * i] = roundHalfAway(in[i].duty * 65536.0);
      out[2 * i + 1] = roundHalfAway((1.0 - in[i].duty) * 65536.0);
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(plainLoop);

}  // namespace
