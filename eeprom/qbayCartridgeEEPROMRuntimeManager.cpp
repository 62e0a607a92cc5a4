#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"

#include <cmath>
#include <cstring>
#include <new>
#include <type_traits>

#include "eeprom/qbayStatusCodes.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tQBayCartridgeEEPROMRuntimeManager, "nHolvar100::tQBayCartridgeEEPROMRuntimeManager");

namespace {

constexpr char kSource[] = "tQBayCartridgeEEPROMRuntimeManager";
using nDova100::tValue;
using nDova100::tValueType;
using nPavo100::tFixedSizeControlParameterBlock;
using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;

// Context keys that name an item of the selected area, and the text key.
constexpr std::uint32_t kDateKeys[] = {6245, 6242};
constexpr std::uint32_t kReferenceKey = 10718;
constexpr std::uint32_t kTemperatureKeys[] = {6244, 6247};
constexpr std::uint32_t kTextKey = 10719;

std::uint32_t classifyContext(const tCalibrationContext& context) {
  for (std::uint32_t key : kDateKeys)
    if (context.contains(key)) return nQBayItems::kDate;
  if (context.contains(kReferenceKey)) return nQBayItems::kReference;
  for (std::uint32_t key : kTemperatureKeys)
    if (context.contains(key)) return nQBayItems::kTemperature;
  return 0;
}

bool validMode(std::uint32_t mode, std::uint32_t line, tStatus2& status) {
  if (status.isFatal()) return false;
  if (mode <= kAccessWriteBuffered) return true;
  raiseStatus(status, kInvalidSelector, kSource, line);
  return false;
}

std::uint32_t writeCode(std::uint32_t mode) {
  return mode == kAccessWriteNow ? kEEPROMControlWriteNow : kEEPROMControlWriteBuffered;
}
bool isWrite(std::uint32_t mode) { return mode == kAccessWriteNow || mode == kAccessWriteBuffered; }

// Tries the kinds in order: one the value does not have fails with -89000
// and the next is tried; the last attempt's status stays.
template <class tFirst, class... tRest, class tUse>
void tryKinds(tValue& value, bool reading, tStatus2& status, tUse&& use) {
  tStatus2 attempt;
  tFirst item{};
  if (reading) {
    value.get(item, attempt);
  } else {
    use(item, false);
    value.set(item, attempt);
  }
  if constexpr (sizeof...(tRest) > 0) {
    if (attempt.getCode() == tValue::kWrongKind) return tryKinds<tRest...>(value, reading, status, use);
  }
  if (attempt.isFatal()) {
    raiseStatus(status, attempt.getCode(), kSource, reading ? 420 : 470);
    return;
  }
  if (reading) use(item, true);
}

// Item bits to and from the value, by the item's width: 1 byte u8 or i8,
// 2 bytes u16 or i16, 3 bytes u32 or i32 (bits 0-23), 4 bytes u32, i32 or
// f32 (its bit pattern).
void transferBits(tValue& value, std::uint32_t n, std::uint32_t& bits, bool reading, tStatus2& status) {
  auto integral = [&bits](auto& item, bool toBits) {
    using T = std::remove_reference_t<decltype(item)>;
    if (toBits)
      bits = static_cast<std::uint32_t>(static_cast<std::make_unsigned_t<T>>(item));
    else
      item = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
  };
  auto any = [&](auto& item, bool toBits) {
    if constexpr (std::is_same_v<std::remove_reference_t<decltype(item)>, float>) {
      if (toBits)
        std::memcpy(&bits, &item, 4);
      else
        std::memcpy(&item, &bits, 4);
    } else {
      integral(item, toBits);
    }
  };
  switch (n) {
    case 1:
      return tryKinds<std::uint8_t, std::int8_t>(value, reading, status, any);
    case 2:
      return tryKinds<std::uint16_t, std::int16_t>(value, reading, status, any);
    case 3:
      return tryKinds<std::uint32_t, std::int32_t>(value, reading, status, any);
    default:
      return tryKinds<std::uint32_t, std::int32_t, float>(value, reading, status, any);
  }
}

std::uint16_t bigEndian16(const std::uint8_t* bytes) { return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]); }

}  // namespace

