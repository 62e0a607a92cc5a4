#include "calibration/embeddedCalibrationManager.h"

#include <ctime>

#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tEmbeddedCalibrationManager, "nHolvar100::tEmbeddedCalibrationManager");

namespace {

constexpr char kSource[] = "tEmbeddedCalibrationManager";
constexpr std::int64_t kSecondsFrom1904To1970 = 2082844800;
using nWenda100::tStatus2;

void raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line);
}

// A BCD byte as its number; false when a nibble is above 9.
bool fromBCD(std::uint8_t byte, int& value) {
  const int high = byte >> 4;
  const int low = byte & 0x0F;
  value = high * 10 + low;
  return high <= 9 && low <= 9;
}

}  // namespace

std::int64_t lxxxCalibrationSeconds(const std::uint8_t (&bytes)[4], tStatus2& status) {
  if (status.isFatal()) return 0;
  if ((bytes[0] | bytes[1] | bytes[2] | bytes[3]) == 0) {
    raise(status, kCalibrationDataInvalid, __LINE__);
    return 0;
  }
  const unsigned yearWord = (unsigned{bytes[0]} << 8) | bytes[1];
  int century = 0;
  int year = 0;
  int month = 0;
  int day = 0;
  bool valid = fromBCD(bytes[2], month);
  if (yearWord == 0x0020 || yearWord == 0x0205) {
    // Dates some devices were given before the year was stored in full.
    year = 2005;
    day = 1;
  } else {
    valid = fromBCD(bytes[0], century) && fromBCD(bytes[1], year) && fromBCD(bytes[3], day) && valid;
    year += century * 100;
  }
  if (!valid || month < 1 || month > 12 || day < 1 || day > 31) {
    raise(status, kCalibrationDataInvalid, __LINE__);
    return 0;
  }
  // Local midnight, with the C runtime's daylight-saving rule; a 64-bit
  // time, so that dates from 2038 on convert too.
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_isdst = -1;
  static_assert(sizeof(std::time_t) == 8);
  const std::time_t seconds = std::mktime(&local);
  if (seconds == -1 || seconds == 0) {
    raise(status, kCalibrationDataInvalid, __LINE__);
    return 0;
  }
  return static_cast<std::int64_t>(seconds) + kSecondsFrom1904To1970;
}

std::int64_t moduleCalibrationSeconds(const std::uint8_t (&bytes)[8], tStatus2& status) {
  if (status.isFatal()) return 0;
  std::uint64_t seconds = 0;
  for (std::uint8_t byte : bytes) seconds = (seconds << 8) | byte;
  if (seconds == 0) raise(status, kCalibrationDataInvalid, __LINE__);
  return static_cast<std::int64_t>(seconds);
}

std::u16string calibrationInfoText(const char16_t* units, std::size_t count) {
  std::u16string text;
  for (std::size_t i = 0; i < count && units[i] != 0; ++i) {
    const auto unit = static_cast<std::uint16_t>(units[i]);
    text.push_back(static_cast<char16_t>(static_cast<std::uint16_t>((unit << 8) | (unit >> 8))));
  }
  return text;
}

// The driver proxy is deleted too: the manager took it from the driver and
// nothing else holds it.
tEmbeddedCalibrationManager::~tEmbeddedCalibrationManager() {
  _storage.reset();
  _driverProxy.reset();
}

void tEmbeddedCalibrationManager::initialize(const nTrell100::tGUID& device, const tDeviceDescription& record,
                                             nPavo100::iDriver* driver, tStatus2& status) {
  if (status.isFatal()) return;
  if (driver == nullptr) return raise(status, kNullPointer, __LINE__);
  _driverProxy.reset(driver->clone(status));
  if (_driverProxy == nullptr || status.isFatal()) return;
  _record = &record;
  _deviceGUID = device;
  // Without its storage the manager could read nothing: that is reported
  // here rather than left to the first read.
  _storage.reset(new (std::nothrow) tPlexEEPROMRuntimeManager());
  if (_storage == nullptr) return raise(status, kOutOfMemory, __LINE__);
  _storage->attach(_driverProxy.get(), status);
}

void tEmbeddedCalibrationManager::calibrateAtReference(double, tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}

template <class tRead>
void tEmbeddedCalibrationManager::readSession(tStatus2& status, tRead&& read) {
  if (status.isFatal()) return;
  if (_storage == nullptr) return raise(status, kNullPointer, __LINE__);
  _storage->openRuntime(status);
  _storage->beginRead(status);
  read(status);
  withOwnStatus(status, [this](tStatus2& own) { _storage->endSession(own); });
  withOwnStatus(status, [this](tStatus2& own) { _storage->closeRuntime(own); });
}

