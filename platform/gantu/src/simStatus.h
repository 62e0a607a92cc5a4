#pragma once
#include <cstdint>

#include "nWenda100/status.h"

namespace gantuControl {
// Raises code into status from the simulation, under the merge rule; the
// line is the one of the raise in the simulation's source (gcc and clang
// both give the caller's line to __builtin_LINE in a default argument).
inline void simRaise(nWenda100::tStatus2& status, std::int32_t code, const char* file,
                     std::uint32_t line = __builtin_LINE()) {
  const std::int32_t current = status.getCode();
  if ((current == 0 && code != 0) || (current > 0 && code < 0))
    status._allocateImplementationObject(code, "gantu", file, line, nullptr);
}
}  // namespace gantuControl
