#pragma once
// tEmbeddedCalibrationManager, the calibration manager of the calibrated products: reads the stored dates,
// temperatures and information text through the device's EEPROM supervisor and refuses every adjustment.

#include <cstdint>
#include <memory>
#include <string>

#include "calibration/basePlexCalibrationManager.h"
#include "eeprom/plexEEPROMRuntimeManager.h"

namespace nHolvar100 {

// Lxxx dates are stored as BCD year (two bytes), month and day; a module's
// as eight big-endian bytes of whole seconds since 1904. Either gives the
// date's whole seconds since 1904, or -200437 for a date that is not one.
std::int64_t lxxxCalibrationSeconds(const std::uint8_t (&bytes)[4], nWenda100::tStatus2& status);
std::int64_t moduleCalibrationSeconds(const std::uint8_t (&bytes)[8], nWenda100::tStatus2& status);
// A text read from the EEPROM: units up to the first zero, each byte-swapped
// (the EEPROM stores them big-endian).
std::u16string calibrationInfoText(const char16_t* units, std::size_t count);

class tEmbeddedCalibrationManager : public tBasePlexCalibrationManager {
 public:
  HOLVARU_BROKER_CLASS(tEmbeddedCalibrationManager, tBasePlexCalibrationManager);

  tEmbeddedCalibrationManager() noexcept = default;
  ~tEmbeddedCalibrationManager() override;
  tEmbeddedCalibrationManager(const tEmbeddedCalibrationManager&) = delete;
  tEmbeddedCalibrationManager& operator=(const tEmbeddedCalibrationManager&) = delete;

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

  const nTrell100::tGUID& getDeviceGUID() const noexcept { return _deviceGUID; }

 private:
  // One read session: open, begin read, the reads, end and close, the last
  // two with statuses of their own.
  template <class tRead>
  void readSession(nWenda100::tStatus2& status, tRead&& read);
  // Control 280: count bytes of an item of the selected area.
  void readItem(std::uint32_t item, std::uint8_t* bytes, std::uint32_t count, nWenda100::tStatus2& status);
  // The area of a calibration kind; -50003 for another kind.
  bool selectKind(std::uint32_t kind, nWenda100::tStatus2& status);

  std::unique_ptr<tPlexEEPROMRuntimeManager> _storage;
  nTrell100::tGUID _deviceGUID;
  std::unique_ptr<nPavo100::iDriver> _driverProxy;
};

}  // namespace nHolvar100
