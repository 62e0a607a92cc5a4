// Expert-layer stand-in: range objects over the module's static records,
// admission and coercion, and the flyweight cache.
#include "nArbo200/tRangeFactory.h"

#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "arbo200Status.h"
#include "bosku/allocator.h"
#include "halmuControl/rangeFactory.h"
#include "nWenda100/description.h"

namespace nArbo200 {
namespace {

using halmuControl::tRangeOverload;

// Values within a relative 10^(1-digits) count as equal (digits 0: exact).
bool closeEnough(double a, double b, std::uint32_t digits) noexcept {
  if (a == b) return true;
  if (digits == 0 || std::isnan(a) || std::isnan(b) || std::isinf(a) || std::isinf(b)) return false;
  const double tolerance = std::pow(10.0, 1.0 - static_cast<double>(digits));
  return std::fabs(a - b) <= tolerance * std::fmax(std::fabs(a), std::fabs(b));
}

template <class T>
bool isNaN(const T& value) noexcept {
  if constexpr (std::is_floating_point_v<T>) return std::isnan(value);
  return false;
}

// Report items of a value and of a list of values, by value type.
void addValueItem(nWenda100::tStatus2Description& d, tAttributeID id, std::int32_t value, nWenda100::tStatus2& s) {
  d.addReportItem(kReportValue, nWenda100::tEnumPropertyReportable(id, value), s);
}
void addValueItem(nWenda100::tStatus2Description& d, tAttributeID, std::uint32_t value, nWenda100::tStatus2& s) {
  d.addReportItem(kReportValue, nWenda100::tIntrinsicTypeReportable<std::uint32_t>(value), s);
}
void addValueItem(nWenda100::tStatus2Description& d, tAttributeID, std::uint64_t value, nWenda100::tStatus2& s) {
  d.addReportItem(kReportValue, nWenda100::tIntrinsicTypeReportable<std::uint64_t>(value), s);
}
void addValueItem(nWenda100::tStatus2Description& d, tAttributeID, double value, nWenda100::tStatus2& s) {
  d.addReportItem(kReportValue, nWenda100::tIntrinsicTypeReportable<double>(value), s);
}
void addValueItem(nWenda100::tStatus2Description& d, tAttributeID, const tString& value, nWenda100::tStatus2& s) {
  d.addReportItem(kReportValue, nWenda100::tIntrinsicTypeReportable<std::u16string>(value.toU16String()), s);
}

template <class tElement>
void addAllowedItem(nWenda100::tStatus2Description& d, tAttributeID id, const tElement* values, std::uint32_t count,
                    nWenda100::tStatus2& s) {
  if constexpr (std::is_same_v<tElement, std::int32_t>) {
    d.addReportItem(kReportAllowedValues,
                    nWenda100::tEnumPropertyReportable(id, std::vector<std::int32_t>(values, values + count)), s);
  } else if constexpr (std::is_same_v<tElement, const char16_t*>) {
    std::vector<std::u16string> names;
    for (std::uint32_t i = 0; i < count; ++i) names.emplace_back(values[i]);
    d.addReportItem(kReportAllowedValues, nWenda100::tIntrinsicTypeReportable<std::u16string>(names), s);
  } else {
    d.addReportItem(kReportAllowedValues,
                    nWenda100::tIntrinsicTypeReportable<tElement>(std::vector<tElement>(values, values + count)), s);
  }
}

template <class T>
class tRangeBase : public iRange<T> {
 public:
  static void* operator new(std::size_t size) noexcept { return bskAllocate(size); }
  static void operator delete(void* block) noexcept { bskFree(block); }
};

template <class T>
class tDiscreteRange final : public tRangeBase<T> {
 public:
  using tValue = T;
  using tElement = tRangeElementOf<T>;
  explicit tDiscreteRange(const tDiscreteRangeFlyweight<tElement>& record) noexcept : _record(&record) {}

  tRangeForm form() const noexcept override { return tRangeForm::kDiscrete; }
  const tElement* values() const noexcept override { return _record->values; }
  std::uint32_t count() const noexcept override { return _record->values != nullptr ? _record->count : 0; }
  T minimum() const override { return T(); }
  T maximum() const override { return T(); }
  std::uint32_t digits() const noexcept override { return _record->digits; }
  const void* record() const noexcept override { return _record; }

