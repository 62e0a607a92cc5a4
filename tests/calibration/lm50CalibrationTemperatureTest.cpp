/*
 * Measures a simulated board temperature sensor and checks the voltage-to-degrees conversion, the
 * task calls made on the way, and the outcome when no measurement is possible. The fixture builds
 * a private device record whose front end names the sensor's channel. measure() makes a new sensor
 * object on that record, which reads 1000 codes through the simulated task API and passes their
 * mean to the fixture's scaler for a voltage. The tests then look at the returned degrees, the
 * status, the codes the scaler saw and the task journal, which the fixture empties before and
 * after a test.
 */
#include "calibration/lm50CalibrationTemperature.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "calibration/basePlexCalibrationManager.h"
#include "gantuControl/deviceNames.h"
#include "halmuControl/task.h"
#include "runtime/core/statusCodes.h"
#include "simulatedDevice.h"

namespace nHolvar100 {

namespace {

using halmuControl::taskJournal;
using nWenda100::tStatus2;

// The front end gets only a pointer to this array and no count, so the entry with the null name
// marks its end.
const tAIInternalChannel kInternal[] = {{u"_boardTempSensor", 257, 266}, {nullptr, 0, 0}};

// Answers a fixed voltage and keeps the code it was given.
struct tFixedScaler final : iCalibrationTemperatureDataScaler {
  // A fatal status returns before the code is kept, so given lists only the calls that arrived
  // with a usable status.
  double scaleTemperature(double raw, tStatus2& status) override {
    if (status.isFatal()) return 0.0;
    given.push_back(raw);
    return volts;
  }
  double volts = 0.75;
  std::vector<double> given;
};

// Matches a whole journal entry, so an expected text must include the task number and all values.
bool logged(const std::string& entry) {
  return std::find(taskJournal().begin(), taskJournal().end(), entry) != taskJournal().end();
}

// A record with an LM50 on the board, whose front end names the sensor's
// channel, on a simulated device named "Dev1".
class LM50CalibrationTemperature : public ::testing::Test {
 protected:
  // The table's descriptions are constant and shared, so each level that changes is copied and the
  // copies are linked to each other from the inside out. A test can then alter _adc or
  // _calibration, and the next measurement sees it through _record.
  LM50CalibrationTemperature() : _device(0x7368) {
    halmuControl::resetTasks();
    gantuControl::setDeviceName(gantuControl::tDriverScript{}.deviceGUID, u"Dev1");
    const tDeviceDescription& base = *kDeviceDescriptions[14];
    _frontEnd = *base.ai->converter->frontEnd;
    _frontEnd.internalChannels = kInternal;
    _adc = *base.ai->converter->adc;
    _adc.attribute9025Word = 16;
    _converter = *base.ai->converter;
    _converter.frontEnd = &_frontEnd;
    _converter.adc = &_adc;
    _ai = *base.ai;
    _ai.converterCount = 1;
    _ai.converter = &_converter;
    // The table entry may have no calibration description; an empty one then stands in, so that
    // the flag below always has a place.
    _calibration = base.calibration != nullptr ? *base.calibration : tCalibrationDescription{};
    _calibration.boardTemperatureFlag = 1;
    _record = base;
    _record.ai = &_ai;
    _record.calibration = &_calibration;
    // Codes alternate 100 and 300: a mean of 200.
    halmuControl::setSampleSource([](const halmuControl::tSampleQuery& q) { return q.index % 2 == 0 ? 100.0 : 300.0; });
  }
  ~LM50CalibrationTemperature() override {
    halmuControl::setSampleSource({});
    gantuControl::clearDeviceNames();
    halmuControl::resetTasks();
  }

  // Construction reports into its own status, so the caller's status shows only what
  // getTemperature did.
  double measure(tStatus2& status, std::uint32_t simulated = 0) {
    tStatus2 made;
    tLM50CalibrationTemperature sensor(_device.driver.get(), &_record, 0, &_scaler, simulated, made);
    EXPECT_EQ(made.getCode(), 0);
    return sensor.getTemperature(status);
  }

