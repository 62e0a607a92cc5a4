/*
 * Writes defaults and range records into the attributes of a provider, mostly as a table of steps
 * directs. runAttributeSteps picks a routine by step kind; the routine fetches the attribute by
 * ID, casts it to its typed class where the type matters, stores the default and then attaches the
 * range. One status is passed through all of it, and a fatal value turns the remaining work into
 * no-ops, so the first error is the one the caller sees.
 */
#include "initializers/attributeRoutines.h"

#include "initializers/initializerSteps.h"
#include "nArbo200/tRangeFactory.h"
#include "nTrell100/object.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

using nArbo200::iAttribute;
using nArbo200::iAttributeProvider;
using nArbo200::tAttribute;
using nArbo200::tAttributeID;
using nArbo200::tString;
using nArbo200::tVector;
using nWenda100::tStatus2;

namespace {

constexpr const char kSource[] = "implementation";
constexpr std::uint32_t kLineStringList = 35;
constexpr std::uint32_t kLineStringCopy = 59;
// A step whose kind is not the attribute's: writing through it would
// overwrite another type's storage, so the step is refused instead.
constexpr std::uint32_t kLineWrongKind = 88;

// A pointer that comes back together with a fatal status is dropped, so callers need to test only
// for null.
iAttribute* fetch(iAttributeProvider& provider, tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  iAttribute* attribute = provider.getAttributePtr(id, status);
  return status.isFatal() ? nullptr : attribute;
}

// Null passes through without a new error, so a failed fetch keeps its own code; kWrongObjectClass
// is raised only for an attribute that exists but has another type.
template <class A>
A* as(iAttribute* attribute, tStatus2& status) {
  if (attribute == nullptr) return nullptr;
  A* typed = nTrell100::cast<A>(attribute);
  if (typed == nullptr) nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, kLineWrongKind);
  return typed;
}

// The pair is stored only when the factory gave an object: a failed call
// leaves the attribute's previous record and object, and its code stays.
template <class T, class R>
void attachRange(tAttribute<T>& attribute, const R& record, tStatus2& status) {
  if (status.isFatal()) return;
  auto* object = nArbo200::tRangeFactory::getRangeInstancePtr(record, status);
  if (status.isFatal()) return;
  // The address passed on is that of the caller's record, not of a local copy.
  attribute.setRange(&record, object);
}

// The attribute is returned even when the cast, the default or the range failed, so a non-null
// result doesn't mean success; the status does. A null record means a default without a range.
template <class T, class R>
iAttribute* initializeWithRange(iAttributeProvider& provider, tAttributeID id, const T& value, const R* record,
                                tStatus2& status) {
  iAttribute* attribute = fetch(provider, id, status);
  auto* typed = as<tAttribute<T>>(attribute, status);
  if (typed == nullptr) return attribute;
  typed->setDefaultValue(value, status);
  // Runs after the default: if storing that failed, attachRange returns at once and the old range
  // stays.
  if (record != nullptr) attachRange(*typed, *record, status);
  return attribute;
}

}  // namespace

iAttribute* initializeU32Default(iAttributeProvider& provider, tAttributeID id, std::uint32_t value, tStatus2& status) {
  iAttribute* attribute = fetch(provider, id, status);
  // Goes through the untyped interface, with no cast, which lets one routine serve every 32-bit
  // kind.
  if (attribute != nullptr) attribute->storeDefaultBits32(value, status);
  return attribute;
}

iAttribute* initialize64BitDefault(iAttributeProvider& provider, tAttributeID id, std::uint64_t value,
                                   tStatus2& status) {
  iAttribute* attribute = fetch(provider, id, status);
  if (attribute != nullptr) attribute->storeDefaultBits64(value, status);
  return attribute;
}

iAttribute* initializeEmptyStringList(iAttributeProvider& provider, tAttributeID id, tStatus2& status) {
  iAttribute* attribute = fetch(provider, id, status);
  if (auto* list = as<tAttribute<tVector<tString>>>(attribute, status); list != nullptr)
    setStringListDefault(*list, u"", status);
  return attribute;
}

iAttribute* initializeF64WithContinuousRange(iAttributeProvider& provider, tAttributeID id, double value,
                                             const nArbo200::tContinuousRangeFlyweight<double>& record,
                                             tStatus2& status) {
  return initializeWithRange(provider, id, value, &record, status);
}

iAttribute* initializeI32WithDiscreteRange(iAttributeProvider& provider, tAttributeID id, std::int32_t value,
                                           const nArbo200::tDiscreteRangeFlyweight<std::int32_t>& record,
                                           tStatus2& status) {
  return initializeWithRange(provider, id, value, &record, status);
}

iAttribute* initializeU32WithDiscreteRange(iAttributeProvider& provider, tAttributeID id, std::uint32_t value,
                                           const nArbo200::tDiscreteRangeFlyweight<std::uint32_t>& record,
                                           tStatus2& status) {
  return initializeWithRange(provider, id, value, &record, status);
}

void setWideStringDefault(tAttribute<tString>& attribute, const char16_t* text, tStatus2& status) {
  if (status.isFatal()) return;
  // Null text counts as the empty string. The copy allocates, so it is checked before it can
  // replace the attribute's default.
  const tString copy(text != nullptr ? text : u"");
  if (copy.allocationFailed()) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineStringCopy);
    return;
  }
  attribute.setDefaultValue(copy, status);
}

void setStringListDefault(tAttribute<tVector<tString>>& attribute, const char16_t*, tStatus2& status) {
  if (status.isFatal()) return;
  tVector<tString> list;
  // Two allocations can fail separately: the list's storage, reported by push_back, and the
  // string's own, which shows only on the stored element and is tested below.
  if (!list.push_back(tString(u""))) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineStringList);
    return;
  }
  if (list[0].allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  attribute.setDefaultValue(list, status);
}

