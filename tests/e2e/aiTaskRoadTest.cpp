// Analog-input tasks as the host drives them through the real libholvaru.so:
// the device expert made by class name on simulated devices, its stored
// records read back through the store's listing, and its control lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "configurationObjectAudit.h"
#include "covauControl/dma.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/aiTask.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "loadedModule.h"
#include "nArbo200/tAttribute.h"
#include "nCaddo200/terminal.h"
#include "nTrell100/class.h"
#include "nWenda100/description.h"
#include "qbayImageBuilder.h"

namespace {

using halmuControl::tAIAttributeValue;
using nWenda100::tStatus2;
using tOps = std::vector<nPavo100::tControlOperation>;

constexpr char kExpertClass[] = "nHoldex100::tAIDeviceExpert";
constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
constexpr std::uint32_t kPropertySimulated = 0x58C00025u;
constexpr std::uint32_t kUSBL502 = 0x717A;

// The text of every field of a listed record, in stream order.
std::vector<std::string> texts(const halmuControl::tListedRecord& record) {
  std::vector<std::string> out;
  for (const auto& field : record.fields) out.push_back(field.text);
  return out;
}

std::string guidText(const nTrell100::tGUID& guid) {
  char buffer[40];
  int at = std::snprintf(buffer, sizeof buffer, "%08x-%04x-%04x-", guid.data1, guid.data2, guid.data3);
  for (std::uint8_t byte : guid.data4)
    at += std::snprintf(buffer + at, sizeof buffer - static_cast<std::size_t>(at), "%02x", byte);
  return buffer;
}

std::u16string toU16(const std::string& text) { return std::u16string(text.begin(), text.end()); }

class AITaskRoad : public holvaruTest::tLoadedModuleTestOn<tConfigurationObjectTest> {
 protected:
  void SetUp() override {
    ASSERT_NE(gModule, nullptr);
    tConfigurationObjectTest::SetUp();
    ferrouControl::clearSimulatedDevices();
    covauControl::resetDMA();
  }
  void TearDown() override {
    task.reset();
    EXPECT_TRUE(facade.storedRecords().empty());
    EXPECT_TRUE(facade.outstandingIDs().empty());
    EXPECT_TRUE(covauControl::liveInputExperts().empty());
    covauControl::resetDMA();
    ferrouControl::clearSimulatedDevices();
    tConfigurationObjectTest::TearDown();
  }
  nFerro100::ItessaObject* configuration(std::uint32_t product) {
    ferrouControl::tSimulatedDevice simulated;
    simulated.guid.data1 = product;
    simulated.name = u"Dev1";
    simulated.productNumber = product;
    ferrouControl::addSimulatedDevice(simulated);
    deviceGUID = simulated.guid;
    nFerro100::ItessaObject* object = ferrouControl::addConfigurationObject(
        {simulated.guid,
         {{kPropertyProductNumber, product}, {kPropertySimulated, 1}, {0x58C00023u, 1}, {0x5AC00024u, 0}},
         {}});
    ferrouControl::tEEPROMCapabilitySeed eeprom;
    // The module carriers' retriever reads a checked image; the USB-L502's
    // reads coefficients it falls back from when simulated.
    if (product == kUSBL502) {
      eeprom.contents.assign(4096, 0xFF);
    } else {
      nHolvaruTest::tQBayImageBuilder image;
      image.product = static_cast<std::uint16_t>(product);
      eeprom.contents = image.image();
    }
    ferrouControl::setEEPROMCapability(object, eeprom);
    return object;
  }
  void open(std::uint32_t product, tStatus2& status) {
    task = std::make_unique<halmuControl::tAITask>(kExpertClass, facade, configuration(product), status);
    task->setChannelDevice(deviceGUID);
    task->setChannelEndpoint(u"Dev1");
  }
  // count channels over ai0 to ai(physicalCount - 1), repeated, each
  // referenced single-ended and ±10 V unless the device's defaults are wanted.
  std::vector<std::u16string> addChannels(std::uint32_t count, std::uint32_t physicalCount, tStatus2& status,
                                          bool referencedSingleEnded = true, bool range = true) {
    std::vector<std::u16string> made;
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::u16string physical = u"ai" + toU16(std::to_string(i % physicalCount));
      const std::u16string channel = u"Dev1/" + physical + (i < physicalCount ? u"" : u"_" + toU16(std::to_string(i)));
      task->createChannel(channel, {physical}, status);
      if (referencedSingleEnded) task->setChannelAttribute(4247, channel, tAIAttributeValue::i32(10083), status);
      if (range) {
        task->setChannelAttribute(6166, channel, tAIAttributeValue::f64(-10.0), status);
        task->setChannelAttribute(6165, channel, tAIAttributeValue::f64(10.0), status);
      }
      made.push_back(channel);
    }
    return made;
  }
  void timing(std::int32_t timingType, double rate, tStatus2& status) {
    task->setTimingAttribute(4935, tAIAttributeValue::i32(timingType), status);
    task->setTimingAttribute(4932, tAIAttributeValue::f64(rate), status);
  }
  // A record of the store by its identifier's name.
  halmuControl::tListedRecord listed(const std::string& name) const {
    for (const auto& record : halmuControl::listStoredRecords(facade))
      for (const auto& field : record.fields)
        if (field.kind == nTrell100::tStreamKind::kString && field.text == name) return record;
    ADD_FAILURE() << "no record " << name;
    return {};
  }
  std::vector<std::string> identifierNames() const {
    std::vector<std::string> names;
    for (const auto& record : halmuControl::listStoredRecords(facade))
      for (const auto& field : record.fields)
        if (field.kind == nTrell100::tStreamKind::kString && !field.text.empty()) names.push_back(field.text);
    std::sort(names.begin(), names.end());
    return names;
  }
  // Reconfigure flags of the updates since the journal was last cleared, in order.
  std::vector<std::uint32_t> reconfigures() const {
    std::vector<std::uint32_t> out;
    for (const auto& call : facade.callsOf(halmuControl::tFacadeSlot::kUpdateSettings)) out.push_back(call.reconfigure);
    return out;
  }
  nCovaDX100::iInputDMADataTransferExpert* dma() const {
    const auto live = covauControl::liveInputExperts();
    return live.empty() ? nullptr : live.front();
  }
  std::vector<std::string> dmaLog() const {
    std::vector<std::string> out;
    for (const auto& call : covauControl::callsOf(dma())) out.push_back(covauControl::describe(call));
    return out;
  }
  template <class T>
  T device(nArbo200::tAttributeID id) const {
    tStatus2 status;
    auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(task->expert()->queryDeviceAttributePtr(id, status));
    EXPECT_NE(typed, nullptr) << id;
    return typed != nullptr ? typed->getCoercedValue(status) : T{};
  }
  // The front end's channel records, each as its fields' texts: 27 values
  // and the words its last value counts.
  std::vector<std::vector<std::string>> channelRecords() const {
    const auto front = texts(listed("AIScanningFrontEnd"));
    std::vector<std::vector<std::string>> records;
    const std::size_t count = front.empty() ? 0 : std::stoul(front[0]);
    for (std::size_t c = 0, at = 1; c < count && at + 27 <= front.size(); ++c) {
      const std::size_t end = at + 27 + std::stoul(front[at + 26]);
      records.emplace_back(front.begin() + static_cast<std::ptrdiff_t>(at),
                           front.begin() + static_cast<std::ptrdiff_t>(std::min(end, front.size())));
      at = end;
    }
    return records;
  }
  std::vector<std::string> lastFlags() const {
    std::vector<std::string> flags;
    for (const auto& record : channelRecords()) flags.push_back(record[0]);
    return flags;
  }

