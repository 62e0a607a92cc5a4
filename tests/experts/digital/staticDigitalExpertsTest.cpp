/*
 * Runs static digital experts from channel creation to compile against a fake task facade, for
 * modules with fixed-direction lines and for a USB device whose output lines each have a drive
 * type. makeTask sets up the device, expert and channel; the tests then set attributes, compile or
 * export, and compare stored records, written values and error positions. Some tests swap in
 * another device record, make a chosen allocation fail, or set the channel's per-line mode word.
 * Exact source lines are expected in many places, so edits to the units under test can require new
 * numbers here.
 */
#include "experts/digital/plexDigitalExperts.h"
#include "experts/digital/usbdaqDigitalExperts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "ferrouControl/channelInformation.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "lumouControl/taskRunner.h"
#include "nWenda100/description.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "runtime/settings/deviceServiceSettings.h"
#include "tests/platform/halmu/arbo200/recordingWriter.h"

namespace nHoldex100 {

// Gives a non-tristating device expert a record of the test's instead of its own.
class tDigitalNetworkPartTestAccess {
 public:
  // Stores only the pointer, so the record must stay alive through any compile that reads it. It
  // replaces what initialize chose, so call it after makeTask.
  static void setRecord(tNonTristatingDigDeviceExpert& expert, const nHolvar100::tDeviceDescription* record) {
    expert._part._record = record;
  }
};

}  // namespace nHoldex100

namespace {

using nHoldex100::tNonTristatingDigDeviceExpert;
using nHoldex100::tPlexDigDeviceCapabilities;
using nWenda100::tStatus2;

constexpr std::uint32_t kStaticInputModule = 28831;   // record 33: lines list usage 40 only
constexpr std::uint32_t kStaticOutputModule = 28833;  // record 35: port 0 names its supervisor
constexpr std::uint32_t kUSBL503 = 29051;             // record 6: three ports on subdevice 0
const nPavo100::tEnvironmentID kDigitalEnvironment{2, 0, ""};
// Differs from every physical line name, so a query by this name means the whole channel and a
// query by a line's name means that line.
constexpr char16_t kChannelName[] = u"lines";

class StaticDigitalExperts : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    ferrouControl::clearSimulatedDevices();
    ferrouControl::clearChannelInformation();
  }
  void TearDown() override {
    // The expert goes first: it returns its IDs on destruction, and the next line expects none
    // outstanding.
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
    ferrouControl::supplyChannelInformation(device.guid, "nHoldex100::tPhysicalChannelSupplier", status);
    EXPECT_EQ(status.getCode(), 0);
    // The object carries the same GUID and product number as the simulated device, so the expert
    // finds the matching device record and channel information.
    return ferrouControl::addConfigurationObject(
        {device.guid, {{nHoldex100::kPropertyProductNumber, product}, {nHoldex100::kPropertySimulated, 1}}, {}});
  }

  // The device expert of that class over the product, with one channel on lines.
  void makeTask(const char* expertClass, std::uint32_t product, std::uint32_t channelType,
                const std::vector<std::u16string>& lines, tStatus2& status) {
    nFerro100::ItessaObject* object = addDevice(product);
    std::int32_t created = 0;
    expert = nHolvar100::createByName<nLumo100::tDigDeviceExpert>(expertClass, created);
    // On failure this returns from makeTask only, leaving channel null in the calling test.
    ASSERT_NE(expert, nullptr) << expertClass;
    expert->initialize(facade, object, status);
    expert->setChannelType(channelType);
    nArbo200::tVector<nArbo200::tString> names;
    for (const auto& line : lines) names.push_back(nArbo200::tString(line));
    nArbo200::tPhysicalChannelConfiguration configuration;
    configuration.setPhysicalChannelNames(names);
    // The chain is local: it is needed only while createChannel reads the line names.
    halmuControl::tPhysicalChannelChain chain;
    chain.add(configuration);
    channel = expert->createChannel(kChannelName, chain.top(), status);
  }

  halmuControl::tFakeTaskFacade facade;
  nLumo100::tDigDeviceExpert* expert = nullptr;
  nArbo200::iChannelExpert* channel = nullptr;
};

