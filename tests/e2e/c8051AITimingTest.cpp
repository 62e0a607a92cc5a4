// The C8051 AI timing expert through the real libholvaru.so, driven as the AI
// device expert drives it: a 2-channel task at 1 kHz hands its period to the
// timebase resolver, which the host's runtime makes for the committed record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "aiTimingExpertAccess.h"
#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "experts/ai/aiTimingExpert.h"
#include "gantuControl/c8051Firmware.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/class.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/deviceServiceSettings.h"
#include "simulatedTerminals.h"
#include "win32/loader.h"

namespace {

using halmuControl::tFacadeSlot;
using holvaruTest::castTo;
using holvaruTest::deviceOf;
using nWenda100::tStatus2;

constexpr char kExpertClass[] = "nHoldex100::tC8051AIConversionLevelTimingExpert";
constexpr char kResolverClass[] = "nHolvar100::tC8051TimebaseResolverSupervisor";
// The record is stored under this environment, and the supervisor must be asked for with the same
// pair as well as the same ID.
const nPavo100::tEnvironmentID kResolverEnvironment{1, 0};

// The fixture plays the device expert's part: it sets desired values, runs the timing steps in
// order and collects the control operations. What the expert stores is then looked up in the
// facade of the current product.
class C8051AITimingRoad : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    // The property set to 1 is the one the thermocouple tests name kPropertySimulated.
    configuration = ferrouControl::addConfigurationObject({terminals.dev1, {{0x58C00025u, 1}}, {}});
  }
  void TearDown() override {
    // The base class tears down while the module is still loaded, because code of the module may
    // be needed until the last object is gone.
    tConfigurationObjectTest::TearDown();
    EXPECT_TRUE(FreeLibrary(module));
  }

  template <class T>
  nArbo200::tAttribute<T>* attribute(nHoldex100::tAITimingExpert& expert, nArbo200::tAttributeID id) {
    tStatus2 status;
    return nTrell100::cast<nArbo200::tAttribute<T>>(expert.getAttributePtr(id, status));
  }
  template <class T>
  void set(nHoldex100::tAITimingExpert& expert, nArbo200::tAttributeID id, T value) {
    tStatus2 status;
    auto* typed = attribute<T>(expert, id);
    // A wrong type or an unknown ID stops here, with the ID in the message. The ASSERT returns
    // from this helper alone, and the test goes on to its own checks.
    ASSERT_NE(typed, nullptr) << id;
    typed->setDesiredValue(value, status);
    ASSERT_EQ(status.getCode(), 0) << id;
  }
  // The caller's status is passed through because an error is the expected answer while the rates
  // are not yet resolved. The attribute pointer itself is not tested.
  double read(nHoldex100::tAITimingExpert& expert, nArbo200::tAttributeID id, tStatus2& status) {
    return attribute<double>(expert, id)->getCoercedValue(status);
  }
  // verifyTiming, computeClocks and the commit, as the device expert's compile.
  std::int32_t compile(nHoldex100::tAITimingExpert& expert, std::uint32_t channels) {
    nHoldex100::f64k rate, convertDelay, convertRate;
    double maximum = 0.0;
    std::uint32_t type = 0, mode = 0, continuous = 0, reserved = 0, single = 0, code = 0, parameter = 0, kind = 0;
    std::uint64_t pre = 0, samples = 0, value = 0;
    tStatus2 status;
    // The order matters: the rate, maximum and type of this call are handed on to computeClocks,
    // and the commit stores what both worked out. A single status runs through the three, and its
    // code is returned.
    expert.verifyTiming(rate, maximum, type, mode, channels, status);
    expert.computeClocks(0, 0, channels, 0, 0.0, 0.0, 0.0, 0, 1, 1, convertDelay, convertRate, type, rate, maximum,
                         continuous, reserved, single, pre, samples, code, parameter, kind, value, status);
    expert.commitTimingSettings(1, 0, status);
    return status.getCode();
  }
  // Commit and uncommit go through the same recording adder, so the test can look at the position
  // of an operation as well as its presence.
  std::vector<nPavo100::tControlOperation> operations(nHoldex100::tAITimingExpert& expert, bool commitList) {
    halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> adder;
    tStatus2 status;
    if (commitList)
      expert.addCommitControlOperations(adder, status);
    else
      expert.addUncommitControlOperations(adder, status);
    EXPECT_EQ(status.getCode(), 0);
    return adder.items();
  }
  // Null means that no resolver record is stored. The pointer leads into the facade's own list, so
  // it is looked up again after each compile instead of being kept.
  const halmuControl::tStoredRecord* resolverRecord() {
    for (const auto& stored : facade->storedRecords())
      if (stored.className == kResolverClass) return &stored;
    return nullptr;
  }

  HMODULE module = nullptr;
  holvaruTest::tSimulatedTerminals terminals;
  nFerro100::ItessaObject* configuration = nullptr;
  // One per product, gone before the module: it owns the hosted supervisor.
  halmuControl::tFakeTaskFacade* facade = nullptr;
};

