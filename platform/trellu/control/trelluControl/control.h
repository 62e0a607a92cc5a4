#pragma once
#include <string>
#include <vector>

// Test controls of the object broker stand-in.
namespace trelluControl {
// Names of all registered classes, in registration order.
std::vector<std::string> registeredClassNames();
}  // namespace trelluControl
