#pragma once
// tPlatformAllocator, a standard-container allocator over the platform allocator, so a test can fail the
// configuration's value types; the types that use it report the failure as a result.

#include <cstddef>
#include <new>

#include "bosku/allocator.h"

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
