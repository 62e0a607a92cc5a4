#pragma once
// Test controls of the object broker stand-in: the names of the registered classes, in registration
// order, for the tests and the host program.

#include <string>
#include <vector>

namespace trelluControl {
// Names of all registered classes, in registration order.
std::vector<std::string> registeredClassNames();
}  // namespace trelluControl
