#pragma once
// tAttribute<T>, an attribute holding a default, a desired and a coerced value, with its set path, range
// check and exported value records; the experts' attributes are instances of it.

#include <cstdint>

#include "nArbo200/attributeStrategies.h"
#include "nArbo200/iAttribute.h"
#include "nArbo200/ranges.h"
#include "nArbo200/tAttributeID.h"
#include "nTrell100/interfaces.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace halmuControl {
class tAttributeAccess;
}  // namespace halmuControl

namespace nArbo200 {

// Serialization strategies: part of an attribute class's identity. The
// scale-name strategy marks the custom-scale-name attributes.
struct tAttributeSerializationStrategy {};
struct tScaleNameSerializationStrategy {};

// Kind codes of the exported value records.
inline constexpr std::uint16_t kExportI32 = 1;
inline constexpr std::uint16_t kExportU32 = 2;
inline constexpr std::uint16_t kExportU64 = 3;
inline constexpr std::uint16_t kExportF64 = 4;
inline constexpr std::uint16_t kExportString = 5;
inline constexpr std::uint16_t kExportStringList = 6;
inline constexpr std::uint16_t kExportF64List = 7;
inline constexpr std::uint16_t kExportI32List = 8;
inline constexpr std::uint16_t kExportEnum = 9;
inline constexpr std::uint16_t kExportScaleName = 10;

// An attribute holding a default, a desired (the set value) and a coerced
// (the current value) value of type T. Kinds: int32_t, uint32_t, uint64_t,
// double, tString (also with the scale-name strategy), and the lists
// tVector<tString>, tVector<double>, tVector<int32_t>. Lists never have a range.
template <class T, class S = tAttributeSerializationStrategy>
class tAttribute : public tAttributeBase {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tAttribute, tAttributeBase);

  using tValue = T;
  using tRangeObject = iRange<T>;
  using tDiscreteRecord = tDiscreteRangeFlyweight<tRangeElementOf<T>>;
  using tContinuousRecord = tContinuousRangeFlyweight<T>;

  // Value state 3, status word 0, values empty.
  explicit tAttribute(tAttributeID id = 0) noexcept;
  // Copies every field; a string or list copy that fails carries its flag.
  tAttribute(const tAttribute& other) noexcept;
  tAttribute& operator=(const tAttribute& other) noexcept;
  ~tAttribute() override;

  const T& getDefaultValue() const noexcept { return _default; }
  // The set value; never refreshes.
  const T& getDesiredValue() const noexcept { return _desired; }
  // The coerced value as stored.
  const T& coerced() const noexcept { return _coerced; }
  // Refresh, then the coerced value.
  const T& getCoercedValue(nWenda100::tStatus2& status);

  // default = desired = coerced := value, value state 0, status word 0; no
  // lock, range, committal strategy or observer.
  void setDefaultValue(const T& value, nWenda100::tStatus2& status);
  // desired = coerced := default, value state 0, status word 0, then the
  // committal strategy (restoring on failure).
  void resetToDefault(nWenda100::tStatus2& status);
  // The coerced value only: no range, strategy, state or mark change.
  void setCoercedValue(const T& value, nWenda100::tStatus2& status);
  // The host's set (value state 1) and the expert's set (value state 2):
  // lock, range, store, committal strategy, observer, restore on failure.
  void setDesiredValue(const T& value, nWenda100::tStatus2& status);
  void setUserDesiredValue(const T& value, nWenda100::tStatus2& status);

  // The record is the module's static data; the object is the factory's
  // (null: no range). Neither is owned.
  void setRange(const tDiscreteRecord* record, tRangeObject* object) noexcept;
  void setRange(const tContinuousRecord* record, tRangeObject* object) noexcept;
  const void* rangeRecord() const noexcept { return _rangeRecord; }
  tRangeObject* rangeObject() const noexcept { return _rangeObject; }

  // kOutOfMemory when value lost an allocation (lines 445, 503, 513, 515).
  static void _verifyAllocation(const T& value, nWenda100::tStatus2& status);

