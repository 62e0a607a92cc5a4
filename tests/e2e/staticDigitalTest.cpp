// Static digital input and output tasks through the real libholvaru.so, driven as the host drives them:
// one table over every product with digital lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ferrouControl/channelInformation.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/taskFacade.h"
#include "lumouControl/taskRunner.h"
#include "nLumar110/immedDigSettings.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "win32/loader.h"

namespace {

constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
constexpr std::uint32_t kPropertySimulated = 0x58C00025u;
constexpr std::uint32_t kUsageTypeDigitalInput = 1200010420u;
constexpr std::uint32_t kUsageTypeDigitalOutput = 1300010421u;
constexpr std::uint32_t kDriveTypeID = 4407;
constexpr std::uint32_t kTristateID = 4412;  // the library's
constexpr std::int32_t kActiveDrive = 12573;
const nPavo100::tEnvironmentID kDigitalEnvironment{2, 0, ""};

constexpr char kUSBDAQ[] = "nHoldex100::tUSBDAQDigitalDeviceExpert";
constexpr char kHost[] = "nLumo100::tDigDeviceExpert";
constexpr char kEmbedded[] = "nHoldex100::tEmbeddedDigDeviceExpert";
constexpr char kNonTristating[] = "nHoldex100::tNonTristatingDigDeviceExpert";
constexpr char kUSBDAQSupervisor[] = "nHolvar100::tUSBDAQImmedDigSupervisor";
constexpr char kLibrarySupervisor[] = "nLumar110::tImmedDigSup";

// The device expert each record's port 0 lines name, the directions their
// usage lists allow, and the supervisor of the port's record.
struct tRecordCase {
  std::uint32_t record;
  std::uint32_t product;
  const char* expertClass;
  bool input;
  bool output;
  const char* supervisor;
};
const tRecordCase kRecords[] = {
    {1, 29149, kHost, true, true, kLibrarySupervisor},
    {2, 29388, kUSBDAQ, true, true, kUSBDAQSupervisor},
    {3, 29427, kUSBDAQ, true, true, kUSBDAQSupervisor},
    {4, 29050, kHost, true, true, kLibrarySupervisor},
    {5, 29142, kHost, true, true, kLibrarySupervisor},
    {6, 29051, kUSBDAQ, true, true, kUSBDAQSupervisor},
    {7, 29143, kUSBDAQ, true, true, kUSBDAQSupervisor},
    {8, 29144, kUSBDAQ, true, true, kUSBDAQSupervisor},
    {9, 29066, kUSBDAQ, true, true, kUSBDAQSupervisor},
    {33, 28831, kEmbedded, true, false, kLibrarySupervisor},
    {34, 28974, kEmbedded, true, false, kLibrarySupervisor},
    {35, 28833, kNonTristating, false, true, kLibrarySupervisor},
    {36, 28978, kNonTristating, false, true, kLibrarySupervisor},
    {37, 28834, kNonTristating, false, true, kLibrarySupervisor},
    {38, 30435, kNonTristating, false, true, kLibrarySupervisor},
};

bool lists(const nFerro100::tU32List& usages, std::uint32_t usage) {
  for (std::uint32_t each : usages) {
    if (each == usage) return true;
  }
  return false;
}

class StaticDigitalTasks : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
    ferrouControl::clearConfigurationObjects();
    ferrouControl::clearSimulatedDevices();
    ferrouControl::clearChannelInformation();
  }
  void TearDown() override {
    EXPECT_EQ(ferrouControl::unbalancedReferences(), std::vector<std::string>{});
    ferrouControl::clearChannelInformation();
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
    nWenda100::tStatus2 status;
    ferrouControl::supplyChannelInformation(device.guid, "nHoldex100::tPhysicalChannelSupplier", status);
    EXPECT_EQ(status.getCode(), 0);
    return ferrouControl::addConfigurationObject(
        {device.guid, {{kPropertyProductNumber, product}, {kPropertySimulated, 1}}, {}});
  }

  HMODULE module = nullptr;
};

