#pragma once
// tRange, an interval of two optional ends (f64k), shared by the AI, AO, counter and timing experts;
// nothing keeps it ordered, so readers ask isInverted.

#include "experts/framework/f64k.h"
#include "nWenda100/status.h"
#include "runtime/core/physicalValue.h"

namespace nHoldex100 {

// Interval of two optional ends; nothing keeps it ordered.
struct tRange {
  f64k low;
  f64k high;

  double getHigh(nWenda100::tStatus2& status) const noexcept { return high.getValue(status); }
  // Low above high. Reads the high end first; an unset end gives false with
  // kOptionalValueNotSet.
  bool isInverted(nWenda100::tStatus2& status) const noexcept;
  // High minus low, high read first.
  double getWidth(nWenda100::tStatus2& status) const noexcept;
  // Both ends from a physical interval, as doubles; null gives kNullPointer.
  void assign(const tPhysicalInterval* interval, nWenda100::tStatus2& status) noexcept;
};

}  // namespace nHoldex100
