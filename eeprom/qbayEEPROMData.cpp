#include "eeprom/qbayEEPROMData.h"

#include <array>
#include <cstring>

#include "eeprom/qbayStatusCodes.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHolsek100 {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

namespace {

constexpr char kVectorSource[] = "tQBayVectorEEPROMData";
constexpr char kRetrieverSource[] = "tQBay_EEPROMDataRetriever";
constexpr char kRetrieverInlineSource[] = "tQBay_EEPROMDataRetriever.ipp";

constexpr std::uint16_t kHeaderSignature = 0x3A29;
constexpr std::uint16_t kTrailerSignature = 0xC5D7;
// The format word selects the header layout, so no layout gives its position.
constexpr std::uint32_t kFormatWordOffset = 20;

// Header layout words.
constexpr std::uint32_t kFormatWord = 0, kChecksumStart = 2, kField4 = 3, kProductNumber = 4, kField19 = 5,
                        kField11 = 6, kInformationOffset = 9, kCalibrationStart = 11, kLength = 12, kField13 = 13,
                        kField15 = 14, kTrailer = 15, kBlockLength = 16, kBlock = 17, kHeaderChecksum = 18,
                        kTrailerSignatureWord = 19;
// Calibration layout words.
constexpr std::uint32_t kN = 8, kSection0Checksum = 9, kExternalBase = 10, kExternalChecksum = 14, kExternalBlock = 15,
                        kSelfChecksum = 19, kSelfBlock = 20, kThirdChecksum = 23, kThirdBlock = 24;
constexpr std::uint32_t kTextWords[4][2] = {{1, 2}, {0, 0}, {3, 4}, {5, 6}};

constexpr std::array<std::uint16_t, 256> makeCRC16Table() {
  std::array<std::uint16_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint16_t crc = static_cast<std::uint16_t>(i << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) != 0 ? (crc << 1) ^ 0x8005 : crc << 1);
    table[i] = crc;
  }
  return table;
}
constexpr std::array<std::uint8_t, 256> makeCRC8Table() {
  std::array<std::uint8_t, 256> table{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint8_t crc = static_cast<std::uint8_t>(i);
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint8_t>((crc & 0x80) != 0 ? (crc << 1) ^ 0x07 : crc << 1);
    table[i] = crc;
  }
  return table;
}
constexpr auto kCRC16Table = makeCRC16Table();
constexpr auto kCRC8Table = makeCRC8Table();

bool usesOneByteBlockLength(std::uint32_t product) noexcept { return product == 0x70A4 || product == 0x70A5; }

}  // namespace

std::uint16_t crc16Step(std::uint16_t crc, std::uint8_t byte) noexcept {
  const auto t = static_cast<std::uint16_t>(kCRC16Table[((crc >> 8) ^ byte) & 0xFF] ^ (crc << 8));
  return static_cast<std::uint16_t>(kCRC16Table[t >> 8] ^ (t << 8));
}

std::uint16_t crc16(const std::uint8_t* bytes, std::size_t count, std::uint16_t crc) noexcept {
  for (std::size_t i = 0; i < count; ++i) crc = crc16Step(crc, bytes[i]);
  return crc;
}

std::uint8_t crc8(const std::uint8_t* bytes, std::size_t count) noexcept {
  std::uint8_t crc = 0xFF;
  for (std::size_t i = 0; i < count; ++i) crc = kCRC8Table[bytes[i] ^ crc];
  return crc;
}

// ------------------------------------------------------------ byte source

tQBayVectorEEPROMData::tQBayVectorEEPROMData(const std::uint8_t* image, std::size_t size, tStatus2& status) {
  if (status.isFatal()) return;
  if (image == nullptr || size == 0) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kVectorSource, 24);
    return;
  }
  if (!_image.reserve(size)) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  for (std::size_t i = 0; i < size; ++i) _image.push_back(image[i]);
}

void tQBayVectorEEPROMData::read(std::uint32_t address, std::uint32_t count, std::uint8_t* out, tStatus2& status) {
  if (status.isFatal()) return;
  if (std::uint64_t{address} + count > _image.size()) {
    raiseStatus(status, nHolvar100::kReadBeyondImage, kVectorSource, 42);
    return;
  }
  if (out == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kVectorSource, 48);
    return;
  }
  if (count > 0) std::memcpy(out, _image.data() + address, count);
}

// ------------------------------------------------------------ layout reader

