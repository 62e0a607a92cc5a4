#pragma once
#include <cstddef>
#include <new>

#include "bosku/allocator.h"

// Standard-container allocator over the platform allocator, so a test can
// fail the configuration's value types through the allocator's controls.
// The types that use it catch the failure and report it as a result.
namespace nFerro100 {

template <class T>
struct tPlatformAllocator {
  using value_type = T;
  tPlatformAllocator() noexcept = default;
  template <class U>
  tPlatformAllocator(const tPlatformAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) {
    void* block = bskAllocate(n * sizeof(T));
    if (block == nullptr) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, std::size_t) noexcept { bskFree(block); }
  template <class U>
  friend bool operator==(const tPlatformAllocator&, const tPlatformAllocator<U>&) noexcept {
    return true;
  }
};

}  // namespace nFerro100
