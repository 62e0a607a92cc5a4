// The digitizer after commit: range and input changes sent to the running
// scanning front end, and the three channel-status queries.
#include <algorithm>

#include "experts/ai/aiDigitizerSubExpert.h"
#include "nWenda100/description.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;

constexpr char kSource[] = "tAIDigitizerSubExpert";
constexpr std::uint32_t kLineChannelNotInTask = 1413;
constexpr std::uint32_t kLineForeignAttribute = 1646;
constexpr std::uint32_t kNamesLines[3] = {1567, 1604, 1641};
constexpr std::uint32_t kQueryControls[3] = {kControlChannelStatus1, kControlChannelStatus2, kControlChannelStatus3};
constexpr std::uint32_t kADCKindWithAllQueries = 7;
constexpr std::int32_t kItemChannelName = 0;

// Four bytes of channel index plus two physical values of eight bytes each: 4 + 8 + 8 = 20. The
// offsets written in onCommittedRangeChange depend on this layout.
constexpr std::size_t kRangeBlockSize = 20;
constexpr std::size_t kInputBlockSize = 12;
constexpr std::size_t kReplySize = 4;

// The value goes low byte first. It passes through an unsigned type so that the shift works on
// plain bits: -2 becomes 0xFFFE and is stored as FE, FF.
void writeI16(nPavo100::tFixedSizeControlParameterBlock& block, std::size_t offset, std::int16_t value,
              std::int32_t& status) noexcept {
  const auto bits = static_cast<std::uint16_t>(value);
  block.writeU8(offset, static_cast<std::uint8_t>(bits & 0xFF), status);
  block.writeU8(offset + 1, static_cast<std::uint8_t>(bits >> 8), status);
}

// Takes eight bytes from the offset: mantissa at 0 to 3, exponent at 4 and 5, unit at 6 and 7. A
// second value can therefore follow at offset + 8.
void writePhysicalValue(nPavo100::tFixedSizeControlParameterBlock& block, std::size_t offset,
                        const nHolvar100::tPhysicalValue& value, std::int32_t& status) noexcept {
  block.writeI32(offset, value.mantissa, status);
  writeI16(block, offset + 4, value.exponent, status);
  writeI16(block, offset + 6, value.unit, status);
}

// The sizes must be compared first, because std::equal reads as many elements of b as a has.
bool sameNames(const nArbo200::tVector<nArbo200::tString>& a, const nArbo200::tVector<nArbo200::tString>& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
           return x.toU16String() == y.toU16String();
         });
}

}  // namespace

// Gives the zero-based position in the channel list. Callers must test the status and not the
// result: a fatal status on entry gives 0, which is also the first channel's position, and a
// missing name in a list of three gives 3.
std::uint32_t tAIDigitizerSubExpert::getChannelIndex(const tString& channelName, tStatus2& status) {
  if (status.isFatal()) return 0;
  std::uint32_t index = 0;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next(), ++index)
    if (node->channel()->getChannelName() == channelName) return index;
  nWenda100::tStatus2Description description;
  // Failures while filling the report go to a separate status, so they cannot take the place of
  // the error raised below.
  tStatus2 ignored;
  description.addReportItem(kItemChannelName,
                            nWenda100::tIntrinsicTypeReportable<std::u16string>(channelName.toU16String()), ignored);
  nHolvar100::raiseStatus(status, kChannelNotInTask, kSource, kLineChannelNotInTask, &description);
  return index;
}

// The channel's record, or null with the status raised: with a scan-list
// step above 1 the record at a list position belongs to another channel or
// to none, so such a task takes no run-time change.
nHolvar100::tAIFrontEndChannelRecord* tAIDigitizerSubExpert::committedRecord(std::uint32_t index, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto& records = _frontEnd.getSettings().channels;
  // With a step of 2 and four channels there are two records, for channels 0 and 2; index 1 would
  // find channel 2's record and index 3 none. The size test also covers a call made while the
  // record list is still empty.
  if (_scanListStep != 1 || index >= records.size()) {
    nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
    return nullptr;
  }
  // Points into the record vector's own storage. The callers use it as a yes-or-no answer and
  // index the vector afresh after the control operation.
  return &records[index];
}