tQBay_EEPROMDataRetriever::tQBay_EEPROMDataRetriever(iQBay_EEPROMData* source, std::uint32_t simulated,
                                                     const nTrell100::tGUID& deviceGUID, tStatus2& status)
    : _source(source), _simulated(simulated), _deviceGUID(deviceGUID) {
  if (status.isNotFatal() && source == nullptr)
    raiseStatus(status, nHolvar100::kInvalidArgument, kRetrieverSource, 292);
}

void tQBay_EEPROMDataRetriever::fail(tStatus2& status) const {
  // The reader's failures replace whatever the status held.
  status.clear();
  nHolvar100::nQVGarrow_1_0::tDeviceGUIDStatusDescriptionISRSafe description(_deviceGUID);
  raiseStatus(status, nHolvar100::kEEPROMImageInvalid, kRetrieverSource, 1045, &description);
}

std::uint32_t tQBay_EEPROMDataRetriever::headerWord(std::uint32_t word) const noexcept {
  return _headerLayout == nullptr ? kUnknown : _headerLayout->words[word];
}

std::uint32_t tQBay_EEPROMDataRetriever::calibrationWord(std::uint32_t word) const noexcept {
  return _calibrationLayout == nullptr ? kUnknown : _calibrationLayout->words[word];
}

std::uint32_t tQBay_EEPROMDataRetriever::location(std::uint32_t base, std::uint32_t part, tStatus2& status) {
  if (status.isFatal()) return 0;
  const std::uint64_t sum = std::uint64_t{base} + part;
  if (base == kUnknown || part == kUnknown || sum >= kUnknown) {
    fail(status);
    return 0;
  }
  return static_cast<std::uint32_t>(sum);
}

std::uint32_t tQBay_EEPROMDataRetriever::location(std::uint32_t base, std::uint32_t part1, std::uint32_t part2,
                                                  tStatus2& status) {
  if (status.isFatal()) return 0;
  if (part2 == kUnknown) {
    fail(status);
    return 0;
  }
  return location(location(base, part1, status), part2, status);
}

