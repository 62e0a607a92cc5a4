#pragma once
#include <cstdint>
#include <span>

#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/ranges.h"
#include "nArbo200/tAttributeID.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

// What one step stores, and through which routine.
enum class tStepKind : std::uint8_t {
  kBits32,         // any 32-bit kind, no range
  kBits64,         // u64 or the bits of an f64, no range
  kI32,            // with a discrete record
  kU32,            // with a discrete or continuous record
  kU64,            // with a discrete or continuous record
  kF64,            // with a discrete or continuous record
  kString,         // a copy of the text; optionally a discrete record
  kStringList,     // the list [""]
  kObservableI32,  // through the observed setter, then a discrete record
};

// The form and value type of a range record, as the factory's overloads tell them apart.
enum class tRangeRecordKind : std::uint8_t {
  kNone,
  kDiscreteString,
  kDiscreteI32,
  kDiscreteU32,
  kDiscreteU64,
  kDiscreteF64,
  kContinuousU32,
  kContinuousU64,
  kContinuousF64,
};

// A step's range record; converts from a pointer to any record type, so the
// generated tables name the record alone.
struct tRangeRecordRef {
  tRangeRecordKind kind = tRangeRecordKind::kNone;
  const void* record = nullptr;

  constexpr tRangeRecordRef() noexcept = default;
  // NOLINTBEGIN: the conversions are what keeps the tables readable
  constexpr tRangeRecordRef(const nArbo200::tDiscreteRangeFlyweight<const char16_t*>* r) noexcept
      : kind(tRangeRecordKind::kDiscreteString), record(r) {}
  constexpr tRangeRecordRef(const nArbo200::tDiscreteRangeFlyweight<std::int32_t>* r) noexcept
      : kind(tRangeRecordKind::kDiscreteI32), record(r) {}
  constexpr tRangeRecordRef(const nArbo200::tDiscreteRangeFlyweight<std::uint32_t>* r) noexcept
      : kind(tRangeRecordKind::kDiscreteU32), record(r) {}
  constexpr tRangeRecordRef(const nArbo200::tDiscreteRangeFlyweight<std::uint64_t>* r) noexcept
      : kind(tRangeRecordKind::kDiscreteU64), record(r) {}
  constexpr tRangeRecordRef(const nArbo200::tDiscreteRangeFlyweight<double>* r) noexcept
      : kind(tRangeRecordKind::kDiscreteF64), record(r) {}
  constexpr tRangeRecordRef(const nArbo200::tContinuousRangeFlyweight<std::uint32_t>* r) noexcept
      : kind(tRangeRecordKind::kContinuousU32), record(r) {}
  constexpr tRangeRecordRef(const nArbo200::tContinuousRangeFlyweight<std::uint64_t>* r) noexcept
      : kind(tRangeRecordKind::kContinuousU64), record(r) {}
  constexpr tRangeRecordRef(const nArbo200::tContinuousRangeFlyweight<double>* r) noexcept
      : kind(tRangeRecordKind::kContinuousF64), record(r) {}
  // NOLINTEND

  template <class R>
  const R* as() const noexcept {
    return static_cast<const R*>(record);
  }
};

// One attribute step of a generated body: the attribute, its default (in the
// field the kind names) and its range record, if any.
struct tAttributeStep {
  nArbo200::tAttributeID id;
  tStepKind kind;
  std::int64_t integer = 0;        // kBits32, kBits64, kI32, kU32, kU64, kObservableI32
  double real = 0.0;               // kF64
  const char16_t* text = nullptr;  // kString
  tRangeRecordRef range{};
};

// A generated initializer: no result, everything goes into the provider's attributes.
using tInitializer = void (*)(nArbo200::iAttributeProvider& provider, nWenda100::tStatus2& status);

// Runs the steps in order; stops at the first error.
void runAttributeSteps(std::span<const tAttributeStep> steps, nArbo200::iAttributeProvider& provider,
                       nWenda100::tStatus2& status);

}  // namespace nHoldex100
