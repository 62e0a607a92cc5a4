#pragma once
#include <cstdint>

#include "nArbo200/iAttribute.h"
#include "nArbo200/tAttributeID.h"
#include "nWenda100/status.h"

namespace nArbo200 {

// Static range records of the module: allowed values (discrete) or an
// inclusive interval (continuous). digits and the extra words are carried
// to the range objects, which give them their meaning.
template <class T>
struct tDiscreteRangeFlyweight {
  const T* values;
  std::uint32_t count;
  std::uint32_t digits;
  std::uint32_t extra1;
  std::uint32_t extra2;
};

template <class T>
struct tContinuousRangeFlyweight {
  T minimum;
  T maximum;
  std::uint32_t digits;
};

// The element type of a discrete record for a range of T.
template <class T>
struct tRangeElement {
  using type = T;
};
template <>
struct tRangeElement<tString> {
  using type = const char16_t*;
};
template <class T>
using tRangeElementOf = typename tRangeElement<T>::type;

// Directions of the extra words of a discrete record: coerce to the
// largest element not above, or the smallest element not below, the value.
inline constexpr std::uint32_t kCoerceDown = 1;
inline constexpr std::uint32_t kCoerceUp = 2;

// A range object made by tRangeFactory from a record; the record stays the
// source of truth.
template <class T>
class iRange {
 public:
  virtual ~iRange() = default;
  virtual tRangeForm form() const noexcept = 0;
  // Admission: true with out set to the coerced value; false with
  // -200077 (description naming id) raised, out untouched.
  virtual bool coerce(const T& in, T& out, tAttributeID id, nWenda100::tStatus2& status) const = 0;
  // Discrete: the allowed values; continuous: null and 0.
  virtual const tRangeElementOf<T>* values() const noexcept = 0;
  virtual std::uint32_t count() const noexcept = 0;
  // Continuous: the bounds; discrete: T().
  virtual T minimum() const = 0;
  virtual T maximum() const = 0;
  virtual std::uint32_t digits() const noexcept = 0;
  virtual const void* record() const noexcept = 0;
};

}  // namespace nArbo200
