// Expert-layer stand-in: attributes of every value kind. The templates are
// instantiated here only, so each class has one class token.
#include "nArbo200/tAttribute.h"

#include <cstring>
#include <type_traits>

#include "arbo200Status.h"
#include "attributeEvents.h"
#include "nTrell100/interfaceClass.h"

namespace nArbo200 {
namespace {

using nDetail::raiseAttribute;
using tEvent = halmuControl::tAttributeEvent;

// True just for tVector. It decides at compile time whether a value is compared by element and
// whether setPath() sends it through the range object.
template <class T>
inline constexpr bool kIsList = false;
template <class E>
inline constexpr bool kIsList<tVector<E>> = true;

// The value types that carry an allocation-failed flag. Calling the flag's methods on a plain
// number would not compile, so store() asks this first.
template <class T>
inline constexpr bool kHasFlag = kIsList<T> || std::is_same_v<T, tString>;

// Stores a copy whose flag tells about this copy only.
template <class T>
void store(T& target, const T& source) noexcept {
  // Storing a value into itself copies nothing, and clearing the flag would lose the record of an
  // earlier failure.
  if (&target == &source) return;
  if constexpr (kHasFlag<T>) target.clearAllocationFailed();
  target = source;
}

// Turns a value's failure flag into a status error, with a line that differs by kind of value. For
// a list of strings the elements come before the list itself, and since raise() keeps the first
// error, a failed element is what gets reported. Plain numbers have nothing to check.
template <class T>
void checkAllocation(const T& value, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return;
  if constexpr (std::is_same_v<T, tString>) {
    if (value.allocationFailed()) raiseAttribute(status, kOutOfMemory, nDetail::kLineStringValue);
  } else if constexpr (std::is_same_v<T, tVector<tString>>) {
    for (const tString& element : value)
      if (element.allocationFailed()) raiseAttribute(status, kOutOfMemory, nDetail::kLineStringElement);
    if (value.allocationFailed()) raiseAttribute(status, kOutOfMemory, nDetail::kLineStringList);
  } else if constexpr (kIsList<T>) {
    if (value.allocationFailed()) raiseAttribute(status, kOutOfMemory, nDetail::kLineNumberList);
  }
}

template <class T>
bool valuesEqual(const T& a, const T& b) noexcept {
  if constexpr (kIsList<T>) {
    // Equal sizes are needed before b can be indexed with a's positions. Two empty lists are
    // equal.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i])) return false;
    return true;
  } else {
    return a == b;
  }
}

// Maps the value type to its kind in the export record. Each type instantiated at the end has a
// match; 0 is left for a type without one.
template <class T>
std::uint16_t plainExportKind() noexcept {
  if constexpr (std::is_same_v<T, std::int32_t>) return kExportI32;
  if constexpr (std::is_same_v<T, std::uint32_t>) return kExportU32;
  if constexpr (std::is_same_v<T, std::uint64_t>) return kExportU64;
  if constexpr (std::is_same_v<T, double>) return kExportF64;
  if constexpr (std::is_same_v<T, tString>) return kExportString;
  if constexpr (std::is_same_v<T, tVector<tString>>) return kExportStringList;
  if constexpr (std::is_same_v<T, tVector<double>>) return kExportF64List;
  if constexpr (std::is_same_v<T, tVector<std::int32_t>>) return kExportI32List;
  return 0;
}

// Payload sizes by writer kind width: u16 2, u32 4, u64 and f64 8.
std::uint32_t payloadBytes(std::int32_t) noexcept { return 4; }
std::uint32_t payloadBytes(std::uint32_t) noexcept { return 4; }
std::uint32_t payloadBytes(std::uint64_t) noexcept { return 8; }
std::uint32_t payloadBytes(double) noexcept { return 8; }
// A 4-byte count plus two bytes for each character unit: "ab" takes 4 + 4 = 8.
std::uint32_t payloadBytes(const tString& value) noexcept { return 4 + 2 * static_cast<std::uint32_t>(value.size()); }
template <class E>
std::uint32_t payloadBytes(const tVector<E>& value) noexcept {
  // A 4-byte count plus the elements: three doubles take 4 + 24 = 28, and the strings "a" and "bc"
  // take 4 + 6 + 8 = 18. The overloads for the elements must be declared above this template to be
  // found.
  std::uint32_t total = 4;
  for (const E& element : value) total += payloadBytes(element);
  return total;
}

void writePayload(nTrell100::iObjectWriter& writer, std::int32_t value, std::int32_t& status) {
  writer.writeI32(value, status);
}
void writePayload(nTrell100::iObjectWriter& writer, std::uint32_t value, std::int32_t& status) {
  writer.writeU32(value, status);
}
void writePayload(nTrell100::iObjectWriter& writer, std::uint64_t value, std::int32_t& status) {
  writer.writeU64(value, status);
}
void writePayload(nTrell100::iObjectWriter& writer, double value, std::int32_t& status) {
  writer.writeF64(value, status);
}
// Writes the count of units and then the units, without a terminator. This must stay in step with
// payloadBytes(), because the size is written ahead of the payload.
void writePayload(nTrell100::iObjectWriter& writer, const tString& value, std::int32_t& status) {
  writer.writeU32(static_cast<std::uint32_t>(value.size()), status);
  for (char16_t unit : value) writer.writeU16(unit, status);
}
template <class E>
void writePayload(nTrell100::iObjectWriter& writer, const tVector<E>& value, std::int32_t& status) {
  writer.writeU32(static_cast<std::uint32_t>(value.size()), status);
  for (const E& element : value) writePayload(writer, element, status);
}

// The names identify the classes, so each instantiation needs its own. The scale-name strategy is
// tested first because its value type is tString as well. The last branch takes whatever is left,
// so a new value type needs a branch above it or it would share the name of the std::int32_t list.
template <class T, class S>
constexpr const char* className() noexcept {
  if constexpr (std::is_same_v<S, tScaleNameSerializationStrategy>) {
    return "nArbo200::tAttribute<tCaseInsensitiveBasicString,tScaleNameSerializationStrategy>";
  } else if constexpr (std::is_same_v<T, std::int32_t>) {
    return "nArbo200::tAttribute<long>";
  } else if constexpr (std::is_same_v<T, std::uint32_t>) {
    return "nArbo200::tAttribute<unsigned long>";
  } else if constexpr (std::is_same_v<T, std::uint64_t>) {
    return "nArbo200::tAttribute<unsigned __int64>";
  } else if constexpr (std::is_same_v<T, double>) {
    return "nArbo200::tAttribute<double>";
  } else if constexpr (std::is_same_v<T, tString>) {
    return "nArbo200::tAttribute<tCaseInsensitiveBasicString>";
  } else if constexpr (std::is_same_v<T, tVector<tString>>) {
    return "nArbo200::tAttribute<vector<tCaseInsensitiveBasicString>>";
  } else if constexpr (std::is_same_v<T, tVector<double>>) {
    return "nArbo200::tAttribute<vector<double>>";
  } else {
    return "nArbo200::tAttribute<vector<long>>";
  }
}

}  // namespace

const nTrell100::tClassID& attributeEnumClassID() noexcept {
  static const nTrell100::tClassID id{"nArbo200::tAttributeEnum"};
  return id;
}

void reportCloneFailure(nWenda100::tStatus2& status) noexcept {
  raiseAttribute(status, kOutOfMemory, nDetail::kLineCopy);
}

namespace {
// A copy whose values could not all be allocated is no copy at all.
template <class A>
iAttribute* checkedCopy(const A& source, nWenda100::tStatus2& status) {
  // The caller owns the copy. Null comes back when the status was already fatal or when a value in
  // the copy failed to allocate, in which case the copy is deleted first.
  if (status.isFatal()) return nullptr;
  auto* copy = new A(source);
  if (copy == nullptr) {
    reportCloneFailure(status);
    return nullptr;
  }
  copy->verifyAllocation(status);
  if (status.isFatal()) {
    delete copy;
    return nullptr;
  }
  return copy;
}
}  // namespace

template <class T, class S>
const nTrell100::tClassID& tAttribute<T, S>::classID() noexcept {
  static const nTrell100::tClassID id{className<T, S>()};
  return id;
}

template <class T, class S>
tAttribute<T, S>::tAttribute(tAttributeID id) noexcept : tAttributeBase(id) {}

// The range object and record are copied as pointers, so the copy shares them with the original.
// That makes snapshots and clones cheap, but both depend on the range staying alive.
template <class T, class S>
tAttribute<T, S>::tAttribute(const tAttribute& other) noexcept
    : nTrell100::tObject(other),
      iAttribute(other),
      tAttributeBase(other),
      _default(other._default),
      _desired(other._desired),
      _coerced(other._coerced),
      _rangeObject(other._rangeObject),
      _rangeRecord(other._rangeRecord),
      _rangeForm(other._rangeForm) {}

template <class T, class S>
tAttribute<T, S>& tAttribute<T, S>::operator=(const tAttribute& other) noexcept {
  if (this == &other) return *this;
  tAttributeBase::operator=(other);
  // store() is used instead of plain assignment so that a failure flag left from an earlier value
  // does not outlast it.
  store(_default, other._default);
  store(_desired, other._desired);
  store(_coerced, other._coerced);
  _rangeObject = other._rangeObject;
  _rangeRecord = other._rangeRecord;
  _rangeForm = other._rangeForm;
  return *this;
}

template <class T, class S>
tAttribute<T, S>::~tAttribute() = default;

// refresh() runs first so that the value is up to date. The result refers to the field itself, so
// a later set changes what the caller sees; copy it if it must last.
template <class T, class S>
const T& tAttribute<T, S>::getCoercedValue(nWenda100::tStatus2& status) {
  refresh(status);
  return _coerced;
}

// Makes the value default, desired and coerced at once. It goes past the range, the committal
// strategy and the observer, unlike setPath().
template <class T, class S>
void tAttribute<T, S>::setDefaultValue(const T& value, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _valueState = kValueStateDefault;
  _statusWord = kNotVerified;
  store(_default, value);
  store(_desired, value);
  store(_coerced, value);
  checkAllocation(_default, status);
  checkAllocation(_desired, status);
  checkAllocation(_coerced, status);
}

// Puts desired and coerced back to the default and commits that. The observer is not told, and if
// the strategy refuses, the previous values return.
template <class T, class S>
void tAttribute<T, S>::resetToDefault(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  const tAttribute snapshot(*this);
  // A snapshot that is itself incomplete could not be restored, so this is settled before a field
  // changes.
  snapshot.verifyAllocation(status);
  if (status.isFatal()) return;
  store(_desired, _default);
  store(_coerced, _default);
  _valueState = kValueStateDefault;
  _statusWord = kNotVerified;
  checkAllocation(_desired, status);
  checkAllocation(_coerced, status);
  if (status.isFatal()) {
    restoreFrom(snapshot);
    return;
  }
  commitOrRestore(snapshot, false, status);
}

// Replaces the coerced value alone. The desired value, the value state and the verification word
// stay as they are.
template <class T, class S>
void tAttribute<T, S>::setCoercedValue(const T& value, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  store(_coerced, value);
  checkAllocation(_coerced, status);
}

// Values set this way are the ones exportUserDesiredValue() writes, since it tests for
// kValueStateUserSet.
template <class T, class S>
void tAttribute<T, S>::setDesiredValue(const T& value, nWenda100::tStatus2& status) {
  setPath(value, kValueStateUserSet, status);
}

// Follows the same path but marks the value kValueStateExpertSet, which keeps it out of the
// export.
template <class T, class S>
void tAttribute<T, S>::setUserDesiredValue(const T& value, nWenda100::tStatus2& status) {
  setPath(value, kValueStateExpertSet, status);
}

// The common path of both setters: check that a change is allowed, take a snapshot, coerce, store,
// commit, then tell the observer. Failures before the store leave the attribute untouched, and
// later ones restore the snapshot.
template <class T, class S>
void tAttribute<T, S>::setPath(const T& value, std::uint32_t state, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!changeAllowed(status)) return;
  // Taken before anything changes: value may alias a field.
  const tAttribute snapshot(*this);
  // The steps below work on this copy, so overwriting a field cannot alter the input even when
  // value refers to that field.
  T given;
  store(given, value);
  checkAllocation(given, status);
  snapshot.verifyAllocation(status);
  if (status.isFatal()) return;
  T coercedValue;
  // Lists are stored as given, because the range object is used for single values alone. If a
  // range turns 7 into 10, _desired holds 7 and _coerced holds 10. A refused value returns before
  // anything is stored and leaves no kSet event.
  if constexpr (!kIsList<T>) {
    if (_rangeObject != nullptr) {
      if (!_rangeObject->coerce(given, coercedValue, getID(), status)) return;
    } else {
      store(coercedValue, given);
    }
  } else {
    store(coercedValue, given);
  }
  nDetail::noteAttributeEvent(tEvent::kSet, getID());
  store(_desired, given);
  store(_coerced, coercedValue);
  _valueState = state;
  _statusWord = kNotVerified;
  checkAllocation(_desired, status);
  checkAllocation(_coerced, status);
  if (status.isFatal()) {
    restoreFrom(snapshot);
    nDetail::noteAttributeEvent(tEvent::kRestore, getID());
    return;
  }
  commitOrRestore(snapshot, true, status);
}

