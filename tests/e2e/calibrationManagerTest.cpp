// The calibration managers as the host reaches them: through the driver
// client of the real libholvaru.so, over the simulated EEPROM supervisor.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "brokerToken.h"
#include "gantuControl/callLog.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"
#include "loadedModule.h"
#include "nPavo120/driverClient.h"
#include "nTosk100/calibration.h"
#include "nTosk110/calibrationManager.h"
#include "simulatedDevice.h"

namespace {

using holvaruTest::tObjectPtr;
using holvaruTest::token;
using nWenda100::tStatus2;

constexpr std::uint32_t kUSBK407 = 29146;  // module image, layout kind 3
constexpr std::uint32_t kUSBL502 = 29050;  // Lxxx device, layout kind 4
constexpr std::uint32_t kSelfArea = 14693;
constexpr std::uint32_t kExternalArea = 14694;
constexpr std::uint32_t kDate = 14687;
constexpr std::uint32_t kTemperature = 14688;

using tBytes = std::vector<std::uint8_t>;

// The process's time zone for the length of a test.
class tPinnedTimeZone {
 public:
  explicit tPinnedTimeZone(const char* zone) {
    if (const char* old = std::getenv("TZ")) _old = old, _had = true;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~tPinnedTimeZone() {
    _had ? setenv("TZ", _old.c_str(), 1) : unsetenv("TZ");
    tzset();
  }
  tPinnedTimeZone(const tPinnedTimeZone&) = delete;
  tPinnedTimeZone& operator=(const tPinnedTimeZone&) = delete;

 private:
  std::string _old;
  bool _had = false;
};

class CalibrationManagerThroughTheModule : public holvaruTest::tLoadedModuleTest {
 protected:
  void SetUp() override { ASSERT_NE(gModule, nullptr); }
  // The host gives back the manager it took before it lets the client go.
  void TearDown() override { release(); }
  void release() {
    tStatus2 status;
    if (_broker != nullptr) _broker->releaseCalibrationManager(status);
    EXPECT_EQ(status.getCode(), 0);
    _broker = nullptr;
    _client.reset();
  }

  // The manager the driver client hands out for a device of product.
  nTosk100::iCalibrationManager* manager(std::uint32_t product, std::int32_t simulated = 0) {
    _simulation->script.productNumber = product;
    _simulation->script.simulated = simulated;
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tDriverClient");
    std::int32_t word = 0;
    release();
    _client.reset(cls != nullptr ? cls->newInstance(word) : nullptr);
    auto* client = nTrell100::cast<nPavo120::iDriverClient>(_client.get());
    _broker = nTrell100::cast<nTosk100::iCalibrationManagerBroker>(_client.get());
    if (client == nullptr || _broker == nullptr) return nullptr;
    tStatus2 status;
    client->attach(_device.driver.get(), status);
    nTosk100::iCalibrationManager* result = _broker->getCalibrationManager(status);
    EXPECT_EQ(status.getCode(), 0);
    gantuControl::clearCallLog();
    return result;
  }
  static void seed(std::uint32_t area, std::uint32_t item, tBytes bytes) {
    gantuControl::simulatedEEPROM().items[area][item] = std::move(bytes);
  }
  static bool isClass(nTosk100::iCalibrationManager* manager, const char* name) {
    return manager != nullptr && manager->getClass() == nTrell100::tClass::forName(name);
  }