std::int64_t toWholeSeconds(const tSSTimeAbsolute& time, tStatus2& status) {
  if (status.isFatal()) return 0;
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  const bool up = time.fraction > kHalf || (time.fraction == kHalf && (time.seconds & 1) != 0);
  if (up && time.seconds == INT64_MAX) {
    raiseStatus(status, kCountTooLargeFor32Bits, kSource, 1100);
    return 0;
  }
  return up ? time.seconds + 1 : time.seconds;
}

tQBayCartridgeEEPROMRuntimeManager::~tQBayCartridgeEEPROMRuntimeManager() {
  tStatus2 ignored;
  closeRuntime(ignored);
}

// ------------------------------------------------------------ open and close

void tQBayCartridgeEEPROMRuntimeManager::openRuntime(tStatus2& status) {
  tPlexEEPROMRuntimeManager::openRuntime(status);
  beginRead(status);
  const std::uint32_t size = readSize(status);
  if (status.isNotFatal()) {
    _imageCache.clear();
    if (!_imageCache.reserve(size)) storeStatus(status, kOutOfMemory);
    for (std::uint32_t i = 0; status.isNotFatal() && i < size; ++i) _imageCache.push_back(0);
  }
  if (status.isNotFatal()) {
    std::int32_t word = 0;
    tFixedSizeControlParameterBlock in(8, word);
    tFixedSizeControlParameterBlock out(size, word);
    in.writeU32(0, 0, word);
    in.writeU32(4, size, word);
    takeBlockStatus(word, status);
    control(kEEPROMControlReadFromStart, &in, &out, status);
    if (status.isNotFatal() && size > 0) std::memcpy(_imageCache.data(), out.getBytes(), size);
  }
  if (getRuntime() != nullptr) withOwnStatus(status, [this](tStatus2& own) { endSession(own); });

  std::uint32_t simulated = getSimulated();
  if (status.isNotFatal() && getDriver() != nullptr) {
    std::int32_t word = 0;
    tFixedSizeControlParameterBlock reply(4, word);
    takeBlockStatus(word, status);
    getDriver()->control(kDriverControlGetSimulated, nullptr, &reply, status);
    if (status.isNotFatal()) simulated = static_cast<std::uint32_t>(reply.readI32(0, word));
  }
  if (status.isFatal()) return;
  delete _contentMap;
  _contentMap =
      new (std::nothrow) tQBayContentMap(kExternalCalibrationArea, simulated, getDeviceGUID(), getDeviceRecord());
  if (_contentMap == nullptr) {
    storeStatus(status, kOutOfMemory);
    return;
  }
  _contentMap->initialize(_imageCache.data(), _imageCache.size(), status);
  _contentMap->contentSelector = _selectedArea;
  if (status.isNotFatal()) _contentMap->layoutReader()->parseLayout(status);
  if (status.isNotFatal() && getDeviceRecord()->calibration != nullptr) checkImage(status);
}

void tQBayCartridgeEEPROMRuntimeManager::closeRuntime(tStatus2& status) {
  tPlexEEPROMRuntimeManager::closeRuntime(status);
  _imageCache.clear();
  delete _contentMap;
  _contentMap = nullptr;
}

void tQBayCartridgeEEPROMRuntimeManager::checkImage(tStatus2& status) {
  if (status.isFatal()) return;
  if (_contentMap == nullptr) {
    raiseStatus(status, kEEPROMImageInvalid, kSource, 140);
    return;
  }
  const std::uint8_t* image = _imageCache.data();
  const std::size_t size = _imageCache.size();
  _contentMap->checkSection(0, image, size, status);
  bool repair = false;
  const tEEPROMRepairRecord* record = getDeviceRecord()->eeprom->repairRecord;
  if (status.getCode() == kHeaderChecksumWarning && record != nullptr) {
    tStatus2 probe;
    const std::uint16_t information = _contentMap->readInformationWord(probe);
    const tQBaySectionExtent section0 = _contentMap->getSection(0, probe);
    if (probe.isNotFatal() && information <= record->highestInformationWord &&
        bigEndian16(image + section0.checksumOffset) == record->badSection0Checksum) {
      status.clear();
      repair = true;
    }
    if (probe.isFatal()) mergeStatus(status, probe);
  }
  for (std::uint32_t section = 1; section <= 4; ++section) _contentMap->checkSection(section, image, size, status);
  if (repair && status.getCode() == 0) {
    beginWrite(status);
    commitWrites(status);
    withOwnStatus(status, [this](tStatus2& own) { endSession(own); });
  }
}

