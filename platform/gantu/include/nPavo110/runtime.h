#pragma once
// iRuntime and tRuntimeFactory: a private runtime on one host, with its states, brought up and down by the
// runtime managers and sent numbered controls.

#include <cstdint>

#include "nPavo100/changeList.h"
#include "nPavo100/controlOperation.h"
#include "nPavo100/controlParameterBlock.h"
#include "nWenda100/status.h"

namespace nPavo110 {

// Runtime states as getState reports them.
inline constexpr std::uint32_t kRuntimeStateEmpty = 0;      // no primitives applied
inline constexpr std::uint32_t kRuntimeStateSpecified = 1;  // change list applied
inline constexpr std::uint32_t kRuntimeStateReserved = 2;   // after reserve
inline constexpr std::uint32_t kRuntimeStateRunning = 3;    // after start
inline constexpr std::uint32_t kRuntimeStateCommitted = 4;  // after commit
inline constexpr std::uint32_t kRuntimeStateUnknown = 0xFFFFFFFFu;

// A private runtime on one host: primitives are added through a change list,
// brought up (reserve, commit, optionally start), sent numbered controls and
// taken down again (uncommit, unreserve). Every operation does nothing while
// the status holds an error.
class iRuntime {
 public:
  virtual void applyChangeList(nPavo100::iRuntimeSpecificationChangeList& list,
                               nWenda100::tStatus2& status) = 0;  // slot 5
  virtual void reserve(nWenda100::tStatus2& status) = 0;          // slot 6: specified -> reserved
  virtual void commit(nWenda100::tStatus2& status) = 0;           // slot 7: reserved -> committed
  virtual void uncommit(nWenda100::tStatus2& status) = 0;         // slot 8: committed or running -> reserved
  virtual void unreserve(nWenda100::tStatus2& status) = 0;        // slot 9: reserved -> specified
  // Slot 12: control {runtime primitive ID, code} with optional blocks.
  virtual void control(const nPavo100::tControlOperation& operation,
                       const nPavo100::tFixedSizeControlParameterBlock* in,
                       nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) = 0;
  // Slot 13: kRuntimeStateUnknown when it cannot be told.
  virtual std::uint32_t getState(nWenda100::tStatus2& status) = 0;
  virtual void start(nWenda100::tStatus2& status) = 0;  // slot 16: committed -> running
  // Slot 17: a runtime primitive ID not in use; slot 18 gives one back and
  // removes its primitive.
  virtual std::uint32_t newRuntimePrimitiveID(nWenda100::tStatus2& status) = 0;
  virtual void removeRuntimePrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) = 0;

 protected:
  ~iRuntime() = default;
};

class tRuntimeFactory {
 public:
  // A private runtime on the host; null when the status is or becomes an error.
  static iRuntime* createRuntime(const char* hostName, nWenda100::tStatus2& status) noexcept;
  // Null is accepted. Runs whatever the status holds.
  static void destroyRuntime(iRuntime* runtime, nWenda100::tStatus2& status) noexcept;
};

}  // namespace nPavo110
