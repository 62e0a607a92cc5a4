/*
 * Implements the platform lock with a recursive mutex placed in memory from the platform
 * allocator. Two switches, set through boskuControl, make opening or acquiring fail.
 */
#include <atomic>
#include <mutex>
#include <new>

#include "bosku/allocator.h"
#include "bosku/sync.h"
#include "boskuControl/control.h"

namespace {
std::atomic<bool> gFailOpen{false};
std::atomic<std::int32_t> gFailWait{0};

class tRecursiveSync final : public iSync {
 public:
  void acquire(std::uint32_t, std::int32_t* status) override {
    if (status != nullptr && *status < 0) return;
    // An injected code returns before the mutex is locked, so the caller does not hold it.
    if (std::int32_t code = gFailWait; code != 0) {
      if (status != nullptr) *status = code;
      return;
    }
    _mutex.lock();
  }
  void release(std::int32_t* status) override {
    // After an acquire that failed with a negative code, passing the same status here avoids
    // unlocking a mutex that was not taken.
    if (status != nullptr && *status < 0) return;
    _mutex.unlock();
  }

 private:
  std::recursive_mutex _mutex;
};
}  // namespace

iSync* syncOpen(const iSync::tParam&, std::int32_t* status) noexcept {
  if (status != nullptr && *status < 0) return nullptr;
  // The open fault bypasses the allocator, so it does not use up a counted request.
  void* memory = gFailOpen ? nullptr : bskAllocate(sizeof(tRecursiveSync));
  if (memory == nullptr) {
    if (status != nullptr) *status = -50352;
    return nullptr;
  }
  return new (memory) tRecursiveSync();
}

void syncClose(iSync* sync, std::int32_t*) noexcept {
  if (sync == nullptr) return;
  auto* impl = static_cast<tRecursiveSync*>(sync);
  // Placement new made the object, so its destructor is called by hand before the memory goes
  // back.
  impl->~tRecursiveSync();
  bskFree(impl);
}

namespace boskuControl {
void failSyncOpen(bool fail) { gFailOpen = fail; }
void failSyncWait(std::int32_t code) { gFailWait = code; }
}  // namespace boskuControl
