// The digitizer's scan list: verification of every channel, the front-end
// records, the scan-list step, the auto-zero step and the convert period.
#include <algorithm>
#include <new>
#include <numeric>

#include "experts/ai/aiChannelRecord.h"
#include "experts/ai/aiDigitizerSubExpert.h"
#include "nWenda100/description.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;
using namespace nAIChannelRecord;

constexpr char kSource[] = "tAIDigitizerSubExpert";
constexpr char kScanListSource[] = "tAIScanlist";
constexpr std::uint32_t kLineSharedInputCoupling = 780;
constexpr std::uint32_t kLineNoDirectlyMeasured = 1012;
constexpr std::uint32_t kLineScanListTooLong = 1352;
constexpr std::uint32_t kLineNoActiveChannel = 101;

constexpr std::int32_t kItemChannelName = 0;
constexpr std::int32_t kItemAttribute = 43;
constexpr std::int32_t kItemValue = 83;
constexpr std::int32_t kItemChannelCount = 67;
constexpr std::int32_t kItemScanListCapacity = 68;
constexpr std::int32_t kHeaderSharedInput = 304;

constexpr nArbo200::tAttributeID kAttrCoupling = 100;
constexpr nArbo200::tAttributeID kAttrParticipation = 8586;
constexpr nArbo200::tAttributeID kAttrADCTimingMode = 10745;
constexpr std::uint32_t kOnDemandTransfer = 10390;
constexpr std::int32_t kAutoZeroOff = 10230;
constexpr std::int32_t kAutoZeroOnce = 10244;
constexpr std::uint32_t kADCKindWithAutoZeroStep = 7;
constexpr std::uint32_t kSharingKindShared = 3;
constexpr std::uint32_t kAutoZeroEntryBit = 0x80000000u;
constexpr std::uint32_t kEveryScanCode = 2;

// Looks in the channel's own attribute map. The result can be null when the attribute is absent or
// holds another value type, so callers test it before use.
template <class T>
nArbo200::tAttribute<T>* ownAttribute(tAIChannelExpert& channel, nArbo200::tAttributeID id, tStatus2& status) {
  return nTrell100::cast<nArbo200::tAttribute<T>>(channel.attributeMap().getAttributePtr(id, status));
}

void addChannelCoupling(nWenda100::tStatus2Description& description, const nArbo200::tString& name,
                        std::int32_t value) {
  // Report items are written against a throwaway status; a problem with the text must not hide the
  // coupling error it describes.
  tStatus2 ignored;
  description.addReportItem(kItemChannelName, nWenda100::tIntrinsicTypeReportable<std::u16string>(name.toU16String()),
                            ignored);
  description.addReportItem(kItemAttribute, nWenda100::tPropertyIDReportable(kAttrCoupling), ignored);
  description.addReportItem(kItemValue, nWenda100::tEnumPropertyReportable(kAttrCoupling, value), ignored);
}

}  // namespace

