/*
 * Gives task facades 64-bit handles and turns handles back into facade pointers. One process-wide
 * registry holds two maps that mirror each other, and a single mutex keeps them in step. The
 * registry does not own the facades, so a facade has to be forgotten before it is destroyed, or
 * its handle would still resolve to the old pointer.
 */
#include "nArbo200/runtimeHandles.h"

#include <map>
#include <mutex>

namespace nArbo200 {

namespace {
struct tRegistry {
  std::mutex lock;
  std::map<std::uint64_t, iTaskFacade*> byHandle;
  std::map<iTaskFacade*, std::uint64_t> byFacade;
  std::uint64_t next = 1;
};
tRegistry& registry() {
  static tRegistry instance;
  return instance;
}
}  // namespace

std::uint64_t runtimeHandleOf(iTaskFacade* facade) {
  if (facade == nullptr) return 0;
  tRegistry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto found = r.byFacade.find(facade);
  if (found != r.byFacade.end()) return found->second;
  // Handles count up from 1 and are not handed out again after being forgotten, which leaves 0
  // free to mean no facade.
  const std::uint64_t handle = r.next++;
  r.byFacade[facade] = handle;
  r.byHandle[handle] = facade;
  return handle;
}

iTaskFacade* facadeFromHandle(std::uint64_t handle) {
  tRegistry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto found = r.byHandle.find(handle);
  return found != r.byHandle.end() ? found->second : nullptr;
}

void forgetRuntimeHandle(iTaskFacade* facade) {
  tRegistry& r = registry();
  std::lock_guard<std::mutex> guard(r.lock);
  auto found = r.byFacade.find(facade);
  if (found == r.byFacade.end()) return;
  r.byHandle.erase(found->second);
  r.byFacade.erase(found);
}

}  // namespace nArbo200
