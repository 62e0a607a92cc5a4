// The K403 calibration manager on a synthetic K403 record over a simulated module: the refusals, the host
// gate, reads from the cached image, passwords, the information text, the restore, and self-calibration and
// the external path with a scripted board calibrator.
#include "calibration/embeddedK403CalibrationManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/clock.h"
#include "eepromRuntimeManagerAccess.h"
#include "gantuControl/simulatedRuntime.h"
#include "k403ManagerAccess.h"
#include "k403Record.h"
#include "qbayImageBuilder.h"
#include "simulatedDevice.h"

namespace holvaruTest {

// A board calibrator made by name that records its calls and raises what the
// test scripted.
class tScriptedBoardCalibrator final : public virtual nHolvar100::iZCalBoardCalibrator {
 public:
  // Gives the class what the broker needs to make it by name and to cast it to the board
  // calibrator interface.
  HOLVARU_BROKER_CLASS(tScriptedBoardCalibrator, nHolvar100::iZCalBoardCalibrator);
  // Static, because the manager makes the instance itself and the test has no object to script
  // beforehand. The entries of all instances end up in one list, in call order.
  static std::vector<std::string>& log() {
    static std::vector<std::string> calls;
    return calls;
  }
  // SetUp clears the run code and the instance count but not the temperature, so a test that
  // changes the temperature has to put it back.
  static inline std::int32_t gRunCode = 0;
  static inline float gTemperature = 23.7f;
  static inline int gMade = 0;

  // The count shows whether a refusal came before the calibrator was made (0) and whether a second
  // run reused the first one (1).
  tScriptedBoardCalibrator() noexcept { ++gMade; }
  void selfCalibrate(nWenda100::tStatus2& status) override { run("selfCalibrate", status); }
  // std::to_string prints six decimals, so a reference of 5.0 is logged as "calibrateAtReference
  // 5.000000".
  void calibrateAtReference(double reference, nWenda100::tStatus2& status) override {
    run("calibrateAtReference " + std::to_string(reference), status);
  }
  float getTemperature(nWenda100::tStatus2&) override { return gTemperature; }
  float getReferenceValue(nWenda100::tStatus2&) override { return 0.0f; }
  void initialize(nTosk110::iCalibrationStorage* storage, nHolvar100::iAIRuntimeManager* aiRuntime,
                  nHolvar100::iCalPWMRuntimeManager* pwm, nHolvar100::tK403SWCalibrationLib* library,
                  const nHolvar100::tDeviceDescription*, std::uint64_t word, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    // One word in the log stands for four pointers: "all" needs every one of them, and "missing"
    // does not tell which is null.
    const bool all = storage != nullptr && aiRuntime != nullptr && pwm != nullptr && library != nullptr;
    log().push_back(std::string("initialize ") + (all ? "all" : "missing") + " " + std::to_string(word));
  }

 private:
  // Logs before it raises, so a run that was scripted to fail still appears in the log. A status
  // that is fatal on entry leaves no entry at all.
  void run(const std::string& call, nWenda100::tStatus2& status) {
    if (status.isFatal()) return;
    log().push_back(call);
    if (gRunCode != 0) nHolvar100::raiseStatus(status, gRunCode, "tScriptedBoardCalibrator", 1);
  }
};

}  // namespace holvaruTest

// Registers the class under the string that kScripted repeats. The manager finds the calibrator
// only through this name in the record, so the two spellings must stay equal.
HOLVARU_DEFINE_BROKER_CLASS(holvaruTest::tScriptedBoardCalibrator, "holvaruTest::tScriptedBoardCalibrator");

