/*
 * Builds a digital device expert over a simulated module, gives it one channel and checks what
 * compiling leaves in a fake task facade. A test calls makeTask, which registers the device,
 * creates the expert by class name and adds the channel; the test then compiles and inspects the
 * stored records or the error report. The fixture clears the shared device registries on both
 * sides of each test. The last test uses a capabilities object alone, without a record.
 */
#include "experts/digital/plexDigitalExperts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configurationObjectAudit.h"
#include "ferrouControl/channelInformation.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"

namespace {

using nHoldex100::tNonTristatingDigDeviceExpert;
using nHoldex100::tPlexDigDeviceCapabilities;
using nWenda100::tStatus2;

constexpr std::uint32_t kStaticInputModule = 28831;   // record 33: lines list usage 40 only
constexpr std::uint32_t kStaticOutputModule = 28833;  // record 35: port 0 names its supervisor
// The environment under which the compiled port record is expected in the facade.
const nPavo100::tEnvironmentID kDigitalEnvironment{2, 0, ""};

class PlexDigitalExperts : public tConfigurationObjectTest {
 protected:
  // The registries are global, so leftovers from another suite are cleared before the first device
  // is added.
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    ferrouControl::clearSimulatedDevices();
    ferrouControl::clearChannelInformation();
  }
  void TearDown() override {
    // Deleted before the check below, because the expert gives its primitive IDs back when it is
    // destroyed.
    delete expert;
    EXPECT_TRUE(facade.outstandingIDs().empty());
    ferrouControl::clearChannelInformation();
    ferrouControl::clearSimulatedDevices();
    tConfigurationObjectTest::TearDown();
  }

  // A device of that product, its channel information from the module's supplier.
  nFerro100::ItessaObject* addDevice(std::uint32_t product) {
    ferrouControl::tSimulatedDevice device;
    device.guid = guid(product);
    device.name = u"Dev1";
    device.productNumber = product;
    ferrouControl::addSimulatedDevice(device);
    tStatus2 status;
    // Looks the device up by GUID, so the simulated device has to be registered first.
    ferrouControl::supplyChannelInformation(device.guid, "nHoldex100::tPhysicalChannelSupplier", status);
    EXPECT_EQ(status.getCode(), 0);
    return ferrouControl::addConfigurationObject(
        {device.guid, {{nHoldex100::kPropertyProductNumber, product}, {nHoldex100::kPropertySimulated, 1}}, {}});
  }

  // The device expert of that class over the product, with one channel on lines.
  void makeTask(const char* expertClass, std::uint32_t product, std::uint32_t channelType,
                const std::vector<std::u16string>& lines, tStatus2& status) {
    nFerro100::ItessaObject* object = addDevice(product);
    std::int32_t created = 0;
    expert = nHolvar100::createByName<nLumo100::tDigDeviceExpert>(expertClass, created);
    // A fatal assertion in a helper leaves only the helper. The test goes on with channel still
    // null, which is why the callers check status or channel themselves.
    ASSERT_NE(expert, nullptr) << expertClass;
    expert->initialize(facade, object, status);
    // Set before createChannel, so the channel is created for the right direction.
    expert->setChannelType(channelType);
    nArbo200::tVector<nArbo200::tString> names;
    for (const auto& line : lines) names.push_back(nArbo200::tString(line));
    nArbo200::tPhysicalChannelConfiguration configuration;
    configuration.setPhysicalChannelNames(names);
    halmuControl::tPhysicalChannelChain chain;
    chain.add(configuration);
    // The channel takes the name of its first line, for example Dev1/port0/line0.
    channel = expert->createChannel(nArbo200::tString(u"Dev1/" + lines.front()), chain.top(), status);
  }

  halmuControl::tFakeTaskFacade facade;
  nLumo100::tDigDeviceExpert* expert = nullptr;
  // Not deleted here, and not to be used once expert is gone.
  nArbo200::iChannelExpert* channel = nullptr;
};