std::uint32_t tQBayCartridgeEEPROMRuntimeManager::verifyImage(tStatus2& status) {
  if (status.isFatal()) return 0;
  if (getStartedFlag() != 0 || getRuntime() != nullptr || hasChangeList() || _contentMap != nullptr) {
    raiseStatus(status, kInvalidSelector, kSource, 172);
    return 0;
  }
  openRuntime(status);
  beginRead(status);
  checkImage(status);
  endSession(status);
  withOwnStatus(status, [this](tStatus2& own) { closeRuntime(own); });
  return status.isNotFatal() ? 1 : 0;
}

// ------------------------------------------------------------ areas

void tQBayCartridgeEEPROMRuntimeManager::selectArea(std::uint32_t contentSelector, tStatus2& status) {
  if (status.isFatal() || _contentMap == nullptr) return;
  _contentMap->contentSelector = contentSelector;
  _selectedArea = contentSelector;
}

std::uint32_t tQBayCartridgeEEPROMRuntimeManager::getSelectedArea(tStatus2&) { return _selectedArea; }

void tQBayCartridgeEEPROMRuntimeManager::copyExternalToSelfArea(tStatus2& status) {
  if (status.isFatal()) return;
  if (_contentMap == nullptr) {
    raiseStatus(status, kEEPROMImageInvalid, kSource, 900);
    return;
  }
  const std::uint32_t selector = _contentMap->contentSelector;
  std::uint32_t from = 0, fromLength = 0, to = 0, toLength = 0;
  _contentMap->contentSelector = kExternalCalibrationArea;
  _contentMap->getAreaExtent(from, fromLength, status);
  _contentMap->contentSelector = kSelfCalibrationArea;
  _contentMap->getAreaExtent(to, toLength, status);
  if (inCache(from, fromLength, 910, status) && inCache(to, toLength, 911, status)) {
    tSafeVector<std::uint8_t> buffer;
    if (!buffer.reserve(fromLength)) storeStatus(status, kOutOfMemory);
    for (std::uint32_t i = 0; status.isNotFatal() && i < fromLength; ++i) buffer.push_back(0);
    readBytes(buffer.data(), from, fromLength, status);
    const std::uint32_t count = toLength < fromLength ? toLength : fromLength;
    for (std::uint32_t i = 0; status.isNotFatal() && i < count; ++i)
      writeValue(kEEPROMControlWriteBuffered, to + i, buffer[i], status);
    commitWrites(status);
  }
  _contentMap->contentSelector = selector;
}

// ------------------------------------------------------------ checksums and cache

void tQBayCartridgeEEPROMRuntimeManager::commitWrites(tStatus2& status) {
  if (status.isFatal()) return;
  if (getDeviceRecord() != nullptr && getDeviceRecord()->calibration != nullptr)
    for (std::uint32_t section = 0; section <= 4; ++section) rewriteSectionChecksum(section, 0, status);
  tPlexEEPROMRuntimeManager::commitWrites(status);
}

void tQBayCartridgeEEPROMRuntimeManager::rewriteSectionChecksum(std::uint32_t section, std::uint32_t immediate,
                                                                tStatus2& status) {
  if (status.isFatal()) return;
  if (_contentMap == nullptr) {
    raiseStatus(status, kEEPROMImageInvalid, kSource, 950);
    return;
  }
  const tQBaySectionExtent extent = _contentMap->getSection(section, status);
  if (status.isFatal() || !inCache(extent.start, extent.length, 955, status) ||
      !inCache(extent.checksumOffset, extent.checksumWidth, 956, status))
    return;
  const std::uint8_t* image = _imageCache.data();
  const std::uint32_t code = immediate != 0 ? kEEPROMControlWriteNow : kEEPROMControlWriteBuffered;
  if (extent.checksumWidth == 2) {
    const std::uint16_t crc = nHolsek100::crc16(image + extent.start, extent.length);
    if (crc == bigEndian16(image + extent.checksumOffset)) return;
    const std::uint8_t stored[2] = {static_cast<std::uint8_t>(crc >> 8), static_cast<std::uint8_t>(crc)};
    writeItem(code, extent.checksumOffset, stored, 2, status);
  } else {
    const std::uint8_t crc = nHolsek100::crc8(image + extent.start, extent.length);
    if (crc != image[extent.checksumOffset]) writeValue(code, extent.checksumOffset, crc, status);
  }
}

