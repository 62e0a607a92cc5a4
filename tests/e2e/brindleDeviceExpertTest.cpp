// The thermocouple device's experts as the host reaches them: the device
// expert made by class name in the real libholvaru.so, on the fake task
// facade and a configuration whose storage names a simulated device.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "configurationObjectAudit.h"
#include "devices/thermocouple/brindleDeviceExpert.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/aiTask.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/storage.h"
#include "halmuControl/taskFacade.h"
#include "loadedModule.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/timingExperts.h"
#include "nCaddo200/stream.h"
#include "nQuill100/deviceClient.h"
#include "nTepa100/storageSession.h"
#include "nWenda100/description.h"
#include "win32Control/hid.h"

namespace {

using halmuControl::tAIAttributeValue;
using holvaruTest::tObjectPtr;
using nWenda100::tStatus2;

// The stored record, the configuration object and the channels' device all carry this GUID.
// Seeding a record under another GUID would leave the expert without its path.
constexpr nTrell100::tGUID kDevice{0x74B7u, 3, 4, {5, 6, 7, 8, 9, 10, 11, 12}};
// Unescaped, it starts with \\?\hid#. The same text is the key of the simulated device and,
// widened, the stored string 12130, so the two must stay equal for an open by the expert to show
// up in device().
constexpr char kPath[] = "\\\\?\\hid#vid_3923&pid_74b7&mi_00#9&3c2b1a&0&0000#{4d1e55b2}";
constexpr char16_t kURL[] = u"storage://local/thermocouple";
constexpr char kExpertClass[] = "nHoldex100::tBrindleDeviceExpert";
// 29879 is 0x74B7, the number kPath spells as pid_74b7 and kDevice starts with.
constexpr std::uint32_t kProduct = 29879;
constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
constexpr std::uint32_t kPropertySimulated = 0x58C00025u;

// Shifts of 24, 16, 8 and 0 put the highest byte first whatever the host's own byte order: 1.0f is
// 0x3F800000 and lands as 3F 80 00 00. The caller must leave room for four bytes at the target.
void putBigEndian(std::uint8_t* at, float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
}

// T must be the attribute's exact value type, as the cast is to tAttribute of T and nothing is
// converted. A null attribute or another type records a failure and gives T{}, so the test goes
// on; a comparison with 0 may then pass beside the recorded failure.
template <class T>
T coercedOf(nArbo200::iAttribute* attribute, tStatus2& status) {
  auto* typed = dynamic_cast<nArbo200::tAttribute<T>*>(attribute);
  EXPECT_NE(typed, nullptr);
  return typed != nullptr ? typed->getCoercedValue(status) : T{};
}

// The simulated devices, the storage and the configuration objects are shared state behind free
// functions, so the fixture resets and seeds them before a test and counts what is still held
// after it. Tests change the device through device() before the step that reads it.
class BrindleDeviceExpertThroughTheModule : public holvaruTest::tLoadedModuleTestOn<tConfigurationObjectTest> {
 protected:
  // The resets come before the seeding, which they would otherwise wipe. Tests that need another
  // record or other block values overwrite these before they make their task.
  void SetUp() override {
    ASSERT_NE(gModule, nullptr);
    tConfigurationObjectTest::SetUp();
    win32Control::resetSimulatedHIDDevices();
    halmuControl::resetStorage();
    ferrouControl::setStorageURL(kURL);
    ferrouControl::setStorageURLNull(false);
    seed(false);
    // These two floats correct the ai0 scaling: the one at 64 multiplies the slope and the one at
    // 68 is added to the constant. With 1 and 0 the scaling stays at its nominal values.
    putBigEndian(&device().infoBlock[64], 1.0f);
    putBigEndian(&device().infoBlock[68], 0.0f);
    // It comes back negated as the constant term of "_cjtemp": code 0 scales to -0.5, and code 400
    // to 400 * 0.0625 - 0.5 = 24.5.
    putBigEndian(&device().infoBlock[322], 0.5f);
  }
  // Tasks and experts are locals of the test bodies and are destroyed before this runs, so a count
  // above zero means that something outlived its owner. The counts are taken before the base class
  // tears its part down.
  void TearDown() override {
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
    EXPECT_EQ(win32Control::liveTaskMemory(), 0);
    EXPECT_EQ(halmuControl::outstandingStorageSessions(), 0);
    EXPECT_EQ(halmuControl::heldStorageLocks(), 0);
    tConfigurationObjectTest::TearDown();
  }

