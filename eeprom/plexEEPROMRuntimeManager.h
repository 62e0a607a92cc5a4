#pragma once
// tPlexEEPROMRuntimeManager and the EEPROM supervisor's control codes and blocks: a device's EEPROM read and
// written through a private runtime. attach takes over a new device only when all of it went well; a network
// carrier's handler record lives until the runtime is closed.

#include <cstdint>
#include <cstring>
#include <memory>

#include "nPavo100/changeList.h"
#include "nPavo100/controlParameterBlock.h"
#include "nPavo100/driver.h"
#include "nPavo100/environmentID.h"
#include "nPavo100/platformString.h"
#include "nPavo110/runtime.h"
#include "nTosk110/calibrationStorage.h"
#include "nTrell100/guid.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/privateRuntime.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHolvar100 {

// Runtime controls of the EEPROM supervisor primitive (start and stop are
// every primitive's, runtime/core/privateRuntime.h).
inline constexpr std::uint32_t kEEPROMControlSelectArea = 255;
inline constexpr std::uint32_t kEEPROMControlGetSelectedArea = 256;
inline constexpr std::uint32_t kEEPROMControlBeginRead = 261;
inline constexpr std::uint32_t kEEPROMControlBeginWrite = 262;
inline constexpr std::uint32_t kEEPROMControlEnd = 263;
inline constexpr std::uint32_t kEEPROMControlWriteNow = 264;
inline constexpr std::uint32_t kEEPROMControlWriteBuffered = 265;
inline constexpr std::uint32_t kEEPROMControlReadValue = 266;
inline constexpr std::uint32_t kEEPROMControlReadFromStart = 267;
inline constexpr std::uint32_t kEEPROMControlReadBlock = 268;
inline constexpr std::uint32_t kEEPROMControlCommit = 269;
inline constexpr std::uint32_t kEEPROMControlStorage9 = 270;
inline constexpr std::uint32_t kEEPROMControlCopyExternalToSelf = 271;
inline constexpr std::uint32_t kEEPROMControlCalibrationAttribute = 280;
inline constexpr std::uint32_t kEEPROMControlWriteString = 281;
inline constexpr std::uint32_t kEEPROMControlWriteStringNoId = 282;
inline constexpr std::uint32_t kEEPROMControlReadString = 283;
inline constexpr std::uint32_t kEEPROMControlReadString2 = 284;
inline constexpr std::uint32_t kEEPROMControlReadSize = 286;
inline constexpr std::uint32_t kEEPROMControlReadInfoBlock = 287;

inline constexpr std::uint32_t kSelfCalibrationArea = 14693;
inline constexpr std::uint32_t kExternalCalibrationArea = 14694;
inline constexpr std::uint32_t kNoPrimitiveID = 0xFFFFFFFFu;
inline constexpr std::uint32_t kDriverControlGetProductNumber = 11;
inline constexpr std::uint32_t kDriverControlGetSimulated = 19;
// A device's EEPROM size and information-block length are its own answers;
// no EEPROM of these devices comes near this.
inline constexpr std::uint32_t kEEPROMReplyLimit = 65536;
// Texts written to the EEPROM: four characters and the terminating zero.
inline constexpr std::size_t kEEPROMStringUnits = 5;

// Reads and writes a device's EEPROM through the EEPROM supervisor primitive
// of a private runtime of its own.
class tPlexEEPROMRuntimeManager : public virtual nTosk110::iCalibrationStorage {
 public:
  HOLVARU_BROKER_CLASS(tPlexEEPROMRuntimeManager, nTosk110::iCalibrationStorage);

  tPlexEEPROMRuntimeManager() noexcept = default;
  ~tPlexEEPROMRuntimeManager() override;
  tPlexEEPROMRuntimeManager(const tPlexEEPROMRuntimeManager&) = delete;
  tPlexEEPROMRuntimeManager& operator=(const tPlexEEPROMRuntimeManager&) = delete;

  // Calibration storage.
  void open(nWenda100::tStatus2& status) override;
  void close(nWenda100::tStatus2& status) override;
  void selectArea(std::uint32_t contentSelector, nWenda100::tStatus2& status) override;
  std::uint32_t getSelectedArea(nWenda100::tStatus2& status) override;
  std::uint32_t verifyImage(nWenda100::tStatus2& status) override;
  void beginRead(nWenda100::tStatus2& status) override;
  void beginWrite(nWenda100::tStatus2& status) override;
  // Only while a private runtime exists.
  void endSession(nWenda100::tStatus2& status) override;
  void commit(nWenda100::tStatus2& status) override;
  void storageOperation9(nWenda100::tStatus2& status) override;
  void copyExternalToSelfArea(nWenda100::tStatus2& status) override;
  void writeValueNow(const nTosk110::tCalibrationContext& context, const nDova100::tValue& value,
                     nWenda100::tStatus2& status) override;
  void writeValueBuffered(const nTosk110::tCalibrationContext& context, const nDova100::tValue& value,
                          nWenda100::tStatus2& status) override;
  void readValueFromDevice(const nTosk110::tCalibrationContext& context, nDova100::tValue& value,
                           nWenda100::tStatus2& status) override;
  void readValueFromCache(const nTosk110::tCalibrationContext& context, nDova100::tValue& value,
                          nWenda100::tStatus2& status) override;

