#pragma once
// The K403 calibration manager's test door: its storage on a synthetic record (attach found the record of
// the simulated product), and the external-session flag that no operation sets.
#include "calibration/embeddedK403CalibrationManager.h"
#include "eepromRuntimeManagerAccess.h"

namespace nHolvar100 {

class tEmbeddedK403CalibrationManagerTestAccess {
 public:
  static void useRecord(tEmbeddedK403CalibrationManager& manager, const tDeviceDescription* record) {
    tEEPROMRuntimeManagerTestAccess::useRecord(manager._storage, record);
  }
  static void openExternalSession(tEmbeddedK403CalibrationManager& manager) { manager._externalSession = 1; }
};

}  // namespace nHolvar100
