/*
 * Drives the runtime manager against a simulated device and checks its results as well as the
 * exact host calls and control blocks it produces. The fixture attaches a manager to the simulated
 * driver; a test then opens a runtime, begins a session, moves values and closes again. The call
 * log, the injected failures and the simulated EEPROM behind these calls are shared state, so
 * tests clear the log or count from a baseline and remove a failure before going on. Unless a test
 * writes to it, each simulated EEPROM byte that is read back holds the low byte of its own
 * address, which is where expected values such as 0x2B2A2928 at address 40 come from.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "eeprom/plexEEPROMRuntimeManager.h"
#include "eepromRuntimeManagerAccess.h"
#include "ferrouControl/hwConfiguration.h"
#include "privateRuntimeLog.h"
#include "simulatedDevice.h"
#include "tessaControl/control.h"

namespace nHolvar100 {

namespace {

using gantuControl::callLog;
using gantuControl::runtimeControls;

constexpr std::uint32_t kUSBModuleCarrier = 29146;  // record 14, 1024-byte module EEPROM

// The slots that refuse contexts never look at them.
const nTosk110::tCalibrationContext& context() {
  // Static, so the returned reference stays valid after the call and one empty context serves the
  // slots under test.
  static const nTosk110::tCalibrationContext empty;
  return empty;
}

// Leaves the manager attached but not opened, so tests of the opening itself start from the same
// state as tests that call open() first.
class EEPROMRuntimeManager : public ::testing::Test {
 protected:
  void SetUp() override {
    nWenda100::tStatus2 status;
    _manager.attach(_device.driver.get(), status);
    ASSERT_EQ(status.getCode(), 0);
    // Cleared after attaching, so a log read later starts with what the test itself does and not
    // with the attach controls. A fatal assertion above keeps the test body from running.
    gantuControl::clearCallLog();
  }
  // Opens with a status of its own, so the caller's status starts clean. A failed assertion
  // returns from this helper alone; the test body still runs on.
  void open() {
    nWenda100::tStatus2 status;
    _manager.openRuntime(status);
    ASSERT_EQ(status.getCode(), 0);
  }

  // Declared ahead of the manager so that it is destroyed after it: the manager's destructor still
  // makes host calls, and the simulated device is there to take them.
  holvaruTest::tSimulatedDevice _device{kUSBModuleCarrier};
  tPlexEEPROMRuntimeManager _manager;
};

TEST_F(EEPROMRuntimeManager, ReadSessionBringsTheRuntimeUpThenDownInReverse) {
  gantuControl::clearCallLog();
  {
    // A second manager in an inner scope, so that its destructor has run before the log and the
    // live counts are compared.
    tPlexEEPROMRuntimeManager manager;
    nWenda100::tStatus2 status;
    manager.attach(_device.driver.get(), status);
    manager.openRuntime(status);
    manager.beginRead(status);
    manager.endSession(status);
    manager.closeRuntime(status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(manager.getDeviceRecord()->productNumber, kUSBModuleCarrier);
    EXPECT_EQ(manager.getSimulated(), 0u);
  }
  using namespace holvaruTest;
  // The groups stand in call order: the attach controls, the bring-up, the session controls and
  // the teardown. Comparing the complete log makes an extra or reordered call fail just as a
  // missing one does.
  const std::vector<std::string> expected =
      joined({{"driver.control 19", "driver.control 11"},
              runtimeBroughtUp("sim-host", "sim-host", {kEEPROMPrimitive}),
              {"runtime.control 1 1", "runtime.control 1 261", "runtime.control 1 263"},
              eepromRuntimeTakenDown(1, {1}),
              {"runtime.destroy null"}});  // the destructor's close finds nothing open
  EXPECT_EQ(callLog(), expected);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  EXPECT_EQ(gantuControl::liveChangeLists(), 0);
  EXPECT_EQ(_device.simulation->liveDrivers(), 2);  // the test's and the fixture manager's; the clone is gone
}

TEST_F(EEPROMRuntimeManager, SettingsCarryTheIdentifierAndPrimitiveID) {
  open();
  const tEEPROMSettings& settings = _manager.getSettings();
  std::int32_t word = 0;
  EXPECT_EQ(settings.getRuntimePrimitiveID(word), _manager.getEEPROMPrimitiveID());
  EXPECT_EQ(settings.identifier.getGUID(), _device.simulation->script.deviceGUID);
  EXPECT_STREQ(settings.identifier.getName(), "tEEPROM");
  // This device's record calls for no network handler, so no second primitive gets an ID. The
  // network carrier test further down swaps the family and gets 2 here.
  EXPECT_EQ(_manager.getNetworkPrimitiveID(), kNoPrimitiveID);
}

TEST_F(EEPROMRuntimeManager, FailureWhileOpeningSendsNoControlAndLeavesNothingOpen) {
  // Breaks the opening at one step after another. The injected code must come through unchanged,
  // no control may reach a runtime, and neither a runtime nor a change list may stay alive.
  for (const char* step : {"apply", "reserve", "commit", "newPrimitiveID", "create"}) {
    SCOPED_TRACE(step);
    // The log is not cleared between steps, so the count taken here is the baseline for this one.
    const std::size_t before = runtimeControls().size();
    gantuControl::failRuntimeStep(step, -52090);
    nWenda100::tStatus2 status;
    _manager.openRuntime(status);
    EXPECT_EQ(status.getCode(), -52090);
    EXPECT_EQ(runtimeControls().size(), before);
    EXPECT_EQ(_manager.getRuntime(), nullptr);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
    EXPECT_EQ(gantuControl::liveChangeLists(), 0);

    gantuControl::clearRuntimeFailures();
    // A fresh status, because calls given a failed one do nothing. The successful retry shows that
    // the failed opening left nothing in the manager that blocks the next; address 7 of the
    // simulated EEPROM reads as 7.
    nWenda100::tStatus2 again;
    _manager.openRuntime(again);
    _manager.beginRead(again);
    std::uint8_t byte = 0;
    _manager.readValue(kEEPROMControlReadValue, byte, 7, again);
    EXPECT_EQ(again.getCode(), 0);
    EXPECT_EQ(byte, 7);
    _manager.closeRuntime(again);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  }
}

// The teardown follows the state the runtime is left in (the state query
// failing leaves it unknown).
TEST_F(EEPROMRuntimeManager, CloseTakesDownWhatTheStateCalls) {
  // How far the opening got decides the teardown. A failed commit comes after the reservation, so
  // that is undone before the removal; a failed reserve leaves just the removal; an unknown state
  // gets both steps, as if it were reserved.
  struct tCase {
    const char* what;
    const char* failingStep;
    bool whileOpening;
    std::vector<std::string> teardown;  // after the state query
  } cases[] = {
      {"reserved", "commit", true, {"runtime.unreserve", "runtime.remove 1"}},
      {"specified", "reserve", true, {"runtime.remove 1"}},
      {"unknown", "state", false, {"runtime.unreserve", "runtime.remove 1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    gantuControl::clearCallLog();
    // For the first two cases the failure is armed before opening, and openRuntime does the
    // teardown itself. The unknown case opens cleanly and has its state query fail only inside
    // closeRuntime.
    if (c.whileOpening) gantuControl::failRuntimeStep(c.failingStep, -52090);
    nWenda100::tStatus2 status;
    _manager.openRuntime(status);
    if (!c.whileOpening) {
      gantuControl::failRuntimeStep(c.failingStep, -52090);
      _manager.closeRuntime(status);
    }
    gantuControl::clearRuntimeFailures();
    EXPECT_EQ(status.getCode(), -52090);
    const auto log = callLog();
    // The log's size stands for "not found", so the assertion below fails if no state query was
    // made. The loop does not stop at a match and thus ends on the last query.
    std::size_t state = log.size();
    for (std::size_t i = 0; i < log.size(); ++i)
      if (log[i].rfind("runtime.state", 0) == 0) state = i;
    ASSERT_LT(state, log.size());
    std::vector<std::string> expected = c.teardown;
    // In each case the runtime goes before the change list, and nothing may follow them in the
    // log.
    expected.insert(expected.end(), {"runtime.destroy", "changeList.destroy"});
    EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(state) + 1, log.end()), expected);
    EXPECT_EQ(_manager.getRuntime(), nullptr);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  }
}

// Writes values of 2, 1, 4 and 8 bytes at once and one buffered value, at addresses that do not
// overlap, then reads them back singly and as a block.
TEST_F(EEPROMRuntimeManager, ValuesAndBytesRoundTrip) {
  open();
  nWenda100::tStatus2 status;
  _manager.beginWrite(status);
  _manager.writeValue(kEEPROMControlWriteNow, 10, std::uint16_t{0xBEEF}, status);
  _manager.writeValue(kEEPROMControlWriteNow, 12, std::uint8_t{0x5A}, status);
  _manager.writeValue(kEEPROMControlWriteNow, 16, 1.5f, status);
  _manager.writeValue(kEEPROMControlWriteNow, 24, std::uint64_t{0x0102030405060708}, status);
  _manager.writeValue(kEEPROMControlWriteBuffered, 40, std::uint32_t{0xCAFEF00D}, status);
  ASSERT_EQ(status.getCode(), 0);

  // The write block is {address, width, the value's bytes in memory order}.
  const auto writes = runtimeControls();
  // Address 10 and width 2 are 32-bit words with the low byte first; 0xBEEF follows as EF, BE.
  const std::vector<std::uint8_t> first = {10, 0, 0, 0, 2, 0, 0, 0, 0xEF, 0xBE};
  // The five writes are the latest controls, so the fifth from the end is the write to address 10.
  EXPECT_EQ(writes[writes.size() - 5].in, first);

  std::uint32_t buffered = 0;
  _manager.readValue(kEEPROMControlReadValue, buffered, 40, status);
  // Addresses 40 to 43 still hold 0x28 to 0x2B, which read low byte first as 0x2B2A2928. The
  // buffered value shows up only once commitWrites has run.
  EXPECT_EQ(buffered, 0x2B2A2928u);  // not in the EEPROM before the commit
  _manager.commitWrites(status);
  _manager.readValue(kEEPROMControlReadValue, buffered, 40, status);
  EXPECT_EQ(buffered, 0xCAFEF00Du);

  std::uint16_t u16 = 0;
  std::uint8_t u8 = 0;
  std::uint64_t u64 = 0;
  std::uint32_t f32Bits = 0;
  _manager.readValue(kEEPROMControlReadValue, u16, 10, status);
  _manager.readValue(kEEPROMControlReadValue, u8, 12, status);
  _manager.readValue(kEEPROMControlReadValue, f32Bits, 16, status);
  _manager.readValue(kEEPROMControlReadValue, u64, 24, status);
  float f32 = 0;
  // The float was read as its four raw bytes; copying them into a float restores the value without
  // a numeric conversion, which would turn the bits into a huge number.
  std::memcpy(&f32, &f32Bits, 4);
  EXPECT_EQ(u16, 0xBEEF);
  EXPECT_EQ(u8, 0x5A);
  EXPECT_EQ(f32, 1.5f);
  EXPECT_EQ(u64, 0x0102030405060708u);

  std::uint8_t block[6] = {};
  _manager.readBytes(block, 9, 6, status);
  // Addresses 9, 13 and 14 were not written and still hold their own numbers; 10 and 11 carry
  // 0xBEEF low byte first, and 12 carries 0x5A.
  const std::uint8_t expected[6] = {9, 0xEF, 0xBE, 0x5A, 13, 14};
  EXPECT_EQ(std::memcmp(block, expected, 6), 0);
  // Three 32-bit words go out for a block read: the address 9, then 1, then the length 6.
  EXPECT_EQ(runtimeControls().back().in, (std::vector<std::uint8_t>{9, 0, 0, 0, 1, 0, 0, 0, 6, 0, 0, 0}));
  EXPECT_EQ(status.getCode(), 0);

  // A failing read leaves the value as it was.
  std::uint16_t untouched = 0x1234;
  // Address 5000 lies beyond the 1024-byte EEPROM, so the device refuses the read and the caller's
  // variable must keep 0x1234.
  _manager.readValue(kEEPROMControlReadValue, untouched, 5000, status);
  EXPECT_EQ(status.getCode(), gantuControl::kAddressOutOfRange);
  EXPECT_EQ(untouched, 0x1234);
}

TEST_F(EEPROMRuntimeManager, StringsCarryAtMostFiveUnits) {
  open();
  nWenda100::tStatus2 status;
  _manager.beginWrite(status);
  // Seven units are cut to five, giving a length of 10 bytes and leaving no room for a terminator.
  // The identifier 14690 is 0x3962, sent as 62, 39, 0, 0.
  _manager.writeString(14690, u"ABCDEFG", status);
  EXPECT_EQ(runtimeControls().back().code, kEEPROMControlWriteString);
  EXPECT_EQ(runtimeControls().back().in,
            (std::vector<std::uint8_t>{0x62, 0x39, 0, 0, 10, 0, 0, 0, 'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0}));
  // An empty text still sends one zero unit, so the length is 2 and not 0.
  _manager.writeString(14691, u"", status);
  EXPECT_EQ(runtimeControls().back().in, (std::vector<std::uint8_t>{0x63, 0x39, 0, 0, 2, 0, 0, 0, 0, 0}));
  // The 99 appears nowhere in the block, which starts directly with the byte length: X, Y and a
  // terminating zero unit make 6 bytes.
  _manager.writeStringNoId(99, u"XY", status);
  EXPECT_EQ(runtimeControls().back().code, kEEPROMControlWriteStringNoId);
  EXPECT_EQ(runtimeControls().back().in, (std::vector<std::uint8_t>{6, 0, 0, 0, 'X', 0, 'Y', 0, 0, 0}));
  _manager.writeString(14692, u"AB", status);
  ASSERT_EQ(status.getCode(), 0);

  tSafeVector<char16_t> text;
  // Four units are requested, which is 8 bytes, and the result is two zero units longer than that:
  // A, B and the two zeros read, then two appended. The two-unit read below likewise yields four
  // units.
  _manager.readString(text, 14692, 4, status);
  EXPECT_EQ(std::u16string(text.begin(), text.end()), (std::u16string{u'A', u'B', 0, 0, 0, 0}));
  EXPECT_EQ(runtimeControls().back().in, (std::vector<std::uint8_t>{0x64, 0x39, 0, 0, 8, 0, 0, 0}));
  EXPECT_EQ(runtimeControls().back().outSize, 8u);
  _manager.readString2(text, 14690, 2, status);
  EXPECT_EQ(runtimeControls().back().code, kEEPROMControlReadString2);
  EXPECT_EQ(std::u16string(text.begin(), text.end()), (std::u16string{u'A', u'B', 0, 0}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(EEPROMRuntimeManager, InformationBlockIsReadInTwoStepsWhenLong) {
  open();
  // The first request asks for 16 bytes whatever the block's length. The reply tells the real
  // length, and only a block longer than 16 causes a second request, for its full size; exactly 16
  // needs no second one.
  struct tCase {
    const char* what;
    std::size_t blockSize;
    std::vector<std::uint32_t> requests;  // requested lengths, in order
    std::int32_t code;
  } cases[] = {
      {"short", 10, {16}, 0},
      {"exactly 16", 16, {16}, 0},
      {"long", 40, {16, 40}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A reference into the simulator, so resizing and filling it changes what the device answers.
    auto& info = gantuControl::simulatedEEPROM().infoBlock;
    info.resize(c.blockSize);
    for (std::size_t i = 0; i < info.size(); ++i) info[i] = static_cast<std::uint8_t>(0xA0 + i);
    const std::size_t before = runtimeControls().size();
    nWenda100::tStatus2 status;
    tSafeVector<std::uint8_t> out;
    _manager.readInfoBlock(out, status);
    EXPECT_EQ(status.getCode(), c.code);
    // The result has the block's own length: 10 bytes for the short case, although 16 were
    // requested.
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.end()), info);
    const auto controls = runtimeControls();
    ASSERT_EQ(controls.size() - before, c.requests.size());
    for (std::size_t i = 0; i < c.requests.size(); ++i) {
      const auto& sent = controls[before + i];
      EXPECT_EQ(sent.code, kEEPROMControlReadInfoBlock);
      std::uint32_t requested = 0;
      std::memcpy(&requested, sent.in.data(), 4);
      EXPECT_EQ(requested, c.requests[i]);
      // A reply buffer holds a 4-byte length ahead of the data, hence 16 + 4 = 20 for the first
      // request and 40 + 4 = 44 for the second.
      EXPECT_EQ(sent.outSize, i == 0 ? 20u : c.requests[i] + 4u);
    }
  }
}

TEST_F(EEPROMRuntimeManager, DeviceRepliesAreBounded) {
  open();
  // The first value is the smallest one over the limit. The others would wrap in 32 bits once the
  // 4 length bytes are added: 0xFFFFFFFC + 4 gives 0 and 0xFFFFFFFF + 4 gives 3, so the length has
  // to be checked before that sum.
  for (std::uint32_t reported : {kEEPROMReplyLimit + 1, 0xFFFFFFFCu, 0xFFFFFFFFu}) {
    SCOPED_TRACE(reported);
    gantuControl::simulatedEEPROM().reportedInfoLength = reported;
    gantuControl::simulatedEEPROM().reportedSize = reported;
    const std::size_t before = runtimeControls().size();
    nWenda100::tStatus2 status;
    tSafeVector<std::uint8_t> out;
    // One byte is put in beforehand, so an empty result proves that the failing call cleared it.
    out.push_back(1);
    _manager.readInfoBlock(out, status);
    EXPECT_EQ(status.getCode(), kInvalidArgument);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(runtimeControls().size() - before, 1u);  // no second request
    nWenda100::tStatus2 sizeStatus;
    // All ones is the size returned on failure; the status tells why.
    EXPECT_EQ(_manager.readSize(sizeStatus), 0xFFFFFFFFu);
    EXPECT_EQ(sizeStatus.getCode(), kInvalidArgument);
  }
  // Without the override the simulator reports its true size again.
  gantuControl::simulatedEEPROM().reportedSize.reset();
  nWenda100::tStatus2 status;
  EXPECT_EQ(_manager.readSize(status), 1024u);
  // Here the control itself fails rather than its reply being refused. The device's code must come
  // through, and the output must again be emptied.
  gantuControl::failRuntimeControl(kEEPROMControlReadInfoBlock, -52091);
  tSafeVector<std::uint8_t> out;
  out.push_back(1);
  _manager.readInfoBlock(out, status);
  EXPECT_EQ(status.getCode(), -52091);
  EXPECT_TRUE(out.empty());
}

TEST_F(EEPROMRuntimeManager, AreaSelectionRoundTrips) {
  open();
  nWenda100::tStatus2 status;
  EXPECT_EQ(_manager.getSelectedArea(status), kSelfCalibrationArea);
  _manager.selectArea(kExternalCalibrationArea, status);
  EXPECT_EQ(_manager.getSelectedArea(status), kExternalCalibrationArea);
  // Asking for the area sends a control too, so the selection is the one before the last. It
  // carries the area as a 32-bit word, low byte first.
  EXPECT_EQ(runtimeControls()[runtimeControls().size() - 2].in, (std::vector<std::uint8_t>{0x66, 0x39, 0, 0}));
  _manager.storageOperation9(status);
  _manager.copyExternalToSelfArea(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(runtimeControls().back().code, kEEPROMControlCopyExternalToSelf);
}

TEST_F(EEPROMRuntimeManager, ErrorStatusDefaultsAndUnsupportedSlots) {
  open();
  const std::size_t before = runtimeControls().size();
  // With a status that has already failed, each call returns its default, sends no control and
  // keeps the earlier code -1. Outputs are still reset, as the seeded text shows.
  nWenda100::tStatus2 error(-1);
  EXPECT_EQ(_manager.getSelectedArea(error), kSelfCalibrationArea);
  EXPECT_EQ(_manager.readSize(error), 0xFFFFFFFFu);
  tSafeVector<char16_t> text;
  text.push_back(u'x');
  _manager.readString(text, 14690, 4, error);
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(_manager.verifyImage(error), 0u);
  _manager.beginRead(error);
  _manager.writeString(14690, u"A", error);
  EXPECT_EQ(error.getCode(), -1);
  EXPECT_EQ(runtimeControls().size(), before);

  // The lambdas capture nothing, so they convert to plain function pointers. Four of the refusals
  // share -50003; the expected line is what tells them apart.
  struct tCase {
    const char* what;
    void (*call)(tPlexEEPROMRuntimeManager&, nWenda100::tStatus2&);
    std::int32_t code;
    std::uint32_t line;
  } cases[] = {
      {"verifyImage", [](tPlexEEPROMRuntimeManager& m, nWenda100::tStatus2& s) { m.verifyImage(s); }, -50150, 572},
      {"writeValueNow",
       [](tPlexEEPROMRuntimeManager& m, nWenda100::tStatus2& s) { m.writeValueNow(context(), nDova100::tValue(), s); },
       -50003, 540},
      {"writeValueBuffered",
       [](tPlexEEPROMRuntimeManager& m, nWenda100::tStatus2& s) {
         m.writeValueBuffered(context(), nDova100::tValue(), s);
       },
       -50003, 549},
      {"readValueFromDevice",
       [](tPlexEEPROMRuntimeManager& m, nWenda100::tStatus2& s) {
         nDova100::tValue v;
         m.readValueFromDevice(context(), v, s);
       },
       -50003, 558},
      {"readValueFromCache",
       [](tPlexEEPROMRuntimeManager& m, nWenda100::tStatus2& s) {
         nDova100::tValue v;
         m.readValueFromCache(context(), v, s);
       },
       -50003, 567},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nWenda100::tStatus2 status;
    c.call(_manager, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_STREQ(status.getFile(), "tPlexEEPROMRuntimeManager");
    EXPECT_EQ(status.getLine(), c.line);
  }
}

TEST_F(EEPROMRuntimeManager, ANetworkCarrierKeepsTheHandlerRecordUntilClosed) {
  // Works on a copy of the record with the family replaced. The manager is handed its address, so
  // the runtime must be closed before these locals go out of scope.
  tDeviceDescription carrier = *_manager.getDeviceRecord();
  const tDeviceFamilyDescription family{kFamilyNetworkCarrier, 0, 0, 0, 0};
  carrier.family = &family;
  tEEPROMRuntimeManagerTestAccess::useRecord(_manager, &carrier);
  tessaControl::reset();
  ferrouControl::resetConfiguration();
  // The handler's address is registered under the device's GUID; setting it here lets the opening
  // succeed without a real lookup.
  ferrouControl::setResolvedAddress(_device.simulation->script.deviceGUID, 0x0A000001u);
  nWenda100::tStatus2 status;
  _manager.openRuntime(status);  // the host reads the handler's record when it applies the list
  _manager.beginRead(status);
  std::uint8_t byte = 0;
  _manager.readValue(kEEPROMControlReadValue, byte, 7, status);
  _manager.endSession(status);
  // The EEPROM primitive takes ID 1 and the handler the next one. Both have to be removed on
  // closing, which is the {1, 2} in the expected log.
  EXPECT_EQ(_manager.getNetworkPrimitiveID(), 2u);
  _manager.closeRuntime(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(byte, 7);
  using namespace holvaruTest;
  const tLoggedPrimitive handler{2, "nHolvar100::tNetworkConnectionHandlerSupervisor",
                                 "nHolvar100::tNetworkConnectionHandlerSettings"};
  EXPECT_EQ(callLog(),
            joined({runtimeBroughtUp("sim-host", "sim-host", {kEEPROMPrimitive, handler}),
                    {"runtime.control 1 1", "runtime.control 1 261", "runtime.control 1 266", "runtime.control 1 263"},
                    eepromRuntimeTakenDown(1, {1, 2})}));
  EXPECT_EQ(tessaControl::liveServicesObjects(), 0);
  // The configuration is shared by the process, so the registered address must not carry over into
  // later tests.
  ferrouControl::resetConfiguration();
}

TEST_F(EEPROMRuntimeManager, AFailedSecondAttachLeavesTheManagerAsItWas) {
  holvaruTest::tSimulatedDevice other(29050);  // resets the runtime simulation; the fixture's driver stays
  // A different host name makes it visible in the log which of the two devices is opened later.
  other.simulation->script.hostName = "other-host";
  // Fails in turn the two driver controls that attach sends. A manager that replaced its driver or
  // record before both had succeeded would be left with a mixture of the two devices.
  for (std::uint32_t failing : {kDriverControlGetSimulated, kDriverControlGetProductNumber}) {
    SCOPED_TRACE(failing);
    other.simulation->script.failingControls[failing] = -50999;
    const std::int64_t drivers = _device.simulation->liveDrivers();
    nWenda100::tStatus2 status;
    _manager.attach(other.driver.get(), status);
    EXPECT_EQ(status.getCode(), -50999);
    other.simulation->script.failingControls.clear();
    EXPECT_EQ(_manager.getDeviceRecord()->productNumber, kUSBModuleCarrier);
    EXPECT_EQ(_manager.getSimulated(), 0u);
    EXPECT_EQ(_device.simulation->liveDrivers(), drivers);  // still holds its clone of the first driver
    EXPECT_EQ(other.simulation->liveDrivers(), 1);          // the new clone is gone

    // What opens is the first device, on its own host.
    gantuControl::clearCallLog();
    nWenda100::tStatus2 opened;
    _manager.openRuntime(opened);
    EXPECT_EQ(opened.getCode(), 0);
    EXPECT_EQ(callLog().front(), "runtime.create sim-host");
    _manager.closeRuntime(opened);
  }
}

// Covers a manager without a usable device: a null driver and a product missing from the table are
// refused with different codes, and the record stays null.
TEST(EEPROMRuntimeManagerAttach, NeedsADriverAndAKnownProduct) {
  tPlexEEPROMRuntimeManager manager;
  nWenda100::tStatus2 status;
  manager.attach(nullptr, status);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_EQ(status.getLine(), 75u);

  holvaruTest::tSimulatedDevice unknown(12345);
  nWenda100::tStatus2 lookup;
  manager.attach(unknown.driver.get(), lookup);
  EXPECT_EQ(lookup.getCode(), kDeviceNotInDescriptionTable);
  EXPECT_EQ(manager.getDeviceRecord(), nullptr);

  // Never opened: controls fail without a runtime, end and close do nothing
  // but hand the host a null runtime.
  gantuControl::clearCallLog();
  nWenda100::tStatus2 closed;
  manager.endSession(closed);
  manager.closeRuntime(closed);
  EXPECT_EQ(closed.getCode(), 0);
  EXPECT_EQ(callLog(), (std::vector<std::string>{"runtime.destroy null"}));
  // A control without a runtime reports a null pointer, while opening without a record has its own
  // code, so a caller can tell the two apart.
  nWenda100::tStatus2 control;
  manager.beginRead(control);
  EXPECT_EQ(control.getCode(), kNullPointer);
  nWenda100::tStatus2 opened;
  manager.openRuntime(opened);
  EXPECT_EQ(opened.getCode(), kDeviceRecordMissing);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
}

TEST(EEPROMRuntimeManagerAttach, CreatedByNameAndAllocationFailuresAreReported) {
  holvaruTest::tSimulatedDevice device(kUSBModuleCarrier);
  std::int32_t word = 0;
  auto* storage = createByName<nTosk110::iCalibrationStorage>("nHolvar100::tPlexEEPROMRuntimeManager", word);
  ASSERT_NE(storage, nullptr);
  auto* manager = nTrell100::cast<tPlexEEPROMRuntimeManager>(storage->___VlkGetTObject());
  ASSERT_NE(manager, nullptr);
  // The object was created through its class and is destroyed the same way, through the class and
  // its object pointer, not with delete on the interface.
  storage->getClass()->deleteInstance(storage->___VlkGetTObject(), word);

  bool succeeded = false;
  // Fails the first allocation, then the second and so on, until a whole run completes. The limit
  // keeps the loop finite, and the final check makes reaching it without success a failure.
  for (std::uint64_t n = 1; !succeeded && n < 60; ++n) {
    SCOPED_TRACE(n);
    // Taken outside the inner scope, so the manager and both vectors are gone when the count is
    // compared.
    const auto live = boskuControl::liveAllocations();
    {
      tPlexEEPROMRuntimeManager m;
      nWenda100::tStatus2 status;
      boskuControl::failAllocationAt(n);
      m.attach(device.driver.get(), status);
      m.openRuntime(status);
      m.beginRead(status);
      tSafeVector<std::uint8_t> info;
      m.readInfoBlock(info, status);
      tSafeVector<char16_t> text;
      m.readString(text, 14690, 4, status);
      // Injection ends before the cleanup, so that closing is not hit by the failure meant for the
      // calls above.
      boskuControl::failAllocationAt(0);
      succeeded = status.getCode() == 0;
      if (!succeeded) {
        EXPECT_EQ(status.getCode(), kOutOfMemory);
      }
      // A separate status lets the cleanup run even when the calls above have failed.
      nWenda100::tStatus2 closed;
      m.endSession(closed);
      m.closeRuntime(closed);
    }
    EXPECT_EQ(boskuControl::liveAllocations(), live);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  }
  EXPECT_TRUE(succeeded);
}

}  // namespace
}  // namespace nHolvar100
