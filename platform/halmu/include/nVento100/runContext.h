#pragma once
// The context a calibration step runs in: it answers the task's services by class (slot 1), among them the
// task's channel manager and its attribute state facade.

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nVento100 {

class iCalibrationRunContext : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCalibrationRunContext, nTrell100::tObject);
  virtual void slot0() noexcept {}
  // Slot 1: the object answering the interface, to be cast; null when the
  // context has none.
  virtual nTrell100::tObject* queryInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) = 0;
};

class iAttributeStateFacade : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iAttributeStateFacade, nTrell100::tObject);
  // Slot 0: what a step calls once it has measured; what it does is the host's.
  virtual void updateAttributeStates(nWenda100::tStatus2& status) = 0;
};

}  // namespace nVento100
