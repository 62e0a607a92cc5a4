#pragma once
// tLM50CalibrationTemperature: the board temperature of devices with an LM50 sensor, from the mean of the
// sensor channel's raw codes, the module's temperature data scaler and the sensor's transfer function.

#include <cstdint>
#include <string>

#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"
#include "nPavo100/driver.h"
#include "nTosk100/calibration.h"
#include "nTrell100/guid.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHolvar100 {

class tAICalibrationTaskManager;

class tLM50CalibrationTemperature final : public nTosk100::iCalibrationTemperature {
 public:
  HOLVARU_BROKER_CLASS(tLM50CalibrationTemperature, nTosk100::iCalibrationTemperature);
  // No driver, record or scaler: every measurement of a non-simulated
  // device fails.
  tLM50CalibrationTemperature() noexcept = default;
  // Keeps the driver's device GUID, host name and a clone of it (owned), the
  // record and the scaler (not owned).
  tLM50CalibrationTemperature(nPavo100::iDriver* driver, const tDeviceDescription* record, std::uint64_t unused,
                              iCalibrationTemperatureDataScaler* scaler, std::uint32_t simulated,
                              nWenda100::tStatus2& status);
  ~tLM50CalibrationTemperature() override;
  tLM50CalibrationTemperature(const tLM50CalibrationTemperature&) = delete;
  tLM50CalibrationTemperature& operator=(const tLM50CalibrationTemperature&) = delete;

  // Degrees Celsius; 0.0 on a simulated device, and with an error status.
  double getTemperature(nWenda100::tStatus2& status) override;

 private:
  double meanRawCode(nWenda100::tStatus2& status);

  nTrell100::tGUID _device{};
  const tDeviceDescription* _record = nullptr;
  std::string _hostName;
  iCalibrationTemperatureDataScaler* _scaler = nullptr;
  std::uint32_t _simulated = 0;
  tAICalibrationTaskManager* _taskManager = nullptr;
  nPavo100::iDriver* _driverProxy = nullptr;
};

}  // namespace nHolvar100