// Runs after the new values are in the fields, because the strategy and the observer read them
// from this attribute. The strategy goes first, so the observer is told of a value just when it
// was applied.
template <class T, class S>
void tAttribute<T, S>::commitOrRestore(const tAttribute& snapshot, bool tellObserver, nWenda100::tStatus2& status) {
  if (iAttributeCommittalStrategy* strategy = committalStrategy(); strategy != nullptr) {
    nDetail::noteAttributeEvent(tEvent::kCommit, getID());
    const std::uint32_t notApplied = strategy->commit(*this, status);
    // A nonzero result counts as a refusal even when the status is not fatal.
    if (notApplied != 0 || status.isFatal()) {
      restoreFrom(snapshot);
      nDetail::noteAttributeEvent(tEvent::kRestore, getID());
      return;
    }
  }
  if (!tellObserver) return;
  notifyObserver(snapshot, status);
  if (status.isFatal()) {
    restoreFrom(snapshot);
    nDetail::noteAttributeEvent(tEvent::kRestore, getID());
  }
}

// Does nothing here; tAttributeObservable puts its observer call in its place.
template <class T, class S>
void tAttribute<T, S>::notifyObserver(const tAttribute&, nWenda100::tStatus2&) {}

// Puts back the values, their state and the range. The base's other data, such as the ID, is left
// alone.
template <class T, class S>
void tAttribute<T, S>::restoreFrom(const tAttribute& snapshot) noexcept {
  _valueState = snapshot._valueState;
  _statusWord = snapshot._statusWord;
  store(_default, snapshot._default);
  store(_desired, snapshot._desired);
  store(_coerced, snapshot._coerced);
  _rangeObject = snapshot._rangeObject;
  _rangeRecord = snapshot._rangeRecord;
  _rangeForm = snapshot._rangeForm;
}