  bool coerce(const T& in, T& out, tAttributeID id, nWenda100::tStatus2& status) const override {
    if (status.isFatal()) return false;
    const std::uint32_t n = count();
    if (!isNaN(in)) {
      for (std::uint32_t i = 0; i < n; ++i) {
        if (matches(in, _record->values[i])) {
          out = T(_record->values[i]);
          return true;
        }
      }
      if constexpr (!std::is_same_v<T, tString>) {
        if (_record->extra1 != 0 || _record->extra2 != 0) {
          std::uint32_t index = n;
          if (nearest(in, _record->extra1, index) || nearest(in, _record->extra2, index)) {
            out = _record->values[index];
            return true;
          }
        }
      }
    }
    nWenda100::tStatus2Description description;
    nWenda100::tStatus2 local;
    description.addReportItem(kReportAttribute, nWenda100::tPropertyIDReportable(id), local);
    addValueItem(description, id, in, local);
    addAllowedItem(description, id, _record->values, n, local);
    nDetail::raiseAttribute(status, kInvalidAttributeValue, nDetail::kLineRefused, &description);
    return false;
  }

 private:
  bool matches(const T& in, const tElement& element) const noexcept {
    if constexpr (std::is_same_v<T, tString>) {
      return element != nullptr && in == element;
    } else if constexpr (std::is_same_v<T, double>) {
      return closeEnough(in, element, _record->digits);
    } else {
      return in == element;
    }
  }
  // Down: the largest element not above in; up: the smallest not below.
  bool nearest(const T& in, std::uint32_t direction, std::uint32_t& index) const noexcept {
    bool found = false;
    for (std::uint32_t i = 0; i < count(); ++i) {
      const T& element = _record->values[i];
      if (direction == kCoerceDown && element <= in && (!found || element > _record->values[index])) {
        index = i;
        found = true;
      } else if (direction == kCoerceUp && element >= in && (!found || element < _record->values[index])) {
        index = i;
        found = true;
      }
    }
    return found;
  }

  const tDiscreteRangeFlyweight<tElement>* _record;
};

template <class T>
class tContinuousRange final : public tRangeBase<T> {
 public:
  using tValue = T;
  explicit tContinuousRange(const tContinuousRangeFlyweight<T>& record) noexcept : _record(&record) {}

  tRangeForm form() const noexcept override { return tRangeForm::kContinuous; }
  const tRangeElementOf<T>* values() const noexcept override { return nullptr; }
  std::uint32_t count() const noexcept override { return 0; }
  T minimum() const override { return _record->minimum; }
  T maximum() const override { return _record->maximum; }
  std::uint32_t digits() const noexcept override { return _record->digits; }
  const void* record() const noexcept override { return _record; }

  bool coerce(const T& in, T& out, tAttributeID id, nWenda100::tStatus2& status) const override {
    if (status.isFatal()) return false;
    const T& low = _record->minimum;
    const T& high = _record->maximum;
    if (!isNaN(in) && !(low > high)) {
      if (low <= in && in <= high) {
        out = in;
        return true;
      }
      if constexpr (std::is_same_v<T, double>) {
        // A value typed with the record's digits counts as the bound.
        if (closeEnough(in, low, _record->digits)) {
          out = low;
          return true;
        }
        if (closeEnough(in, high, _record->digits)) {
          out = high;
          return true;
        }
      }
    }
    nWenda100::tStatus2Description description;
    nWenda100::tStatus2 local;
    description.addReportItem(kReportAttribute, nWenda100::tPropertyIDReportable(id), local);
    description.addReportItem(kReportValue, nWenda100::tIntrinsicTypeReportable<T>(in), local);
    description.addReportItem(kReportMaximum, nWenda100::tIntrinsicTypeReportable<T>(high), local);
    description.addReportItem(kReportMinimum, nWenda100::tIntrinsicTypeReportable<T>(low), local);
    nDetail::raiseAttribute(status, kInvalidAttributeValue, nDetail::kLineRefused, &description);
    return false;
  }

 private:
  const tContinuousRangeFlyweight<T>* _record;
};

// The cache: one object per (record, overload), kept until unload.
struct tCache {
  struct tEntry {
    void* object;
    void (*destroy)(void*);
  };
  std::mutex lock;
  std::map<std::pair<const void*, tRangeOverload>, tEntry> objects;
  std::vector<halmuControl::tRangeFactoryCall> journal;
  std::uint32_t failures = 0;
  std::int32_t failureCode = 0;

