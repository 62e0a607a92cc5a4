#include "eeprom/qbayContentMap.h"

#include <cmath>
#include <new>

#include "eeprom/plexEEPROMRuntimeManager.h"
#include "eeprom/qbayStatusCodes.h"
#include "runtime/core/status.h"

namespace nHolsek100 {

std::int32_t tQBayK408Enums::getCalibrationIndex(std::uint32_t mode, const nHolvar100::tPhysicalInterval* range,
                                                 std::uint32_t wiring, std::uint32_t measurementTypeCode,
                                                 nWenda100::tStatus2& status) {
  if (status.isFatal()) return -1;
  if (range != nullptr) {
    for (const tQBayK408Entry& entry : kQBayK408Entries) {
      if (entry.typeCode != measurementTypeCode) continue;
      if (entry.wiring != 0 && entry.wiring != wiring) continue;
      if (entry.mode != kAnyMode && entry.mode != mode) continue;
      std::int32_t ignored = 0;
      if (nHolvar100::tPhysicalInterval::isEqual(entry.range, *range, ignored)) return entry.index;
    }
  }
  nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, "tQBayK408Enums", 172);
  return -1;
}

}  // namespace nHolsek100

namespace nHolvar100 {

using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;

namespace {

constexpr char kSource[] = "tQBayContentMap";
constexpr double kRangeTolerance = 1e-7;

// Calibration layout words.
constexpr std::uint32_t kSection0Checksum = 9, kExternalItems = 11, kExternalChecksum = 14, kExternalBlock = 15,
                        kSelfItems = 16, kSelfChecksum = 19, kSelfBlock = 20, kThirdItems = 21, kThirdChecksum = 23,
                        kThirdBlock = 24;

bool near(double a, double b) noexcept { return a == b || std::fabs(a - b) < kRangeTolerance; }

bool rangeMatches(double lower, double upper, double tableLower, double tableUpper) noexcept {
  return near(upper, tableUpper) && near(lower, tableLower);
}

const tCalibrationTextLimits* textLimits(const tDeviceDescription* record) noexcept {
  if (record == nullptr || record->calibration == nullptr || record->calibration->capabilities == nullptr)
    return nullptr;
  const tCalibrationCapabilityList* list = record->calibration->capabilities->list;
  return list == nullptr ? nullptr : list->textLimits;
}

}  // namespace

std::uint32_t itemTypeWidth(std::uint32_t type, tStatus2& status) {
  if (status.isFatal()) return 0;
  switch (type) {
    case 1:
    case 4:
    case 7:
      return 4;
    case 2:
    case 5:
      return 2;
    case 3:
    case 6:
      return 3;
    default:
      raiseStatus(status, kInvalidSelector, kSource, 1046);
      return 0;
  }
}

tQBayContentMap::tQBayContentMap(std::uint32_t selector, std::uint32_t simulated, const nTrell100::tGUID& deviceGUID,
                                 const tDeviceDescription* record) noexcept
    : contentSelector(selector), _simulated(simulated), _deviceGUID(deviceGUID), _record(record) {}

tQBayContentMap::~tQBayContentMap() {
  delete _reader;
  delete _source;
}

void tQBayContentMap::initialize(const std::uint8_t* image, std::size_t size, tStatus2& status) {
  if (status.isFatal()) return;
  if (_reader != nullptr || _source != nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, 93);
    return;
  }
  _source = new (std::nothrow) nHolsek100::tQBayVectorEEPROMData(image, size, status);
  if (_source != nullptr)
    _reader = new (std::nothrow) nHolsek100::tQBay_EEPROMDataRetriever(_source, _simulated, _deviceGUID, status);
  if (_source == nullptr || _reader == nullptr) storeStatus(status, kOutOfMemory);
}

bool tQBayContentMap::readerReady(tStatus2& status) {
  if (status.isFatal()) return false;
  if (_reader != nullptr) return true;
  raiseStatus(status, kEEPROMImageInvalid, kSource, 100);
  return false;
}

