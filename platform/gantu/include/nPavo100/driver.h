#pragma once
// iDriver, the host's interface to one device's driver (destroy, clone, control, device GUID, host name),
// which the driver client keeps a clone of.

#include <cstdint>

#include "nPavo100/controlParameterBlock.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nPavo100 {

// The host's interface to one device's driver. Every request is a numbered
// driver control with optional parameter blocks. The holder of a driver
// interface destroys it (slot 0) when done.
class iDriver {
 public:
  virtual ~iDriver() = default;  // slot 0
  // Slot 1: a new driver interface for the same device, owned by the caller;
  // null when the status is or becomes an error.
  virtual iDriver* clone(nWenda100::tStatus2& status) const = 0;
  // Slot 2: sends control code with an optional in block and an optional
  // out block that receives the reply. Does nothing while status is an error.
  virtual void control(std::uint32_t code, const tFixedSizeControlParameterBlock* in,
                       tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) = 0;
  // Slot 3: identity of the device.
  virtual const nTrell100::tGUID& getDeviceGUID(nWenda100::tStatus2& status) const = 0;
  // Slot 4: host whose hardware configuration holds the device.
  virtual const char* getHostName(nWenda100::tStatus2& status) const = 0;

 protected:
  iDriver() = default;
  iDriver(const iDriver&) = default;
  iDriver& operator=(const iDriver&) = default;
};

}  // namespace nPavo100
