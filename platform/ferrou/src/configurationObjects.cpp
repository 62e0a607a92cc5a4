// Hardware configuration stand-in: seeded COM-style objects and the storage,
// with call logs, slot faults and a reference audit.
#include <algorithm>
#include <cstdio>
#include <memory>
#include <mutex>

#include "ferrouControl/configurationObjects.h"
#include "nFerro100/hwConfiguration.h"
#include "storage.h"
#include "win32/com.h"

namespace {

using ferrouControl::tObjectCall;
using nFerro100::ItessaObject;

std::string guidText(const nTrell100::tGUID& g) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.data1, g.data2, g.data3,
                g.data4[0], g.data4[1], g.data4[2], g.data4[3], g.data4[4], g.data4[5], g.data4[6], g.data4[7]);
  return text;
}

inline constexpr std::uint32_t kAnyArgument = 0xFFFFFFFFu;

struct tFault {
  std::uint32_t slot;
  std::uint32_t argument;  // kAnyArgument: every call of the slot
  HRESULT result;
  std::uint32_t remaining;  // 0: every call
};

// What objects and storage share: reference count, call log, faults.
struct tAudited {
  std::string label;
  std::int64_t references = 1;
  std::vector<tObjectCall> calls;
  std::vector<tFault> faults;
};

std::mutex& lock() {
  static auto* m = new std::mutex();
  return *m;
}
std::vector<std::string>& audit() {
  static auto* a = new std::vector<std::string>();
  return *a;
}

DWORD addReference(tAudited& a) {
  std::lock_guard guard(lock());
  if (a.references <= 0) audit().push_back("reference added to released " + a.label);
  return static_cast<DWORD>(++a.references);
}

DWORD releaseReference(tAudited& a) {
  std::lock_guard guard(lock());
  if (a.references <= 0) {
    audit().push_back("release of released " + a.label);
    return 0;
  }
  return static_cast<DWORD>(--a.references);
}

// Under the lock: logs the call and gives the result it must fail with, or S_OK.
HRESULT enter(tAudited& a, std::uint32_t slot, std::uint32_t argument) {
  HRESULT result = S_OK;
  if (a.references <= 0) {
    audit().push_back("slot " + std::to_string(slot) + " called on released " + a.label);
    result = ferrouControl::kObjectReleased;
  }
  for (auto it = a.faults.begin(); result == S_OK && it != a.faults.end(); ++it) {
    if (it->slot != slot || (it->argument != kAnyArgument && it->argument != argument)) continue;
    result = it->result;
    if (it->remaining != 0 && --it->remaining == 0) a.faults.erase(it);
    break;
  }
  a.calls.push_back({slot, argument, result});
  return result;
}

void settle(tAudited& a, HRESULT result) { a.calls.back().result = result; }

class tSeededObject;

// The EEPROM interface of a seeded object's capability.
class tEEPROMInterface final : public nFerro100::IEEPROMCapability {
 public:
  HRESULT QueryInterface(const IID&, void** object) noexcept override {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
  }
  DWORD AddRef() noexcept override { return addReference(audited); }
  DWORD Release() noexcept override { return releaseReference(audited); }
  HRESULT Read(std::uint32_t count, std::uint8_t* buffer, std::uint32_t* read) noexcept override;

  tSeededObject* owner = nullptr;
  tAudited audited;
};

class tCapability final : public nFerro100::IHWCapability {
 public:
  HRESULT QueryInterface(const IID&, void** object) noexcept override {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
  }
  DWORD AddRef() noexcept override { return addReference(audited); }
  DWORD Release() noexcept override { return releaseReference(audited); }
  HRESULT QueryCapabilityInterface(std::uint32_t id, IUnknown** object) noexcept override;

  tSeededObject* owner = nullptr;
  tAudited audited;
};

class tSeededObject final : public ItessaObject {
 public:
  explicit tSeededObject(const ferrouControl::tObjectSeed& seeded) : seed(seeded) {
    audited.label = "object " + guidText(seeded.guid);
    capability.owner = eeprom.owner = this;
    capability.audited.label = "capability of " + audited.label;
    eeprom.audited.label = "EEPROM interface of " + audited.label;
  }