  // The manager's own operations.
  virtual void attach(nPavo100::iDriver* driverProxy, nWenda100::tStatus2& status);
  virtual void writeString(std::uint32_t fieldID, const char16_t* text, nWenda100::tStatus2& status);
  virtual void writeStringNoId(std::uint32_t fieldID, const char16_t* text, nWenda100::tStatus2& status);
  // out gets length + 2 units: those read (up to and with a zero unit), then zeros.
  virtual void readString(tSafeVector<char16_t>& out, std::uint32_t fieldID, std::uint32_t length,
                          nWenda100::tStatus2& status);
  virtual void readString2(tSafeVector<char16_t>& out, std::uint32_t fieldID, std::uint32_t length,
                           nWenda100::tStatus2& status);
  virtual void openRuntime(nWenda100::tStatus2& status);
  virtual void closeRuntime(nWenda100::tStatus2& status);
  virtual void commitWrites(nWenda100::tStatus2& status);
  virtual std::uint32_t readSize(nWenda100::tStatus2& status);
  virtual void updateCache(std::uint32_t address, const std::uint8_t* bytes, std::uint32_t count);

  // Writes the value's bytes as they lie in memory (code 264 or 265).
  template <class T>
  void writeValue(std::uint32_t code, std::uint32_t address, T value, nWenda100::tStatus2& status) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    std::uint8_t bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    writeBytes(code, address, bytes, sizeof(T), status);
  }
  // Reads width bytes at address into value (code 266).
  template <class T>
  void readValue(std::uint32_t code, T& value, std::uint32_t address, nWenda100::tStatus2& status) {
    static_assert(sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);
    std::uint8_t bytes[sizeof(T)];
    if (readValueBytes(code, address, bytes, sizeof(T), status)) std::memcpy(&value, bytes, sizeof(T));
  }
  void readBytes(std::uint8_t* buffer, std::uint32_t address, std::uint32_t count, nWenda100::tStatus2& status);
  void readInfoBlock(tSafeVector<std::uint8_t>& out, nWenda100::tStatus2& status);

  // A runtime control {EEPROM primitive ID, code} with optional blocks.
  void control(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock* in,
               nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status);

  // What the driver client reads directly.
  nPavo110::iRuntime* getRuntime() const noexcept { return _runtime; }
  std::uint32_t getEEPROMPrimitiveID() const noexcept { return _eepromPrimitiveID; }
  std::uint32_t getNetworkPrimitiveID() const noexcept { return _networkPrimitiveID; }
  const tDeviceDescription* getDeviceRecord() const noexcept { return _deviceRecord; }
  std::uint32_t getSimulated() const noexcept { return _simulated; }
  const tEEPROMSettings& getSettings() const noexcept { return _settings; }
  const nTrell100::tGUID& getDeviceGUID() const noexcept { return _deviceGUID; }
  nPavo100::iDriver* getDriver() const noexcept { return _driver.get(); }
  bool hasChangeList() const noexcept { return _changeList != nullptr; }
  std::uint32_t getStartedFlag() const noexcept { return _startedFlag; }

 private:
  friend class tEEPROMRuntimeManagerTestAccess;  // synthetic records in the tests

  void writeBytes(std::uint32_t code, std::uint32_t address, const std::uint8_t* bytes, std::uint32_t width,
                  nWenda100::tStatus2& status);
  bool readValueBytes(std::uint32_t code, std::uint32_t address, std::uint8_t* bytes, std::uint32_t width,
                      nWenda100::tStatus2& status);
  void sendString(std::uint32_t code, bool withField, std::uint32_t fieldID, const char16_t* text,
                  nWenda100::tStatus2& status);
  void receiveString(std::uint32_t code, tSafeVector<char16_t>& out, std::uint32_t fieldID, std::uint32_t length,
                     nWenda100::tStatus2& status);
  void removePrimitives(nWenda100::tStatus2& status);

  nTrell100::tGUID _deviceGUID;
  nPavo100::tPlatformString _hostName;
  std::uint32_t _productNumber = 0;
  nPavo110::iRuntime* _runtime = nullptr;
  nPavo100::iRuntimeSpecificationChangeList* _changeList = nullptr;
  std::uint32_t _eepromPrimitiveID = kNoPrimitiveID;
  std::uint32_t _networkPrimitiveID = kNoPrimitiveID;
  tEEPROMSettings _settings;
  std::unique_ptr<tNetworkConnectionHandlerSettings> _networkSettings;  // network carriers, while open
  nPavo100::tEnvironmentID _environment1;
  nPavo100::tEnvironmentID _environment2;
  std::uint32_t _startedFlag = 0;
  std::unique_ptr<nPavo100::iDriver> _driver;
  const tDeviceDescription* _deviceRecord = nullptr;
  std::uint32_t _simulated = 1;
};

}  // namespace nHolvar100
