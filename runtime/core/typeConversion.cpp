#include "runtime/core/typeConversion.h"

#include <cmath>

#include "runtime/core/status.h"

namespace nTirra100 {

std::uint32_t convertToU32(double value, nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0 || std::isnan(value)) return 0;
  // A negative result would wrap to a huge count: refuse it as out of range.
  if (value > 4294967295.0 || value <= -1.0) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, "typeConversion", 87);
    return 0;
  }
  return static_cast<std::uint32_t>(value);
}

std::uint32_t roundToU32(double value, nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return 0;
  if (value == 4294967295.0) return convertToU32(value, status);
  return convertToU32(value > 0.0 ? value + 0.5 : value - 0.5, status);
}

}  // namespace nTirra100