// Common last stage of both run-time changes. The parameter block must be complete on entry; the
// four-byte reply is supplied to the operation but its content is not read.
void tAIDigitizerSubExpert::sendRunTimeControl(std::uint32_t code, nPavo100::tFixedSizeControlParameterBlock& in,
                                               tStatus2& status) {
  if (status.isFatal()) return;
  nPavo100::tFixedSizeControlParameterBlock reply(kReplySize, status.statusWord());
  if (status.isFatal()) return;
  _taskFacade->executeControlOperation({_frontEnd.getPrimitiveID(), code}, &in, &reply, status);
  if (status.isNotFatal() && _frontEnd.getSettings().channels.allocationFailed())
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

void tAIDigitizerSubExpert::onCommittedRangeChange(const nZundes100::tCaseInsensitiveBasicString& channelName,
                                                   const nHolvar100::tPhysicalInterval* range, tStatus2& status) {
  // The stored record changes last, after the front end has accepted the new range. A failure at
  // an earlier stage leaves the settings describing the range that was in force before.
  if (status.isFatal()) return;
  const std::uint32_t index = getChannelIndex(channelName, status);
  if (status.isFatal()) return;
  if (range == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  if (committedRecord(index, status) == nullptr) return;
  // A reference to the status's own code, not a copy: a failed block write shows up in the status,
  // and sendRunTimeControl then returns before sending a half-filled block.
  std::int32_t& word = status.statusWord();
  nPavo100::tFixedSizeControlParameterBlock in(kRangeBlockSize, word);
  // Channel index at 0, lower limit at 4 to 11, upper limit at 12 to 19.
  in.writeU32(0, index, word);
  writePhysicalValue(in, 4, range->low, word);
  writePhysicalValue(in, 12, range->high, word);
  sendRunTimeControl(kControlRangeChange, in, status);
  if (status.isFatal()) return;
  _frontEnd.getSettings().channels[index].range = *range;
}

void tAIDigitizerSubExpert::onCommittedInputChange(const nZundes100::tCaseInsensitiveBasicString& channelName,
                                                   std::uint32_t positiveInput, std::uint32_t negativeInput,
                                                   tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint32_t index = getChannelIndex(channelName, status);
  // A step other than 1 is refused here, before a block is built or the front end is touched.
  if (status.isFatal() || committedRecord(index, status) == nullptr) return;
  std::int32_t& word = status.statusWord();
  nPavo100::tFixedSizeControlParameterBlock in(kInputBlockSize, word);
  in.writeU32(0, index, word);
  in.writeU32(4, positiveInput, word);
  in.writeU32(8, negativeInput, word);
  sendRunTimeControl(kControlInputChange, in, status);
  if (status.isFatal()) return;
  auto& record = _frontEnd.getSettings().channels[index];
  // The pairing must match fillRecord, which also puts the positive input in field6 and the
  // negative one in field5.
  record.field6 = static_cast<std::int32_t>(positiveInput);
  record.field5 = static_cast<std::int32_t>(negativeInput);
}

// An unknown channel name gives null without raising a status, so a caller has to treat null with
// a good status as "no such channel".
nArbo200::iAttribute* tAIDigitizerSubExpert::forwardToChannelHandler(nArbo200::tAttributeID id,
                                                                     const tString& channelName, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  tAIChannelExpert* channel = findChannel(channelName);
  return channel != nullptr ? channel->getAttribute(id, status) : nullptr;
}

// The query attributes arrive here because registerQueryAttributes made this object their
// retrieval strategy. The attribute ID picks the group, and the group's position picks the control
// code or the line to report. Names are served from the list that the last summary read left
// behind, so the summary has to be read first.
void tAIDigitizerSubExpert::retrieve(nArbo200::iAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  const nArbo200::tAttributeID id = attribute.getID();
  for (std::uint32_t g = 0; g < 3; ++g) {
    if (id == _groups[g].summary.getID()) return retrieveSummary(_groups[g], kQueryControls[g], status);
    if (id == _groups[g].names.getID()) return retrieveNames(_groups[g], kNamesLines[g], status);
  }
  nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineForeignAttribute);
}

// A failed summary leaves no names to read, not even an earlier summary's.
void tAIDigitizerSubExpert::retrieveSummary(tAIStatusQueryGroup& group, std::uint32_t code, tStatus2& status) {
  // Cleared before anything can fail, so each early return below leaves the names query locked.
  group.queryDone = 0;
  // Computed in 64 bits and then checked: 1,073,741,824 channels would need 4,294,967,296 bytes,
  // one more than 32 bits can hold.
  const std::uint64_t bytes = kReplySize * channelCount();
  if (bytes > 0xFFFFFFFFull) {
    nHolvar100::raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
    return;
  }
  nPavo100::tFixedSizeControlParameterBlock reply(static_cast<std::size_t>(bytes), status.statusWord());
  if (status.isFatal()) return;
  // Only the kind-7 front end answers the second and third queries.
  if (code == kControlChannelStatus1 || isADCKind(kADCKindWithAllQueries))
    _taskFacade->executeControlOperation({_frontEnd.getPrimitiveID(), code}, nullptr, &reply, status);
  if (status.isFatal()) return;
  // The old names are dropped once the control operation has succeeded, just before they are
  // rebuilt from the reply.
  group.list.clear();
  std::uint32_t summary = 0;
  std::size_t offset = 0;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    // The reply holds one word per channel in list order. Words 1, 0 and 4 give the summary 5 and
    // put the first and third channel names in the list.
    const std::uint32_t word = reply.readU32(offset, status.statusWord());
    offset += kReplySize;
    summary |= word;
    if (word != 0 && !group.list.push_back(node->channel()->getChannelName())) {
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
      return;
    }
  }
  // Reads from the reply report through the status word without stopping the loop, so the outcome
  // is tested here, before the attribute takes the summary.
  if (status.isFatal()) return;
  if (group.summary.coerced() != summary) group.summary.setCoercedValue(summary, status);
  // Set as the last act, so the names become readable only after a complete summary.
  if (status.isNotFatal()) group.queryDone = 1;
}

void tAIDigitizerSubExpert::retrieveNames(tAIStatusQueryGroup& group, std::uint32_t line, tStatus2& status) {
  // One summary pays for one names read: the flag is used up here, and a second read without a new
  // summary ends in the out-of-order error below.
  if (group.queryDone != 0) {
    if (!sameNames(group.names.coerced(), group.list)) group.names.setCoercedValue(group.list, status);
    group.queryDone = 0;
    return;
  }
  // Stale names are emptied before the error is raised, while the setter still receives a good
  // status.
  if (!group.names.coerced().empty()) group.names.setCoercedValue({}, status);
  nHolvar100::raiseStatus(status, nHolvar100::kControlOperationOutOfOrder, kSource, line);
}

}  // namespace nHoldex100
