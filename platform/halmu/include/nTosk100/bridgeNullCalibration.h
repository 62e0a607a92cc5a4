#pragma once
// The host's bridge-null calibration interface: the calibration layer creates a class by the name a
// channel names and asks it to null the listed channels of a task.

#include "nArbo200/tAttributeID.h"
#include "nKalta100/task.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nTosk100 {

class iBridgeNullCalibration : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iBridgeNullCalibration, nTrell100::tObject);
  // Slot 0.
  virtual void performBridgeNull(nKalta100::tTask& task, const nArbo200::tVector<nArbo200::tString>& channelNames,
                                 nWenda100::tStatus2& status) = 0;
};

}  // namespace nTosk100
