#pragma once
// The K403 self-calibration's tables: its seven input ranges by range index, the 29 reference codes the
// board calibrator sweeps and its six range steps (generated/k403Tables.cpp, by tools/gen-k403-tables.py).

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

// Where a range step takes its input and puts its output: the four
// per-channel {offset, gain} arrays P0 to P3, or the three per-channel
// span arrays.
enum class tK403StepSlot : std::uint8_t { kP0, kP1, kP2, kP3, kArray1, kArray2, kArray3 };

// One of the board calibrator's range steps: a derive step measures the
// PWM span (values: two PWM steps, then the further range warms up), a fit
// step derives and stores the range (values: three PWM steps).
struct tK403RangeStep {
  enum tKind : std::uint8_t { kDerive, kFitAndStore };
  tKind kind;
  std::uint32_t key;
  std::uint32_t range;  // index into kK403Ranges
  tK403StepSlot input;
  std::uint16_t values[6];
  std::uint32_t furtherRange;  // derive steps only
  tK403StepSlot output;
};
inline constexpr std::uint32_t kK403RangeStepCount = 6;
extern const tK403RangeStep kK403RangeSteps[kK403RangeStepCount];

}  // namespace nHolvar100
