/*
 * Measures the board temperature by averaging a block of raw codes from the sensor channel, having
 * the scaler turn that mean into volts and applying the sensor's straight line. getTemperature
 * checks the record and then relies on meanRawCode for the acquisition, which sets up, starts,
 * reads and stops a calibration task on the cloned driver. A failure in any step gives 0.0 with
 * the reason in the status.
 */
#include "calibration/lm50CalibrationTemperature.h"

#include <cmath>
#include <new>

#include "calibration/aiCalibrationTaskManager.h"
#include "calibration/basePlexCalibrationManager.h"
#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tLM50CalibrationTemperature, "nHolvar100::tLM50CalibrationTemperature");

namespace {

constexpr char kSource[] = "tLM50CalibrationTemperature";
using nWenda100::tStatus2;

// The sensor's internal channel.
constexpr std::uint32_t kSensorKeyA = 257;
constexpr std::uint32_t kSensorKeyB = 266;
constexpr std::uint32_t kSampleCount = 1000;
// Converters of more bits deliver 32-bit codes.
constexpr std::uint32_t kWideResolution = 17;

// The record's limit as a physical value: the largest exponent that holds it.
tPhysicalValue volts(double value) noexcept {
  // Tries exponents 0 down to -9 until the scaled value is whole and fits 32 bits. For 0.1,
  // exponent 0 leaves 0.1 against 0, then exponent -1 gives 1, so the result is 1 x 10^-1 V.
  double scaled = value;
  for (std::int16_t exponent = 0; exponent > -10; --exponent, scaled *= 10.0) {
    const double whole = std::round(scaled);
    if (std::fabs(scaled - whole) < 1e-6 && std::fabs(whole) < 2147483647.0)
      return {static_cast<std::int32_t>(whole), exponent, nPhysicalUnits::kVolts};
  }
  // No exponent fitted, so the limit is rounded to whole volts.
  return {static_cast<std::int32_t>(std::round(value)), 0, nPhysicalUnits::kVolts};
}

template <class T>
double mean(const T* samples, std::uint32_t count) noexcept {
  // The count must not be 0. A double holds the sum exactly: 1000 codes of 32 bits stay below
  // 2.2e12.
  double sum = 0.0;
  for (std::uint32_t k = 0; k < count; ++k) sum += static_cast<double>(samples[k]);
  return sum / static_cast<double>(count);
}

}  // namespace

tLM50CalibrationTemperature::tLM50CalibrationTemperature(nPavo100::iDriver* driver, const tDeviceDescription* record,
                                                         std::uint64_t unused,
                                                         iCalibrationTemperatureDataScaler* scaler,
                                                         std::uint32_t simulated, tStatus2& status)
    : _record(record), _scaler(scaler), _simulated(simulated) {
  (void)unused;
  if (status.isFatal()) return;
  if (driver == nullptr) {
    raiseStatus(status, kNullPointer, kSource, __LINE__);
    return;
  }
  _device = driver->getDeviceGUID(status);
  const char* host = driver->getHostName(status);
  // A null host name becomes an empty one, as assigning a null pointer to a std::string is
  // undefined.
  _hostName = host != nullptr ? host : "";
  _driverProxy = driver->clone(status);
}

tLM50CalibrationTemperature::~tLM50CalibrationTemperature() {
  delete _taskManager;
  delete _driverProxy;
}

double tLM50CalibrationTemperature::getTemperature(tStatus2& status) {
  // A simulated device returns before its record is looked at, so it needs neither a calibration
  // record nor a scaler.
  if (status.isFatal() || _simulated != 0) return 0.0;
  const tCalibrationDescription* calibration = _record != nullptr ? _record->calibration : nullptr;
  if (calibration == nullptr || calibration->boardTemperatureFlag != 1) {
    raiseStatus(status, kCalibrationTemperatureNotSupported, kSource, __LINE__);
    return 0.0;
  }
  const double code = meanRawCode(status);
  if (status.isFatal()) return 0.0;
  if (_scaler == nullptr) {
    raiseStatus(status, kNullPointer, kSource, __LINE__);
    return 0.0;
  }
  // The scaler takes the mean code, fractions included. If it answers 0.75 V, the result is (0.75
  // - 0.5) x 100 = 25 degrees.
  const double volts = _scaler->scaleTemperature(code, status);
  if (status.isFatal()) return 0.0;
  // 0.5 V at 0 degrees, 10 mV a degree.
  return (volts - 0.5) * 100.0;
}

// Dereferences _record without a check, so the caller must have tested it, as getTemperature does.
double tLM50CalibrationTemperature::meanRawCode(tStatus2& status) {
  const tAIDescription* ai = _record->ai;
  const tAIConverterDescription* converter = ai != nullptr ? ai->converter : nullptr;
  if (converter == nullptr || converter->frontEnd == nullptr || converter->adc == nullptr) {
    raiseStatus(status, kNullPointer, kSource, __LINE__);
    return 0.0;
  }
  tAICalibrationTaskManager* manager = _taskManager;
  tAICalibrationTaskManager* made = nullptr;
  if (manager == nullptr) {
    made = new (std::nothrow) tAICalibrationTaskManager(_driverProxy, _record, status);
    if (made == nullptr) {
      raiseStatus(status, kOutOfMemory, kSource, __LINE__);
      return 0.0;
    }
    // Converters below 17 bits get 2-byte samples, others 4-byte ones. The width read back below
    // picks the buffer that the samples go into.
    made->setSampleWidth(converter->adc->attribute9025Word < kWideResolution ? 2 : 4, status);
    manager = made;
  }
  const tAIFrontEndDescription& frontEnd = *converter->frontEnd;
  const tPhysicalInterval range{volts(frontEnd.voltageMinimum), volts(frontEnd.voltageMaximum)};
  manager->configureAndStart(kSensorKeyA, kSensorKeyB, range, 1, converter->convertDivisor, kSampleCount, 0, 0, status);
  std::int16_t narrow[kSampleCount];
  std::int32_t wide[kSampleCount];
  tStatus2 own;
  const bool narrowSamples = manager->getSampleWidth(own) <= 2;
  tStatus2 reading;
  // After a failed start nothing is read and count stays 0, which also keeps mean from dividing by
  // zero.
  const std::uint32_t count =
      status.isFatal() ? 0 : manager->read(narrowSamples ? static_cast<void*>(narrow) : wide, reading);
  double result = 0.0;
  // A short read is reported as this object's own failure; others pass on.
  if (reading.isFatal() && reading.getCode() != kSampleCountShort) {
    mergeStatus(status, reading);
  } else if (status.isNotFatal() && count != kSampleCount) {
    raiseStatus(status, kCalibrationTemperatureNotSupported, kSource, __LINE__);
  } else {
    mergeStatus(status, reading);
  }
  if (count != 0) result = narrowSamples ? mean(narrow, count) : mean(wide, count);
  if (made != nullptr) {
    // The task is stopped before its manager is deleted, with a separate status so that an earlier
    // failure does not stand in the way.
    withOwnStatus(status, [&](tStatus2& stopping) { made->stop(stopping); });
    delete made;
  }
  return result;
}

}  // namespace nHolvar100
