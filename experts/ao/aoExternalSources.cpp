// The external reference and offset sources of an output channel: which
// terminals may drive the DAC's reference or offset, and their select codes.
#include <cstring>
#include <string>

#include "experts/ao/aoChannelExpert.h"
#include "experts/routes/channelNamePath.h"
#include "runtime/core/codePage.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAORefactorChannelExpert";
constexpr std::uint32_t kSelectorReference = 0;
constexpr std::uint32_t kSelectorOffset = 1;
// Equal to the code of AOGND in the table below. A returned 7 can thus mean a valid ground
// terminal or a failure, and only the status tells which.
constexpr std::uint32_t kNoTerminalCode = 7;

struct tTerminalEntry {
  const char* name;
  std::uint32_t code;
};
// One table serves the reference and the offset; "ao0" to "ao3" are the
// outputs of channels 0 to 3.
constexpr tTerminalEntry kTerminals[] = {{"EXTREF", 2}, {"APFI0", 3}, {"APFI1", 4}, {"ao0", 8},
                                         {"ao1", 9},    {"ao2", 10},  {"ao3", 11},  {"AOGND", 7}};
// outputChannelOf subtracts this code, so "ao0" to "ao3" must keep consecutive codes in channel
// order. A further output needs both a table entry and a higher kOutputTerminalCount.
constexpr std::uint32_t kFirstOutputCode = 8;
constexpr std::uint32_t kOutputTerminalCount = 4;

// The channel number of an output terminal's code, or kOutputTerminalCount.
std::uint32_t outputChannelOf(std::uint32_t code) {
  // Code 10 ("ao2") gives channel 2. Code 3 ("APFI0") lies outside 8 to 11 and gives 4, which
  // matches none of the channels 0 to 3.
  return code >= kFirstOutputCode && code < kFirstOutputCode + kOutputTerminalCount ? code - kFirstOutputCode
                                                                                    : kOutputTerminalCount;
}

// A failed allocation is reported only while the status is not yet fatal, so an earlier error is
// kept. The string is returned either way, and callers have to look at the status before trusting
// it.
nArbo200::tString widened(const char* narrow, tStatus2& status) {
  std::u16string wide;
  nHolvar100::nQVGarrow_1_0::toWideString(std::string(narrow), wide, status);
  nArbo200::tString result(wide);
  if (status.isNotFatal() && result.allocationFailed())
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  return result;
}

// The split name of text; the pair is freed by the holder.
struct tSplitHolder {
  explicit tSplitHolder(const nArbo200::tString& text, tStatus2& status)
      : split(splitAtFirstSlash(newHeapString(text), status)) {}
  ~tSplitHolder() { deleteSplitName(split); }
  // Two holders of one pair would both free it in their destructors.
  tSplitHolder(const tSplitHolder&) = delete;
  tSplitHolder& operator=(const tSplitHolder&) = delete;
  tSplitName* split;
};

}  // namespace

// The lists end with a null entry. A missing device, a device without output data or an unknown
// selector gives a null list, which the loops in this class treat as an empty one.
const char* const* tAORefactorChannelExpert::sourceNames(std::uint32_t selector) const noexcept {
  if (_device == nullptr || _device->ao == nullptr) return nullptr;
  if (selector == kSelectorReference) return _device->ao->referenceSourceNames;
  if (selector == kSelectorOffset) return _device->ao->offsetSourceNames;
  return nullptr;
}

// The match is exact and case sensitive: "ao1" gives 9, while "AO1" or a null name raises
// kInvalidArgument. The selector is ignored because both uses share the codes.
std::uint32_t tAORefactorChannelExpert::sourceTerminalCode(const char* name, std::uint32_t, tStatus2& status) {
  if (status.isFatal()) return kNoTerminalCode;
  for (const tTerminalEntry& entry : kTerminals) {
    if (name != nullptr && std::strcmp(entry.name, name) == 0) return entry.code;
  }
  raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  return kNoTerminalCode;
}

// Compares the bare terminal name, so any device part must be removed first. False also covers a
// failure, which shows only in the status.
bool tAORefactorChannelExpert::isAllowedSourceName(const nArbo200::tString& name, std::uint32_t selector,
                                                   tStatus2& status) const {
  if (status.isFatal()) return false;
  const char* const* names = sourceNames(selector);
  for (std::size_t i = 0; names != nullptr && names[i] != nullptr; ++i) {
    if (widened(names[i], status) == name) return true;
  }
  return false;
}