void tQBayCartridgeEEPROMRuntimeManager::updateCache(std::uint32_t address, const std::uint8_t* bytes,
                                                     std::uint32_t count) {
  for (std::uint32_t i = 0; i < count && std::uint64_t{address} + i < _imageCache.size(); ++i)
    _imageCache[address + i] = bytes[i];
}

bool tQBayCartridgeEEPROMRuntimeManager::inCache(std::uint64_t address, std::uint64_t count, std::uint32_t line,
                                                 tStatus2& status) {
  if (status.isFatal()) return false;
  if (address + count <= _imageCache.size()) return true;
  raiseStatus(status, kEEPROMImageInvalid, kSource, line);
  return false;
}

bool tQBayCartridgeEEPROMRuntimeManager::littleEndian() const noexcept {
  const tDeviceDescription* record = getDeviceRecord();
  return record != nullptr && record->calibration != nullptr && record->calibration->capabilities != nullptr &&
         (record->calibration->capabilities->capabilityBits & 0x100) != 0;
}

// ------------------------------------------------------------ items

void tQBayCartridgeEEPROMRuntimeManager::writeItem(std::uint32_t code, std::uint32_t address,
                                                   const std::uint8_t* stored, std::uint32_t width, tStatus2& status) {
  if (!inCache(address, width, 600, status)) return;
  // One control of the item's width with its bytes in stored order; 3-byte
  // items a byte at a time.
  switch (width) {
    case 1:
      return writeValue(code, address, stored[0], status);
    case 2: {
      std::uint16_t v;
      std::memcpy(&v, stored, 2);
      return writeValue(code, address, v, status);
    }
    case 4: {
      std::uint32_t v;
      std::memcpy(&v, stored, 4);
      return writeValue(code, address, v, status);
    }
    case 8: {
      std::uint64_t v;
      std::memcpy(&v, stored, 8);
      return writeValue(code, address, v, status);
    }
    default:
      for (std::uint32_t i = 0; i < width; ++i) writeValue(code, address + i, stored[i], status);
  }
}

bool tQBayCartridgeEEPROMRuntimeManager::readItem(std::uint32_t mode, std::uint32_t address, std::uint8_t* stored,
                                                  std::uint32_t width, tStatus2& status) {
  if (!inCache(address, width, 650, status)) return false;
  const bool fromCache = mode == kAccessReadCache || (littleEndian() && (width == 2 || width == 4));
  if (!fromCache) {
    switch (width) {
      case 1:
        readValue(kEEPROMControlReadValue, stored[0], address, status);
        break;
      case 2: {
        std::uint16_t v = 0;
        readValue(kEEPROMControlReadValue, v, address, status);
        std::memcpy(stored, &v, 2);
        break;
      }
      case 4: {
        std::uint32_t v = 0;
        readValue(kEEPROMControlReadValue, v, address, status);
        std::memcpy(stored, &v, 4);
        break;
      }
      case 8: {
        std::uint64_t v = 0;
        readValue(kEEPROMControlReadValue, v, address, status);
        std::memcpy(stored, &v, 8);
        break;
      }
      default:
        for (std::uint32_t i = 0; i < width; ++i) readValue(kEEPROMControlReadValue, stored[i], address + i, status);
    }
    return status.isNotFatal();
  }
  std::memcpy(stored, _imageCache.data() + address, width);
  return true;
}

void tQBayCartridgeEEPROMRuntimeManager::checkedRead(std::uint32_t section, std::uint32_t mode, std::uint32_t address,
                                                     std::uint8_t* stored, std::uint32_t width, tStatus2& status) {
  tStatus2 check;
  _contentMap->checkSection(section, _imageCache.data(), _imageCache.size(), check);
  const bool clean = check.getCode() == 0;
  mergeStatus(status, check);
  if (!readItem(mode, address, stored, width, status)) return;
  // A corrupted section keeps its stored checksum, so a later commit cannot bless it.
  if (mode == kAccessReadDevice && clean) rewriteSectionChecksum(section, 0, status);
}