std::uint32_t tQBayContentMap::offsetOf(std::uint32_t base, std::uint64_t a, std::uint64_t b, std::uint64_t c,
                                        tStatus2& status) {
  if (status.isFatal()) return 0;
  // Every factor is below 2^32, so the product cannot wrap 64 bits.
  const std::uint64_t sum = std::uint64_t{base} + a * b + c;
  if (base == nHolsek100::tQBay_EEPROMDataRetriever::kUnknown || sum >= 0xFFFFFFFFu) {
    _reader->fail(status);
    return 0;
  }
  return static_cast<std::uint32_t>(sum);
}

tQBaySectionExtent tQBayContentMap::getSection(std::uint32_t section, tStatus2& status) {
  tQBaySectionExtent extent;
  if (!readerReady(status)) return extent;
  nHolsek100::tQBay_EEPROMDataRetriever& r = *_reader;
  std::uint32_t base = 0, first = 0, checksum = 0;
  switch (section) {
    case 0:
      base = r.calibrationBase(), first = 0, checksum = r.calibrationWord(kSection0Checksum);
      break;
    case 1:
      base = r.externalBase(), first = r.calibrationWord(kExternalItems),
      checksum = r.calibrationWord(kExternalChecksum);
      break;
    case 3:
      base = r.selfBase(), first = r.calibrationWord(kSelfItems), checksum = r.calibrationWord(kSelfChecksum);
      break;
    case 5:
      base = r.thirdBase(), first = r.calibrationWord(kThirdItems), checksum = r.calibrationWord(kThirdChecksum);
      break;
    case 2:
      base = r.externalBase(), first = r.calibrationWord(kExternalBlock);
      break;
    case 4:
      base = r.selfBase(), first = r.calibrationWord(kSelfBlock);
      break;
    case 6:
      base = r.thirdBase(), first = r.calibrationWord(kThirdBlock);
      break;
    default:
      raiseStatus(status, kInvalidSelector, kSource, 206);
      return extent;
  }
  const std::uint32_t start = r.location(base, first, status);
  if (section % 2 == 0 && section != 0) {
    const std::uint32_t at = r.location(start, r.coefficientCount(), status);
    if (status.isFatal()) return extent;
    return {start, r.coefficientCount(), at, 1};
  }
  const std::uint32_t at = r.location(base, checksum, status);
  if (status.isNotFatal() && at < start) r.fail(status);
  if (status.isFatal()) return extent;
  return {start, at - start, at, 2};
}

void tQBayContentMap::getAreaExtent(std::uint32_t& start, std::uint32_t& length, tStatus2& status) {
  if (!readerReady(status)) return;
  std::uint32_t items = 0;
  if (contentSelector == kExternalCalibrationArea)
    items = 1;
  else if (contentSelector == kSelfCalibrationArea)
    items = 3;
  else {
    raiseStatus(status, kInvalidContentSelector, kSource, 236);
    return;
  }
  const tQBaySectionExtent first = getSection(items, status);
  const tQBaySectionExtent block = getSection(items + 1, status);
  if (status.isNotFatal() && block.checksumOffset < first.start) _reader->fail(status);
  if (status.isFatal()) return;
  start = first.start;
  length = block.checksumOffset + 1 - first.start;
}

tQBayLocation tQBayContentMap::locateItem(std::uint32_t item, tStatus2& status) {
  tQBayLocation at;
  if (!readerReady(status)) return at;
  std::uint32_t word = 0, length = 0, line = 0;
  switch (item) {
    case nQBayItems::kDate:
      word = 0, length = 8, line = 365;
      break;
    case nQBayItems::kTemperature:
      word = 1, length = 1, line = 380;
      break;
    case nQBayItems::kReference:
      word = 2, length = 4, line = 395;
      break;
    default:
      raiseStatus(status, kInvalidSelector, kSource, 402);
      return at;
  }
  std::uint32_t base = 0;
  if (contentSelector == kExternalCalibrationArea) {
    base = _reader->externalBase(), word += kExternalItems, at.section = 1;
  } else if (contentSelector == kSelfCalibrationArea) {
    base = _reader->selfBase(), word += kSelfItems, at.section = 3;
  } else {
    raiseStatus(status, kInvalidContentSelector, kSource, line);
    return at;
  }
  at.offset = _reader->location(base, _reader->calibrationWord(word), status);
  at.length = status.isFatal() ? 0 : length;
  return at;
}

