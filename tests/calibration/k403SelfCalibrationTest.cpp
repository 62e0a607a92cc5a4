// The K403 self-calibration end to end on the synthetic record: the manager over a simulated module on the
// local host, a version-258 image with passwords and a reference word, the K403 model behind the task API and
// the analog-trigger supervisor, and the fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/clock.h"
#include "calibration/embeddedK403CalibrationManager.h"
#include "eepromRuntimeManagerAccess.h"
#include "gantuControl/deviceNames.h"
#include "gantuControl/simulatedRuntime.h"
#include "halmuControl/task.h"
#include "k403ManagerAccess.h"
#include "k403Model.h"
#include "k403Record.h"
#include "qbayImageBuilder.h"
#include "simulatedDevice.h"

namespace {

using holvaruTest::tK403Model;
using holvaruTest::tK403Record;
using nHolvar100::tEmbeddedK403CalibrationManager;
using nHolvar100::tEmbeddedK403CalibrationManagerTestAccess;
using nHolvaruTest::bigEndian;
using nHolvaruTest::tQBayImageBuilder;
using nWenda100::tStatus2;
namespace keys = nHolvar100::nQBayKeys;

// Serves as the product of both the simulated device and the EEPROM image. The image's field has
// 16 bits, and 29146 fits, so the cast in SetUp loses nothing.
constexpr std::uint32_t kK407 = 29146;
constexpr std::int64_t kNow = 3'600'000'001;  // odd: its half second rounds up to the even one

class K403SelfCalibration : public ::testing::Test {
 protected:
  // The converter count goes into the record before SetUp uses it, which is how the derived
  // fixture below runs the same set-up with four converters.
  explicit K403SelfCalibration(std::uint32_t converters = 1) : _k403(converters) {}
  void SetUp() override {
    boskuControl::resetClock();
    // The fraction 0x8000000000000000 is half of 2^64, so the clock stands at kNow plus half a
    // second. The date check relies on that half.
    boskuControl::setSystemTime(tSSTimeAbsolute{0x8000000000000000u, kNow});
    halmuControl::resetTasks();
    _builder.product = static_cast<std::uint16_t>(kK407);
    _builder.putText(14691, u"sec");
    _builder.putText(14692, u"pw");
    // 2.5 V as the stored reference word: value / 40 x 2^32.
    _builder.putBytes(_builder.layout.reference(1), bigEndian(268435456u, 4));
    // Area 0 gets the same word as area 1, the self area that the run writes its results to.
    _builder.putBytes(_builder.layout.reference(0), bigEndian(268435456u, 4));
    _device = std::make_unique<holvaruTest::tSimulatedDevice>(kK407, _builder.size);
    _device->simulation->script.hostName = "localhost";
    gantuControl::hostSupervisor(holvaruTest::kK403AnalogTriggerSupervisor,
                                 gantuControl::tSupervisorKind::kAnalogTrigger);
    gantuControl::setDeviceName(_device->simulation->script.deviceGUID, u"Dev1");
    // The built image is in place before the manager exists, so whatever initialize reads from the
    // EEPROM comes from it.
    image() = _builder.image();
    _manager.reset(new (std::nothrow) tEmbeddedK403CalibrationManager());
    tStatus2 status;
    _manager->initialize(_device->simulation->script.deviceGUID, _k403.record, _device->driver.get(), status);
    // A fatal failure in SetUp keeps gtest from running the test body, so the tests may take an
    // initialized manager for granted.
    ASSERT_EQ(status.getCode(), 0);
    // The manager is handed a pointer to the fixture's own record. The record must outlive it,
    // which holds because TearDown destroys the manager before the members go.
    tEmbeddedK403CalibrationManagerTestAccess::useRecord(*_manager, &_k403.record);
  }
  // The manager goes first because it can still hold a live task after a good run. Resetting the
  // task API before that would pull the task from under it. The simulated device is still alive at
  // this point.
  void TearDown() override {
    _manager.reset();
    halmuControl::resetTasks();
    boskuControl::resetClock();
  }
  // Hands out the simulated EEPROM's bytes themselves, not a copy: assigning to the result changes
  // the device. Tests that compare before and after copy it with a plain auto.
  std::vector<std::uint8_t>& image() { return gantuControl::simulatedEEPROM().image; }

  // Reads the self area back through a storage of its own.
  template <class tRead>
  void readSelfArea(tRead&& read) {
    // A separate storage object opens its own runtime, so the values checked come from what the
    // run left on the device and not from anything the manager still holds in memory.
    nHolvar100::tQBayCartridgeEEPROMRuntimeManager storage;
    tStatus2 status;
    storage.attach(_device->driver.get(), status);
    nHolvar100::tEEPROMRuntimeManagerTestAccess::useRecord(storage, &_k403.record);
    storage.openRuntime(status);
    storage.selectArea(nHolvar100::kSelfCalibrationArea, status);
    // ASSERT_EQ needs a function that returns void, which is why results go through the callback.
    // If the area can't be opened, the callback isn't run.
    ASSERT_EQ(status.getCode(), 0);
    read(storage);
    storage.closeRuntime(status);
  }

