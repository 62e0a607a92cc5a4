/*
 * Keeps a process-wide list of class descriptors so that code can find one by name and create or
 * destroy instances through it. A tClassImplementation enters itself on construction and leaves on
 * destruction, while forName searches the list and newInstance and deleteInstance call the
 * functions the descriptor was built with. One mutex guards each access to the list.
 */
#include <algorithm>
#include <cstring>
#include <mutex>
#include <vector>

#include "nTrell100/class.h"
#include "trelluControl/control.h"

namespace nTrell100 {
namespace {

struct tRegistry {
  std::mutex mutex;
  std::vector<const tClass*> classes;
};

// Built on first call, so descriptors constructed during static initialisation of other files
// already find a registry to enter.
tRegistry& registry() {
  static tRegistry* instance = new tRegistry();  // outlives every unloading library
  return *instance;
}

}  // namespace

// The pointer stays owned by its registrant and the lock ends on return, so the descriptor must
// outlive its use by the caller.
const tClass* tClass::forName(const char* name) noexcept {
  if (name == nullptr) return nullptr;
  tRegistry& r = registry();
  std::lock_guard lock(r.mutex);
  // Newest registration wins, so a reloaded library's classes are found.
  for (auto it = r.classes.rbegin(); it != r.classes.rend(); ++it) {
    if (std::strcmp((*it)->getName(), name) == 0) return *it;
  }
  return nullptr;
}

tObject* tClass::newInstance(std::int32_t& status) const noexcept {
  if (status < 0 || _create == nullptr) return nullptr;
  return _create(status);
}

// Unlike newInstance, this does not test status first, so cleanup still runs after an earlier
// error.
void tClass::deleteInstance(tObject* object, std::int32_t& status) const noexcept {
  if (object == nullptr || _destroy == nullptr) return;
  _destroy(object, status);
}

tClassImplementation::tClassImplementation(const char* name, const tClassID& id, tCreateInstanceFn create,
                                           tDestroyInstanceFn destroy) noexcept
    : tClass(name, id, create, destroy) {
  tRegistry& r = registry();
  std::lock_guard lock(r.mutex);
  r.classes.push_back(this);
}

tClassImplementation::~tClassImplementation() {
  tRegistry& r = registry();
  std::lock_guard lock(r.mutex);
  // Matches by address, so another class of the same name stays, and std::remove keeps the order
  // that the newest-first search relies on.
  r.classes.erase(std::remove(r.classes.begin(), r.classes.end(), this), r.classes.end());
}

}  // namespace nTrell100

namespace trelluControl {
std::vector<std::string> registeredClassNames() {
  auto& r = nTrell100::registry();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> names;
  for (const auto* c : r.classes) names.emplace_back(c->getName());
  return names;
}
}  // namespace trelluControl
