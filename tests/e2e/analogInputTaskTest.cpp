// An analog-input task through the real libholvaru.so: the device expert
// made by class name on a simulated USB-L502, four channels, the sample
// clock, compile, the stored records and the four control lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "covauControl/dma.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nArbo200/timingExperts.h"
#include "nCaddo200/terminal.h"
#include "nCovaDX100/inputDMAExpert.h"
#include "nTrell100/class.h"
#include "win32/loader.h"

namespace {

using nWenda100::tStatus2;

constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
constexpr std::uint32_t kPropertySimulated = 0x58C00025u;
constexpr std::uint32_t kUSBL502 = 0x717A;

class AnalogInputTask : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
    covauControl::resetDMA();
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
    nFerro100::ItessaObject* object = ferrouControl::addConfigurationObject(
        {device.guid, {{kPropertyProductNumber, product}, {kPropertySimulated, 1}}, {}});
    ferrouControl::tEEPROMCapabilitySeed eeprom;
    eeprom.contents.assign(4096, 0xFF);
    ferrouControl::setEEPROMCapability(object, eeprom);
    return object;
  }
  HMODULE module = nullptr;
};

template <class T>
std::int32_t set(nArbo200::iAttribute* attribute, T value) {
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
  if (typed == nullptr) return -1;
  tStatus2 status;
  typed->setUserDesiredValue(value, status);
  return status.getCode();
}

