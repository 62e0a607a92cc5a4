#pragma once
// iDriverClient, the module's representative of one device as the host's driver broker makes it by class
// name: attach, verify and start in that order, then getInterface.

#include "nTrell100/class.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nPavo100 {
class iDriver;
}

namespace nPavo120 {

// The module's representative of one device, created by the host's driver
// broker by class name: attach, verify and start, in that order, then
// getInterface for the objects the host reads the device through.
class iDriverClient : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDriverClient, nTrell100::tObject);
  virtual void attach(nPavo100::iDriver* driver, nWenda100::tStatus2& status) = 0;
  virtual void verify(nWenda100::tStatus2& status) = 0;
  virtual void start(nWenda100::tStatus2& status) = 0;
  // The tObject part of the object implementing wanted, or null; the caller casts.
  virtual nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) = 0;
};

}  // namespace nPavo120
