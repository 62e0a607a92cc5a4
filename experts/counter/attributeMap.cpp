#include "experts/counter/attributeMap.h"

#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {
constexpr char kSource[] = "tAttributeMap";

void raiseOutOfMemory(nWenda100::tStatus2& status, std::uint32_t line) {
  nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, line);
}
}  // namespace

tAttributeMap::tAttributeMap() noexcept = default;

tAttributeMap::~tAttributeMap() {
  nWenda100::tStatus2 dropped;
  clear(dropped);
}

void tAttributeMap::add(const std::uint32_t& id, nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  attribute.setID(id);
  nHolvar100::tSafeVector<tEntry>& bucket = _buckets[id % kBucketCount];
  if (!bucket.reserve(bucket.size() + 1)) {
    raiseOutOfMemory(status, __LINE__);
    return;
  }
  if (find(id) == nullptr) {
    bucket.push_back(tEntry{id, &attribute});
    ++_count;
  }
  if (!_list.push_back(&attribute)) raiseOutOfMemory(status, __LINE__);
}

void tAttributeMap::exportAll(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) const {
  for (nArbo200::iAttribute* attribute : _list) {
    if (status.isFatal()) return;
    attribute->exportUserDesiredValue(writer, status);
  }
}

void tAttributeMap::clear(nWenda100::tStatus2& status) {
  const bool listFailed = _list.allocationFailed();
  _list.clear();
  _list.clearAllocationFailed();
  if (listFailed && status.isNotFatal()) raiseOutOfMemory(status, __LINE__);
  bool tableFailed = false;
  for (auto& bucket : _buckets) {
    tableFailed = tableFailed || bucket.allocationFailed();
    bucket.clear();
    bucket.clearAllocationFailed();
  }
  _count = 0;
  if (tableFailed && status.isNotFatal()) raiseOutOfMemory(status, __LINE__);
}

void tAttributeMap::beginRegistration(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return;
  _owner = owner;
  _registered = 1;
}

void tAttributeMap::enroll(std::uint32_t id, nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  attribute.setOwner(_owner);
  add(id, attribute, status);
}

}  // namespace nHoldex100
