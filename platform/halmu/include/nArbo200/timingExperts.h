#pragma once
#include <cstdint>

#include "nArbo200/iItemAdder.h"
#include "nArbo200/tAttributeID.h"
#include "nTrell100/interfaces.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nArbo200 {

class iAttribute;

class iTimingExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTimingExpert, nTrell100::tObject);
  virtual nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) = 0;
  virtual iAttribute* getAttributePtr(tAttributeID id, const tString& name, nWenda100::tStatus2& status) = 0;
  virtual iAttribute* getAttributePtr(tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual nTrell100::tObject* queryReserved(nWenda100::tStatus2& status) = 0;
  virtual void notifyReserved(nWenda100::tStatus2& status) = 0;
  virtual void exportTimingAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) = 0;
};

// Sync strategies an expert supports, by narrow class name.
class iSupportedSyncStrategies : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iSupportedSyncStrategies, nTrell100::tObject);
  virtual void addSupportedSyncStrategies(iItemAdder<const char*>& adder, nWenda100::tStatus2& status) = 0;
};

class iWaitForNextSampleClockExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iWaitForNextSampleClockExpert, nTrell100::tObject);
  virtual void waitForNextSampleClock(double timeoutSeconds, std::uint32_t& isLate, nWenda100::tStatus2& status) = 0;
};

}  // namespace nArbo200
