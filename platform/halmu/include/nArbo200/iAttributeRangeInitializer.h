#pragma once
#include "nArbo200/iAttributeProvider.h"
#include "nTrell100/object.h"

namespace nArbo200 {

// A range initializer class created by name: writes defaults and ranges
// into the provider's attributes.
class iAttributeRangeInitializer : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iAttributeRangeInitializer, nTrell100::tObject);
  virtual void initialize(iAttributeProvider& provider, nWenda100::tStatus2& status) = 0;
};

}  // namespace nArbo200
