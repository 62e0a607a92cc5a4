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

void tPlexAttributeMap::initialize(nArbo200::iTaskFacade* owner, const iAttributeHash& hash, tStatus2& status) {
  _owner = owner;
  _hash = &hash;
  _table.clear();
  const std::uint32_t count = hash.getCount();
  bool allocated = _table.reserve(count);
  for (std::uint32_t i = 0; allocated && i < count; ++i) allocated = _table.push_back(nullptr);
  if (!allocated) {
    _table.clear();
    raiseStatus(status, kOutOfMemory, kSource, kLineTableAllocation);
  }
}

void tPlexAttributeMap::addAttribute(iAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  attribute.setOwner(_owner);
  const tAttributeID id = attribute.getID();
  const std::uint32_t index = _hash != nullptr ? _hash->getIndex(id) : kNoAttributeIndex;
  if (index >= _table.size()) {
    raiseStatus(status, kInvalidArgument, kSource, kLineUnknownID);
    return;
  }
  if (_table[index] != nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, kLineAlreadyAdded);
    return;
  }
  _table[index] = &attribute;
}

void tPlexAttributeMap::addStringVectorAttribute(tStringVectorAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  tStringVectorAttribute::_verifyAllocation(attribute.getDefaultValue(), status);
  tStringVectorAttribute::_verifyAllocation(attribute.getDesiredValue(), status);
  tStringVectorAttribute::_verifyAllocation(attribute.coerced(), status);
  addAttribute(attribute, status);
}

iAttribute* tPlexAttributeMap::getAttributePtr(tAttributeID id, const nArbo200::tString&, tStatus2& status) {
  return getAttributePtr(id, status);
}

iAttribute* tPlexAttributeMap::getAttributePtr(tAttributeID id, tStatus2& status) {
  if (status.isFatal() || _hash == nullptr) return nullptr;
  const std::uint32_t index = _hash->getIndex(id);
  return index < _table.size() ? _table[index] : nullptr;
}

void tPlexAttributeMap::exportAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) const {
  if (_hash == nullptr) return;
  for (const std::uint32_t* id = _hash->begin(); id != _hash->end() && status.isNotFatal(); ++id) {
    const std::uint32_t index = _hash->getIndex(*id);
    if (index < _table.size() && _table[index] != nullptr) _table[index]->exportUserDesiredValue(writer, status);
  }
}

}  // namespace nHoldex100