void tQBayCartridgeEEPROMRuntimeManager::accessValue(const tCalibrationContext& context, tValue& value,
                                                     std::uint32_t mode, tStatus2& status) {
  if (!validMode(mode, 415, status)) return;
  if (_contentMap == nullptr) {
    raiseStatus(status, kEEPROMImageInvalid, kSource, 300);
    return;
  }
  switch (classifyContext(context)) {
    case nQBayItems::kDate:
      return accessDate(value, mode, status);
    case nQBayItems::kTemperature:
      return accessTemperature(value, mode, status);
    case nQBayItems::kReference:
      raiseStatus(status, kInvalidSelector, kSource, 326);
      return;
    default:
      break;
  }
  if (context.contains(kTextKey)) {
    const std::uint32_t item = context.getU32(kTextKey, status);
    if (status.isFatal()) return;
    if (item >= nQBayItems::kText14690 && item <= nQBayItems::kText14692) return accessText(value, item, mode, status);
    raiseStatus(status, kInvalidSelector, kSource, 343);
    return;
  }
  const tQBayLocation at = _contentMap->locateCoefficient(context, status);
  if (status.isFatal()) return;
  const std::uint32_t n = at.length;
  if (n == 0 || n > 4) {
    raiseStatus(status, kInvalidSelector, kSource, 400);
    return;
  }
  const bool little = littleEndian();
  std::uint8_t stored[4] = {};
  if (isWrite(mode)) {
    std::uint32_t bits = 0;
    transferBits(value, n, bits, true, status);
    if (status.isFatal()) return;
    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t shift = 8 * (little ? i : n - 1 - i);
      stored[i] = static_cast<std::uint8_t>(bits >> shift);
    }
    writeItem(writeCode(mode), at.offset, stored, n, status);
    rewriteSectionChecksum(at.section, mode == kAccessWriteNow ? 1 : 0, status);
    return;
  }
  if (!readItem(mode, at.offset, stored, n, status)) return;
  std::uint32_t bits = 0;
  for (std::uint32_t i = 0; i < n; ++i) bits |= std::uint32_t{stored[i]} << (8 * (little ? i : n - 1 - i));
  transferBits(value, n, bits, false, status);
}

void tQBayCartridgeEEPROMRuntimeManager::accessDate(tValue& value, std::uint32_t mode, tStatus2& status) {
  if (!validMode(mode, 526, status)) return;
  const tQBayLocation at = _contentMap->locateItem(nQBayItems::kDate, status);
  if (status.isFatal() || !inCache(at.offset, 8, 530, status)) return;
  std::uint8_t stored[8] = {};
  if (isWrite(mode)) {
    tSSTimeAbsolute time;
    value.get(time, status);
    const std::int64_t seconds = toWholeSeconds(time, status);
    if (status.isFatal()) return;
    for (int i = 0; i < 8; ++i)
      stored[i] = static_cast<std::uint8_t>(static_cast<std::uint64_t>(seconds) >> (56 - 8 * i));
    writeItem(writeCode(mode), at.offset, stored, 8, status);
    rewriteSectionChecksum(at.section, mode == kAccessWriteNow ? 1 : 0, status);
    return;
  }
  if (value.getType() != tValueType::kTime) {
    raiseStatus(status, kWrongObjectClass, kSource, 540);
    return;
  }
  checkedRead(at.section, mode, at.offset, stored, 8, status);
  if (status.isFatal()) return;
  std::uint64_t seconds = 0;
  for (int i = 0; i < 8; ++i) seconds = seconds << 8 | stored[i];
  value.set(tSSTimeAbsolute{0, static_cast<std::int64_t>(seconds)}, status);
}

void tQBayCartridgeEEPROMRuntimeManager::accessTemperature(tValue& value, std::uint32_t mode, tStatus2& status) {
  if (!validMode(mode, 549, status)) return;
  const tQBayLocation at = _contentMap->locateItem(nQBayItems::kTemperature, status);
  if (status.isFatal() || !inCache(at.offset, 1, 552, status)) return;
  std::uint8_t stored = 0;
  if (isWrite(mode)) {
    double degrees = 0.0;
    value.get(degrees, status);
    if (status.isFatal()) return;
    // Only a value some 64-bit integer holds has a low byte.
    if (!std::isfinite(degrees) || std::fabs(degrees) >= 9223372036854775808.0) {
      raiseStatus(status, kCountTooLargeFor32Bits, kSource, 560);
      return;
    }
    stored = static_cast<std::uint8_t>(static_cast<std::uint64_t>(static_cast<std::int64_t>(degrees)));
    writeItem(writeCode(mode), at.offset, &stored, 1, status);
    rewriteSectionChecksum(at.section, mode == kAccessWriteNow ? 1 : 0, status);
    return;
  }
  if (value.getType() != tValueType::kF64) {
    raiseStatus(status, kWrongObjectClass, kSource, 570);
    return;
  }
  checkedRead(at.section, mode, at.offset, &stored, 1, status);
  if (status.isNotFatal()) value.set(static_cast<double>(static_cast<std::int8_t>(stored)), status);
}