void tAORefactorChannelExpert::qualifySourceName(const nTrell100::tGUID& device, const char* name,
                                                 nArbo200::tString& qualified, tStatus2& status) {
  if (status.isFatal()) return;
  if (_terminalUtilities == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  nArbo200::tString full;
  _terminalUtilities->composeTerminalName(device, name, full, status);
  tSplitHolder split(widened(name, status), status);
  const bool channel = isInPhysicalChannelLists(split.split, _device, status);
  // Leaves the caller's string untouched when composing or looking up the name has failed.
  if (status.isFatal()) return;
  // Physical channels are written without the leading character of a terminal name: a composed
  // "/Dev1/ao0" becomes "Dev1/ao0". The test for an empty string keeps substr from starting past
  // the end.
  qualified = channel && !full.empty() ? full.substr(1) : full;
  if (qualified.allocationFailed()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

void tAORefactorChannelExpert::listAllowedSourceNames(nArbo200::tVector<nArbo200::tString>& list,
                                                      std::uint32_t selector, tStatus2& status) {
  const char* const* names = sourceNames(selector);
  for (std::size_t i = 0; status.isNotFatal() && names != nullptr && names[i] != nullptr; ++i) {
    const std::uint32_t code = sourceTerminalCode(names[i], selector, status);
    // Leaves out the channel's own output. On channel 1, "ao1" has code 9, which maps to 1 and is
    // skipped, while "ao0" maps to 0 and stays.
    if (status.isFatal() || outputChannelOf(code) == _channelIndex) continue;
    nArbo200::tString qualified;
    qualifySourceName(_deviceGUID, names[i], qualified, status);
    list.push_back(qualified);
  }
  if (status.isNotFatal() && list.allocationFailed()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

// Searches the table only and does not ask whether this device offers the terminal. acceptSource
// therefore calls isAllowedSourceName first.
std::uint32_t tAORefactorChannelExpert::terminalCode(const nArbo200::tString& name, std::uint32_t selector,
                                                     tStatus2& status) {
  if (status.isFatal()) return kNoTerminalCode;
  const nArbo200::tAttributeID nameID =
      selector == kSelectorReference ? kAttrAOReferenceSourceName : kAttrAOOffsetSourceName;
  for (const tTerminalEntry& entry : kTerminals) {
    if (widened(entry.name, status) != name) continue;
    if (outputChannelOf(entry.code) == _channelIndex) {
      // The channel's own output cannot drive its DAC.
      nArbo200::tVector<nArbo200::tString> others;
      const char* const* names = sourceNames(selector);
      for (std::size_t i = 0; names != nullptr && names[i] != nullptr; ++i) {
        if (std::strcmp(names[i], entry.name) == 0) continue;
        nArbo200::tString qualified;
        qualifySourceName(_deviceGUID, names[i], qualified, status);
        others.push_back(qualified);
      }
      // Problems met while building the description go into a status of their own, so they cannot
      // displace the error about to be raised.
      tStatus2 own;
      nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<nArbo200::tString> description(name, nameID, others,
                                                                                               own);
      raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
    }
    // Also reached after the error for the channel's own output, so a plausible code can come back
    // with a failed status.
    return entry.code;
  }
  raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  return kNoTerminalCode;
}

std::uint32_t tAORefactorChannelExpert::referenceTerminalCode(const nArbo200::tString& name, tStatus2& status) {
  return terminalCode(name, kSelectorReference, status);
}

std::uint32_t tAORefactorChannelExpert::offsetTerminalCode(const nArbo200::tString& name, tStatus2& status) {
  return terminalCode(name, kSelectorOffset, status);
}

void tAORefactorChannelExpert::verifyExternalReferenceSource(tStatus2& status) {
  verifyExternalSource(kSelectorReference, status);
}

void tAORefactorChannelExpert::verifyExternalOffsetSource(tStatus2& status) {
  verifyExternalSource(kSelectorOffset, status);
}

// Takes a bare channel name, a channel name with its device, or another terminal name that the
// utilities can parse. False with a status that is not fatal means the name was refused, and
// verifyExternalSource then reports the allowed names.
bool tAORefactorChannelExpert::acceptSource(const nArbo200::tString& desired, std::uint32_t selector,
                                            std::uint32_t& code, nArbo200::tString& acceptedName, tStatus2& status) {
  tSplitHolder split(desired, status);
  if (status.isFatal()) return false;
  if (split.split == nullptr) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return false;
  }
  if (isInPhysicalChannelLists(split.split, _device, status)) {
    const nArbo200::tString& terminal = *split.split->first;
    // No second part means that no device was given. The task's own device is assumed, and the
    // accepted name is the resolved one: "ao1" on channel 0 gives code 9.
    if (split.split->second == nullptr) {
      if (!isAllowedSourceName(terminal, selector, status)) return false;
      code = terminalCode(terminal, selector, status);
      acceptedName = getResolvedDeviceName(split.split, _deviceGUID, _terminalUtilities, status);
      return true;
    }
    if (!isNameOnDevice(split.split, _deviceGUID, _terminalUtilities, status) ||
        !isAllowedSourceName(terminal, selector, status)) {
      return false;
    }
    code = terminalCode(terminal, selector, status);
    // The name already carries its device, so it is kept as the user wrote it.
    acceptedName = desired;
    return true;
  }
  // The lookup above also gives false when it fails, and only a real "not a channel" may go on to
  // the terminal parser.
  if (status.isFatal()) return false;
  nTrell100::tGUID resolvedDevice{};
  std::string local;
  // A name that cannot be parsed is a refusal and not an error of its own. Keeping its status
  // apart lets the caller answer with the list of valid names.
  tStatus2 resolveStatus;
  _terminalUtilities->parseTerminalNameOnDevice(desired, _deviceGUID, resolvedDevice, local, resolveStatus);
  if (resolveStatus.isFatal() || !(resolvedDevice == _deviceGUID)) return false;
  const nArbo200::tString terminal = widened(local.c_str(), status);
  if (!isAllowedSourceName(terminal, selector, status)) return false;
  code = terminalCode(terminal, selector, status);
  _terminalUtilities->composeTerminalName(_deviceGUID, local, acceptedName, status);
  return true;
}

void tAORefactorChannelExpert::verifyExternalSource(std::uint32_t selector, tStatus2& status) {
  if (status.isFatal()) return;
  const bool reference = selector == kSelectorReference;
  tF64Attribute& value = reference ? referenceValue : offsetValue;
  auto& source = reference ? referenceSource : offsetSource;
  tStringAttribute& sourceName = reference ? referenceSourceName : offsetSourceName;
  // Bound to the member, so acceptSource stores the code directly. A name missing from the
  // device's list leaves the earlier code in place.
  std::uint32_t& code = reference ? _referenceCode : _offsetCode;

  // An external source needs a value set by the user, as its level cannot be taken from a default.
  // This is tested before the name, so a missing value is reported even when the name is wrong
  // too.
  if (!value.isUserSet()) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, source.getID());
    description.addEnumItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, source.getID(), source.coerced());
    raiseStatus(status, reference ? kExternalReferenceWithoutValue : kExternalOffsetWithoutValue, kSource, __LINE__,
                &description);
    return;
  }
  if (_terminalUtilities == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  const nArbo200::tString& desired = sourceName.getDesiredValue();
  nArbo200::tString acceptedName;
  const bool accepted = acceptSource(desired, selector, code, acceptedName, status);
  // Must come before the test of accepted: acceptSource can return true after terminalCode has
  // raised the error for the channel's own output.
  if (status.isFatal()) return;
  if (accepted) {
    if (acceptedName.allocationFailed()) {
      raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
      return;
    }
    // Writes the coerced value only when it differs, so verifying the same name again changes
    // nothing.
    if (sourceName.coerced() != acceptedName) sourceName.setCoercedValue(acceptedName, status);
    sourceName.verifyAllocation(status);
    return;
  }
  nArbo200::tVector<nArbo200::tString> allowed;
  // Uses the list without the channel's own output, so the error does not suggest a name that
  // would be refused next. If the device lists EXTREF, ao0 and ao1, channel 1 is offered the first
  // two, with their device names.
  listAllowedSourceNames(allowed, selector, status);
  if (status.isFatal()) return;
  tStatus2 own;
  nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<nArbo200::tString> description(desired, sourceName.getID(),
                                                                                           allowed, own);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
}

}  // namespace nHoldex100
