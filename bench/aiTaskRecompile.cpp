// Unchanged recompiles of 16- and 64-channel USB-L502 tasks, each committing
// its records into the fake store (a snapshot per update), against a plain
// loop refreshing the attributes the channels' verification reads and
// filling one front-end record per channel.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "covauControl/dma.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/aiTask.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/tAttribute.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/settings/aiAcquisitionSettings.h"

namespace {

using halmuControl::tAIAttributeValue;
using nWenda100::tStatus2;

// Measures what recompiling an unchanged analog-input task costs, next to a floor that only
// refreshes four attributes per channel and fills one record from them. Both benchmarks construct
// the same fixture, which resets the process-wide simulation state, registers a device, creates
// the channels and compiles once before timing starts. The floor then looks up its attribute
// pointers ahead of its loop, so that loop holds just casts, refreshes and stores.
constexpr std::uint32_t kUSBL502 = 0x717A;
// Each recompile keeps a snapshot of every record, so the run is bounded.
constexpr benchmark::IterationCount kIterations = 2000;
// What a channel's verification reads of its own attributes.
constexpr nArbo200::tAttributeID kVerified[] = {6166, 6165, 4247, 1685};

// Widens character by character, which is correct for ASCII only; the callers here pass decimal
// digits.
std::u16string wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A compiled task of count channels over ai0 to ai7 at 100 S/s.
struct tBenchTask {
  explicit tBenchTask(std::uint32_t count) {
    // The simulated devices, configuration objects and DMA script live outside this fixture, so
    // leftovers from an earlier run have to go before new ones are registered.
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
    covauControl::resetDMA();
    covauControl::scriptSlots(0, 0, 0, 1000);
    ferrouControl::tSimulatedDevice device;
    device.guid.data1 = kUSBL502;
    device.name = u"Dev1";
    device.productNumber = kUSBL502;
    ferrouControl::addSimulatedDevice(device);
    // The object carries the same GUID and product number as the simulated device, and the task's
    // channels are assigned to that GUID below.
    nFerro100::ItessaObject* object =
        ferrouControl::addConfigurationObject({device.guid, {{0x58C00010u, kUSBL502}, {0x58C00025u, 1}}, {}});
    ferrouControl::tEEPROMCapabilitySeed eeprom;
    eeprom.contents.assign(4096, 0xFF);
    ferrouControl::setEEPROMCapability(object, eeprom);
    task = std::make_unique<halmuControl::tAITask>("nHoldex100::tAIDeviceExpert", facade, object, status);
    task->setChannelDevice(device.guid);
    task->setChannelEndpoint(u"Dev1");
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::u16string name = u"Dev1/c" + wide(std::to_string(i));
      // Names are unique while physical channels repeat after eight: channel c9 reads ai1.
      task->createChannel(name, {u"ai" + wide(std::to_string(i % 8))}, status);
      task->setChannelAttribute(4247, name, tAIAttributeValue::i32(10083), status);
      task->setChannelAttribute(6166, name, tAIAttributeValue::f64(-10.0), status);
      task->setChannelAttribute(6165, name, tAIAttributeValue::f64(10.0), status);
    }
    task->setTimingAttribute(4935, tAIAttributeValue::i32(10388), status);
    task->setTimingAttribute(4932, tAIAttributeValue::f64(100.0), status);
    // This first analyze and compile happen during construction, which leaves only repeated
    // compiles of an unchanged task for the timed loop.
    task->analyze(status);
    task->compile(status);
  }
  ~tBenchTask() {
    // The task was built on the configuration object, so it is destroyed before the objects are
    // cleared.
    task.reset();
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
  }

  halmuControl::tFakeTaskFacade facade;
  tStatus2 status;
  std::unique_ptr<halmuControl::tAITask> task;
};

void unchangedRecompile(benchmark::State& state) {
  tBenchTask bench(static_cast<std::uint32_t>(state.range(0)));
  for (auto _ : state) {
    bench.task->compile(bench.status);
    // Both clears run inside the timed loop, so their cost is part of the reported time.
    bench.facade.clearJournal();
    rilo2uControl::clearSpecifierJournal();
  }
  if (bench.status.isFatal()) state.SkipWithError("the compile failed");
}
BENCHMARK(unchangedRecompile)->Arg(16)->Arg(64)->Iterations(kIterations)->Unit(benchmark::kMicrosecond);

void attributeRefreshFloor(benchmark::State& state) {
  tBenchTask bench(static_cast<std::uint32_t>(state.range(0)));
  std::vector<nArbo200::iAttribute*> attributes;
  // Pointers are stored flat, four per channel in the order of kVerified, so channel 2 occupies
  // entries 8 to 11. The timed loop reads them back in that order, and a change to the ID list has
  // to be matched there.
  for (const auto& [name, expert] : bench.task->channels())
    for (nArbo200::tAttributeID id : kVerified)
      attributes.push_back(bench.task->channelAttribute(id, name, bench.status));
  std::vector<nHolvar100::tAIFrontEndChannelRecord> records(bench.task->channels().size());
  for (auto _ : state) {
    std::size_t at = 0;
    for (std::size_t c = 0; c < records.size(); ++c) {
      // The requested type must match the attribute's own. A missing attribute or a wrong type
      // yields null, and the field then becomes 0 without an error being raised.
      auto* low = dynamic_cast<nArbo200::tAttribute<double>*>(attributes[at++]);
      auto* high = dynamic_cast<nArbo200::tAttribute<double>*>(attributes[at++]);
      auto* terminal = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(attributes[at++]);
      auto* usage = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(attributes[at++]);
      nHolvar100::tAIFrontEndChannelRecord& record = records[c];
      record.lastEntry = c + 1 == records.size() ? 1u : 0u;
      // The conversion drops any fraction; the limits set by the fixture, -10.0 and 10.0, pass
      // through unchanged.
      record.range.low.mantissa = low != nullptr ? static_cast<std::int32_t>(low->getCoercedValue(bench.status)) : 0;
      record.range.high.mantissa = high != nullptr ? static_cast<std::int32_t>(high->getCoercedValue(bench.status)) : 0;
      record.field5 = terminal != nullptr ? terminal->getCoercedValue(bench.status) : 0;
      record.field7 = static_cast<std::int32_t>(c % 8);
      record.field12 = usage != nullptr ? usage->getCoercedValue(bench.status) : 0;
    }
    benchmark::DoNotOptimize(records.data());
  }
  if (bench.status.isFatal()) state.SkipWithError("a refresh failed");
}
BENCHMARK(attributeRefreshFloor)->Arg(16)->Arg(64)->Iterations(kIterations)->Unit(benchmark::kMicrosecond);

}  // namespace
