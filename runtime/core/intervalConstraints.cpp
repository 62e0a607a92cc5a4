#include "runtime/core/intervalConstraints.h"

#include <string_view>

#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/status.h"

namespace nHoltrim100 {

using nHolvar100::tIntervalConstraintRule;

tAIFrontEndIntervalConstraintAlgorithm::tAIFrontEndIntervalConstraintAlgorithm(
    const tIntervalConstraintDescription* description_, std::uint32_t key0, std::uint32_t key1, std::uint32_t key2,
    std::uint32_t key3, std::uint32_t key4, std::uint64_t key5_) noexcept
    : description(description_), keys{key0, key1, key2, key3, key4}, key5(key5_) {}

tAIFrontEndIntervalConstraintAlgorithm::~tAIFrontEndIntervalConstraintAlgorithm() = default;

void tAIFrontEndIntervalConstraintAlgorithm::_loadCandidates(nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return;
  _candidates.clear();
  if (description == nullptr || description->candidates == nullptr) return;
  for (const tPhysicalInterval* const* c = description->candidates; *c != nullptr; ++c) {
    if (!_candidates.push_back(*c)) {
      _candidates.clear();
      _candidates.clearAllocationFailed();
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, "tAIFrontEndIntervalConstraintAlgorithm", __LINE__);
      return;
    }
  }
}

namespace {

enum class eAction { kNone, kExclude, kSelect, kInvalid };

eAction actionOf(const tIntervalConstraintRule& rule, const std::uint32_t (&k)[5], std::uint64_t key5) noexcept {
  const std::uint32_t a = rule.a;
  const std::uint32_t b = rule.b;
  bool holds = false;
  bool select = false;
  switch (rule.kind) {
    case 0:
      holds = a == k[1];
      break;
    case 1:
      holds = a == k[2];
      break;
    case 2:
      holds = a == k[3];
      break;
    case 3:
      holds = a == k[1] && b == k[3];
      break;
    case 4:
      holds = a == k[2] && b == k[3];
      break;
    case 5:
      holds = a == k[1];
      select = true;
      break;
    case 6:
      holds = a == k[2];
      select = true;
      break;
    case 7:
      holds = a == k[3];
      select = true;
      break;
    case 8:
      holds = a == k[1] && b == k[3];
      select = true;
      break;
    case 9:
      holds = a == k[2] && b == k[3];
      select = true;
      break;
    case 10:
      holds = a == k[4];
      break;
    case 11:
      holds = a == k[0];
      break;
    case 12:
      holds = rule.key() == key5;
      break;
    default:
      return eAction::kInvalid;
  }
  if (!holds) return eAction::kNone;
  return select ? eAction::kSelect : eAction::kExclude;
}

}  // namespace

void tAIFrontEndIntervalConstraintAlgorithm::run(nWenda100::tStatus2& status) noexcept {
  _loadCandidates(status);
  if (status.isFatal() || description == nullptr) return;
  // Removed candidates become null, so later rules see only those present.
  // An unknown rule kind reports, but the walk and the other rules go on.
  if (description->rules != nullptr) {
    for (const tIntervalConstraintRule* const* r = description->rules; *r != nullptr; ++r) {
      const tIntervalConstraintRule& rule = **r;
      switch (actionOf(rule, keys, key5)) {
        case eAction::kNone:
          break;
        case eAction::kExclude:
          for (const tPhysicalInterval*& c : _candidates) {
            if (c != nullptr && c == rule.interval) {
              c = nullptr;
              break;
            }
          }
          break;
        case eAction::kSelect:
          for (const tPhysicalInterval*& c : _candidates) {
            if (c != rule.interval) c = nullptr;
          }
          break;
        case eAction::kInvalid:
          // The first error stays; the walk itself goes on.
          nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, "tAIFrontEndIntervalConstraintAlgorithm", 227);
          break;
      }
    }
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < _candidates.size(); ++i) {
    if (_candidates[i] != nullptr) _candidates[kept++] = _candidates[i];
  }
  while (_candidates.size() > kept) _candidates.pop_back();
}

const tCalRangeEntry* tCalRanges::findLimits(const tCalRanges* holder, const tPhysicalInterval* range,
                                             nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  if (holder == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, "tCalRanges", 30);
    return nullptr;
  }
  if (holder->entries == nullptr || range == nullptr) return nullptr;
  for (const tCalRangeEntry* entry = holder->entries; entry->range != nullptr; ++entry) {
    std::int32_t code = status.getCode();
    const bool equal = tPhysicalInterval::isEqual(*entry->range, *range, code);
    if (code != status.getCode()) nHolvar100::storeStatus(status, code);
    // Prefixes that cannot align leave the mantissas unaligned: no match then.
    if (equal && code >= 0) return entry;
  }
  return nullptr;
}

}  // namespace nHoltrim100

namespace nHolvar100 {

const tTerminalMapEntry* findTerminalMapEntry(const tTerminalMap& map, std::int32_t key) noexcept {
  const tTerminalMapEntry* lo = map.begin;
  const tTerminalMapEntry* hi = map.end;
  if (lo == nullptr || hi == nullptr) return nullptr;
  while (lo < hi) {
    const tTerminalMapEntry* mid = lo + (hi - lo) / 2;
    if (mid->key < key) {
      lo = mid + 1;
    } else if (key < mid->key) {
      hi = mid;
    } else {
      return mid;
    }
  }
  return nullptr;
}

const tPhysicalChannelEntry* findPhysicalChannelEntry(tEntryList list, const char16_t* name,
                                                      nWenda100::tStatus2& status) noexcept {
  if (status.isFatal() || list == nullptr || name == nullptr) return nullptr;
  const std::u16string_view wanted(name);
  for (; *list != nullptr; ++list) {
    const std::u16string_view candidate((*list)->name);
    if (nZundes100::tLocaleConsideringWideStringComparitor::compare(
            candidate.data(), candidate.data() + candidate.size(), wanted.data(), wanted.data() + wanted.size()) == 0) {
      return *list;
    }
  }
  return nullptr;
}

const tPhysicalChannelEntry* findAIPhysicalChannelEntry(const tChannelDescription& channels, const char16_t* name,
                                                        nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  for (tEntryList list : {channels.aiChannels, channels.secondAIChannels, channels.internalAIChannels}) {
    if (const tPhysicalChannelEntry* entry = findPhysicalChannelEntry(list, name, status)) return entry;
  }
  return nullptr;
}

}  // namespace nHolvar100