// _rangeRecord can point at either kind of record, so _rangeForm must be set with it to tell them
// apart. A null record gives kNone, yet a non-null object is still used by setPath(). The current
// value is not coerced again; reapplyDesiredValue() does that.
template <class T, class S>
void tAttribute<T, S>::setRange(const tDiscreteRecord* record, tRangeObject* object) noexcept {
  _rangeRecord = record;
  _rangeObject = object;
  _rangeForm = record != nullptr ? tRangeForm::kDiscrete : tRangeForm::kNone;
}

template <class T, class S>
void tAttribute<T, S>::setRange(const tContinuousRecord* record, tRangeObject* object) noexcept {
  _rangeRecord = record;
  _rangeObject = object;
  _rangeForm = record != nullptr ? tRangeForm::kContinuous : tRangeForm::kNone;
}

template <class T, class S>
void tAttribute<T, S>::_verifyAllocation(const T& value, nWenda100::tStatus2& status) {
  checkAllocation(value, status);
}

template <class T, class S>
std::uint16_t tAttribute<T, S>::exportKind() const noexcept {
  // Must come first: the value type is tString here too, and plainExportKind() would report an
  // ordinary string.
  if constexpr (std::is_same_v<S, tScaleNameSerializationStrategy>) return kExportScaleName;
  return plainExportKind<T>();
}

