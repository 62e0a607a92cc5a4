#pragma once
// iRuntimeSpecificationChangeList and its factory: the primitives a private runtime is to hold, collected
// and then applied by the runtime.

#include <cstdint>

#include "nPavo100/environmentID.h"
#include "nPavo100/primitiveSettings.h"
#include "nWenda100/status.h"

namespace nPavo100 {

// Changes to a runtime's specification, collected and then applied by the
// runtime. Every operation does nothing while the status holds an error.
class iRuntimeSpecificationChangeList {
 public:
  // Slot 0: adds a primitive with its settings (its runtime primitive ID
  // already set), the class name of its supervisor and its environment.
  virtual void addPrimitive(const iPrimitiveSettings& settings, const char* supervisorClassName,
                            const tEnvironmentID& environment, nWenda100::tStatus2& status) = 0;
  // Slot 2: gives a primitive already in the runtime new settings (the
  // record's runtime primitive ID names it); the third argument is 0.
  virtual void updatePrimitive(const iPrimitiveSettings& settings, const tEnvironmentID& environment,
                               std::uint32_t reserved, nWenda100::tStatus2& status) = 0;
  // Slot 3: the list has been applied; it starts empty again.
  virtual void finish(nWenda100::tStatus2& status) = 0;

 protected:
  ~iRuntimeSpecificationChangeList() = default;
};

class tRuntimeSpecificationChangeListFactory {
 public:
  // Null when the status is or becomes an error.
  static iRuntimeSpecificationChangeList* createChangeList(nWenda100::tStatus2& status) noexcept;
  // Null is accepted. Runs whatever the status holds.
  static void destroyChangeList(iRuntimeSpecificationChangeList* list, nWenda100::tStatus2& status) noexcept;
};

}  // namespace nPavo100
