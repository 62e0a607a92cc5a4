#pragma once
// tSimulatedCalibrationManager, the calibration manager of a simulated device: zero dates and temperatures,
// an empty text, a session handle from the token manager, and refusals as the record's layout and flags say.

#include <cstdint>
#include <string>

#include "calibration/basePlexCalibrationManager.h"
#include "nPavo100/platformString.h"

namespace nHolvar100 {

class tSimulatedCalibrationManager : public tBasePlexCalibrationManager {
 public:
  HOLVARU_BROKER_CLASS(tSimulatedCalibrationManager, tBasePlexCalibrationManager);

  tSimulatedCalibrationManager() noexcept = default;
  ~tSimulatedCalibrationManager() override;
  tSimulatedCalibrationManager(const tSimulatedCalibrationManager&) = delete;
  tSimulatedCalibrationManager& operator=(const tSimulatedCalibrationManager&) = delete;

  void initialize(const nTrell100::tGUID& device, const tDeviceDescription& record, nPavo100::iDriver* driver,
                  nWenda100::tStatus2& status) override;
  void calibrateAtReference(double reference, nWenda100::tStatus2& status) override;

  void openSession(std::uint64_t reserved, std::uint32_t& handle, nWenda100::tStatus2& status) override;
  void closeSession(std::uint64_t reserved, std::uint32_t& handle, nWenda100::tStatus2& status) override;
  tSSTimeAbsolute getCalibrationDate(std::uint32_t kind, nWenda100::tStatus2& status) override;
  double getCalibrationTemperature(std::uint32_t kind, nWenda100::tStatus2& status) override;
  void changePassword(const std::u16string& current, const std::u16string& next, nWenda100::tStatus2& status) override;
  std::u16string getCalibrationInfo(nWenda100::tStatus2& status) override;
  void setCalibrationInfo(const std::u16string& text, nWenda100::tStatus2& status) override;
  std::uint32_t getCalibrationInfoMaxLength(nWenda100::tStatus2& status) override;
  std::uint32_t getCalibrationInterval(nWenda100::tStatus2& status) override;
  void restoreExternalCalibration(nWenda100::tStatus2& status) override;

  std::uint32_t validateContext(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status) override;
  void calibrateFromContext(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status) override;

  const char* getHostName() const noexcept { return _hostName.c_str(); }
  const nTrell100::tGUID& getDeviceGUID() const noexcept { return _deviceGUID; }
  std::uint32_t getSessionHandle() const noexcept { return _sessionHandle; }

 private:
  std::uint32_t sessionFlag() const noexcept;
  // -200445 on the layout kind that keeps no such data.
  bool refusedOn(std::uint32_t kindOfLayout, nWenda100::tStatus2& status, std::uint32_t line) const;

  nPavo100::tPlatformString _hostName;
  nTrell100::tGUID _deviceGUID;
  std::uint32_t _sessionHandle = 0;
};

}  // namespace nHolvar100