void tEmbeddedCalibrationManager::readItem(std::uint32_t item, std::uint8_t* bytes, std::uint32_t count,
                                           tStatus2& status) {
  if (status.isFatal()) return;
  std::int32_t word = 0;
  nPavo100::tFixedSizeControlParameterBlock in(8, word);
  nPavo100::tFixedSizeControlParameterBlock out(count, word);
  in.writeU32(0, item, word);
  in.writeU32(4, count, word);
  takeBlockStatus(word, status);
  _storage->control(kEEPROMControlCalibrationAttribute, &in, &out, status);
  if (status.isNotFatal()) std::memcpy(bytes, out.getBytes(), count);
}

bool tEmbeddedCalibrationManager::selectKind(std::uint32_t kind, tStatus2& status) {
  if (status.isFatal()) return false;
  if (kind > 1) {
    raise(status, kInvalidSelector, __LINE__);
    return false;
  }
  _storage->selectArea(kind == 1 ? kExternalCalibrationArea : kSelfCalibrationArea, status);
  return status.isNotFatal();
}

tSSTimeAbsolute tEmbeddedCalibrationManager::getCalibrationDate(std::uint32_t kind, tStatus2& status) {
  tSSTimeAbsolute date;
  readSession(status, [&](tStatus2& reading) {
    if (layoutKind() == kLayoutLxxxDevice) {
      // These devices keep the external calibration only.
      if (kind == 0) return raise(reading, kDeviceAttributeNotSupported, __LINE__);
      if (!selectKind(kind, reading)) return;
      std::uint8_t bytes[4] = {};
      readItem(kCalibrationItemDate, bytes, 4, reading);
      date.seconds = lxxxCalibrationSeconds(bytes, reading);
    } else if (layoutKind() == kLayoutModuleImage) {
      if (!selectKind(kind, reading)) return;
      std::uint8_t bytes[8] = {};
      readItem(kCalibrationItemDate, bytes, 8, reading);
      date.seconds = moduleCalibrationSeconds(bytes, reading);
    }
  });
  return date;
}

double tEmbeddedCalibrationManager::getCalibrationTemperature(std::uint32_t kind, tStatus2& status) {
  if (status.isFatal()) return 0.0;
  if (layoutKind() != kLayoutModuleImage) {
    raise(status, kCalibrationTemperatureNotSupported, __LINE__);
    return 0.0;
  }
  double temperature = 0.0;
  readSession(status, [&](tStatus2& reading) {
    if (!selectKind(kind, reading)) return;
    std::uint8_t byte = 0;
    readItem(kCalibrationItemTemperature, &byte, 1, reading);
    if (reading.isFatal()) return;
    // A stored 0 means no temperature: 0 degrees cannot be reported.
    if (byte == 0) return raise(reading, kCalibrationDataInvalid, __LINE__);
    temperature = static_cast<double>(static_cast<std::int8_t>(byte));
  });
  return temperature;
}

std::u16string tEmbeddedCalibrationManager::getCalibrationInfo(tStatus2& status) {
  if (status.isFatal()) return {};
  if (layoutKind() != kLayoutModuleImage) {
    raise(status, kCalibrationOperationNotSupported, __LINE__);
    return {};
  }
  tSafeVector<char16_t> units;
  readSession(status, [&](tStatus2& reading) {
    _storage->readString2(units, kCalibrationItemInfoText, getCalibrationInfoMaxLength(reading), reading);
  });
  if (status.isFatal()) return {};
  return calibrationInfoText(units.data(), units.size());
}

std::uint32_t tEmbeddedCalibrationManager::getCalibrationInfoMaxLength(tStatus2& status) {
  if (status.isFatal()) return 0;
  if (layoutKind() == kLayoutModuleImage) return kCalibrationInfoMaxUnits;
  raise(status, kCalibrationOperationNotSupported, __LINE__);
  return 0;
}

void tEmbeddedCalibrationManager::openSession(std::uint64_t, std::uint32_t&, tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}
void tEmbeddedCalibrationManager::closeSession(std::uint64_t, std::uint32_t&, tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}
void tEmbeddedCalibrationManager::changePassword(const std::u16string&, const std::u16string&, tStatus2& status) {
  raise(status, kCalibrationPasswordNotSupported, __LINE__);
}
void tEmbeddedCalibrationManager::setCalibrationInfo(const std::u16string&, tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}
std::uint32_t tEmbeddedCalibrationManager::isSelfCalibrationSupported(tStatus2&) { return 0; }
void tEmbeddedCalibrationManager::selfCalibrate(tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}
std::uint32_t tEmbeddedCalibrationManager::getCalibrationInterval(tStatus2& status) {
  if (status.isFatal() || calibration() == nullptr) return 0;
  return calibration()->calibrationInterval;
}
void tEmbeddedCalibrationManager::restoreExternalCalibration(tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}

}  // namespace nHolvar100
