#include "experts/framework/plexAttributeMap.h"

#include <algorithm>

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

const tPlexAttributeMap::tEntry tPlexAttributeMap::kNoEntries[1] = {{0, nullptr}};

tAttributeHashLookup tPlexAttributeMap::emptyLookup() noexcept {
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
    _lookup = tAttributeHashLookup();
  }
  _table.clear();
  // Room for every index the tables can give, so a lookup needs no bound
  // test; an index no listed ID owns holds no attribute.
  std::uint32_t size = hash.getCount();
  if (_lookup.rows != nullptr) {
    std::uint32_t largestRow = 0, largestColumn = 0;
    for (std::uint32_t b = 0; b < 256; ++b) {
      largestRow = std::max<std::uint32_t>(largestRow, _lookup.rows[b]);
      largestColumn = std::max<std::uint32_t>(largestColumn, _lookup.columns[b]);
    }
    size = std::max(size, largestRow + largestColumn + 1);
  }
  bool allocated = _table.reserve(size);
  for (std::uint32_t i = 0; allocated && i < size; ++i) allocated = _table.push_back(tEntry{0, nullptr});
  for (const std::uint32_t* id = hash.begin(); allocated && id != hash.end(); ++id) {
    if (const std::uint32_t index = hash.getIndex(*id); index < _table.size()) _table[index].id = *id;
  }
  if (!allocated) {
    _table.clear();
    _lookup = emptyLookup();
    raiseStatus(status, kOutOfMemory, kSource, kLineTableAllocation);
  }
  _entries = _table.empty() ? kNoEntries : _table.data();
}

void tPlexAttributeMap::addAttribute(iAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  attribute.setOwner(_owner);
  const tAttributeID id = attribute.getID();
  // The hash decides membership: an index no listed ID owns must not take
  // an attribute whose ID happens to equal its empty key.
  const std::uint32_t index = _hash != nullptr ? _hash->getIndex(id) : kNoAttributeIndex;
  if (index >= _table.size() || _table[index].id != id) {
    raiseStatus(status, kInvalidArgument, kSource, kLineUnknownID);
    return;
  }
  if (_table[index].attribute != nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, kLineAlreadyAdded);
    return;
  }
  _table[index].attribute = &attribute;
}

void tPlexAttributeMap::addStringVectorAttribute(tStringVectorAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  tStringVectorAttribute::_verifyAllocation(attribute.getDefaultValue(), status);
  tStringVectorAttribute::_verifyAllocation(attribute.getDesiredValue(), status);
  tStringVectorAttribute::_verifyAllocation(attribute.coerced(), status);
  addAttribute(attribute, status);
}

void tPlexAttributeMap::exportAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) const {
  if (_hash == nullptr) return;
  for (const std::uint32_t* id = _hash->begin(); id != _hash->end() && status.isNotFatal(); ++id) {
    const std::uint32_t index = slotOf(*id);
    if (index < _table.size() && _table[index].id == *id && _table[index].attribute != nullptr) {
      _table[index].attribute->exportUserDesiredValue(writer, status);
    }
  }
}

}  // namespace nHoldex100
