#pragma once
// nTosk110::iCalibrationManager, a device's calibration manager as the driver client sets it up from the
// class name in the device's record; the host reaches the same object through nTosk100.

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nPavo100 {
class iDriver;
}

namespace nTosk110 {

// A device's calibration manager as the driver client sets it up. The host
// reaches the same object as nTosk100::iCalibrationManager.
class iCalibrationManager : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationManager, nTrell100::tObject);
  // Reads the product number through the driver, finds the device's record
  // and initialises the manager.
  virtual void attach(nPavo100::iDriver* driver, nWenda100::tStatus2& status) = 0;
};

}  // namespace nTosk110