  HRESULT QueryInterface(const IID&, void** object) noexcept override {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
  }
  DWORD AddRef() noexcept override { return addReference(audited); }
  DWORD Release() noexcept override { return releaseReference(audited); }

  HRESULT GetGUID(nTrell100::tGUID* guid) noexcept override {
    std::lock_guard guard(lock());
    HRESULT r = enter(audited, ferrouControl::kSlotGUID, 0);
    if (r == S_OK && guid == nullptr) settle(audited, r = E_POINTER);
    if (r == S_OK) *guid = seed.guid;
    return r;
  }

  HRESULT QueryIdentifier(std::uint32_t kind, const nTrell100::tGUID* identifier,
                          std::uint32_t* answer) noexcept override {
    std::lock_guard guard(lock());
    HRESULT r = enter(audited, ferrouControl::kSlotIdentifierQuery, kind);
    if (r == S_OK && (identifier == nullptr || answer == nullptr)) settle(audited, r = E_POINTER);
    if (r == S_OK)
      *answer = std::find(seed.identifiers.begin(), seed.identifiers.end(), *identifier) != seed.identifiers.end();
    return r;
  }

  HRESULT GetPropertyU32(std::uint32_t property, std::uint32_t* value) noexcept override {
    std::lock_guard guard(lock());
    HRESULT r = enter(audited, ferrouControl::kSlotU32Property, property);
    if (r == S_OK && value == nullptr) settle(audited, r = E_POINTER);
    if (r != S_OK) return r;
    auto it = seed.u32Properties.find(property);
    if (it == seed.u32Properties.end()) {
      settle(audited, ferrouControl::kNoSuchProperty);
      return ferrouControl::kNoSuchProperty;
    }
    *value = it->second;
    return S_OK;
  }

  HRESULT GetPropertyObject(std::uint32_t property, ItessaObject** object) noexcept override;
  HRESULT GetPropertyObjectList(std::uint32_t property, std::uint32_t capacity, ItessaObject** objects,
                                std::uint32_t* count) noexcept override;
  HRESULT GetStorage(nFerro100::ItessaStorage** storage) noexcept override;

  ferrouControl::tObjectSeed seed;
  std::map<std::uint32_t, tSeededObject*> objectProperties;
  std::map<std::uint32_t, std::vector<tSeededObject*>> listProperties;
  std::map<std::uint32_t, std::int32_t> listCountSkew;
  tAudited audited;
  bool hasCapability = false;
  ferrouControl::tEEPROMCapabilitySeed capabilitySeed;
  ferrouControl::tCapabilityCalls capabilityCalls;
  tCapability capability;
  tEEPROMInterface eeprom;
};

class tStorage final : public nFerro100::ItessaStorage {
 public:
  tStorage() { audited.label = "storage"; }
  HRESULT QueryInterface(const IID&, void** object) noexcept override {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
  }
  DWORD AddRef() noexcept override { return addReference(audited); }
  DWORD Release() noexcept override { return releaseReference(audited); }
  HRESULT GetURL(char16_t** url) noexcept override;
  HRESULT GetObjectByGUID(const nTrell100::tGUID* guid, ItessaObject** object) noexcept override;

  tAudited audited;
  bool answersNull = false;
  std::u16string url = u"ferrou://storage/0";
  bool urlNull = false;
};

struct tObjects {
  std::vector<std::unique_ptr<tSeededObject>> objects;
  tStorage storage;
};

tObjects& objects() {
  static auto* o = new tObjects();
  return *o;
}

tSeededObject* find(const ItessaObject* object) {
  for (auto& o : objects().objects)
    if (o.get() == object) return o.get();
  return nullptr;
}

// Under the lock: hands out a referenced object (or null).
ItessaObject* handOut(tSeededObject* object) {
  if (object == nullptr) return nullptr;
  if (object->audited.references <= 0) audit().push_back("released " + object->audited.label + " handed out");
  ++object->audited.references;
  return object;
}

