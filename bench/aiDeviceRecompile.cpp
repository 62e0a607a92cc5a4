// Unchanged recompiles of an analog-input task on a simulated USB-L502 (16
// and 64 channels, ai0 to ai7 repeated on its shared converter, 100 S/s),
// each taking the store's snapshots, against a plain loop that refreshes the
// attributes a channel's verification reads and fills one front-end record
// per channel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "experts/ai/aiDeviceExpert.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/settings/aiAcquisitionSettings.h"

namespace {

using nWenda100::tStatus2;

constexpr std::uint32_t kUSBL502 = 0x717A;
// Each snapshot stays in the stand-in's store: a bounded run keeps memory low.
constexpr benchmark::IterationCount kIterations = 2000;

struct tTask {
  explicit tTask(std::size_t channels) {
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
    // The routing journal is process-wide: each run starts it empty.
    rilo2uControl::clearSpecifierJournal();
    ferrouControl::tSimulatedDevice device;
    device.guid.data1 = kUSBL502;
    device.name = u"Dev1";
    device.productNumber = kUSBL502;
    ferrouControl::addSimulatedDevice(device);
    nFerro100::ItessaObject* object = ferrouControl::addConfigurationObject(
        {device.guid, {{nHoldex100::kPropertyProductNumber, kUSBL502}, {nHoldex100::kPropertySimulated, 1}}, {}});
    ferrouControl::tEEPROMCapabilitySeed eeprom;
    eeprom.contents.assign(4096, 0xFF);
    ferrouControl::setEEPROMCapability(object, eeprom);
    expert.reset(new (std::nothrow) nHoldex100::tAIDeviceExpert());
    expert->initialize(facade, object, status);
    chains.resize(channels);
    for (std::size_t i = 0; i < channels; ++i) {
      const std::u16string physical = u"ai" + std::u16string(1, static_cast<char16_t>(u'0' + i % 8));
      std::u16string channelName = u"ch";
      for (char c : std::to_string(i)) channelName.push_back(static_cast<char16_t>(c));
      chains[i].add(halmuControl::tPhysicalChannelChain::make(physical, u"Dev1"));
      nArbo200::iChannelExpert* channel =
          expert->createChannel(nArbo200::tString(channelName), chains[i].top(), status);
      facade.setTaskChannel(channelName, channel);
      names.push_back(channelName);
    }
    auto* timing = expert->getTimingExpert();
    auto* type = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(timing->getAttributePtr(4935, status));
    auto* rate = nTrell100::cast<nArbo200::tAttribute<double>>(timing->getAttributePtr(4932, status));
    if (type != nullptr) type->setUserDesiredValue(10388, status);
    if (rate != nullptr) rate->setUserDesiredValue(100.0, status);
    expert->analyzeChannels(status);
    expert->compile(status);
  }
  ~tTask() {
    for (const auto& name : names) facade.removeTaskChannel(name);
    expert.reset();
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
  }
  halmuControl::tFakeTaskFacade facade;
  std::unique_ptr<nHoldex100::tAIDeviceExpert> expert;
  std::vector<halmuControl::tPhysicalChannelChain> chains;
  std::vector<std::u16string> names;
  tStatus2 status;
};

void BM_UnchangedRecompile(benchmark::State& state) {
  tTask task(static_cast<std::size_t>(state.range(0)));
  if (task.status.isFatal()) {
    state.SkipWithError("the task did not compile");
    return;
  }
  for (auto _ : state) {
    task.expert->compile(task.status);
    benchmark::DoNotOptimize(task.facade.storedRecords().data());
  }
  if (task.status.isFatal()) state.SkipWithError("a recompile failed");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_UnchangedRecompile)->Arg(16)->Arg(64)->Iterations(kIterations);

// The floor: per channel, each attribute a channel's verification refreshes
// (lowpass enable, terminal configuration, participation, on-board transfer,
// ADC timing mode, input source, sample count, transfer mode and condition,
// block size, buffer setting, coupling, bridge configuration, scan word)
// refreshed once, and one front-end record filled from them and the range
// (which verification reads without a refresh).
void BM_PlainRefreshAndFill(benchmark::State& state) {
  const std::size_t channels = static_cast<std::size_t>(state.range(0));
  struct tChannel {
    nArbo200::tAttribute<double> high{6165}, low{6166};
    nArbo200::tAttribute<std::uint32_t> lowpass{6146}, participation{8586}, onBoard{12288}, sampleCount{8972},
        transferMode{6177}, transferCondition{6283}, blockSize{10894}, bufferSetting{6284}, scanWord{104};
    nArbo200::tAttribute<std::int32_t> terminal{4247}, timingMode{10745}, coupling{100}, bridge{135};
    nArbo200::tAttribute<nArbo200::tString> inputSource{8600};
  };
  std::vector<tChannel> attributes(channels);
  tStatus2 status;
  for (auto& a : attributes) {
    a.high.setDefaultValue(10.0, status);
    a.low.setDefaultValue(-10.0, status);
    a.terminal.setDefaultValue(10083, status);
    a.participation.setDefaultValue(1, status);
    a.inputSource.setDefaultValue(nArbo200::tString(u"ai0"), status);
  }
  std::vector<nHolvar100::tAIFrontEndChannelRecord> records;
  for (auto _ : state) {
    records.clear();
    for (std::size_t i = 0; i < channels; ++i) {
      tChannel& a = attributes[i];
      nHolvar100::tAIFrontEndChannelRecord record;
      record.range.low.mantissa = static_cast<std::int32_t>(a.low.coerced());
      record.range.high.mantissa = static_cast<std::int32_t>(a.high.coerced());
      record.field5 = a.terminal.getCoercedValue(status);
      record.field6 = a.coupling.getCoercedValue(status);
      record.field7 = a.bridge.getCoercedValue(status);
      record.field8 = a.lowpass.getCoercedValue(status);
      record.field9 = a.participation.getCoercedValue(status);
      record.field10 = a.onBoard.getCoercedValue(status);
      record.field11 = a.sampleCount.getCoercedValue(status);
      record.field12 = a.timingMode.getCoercedValue(status);
      record.field13 = a.transferMode.getCoercedValue(status) + a.transferCondition.getCoercedValue(status);
      record.field14 = a.blockSize.getCoercedValue(status) + a.bufferSetting.getCoercedValue(status);
      record.field15 = a.scanWord.getCoercedValue(status);
      record.field18 = static_cast<std::int32_t>(a.inputSource.getCoercedValue(status).size());
      record.lastEntry = i + 1 == channels ? 1u : 0u;
      records.push_back(record);
    }
    benchmark::DoNotOptimize(records.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_PlainRefreshAndFill)->Arg(16)->Arg(64)->Iterations(kIterations);

}  // namespace