  // SetUp stores a record that is not simulated; a test calls this again with true, under the same
  // URL and GUID, before it makes its task.
  static void seed(bool simulated) {
    halmuControl::tStoredDevice stored;
    stored.simulated = simulated;
    const std::string narrow = kPath;
    stored.u32 = {{1586, 0x00C0FFEEu}, {8989, kProduct}};
    // Widening char by char is enough because the path is plain ASCII.
    stored.strings = {{12130, std::u16string(narrow.begin(), narrow.end())}};
    halmuControl::seedStorageDevice(kURL, kDevice, stored);
  }
  // The simulated flag here is a property of the configuration object, apart from the one in the
  // stored record. A test of a simulated device sets both.
  nFerro100::ItessaObject* configuration(std::uint32_t simulated = 0) {
    return ferrouControl::addConfigurationObject(
        {kDevice, {{kPropertyProductNumber, kProduct}, {kPropertySimulated, simulated}}, {}});
  }
  // Gives a reference to the one device under kPath, so block values, words and faults written
  // through it are what the expert meets on its next transfer.
  static win32Control::tSimulatedHIDDevice& device() { return win32Control::simulatedHIDDevice(kPath); }

  // A task with "ai0" and "_cjtemp".
  std::unique_ptr<halmuControl::tAITask> task(tStatus2& status, std::uint32_t simulated = 0) {
    // The task is returned even when a step failed, so callers check the status before they rely
    // on its channels.
    auto made = std::make_unique<halmuControl::tAITask>(kExpertClass, facade, configuration(simulated), status);
    made->setChannelDevice(kDevice);
    // The order of creation is the order of the streams: in read(), index 0 is "ai0" and index 1
    // is "_cjtemp" until one of them is disabled.
    made->createChannel(u"ai0", {u"ai0"}, status);
    made->createChannel(u"_cjtemp", {u"_cjtemp"}, status);
    return made;
  }

