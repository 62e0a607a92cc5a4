#pragma once
// iPrimitiveSupervisor, the runtime's object behind one primitive (eleven slots), with the runtime it is
// attached to and the control target of a primitive that the runtime yields.

#include <cstdint>

#include "nPavo100/controlParameterBlock.h"
#include "nPavo100/primitiveSettings.h"
#include "nTrell100/interfaces.h"
#include "nWenda100/status.h"

namespace nPavo100 {

// Where a supervisor sends controls to another primitive: it fills out
// (when given) with the reply.
class iPrimitiveControlTarget {
 public:
  virtual void control(std::uint32_t code, const tFixedSizeControlParameterBlock& in,
                       tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) = 0;

 protected:
  ~iPrimitiveControlTarget() = default;
};

// The runtime a supervisor is attached to: the control target of a
// primitive by runtime primitive ID, null when it has none.
class iPrimitiveRuntime {
 public:
  virtual iPrimitiveControlTarget* getControlTarget(std::uint32_t primitiveID, nWenda100::tStatus2& status) = 0;

 protected:
  ~iPrimitiveRuntime() = default;
};

// A runtime creates one per primitive by class name, hands it the committed
// record, attaches it and drives it through its states; controls addressed
// to the primitive arrive at control. Slots 6, 9 and 10 are phases a
// supervisor may leave empty.
class iPrimitiveSupervisor : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iPrimitiveSupervisor, nTrell100::tObject);

  virtual void initialize(const iPrimitiveSettings* settings, void* runtimeContext,
                          nWenda100::tStatus2& status) = 0;                                         // slot 0
  virtual void applySettings(const iPrimitiveSettings* settings, nWenda100::tStatus2& status) = 0;  // slot 1
  virtual void attach(iPrimitiveRuntime* runtime, nWenda100::tStatus2& status) = 0;                 // slot 2
  virtual void reset() = 0;                                                                         // slot 3
  virtual void commit(nWenda100::tStatus2& status) = 0;                                             // slot 4
  virtual void uncommit(nWenda100::tStatus2& status) = 0;                                           // slot 5
  virtual void phase6(nWenda100::tStatus2& status) = 0;                                             // slot 6
  virtual void detach() = 0;                                                                        // slot 7
  virtual void control(std::uint32_t code, const tFixedSizeControlParameterBlock* in,
                       tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) = 0;  // slot 8
  virtual void phase9(nWenda100::tStatus2& status) = 0;                                         // slot 9
  virtual void phase10(nWenda100::tStatus2& status) = 0;                                        // slot 10
};

}  // namespace nPavo100