// The order of the stages matters. The step decides which channels give records, verification
// fills the references, and the references then decide the auto-zero step and the convert period.
// The front end and converter are committed at the end, once their settings are complete, and a
// fatal status before that point returns without a commit.
void tAIDigitizerSubExpert::buildScanList(tAIScanListResult& result, tAIScanReferences& references, f64k sampleRate,
                                          std::uint32_t transferValue, tStatus2& status) {
  if (status.isFatal() || _channels == nullptr) return;
  references = tAIScanReferences();
  result.filterSetting = 0;
  // The count is kept in 64 bits but handed on in 32, so it is checked before the narrowing below.
  if (_channels->count > 0xFFFFFFFFull) {
    nHolvar100::raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
    return;
  }
  const auto n = static_cast<std::uint32_t>(_channels->count);
  result.channelCount = n;
  collectScanningTimes(n, result, status);
  const std::uint32_t step = computeScanListStep(status);
  // A failed step is 0, and verifyChannels divides by it; the return here keeps that 0 from
  // getting there.
  if (status.isFatal()) return;
  result.scanListStep = step;
  result.reserved = 0;
  // Kept beyond this call because committedRecord needs it to decide whether a channel's list
  // position is also its record position.
  _scanListStep = step;

  auto& records = _frontEnd.getSettings().channels;
  // The records are rebuilt from nothing on each call. Leftovers from an earlier pass would come
  // first and shift the positions that run-time changes rely on.
  records.clear();
  if (records.allocationFailed()) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  verifyChannels(references, sampleRate, transferValue, result.channelCount, step, status);
  // Must be stored before the next line, since updateAutoZeroStep reads the member and not the
  // references.
  _autoZeroMode = references.autoZeroMode;
  if (status.isNotFatal() && isADCKind(kADCKindWithAutoZeroStep)) updateAutoZeroStep(status);
  // The count comes from verifyChannels. A task whose channels are all routed through an accessory
  // ends with 0 and is refused.
  if (status.isNotFatal() && _directlyMeasured == 0)
    nHolvar100::raiseStatus(status, kNoDirectlyMeasuredChannel, kSource, kLineNoDirectlyMeasured);
  if (status.isFatal()) return;
  result.filterSetting = references.filterEnable.value;
  computeConvertPeriod(result.filterSetting, status);
  // May add one to the reported channel count, so it has to follow verifyChannels. With four
  // channels and step 1 the last record is number 3; a count of 5 would put the end at 4, and no
  // record would be marked as last.
  countAutoZeroEntries(result.channelCount, status);
  // The mode is taken from the first active channel, and applyADCTimingMode then writes it to the
  // other channels as well, so the whole scan agrees on one mode.
  const std::uint32_t index = getADCTimingModeIndex(status);
  if (status.isFatal()) return;
  result.adcTimingModeIndex = index;
  _frontEnd.getSettings().adcTimingModeIndex = static_cast<std::int32_t>(index);
  applyADCTimingMode(index, status);
  _frontEnd.commit(0, status);
  _adc.commit(status);
}

// Every channel in list order, verified while the status holds; every
// stepth one gives a record.
void tAIDigitizerSubExpert::verifyChannels(tAIScanReferences& references, f64k sampleRate, std::uint32_t transferValue,
                                           std::uint32_t channelCount, std::uint32_t step, tStatus2& status) {
  auto& records = _frontEnd.getSettings().channels;
  // The step divides the channel count evenly, so six channels with step 2 give records 0, 1 and 2
  // and a last index of 2. With an empty list the subtraction wraps, but the loop that uses it
  // does not run.
  const std::uint32_t lastIndex = channelCount / step - 1;
  std::uint32_t firstFlag = 1;
  // Counted afresh here, so repeated verification does not add up.
  _directlyMeasured = 0;
  tAIScanContext scan;
  scan.channels = _channels->first != nullptr ? &_channels->first->link : nullptr;
  scan.sampleRate = sampleRate;
  // A transfer on demand tells the channels to pass over the timing mode while they are verified.
  scan.skipADCTimingMode = transferValue == kOnDemandTransfer ? 1 : 0;
  std::uint32_t i = 0;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next(), ++i) {
    tAIChannelExpert& channel = *node->channel();
    tAIChannelScanDescription description;
    // After a failure the later channels keep their zeroed descriptions.
    scan.channelCount = channelCount;
    if (status.isNotFatal()) channel.verifyChannel(firstFlag, description, references, scan, {}, status);
    // Called for every channel, with the list searched from its start each time, so a conflict is
    // found whichever of the two channels comes first. It does nothing once the status is fatal.
    checkSharedInputCoupling(node, channel.terminal().physicalChannelName(), status);
    // The routing question gets a status of its own, so an earlier failure does not stop the count
    // and a failure here does not spoil the verification result.
    tStatus2 routing;
    if (!channel.isRoutedThroughAccessory(routing)) ++_directlyMeasured;
    // Channels between two steps have been verified and counted by now; they just give no record.
    // With step 3, channels 0, 3 and 6 go on from here.
    if (i % step != 0) continue;
    nHolvar100::tAIFrontEndChannelRecord record;
    // A channel without an excitation option of its own takes the one held in the shared
    // references at this point of the walk.
    if (description.sharedExcitationOption == nullptr)
      description.sharedExcitationOption = references.sharedExcitationOption;
    fillRecord(description, i / step == lastIndex ? 1 : 0, record);
    // Two allocations are checked together: the calibration words, whose failure fillRecord cannot
    // report itself, and the growth of the record list. The loop goes on after a failure, but
    // later channels are no longer verified.
    if (record.words.allocationFailed() || !records.push_back(std::move(record)))
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  }
}

