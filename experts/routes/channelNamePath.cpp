/*
 * Splits a channel name into device and channel parts and checks those parts against a device. A
 * name moves from newHeapString into splitAtFirstSlash, which consumes it, and the resulting pair
 * serves the lookups until deleteSplitName frees it. The lookups only read the pair and accept a
 * null one.
 */
#include "experts/routes/channelNamePath.h"

#include <new>
#include <string>

#include "bosku/allocator.h"
#include "runtime/core/codePage.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

// Built by placement new on allocator memory, so it must be freed by deleteHeapString and not by
// delete.
tString* newHeapString(const tString& text) noexcept {
  void* block = bskAllocate(sizeof(tString));
  if (block == nullptr) return nullptr;
  return new (block) tString(text);
}

void deleteHeapString(tString* string) noexcept {
  if (string == nullptr) return;
  string->~tString();
  bskFree(string);
}

// The name is freed on every path, failures included, so the caller must not use it afterwards.
tSplitName* splitAtFirstSlash(tString* name, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal() || name == nullptr) {
    deleteHeapString(name);
    return nullptr;
  }
  auto* split = static_cast<tSplitName*>(bskAllocate(sizeof(tSplitName)));
  if (split == nullptr) {
    deleteHeapString(name);
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return nullptr;
  }
  // "Dev1/port0/line3" splits at index 4 into first "port0/line3" and second "Dev1"; later slashes
  // stay in the channel part.
  std::size_t slash = name->view().find(u'/');
  // Parts are copies of the name's substrings, so they keep its failure flag.
  if (slash == std::u16string_view::npos) {
    split->first = newHeapString(*name);
    split->second = nullptr;
  } else {
    split->first = newHeapString(name->substr(slash + 1));
    split->second = newHeapString(name->substr(0, slash));
  }
  deleteHeapString(name);
  return split;
}

void deleteSplitName(tSplitName* split) noexcept {
  if (split == nullptr) return;
  deleteHeapString(split->second);
  deleteHeapString(split->first);
  bskFree(split);
}

// Only the channel part is compared; the device part is ignored. Each list ends with a null entry,
// and a null list is skipped.
bool isInPhysicalChannelLists(const tSplitName* split, const nHolvar100::tDeviceDescription* record,
                              nWenda100::tStatus2& status) noexcept {
  if (split == nullptr || split->first == nullptr || record == nullptr || record->channels == nullptr) return false;
  const nHolvar100::tChannelDescription& channels = *record->channels;
  for (nHolvar100::tEntryList list :
       {channels.aoChannels, channels.aiChannels, channels.secondAIChannels, channels.internalAIChannels,
        channels.digitalChannels, channels.counterChannels}) {
    if (list == nullptr) continue;
    for (; *list != nullptr; ++list) {
      if (status.isFatal()) return false;
      if ((*list)->name != nullptr && *split->first == (*list)->name) return true;
    }
  }
  return false;
}

bool isNameOnDevice(const tSplitName* split, nTrell100::tGUID device, nRilo220::iTerminalUtilities* utilities,
                    nWenda100::tStatus2& status) {
  if (split == nullptr || split->first == nullptr) return false;
  // A name without a device part names no other device, so it is accepted without parsing.
  if (split->second == nullptr) return true;
  if (utilities == nullptr) return false;
  tString full(u"/");
  full.append(split->second->view());
  full.append(u"/");
  full.append(split->first->view());
  if (full.allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return false;
  }
  // "Dev1" and "ao0" are joined to "/Dev1/ao0", and the device found in that name must be the one
  // asked about.
  nTrell100::tGUID named;
  std::string localName;
  utilities->parseTerminalNameOnDevice(full, device, named, localName, status);
  return named == device;
}

// The device name comes from the GUID, not from the user's device part. An error or an empty
// composed name gives an empty string.
tString getResolvedDeviceName(const tSplitName* split, nTrell100::tGUID device, nRilo220::iTerminalUtilities* utilities,
                              nWenda100::tStatus2& status) {
  if (status.isFatal() || split == nullptr || split->first == nullptr || utilities == nullptr) return tString();
  std::string narrow;
  nHolvar100::toNarrowString(*split->first, narrow, status);
  tString fullName;
  utilities->composeTerminalName(device, narrow, fullName, status);
  if (status.isFatal() || fullName.empty()) return tString();
  return fullName.substr(1);
}

}  // namespace nHoldex100