HRESULT tSeededObject::GetPropertyObject(std::uint32_t property, ItessaObject** object) noexcept {
  std::lock_guard guard(lock());
  HRESULT r = enter(audited, ferrouControl::kSlotObjectProperty, property);
  if (r == S_OK && object == nullptr) settle(audited, r = E_POINTER);
  if (r != S_OK) return r;
  *object = nullptr;
  auto it = objectProperties.find(property);
  if (it == objectProperties.end()) {
    settle(audited, ferrouControl::kNoSuchProperty);
    return ferrouControl::kNoSuchProperty;
  }
  *object = handOut(it->second);
  return S_OK;
}

HRESULT tSeededObject::GetPropertyObjectList(std::uint32_t property, std::uint32_t capacity, ItessaObject** list,
                                             std::uint32_t* count) noexcept {
  std::lock_guard guard(lock());
  HRESULT r = enter(audited, ferrouControl::kSlotObjectListProperty, property);
  if (r == S_OK && (count == nullptr || (capacity != 0 && list == nullptr))) settle(audited, r = E_POINTER);
  if (r != S_OK) return r;
  auto it = listProperties.find(property);
  if (it == listProperties.end()) {
    *count = 0;
    settle(audited, ferrouControl::kNoSuchProperty);
    return ferrouControl::kNoSuchProperty;
  }
  const auto& targets = it->second;
  if (capacity == 0) {
    auto skew = listCountSkew.find(property);
    std::int64_t n = static_cast<std::int64_t>(targets.size()) + (skew != listCountSkew.end() ? skew->second : 0);
    *count = static_cast<std::uint32_t>(std::max<std::int64_t>(n, 0));
    return S_OK;
  }
  std::uint32_t n = std::min<std::uint32_t>(capacity, static_cast<std::uint32_t>(targets.size()));
  for (std::uint32_t i = 0; i < n; ++i) list[i] = handOut(targets[i]);
  *count = n;
  return S_OK;
}

HRESULT tSeededObject::GetStorage(nFerro100::ItessaStorage** storage) noexcept {
  std::lock_guard guard(lock());
  HRESULT r = enter(audited, ferrouControl::kSlotStorage, 0);
  if (r == S_OK && storage == nullptr) settle(audited, r = E_POINTER);
  if (r != S_OK) return r;
  ++objects().storage.audited.references;  // under the lock already
  *storage = &objects().storage;
  return S_OK;
}

// Task memory ran out.
constexpr HRESULT kOutOfMemory = static_cast<HRESULT>(0x8007000Eu);

HRESULT tStorage::GetURL(char16_t** out) noexcept {
  std::lock_guard guard(lock());
  HRESULT r = enter(audited, ferrouControl::kSlotStorageURL, 0);
  if (r == S_OK && out == nullptr) settle(audited, r = E_POINTER);
  if (r != S_OK) return r;
  *out = nullptr;
  if (urlNull) return S_OK;
  auto* text = static_cast<char16_t*>(CoTaskMemAlloc((url.size() + 1) * sizeof(char16_t)));
  if (text == nullptr) {
    settle(audited, kOutOfMemory);
    return kOutOfMemory;
  }
  std::copy(url.begin(), url.end(), text);
  text[url.size()] = u'\0';
  *out = text;
  return S_OK;
}

HRESULT tStorage::GetObjectByGUID(const nTrell100::tGUID* guid, ItessaObject** object) noexcept {
  std::lock_guard guard(lock());
  HRESULT r = enter(audited, ferrouControl::kSlotStorageObjectByGUID, 0);
  if (r == S_OK && (guid == nullptr || object == nullptr)) settle(audited, r = E_POINTER);
  if (r != S_OK) return r;
  *object = nullptr;
  if (answersNull) return S_OK;
  for (auto& o : objects().objects) {
    if (o->seed.guid == *guid) {
      *object = handOut(o.get());
      return S_OK;
    }
  }
  settle(audited, ferrouControl::kNoSuchObject);
  return ferrouControl::kNoSuchObject;
}