// ------------------------------------------------------------ texts

void tQBayCartridgeEEPROMRuntimeManager::accessText(tValue& value, std::uint32_t item, std::uint32_t mode,
                                                    tStatus2& status) {
  if (!validMode(mode, 591, status)) return;
  std::u16string text;
  if (isWrite(mode)) {
    value.get(text, status);
    if (mode == kAccessWriteNow)
      writeString(item, text.c_str(), status);
    else
      writeStringNoId(item, text.c_str(), status);
    return;
  }
  if (value.getType() != tValueType::kWideString) {
    raiseStatus(status, kWrongObjectClass, kSource, 595);
    return;
  }
  if (mode == kAccessReadDevice)
    readTextFromDevice(text, item, status);
  else
    readTextFromCache(text, item, status);
  if (status.isNotFatal()) value.set(text, status);
}

void tQBayCartridgeEEPROMRuntimeManager::writeString(std::uint32_t item, const char16_t* text, tStatus2& status) {
  writeText(item, text, 1, status);
}
void tQBayCartridgeEEPROMRuntimeManager::writeStringNoId(std::uint32_t item, const char16_t* text, tStatus2& status) {
  writeText(item, text, 0, status);
}
void tQBayCartridgeEEPROMRuntimeManager::readTextFromDevice(std::u16string& out, std::uint32_t item, tStatus2& status) {
  readText(out, item, 1, status);
}
void tQBayCartridgeEEPROMRuntimeManager::readTextFromCache(std::u16string& out, std::uint32_t item, tStatus2& status) {
  readText(out, item, 0, status);
}

void tQBayCartridgeEEPROMRuntimeManager::writeText(std::uint32_t item, const char16_t* text, std::uint32_t immediate,
                                                   tStatus2& status) {
  if (status.isFatal()) return;
  if (_contentMap == nullptr) {
    raiseStatus(status, kEEPROMImageInvalid, kSource, 470);
    return;
  }
  std::uint32_t units = 0;
  const tQBayLocation at = _contentMap->locateText(item, units, status);
  if (status.isFatal()) return;
  const tCalibrationTextLimits* limits = getDeviceRecord()->calibration->capabilities->list->textLimits;
  if (limits->textWrites != 1) {
    raiseStatus(status, kInvalidArgument, kSource, 479);
    return;
  }
  const bool terminated = limits->terminatingUnit != 0;
  if (!inCache(at.offset, 2ull * units + (terminated ? 2 : 0), 482, status)) return;
  const std::uint32_t code = immediate != 0 ? kEEPROMControlWriteNow : kEEPROMControlWriteBuffered;
  bool ended = text == nullptr;
  for (std::uint32_t i = 0; i < units; ++i) {
    const char16_t unit = ended ? u'\0' : text[i];
    ended = ended || unit == 0;
    const std::uint8_t stored[2] = {static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit)};
    writeItem(code, at.offset + 2 * i, stored, 2, status);
  }
  if (terminated) {
    const char16_t unit = limits->terminator != nullptr ? *limits->terminator : u'\0';
    const std::uint8_t stored[2] = {static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit)};
    writeItem(code, at.offset + 2 * units, stored, 2, status);
  }
  rewriteSectionChecksum(0, immediate, status);
}

void tQBayCartridgeEEPROMRuntimeManager::readText(std::u16string& out, std::uint32_t item, std::uint32_t fromDevice,
                                                  tStatus2& status) {
  out.clear();
  if (status.isFatal()) return;
  if (_contentMap == nullptr) {
    raiseStatus(status, kEEPROMImageInvalid, kSource, 500);
    return;
  }
  std::uint32_t units = 0;
  const tQBayLocation at = _contentMap->locateText(item, units, status);
  _contentMap->checkSection(0, _imageCache.data(), _imageCache.size(), status);
  if (status.isFatal() || !inCache(at.offset, 2ull * units, 505, status)) return;
  for (std::uint32_t i = 0; i < units && status.isNotFatal(); ++i) {
    std::uint8_t stored[2] = {};
    for (std::uint32_t b = 0; b < 2; ++b)
      readItem(fromDevice != 0 ? kAccessReadDevice : kAccessReadCache, at.offset + 2 * i + b, &stored[b], 1, status);
    out.push_back(static_cast<char16_t>(bigEndian16(stored)));
  }
}

