#pragma once
// The module calibration storage: image cache, content map, values by calibration context, section
// checksums at once or buffered, image check and repair, area copy; and the temperature data scaler.
#include <cstdint>
#include <string>

#include "bosku/time.h"
#include "eeprom/plexEEPROMRuntimeManager.h"
#include "eeprom/qbayContentMap.h"

namespace nHolvar100 {

// Access modes of the calibration values.
inline constexpr std::uint32_t kAccessWriteNow = 0;
inline constexpr std::uint32_t kAccessReadDevice = 1;
inline constexpr std::uint32_t kAccessReadCache = 2;
inline constexpr std::uint32_t kAccessWriteBuffered = 3;

// Whole seconds of a 64.64 time, nearest with ties to even; -50175 when
// they do not fit in 64 signed bits.
std::int64_t toWholeSeconds(const tSSTimeAbsolute& time, nWenda100::tStatus2& status);

// The calibration storage of module carriers: the EEPROM runtime manager
// with the whole image cached at open, a content map over the cache, values
// read and written by calibration context, and each touched section's
// checksum kept right. Every position is checked against the cache first.
class tQBayCartridgeEEPROMRuntimeManager : public tPlexEEPROMRuntimeManager {
 public:
  HOLVARU_BROKER_CLASS(tQBayCartridgeEEPROMRuntimeManager, tPlexEEPROMRuntimeManager);

  tQBayCartridgeEEPROMRuntimeManager() noexcept = default;
  ~tQBayCartridgeEEPROMRuntimeManager() override;

  void selectArea(std::uint32_t contentSelector, nWenda100::tStatus2& status) override;
  std::uint32_t getSelectedArea(nWenda100::tStatus2& status) override;
  std::uint32_t verifyImage(nWenda100::tStatus2& status) override;
  void copyExternalToSelfArea(nWenda100::tStatus2& status) override;
  void writeValueNow(const nTosk110::tCalibrationContext& context, const nDova100::tValue& value,
                     nWenda100::tStatus2& status) override;
  void writeValueBuffered(const nTosk110::tCalibrationContext& context, const nDova100::tValue& value,
                          nWenda100::tStatus2& status) override;
  void readValueFromDevice(const nTosk110::tCalibrationContext& context, nDova100::tValue& value,
                           nWenda100::tStatus2& status) override;
  void readValueFromCache(const nTosk110::tCalibrationContext& context, nDova100::tValue& value,
                          nWenda100::tStatus2& status) override;
  void writeString(std::uint32_t item, const char16_t* text, nWenda100::tStatus2& status) override;
  void writeStringNoId(std::uint32_t item, const char16_t* text, nWenda100::tStatus2& status) override;
  void openRuntime(nWenda100::tStatus2& status) override;
  void closeRuntime(nWenda100::tStatus2& status) override;
  void commitWrites(nWenda100::tStatus2& status) override;
  void updateCache(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count) override;

  virtual void readTextFromDevice(std::u16string& out, std::uint32_t item, nWenda100::tStatus2& status);
  virtual void readTextFromCache(std::u16string& out, std::uint32_t item, nWenda100::tStatus2& status);
  virtual void checkImage(nWenda100::tStatus2& status);
  virtual void writeText(std::uint32_t item, const char16_t* text, std::uint32_t immediate,
                         nWenda100::tStatus2& status);
  virtual void readText(std::u16string& out, std::uint32_t item, std::uint32_t fromDevice, nWenda100::tStatus2& status);
  virtual void rewriteSectionChecksum(std::uint32_t section, std::uint32_t immediate, nWenda100::tStatus2& status);
  virtual void accessValue(const nTosk110::tCalibrationContext& context, nDova100::tValue& value, std::uint32_t mode,
                           nWenda100::tStatus2& status);
  virtual void accessDate(nDova100::tValue& value, std::uint32_t mode, nWenda100::tStatus2& status);
  virtual void accessTemperature(nDova100::tValue& value, std::uint32_t mode, nWenda100::tStatus2& status);
  virtual void accessText(nDova100::tValue& value, std::uint32_t item, std::uint32_t mode, nWenda100::tStatus2& status);

  const tSafeVector<std::uint8_t>& getImageCache() const noexcept { return _imageCache; }
  tQBayContentMap* getContentMap() const noexcept { return _contentMap; }

 private:
  // True when [address, address + count) lies in the cache; -200152 otherwise.
  bool inCache(std::uint64_t address, std::uint64_t count, std::uint32_t line, nWenda100::tStatus2& status);
  bool littleEndian() const noexcept;
  void writeItem(std::uint32_t code, std::uint32_t address, const std::uint8_t* stored, std::uint32_t width,
                 nWenda100::tStatus2& status);
  bool readItem(std::uint32_t mode, std::uint32_t address, std::uint8_t* stored, std::uint32_t width,
                nWenda100::tStatus2& status);
  // The section's checksum is rewritten after a device read only when it checked clean.
  void checkedRead(std::uint32_t section, std::uint32_t mode, std::uint32_t address, std::uint8_t* stored,
                   std::uint32_t width, nWenda100::tStatus2& status);

  tSafeVector<std::uint8_t> _imageCache;
  tQBayContentMap* _contentMap = nullptr;
  std::uint32_t _selectedArea = kSelfCalibrationArea;
};

// Scales a board temperature reading with the module's stored gain and offset.
class iCalibrationTemperatureDataScaler {
 public:
  virtual ~iCalibrationTemperatureDataScaler() = default;
  virtual double scaleTemperature(double raw, nWenda100::tStatus2& status) = 0;
};

class tQBayCartridgeTemperatureDataScaler final : public iCalibrationTemperatureDataScaler {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  // Takes the driver proxy.
  tQBayCartridgeTemperatureDataScaler(nPavo100::iDriver* driverProxy, const tDeviceDescription* record) noexcept
      : _driverProxy(driverProxy), _record(record) {}
  ~tQBayCartridgeTemperatureDataScaler() override { delete _driverProxy; }
  tQBayCartridgeTemperatureDataScaler(const tQBayCartridgeTemperatureDataScaler&) = delete;
  tQBayCartridgeTemperatureDataScaler& operator=(const tQBayCartridgeTemperatureDataScaler&) = delete;

  double scaleTemperature(double raw, nWenda100::tStatus2& status) override;
  double getGain() const noexcept { return _gain; }
  double getOffset() const noexcept { return _offset; }

 private:
  friend class tTemperatureDataScalerTestAccess;
  // Gain and offset of the record's first input range, read through an open
  // storage.
  void _loadCoefficients(tQBayCartridgeEEPROMRuntimeManager& storage, nWenda100::tStatus2& status);

  nPavo100::iDriver* _driverProxy;
  const tDeviceDescription* _record;
  double _gain = 0.0;
  double _offset = 0.0;
};

}  // namespace nHolvar100