HRESULT tCapability::QueryCapabilityInterface(std::uint32_t id, IUnknown** object) noexcept {
  std::lock_guard guard(lock());
  HRESULT r = enter(audited, 3, id);
  ++owner->capabilityCalls.queries;
  if (r == S_OK && object == nullptr) settle(audited, r = E_POINTER);
  if (r != S_OK) return r;
  *object = nullptr;
  const auto& seed = owner->capabilitySeed;
  if (seed.queryResult < 0) {
    settle(audited, seed.queryResult);
    return seed.queryResult;
  }
  if (id != nFerro100::kEEPROMCapabilityInterface) {
    settle(audited, E_NOINTERFACE);
    return E_NOINTERFACE;
  }
  if (seed.noInterface) return S_OK;
  if (owner->eeprom.audited.references <= 0)
    audit().push_back("released " + owner->eeprom.audited.label + " handed out");
  ++owner->eeprom.audited.references;
  *object = &owner->eeprom;
  return S_OK;
}

HRESULT tEEPROMInterface::Read(std::uint32_t count, std::uint8_t* buffer, std::uint32_t* read) noexcept {
  std::lock_guard guard(lock());
  HRESULT r = enter(audited, 3, count);
  const auto& seed = owner->capabilitySeed;
  ++(count == 0 && buffer == nullptr ? owner->capabilityCalls.sizeReads : owner->capabilityCalls.reads);
  if (r == S_OK && (read == nullptr || (count != 0 && buffer == nullptr))) settle(audited, r = E_POINTER);
  if (r == S_OK && seed.readResult < 0) settle(audited, r = seed.readResult);
  if (r != S_OK) return r;
  const auto size = static_cast<std::uint32_t>(seed.contents.size());
  if (count == 0 && buffer == nullptr) {
    *read = seed.reportedSize != 0 ? seed.reportedSize : size;
    return S_OK;
  }
  const std::uint32_t n = std::min(count, size);
  std::copy(seed.contents.begin(), seed.contents.begin() + n, buffer);
  *read = static_cast<std::uint32_t>(std::max<std::int64_t>(0, std::int64_t{n} + seed.countSkew));
  return S_OK;
}

void addFault(tAudited& a, std::uint32_t slot, HRESULT result, std::uint32_t times,
              std::uint32_t argument = kAnyArgument) {
  a.faults.push_back({slot, argument, result, times});
}

}  // namespace