// The order matters: copy the old state, store, notify, then undo if either the store or the
// observer failed. With a default of 5 and a new value of 7, an observer that sets a fatal status
// leaves the attribute at 5.
void setObservableI32Default(nArbo200::tAttributeObservable<std::int32_t>& attribute, const std::int32_t& value,
                             tStatus2& status) {
  if (status.isFatal()) return;
  // Every field as it was, observer included, for the observer and the restore.
  const nArbo200::tAttributeObservable<std::int32_t> snapshot(attribute);
  attribute.setDefaultValue(value, status);
  // The observer gets the old state and the already changed attribute, and can veto the change
  // through the status. It isn't called when the store itself failed.
  if (nArbo200::iAttributeObserver* observer = attribute.observer(); observer != nullptr && !status.isFatal())
    observer->onAttributeChanged(snapshot, attribute, status);
  if (status.isFatal()) {
    // This assignment covers the tAttribute base part alone, so the observer is put back by a call
    // of its own.
    static_cast<tAttribute<std::int32_t>&>(attribute) = snapshot;
    attribute.setObserver(snapshot.observer());
  }
}

// Steps done before an error stay in force; there is no rollback across steps. The record casts
// below are unchecked, so a table row must pair its kind with a matching record type.
void runAttributeSteps(std::span<const tAttributeStep> steps, iAttributeProvider& provider, tStatus2& status) {
  using nArbo200::tContinuousRangeFlyweight;
  using nArbo200::tDiscreteRangeFlyweight;
  for (const tAttributeStep& step : steps) {
    if (status.isFatal()) return;
    const tRangeRecordRef& range = step.range;
    switch (step.kind) {
      case tStepKind::kBits32:
        // The cast keeps the low 32 bits, so a signed default survives as its bit pattern: -1 is
        // stored as 0xFFFFFFFF.
        initializeU32Default(provider, step.id, static_cast<std::uint32_t>(step.integer), status);
        break;
      case tStepKind::kBits64:
        // For an f64 attribute the integer holds the bit pattern, not the number: 1.0 is written
        // as 0x3FF0000000000000.
        initialize64BitDefault(provider, step.id, static_cast<std::uint64_t>(step.integer), status);
        break;
      case tStepKind::kStringList:
        initializeEmptyStringList(provider, step.id, status);
        break;
      case tStepKind::kI32:
        // The record is dereferenced unconditionally, so a step of this kind must carry one.
        initializeI32WithDiscreteRange(provider, step.id, static_cast<std::int32_t>(step.integer),
                                       *range.as<tDiscreteRangeFlyweight<std::int32_t>>(), status);
        break;
      case tStepKind::kU32:
        if (range.kind == tRangeRecordKind::kDiscreteU32) {
          initializeU32WithDiscreteRange(provider, step.id, static_cast<std::uint32_t>(step.integer),
                                         *range.as<tDiscreteRangeFlyweight<std::uint32_t>>(), status);
        } else {
          // Takes every kind but discrete, kNone included; its null record then stores the default
          // without a range.
          initializeWithRange(provider, step.id, static_cast<std::uint32_t>(step.integer),
                              range.as<tContinuousRangeFlyweight<std::uint32_t>>(), status);
        }
        break;
      case tStepKind::kU64:
        if (range.kind == tRangeRecordKind::kDiscreteU64) {
          initializeWithRange(provider, step.id, static_cast<std::uint64_t>(step.integer),
                              range.as<tDiscreteRangeFlyweight<std::uint64_t>>(), status);
        } else {
          initializeWithRange(provider, step.id, static_cast<std::uint64_t>(step.integer),
                              range.as<tContinuousRangeFlyweight<std::uint64_t>>(), status);
        }
        break;
      case tStepKind::kF64:
        // Here the continuous form is tested and the rest is read as discrete, the reverse of the
        // integer kinds. A step without a record lands in the second branch, which accepts null.
        if (range.kind == tRangeRecordKind::kContinuousF64) {
          initializeF64WithContinuousRange(provider, step.id, step.real, *range.as<tContinuousRangeFlyweight<double>>(),
                                           status);
        } else {
          initializeWithRange(provider, step.id, step.real, range.as<tDiscreteRangeFlyweight<double>>(), status);
        }
        break;
      case tStepKind::kString: {
        auto* attribute = as<tAttribute<tString>>(fetch(provider, step.id, status), status);
        // Leaves the switch, not the loop; the status test at the top of the loop then ends the
        // run if the fetch or the cast failed.
        if (attribute == nullptr) break;
        setWideStringDefault(*attribute, step.text, status);
        if (range.kind == tRangeRecordKind::kDiscreteString)
          attachRange(*attribute, *range.as<tDiscreteRangeFlyweight<const char16_t*>>(), status);
        break;
      }
      case tStepKind::kObservableI32: {
        auto* attribute = as<nArbo200::tAttributeObservable<std::int32_t>>(fetch(provider, step.id, status), status);
        if (attribute == nullptr) break;
        const auto value = static_cast<std::int32_t>(step.integer);
        // The range follows after the observer has run, so the observer still sees the previous
        // range. If attaching then fails, the new default remains.
        setObservableI32Default(*attribute, value, status);
        if (range.kind == tRangeRecordKind::kDiscreteI32)
          attachRange(static_cast<tAttribute<std::int32_t>&>(*attribute),
                      *range.as<tDiscreteRangeFlyweight<std::int32_t>>(), status);
        break;
      }
    }
  }
}

}  // namespace nHoldex100