TEST_F(StaticDigitalExperts, OutputModuleCommitsPortZeroUnderItsSupervisorAndRefusesTristate) {
  tStatus2 status;
  makeTask("nHoldex100::tNonTristatingDigDeviceExpert", kStaticOutputModule, nLumo100::kChannelTypeOutput,
           {u"port0/line0", u"port0/line2"}, status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_NE(channel, nullptr);

  auto* tristate = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(
      channel->queryChannelAttributePtr(nLumo100::kTristateAttributeID, status));
  ASSERT_NE(tristate, nullptr);
  tStatus2 refused;
  // Setting the value is refused at once rather than at compile, and the coerced value stays 0.
  halmuControl::tAttributeAccess::hostSet(*tristate, 1u, refused);
  EXPECT_EQ(refused.getCode(), -200077);
  EXPECT_EQ(tristate->coerced(), 0u);

  expert->compile(status);
  // Repeated to show that compiling again reuses the primitive ID and record of the first run.
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  const halmuControl::tStoredRecord& stored = facade.storedRecords()[0];
  EXPECT_EQ(stored.className, "nLumar110::tImmedDigSup");
  EXPECT_EQ(stored.snapshots.size(), 2u);  // added once, then updated
  const auto* record = nTrell100::cast<nLumar110::tImmedDigSettings>(stored.record->___VlkGetTObject());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->identifier.getGUID(), guid(kStaticOutputModule));
  // The record is identified by device GUID and number 0.
  EXPECT_EQ(record->identifier.getNumber(), 0);
  EXPECT_NE(facade.findRecord(stored.primitiveID, kDigitalEnvironment), nullptr);

  auto* capabilities = nTrell100::cast<tPlexDigDeviceCapabilities>(expert->getDeviceCapabilities()->___VlkGetTObject());
  ASSERT_NE(capabilities, nullptr);
  EXPECT_EQ(capabilities->getPortSupervisorName(1, status), "");  // beyond the record's one port
  EXPECT_EQ(status.getCode(), 0);

  const auto controls = halmuControl::collectControlPhases({expert}, status);
  // Only the port record contributes control operations, and their order is part of the result.
  ASSERT_EQ(controls.size(), 2u);
  EXPECT_EQ(controls[0].operation, (nPavo100::tControlOperation{stored.primitiveID, 1}));
  EXPECT_EQ(controls[1].operation, (nPavo100::tControlOperation{stored.primitiveID, 4}));
}

TEST_F(StaticDigitalExperts, VerifyRefusesTheFirstOutputLineThatCannotDriveAndPassesInputs) {
  struct tCase {
    const char* name;
    std::uint32_t channelType;
    std::int32_t code;
  } cases[] = {{"output", nLumo100::kChannelTypeOutput, -200012}, {"input", nLumo100::kChannelTypeInput, 0}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    delete expert;
    expert = nullptr;
    tStatus2 status;
    makeTask("nHoldex100::tPlexDigDeviceExpert", kStaticInputModule, c.channelType, {u"port0/line3", u"port0/line1"},
             status);
    ASSERT_EQ(status.getCode(), 0);
    expert->compile(status);
    EXPECT_EQ(status.getCode(), c.code);
    if (c.code == 0) continue;
    EXPECT_EQ(status.getLine(), 86u);
    ASSERT_NE(status.getDescription(), nullptr);
    const auto& items = status.getDescription()->getReportItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].tag, 1);
    EXPECT_EQ(items[1].tag, 30);
    // The lines were given as line3, line1. Only the first offender in tree order is reported, so
    // line3 doesn't appear.
    EXPECT_EQ(items[1].strings, std::vector<std::u16string>{u"port0/line1"});  // tree order, not channel order
  }
}