// ------------------------------------------------------------ storage slots

void tQBayCartridgeEEPROMRuntimeManager::writeValueNow(const tCalibrationContext& context, const tValue& value,
                                                       tStatus2& status) {
  tValue copy(value);
  accessValue(context, copy, kAccessWriteNow, status);
}
void tQBayCartridgeEEPROMRuntimeManager::writeValueBuffered(const tCalibrationContext& context, const tValue& value,
                                                            tStatus2& status) {
  tValue copy(value);
  accessValue(context, copy, kAccessWriteBuffered, status);
}
void tQBayCartridgeEEPROMRuntimeManager::readValueFromDevice(const tCalibrationContext& context, tValue& value,
                                                             tStatus2& status) {
  accessValue(context, value, kAccessReadDevice, status);
}
void tQBayCartridgeEEPROMRuntimeManager::readValueFromCache(const tCalibrationContext& context, tValue& value,
                                                            tStatus2& status) {
  accessValue(context, value, kAccessReadCache, status);
}

// ------------------------------------------------------------ temperature scaler

void tQBayCartridgeTemperatureDataScaler::_loadCoefficients(tQBayCartridgeEEPROMRuntimeManager& storage,
                                                            tStatus2& status) {
  if (status.isFatal()) return;
  double upper = 0.0, lower = 0.0;
  const tAIDescription* ai = _record->ai;
  if (ai != nullptr && ai->converter != nullptr && ai->converter->frontEnd != nullptr &&
      ai->converter->frontEnd->intervalConstraints != nullptr &&
      ai->converter->frontEnd->intervalConstraints->candidates != nullptr &&
      ai->converter->frontEnd->intervalConstraints->candidates[0] != nullptr) {
    const tPhysicalInterval& first = *ai->converter->frontEnd->intervalConstraints->candidates[0];
    upper = tPhysicalValue::toDouble(first.high);
    lower = tPhysicalValue::toDouble(first.low);
  }
  tCalibrationContext gainContext, offsetContext;
  for (auto* c : {&gainContext, &offsetContext}) {
    c->setF64(nQBayKeys::kUpperLimit, upper, status);
    c->setF64(nQBayKeys::kLowerLimit, lower, status);
  }
  gainContext.setU32(nQBayKeys::kCoefficient, nQBayItems::kGain, status);
  offsetContext.setU32(nQBayKeys::kCoefficient, nQBayItems::kOffset, status);
  tValue gain(std::uint32_t{0});
  tValue offset(std::int32_t{0});
  storage.readValueFromCache(gainContext, gain, status);
  storage.readValueFromCache(offsetContext, offset, status);
  if (status.isNotFatal()) {
    const tAICalibrationLayout& layout = *_record->calibration->aiLayout;
    _gain = gain.getU32() * integerPower(10.0, layout.gainExponent);
    _offset = offset.getI32() * integerPower(10.0, layout.offsetExponent);
  }
}

double tQBayCartridgeTemperatureDataScaler::scaleTemperature(double raw, tStatus2& status) {
  if (status.isFatal() || _record == nullptr || _record->calibration == nullptr ||
      _record->calibration->aiLayout == nullptr)
    return 0.0;
  if (_gain == 0.0) {
    auto* manager = new (std::nothrow) tQBayCartridgeEEPROMRuntimeManager();
    if (manager == nullptr) {
      storeStatus(status, kOutOfMemory);
      return 0.0;
    }
    manager->attach(_driverProxy, status);
    manager->openRuntime(status);
    _loadCoefficients(*manager, status);
    withOwnStatus(status, [manager](tStatus2& own) { manager->closeRuntime(own); });
    delete manager;
  }
  const double scaled = raw * _gain + _offset;
  return _record->calibration->temperatureSignFlag != 0 ? -scaled : scaled;
}

}  // namespace nHolvar100