  tK403Record _k403;
  tQBayImageBuilder _builder;
  std::unique_ptr<holvaruTest::tSimulatedDevice> _device;
  std::unique_ptr<tEmbeddedK403CalibrationManager> _manager;
};

TEST_F(K403SelfCalibration, StoresTheFitTheRangesTheTemperatureAndTheDate) {
  // The model supplies the converter samples, so it has to be alive for the whole of
  // selfCalibrate; samplesServed then proves that the run did read from it.
  tK403Model model;
  tStatus2 status;
  _manager->selfCalibrate(status);
  ASSERT_EQ(status.getCode(), 0) << (status.getDescription() != nullptr ? status.getDescription()->toString() : "");
  EXPECT_GT(model.samplesServed(), 0u);

  readSelfArea([&](nHolvar100::tQBayCartridgeEEPROMRuntimeManager& storage) {
    tStatus2 s;
    // The fit maps converter codes onto a line: its residual over the swept
    // codes stays well below one code.
    double fit[4] = {};
    // Listed from the constant term up to the cubic one, so that the index k is also the power of
    // the code that fit[k] multiplies.
    const std::uint32_t items[4] = {14685, 14684, 14683, 14682};
    for (int k = 0; k < 4; ++k) {
      nTosk110::tCalibrationContext context;
      context.setU32(keys::kPolynomial, 14681, s);
      context.setU32(keys::kCoefficient, items[k], s);
      nDova100::tValue value{0.0f};
      storage.readValueFromCache(context, value, s);
      float term = 0.0f;
      value.get(term, s);
      fit[k] = term;
    }
    ASSERT_EQ(s.getCode(), 0);
    // Evaluates the cubic by Horner's scheme: fit[0] + fit[1]c + fit[2]c² + fit[3]c³.
    const auto corrected = [&](double c) { return fit[0] + c * (fit[1] + c * (fit[2] + c * fit[3])); };
    const double slope =
        (corrected(tK403Model::converter(20000.0)) - corrected(tK403Model::converter(-20000.0))) / 40000.0;
    EXPECT_NEAR(slope, 1.0, 0.01);
    // Fifteen points from -28000 to 28000. Both sides are differences from the point at 0, so a
    // constant shift in the fit cancels and only curvature is judged.
    for (double u = -28000.0; u <= 28000.0; u += 4000.0)
      EXPECT_NEAR(corrected(tK403Model::converter(u)) - corrected(tK403Model::converter(0.0)), slope * u, 2.0) << u;

    for (std::uint32_t range : holvaruTest::kK403CalibratedRanges) {
      const nHolvar100::tPhysicalInterval& r = nHolvar100::kK403Ranges[range];
      nTosk110::tCalibrationContext context;
      context.setF64(keys::kLowerLimit, nHolvar100::tPhysicalValue::toDouble(r.low), s);
      context.setF64(keys::kUpperLimit, nHolvar100::tPhysicalValue::toDouble(r.high), s);
      context.setU32(keys::kCoefficient, 14684, s);
      nDova100::tValue gain{std::uint32_t{0}};
      storage.readValueFromCache(context, gain, s);
      // The same context serves again: the limits stay and only the coefficient key is replaced,
      // which turns the lookup from the gain to the offset of that range.
      context.setU32(keys::kCoefficient, 14685, s);
      nDova100::tValue offset{std::int32_t{0}};
      storage.readValueFromCache(context, offset, s);
      ASSERT_EQ(s.getCode(), 0) << range;
      // The gain is stored unsigned in steps of 1e-12, which reaches about 0.0043, and the offset
      // signed in steps of 1e-9, which reaches about ±2.1.
      const double g = gain.getU32() * 1e-12;
      const double o = offset.getI32() * 1e-9;
      EXPECT_NEAR(g / tK403Model::expectedGain(range), 1.0, 5e-3) << range;
      // The offset's tolerance grows with the range: for an upper limit of 10 it is 2e-3 + 2e-5 =
      // 0.00202, for 1 it is 0.00022.
      EXPECT_NEAR(o, tK403Model::expectedOffset(range), 2e-3 * tK403Model::rangeHigh(range) / 10.0 + 2e-5) << range;
    }
  });

  const auto& layout = _builder.layout;
  // The temperature is one signed byte in whole degrees, cut toward zero: a sensor at 0.75 V would
  // give (0.75 - 0.5) x 100 = 25.
  EXPECT_EQ(static_cast<std::int8_t>(image()[layout.temperature(1)]),
            static_cast<std::int8_t>(std::trunc((tK403Model::kBoardSensorVolts - 0.5) * 100.0)));
  // Eight bytes, high byte first. The clock reads 3600000001.5, halfway between two seconds, and
  // the even neighbour 3600000002 is stored; cutting off the fraction would give 3600000001.
  EXPECT_EQ(std::vector<std::uint8_t>(image().begin() + layout.date(1), image().begin() + layout.date(1) + 8),
            bigEndian(static_cast<std::uint64_t>(kNow + 1), 8));
  EXPECT_TRUE(nHolvaruTest::badSections(image(), layout).empty());
  tStatus2 reading;
  EXPECT_EQ(_manager->getCalibrationDate(0, reading).seconds, kNow + 1);

  // The sweep's 29 steps in table order, each settled in proportion to its
  // change of duty, then 50 ms per procedure step.
  std::vector<nHolvar100::tPWMStep> applied;
  for (const auto& primitive : gantuControl::analogTriggerPrimitives())
    for (const auto& fields : primitive.applied)
      applied.push_back({static_cast<std::uint16_t>(fields.field3), static_cast<std::uint16_t>(fields.field4)});
  std::vector<std::pair<int, int>> first;
  // Only steps whose two fields add up to 1113 count as sweep steps, and collection stops at 29,
  // so later or other uses of the trigger don't disturb the comparison with the table.
  for (std::size_t i = 0; i < applied.size() && first.size() < 29; ++i)
    if (applied[i].a + applied[i].b == 1113) first.push_back({applied[i].a, applied[i].b});
  std::vector<std::pair<int, int>> table;
  for (const auto& step : nHolvar100::kK403ReferenceCodes) table.push_back({step.a, step.b});
  EXPECT_EQ(first, table);
  const std::vector<std::uint64_t> sleeps = boskuControl::sleeps();
  ASSERT_GE(sleeps.size(), 29u);
  // The sleeps are in microseconds. The first step has no predecessor and waits the full 30 ms;
  // later ones wait 30 ms times the change of duty, so a change of 0.1 waits 3 ms.
  EXPECT_EQ(sleeps[0], 30000u);
  for (std::size_t i = 1; i < 29; ++i) {
    const double change =
        std::fabs(nHolvar100::kK403ReferenceCodes[i].duty() - nHolvar100::kK403ReferenceCodes[i - 1].duty());
    EXPECT_EQ(sleeps[i], static_cast<std::uint64_t>(change * 30000.0)) << i;
  }
  EXPECT_GE(std::count(sleeps.begin() + 29, sleeps.end(), 50000u), 6);

  // Every task made was destroyed but the board temperature's, which the
  // task manager keeps until the next acquisition or its end; the reference
  // is closed.
  const auto& journal = halmuControl::taskJournal();
  // rfind with position 0 can match only at the start of the entry, so this is a prefix test.
  const auto made =
      std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("create", 0) == 0; });
  const auto gone =
      std::count_if(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("destroy", 0) == 0; });
  EXPECT_GT(made, 29);
  EXPECT_EQ(made, gone + 1);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 1u);
  EXPECT_EQ(_manager->getPWMRuntimeManager().getState(), nHolvar100::kPWMStateClosed);
  for (const auto& primitive : gantuControl::analogTriggerPrimitives()) EXPECT_FALSE(primitive.running);

  // A second run makes nothing new.
  nHolvar100::iZCalBoardCalibrator* calibrator = _manager->getBoardCalibrator();
  // The addresses are noted before the second run; finding them unchanged afterwards shows that
  // both objects were reused.
  nHolvar100::tK403SWCalibrationLib* library = _manager->getLibrary();
  tStatus2 second;
  _manager->selfCalibrate(second);
  EXPECT_EQ(second.getCode(), 0);
  EXPECT_EQ(_manager->getBoardCalibrator(), calibrator);
  EXPECT_EQ(_manager->getLibrary(), library);
  // Destroying the manager releases the board temperature's task, so the live count drops from 1
  // to 0.
  _manager.reset();
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
}

