#pragma once
// tAttributeMap, the C8051 counter experts' own attribute map: an ID table for lookups and a list that
// keeps the registration order for exports and whole-group passes.

#include <cstddef>
#include <cstdint>

#include "nArbo200/iAttribute.h"
#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/iTaskFacade.h"
#include "nTrell100/interfaces.h"
#include "nWenda100/status.h"
#include "runtime/core/safeVector.h"

namespace nHoldex100 {

class tAttributeMap {
 public:
  static constexpr std::uint32_t kBucketCount = 100;

  tAttributeMap() noexcept;
  tAttributeMap(const tAttributeMap&) = delete;
  tAttributeMap& operator=(const tAttributeMap&) = delete;
  virtual ~tAttributeMap();

  // Gives the attribute its ID, then files it: a second add of an ID keeps
  // the first in the table but still lists the second.
  void add(const std::uint32_t& id, nArbo200::iAttribute& attribute, nWenda100::tStatus2& status);
  // Null, without raising, for an ID never added.
  nArbo200::iAttribute* find(std::uint32_t id) const noexcept {
    for (const tEntry& entry : _buckets[id % kBucketCount]) {
      if (entry.id == id) return entry.attribute;
    }
    return nullptr;
  }
  // Every listed attribute's user value, in registration order.
  void exportAll(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) const;
  void clear(nWenda100::tStatus2& status);

  const nHolvar100::tSafeVector<nArbo200::iAttribute*>& registered() const noexcept { return _list; }
  std::size_t size() const noexcept { return _count; }
  bool isRegistered() const noexcept { return _registered != 0; }
  nArbo200::iTaskFacade* owner() const noexcept { return _owner; }
  const nWenda100::tStatus2& constructionStatus() const noexcept { return _status; }

 protected:
  // What a group's registration does first: the owner every attribute will
  // consult, and the flag.
  void beginRegistration(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) noexcept;
  // Hands the attribute the owner and adds it under id.
  void enroll(std::uint32_t id, nArbo200::iAttribute& attribute, nWenda100::tStatus2& status);
  // A group's registration: the owner and flag, then every ID of order
  // with the group's attribute for it.
  template <class tLookup, std::size_t N>
  void registerInOrder(nArbo200::iTaskFacade* owner, const std::uint32_t (&order)[N], tLookup lookup,
                       nWenda100::tStatus2& status) {
    beginRegistration(owner, status);
    for (const std::uint32_t id : order) {
      if (nArbo200::iAttribute* attribute = lookup(id)) enroll(id, *attribute, status);
    }
  }

  nWenda100::tStatus2 _status;

 private:
  struct tEntry {
    std::uint32_t id = 0;
    nArbo200::iAttribute* attribute = nullptr;
  };

  std::uint32_t _registered = 0;
  nHolvar100::tSafeVector<tEntry> _buckets[kBucketCount];
  std::size_t _count = 0;
  nArbo200::iTaskFacade* _owner = nullptr;
  nHolvar100::tSafeVector<nArbo200::iAttribute*> _list;
};

// The view the generated initializers run on.
class tAttributeMapProvider final : public nArbo200::iAttributeProvider {
 public:
  explicit tAttributeMapProvider(const tAttributeMap& map) noexcept : _map(map) {}
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString&,
                                        nWenda100::tStatus2& status) override {
    return getAttributePtr(id, status);
  }
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override {
    return status.isFatal() ? nullptr : _map.find(id);
  }

 private:
  const tAttributeMap& _map;
};

}  // namespace nHoldex100
