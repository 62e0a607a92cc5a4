// Analog-output device experts made by class name through the real
// libholvaru.so: attach, a channel and its retriever, the abstract
// retriever interface.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "gantuControl/simulatedDriver.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/outputScaling.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nArbo200/timingExperts.h"
#include "nCaddo200/outputExpression.h"
#include "nTrell100/class.h"
#include "qbayImageBuilder.h"
#include "win32/loader.h"

namespace {

constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
constexpr std::uint32_t kPropertySimulated = 0x58C00025u;
constexpr std::uint32_t kPropertyCalibrationReady = 0x58C00023u;
constexpr std::uint32_t kPropertyCapabilityStatus = 0x5AC00024u;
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
  // A real device (not simulated) whose EEPROM holds the image.
  nFerro100::ItessaObject* addCalibratedDevice(std::uint32_t product, const std::vector<std::uint8_t>& image) {
    nFerro100::ItessaObject* object = addDevice(product);
    ferrouControl::setU32Property(object, kPropertySimulated, 0);
    ferrouControl::setU32Property(object, kPropertyCalibrationReady, 1);
    ferrouControl::setU32Property(object, kPropertyCapabilityStatus, 0);
    ferrouControl::tEEPROMCapabilitySeed seed;
    seed.contents = image;
    ferrouControl::setEEPROMCapability(object, seed);
    return object;
  }
  HMODULE module = nullptr;
};

