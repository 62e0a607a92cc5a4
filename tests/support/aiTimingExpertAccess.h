#pragma once
// What the end-to-end AI timing tests share: a record by its product name, and the module's own class
// identity for an object this binary cannot cast itself.

#include <string>

#include "nTrell100/class.h"
#include "runtime/core/deviceDescription.h"

namespace holvaruTest {

inline const nHolvar100::tDeviceDescription* deviceOf(const std::string& product) {
  for (const auto* device : nHolvar100::kDeviceDescriptions)
    if (device->productName == product) return device;
  return nullptr;
}

// This binary links no module class.
inline void* castTo(nTrell100::tObject* object, const char* className) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  return object != nullptr && cls != nullptr ? object->___KeshDynamicCast(cls->getClassID()) : nullptr;
}

}  // namespace holvaruTest
