#pragma once
// How the simulated drivers and runtimes append to the shared call log (gantuControl/callLog.h); internal
// to libgantu.so.

#include <string>

namespace gantuControl {
// Appends one entry to the shared call log.
void logCall(std::string entry);
}  // namespace gantuControl
