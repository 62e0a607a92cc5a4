#pragma once
// A fresh simulated thermocouple device at a fixed path, for the transport
// and protocol tests.
// A simulated thermocouple device for the transport and protocol tests.
#include <string>

#include "win32Control/hid.h"

namespace holvaruTest {

inline constexpr char kHIDPath[] = "\\\\?\\hid#vid_3923&pid_74b7&mi_00#7&1a2b3c4d&0&0000#{4d1e55b2}";

// A fresh device at kHIDPath; no other device exists.
inline win32Control::tSimulatedHIDDevice& freshHIDDevice() {
  win32Control::resetSimulatedHIDDevices();
  return win32Control::simulatedHIDDevice(kHIDPath);
}

}  // namespace holvaruTest