  holvaruTest::tSimulatedDevice _device{kUSBK407};
  std::shared_ptr<gantuControl::tDriverSimulation>& _simulation = _device.simulation;
  tObjectPtr _client;
  nTosk100::iCalibrationManagerBroker* _broker = nullptr;
};

TEST_F(CalibrationManagerThroughTheModule, AModuleReadsItsStoredDatesTemperaturesAndText) {
  nTosk100::iCalibrationManager* m = manager(kUSBK407);
  ASSERT_TRUE(isClass(m, "nHolvar100::tEmbeddedCalibrationManager"));

  struct tDateCase {
    std::uint32_t kind;
    tBytes stored;
    std::int64_t seconds;
    std::int32_t code;
  } dates[] = {
      {1, {0, 0, 0, 0, 0x7C, 0x25, 0xB0, 0x80}, 2082844800, 0}, {1, {0, 0, 0, 0, 0, 0, 0, 0}, 0, -200437},
      {1, {0, 0, 0, 1, 0x00, 0x98, 0x93, 0x00}, 4304966400, 0},  // 2040: all eight bytes count
      {0, {0, 0, 0, 0, 0x7C, 0x25, 0xB0, 0x81}, 2082844801, 0},  // from the self-calibration area
      {2, {0, 0, 0, 0, 0x7C, 0x25, 0xB0, 0x80}, 0, -50003},
  };
  for (const auto& c : dates) {
    SCOPED_TRACE(c.seconds);
    seed(c.kind == 0 ? kSelfArea : kExternalArea, kDate, c.stored);
    tStatus2 status;
    const tSSTimeAbsolute date = m->getCalibrationDate(c.kind, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(date.seconds, c.seconds);
    EXPECT_EQ(date.fraction, 0u);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  }
  struct tTemperatureCase {
    std::uint8_t stored;
    double celsius;
    std::int32_t code;
  } temperatures[] = {{0xF6, -10.0, 0}, {0x19, 25.0, 0}, {0, 0.0, -200437}};
  for (const auto& c : temperatures) {
    SCOPED_TRACE(c.celsius);
    seed(kExternalArea, kTemperature, {c.stored});
    tStatus2 status;
    EXPECT_EQ(m->getCalibrationTemperature(1, status), c.celsius);
    EXPECT_EQ(status.getCode(), c.code);
  }

  // Stored big-endian: the unit read as 0x4100 is 'A'; the text ends at its
  // first zero unit.
  gantuControl::simulatedEEPROM().strings[14690] = {0x00, 0x41, 0x00, 0x42, 0, 0, 0x00, 0x43};
  tStatus2 status;
  EXPECT_EQ(m->getCalibrationInfo(status), u"AB");
  EXPECT_EQ(m->getCalibrationInfoMaxLength(status), 4u);
  EXPECT_EQ(m->getCalibrationInterval(status), 12u);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(CalibrationManagerThroughTheModule, AReadIsOneSessionOfItsOwnRuntime) {
  nTosk100::iCalibrationManager* m = manager(kUSBK407);
  ASSERT_NE(m, nullptr);
  seed(kSelfArea, kTemperature, {0x17});
  tStatus2 status;
  EXPECT_EQ(m->getCalibrationTemperature(0, status), 23.0);
  EXPECT_EQ(status.getCode(), 0);
  const auto controls = gantuControl::runtimeControls();
  std::vector<std::uint32_t> codes;
  for (const auto& c : controls) codes.push_back(c.code);
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{1, 261, 255, 280, 263, 4}));  // start ... stop
  ASSERT_EQ(controls.size(), 6u);
  EXPECT_EQ(controls[2].in, (tBytes{0x65, 0x39, 0, 0}));              // 14693
  EXPECT_EQ(controls[3].in, (tBytes{0x60, 0x39, 0, 0, 1, 0, 0, 0}));  // 14688, one byte
  const auto log = gantuControl::callLog();
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().rfind("runtime.create", 0), 0u);
  EXPECT_EQ(log.back().rfind("changeList.destroy", 0), 0u);

