#pragma once
// tPlexAttributeMap, an expert's attributes keyed by ID through its class's
// hash: the provider the initializers and the host ask.
#include <cstdint>

#include "experts/framework/attributeHash.h"
#include "nArbo200/iAttribute.h"
#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/interfaces.h"
#include "nWenda100/status.h"
#include "runtime/core/safeVector.h"

namespace nArbo200 {
class iTaskFacade;
}

namespace nHoldex100 {

// The attributes of one expert (with its sub-experts), indexed through the
// hash of its class. The attributes belong to the experts; the map only
// points at them.
class tPlexAttributeMap : public nArbo200::iAttributeProvider {
  // Before initialize nothing is found (the table is empty), without a
  // test for it.
  static tAttributeHashLookup emptyLookup() noexcept;

 public:
  using tStringVectorAttribute = nArbo200::tAttribute<nArbo200::tVector<nArbo200::tString>>;

  tPlexAttributeMap() noexcept = default;
  tPlexAttributeMap(const tPlexAttributeMap&) = delete;
  tPlexAttributeMap& operator=(const tPlexAttributeMap&) = delete;
  ~tPlexAttributeMap() override = default;

  // The channel name does not matter: one map serves one channel.
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString&,
                                        nWenda100::tStatus2& status) final {
    return getAttributePtr(id, status);
  }
  // Null, without raising, when this expert has no such attribute. Inline
  // (and final) so that an expert asking its own map pays no call.
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) final {
    if (status.isFatal()) return nullptr;
    // A table hash's candidate always lies inside the table (it is sized for
    // the largest one), so only the key is compared.
    const std::uint32_t index = _lookup.rows != nullptr ? _lookup.candidate(id) : _hash->getIndex(id);
    if (_lookup.rows == nullptr && index >= _table.size()) return nullptr;
    const tEntry& entry = _entries[index];
    return entry.id == id ? entry.attribute : nullptr;
  }

  // owner is handed to every attribute added, as the object it asks before
  // accepting a change.
  void initialize(nArbo200::iTaskFacade* owner, const iAttributeHash& hash, nWenda100::tStatus2& status);
  void addAttribute(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status);
  // Refuses a list whose values lost an allocation, then adds it.
  void addStringVectorAttribute(tStringVectorAttribute& attribute, nWenda100::tStatus2& status);
  // Marks every registered attribute verified, straight from the table: a
  // recompile marks them all, and the hash's order does not matter to it.
  void markAllVerified() noexcept {
    for (const tEntry& entry : _table)
      if (entry.attribute != nullptr) entry.attribute->markVerified();
  }
  // The registered attributes' user values, in the hash's export order.
  void exportAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) const;

 private:
  // One entry per index: the ID the hash gives that index, so the key
  // comparison reads the same entry as the attribute.
  struct tEntry {
    nArbo200::tAttributeID id;
    nArbo200::iAttribute* attribute;
  };

  // Every access of every initializer and host query comes here: a table
  // hash's byte tables are read inline, any other hash answers getIndex.
  // The caller makes the bound test and the key comparison.
  std::uint32_t slotOf(nArbo200::tAttributeID id) const noexcept {
    return _lookup.rows != nullptr ? _lookup.candidate(id) : _hash->getIndex(id);
  }

  const iAttributeHash* _hash = nullptr;
  tAttributeHashLookup _lookup = emptyLookup();  // rows null: ask the hash
  nHolvar100::tSafeVector<tEntry> _table;
  // The table's entries, or one empty entry while there is no table (the
  // empty lookup's candidate is always 0).
  static const tEntry kNoEntries[1];
  const tEntry* _entries = kNoEntries;
  nArbo200::iTaskFacade* _owner = nullptr;
};

}  // namespace nHoldex100