namespace {

using holvaruTest::tK403Record;
using holvaruTest::tScriptedBoardCalibrator;
using nHolvar100::tEmbeddedK403CalibrationManager;
using nHolvar100::tEmbeddedK403CalibrationManagerTestAccess;
using nHolvaruTest::bigEndian;
using nHolvaruTest::tQBayImageBuilder;
using nWenda100::tStatus2;

constexpr std::uint32_t kK407 = 29146;
constexpr char kScripted[] = "holvaruTest::tScriptedBoardCalibrator";

// A test first edits _k403 or _builder and then calls attach, which builds the device, the image
// and the manager from them. Changes to _builder after attach do not reach the image until the
// next attach.
class K403Manager : public ::testing::Test {
 protected:
  void SetUp() override {
    boskuControl::resetClock();
    tScriptedBoardCalibrator::log().clear();
    tScriptedBoardCalibrator::gRunCode = 0;
    tScriptedBoardCalibrator::gMade = 0;
    _builder.product = static_cast<std::uint16_t>(kK407);
    // The three text items lie at bytes 50, 60 and 70 of the image: the second password, the
    // password and the information text. Each character takes two bytes, high byte first.
    _builder.putText(14691, u"sec");
    _builder.putText(14692, u"abcd");
    _builder.putText(14690, u"info");
    // Layout area 0 is the external calibration and area 1 the self-calibration, while the getters
    // count the other way: kind 1 reads area 0 and kind 0 reads area 1. Only area 0 is filled
    // here.
    _builder.putBytes(_builder.layout.date(0), bigEndian(3'000'000'000u, 8));
    // The temperature is one signed byte: 0xF6 is 246, and 246 - 256 gives the -10 degrees the
    // tests read back.
    _builder.put(_builder.layout.temperature(0), 0xF6);
    _builder.putBytes(_builder.layout.coefficients(0), {1, 2, 3, 4, 5, 6, 7, 8});
    _k403.calibration.boardCalibratorClass = kScripted;
  }
  // Lets the manager go while the device it was attached to still exists. The member order, with
  // the manager last, gives the same sequence on destruction.
  void TearDown() override {
    _manager.reset();
    boskuControl::resetClock();
  }
  // May be called more than once in a test; each call starts over with a new device, a fresh image
  // and a new manager, so nothing written earlier carries over.
  void attach(const char* hostName = "localhost") {
    _device = std::make_unique<holvaruTest::tSimulatedDevice>(kK407, _builder.size);
    _device->simulation->script.hostName = hostName;
    // Put in place after the device is made and before initialize, so the manager starts from the
    // builder's content.
    image() = _builder.image();
    _manager.reset(new (std::nothrow) tEmbeddedK403CalibrationManager());
    tStatus2 status;
    _manager->initialize(_device->simulation->script.deviceGUID, _k403.record, _device->driver.get(), status);
    ASSERT_EQ(status.getCode(), 0);
    // Makes the manager work on the fixture's own record, which is why a test can still change
    // _k403 after attach and see the effect.
    tEmbeddedK403CalibrationManagerTestAccess::useRecord(*_manager, &_k403.record);
  }
  // Returns the simulated EEPROM's own bytes, so the manager's writes show up in it at once.
  // imageAt returns a copy.
  std::vector<std::uint8_t>& image() { return gantuControl::simulatedEEPROM().image; }
  std::vector<std::uint8_t> imageAt(std::uint32_t at, std::uint32_t count) {
    return {image().begin() + at, image().begin() + at + count};
  }

  tK403Record _k403;
  tQBayImageBuilder _builder;
  std::unique_ptr<holvaruTest::tSimulatedDevice> _device;
  std::unique_ptr<tEmbeddedK403CalibrationManager> _manager;
};

TEST_F(K403Manager, WithoutAnExternalTableEveryStoredItemIsRefused) {
  _k403.calibration.externalCalibrationTables[0] = nullptr;
  attach();
  EXPECT_EQ(_manager->calibrationDataPresent(), 0u);
  std::uint32_t handle = 0;
  // Each call gets its own status, so one refusal cannot hide the next. The getters must also
  // return a neutral value: zero or an empty text.
  const std::vector<std::pair<const char*, std::function<void(tStatus2&)>>> calls = {
      {"openSession", [&](tStatus2& s) { _manager->openSession(0, handle, s); }},
      {"closeSession", [&](tStatus2& s) { _manager->closeSession(0, handle, s); }},
      {"date", [&](tStatus2& s) { EXPECT_EQ(_manager->getCalibrationDate(1, s).seconds, 0); }},
      {"temperature", [&](tStatus2& s) { EXPECT_EQ(_manager->getCalibrationTemperature(1, s), 0.0); }},
      {"password", [&](tStatus2& s) { _manager->changePassword(u"abcd", u"new", s); }},
      {"info", [&](tStatus2& s) { EXPECT_EQ(_manager->getCalibrationInfo(s), u""); }},
      {"set info", [&](tStatus2& s) { _manager->setCalibrationInfo(u"x", s); }},
      {"info length", [&](tStatus2& s) { EXPECT_EQ(_manager->getCalibrationInfoMaxLength(s), 0u); }},
      {"interval", [&](tStatus2& s) { EXPECT_EQ(_manager->getCalibrationInterval(s), 0u); }},
  };
  // A copy, since auto drops the reference that image() returns; the comparison after the loop
  // would otherwise compare the image with itself.
  const auto before = image();
  for (const auto& [name, call] : calls) {
    tStatus2 status;
    call(status);
    EXPECT_EQ(status.getCode(), -200445) << name;
  }
  EXPECT_EQ(image(), before);
  tStatus2 status;
  // Self-calibration does not depend on the external table. Its support follows
  // selfCalibrationFlag, which this test leaves alone.
  EXPECT_EQ(_manager->isSelfCalibrationSupported(status), 1u);
}

TEST_F(K403Manager, StoredItemsComeFromTheCachedImage) {
  attach();
  tStatus2 status;
  // Kind 1 is the external calibration, stored in layout area 0.
  EXPECT_EQ(_manager->getCalibrationDate(1, status).seconds, 3'000'000'000);
  EXPECT_EQ(_manager->getCalibrationTemperature(1, status), -10.0);
  EXPECT_EQ(_manager->getCalibrationInfo(status), u"info");
  EXPECT_EQ(_manager->getCalibrationInfoMaxLength(status), 4u);
  EXPECT_EQ(_manager->getCalibrationInterval(status), 12u);
  EXPECT_EQ(status.getCode(), 0);
  // Kind 0 names the self-calibration, which this image does not hold, so date and temperature
  // each fail with a code of their own. Kind 2 is no valid kind and gives the same code for both.
  struct tCase {
    std::uint32_t kind;
    bool date;
    std::int32_t code;
  };
  for (const tCase& c :
       {tCase{0, true, -200541}, tCase{0, false, -200542}, tCase{2, true, -50003}, tCase{2, false, -50003}}) {
    tStatus2 s;
    if (c.date)
      _manager->getCalibrationDate(c.kind, s);
    else
      _manager->getCalibrationTemperature(c.kind, s);
    EXPECT_EQ(s.getCode(), c.code) << c.kind << " " << c.date;
  }
  // Every read closed what it opened.
  EXPECT_EQ(_manager->getPWMRuntimeManager().getState(), nHolvar100::kPWMStateUnset);
}

TEST_F(K403Manager, PasswordsAreComparedOverTheStoredItem) {
  struct tCase {
    const char16_t* current;
    const char16_t* next;
    std::int32_t code;
  };
  // The item holds eight bytes, that is four UTF-16 units. "wxyz5" is refused for its length
  // although the current password is right, while a wrong current password gives -200110.
  const tCase cases[] = {
      {u"abcd", u"wxyz5", -200109},  // five units are too many
      {u"abcd", u"wxyz", 0},         // the password
      {u"sec", u"wx", 0},            // the second password
      {u"abcdX", u"wx", -200110},    // begins with the password, but is longer
      {u"abc", u"wx", -200110},     {u"zzzz", u"wx", -200110},
  };
  for (const tCase& c : cases) {
    // A fresh image for each case, because an accepted change replaces the password the next case
    // starts from.
    attach();
    tStatus2 status;
    _manager->changePassword(c.current, c.next, status);
    EXPECT_EQ(status.getCode(), c.code) << std::string(c.current,
                                                       c.current + std::char_traits<char16_t>::length(c.current));
    std::vector<std::uint8_t> expected = _builder.image();
    expected.assign(expected.begin() + 60, expected.begin() + 68);
    if (c.code == 0) {
      // The whole item is rewritten: "wx" becomes 0, 'w', 0, 'x' and four zero bytes, so nothing
      // of "abcd" is left behind it.
      expected.assign(8, 0);
      const std::u16string next(c.next);
      for (std::size_t i = 0; i < next.size(); ++i) expected[2 * i + 1] = static_cast<std::uint8_t>(next[i]);
    }
    EXPECT_EQ(imageAt(60, 8), expected);
    EXPECT_TRUE(nHolvaruTest::badSections(image(), _builder.layout).empty());
    // The second password is never written.
    EXPECT_EQ(imageAt(50, 8), std::vector<std::uint8_t>({0, 's', 0, 'e', 0, 'c', 0, 0}));
  }
}

// Unlike a password that is too long, a long text is stored as far as it fits: "abcdef" becomes
// "abcd", and the positive code marks a warning.
TEST_F(K403Manager, LongInformationTextIsAWarning) {
  attach();
  tStatus2 status;
  _manager->setCalibrationInfo(u"abcdef", status);
  EXPECT_EQ(status.getCode(), 200013);
  EXPECT_EQ(imageAt(70, 8), std::vector<std::uint8_t>({0, 'a', 0, 'b', 0, 'c', 0, 'd'}));
  // A new status, because the first one still carries the warning and could not show that the
  // short text gives code 0.
  tStatus2 shortText;
  _manager->setCalibrationInfo(u"ok", shortText);
  EXPECT_EQ(shortText.getCode(), 0);
  EXPECT_EQ(_manager->getCalibrationInfo(shortText), u"ok");
  EXPECT_TRUE(nHolvaruTest::badSections(image(), _builder.layout).empty());
}

TEST_F(K403Manager, RestoreCopiesTheExternalAreaOverTheSelfArea) {
  attach();
  tStatus2 status;
  _manager->restoreExternalCalibration(status);
  EXPECT_EQ(status.getCode(), 0);
  const auto& layout = _builder.layout;
  // Compares the whole length of both areas, not just the date and temperature. Kind 0 then reads
  // the external calibration's -10 degrees.
  EXPECT_EQ(imageAt(layout.areaBase(1), layout.areaLength()), imageAt(layout.areaBase(0), layout.areaLength()));
  EXPECT_TRUE(nHolvaruTest::badSections(image(), layout).empty());
  EXPECT_EQ(_manager->getCalibrationTemperature(0, status), -10.0);

  // The restore also depends on self-calibration support: with the flag at zero it is refused even
  // though the external table is present.
  _k403.calibration.selfCalibrationFlag = 0;
  attach();
  tStatus2 refused;
  _manager->restoreExternalCalibration(refused);
  EXPECT_EQ(refused.getCode(), -200445);
}

TEST_F(K403Manager, SelfCalibrationRunsOnlyOnTheLocalComputer) {
  for (const char* name : {static_cast<const char*>(nullptr), "", "localhost", "127.0.0.1"})
    EXPECT_TRUE(nHolvar100::isLocalHost(name)) << (name != nullptr ? name : "null");
  for (const char* name : {"localhost.x", "Localhost", "127.0.0.10", "remote"})
    EXPECT_FALSE(nHolvar100::isLocalHost(name)) << name;

  attach("localhost.x");
  tStatus2 status;
  _manager->selfCalibrate(status);
  EXPECT_EQ(status.getCode(), -50150);
  // The host is checked before anything is built, so the refusal leaves no task manager, library
  // or calibrator.
  EXPECT_EQ(_manager->getTaskManager(), nullptr);
  EXPECT_EQ(_manager->getLibrary(), nullptr);
  EXPECT_EQ(_manager->getBoardCalibrator(), nullptr);
  EXPECT_EQ(tScriptedBoardCalibrator::gMade, 0);

  // Now the host is local, so the refusal comes from the flag alone.
  _k403.calibration.selfCalibrationFlag = 0;
  attach("127.0.0.1");
  tStatus2 unsupported;
  _manager->selfCalibrate(unsupported);
  EXPECT_EQ(unsupported.getCode(), -200445);
}

// The task manager and the library are made before the calibrator and stay when its class is not
// found. Because the calibrator is still null, the next call looks the name up again.
TEST_F(K403Manager, AMissingBoardCalibratorClassIsTriedAgain) {
  _k403.calibration.boardCalibratorClass = "holvaruTest::tNoSuchCalibrator";
  attach("127.0.0.1");
  tStatus2 status;
  _manager->selfCalibrate(status);
  EXPECT_EQ(status.getCode(), -50004);
  EXPECT_NE(_manager->getTaskManager(), nullptr);
  EXPECT_NE(_manager->getLibrary(), nullptr);
  EXPECT_EQ(_manager->getBoardCalibrator(), nullptr);

  _k403.calibration.boardCalibratorClass = kScripted;
  tStatus2 again;
  _manager->selfCalibrate(again);
  EXPECT_EQ(again.getCode(), 0);
  EXPECT_NE(_manager->getBoardCalibrator(), nullptr);
  EXPECT_EQ(tScriptedBoardCalibrator::log(), (std::vector<std::string>{"initialize all 0", "selfCalibrate"}));
}

TEST_F(K403Manager, ABoardCalibratorOfAnotherClassIsRefused) {
  // A class the broker can make, but not a board calibrator. The code therefore differs from the
  // -50004 of an unknown name.
  _k403.calibration.boardCalibratorClass = "nHolvar100::tEmbeddedCalibrationManager";
  attach();
  tStatus2 status;
  _manager->selfCalibrate(status);
  EXPECT_EQ(status.getCode(), -89000);
  EXPECT_EQ(_manager->getBoardCalibrator(), nullptr);
}

TEST_F(K403Manager, SelfCalibrationStoresTemperatureAndDateOnce) {
  attach();
  // 3.5e9 + 0.5 s rounds to the even second.
  boskuControl::setSystemTime(tSSTimeAbsolute{0x8000000000000000u, 3'500'000'001});
  tScriptedBoardCalibrator::gTemperature = -23.7f;
  tStatus2 status;
  _manager->selfCalibrate(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(_manager->lastCalibrationSucceeded(), 1u);
  const auto& layout = _builder.layout;
  // The temperature is truncated toward zero, not rounded: -23.7 becomes -23, stored as 256 - 23 =
  // 233.
  EXPECT_EQ(image()[layout.temperature(1)], static_cast<std::uint8_t>(-23));
  // The clock stood at 3,500,000,001.5 seconds, and the tie goes to the even 3,500,000,002.
  EXPECT_EQ(imageAt(layout.date(1), 8), bigEndian(3'500'000'002u, 8));
  EXPECT_TRUE(nHolvaruTest::badSections(image(), layout).empty());
  EXPECT_EQ(_manager->getCalibrationTemperature(0, status), -23.0);
  EXPECT_EQ(_manager->getCalibrationDate(0, status).seconds, 3'500'000'002);

  nHolvar100::tK403SWCalibrationLib* library = _manager->getLibrary();
  nHolvar100::tAICalibrationTaskManager* tasks = _manager->getTaskManager();
  tScriptedBoardCalibrator::gTemperature = 30.2f;
  _manager->selfCalibrate(status);
  EXPECT_EQ(status.getCode(), 0);
  // The second run reuses the calibrator, the library and the task manager, so the log holds a
  // single initialize.
  EXPECT_EQ(tScriptedBoardCalibrator::gMade, 1);
  EXPECT_EQ(_manager->getLibrary(), library);
  EXPECT_EQ(_manager->getTaskManager(), tasks);
  EXPECT_EQ(tScriptedBoardCalibrator::log(),
            (std::vector<std::string>{"initialize all 0", "selfCalibrate", "selfCalibrate"}));
  EXPECT_EQ(image()[layout.temperature(1)], 30);
  // Beyond a signed byte the item keeps the low eight bits of the truncated value.
  for (const auto& [degrees, stored] : {std::pair{300.7f, 44}, std::pair{-300.7f, 212}}) {
    // 300.7 truncates to 300, and 300 - 256 = 44. -300.7 truncates to -300, and -300 + 512 = 212.
    // Neither case raises an error.
    tScriptedBoardCalibrator::gTemperature = degrees;
    tStatus2 wide;
    _manager->selfCalibrate(wide);
    EXPECT_EQ(wide.getCode(), 0) << degrees;
    EXPECT_EQ(image()[layout.temperature(1)], stored) << degrees;
  }
  // SetUp does not reset this static value, so the default is put back for the tests that follow.
  tScriptedBoardCalibrator::gTemperature = 23.7f;
}

TEST_F(K403Manager, AnUnusableRunStoresNothingAndReportsItsOwnCode) {
  attach();
  boskuControl::setSystemTime(tSSTimeAbsolute{0, 3'500'000'000});
  // The manager turns this code from the calibrator into -200545 for a self-calibration and into
  // -200546 on the external path. Another code, such as -200697 below, passes through unchanged;
  // in both cases nothing is written.
  tScriptedBoardCalibrator::gRunCode = -200157;
  const auto before = image();
  tStatus2 status;
  _manager->selfCalibrate(status);
  EXPECT_EQ(status.getCode(), -200545);
  EXPECT_EQ(_manager->lastCalibrationSucceeded(), 0u);
  EXPECT_EQ(image(), before);

  tScriptedBoardCalibrator::gRunCode = -200697;
  tStatus2 other;
  _manager->selfCalibrate(other);
  EXPECT_EQ(other.getCode(), -200697);
  EXPECT_EQ(image(), before);
}

TEST_F(K403Manager, TheExternalPathChecksTheReferenceAgainstTheFirstRange) {
  attach();
  tStatus2 closed;
  // Without an open external session the call is refused before the reference is looked at.
  _manager->calibrateAtReference(5.0, closed);
  EXPECT_EQ(closed.getCode(), -200445);

  // Opens the session through the test access class, so the test needs neither openSession nor a
  // password.
  tEmbeddedK403CalibrationManagerTestAccess::openExternalSession(*_manager);
  tStatus2 outside;
  // The first range runs from -10 to 10, so 10.5 is outside. The status carries both limits as
  // report items, and the refusal comes before a calibrator is made.
  _manager->calibrateAtReference(10.5, outside);
  ASSERT_EQ(outside.getCode(), -200153);
  ASSERT_NE(outside.getDescription(), nullptr);
  const auto& items = outside.getDescription()->getReportItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].tag, 179);
  EXPECT_EQ(items[0].doubles, std::vector<double>{-10.0});
  EXPECT_EQ(items[1].tag, 180);
  EXPECT_EQ(items[1].doubles, std::vector<double>{10.0});
  EXPECT_EQ(tScriptedBoardCalibrator::gMade, 0);

  tScriptedBoardCalibrator::gRunCode = -200157;
  tStatus2 unusable;
  _manager->calibrateAtReference(5.0, unusable);
  EXPECT_EQ(unusable.getCode(), -200546);
  EXPECT_EQ(_manager->lastCalibrationSucceeded(), 0u);

  tScriptedBoardCalibrator::gRunCode = 0;
  const auto before = image();
  tStatus2 status;
  _manager->calibrateAtReference(5.0, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(_manager->lastCalibrationSucceeded(), 1u);
  EXPECT_EQ(tScriptedBoardCalibrator::log().back(), "calibrateAtReference 5.000000");
  EXPECT_EQ(image(), before);  // nothing stores an external calibration's date
}

}  // namespace

namespace {

TEST(K403ManagerClass, IsMadeByNameButNoTableRecordNamesIt) {
  std::int32_t word = 0;
  auto* made = nHolvar100::createByName<nHolvar100::tBasePlexCalibrationManager>(
      "nHolvar100::tEmbeddedK403CalibrationManager", word);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(word, 0);
  EXPECT_NE(nTrell100::cast<tEmbeddedK403CalibrationManager>(made), nullptr);
  const nTrell100::tClass* cls = made->getClass();
  ASSERT_NE(cls, nullptr);
  // An object made by name is deleted through its own class, which takes the root object and not
  // the interface pointer.
  cls->deleteInstance(made->___VlkGetTObject(), word);
  for (const nHolvar100::tDeviceDescription* record : nHolvar100::kDeviceDescriptions) {
    // Records without a calibration description have no class names to compare.
    if (record->calibration == nullptr) continue;
    EXPECT_STRNE(record->calibration->calibrationManagerClass, "nHolvar100::tEmbeddedK403CalibrationManager")
        << record->productName;
    EXPECT_STRNE(record->calibration->boardCalibratorClass, "nHolvar100::tK403BoardCalibrator") << record->productName;
  }
}

}  // namespace