  // A close that fails after a good read is reported, with the value read.
  gantuControl::failRuntimeStep("uncommit", -52091);
  tStatus2 closing;
  EXPECT_EQ(m->getCalibrationTemperature(0, closing), 23.0);
  gantuControl::clearRuntimeFailures();
  EXPECT_EQ(closing.getCode(), -52091);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  // A read that fails still ends the session and closes the runtime.
  gantuControl::clearCallLog();
  gantuControl::failRuntimeControl(280, -52092);
  tStatus2 failed;
  EXPECT_EQ(m->getCalibrationTemperature(0, failed), 0.0);
  gantuControl::clearRuntimeFailures();
  EXPECT_EQ(failed.getCode(), -52092);
  EXPECT_EQ(gantuControl::runtimeControls().back().code, 4u);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
}

TEST_F(CalibrationManagerThroughTheModule, AModuleRefusesEveryAdjustment) {
  nTosk100::iCalibrationManager* m = manager(kUSBK407);
  ASSERT_NE(m, nullptr);
  std::uint32_t handle = 7;
  struct tCase {
    const char* operation;
    std::int32_t code;
    void (*call)(nTosk100::iCalibrationManager&, std::uint32_t&, tStatus2&);
  } cases[] = {
      {"openSession", -200445, [](auto& c, auto& h, auto& s) { c.openSession(0, h, s); }},
      {"closeSession", -200445, [](auto& c, auto& h, auto& s) { c.closeSession(0, h, s); }},
      {"changePassword", -201006, [](auto& c, auto&, auto& s) { c.changePassword(u"old", u"new", s); }},
      {"setCalibrationInfo", -200445, [](auto& c, auto&, auto& s) { c.setCalibrationInfo(u"text", s); }},
      {"selfCalibrate", -200445, [](auto& c, auto&, auto& s) { c.selfCalibrate(s); }},
      {"restoreExternalCalibration", -200445, [](auto& c, auto&, auto& s) { c.restoreExternalCalibration(s); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    tStatus2 status;
    c.call(*m, handle, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_STREQ(status.getFile(), "tEmbeddedCalibrationManager");
  }
  EXPECT_EQ(handle, 7u);
  tStatus2 status;
  EXPECT_EQ(m->isSelfCalibrationSupported(status), 0u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(gantuControl::runtimeControls().empty());

  // The data collector is the manager's other part; the managers take no
  // context of this build's.
  auto* module = nTrell100::cast<nTosk110::iCalibrationManager>(m);
  ASSERT_NE(module, nullptr);
  auto* collector = nTrell100::cast<nTosk110::iCalibrationDataCollector>(
      module->getInterface(token("nTosk110::iCalibrationDataCollector"), status));
  ASSERT_NE(collector, nullptr);
  EXPECT_EQ(module->getInterface(token("nTosk100::iCalibrationManager"), status), nullptr);
  nTosk110::tCalibrationContext context;
  context.setU32(8962, 0, status);
  context.setU32(10757, 14830, status);
  context.setF64(8960, 5.0, status);
  tStatus2 calibrated;
  collector->calibrateFromContext(context, calibrated);
  EXPECT_EQ(calibrated.getCode(), -200445);
  EXPECT_STREQ(calibrated.getFile(), "tEmbeddedCalibrationManager");  // from the reference step
  tStatus2 validated;
  EXPECT_EQ(collector->validateContext(context, validated), 0u);
  EXPECT_EQ(validated.getCode(), -50150);
}

TEST_F(CalibrationManagerThroughTheModule, AnLxxxDateIsLocalMidnightOfItsBCDDate) {
  nTosk100::iCalibrationManager* m = manager(kUSBL502);
  ASSERT_TRUE(isClass(m, "nHolvar100::tEmbeddedCalibrationManager"));
  struct tCase {
    tBytes stored;
    std::int64_t utc;
    std::int64_t eastern;  // EST5EDT: five hours later, four in summer
    std::int32_t code;
  } cases[] = {
      {{0x20, 0x09, 0x11, 0x30}, 3342384000, 3342384000 + 5 * 3600, 0},
      {{0x02, 0x05, 0x03, 0x17}, 3192480000, 3192480000 + 5 * 3600, 0},  // 2005-03-01
      {{0x00, 0x20, 0x07, 0x99}, 3203020800, 3203020800 + 4 * 3600, 0},  // 2005-07-01
      {{0x20, 0x40, 0x06, 0x01}, 4304966400, 4304966400 + 4 * 3600, 0},  // past 2038
      {{0x20, 0x09, 0x1A, 0x30}, 0, 0, -200437},                         // a nibble above 9
      {{0x20, 0x09, 0x13, 0x30}, 0, 0, -200437},                         // month 13
      {{0x20, 0x09, 0x11, 0x32}, 0, 0, -200437},                         // day 32
      {{0x20, 0x09, 0x00, 0x01}, 0, 0, -200437},
      {{0, 0, 0, 0}, 0, 0, -200437},
  };
  for (const char* zone : {"UTC0", "EST5EDT,M3.2.0,M11.1.0"}) {
    tPinnedTimeZone pinned(zone);
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(zone) + " " + std::to_string(c.utc));
      seed(kExternalArea, kDate, c.stored);
      tStatus2 status;
      const tSSTimeAbsolute date = m->getCalibrationDate(1, status);
      EXPECT_EQ(status.getCode(), c.code);
      EXPECT_EQ(date.seconds, zone[0] == 'U' ? c.utc : c.eastern);
    }
  }
  const auto controls = gantuControl::runtimeControls();
  ASSERT_GE(controls.size(), 4u);
  EXPECT_EQ(controls[3].in, (tBytes{0x5F, 0x39, 0, 0, 4, 0, 0, 0}));  // 14687, four bytes

  // Only the external calibration is kept; no temperature, no text.
  tStatus2 self;
  EXPECT_EQ(m->getCalibrationDate(0, self).seconds, 0);
  EXPECT_EQ(self.getCode(), -200197);
  tStatus2 temperature;
  EXPECT_EQ(m->getCalibrationTemperature(1, temperature), 0.0);
  EXPECT_EQ(temperature.getCode(), -200338);
  tStatus2 text;
  EXPECT_EQ(m->getCalibrationInfo(text), u"");
  EXPECT_EQ(text.getCode(), -200445);
  tStatus2 length;
  EXPECT_EQ(m->getCalibrationInfoMaxLength(length), 0u);
  EXPECT_EQ(length.getCode(), -200445);
}

TEST_F(CalibrationManagerThroughTheModule, ASimulatedDeviceGetsTheSimulatedManagerAndNoClonesOutliveIt) {
  for (std::int32_t simulated : {0, 1}) {
    SCOPED_TRACE(simulated);
    const std::int64_t before = _simulation->liveDrivers();
    nTosk100::iCalibrationManager* m = manager(kUSBK407, simulated);
    EXPECT_TRUE(isClass(
        m, simulated != 0 ? "nHolvar100::tSimulatedCalibrationManager" : "nHolvar100::tEmbeddedCalibrationManager"));
    tStatus2 status;
    if (simulated != 0) {
      EXPECT_EQ(m->getCalibrationDate(1, status).seconds, 0);
      EXPECT_EQ(m->getCalibrationInfoMaxLength(status), 4u);
      EXPECT_TRUE(gantuControl::runtimeControls().empty());
    }
    _broker->releaseCalibrationManager(status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(_simulation->liveDrivers(), before + 1);  // the client's own clone only
    release();
    EXPECT_EQ(_simulation->liveDrivers(), before);
  }
}

}  // namespace
