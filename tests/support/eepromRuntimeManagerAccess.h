#pragma once
// The EEPROM runtime managers' test door: puts a manager on a synthetic record
// (one the device table does not hold), and loads a temperature scaler through it.
#include "eeprom/plexEEPROMRuntimeManager.h"
#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"

namespace nHolvar100 {

class tEEPROMRuntimeManagerTestAccess {
 public:
  static void useRecord(tPlexEEPROMRuntimeManager& manager, const tDeviceDescription* record) {
    manager._deviceRecord = record;
  }
};

class tTemperatureDataScalerTestAccess {
 public:
  static void loadFrom(tQBayCartridgeTemperatureDataScaler& scaler, tQBayCartridgeEEPROMRuntimeManager& storage,
                       nWenda100::tStatus2& status) {
    scaler._loadCoefficients(storage, status);
  }
};

}  // namespace nHolvar100
