// Scaling of AI raw codes against plain loops of the same arithmetic over
// std::vector: the chain an AI channel builds at compile (the calibration
// polynomial on 32-bit codes of a 24-bit converter, and the midscale split of
// a converter with an alternate resolution on 16-bit codes), a quarter-bridge
// channel's chain (polynomial, software completion, excitation) over 4096
// codes through the stand-in's scalers, and the bridge null's device
// polynomial over 8 channels of 50 codes each.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "experts/ai/aiChannelExpert.h"
#include "experts/ai/bridgeNullCalibration.h"
#include "experts/ai/softwareQuarterBridgeCompletionScaleExpression.h"
#include "halmuControl/experts.h"
#include "halmuControl/scaling.h"
#include "halmuControl/taskFacade.h"
#include "nCaddo200/inputExpression.h"
#include "runtime/core/deviceDescription.h"

namespace {
// The channel chain computeScaling builds.
namespace nChannelChain {

using nHoldex100::tAIChannelExpert;

// Measures several scaling paths next to hand-written loops that do the same arithmetic. The first
// group lets a channel expert build its own chain from fixed coefficients, checks that the
// intended kind of chain came out, and times the resulting scaler; its plain loops borrow the
// coefficients and codes from an identical chain. The second group links a quarter-bridge chain by
// hand, and the third evaluates a device polynomial channel by channel. Setup stays outside the
// timed loops throughout.
constexpr std::size_t kCodes = 4096;
// The constant term comes first. The split check relies on index 1 being the slope, and the lower
// segment of the piecewise loop on index 0 being the constant.
const std::vector<double> kCoefficients = {-10.0, 20.0 / 16777216.0, 1e-15, 1e-22};

// Stands in for calibration storage: it hands out the fixed coefficients, and its other methods do
// nothing, so the chain depends on no stored calibration.
class tRetriever final : public nHoldex100::iCalibrationDataRetriever {
 public:
  void initialize(nHoldex100::ItessaObjectEZPtr, const nHolvar100::tDeviceDescription*, nWenda100::tStatus2&) override {
  }
  void loadCalibrationData(nWenda100::tStatus2&) override {}
  void getScalingCoefficients(nArbo200::tVector<double>& out, nArbo200::iChannelExpert*,
                              nWenda100::tStatus2&) override {
    // Values are appended and out is not cleared first, so a caller that passes a filled vector
    // ends up with a longer polynomial.
    for (double c : kCoefficients) out.push_back(c);
  }
  void getInfoBlock(nArbo200::tVector<std::uint8_t>&, nWenda100::tStatus2&) override {}
};

// Lumenkit with an 11-bit alternate resolution in terminal configuration 10083.
struct tSplitRecord {
  // The four members are copies of nested table entries, each initialised through a pointer in the
  // one before it. Their declaration order therefore matters: moving adc ahead of converter would
  // read a member that is not yet initialised.
  nHolvar100::tDeviceDescription device = *nHolvar100::kDeviceDescriptions[2];
  nHolvar100::tAIDescription ai = *device.ai;
  nHolvar100::tAIConverterDescription converter = *ai.converter;
  nHolvar100::tADCDescription adc = *converter.adc;
  tSplitRecord() {
    adc.oneResolutionFlag = 0;
    adc.alternateResolution = 11;
    // Until these links are replaced, the copies still point at the shared table entries and the
    // edited adc would go unseen. Afterwards the record points into itself, so a copy of the
    // struct would still refer to the original's members.
    converter.adc = &adc;
    ai.converter = &converter;
    device.ai = &ai;
  }
};

struct tChain {
  // The address of device goes to the channel, so the caller's record has to outlive this object.
  tChain(const nHolvar100::tDeviceDescription& device, bool split)
      : configuration(halmuControl::tPhysicalChannelChain::make(u"ai0")) {
    channel.reset(new (std::nothrow) tAIChannelExpert(facade, nullptr, nullptr, nullptr, nArbo200::tString(u"ai0"),
                                                      configuration, &device, &retriever, 0, &identifier, status));
    // The terminal configuration has to be in place before computeScaling runs, because the split
    // depends on it.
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
      // The stride scatters codes over the signed 24-bit range: index 0 gives -8388608, index 409
      // gives 8364441, and index 410 wraps round to -8371814.
      codes32[i] = static_cast<std::int32_t>((i * 40961) % 16777216) - 8388608;
      // These rise evenly from 0 to 65520, so exactly half lie below 32768 and the block crosses
      // that value once, between indexes 2047 and 2048.
      codes16[i] = static_cast<std::uint16_t>(i * 16);
    }
    // The bound block must have the element width that the channel's specification describes, so
    // the format picks between the two arrays.
    const std::uint32_t format = channel->dataSpecification().getFormatCode();
    if (format == 3 || format == 4)
      context.setRawBlock(channel->dataSpecification(), codes16);
    else
      context.setRawBlock(channel->dataSpecification(), codes32);
    if (expression != nullptr) scaler.reset(expression->createScaler(context, status));
    // Any non-zero code stops the program, not just a fatal one, since a chain built with a
    // warning might not be the one to be timed.
    if (status.getCode() != 0 || scaler == nullptr) std::abort();
    // The chain must be the one measured: split or not, as asked.
    const bool isSplit =
        channel->coefficients().size() == kCoefficients.size() && channel->coefficients()[1] != kCoefficients[1];
    if (isSplit != split) std::abort();
  }
  // Members from here to status are declared ahead of channel because its constructor receives
  // them or their addresses. Destruction runs in reverse, so the scaler and the channel go before
  // what they were built from.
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
  // The chain is built only to supply its coefficients and codes; its scaler is not called here.
  tChain chain(*nHolvar100::kDeviceDescriptions[20], false);
  const std::vector<double> c(chain.channel->coefficients().begin(), chain.channel->coefficients().end());
  std::vector<double> out(kCodes);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCodes; ++i) {
      const double x = chain.codes32[i];
      // Horner's scheme starts from the highest coefficient. With four of them the inner loop runs
      // k = 2, 1, 0 and yields ((c3 * x + c2) * x + c1) * x + c0. It needs at least one
      // coefficient, or the starting index would wrap.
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
  // Declared before the chain so that it is destroyed after it, as the chain was given its
  // address.
  const tSplitRecord record;
  tChain chain(record.device, true);
  runChain(state, chain);
}

void BM_PlainPiecewise(benchmark::State& state) {
  const tSplitRecord record;
  tChain chain(record.device, true);
  // The same arithmetic: the segment by its breakpoint, then its polynomial
  // (the lower one is {c0, 0.0}).
  const std::vector<double> upper(chain.channel->coefficients().begin(), chain.channel->coefficients().end());
  // A zero slope makes this segment flat: code 16 gives 0.0 * 16 - 10.0, the same -10.0 as any
  // other code below the breakpoint.
  const std::vector<double> lower = {kCoefficients[0], 0.0};
  std::vector<double> out(kCodes);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCodes; ++i) {
      const double x = chain.codes16[i];
      // The breakpoint itself belongs to the upper segment, so 32752 is flat and 32768 uses the
      // channel's coefficients. Binding a reference avoids copying a vector for each code.
      const std::vector<double>& c = x < 32768.0 ? lower : upper;
      double y = c.back();
      for (std::size_t k = c.size() - 1; k-- > 0;) y = y * x + c[k];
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

}  // namespace nChannelChain
}  // namespace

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
  // Links run from the raw codes outwards, through polynomial and completion to excitation. The
  // scaler is requested from the outermost node, so one call covers all the stages.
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
      // The two branches meet at r = 0, where 350 / 350 - 0.5 is also 0.5. Code -100 gives r =
      // -3.75 and an output of 2.5 * 0.5 = 1.25; code 7819 gives r = 95.2375 and about 0.715.
      const double y = r < 0.0 ? 0.5 : kCompletionResistance / (kCompletionResistance + r) - 0.5;
      // Adding 0.0 mirrors the offset given to the linear node. Under strict IEEE rules the
      // compiler has to keep it, because it turns -0.0 into 0.0.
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
    // Starting 65536 below the 32-bit wrap gives negative codes for the first 68 entries and
    // positive ones after that.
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
      // Each pass uses the current power of x and then raises it, so the term for k = 3 costs one
      // more multiplication rather than three.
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
