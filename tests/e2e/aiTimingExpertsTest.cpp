// The AI timing experts through the real libholvaru.so, driven as the AI device
// expert drives them: made by the record's class name, reached through the
// base's operations only, attributes set the way the host sets them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aiTimingExpertAccess.h"
#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "experts/ai/aiTimingExpert.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/class.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/aiAcquisitionSettings.h"
#include "simulatedTerminals.h"
#include "win32/loader.h"

namespace {

using halmuControl::tFacadeSlot;
using holvaruTest::castTo;
using holvaruTest::deviceOf;
using nWenda100::tStatus2;

constexpr std::uint64_t kProcessId = 5150;

class AITimingExperts : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    boskuControl::fixProcessId(kProcessId);
    configuration = ferrouControl::addConfigurationObject({terminals.dev1, {{0x58C00025u, 1}}, {}});
  }
  void TearDown() override {
    boskuControl::fixProcessId(0);
    tConfigurationObjectTest::TearDown();
    EXPECT_TRUE(FreeLibrary(module));
  }

  void setDouble(nHoldex100::tAITimingExpert& expert, nArbo200::tAttributeID id, double value) {
    tStatus2 status;
    auto* attribute = nTrell100::cast<nArbo200::tAttribute<double>>(expert.getAttributePtr(id, status));
    ASSERT_NE(attribute, nullptr) << id;
    attribute->setDesiredValue(value, status);
    ASSERT_EQ(status.getCode(), 0) << id;
  }
  void setEnum(nHoldex100::tAITimingExpert& expert, nArbo200::tAttributeID id, std::int32_t value) {
    tStatus2 status;
    auto* attribute = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(expert.getAttributePtr(id, status));
    ASSERT_NE(attribute, nullptr) << id;
    attribute->setDesiredValue(value, status);
    ASSERT_EQ(status.getCode(), 0) << id;
  }
  std::int32_t sampleClockCompile(nHoldex100::tAITimingExpert& expert, std::uint32_t adcTimingMode) {
    nHoldex100::f64k rate, convertDelay, convertRate;
    double maximum = 0.0;
    std::uint32_t type = 0, mode = 0, continuous = 0, reserved = 0, single = 0, code = 0, parameter = 0, kind = 0;
    std::uint64_t pre = 0, samples = 0, value = 0;
    tStatus2 status;
    expert.verifyTiming(rate, maximum, type, mode, 1, status);
    expert.computeClocks(0, 0, 1, 0, 0.0, 0.0, 0.0, 0, 1, adcTimingMode, convertDelay, convertRate, type, rate, maximum,
                         continuous, reserved, single, pre, samples, code, parameter, kind, value, status);
    expert.commitTimingSettings(1, 0, status);
    return status.getCode();
  }

  HMODULE module = nullptr;
  holvaruTest::tSimulatedTerminals terminals;
  nFerro100::ItessaObject* configuration = nullptr;
};

TEST_F(AITimingExperts, TheAbstractBaseIsNotMade) {
  const nTrell100::tClass* base = nTrell100::tClass::forName("nHoldex100::tAITimingExpert");
  ASSERT_NE(base, nullptr);
  std::int32_t word = 0;
  EXPECT_EQ(base->newInstance(word), nullptr);
  EXPECT_EQ(word, -88306);
}