TEST_F(StaticDigitalExperts, OnANetworkCarrierTheConnectionRecordComesFirstAndItsFailureStopsTheCompile) {
  for (const bool failing : {false, true}) {
    SCOPED_TRACE(failing ? "failing" : "clean");
    delete expert;
    expert = nullptr;
    tStatus2 status;
    makeTask("nHoldex100::tNonTristatingDigDeviceExpert", kStaticOutputModule, nLumo100::kChannelTypeOutput,
             {u"port0/line0"}, status);
    ASSERT_EQ(status.getCode(), 0);
    tStatus2 lookup;
    // A copy, so the family can be changed without touching the shared device table.
    nHolvar100::tDeviceDescription carrier = *nHolvar100::findDeviceDescription(kStaticOutputModule, lookup);
    // With this family the compile stores two records, where the module's own description gives
    // one.
    const nHolvar100::tDeviceFamilyDescription family{9, 0, 0, 0, 0};
    carrier.family = &family;
    // The expert's concrete class is needed both to replace the record and to reach its network
    // part.
    auto* own = nTrell100::cast<tNonTristatingDigDeviceExpert>(expert->___VlkGetTObject());
    ASSERT_NE(own, nullptr);
    nHoldex100::tDigitalNetworkPartTestAccess::setRecord(*own, &carrier);
    // Armed after makeTask, so it hits the first record the compile adds, which is the connection
    // record.
    if (failing) facade.failCall(halmuControl::tFacadeSlot::kAddSettings, 1, -50150);
    expert->compile(status);
    if (failing) {
      EXPECT_EQ(status.getCode(), -50150);
      // The digital record is not tried after the failure. The list is empty also because deleting
      // the previous expert removed the records of the clean run.
      EXPECT_TRUE(facade.storedRecords().empty());
      continue;
    }
    ASSERT_EQ(status.getCode(), 0);
    ASSERT_EQ(facade.storedRecords().size(), 2u);
    // The first record belongs to the network manager's primitive, so the connection is in place
    // before the port record that depends on the order.
    EXPECT_EQ(facade.storedRecords()[0].primitiveID,
              own->networkPart().getNetworkBuilder().getManager().getPrimitiveID());
    EXPECT_EQ(facade.storedRecords()[1].className, "nLumar110::tImmedDigSup");
  }
}

TEST(PlexDigDeviceCapabilities, NamesPortSupervisorsOnlyWithinTheRecord) {
  tPlexDigDeviceCapabilities capabilities;
  tStatus2 status;
  // Without a record even port 0 is an error, while a record with too few ports just gives an
  // empty name.
  EXPECT_EQ(capabilities.getPortSupervisorName(0, status), "");
  EXPECT_EQ(status.getCode(), -50004);
  EXPECT_EQ(status.getLine(), 79u);
  tStatus2 lookup;
  EXPECT_EQ(capabilities.findLineEntry(0, 0, lookup), nullptr);
  EXPECT_EQ(lookup.getLine(), 116u);
}

using nHoldex100::tDriveTypeAttribute;
using nHolvar100::kAttrDODriveType;
using nHolvar100::kDriveTypeActiveDrive;

// The drive-type attribute of each line, through the channel's own name.
std::vector<tDriveTypeAttribute*> driveTypes(nArbo200::iChannelExpert* channel, const nArbo200::tString& name,
                                             tStatus2& status) {
  auto* accessor = dynamic_cast<nArbo200::iChannelExpertMultiAttributeAccessor*>(channel);
  nArbo200::tVector<nArbo200::iAttribute*> attributes;
  accessor->queryChannelAttributePtr(kAttrDODriveType, name, attributes, status);
  std::vector<tDriveTypeAttribute*> out;
  // An attribute of another type becomes a null entry, so the result has as many entries as the
  // query returned.
  for (nArbo200::iAttribute* attribute : attributes) out.push_back(dynamic_cast<tDriveTypeAttribute*>(attribute));
  return out;
}

TEST_F(StaticDigitalExperts, ActiveDriveLinesOfAnOutputPortMakeItsMask) {
  tStatus2 status;
  makeTask("nHoldex100::tUSBDAQDigitalDeviceExpert", kUSBL503, nLumo100::kChannelTypeOutput,
           {u"port1/line0", u"port1/line1", u"port1/line2"}, status);
  ASSERT_EQ(status.getCode(), 0);
  // The physical name selects one line; the channel name below selects all three.
  const auto lines = driveTypes(channel, u"Dev1/port1/line0", status);
  ASSERT_EQ(status.getCode(), 0);
  const auto all = driveTypes(channel, kChannelName, status);
  ASSERT_EQ(all.size(), 3u);
  halmuControl::tAttributeAccess::hostSet(*all[0], kDriveTypeActiveDrive, status);
  halmuControl::tAttributeAccess::hostSet(*all[2], kDriveTypeActiveDrive, status);
  EXPECT_EQ(lines.size(), 1u);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0);

  ASSERT_EQ(facade.storedRecords().size(), 1u);
  const halmuControl::tStoredRecord& stored = facade.storedRecords()[0];
  EXPECT_EQ(stored.className, "nHolvar100::tUSBDAQImmedDigSupervisor");
  const auto* record = nTrell100::cast<nHolvar100::tUSBDAQImmedDigSettings>(stored.record->___VlkGetTObject());
  ASSERT_NE(record, nullptr);
  // Bit 8 is 0x100 and bit 10 is 0x400, together 0x500; bit 9 stays clear for the untouched line.
  EXPECT_EQ(record->activeDriveLineMask, 0x500u);  // lines 8 and 10 of subdevice 0
  EXPECT_EQ(record->identifier.getGUID(), guid(kUSBL503));
  // Still 0 although the lines are on port 1: the number is not the port's.
  EXPECT_EQ(record->identifier.getNumber(), 0);
}

