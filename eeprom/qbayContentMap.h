#pragma once
// The content map of a module EEPROM image: sections, areas, items, texts and the coefficient layouts
// chosen by the capability bits; the K408 calibration index through both entry points.
#include <cstddef>
#include <cstdint>

#include "eeprom/qbayEEPROMData.h"
#include "nTosk110/calibrationContext.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/physicalValue.h"

namespace nHolsek100 {

// The K408 calibration index of a sensor channel, by the sensor layer's
// codes: 0-20, or -1 with -50150.
struct tQBayK408Enums {
  static std::int32_t getCalibrationIndex(std::uint32_t mode, const nHolvar100::tPhysicalInterval* range,
                                          std::uint32_t wiring, std::uint32_t measurementTypeCode,
                                          nWenda100::tStatus2& status);
};

}  // namespace nHolsek100

namespace nHolvar100 {

// Calibration context keys and items of module EEPROMs.
namespace nQBayKeys {
inline constexpr std::uint32_t kCoefficient = 10717;
inline constexpr std::uint32_t kPolynomial = 10721;
inline constexpr std::uint32_t kTimingMode = 10745;
inline constexpr std::uint32_t kChannelName = 6389;
inline constexpr std::uint32_t kUpperLimit = 6165;
inline constexpr std::uint32_t kLowerLimit = 6166;
inline constexpr std::uint32_t kOutputUpperLimit = 6190;
inline constexpr std::uint32_t kOutputLowerLimit = 6189;
inline constexpr std::uint32_t kMeasurementType = 1685;
inline constexpr std::uint32_t kBridgeConfiguration = 135;
inline constexpr std::uint32_t kWiring = 6273;
}  // namespace nQBayKeys
namespace nQBayItems {
inline constexpr std::uint32_t kGain = 14684;
inline constexpr std::uint32_t kOffset = 14685;
inline constexpr std::uint32_t kPolynomialTerm3 = 14682;
inline constexpr std::uint32_t kDate = 14687;
inline constexpr std::uint32_t kTemperature = 14688;
inline constexpr std::uint32_t kReference = 14689;
inline constexpr std::uint32_t kText14690 = 14690;
inline constexpr std::uint32_t kText14691 = 14691;
inline constexpr std::uint32_t kText14692 = 14692;
}  // namespace nQBayItems
inline constexpr std::uint32_t kTimingMode10195 = 10195;
inline constexpr std::uint32_t kTimingMode14712 = 14712;

// Stored width of a calibration item type, or -50003.
std::uint32_t itemTypeWidth(std::uint32_t type, nWenda100::tStatus2& status);

struct tQBaySectionExtent {
  std::uint32_t start = 0;
  std::uint32_t length = 0;
  std::uint32_t checksumOffset = 0;
  std::uint32_t checksumWidth = 0;
};
struct tQBayLocation {
  std::uint32_t offset = 0;
  std::uint32_t length = 0;
  std::uint32_t section = 0;
};

// Where things lie in a module EEPROM image: sections, areas, items, texts
// and coefficients. Positions are formed without wrapping; they are not
// bounded by the image here, so readers check them against theirs.
class tQBayContentMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  tQBayContentMap(std::uint32_t selector, std::uint32_t simulated, const nTrell100::tGUID& deviceGUID,
                  const tDeviceDescription* record) noexcept;
  ~tQBayContentMap();
  tQBayContentMap(const tQBayContentMap&) = delete;
  tQBayContentMap& operator=(const tQBayContentMap&) = delete;

  std::uint32_t contentSelector;

  void initialize(const std::uint8_t* image, std::size_t size, nWenda100::tStatus2& status);
  nHolsek100::tQBay_EEPROMDataRetriever* layoutReader() const noexcept { return _reader; }

  tQBaySectionExtent getSection(std::uint32_t section, nWenda100::tStatus2& status);
  // The selected area with its checksums: {start, length}.
  void getAreaExtent(std::uint32_t& start, std::uint32_t& length, nWenda100::tStatus2& status);
  tQBayLocation locateItem(std::uint32_t item, nWenda100::tStatus2& status);
  tQBayLocation locateText(std::uint32_t item, std::uint32_t& maximumUnits, nWenda100::tStatus2& status);
  tQBayLocation locateCoefficient(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status);
  // Warnings 200045-200047 for a mismatch (only on a status of 0); -200152
  // when the section or its checksum is not inside the image.
  void checkSection(std::uint32_t section, const std::uint8_t* image, std::size_t size, nWenda100::tStatus2& status);
  std::uint16_t readInformationWord(nWenda100::tStatus2& status);

  static std::uint32_t channelNumberFromName(const char16_t* name, nWenda100::tStatus2& status);
  std::uint32_t twoRangeIndex(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status);
  std::uint32_t fourRangeIndex(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status);
  std::uint32_t k408CalibrationIndex(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status);

 private:
  bool readerReady(nWenda100::tStatus2& status);
  std::uint32_t channel(const nTosk110::tCalibrationContext& context, nWenda100::tStatus2& status);
  // base + a x b + c by the layout reader's rule.
  std::uint32_t offsetOf(std::uint32_t base, std::uint64_t a, std::uint64_t b, std::uint64_t c,
                         nWenda100::tStatus2& status);
  bool widths(bool aiOnly, std::uint32_t& o, std::uint32_t& g, std::uint32_t line, nWenda100::tStatus2& status);
  // at = {base + a x b + c, length}, or length 0 on failure.
  void place(tQBayLocation& at, std::uint32_t block, std::uint64_t a, std::uint64_t b, std::uint64_t c,
             std::uint32_t length, nWenda100::tStatus2& status);
  // locateCoefficient for one coefficient layout.
  void locatePerChannel(const nTosk110::tCalibrationContext& context, std::uint32_t bits, tQBayLocation& at,
                        nWenda100::tStatus2& status);
  void locateOutputRanges(const nTosk110::tCalibrationContext& context, tQBayLocation& at, nWenda100::tStatus2& status);
  void locateTwoRanges(const nTosk110::tCalibrationContext& context, tQBayLocation& at, nWenda100::tStatus2& status);
  void locateFourRanges(const nTosk110::tCalibrationContext& context, tQBayLocation& at, nWenda100::tStatus2& status);
  void locateK408(const nTosk110::tCalibrationContext& context, tQBayLocation& at, nWenda100::tStatus2& status);

  nHolsek100::tQBay_EEPROMDataRetriever* _reader = nullptr;
  nHolsek100::tQBayVectorEEPROMData* _source = nullptr;
  std::uint32_t _simulated;
  const nTrell100::tGUID& _deviceGUID;
  const tDeviceDescription* _record;
};

}  // namespace nHolvar100