TEST_F(AITimingExperts, EachRecordsExpertKeepsItsRecordInTheStore) {
  struct tCase {
    const char* product;
    const char* className;
    std::uint32_t adcTimingMode;  // the sample-and-hold carrier has no mode 1
  };
  const tCase cases[] = {
      {"USB-L502", "nHoldex100::tAIConversionLevelTimingExpert", 1},
      {"USB-K405", "nHoldex100::tAIConversionLevelTimingExpert", 3},
      {"USB-K409", "nHoldex100::tAIConversionLevelTimingExpert", 1},
      {"USB-K408", "nHoldex100::tAISampleLevelTimingExpert", 1},
      {"USB-K410", "nHoldex100::tAISampleLevelTimingExpert", 1},
      {"USB-K411", "nHoldex100::tAISampleLevelTimingExpert", 1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.product);
    const nHolvar100::tDeviceDescription* device = deviceOf(c.product);
    ASSERT_NE(device, nullptr);
    ASSERT_NE(device->ai, nullptr);
    ASSERT_NE(device->ai->classSet, nullptr);
    EXPECT_STREQ(device->ai->classSet[nHolvar100::kAIClassTimingExpert], c.className);
    const nTrell100::tClass* cls = nTrell100::tClass::forName(c.className);
    ASSERT_NE(cls, nullptr);
    std::int32_t word = 0;
    nTrell100::tObject* object = cls->newInstance(word);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->getClass(), cls);
    for (const char* name : {c.className, "nHoldex100::tAITimingExpert", "nHoldex100::tTimingExpert"})
      EXPECT_NE(castTo(object, name), nullptr) << name;
    EXPECT_NE(nTrell100::cast<nArbo200::iTimingExpert>(object), nullptr);
    EXPECT_NE(nTrell100::cast<nArbo200::iSupportedSyncStrategies>(object), nullptr);
    auto* expert = static_cast<nHoldex100::tAITimingExpert*>(castTo(object, "nHoldex100::tAITimingExpert"));
    ASSERT_NE(expert, nullptr);

    halmuControl::tFakeTaskFacade facade;
    tStatus2 status;
    expert->initializeTiming(facade, nHoldex100::ItessaObjectEZPtr(configuration), terminals.utilities.get(),
                             terminals.dev1, device, status);
    ASSERT_EQ(status.getCode(), 0);
    const std::uint32_t id = expert->getTimingSettingsHandle();
    bool allocated = false;
    for (const auto& call : facade.callsOf(tFacadeSlot::kAllocatePrimitiveID)) allocated |= call.primitiveID == id;
    EXPECT_TRUE(allocated);
    EXPECT_TRUE(facade.callsOf(tFacadeSlot::kAddSettings).empty());

    setEnum(*expert, 4935, 10388);
    setDouble(*expert, 4932, 100.0);
    ASSERT_EQ(sampleClockCompile(*expert, c.adcTimingMode), 0);
    const auto adds = facade.callsOf(tFacadeSlot::kAddSettings);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].primitiveID, id);
    EXPECT_EQ(adds[0].className, "nHolvar100::tBaseAITimingControllerSupervisor");
    EXPECT_EQ(adds[0].environment, nPavo100::tEnvironmentID(2, 0, ""));
    ASSERT_EQ(facade.storedRecords().size(), 1u);
    const auto* record = static_cast<const nHolvar100::tAITimingControllerSettings*>(
        castTo(facade.storedRecords()[0].record->___VlkGetTObject(), "nHolvar100::tAITimingControllerSettings"));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->identifier, nPavo100::tGeneralIdentifier(terminals.dev1, "AITimingController", 0));
    EXPECT_EQ(record->ownerProcessID, kProcessId);
    EXPECT_EQ(record->timingMode, 3);

    ASSERT_EQ(sampleClockCompile(*expert, c.adcTimingMode), 0);
    const auto updates = facade.callsOf(tFacadeSlot::kUpdateSettings);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].primitiveID, id);
    EXPECT_EQ(updates[0].reconfigure, 1u);

    facade.clearJournal();
    cls->deleteInstance(object, word);
    EXPECT_EQ(word, 0);
    std::vector<tFacadeSlot> ending;
    for (const auto& call : facade.journal())
      if (call.primitiveID == id) ending.push_back(call.slot);
    EXPECT_EQ(ending, (std::vector<tFacadeSlot>{tFacadeSlot::kRemoveSettings, tFacadeSlot::kReleasePrimitiveID}));
    EXPECT_TRUE(facade.outstandingIDs().empty());
    EXPECT_TRUE(facade.audit().empty());
    EXPECT_TRUE(ferrouControl::unbalancedReferences().empty());
  }
}

}  // namespace
