// The output device expert's compile: buffer sizing, wait mode, the buffered
// (DMA) or immediate transfer with their records, the terminal and the
// control operations of the task's phases.
#include <limits>

#include "experts/ao/aoDeviceExpert.h"
#include "nPavo100/controlParameterBlock.h"
#include "nPavo120/driverProxy.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAORefactorDeviceExpert";
constexpr std::int32_t kGroundingAtCompile = -200669;
constexpr std::int32_t kProgrammedIOWithSampleClock = -201026;
constexpr std::int32_t kOnboardBufferTooSmall = -200341;
constexpr std::int32_t kBufferWithoutSampleClock = -200217;
constexpr std::int32_t kWaitModeNotForBuffered = -200691;
constexpr std::int32_t kWaitModeWithoutBuffer = -200923;
constexpr std::int32_t kBufferedWithProgrammedIO = -200767;
constexpr std::int32_t kSamplesNotMultiple = -200692;
constexpr std::int32_t kBufferNotMultiple = -200693;
constexpr std::int32_t kBlockBytesNotMultiple = -200917;
constexpr std::int32_t kBufferNotMultipleOfBlock = -200877;
constexpr std::int32_t kFamilyAttributeWithoutBuffer = -200454;
constexpr std::int32_t kTransferWithoutBuffer = -200768;
constexpr std::int32_t kTransferOnSinglePoint = -200769;
constexpr std::int32_t kBufferOnSinglePoint = -200690;
constexpr std::int32_t k6287WithOnDemandTiming = -200830;
constexpr std::int32_t k6287OnSinglePoint = -200995;
constexpr std::int32_t kTransferConditionHalfFull = 10239;
constexpr std::int32_t kTransferConditionEmpty = 10235;
constexpr std::int32_t kTransferConditionNotFull = 10242;
constexpr std::int32_t kWaitModeWaitForInterrupt = 12523;
constexpr std::int32_t kWaitModePoll = 12524;
constexpr std::int32_t kWaitModeYield = 12525;
constexpr std::int32_t kWaitModeSleep = 12547;
constexpr std::uint32_t kDriverControlOnboardProbe = 28;
// The one probe reply for which verifyOnboardBufferSize() keeps the share computed from
// _onboardSamples.
constexpr std::uint32_t kFullOnboardAnswer = 480000;
constexpr char kFIFOFactory[] = "nHolvar100::tAOImmedUsingFIFOTransferPrimitiveFactory";

// Upper limit for counts that go into 32-bit fields; sizes are computed in 64 bits and compared
// with this before they are narrowed.
constexpr std::uint64_t kU32Max = 0xFFFFFFFFull;

// a x b, or false when it does not fit 64 bits.
bool multiply(std::uint64_t a, std::uint64_t b, std::uint64_t& out) { return !__builtin_mul_overflow(a, b, &out); }

// Returns true for an oversized value even when the status is already fatal, in which case the
// earlier error is kept. 4294967295 fits and 4294967296 does not. The line comes from the caller,
// so the error points at the place of the test.
bool tooLarge(std::uint64_t value, tStatus2& status, std::uint32_t line) {
  if (value <= kU32Max) return false;
  if (status.isNotFatal()) raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, line);
  return true;
}

// Does nothing after an error or when the attribute already holds the value, so setCoercedValue()
// is called for real changes alone.
template <class A, class T>
void setCoerced(A& attribute, const T& value, tStatus2& status) {
  if (status.isNotFatal() && !(attribute.coerced() == value)) attribute.setCoercedValue(value, status);
}

}  // namespace

// A result of 0 means an empty list or a failed conversion; verifyOnboardBufferSize() tests for
// both before it divides by it.
std::uint32_t tAORefactorDeviceExpert::channelCount32(tStatus2& status) {
  if (tooLarge(_channels.size(), status, __LINE__)) return 0;
  return static_cast<std::uint32_t>(_channels.size());
}

// Both conditions are needed. The mode alone can say DMA while no DMA record is registered, and
// the control operations must not name a primitive that is not there.
bool tAORefactorDeviceExpert::dmaMode() const noexcept {
  return (_summary.transferMode == kTransferDMA || _summary.transferMode == kTransferUSBBulk) &&
         _dmaSettings.isRegistered() != 0;
}

// Steps 2 and 3: the reference-to-ground attribute of every channel commits at once from now on.
void tAORefactorDeviceExpert::installGroundStrategy(tStatus2& status) {
  // One strategy object serves all channels, so its flag is set before it is attached to any of
  // them. The attributes receive its address, which ties their later commits to the lifetime of
  // this expert.
  _groundStrategy.groundReferenceEnabled = _summary.groundReference;
  for (tAORefactorChannelExpert* channel : _channels) {
    // The query can be answered by a parent expert, so the result is cast and a null is reported
    // as a wrong class instead of being dereferenced.
    auto* grounded = nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(
        channel->queryChannelAttributePtr(kAttrAOReferenceGrounded, status));
    if (status.isFatal()) return;
    if (grounded == nullptr) {
      raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
      return;
    }
    // Looks at the desired value, that is, what was asked for. A channel that wants grounding
    // while the task does not allow it ends the compile with -200669, and the description names
    // both attributes.
    if (_summary.groundReference == 0 && grounded->getDesiredValue() != 0) {
      tGenericStatusDescription description;
      description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, kAttrAOReferenceGrounded);
      description.addEnumItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, kAttrAOReferenceGrounded, 1);
      description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, kAttrAOGroundingAllowed);
      description.addEnumItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, kAttrAOGroundingAllowed, 0);
      raiseStatus(status, kGroundingAtCompile, kSource, __LINE__, &description);
      return;
    }
    grounded->setCommittalStrategy(&_groundStrategy);
  }
}