tQBayLocation tQBayContentMap::locateText(std::uint32_t item, std::uint32_t& maximumUnits, tStatus2& status) {
  tQBayLocation at;
  if (!readerReady(status)) return at;
  const tCalibrationTextLimits* limits = textLimits(_record);
  if (limits == nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, 438);
    return at;
  }
  std::uint32_t region = 0, units = 0;
  switch (item) {
    case nQBayItems::kText14690:
      region = 3, units = limits->maxUnits14690;
      break;
    case nQBayItems::kText14691:
      region = 0, units = limits->maxUnits14691;
      break;
    case nQBayItems::kText14692:
      region = 2, units = limits->maxUnits14692;
      break;
    default:
      raiseStatus(status, kInvalidSelector, kSource, 464);
      return at;
  }
  _reader->getRegion(region, at.length, at.offset, status);
  if (status.isFatal()) return at;
  at.section = 0;
  maximumUnits = units;
  return at;
}

std::uint32_t tQBayContentMap::channel(const tCalibrationContext& context, tStatus2& status) {
  const char16_t* name = context.getWideString(nQBayKeys::kChannelName, status);
  return status.isFatal() ? 0 : channelNumberFromName(name, status);
}

bool tQBayContentMap::widths(bool aiOnly, std::uint32_t& o, std::uint32_t& g, std::uint32_t line, tStatus2& status) {
  const tAICalibrationLayout* ai = _record->calibration->aiLayout;
  const tAOCalibrationLayout* ao = aiOnly ? nullptr : _record->calibration->aoLayout;
  if (ai != nullptr) {
    o = itemTypeWidth(ai->offsetType, status);
    g = itemTypeWidth(ai->gainType, status);
  } else if (ao != nullptr) {
    o = itemTypeWidth(ao->offsetType, status);
    g = itemTypeWidth(ao->gainType, status);
  } else {
    raiseStatus(status, kInvalidArgument, kSource, line);
  }
  return status.isNotFatal();
}

tQBayLocation tQBayContentMap::locateCoefficient(const tCalibrationContext& context, tStatus2& status) {
  tQBayLocation at;
  if (!readerReady(status)) return at;
  if (contentSelector == kExternalCalibrationArea) {
    at.offset = _reader->location(_reader->externalBase(), _reader->calibrationWord(kExternalBlock), status);
    at.section = 2;
  } else if (contentSelector == kSelfCalibrationArea) {
    at.offset = _reader->location(_reader->selfBase(), _reader->calibrationWord(kSelfBlock), status);
    at.section = 4;
  } else {
    raiseStatus(status, kInvalidContentSelector, kSource, 267);
    return at;
  }
  at.length = _reader->coefficientCount();
  if (status.isFatal()) return at;
  if (_record == nullptr || _record->calibration == nullptr || _record->calibration->capabilities == nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, 300);
    return at;
  }
  const std::uint32_t bits = _record->calibration->capabilities->capabilityBits & 0xFF;
  switch (bits) {
    case 0x1B:
    case 0x9B:
      locatePerChannel(context, bits, at, status);
      return at;
    case 0x0D:
      locateOutputRanges(context, at, status);
      return at;
    case 0x2D:
      locateTwoRanges(context, at, status);
      return at;
    case 0x6D:
      locateFourRanges(context, at, status);
      return at;
    case 0x00:
      locateK408(context, at, status);
      return at;
    default:
      raiseStatus(status, kInvalidSelector, kSource, 335);
      return at;
  }
}

void tQBayContentMap::place(tQBayLocation& at, std::uint32_t block, std::uint64_t a, std::uint64_t b, std::uint64_t c,
                            std::uint32_t length, tStatus2& status) {
  at.offset = offsetOf(block, a, b, c, status);
  at.length = status.isFatal() ? 0 : length;
}

