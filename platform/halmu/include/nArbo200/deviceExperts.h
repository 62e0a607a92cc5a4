#pragma once
// The device-expert interfaces of the expert layer: what the host reaches a device expert's interfaces and
// attributes through, and how an expert initialises from the configuration object.

#include <cstdint>

#include "nArbo200/iItemAdder.h"
#include "nArbo200/tAttributeID.h"
#include "nPavo100/controlOperation.h"
#include "nTrell100/interfaces.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

// The hardware configuration's COM-style object (configuration side).
namespace nFerro100 {
class ItessaObject;
}

namespace nArbo200 {

class iAttribute;
class iChannelExpert;
class iTaskFacade;
class tPhysicalChannelConfigurationItr;

// What the host reaches a device expert's interfaces and attributes through.
class iDeviceExpertAccessor : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDeviceExpertAccessor, nTrell100::tObject);
  virtual nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) = 0;
  virtual iAttribute* queryDeviceAttributePtr(tAttributeID id, const tString& name, nWenda100::tStatus2& status) = 0;
  virtual iAttribute* queryDeviceAttributePtr(tAttributeID id, nWenda100::tStatus2& status) = 0;
};

class iDeviceExpert : public virtual iDeviceExpertAccessor {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDeviceExpert, iDeviceExpertAccessor);
  // The configuration object is lent for the call; an expert that keeps it
  // adds its own reference.
  virtual void initialize(iTaskFacade& facade, nFerro100::ItessaObject* configuration, nWenda100::tStatus2& status) = 0;
  virtual void setParentExpert(iDeviceExpert* parent, nWenda100::tStatus2& status) = 0;
  virtual void addChildExpert(iDeviceExpert* child, nWenda100::tStatus2& status) = 0;
  virtual iChannelExpert* createChannel(const tString& channelName, const tPhysicalChannelConfigurationItr& where,
                                        nWenda100::tStatus2& status) = 0;
  virtual void disableChannel(const tString& channelName, nWenda100::tStatus2& status) = 0;
  virtual void exportDeviceAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) = 0;
  virtual void analyzeChannels(nWenda100::tStatus2& status) = 0;
  virtual void analyzeTiming(nWenda100::tStatus2& status) = 0;
  virtual void compile(nWenda100::tStatus2& status) = 0;
};

// Control phases an expert takes part in; the host collects them in the
// order commit, start, stop, uncommit.
class iControlProviderExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iControlProviderExpert, nTrell100::tObject);
  using tAdder = iItemAdder<nPavo100::tControlOperation>;
  virtual void addCommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addStartControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addStopControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addUncommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) = 0;
};

// Device acquisition around a task; the slots no implementer uses are not
// declared.
class iResourceController : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iResourceController, nTrell100::tObject);
  virtual void acquireDevice(nWenda100::tStatus2& status) = 0;
  virtual void releaseDevice(nWenda100::tStatus2& status) = 0;
};

}  // namespace nArbo200
