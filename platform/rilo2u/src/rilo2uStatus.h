#pragma once
// How the routing stand-in raises its codes: under the merge rule, with
// component "rilo2u".
#include <cstdint>

#include "nWenda100/status.h"

namespace nRilo2u {

// Raises code unless an error is already there (component "rilo2u").
inline void raise(nWenda100::tStatus2& status, std::int32_t code, const char* unit, std::uint32_t line) noexcept {
  if (status.isNotFatal()) status._allocateImplementationObject(code, "rilo2u", unit, line, nullptr);
}

}  // namespace nRilo2u
