/*
 * Keeps one slot per index of the class's hash and admits an attribute only where the slot carries
 * its ID. initialize comes first: it stores the owner and the hash and seeds the slots with IDs.
 * Adding then fills in the pointers, and export goes from the hash's ID list back to the same
 * slots.
 */
#include "experts/framework/plexAttributeMap.h"

#include "runtime/core/status.h"

namespace nHoldex100 {
namespace {

using nArbo200::iAttribute;
using nArbo200::tAttributeID;
using nHolvar100::kInvalidArgument;
using nHolvar100::kOutOfMemory;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tPlexAttributeMap";
constexpr std::uint32_t kLineUnknownID = 80;
constexpr std::uint32_t kLineAlreadyAdded = 84;
constexpr std::uint32_t kLineTableAllocation = 52;

}  // namespace

tAttributeHashLookup tPlexAttributeMap::emptyLookup() noexcept {
  // Rows that are not null keep slotOf from asking _hash, which is still null before initialize.
  // The index 0 it gets instead fails addAttribute's bound test on the empty table.
  tAttributeHashLookup lookup;
  lookup.rows = kZeroAssociationRow;
  lookup.columns = kZeroAssociationRow;
  return lookup;
}

void tPlexAttributeMap::initialize(nArbo200::iTaskFacade* owner, const iAttributeHash& hash, tStatus2& status) {
  if (status.isFatal()) return;
  _owner = owner;
  _hash = &hash;
  if (const tAttributeHashLookup* lookup = hash.tableLookup(); lookup != nullptr) {
    _lookup = *lookup;
  } else {
    // Null rows send slotOf to the hash's getIndex.
    _lookup = tAttributeHashLookup();
  }
  _table.clear();
  const std::uint32_t count = hash.getCount();
  bool allocated = _table.reserve(count);
  // Reserving does not change the size, so empty entries are pushed until every index below count
  // exists.
  for (std::uint32_t i = 0; allocated && i < count; ++i) allocated = _table.push_back(tEntry{0, nullptr});
  // Index i holds the ID the hash maps to i; an index no listed ID reaches
  // keeps 0 with no attribute.
  for (const std::uint32_t* id = hash.begin(); allocated && id != hash.end(); ++id) {
    if (const std::uint32_t index = hash.getIndex(*id); index < _table.size()) _table[index].id = *id;
  }
  if (!allocated) {
    // Leaves no half-built table behind: every later add then fails the bound test.
    _table.clear();
    raiseStatus(status, kOutOfMemory, kSource, kLineTableAllocation);
  }
}

void tPlexAttributeMap::addAttribute(iAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  attribute.setOwner(_owner);
  const tAttributeID id = attribute.getID();
  const std::uint32_t index = slotOf(id);
  // An ID foreign to the class can still land on a valid index, so the stored ID has to match too.
  if (index >= _table.size() || _table[index].id != id) {
    raiseStatus(status, kInvalidArgument, kSource, kLineUnknownID);
    return;
  }
  // The attribute added first keeps the slot.
  if (_table[index].attribute != nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, kLineAlreadyAdded);
    return;
  }
  _table[index].attribute = &attribute;
}

void tPlexAttributeMap::addStringVectorAttribute(tStringVectorAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  // All three values are checked before the add; a fatal status from any of them makes
  // addAttribute return at its first test.
  tStringVectorAttribute::_verifyAllocation(attribute.getDefaultValue(), status);
  tStringVectorAttribute::_verifyAllocation(attribute.getDesiredValue(), status);
  tStringVectorAttribute::_verifyAllocation(attribute.coerced(), status);
  addAttribute(attribute, status);
}

void tPlexAttributeMap::exportAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) const {
  if (_hash == nullptr) return;
  for (const std::uint32_t* id = _hash->begin(); id != _hash->end() && status.isNotFatal(); ++id) {
    const std::uint32_t index = slotOf(*id);
    // IDs whose attribute was never added are passed over without an error.
    if (index < _table.size() && _table[index].id == *id && _table[index].attribute != nullptr) {
      _table[index].attribute->exportUserDesiredValue(writer, status);
    }
  }
}

}  // namespace nHoldex100
