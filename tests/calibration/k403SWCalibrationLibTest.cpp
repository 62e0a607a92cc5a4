/*
 * Drives the calibration library through fakes for the analog input, the PWM and the storage, and
 * checks what it measures, derives, keeps and writes. The fixture builds a private device record
 * and lets both runtime fakes write to a single log, so tests can check the order of calls across
 * them. A test sets the source function that answers the reads, runs one procedure, then looks at
 * the results, the log, the recorded sleeps and the storage writes. Measuring sets the PWM before
 * reading and must end with stop and pwm.close, on failure too. The last test needs no fixture: it
 * reads a reference word from a simulated EEPROM image.
 */
#include "calibration/k403SWCalibrationLib.h"
#include "fakeCalPWMRuntimeManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/clock.h"
#include "boskuControl/control.h"
#include "eeprom/qbayStatusCodes.h"
#include "fakeAIRuntimeManager.h"
#include "gantuControl/simulatedRuntime.h"
#include "qbayImageBuilder.h"
#include "recordingCalibrationStorage.h"
#include "runtime/core/statusCodes.h"
#include "simulatedDevice.h"

namespace nHolvar100 {

class tK403SWCalibrationLibTestAccess {
 public:
  // Puts coefficients into the library without the limit check and the storage writes of
  // storeRangeCoefficients. The index is the position in kK403Ranges. Offset comes before gain
  // here, the reverse of storeRangeCoefficients, and both are floats, so the compiler does not
  // notice a swap.
  static void setRangeCoefficients(tK403SWCalibrationLib& lib, std::uint32_t channel, std::uint32_t index, float offset,
                                   float gain) {
    lib._rangeOffsets[channel][index] = offset;
    lib._rangeGains[channel][index] = gain;
  }
};

namespace {

using holvaruTest::tRecordingCalibrationStorage;
using nWenda100::tStatus2;

using tFakePWM = tFakeCalPWMRuntimeManager;

const tPhysicalInterval kPlusMinus10V = kK403Ranges[0];
const tPhysicalInterval kPlusMinus5V = kK403Ranges[1];
const tPhysicalInterval kPlusMinus500mV = kK403Ranges[4];
// Two equal parts give a duty of 0.5.
const tPWMStep kMiddleStepForTest{250, 250};

// {maximum offset, -, minimum offset, maximum gain, -, minimum gain}
constexpr double kLimits10V[6] = {0.5, 0.0, -0.5, 1e-3, 0.0, 1e-5};
// Wider than the stored integers can hold, so a value can pass the limits and still be refused by
// the encoding.
constexpr double kWideLimits5V[6] = {10.0, 0.0, -10.0, 1.0, 0.0, -1.0};

// Identity tables: a corrected acquisition gives the raw mean.
std::vector<tSweepTable> identityTables(std::size_t channels) {
  tSweepTable table;
  // The span from -40000 to 40000 covers all signed 16-bit codes. The same table serves as
  // measured and ideal, so the correction maps a value to itself.
  for (std::uint32_t i = 0; i < kSweepPointCount; ++i) table[i] = -40000.0 + 80000.0 * i / 28.0;
  return std::vector<tSweepTable>(channels, table);
}

// A two-channel 16-bit module record with a range table for +-10 V and
// +-5 V and a layout of exponents -12 (gain) and -9 (offset).
class K403SWCalibrationLib : public ::testing::Test {
 protected:
  // Copies a device description and points the copies at each other, so tests can change a field
  // without touching the shared descriptions. The pointers must refer to the fixture's own members
  // before initialize sees the record.
  K403SWCalibrationLib() {
    // The clock records sleeps globally, so it is reset before and after each test to keep one
    // test's waits out of the next.
    boskuControl::resetClock();
    const tDeviceDescription& base = *kDeviceDescriptions[14];
    _adc = *base.ai->converter->adc;
    // This word is the resolution that getResolution reports, and converterCount below is the
    // channel count.
    _adc.attribute9025Word = 16;
    _converter = *base.ai->converter;
    _converter.adc = &_adc;
    _ai = *base.ai;
    _ai.converterCount = 2;
    _ai.converter = &_converter;
    _calibration = *base.calibration;
    _calibration.calRanges = &_ranges;
    _calibration.aiLayout = &_layout;
    _calibration.temperatureSignFlag = 0;
    _record = base;
    _record.ai = &_ai;
    _record.calibration = &_calibration;
    // Both fakes share one log, which makes the order of PWM and acquisition calls visible.
    _runtime.log = &_log;
    _pwm.log = &_log;
    tStatus2 status;
    _lib->initialize(&_storage, &_runtime, nullptr, &_pwm, &_record, 0, status);
    EXPECT_EQ(status.getCode(), 0);
    // The tests meet these two again: 444 appears in the configure entries, and 30000 times a
    // change of duty is the wait after a PWM step.
    _lib->acquisitionTiming = 444;
    _lib->settleFactor = 30000.0;
  }
  ~K403SWCalibrationLib() override { boskuControl::resetClock(); }

