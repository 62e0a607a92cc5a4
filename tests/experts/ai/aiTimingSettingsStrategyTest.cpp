/*
 * Checks the strategy that fills the AI timing settings record and keeps it in the task's store.
 * The setters write record fields, initialize() takes a primitive ID from the facade,
 * commitSettings() adds the record or updates it, and destruction removes it and releases the ID.
 * All of them take a status, and an error already in it must stop the setters and the commit. A
 * fake facade journals the calls, so the tests can check their order as well as the stored record.
 * The last test stands apart and asks the class registry for an abstract expert.
 */
#include "experts/ai/aiTimingSettingsStrategy.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "experts/ai/aiTimingExpert.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/statusCodes.h"

namespace {

using halmuControl::tFacadeSlot;
using nHoldex100::tAITimingSettingsStrategy;
using nWenda100::tStatus2;

const nPavo100::tEnvironmentID kDeviceEnvironment(2, 0, "");
constexpr char kSupervisor[] = "nHolvar100::tBaseAITimingControllerSupervisor";
// Wider than 32 bits, so an ID cut to 32 bits anywhere on its way into the record would no longer
// compare equal.
constexpr std::uint64_t kProcessId = 0x1234567890ull;

const nHolvar100::tDeviceDescription* deviceOf(const char* product) {
  for (const auto* device : nHolvar100::kDeviceDescriptions)
    if (std::string(device->productName) == product) return device;
  // This failure does not end the test, and the caller receives a null pointer after it.
  ADD_FAILURE() << product;
  return nullptr;
}

class AITimingSettingsStrategy : public testing::Test {
 protected:
  // Gives the code under test a known process ID, so ownerProcessID can be compared with a
  // constant.
  void SetUp() override { boskuControl::fixProcessId(kProcessId); }
  void TearDown() override { boskuControl::fixProcessId(0); }

  // Works on a status of its own, so a test can initialize a strategy successfully while the
  // status it passes elsewhere holds an error.
  tStatus2 initialize(tAITimingSettingsStrategy& strategy) {
    tStatus2 status;
    strategy.initialize(facade, kDeviceEnvironment, nPavo100::tGeneralIdentifier(guid, "AITimingController", 0),
                        kSupervisor, status);
    return status;
  }

