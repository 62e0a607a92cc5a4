#pragma once
// tClass and tClassImplementation, the object broker's class registry: a class registered by a static
// initialiser under its name, found with forName, creating and deleting instances.

#include <cstdint>

#include "nTrell100/object.h"

namespace nTrell100 {

using tCreateInstanceFn = tObject* (*)(std::int32_t& status);
using tDestroyInstanceFn = void (*)(tObject* object, std::int32_t& status);

// Code the create callback of an abstract class sets.
inline constexpr std::int32_t kAbstractClass = -88306;

class tClass {
 public:
  // The class registered under name, or null.
  static const tClass* forName(const char* name) noexcept;

  const char* getName() const noexcept { return _name; }
  const tClassID& getClassID() const noexcept { return *_id; }
  // Null at once while status is negative; otherwise what the callback makes.
  tObject* newInstance(std::int32_t& status) const noexcept;
  // Frees an instance made by this class (runs even while status is negative,
  // so cleanup after a failure is never skipped).
  void deleteInstance(tObject* object, std::int32_t& status) const noexcept;

 protected:
  tClass(const char* name, const tClassID& id, tCreateInstanceFn create, tDestroyInstanceFn destroy) noexcept
      : _name(name), _id(&id), _create(create), _destroy(destroy) {}
  ~tClass() = default;
  tClass(const tClass&) = delete;
  tClass& operator=(const tClass&) = delete;

 private:
  const char* _name;
  const tClassID* _id;
  tCreateInstanceFn _create;
  tDestroyInstanceFn _destroy;
};

// A class registration, made by a static initialiser of the library that
// implements the class and undone when that library unloads.
class tClassImplementation final : public tClass {
 public:
  tClassImplementation(const char* name, const tClassID& id, tCreateInstanceFn create,
                       tDestroyInstanceFn destroy) noexcept;
  ~tClassImplementation();
};

}  // namespace nTrell100