// One sample missing from a read must fail the whole run without side effects: the reference is
// closed, no task is left, and the image is byte for byte what it was, so no partial results were
// stored.
TEST_F(K403SelfCalibration, AShortReadEndsTheRunInsideTheLibrarysFrame) {
  tK403Model model;
  halmuControl::tReadScript script;
  script.shortBy = 1;
  halmuControl::setReadScript(script);
  const auto before = image();
  tStatus2 status;
  _manager->selfCalibrate(status);
  EXPECT_EQ(status.getCode(), -200697);
  EXPECT_EQ(_manager->lastCalibrationSucceeded(), 0u);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
  EXPECT_EQ(_manager->getPWMRuntimeManager().getState(), nHolvar100::kPWMStateClosed);
  EXPECT_EQ(image(), before);
}

class K403FourConverters : public K403SelfCalibration {
 protected:
  K403FourConverters() : K403SelfCalibration(4) {}
};

// Same set-up and model as the good run, but four converters in the record. The run must stop with
// an error, leave no task behind and write nothing to the image.
TEST_F(K403FourConverters, FullScaleAcquisitionsExceedTheSampleBuffers) {
  tK403Model model;
  const auto before = image();
  tStatus2 status;
  _manager->selfCalibrate(status);
  EXPECT_EQ(status.getCode(), -200545);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
  EXPECT_EQ(image(), before);
}

}  // namespace
