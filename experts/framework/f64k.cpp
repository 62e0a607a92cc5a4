/*
 * Checked read of an optional double: an error already in the status wins over a set value.
 */
#include "experts/framework/f64k.h"

#include "runtime/core/status.h"

namespace nHoldex100 {

double f64k::getValue(nWenda100::tStatus2& status) const noexcept {
  if (status.getCode() < 0) return 0.0;
  if (valid != 0) return value;
  nHolvar100::raiseStatus(status, nHolvar100::kOptionalValueNotSet, "f64k", 53);
  return 0.0;
}

}  // namespace nHoldex100