// Steps 4 to 8: what the task's transfer starts from.
void tAORefactorDeviceExpert::settleTransfer(tStatus2& status) {
  tAORefactorTimingExpert& timing = *_timingExpert;
  // When no channel set attribute 6287 it starts from 0 everywhere and is marked verified. The
  // buffered and immediate paths may still raise the summary's value to 1 later.
  if (_summary.anySet6287 == 0) {
    _summary.value6287 = 0;
    for (tAORefactorChannelExpert* channel : _channels) {
      setCoerced(channel->attribute6287, std::uint32_t{0}, status);
      channel->attribute6287.setStatusWord(1);
    }
  }
  const std::int32_t sampleTiming = timing.sampleTimingType.getCoercedValue(status);
  const std::int32_t acquisition = timing.acquisitionType.getCoercedValue(status);
  // On demand: a buffer size the user did not ask for goes back to its default.
  if (sampleTiming == kSampleTimingOnDemand || acquisition == kAcquisitionHardwareTimedSinglePoint) {
    const std::uint64_t size = bufferSize.getCoercedValue(status);
    // The reset needs all three: a nonzero size, not set by the user, and no transfer mode set.
    // The mode goes to programmed I/O with it, because the immediate path accepts no other. A size
    // the user set is kept and left to the later checks.
    if (size != 0 && !bufferSize.isUserSet() && _summary.anySetTransferMode == 0) {
      bufferSize.resetToDefault(status);
      _summary.transferMode = kTransferProgrammedIO;
    }
  }
  if (status.isFatal()) return;
  // Worked out after the reset above because _clockWithoutBuffer depends on the size that remains:
  // sample clock timing with size 0 gives 1.
  _hwTimedSinglePoint = acquisition == kAcquisitionHardwareTimedSinglePoint ? 1 : 0;
  _clockWithoutBuffer = sampleTiming == kSampleTimingSampleClock && bufferSize.coerced() == 0 ? 1 : 0;
  const bool family4 = _device->family != nullptr && _device->family->familyCode == nHolvar100::kFamilyUSBDevice;
  // On the USB family an explicit choice of programmed I/O is compatible with on-demand timing
  // alone. A mode nobody set does not raise this error.
  if (_summary.anySetTransferMode != 0 && sampleTiming != kSampleTimingOnDemand &&
      _summary.transferMode == kTransferProgrammedIO && family4) {
    raiseStatus(status, kProgrammedIOWithSampleClock, kSource, __LINE__);
    return;
  }
  // What follows settles the two family attributes, so other families are done here and need no
  // transfer defaults.
  if (!family4) return;
  if (_device->ao->transferDefaults == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  // A value set on a channel wins. Otherwise 10895 becomes 32768 and 12289 takes the device's
  // default block count.
  if (_summary.anySet10895 == 0) _summary.value10895 = 32768;
  if (_summary.anySet12289 == 0) _summary.value12289 = _device->ao->transferDefaults->defaultBlockCount;
}

// Steps 10 and 11.
void tAORefactorDeviceExpert::checkBufferSizes(std::uint32_t n, tStatus2& status) {
  // With onboard-only output the whole buffer has to fit in the device. Sizes are per channel but
  // reported as totals: with two channels, size 5000 against 4095 onboard is reported as 10000 and
  // 8190. Equal sizes pass.
  if (_hwTimedSinglePoint == 0 && _clockWithoutBuffer == 0 && _summary.onboardOnly != 0) {
    const std::uint64_t size = bufferSize.getCoercedValue(status);
    const std::uint64_t onboard = onboardBufferSize.getCoercedValue(status);
    if (size > onboard && status.isNotFatal()) {
      tGenericStatusDescription description;
      description.addU64Item(263, onboard * n);
      description.addU64Item(84, size * n);
      raiseStatus(status, kOnboardBufferTooSmall, kSource, __LINE__, &description);
      return;
    }
  }
  // A mechanism other than programmed I/O was chosen but no buffer size was given, so each channel
  // gets 1000 samples. A size of 0 set by the user is left as it is.
  if (bufferSize.coerced() == 0 && !bufferSize.isUserSet() && _summary.transferMode != kTransferProgrammedIO &&
      _summary.anySetTransferMode != 0) {
    setCoerced(bufferSize, std::uint64_t{1000}, status);
  }
}

// Settles the whole transfer before it writes any channel back. The order matters:
// settleTransfer() fixes the mode and flags that the size checks read, the timing expert needs the
// checked total, and its sampleClock answer steers the buffered or immediate path. Each stage
// leaves its errors in the status, which is tested between the groups.
void tAORefactorDeviceExpert::compile(tStatus2& status) {
  if (status.isFatal()) return;
  if (_device == nullptr || _channels.empty() || _timingExpert == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  const nPavo100::tEnvironmentID environment(2, 0, "");
  tAORefactorTimingExpert& timing = *_timingExpert;
  installGroundStrategy(status);
  settleTransfer(status);
  verifyOnboardBufferSize(status);
  const std::uint32_t n = channelCount32(status);
  checkBufferSizes(n, status);
  if (status.isFatal()) return;

  // 12. The timing expert sizes its part for the whole buffer.
  std::uint64_t total = 0;
  // Four channels of 1000 samples give 4000, while two channels of 2147483648 give 4294967296, one
  // above the limit. tooLarge() raises its own error but multiply() does not, hence the second
  // raise when the status is still good.
  if (!multiply(bufferSize.coerced(), n, total) || tooLarge(total, status, __LINE__)) {
    if (status.isNotFatal()) raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
    return;
  }
  // Both start at 0 and are filled by the timing expert. sampleClock tells whether a clock paces
  // the samples; value8608 is passed on to the immediate path, which stores it in its record.
  std::uint32_t sampleClock = 0;
  std::uint32_t value8608 = 0;
  timing.compileForBuffer(n, static_cast<std::uint32_t>(total), sampleClock, value8608, status);
  if (status.isFatal()) return;

  // Hardware-timed single point and an empty buffer both take the immediate path; any other case
  // is buffered.
  if (_hwTimedSinglePoint == 0 && bufferSize.coerced() != 0) {
    if (sampleClock == 0) {
      tConflictingAttributesStatusDescription description;
      description.addAttributeU64(kAttrAOBufferSize, bufferSize.coerced());
      description.addAttributeEnum(kAttrAOSampleTimingType, kSampleTimingOnDemand);
      raiseStatus(status, kBufferWithoutSampleClock, kSource, __LINE__, &description);
      return;
    }
    // Indexed by the device's selector: 0 gives DMA, 1 interrupts, 2 USB bulk. The test for at
    // most 2 keeps the index inside the array, and a larger selector leaves the summary's mode
    // unchanged.
    constexpr std::int32_t kByDefaultSelector[] = {kTransferDMA, kTransferInterrupts, kTransferUSBBulk};
    if (_summary.anySetTransferMode == 0 && _device->ao->defaultTransferSelector <= 2) {
      _summary.transferMode = kByDefaultSelector[_device->ao->defaultTransferSelector];
    }
    // Has to follow the choice above because it configures the DMA expert according to the
    // transfer mode.
    configureWaitMode(sampleClock, status);
    commitBufferedTransfer(status);
  } else {
    configureWaitMode(sampleClock, status);
    commitImmediateTransfer(sampleClock, value8608, environment, status);
  }
  if (status.isFatal()) return;

  // 15. The channels carry what the task settled.
  const bool family4 = _device->family != nullptr && _device->family->familyCode == nHolvar100::kFamilyUSBDevice;
  for (tAORefactorChannelExpert* channel : _channels) {
    // Written back after the transfer was accepted, so a refused combination does not reach these
    // attributes.
    setCoerced(channel->transferMechanism, _summary.transferMode, status);
    setCoerced(channel->transferCondition, _summary.transferCondition, status);
    if (family4) {
      setCoerced(channel->familyTransfer10895, _summary.value10895, status);
      setCoerced(channel->familyTransfer12289, _summary.value12289, status);
    }
  }
  // Comes last because the transfer paths above still write to the timing record, for example its
  // channel index list. An earlier commit would send the record without those changes.
  if (timing.sampleClockInUse() != 0) timing.timingSettings().commit(status);
}

// Works out how many onboard samples each channel may use. Integer division drops the remainder:
// 8191 samples for two channels give 4095 each. A size the user set is not adjusted but has to
// match exactly.
void tAORefactorDeviceExpert::verifyOnboardBufferSize(tStatus2& status) {
  const std::uint32_t n = channelCount32(status);
  // Also guards the divisions by n below.
  if (status.isFatal() || n == 0) return;
  std::uint32_t perChannel = _onboardSamples / n;
  nPavo120::tDriverProxy proxy(_deviceIdentifier);
  // The reply block holds four bytes, read back as one 32-bit word at offset 0 once the driver has
  // answered.
  nPavo100::tFixedSizeControlParameterBlock reply(4, status.statusWord());
  proxy.control(kDriverControlOnboardProbe, nullptr, &reply, status);
  const std::uint32_t answer = reply.readU32(0, status.statusWord());
  if (status.isFatal()) return;
  // Any other answer replaces the share: with a sample width of 2 and four channels, 128 / 2 / 4
  // gives 16 samples per channel.
  if (answer != kFullOnboardAnswer) perChannel = (128u / _sampleWidth) / n;
  if (!onboardBufferSize.isUserSet()) {
    setCoerced(onboardBufferSize, std::uint64_t{perChannel}, status);
  } else if (onboardBufferSize.getDesiredValue() != perChannel) {
    tGenericStatusDescription description;
    description.addStringItem(1, _deviceName.toU16String());
    description.addLineBreak(description.ownStatus());
    description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, kAttrAOOnboardBufferSize);
    description.addU64Item(36, onboardBufferSize.getDesiredValue());
    description.addLineBreak(description.ownStatus());
    description.addIntegerItem(19, perChannel);
    raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
  }
}

void tAORefactorDeviceExpert::configureWaitMode(std::uint32_t sampleClock, tStatus2& status) {
  if (status.isFatal()) return;
  tAORefactorTimingExpert& timing = *_timingExpert;
  // Seconds to whole milliseconds, with the fraction cut off: 0.0015 becomes 1 and 0.0005 becomes
  // 0.
  const auto sleepMs = static_cast<std::uint32_t>(sleepTime.getDesiredValue() * 1000.0);
  // All three are required; a size alone does not count as buffered without a clock or on
  // hardware-timed single point.
  const bool buffered = sampleClock != 0 && bufferSize.coerced() != 0 && _hwTimedSinglePoint == 0;
  const bool dma =
      (_summary.transferMode == kTransferDMA || _summary.transferMode == kTransferUSBBulk) && _dmaExpert != nullptr;
  // Nobody chose a wait mode. A buffered transfer then gets sleep, in the attribute and, with DMA,
  // in the DMA expert too; an unbuffered one is left alone without an error.
  if (waitMode.valueState() == 0) {
    if (!buffered) return;
    if (dma) {
      _dmaExpert->slot57(3, status);
      _dmaExpert->slot58(sleepMs, status);
    }
    setCoerced(waitMode, kWaitModeSleep, status);
    return;
  }
  const std::int32_t mode = waitMode.getCoercedValue(status);
  // An explicit wait mode has no meaning without a buffered transfer. The description lists the
  // settings that led to this result, so the user can see which one to change.
  if (!buffered) {
    tConflictingAttributesStatusDescription description;
    description.addAttributeEnum(kAttrAOWaitMode, mode);
    description.addAttributeEnum(kAttrAOSampleTimingType, timing.sampleTimingType.coerced());
    description.addAttributeEnum(kAttrAOAcquisitionType, timing.acquisitionType.coerced());
    description.addAttributeU64(kAttrAOBufferSize, bufferSize.coerced());
    description.addAttributeEnum(kAttrAOTransferMechanism, _summary.transferMode);
    raiseStatus(status, kWaitModeWithoutBuffer, kSource, __LINE__, &description);
    return;
  }
  switch (mode) {
    // Refused for every buffered transfer, whichever mechanism carries it.
    case kWaitModeWaitForInterrupt: {
      tConflictingAttributesStatusDescription description;
      description.addAttributeEnum(kAttrAOWaitMode, mode);
      description.addAttributeEnum(kAttrAOSampleTimingType, timing.sampleTimingType.coerced());
      description.addAttributeEnum(kAttrAOTransferMechanism, _summary.transferMode);
      description.addAttributeU64(kAttrAOBufferSize, bufferSize.coerced());
      raiseStatus(status, kWaitModeNotForBuffered, kSource, __LINE__, &description);
      return;
    }
    // The DMA expert gets its own code for each mode: 4 for poll, 2 for yield, 3 for sleep.
    // Without DMA the choice stays in the attribute and nothing more is configured here.
    case kWaitModePoll:
      if (dma) _dmaExpert->slot57(4, status);
      return;
    case kWaitModeYield:
      if (dma) _dmaExpert->slot57(2, status);
      return;
    case kWaitModeSleep:
      if (dma) {
        _dmaExpert->slot57(3, status);
        _dmaExpert->slot58(sleepMs, status);
      }
      return;
    default:
      // An unlisted mode raises nothing and leaves the DMA expert's setting as it was.
      return;
  }
}

// Step 4: one DAC record per task channel, then the device's other DACs at their defaults.
void tAORefactorDeviceExpert::rebuildBufferedDACRecords(tStatus2& status) {
  nHolvar100::tAORefactorDACSettings& dac = _dacSettings.getSettings();
  // Emptied first, so compiling again replaces the records instead of adding to them.
  dac.channels.clear();
  for (tAORefactorChannelExpert* channel : _channels) {
    // Kind 1 marks the buffered transfer. The pointer refers to the channel's own record, so its
    // contents are copied into the list.
    const nHolvar100::tDACChannelRecord* r = channel->fillDACChannelRecord(1, status);
    if (status.isFatal()) return;
    dac.channels.push_back(*r);
  }
  // One object serves all unused DACs with just the index changed. No task channel stands behind
  // it, so its identifier carries the number of a default-constructed identifier.
  nHolvar100::tDACChannelRecord spare;
  spare.transferKind = 1;
  spare.identifier =
      nPavo100::tGeneralIdentifier(_deviceIdentifier, "AO_DAC", nPavo100::tGeneralIdentifier().getNumber());
  // With four DACs and task channels 0 and 2, the list ends up as 0, 2, 1, 3: the task's channels
  // in task order, then the rest in ascending order.
  for (std::uint32_t index = 0; index < _device->ao->dacChannelCount; ++index) {
    bool used = false;
    for (const tAORefactorChannelExpert* channel : _channels) used = used || channel->getChannelIndex() == index;
    if (used) continue;
    spare.dacIndex = index;
    dac.channels.push_back(spare);
  }
  dac.listRebuilt();
  // The loops do not test whether the list could grow, so the record's own status is gathered
  // here, ahead of the commit.
  dac.collectStatus(status);
  _dacSettings.commit(status);
}

// Step 5: the transfer condition's code.
std::uint32_t tAORefactorDeviceExpert::transferConditionCode(tStatus2& status) {
  const std::uint64_t onboard = onboardBufferSize.getCoercedValue(status);
  // The second test runs only if the first passed, so the doubling cannot wrap in 64 bits. A size
  // of 2147483648 passes alone but fails when doubled. The result 0xFFFFFFFF also covers an
  // unlisted condition, which raises no error.
  if (tooLarge(onboard, status, __LINE__) || tooLarge(2 * onboard, status, __LINE__)) return 0xFFFFFFFFu;
  switch (_summary.transferCondition) {
    case kTransferConditionEmpty:
      return 0;
    case kTransferConditionHalfFull:
      return 1;
    case kTransferConditionNotFull: {
      // The product is computed for its range check alone; the code is 2 whatever its value.
      std::uint64_t all = 0;
      if (!multiply(onboard, _channels.size(), all) || tooLarge(all, status, __LINE__)) {
        if (status.isNotFatal()) raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
      }
      return 2;
    }
    default:
      return 0xFFFFFFFFu;
  }
}

void tAORefactorDeviceExpert::commitBufferedTransfer(tStatus2& status) {
  if (status.isFatal()) return;
  // A buffer needs a mechanism that can empty it, so programmed I/O is refused before any record
  // is touched.
  if (_summary.transferMode == kTransferProgrammedIO) {
    tConflictingAttributesStatusDescription description;
    description.addAttributeU64(kAttrAOBufferSize, bufferSize.coerced());
    description.addAttributeEnum(kAttrAOTransferMechanism, _summary.transferMode);
    raiseStatus(status, kBufferedWithProgrammedIO, kSource, __LINE__, &description);
    return;
  }
  const bool capable = _device->family != nullptr && _device->family->familyFlagB != 0;
  // Default for a capable device when no channel set the attribute: 1 if there is no settings
  // manager or the task number is 0, otherwise 0. The comparison and the || bind before the
  // conditional operator.
  if (_summary.anySet6287 == 0 && capable) {
    auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(_taskFacade);
    _summary.value6287 = manager == nullptr || manager->getTaskNumber(status) == 0 ? 1 : 0;
  }
  // Checks the summary's value, including one a channel asked for, against the family's
  // capability, before the records below change.
  if (_summary.value6287 != 0 && !capable) {
    tConflictingAttributesStatusDescription description;
    description.addAttributeU32(kAttrAO6287, _summary.value6287);
    description.addAttributeEnum(kAttrAOTransferMechanism, _summary.transferMode);
    raiseStatus(status, kTransferMechanismExcludedBy6287, kSource, __LINE__, &description);
    return;
  }
  // Left from an earlier immediate compile. While it stays registered, addStopControlOperations()
  // would keep adding an operation for it.
  if (_immediateSettings.isRegistered() != 0) _immediateSettings.remove(status);
  rebuildBufferedDACRecords(status);
  const std::uint32_t conditionCode = transferConditionCode(status);
  if (status.isFatal()) return;
  if (_summary.transferMode != kTransferDMA && _summary.transferMode != kTransferUSBBulk) {
    // A buffered mechanism without DMA has no primitive to carry the data.
    raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
    return;
  }
  // The DMA transfer comes before the scaling because each channel's output chain needs the ID of
  // the primitive its data goes to.
  const std::uint32_t dataPrimitiveID = configureDMATransfer(channelCount32(status), status);
  if (status.isFatal()) return;
  nHolvar100::tOutputTimingControllerSettings& record = _timingExpert->timingSettings().getSettings();
  record.samplesFromBuffer = 1;
  record.transferConditionCode = static_cast<std::int32_t>(conditionCode);
  record.onboardOnlyFlag = _summary.onboardOnly;
  record.bufferedOutput = 1;
  record.immediateOutput = 0;
  // Refilled in task order, the same order that gives the channels their byte offsets below. The
  // list reports a failed allocation by flag, so it is tested after the loop.
  record.channelIndexList.clear();
  for (const tAORefactorChannelExpert* channel : _channels)
    record.channelIndexList.push_back(channel->getChannelIndex());
  if (record.channelIndexList.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  for (std::size_t i = 0; i < _channels.size(); ++i) {
    // Each sample takes two bytes in the frame, so channels 0, 1 and 2 of the task start at bytes
    // 0, 2 and 4.
    _channels[i]->buildOutputScaling(dataPrimitiveID, static_cast<std::uint32_t>(2 * i), status);
  }
}

// Step 1: sizes that the device's sample multiple must divide.
bool tAORefactorDeviceExpert::checkSampleMultiples(std::uint32_t n, tStatus2& status) {
  tAORefactorTimingExpert& timing = *_timingExpert;
  const std::uint64_t multiple = _device->ao->sampleMultiple;
  // Continuous generation skips all the checks here, the one on the block size included, and a
  // multiple of 0 or 1 restricts nothing.
  if (timing.acquisitionType.coerced() == kAcquisitionContinuous || multiple <= 1) return true;
  // Returns false so that a check can raise its error and leave in one statement. The description
  // pairs the offending attribute and value with the channel count.
  auto refuse = [&](std::int32_t code, nArbo200::tAttributeID id, std::uint64_t value) {
    tGenericStatusDescription description;
    description.addPropertyIDItem(43, id);
    description.addU64Item(83, value);
    description.addPropertyIDItem(43, 8577);
    description.addIntegerItem(83, n);
    raiseStatus(status, code, kSource, __LINE__, &description);
    return false;
  };
  std::uint64_t product = 0;
  const std::uint64_t samples = timing.samplesPerChannel.coerced();
  if (!multiply(samples, n, product))
    return refuse(nHolvar100::kCountTooLargeFor32Bits, kAttrAOSamplesPerChannel, samples);
  // The total over all channels counts, not the size per channel. With a multiple of 2, five
  // samples on three channels make 15 and are refused; on two channels they make 10 and pass.
  if (product % multiple != 0) return refuse(kSamplesNotMultiple, kAttrAOSamplesPerChannel, samples);
  const std::uint64_t size = bufferSize.coerced();
  if (!multiply(size, n, product)) return refuse(nHolvar100::kCountTooLargeFor32Bits, kAttrAOBufferSize, size);
  if (product % multiple != 0) return refuse(kBufferNotMultiple, kAttrAOBufferSize, size);
  // Two bytes per sample up to 16 bits. A higher resolution gives 0, which makes the block test
  // below pass.
  const std::uint64_t width = _device->ao->resolutionBits <= 16 ? 2 : 0;
  const std::uint64_t block = timing.blockSize.coerced();
  // Tests that a block over all channels is a multiple of four bytes. The low two bits of each
  // factor decide that, so masking gives the same answer without overflow: block 3 on one channel
  // gives 3 * 1 * 2 = 6 and is refused, block 2 gives 4 and passes.
  if (((block & 3u) * (n & 3u) * width) % 4 != 0) {
    tGenericStatusDescription description;
    description.addPropertyIDItem(166, kAttrAOBlockSize);
    description.addU64Item(36, block);
    raiseStatus(status, kBlockBytesNotMultiple, kSource, __LINE__, &description);
    return false;
  }
  return true;
}

// Step 2: the block size.
void tAORefactorDeviceExpert::configureDMABlock(tStatus2& status) {
  nCovaDX100::iOutputDMADataTransferExpert& dma = *_dmaExpert;
  const std::uint64_t block = _timingExpert->blockSize.coerced();
  const std::uint64_t size = bufferSize.coerced();
  // No block size: both settings are written as 0, so a block configured by an earlier compile
  // does not linger in the DMA expert.
  if (block == 0) {
    dma.slot22(0, status);
    dma.slot28(0, status);
    return;
  }
  // The buffer must hold whole blocks: 1000 samples with blocks of 250 pass, while blocks of 300
  // leave 100 over and are refused.
  if (size % block != 0) {
    tGenericStatusDescription description;
    description.addPropertyIDItem(166, kAttrAOBlockSize);
    description.addU64Item(36, block);
    description.addU64Item(84, size);
    raiseStatus(status, kBufferNotMultipleOfBlock, kSource, __LINE__, &description);
    return;
  }
  if (tooLarge(block, status, __LINE__)) return;
  dma.slot22(static_cast<std::uint32_t>(block), status);
  dma.slot28(1, status);
}

// Steps 3 to 8: the configuration block and the transfer's shape.
void tAORefactorDeviceExpert::configureDMAShape(std::uint32_t n, tStatus2& status) {
  if (status.isFatal()) return;
  tAORefactorTimingExpert& timing = *_timingExpert;
  nCovaDX100::iOutputDMADataTransferExpert& dma = *_dmaExpert;
  const nHolvar100::tAODescription& ao = *_device->ao;
  const bool continuous = timing.acquisitionType.coerced() == kAcquisitionContinuous;
  const std::uint64_t size = bufferSize.coerced();
  // The member is reused between compiles, so old entries are removed before the new ones are set.
  _dmaConfig.clear();
  _dmaConfig.set(0x10003, _summary.transferCondition == kTransferConditionEmpty ? 0x1000d : 0x1000c);
  _dmaConfig.set(3, 4);
  _dmaConfig.set(2, 2 * ao.sampleMultiple);
  // Two bytes for each channel, the size of one frame: eight for four channels. slot10 receives
  // the same number.
  _dmaConfig.set(0, 2 * n);
  dma.slot6(_deviceIdentifier, status);
  dma.slot8(_dmaConfig, status);
  dma.slot10(2 * n, status);
  dma.slot48(_summary.regenerationAllowed, status);
  dma.slot53(_summary.onboardOnly, status);
  // Onboard-only output counts as not continuous here, and its length is the buffer size.
  // Otherwise the acquisition type decides, and the length is the samples per channel.
  dma.slot12(_summary.onboardOnly == 0 && continuous ? 1 : 0, status);
  dma.slot14(_summary.onboardOnly == 0 ? timing.samplesPerChannel.coerced() : size, status);
  dma.slot16(timing.sampleClockRate().coerced(), status);
  // size is narrowed to 32 bits for slot17. Returning here leaves the later slots unset, and the
  // fatal status keeps configureDMATransfer() from committing.
  if (tooLarge(size, status, __LINE__)) return;
  dma.slot17(static_cast<std::uint32_t>(size), status);
  dma.slot19(0, status);
  if (_summary.onboardOnly == 0) {
    // A finite transfer names the timing primitive; a continuous one passes 0xFFFFFFFF in its
    // place.
    dma.slot50(continuous ? 0xFFFFFFFFu : timing.timingPrimitiveID(), status);
    dma.slot52(258, status);
  }
  dma.slot55(0, status);
  std::uint64_t bytes = 0;
  // Onboard size in bytes over all channels: 4095 samples of width 2 on two channels give 16380.
  // Both multiplications are checked, since wrapping in the first would make the second look
  // valid.
  if (!multiply(onboardBufferSize.coerced(), _sampleWidth, bytes) || !multiply(bytes, n, bytes) ||
      tooLarge(bytes, status, __LINE__)) {
    if (status.isNotFatal()) raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
    return;
  }
  if (_summary.transferCondition == kTransferConditionHalfFull) {
    // Half the onboard bytes, rounded down to a whole sample: 10 bytes of width 2 give 5, which
    // becomes 4. Other conditions pass 1.
    const std::uint64_t half = bytes / 2;
    dma.slot72(static_cast<std::uint32_t>(half - half % _sampleWidth), status);
  } else {
    dma.slot72(1, status);
  }
  dma.slot60(1, status);
  dma.slot61(static_cast<std::uint32_t>(bytes), status);
  dma.slot62(2 * ao.sampleMultiple, status);
}

// Steps 9 and 10: the family-4 words and attributes.
void tAORefactorDeviceExpert::configureDMAFamily(tStatus2& status) {
  if (status.isFatal()) return;
  nCovaDX100::iOutputDMADataTransferExpert& dma = *_dmaExpert;
  const bool family4 = _device->family != nullptr && _device->family->familyCode == nHolvar100::kFamilyUSBDevice;
  if (family4) {
    // No record carries the transfer-descriptor byte yet: 0.
    dma.slot63(0, status);
    dma.slot64(2, status);
    dma.slot67(_sampleWidth, status);
    // A larger word is not passed on, so slot68 keeps whatever it had.
    if (_device->family->secondWord <= 2) dma.slot68(_device->family->secondWord, status);
  }
  // The first channel stands for the task when asking whether the user set the two family
  // attributes; the values themselves come from the summary.
  const tAORefactorChannelExpert& first = *_channels[0];
  const struct {
    nArbo200::tAttributeID id;
    bool userSet;
  } familyAttributes[] = {{kAttrAOFamilyTransfer10895, first.familyTransfer10895.isUserSet()},
                          {kAttrAOFamilyTransfer12289, first.familyTransfer12289.isUserSet()}};
  for (const auto& a : familyAttributes) {
    // Once one attribute has raised an error the other is skipped, so the first error is the one
    // reported.
    if (!a.userSet || status.isFatal()) continue;
    tGenericStatusDescription description;
    description.addPropertyIDItem(43, a.id);
    // A value the user set is an error on any other family, and on the USB family when there is no
    // buffer to apply it to.
    if (!family4) {
      raiseStatus(status, nHolvar100::kAttributeNotForThisDeviceFamily, kSource, __LINE__, &description);
    } else if (bufferSize.coerced() == 0) {
      raiseStatus(status, kFamilyAttributeWithoutBuffer, kSource, __LINE__, &description);
    }
  }
  if (family4) {
    dma.slot65(_summary.value10895, status);
    dma.slot66(_summary.value12289, status);
  }
}

// Checks the sizes before the DMA expert is touched, then configures, commits and returns the ID
// of the primitive that takes the data. A failed step gives 0, so callers read the status and not
// the number.
std::uint32_t tAORefactorDeviceExpert::configureDMATransfer(std::uint32_t n, tStatus2& status) {
  if (status.isFatal() || _dmaExpert == nullptr) return 0;
  if (!checkSampleMultiples(n, status)) return 0;
  configureDMABlock(status);
  configureDMAShape(n, status);
  configureDMAFamily(status);
  if (status.isFatal()) return 0;
  nCovaDX100::iOutputDMADataTransferExpert& dma = *_dmaExpert;
  // Called once the configuration is complete and before slot43 and slot42 are read back into the
  // record.
  dma.slot45(status);
  nHolvar100::tOutputDMATransferSettings& record = _dmaSettings.getSettings();
  record.continuousFlag = _timingExpert->acquisitionType.coerced() == kAcquisitionContinuous ? 1 : 0;
  record.onboardOnlyFlag = _summary.onboardOnly;
  record.expertWord43 = dma.slot43(status);
  record.expertWord42 = dma.slot42(status);
  record.sampleWidth = _sampleWidth;
  _dmaSettings.commit(status);
  if (status.isFatal()) return 0;
  // Set after a successful commit alone. It tells a later immediate compile that the DMA expert
  // has a configuration to undo.
  _dmaConfigured = 1;
  return dma.slot4(status);
}

void tAORefactorDeviceExpert::commitImmediateTransfer(std::uint32_t sampleClock, std::uint32_t value8608,
                                                      const nPavo100::tEnvironmentID& environment, tStatus2& status) {
  if (status.isFatal()) return;
  if (_summary.transferMode != kTransferProgrammedIO) {
    tConflictingAttributesStatusDescription description;
    // Chooses the error that fits the cause. Outside hardware-timed single point the description
    // also shows the buffer size; on single point it names the mechanism alone.
    if (_hwTimedSinglePoint == 0 || _clockWithoutBuffer != 0) {
      description.addAttributeU64(kAttrAOBufferSize, bufferSize.coerced());
      description.addAttributeEnum(kAttrAOTransferMechanism, _summary.transferMode);
      raiseStatus(status, kTransferWithoutBuffer, kSource, __LINE__, &description);
    } else {
      description.addAttributeEnum(kAttrAOTransferMechanism, _summary.transferMode);
      raiseStatus(status, kTransferOnSinglePoint, kSource, __LINE__, &description);
    }
    return;
  }
  // Single point writes one value per clock and has no use for a buffer, so a size that is still
  // nonzero is refused.
  if (_hwTimedSinglePoint != 0 && bufferSize.coerced() != 0) {
    tConflictingAttributesStatusDescription description;
    description.addAttributeU64(kAttrAOBufferSize, bufferSize.coerced());
    description.addAttributeEnum(kAttrAOAcquisitionType, kAcquisitionHardwareTimedSinglePoint);
    raiseStatus(status, kBufferOnSinglePoint, kSource, __LINE__, &description);
    return;
  }
  // The same default rule as in the buffered path, but enabled by the ao record's query6287Flag
  // and not by the family flag.
  if (_summary.anySet6287 == 0 && _device->ao->query6287Flag != 0) {
    auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(_taskFacade);
    _summary.value6287 = manager == nullptr || manager->getTaskNumber(status) == 0 ? 1 : 0;
  }
  // An explicit request ends in an error, while a value chosen by default quietly falls back to 0.
  // The comma expression raises the status and returns from the void method in one statement.
  if (_summary.value6287 != 0 && value8608 != 0) {
    if (_summary.anySet6287 != 0) return raiseStatus(status, k6287WithOnDemandTiming, kSource, __LINE__), void();
    _summary.value6287 = 0;
  }
  const bool secondFlag = _device->family != nullptr && _device->family->familyFlagB != 0;
  // The same rule for hardware-timed single point on a family without familyFlagB: refuse what was
  // asked for, drop what was a default.
  if (_summary.value6287 != 0 && _hwTimedSinglePoint != 0 && !secondFlag) {
    if (_summary.anySet6287 != 0) return raiseStatus(status, k6287OnSinglePoint, kSource, __LINE__), void();
    _summary.value6287 = 0;
  }
  for (tAORefactorChannelExpert* channel : _channels) {
    setCoerced(channel->attribute6287, _summary.value6287, status);
    channel->attribute6287.setStatusWord(1);
  }
  // Counterpart of the removal in the buffered path. With this record gone, dmaMode() is false and
  // addTerminals() offers the immediate terminal.
  if (_dmaSettings.isRegistered() != 0) _dmaSettings.remove(status);
  // Runs only if an earlier compile configured the DMA expert.
  if (_dmaConfigured != 0 && _dmaExpert != nullptr) _dmaExpert->slot46(status);
  commitImmediateTransferSettings(sampleClock, value8608, environment, status);
}

void tAORefactorDeviceExpert::commitImmediateTransferSettings(std::uint32_t sampleClock, std::uint32_t value8608,
                                                              const nPavo100::tEnvironmentID& environment,
                                                              tStatus2& status) {
  if (status.isFatal()) return;
  tAORefactorTimingExpert& timing = *_timingExpert;
  nHolvar100::tAOImmedTransferSettings& immediate = _immediateSettings.getSettings();
  immediate.transferWord = 2;
  immediate.onDemandTimingWord = value8608;
  immediate.field3 = 0;
  // The timing primitive is named only when value8608 is nonzero; 0xFFFFFFFF fills the field
  // otherwise.
  immediate.timingPrimitiveID = value8608 != 0 ? timing.timingPrimitiveID() : 0xFFFFFFFFu;
  const char* factory = _device->ao->classNames != nullptr
                            ? _device->ao->classNames->names[nHolvar100::kAOClassImmediateTransferPrimitiveFactory]
                            : "";
  const bool fifo = _device->outputFIFO != nullptr;
  // The FIFO factory needs both a sample clock and an output FIFO on the device; in other cases
  // the device's own class name is used. A false result is reported as out of memory.
  if (!immediate.setPrimitiveFactoryClass(sampleClock != 0 && fifo ? kFIFOFactory : factory)) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  immediate.simulatedFlag = _simulated;
  std::uint32_t kind = 0;
  nHolvar100::tOutputTimingControllerSettings& record = timing.timingSettings().getSettings();
  // Cleared in each case and filled again only for the clocked FIFO transfer, so no list from an
  // earlier buffered compile remains.
  record.channelIndexList.clear();
  if (sampleClock != 0) {
    record.samplesFromBuffer = 0;
    // Stays 0 for on-demand output; each channel's DAC record receives it as the transfer kind.
    kind = 2;
    if (fifo) {
      // With a FIFO the clocked samples come through a buffer after all, so the 0 set above is
      // replaced and the record needs the channel order.
      record.samplesFromBuffer = 1;
      for (const tAORefactorChannelExpert* c : _channels) record.channelIndexList.push_back(c->getChannelIndex());
      if (record.channelIndexList.allocationFailed()) {
        raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
        return;
      }
    }
  }
  nHolvar100::tAORefactorDACSettings& dac = _dacSettings.getSettings();
  dac.channels.clear();
  dac.listRebuilt();
  const std::uint32_t immediateID = _immediateSettings.getPrimitiveID();
  // Each channel's record is copied into the list before its scaling is built, and the first
  // failure ends the loop. The scaling is tied to the immediate primitive with two bytes per
  // channel.
  for (std::size_t i = 0; i < _channels.size() && status.isNotFatal(); ++i) {
    const nHolvar100::tDACChannelRecord* r = _channels[i]->fillDACChannelRecord(kind, status);
    if (status.isFatal()) return;
    dac.channels.push_back(*r);
    _channels[i]->buildOutputScaling(immediateID, static_cast<std::uint32_t>(2 * i), status);
  }
  dac.collectStatus(status);
  if (status.isFatal()) return;
  // Raised before either record is committed and before the terminal is set up, so the immediate
  // transfer is not registered with this value.
  if (_summary.value6287 != 0) {
    raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
    return;
  }
  // Bytes in one frame, six for three channels. The 64-bit factor keeps the product exact for the
  // 32-bit test below.
  const std::uint64_t width = 2ull * _channels.size();
  _terminal.setStreamFlavor(_outputStreamFlavor, status);
  _terminal.setEnvironment(environment, status);
  if (tooLarge(width, status, __LINE__)) return;
  _terminal.setRawDataWidth(static_cast<std::uint32_t>(width), status);
  // The same ID the channels' scaling was built with, so the terminal and the output chains refer
  // to one primitive.
  _terminal.setPrimitiveID(immediateID, status);
  _terminal.setMaskingEnabled(1, status);
  _dacSettings.commit(status);
  _immediateSettings.commit(status);
}

// Offers the DMA expert's terminals while a DMA record is registered, else the immediate one. The
// choice follows the registration and not the transfer mode, so it depends on each path having
// removed the other's record. The adder receives the address of a member, valid while this expert
// lives.
void tAORefactorDeviceExpert::addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                                           tStatus2& status) {
  if (status.isFatal()) return;
  // Set before the DMA expert is called, which gets the same variable and can change it.
  provided = 1;
  if (_dmaSettings.isRegistered() != 0 && _dmaExpert != nullptr) {
    _dmaExpert->addTerminals(adder, provided, status);
    return;
  }
  adder.addItem(&_terminal, status);
}

// Queues pairs of primitive ID and operation code, where 1 is the code for this phase. The DACs
// come first, then timing, then the DMA record and its expert.
void tAORefactorDeviceExpert::addCommitControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal() || _timingExpert == nullptr) return;
  if (_dacSettings.isRegistered() != 0) adder.addItem({_dacSettings.getPrimitiveID(), 1}, status);
  _timingExpert->addCommitControlOperations(adder, status);
  if (dmaMode()) {
    adder.addItem({_dmaSettings.getPrimitiveID(), 1}, status);
    _dmaExpert->slot0(adder, status);
  }
}

