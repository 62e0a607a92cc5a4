// Analog-output device experts made by class name through the real
// libholvaru.so: attach, a channel and its retriever, the abstract
// retriever interface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nArbo200/timingExperts.h"
#include "nTrell100/class.h"
#include "win32/loader.h"

namespace {

constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
constexpr std::uint32_t kPropertySimulated = 0x58C00025u;
constexpr std::int32_t kAbstractClass = -88306;
constexpr std::int32_t kNullPointer = -50004;

class AnalogOutputTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
  }
  void TearDown() override {
    EXPECT_EQ(ferrouControl::unbalancedReferences(), std::vector<std::string>{});
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
    EXPECT_TRUE(FreeLibrary(module));
  }
  nFerro100::ItessaObject* addDevice(std::uint32_t product) {
    ferrouControl::tSimulatedDevice device;
    device.guid.data1 = product;
    device.name = u"Dev1";
    device.productNumber = product;
    ferrouControl::addSimulatedDevice(device);
    return ferrouControl::addConfigurationObject(
        {device.guid, {{kPropertyProductNumber, product}, {kPropertySimulated, 1}}, {}});
  }
  HMODULE module = nullptr;
};

TEST_F(AnalogOutputTasks, TheDeviceExpertAttachesByNameAndMakesItsRetrieverByTheRecordsName) {
  for (std::uint32_t product : {29051u, 28839u, 28972u}) {
    SCOPED_TRACE(product);
    nFerro100::ItessaObject* object = addDevice(product);
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAORefactorDeviceExpert");
    ASSERT_NE(cls, nullptr);
    std::int32_t word = 0;
    nTrell100::tObject* made = cls->newInstance(word);
    auto* expert = nTrell100::cast<nArbo200::iDeviceExpert>(made);
    ASSERT_NE(expert, nullptr);
    halmuControl::tFakeTaskFacade facade;
    nWenda100::tStatus2 status;
    expert->initialize(facade, object, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_NE(expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status), nullptr);
    halmuControl::tPhysicalChannelChain chain;
    chain.add(halmuControl::tPhysicalChannelChain::make(u"ao0"));
    // The record's retriever is made by name and loads from the device's
    // EEPROM, which this configuration does not have: the channel is refused
    // by the load, not by a missing class, and nothing is kept.
    nWenda100::tStatus2 channel;
    EXPECT_EQ(expert->createChannel(nArbo200::tString(u"out"), chain.top(), channel), nullptr);
    EXPECT_LT(channel.getCode(), 0);
    EXPECT_NE(channel.getCode(), kNullPointer);
    cls->deleteInstance(made, word);
    EXPECT_EQ(word, 0);
    EXPECT_TRUE(facade.storedRecords().empty());
    EXPECT_TRUE(facade.outstandingIDs().empty());
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
  }
}

TEST_F(AnalogOutputTasks, TheRetrieverInterfaceCannotBeMadeOrDestroyed) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::iAOCalibrationDataRetriever");
  ASSERT_NE(cls, nullptr);
  std::int32_t status = 0;
  EXPECT_EQ(cls->newInstance(status), nullptr);
  EXPECT_EQ(status, kAbstractClass);
  const nTrell100::tClass* nominal = nTrell100::tClass::forName("nHoldex100::tDummyAOCalibrationDataRetriever");
  ASSERT_NE(nominal, nullptr);
  std::int32_t made = 0;
  nTrell100::tObject* object = nominal->newInstance(made);
  ASSERT_NE(object, nullptr);
  status = 0;
  cls->deleteInstance(object, status);
  EXPECT_EQ(status, kAbstractClass);
  nominal->deleteInstance(object, made);
  EXPECT_EQ(made, 0);
}

}  // namespace
