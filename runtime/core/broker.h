#pragma once
// Broker classes of the module: HOLVARU_DEFINE_BROKER_CLASS registers a class from a static initialiser
// so the host creates it by name, HOLVARU_PLATFORM_ALLOCATED and createByName<T>.

#include <cstddef>
#include <cstdint>
#include <new>

#include "bosku/allocator.h"
#include "nTrell100/class.h"
#include "nTrell100/interfaces.h"
#include "runtime/core/statusCodes.h"

// Module classes live in platform memory: class-scope new and delete route
// through the platform allocator, so a virtual destructor frees any of them
// from whichever base pointer the host holds.
#define HOLVARU_PLATFORM_ALLOCATED                                                                          \
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bskAllocate(size); } \
  static void* operator new(std::size_t size, void* place) noexcept { return (void)size, place; }           \
  static void operator delete(void* block) noexcept { bskFree(block); }                                     \
  [[maybe_unused]] static constexpr bool kPlatformAllocated = true

// Declares a broker class: identity, cast chain (own class, then bases in
// order), class object and platform allocation.
#define HOLVARU_BROKER_CLASS(...)                                \
  TRELL_CLASS_ID();                                              \
  TRELL_CAST_CHAIN(__VA_ARGS__);                                 \
  const ::nTrell100::tClass* getClass() const noexcept override; \
  HOLVARU_PLATFORM_ALLOCATED

namespace nHolvar100 {

template <class T>
nTrell100::tObject* createInstance(std::int32_t& status) noexcept {
  static_assert(T::kPlatformAllocated);
  if (status < 0) return nullptr;
  T* object = new (std::nothrow) T();
  if (object == nullptr) {
    if (status >= 0) status = kOutOfMemory;
    return nullptr;
  }
  return object->___VlkGetTObject();
}

// Create callback of an abstract class: it cannot be made.
inline nTrell100::tObject* createAbstractInstance(std::int32_t& status) noexcept {
  if (status >= 0) status = kAbstractClass;
  return nullptr;
}

// Destroy callback of the abstract classes whose instances the host may
// hand back: there are none, so it only reports the class.
inline void abstractClassDeleteInstance(nTrell100::tObject*, std::int32_t& status) noexcept {
  if (status >= 0) status = kAbstractClass;
}

// The module's shared destroy callback.
inline void destroyInstance(nTrell100::tObject* object, std::int32_t&) noexcept { delete object; }

// Creates an object by class name and casts it to T; an object that is not a
// T gives kWrongObjectClass and is deleted again. Null when no class has
// the name (status unchanged).
template <class T>
T* createByName(const char* className, std::int32_t& status) noexcept {
  if (status < 0) return nullptr;
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  if (cls == nullptr) return nullptr;
  nTrell100::tObject* object = cls->newInstance(status);
  if (object == nullptr) return nullptr;
  T* result = nTrell100::cast<T>(object);
  if (result == nullptr) {
    std::int32_t deleteStatus = 0;
    cls->deleteInstance(object, deleteStatus);
    if (status >= 0) status = kWrongObjectClass;
  }
  return result;
}

}  // namespace nHolvar100

// Defines the identity and class object of a broker class and registers it
// under name at load.
#define HOLVARU_DEFINE_BROKER_CLASS_WITH(Self, name, create) \
  HOLVARU_DEFINE_BROKER_CLASS_WITH_DELETER(Self, name, create, &::nHolvar100::destroyInstance)
#define HOLVARU_DEFINE_BROKER_CLASS_WITH_DELETER(Self, name, create, destroy)                               \
  const ::nTrell100::tClassID& Self::classID() noexcept {                                                   \
    static const ::nTrell100::tClassID id{name};                                                            \
    return id;                                                                                              \
  }                                                                                                         \
  const ::nTrell100::tClass* Self::getClass() const noexcept { return ::nTrell100::tClass::forName(name); } \
  static const ::nTrell100::tClassImplementation HOLVARU_CONCAT(gRegistration_, __LINE__) {                 \
    name, Self::classID(), create, destroy                                                                  \
  }

#define HOLVARU_DEFINE_BROKER_CLASS(Self, name) \
  HOLVARU_DEFINE_BROKER_CLASS_WITH(Self, name, &::nHolvar100::createInstance<Self>)
#define HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(Self, name) \
  HOLVARU_DEFINE_BROKER_CLASS_WITH(Self, name, &::nHolvar100::createAbstractInstance)
// An abstract class whose destroy callback refuses as its create does.
#define HOLVARU_DEFINE_REFUSING_ABSTRACT_BROKER_CLASS(Self, name)                             \
  HOLVARU_DEFINE_BROKER_CLASS_WITH_DELETER(Self, name, &::nHolvar100::createAbstractInstance, \
                                           &::nHolvar100::abstractClassDeleteInstance)

#define HOLVARU_CONCAT_INNER(a, b) a##b
#define HOLVARU_CONCAT(a, b) HOLVARU_CONCAT_INNER(a, b)
