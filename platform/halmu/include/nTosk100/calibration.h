#pragma once
// The host's calibration interfaces: board temperature, a device's calibration manager and the broker
// that hands one out and takes it back.

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nTosk100 {

// Board temperature for calibration.
class iCalibrationTemperature : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationTemperature, nTrell100::tObject);
};

// The host's view of a device's calibration manager.
class iCalibrationManager : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationManager, nTrell100::tObject);
};

// Hands out a device's calibration manager; the host returns it when done.
class iCalibrationManagerBroker : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationManagerBroker, nTrell100::tObject);
  virtual iCalibrationManager* getCalibrationManager(nWenda100::tStatus2& status) = 0;
  virtual void releaseCalibrationManager(nWenda100::tStatus2& status) = 0;
};

}  // namespace nTosk100