// Capability bits 0x1B and 0x9B; at holds the block's position.
void tQBayContentMap::locatePerChannel(const tCalibrationContext& context, std::uint32_t bits, tQBayLocation& at,
                                       tStatus2& status) {
  const std::uint32_t block = at.offset;
  const tAICalibrationLayout* ai = _record->calibration->aiLayout;
  std::uint32_t o = 0, g = 0;
  if (!context.contains(nQBayKeys::kChannelName)) {
    raiseStatus(status, kInvalidArgument, kSource, 710);
    return;
  }
  const std::uint32_t ch = channel(context, status);
  if (!widths(false, o, g, 732, status)) return;
  std::uint64_t record = std::uint64_t{o} + g;
  if (ai != nullptr && ai->furtherType != 0) record += itemTypeWidth(ai->furtherType, status);
  const std::uint32_t k = context.getU32(nQBayKeys::kCoefficient, status);
  if (status.isFatal()) return;
  std::uint64_t shift = 0;
  if (bits == 0x9B && context.contains(nQBayKeys::kTimingMode) &&
      context.getU32(nQBayKeys::kTimingMode, status) == kTimingMode10195)
    shift = 96;
  if (k == nQBayItems::kOffset)
    place(at, block, ch, record, shift, o, status);
  else if (k == nQBayItems::kGain)
    place(at, block, ch, record, o + shift, g, status);
  else
    raiseStatus(status, kInvalidContentSelector, kSource, 767);
  return;
}

// Capability bits 0x0D; at holds the block's position.
void tQBayContentMap::locateOutputRanges(const tCalibrationContext& context, tQBayLocation& at, tStatus2& status) {
  const std::uint32_t block = at.offset;
  std::uint32_t o = 0, g = 0;
  double lower = 0.0;
  if (context.contains(nQBayKeys::kUpperLimit)) {
    lower = context.getF64(nQBayKeys::kLowerLimit, status);
  } else if (!context.contains(nQBayKeys::kOutputUpperLimit)) {
    raiseStatus(status, kInvalidArgument, kSource, 800);
    return;
  } else {
    lower = context.getF64(nQBayKeys::kOutputLowerLimit, status);
  }
  if (status.isFatal() || !widths(false, o, g, 815, status)) return;
  const std::uint32_t k = context.getU32(nQBayKeys::kCoefficient, status);
  if (status.isFatal()) return;
  const bool unipolar = near(lower, 0.0);
  const std::uint64_t base = unipolar ? std::uint64_t{o} + 8ull * g : 0;
  if (k == nQBayItems::kOffset) {
    place(at, block, 0, 0, base, o, status);
  } else if (k == nQBayItems::kGain) {
    const std::uint32_t ch = channel(context, status);
    place(at, block, ch, g, base + o, g, status);
  } else {
    raiseStatus(status, kInvalidContentSelector, kSource, unipolar ? 839 : 865);
  }
  return;
}

// Capability bits 0x2D; at holds the block's position.
void tQBayContentMap::locateTwoRanges(const tCalibrationContext& context, tQBayLocation& at, tStatus2& status) {
  const std::uint32_t block = at.offset;
  std::uint32_t o = 0, g = 0;
  std::uint32_t r = twoRangeIndex(context, status);
  if (status.isFatal() || !widths(true, o, g, 950, status)) return;
  const std::uint32_t* mode = _record->ai != nullptr ? _record->ai->modeWord : nullptr;
  if (mode != nullptr && *mode == 7) {
    const std::uint32_t timing = context.getU32(nQBayKeys::kTimingMode, status);
    if (status.isFatal()) return;
    if (timing == kTimingMode14712)
      r += 2;
    else if (timing != kTimingMode10195)
      return;  // the whole block
  }
  const std::uint32_t k = context.getU32(nQBayKeys::kCoefficient, status);
  if (status.isFatal()) return;
  if (k == nQBayItems::kOffset)
    place(at, block, r, std::uint64_t{g} + o, 0, o, status);
  else if (k == nQBayItems::kGain)
    place(at, block, r, std::uint64_t{g} + o, o, g, status);
  else
    raiseStatus(status, kInvalidSelector, kSource, 977);
  return;
}

