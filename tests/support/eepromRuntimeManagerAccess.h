#pragma once
// The EEPROM runtime managers' test door: puts a manager on a synthetic record
// (one the device table does not hold), for the tests and fuzzers.
#include "eeprom/plexEEPROMRuntimeManager.h"

namespace nHolvar100 {

class tEEPROMRuntimeManagerTestAccess {
 public:
  static void useRecord(tPlexEEPROMRuntimeManager& manager, const tDeviceDescription* record) {
    manager._deviceRecord = record;
  }
};

}  // namespace nHolvar100
