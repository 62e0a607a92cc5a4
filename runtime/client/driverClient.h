#pragma once
// tDriverClient, the runtime side of one device as the host drives it (attach, verify, start,
// getInterface), with the driver controls it sends and the module identities its EEPROM must hold.

#include <cstdint>
#include <memory>

#include "calibration/lm50CalibrationTemperature.h"
#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"
#include "nPavo100/driver.h"
#include "nPavo100/driverClientInterfaces.h"
#include "nPavo120/driverClient.h"
#include "nTosk100/calibration.h"
#include "nTosk110/calibrationManager.h"
#include "nTrell100/guid.h"
#include "runtime/client/attributeReflector.h"
#include "runtime/client/tedsRuntimeManager.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHolvar100 {

// Driver controls the client sends (11 and 19, which the EEPROM runtime
// manager sends too, are defined with it).
inline constexpr std::uint32_t kDriverControlStart = 1;
inline constexpr std::uint32_t kDriverControlAdapter2 = 2;
inline constexpr std::uint32_t kDriverControlAdapter3 = 3;
inline constexpr std::uint32_t kDriverControlSetNetworkAddress = 16;

// The module identity a device's EEPROM must hold for its record: the low
// 16 bits of the product number, except for three modules that store another.
std::uint16_t expectedModuleIdentity(std::uint32_t productNumber) noexcept;

// The module's runtime-side representative of one device: checks that the
// hardware on the driver is the product its record describes, starts it, and
// hands out the objects the host reads the device through.
class tDriverClient : public virtual nPavo120::iDriverClient,
                      public virtual nPavo100::iDriverClientCompatibilityAdapter,
                      public virtual nTosk100::iCalibrationManagerBroker {
 public:
  HOLVARU_BROKER_CLASS(tDriverClient, nPavo120::iDriverClient, nPavo100::iDriverClientCompatibilityAdapter,
                       nTosk100::iCalibrationManagerBroker);

  tDriverClient() noexcept = default;
  ~tDriverClient() override;
  tDriverClient(const tDriverClient&) = delete;
  tDriverClient& operator=(const tDriverClient&) = delete;

  void attach(nPavo100::iDriver* driver, nWenda100::tStatus2& status) override;
  void verify(nWenda100::tStatus2& status) override;
  void start(nWenda100::tStatus2& status) override;
  nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) override;

  void forwardDriverControl2(nWenda100::tStatus2& status) override;
  void forwardDriverControl3(nWenda100::tStatus2& status) override;

  nTosk100::iCalibrationManager* getCalibrationManager(nWenda100::tStatus2& status) override;
  // Runs whatever the status holds.
  void releaseCalibrationManager(nWenda100::tStatus2& status) override;

 private:
  friend class tDriverClientTestAccess;  // synthetic records in the tests

  void verifyModuleIdentity(nWenda100::tStatus2& status);
  void forwardDriverControl(std::uint32_t code, std::uint32_t line, nWenda100::tStatus2& status);

  const tDeviceDescription* _record = nullptr;
  nTrell100::tGUID _deviceGUID;
  std::unique_ptr<nPavo100::iDriver> _driver;
  nTosk110::iCalibrationManager* _calibrationManager = nullptr;
  tAttributeReflector _reflector;
  std::uint32_t _reflectorInitialised = 0;
  std::unique_ptr<tTEDSRuntimeManager> _tedsRuntimeManager;
  // Made once, on the first board-temperature request; the LM50 object,
  // which uses the scaler, goes first.
  std::unique_ptr<tQBayCartridgeTemperatureDataScaler> _temperatureScaler;
  std::unique_ptr<tLM50CalibrationTemperature> _calibrationTemperature;
  std::int32_t _simulated = 1;
};

}  // namespace nHolvar100
