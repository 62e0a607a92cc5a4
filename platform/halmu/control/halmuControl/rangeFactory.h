#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Test controls of the range factory. Never included by the module.
namespace halmuControl {

// The next count factory calls fail with code (null result).
void failRangeFactoryCalls(std::uint32_t count, std::int32_t code);

enum class tRangeOverload : std::uint32_t {
  kDiscreteString,
  kDiscreteI32,
  kDiscreteU32,
  kDiscreteU64,
  kDiscreteF64,
  kContinuousU32,
  kContinuousU64,
  kContinuousF64,
};
struct tRangeFactoryCall {
  const void* record;
  tRangeOverload overload;
  bool succeeded;
};
// Recorded since the last clear.
std::vector<tRangeFactoryCall> rangeFactoryJournal();
void clearRangeFactoryJournal();
// Range objects held by the cache.
std::size_t rangeCacheSize();

}  // namespace halmuControl