TEST_F(C8051AITimingRoad, TwoChannelsAtOneKilohertzResolveThroughTheFirmware) {
  for (const char* product : {"Lumenkit", "USB-L501 QLK"}) {
    SCOPED_TRACE(product);
    // The firmware and its runtime outlive the facade's hosted supervisor.
    gantuControl::tC8051Firmware firmware;
    std::optional<gantuControl::tFirmwareRuntime> runtime;
    halmuControl::tFakeTaskFacade store;
    facade = &store;
    const nHolvar100::tDeviceDescription* device = deviceOf(product);
    ASSERT_NE(device, nullptr);
    // The product's description must name this class, otherwise the instance made below would not
    // be the one its device expert uses.
    ASSERT_STREQ(device->ai->classSet[nHolvar100::kAIClassTimingExpert], kExpertClass);
    const nTrell100::tClass* cls = nTrell100::tClass::forName(kExpertClass);
    ASSERT_NE(cls, nullptr);
    std::int32_t word = 0;
    nTrell100::tObject* object = cls->newInstance(word);
    auto* expert = static_cast<nHoldex100::tAITimingExpert*>(castTo(object, "nHoldex100::tAITimingExpert"));
    ASSERT_NE(expert, nullptr);
    EXPECT_EQ(nTrell100::cast<nArbo200::iSupportedSyncStrategies>(object), nullptr);
    tStatus2 status;
    expert->initializeTiming(store, nHoldex100::ItessaObjectEZPtr(configuration), terminals.utilities.get(),
                             terminals.dev1, device, status);
    ASSERT_EQ(status.getCode(), 0);
    // This handle appears in three places: as the record's target, in the control operations and
    // in the firmware runtime. The runtime is therefore built only after initializeTiming.
    const std::uint32_t timing = expert->getTimingSettingsHandle();

    // 10388 selects the sample clock, and a resolver record is stored; 10390, set further down, is
    // on demand and has none.
    set<std::int32_t>(*expert, 4935, 10388);
    set<double>(*expert, 4932, 1000.0);
    ASSERT_EQ(compile(*expert, 2), 0);
    const halmuControl::tStoredRecord* stored = resolverRecord();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->environment, kResolverEnvironment);
    // The ID is copied as a number because the record is removed and stored again later, and the
    // new one must carry the same ID.
    const std::uint32_t id = stored->primitiveID;
    const auto* record = static_cast<const nHolvar100::tC8051TimebaseResolverSettings*>(
        castTo(stored->record->___VlkGetTObject(), "nHolvar100::tC8051TimebaseResolverSettings"));
    ASSERT_NE(record, nullptr);
    const auto& p = record->parameters;
    EXPECT_EQ(p.resolverMode, 0u);
    EXPECT_EQ(p.productNumber, device->productNumber);
    EXPECT_EQ(p.targetPrimitiveID, static_cast<std::int32_t>(timing));
    EXPECT_EQ(p.channelCount, 2u);
    // 1000 samples a second make a period of 1 / 1000 = 0.001. Minimum and maximum are equal, so
    // the resolver is given one period and not a range.
    EXPECT_EQ(p.minimum, 0.001);
    EXPECT_EQ(p.maximum, 0.001);
    // The timing primitive is first in the commit list and last in the uncommit list, so whatever
    // depends on it is set up after it and undone before it.
    EXPECT_EQ(operations(*expert, true).front(), (nPavo100::tControlOperation{timing, 1}));
    EXPECT_EQ(operations(*expert, false).back(), (nPavo100::tControlOperation{timing, 4}));

    // Before the runtime's resolver resolved, the rates are not known.
    runtime.emplace(firmware, timing);
    nPavo100::iPrimitiveSupervisor* supervisor = store.hostSupervisor(id, kResolverEnvironment, *runtime, status);
    ASSERT_NE(supervisor, nullptr);
    // The expert must report an error for both rates instead of handing out the requested 1000,
    // since the achieved values come from the resolver's commit.
    for (const nArbo200::tAttributeID rate : {4932u, 6216u}) {
      tStatus2 before;
      read(*expert, rate, before);
      EXPECT_EQ(before.getCode(), -50150) << rate;
    }
    // This commit runs the resolver against the firmware. One timebase request and one interval
    // request are expected, and from here on the rates can be read.
    supervisor->commit(status);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(firmware.count(gantuControl::kFirmwareResolveTimebase), 1u);
    EXPECT_EQ(firmware.count(gantuControl::kFirmwareAIIntervals), 1u);
    EXPECT_DOUBLE_EQ(read(*expert, 4932, status), 1000.0);
    // 6e6 / 126 is about 47619.05 and has no exact double, so the comparison leaves room for
    // rounding.
    EXPECT_NEAR(read(*expert, 6216, status), 6e6 / 126, 1e-9);
    ASSERT_EQ(status.getCode(), 0);

    // A second commit updates; on demand takes the record out, and back
    // to the sample clock it returns under the same ID.
    ASSERT_EQ(compile(*expert, 2), 0);
    const halmuControl::tStoredRecord* updated = resolverRecord();
    ASSERT_NE(updated, nullptr);
    // A single entry shows that the stored record was reconfigured in place and not removed and
    // added again.
    EXPECT_EQ(updated->reconfigures, (std::vector<std::uint32_t>{1}));
    set<std::int32_t>(*expert, 4935, 10390);
    ASSERT_EQ(compile(*expert, 2), 0);
    EXPECT_EQ(resolverRecord(), nullptr);
    // With the record gone, neither list may still name the timing primitive, or the runtime would
    // be told to commit something that is not there.
    for (const auto& operation : operations(*expert, true)) EXPECT_NE(operation.runtimePrimitiveID, timing);
    for (const auto& operation : operations(*expert, false)) EXPECT_NE(operation.runtimePrimitiveID, timing);
    set<std::int32_t>(*expert, 4935, 10388);
    ASSERT_EQ(compile(*expert, 2), 0);
    ASSERT_NE(resolverRecord(), nullptr);
    EXPECT_EQ(resolverRecord()->primitiveID, id);

    // The expert is destroyed while the facade and the module are alive. It has to take its record
    // out and return its IDs itself, which the checks below confirm for each product in turn.
    cls->deleteInstance(object, word);
    EXPECT_EQ(word, 0);
    EXPECT_EQ(resolverRecord(), nullptr);
    EXPECT_TRUE(store.outstandingIDs().empty());
    EXPECT_TRUE(store.audit().empty());
    EXPECT_TRUE(ferrouControl::unbalancedReferences().empty());
  }
}

}  // namespace
