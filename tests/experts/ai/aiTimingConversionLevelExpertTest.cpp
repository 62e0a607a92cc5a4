#include "experts/ai/aiTimingConversionLevelExpert.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/statusCodes.h"
#include "simulatedTerminals.h"

namespace {

using namespace nHoldex100;
using halmuControl::tFacadeSlot;
using nWenda100::tStatus2;

constexpr std::uint64_t kProcessId = 4242;

const nHolvar100::tDeviceDescription* deviceOf(const char* product) {
  for (const auto* device : nHolvar100::kDeviceDescriptions)
    if (std::string(device->productName) == product) return device;
  ADD_FAILURE() << product;
  return nullptr;
}

struct tDelete {
  void operator()(tAITimingExpert* expert) const noexcept {
    std::int32_t word = 0;
    nTrell100::tObject* object = expert->___VlkGetTObject();
    object->getClass()->deleteInstance(object, word);
  }
};

template <class T>
void userSet(nArbo200::iAttribute* attribute, const T& value) {
  ASSERT_NE(attribute, nullptr);
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
  ASSERT_NE(typed, nullptr);
  tStatus2 status;
  typed->setDesiredValue(value, status);
  ASSERT_EQ(status.getCode(), 0);
}

// What computeClocks hands back.
struct tClocks {
  tStatus2 status;
  f64k convertDelay, convertRate, sampleRate;
  std::uint32_t timingType = 0, continuous = 0, reserved = 0, singlePoint = 0, referenceCode = 0;
  std::uint32_t signalParameter = 0, signalKind = 0;
  double maxSampleRate = 0.0;
  std::uint64_t pre = 0, samples = 0, value8980 = 0;
};

class AIConversionLevelTiming : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    rilo2uControl::resetSpecifiers();
    boskuControl::fixProcessId(kProcessId);
    object = ferrouControl::addConfigurationObject({terminals.dev1, {{kPropertySimulated, 1}}, {}});
  }
  void TearDown() override {
    expert.reset();
    boskuControl::fixProcessId(0);
    rilo2uControl::resetSpecifiers();
    tConfigurationObjectTest::TearDown();
  }

  tStatus2 make(const char* product) {
    tStatus2 status;
    expert.reset(
        nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAIConversionLevelTimingExpert", status.statusWord()));
    if (expert == nullptr) return status;
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1,
                             deviceOf(product), status);
    return status;
  }
  nArbo200::iAttribute* attribute(nArbo200::tAttributeID id) {
    tStatus2 status;
    return expert->getAttributePtr(id, status);
  }
  template <class T>
  T current(nArbo200::tAttributeID id) {
    tStatus2 status;
    auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute(id));
    return typed != nullptr ? typed->getCoercedValue(status) : T{};
  }
  tClocks compute(std::uint32_t channels) {
    tClocks c;
    expert->computeClocks(0, 0, channels, 0, 0.0, 0.0, 0.0, 0, 1, 1, c.convertDelay, c.convertRate, c.timingType,
                          c.sampleRate, c.maxSampleRate, c.continuous, c.reserved, c.singlePoint, c.pre, c.samples,
                          c.referenceCode, c.signalParameter, c.signalKind, c.value8980, c.status);
    return c;
  }
  const nHolvar100::tAITimingControllerSettings& record() {
    return nTrell100::cast<tAIConversionLevelTimingExpert>(expert->___VlkGetTObject())->settingsStrategy()->record();
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* object = nullptr;
  std::unique_ptr<tAITimingExpert, tDelete> expert;
};

TEST_F(AIConversionLevelTiming, ClassesAndCasts) {
  tStatus2 status;
  EXPECT_EQ(nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAITimingExpert", status.statusWord()), nullptr);
  EXPECT_EQ(status.getCode(), nHolvar100::kAbstractClass);
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  nTrell100::tObject* self = expert->___VlkGetTObject();
  EXPECT_NE(nTrell100::cast<tAIConversionLevelTimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<tAITimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<tTimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<nArbo200::iTimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<nArbo200::iSupportedSyncStrategies>(self), nullptr);
  EXPECT_STREQ(self->getClass()->getName(), "nHoldex100::tAIConversionLevelTimingExpert");
}

TEST_F(AIConversionLevelTiming, SmallSlots) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  EXPECT_EQ(expert->isTimingTypeSupported(10390), 0u);
  EXPECT_EQ(expert->isTimingTypeSupported(10388), 1u);
  EXPECT_EQ(expert->isTimingTypeSupported(0), 1u);
  EXPECT_EQ(expert->hasConvertClock(), 1u);
  EXPECT_EQ(attribute(8783), nullptr);  // hidden on every record
  EXPECT_EQ(attribute(8941), nullptr);  // family 4
  EXPECT_NE(attribute(4887), nullptr);
  halmuControl::tRecordingItemAdder<const char*> strategies;
  tStatus2 status;
  nTrell100::cast<nArbo200::iSupportedSyncStrategies>(expert->___VlkGetTObject())
      ->addSupportedSyncStrategies(strategies, status);
  EXPECT_TRUE(strategies.items().empty());
}