  holvaruTest::tSimulatedDevice _device;
  tADCDescription _adc{};
  tAIFrontEndDescription _frontEnd{};
  tAIConverterDescription _converter{};
  tAIDescription _ai{};
  tCalibrationDescription _calibration{};
  tDeviceDescription _record{};
  tFixedScaler _scaler;
};

// The degrees are (volts - 0.5) x 100: 0.75 V gives 25, 0.5 V gives 0 and 0.4 V gives -10.
TEST_F(LM50CalibrationTemperature, TheSensorsTransferFunction) {
  const struct {
    double volts;
    double degrees;
  } cases[] = {{0.75, 25.0}, {0.5, 0.0}, {0.4, -10.0}};
  for (const auto& c : cases) {
    _scaler.volts = c.volts;
    tStatus2 status;
    EXPECT_NEAR(measure(status), c.degrees, 1e-12) << c.volts;
    EXPECT_EQ(status.getCode(), 0);
  }
  // One entry per measurement: 500 codes of 100 and 500 of 300 are averaged to 200 first, and the
  // mean is scaled once.
  EXPECT_EQ(_scaler.given, (std::vector<double>{200.0, 200.0, 200.0}));
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
}

TEST_F(LM50CalibrationTemperature, ReadsTheSensorChannel) {
  tStatus2 status;
  measure(status);
  char divisor[16];
  // The divisor is taken from the record, so the expected entry follows the table's value.
  std::snprintf(divisor, sizeof divisor, "%u", _converter.convertDivisor);
  EXPECT_TRUE(logged("channel 1 Dev1/_boardTempSensor 10322 10100 0"));
  EXPECT_TRUE(logged(std::string("timing 1 6379 = ") + divisor));
  EXPECT_TRUE(logged("timing 1 4880 = 1000"));
  EXPECT_TRUE(logged("raw16 1 1000 of 1000"));
  EXPECT_EQ(taskJournal().back(), "destroy 1");
  // A converter of more than 16 bits delivers 32-bit codes.
  _adc.attribute9025Word = 24;
  measure(status);
  // This is task 2 because each measurement creates a task of its own.
  EXPECT_TRUE(logged("raw32 2 1000 of 1000"));
  EXPECT_EQ(status.getCode(), 0);
}

// Simulation counts as success with 0 degrees, while a missing sensor or device is an error. In
// the first two cases the empty journal proves that the decision falls before any task is created.
TEST_F(LM50CalibrationTemperature, WhereThereIsNoMeasurement) {
  tStatus2 simulated;
  EXPECT_EQ(measure(simulated, 1), 0.0);
  EXPECT_EQ(simulated.getCode(), 0);
  EXPECT_TRUE(taskJournal().empty());

  _calibration.boardTemperatureFlag = 0;
  tStatus2 noSensor;
  EXPECT_EQ(measure(noSensor), 0.0);
  EXPECT_EQ(noSensor.getCode(), kCalibrationTemperatureNotSupported);
  EXPECT_TRUE(taskJournal().empty());

  // A default-made object knows no device.
  _calibration.boardTemperatureFlag = 1;
  tLM50CalibrationTemperature blank;
  tStatus2 status;
  EXPECT_EQ(blank.getTemperature(status), 0.0);
  EXPECT_EQ(status.getCode(), kCalibrationTemperatureNotSupported);
}

// With 999 of 1000 codes the mean is never formed: the scaler isn't called, the result is 0 and
// the status becomes the "not supported" code. The task is destroyed all the same.
TEST_F(LM50CalibrationTemperature, AShortReadGivesNoTemperature) {
  halmuControl::setReadScript({.shortBy = 1});
  tStatus2 status;
  EXPECT_EQ(measure(status), 0.0);
  EXPECT_EQ(status.getCode(), kCalibrationTemperatureNotSupported);
  EXPECT_TRUE(logged("raw16 1 999 of 1000"));
  EXPECT_EQ(taskJournal().back(), "destroy 1");
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
  EXPECT_TRUE(_scaler.given.empty());

  // Other failures of the task API pass on.
  halmuControl::setReadScript({});
  halmuControl::failTaskCall("slot 4", -200088);
  tStatus2 failed;
  EXPECT_EQ(measure(failed), 0.0);
  EXPECT_EQ(failed.getCode(), -200088);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
  // Setting the code back to 0 keeps the injected failure from staying behind.
  halmuControl::failTaskCall("slot 4", 0);
}

TEST_F(LM50CalibrationTemperature, IsABrokerClass) {
  EXPECT_NE(nTrell100::tClass::forName("nHolvar100::tLM50CalibrationTemperature"), nullptr);
  tLM50CalibrationTemperature sensor;
  // Both casts start from the generic object and must lead back to this same sensor, so the class
  // can be found by its name and reached through its interface.
  nTrell100::tObject& object = *sensor.___VlkGetTObject();
  EXPECT_EQ(nTrell100::cast<nTosk100::iCalibrationTemperature>(&object), &sensor);
  EXPECT_EQ(nTrell100::cast<tLM50CalibrationTemperature>(&object), &sensor);
}

}  // namespace

}  // namespace nHolvar100