// Has no status to raise. A lack of memory for the words shows in the record's allocationFailed,
// which the caller must test before it keeps the record.
void tAIDigitizerSubExpert::fillRecord(const tAIChannelScanDescription& description, std::uint32_t last,
                                       nHolvar100::tAIFrontEndChannelRecord& record) const noexcept {
  record.lastEntry = last;
  record.field2 = 0;
  record.field3 = description.word1;
  // The interval is copied into the record. A channel without a selected range gets the zero
  // interval.
  record.range = description.selectedRange != nullptr ? *description.selectedRange : nHolvar100::kZeroInterval;
  // Negative input in field5, positive in field6; onCommittedInputChange updates the same two
  // fields and must stay in step with these lines.
  record.field5 = description.negativeMux;
  record.field6 = description.positiveMux;
  record.field7 = description.couplingCode;
  record.field8 = description.muxIndex;
  record.field9 = description.filterIndex;
  record.field10 = description.autoZeroCode;
  record.field11 = 0;
  record.field12 = description.bridgeIndex;
  record.field13 = description.bridgeWords[0];
  record.field14 = description.bridgeWords[1];
  record.field15 = 0;
  const nHolvar100::tAIExcitationOption* option = description.sharedExcitationOption;
  // Without an excitation option the block holds 0 and zero volts, so the record has defined
  // content either way.
  record.valueBlock.word = option != nullptr ? static_cast<std::int32_t>(option->kind) : 0;
  record.valueBlock.value =
      option != nullptr ? option->value : nHolvar100::tPhysicalValue{0, 0, nHolvar100::nPhysicalUnits::kVolts};
  record.field17 = description.measurementTypeIndex;
  record.field18 = description.resistanceWord;
  record.words.clear();
  // Stops at the first word that cannot be stored; the caller then finds the failure in the
  // record.
  for (const std::uint32_t word : description.calibrationWords)
    if (!record.words.push_back(word)) break;
}

// Finds one scan period that suits both the accessories and the converter, then the longest
// track-and-hold times. It needs the protocols to have been handed to the scanning master
// beforehand, since it asks the master and not the channels for them.
void tAIDigitizerSubExpert::collectScanningTimes(std::uint32_t channelCount, tAIScanListResult& result,
                                                 tStatus2& status) {
  // Every result is set before the first return, so a task without a scanning master reports no
  // scanning mode and zero times.
  result.scanningMode = kScanningModeNone;
  result.scanPeriod = 0.0;
  result.trackHoldTimeA = 0.0;
  result.trackHoldTimeB = 0.0;
  if (status.isFatal() || _sharedConverter == 0 || _scanningMaster == nullptr) return;
  const std::uint32_t protocols = _scanningMaster->getScanningProtocolCount(status);
  if (protocols != 0) {
    result.scanningMode = kScanningModeSynchronous;
    // The slowest protocol rules: periods of 2 and 3 microseconds give 3.
    double period = 0.0;
    for (std::uint32_t p = 0; p < protocols; ++p)
      if (auto* protocol = _scanningMaster->getScanningProtocol(p, status))
        period = std::max(period, protocol->getScanPeriod(status));
    const double timebase = _device != nullptr && _device->timebase != nullptr ? _device->timebase->masterFrequency : 0;
    // A single channel is timed by the convert divisor, two or more by the sample divisor. A
    // missing converter gives 0 ticks and so no lower limit.
    const std::uint32_t ticks =
        _converter == nullptr ? 0 : (channelCount < 2 ? _converter->convertDivisor : _converter->sampleDivisor);
    // Divisor over frequency gives seconds: 80 ticks at 20,000,000 Hz are 0.000004 s. The test
    // guards against division by zero when the device has no timebase.
    const double minimum = timebase > 0.0 ? ticks / timebase : 0.0;
    // When the converter is slower than the accessories, its period is also written back to the
    // protocols. With protocols at 2 and 3 microseconds and a converter minimum of 4, both are set
    // to 4. If the accessories are slower, the protocols are left as they are.
    if (minimum > period) {
      period = minimum;
      for (std::uint32_t p = 0; p < protocols; ++p)
        if (auto* protocol = _scanningMaster->getScanningProtocol(p, status)) protocol->setScanPeriod(period, status);
    }
    result.scanPeriod = period;
  }
  // The two maxima are kept separately and may come from different channels. A time above zero
  // switches the mode to track-and-hold, even if the protocols above had made it synchronous; a
  // protocol with both times at zero changes nothing.
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    nSkarv100::tTrackHoldProtocol* trackHold = node->channel()->trackHoldProtocol();
    if (trackHold == nullptr) continue;
    const double a = trackHold->getTrackTime(status);
    const double b = trackHold->getTime(status);
    if (a > result.trackHoldTimeA) {
      result.trackHoldTimeA = a;
      result.scanningMode = kScanningModeTrackHold;
    }
    if (b > result.trackHoldTimeB) {
      result.trackHoldTimeB = b;
      result.scanningMode = kScanningModeTrackHold;
    }
  }
}