  // As a member of the fixture it outlives the tasks in the test bodies, so a test can destroy its
  // task and then look for IDs that were not given back.
  halmuControl::tFakeTaskFacade facade;
};

// ------------------------------------------------------------ initialize

TEST_F(BrindleDeviceExpertThroughTheModule, InitializeReadsTheStorageAndSetsTheProductDefaults) {
  tStatus2 status;
  halmuControl::tAITask made(kExpertClass, facade, configuration(), status);
  ASSERT_EQ(status.getCode(), 0);
  // The whole sequence is compared, so order counts too: both reads happen between lock and
  // unlock, and the session is released after the unlock.
  const std::vector<std::string> expected{
      "getSession storage://local/thermocouple", "lock", "string 12130", "isSimulated", "unlock", "release"};
  EXPECT_EQ(halmuControl::storageCalls(), expected);
  nArbo200::iDeviceExpert* expert = made.expert();
  EXPECT_EQ(coercedOf<std::uint64_t>(expert->queryDeviceAttributePtr(6252, status), status), 0u);
  EXPECT_EQ(coercedOf<std::int32_t>(expert->queryDeviceAttributePtr(4625, status), status), 10159);
  EXPECT_EQ(coercedOf<std::int32_t>(expert->queryDeviceAttributePtr(8754, status), status), 12524);
  EXPECT_EQ(coercedOf<double>(expert->queryDeviceAttributePtr(8880, status), status), 0.0);
  EXPECT_EQ(coercedOf<std::uint32_t>(expert->queryDeviceAttributePtr(8985, status), status), 0u);
  // 4864 belongs to the timing expert, which answers it below. Asked here it gives null and leaves
  // the status at 0, as the last status check confirms.
  EXPECT_EQ(expert->queryDeviceAttributePtr(4864, status), nullptr);
  // The host's sets are exported in the hash's order, not the order set.
  made.setDeviceAttribute(8985, tAIAttributeValue::u32(0), status);
  made.setDeviceAttribute(6252, tAIAttributeValue::u64(0), status);
  nTrell100::tMemoryObjectWriter writer;
  expert->exportDeviceAttributes(writer, status);
  std::vector<std::string> ids;
  const auto fields = halmuControl::listFields(writer.bytes());
  // One field comes first, then four for each attribute, the ID leading. With two attributes the
  // IDs are fields 1 and 5.
  for (std::size_t i = 1; i < fields.size(); i += 4) ids.push_back(fields[i].text);
  EXPECT_EQ(ids, (std::vector<std::string>{"6252", "8985"}));
  auto* timing = nTrell100::cast<nArbo200::iTimingExpert>(
      expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status));
  ASSERT_NE(timing, nullptr);
  EXPECT_EQ(coercedOf<std::int32_t>(timing->getAttributePtr(4864, status), status), 10123);
  EXPECT_EQ(coercedOf<std::uint64_t>(timing->getAttributePtr(4880, status), status), 1u);
  EXPECT_EQ(coercedOf<std::int32_t>(timing->getAttributePtr(4935, status), status), 10390);
  EXPECT_NE(expert->queryExpertInterface(nArbo200::iResourceController::classID(), status), nullptr);
  EXPECT_NE(expert->queryExpertInterface(nCaddo200::iStreamProvider::classID(), status), nullptr);
  // An interface the expert lacks is answered with null and no error, so callers have to test the
  // pointer and not the status.
  EXPECT_EQ(expert->queryExpertInterface(nQuill100::iDeviceClient::classID(), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  // Nothing opened; the URL's task memory, the session and the references
  // are checked at tear-down.
  EXPECT_TRUE(device().opens.empty());
}

TEST_F(BrindleDeviceExpertThroughTheModule, InitializeFailuresReachTheStatus) {
  tStatus2 none;
  // The constructor still yields a task object; the failure shows in the status alone. Each case
  // has its own status, so an earlier code cannot pass for a later one.
  halmuControl::tAITask missing(kExpertClass, facade, nullptr, none);
  EXPECT_EQ(none.getCode(), -50004);

  tStatus2 refused;
  // This HRESULT is translated to a code of the driver's own, while the one in the next case comes
  // through unchanged. The armed failure is used up by the task below it: the null URL case later
  // gets past this call.
  ferrouControl::failStorageSlot(ferrouControl::kSlotStorageURL, static_cast<HRESULT>(0x80040309u), 1);
  halmuControl::tAITask storage(kExpertClass, facade, configuration(), refused);
  EXPECT_EQ(refused.getCode(), -50401);

  tStatus2 other;
  ferrouControl::failStorageSlot(ferrouControl::kSlotStorageURL, static_cast<HRESULT>(0x80004005u), 1);
  halmuControl::tAITask failing(kExpertClass, facade, configuration(), other);
  // As a signed number this is -2147467259, still negative and so still an error.
  EXPECT_EQ(other.getCode(), static_cast<std::int32_t>(0x80004005u));

  tStatus2 nullURL;
  ferrouControl::setStorageURLNull(true);
  halmuControl::tAITask noURL(kExpertClass, facade, configuration(), nullURL);
  EXPECT_EQ(nullURL.getCode(), -50004);
  // Without this the last case would stop at the null URL and never reach the read of string
  // 12130.
  ferrouControl::setStorageURLNull(false);

  tStatus2 unread;
  // Here the session is already open when the read fails. The expert must still unlock and release
  // it, which TearDown counts.
  halmuControl::failStorageRead(12130, -88711);
  halmuControl::tAITask unreadable(kExpertClass, facade, configuration(), unread);
  EXPECT_EQ(unread.getCode(), -88711);
}

// ------------------------------------------------------------ channels

TEST_F(BrindleDeviceExpertThroughTheModule, ChannelsGetAStreamEachAndRefusedOnesLeaveNothing) {
  tStatus2 status;
  auto made = task(status);
  ASSERT_EQ(status.getCode(), 0);
  std::vector<nCaddo200::iStreamWithProperties*> streams = made->streams(status);
  ASSERT_EQ(streams.size(), 2u);
  EXPECT_NE(streams[0]->getStreamIdentifier(), streams[1]->getStreamIdentifier());
  EXPECT_EQ(facade.outstandingIDs().size(), 2u);
  EXPECT_EQ(streams[0]->getBytesPerSample(), 4u);

  tStatus2 inUse;
  // "AI0" collides with the existing "ai0" because physical names are compared without regard to
  // case.
  EXPECT_EQ(made->createChannel(u"again", {u"AI0"}, inUse), nullptr);
  EXPECT_EQ(inUse.getCode(), -200072);
  ASSERT_NE(inUse.getDescription(), nullptr);
  std::vector<std::int32_t> tags;
  // The tags are collected in report order, so the comparison fixes the order of the items as well
  // as their presence.
  for (const auto& item : inUse.getDescription()->getReportItems()) tags.push_back(item.tag);
  EXPECT_EQ(tags, (std::vector<std::int32_t>{0, 31, 108, 1}));

  tStatus2 unknown;
  EXPECT_EQ(made->createChannel(u"other", {u"ai1"}, unknown), nullptr);
  EXPECT_EQ(unknown.getCode(), -200170);
  // The count stays at two: a refused channel must give back both its stream and any ID it took
  // from the facade.
  EXPECT_EQ(made->streams(status).size(), 2u);
  EXPECT_EQ(facade.outstandingIDs().size(), 2u);
  // The refused channel is not listed: "ai1" can be tried again and fails
  // the same way, not as a channel in use.
  tStatus2 again;
  made->createChannel(u"other", {u"ai1"}, again);
  EXPECT_EQ(again.getCode(), -200170);

  // The name differs in case from "ai0" and still finds the channel. Its stream and its ID go
  // together, as the next two counts show.
  made->disableChannel(u"AI0", status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(made->streams(status).size(), 1u);
  EXPECT_EQ(facade.outstandingIDs().size(), 1u);
  // Destroying the task returns the last channel's ID; the facade is still alive to be asked.
  made.reset();
  EXPECT_TRUE(facade.outstandingIDs().empty());
}

TEST_F(BrindleDeviceExpertThroughTheModule, AnUpperCasePhysicalChannelIsTheThermocouple) {
  tStatus2 status;
  halmuControl::tAITask made(kExpertClass, facade, configuration(), status);
  made.createChannel(u"t", {u"AI0"}, status);
  made.compile(status);
  ASSERT_EQ(status.getCode(), 0);
  // Code 0 tells the two inputs apart: the thermocouple's constant term is about -0.073, while the
  // cold junction would give -0.5.
  EXPECT_EQ(made.scale(u"t", {0}, status), std::vector<double>{-0.07312499731779099});
}

// Under an accessory: the parent makes its channel first, and takes it back
// when this device refuses the channel.
TEST_F(BrindleDeviceExpertThroughTheModule, AParentExpertMakesItsChannelFirstAndLosesARefusedOne) {
  tStatus2 status;
  halmuControl::tAITask made(kExpertClass, facade, configuration(), status);
  halmuControl::tFakeParentDeviceExpert parent;
  // The parent has to be set before the first channel is made, as it takes part in the creation
  // itself.
  made.expert()->setParentExpert(&parent, status);
  made.createChannel(u"t", {u"ai0"}, status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(parent.channels.size(), 1u);
  EXPECT_NE(parent.channels[0]->child(), nullptr);

  tStatus2 unknown;
  // The parent's list grows to two although the call fails: its channel was made before this
  // device looked at "ai7". That channel never gets a child and is removed by name.
  EXPECT_EQ(made.createChannel(u"x", {u"ai7"}, unknown), nullptr);
  EXPECT_EQ(unknown.getCode(), -200170);
  ASSERT_EQ(parent.channels.size(), 2u);
  EXPECT_EQ(parent.channels[1]->child(), nullptr);
  EXPECT_EQ(parent.removed, std::vector<std::u16string>{u"x"});

  // When the parent refuses, its code reaches the caller and nothing is made on this side, so "t"
  // remains the one stream.
  parent.refuseCreate = -50150;
  tStatus2 refused;
  EXPECT_EQ(made.createChannel(u"c", {u"_cjtemp"}, refused), nullptr);
  EXPECT_EQ(refused.getCode(), -50150);
  EXPECT_EQ(made.streams(status).size(), 1u);

  // Disabling goes through to the parent as well, and "t" joins "x" in its list of removed
  // channels.
  made.disableChannel(u"t", status);
  EXPECT_EQ(parent.removed, (std::vector<std::u16string>{u"x", u"t"}));
  EXPECT_TRUE(made.streams(status).empty());
  EXPECT_EQ(status.getCode(), 0);
}

// ------------------------------------------------------------ compile

TEST_F(BrindleDeviceExpertThroughTheModule, CompileScalesBothChannelsFromTheInformationBlock) {
  tStatus2 status;
  auto made = task(status);
  made->analyze(status);
  made->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  // Opened and closed once per channel, as nothing holds the device.
  EXPECT_EQ(device().opens.size(), 2u);
  EXPECT_EQ(device().closes, 2u);
  std::uint32_t changed = 0;
  // The codes are 0 for the constant term, 0xFFFFF for the largest 20-bit code, and 1 for the
  // slope. The span is about 0.14625, from -0.073125 up to one step below 0.073125, and 0.14625 /
  // 1048576 is about 1.39475e-07.
  const std::vector<double> volts = made->scale(u"ai0", {0, 0xFFFFF, 1}, status, &changed);
  ASSERT_EQ(volts.size(), 3u);
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(volts[0], -0.07312499731779099);
  EXPECT_EQ(volts[2] - volts[0], 1.3947486365850637e-07);
  EXPECT_NEAR(volts[1], 0.0731249, 1e-7);
  // The bit patterns show that the factors are computed in single precision. A change to double
  // arithmetic would move the last bits and fail here, though the values would look the same when
  // printed.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(volts[2] - volts[0])), 0x3415C28Fu);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(volts[0])), 0xBD95C28Fu);
  EXPECT_EQ(made->scale(u"_cjtemp", {400, 0}, status), (std::vector<double>{24.5, -0.5}));
  const auto coefficients =
      dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<double>>*>(made->channelAttribute(6448, u"_cjtemp", status))
          ->getCoercedValue(status);
  // The constant comes first and the slope second: code 400 gives -0.5 + 400 * 0.0625 = 24.5, the
  // value scaled above.
  ASSERT_EQ(coefficients.size(), 2u);
  EXPECT_EQ(coefficients[0], -0.5);
  EXPECT_EQ(coefficients[1], 0.0625);
  const halmuControl::tAIControlLists lists = made->controls(status);
  EXPECT_TRUE(lists.commit.empty() && lists.start.empty() && lists.stop.empty() && lists.uncommit.empty());

  // Unchanged: nothing opened, the expression reports no change.
  made->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(device().opens.size(), 2u);
  // The same variable held 1 after the first scale, so 0 proves that the call wrote it again.
  made->scale(u"ai0", {0}, status, &changed);
  EXPECT_EQ(changed, 0u);
}

TEST_F(BrindleDeviceExpertThroughTheModule, OtherCorrectionsGiveTheirOwnSinglePrecisionScaling) {
  // The slope grows by the factor 1.01, from about 1.39475e-07 to 1.40870e-07. The constant moves
  // by 0.002, from -0.073125 to -0.071125, and is not multiplied by 1.01.
  putBigEndian(&device().infoBlock[64], 1.01f);
  putBigEndian(&device().infoBlock[68], 0.002f);
  tStatus2 status;
  auto made = task(status);
  made->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  const std::vector<double> volts = made->scale(u"ai0", {0, 1}, status);
  ASSERT_EQ(volts.size(), 2u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(volts[1] - volts[0])), 0x341741F2u);
  EXPECT_EQ(std::bit_cast<std::uint32_t>(static_cast<float>(volts[0])), 0xBD91A9FCu);
}

TEST_F(BrindleDeviceExpertThroughTheModule, ASimulatedDeviceScalesWithoutOpening) {
  // Replaces the record from SetUp before the task is made, since the expert asks for the flag
  // while it initializes.
  seed(true);
  tStatus2 status;
  auto made = task(status, 1);
  made->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  const std::vector<double> volts = made->scale(u"ai0", {0, 1}, status);
  ASSERT_EQ(volts.size(), 2u);
  EXPECT_EQ(volts[0], 0.0);
  // No block is read, so the nominal scaling applies: code 0 is exactly 0 and a step is 0.16 /
  // 1048574, about 1.5259e-07. The cold junction likewise loses its -0.5 and keeps the slope
  // 0.0625.
  EXPECT_EQ(volts[1], 0.16 / (1048576.0 - 2.0));
  EXPECT_EQ(made->scale(u"_cjtemp", {1}, status), std::vector<double>{0.0625});
  made->acquire(status);
  made->release(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(device().opens.empty());
  tStatus2 read;
  made->acquire(read);
  // Acquire and release succeed with no device behind them, but a read has nothing to read from
  // and fails. A status of its own keeps that code apart from the checks above.
  made->read(0, 1, 100, read);
  EXPECT_EQ(read.getCode(), -50150);
  made->release(read);
}

TEST_F(BrindleDeviceExpertThroughTheModule, ChannelsThatDisagreeFailTheCompileNamingTheSecond) {
  // Each attribute that must agree, named with its value: the enumerations
  // as enumeration values, 6284 as a number.
  struct tCase {
    std::uint32_t id;
    tAIAttributeValue value;
    nWenda100::tReportKind kind;
    std::int64_t reported;
  } cases[] = {
      {6177, tAIAttributeValue::i32(10204), nWenda100::tReportKind::kEnum, 10204},
      {6284, tAIAttributeValue::u32(3), nWenda100::tReportKind::kU32, 3},
      {6283, tAIAttributeValue::i32(10237), nWenda100::tReportKind::kEnum, 10237},
  };
  // Each case makes a fresh task, so one altered attribute cannot spill into the next case.
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.id);
    tStatus2 status;
    auto made = task(status);
    if (c.id == 6284) {
      // Its only allowed value is 0: a value the range refuses can still be
      // the coerced one a retrieval strategy gives.
      auto* buffer =
          dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(made->channelAttribute(6284, u"_cjtemp", status));
      ASSERT_NE(buffer, nullptr);
      buffer->setCoercedValue(3, status);
    } else {
      made->setChannelAttribute(c.id, u"_cjtemp", c.value, status);
    }
    ASSERT_EQ(status.getCode(), 0);
    // The expected error goes to its own status; the first one stays clean for the compile at the
    // end of the loop.
    tStatus2 mismatch;
    made->compile(mismatch);
    EXPECT_EQ(mismatch.getCode(), -200106);
    ASSERT_NE(mismatch.getDescription(), nullptr);
    bool named = false, identified = false, valued = false;
    // Three items must be present, in whatever order: the channel's name under tag 0, the
    // attribute's ID under 43 and the offending value under 83. The channel named is "_cjtemp",
    // the second one made, because it is measured against "ai0".
    for (const auto& item : mismatch.getDescription()->getReportItems()) {
      if (item.tag == 0 && item.strings == std::vector<std::u16string>{u"_cjtemp"}) named = true;
      if (item.tag == 43 && item.integers == std::vector<std::int64_t>{c.id}) identified = true;
      if (item.tag == 83 && item.kind == c.kind && item.integers == std::vector<std::int64_t>{c.reported})
        valued = true;
    }
    EXPECT_TRUE(named);
    EXPECT_TRUE(identified);
    EXPECT_TRUE(valued);
    // A channel that takes no part is not compared.
    made->setChannelAttribute(8586, u"_cjtemp", tAIAttributeValue::u32(0), status);
    made->compile(status);
    EXPECT_EQ(status.getCode(), 0);
  }
}

// ------------------------------------------------------------ the device

TEST_F(BrindleDeviceExpertThroughTheModule, TheTaskHoldsTheDeviceFromTheFirstAcquireToTheLastRelease) {
  tStatus2 status;
  auto made = task(status);
  made->compile(status);
  // The compile opened and closed the device for its own use, so the counts start afresh before
  // the acquires.
  device().opens.clear();
  device().closes = 0;
  made->acquire(status);
  made->acquire(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(device().opens.size(), 1u);
  // While held, the device's client cannot open it.
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tBrindleDeviceClientFactory");
  ASSERT_NE(cls, nullptr);
  std::int32_t created = 0;
  tObjectPtr factoryObject(cls->newInstance(created));
  auto* factory = nTrell100::cast<nQuill100::iDeviceClientFactory>(factoryObject.get());
  ASSERT_NE(factory, nullptr);
  tStatus2 session;
  nTepa100::iStorageSession* opened =
      nTepa100::tStorageSessionBuilderAndBroker::getSession(nTepa100::tURL(kURL), session);
  tStatus2 held;
  nQuill100::iDeviceClient* client = factory->createDeviceClient(opened, kDevice, held);
  // The session is released right after the client is made. The client exists even though the
  // device is held; the refusal comes from checkDevice.
  nTepa100::tStorageSessionBuilderAndBroker::releaseSession(opened, session);
  ASSERT_NE(client, nullptr);
  client->checkDevice(held);
  EXPECT_EQ(held.getCode(), -200022);
  // From here on the pointer owns the client and deletes it at the end of the test.
  tObjectPtr clientObject(client->___VlkGetTObject());

  // A compile while held opens nothing more.
  made->compile(status);
  EXPECT_EQ(device().opens.size(), 1u);
  made->release(status);
  EXPECT_EQ(device().closes, 0u);
  made->release(status);
  EXPECT_EQ(device().closes, 1u);
  // A release beyond the last acquire changes nothing: the device is not closed twice and the
  // status stays 0.
  made->release(status);
  EXPECT_EQ(device().closes, 1u);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(BrindleDeviceExpertThroughTheModule, AFirmwareThatFailsTheGateLeavesNothingOpen) {
  device().firmwareVersion = 0x0100C001u;
  tStatus2 status;
  auto made = task(status);
  ASSERT_EQ(status.getCode(), 0);
  tStatus2 gate;
  made->acquire(gate);
  // Either code is accepted as the refusal. What matters is that the handle opened for the check
  // is closed again.
  EXPECT_TRUE(gate.getCode() == -201168 || gate.getCode() == -201165) << gate.getCode();
  EXPECT_EQ(win32Control::openDeviceHandles(), 0);
  tStatus2 read;
  // The failed acquire granted no hold, so a read is refused instead of opening the device by
  // itself.
  made->read(0, 1, 100, read);
  EXPECT_EQ(read.getCode(), -50150);
  made->release(status);
}

// ------------------------------------------------------------ reads

TEST_F(BrindleDeviceExpertThroughTheModule, ReadsGiveCodesTheExpressionsScale) {
  // The code is bits 4 to 23 of the word: 0x01234567 >> 4 is 0x123456, and keeping 20 bits leaves
  // 0x23456.
  device().thermocoupleWords = {0x01234567u};
  // These are signed 16-bit words whose low four bits are dropped: 0xFF90 is -112 and gives -7,
  // 0x0190 is 400 and gives 25. The sign has to survive the shift, or the first would be a large
  // positive code.
  device().coldJunctionWords = {0xFF90u, 0x0190u};
  tStatus2 status;
  auto made = task(status);
  made->compile(status);
  made->acquire(status);
  ASSERT_EQ(status.getCode(), 0);
  const halmuControl::tAIStreamRead volts = made->read(0, 1, 1000, status);
  ASSERT_EQ(volts.codes, std::vector<std::uint32_t>{0x23456u});
  EXPECT_EQ(volts.scaled, std::vector<double>{-0.07312499731779099 + 0x23456 * 1.3947486365850637e-07});
  const halmuControl::tAIStreamRead degrees = made->read(1, 2, 1000, status);
  ASSERT_EQ(degrees.codes.size(), 2u);
  EXPECT_EQ(static_cast<std::int32_t>(degrees.codes[0]), -7);
  EXPECT_EQ(degrees.codes[1], 25u);
  EXPECT_EQ(degrees.scaled, (std::vector<double>{-7 * 0.0625 - 0.5, 25 * 0.0625 - 0.5}));
  EXPECT_TRUE(degrees.startTimeSet && degrees.intervalSet);

  const std::size_t requests = device().requests.size();
  // A read of zero samples sends no request to the device but still fills in the start time and a
  // zero interval, so the caller never finds them unset.
  const halmuControl::tAIStreamRead nothing = made->read(1, 0, 1000, status);
  EXPECT_EQ(nothing.stored, 0u);
  EXPECT_TRUE(nothing.startTimeSet && nothing.intervalSet);
  EXPECT_EQ(nothing.interval.seconds, 0);
  EXPECT_EQ(nothing.interval.fraction, 0u);
  EXPECT_EQ(device().requests.size(), requests);
  EXPECT_EQ(status.getCode(), 0);
  made->release(status);
}

TEST_F(BrindleDeviceExpertThroughTheModule, ReadsStopAtRemovalAndAtTheTimeOut) {
  tStatus2 status;
  auto made = task(status);
  made->compile(status);
  made->acquire(status);
  ASSERT_EQ(status.getCode(), 0);
  const std::uint32_t done = device().transactions;
  // Each sample takes one transaction. With the removal set at the fourth from now, three samples
  // are stored before the error, and they are still reported.
  device().faults = {{win32Control::tHIDFaultKind::kRemove, 0, done + 4, 0}};
  tStatus2 removed;
  EXPECT_EQ(made->read(0, 10, 1000, removed).stored, 3u);
  EXPECT_EQ(removed.getCode(), -201003);
  // The device is put back without another acquire; the hold from before the removal carries on.
  device().present = true;
  device().faults = {{win32Control::tHIDFaultKind::kLatency, 0, 0, 30}};
  tStatus2 late;
  // At 30 per transaction, three samples end at 90, still within 100, so a fourth is started. It
  // ends at 120, is stored, and then the time-out is reported.
  EXPECT_EQ(made->read(1, 10, 100, late).stored, 4u);
  EXPECT_EQ(late.getCode(), -200474);
  made->release(status);
}

// The channel goes with its stream: a compile, acquire and read after the
// disable touch only what is left.
TEST_F(BrindleDeviceExpertThroughTheModule, ADisabledChannelIsNeitherCompiledNorRead) {
  tStatus2 status;
  auto made = task(status);
  made->disableChannel(u"ai0", status);
  made->compile(status);
  made->acquire(status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(made->streams(status).size(), 1u);
  // 0x1900 is 6400, which without its low four bits is code 400 and so 24.5 degrees. With "ai0"
  // gone, "_cjtemp" has moved up to index 0.
  device().coldJunctionWords = {0x1900u};
  EXPECT_EQ(made->read(0, 1, 1000, status).scaled, std::vector<double>{24.5});
  EXPECT_EQ(status.getCode(), 0);
  made->release(status);
}

// A recompile on a held device whose scaling set-up fails before it opens
// gives back no use it was not granted: the streams keep reading.
TEST_F(BrindleDeviceExpertThroughTheModule, AFailedSetUpOnAHeldDeviceLeavesItOpen) {
  tStatus2 status;
  auto made = task(status);
  made->compile(status);
  made->acquire(status);
  ASSERT_EQ(status.getCode(), 0);
  // The first compile has already closed the device, so later checks compare with this count and
  // not with zero.
  const std::uint32_t closes = device().closes;
  // Count the refreshes of 6165 in a compile that sets the scaling up again;
  // the set-up's is the last.
  std::uint32_t calls = 0, failAt = 0;
  // The call counter starts at 1 and failAt at 0, so the first pass counts and never fails. The
  // lambda holds both by reference, which lets the test arm the failure later.
  halmuControl::tScriptedRetrievalStrategy strategy([&](nArbo200::iAttribute&, tStatus2& s) {
    if (++calls == failAt) s._allocateImplementationObject(-50150, "test", "refresh", __LINE__, nullptr);
  });
  nArbo200::iAttribute* high = made->channelAttribute(6165, u"ai0", status);
  ASSERT_NE(high, nullptr);
  high->setRetrievalStrategy(&strategy);
  // Clearing the verified state of 6430 makes the next compile set the scaling up again. Without
  // it the compile would find nothing changed and skip the step under test.
  made->channelAttribute(6430, u"ai0", status)->clearVerified();
  made->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  // With no calls counted, failAt would stay 0 and the second pass would inject nothing.
  ASSERT_GT(calls, 0u);
  failAt = calls;
  calls = 0;
  made->channelAttribute(6430, u"ai0", status)->clearVerified();
  tStatus2 recompile;
  made->compile(recompile);
  // The strategy is a local made after the task and is destroyed before it, so the attribute must
  // let go of it here.
  high->setRetrievalStrategy(nullptr);
  EXPECT_LT(recompile.getCode(), 0);
  EXPECT_EQ(device().closes, closes);
  device().thermocoupleWords = {0x10u};
  tStatus2 read;
  EXPECT_EQ(made->read(0, 1, 1000, read).stored, 1u);
  EXPECT_EQ(read.getCode(), 0);
  made->release(status);
  // One close, from the matching release: the failed compile neither took nor gave back a use.
  EXPECT_EQ(device().closes, closes + 1);
}

}  // namespace

namespace nHoldex100 {
namespace {

// The expert of the loaded module through the cast its class answers (its
// identity is not visible from outside).
__attribute__((no_sanitize("vptr"))) void nameTimingClass(nTrell100::tObject* object, const char* name) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tBrindleDeviceExpert");
  // The object answers the cast by class ID, so the compiler's own type information for the expert
  // is not needed on this side. The sanitizer's vptr check relies on that information and is
  // therefore turned off for this function.
  auto* expert = static_cast<tBrindleDeviceExpert*>(object->___KeshDynamicCast(cls->getClassID()));
  // A failed ASSERT leaves this helper and not the test that called it.
  ASSERT_NE(expert, nullptr);
  tBrindleDeviceExpertTestAccess::setTimingClassName(*expert, name);
}

// Without the SetUp of the other fixture, the test below resets and seeds the storage itself.
class BrindleTimingClassThroughTheModule : public holvaruTest::tLoadedModuleTestOn<tConfigurationObjectTest> {};

TEST_F(BrindleTimingClassThroughTheModule, ATimingClassThatIsNoTimingExpertIsRefused) {
  ASSERT_NE(gModule, nullptr);
  halmuControl::resetStorage();
  ferrouControl::setStorageURL(kURL);
  halmuControl::tStoredDevice stored;
  // A path with no simulated device behind it is enough, since initialize reads the string but
  // opens nothing.
  stored.strings = {{12130, u"\\\\?\\hid#none"}};
  halmuControl::seedStorageDevice(kURL, kDevice, stored);
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* configuration = ferrouControl::addConfigurationObject(
      {kDevice, {{kPropertyProductNumber, kProduct}, {kPropertySimulated, 0}}, {}});
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tBrindleDeviceExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t created = 0;
  tObjectPtr object(cls->newInstance(created));
  // The name must be set between creation and initialize, which makes the timing expert from it.
  // The class named here does exist in the module but is of the wrong kind, so the refusal comes
  // from the type and not from a failed lookup.
  nameTimingClass(object.get(), "nHoldex100::tBrindleInputStream");
  tStatus2 status;
  nTrell100::cast<nArbo200::iDeviceExpert>(object.get())->initialize(facade, configuration, status);
  EXPECT_EQ(status.getCode(), -89000);
  // The expert is destroyed before the count, so a session it held until its end would be counted
  // as released.
  object.reset();
  EXPECT_EQ(halmuControl::outstandingStorageSessions(), 0);
}

}  // namespace
}  // namespace nHoldex100