TEST_F(StaticDigitalTasks, EveryProductCommitsItsPortRecordThroughTheClassItsLinesName) {
  for (const tRecordCase& c : kRecords) {
    for (const std::uint32_t type : {0u, 1u}) {
      SCOPED_TRACE(testing::Message() << "record " << c.record << (type == 1 ? " output" : " input"));
      ferrouControl::clearConfigurationObjects();
      nFerro100::ItessaObject* object = addDevice(c.product);
      nFerro100::tPhysicalChannelInfo line;
      nTrell100::tGUID device;
      device.data1 = c.product;
      ASSERT_TRUE(ferrouControl::findChannelInformation(device, u"port0/line0", line));
      EXPECT_EQ(std::string(line.getExpert().c_str()), c.expertClass);
      EXPECT_EQ(lists(line.getUsageTypes(), kUsageTypeDigitalInput), c.input);
      EXPECT_EQ(lists(line.getUsageTypes(), kUsageTypeDigitalOutput), c.output);
      if ((type == 1 ? c.output : c.input) == false) continue;

      halmuControl::tFakeTaskFacade facade;
      nWenda100::tStatus2 status;
      {
        lumouControl::tDigitalTask task(line.getExpert().c_str(), facade, object, type, status);
        task.createChannel(u"lines", {u"Dev1/port0/line0", u"port0/line1"}, status);
        // Only the non-tristating modules refuse a tristate value of 1.
        nWenda100::tStatus2 tristate;
        task.setAttribute(kTristateID, u"lines", 1, tristate);
        EXPECT_EQ(tristate.getCode(), c.expertClass == kNonTristating ? -200077 : 0);
        task.compile(status);
        task.setCoercedAndMarkVerified(status);
        const auto commits = task.commit(status);
        const auto uncommits = task.uncommit(status);
        ASSERT_EQ(status.getCode(), 0);
        ASSERT_EQ(facade.storedRecords().size(), 1u);
        const halmuControl::tStoredRecord& stored = facade.storedRecords()[0];
        EXPECT_EQ(stored.className, c.supervisor);
        EXPECT_EQ(stored.environment, kDigitalEnvironment);
        const auto* record = nTrell100::cast<nLumar110::tImmedDigSettings>(stored.record->___VlkGetTObject());
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->identifier.getGUID(), device);
        EXPECT_EQ(record->identifier.getNumber(), 0);
        EXPECT_EQ(commits, (std::vector<nPavo100::tControlOperation>{{stored.primitiveID, 1}}));
        EXPECT_EQ(uncommits, (std::vector<nPavo100::tControlOperation>{{stored.primitiveID, 4}}));
      }
      EXPECT_TRUE(facade.storedRecords().empty());
      EXPECT_TRUE(facade.outstandingIDs().empty());
    }
  }
}

TEST_F(StaticDigitalTasks, RecordSixOutputWithActiveDriveSetsTheMaskOfItsLines) {
  nFerro100::ItessaObject* object = addDevice(29051);
  halmuControl::tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  lumouControl::tDigitalTask task(kUSBDAQ, facade, object, 1, status);
  task.createChannel(u"do", {u"Dev1/port1/line0", u"Dev1/port1/line2"}, status);
  task.setAttribute(kDriveTypeID, u"do", kActiveDrive, status);
  task.compile(status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  EXPECT_EQ(facade.storedRecords()[0].className, kUSBDAQSupervisor);
  EXPECT_STREQ(facade.storedRecords()[0].record->getClass()->getName(), "nHolvar100::tUSBDAQImmedDigSettings");
  // The record's stream starts with its own field: the mask of lines 8 and 10.
  nTrell100::tMemoryObjectReader reader(facade.storedRecords()[0].snapshots.at(0));
  std::int32_t read = 0;
  EXPECT_EQ(reader.readU32(read), 0x500u);
  EXPECT_EQ(read, 0);
}

}  // namespace
