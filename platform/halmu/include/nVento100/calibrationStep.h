#pragma once
// iCalibrationStep, a step the host runs before a task acquires: the task registers it through its
// facade (add and remove calibration step) and runs it with a run context.

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nVento100 {

class iCalibrationStep : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationStep, nTrell100::tObject);
  // Slot 0 is the deleting destructor.
  ~iCalibrationStep() override = default;
  // Slot 1: one run; context answers the task's services (its slot 1).
  virtual void run(nTrell100::tObject* context, nWenda100::tStatus2& status) = 0;
};

}  // namespace nVento100
