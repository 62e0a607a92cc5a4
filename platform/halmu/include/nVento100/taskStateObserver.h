#pragma once
// iTaskStateObserver and its registrar: the task tells the experts that asked for a state when the task
// enters it.

#include <cstdint>

#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nVento100 {

class iTaskStateObserver : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTaskStateObserver, nTrell100::tObject);
  virtual void taskStateChanged(std::int32_t state, nWenda100::tStatus2& status) = 0;
};

// The task's side: an observer is told of the states it registered for, in
// the order the observers registered; registering twice for a state is one
// registration.
class iTaskStateObserverRegistrar : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iTaskStateObserverRegistrar, nTrell100::tObject);
  virtual void registerTaskStateObserver(iTaskStateObserver* observer, std::int32_t state,
                                         nWenda100::tStatus2& status) = 0;
  virtual void unregisterTaskStateObserver(iTaskStateObserver* observer, std::int32_t state,
                                           nWenda100::tStatus2& status) = 0;
};

}  // namespace nVento100
