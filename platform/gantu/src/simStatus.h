#pragma once
#include <cstdint>
#include <source_location>

#include "nWenda100/status.h"

namespace gantuControl {
// Raises code into status from the simulation, under the merge rule; the
// line is the one of the raise in the simulation's source.
inline void simRaise(nWenda100::tStatus2& status, std::int32_t code, const char* file,
                     std::source_location where = std::source_location::current()) {
  const std::int32_t current = status.getCode();
  if ((current == 0 && code != 0) || (current > 0 && code < 0))
    status._allocateImplementationObject(code, "gantu", file, where.line(), nullptr);
}
}  // namespace gantuControl