TEST_F(StaticDigitalExperts, DriveTypesExportAsOneValueOrAFramedList) {
  tStatus2 status;
  makeTask("nHoldex100::tUSBDAQDigitalDeviceExpert", kUSBL503, nLumo100::kChannelTypeOutput,
           {u"port0/line0", u"port0/line1", u"port0/line2", u"port0/line3"}, status);
  ASSERT_EQ(status.getCode(), 0);
  const nArbo200::tString own(kChannelName);
  const auto lines = driveTypes(channel, own, status);
  ASSERT_EQ(lines.size(), 4u);

  halmuTest::tRecordingWriter untouched;
  channel->exportChannelAttributes(untouched, status);
  // With no line set by the user, nothing is written at all.
  EXPECT_TRUE(untouched.items.empty());

  halmuControl::tAttributeAccess::hostSet(*lines[1], kDriveTypeActiveDrive, status);
  halmuTest::tRecordingWriter framed;
  channel->exportChannelAttributes(framed, status);
  ASSERT_EQ(status.getCode(), 0);
  // The values differ between lines, so a list is written: 16 and 60 open it, then each line gives
  // 9, 4407, 4 and its value, and 0xFFFF closes it. The second group holds 12573 for the line that
  // was set; the others hold the default 12574.
  const std::vector<double> expected = {16, 60,   9, 4407,  4, 12574, 9, 4407,  4,     12573,
                                        9,  4407, 4, 12574, 9, 4407,  4, 12574, 0xFFFF};
  EXPECT_EQ(framed.values(), expected);
  for (const tDriveTypeAttribute* line : lines) EXPECT_TRUE(line->isUserSet());

  for (tDriveTypeAttribute* line : lines) halmuControl::tAttributeAccess::hostSet(*line, kDriveTypeActiveDrive, status);
  halmuTest::tRecordingWriter single;
  channel->exportChannelAttributes(single, status);
  // Once all lines agree, one group stands for the whole channel, without the opening values or
  // terminator.
  EXPECT_EQ(single.values(), (std::vector<double>{9, 4407, 4, 12573}));

  // Line by line only: the single queries refuse, the expansion names every line.
  tStatus2 byID;
  // One pointer can't stand for several lines. The line numbers tell the two overloads apart: 80
  // for the query by ID, 100 for the one by name.
  EXPECT_EQ(channel->queryChannelAttributePtr(kAttrDODriveType, byID), nullptr);
  EXPECT_EQ(byID.getCode(), -229651);
  EXPECT_EQ(byID.getLine(), 80u);
  tStatus2 byName;
  EXPECT_EQ(channel->queryChannelAttributePtr(kAttrDODriveType, own, byName), nullptr);
  EXPECT_EQ(byName.getLine(), 100u);
  auto* accessor = dynamic_cast<nArbo200::iChannelExpertMultiAttributeAccessor*>(channel);
  nArbo200::tVector<nArbo200::tString> names;
  accessor->expandChannelContext(kAttrDODriveType, u"port0/line1", names, status);
  ASSERT_EQ(names.size(), 1u);
  // The name is passed without its device and comes back in full, with Dev1 in front.
  EXPECT_EQ(names[0], u"Dev1/port0/line1");
  // Emptied so that the size below counts only the names of the next call.
  names.clear();
  accessor->expandEmptyChannelContext(kAttrDODriveType, names, status);
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[2], u"Dev1/port0/line2");
}

// Made before any allocation is failed.
const nArbo200::tString kSecondLine(u"port0/line1");

