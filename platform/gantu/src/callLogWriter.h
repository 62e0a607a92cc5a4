#pragma once
#include <string>

namespace gantuControl {
// Appends one entry to the shared call log.
void logCall(std::string entry);
}  // namespace gantuControl
