#pragma once
// The host's per-device interfaces beside the driver client: the compatibility adapter of older hosts
// and the driver initializer, both made by class name.

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nPavo100 {

// Older hosts reach two driver controls through the client.
class iDriverClientCompatibilityAdapter : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDriverClientCompatibilityAdapter, nTrell100::tObject);
  virtual void forwardDriverControl2(nWenda100::tStatus2& status) = 0;
  virtual void forwardDriverControl3(nWenda100::tStatus2& status) = 0;
};

// Per-device driver set-up, created by the host by class name.
class iDriverInitializer : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDriverInitializer, nTrell100::tObject);
  virtual void initialize(nWenda100::tStatus2& status) = 0;
};

}  // namespace nPavo100