// Fails each allocation of a query in turn, until the query runs through:
// every failure stops at one of the query's own lines and leaks nothing.
TEST_F(StaticDigitalExperts, EveryAllocationOfTheLineQueriesFailsAtItsLine) {
  tStatus2 status;
  makeTask("nHoldex100::tUSBDAQDigitalDeviceExpert", kUSBL503, nLumo100::kChannelTypeOutput,
           {u"port0/line0", u"port0/line1"}, status);
  ASSERT_EQ(status.getCode(), 0);
  auto* accessor = dynamic_cast<nArbo200::iChannelExpertMultiAttributeAccessor*>(channel);
  struct tCase {
    const char* name;
    // The source lines at which allocations may fail. A set, because several allocations, such as
    // those of a growing list, can fail at the same line.
    std::set<std::uint32_t> lines;
    // A plain function pointer, so the lambdas can't capture anything; that is why the line name
    // they use is at namespace scope.
    void (*call)(nArbo200::iChannelExpertMultiAttributeAccessor&, tStatus2&);
  } cases[] = {
      {"all lines",
       {288},
       [](auto& a, auto& s) {
         nArbo200::tVector<nArbo200::iAttribute*> list;
         a.queryChannelAttributePtr(kAttrDODriveType, list, s);
       }},
      {"one line",
       {312, 329},
       [](auto& a, auto& s) {
         nArbo200::tVector<nArbo200::iAttribute*> list;
         a.queryChannelAttributePtr(kAttrDODriveType, kSecondLine, list, s);
       }},
      {"names of one line",
       {373, 390, 392},
       [](auto& a, auto& s) {
         nArbo200::tVector<nArbo200::tString> names;
         a.expandChannelContext(kAttrDODriveType, kSecondLine, names, s);
       }},
      {"names of every line",
       {438, 440},
       [](auto& a, auto& s) {
         nArbo200::tVector<nArbo200::tString> names;
         a.expandEmptyChannelContext(kAttrDODriveType, names, s);
       }},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::set<std::uint32_t> seen;
    // n picks which allocation of the call fails. The loop normally ends at the first attempt that
    // succeeds, one past the call's last allocation; 64 only bounds it.
    for (std::uint64_t n = 1; n < 64; ++n) {
      const auto live = boskuControl::liveAllocations();
      tStatus2 attempt;
      boskuControl::failAllocationAt(n);
      c.call(*accessor, attempt);
      // Disarmed before the checks, so that the test framework's own allocations don't fail. The
      // lists made in the lambda are gone by now, so any extra live block is one the query kept.
      boskuControl::failAllocationAt(0);
      EXPECT_EQ(boskuControl::liveAllocations(), live) << "allocation " << n;
      if (attempt.getCode() == 0) break;
      EXPECT_EQ(attempt.getCode(), -50352) << "allocation " << n;
      EXPECT_STREQ(attempt.getFile(), "tUSBDAQDigitalChannelExpert") << "allocation " << n;
      seen.insert(attempt.getLine());
    }
    // Equality works both ways: a listed line that never failed and a failure at an unlisted line
    // are both errors.
    EXPECT_EQ(seen, c.lines);
  }
}

// The export's drive-type list and the builder's identifier name, failed in
// turn: each failure reaches its unit's line. A failed export leaks nothing; a
// failed compile keeps the port record it made for the next one.
TEST_F(StaticDigitalExperts, FailedExportListOrIdentifierNameStopAtTheirLines) {
  tStatus2 status;
  makeTask("nHoldex100::tUSBDAQDigitalDeviceExpert", kUSBL503, nLumo100::kChannelTypeOutput,
           {u"port0/line0", u"port0/line1"}, status);
  ASSERT_EQ(status.getCode(), 0);
  // Runs the call with its first allocation failing, then its second and so on until it succeeds,
  // and returns each file and line where it stopped. keepsNothing adds the check that a failed
  // attempt leaves no allocation behind.
  const auto failuresOf = [](bool keepsNothing, const auto& call) {
    std::set<std::pair<std::string, std::uint32_t>> seen;
    for (std::uint64_t n = 1; n < 256; ++n) {
      const auto live = boskuControl::liveAllocations();
      tStatus2 attempt;
      boskuControl::failAllocationAt(n);
      call(attempt);
      boskuControl::failAllocationAt(0);
      if (attempt.getCode() == 0) break;
      // Skipped for the compile, whose expert holds on to the port record between attempts, so the
      // live count may rise.
      if (keepsNothing) {
        EXPECT_EQ(boskuControl::liveAllocations(), live) << "allocation " << n;
      }
      seen.insert({attempt.getFile(), attempt.getLine()});
    }
    return seen;
  };
  const auto exports = failuresOf(true, [&](tStatus2& s) {
    // Created inside the call, so its recorded items are freed before the live count is compared.
    halmuTest::tRecordingWriter writer;
    channel->exportChannelAttributes(writer, s);
  });
  // Asks only that this place is among the failures; other places are allowed, unlike the exact
  // sets of the line queries.
  EXPECT_EQ(exports.count({"tMultiAttributePersister", 69}), 1u);
  const auto compiles = failuresOf(false, [&](tStatus2& s) { expert->compile(s); });
  EXPECT_EQ(compiles.count({"tUSBDAQImmedDigSettingsBuilder", 77}), 1u);
}