// Writes one record: a u16 kind, the u32 ID, the u32 payload size in bytes and the payload. For
// the string "ab" the size is 8. Attributes in another value state write nothing.
template <class T, class S>
void tAttribute<T, S>::exportUserDesiredValue(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) const {
  if (status.isFatal() || _valueState != kValueStateUserSet) return;
  // A reference to the status's own word, so errors from the writer land directly in the status.
  std::int32_t& word = status.statusWord();
  writer.writeU16(exportKind(), word);
  writer.writeU32(getID(), word);
  writer.writeU32(payloadBytes(_desired), word);
  writePayload(writer, _desired, word);
}

template <class T, class S>
void tAttribute<T, S>::verifyAllocation(nWenda100::tStatus2& status) const {
  checkAllocation(_default, status);
  checkAllocation(_desired, status);
  checkAllocation(_coerced, status);
}

// Sends the present desired value through the whole set path again, so that the current range,
// strategy and observer apply to it. On success the value counts as kValueStateUserSet, whatever
// its state was before.
template <class T, class S>
void tAttribute<T, S>::reapplyDesiredValue(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  const T desired(_desired);
  setDesiredValue(desired, status);
}

// Compares the desired values, not the coerced ones. An attribute of another class is unequal
// whatever it holds.
template <class T, class S>
bool tAttribute<T, S>::desiredEquals(const iAttribute& other) const noexcept {
  const tAttribute* same = nTrell100::cast<tAttribute>(static_cast<const nTrell100::tObject*>(&other));
  return same != nullptr && valuesEqual(_desired, same->_desired);
}