TEST_F(AIConversionLevelTiming, FourChannelsAtOneKilohertz) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  userSet(attribute(nHolvar100::kAttrSampleRate), 1000.0);
  const tClocks c = compute(4);
  ASSERT_EQ(c.status.getCode(), 0) << c.status.getLine();
  EXPECT_EQ(current<std::uint32_t>(6379), 24000u);
  EXPECT_EQ(current<std::uint32_t>(4917), 500u);
  EXPECT_DOUBLE_EQ(current<double>(6216), 48000.0);
  EXPECT_DOUBLE_EQ(current<double>(4887), 2.0);
  EXPECT_DOUBLE_EQ(current<double>(8904), 2500.0);
  EXPECT_DOUBLE_EQ(c.sampleRate.value, 1000.0);
  EXPECT_EQ(record().timingMode, 3);
  EXPECT_EQ(record().onDemand, 0u);
  EXPECT_EQ(record().convertDivisor, 500u);
  EXPECT_EQ(record().convertDelayTicks, 2u);
  EXPECT_EQ(record().sampleClockDivisor, 24000u);
  EXPECT_EQ(record().sampleQuantityKind, 1);
  EXPECT_EQ(record().timeoutCode, 0x80000000u);
}

TEST_F(AIConversionLevelTiming, RecordLifeInTheStore) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  const std::uint32_t id = expert->getTimingSettingsHandle();
  for (int compile = 0; compile < 2; ++compile) {
    const tClocks c = compute(4);
    ASSERT_EQ(c.status.getCode(), 0) << c.status.getLine();
    tStatus2 status;
    expert->commitTimingSettings(1, 0, status);
    ASSERT_EQ(status.getCode(), 0);
  }
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  const auto& stored = facade.storedRecords()[0];
  EXPECT_EQ(stored.primitiveID, id);
  EXPECT_EQ(stored.className, "nHolvar100::tBaseAITimingControllerSupervisor");
  EXPECT_EQ(stored.reconfigures, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(record().ownerProcessID, kProcessId);
  EXPECT_EQ(record().identifier, nPavo100::tGeneralIdentifier(terminals.dev1, "AITimingController", 0));
  expert.reset();
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(facade.audit().empty());
}

TEST_F(AIConversionLevelTiming, EachFailedAllocationOfInitializeGivesOutOfMemory) {
  std::uint64_t total = 0;
  for (int life = 0; life < 2; ++life) {
    tStatus2 status;
    expert.reset(
        nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAIConversionLevelTimingExpert", status.statusWord()));
    const std::uint64_t before = boskuControl::allocationCount();
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1,
                             deviceOf("USB-L502"), status);
    total = boskuControl::allocationCount() - before;
    ASSERT_EQ(status.getCode(), 0);
    expert.reset();
  }
  // After one whole life: the caches of the platform are filled.
  const std::int64_t live = boskuControl::liveAllocations();
  std::vector<std::uint64_t> silent;
  for (std::uint64_t failing = 1; failing <= total; ++failing) {
    tStatus2 status;
    expert.reset(
        nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAIConversionLevelTimingExpert", status.statusWord()));
    ASSERT_NE(expert, nullptr);
    boskuControl::failAllocationAt(failing);
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1,
                             deviceOf("USB-L502"), status);
    boskuControl::failAllocationAt(0);
    if (status.getCode() == 0) {
      silent.push_back(failing);
    } else {
      EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory) << failing << " line " << status.getLine();
      compute(2);  // on what was made, without a null call
    }
    expert.reset();
    EXPECT_EQ(boskuControl::liveAllocations(), live) << failing;
  }
  EXPECT_GT(total, 10u);
  EXPECT_EQ(silent, std::vector<std::uint64_t>{}) << "of " << total;
}

}  // namespace
