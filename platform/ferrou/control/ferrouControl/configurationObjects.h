#pragma once
// Test controls of the hardware configuration's objects and storage: seed objects, link them, fail a slot
// with a chosen result, read each object's call log, and audit references.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nFerro100/configurationObject.h"
#include "nTrell100/guid.h"

// A seeded object holds one reference, the fixture's. Objects are freed only
// by clearConfigurationObjects, so a release too many or a use after the
// last release is recorded in the audit instead of crashing.
namespace ferrouControl {

// Results of the stand-in's own refusals.
inline constexpr HRESULT kNoSuchProperty = static_cast<HRESULT>(0x8004030Au);
inline constexpr HRESULT kNoSuchObject = static_cast<HRESULT>(0x8004030Bu);
inline constexpr HRESULT kObjectReleased = static_cast<HRESULT>(0x8004030Cu);

struct tObjectSeed {
  nTrell100::tGUID guid;
  std::map<std::uint32_t, std::uint32_t> u32Properties;
  std::vector<nTrell100::tGUID> identifiers;  // answered non-zero by the identifier query
};

nFerro100::ItessaObject* addConfigurationObject(const tObjectSeed& seed);
void setU32Property(nFerro100::ItessaObject* object, std::uint32_t property, std::uint32_t value);
// A null target is a property that holds no object.
void setObjectProperty(nFerro100::ItessaObject* object, std::uint32_t property, nFerro100::ItessaObject* target);
// A null target is an element handed out as null.
void setObjectListProperty(nFerro100::ItessaObject* object, std::uint32_t property,
                           const std::vector<nFerro100::ItessaObject*>& targets);

// The EEPROM capability of an object (class d516205e-2fe4-3803-115b-8bef28875d96),
// its interface and their faults. The capability and the interface are
// audited like the objects: each holds the fixture's one reference.
struct tEEPROMCapabilitySeed {
  std::vector<std::uint8_t> contents;
  bool found = true;               // false: the lookup answers false
  bool nullCapability = false;     // the lookup answers true and hands out null
  bool noInterface = false;        // the query succeeds and hands out null
  HRESULT queryResult = 0;         // a failing query hands out null
  HRESULT readResult = 0;          // every read fails with it
  std::int64_t countSkew = 0;      // a filling read reports its count plus this
  std::uint32_t reportedSize = 0;  // non-zero: the size answer, whatever the contents
};
void setEEPROMCapability(nFerro100::ItessaObject* object, const tEEPROMCapabilitySeed& seed);
struct tCapabilityCalls {
  std::uint32_t lookups = 0, queries = 0, sizeReads = 0, reads = 0;
};
tCapabilityCalls capabilityCalls(const nFerro100::ItessaObject* object);

// Slots as the objects number them (3 identity, 5 identifier query, 24, 29,
// 35 properties, 42 storage; 3 and 22 of the storage).
inline constexpr std::uint32_t kSlotGUID = 3;
inline constexpr std::uint32_t kSlotIdentifierQuery = 5;
inline constexpr std::uint32_t kSlotU32Property = 24;
inline constexpr std::uint32_t kSlotObjectProperty = 29;
inline constexpr std::uint32_t kSlotObjectListProperty = 35;
inline constexpr std::uint32_t kSlotStorage = 42;
inline constexpr std::uint32_t kSlotStorageURL = 3;
inline constexpr std::uint32_t kSlotStorageObjectByGUID = 22;

// The next `times` calls (0: every call) of slot return result and write nothing.
void failObjectSlot(nFerro100::ItessaObject* object, std::uint32_t slot, HRESULT result, std::uint32_t times = 0);
void failStorageSlot(std::uint32_t slot, HRESULT result, std::uint32_t times = 0);
// The same for calls of slot with one property ID (or identifier kind).
void failObjectProperty(nFerro100::ItessaObject* object, std::uint32_t slot, std::uint32_t property, HRESULT result,
                        std::uint32_t times = 0);
// Storage slot 22 succeeds and hands out null while set.
void setStorageAnswersNull(bool answersNull);
// What storage slot 3 answers (in task memory; "ferrou://storage/0" after a
// clear), and whether it succeeds handing out null instead.
void setStorageURL(const std::u16string& url);
void setStorageURLNull(bool answersNull);
// The count-only call (capacity 0) of the list property reports the list's
// length plus delta (not below 0); the filling call still hands out what the
// list holds, up to its capacity.
void skewListCount(nFerro100::ItessaObject* object, std::uint32_t property, std::int32_t delta);

// Query calls (not add reference or release) in order; argument is the
// property ID or the identifier kind, 0 where there is none.
struct tObjectCall {
  std::uint32_t slot;
  std::uint32_t argument;
  HRESULT result;
};
std::vector<tObjectCall> objectCalls(const nFerro100::ItessaObject* object);
std::vector<tObjectCall> storageCalls();

std::int64_t referenceCount(const nFerro100::ItessaObject* object);
std::int64_t storageReferenceCount();

// Over-releases and late uses since the last clear, one line each.
std::vector<std::string> referenceAudit();
// Empty when every object and the storage hold exactly the fixture's
// reference and the audit is empty; otherwise one line per problem.
std::vector<std::string> unbalancedReferences();

// Frees every object, forgets faults and call logs, resets the storage.
void clearConfigurationObjects();

}  // namespace ferrouControl