// When the task has more channels than the scan list can hold, one entry must serve several
// neighbours. The step is the greatest common divisor of the lengths of the runs of compatible
// channels, so no entry spans two runs. Runs of 4 and 6 give step 2 and five entries: a capacity
// of 5 accepts them, a capacity of 4 raises the error.
std::uint32_t tAIDigitizerSubExpert::computeScanListStep(tStatus2& status) {
  if (status.isFatal()) return 0;
  const nHolvar100::tAIFrontEndDescription* front = frontEnd();
  // A capacity of 0 (none given) sets no limit.
  const std::uint32_t capacity =
      front != nullptr && front->scanBlock != nullptr ? front->scanBlock->scanListCapacity : 0;
  const std::uint64_t n = channelCount();
  // A task that fits needs no sharing of entries. Past this line the channel count is above a
  // capacity of at least 1, so the list is not empty.
  if (_sharedConverter == 0 || capacity == 0 || n <= capacity) return 1;
  std::uint64_t step = 0;
  std::uint64_t run = 0;
  tAIChannelExpert* previous = nullptr;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    tAIChannelExpert* channel = node->channel();
    // Each channel is compared with its direct neighbour, not with the first channel of the run.
    if (previous != nullptr && !channel->isScanCompatibleWith(*previous, status)) {
      // The step starts at 0, and gcd(0, run) is the run itself, so the first run is taken over
      // unchanged.
      step = std::gcd(step, run);
      run = 0;
      // A divisor of 1 cannot change any more. It also means one entry per channel, which is
      // already known not to fit, so the length error below follows.
      if (step == 1) break;
    }
    ++run;
    previous = channel;
  }
  if (status.isFatal()) return 0;
  // The last run has no boundary after it to close it, so it is counted here. Left out, runs of 4
  // and 3 would give step 4, and the entries would no longer match the second run.
  if (step != 1) step = std::gcd(step, run);
  // The division is exact, because the step divides each run and therefore their sum. The step is
  // at least 1 here, as the final run holds at least one channel.
  if (n / step > capacity) {
    nWenda100::tStatus2Description description;
    tStatus2 ignored;
    description.addReportItem(
        kItemChannelCount, nWenda100::tIntrinsicTypeReportable<std::uint32_t>(static_cast<std::uint32_t>(n)), ignored);
    description.addReportItem(kItemScanListCapacity, nWenda100::tIntrinsicTypeReportable<std::uint32_t>(capacity),
                              ignored);
    nHolvar100::raiseStatus(status, kScanListTooLong, kSource, kLineScanListTooLong, &description);
    return 0;
  }
  return static_cast<std::uint32_t>(step);
}

