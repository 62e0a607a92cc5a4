#pragma once
// The K403 self-calibration's tables: its seven input ranges by range index and the 29 reference codes the
// board calibrator sweeps (generated/k403Tables.cpp, written by tools/gen-k403-tables.py).

#include <cstdint>

#include "calibration/k403CalibrationNumerics.h"
#include "runtime/core/physicalValue.h"

namespace nHolvar100 {

// One PWM setting: the two parts of the period; its duty is a / (a + b).
struct tPWMStep {
  std::uint16_t a;
  std::uint16_t b;

  constexpr double duty() const noexcept { return static_cast<double>(a) / (static_cast<double>(a) + b); }
  // As the PWM runtime manager takes it: a in the low half, b in the high.
  constexpr std::uint32_t packed() const noexcept { return a | (std::uint32_t{b} << 16); }
};

inline constexpr std::uint32_t kK403RangeCount = 7;
extern const tPhysicalInterval kK403Ranges[kK403RangeCount];
extern const tPWMStep kK403ReferenceCodes[kSweepPointCount];

}  // namespace nHolvar100
