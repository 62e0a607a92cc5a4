/*
 * Counts each allocation request on its way to the C heap and can make a chosen one, or all from a
 * chosen point on, return null. Both allocation functions share one request counter and one fault
 * setting, which the boskuControl functions arm, read and reset. A separate counter follows the
 * blocks not yet freed.
 */
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <mutex>

#include "bosku/allocator.h"
#include "boskuControl/control.h"

namespace {
std::atomic<std::uint64_t> gCount{0};
std::atomic<std::uint64_t> gFailAt{0};
std::atomic<bool> gFailOnward{false};
std::atomic<std::int64_t> gLive{0};
}  // namespace

void* bskAllocate(std::size_t size) noexcept {
  const std::uint64_t n = ++gCount;
  const std::uint64_t failAt = gFailAt.load();
  if (failAt != 0 && (n == failAt || (gFailOnward.load() && n > failAt))) return nullptr;
  void* block = std::malloc(size == 0 ? 1 : size);
  if (block != nullptr) ++gLive;
  return block;
}

void* bskAllocateAligned(std::size_t size, std::size_t alignment) noexcept {
  // Handing over before the count is raised keeps the request from being counted twice.
  if (alignment <= alignof(std::max_align_t)) return bskAllocate(size);
  const std::uint64_t n = ++gCount;
  const std::uint64_t failAt = gFailAt.load();
  if (failAt != 0 && (n == failAt || (gFailOnward.load() && n > failAt))) return nullptr;
  // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at
  // 64 give 163, and 163 - 35 = 128.
  const std::size_t rounded = (size == 0 ? 1 : size) + alignment - 1;
  // A sum that wrapped past the largest size_t comes out smaller than size.
  if (rounded < size) return nullptr;
  void* block = std::aligned_alloc(alignment, rounded - rounded % alignment);
  if (block != nullptr) ++gLive;
  return block;
}

void bskFree(void* block) noexcept {
  if (block == nullptr) return;
  --gLive;
  std::free(block);
}

namespace boskuControl {
void failAllocationAt(std::uint64_t n) {
  gFailOnward = false;
  // The count is relative to now: after 10 requests, n = 3 stores 13, so 11 and 12 still succeed.
  gFailAt = n == 0 ? 0 : gCount.load() + n;
}
void failAllocationsFrom(std::uint64_t n) {
  gFailOnward = true;
  gFailAt = n == 0 ? 0 : gCount.load() + n;
}
std::uint64_t allocationCount() { return gCount.load(); }
std::int64_t liveAllocations() { return gLive.load(); }
namespace {
std::atomic<std::size_t> gLastBlockAlignment{0};
}
void noteBlockAlignment(std::size_t alignment) { gLastBlockAlignment = alignment; }
std::size_t lastBlockAlignment() { return gLastBlockAlignment.load(); }
void resetAllocator() {
  // gLive stays as it is, because blocks still held will lower it when they are freed.
  gFailAt = 0;
  gFailOnward = false;
  gCount = 0;
}
}  // namespace boskuControl