  void exportUserDesiredValue(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) const override;
  void verifyAllocation(nWenda100::tStatus2& status) const override;
  void reapplyDesiredValue(nWenda100::tStatus2& status) override;
  bool desiredEquals(const iAttribute& other) const noexcept override;
  iAttribute* clone(nWenda100::tStatus2& status) const override;
  void storeDefaultBits32(std::uint32_t bits, nWenda100::tStatus2& status) override;
  void storeDefaultBits64(std::uint64_t bits, nWenda100::tStatus2& status) override;
  const void* rangeRecordAddress() const noexcept override { return _rangeRecord; }
  const void* rangeObjectAddress() const noexcept override { return _rangeObject; }
  tRangeForm rangeForm() const noexcept override { return _rangeForm; }

 protected:
  virtual std::uint16_t exportKind() const noexcept;
  // Observable kinds tell their observer; snapshot holds every field as it
  // was before the change.
  virtual void notifyObserver(const tAttribute& snapshot, nWenda100::tStatus2& status);
  // Puts back every value field and the state and mark from snapshot.
  void restoreFrom(const tAttribute& snapshot) noexcept;

 private:
  friend class ::halmuControl::tAttributeAccess;
  void setPath(const T& value, std::uint32_t state, nWenda100::tStatus2& status);
  // A reset to the default tells no observer.
  void commitOrRestore(const tAttribute& snapshot, bool tellObserver, nWenda100::tStatus2& status);

  T _default{};
  T _desired{};
  T _coerced{};
  tRangeObject* _rangeObject = nullptr;
  const void* _rangeRecord = nullptr;
  tRangeForm _rangeForm = tRangeForm::kNone;
};

extern template class tAttribute<std::int32_t>;
extern template class tAttribute<std::uint32_t>;
extern template class tAttribute<std::uint64_t>;
extern template class tAttribute<double>;
extern template class tAttribute<tString>;
extern template class tAttribute<tString, tScaleNameSerializationStrategy>;
extern template class tAttribute<tVector<tString>>;
extern template class tAttribute<tVector<double>>;
extern template class tAttribute<tVector<std::int32_t>>;

// Class token shared by every enumerated kind: they all store an int32_t.
const nTrell100::tClassID& attributeEnumClassID() noexcept;
// Raises kOutOfMemory for a copy that could not be allocated.
void reportCloneFailure(nWenda100::tStatus2& status) noexcept;

// An enumerated attribute: the storage of tAttribute<int32_t> under its own
// class, castable to tAttribute<int32_t> for readers that take it as i32.
template <class E>
class tAttributeEnum : public tAttribute<std::int32_t> {
 public:
  static const nTrell100::tClassID& classID() noexcept { return attributeEnumClassID(); }
  TRELL_CAST_CHAIN(tAttributeEnum, tAttribute<std::int32_t>);

  explicit tAttributeEnum(tAttributeID id = 0) noexcept : tAttribute<std::int32_t>(id) {}

  iAttribute* clone(nWenda100::tStatus2& status) const override {
    if (status.isFatal()) return nullptr;
    auto* copy = new tAttributeEnum(*this);
    if (copy == nullptr) reportCloneFailure(status);
    return copy;
  }

 protected:
  std::uint16_t exportKind() const noexcept override { return kExportEnum; }
};

// An attribute with an observer, told after every set path and by the
// observed default setter of the initializers.
template <class T>
class tAttributeObservable : public tAttribute<T> {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tAttributeObservable, tAttribute<T>);

  explicit tAttributeObservable(tAttributeID id = 0) noexcept : tAttribute<T>(id) {}

  void setObserver(iAttributeObserver* observer) noexcept { _observer = observer; }
  iAttributeObserver* observer() const noexcept { return _observer; }

  iAttribute* clone(nWenda100::tStatus2& status) const override;

 protected:
  void notifyObserver(const tAttribute<T>& snapshot, nWenda100::tStatus2& status) override;

 private:
  iAttributeObserver* _observer = nullptr;
};

extern template class tAttributeObservable<std::int32_t>;

}  // namespace nArbo200