void putU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t v) {
  for (std::size_t i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}
void putFloat(std::vector<std::uint8_t>& bytes, std::size_t at, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  putU32(bytes, at, bits);
}

// The multifunction devices keep each output's {low, high} pair in volts
// from byte 336; the carriers an i32 offset and u32 gain in nano-units per
// output in the self area's coefficient block.
std::vector<std::uint8_t> lxxxImage(float low, float high) {
  std::vector<std::uint8_t> block(512, 0);
  for (std::size_t channel = 0; channel < 2; ++channel) {
    putFloat(block, 336 + 8 * channel, low);
    putFloat(block, 340 + 8 * channel, high);
  }
  return block;
}
std::vector<std::uint8_t> qbayImage(std::uint16_t product, std::int32_t offset, std::uint32_t gain) {
  nHolvaruTest::tQBayImageBuilder b;
  b.product = product;
  const std::uint32_t block = b.layout.coefficients(1);
  for (std::uint32_t channel = 0; channel < 2; ++channel) {
    const auto o = static_cast<std::uint32_t>(offset);
    for (std::uint32_t i = 0; i < 4; ++i) {
      b.put(block + 8 * channel + i, static_cast<std::uint8_t>(o >> (24 - 8 * i)));
      b.put(block + 8 * channel + 4 + i, static_cast<std::uint8_t>(gain >> (24 - 8 * i)));
    }
  }
  return b.image();
}

template <class T>
std::int32_t setChannel(nArbo200::iChannelExpert* channel, nArbo200::tAttributeID id, T value) {
  nWenda100::tStatus2 status;
  auto* attribute = nTrell100::cast<nArbo200::tAttribute<T>>(channel->queryChannelAttributePtr(id, status));
  if (attribute == nullptr) return -1;
  attribute->setDesiredValue(value, status);
  return status.getCode();
}

std::vector<double> coefficients(nArbo200::iChannelExpert* channel) {
  nWenda100::tStatus2 status;
  auto* attribute =
      nTrell100::cast<nArbo200::tAttribute<nArbo200::tVector<double>>>(channel->queryChannelAttributePtr(6449, status));
  if (attribute == nullptr) return {};
  const auto& held = attribute->getDesiredValue();
  return {held.begin(), held.end()};
}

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

// The records' own retrievers over seeded EEPROM data: the channels are made,
// verified and compiled on demand, and publish the stored coefficients with
// the bipolar code offset.
TEST_F(AnalogOutputTasks, OnDemandChannelsScaleFromTheStoredCalibration) {
  struct tCase {
    std::uint32_t product;
    std::vector<std::uint8_t> image;
    double low, high, c0, c1;
    double value;
    std::uint16_t code;
    double beyond;
    std::vector<std::string> records;
  };
  // 4 / 819 V to 5 V above it: {-4, 819}; offset -3662112 and gain 305176
  // nano-units: {12, 1e9 / 305176}, 32768 added for the K415's bipolar codes.
  const float lxxxLow = 4.0f / 819.0f;
  const tCase cases[] = {
      {29051u,
       lxxxImage(lxxxLow, lxxxLow + 5.0f),
       0.0,
       5.0,
       -4.0,
       819.0,
       2.0,
       1634,
       5.5,
       {"nHolvar100::tAO_DACSupervisor", "nHolvar100::tAOImmedTransferSupervisor"}},
      {28839u,
       qbayImage(0x70A7, -3662112, 305176),
       -5.0,
       5.0,
       32780.0,
       1e9 / 305176.0,
       2.5,
       40972,
       6.0,
       {"nHolvar100::tAO_DACSupervisor", "nHolvar100::tAOImmedTransferSupervisor"}},
      // Current outputs are unipolar, without a code offset, and keep their
      // gain in pico-units: codes per ampere, 10 mA is 12 + 32767.98.
      {28972u,
       qbayImage(0x712C, -3662112, 305176),
       0.004,
       0.02,
       12.0,
       1e12 / 305176.0,
       0.01,
       32780,
       0.03,
       {"nHolvar100::tUSBK417AO_DACSupervisor", "nHolvar100::tAOImmedTransferSupervisor"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.product);
    nFerro100::ItessaObject* object = addCalibratedDevice(c.product, c.image);
    gantuControl::tDriverScript script;
    script.deviceGUID = nTrell100::tGUID{};
    script.deviceGUID.data1 = c.product;
    script.replies[28] = {0x00, 0x53, 0x07, 0x00};  // 480000
    const auto driver = gantuControl::makeDriverSimulation(script);
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAORefactorDeviceExpert");
    ASSERT_NE(cls, nullptr);
    std::int32_t word = 0;
    // The facade outlives the expert, whose settings managers release their
    // records into it; the expert goes on every way out.
    halmuControl::tFakeTaskFacade facade;
    const auto drop = [&](nTrell100::tObject* o) { cls->deleteInstance(o, word); };
    std::unique_ptr<nTrell100::tObject, decltype(drop)> owner(cls->newInstance(word), drop);
    auto* expert = nTrell100::cast<nArbo200::iDeviceExpert>(owner.get());
    ASSERT_NE(expert, nullptr);
    {
      nWenda100::tStatus2 status;
      expert->initialize(facade, object, status);
      ASSERT_EQ(status.getCode(), 0);
      std::vector<nArbo200::iChannelExpert*> channels;
      for (const char16_t* physical : {u"ao0", u"ao1"}) {
        halmuControl::tPhysicalChannelChain chain;
        chain.add(halmuControl::tPhysicalChannelChain::make(physical));
        nArbo200::iChannelExpert* channel = expert->createChannel(nArbo200::tString(physical), chain.top(), status);
        ASSERT_EQ(status.getCode(), 0);
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(setChannel(channel, 4487, c.low), 0);
        EXPECT_EQ(setChannel(channel, 4486, c.high), 0);
        channels.push_back(channel);
      }
      expert->analyzeChannels(status);
      expert->compile(status);
      ASSERT_EQ(status.getCode(), 0);
      for (std::size_t i = 0; i < channels.size(); ++i) {
        const std::vector<double> held = coefficients(channels[i]);
        ASSERT_EQ(held.size(), 2u);
        EXPECT_NEAR(held[0], c.c0, 1e-3);
        EXPECT_NEAR(held[1], c.c1, 1e-3);
        // Written values reach the channel's two bytes of each frame.
        auto* provider = nTrell100::cast<nCaddo200::iOutputProviderExpert>(
            channels[i]->queryChannelExpertInterfaceChainToParent(nCaddo200::iOutputProviderExpert::classID(), status));
        ASSERT_NE(provider, nullptr);
        std::uint32_t flag = 0;
        const nCaddo200::iOutputExpression* head = provider->getScaledOutputExpression(flag, status);
        ASSERT_NE(head, nullptr);
        const auto frames = halmuControl::pushBlock(*head, {c.value}, 4, status);
        ASSERT_EQ(status.getCode(), 0);
        EXPECT_EQ(frames[2 * i] | frames[2 * i + 1] << 8, c.code);
        nWenda100::tStatus2 refused;
        halmuControl::pushBlock(*head, {c.beyond}, 4, refused);
        EXPECT_EQ(refused.getCode(), nCaddo200::kOutputValueBeyondLimits);
      }
      std::vector<std::string> records;
      for (const auto& stored : facade.storedRecords()) records.push_back(stored.className);
      ASSERT_EQ(records, c.records);
      // The DAC commits first and uncommits last; stopping ends the immediate transfer.
      const std::uint32_t dac = facade.storedRecords()[0].primitiveID;
      const std::uint32_t immediate = facade.storedRecords()[1].primitiveID;
      auto* controls = nTrell100::cast<nArbo200::iControlProviderExpert>(
          expert->queryExpertInterface(nArbo200::iControlProviderExpert::classID(), status));
      ASSERT_NE(controls, nullptr);
      halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, start, stop, uncommit;
      controls->addCommitControlOperations(commit, status);
      controls->addStartControlOperations(start, status);
      controls->addStopControlOperations(stop, status);
      controls->addUncommitControlOperations(uncommit, status);
      ASSERT_EQ(status.getCode(), 0);
      ASSERT_FALSE(commit.items().empty());
      EXPECT_EQ(commit.items().front(), (nPavo100::tControlOperation{dac, 1}));
      EXPECT_TRUE(start.items().empty());
      EXPECT_EQ(stop.items(), (std::vector<nPavo100::tControlOperation>{{immediate, 3}}));
      ASSERT_FALSE(uncommit.items().empty());
      EXPECT_EQ(uncommit.items().back(), (nPavo100::tControlOperation{dac, 4}));
      // A buffer without a sample clock.
      auto* buffer =
          nTrell100::cast<nArbo200::tAttribute<std::uint64_t>>(expert->queryDeviceAttributePtr(6253, status));
      ASSERT_NE(buffer, nullptr);
      buffer->setDesiredValue(1000, status);
      ASSERT_EQ(status.getCode(), 0);
      expert->analyzeChannels(status);
      expert->compile(status);
      EXPECT_EQ(status.getCode(), -200217);
    }
    owner.reset();
    EXPECT_EQ(word, 0);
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