// Capability bits 0x6D; at holds the block's position.
void tQBayContentMap::locateFourRanges(const tCalibrationContext& context, tQBayLocation& at, tStatus2& status) {
  const std::uint32_t block = at.offset;
  const tAICalibrationLayout* ai = _record->calibration->aiLayout;
  std::uint32_t o = 0, g = 0;
  if (!widths(true, o, g, 640, status)) return;
  const std::uint32_t p = itemTypeWidth(ai->zcalType, status);
  const std::uint32_t k = context.getU32(nQBayKeys::kCoefficient, status);
  if (status.isFatal()) return;
  if (context.contains(nQBayKeys::kPolynomial)) {
    if (k >= nQBayItems::kPolynomialTerm3 && k <= nQBayItems::kOffset)
      place(at, block, k - nQBayItems::kPolynomialTerm3, p, 0, p, status);
    else
      raiseStatus(status, kInvalidContentSelector, kSource, 666);
    return;
  }
  const std::uint32_t r = fourRangeIndex(context, status);
  if (status.isFatal()) return;
  if (k == nQBayItems::kOffset)
    place(at, block, r, std::uint64_t{g} + o, 4ull * p, o, status);
  else if (k == nQBayItems::kGain)
    place(at, block, r, std::uint64_t{g} + o, 4ull * p + o, g, status);
  else
    raiseStatus(status, kInvalidSelector, kSource, 690);
  return;
}

// Capability bits 0x00; at holds the block's position.
void tQBayContentMap::locateK408(const tCalibrationContext& context, tQBayLocation& at, tStatus2& status) {
  const std::uint32_t block = at.offset;
  const tAICalibrationLayout* ai = _record->calibration->aiLayout;
  std::uint32_t o = 0, g = 0;
  if (ai == nullptr || ai->kind != 1) {
    raiseStatus(status, kInvalidArgument, kSource, 895);
    return;
  }
  if (!widths(true, o, g, 895, status)) return;
  const std::uint32_t i = k408CalibrationIndex(context, status);
  const std::uint32_t ch = channel(context, status);
  const std::uint32_t k = context.getU32(nQBayKeys::kCoefficient, status);
  if (status.isFatal()) return;
  const std::uint64_t set = std::uint64_t{ch} * 21 + i;
  if (k == nQBayItems::kOffset)
    place(at, block, set, std::uint64_t{g} + o, 0, o, status);
  else if (k == nQBayItems::kGain)
    place(at, block, set, std::uint64_t{g} + o, o, g, status);
  else
    raiseStatus(status, kInvalidSelector, kSource, 917);
  return;
}

void tQBayContentMap::checkSection(std::uint32_t section, const std::uint8_t* image, std::size_t size,
                                   tStatus2& status) {
  const tQBaySectionExtent extent = getSection(section, status);
  if (status.isFatal()) return;
  if (image == nullptr || std::uint64_t{extent.start} + extent.length > size ||
      std::uint64_t{extent.checksumOffset} + extent.checksumWidth > size) {
    _reader->fail(status);
    return;
  }
  bool good = false;
  if (extent.checksumWidth == 2) {
    const std::uint16_t stored =
        static_cast<std::uint16_t>(image[extent.checksumOffset] << 8 | image[extent.checksumOffset + 1]);
    good = nHolsek100::crc16(image + extent.start, extent.length) == stored;
  } else if (extent.checksumWidth == 1) {
    good = nHolsek100::crc8(image + extent.start, extent.length) == image[extent.checksumOffset];
  } else {
    raiseStatus(status, kInvalidSelector, kSource, 558);
    return;
  }
  if (good) return;
  if (section >= 5) {
    raiseStatus(status, kInvalidSelector, kSource, 570);
    return;
  }
  if (status.getCode() != 0) return;
  const std::int32_t warning = section == 0   ? kHeaderChecksumWarning
                               : section <= 2 ? kExternalAreaChecksumWarning
                                              : kSelfAreaChecksumWarning;
  raiseStatus(status, warning, kSource, 575);
}

