/*
 * Tests the K403 board calibrator first in small pieces, then in whole calibration runs on fakes.
 * In a run the calibrator sets the PWM fake, the runtime fake turns the duty it finds there into
 * ADC codes, and the terms computed from them go to the library and to a storage that records each
 * write. Both fakes write to one log, so the order of PWM settings and acquisitions can be checked
 * across them.
 */
#include "calibration/k403BoardCalibrator.h"
#include "fakeCalPWMRuntimeManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/clock.h"
#include "fakeAIRuntimeManager.h"
#include "nTrell100/class.h"
#include "recordingCalibrationStorage.h"
#include "runtime/core/broker.h"
#include "runtime/core/statusCodes.h"

namespace nHolvar100 {

namespace {

using holvaruTest::tRecordingCalibrationStorage;
using nWenda100::tStatus2;

using tLoggingPWM = tFakeCalPWMRuntimeManager;

// packed puts a in the low 16 bits and b in the high 16 bits, the form the PWM runtime manager
// takes as its value.
TEST(K403ReferenceCodes, AreTwentyNinePairsOfOnePeriod) {
  for (const tPWMStep& step : kK403ReferenceCodes) EXPECT_EQ(step.a + step.b, 1113);
  EXPECT_EQ(kK403ReferenceCodes[10].a, 378);
  EXPECT_EQ(kK403ReferenceCodes[10].b, 735);
  EXPECT_EQ(kK403ReferenceCodes[0].packed(), 38u | (1075u << 16));
}

// The word is a signed 32-bit fraction of 40 volts: 0x40000000 is a quarter of 2^32 and gives 10,
// 0xC0000000 is -2^30 and gives -10, and 0x80000000 is -2^31 and gives -20.
TEST(K403BoardCalibrator, TheReferenceWordIsSignedFortyVoltsFullScale) {
  EXPECT_EQ(tK403BoardCalibrator::referenceFromWord(0x40000000u), 10.0f);
  EXPECT_EQ(tK403BoardCalibrator::referenceFromWord(0xC0000000u), -10.0f);
  EXPECT_EQ(tK403BoardCalibrator::referenceFromWord(0x80000000u), -20.0f);
}

TEST(K403BoardCalibrator, WithoutALibraryNothingRuns) {
  tK403BoardCalibrator calibrator;
  tStatus2 status;
  EXPECT_EQ(calibrator.getReferenceValue(status), 0.0f);
  calibrator.selfCalibrate(status);
  EXPECT_EQ(status.getCode(), kCalibrationValueInvalid);
  tStatus2 init;
  // A null library is refused by initialize with the same code that a run without one gives.
  calibrator.initialize(nullptr, nullptr, nullptr, nullptr, kDeviceDescriptions[14], 0, init);
  EXPECT_EQ(init.getCode(), kCalibrationValueInvalid);
}

TEST(K403BoardCalibrator, IsMadeByNameAndItsInterfaceIsAbstract) {
  std::int32_t status = 0;
  auto* calibrator = createByName<iZCalBoardCalibrator>("nHolvar100::tK403BoardCalibrator", status);
  ASSERT_NE(calibrator, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_NE(nTrell100::cast<tK403BoardCalibrator>(calibrator->___VlkGetTObject()), nullptr);
  calibrator->getClass()->deleteInstance(calibrator->___VlkGetTObject(), status);
  // The broker knows the interface's name but cannot make an object of it, so it returns null with
  // a status of its own.
  EXPECT_EQ(createByName<iZCalBoardCalibrator>("nHolvar100::iZCalBoardCalibrator", status), nullptr);
  EXPECT_EQ(status, kAbstractClass);
}

// {maximum offset, -, minimum offset, maximum gain, -, minimum gain}
constexpr double kWide[6] = {10.0, 0.0, -10.0, 1.0, 0.0, 0.0};

// A two-channel 16-bit record, every range with wide limits; the model
// codes the PWM output as duty x 20000 and the reference inputs as fixed
// codes.
class K403BoardCalibratorRun : public ::testing::Test {
 protected:
  // Copies the chain from the record down to the ADC and links each copy to the next, so that the
  // changes stay out of the shared table entry.
  K403BoardCalibratorRun() {
    boskuControl::resetClock();
    const tDeviceDescription& base = *kDeviceDescriptions[14];
    _adc = *base.ai->converter->adc;
    _adc.attribute9025Word = 16;
    _converter = *base.ai->converter;
    _converter.adc = &_adc;
    _ai = *base.ai;
    _ai.converterCount = 2;
    _ai.converter = &_converter;
    for (std::uint32_t i = 0; i < kK403RangeCount; ++i) _entries[i] = {&kK403Ranges[i], kWide};
    // The null entry ends the list; the array has one element more than there are ranges to hold
    // it.
    _entries[kK403RangeCount] = {nullptr, nullptr};
    _calibration = *base.calibration;
    _calibration.calRanges = &_ranges;
    _calibration.aiLayout = &_layout;
    _record = base;
    _record.ai = &_ai;
    _record.calibration = &_calibration;
    _runtime.log = &_log;
    _pwm.log = &_log;
    // Stands in for the hardware: the PWM inputs follow the duty set last, and the other inputs
    // are constant. The codes 15000 and 5000 lie 10000 apart, which the expected reference value
    // builds on.
    _runtime.source = [this](std::uint32_t keyA, std::uint32_t keyB, std::uint32_t, std::uint32_t) -> std::int32_t {
      switch (keyA) {
        case 274:
        case 273:
          return static_cast<std::int32_t>(std::lround(_pwm.duty() * 20000.0));
        case 263:
          return 12000;
        case 0:
          return 15000;
        case 8:
          return 5000;
        default:
          return keyB == 257 ? 10 : 0;
      }
    };
    tStatus2 status;
    _calibrator.initialize(&_storage, &_runtime, &_pwm, _library.get(), &_record, 0, status);
    EXPECT_EQ(status.getCode(), 0);
  }
  ~K403BoardCalibratorRun() override { boskuControl::resetClock(); }

  // Keeps only the PWM settings logged from the given index on and cuts off the eight characters
  // of "pwm.set ", which leaves pairs such as "250 250".
  std::vector<std::string> pwmSets(std::size_t from) const {
    std::vector<std::string> sets;
    for (std::size_t i = from; i < _log.size(); ++i) {
      if (_log[i].rfind("pwm.set", 0) == 0) sets.push_back(_log[i].substr(8));
    }
    return sets;
  }

  tADCDescription _adc{};
  tAIConverterDescription _converter{};
  tAIDescription _ai{};
  nHoltrim100::tCalRangeEntry _entries[kK403RangeCount + 1]{};
  nHoltrim100::tCalRanges _ranges{_entries};
  tAICalibrationLayout _layout{0, -12, -9, 0, 0, 0, 0, 0, 0};
  tCalibrationDescription _calibration{};
  tDeviceDescription _record{};
  // Declared before the fakes that point to it. The calibrator comes last, so it is destroyed
  // before the objects it was given.
  std::vector<std::string> _log;
  tFakeAIRuntimeManager _runtime;
  tLoggingPWM _pwm;
  tRecordingCalibrationStorage _storage;
  std::unique_ptr<tK403SWCalibrationLib> _library{new (std::nothrow) tK403SWCalibrationLib()};
  tK403BoardCalibrator _calibrator;
};

TEST_F(K403BoardCalibratorRun, CalibratingAtAReferenceRunsEveryStepInOrder) {
  tStatus2 status;
  _calibrator.calibrateAtReference(5.0, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(_library->acquisitionTiming, 444u);
  EXPECT_EQ(_library->calibratorWord, 12800000u);
  EXPECT_EQ(_library->settleFactor, 30000.0);
  // A reference of 5 V spans 15000 - 5000 = 10000 codes, so the 12000 codes of the other input
  // come out as 6 V.
  EXPECT_NEAR(_calibrator.getReferenceValue(status), 5.0f * 12000.0f / 10000.0f, 1e-3);
  // The sweep samples 1000 a step.
  EXPECT_EQ(_log[3], "configure 274 257 10 444 1000 { 0 1 } 0");
  const auto sets = pwmSets(0);
  // The first 29 settings are the sweep over kK403ReferenceCodes. What follows are the pairs of
  // the range steps, closed by the "0 0" that turns the output off.
  const std::vector<std::string> afterSweep(sets.begin() + 29, sets.end());
  EXPECT_EQ(afterSweep, (std::vector<std::string>{"250 250", "250 250", "344 148", "148 344", "442 50", "50 442",
                                                  "250 250", "124 54", "54 124", "96 82", "82 96", "89 89", "250 34",
                                                  "34 250", "165 119", "119 165", "153 152", "0 0"}));
  // Shutdown: the reference off and settled, the task and the runtime let go.
  EXPECT_EQ(std::vector<std::string>(_log.end() - 3, _log.end()),
            (std::vector<std::string>{"pwm.set 0 0", "stop", "pwm.close"}));
  EXPECT_EQ(boskuControl::sleeps().back(), 50000u);
  // The sweep's terms (both channels), then +-5 V, +-10 V, +-1 V and +-200 mV.
  ASSERT_EQ(_storage.writes.size(), 8u + 4u * 4u);
  const double uppers[] = {5.0, 10.0, 1.0, 0.2};
  for (std::size_t r = 0; r < 4; ++r) {
    for (std::size_t k = 0; k < 4; ++k) {
      // Eight writes belong to the sweep, then four to each range. For r = 1 and k = 2 the index
      // is 8 + 4 + 2 = 14, a write of the 10 V range.
      const auto& write = _storage.writes[8 + 4 * r + k];
      ASSERT_TRUE(write.upper.has_value());
      EXPECT_NEAR(*write.upper, uppers[r], 1e-12) << r << " " << k;
    }
  }
  // 6 V over 12000 codes is 0.0005 V per code, on either channel.
  EXPECT_NEAR(_library->getRangeGain(0, 1), 6.0 / 12000.0, 1e-7);
  EXPECT_NEAR(_library->getRangeGain(1, 0), 6.0 / 12000.0, 1e-6);
}

TEST_F(K403BoardCalibratorRun, AFailingStepStopsTheLaterStepsAndSkipsTheShutdown) {
  // No gain of the +-10 V range passes: the second range step fails its store.
  static constexpr double kNoGain[6] = {10.0, 0.0, -10.0, 1e-9, 0.0, 0.0};
  // Replaced after initialize, so this works only because the calibrator reads the limits during
  // the run. The gain would be about 5e-4, far above the allowed 1e-9.
  _entries[0] = {&kK403Ranges[0], kNoGain};
  tStatus2 status;
  _calibrator.calibrateAtReference(5.0, status);
  EXPECT_EQ(status.getCode(), kCalibrationLimitExceeded);
  const auto sets = pwmSets(0);
  ASSERT_GE(sets.size(), 29u);
  // The settings end with the pairs of the second range step; those of the later ranges do not
  // appear.
  EXPECT_EQ(std::vector<std::string>(sets.begin() + 29, sets.end()),
            (std::vector<std::string>{"250 250", "250 250", "344 148", "148 344", "442 50", "50 442", "250 250"}));
  // Only the failing procedure's own frame let the task and the reference go.
  EXPECT_EQ(std::vector<std::string>(_log.end() - 2, _log.end()), (std::vector<std::string>{"stop", "pwm.close"}));
  EXPECT_EQ(std::count(_log.begin(), _log.end(), "pwm.set 0 0"), 0);
}

TEST_F(K403BoardCalibratorRun, SelfCalibrationReadsTheWordFromTheModuleStorage) {
  tStatus2 status;
  _calibrator.selfCalibrate(status);
  // A recording storage is no module storage: the run stops after the sweep.
  EXPECT_EQ(status.getCode(), kNullPointer);
  // Self-calibration takes 1113 samples a step in the sweep, where calibrateAtReference takes
  // 1000.
  EXPECT_EQ(_log[3], "configure 274 257 10 444 1113 { 0 1 } 0");
  EXPECT_EQ(pwmSets(0).size(), 29u);
  // The reference word was never read, so the reference value is still zero.
  EXPECT_EQ(_calibrator.getReferenceValue(status), 0.0f);
}

TEST_F(K403BoardCalibratorRun, BoardTemperatureThroughTheLibrary) {
  tStatus2 status;
  // The returned temperature is not checked, only the status and the acquisition the library asked
  // for.
  _calibrator.getTemperature(status);
  EXPECT_EQ(status.getCode(), 0);
  // Before any run the library has no acquisition timing yet.
  EXPECT_EQ(_log.front(), "configure 257 266 10 0 1000 { 0 } 0");
}

}  // namespace

}  // namespace nHolvar100
