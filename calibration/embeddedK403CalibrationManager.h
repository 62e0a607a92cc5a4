#pragma once
// tEmbeddedK403CalibrationManager, the K403 module's calibration manager: stored dates, temperatures and
// texts from the module's cached image, passwords, and the self-calibration that drives the internal task,
// the PWM reference, the calibration library and the board calibrator.

#include <cstdint>
#include <memory>
#include <string>

#include "calibration/aiCalibrationTaskManager.h"
#include "calibration/basePlexCalibrationManager.h"
#include "calibration/calPWMRuntimeManager.h"
#include "calibration/k403BoardCalibrator.h"
#include "calibration/k403SWCalibrationLib.h"
#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"

namespace nHolvar100 {

inline constexpr std::uint32_t kCalibrationItemSecondPassword = 14691;
inline constexpr std::uint32_t kCalibrationItemPassword = 14692;

inline constexpr std::int32_t kSelfCalibrationDateInvalid = -200541;
inline constexpr std::int32_t kSelfCalibrationTemperatureInvalid = -200542;
inline constexpr std::int32_t kExternalCalibrationDateInvalid = -200543;
inline constexpr std::int32_t kExternalCalibrationTemperatureInvalid = -200544;
inline constexpr std::int32_t kSelfCalibrationFailed = -200545;
inline constexpr std::int32_t kExternalCalibrationFailed = -200546;
inline constexpr std::int32_t kCalibrationPasswordInvalid = -200110;
inline constexpr std::int32_t kReferenceValueOutOfRange = -200153;
inline constexpr std::int32_t kCalibrationInfoTruncated = 200013;
// What the board calibrator's numerics report when a run cannot be used.
inline constexpr std::int32_t kCalibrationComputationFailed = -200157;
// Report items of a refused reference value.
inline constexpr std::int32_t kReportReferenceMinimum = 179;
inline constexpr std::int32_t kReportReferenceMaximum = 180;

// The host names that name the computer the manager runs on: null, "",
// "localhost" and "127.0.0.1", compared exactly.
bool isLocalHost(const char* hostName) noexcept;

class tEmbeddedK403CalibrationManager : public tBasePlexCalibrationManager {
 public:
  HOLVARU_BROKER_CLASS(tEmbeddedK403CalibrationManager, tBasePlexCalibrationManager);

  tEmbeddedK403CalibrationManager() noexcept = default;
  ~tEmbeddedK403CalibrationManager() override;
  tEmbeddedK403CalibrationManager(const tEmbeddedK403CalibrationManager&) = delete;
  tEmbeddedK403CalibrationManager& operator=(const tEmbeddedK403CalibrationManager&) = delete;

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
  std::uint32_t isSelfCalibrationSupported(nWenda100::tStatus2& status) override;
  void selfCalibrate(nWenda100::tStatus2& status) override;
  std::uint32_t getCalibrationInterval(nWenda100::tStatus2& status) override;
  void restoreExternalCalibration(nWenda100::tStatus2& status) override;

  // Null until the first calibration makes them.
  tAICalibrationTaskManager* getTaskManager() const noexcept { return _taskManager.get(); }
  iZCalBoardCalibrator* getBoardCalibrator() const noexcept { return _boardCalibrator.get(); }
  tK403SWCalibrationLib* getLibrary() const noexcept { return _library.get(); }
  const tEmbeddedPWMRuntimeManager& getPWMRuntimeManager() const noexcept { return _pwm; }
  std::uint32_t lastCalibrationSucceeded() const noexcept { return _lastSucceeded; }
  std::uint32_t calibrationDataPresent() const noexcept { return _calibrationDataPresent; }

 private:
  friend class tEmbeddedK403CalibrationManagerTestAccess;

  struct tClassDeleter {
    void operator()(iZCalBoardCalibrator* calibrator) const noexcept;
  };

  bool refusedWithoutData(nWenda100::tStatus2& status);
  // Selects the area of a calibration kind; -50003 for another kind.
  bool selectKind(std::uint32_t kind, nWenda100::tStatus2& status);
  // Control 263 straight to the storage's EEPROM primitive, own status merged.
  void endSessionDirectly(nWenda100::tStatus2& status);
  void closeMerged(nWenda100::tStatus2& status);
  // The stored item read from the cache, unit by unit.
  std::u16string readItemText(std::uint32_t item, nWenda100::tStatus2& status);
  bool passwordAccepted(const std::u16string& current, nWenda100::tStatus2& status);
  void prepare(const char* hostName, nWenda100::tStatus2& status);
  void storeResults(nWenda100::tStatus2& status);

  nTrell100::tGUID _deviceGUID;
  std::unique_ptr<nPavo100::iDriver> _driverProxy;
  std::unique_ptr<tAICalibrationTaskManager> _taskManager;
  std::unique_ptr<iZCalBoardCalibrator, tClassDeleter> _boardCalibrator;
  std::unique_ptr<tK403SWCalibrationLib> _library;
  tQBayCartridgeEEPROMRuntimeManager _storage;
  tEmbeddedPWMRuntimeManager _pwm;
  std::uint32_t _lastSucceeded = 0;
  std::uint32_t _externalSession = 0;
  std::uint32_t _selfCalibrationSupported = 0;
  std::uint32_t _calibrationDataPresent = 0;
  std::uint32_t _sessionToken = 0;
};

}  // namespace nHolvar100
