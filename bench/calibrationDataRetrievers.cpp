// One channel's coefficients per compile: a module retriever reading its stored items through the content map,
// the same retriever on a simulated device (the nominal formulas, no lookup) as the floor, and the Lxxx
// retriever's fixed block positions.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "experts/framework/calibrationDataRetriever.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/experts.h"
#include "runtime/core/deviceDescription.h"
#include "tests/support/qbayImageBuilder.h"

namespace {

using nWenda100::tStatus2;

struct tRetrieverDeleter {
  void operator()(nHoldex100::iCalibrationDataRetriever* r) const { delete r; }
};

// A loaded retriever of className over a configuration object holding contents, and a channel for it.
class tLoadedRetriever {
 public:
  tLoadedRetriever(const char* className, std::uint32_t product, std::uint32_t simulated,
                   const std::vector<std::uint8_t>& contents) {
    ferrouControl::clearConfigurationObjects();
    ferrouControl::tObjectSeed seed;
    seed.guid.data1 = product;
    seed.u32Properties = {{0x58C00023u, 1}, {0x58C00025u, simulated}, {0x5AC00024u, 0}};
    nFerro100::ItessaObject* object = ferrouControl::addConfigurationObject(seed);
    ferrouControl::tEEPROMCapabilitySeed capability;
    capability.contents = contents;
    ferrouControl::setEEPROMCapability(object, capability);
    tStatus2 status;
    const nHolvar100::tDeviceDescription* record = nHolvar100::findDeviceDescription(product, status);
    _retriever.reset(nHoldex100::newCalibrationDataRetriever(className, status));
    if (_retriever != nullptr) {
      _retriever->initialize(nHoldex100::ItessaObjectEZPtr(object), record, status);
      _retriever->loadCalibrationData(status);
    }
    _loaded = _retriever != nullptr && status.getCode() == 0;
  }
  ~tLoadedRetriever() {
    _retriever.reset();
    ferrouControl::clearConfigurationObjects();
  }
  tLoadedRetriever(const tLoadedRetriever&) = delete;
  tLoadedRetriever& operator=(const tLoadedRetriever&) = delete;

  halmuControl::tAttributeChannelExpert channel;

  void run(benchmark::State& state) {
    if (!_loaded) return state.SkipWithError("retriever not loaded");
    nArbo200::tVector<double> coefficients;
    for (auto _ : state) {
      tStatus2 status;
      coefficients.clear();
      _retriever->getScalingCoefficients(coefficients, &channel.expert(), status);
      if (status.getCode() != 0) return state.SkipWithError("query failed");
      benchmark::DoNotOptimize(coefficients.data());
    }
  }

 private:
  std::unique_ptr<nHoldex100::iCalibrationDataRetriever, tRetrieverDeleter> _retriever;
  bool _loaded = false;
};

constexpr char kQBayAI[] = "nHoldex100::tBaseQBay_AICalibrationDataRetriever";

void moduleChannel(halmuControl::tAttributeChannelExpert& channel) {
  channel.setF64(6166, -10.0);
  channel.setF64(6165, 10.0);
  channel.setWideString(6389, u"Dev1/ai3");
  channel.setI32(1685, 10322);
}

void BM_ModuleStoredCoefficients(benchmark::State& state) {
  nHolvaruTest::tQBayImageBuilder image;
  image.product = 0x70A4;
  image.oneByteBlockLength = true;
  const std::uint32_t pair = image.layout.coefficients(1) + 3 * 8;
  image.putBytes(pair, {0x00, 0x00, 0x03, 0xE8, 0x77, 0x35, 0x94, 0x00});
  tLoadedRetriever loaded(kQBayAI, 0x70A4, 0, image.image());
  moduleChannel(loaded.channel);
  loaded.run(state);
}
BENCHMARK(BM_ModuleStoredCoefficients);

void BM_ModuleNominalCoefficients(benchmark::State& state) {
  tLoadedRetriever loaded(kQBayAI, 0x70A4, 1, {});
  moduleChannel(loaded.channel);
  loaded.run(state);
}
BENCHMARK(BM_ModuleNominalCoefficients);

void BM_LxxxStoredCoefficients(benchmark::State& state) {
  std::vector<std::uint8_t> block(512, 0);
  const float ends[] = {-10.0f, 10.0f};
  for (std::size_t k = 0; k < 2; ++k) {
    std::uint32_t bits;
    std::memcpy(&bits, &ends[k], 4);
    for (std::size_t i = 0; i < 4; ++i) block[296 + 4 * k + i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
  }
  tLoadedRetriever loaded("nHoldex100::tUSB_Lxxx_AICalibrationDataRetriever", 0x717A, 0, block);
  loaded.channel.setF64(6166, -10.0);
  loaded.channel.setF64(6165, 10.0);
  loaded.channel.setWideString(6389, u"Dev1/ai5");
  loaded.channel.setI32(1685, 10322);
  loaded.channel.setI32(4247, 10083);
  loaded.run(state);
}
BENCHMARK(BM_LxxxStoredCoefficients);

}  // namespace
