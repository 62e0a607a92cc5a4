#pragma once
// f64k, the optional double (a rate, period or limit that may be absent), shared by the AI, AO, counter
// and timing experts; reading an unset one raises kOptionalValueNotSet.

#include <cstdint>

#include "nWenda100/status.h"

namespace nHoldex100 {

// Optional double: a rate, period or limit that may be absent.
struct f64k {
  double value = 0.0;
  std::uint32_t valid = 0;  // 0 unset; writers store 1

  f64k() noexcept = default;
  explicit f64k(double v) noexcept : value(v), valid(1) {}

  void setValue(double v) noexcept {
    value = v;
    valid = 1;
  }
  bool isSet() const noexcept { return valid != 0; }
  // The value; reading an unset one raises kOptionalValueNotSet and gives 0.0.
  double getValue(nWenda100::tStatus2& status) const noexcept;
};

}  // namespace nHoldex100