  // Turns the first report item into text: empty when the status has no description or no items,
  // "?" when the first item has another tag or no string. Further items are ignored.
  std::string reportText(const tStatus2& status) {
    const auto* description = status.getDescription();
    if (description == nullptr || description->getReportItems().empty()) return "";
    const auto& item = description->getReportItems()[0];
    if (item.tag != 0 || item.strings.empty()) return "?";
    return std::string(item.strings[0].begin(), item.strings[0].end());
  }

  tADCDescription _adc{};
  tAIConverterDescription _converter{};
  tAIDescription _ai{};
  // The pair of null pointers ends the list. The +-500 mV range is left out on purpose of the
  // limits test, which needs a range without an entry.
  nHoltrim100::tCalRangeEntry _entries[3] = {
      {&kK403Ranges[0], kLimits10V}, {&kK403Ranges[1], kWideLimits5V}, {nullptr, nullptr}};
  nHoltrim100::tCalRanges _ranges{_entries};
  tAICalibrationLayout _layout{0, -12, -9, 0, 0, 0, 0, 0, 0};
  tCalibrationDescription _calibration{};
  tDeviceDescription _record{};
  std::vector<std::string> _log;
  tFakeAIRuntimeManager _runtime;
  tFakePWM _pwm;
  tRecordingCalibrationStorage _storage;
  // Declared last so that it is destroyed first, while the fakes, the storage and the record it
  // was given still exist.
  std::unique_ptr<tK403SWCalibrationLib> _lib{new (std::nothrow) tK403SWCalibrationLib()};
};

TEST_F(K403SWCalibrationLib, InitializeKeepsTheConverterAndZeroedBlocks) {
  EXPECT_EQ(_lib->getResolution(), 16u);
  EXPECT_EQ(_lib->getChannelCount(), 2u);
  EXPECT_EQ(_lib->initialSettleFactor, 50u);
  for (std::uint32_t c = 0; c < 2; ++c) {
    for (std::uint32_t i = 0; i < 7; ++i) EXPECT_EQ(_lib->getRangeGain(c, i), 0.0f);
  }
  auto other = std::unique_ptr<tK403SWCalibrationLib>(new (std::nothrow) tK403SWCalibrationLib());
  tStatus2 status;
  // A null device record is refused with an error.
  other->initialize(&_storage, &_runtime, nullptr, &_pwm, nullptr, 0, status);
  EXPECT_EQ(status.getCode(), kNullPointer);
  for (const std::uint64_t allocation : {1u, 3u, 4u}) {
    // The count is taken before the object exists and compared after it is gone, so a block that a
    // half-finished initialize leaves behind shows up.
    const std::int64_t live = boskuControl::liveAllocations();
    {
      auto failing = std::unique_ptr<tK403SWCalibrationLib>(new (std::nothrow) tK403SWCalibrationLib());
      tStatus2 s;
      // Armed only after the object itself has been allocated, so the failure falls inside
      // initialize.
      boskuControl::failAllocationAt(allocation);
      failing->initialize(&_storage, &_runtime, nullptr, &_pwm, &_record, 0, s);
      boskuControl::failAllocationAt(0);
      EXPECT_EQ(s.getCode(), kOutOfMemory) << allocation;
    }
    EXPECT_EQ(boskuControl::liveAllocations(), live) << allocation;
  }
}

TEST_F(K403SWCalibrationLib, RangeIndexComparesAfterPrefixAlignment) {
  for (std::uint32_t i = 0; i < kK403RangeCount; ++i) {
    tStatus2 status;
    EXPECT_EQ(_lib->rangeIndex(&kK403Ranges[i], status), i);
    EXPECT_EQ(status.getCode(), 0);
  }
  // -0.5 V to 0.5 V, in microvolts.
  const tPhysicalInterval halfVolt{{-500000, -6, nPhysicalUnits::kVolts}, {500000, -6, nPhysicalUnits::kVolts}};
  tStatus2 status;
  EXPECT_EQ(_lib->rangeIndex(&halfVolt, status), 4u);
  EXPECT_EQ(status.getCode(), 0);
  // The three refusals differ: bounds that no range has, the bounds of +-10 V in another unit, and
  // a null pointer.
  const tPhysicalInterval threeVolts{{-3, 0, nPhysicalUnits::kVolts}, {3, 0, nPhysicalUnits::kVolts}};
  const tPhysicalInterval amps{{-10, 0, nPhysicalUnits::kAmps}, {10, 0, nPhysicalUnits::kAmps}};
  for (const tPhysicalInterval* unknown : {&threeVolts, &amps, static_cast<const tPhysicalInterval*>(nullptr)}) {
    tStatus2 refused;
    // The 0 returned on refusal is also the valid index of +-10 V, so a caller must look at the
    // status before using it.
    EXPECT_EQ(_lib->rangeIndex(unknown, refused), 0u);
    EXPECT_EQ(refused.getCode(), kCalibrationValueInvalid);
  }
}

TEST_F(K403SWCalibrationLib, StoresARangesGainAndOffsetAsItems) {
  tStatus2 status;
  // The gain is 10 / 32768. Stored as an integer in units of 1e-12 it is 305175781.25, cut to
  // 305175781; the offset in units of 1e-9 is 12300000. The library also keeps both as floats.
  _lib->storeRangeCoefficients(3.0517578125e-4, 0.0123, 1, kPlusMinus10V, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(_lib->getRangeGain(1, 0), 3.0517578125e-4f);
  EXPECT_EQ(_lib->getRangeOffset(1, 0), 0.0123f);
  ASSERT_EQ(_storage.writes.size(), 2u);
  EXPECT_EQ(_storage.writes[0].coefficient, 14684u);
  EXPECT_EQ(_storage.writes[0].lower, -10.0);
  EXPECT_EQ(_storage.writes[0].upper, 10.0);
  EXPECT_FALSE(_storage.writes[0].polynomial.has_value());
  // A difference of 1 is allowed because the division by the power of ten may round either way.
  EXPECT_NEAR(_storage.writes[0].value.getU32(), 305175781u, 1);
  EXPECT_EQ(_storage.writes[1].coefficient, 14685u);
  EXPECT_NEAR(_storage.writes[1].value.getI32(), 12300000, 1);
  // A negative offset truncates toward zero.
  _lib->storeRangeCoefficients(2e-4, -0.0000000019, 0, kPlusMinus10V, status);
  // The offset is the second of the two writes, so it is the last one recorded. It scales to -1.9,
  // which truncation makes -1 where rounding would give -2.
  EXPECT_EQ(_storage.writes.back().value.getI32(), -1);
}

// Limits are exclusive; no entry, or no table, refuses; a refused or
// unencodable value writes nothing.
TEST_F(K403SWCalibrationLib, RefusesValuesOutsideTheLimitsOrTheEncoding) {
  struct tCase {
    const char* name;
    double gain;
    double offset;
    const tPhysicalInterval& range;
    bool noTable;
    std::int32_t code;
    const char* report;
  };
  // The offset is checked first, so a missing entry or table is reported under the offset's name.
  // The last three cases pass the wide +-5 V limits and fail in the encoding: 3.0 becomes 3e9,
  // above 2147483647; 0.5 becomes 5e11, above 4294967295; and an unsigned item cannot hold -0.5.
  // They carry no report text.
  const tCase cases[] = {
      {"offset at the maximum", 2e-4, 0.5, kPlusMinus10V, false, kCalibrationLimitExceeded, "10V_offset"},
      {"offset at the minimum", 2e-4, -0.5, kPlusMinus10V, false, kCalibrationLimitExceeded, "10V_offset"},
      {"gain at the minimum", 1e-5, 0.0, kPlusMinus10V, false, kCalibrationLimitExceeded, "10V_gain"},
      {"gain above the maximum", 2e-3, 0.0, kPlusMinus10V, false, kCalibrationLimitExceeded, "10V_gain"},
      {"no entry", 2e-4, 0.0, kPlusMinus500mV, false, kCalibrationLimitExceeded, "500mV_offset"},
      {"no table", 2e-4, 0.0, kPlusMinus10V, true, kCalibrationLimitExceeded, "10V_offset"},
      {"offset past i32", 2e-4, 3.0, kPlusMinus5V, false, kInvalidArgument, ""},
      {"gain past u32", 0.5, 0.0, kPlusMinus5V, false, kInvalidArgument, ""},
      {"negative gain", -0.5, 0.0, kPlusMinus5V, false, kInvalidArgument, ""},
  };
  for (const tCase& c : cases) {
    // The limits are looked up at the time of the call, so changing the record works without
    // another initialize.
    _calibration.calRanges = c.noTable ? nullptr : &_ranges;
    _storage.writes.clear();
    tStatus2 status;
    _lib->storeRangeCoefficients(c.gain, c.offset, 0, c.range, status);
    EXPECT_EQ(status.getCode(), c.code) << c.name;
    EXPECT_EQ(reportText(status), c.report) << c.name;
    EXPECT_TRUE(_storage.writes.empty()) << c.name;
  }
  tStatus2 beyond;
  // The module has two channels, so channel 2 is one past the last.
  _lib->storeRangeCoefficients(2e-4, 0.0, 2, kPlusMinus10V, beyond);
  EXPECT_EQ(beyond.getCode(), kInvalidArgument);
}

// Reference m1 = 2000, ground 0 on (257, 274), m3 = 1500, m4 = 500.
std::int32_t referenceSource(std::uint32_t keyA, std::uint32_t, std::uint32_t, std::uint32_t) {
  switch (keyA) {
    case nK403Keys::kReferenceHigh:
      return 2000;
    case nK403Keys::kReferenceA:
      return 1500;
    case nK403Keys::kReferenceB:
      return 500;
    default:
      return 0;
  }
}

TEST_F(K403SWCalibrationLib, MeasuresTheReferenceInItsFrame) {
  _runtime.source = referenceSource;
  const auto tables = identityTables(1);
  const std::uint32_t counts[4] = {100, 200, 300, 400};
  tStatus2 status;
  const double reference = _lib->measureReferenceValue(2.5, counts, tables, tables, status);
  EXPECT_EQ(status.getCode(), 0);
  // The result is the nominal value times the high reading over the difference of the other two:
  // 2.5 * (2000 - 0) / (1500 - 500) = 5.0. The identity tables keep the correction from changing
  // any reading.
  EXPECT_NEAR(reference, 2.5 * 2000.0 / 1000.0, 1e-6);
  // The frame opens the PWM and sets the middle step before the first acquisition and closes it
  // after the last. The four counts go with the four inputs in order, and the third and fourth
  // inputs are each configured and read twice.
  const std::vector<std::string> expected = {"slot3",
                                             "pwm.open",
                                             "pwm.set 250 250",
                                             "configure 263 274 5 444 100 { 0 } 0",
                                             "read",
                                             "configure 257 274 5 444 200 { 0 } 0",
                                             "read",
                                             "configure 0 274 5 444 300 { 0 } 0",
                                             "read",
                                             "configure 0 274 5 444 300 { 0 } 0",
                                             "read",
                                             "configure 8 274 5 444 400 { 0 } 0",
                                             "read",
                                             "configure 8 274 5 444 400 { 0 } 0",
                                             "read",
                                             "stop",
                                             "pwm.close"};
  EXPECT_EQ(_log, expected);
  // There is one wait, after the single PWM step; the acquisitions that follow do not settle
  // again.
  EXPECT_EQ(boskuControl::sleeps(), (std::vector<std::uint64_t>{50000}));
  EXPECT_EQ(_lib->getPreviousDuty(), 0.5);
}

TEST_F(K403SWCalibrationLib, EqualReferenceReadingsAndFailedReadsStillEndTheFrame) {
  // Equal readings make the divisor m3 - m4 zero, which must end in an error status and a result
  // of 0.0, not an infinity.
  _runtime.source = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 7; };
  const auto tables = identityTables(1);
  const std::uint32_t counts[4] = {10, 10, 10, 10};
  tStatus2 status;
  EXPECT_EQ(_lib->measureReferenceValue(2.5, counts, tables, tables, status), 0.0);
  EXPECT_EQ(status.getCode(), kCalibrationValueInvalid);
  // The error arises after the acquisitions, yet the PWM is still closed.
  EXPECT_EQ(_log.back(), "pwm.close");

  _log.clear();
  _runtime.readFailure = kSampleCountShort;
  tStatus2 shortRead;
  EXPECT_EQ(_lib->measureReferenceValue(2.5, counts, tables, tables, shortRead), 0.0);
  EXPECT_EQ(shortRead.getCode(), kSampleCountShort);
  // The first failed read ends the measuring, so no second configure follows, but stop and
  // pwm.close still run.
  EXPECT_EQ(_log, (std::vector<std::string>{"slot3", "pwm.open", "pwm.set 250 250",
                                            "configure 263 274 5 444 10 { 0 } 0", "read", "stop", "pwm.close"}));
}

// The PWM output as the converter codes it: linear in the duty.
std::int32_t pwmCode(const tFakePWM& pwm, std::uint32_t channel) {
  // Duty 0 gives -25000, 0.5 gives 0 and 1 gives 25000, plus 100 per channel to tell the channels
  // apart. Rounding to a whole code explains the tolerance of 0.5 in the sweep test.
  return static_cast<std::int32_t>(std::lround(-25000.0 + 50000.0 * pwm.duty() + 100.0 * channel));
}

TEST_F(K403SWCalibrationLib, SweepMeasuresEveryStepFitsAndStoresTheLastChannelsTerms) {
  // The source reads the duty when a sample is taken, so a read made before the PWM step would
  // record the previous point. The checks inside it hold the sweep to one pair of inputs.
  _runtime.source = [this](std::uint32_t keyA, std::uint32_t keyB, std::uint32_t channel, std::uint32_t) {
    EXPECT_EQ(keyA, nK403Keys::kPWMOutput);
    EXPECT_EQ(keyB, nK403Keys::kGround);
    return pwmCode(_pwm, channel);
  };
  std::vector<tSweepTable> measured(2);
  std::vector<tSweepTable> ideal(2);
  std::vector<tCubicFit> fits(2);
  const std::uint32_t channels[] = {0, 1};
  tStatus2 status;
  _lib->runCalibrationSweep(kK403ReferenceCodes, measured, ideal, 29, 3, channels, fits, &kPlusMinus10V, 1, 0, 0,
                            status);
  ASSERT_EQ(status.getCode(), 0);
  for (std::uint32_t i = 0; i < kSweepPointCount; ++i) {
    const double duty = kK403ReferenceCodes[i].duty();
    EXPECT_NEAR(measured[1][i], -25000.0 + 50000.0 * duty + 100.0, 0.5) << i;
    // The simulated output is linear in the duty, so the ideal values fall on the measured ones.
    // The fit from measured to ideal is then close to the identity: slope 1 and constant 0.
    EXPECT_NEAR(ideal[1][i], -25000.0 + 50000.0 * duty + 100.0, 0.5) << i;
  }
  EXPECT_NEAR(fits[0][1], 1.0, 1e-4);
  EXPECT_NEAR(fits[1][0], 0.0, 0.5);
  // Two channels with four terms each. Channel 1 is written second, so its terms start at index 4,
  // constant term first.
  ASSERT_EQ(_storage.writes.size(), 8u);
  const std::uint32_t items[] = {14685, 14684, 14683, 14682};
  for (std::size_t k = 0; k < 4; ++k) {
    const auto& write = _storage.writes[4 + k];
    // The sweep's terms belong to a polynomial, unlike the plain gain and offset written by
    // storeRangeCoefficients.
    EXPECT_EQ(write.polynomial, 14681u);
    EXPECT_EQ(write.coefficient, items[k]);
    float stored = 0.0f;
    tStatus2 s;
    write.value.get(stored, s);
    // The item holds the term as a float, so the double from the fit is narrowed before comparing.
    EXPECT_EQ(stored, static_cast<float>(fits[1][k])) << k;
  }
  // Each step is sampled a + b times, the first settled in full.
  EXPECT_EQ(_log[2], "pwm.set 38 1075");
  EXPECT_EQ(_log[3], "configure 274 257 10 444 1113 { 0 1 } 0");
  const auto waits = boskuControl::sleeps();
  ASSERT_EQ(waits.size(), 29u);
  EXPECT_EQ(waits[0], 30000u);
  const double d0 = kK403ReferenceCodes[0].duty();
  const double d1 = kK403ReferenceCodes[1].duty();
  // Later waits are proportional to the change of duty and cut to a whole number: a change of 0.1
  // would wait 3000.
  EXPECT_EQ(waits[1], static_cast<std::uint64_t>(std::fabs(d0 - d1) * 30000.0));
  EXPECT_EQ(_log.back(), "pwm.close");

  // A second sweep waits for the change from wherever the last step left it.
  boskuControl::resetClock();
  _lib->runCalibrationSweep(kK403ReferenceCodes, measured, ideal, 29, 3, channels, fits, &kPlusMinus10V, 1, 1, 64,
                            status);
  EXPECT_EQ(boskuControl::sleeps()[0],
            static_cast<std::uint64_t>(std::fabs(kK403ReferenceCodes[28].duty() - d0) * 30000.0));
}

TEST_F(K403SWCalibrationLib, ASweepThatCannotBeFitStoresNothing) {
  // Readings of 0 everywhere give a singular fit. fitCubicLeastSquares leaves the status at 0 in
  // that case, so the sweep has to find the non-finite coefficients itself, before anything
  // reaches the storage.
  _runtime.source = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 0; };
  std::vector<tSweepTable> measured(1);
  std::vector<tSweepTable> ideal(1);
  std::vector<tCubicFit> fits(1);
  const std::uint32_t channels[] = {0};
  tStatus2 status;
  _lib->runCalibrationSweep(kK403ReferenceCodes, measured, ideal, 29, 3, channels, fits, &kPlusMinus10V, 1, 1, 16,
                            status);
  EXPECT_EQ(status.getCode(), kCalibrationValueInvalid);
  EXPECT_TRUE(_storage.writes.empty());
}

// N x C past the sample buffers is refused before anything is configured.
TEST_F(K403SWCalibrationLib, AnAcquisitionPastTheSampleBuffersIsRefused) {
  std::vector<tSweepTable> measured(2);
  std::vector<tSweepTable> ideal(2);
  std::vector<tCubicFit> fits(2);
  const std::uint32_t channels[] = {0, 1};
  tStatus2 status;
  _lib->runCalibrationSweep(kK403ReferenceCodes, measured, ideal, 29, 3, channels, fits, &kPlusMinus10V, 1, 1, 50001,
                            status);
  EXPECT_EQ(status.getCode(), kCalibrationValueInvalid);
  // Two channels of 50001 samples need 100002 places. The size is checked when the first
  // acquisition is due, after the first PWM step has been set, so the frame still has to be
  // closed.
  EXPECT_EQ(_log, (std::vector<std::string>{"slot3", "pwm.open", "pwm.set 38 1075", "stop", "pwm.close"}));
}

TEST_F(K403SWCalibrationLib, RangeProceduresDeriveGainAndOffset) {
  // +-5 V at the reference: m1 2000, m2 0, ground on (257, 257) 40.
  _runtime.source = [](std::uint32_t keyA, std::uint32_t keyB, std::uint32_t, std::uint32_t) {
    if (keyA == nK403Keys::kReferenceHigh) return 2000;
    return keyB == nK403Keys::kGround ? 40 : 0;
  };
  const auto tables = identityTables(2);
  const std::uint32_t channels[] = {0, 1};
  std::vector<tOffsetGain> out(2);
  const std::uint32_t counts[3] = {16, 16, 16};
  tStatus2 status;
  // No range is passed in: the results are kept and stored under +-5 V, index 1. The gain is 5 /
  // (2000 - 0) = 0.0025, and the offset takes out the ground reading: -40 * 0.0025 = -0.1.
  _lib->calibrateRangeAtReference(5.0, counts, channels, tables, tables, out, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_NEAR(out[1].gain, 5.0 / 2000.0, 1e-9);
  EXPECT_NEAR(out[1].offset, -40.0 * 5.0 / 2000.0, 1e-9);
  EXPECT_EQ(_lib->getRangeGain(1, 1), static_cast<float>(5.0 / 2000.0));
  // A gain and an offset for each of the two channels.
  EXPECT_EQ(_storage.writes.size(), 4u);

  // The PWM swing and a range from it, with the duty steps of the middle.
  _runtime.source = [this](std::uint32_t keyA, std::uint32_t, std::uint32_t channel, std::uint32_t) {
    // The ground now reads 10 and the PWM input follows the duty, so the offset derived below
    // differs from the one above and cannot be a leftover.
    return keyA == nK403Keys::kGround ? 10 : pwmCode(_pwm, channel);
  };
  const tPWMStep high{600, 400};
  const tPWMStep low{400, 600};
  std::vector<double> swing(2);
  const std::uint32_t two[2] = {16, 16};
  _lib->measurePWMSwing(274, kPlusMinus5V, out, high, low, two, channels, tables, tables, kPlusMinus10V, swing, status);
  ASSERT_EQ(status.getCode(), 0);
  // The steps differ by 0.2 in duty, which is 10000 codes or 25 at a gain of 0.0025. Divided by
  // that 0.2 it is the swing over the full duty range, 125. The 100 codes added per channel cancel
  // in the difference.
  EXPECT_NEAR(swing[0], 50000.0 * out[0].gain, 1e-4);
  std::vector<tOffsetGain> derived(2);
  _lib->calibrateRangeFromPWM(swing, 274, kPlusMinus5V, high, kMiddleStepForTest, low, counts, channels, tables, tables,
                              derived, status);
  ASSERT_EQ(status.getCode(), 0);
  // The way back must agree with the gain that went in: a swing of 125 over 50000 codes is 0.0025
  // again, and the ground reading of 10 makes the offset -0.025.
  EXPECT_NEAR(derived[0].gain, out[0].gain, 1e-9);
  EXPECT_NEAR(derived[0].offset, -10.0 * out[0].gain, 1e-9);
}

TEST_F(K403SWCalibrationLib, BoardTemperatureFromThePlusMinus10VCoefficients) {
  _runtime.source = [](std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t) { return 7500; };
  // Sets channel 0 at index 0, the +-10 V range, directly. Fresh from initialize the gain is 0, so
  // a reading would have no effect on the temperature.
  tK403SWCalibrationLibTestAccess::setRangeCoefficients(*_lib, 0, 0, 0.0f, 1e-4f);
  tStatus2 status;
  // 7500 codes at 1e-4 are 0.75, which reads as 25 degrees. With the sign flag set, -0.75 gives
  // -125; both lie on 100 * x - 50.
  EXPECT_NEAR(_lib->readBoardTemperature(status), 25.0f, 1e-3);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(_log, (std::vector<std::string>{"configure 257 266 10 444 1000 { 0 } 0", "read"}));
  _calibration.temperatureSignFlag = 1;
  // The flag takes effect on the next call, as the limits table does, without another initialize.
  EXPECT_NEAR(_lib->readBoardTemperature(status), -125.0f, 1e-3);
}

// The reference word of the selected (self) area of an opened module
// storage, read from its cache after its section was checked.
TEST(K403ReferenceWord, IsReadBigEndianFromTheCheckedCache) {
  for (const bool corrupt : {false, true}) {
    gantuControl::resetSimulatedRuntime();
    nHolvaruTest::tQBayImageBuilder builder;
    // Read big-endian these bytes are 0xC0000001; in the other byte order they would give
    // 0x010000C0, so the test tells the two apart.
    builder.putBytes(builder.layout.reference(1), {0xC0, 0x00, 0x00, 0x01});
    // The change hits the date and not the reference word, so the section's checksum fails while
    // the word itself stays readable.
    if (corrupt) builder.corruptions.push_back({builder.layout.date(1), 0x01});
    holvaruTest::tSimulatedDevice device(0x7368, builder.size);
    // The image must be in place before openRuntime, which reads and checks it.
    gantuControl::simulatedEEPROM().image = builder.image();
    tQBayCartridgeEEPROMRuntimeManager storage;
    auto lib = std::unique_ptr<tK403SWCalibrationLib>(new (std::nothrow) tK403SWCalibrationLib());
    tStatus2 status;
    std::uint32_t word = 7;
    // The storage has no driver yet and is not open: the call reports a null pointer and leaves
    // the preset 7 in place.
    lib->readReferenceWord(storage, word, status);
    EXPECT_EQ(status.getCode(), kNullPointer);
    EXPECT_EQ(word, 7u);
    tStatus2 opened;
    storage.attach(device.driver.get(), opened);
    storage.openRuntime(opened);
    ASSERT_EQ(opened.getCode(), corrupt ? kSelfAreaChecksumWarning : 0);
    tStatus2 read;
    lib->readReferenceWord(storage, word, read);
    // The checksum warning from opening is reported again with the read, but it does not withhold
    // the word. A caller that must not use doubtful data has to check the status as well as the
    // value.
    EXPECT_EQ(read.getCode(), corrupt ? kSelfAreaChecksumWarning : 0);
    EXPECT_EQ(word, 0xC0000001u);
    tStatus2 closing;
    storage.closeRuntime(closing);
  }
  // The simulated runtime is global, so the image is cleared for whichever test runs next.
  gantuControl::resetSimulatedRuntime();
}

}  // namespace

}  // namespace nHolvar100