std::uint16_t tQBayContentMap::readInformationWord(tStatus2& status) {
  if (!readerReady(status)) return 0;
  return _reader->getField(13, status);
}

std::uint32_t tQBayContentMap::channelNumberFromName(const char16_t* name, tStatus2& status) {
  if (status.isFatal()) return 0;
  std::size_t length = 0;
  while (name != nullptr && name[length] != 0) ++length;
  std::size_t last = length;  // one past the last non-digit
  while (last > 0 && name[last - 1] >= u'0' && name[last - 1] <= u'9') --last;
  if (last == 0) {
    raiseStatus(status, kInvalidArgument, kSource, 601);
    return 0;
  }
  std::size_t first = last;
  while (first + 1 < length && name[first] == u'0') ++first;
  if (length - first >= 10) {
    raiseStatus(status, kInvalidArgument, kSource, 623);
    return 0;
  }
  std::uint32_t value = 0;
  for (std::size_t i = first; i < length; ++i) value = value * 10 + static_cast<std::uint32_t>(name[i] - u'0');
  return value;
}

namespace {

template <std::size_t kCount>
std::uint32_t rangeIndex(const nHolsek100::tQBayRangeIndexEntry (&table)[kCount], const tCalibrationContext& context,
                         std::uint32_t line, tStatus2& status) {
  const double upper = context.getF64(nQBayKeys::kUpperLimit, status);
  const double lower = context.getF64(nQBayKeys::kLowerLimit, status);
  if (status.isFatal()) return 0;
  for (const auto& entry : table)
    if (rangeMatches(lower, upper, entry.lower, entry.upper)) return entry.index;
  raiseStatus(status, kInvalidSelector, kSource, line);
  return 0;
}

}  // namespace

std::uint32_t tQBayContentMap::twoRangeIndex(const tCalibrationContext& context, tStatus2& status) {
  if (status.isFatal()) return 0;
  return rangeIndex(nHolsek100::kQBayTwoRanges, context, 1076, status);
}

std::uint32_t tQBayContentMap::fourRangeIndex(const tCalibrationContext& context, tStatus2& status) {
  if (status.isFatal()) return 0;
  return rangeIndex(nHolsek100::kQBayFourRanges, context, 1108, status);
}

std::uint32_t tQBayContentMap::k408CalibrationIndex(const tCalibrationContext& context, tStatus2& status) {
  if (status.isFatal()) return 0;
  const std::uint32_t measurement = context.getU32(nQBayKeys::kMeasurementType, status);
  if (status.isFatal()) return 0;
  bool known = false;
  for (const auto& entry : nHolsek100::kQBayK408Entries) known = known || entry.measurement == measurement;
  if (!known) {
    raiseStatus(status, kInvalidSelector, kSource, 1263);
    return 0;
  }
  const double upper = context.getF64(nQBayKeys::kUpperLimit, status);
  const double lower = context.getF64(nQBayKeys::kLowerLimit, status);
  for (const auto& entry : nHolsek100::kQBayK408Entries) {
    if (status.isFatal()) return 0;
    if (entry.measurement != measurement) continue;
    if (entry.wiring != 0 && context.getU32(nQBayKeys::kWiring, status) != entry.wiring) continue;
    if (entry.bridgeConfiguration != 0 &&
        context.getU32(nQBayKeys::kBridgeConfiguration, status) != entry.bridgeConfiguration)
      continue;
    if (status.isNotFatal() && rangeMatches(lower, upper, tPhysicalValue::toDouble(entry.range.low),
                                            tPhysicalValue::toDouble(entry.range.high)))
      return static_cast<std::uint32_t>(entry.index);
  }
  if (status.isNotFatal()) raiseStatus(status, kInvalidSelector, kSource, 1266);
  return 0;
}

}  // namespace nHolvar100
