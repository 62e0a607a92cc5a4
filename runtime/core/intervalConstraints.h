#pragma once
// tAIFrontEndIntervalConstraintAlgorithm (a front end's candidate input ranges filtered for one channel),
// the searches over a record's channel description and tCalRanges::findLimits.

#include <cstdint>

#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/physicalValue.h"
#include "runtime/core/safeVector.h"

namespace nHoltrim100 {

using nHolvar100::tIntervalConstraintDescription;
using nHolvar100::tPhysicalInterval;

// Applies a front end's interval-constraint rules for one channel, leaving
// the allowed candidate intervals in their offered order. Built on the
// caller's stack for one evaluation.
class tAIFrontEndIntervalConstraintAlgorithm {
 public:
  // Keys: key0 to key4 are the caller's condition keys (the reflector passes
  // the bridge mode, the entry's two interval-constraint keys, the terminal
  // configuration and the usage code); key5 is a name token (nameToken).
  tAIFrontEndIntervalConstraintAlgorithm(const tIntervalConstraintDescription* description, std::uint32_t key0,
                                         std::uint32_t key1, std::uint32_t key2, std::uint32_t key3, std::uint32_t key4,
                                         std::uint64_t key5) noexcept;
  virtual ~tAIFrontEndIntervalConstraintAlgorithm();

  void run(nWenda100::tStatus2& status) noexcept;
  // Replaces the candidates by the description's list.
  void _loadCandidates(nWenda100::tStatus2& status) noexcept;

  const nHolvar100::tSafeVector<const tPhysicalInterval*>& candidates() const noexcept { return _candidates; }

  const tIntervalConstraintDescription* description;
  std::uint32_t keys[5];
  std::uint64_t key5;

 private:
  nHolvar100::tSafeVector<const tPhysicalInterval*> _candidates;
};

}  // namespace nHoltrim100

namespace nHolvar100 {

// The entry with that key by binary search over the sorted map, or null.
const tTerminalMapEntry* findTerminalMapEntry(const tTerminalMap& map, std::int32_t key) noexcept;

// The first entry of a null-ended list whose name equals the given one
// case-insensitively; null for a null list or a negative status.
const tPhysicalChannelEntry* findPhysicalChannelEntry(tEntryList list, const char16_t* name,
                                                      nWenda100::tStatus2& status) noexcept;

// Searches the first AI list, then the second, then the internal list.
const tPhysicalChannelEntry* findAIPhysicalChannelEntry(const tChannelDescription& channels, const char16_t* name,
                                                        nWenda100::tStatus2& status) noexcept;

}  // namespace nHolvar100