  ~tCache() {
    for (auto& [key, entry] : objects) entry.destroy(entry.object);
  }
};
tCache& cache() {
  static tCache instance;
  return instance;
}

template <class tObject, class tRecord>
auto* lookup(const tRecord& record, tRangeOverload overload, nWenda100::tStatus2& status) {
  using tResult = iRange<typename tObject::tValue>;
  if (status.isFatal()) return static_cast<tResult*>(nullptr);
  tCache& c = cache();
  std::lock_guard<std::mutex> guard(c.lock);
  const auto key = std::make_pair(static_cast<const void*>(&record), overload);
  if (c.failures > 0) {
    --c.failures;
    nDetail::raise(status, c.failureCode, "halmu", "tRangeFactory", 0);
    c.journal.push_back({key.first, overload, false});
    return static_cast<tResult*>(nullptr);
  }
  if (auto found = c.objects.find(key); found != c.objects.end()) {
    c.journal.push_back({key.first, overload, true});
    return static_cast<tResult*>(static_cast<tObject*>(found->second.object));
  }
  auto* object = new tObject(record);
  if (object == nullptr) {
    nDetail::raise(status, kOutOfMemory, "halmu", "tRangeFactory", 0);
    c.journal.push_back({key.first, overload, false});
    return static_cast<tResult*>(nullptr);
  }
  c.objects.emplace(key, tCache::tEntry{object, [](void* p) { delete static_cast<tObject*>(p); }});
  c.journal.push_back({key.first, overload, true});
  return static_cast<tResult*>(object);
}

}  // namespace

iRange<tString>* tRangeFactory::getRangeInstancePtr(const tDiscreteRangeFlyweight<const char16_t*>& record,
                                                    nWenda100::tStatus2& status) {
  return lookup<tDiscreteRange<tString>>(record, tRangeOverload::kDiscreteString, status);
}
iRange<std::int32_t>* tRangeFactory::getRangeInstancePtr(const tDiscreteRangeFlyweight<std::int32_t>& record,
                                                         nWenda100::tStatus2& status) {
  return lookup<tDiscreteRange<std::int32_t>>(record, tRangeOverload::kDiscreteI32, status);
}
iRange<std::uint32_t>* tRangeFactory::getRangeInstancePtr(const tDiscreteRangeFlyweight<std::uint32_t>& record,
                                                          nWenda100::tStatus2& status) {
  return lookup<tDiscreteRange<std::uint32_t>>(record, tRangeOverload::kDiscreteU32, status);
}
iRange<std::uint64_t>* tRangeFactory::getRangeInstancePtr(const tDiscreteRangeFlyweight<std::uint64_t>& record,
                                                          nWenda100::tStatus2& status) {
  return lookup<tDiscreteRange<std::uint64_t>>(record, tRangeOverload::kDiscreteU64, status);
}
iRange<double>* tRangeFactory::getRangeInstancePtr(const tDiscreteRangeFlyweight<double>& record,
                                                   nWenda100::tStatus2& status) {
  return lookup<tDiscreteRange<double>>(record, tRangeOverload::kDiscreteF64, status);
}
iRange<std::uint32_t>* tRangeFactory::getRangeInstancePtr(const tContinuousRangeFlyweight<std::uint32_t>& record,
                                                          nWenda100::tStatus2& status) {
  return lookup<tContinuousRange<std::uint32_t>>(record, tRangeOverload::kContinuousU32, status);
}
iRange<std::uint64_t>* tRangeFactory::getRangeInstancePtr(const tContinuousRangeFlyweight<std::uint64_t>& record,
                                                          nWenda100::tStatus2& status) {
  return lookup<tContinuousRange<std::uint64_t>>(record, tRangeOverload::kContinuousU64, status);
}
iRange<double>* tRangeFactory::getRangeInstancePtr(const tContinuousRangeFlyweight<double>& record,
                                                   nWenda100::tStatus2& status) {
  return lookup<tContinuousRange<double>>(record, tRangeOverload::kContinuousF64, status);
}

}  // namespace nArbo200

namespace halmuControl {

void failRangeFactoryCalls(std::uint32_t count, std::int32_t code) {
  auto& c = nArbo200::cache();
  std::lock_guard<std::mutex> guard(c.lock);
  c.failures = count;
  c.failureCode = code;
}

std::vector<tRangeFactoryCall> rangeFactoryJournal() {
  auto& c = nArbo200::cache();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.journal;
}

void clearRangeFactoryJournal() {
  auto& c = nArbo200::cache();
  std::lock_guard<std::mutex> guard(c.lock);
  c.journal.clear();
}

std::size_t rangeCacheSize() {
  auto& c = nArbo200::cache();
  std::lock_guard<std::mutex> guard(c.lock);
  return c.objects.size();
}

}  // namespace halmuControl