// The timing expert's start operations come last, so the DMA transfer is already running when the
// clock begins to take samples. The DMA record gets operation 4100 before the DMA expert's own
// operations and 2 after them.
void tAORefactorDeviceExpert::addStartControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal() || _timingExpert == nullptr) return;
  _timingExpert->addPreStartControlOperation(adder, status);
  if (dmaMode()) {
    adder.addItem({_dmaSettings.getPrimitiveID(), 4100}, status);
    _dmaExpert->slot1(adder, status);
    adder.addItem({_dmaSettings.getPrimitiveID(), 2}, status);
  }
  _timingExpert->addStartControlOperations(adder, status);
}

// Reverses the idea of the start: timing stops first, so nothing asks for samples while the
// transfers are shut down. The immediate record is tested separately because it can be registered
// when DMA is not in use.
void tAORefactorDeviceExpert::addStopControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal() || _timingExpert == nullptr) return;
  _timingExpert->addStopControlOperations(adder, status);
  if (_immediateSettings.isRegistered() != 0) adder.addItem({_immediateSettings.getPrimitiveID(), 3}, status);
  if (dmaMode()) {
    adder.addItem({_dmaSettings.getPrimitiveID(), 3}, status);
    _dmaExpert->slot2(adder, status);
    adder.addItem({_dmaSettings.getPrimitiveID(), 4101}, status);
  }
  _timingExpert->addPostStopControlOperation(adder, status);
}

// Undoes the commit in the opposite order: DMA expert, DMA record, timing, DACs. Code 4 answers
// the 1 of the commit phase, so a primitive added to one method belongs in the other as well.
void tAORefactorDeviceExpert::addUncommitControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal() || _timingExpert == nullptr) return;
  if (dmaMode()) {
    _dmaExpert->slot3(adder, status);
    adder.addItem({_dmaSettings.getPrimitiveID(), 4}, status);
  }
  _timingExpert->addUncommitControlOperations(adder, status);
  if (_dacSettings.isRegistered() != 0) adder.addItem({_dacSettings.getPrimitiveID(), 4}, status);
}

}  // namespace nHoldex100