template <class T, class S>
iAttribute* tAttribute<T, S>::clone(nWenda100::tStatus2& status) const {
  return checkedCopy(*this, status);
}

// Takes the bit pattern as it is, without numeric conversion: 0xFFFFFFFF becomes -1 in an
// std::int32_t attribute and 4294967295 in an std::uint32_t one. Other value types are refused
// with kWrongObjectClass.
template <class T, class S>
void tAttribute<T, S>::storeDefaultBits32(std::uint32_t bits, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::uint32_t>) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    setDefaultValue(value, status);
  } else {
    raiseAttribute(status, kWrongObjectClass, nDetail::kLineWrongKind);
  }
}

// The 64-bit counterpart: 0x3FF0000000000000 becomes 1.0 in a double attribute and
// 4607182418800017408 in an std::uint64_t one.
template <class T, class S>
void tAttribute<T, S>::storeDefaultBits64(std::uint64_t bits, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if constexpr (std::is_same_v<T, std::uint64_t> || std::is_same_v<T, double>) {
    T value;
    std::memcpy(&value, &bits, sizeof value);
    setDefaultValue(value, status);
  } else {
    raiseAttribute(status, kWrongObjectClass, nDetail::kLineWrongKind);
  }
}

template <class T>
const nTrell100::tClassID& tAttributeObservable<T>::classID() noexcept {
  // The name is fixed to long, which fits the single instantiation below. A second value type
  // would need its own name.
  static const nTrell100::tClassID id{"nArbo200::tAttributeObservable<long>"};
  return id;
}

// Overridden so that the copy is made as this class and keeps its observer part; the base's
// clone() would make a plain tAttribute.
template <class T>
iAttribute* tAttributeObservable<T>::clone(nWenda100::tStatus2& status) const {
  return checkedCopy(*this, status);
}

template <class T>
void tAttributeObservable<T>::notifyObserver(const tAttribute<T>& snapshot, nWenda100::tStatus2& status) {
  if (_observer == nullptr || status.isFatal()) return;
  // The observer casts the old copy by class, so it must be a real object of
  // this class, not a bag of fields.
  tAttributeObservable old(snapshot.getID());
  // The base's assignment brings over the values, state and range. _observer belongs to this
  // class, so it is set separately.
  static_cast<tAttribute<T>&>(old) = snapshot;
  old._observer = _observer;
  nDetail::noteAttributeEvent(tEvent::kObserver, this->getID());
  // By now the new value is in place and committed. The old copy is a local, so the observer must
  // not keep a reference to it.
  _observer->onAttributeChanged(old, *this, status);
}

// The member definitions are in this source file, so a value type that is not listed here would
// fail to link. A new one also needs its cases in plainExportKind(), className(), payloadBytes()
// and writePayload().
template class tAttribute<std::int32_t>;
template class tAttribute<std::uint32_t>;
template class tAttribute<std::uint64_t>;
template class tAttribute<double>;
template class tAttribute<tString>;
template class tAttribute<tString, tScaleNameSerializationStrategy>;
template class tAttribute<tVector<tString>>;
template class tAttribute<tVector<double>>;
template class tAttribute<tVector<std::int32_t>>;
template class tAttributeObservable<std::int32_t>;

}  // namespace nArbo200