namespace ferrouControl {

nFerro100::ItessaObject* addConfigurationObject(const tObjectSeed& seed) {
  std::lock_guard guard(lock());
  objects().objects.push_back(std::make_unique<tSeededObject>(seed));
  return objects().objects.back().get();
}

void setU32Property(nFerro100::ItessaObject* object, std::uint32_t property, std::uint32_t value) {
  std::lock_guard guard(lock());
  if (auto* o = find(object)) o->seed.u32Properties[property] = value;
}

void setObjectProperty(nFerro100::ItessaObject* object, std::uint32_t property, nFerro100::ItessaObject* target) {
  std::lock_guard guard(lock());
  if (auto* o = find(object)) o->objectProperties[property] = find(target);
}

void setObjectListProperty(nFerro100::ItessaObject* object, std::uint32_t property,
                           const std::vector<nFerro100::ItessaObject*>& targets) {
  std::lock_guard guard(lock());
  auto* o = find(object);
  if (o == nullptr) return;
  auto& list = o->listProperties[property];
  list.clear();
  // A null target stays, as an element the list hands out as null.
  for (auto* t : targets)
    if (auto* found = find(t); found != nullptr || t == nullptr) list.push_back(found);
}

void failObjectSlot(nFerro100::ItessaObject* object, std::uint32_t slot, HRESULT result, std::uint32_t times) {
  std::lock_guard guard(lock());
  if (auto* o = find(object)) addFault(o->audited, slot, result, times);
}

void failStorageSlot(std::uint32_t slot, HRESULT result, std::uint32_t times) {
  std::lock_guard guard(lock());
  addFault(objects().storage.audited, slot, result, times);
}

void failObjectProperty(nFerro100::ItessaObject* object, std::uint32_t slot, std::uint32_t property, HRESULT result,
                        std::uint32_t times) {
  std::lock_guard guard(lock());
  if (auto* o = find(object)) addFault(o->audited, slot, result, times, property);
}

void setStorageAnswersNull(bool answersNull) {
  std::lock_guard guard(lock());
  objects().storage.answersNull = answersNull;
}

void setStorageURL(const std::u16string& url) {
  std::lock_guard guard(lock());
  objects().storage.url = url;
  objects().storage.urlNull = false;
}

void setStorageURLNull(bool answersNull) {
  std::lock_guard guard(lock());
  objects().storage.urlNull = answersNull;
}

void skewListCount(nFerro100::ItessaObject* object, std::uint32_t property, std::int32_t delta) {
  std::lock_guard guard(lock());
  if (auto* o = find(object)) o->listCountSkew[property] = delta;
}

void setEEPROMCapability(nFerro100::ItessaObject* object, const tEEPROMCapabilitySeed& seed) {
  std::lock_guard guard(lock());
  if (auto* o = find(object)) {
    o->hasCapability = true;
    o->capabilitySeed = seed;
  }
}

tCapabilityCalls capabilityCalls(const nFerro100::ItessaObject* object) {
  std::lock_guard guard(lock());
  auto* o = find(object);
  return o != nullptr ? o->capabilityCalls : tCapabilityCalls{};
}

std::vector<tObjectCall> objectCalls(const nFerro100::ItessaObject* object) {
  std::lock_guard guard(lock());
  auto* o = find(object);
  return o != nullptr ? o->audited.calls : std::vector<tObjectCall>{};
}

std::vector<tObjectCall> storageCalls() {
  std::lock_guard guard(lock());
  return objects().storage.audited.calls;
}

std::int64_t referenceCount(const nFerro100::ItessaObject* object) {
  std::lock_guard guard(lock());
  auto* o = find(object);
  return o != nullptr ? o->audited.references : 0;
}

std::int64_t storageReferenceCount() {
  std::lock_guard guard(lock());
  return objects().storage.audited.references;
}

std::vector<std::string> referenceAudit() {
  std::lock_guard guard(lock());
  return audit();
}

std::vector<std::string> unbalancedReferences() {
  std::lock_guard guard(lock());
  std::vector<std::string> problems = audit();
  auto check = [&](const tAudited& a) {
    if (a.references != 1)
      problems.push_back(a.label + " holds " + std::to_string(a.references) + " references, the fixture's 1");
  };
  for (auto& o : objects().objects) {
    check(o->audited);
    check(o->capability.audited);
    check(o->eeprom.audited);
  }
  check(objects().storage.audited);
  return problems;
}

void clearConfigurationObjects() {
  std::lock_guard guard(lock());
  objects().objects.clear();
  objects().storage.audited.references = 1;
  objects().storage.audited.calls.clear();
  objects().storage.audited.faults.clear();
  objects().storage.answersNull = false;
  objects().storage.url = u"ferrou://storage/0";
  objects().storage.urlNull = false;
  audit().clear();
}

}  // namespace ferrouControl

namespace nFerro100 {

bool tMHWConfiguration::getCapabilityByCLSID(ItessaObject* object, const nTrell100::tGUID& classID,
                                             IHWCapability** capability, nWenda100::tStatus2& status) noexcept {
  static constexpr nTrell100::tGUID kEEPROMCapabilityClass{
      0xD516205Eu, 0x2FE4, 0x3803, {0x11, 0x5B, 0x8B, 0xEF, 0x28, 0x87, 0x5D, 0x96}};
  if (capability != nullptr) *capability = nullptr;
  if (status.isFatal()) return false;
  if (object == nullptr || capability == nullptr) {
    status._allocateImplementationObject(-50004, "ferrou", "tMHWConfiguration", __LINE__, nullptr);
    return false;
  }
  std::lock_guard guard(lock());
  auto* o = find(object);
  if (o == nullptr || !o->hasCapability) return false;
  ++o->capabilityCalls.lookups;
  if (!(classID == kEEPROMCapabilityClass) || !o->capabilitySeed.found) return false;
  if (o->capabilitySeed.nullCapability) return true;
  if (o->capability.audited.references <= 0)
    audit().push_back("released " + o->capability.audited.label + " handed out");
  ++o->capability.audited.references;
  *capability = &o->capability;
  return true;
}

}  // namespace nFerro100

namespace nFerro100::ferrouDetail {
ItessaStorage* configurationStorage() noexcept { return &objects().storage; }
}  // namespace nFerro100::ferrouDetail
