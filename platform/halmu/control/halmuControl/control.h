#pragma once
// Test controls of the driver core stand-in: tRecordingValue, a value object that keeps what was assigned to
// it and can fail an assignment. Never included by the module.

#include <cstdint>

#include "nDova100/value.h"

namespace halmuControl {

// A value object that keeps what was assigned to it.
class tRecordingValue final : public nDova100::iValue {
 public:
  void assign(const nDova100::tValue& value, nWenda100::tStatus2& status) override;

  const nDova100::tValue& value() const noexcept { return _value; }
  std::uint32_t assignments() const noexcept { return _assignments; }
  // The next assignment fails with code (component "halmu") and keeps the old value.
  void failNextAssign(std::int32_t code) noexcept { _failureCode = code; }

 private:
  nDova100::tValue _value;
  std::uint32_t _assignments = 0;
  std::int32_t _failureCode = 0;
};

}  // namespace halmuControl
