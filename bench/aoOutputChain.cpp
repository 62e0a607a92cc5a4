// 1000 values through an output channel's scaling chain (limit check,
// calibration, code offset, data specification into 4-byte frames) against
// one plain loop doing the same clamp, multiply-add, round and store.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

#include "experts/ao/aoChannelExpert.h"
#include "experts/ao/dummyAOCalibrationDataRetriever.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"

namespace {

// Times a block of 1000 output values on its way to 16-bit codes in 4-byte frames, through the
// channel expert's expression chain and through one plain loop. The chain has to be prepared in
// order: limits are set, the channel is verified, its output scaling is built, and only then is
// the head expression fetched. Both sides start from the same ramp.
constexpr std::size_t kCount = 1000;
constexpr std::size_t kFrameSize = 4;

std::vector<double> inputs() {
  std::vector<double> values(kCount);
  // The ramp runs from -5.0 to 4.99 in steps of 0.01, so it stays inside the limits: the clamp is
  // computed but changes no value.
  for (std::size_t i = 0; i < kCount; ++i) values[i] = -5.0 + 10.0 * static_cast<double>(i) / kCount;
  return values;
}

void chain(benchmark::State& state) {
  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tDummyAOCalibrationDataRetriever retriever;
  nWenda100::tStatus2 status;
  const nHolvar100::tDeviceDescription& record = *nHolvar100::kDeviceDescriptions[28];
  nHoldex100::tAORefactorChannelExpert channel(facade, &record, nTrell100::tGUID{}, nullptr, nullptr,
                                               nArbo200::tString(u"c"), nArbo200::tString(u"ao0"), 0, &retriever,
                                               nullptr, nArbo200::tString(u"Dev1"), status);
  halmuControl::tAttributeAccess::hostSet(channel.outputMinimum, -5.0, status);
  halmuControl::tAttributeAccess::hostSet(channel.outputMaximum, 5.0, status);
  channel.verifyChannel(status);
  channel.buildOutputScaling(1, 0, status);
  std::uint32_t flag = 0;
  const nCaddo200::iOutputExpression* head = channel.getScaledOutputExpression(flag, status);
  // A failed setup ends the benchmark here, before head is used.
  if (status.isFatal() || head == nullptr) {
    state.SkipWithError("chain not built");
    return;
  }
  const std::vector<double> source = inputs();
  std::vector<double> work(kCount);
  std::vector<std::uint8_t> frames(kCount * kFrameSize);
  nCaddo200::tOutputFrames out{frames.data(), kFrameSize, kCount};
  for (auto _ : state) {
    // The write call receives a non-const buffer, so the inputs are restored on each pass; a chain
    // that scaled in place would otherwise work on its own previous results. The copy is included
    // in the timing.
    std::memcpy(work.data(), source.data(), kCount * sizeof(double));
    nWenda100::tStatus2 run;
    head->write(work.data(), kCount, out, run);
    benchmark::DoNotOptimize(frames.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void plainLoop(benchmark::State& state) {
  const std::vector<double> source = inputs();
  std::vector<std::uint8_t> frames(kCount * kFrameSize);
  const double low = -5.0, high = 5.0, slope = 1.0, offset = 32768.0;
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) {
      const double v = std::clamp(source[i], low, high) * slope + offset;
      // Ties go to the even neighbour in the default rounding mode: inputs -0.5 and 0.5 become
      // 32767.5 and 32768.5, and both round to 32768.
      const double r = std::nearbyint(v);
      // Limiting comes before the cast because converting an out-of-range double to a 16-bit
      // integer is undefined.
      const auto code = static_cast<std::uint16_t>(r <= 0.0 ? 0.0 : r >= 65535.0 ? 65535.0 : r);
      // The low byte goes first: input -5.0 gives code 32763, stored as 0xFB, 0x7F. The last two
      // bytes of each frame keep their initial zeros.
      frames[i * kFrameSize] = static_cast<std::uint8_t>(code & 0xFFu);
      frames[i * kFrameSize + 1] = static_cast<std::uint8_t>(code >> 8);
    }
    benchmark::DoNotOptimize(frames.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

BENCHMARK(chain);
BENCHMARK(plainLoop);

}  // namespace