  // As a fixture member it outlives the strategies, which are local to the test bodies and call
  // the facade once more when they are destroyed.
  halmuControl::tFakeTaskFacade facade;
  nTrell100::tGUID guid{0x11223344, 0x5566, 0x7788, {1, 2, 3, 4, 5, 6, 7, 8}};
  const nHolvar100::tDeviceDescription* device = deviceOf("USB-L502");
};

TEST_F(AITimingSettingsStrategy, SampleTimingFieldsAndRepeatCounts) {
  struct tCase {
    std::uint32_t supported, repeatCount;
    std::uint32_t onDemand;
    std::int32_t repeated;
  };
  // onDemand is the inverse of the first argument: 1 gives 0 and 0 gives 1. The repeat count is
  // stored unchanged, but repeated becomes 1 only for the count of 2; counts 0 and 1 both leave it
  // 0.
  for (const tCase c : {tCase{1, 0, 0, 0}, tCase{1, 1, 0, 0}, tCase{0, 2, 1, 1}}) {
    tAITimingSettingsStrategy strategy(device);
    tStatus2 status;
    strategy.setSampleTiming(c.supported, 7, 3, 7, c.repeatCount, 8, 2, 0x80000005u, 0, status);
    const auto& record = strategy.record();
    EXPECT_EQ(record.onDemand, c.onDemand);
    EXPECT_EQ(record.timingMode, 3);
    EXPECT_EQ(record.repeatCount, c.repeatCount);
    EXPECT_EQ(record.repeated, c.repeated);
    EXPECT_EQ(record.signalParameter, 8u);
    EXPECT_EQ(record.signalKind, 2);
    EXPECT_EQ(record.timeoutCode, 0x80000005u);
    EXPECT_EQ(record.hasConvertClock, 0u);
    EXPECT_EQ(record.networkCarrier, 0u);
  }
}

TEST_F(AITimingSettingsStrategy, FiniteQuantityWritesCountsAndContinuousLeavesThem) {
  tAITimingSettingsStrategy strategy(device);
  tStatus2 status;
  strategy.setSampleQuantity(0, 5, 3, 90, 10, status);
  const auto& record = strategy.record();
  EXPECT_EQ(record.sampleQuantityKind, 2);
  EXPECT_EQ(record.finiteReserved, 5u);
  EXPECT_EQ(record.postTriggerSamples, 90u);
  EXPECT_EQ(record.preTriggerSamples, 10u);
  EXPECT_EQ(record.startTriggerDelayTicks, 3u);
  // A first argument of 1 selects the continuous kind. Of the other values only the delay is
  // taken, going from 3 to 4; the 6, 1 and 2 are dropped and the finite counts 5, 90 and 10 stay.
  // Nonzero counts in the record therefore do not show that the acquisition is finite;
  // sampleQuantityKind does.
  strategy.setSampleQuantity(1, 6, 4, 1, 2, status);
  EXPECT_EQ(record.sampleQuantityKind, 1);
  EXPECT_EQ(record.finiteReserved, 5u);
  EXPECT_EQ(record.postTriggerSamples, 90u);
  EXPECT_EQ(record.preTriggerSamples, 10u);
  EXPECT_EQ(record.startTriggerDelayTicks, 4u);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(AITimingSettingsStrategy, OwnerProcessAndSignalReset) {
  struct tCase {
    std::uint32_t owner, reset;
    std::uint64_t processID;
    std::uint32_t signalParameter;
    std::int32_t signalKind;
  };
  // The two flags act separately. With owner 0 and reset 1 the process ID is 0 and the signal goes
  // to 0xFFFFFFFF and kind 0; with owner 1 and reset 0 the ID is written and the signal keeps its
  // 8 and 2.
  for (const tCase c : {tCase{0, 1, 0, 0xFFFFFFFFu, 0}, tCase{1, 0, kProcessId, 8, 2}}) {
    tAITimingSettingsStrategy strategy(device);
    tStatus2 status;
    // Stores signal 8 of kind 2 first, so the reset has something to clear and the other case
    // something to keep.
    strategy.setSampleTiming(1, 0, 3, 0, 1, 8, 2, 0, 1, status);
    strategy.setOwnerProcess(c.owner, c.reset, status);
    EXPECT_EQ(strategy.record().ownerProcessID, c.processID);
    EXPECT_EQ(strategy.record().signalParameter, c.signalParameter);
    EXPECT_EQ(strategy.record().signalKind, c.signalKind);
  }
}

TEST_F(AITimingSettingsStrategy, NetworkCarrierIsSetOnFamilyNineAndStays) {
  // The family and the copied description are declared before the strategy, so they are still
  // alive when it is destroyed.
  const nHolvar100::tDeviceFamilyDescription family{9, 0, 0, 0, 0};
  nHolvar100::tDeviceDescription carrier = *device;
  carrier.family = &family;
  tAITimingSettingsStrategy strategy(&carrier);
  tStatus2 status;
  strategy.setSampleTiming(1, 0, 3, 0, 1, 0, 0, 0, 1, status);
  EXPECT_EQ(strategy.record().networkCarrier, 1u);
  // With the family gone the next call must neither fail on the null pointer nor lower the flag:
  // setSampleTiming() raises it but does not clear it.
  carrier.family = nullptr;
  strategy.setSampleTiming(1, 0, 3, 0, 1, 0, 0, 0, 1, status);
  EXPECT_EQ(strategy.record().networkCarrier, 1u);
}

TEST_F(AITimingSettingsStrategy, NothingIsStoredUnderAnError) {
  tAITimingSettingsStrategy strategy(device);
  const nHolvar100::tAITimingControllerSettings defaults;
  tStatus2 status;
  // The error is set before the first setter, so each call below must return without writing. The
  // final check shows that none of them replaces the code either.
  status.setCode(-1);
  strategy.setSampleTiming(0, 0, 3, 0, 5, 8, 2, 9, 0, status);
  strategy.setConvertClock(500, 2, status);
  strategy.setConvertPeriod(20, status);
  strategy.setSampleClockDivisor(24000, status);
  strategy.setSampleQuantity(0, 1, 2, 3, 4, status);
  strategy.setOwnerProcess(1, 1, status);
  strategy.setSampleClockDivisorIndex(4, status);
  // Succeeds on its own status, so the commit below has an initialized strategy. The absence of an
  // add call then comes from the error and not from a missing ID.
  EXPECT_EQ(initialize(strategy).getCode(), 0);
  strategy.commitSettings(status);
  const auto& record = strategy.record();
  EXPECT_EQ(record.timingMode, defaults.timingMode);
  EXPECT_EQ(record.repeatCount, defaults.repeatCount);
  EXPECT_EQ(record.convertDivisor, defaults.convertDivisor);
  EXPECT_EQ(record.convertPeriodMicroseconds, defaults.convertPeriodMicroseconds);
  EXPECT_EQ(record.sampleClockDivisor, defaults.sampleClockDivisor);
  EXPECT_EQ(record.sampleQuantityKind, defaults.sampleQuantityKind);
  EXPECT_EQ(record.ownerProcessID, defaults.ownerProcessID);
  EXPECT_EQ(record.sampleClockDivisorIndex, defaults.sampleClockDivisorIndex);
  EXPECT_TRUE(facade.callsOf(tFacadeSlot::kAddSettings).empty());
  EXPECT_EQ(status.getCode(), -1);
}

TEST_F(AITimingSettingsStrategy, RecordLifeInTheStore) {
  std::uint32_t id = 0;
  {
    auto strategy =
        std::unique_ptr<nHoldex100::iTimingSettingsStrategy>(new (std::nothrow) tAITimingSettingsStrategy(device));
    // 0xFFFFFFFF is the handle before initialize() has obtained an ID.
    EXPECT_EQ(strategy->getSettingsHandle(), 0xFFFFFFFFu);
    tStatus2 status;
    strategy->initialize(facade, kDeviceEnvironment, nPavo100::tGeneralIdentifier(guid, "AITimingController", 0),
                         kSupervisor, status);
    id = strategy->getSettingsHandle();
    EXPECT_NE(id, 0xFFFFFFFFu);
    strategy->setConvertClock(500, 2, status);
    strategy->setOwnerProcess(1, 0, status);
    strategy->commitSettings(status);
    // The second commit must update the stored record instead of adding another: one record
    // remains, with a single reconfigure entry of 1.
    strategy->commitSettings(status);
    ASSERT_EQ(status.getCode(), 0);
    ASSERT_EQ(facade.storedRecords().size(), 1u);
    // The stored record has to be examined inside this block, because destroying the strategy at
    // its end removes the record from the store.
    const auto& stored = facade.storedRecords()[0];
    EXPECT_EQ(stored.className, kSupervisor);
    EXPECT_EQ(stored.primitiveID, id);
    EXPECT_EQ(stored.environment.getFirst(), 2u);
    EXPECT_EQ(stored.reconfigures, (std::vector<std::uint32_t>{1}));
    const auto* record = dynamic_cast<const nHolvar100::tAITimingControllerSettings*>(stored.record);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->identifier, nPavo100::tGeneralIdentifier(guid, "AITimingController", 0));
    EXPECT_EQ(record->ownerProcessID, kProcessId);
    EXPECT_EQ(record->convertDivisor, 500u);
    EXPECT_EQ(record->convertDelayTicks, 2u);
  }
  std::vector<tFacadeSlot> slots;
  for (const auto& call : facade.journal()) slots.push_back(call.slot);
  // The order matters at both ends: the ID exists before the record is added, and the record is
  // removed before its ID is released.
  EXPECT_EQ(slots, (std::vector<tFacadeSlot>{tFacadeSlot::kAllocatePrimitiveID, tFacadeSlot::kAddSettings,
                                             tFacadeSlot::kUpdateSettings, tFacadeSlot::kRemoveSettings,
                                             tFacadeSlot::kReleasePrimitiveID}));
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(facade.audit().empty());
}

TEST_F(AITimingSettingsStrategy, EachFailedAllocationOfInitializeGivesOutOfMemory) {
  const nPavo100::tGeneralIdentifier identifier(guid, "AITimingController", 0);
  // Taken after the identifier was built, so the memory it holds is part of the baseline.
  const std::int64_t live = boskuControl::liveAllocations();
  std::uint64_t failing = 1;
  // Fails the first allocation, then the second, and so on until initialize() needs fewer than the
  // number armed. With two allocations the loop would end at 3.
  for (;; ++failing) {
    tStatus2 status;
    {
      tAITimingSettingsStrategy strategy(device);
      boskuControl::failAllocationAt(failing);
      strategy.initialize(facade, kDeviceEnvironment, identifier, kSupervisor, status);
      // Disarmed inside the block, so the destructor runs with a working allocator. It has to
      // clean up whatever the interrupted initialize() left before the ID and memory checks.
      boskuControl::failAllocationAt(0);
    }
    EXPECT_TRUE(facade.outstandingIDs().empty());
    EXPECT_EQ(boskuControl::liveAllocations(), live);
    if (status.getCode() == 0) break;
    EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory) << failing;
  }
  EXPECT_GT(failing, 2u);  // the class name and the identifier's name at least
}

TEST(AITimingExpert, AbstractClassCannotBeMade) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAITimingExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t status = 0;
  // The registry knows the class by name, yet creating it gives null and reports the reason
  // through the plain integer status.
  EXPECT_EQ(cls->newInstance(status), nullptr);
  EXPECT_EQ(status, nHolvar100::kAbstractClass);
}

}  // namespace
