#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "ferrouControl/hwConfiguration.h"
#include "privateRuntimeLog.h"
#include "runtime/client/tedsRuntimeManager.h"
#include "simulatedDevice.h"
#include "tessaControl/control.h"

namespace nHolvar100 {
namespace {

using gantuControl::callLog;
using gantuControl::runtimeControls;

constexpr std::uint32_t kTEDSProduct = 29452;  // record 16

// The last TEDS control sent (the stop control follows every one).
gantuControl::tRuntimeControl lastTEDSControl() {
  const auto controls = runtimeControls();
  for (auto c = controls.rbegin(); c != controls.rend(); ++c)
    if (c->code >= kTEDSControlRead && c->code <= kTEDSControlReadWord) return *c;
  return {};
}

class TEDSRuntimeManager : public ::testing::Test {
 protected:
  TEDSRuntimeManager() {
    nWenda100::tStatus2 status;
    _record = findDeviceDescription(kTEDSProduct, status);
  }
  tTEDSRuntimeManager make(const tDeviceDescription* record) {
    nWenda100::tStatus2 status;
    return tTEDSRuntimeManager(record, _device.simulation->script.deviceGUID, "sim-host", 0, 1, status,
                               _device.driver.get());
  }

  holvaruTest::tSimulatedDevice _device{kTEDSProduct};
  const tDeviceDescription* _record = nullptr;
};

TEST_F(TEDSRuntimeManager, ReadBringsARuntimeUpReadsAndTakesItDownInReverse) {
  ASSERT_NE(_record, nullptr);
  gantuControl::simulatedTEDS().memory[3] = {10, 11, 12, 13, 14, 15, 16};
  nWenda100::tStatus2 status;
  tTEDSRuntimeManager manager(_record, _device.simulation->script.deviceGUID, "sim-host", 0, 1, status,
                              _device.driver.get());
  std::uint8_t buffer[4] = {};
  manager.read(3, 4, 2, buffer, status);
  EXPECT_EQ(status.getCode(), 0);
  const std::uint8_t expected[4] = {12, 13, 14, 15};
  EXPECT_EQ(std::memcmp(buffer, expected, 4), 0);
  using namespace holvaruTest;
  EXPECT_EQ(callLog(),
            joined({runtimeBroughtUp("sim-host", "", {{1, "nHolvar100::tTEDSSupervisor", "nHolvar100::tTEDSSettings"}}),
                    {"driver.control 5", "runtime.start", "runtime.control 1 1", "runtime.control 1 410"},
                    tedsRuntimeTakenDown(1, {1})}));
  EXPECT_EQ(runtimeControls()[1].in, (std::vector<std::uint8_t>{3, 0, 0, 0, 4, 0, 0, 0, 2, 0, 0, 0}));
  EXPECT_EQ(runtimeControls()[1].outSize, 4u);
  EXPECT_EQ(manager.getRuntime(), nullptr);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
}

TEST_F(TEDSRuntimeManager, NetworkCarrierHasTwoPrimitivesAndNoDriverNotification) {
  tDeviceDescription carrier = *_record;
  const tDeviceFamilyDescription family{kFamilyNetworkCarrier, 0, 0, 0, 0};
  carrier.family = &family;
  ferrouControl::resetConfiguration();
  ferrouControl::setResolvedAddress(_device.simulation->script.deviceGUID, 0x0A000001u);
  tTEDSRuntimeManager manager = make(&carrier);
  nWenda100::tStatus2 status;
  EXPECT_EQ(manager.readWord(7, status), 0u);
  EXPECT_EQ(status.getCode(), 0);
  std::vector<std::string> runtimeSteps;
  for (const auto& entry : callLog())
    if (entry.rfind("driver.", 0) == 0 || entry.rfind("changeList.add", 0) == 0 ||
        entry.rfind("runtime.remove", 0) == 0)
      runtimeSteps.push_back(entry);
  EXPECT_EQ(runtimeSteps, (std::vector<std::string>{
                              "changeList.add 1 nHolvar100::tTEDSSupervisor nHolvar100::tTEDSSettings env 2,0,",
                              "changeList.add 2 nHolvar100::tNetworkConnectionHandlerSupervisor "
                              "nHolvar100::tNetworkConnectionHandlerSettings env 2,0,",
                              "runtime.remove 1",
                              "runtime.remove 2",
                          }));
  EXPECT_EQ(ferrouControl::configurationCounts().resolves, 1u);  // the handler's address was resolved
  EXPECT_EQ(tessaControl::liveServicesObjects(), 0);
  ferrouControl::resetConfiguration();
}

TEST_F(TEDSRuntimeManager, FailureWhileOpeningSendsNoControlAndTheNextOperationStartsClean) {
  tTEDSRuntimeManager manager = make(_record);
  for (const char* step : {"apply", "commit", "start", "newPrimitiveID"}) {
    SCOPED_TRACE(step);
    gantuControl::clearCallLog();
    const std::size_t before = runtimeControls().size();
    gantuControl::failRuntimeStep(step, -52090);
    nWenda100::tStatus2 status;
    std::uint8_t buffer[8] = {};
    manager.readFirstEightBytes(1, buffer, status);
    EXPECT_EQ(status.getCode(), -52090);  // the open step's error, not the close step's
    for (std::size_t i = before; i < runtimeControls().size(); ++i)
      EXPECT_NE(runtimeControls()[i].code, kTEDSControlReadFirst);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
    EXPECT_EQ(gantuControl::liveChangeLists(), 0);
    // A driver told of the runtime is told of its end.
    const auto log = callLog();
    const auto opened = std::count(log.begin(), log.end(), "driver.control 5");
    EXPECT_EQ(std::count(log.begin(), log.end(), "driver.control 6"), opened);

    gantuControl::clearRuntimeFailures();
    gantuControl::clearCallLog();
    gantuControl::simulatedTEDS().first[1] = 0x1122334455667788u;
    nWenda100::tStatus2 again;
    manager.readFirstEightBytes(1, buffer, again);
    EXPECT_EQ(again.getCode(), 0);
    std::uint64_t value = 0;
    std::memcpy(&value, buffer, 8);
    EXPECT_EQ(value, 0x1122334455667788u);
    EXPECT_EQ(callLog().front(), "runtime.create sim-host");
  }
}

TEST_F(TEDSRuntimeManager, WritesAndReadsRoundTripThroughTheSupervisor) {
  tTEDSRuntimeManager manager = make(_record);
  nWenda100::tStatus2 status;
  const std::uint8_t bytes[3] = {0xA1, 0xB2, 0xC3};
  manager.write(5, 2, 3, bytes, status);
  EXPECT_EQ(lastTEDSControl().code, kTEDSControlWrite);
  EXPECT_EQ(lastTEDSControl().in, (std::vector<std::uint8_t>{5, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0xA1, 0xB2, 0xC3}));
  EXPECT_FALSE(lastTEDSControl().hadOut);
  std::uint8_t back[5] = {};
  manager.read(5, 5, 0, back, status);
  const std::uint8_t expected[5] = {0, 0, 0xA1, 0xB2, 0xC3};
  EXPECT_EQ(std::memcmp(back, expected, 5), 0);

  const std::uint8_t eight[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  manager.writeEightBytes(9, eight, status);
  EXPECT_EQ(lastTEDSControl().in, (std::vector<std::uint8_t>{9, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}));
  std::uint8_t first[8] = {};
  manager.readFirstEightBytes(9, first, status);
  EXPECT_EQ(std::memcmp(first, eight, 8), 0);
  gantuControl::simulatedTEDS().second[9] = 42;
  std::uint8_t second[8] = {};
  manager.readSecondEightBytes(9, second, status);
  EXPECT_EQ(second[0], 42);
  EXPECT_EQ(lastTEDSControl().in, (std::vector<std::uint8_t>{9, 0, 0, 0}));
  gantuControl::simulatedTEDS().words[4] = 0xDEADBEEF;
  EXPECT_EQ(manager.readWord(4, status), 0xDEADBEEFu);
  EXPECT_EQ(status.getCode(), 0);

  // A read of no bytes sends an empty out block and copies nothing.
  std::uint8_t untouched = 0x77;
  manager.read(5, 0, 0, &untouched, status);
  EXPECT_EQ(lastTEDSControl().code, kTEDSControlRead);
  EXPECT_TRUE(lastTEDSControl().hadOut);
  EXPECT_EQ(lastTEDSControl().outSize, 0u);
  EXPECT_EQ(untouched, 0x77);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(TEDSRuntimeManager, RefusedArgumentsErrorStatusAndCloseErrors) {
  tTEDSRuntimeManager manager = make(_record);
  const std::size_t before = runtimeControls().size();
  nWenda100::tStatus2 tooLong;
  const std::uint8_t byte = 0;
  manager.write(1, 0, 0xFFFFFFF4u, &byte, tooLong);
  EXPECT_EQ(tooLong.getCode(), kCountTooLargeFor32Bits);
  nWenda100::tStatus2 error(-1);
  EXPECT_EQ(manager.readWord(1, error), 0u);
  EXPECT_EQ(runtimeControls().size(), before);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);

  // An error of the close step reaches the caller; the data was read.
  gantuControl::failRuntimeStep("uncommit", -52092);
  gantuControl::simulatedTEDS().words[2] = 5;
  nWenda100::tStatus2 status;
  EXPECT_EQ(manager.readWord(2, status), 0u);
  EXPECT_EQ(status.getCode(), -52092);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  gantuControl::clearRuntimeFailures();

  // The driver refusing to be told gives its error and no runtime is left.
  _device.simulation->script.failingControls[5] = -50103;
  nWenda100::tStatus2 refused;
  manager.readWord(2, refused);
  EXPECT_EQ(refused.getCode(), -50103);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
}

TEST(TEDSRuntimeManagerByName, WithoutRecordEveryOperationFailsCleanly) {
  gantuControl::resetSimulatedRuntime();
  std::int32_t word = 0;
  auto* communicator = createByName<nQuill100::iTEDSCommunicator>("nHolvar100::tTEDSRuntimeManager", word);
  ASSERT_NE(communicator, nullptr);
  nWenda100::tStatus2 status;
  EXPECT_EQ(communicator->readWord(1, status), 0u);
  EXPECT_EQ(status.getCode(), kDeviceRecordMissing);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  communicator->getClass()->deleteInstance(communicator->___VlkGetTObject(), word);
}

}  // namespace
}  // namespace nHolvar100