std::uint16_t tQBay_EEPROMDataRetriever::readU16(std::uint32_t offset, tStatus2& status) {
  if (status.isFatal()) return 0;
  if (_source == nullptr) {
    fail(status);
    return 0;
  }
  std::uint8_t bytes[2] = {};
  _source->read(offset, 2, bytes, status);
  if (status.isFatal()) {
    fail(status);
    return 0;
  }
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

void tQBay_EEPROMDataRetriever::accumulateCRC16(std::uint16_t& crc, std::uint32_t offset, std::uint32_t count,
                                                tStatus2& status) {
  if (status.isFatal()) return;
  if (_source == nullptr) return fail(status);
  for (std::uint32_t i = 0; i < count; ++i) {
    if (offset + std::uint64_t{i} >= kUnknown) return fail(status);
    std::uint8_t byte = 0;
    _source->read(offset + i, 1, &byte, status);
    // Nothing is read once a read failed.
    if (status.isFatal()) return fail(status);
    crc = crc16Step(crc, byte);
  }
}

std::uint16_t tQBay_EEPROMDataRetriever::readBigEndianU16(const std::uint8_t* bytes, std::uint32_t length,
                                                          tStatus2& status) {
  if (status.isFatal()) return 0;
  if (bytes == nullptr || length < 2) {
    raiseStatus(status, nHolvar100::kEEPROMImageInvalid, kRetrieverInlineSource, 22);
    return 0;
  }
  return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

void tQBay_EEPROMDataRetriever::parseLayout(tStatus2& status) {
  if (status.isFatal() || _simulated != 0) return;
  const std::uint16_t format = readU16(kFormatWordOffset, status);
  if (status.isFatal()) return;
  for (const tQBayHeaderLayout& layout : kQBayHeaderLayouts)
    if (layout.words[kFormatWord] == format) _headerLayout = &layout;
  if (_headerLayout == nullptr) return fail(status);

  _i = readU16(headerWord(kInformationOffset), status);
  _t = readU16(location(_i, headerWord(kTrailer), status), status);
  _productNumber = readU16(headerWord(kProductNumber), status);
  if (status.isFatal()) {
    _i = _t = kUnknown;
    return;
  }
  if (_i > headerWord(kCalibrationStart)) {
    _c = headerWord(kCalibrationStart);
    const std::uint16_t version = readU16(_c, status);
    for (const tQBayCalibrationLayout& layout : kQBayCalibrationLayouts)
      if (layout.words[0] == version) _calibrationLayout = &layout;
    if (_calibrationLayout != nullptr) {
      _n = readU16(location(_c, calibrationWord(kN), status), status);
      _e = location(_c, calibrationWord(kExternalBase), status);
      _s = location(_e, calibrationWord(kExternalBlock), _n + 1, status);
      if (calibrationWord(kThirdBlock) != kAbsentLayoutWord)
        _h = location(_s, calibrationWord(kSelfBlock), _n + 1, status);
    }
    if (status.isFatal()) return;
  }
  validate(status);
}

bool tQBay_EEPROMDataRetriever::oneByteBlockLength(tStatus2& status) {
  if (!usesOneByteBlockLength(_productNumber)) return false;
  return readU16(location(_i, headerWord(kBlockLength), status), status) >= 256;
}

void tQBay_EEPROMDataRetriever::validate(tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint16_t header = readU16(headerWord(kChecksumStart), status);
  const std::uint16_t trailer = readU16(location(_t, headerWord(kTrailerSignatureWord), status), status);
  if (status.isFatal()) return;
  if (header != kHeaderSignature || trailer != kTrailerSignature) return fail(status);
  std::uint16_t crc = 0xFFFF;
  const std::uint32_t start = headerWord(kChecksumStart);
  accumulateCRC16(crc, start, headerWord(kCalibrationStart) - start, status);
  accumulateCRC16(crc, _i, getField(10, status), status);
  const std::uint16_t stored = readU16(location(_t, headerWord(kHeaderChecksum), status), status);
  if (status.isNotFatal() && crc != stored) fail(status);
}

std::uint16_t tQBay_EEPROMDataRetriever::getField(std::uint32_t id, tStatus2& status) {
  if (status.isFatal()) return 0;
  if (_headerLayout == nullptr) {
    fail(status);
    return 0;
  }
  if (id == 10) {
    const bool oneByte = oneByteBlockLength(status);
    const std::uint16_t length = readU16(location(_i, headerWord(kLength), status), status);
    return static_cast<std::uint16_t>(oneByte ? length - 1 : length);
  }
  if (id == 12) {
    const std::uint16_t word = readU16(location(_i, headerWord(kBlockLength), status), status);
    return static_cast<std::uint16_t>(usesOneByteBlockLength(_productNumber) && word >= 256 ? word >> 8 : word);
  }
  bool known = true;
  const std::uint32_t at = fieldLocation(id, known, status);
  if (!known) {
    fail(status);
    return 0;
  }
  return readU16(at, status);
}

std::uint32_t tQBay_EEPROMDataRetriever::fieldLocation(std::uint32_t id, bool& known, tStatus2& status) {
  switch (id) {
    case 0:
      return location(_t, headerWord(kHeaderChecksum), status);
    case 1:
      return location(_c, calibrationWord(kN), status);
    case 2:
      return location(_c, calibrationWord(kSection0Checksum), status);
    case 3:
      return location(_c, 0, status);
    case 4:
      return headerWord(kField4);
    case 5:
      return kFormatWordOffset;
    case 6:
      return location(_t, headerWord(kTrailerSignatureWord), status);
    case 7:
      return location(_s, calibrationWord(kSelfChecksum), status);
    case 8:
      return location(_e, calibrationWord(kExternalChecksum), status);
    case 9:
      return headerWord(kInformationOffset);
    case 11:
      return headerWord(kField11);
    case 13:
      return location(_i, headerWord(kField13), status);
    case 14:
      return headerWord(kProductNumber);
    case 15:
      return location(_i, headerWord(kField15), status);
    case 16:
      return location(_h, calibrationWord(kThirdChecksum), status);
    case 17:
      return headerWord(kChecksumStart);
    case 18:
      return location(_i, headerWord(kTrailer), status);
    case 19:
      return headerWord(kField19);
    default:
      known = false;
      return kUnknown;
  }
}

void tQBay_EEPROMDataRetriever::getRegion(std::uint32_t id, std::uint32_t& length, std::uint32_t& offset,
                                          tStatus2& status) {
  if (status.isFatal()) return;
  if (id > 3) return fail(status);
  if (id == 1) {
    if (_headerLayout == nullptr) return fail(status);
    const bool oneByte = oneByteBlockLength(status);
    const std::uint32_t blockLength = getField(12, status);
    const std::uint32_t at =
        oneByte ? location(_i, headerWord(kBlock) - 1, status) : location(_i, headerWord(kBlock), status);
    if (status.isFatal()) return;
    length = blockLength;
    offset = at;
    return;
  }
  const std::uint32_t at = location(_c, calibrationWord(kTextWords[id][0]), status);
  const std::uint32_t size = calibrationWord(kTextWords[id][1]);
  if (status.isNotFatal() && size == kUnknown) fail(status);
  if (status.isFatal()) return;
  length = size;
  offset = at;
}

}  // namespace nHolsek100
