#pragma once
// The module EEPROM layout tables, the coefficient layouts' range tables and the K408 calibration-index
// table; defined in the generated qbayLayoutTables.cpp.
#include <cstddef>
#include <cstdint>

#include "runtime/core/physicalValue.h"

namespace nHolsek100 {

// An absent calibration-layout word.
inline constexpr std::uint32_t kAbsentLayoutWord = 0xFFFFFFFFu;

// Word 0 is the format word, 1-11 absolute offsets, 12-17 relative to the
// information area, 18-19 relative to the trailer.
struct tQBayHeaderLayout {
  std::uint32_t words[20];
};
// Word 0 is the calibration layout version, the others relative offsets.
struct tQBayCalibrationLayout {
  std::uint32_t words[25];
};
struct tQBayRangeIndexEntry {
  double lower;
  double upper;
  std::uint32_t index;
};

inline constexpr std::uint32_t kAnyMode = 0xFFFFFFFFu;
// One row of the K408 calibration-index table for one measurement type: 0 in
// wiring or bridgeConfiguration, kAnyMode in mode, means any.
struct tQBayK408Entry {
  std::uint32_t measurement;  // attribute value of key 1685
  std::uint32_t typeCode;     // the sensor layer's code of the same type
  std::uint32_t wiring;
  std::uint32_t bridgeConfiguration;  // key 135
  std::uint32_t mode;                 // the sensor layer's bridge mode
  nHolvar100::tPhysicalInterval range;
  std::int32_t index;
};

inline constexpr std::size_t kQBayHeaderLayoutCount = 1;
inline constexpr std::size_t kQBayCalibrationLayoutCount = 3;
inline constexpr std::size_t kQBayTwoRangeCount = 3;
inline constexpr std::size_t kQBayFourRangeCount = 4;
inline constexpr std::size_t kQBayK408EntryCount = 45;

extern const tQBayHeaderLayout kQBayHeaderLayouts[kQBayHeaderLayoutCount];
extern const tQBayCalibrationLayout kQBayCalibrationLayouts[kQBayCalibrationLayoutCount];
extern const tQBayRangeIndexEntry kQBayTwoRanges[kQBayTwoRangeCount];
extern const tQBayRangeIndexEntry kQBayFourRanges[kQBayFourRangeCount];
extern const tQBayK408Entry kQBayK408Entries[kQBayK408EntryCount];

}  // namespace nHolsek100