// Compares a channel's coupling with that of another channel on the same input. Devices without
// the shared-input flag, and inputs whose sharing kind is different, pass without a comparison.
void tAIDigitizerSubExpert::checkSharedInputCoupling(const tAIDigitizerChannelNode* node,
                                                     const tString& physicalChannel, tStatus2& status) {
  if (status.isFatal() || node == nullptr || _device == nullptr || _device->ai == nullptr ||
      _device->ai->sharedInputFlag == 0)
    return;
  tAIChannelExpert& channel = *node->channel();
  const nHolvar100::tPhysicalChannelEntry* entry = channel.terminal().getPhysicalChannelEntry(physicalChannel, status);
  if (entry == nullptr || entry->sharingKind != kSharingKindShared) return;
  for (const tAIDigitizerChannelNode* other = firstChannel(); other != nullptr; other = other->next()) {
    // The channel must not be compared with itself, and other inputs do not matter to it.
    if (other == node || !(other->channel()->terminal().physicalChannelName() == physicalChannel)) continue;
    auto* mine = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(channel.getAttribute(kAttrCoupling, status));
    auto* theirs =
        nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(other->channel()->getAttribute(kAttrCoupling, status));
    if (status.isFatal()) return;
    // A missing attribute or one of another type is an error here and not a match; both values are
    // needed for the comparison.
    if (mine == nullptr || theirs == nullptr) {
      nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
      return;
    }
    const std::int32_t theirValue = theirs->getCoercedValue(status);
    const std::int32_t myValue = mine->getCoercedValue(status);
    // The first other channel on the input settles the matter for this call. That is enough
    // because every channel gets its own call: with couplings 1, 1 and 2, the third channel is
    // compared with the first and raises.
    if (status.isFatal() || theirValue == myValue) return;
    // One input cannot be coupled two ways.
    nWenda100::tStatus2Description description;
    tStatus2 ignored;
    // The report names the other channel first, then a line break, then the channel under test,
    // each with its coupling.
    description.addHeaderItem(kHeaderSharedInput, ignored);
    addChannelCoupling(description, other->channel()->getChannelName(), theirValue);
    description.addLineBreak(ignored);
    addChannelCoupling(description, channel.getChannelName(), myValue);
    nHolvar100::raiseStatus(status, kSharedInputCouplingMismatch, kSource, kLineSharedInputCoupling, &description);
    return;
  }
}

// Adds a single entry however many channels ask for auto zero on every scan: four channels become
// 5, whether one or all of them ask. It changes the reported count and leaves the front-end
// records alone.
void tAIDigitizerSubExpert::countAutoZeroEntries(std::uint32_t& channelCount, tStatus2& status) {
  if (status.isFatal() || (frontEndFlagsOf(_device) & kAutoZeroEntryBit) == 0) return;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    if (node->channel()->autoZero().getScanCode(status) == kEveryScanCode) {
      ++channelCount;
      return;
    }
  }
}

// Active means that the participation attribute in the channel's own map is not 0. A channel where
// no such attribute is found is passed over unless the lookup made the status fatal.
tAIChannelExpert* tAIDigitizerSubExpert::findFirstActiveChannel(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    auto* participation = ownAttribute<std::uint32_t>(*node->channel(), kAttrParticipation, status);
    if (participation != nullptr && participation->getCoercedValue(status) != 0) return node->channel();
    // A failed read ends the search with its own error, which would otherwise be followed by the
    // less exact "no active channel" below.
    if (status.isFatal()) return nullptr;
  }
  nHolvar100::raiseStatus(status, kNoActiveChannel, kScanListSource, kLineNoActiveChannel);
  return nullptr;
}

// The result 0 stands for an empty list and for a failure too, so the caller has to test the
// status before using it as an index.
std::uint32_t tAIDigitizerSubExpert::getADCTimingModeIndex(tStatus2& status) {
  if (status.isFatal() || firstChannel() == nullptr) return 0;
  tAIChannelExpert* channel = findFirstActiveChannel(status);
  if (channel == nullptr) return 0;
  auto* mode = ownAttribute<std::int32_t>(*channel, kAttrADCTimingMode, status);
  if (mode == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return 0;
  }
  const std::int32_t value = mode->getCoercedValue(status);
  if (status.isFatal()) return 0;
  return nHolvar100::attributeValueToIndex(static_cast<std::uint32_t>(value), status);
}

