#pragma once
// nTosk110::iCalibrationManager, a device's calibration manager as the driver client sets it up from the
// class name in the device's record, and iCalibrationDataCollector, its calibration by context.

#include <cstdint>

#include "nTosk100/calibration.h"
#include "nTosk110/calibrationContext.h"
#include "nTrell100/class.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nPavo100 {
class iDriver;
}

namespace nTosk110 {

// A device's calibration manager as the driver client sets it up. Its cast
// answers only its own identity: an implementing class that the host may
// take also answers nTosk100::iCalibrationManager.
class iCalibrationManager : public virtual nTosk100::iCalibrationManager {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationManager, nTrell100::tObject);
  // Reads the product number through the driver, finds the device's record
  // and initialises the manager.
  virtual void attach(nPavo100::iDriver* driver, nWenda100::tStatus2& status) = 0;  // 0
  // The object's part of the wanted interface, or null.
  virtual nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) = 0;  // 1
};

// Calibration of a device driven by the host's calibration context.
class iCalibrationDataCollector : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationDataCollector, nTrell100::tObject);
  virtual void collectorOperation0(nWenda100::tStatus2& status) = 0;                                           // 0
  virtual nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) = 0;  // 1
  virtual std::uint32_t validateContext(const tCalibrationContext& context, nWenda100::tStatus2& status) = 0;  // 2
  virtual void collectorOperation3(nWenda100::tStatus2& status) = 0;                                           // 3
  virtual void calibrateFromContext(const tCalibrationContext& context, nWenda100::tStatus2& status) = 0;      // 4
  virtual void collectorOperation5(nWenda100::tStatus2& status) = 0;                                           // 5
  virtual void collectorOperation6(nWenda100::tStatus2& status) = 0;                                           // 6
  virtual void collectorOperation7(nWenda100::tStatus2& status) = 0;                                           // 7
};

}  // namespace nTosk110
