#pragma once
// tObject, the root of every broker object, its class identity tClassID and the identity casts
// (cast<T>, the cast chain macros) that work across library boundaries without RTTI.

#include <cstdint>

namespace nTrell100 {

// Identity of a class or interface: compared by address, so every class
// defines exactly one of these.
struct tClassID {
  const char* name;
};

class tClass;

// Root of every broker object. Interfaces derive from it virtually, so a
// class with several interfaces holds one tObject part.
class tObject {
 public:
  virtual ~tObject() = default;

  // Pointer to the sub-object of the class or interface identified by id, or
  // null when this object is not one.
  virtual void* ___KeshDynamicCast(const tClassID& id) noexcept;
  const void* ___KeshDynamicCast(const tClassID& id) const noexcept {
    return const_cast<tObject*>(this)->___KeshDynamicCast(id);
  }
  // Class object registered for this object's class; null when unregistered.
  virtual const tClass* getClass() const noexcept { return nullptr; }
  tObject* ___VlkGetTObject() noexcept { return this; }
  const tObject* ___VlkGetTObject() const noexcept { return this; }

  static const tClassID& classID() noexcept;

 protected:
  tObject() = default;
  tObject(const tObject&) = default;
  tObject& operator=(const tObject&) = default;
};

// Cast helper for ___KeshDynamicCast overrides: own class first, then each
// declared base in order (each base runs its own chain).
template <class Base, class Self>
void* castThrough(Self* self, const tClassID& id) noexcept {
  return self->Base::___KeshDynamicCast(id);
}

template <class Self, class... Bases>
void* castChain(Self* self, const tClassID& id) noexcept {
  if (&id == &Self::classID()) return self;
  void* found = nullptr;
  ((found = found != nullptr ? found : castThrough<Bases>(self, id)), ...);
  return found;
}

template <class T>
T* cast(tObject* object) noexcept {
  return object != nullptr ? static_cast<T*>(object->___KeshDynamicCast(T::classID())) : nullptr;
}
template <class T>
const T* cast(const tObject* object) noexcept {
  return object != nullptr ? static_cast<const T*>(object->___KeshDynamicCast(T::classID())) : nullptr;
}

}  // namespace nTrell100

// Declares the class identity and the cast chain of a broker class.
#define TRELL_CLASS_ID() static const ::nTrell100::tClassID& classID() noexcept
#define TRELL_CAST_CHAIN(...)                                                   \
  void* ___KeshDynamicCast(const ::nTrell100::tClassID& id) noexcept override { \
    return ::nTrell100::castChain<__VA_ARGS__>(this, id);                       \
  }                                                                             \
  using ::nTrell100::tObject::___KeshDynamicCast
