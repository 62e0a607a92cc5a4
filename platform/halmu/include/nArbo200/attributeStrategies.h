#pragma once
#include <cstdint>

#include "nWenda100/status.h"

namespace nArbo200 {

class iAttribute;

// Applies a new value where it takes effect. A non-zero result, or a
// negative status afterwards, makes the attribute restore its old value.
class iAttributeCommittalStrategy {
 public:
  virtual ~iAttributeCommittalStrategy() = default;
  virtual std::uint32_t commit(iAttribute& attribute, nWenda100::tStatus2& status) = 0;
};

// Brings the attribute's coerced value up to date (refresh).
class iAttributeRetrievalStrategy {
 public:
  virtual ~iAttributeRetrievalStrategy() = default;
  virtual void retrieve(iAttribute& attribute, nWenda100::tStatus2& status) = 0;
};

// Told after an observable attribute changed; old is a copy of the attribute
// before the change, of the same class. A negative status makes the setter
// restore the old value.
class iAttributeObserver {
 public:
  virtual ~iAttributeObserver() = default;
  virtual void onAttributeChanged(const iAttribute& old, iAttribute& attribute, nWenda100::tStatus2& status) = 0;
};

}  // namespace nArbo200