// A non-zero per-line mode word answers line by line for every attribute and
// channel type, except the expansion, which never consults it.
TEST_F(StaticDigitalExperts, PerLineModeWordAnswersLineByLineOnAnyChannel) {
  tStatus2 status;
  makeTask("nHoldex100::tUSBDAQDigitalDeviceExpert", kUSBL503, nLumo100::kChannelTypeInput,
           {u"port1/line0", u"port1/line1"}, status);
  ASSERT_EQ(status.getCode(), 0);
  // The channel is an input, so the per-line answers that follow come from the word and not from
  // its type.
  ASSERT_TRUE(lumouControl::setPerLineModeWord(channel, 1));
  auto* accessor = dynamic_cast<nArbo200::iChannelExpertMultiAttributeAccessor*>(channel);

  tStatus2 byID;
  // With the word at 0 an input channel returns null here without an error; the word turns it into
  // the same refusal an output channel gives.
  EXPECT_EQ(channel->queryChannelAttributePtr(kAttrDODriveType, byID), nullptr);
  EXPECT_EQ(byID.getCode(), -229651);
  EXPECT_EQ(byID.getLine(), 80u);
  // By name the word sends even the drive type to the base, without -229651.
  tStatus2 byName;
  channel->queryChannelAttributePtr(kAttrDODriveType, nArbo200::tString(u"Dev1/port1/line0"), byName);
  EXPECT_NE(byName.getLine(), 100u);

  nArbo200::tVector<nArbo200::iAttribute*> every;
  accessor->queryChannelAttributePtr(nLumo100::kTristateAttributeID, every, status);
  // The tristate attribute is normally one per channel; here it comes back once for each of the
  // two lines.
  EXPECT_EQ(every.size(), 2u);  // one entry per line, whatever the attribute
  nArbo200::tVector<nArbo200::iAttribute*> one;
  accessor->queryChannelAttributePtr(nLumo100::kTristateAttributeID, nArbo200::tString(u"Dev1/port1/line1"), one,
                                     status);
  EXPECT_EQ(one.size(), 1u);
  EXPECT_EQ(status.getCode(), 0);

  nArbo200::tVector<nArbo200::tString> names;
  accessor->expandEmptyChannelContext(kAttrDODriveType, names, status);
  nArbo200::tVector<nArbo200::tString> baseNames;
  // Back to 0 on the same channel, so the two expansions differ in the word alone.
  ASSERT_TRUE(lumouControl::setPerLineModeWord(channel, 0));
  accessor->expandEmptyChannelContext(kAttrDODriveType, baseNames, status);
  EXPECT_EQ(names.size(), baseNames.size());  // an input channel expands as the base does
}

TEST_F(StaticDigitalExperts, InputChannelsKeepTheBaseAnswersAndAnEmptyMask) {
  tStatus2 status;
  makeTask("nHoldex100::tUSBDAQDigitalDeviceExpert", kUSBL503, nLumo100::kChannelTypeInput, {u"port1/line1"}, status);
  ASSERT_EQ(status.getCode(), 0);
  // Null without an error: drive types are handled line by line only on output channels, so status
  // stays 0 through all three queries.
  EXPECT_EQ(channel->queryChannelAttributePtr(kAttrDODriveType, status), nullptr);
  EXPECT_EQ(channel->queryChannelAttributePtr(kAttrDODriveType, u"Dev1/port1/line1", status), nullptr);
  EXPECT_TRUE(driveTypes(channel, u"Dev1/port1/line1", status).empty());
  EXPECT_EQ(status.getCode(), 0);
  expert->compile(status);
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  const auto* record =
      nTrell100::cast<nHolvar100::tUSBDAQImmedDigSettings>(facade.storedRecords()[0].record->___VlkGetTObject());
  ASSERT_NE(record, nullptr);
  // The port record is still committed for an input channel, with no line marked as actively
  // driven.
  EXPECT_EQ(record->activeDriveLineMask, 0u);
}

}  // namespace
