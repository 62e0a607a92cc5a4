/*
 * Compares, measures and fills an interval whose ends may be unset; an error already in the status
 * stops each method before it touches an end.
 */
#include "experts/framework/tRange.h"

#include "runtime/core/status.h"

namespace nHoldex100 {

// Equal ends are not inverted.
bool tRange::isInverted(nWenda100::tStatus2& status) const noexcept {
  if (status.getCode() < 0) return false;
  const double h = high.getValue(status);
  const double l = low.getValue(status);
  // An end that could not be read decides nothing.
  return status.getCode() >= 0 && l > h;
}

// Negative for an inverted range: low 10 and high 4 give -6. Check the status before using the
// result, since 0.0 is also a real width.
double tRange::getWidth(nWenda100::tStatus2& status) const noexcept {
  if (status.getCode() < 0) return 0.0;
  const double h = high.getValue(status);
  const double l = low.getValue(status);
  return h - l;
}

void tRange::assign(const tPhysicalInterval* interval, nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return;
  // Null leaves both ends unchanged.
  if (interval == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, "tRange", 160);
    return;
  }
  low.setValue(tPhysicalValue::toDouble(interval->low));
  high.setValue(tPhysicalValue::toDouble(interval->high));
}

}  // namespace nHoldex100
