#pragma once
// Device-client interfaces: the factory the host creates by name, the
// client it makes per device, and the firmware-version query.
#include <string>

#include "nTrell100/class.h"
#include "nTrell100/guid.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nTepa100 {
class iStorageSession;
}

namespace nQuill100 {

using tSSGUID = nTrell100::tGUID;

class iDeviceClient;

// Made by the class name a device's record gives; makes that device's clients.
class iDeviceClientFactory : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDeviceClientFactory, nTrell100::tObject);
  // Slot 0: a client of device, read from the session; null while status is failing.
  virtual iDeviceClient* createDeviceClient(nTepa100::iStorageSession* session, const tSSGUID& device,
                                            nWenda100::tStatus2& status) = 0;
  // Slot 1: the tObject part of the implementation of wanted, or null.
  virtual nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) = 0;
};

// The host's handle on one device without runtime primitives.
class iDeviceClient : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDeviceClient, nTrell100::tObject);
  virtual void initializeDevice(nWenda100::tStatus2& status) = 0;
  virtual void checkDevice(nWenda100::tStatus2& status) = 0;
  virtual nTrell100::tObject* getInterface(const nTrell100::tClass& wanted, nWenda100::tStatus2& status) = 0;
};

class iDeviceFirmwareVersionProvider : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDeviceFirmwareVersionProvider, nTrell100::tObject);
  virtual void getFirmwareVersion(std::u16string& out, nWenda100::tStatus2& status) = 0;
};

}  // namespace nQuill100