  halmuControl::tFakeTaskFacade facade;
  nTrell100::tGUID deviceGUID{};
  std::unique_ptr<halmuControl::tAITask> task;
};

// Four channels at 1000 S/s continuous on the USB-L502, the buffer left to
// the system: six records, the DMA expert configured in order, the lists.
TEST_F(AITaskRoad, USBL502BufferedTaskThenOnDemand) {
  // The DMA stand-in answers the buffer size the expert chose, so 6252 keeps it.
  covauControl::scriptSlots(0, 0, 0, 10000);
  tStatus2 status;
  open(kUSBL502, status);
  addChannels(4, 4, status);
  task->setTimingAttribute(4935, tAIAttributeValue::i32(10388), status);
  task->setTimingAttribute(4932, tAIAttributeValue::f64(1000.0), status);
  task->analyze(status);
  task->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();

  std::vector<std::string> classes;
  for (const auto& record : halmuControl::listStoredRecords(facade)) {
    classes.push_back(record.supervisor);
    EXPECT_EQ(record.environment, nPavo100::tEnvironmentID(2, 0, "")) << record.supervisor;
    EXPECT_EQ(record.runtimeIdentifier, record.primitiveID) << record.supervisor;
  }
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes, (std::vector<std::string>{
                         "nHolvar100::tBaseAIDeviceFIFOSupervisor", "nHolvar100::tBaseAIScanningFrontEndSupervisor",
                         "nHolvar100::tBaseAISubsystemSupervisor", "nHolvar100::tBaseAITimingControllerSupervisor",
                         "nHolvar100::tBaseAI_ADCSupervisor", "nHolvar100::tBaseAI_USBBulkTransferSupervisor"}));
  std::vector<std::string> names = identifierNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"AIDeviceFIFO", "AIScanningFrontEnd", "AISubsystem", "AITimingController",
                                             "AI_ADC", "AI_DMATransfer"}));
  // Every identifier is (device GUID, name, 0).
  for (const auto& record : halmuControl::listStoredRecords(facade)) {
    const auto fields = texts(record);
    const auto at = std::find(fields.begin(), fields.end(), guidText(deviceGUID));
    ASSERT_LE(at + 3, fields.end()) << record.supervisor;
    EXPECT_EQ(at[2], "0") << record.supervisor;
  }

  const auto subsystem = texts(listed("AISubsystem"));
  EXPECT_EQ(subsystem.front(), "3");                // DMA transfer
  EXPECT_EQ(subsystem[subsystem.size() - 2], "1");  // the timing expert's triggered-clock answer
  const auto fifo = texts(listed("AIDeviceFIFO"));
  EXPECT_EQ(std::vector<std::string>(fifo.begin(), fifo.begin() + 5),
            (std::vector<std::string>{"0", "0", "1", "128", "0"}));  // mode 0; 8972 = 256 of 2 bytes
  const auto transfer = texts(listed("AI_DMATransfer"));
  const std::string fifoID = std::to_string(listed("AIDeviceFIFO").primitiveID);
  // FIFO ID, slots 43 and 42, width flag, 12546 flag, simulated, bytes per sample.
  EXPECT_EQ(std::vector<std::string>(transfer.end() - 8, transfer.end() - 1),
            (std::vector<std::string>{fifoID, "0", "0", "0", "0", "1", "2"}));
  const auto frontEnd = listed("AIScanningFrontEnd");
  const auto front = texts(frontEnd);
  ASSERT_GT(front.size(), 1u);
  EXPECT_EQ(front[0], "4");
  // Each channel record opens with its last flag and holds its range.
  std::vector<std::string> ranges;
  for (const auto& record : channelRecords()) ranges.push_back(record[3] + ".." + record[6]);
  EXPECT_EQ(lastFlags(), (std::vector<std::string>{"0", "0", "0", "1"}));
  EXPECT_EQ(ranges, (std::vector<std::string>(4, "-10..10")));
  const auto mode = std::find(front.begin(), front.end(), guidText(deviceGUID)) - 4;
  EXPECT_EQ(mode[0], "4");       // ADC timing mode 10745 = 10195
  EXPECT_EQ(mode[1], "100000");  // convert period in ns

  EXPECT_EQ(device<std::uint64_t>(8970), 64u);
  EXPECT_EQ(device<std::int32_t>(8754), 12547);
  EXPECT_EQ(device<std::uint64_t>(6252), 10000u);
  // No channel chose a transfer: the device's default, its transfer block.
  auto* transferMechanism =
      nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(task->channelAttribute(6177, u"Dev1/ai0", status));
  ASSERT_NE(transferMechanism, nullptr);
  EXPECT_EQ(transferMechanism->getCoercedValue(status), 12590);
  EXPECT_EQ(dmaLog(),
            (std::vector<std::string>{
                "44(4)", "54(3)",    "55(1)",     "38(1)",     "6(guid)",   "10(8)", "12(1)", "16(1000.000000)",
                "50(0)", "14(1000)", "57(10241)", "60(32768)", "52(10425)", "61(1)", "65(0)", "22(0)",
                "28(0)", "48(1)",    "53(3)",     "58(0)",     "59(2)",     "62(2)", "63(2)", "8{2=2,3=4,0=8}",
                "69(0)", "45()",     "18()",      "43()",      "42()",      "4()"}));

  // Commit: the timing expert's, the subsystem's, the DMA expert's last;
  // uncommit takes commit apart in the reverse order.
  const std::uint32_t subsystemID = listed("AISubsystem").primitiveID;
  const std::uint32_t dmaID = covauControl::primitiveIDOf(dma());
  auto lists = task->controls(status);
  ASSERT_EQ(status.getCode(), 0);
  // The DMA expert was asked for its operations of each phase once, in phase order.
  std::vector<std::uint32_t> phases;
  for (std::uint32_t slot : covauControl::slotsOf(dma()))
    if (slot <= 3) phases.push_back(slot);
  EXPECT_EQ(phases, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  ASSERT_GE(lists.commit.size(), 2u);
  EXPECT_EQ(tOps(lists.commit.end() - 2, lists.commit.end()), (tOps{{subsystemID, 1}, {dmaID, 1}}));
  EXPECT_EQ(lists.start, (tOps{{dmaID, 2}, {subsystemID, 4100}, {subsystemID, 2}}));
  EXPECT_EQ(lists.stop, (tOps{{subsystemID, 3}, {subsystemID, 4101}, {dmaID, 3}}));
  tOps mirrored(lists.commit.rbegin(), lists.commit.rend());
  for (auto& op : mirrored) op.operationCode = 4;
  EXPECT_EQ(lists.uncommit, mirrored);
  // With the DMA record registered the DMA expert adds the terminals.
  auto* provider = nTrell100::cast<nCaddo200::iTerminalProviderExpert>(task->expert());
  ASSERT_NE(provider, nullptr);
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> terminals;
  std::uint32_t provided = 0;
  provider->addTerminals(terminals, provided, status);
  EXPECT_EQ(provided, 1u);
  ASSERT_EQ(terminals.items().size(), 1u);
  EXPECT_EQ(terminals.items()[0]->primitiveID(), dmaID);

  // Unchanged: every record updated, only the transfer and front end reconfigured.
  facade.clearJournal();
  const std::size_t dmaCalls = covauControl::callsOf(dma()).size();
  task->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  // In store order: front end, ADC, DMA transfer, FIFO, timing controller,
  // subsystem; the DMA and timing-controller records reconfigure.
  EXPECT_EQ(reconfigures(), (std::vector<std::uint32_t>{0, 0, 1, 0, 1, 0}));
  std::vector<std::uint32_t> updated, stored;
  for (const auto& call : facade.callsOf(halmuControl::tFacadeSlot::kUpdateSettings))
    updated.push_back(call.primitiveID);
  for (const auto& record : facade.storedRecords()) stored.push_back(record.primitiveID);
  EXPECT_EQ(updated, stored);
  EXPECT_EQ(device<std::uint64_t>(6252), 10000u);
  EXPECT_EQ(device<std::uint64_t>(8970), 64u);
  // The expert's choices never count as the user's.
  for (nArbo200::tAttributeID id : {6252u, 8754u})
    EXPECT_EQ(task->expert()->queryDeviceAttributePtr(id, status)->valueState(), nArbo200::kValueStateDefault) << id;
  EXPECT_EQ(covauControl::callsOf(dma()).size() - dmaCalls, 29u);  // no second slot 44

  // On demand: the DMA record leaves, the immediate transfer takes the data.
  task->setTimingAttribute(4935, tAIAttributeValue::i32(10390), status);
  task->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  EXPECT_EQ(covauControl::slotsOf(dma()).back(), 46u);
  names = identifierNames();
  EXPECT_EQ(std::count(names.begin(), names.end(), "AI_DMATransfer"), 0);
  const auto immediateRecord = listed("AIImmediateTransfer");
  EXPECT_EQ(immediateRecord.supervisor, "nHolvar100::tAI_USBBulkImmediateTransferSupervisor");
  EXPECT_EQ(immediateRecord.environment, nPavo100::tEnvironmentID(2, 0, ""));
  const auto immediate = texts(immediateRecord);
  ASSERT_GT(immediate.size(), 21u);
  EXPECT_EQ(immediate[1], "1");            // position 2: not hardware-timed
  EXPECT_EQ(immediate[6], "1");            // position 7: wait mode 12524
  EXPECT_EQ(immediate[14], "4294967295");  // position 15: no signal parameter
  EXPECT_EQ(std::vector<std::string>(immediate.begin() + 16, immediate.begin() + 20),
            std::vector<std::string>(4, "0"));  // position 17: period 0 on demand
  EXPECT_EQ(immediate[21], "8");                // position 19: scan size
  EXPECT_EQ(device<std::int32_t>(8754), 12524);
  EXPECT_EQ(texts(listed("AISubsystem")).front(), "0");
  // No DMA steps: the DMA expert is asked for no phase's operations.
  const std::size_t before = covauControl::callsOf(dma()).size();
  lists = task->controls(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(covauControl::callsOf(dma()).size(), before);
  EXPECT_EQ(lists.start, (tOps{{subsystemID, 4100}}));
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> own;
  provider->addTerminals(own, provided, status);
  ASSERT_EQ(own.items().size(), 1u);
  const nCaddo200::tTerminal* terminal = own.items()[0];
  EXPECT_EQ(terminal->environment(), nPavo100::tEnvironmentID(2, 0, ""));
  EXPECT_EQ(terminal->rawDataWidth(), 8u);
  EXPECT_EQ(terminal->primitiveID(), immediateRecord.primitiveID);
  const std::vector<std::uint32_t> order(terminal->setOrder(), terminal->setOrder() + 5);
  task->compile(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(std::vector<std::uint32_t>(terminal->setOrder(), terminal->setOrder() + 5), order);
}

// The sample-level device: its own front-end supervisor, 16 bytes a scan.
TEST_F(AITaskRoad, USBK410SampleLevelTask) {
  tStatus2 status;
  open(0x72FD, status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  addChannels(4, 4, status, false);
  timing(10388, 25000.0, status);
  task->analyze(status);
  task->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  const auto frontEnd = listed("AIScanningFrontEnd");
  EXPECT_EQ(frontEnd.supervisor, "nHolvar100::tAIScanningFrontEndSupervisor");
  const auto front = texts(frontEnd);
  const auto interval = std::find(front.begin(), front.end(), guidText(deviceGUID)) - 3;
  EXPECT_EQ(*interval, "20000");
  EXPECT_EQ(device<std::uint64_t>(8970), 512u);
  const auto log = dmaLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "10(16)"), log.end());
  EXPECT_EQ(lastFlags(), (std::vector<std::string>{"0", "0", "0", "1"}));
}

TEST_F(AITaskRoad, APhysicalChannelTwiceIsRefusedAndTheFirstKept) {
  tStatus2 status;
  open(0x72FD, status);
  task->createChannel(u"Dev1/ai0", {u"ai0"}, status);
  ASSERT_EQ(status.getCode(), 0);
  tStatus2 second;
  EXPECT_EQ(task->createChannel(u"Dev1/AI0", {u"AI0"}, second), nullptr);
  EXPECT_EQ(second.getCode(), -200072);
  EXPECT_EQ(second.getLine(), 705u);
  std::vector<std::int32_t> tags;
  std::u16string device;
  if (const nWenda100::tStatus2Description* description = second.getDescription())
    for (const auto& item : description->getReportItems()) {
      tags.push_back(item.tag);
      if (item.tag == 1 && !item.strings.empty()) device = item.strings[0];
    }
  EXPECT_EQ(tags, (std::vector<std::int32_t>{0, 31, 108, 1}));
  // The device as reports name it: its GUID in braces.
  ASSERT_EQ(device.size(), 38u);
  EXPECT_EQ(device.front(), u'{');
  EXPECT_EQ(device.back(), u'}');
  EXPECT_EQ(task->channels().size(), 1u);
  timing(10388, 25000.0, status);
  task->analyze(status);
  task->compile(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(lastFlags(), (std::vector<std::string>{"1"}));
}

// 16 and 64 channels over ai0 to ai7 of the shared converter at 100 S/s: one
// front-end record per channel in list order, the FIFO shared among them.
TEST_F(AITaskRoad, LargerChannelCounts) {
  for (const auto& [count, onboard] : {std::pair<std::uint32_t, std::uint64_t>{16, 16}, {64, 4}}) {
    SCOPED_TRACE(count);
    tStatus2 status;
    open(kUSBL502, status);
    addChannels(count, 8, status);
    timing(10388, 100.0, status);
    task->analyze(status);
    task->compile(status);
    ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
    std::vector<std::string> expected(count, "0");
    expected.back() = "1";
    EXPECT_EQ(lastFlags(), expected);
    // Each record names its physical channel's number, in list order.
    std::vector<std::string> numbers, wanted;
    for (const auto& record : channelRecords()) numbers.push_back(record[10]);
    for (std::size_t c = 0; c < count; ++c) wanted.push_back(std::to_string(c % 8));
    EXPECT_EQ(numbers, wanted);
    EXPECT_EQ(device<std::uint64_t>(8970), onboard);
    task.reset();
    EXPECT_TRUE(facade.storedRecords().empty());
  }
}

// The converter-specific device attributes are answered only where the
// record's ADC kind has them: 10726/10727 on kind 6, 10902 to 10905 on kind 7.
TEST_F(AITaskRoad, ConverterAttributesOnlyOnTheirADCKind) {
  struct tCase {
    std::uint32_t product;
    const char* name;
    bool kind6, kind7;
  };
  for (const tCase& c : {tCase{0x72FD, "USB-K410", false, false}, tCase{29452, "USB-K408", true, false},
                         tCase{29769, "USB-K405", false, true}, tCase{kUSBL502, "USB-L502", false, false}}) {
    SCOPED_TRACE(c.name);
    tStatus2 status;
    open(c.product, status);
    ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
    for (nArbo200::tAttributeID id : {10726u, 10727u})
      EXPECT_EQ(task->expert()->queryDeviceAttributePtr(id, status) != nullptr, c.kind6) << id;
    for (nArbo200::tAttributeID id : {10902u, 10903u, 10904u, 10905u})
      EXPECT_EQ(task->expert()->queryDeviceAttributePtr(id, status) != nullptr, c.kind7) << id;
    EXPECT_NE(task->expert()->queryDeviceAttributePtr(6252, status), nullptr);
    EXPECT_EQ(status.getCode(), 0);
    task.reset();
    ferrouControl::clearSimulatedDevices();
  }
}

// On the USB-K405 (ADC kind 7) the second and third status queries reach the
// front end at run time: 10902 sends 421, 10904 sends 422 and reads its reply.
TEST_F(AITaskRoad, USBK405StatusQueriesReachTheFrontEnd) {
  tStatus2 status;
  open(29769, status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  addChannels(1, 1, status, false, false);
  timing(10388, 1000.0, status);
  task->analyze(status);
  task->compile(status);
  // A warning of the rate's coercion may stand.
  ASSERT_FALSE(status.isFatal()) << status.getFile() << ":" << status.getLine();
  status = tStatus2();
  const std::uint32_t frontEnd = listed("AIScanningFrontEnd").primitiveID;
  facade.scriptReply({frontEnd, 422}, {8, 0, 0, 0});
  facade.clearJournal();
  auto read = [&](nArbo200::tAttributeID id) {
    auto* typed =
        nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(task->expert()->queryDeviceAttributePtr(id, status));
    EXPECT_NE(typed, nullptr) << id;
    return typed != nullptr ? typed->getCoercedValue(status) : 0u;
  };
  EXPECT_EQ(read(10902), 0u);
  EXPECT_EQ(read(10904), 8u);
  EXPECT_EQ(status.getCode(), 0);
  tOps sent;
  for (const auto& call : facade.callsOf(halmuControl::tFacadeSlot::kExecuteControlOperation))
    sent.push_back(call.operation);
  EXPECT_EQ(sent, (tOps{{frontEnd, 421}, {frontEnd, 422}}));
}

// A connection accessory expert parented on the module's device expert finds
// the device through it, makes ai0 through it, and the task compiles that
// channel's front-end record.
TEST_F(AITaskRoad, AccessoryExpertMakesItsChannelThroughTheDeviceExpert) {
  tStatus2 status;
  open(kUSBL502, status);
  ASSERT_EQ(status.getCode(), 0);
  holvaruTest::tObjectPtr made;
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tConnectionDeviceExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t word = 0;
  made.reset(cls->newInstance(word));
  auto* accessory = nTrell100::cast<nArbo200::iDeviceExpert>(made.get());
  ASSERT_NE(accessory, nullptr);
  nTrell100::tGUID accessoryGUID{};
  accessoryGUID.data1 = 0xACC;
  accessory->initialize(
      facade, ferrouControl::addConfigurationObject({accessoryGUID, {{kPropertyProductNumber, 1}}, {}}), status);
  accessory->setParentExpert(task->expert(), status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  halmuControl::tPhysicalChannelChain chain;
  chain.add(halmuControl::tPhysicalChannelChain::make(u"ai0", u"Dev1", deviceGUID))
      .add(halmuControl::tPhysicalChannelChain::make(u"acc0"));
  EXPECT_NE(accessory->createChannel(nArbo200::tString(u"Dev1/ai0"), chain.top(), status), nullptr);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  task->expert()->addChildExpert(accessory, status);
  timing(10388, 1000.0, status);
  task->analyze(status);
  task->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();
  EXPECT_EQ(lastFlags(), (std::vector<std::string>{"1"}));
  tStatus2 removal;
  accessory->disableChannel(nArbo200::tString(u"Dev1/ai0"), removal);
  EXPECT_EQ(removal.getCode(), 0);
  task.reset();
  made.reset();
}

}  // namespace
