#pragma once
#include "nWenda100/status.h"

namespace nArbo200 {

// Collects items (control operations, terminals, class names, streams)
// that an expert hands to the host.
template <class T>
class iItemAdder {
 public:
  virtual ~iItemAdder() = default;
  virtual void addItem(const T& item, nWenda100::tStatus2& status) = 0;
};

}  // namespace nArbo200