void tAIDigitizerSubExpert::applyADCTimingMode(std::uint32_t index, tStatus2& status) {
  if (status.isFatal() || !hasModeList(_device)) return;
  // The index is turned back into an attribute value, so the channels receive the value that
  // belongs to the index stored in the settings.
  const auto value = static_cast<std::int32_t>(nHolvar100::indexToAttributeValue(index, status));
  if (status.isFatal()) return;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    // Channels without the attribute are skipped, and a channel that already holds the value is
    // not written again.
    auto* mode = ownAttribute<std::int32_t>(*node->channel(), kAttrADCTimingMode, status);
    if (mode != nullptr && mode->coerced() != value) mode->setCoercedValue(value, status);
  }
}

// Works out the converter's interval in nanoseconds. Without a filter it follows from the divisor:
// 80 ticks at 20,000,000 Hz give 4000. With a filter it follows from the front end's rate: 250,000
// per second also gives 4000, and the divisor plays no part.
void tAIDigitizerSubExpert::computeConvertPeriod(std::uint32_t filterSetting, tStatus2& status) {
  if (status.isFatal()) return;
  double period = 0.0;
  if (filterSetting == 0) {
    const double timebase = _device != nullptr && _device->timebase != nullptr ? _device->timebase->masterFrequency : 0;
    // The frequency is 0 when the device or its timebase is missing, so the one test covers those
    // cases and prevents a division by zero.
    if (_converter == nullptr || timebase <= 0.0) {
      nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
      return;
    }
    // The constant makes the product a double, so a large divisor does not overflow 32 bits.
    period = _converter->sampleDivisor * 1e9 / timebase;
  } else {
    // A filter setting needs the front end's filter rate.
    const nHolvar100::tAIFrontEndDescription* front = frontEnd();
    if (front == nullptr || front->settlingRate == nullptr) {
      nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
      return;
    }
    period = 1e9 / *front->settlingRate;
  }
  _frontEnd.getSettings().intervalNs = ceilToU32(period);
}

// Keeps the calibration step's registration in line with the auto-zero mode. Every-scan and off
// need no step, once needs one, and other modes leave things as they are. The registered flag
// follows the facade's answers, and the destructor relies on it to know whether the step must
// still be taken out.
void tAIDigitizerSubExpert::updateAutoZeroStep(tStatus2& status) {
  if (status.isFatal()) return;
  if (_autoZeroMode == kAutoZeroEveryScan || _autoZeroMode == kAutoZeroOff) {
    // A removed step is kept as an object, so a later change back to "once" can register it again
    // without building a new one.
    if (_autoZeroStep == nullptr || _autoZeroStep->isRegistered() == 0) return;
    _taskFacade->removeCalibrationStep(_autoZeroStep, status);
    if (status.isNotFatal()) _autoZeroStep->setRegistered(0);
    return;
  }
  if (_autoZeroMode != kAutoZeroOnce) return;
  if (_autoZeroStep == nullptr) {
    // The constructor is given a string in either case; the static one stands in when the
    // digitizer has no identifier and outlives this call.
    static const tString kNoIdentifier;
    auto* step = new (std::nothrow) tAutoZeroCalibrationStep(
        _taskFacade, _deviceIdentifier != nullptr ? *_deviceIdentifier : kNoIdentifier, _device, status);
    if (step == nullptr) {
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
      return;
    }
    // The constructor reports failure through the status. Such a step is deleted here and not
    // stored, so the member refers to a fully built step or to none.
    if (status.isFatal()) {
      delete step;
      return;
    }
    _autoZeroStep = step;
  }
  // A step registered by an earlier pass is taken out and added again, so it is not registered
  // twice. The flag drops to 0 in between; if the adding fails, it still tells the truth.
  if (_autoZeroStep->isRegistered() != 0) {
    _taskFacade->removeCalibrationStep(_autoZeroStep, status);
    if (status.isFatal()) return;
    _autoZeroStep->setRegistered(0);
  }
  _taskFacade->addCalibrationStep(_autoZeroStep, status);
  if (status.isNotFatal()) _autoZeroStep->setRegistered(1);
}

}  // namespace nHoldex100
