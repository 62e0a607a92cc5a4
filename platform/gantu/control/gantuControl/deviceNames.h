#pragma once
// Test controls of the device identifier manager stand-in: the name each device GUID has, as the host's
// device identifiers would give it. Never included by the module.

#include <cstdint>
#include <string>

#include "nTrell100/guid.h"

namespace gantuControl {

inline constexpr std::int32_t kUnknownDeviceName = -52038;

void setDeviceName(const nTrell100::tGUID& device, const std::u16string& name);
void clearDeviceNames();

}  // namespace gantuControl
