/*
 * Checks how the simulated calibration manager answers for each EEPROM layout kind and session
 * flag, how it holds and gives back its session token, which contexts it calibrates from, and
 * which interfaces it exposes. The fixture owns a changeable copy of one device record and a
 * simulated device; each test makes its managers and passes them through initialize before use.
 * Live tokens are counted in state shared by all tests, so the fixture resets them on both sides
 * of a test.
 */
#include "calibration/simulatedCalibrationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>

#include "halmuControl/tokenManager.h"
#include "simulatedDevice.h"

namespace nHolvar100 {

namespace {

using nWenda100::tStatus2;
constexpr std::uint32_t kUSBK407 = 29146;
constexpr nTrell100::tGUID kDevice{0xCA1u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

// A simulated device whose record (K407's) takes the layout kind and the
// calibration flags a test gives it.
class SimulatedCalibrationManager : public ::testing::Test {
 protected:
  SimulatedCalibrationManager() {
    halmuControl::resetTokens();
    // The whole record is copied before its two pointers are set, as the assignment to _record
    // would otherwise put the table's pointers back. The descriptions at index 14 and the product
    // number given to _device must belong to the same device.
    _eeprom = *kDeviceDescriptions[14]->eeprom;
    _calibration = *kDeviceDescriptions[14]->calibration;
    _record = *kDeviceDescriptions[14];
    _record.eeprom = &_eeprom;
    _record.calibration = &_calibration;
  }
  ~SimulatedCalibrationManager() override { halmuControl::resetTokens(); }

  // Writes the fixture's shared descriptions, so a second call also changes what an earlier
  // manager of the same test reads. ASSERT_EQ needs a void function and leaves only this helper
  // when it fails.
  void initialize(tSimulatedCalibrationManager& manager, std::uint32_t layout, std::uint32_t sessionFlag) {
    _eeprom.layoutKind = layout;
    _calibration.sessionFlag = sessionFlag;
    tStatus2 status;
    manager.initialize(kDevice, _record, _device.driver.get(), status);
    ASSERT_EQ(status.getCode(), 0);
  }
  static nTosk110::tCalibrationContext context(std::uint32_t code, std::uint32_t operation) {
    nTosk110::tCalibrationContext c;
    tStatus2 status;
    c.setU32(kContextCode, code, status);
    c.setU32(kContextOperation, operation, status);
    return c;
  }

  // Owns the driver that initialize hands over as a raw pointer. As a fixture member it outlives
  // the managers, which are locals of the test bodies.
  holvaruTest::tSimulatedDevice _device{kUSBK407};
  tEEPROMDescription _eeprom{};
  tCalibrationDescription _calibration{};
  tDeviceDescription _record{};
};

TEST_F(SimulatedCalibrationManager, AnswersByLayoutKindAndSessionFlag) {
  using tCall = double (*)(tSimulatedCalibrationManager&, tStatus2&);
  // One operation with its expected code and value in six columns. An empty {} stands for six
  // zeros: no error, or a result of 0.
  struct tRow {
    const char* operation;
    tCall call;
    // Layout kinds 3, 4 and 7, each with session flag 0 and 1.
    std::int32_t codes[6];
    double values[6];
  } rows[] = {
      {"openSession",
       [](auto& m, auto& s) {
         // The test for a nonzero handle keeps a refused open from counting as a success when the
         // handle and the manager's own are both 0.
         std::uint32_t handle = 0;
         m.openSession(0, handle, s);
         return handle != 0 && handle == m.getSessionHandle() ? 1.0 : 0.0;
       },
       {-200445, 0, -200445, 0, -200445, 0},
       {0, 1, 0, 1, 0, 1}},
      {"closeSession of no session",
       [](auto& m, auto& s) {
         std::uint32_t handle = 0;
         m.closeSession(0, handle, s);
         return 0.0;
       },
       {-200445, 0, -200445, 0, -200445, 0},
       {}},
      {"self-calibration date",
       [](auto& m, auto& s) { return static_cast<double>(m.getCalibrationDate(0, s).seconds); },
       {0, 0, -200445, -200445, 0, 0},
       {}},
      {"external calibration date",
       [](auto& m, auto& s) { return static_cast<double>(m.getCalibrationDate(1, s).seconds); },
       {},
       {}},
      {"self-calibration temperature",
       [](auto& m, auto& s) { return m.getCalibrationTemperature(0, s); },
       {0, 0, -200445, -200445, 0, 0},
       {}},
      {"external temperature", [](auto& m, auto& s) { return m.getCalibrationTemperature(1, s); }, {}, {}},
      {"six-unit password",
       [](auto& m, auto& s) {
         // This row and the next lie on either side of the length limit: under layout 7, six units
         // give -200109 and five are accepted. Layouts 3 and 4 refuse both lengths with -200445.
         m.changePassword(u"", u"abcdef", s);
         return 0.0;
       },
       {-200445, -200445, -200445, -200445, -200109, -200109},
       {}},
      {"five-unit password",
       [](auto& m, auto& s) {
         m.changePassword(u"", u"abcde", s);
         return 0.0;
       },
       {-200445, -200445, -200445, -200445, 0, 0},
       {}},
      {"getCalibrationInfo",
       [](auto& m, auto& s) { return static_cast<double>(m.getCalibrationInfo(s).size()); },
       {0, 0, -200445, -200445, 0, 0},
       {}},
      {"setCalibrationInfo",
       [](auto& m, auto& s) {
         // One unit is within the maximum of 4 that layouts 3 and 7 report below, so length is not
         // why they refuse the text.
         m.setCalibrationInfo(u"t", s);
         return 0.0;
       },
       {-200445, -200445, -200445, -200445, -200445, -200445},
       {}},
      {"getCalibrationInfoMaxLength",
       [](auto& m, auto& s) { return static_cast<double>(m.getCalibrationInfoMaxLength(s)); },
       {0, 0, -200445, -200445, 0, 0},
       {4, 4, 0, 0, 4, 4}},
      {"isSelfCalibrationSupported",
       [](auto& m, auto& s) { return static_cast<double>(m.isSelfCalibrationSupported(s)); },
       {},
       {}},
      {"selfCalibrate",
       [](auto& m, auto& s) {
         m.selfCalibrate(s);
         return 0.0;
       },
       {-200445, -200445, -200445, -200445, -200445, -200445},
       {}},
      {"getCalibrationInterval",
       [](auto& m, auto& s) { return static_cast<double>(m.getCalibrationInterval(s)); },
       {},
       {12, 12, 12, 12, 12, 12}},
      {"restoreExternalCalibration",
       [](auto& m, auto& s) {
         // Follows the session flag alone, as openSession does, and succeeds with flag 1 although
         // this manager has opened no session.
         m.restoreExternalCalibration(s);
         return 0.0;
       },
       {-200445, 0, -200445, 0, -200445, 0},
       {}},
  };
  const std::uint32_t layouts[] = {3, 4, 7};
  for (const auto& row : rows) {
    // Half the column picks the layout and its parity the flag: column 3 gives layouts[1], which
    // is 4, with flag 1. The order of layouts must therefore match the columns of the rows.
    for (int column = 0; column < 6; ++column) {
      SCOPED_TRACE(std::string(row.operation) + ", layout " + std::to_string(layouts[column / 2]) + ", flag " +
                   std::to_string(column % 2));
      // A new manager for each cell, so a session opened in one cannot make the next open fail.
      tSimulatedCalibrationManager manager;
      initialize(manager, layouts[column / 2], static_cast<std::uint32_t>(column % 2));
      tStatus2 status;
      EXPECT_EQ(row.call(manager, status), row.values[column]);
      EXPECT_EQ(status.getCode(), row.codes[column]);
      // Nothing happens under an error.
      tStatus2 failed(-1);
      // The same manager is called again with an error already set. The result must fall to 0 as
      // well as the code staying -1: getCalibrationInterval, which has just returned 12, now gives
      // 0.
      EXPECT_EQ(row.call(manager, failed), 0.0);
      EXPECT_EQ(failed.getCode(), -1);
    }
  }
  EXPECT_TRUE(gantuControl::runtimeControls().empty());
  EXPECT_EQ(halmuControl::liveTokens(), 0u);  // every open session went with its manager
}

// Calls meant to succeed share status, which is checked once at the end. Each expected failure
// gets a status of its own, because an error left in a shared one would turn the later calls into
// no-ops.
TEST_F(SimulatedCalibrationManager, ASessionIsOneTokenUntilClosedOrDestroyed) {
  // Held by pointer so that reset() can run the destructor in mid-test and the tokens can be
  // counted afterwards.
  std::unique_ptr<tSimulatedCalibrationManager> manager(new (std::nothrow) tSimulatedCalibrationManager());
  ASSERT_NE(manager, nullptr);
  initialize(*manager, 3, 1);
  EXPECT_STREQ(manager->getHostName(), "sim-host");
  EXPECT_EQ(manager->getDeviceGUID(), kDevice);
  tStatus2 status;
  std::uint32_t handle = 0;
  manager->openSession(0, handle, status);
  ASSERT_NE(handle, 0u);
  EXPECT_EQ(halmuControl::liveTokens(), 1u);

  std::uint32_t second = 0;
  tStatus2 again;
  // A second open is an error rather than a second token: the output stays 0 and the first session
  // remains the manager's.
  manager->openSession(0, second, again);
  EXPECT_EQ(again.getCode(), -224628);
  EXPECT_EQ(second, 0u);
  EXPECT_EQ(manager->getSessionHandle(), handle);

  // Any value but the open handle will do; the mismatch is refused before the token is released.
  std::uint32_t other = handle + 1;
  tStatus2 wrong;
  manager->closeSession(0, other, wrong);
  EXPECT_EQ(wrong.getCode(), -200112);
  EXPECT_EQ(halmuControl::liveTokens(), 1u);

  // Closed under a session flag that became 0: released, then refused.
  _calibration.sessionFlag = 0;
  // closeSession writes 0 through its argument even though it reports -200445 here, so it gets a
  // copy. The manager sees the new flag without another initialize, since it reads the fixture's
  // _calibration at the time of the call.
  std::uint32_t closing = handle;
  tStatus2 closed;
  manager->closeSession(0, closing, closed);
  EXPECT_EQ(closed.getCode(), -200445);
  EXPECT_EQ(closing, 0u);
  EXPECT_EQ(manager->getSessionHandle(), 0u);
  EXPECT_EQ(halmuControl::liveTokens(), 0u);

  // A token manager that fails is reported; nothing is opened or released.
  _calibration.sessionFlag = 1;
  halmuControl::failTokenOperations(-52999);
  tStatus2 refused;
  manager->openSession(0, handle, refused);
  EXPECT_EQ(refused.getCode(), -52999);
  EXPECT_EQ(manager->getSessionHandle(), 0u);
  halmuControl::failTokenOperations(0);
  manager->openSession(0, handle, status);
  halmuControl::failTokenOperations(-52999);
  tStatus2 notClosed;
  manager->closeSession(0, handle, notClosed);
  EXPECT_EQ(notClosed.getCode(), -52999);
  // A failed release leaves the session with the manager, so the destructor still has a token to
  // give back.
  EXPECT_EQ(manager->getSessionHandle(), handle);
  // Lifted before reset(), so that the release made by the destructor can go through.
  halmuControl::failTokenOperations(0);

  // The destructor gives back a session left open.
  EXPECT_EQ(halmuControl::liveTokens(), 1u);
  manager.reset();
  EXPECT_EQ(halmuControl::liveTokens(), 0u);
  EXPECT_EQ(status.getCode(), 0);
}

// Validation and calibration accept different codes: with sessions on, 41 validates but does not
// calibrate, while 42 calibrates but does not validate.
TEST_F(SimulatedCalibrationManager, CalibratesFromAContextWithTheRecordsCodes) {
  _calibration.validationCode = 41;
  _calibration.adjustmentCode = 42;
  struct tCase {
    const char* what;
    std::uint32_t sessionFlag;
    nTosk110::tCalibrationContext context;
    std::uint32_t validated;
    std::int32_t validateCode;
    std::int32_t calibrateCode;
    // Tells apart refusals that share the code -200445, by the name the status records as its
    // file. Code 42 with operation 14830 and no sessions gets as far as
    // tSimulatedCalibrationManager; with operation 10757 it stops in tBaseMIOCalibrationManager.
    // An empty string skips the check.
    const char* calibrateFile;
  } cases[] = {
      {"validation code", 1, context(41, 14830), 41, 0, -200445, "tBaseMIOCalibrationManager"},
      {"adjustment", 1, context(42, 14830), 0, -200445, 0, ""},
      // calibrateAtReference refuses without sessions.
      {"adjustment without sessions", 0, context(42, 14830), 0, -200445, -200445, "tSimulatedCalibrationManager"},
      // Not an adjustment: calibrateAtReference is never reached.
      {"another operation", 1, context(42, 10757), 0, -200445, -200445, "tBaseMIOCalibrationManager"},
      {"validation without sessions", 0, context(41, 14830), 0, -200445, -200445, "tBaseMIOCalibrationManager"},
      {"no code", 1, nTosk110::tCalibrationContext(), 0, -50150, -50150, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tSimulatedCalibrationManager manager;
    initialize(manager, 3, c.sessionFlag);
    tStatus2 validated;
    EXPECT_EQ(manager.validateContext(c.context, validated), c.validated);
    EXPECT_EQ(validated.getCode(), c.validateCode);
    // A fresh status, because validateContext may have left an error that would stop
    // calibrateFromContext from running.
    tStatus2 calibrated;
    manager.calibrateFromContext(c.context, calibrated);
    EXPECT_EQ(calibrated.getCode(), c.calibrateCode);
    if (c.calibrateFile[0] != 0) {
      EXPECT_STREQ(calibrated.getFile(), c.calibrateFile);
    }
  }
}

TEST_F(SimulatedCalibrationManager, TheCollectorIsTheManagersOtherPart) {
  tSimulatedCalibrationManager manager;
  initialize(manager, 3, 1);
  nTosk110::iCalibrationManager& module = manager;
  tStatus2 status;
  const nTrell100::tClass* collectorClass = nTrell100::tClass::forName("nTosk110::iCalibrationDataCollector");
  ASSERT_NE(collectorClass, nullptr);
  nTrell100::tObject* part = module.getInterface(*collectorClass, status);
  auto* collector = nTrell100::cast<nTosk110::iCalibrationDataCollector>(part);
  // Compared with a static_cast of the same object, which proves that getInterface returned this
  // manager's own collector part and not a separate object.
  ASSERT_EQ(collector, static_cast<nTosk110::iCalibrationDataCollector*>(&manager));
  // The lookup works in one direction only: asked for the manager, the collector answers null, and
  // the status stays 0 because that is not an error.
  EXPECT_EQ(collector->getInterface(*nTrell100::tClass::forName("nTosk110::iCalibrationManager"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  using tSlot = void (*)(nTosk110::iCalibrationDataCollector&, tStatus2&);
  const tSlot slots[] = {
      [](auto& c, auto& s) { c.collectorOperation0(s); }, [](auto& c, auto& s) { c.collectorOperation3(s); },
      [](auto& c, auto& s) { c.collectorOperation5(s); }, [](auto& c, auto& s) { c.collectorOperation6(s); },
      [](auto& c, auto& s) { c.collectorOperation7(s); }};
  for (tSlot slot : slots) {
    // Renewed for each slot, so that every -50150 comes from the slot just called and not from the
    // one before.
    tStatus2 refused;
    slot(*collector, refused);
    EXPECT_EQ(refused.getCode(), -50150);
  }
  // The host's view and the class the driver client deletes it through.
  EXPECT_EQ(nTrell100::cast<nTosk100::iCalibrationManager>(static_cast<nTrell100::tObject*>(&manager)),
            static_cast<nTosk100::iCalibrationManager*>(&manager));
  EXPECT_EQ(manager.getClass(), nTrell100::tClass::forName("nHolvar100::tSimulatedCalibrationManager"));
  // newInstance reports through this plain integer instead of a tStatus2. The base class is
  // registered by name but yields no object, only null and -88306.
  std::int32_t word = 0;
  EXPECT_EQ(nTrell100::tClass::forName("nHolvar100::tBasePlexCalibrationManager")->newInstance(word), nullptr);
  EXPECT_EQ(word, -88306);
}

}  // namespace

}  // namespace nHolvar100
