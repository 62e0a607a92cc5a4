// Raw codes through the expression chain an AI channel builds at compile,
// run by the stream layer's scalers, against a plain loop of the same
// arithmetic as the floor: the calibration polynomial on 32-bit codes of a
// 24-bit converter, and the midscale split of a converter with an alternate
// resolution on 16-bit codes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "experts/ai/aiChannelExpert.h"
#include "halmuControl/experts.h"
#include "halmuControl/scaling.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/deviceDescription.h"

namespace {

using nHoldex100::tAIChannelExpert;

constexpr std::size_t kCodes = 4096;
const std::vector<double> kCoefficients = {-10.0, 20.0 / 16777216.0, 1e-15, 1e-22};

class tRetriever final : public nHoldex100::iCalibrationDataRetriever {
 public:
  void initialize(nHoldex100::ItessaObjectEZPtr, const nHolvar100::tDeviceDescription*, nWenda100::tStatus2&) override {
  }
  void loadCalibrationData(nWenda100::tStatus2&) override {}
  void getScalingCoefficients(nArbo200::tVector<double>& out, nArbo200::iChannelExpert*,
                              nWenda100::tStatus2&) override {
    for (double c : kCoefficients) out.push_back(c);
  }
  void getInfoBlock(nArbo200::tVector<std::uint8_t>&, nWenda100::tStatus2&) override {}
};

// Lumenkit with an 11-bit alternate resolution in terminal configuration 10083.
struct tSplitRecord {
  nHolvar100::tDeviceDescription device = *nHolvar100::kDeviceDescriptions[2];
  nHolvar100::tAIDescription ai = *device.ai;
  nHolvar100::tAIConverterDescription converter = *ai.converter;
  nHolvar100::tADCDescription adc = *converter.adc;
  tSplitRecord() {
    adc.oneResolutionFlag = 0;
    adc.alternateResolution = 11;
    converter.adc = &adc;
    ai.converter = &converter;
    device.ai = &ai;
  }
};

struct tChain {
  tChain(const nHolvar100::tDeviceDescription& device, bool split)
      : configuration(halmuControl::tPhysicalChannelChain::make(u"ai0")) {
    channel.reset(new (std::nothrow) tAIChannelExpert(facade, nullptr, nullptr, nullptr, nArbo200::tString(u"ai0"),
                                                      configuration, &device, &retriever, 0, &identifier, status));
    if (split) {
      auto& terminal = channel->terminal().terminalConfigurationAttribute();
      terminal.setCoercedValue(10083, status);
    }
    std::uint32_t primitive = 1, position = 0;
    double offset = 0.0;
    channel->computeScaling(primitive, position, offset, status);
    std::uint32_t changed = 0;
    const nCaddo200::iInputExpression* expression = channel->getScaledInputExpression(changed, status);
    codes32.resize(kCodes);
    codes16.resize(kCodes);
    for (std::size_t i = 0; i < kCodes; ++i) {
      codes32[i] = static_cast<std::int32_t>((i * 40961) % 16777216) - 8388608;
      codes16[i] = static_cast<std::uint16_t>(i * 16);
    }
    const std::uint32_t format = channel->dataSpecification().getFormatCode();
    if (format == 3 || format == 4)
      context.setRawBlock(channel->dataSpecification(), codes16);
    else
      context.setRawBlock(channel->dataSpecification(), codes32);
    if (expression != nullptr) scaler.reset(expression->createScaler(context, status));
    if (status.getCode() != 0 || scaler == nullptr) std::abort();
    // The chain must be the one measured: split or not, as asked.
    const bool isSplit =
        channel->coefficients().size() == kCoefficients.size() && channel->coefficients()[1] != kCoefficients[1];
    if (isSplit != split) std::abort();
  }
  halmuControl::tFakeTaskFacade facade;
  tRetriever retriever;
  nArbo200::tString identifier{u"Dev1"};
  nArbo200::tPhysicalChannelConfiguration configuration;
  nWenda100::tStatus2 status;
  std::unique_ptr<tAIChannelExpert> channel;
  std::vector<std::int32_t> codes32;
  std::vector<std::uint16_t> codes16;
  halmuControl::tScalingContext context;
  std::unique_ptr<nFluv100::iScaler> scaler;
};

void runChain(benchmark::State& state, tChain& chain) {
  std::vector<double> out(kCodes);
  for (auto _ : state) {
    chain.scaler->scale(out.data(), kCodes, chain.status);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCodes));
}

void BM_ChainPolynomial(benchmark::State& state) {
  tChain chain(*nHolvar100::kDeviceDescriptions[20], false);  // K410, 24 bits
  runChain(state, chain);
}

void BM_PlainPolynomial(benchmark::State& state) {
  tChain chain(*nHolvar100::kDeviceDescriptions[20], false);
  const std::vector<double> c(chain.channel->coefficients().begin(), chain.channel->coefficients().end());
  std::vector<double> out(kCodes);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCodes; ++i) {
      const double x = chain.codes32[i];
      double y = c.back();
      for (std::size_t k = c.size() - 1; k-- > 0;) y = y * x + c[k];
      out[i] = y;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCodes));
}

void BM_ChainPiecewise(benchmark::State& state) {
  const tSplitRecord record;
  tChain chain(record.device, true);
  runChain(state, chain);
}

void BM_PlainPiecewise(benchmark::State& state) {
  const tSplitRecord record;
  tChain chain(record.device, true);
  const std::vector<double> upper(chain.channel->coefficients().begin(), chain.channel->coefficients().end());
  const double lower = kCoefficients[0];
  std::vector<double> out(kCodes);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCodes; ++i) {
      const double x = chain.codes16[i];
      if (x < 32768.0) {
        out[i] = lower;
        continue;
      }
      double y = upper.back();
      for (std::size_t k = upper.size() - 1; k-- > 0;) y = y * x + upper[k];
      out[i] = y;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCodes));
}

BENCHMARK(BM_ChainPolynomial);
BENCHMARK(BM_PlainPolynomial);
BENCHMARK(BM_ChainPiecewise);
BENCHMARK(BM_PlainPiecewise);

}  // namespace
