#pragma once
// One ordered log of what the simulated drivers and private runtimes were asked, so a test sees driver
// controls and runtime calls interleaved and compares them with the order it expects.

#include <string>
#include <vector>

// Entries read like "driver.control 11", "runtime.create host-1",
// "runtime.control 1 261" (primitive ID, code).
namespace gantuControl {

std::vector<std::string> callLog();
void clearCallLog();

}  // namespace gantuControl
