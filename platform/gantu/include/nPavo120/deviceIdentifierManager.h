#pragma once
// nPavo120::tDeviceIdentifierManager: the host's device identifiers, queried by device GUID for the
// device's name ("Dev1"), as the task API names physical channels.

#include <string>

#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nPavo120 {

class tDeviceIdentifierManager {
 public:
  // The name of the device the GUID identifies; an unknown device gives
  // -52038 and "".
  static std::u16string getDeviceName(const nTrell100::tGUID& device, nWenda100::tStatus2& status);
};

}  // namespace nPavo120
