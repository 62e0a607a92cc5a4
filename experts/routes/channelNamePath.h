#pragma once
// The channel-name path functions: split a user's channel name at its
// device, search name lists, and resolve names against the device.
#include "nRilo220/terminalUtilities.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

using tString = nZundes100::tCaseInsensitiveBasicString;

// A user's channel name split at its first "/": first is the channel part,
// second the device part (null without a "/"). Both strings and the pair come
// from the platform allocator; free them with deleteSplitName.
struct tSplitName {
  tString* first;
  tString* second;
};

// A string on the platform heap, as splitAtFirstSlash takes it; null when the
// object itself cannot be had (the text's own failure is the string's flag).
tString* newHeapString(const tString& text) noexcept;
void deleteHeapString(tString* string) noexcept;

// Takes the name over; null while the status is an error or without memory.
tSplitName* splitAtFirstSlash(tString* name, nWenda100::tStatus2& status) noexcept;
void deleteSplitName(tSplitName* split) noexcept;

bool isInPhysicalChannelLists(const tSplitName* split, const nHolvar100::tDeviceDescription* record,
                              nWenda100::tStatus2& status) noexcept;
bool isNameOnDevice(const tSplitName* split, nTrell100::tGUID device, nRilo220::iTerminalUtilities* utilities,
                    nWenda100::tStatus2& status);
// The channel's full name without its leading "/" ("Dev1/ao0").
tString getResolvedDeviceName(const tSplitName* split, nTrell100::tGUID device, nRilo220::iTerminalUtilities* utilities,
                              nWenda100::tStatus2& status);

}  // namespace nHoldex100
