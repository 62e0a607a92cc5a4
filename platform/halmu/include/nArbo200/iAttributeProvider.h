#pragma once
#include "nArbo200/tAttributeID.h"
#include "nWenda100/status.h"

namespace nArbo200 {

class iAttribute;

// Hands out an expert's attributes by ID; null when the expert has none.
class iAttributeProvider {
 public:
  virtual ~iAttributeProvider() = default;
  virtual iAttribute* getAttributePtr(tAttributeID id, const tString& channelName, nWenda100::tStatus2& status) = 0;
  virtual iAttribute* getAttributePtr(tAttributeID id, nWenda100::tStatus2& status) = 0;
};

}  // namespace nArbo200