TEST_F(PlexDigitalExperts, OutputModuleCommitsPortZeroUnderItsSupervisorAndRefusesTristate) {
  tStatus2 status;
  makeTask("nHoldex100::tNonTristatingDigDeviceExpert", kStaticOutputModule, nLumo100::kChannelTypeOutput,
           {u"port0/line0", u"port0/line2"}, status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_NE(channel, nullptr);

  auto* tristate = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(
      channel->queryChannelAttributePtr(nLumo100::kTristateAttributeID, status));
  ASSERT_NE(tristate, nullptr);
  // A status of its own keeps the expected refusal out of the one the compiles below go on using.
  tStatus2 refused;
  halmuControl::tAttributeAccess::hostSet(*tristate, 1u, refused);
  EXPECT_EQ(refused.getCode(), -200077);
  EXPECT_EQ(tristate->coerced(), 0u);

  expert->compile(status);
  // A second compile must update the record of the first, not add another: one record with two
  // snapshots.
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  const halmuControl::tStoredRecord& stored = facade.storedRecords()[0];
  EXPECT_EQ(stored.className, "nLumar110::tImmedDigSup");
  EXPECT_EQ(stored.snapshots.size(), 2u);  // added once, then updated
  const auto* record = nTrell100::cast<nLumar110::tImmedDigSettings>(stored.record->___VlkGetTObject());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->identifier.getGUID(), guid(kStaticOutputModule));
  EXPECT_EQ(record->identifier.getNumber(), 0);
  EXPECT_NE(facade.findRecord(stored.primitiveID, kDigitalEnvironment), nullptr);

  auto* capabilities = nTrell100::cast<tPlexDigDeviceCapabilities>(expert->getDeviceCapabilities()->___VlkGetTObject());
  ASSERT_NE(capabilities, nullptr);
  // A port outside the record gives an empty name without an error, unlike a missing record, which
  // gives -50004.
  EXPECT_EQ(capabilities->getPortSupervisorName(1, status), "");  // beyond the record's one port
  EXPECT_EQ(status.getCode(), 0);

  const auto controls = halmuControl::collectControlPhases({expert}, status);
  ASSERT_EQ(controls.size(), 2u);
  // Both operations go to the one port record, operation 1 before operation 4.
  EXPECT_EQ(controls[0].operation, (nPavo100::tControlOperation{stored.primitiveID, 1}));
  EXPECT_EQ(controls[1].operation, (nPavo100::tControlOperation{stored.primitiveID, 4}));
}

TEST_F(PlexDigitalExperts, VerifyRefusesTheFirstOutputLineThatCannotDriveAndPassesInputs) {
  struct tCase {
    const char* name;
    std::uint32_t channelType;
    std::int32_t code;
  } cases[] = {{"output", nLumo100::kChannelTypeOutput, -200012}, {"input", nLumo100::kChannelTypeInput, 0}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    delete expert;
    // Cleared so that the pointer doesn't name a deleted expert while makeTask builds the next
    // one.
    expert = nullptr;
    tStatus2 status;
    makeTask("nHoldex100::tPlexDigDeviceExpert", kStaticInputModule, c.channelType, {u"port0/line3", u"port0/line1"},
             status);
    ASSERT_EQ(status.getCode(), 0);
    expert->compile(status);
    EXPECT_EQ(status.getCode(), c.code);
    if (c.code == 0) continue;
    // Pins the check that refused; the number moves with edits to the unit that reports it.
    EXPECT_EQ(status.getLine(), 86u);
    ASSERT_NE(status.getDescription(), nullptr);
    const auto& items = status.getDescription()->getReportItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].tag, 1);
    EXPECT_EQ(items[1].tag, 30);
    // The channel lists line3 first, yet the report names line1, as verification walks the port's
    // lines in their own order.
    EXPECT_EQ(items[1].strings, std::vector<std::u16string>{u"port0/line1"});  // tree order, not channel order
  }
}

TEST(PlexDigDeviceCapabilities, NamesPortSupervisorsOnlyWithinTheRecord) {
  // Never given a record, so each lookup fails at its own line and returns an empty name or null.
  tPlexDigDeviceCapabilities capabilities;
  tStatus2 status;
  EXPECT_EQ(capabilities.getPortSupervisorName(0, status), "");
  EXPECT_EQ(status.getCode(), -50004);
  EXPECT_EQ(status.getLine(), 79u);
  tStatus2 lookup;
  EXPECT_EQ(capabilities.findLineEntry(0, 0, lookup), nullptr);
  EXPECT_EQ(lookup.getLine(), 116u);
}

}  // namespace