TEST_F(AnalogInputTask, FourChannelsOnTheSampleClockCompileAndCollectTheirControls) {
  nFerro100::ItessaObject* object = addDevice(kUSBL502);
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAIDeviceExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t word = 0;
  nTrell100::tObject* made = cls->newInstance(word);
  auto* expert = nTrell100::cast<nArbo200::iDeviceExpert>(made);
  ASSERT_NE(expert, nullptr);
  halmuControl::tFakeTaskFacade facade;
  tStatus2 status;
  expert->initialize(facade, object, status);
  ASSERT_EQ(status.getCode(), 0);

  std::vector<halmuControl::tPhysicalChannelChain> chains(4);
  std::vector<std::u16string> names;
  for (std::size_t i = 0; i < 4; ++i) {
    const std::u16string physical = u"ai" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    names.push_back(u"Dev1/" + physical);
    chains[i].add(halmuControl::tPhysicalChannelChain::make(physical, u"Dev1"));
    nArbo200::iChannelExpert* channel = expert->createChannel(nArbo200::tString(names[i]), chains[i].top(), status);
    ASSERT_NE(channel, nullptr) << status.getCode();
    facade.setTaskChannel(names[i], channel);
    EXPECT_EQ(set<std::int32_t>(channel->queryChannelAttributePtr(4247, status), 10083), 0);
    EXPECT_EQ(set<double>(channel->queryChannelAttributePtr(6166, status), -10.0), 0);
    EXPECT_EQ(set<double>(channel->queryChannelAttributePtr(6165, status), 10.0), 0);
  }
  auto* timing = nTrell100::cast<nArbo200::iTimingExpert>(
      expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status));
  ASSERT_NE(timing, nullptr);
  EXPECT_EQ(set<std::int32_t>(timing->getAttributePtr(4935, status), 10388), 0);
  EXPECT_EQ(set<double>(timing->getAttributePtr(4932, status), 1000.0), 0);

  expert->analyzeChannels(status);
  expert->analyzeTiming(status);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();

  std::vector<std::string> classes;
  for (const auto& r : facade.storedRecords()) classes.push_back(r.className);
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<std::string>{
                         "nHolvar100::tBaseAIDeviceFIFOSupervisor", "nHolvar100::tBaseAIScanningFrontEndSupervisor",
                         "nHolvar100::tBaseAISubsystemSupervisor", "nHolvar100::tBaseAITimingControllerSupervisor",
                         "nHolvar100::tBaseAI_ADCSupervisor", "nHolvar100::tBaseAI_USBBulkTransferSupervisor"}));
  for (const auto& r : facade.storedRecords()) EXPECT_EQ(r.environment, nPavo100::tEnvironmentID(2, 0, ""));
  // The DMA expert configured in its order: the wait mode from 8880's
  // 1 ms, four channels of 2 bytes, the system's buffer, the bulk transfer.
  nCovaDX100::iInputDMADataTransferExpert* dma = covauControl::liveInputExperts().at(0);
  std::vector<std::string> calls;
  for (const auto& call : covauControl::callsOf(dma)) calls.push_back(covauControl::describe(call));
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "44(4)", "54(3)",    "55(1)",     "38(1)",     "6(guid)",   "10(8)", "12(1)", "16(1000.000000)",
                       "50(0)", "14(1000)", "57(10241)", "60(32768)", "52(10425)", "61(1)", "65(0)", "22(0)",
                       "28(0)", "48(1)",    "53(3)",     "58(0)",     "59(2)",     "62(2)", "63(2)", "8{2=2,3=4,0=8}",
                       "69(0)", "45()",     "18()",      "43()",      "42()",      "4()"}));
  auto device = [&](nArbo200::tAttributeID id) { return expert->queryDeviceAttributePtr(id, status); };
  auto* onboard = nTrell100::cast<nArbo200::tAttribute<std::uint64_t>>(device(8970));
  ASSERT_NE(onboard, nullptr);
  EXPECT_EQ(onboard->coerced(), 64u);
  auto* wait = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(device(8754));
  ASSERT_NE(wait, nullptr);
  EXPECT_EQ(wait->coerced(), 12547);
  EXPECT_EQ(wait->valueState(), nArbo200::kValueStateDefault);

  auto controls = halmuControl::collectControlPhases({nTrell100::cast<nArbo200::iControlProviderExpert>(made)}, status);
  EXPECT_EQ(status.getCode(), 0);
  // The DMA expert was asked for its operations of each phase once, in phase order.
  std::vector<std::uint32_t> phases;
  for (std::uint32_t slot : covauControl::slotsOf(dma)) {
    if (slot <= 3) phases.push_back(slot);
  }
  EXPECT_EQ(phases, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> terminals;
  std::uint32_t provided = 0;
  nTrell100::cast<nCaddo200::iTerminalProviderExpert>(made)->addTerminals(terminals, provided, status);
  EXPECT_EQ(provided, 1u);
  EXPECT_EQ(terminals.items().size(), 1u);

  // An unchanged second compile updates every record, stores no new buffer size.
  const std::uint64_t buffer = nTrell100::cast<nArbo200::tAttribute<std::uint64_t>>(device(6252))->coerced();
  expert->compile(status);
  EXPECT_EQ(status.getCode(), 0);
  // The transfer and timing-controller records update with reconfigure 1, the others with 0.
  for (const auto& r : facade.storedRecords()) {
    const bool reconfigured = r.className == "nHolvar100::tBaseAI_USBBulkTransferSupervisor" ||
                              r.className == "nHolvar100::tBaseAITimingControllerSupervisor";
    EXPECT_EQ(r.reconfigures, (std::vector<std::uint32_t>{reconfigured ? 1u : 0u})) << r.className;
  }
  EXPECT_EQ(nTrell100::cast<nArbo200::tAttribute<std::uint64_t>>(device(6252))->coerced(), buffer);
  EXPECT_EQ(onboard->coerced(), 64u);

  // On demand: the DMA record leaves (slot 46), the immediate record takes
  // its place behind the device terminal.
  EXPECT_EQ(set<std::int32_t>(timing->getAttributePtr(4935, status), 10390), 0);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  std::uint32_t immediateID = 0;
  for (const auto& r : facade.storedRecords()) {
    EXPECT_NE(r.className, "nHolvar100::tBaseAI_USBBulkTransferSupervisor");
    if (r.className == "nHolvar100::tAI_USBBulkImmediateTransferSupervisor") immediateID = r.primitiveID;
  }
  EXPECT_NE(immediateID, 0u);
  EXPECT_EQ(covauControl::slotsOf(dma).back(), 46u);
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> onDemand;
  nTrell100::cast<nCaddo200::iTerminalProviderExpert>(made)->addTerminals(onDemand, provided, status);
  ASSERT_EQ(onDemand.items().size(), 1u);
  EXPECT_EQ(onDemand.items()[0]->environment(), nPavo100::tEnvironmentID(2, 0, ""));
  EXPECT_EQ(onDemand.items()[0]->rawDataWidth(), 8u);
  EXPECT_EQ(onDemand.items()[0]->primitiveID(), immediateID);
  const std::size_t dmaCalls = covauControl::slotsOf(dma).size();
  halmuControl::collectControlPhases({nTrell100::cast<nArbo200::iControlProviderExpert>(made)}, status);
  EXPECT_EQ(covauControl::slotsOf(dma).size(), dmaCalls);
  EXPECT_EQ(status.getCode(), 0);

  for (const auto& name : names) facade.removeTaskChannel(name);
  cls->deleteInstance(made, word);
  EXPECT_TRUE(facade.storedRecords().empty());
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(covauControl::liveInputExperts().empty());
}

}  // namespace
