/*
 * Decides how analog input samples travel from the device to the host, checks that choice against
 * the buffer, timing and wait attributes, and writes the settings records for it. Compile enters
 * at verifyBufferAndTransfer, which branches on the buffer state; the accepted paths meet in
 * configureTransfer, and this calls the DMA or the immediate transfer through a member pointer and
 * then has the channels compute their scaling. The values travel in one tAICompileValues, which
 * the steps change as they go, so their order matters. The settings managers are shared by both
 * transfers, and each transfer removes the records of the other. Errors are reported through the
 * status, which is tested between steps.
 */
#include <algorithm>
#include <initializer_list>
#include <limits>
#include <vector>

#include "bosku/process.h"
#include "experts/ai/aiChannelRecord.h"
#include "experts/ai/aiDeviceExpert.h"
#include "experts/ai/aiDigitizerSubExpert.h"
#include "experts/ai/aiTransferRules.h"
#include "nCovaDR100/dmaConfigParamBlock.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nHolvar100::tDeviceDescription;
using nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAIDeviceExpert";

// The numbers reappear in the names of the compile values: value6283, value6284, value10894,
// value12288 and value8972 hold the attributes with these IDs, as takeTransferValues fills them.
constexpr nArbo200::tAttributeID kAttrTransferMode = 6177;
constexpr nArbo200::tAttributeID kAttrTransferCondition = 6283;
constexpr nArbo200::tAttributeID kAttrBufferSetting = 6284;
constexpr nArbo200::tAttributeID kAttrBlockSize = 10894;
constexpr nArbo200::tAttributeID kAttrOnBoardTransfer = 12288;
constexpr nArbo200::tAttributeID kAttrSampleCount = 8972;
constexpr nArbo200::tAttributeID kAttrTimingType = 4935;
constexpr nArbo200::tAttributeID kAttrAcquisitionType = 4864;
constexpr nArbo200::tAttributeID kAttrReferenceTriggerType = 5145;
constexpr std::int32_t kAcquisitionSinglePoint = 12522;
constexpr std::int32_t kAutoZeroOnce = 10244;
// The converter kind whose retriever takes the auto-zero step's offset.
constexpr std::uint32_t kADCKindWithOffset = 7;
constexpr std::uint32_t kReferenceCodeFromFIFO = 12579;
constexpr std::uint32_t kDMATransferWord67 = 31415;
constexpr std::uint32_t kDMATransferWord64 = 11;
// The floor for a buffer size chosen by default; a size set by the user is not raised to it.
constexpr std::uint64_t kSmallestBuffer = 34;
constexpr std::uint64_t kBufferWithoutRate = 10000;
constexpr std::int32_t kTagDevice = 1;
constexpr std::int32_t kTagAttribute = 43;
constexpr std::int32_t kTagValue = 83;
constexpr std::int32_t kTagRejected = 36;
constexpr std::int32_t kTagMissingAttribute = 122;
constexpr std::int32_t kTagAllowed = 197;

constexpr std::int32_t kChannelSetMissing6283 = -200944;
constexpr std::int32_t kChannelSetMissing8972 = -200943;
constexpr std::int32_t kThresholdNeedsImmediateDMA = -200945;
constexpr std::int32_t kAttributeNotForThisDeviceFamily = -201262;
constexpr std::int32_t kBufferSizeZeroWithHardwareTiming = -201025;
constexpr std::int32_t kProgrammedIOWithHardwareTiming = -201026;
constexpr std::int32_t kBufferedTransferWithoutTiming = -200218;
constexpr std::int32_t kAttributeNeedsBuffer = -200455;
constexpr std::int32_t kBufferSetting6284SystemBuffer = -200260;
constexpr std::int32_t kBufferSetting6284UserBuffer = -200215;
constexpr std::int32_t kUserBufferWithoutTiming = -200217;
constexpr std::int32_t kUserBufferWithProgrammedIO = -200847;
constexpr std::int32_t kUserBufferOnSinglePoint = -200690;
constexpr std::int32_t kInterruptsWithoutBuffer = -200845;
constexpr std::int32_t kImmediateDMANotSupported = -200734;
constexpr std::int32_t kProgrammedIOWithPretrigger = -200077;
constexpr std::int32_t kWaitForInterruptBuffered = -200691;
constexpr std::int32_t kSleepWithoutBuffer = -200924;

// This and the readers below walk the device description and answer null or 0 where a block is
// absent. A device without a capability block is therefore treated like one whose capability
// fields are all 0.
const nHolvar100::tAITransferCapabilities* capabilitiesOf(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->ai != nullptr ? device->ai->transferCapabilities : nullptr;
}
std::uint32_t capField4Of(const tDeviceDescription* d) noexcept {
  return capabilitiesOf(d) != nullptr ? capabilitiesOf(d)->capField4 : 0;
}
std::uint32_t capField5Of(const tDeviceDescription* d) noexcept {
  return capabilitiesOf(d) != nullptr ? capabilitiesOf(d)->capField5 : 0;
}
std::uint32_t capField6Of(const tDeviceDescription* d) noexcept {
  return capabilitiesOf(d) != nullptr ? capabilitiesOf(d)->capField6 : 0;
}
std::uint32_t capField8Of(const tDeviceDescription* d) noexcept {
  return capabilitiesOf(d) != nullptr ? capabilitiesOf(d)->capField8 : 0;
}
std::uint32_t bytesPerSampleOf(const tDeviceDescription* d) noexcept {
  const auto* format = nAIChannelRecord::sampleFormatOf(d);
  return format != nullptr ? format->bytesPerSample : 0;
}
std::uint32_t secondWidthOf(const tDeviceDescription* d) noexcept {
  const auto* format = nAIChannelRecord::sampleFormatOf(d);
  return format != nullptr ? format->secondWidth : 0;
}
// Zero makes selectDefaultTransferMode prefer interrupts to immediate DMA for a buffered
// acquisition.
std::uint32_t familyFlagAOf(const tDeviceDescription* d) noexcept {
  return d != nullptr && d->family != nullptr ? d->family->thirdWord : 0;
}
std::uint32_t familyFlagBOf(const tDeviceDescription* d) noexcept {
  return d != nullptr && d->family != nullptr ? d->family->familyFlagB : 0;
}
const std::uint32_t* familyTransferBlockOf(const tDeviceDescription* d) noexcept {
  return d != nullptr && d->family != nullptr ? d->family->transferBlock : nullptr;
}
// The table points the family's transfer block at the one word the DMA expert takes.
std::uint32_t familyTransferWordOf(const tDeviceDescription* d) noexcept {
  // A missing block and a word of 0 look alike in this result, so setDMADeviceWords tests the
  // block itself before it passes the word on.
  const std::uint32_t* block = familyTransferBlockOf(d);
  return block != nullptr ? *block : 0;
}
std::uint32_t endpointOf(const tDeviceDescription* d) noexcept {
  // Only the low seven bits are kept: 0x82 becomes 0x02.
  return d != nullptr && d->family != nullptr && d->family->endpoint != nullptr ? *d->family->endpoint & 0x7Fu : 0;
}
std::uint32_t onBoardTransferValueOf(const tDeviceDescription* d) noexcept {
  return d != nullptr && d->ai != nullptr && d->ai->onBoardBuffer != nullptr
             ? d->ai->onBoardBuffer->onBoardTransferValue
             : 0;
}
std::uint32_t extraSampleCountOf(const tDeviceDescription* d) noexcept {
  const auto* adc = nAIChannelRecord::adcOf(d);
  return adc != nullptr ? adc->extraSampleCount : 0;
}
const nHolvar100::tAITimingLimits* timingLimitsOf(const tDeviceDescription* d) noexcept {
  return d != nullptr && d->ai != nullptr ? d->ai->timingLimits : nullptr;
}

// "Its value becomes v": the current value only, so an expert's choice never
// counts as the user's at the next compile, and only when it differs.
template <class A, class V>
void becomes(A& attribute, const V& value, tStatus2& status) {
  // The comparison is made in the attribute's own type, so a plain 0u can be held against the
  // 64-bit buffer size.
  if (status.isFatal() || attribute.coerced() == static_cast<typename A::tValue>(value)) return;
  attribute.setCoercedValue(static_cast<typename A::tValue>(value), status);
}

// Unlike a plain coerced(), this read can report an error, so the status has to be tested before
// the value is relied on.
template <class A>
typename A::tValue current(A& attribute, tStatus2& status) {
  return attribute.getCoercedValue(status);
}

void raiseWith(tStatus2& status, std::int32_t code, std::uint32_t line, const nWenda100::tStatus2Description& d) {
  raiseStatus(status, code, kSource, line, &d);
}

void raiseAttributeItem(tStatus2& status, std::int32_t code, std::uint32_t line, std::int32_t tag,
                        nArbo200::tAttributeID attribute) {
  tGenericStatusDescription description;
  description.addPropertyIDItem(tag, attribute);
  raiseWith(status, code, line, description);
}

// The filler runs inside this call and before the error is raised, which is why the lambdas of the
// callers may capture their locals by reference.
template <class F>
void raiseConflict(tStatus2& status, std::int32_t code, std::uint32_t line, F&& fill) {
  tConflictingAttributesStatusDescription description;
  fill(description);
  raiseWith(status, code, line, description);
}

}  // namespace

// ---------------------------------------------------------------- compile's decision

std::uint32_t tAIDeviceExpert::bufferSizeState(tStatus2& status) {
  // Answers 0 for a size set to zero, 1 for an untouched default and 2 for a size set to something
  // else. A fatal status also gives 1, so the answer means something only while the status is
  // good.
  if (status.isFatal() || bufferSize.isAtDefault()) return 1;
  return current(bufferSize, status) != 0 ? 2 : 0;
}

// Picks the mode when the user set none; the first rule that fits wins. For example, a
// hardware-timed acquisition that is not single-point, with the buffer size untouched, no family
// transfer block and a non-zero family flag, ends at immediate DMA. The choice is still checked by
// the verify methods afterwards.
std::uint32_t tAIDeviceExpert::selectDefaultTransferMode(std::uint32_t hwTimed, std::uint32_t hwTimedSinglePoint,
                                                         tStatus2& status) {
  if (status.isFatal() || hwTimed == 0) return kAITransferProgrammedIO;
  // An earlier compile may have put 0 into an untouched buffer size through becomes. Only a zero
  // that the user set asks for programmed I/O, hence the first half of the test.
  if (bufferSize.hasLeftDefault() && current(bufferSize, status) == 0) return kAITransferProgrammedIO;
  if (hwTimedSinglePoint != 0)
    return capField6Of(_deviceRecord) != 0 ? kAITransferImmediateDMA : kAITransferProgrammedIO;
  if (familyTransferBlockOf(_deviceRecord) != nullptr) return kAITransferBulk;
  return familyFlagAOf(_deviceRecord) == 0 ? kAITransferInterrupts : kAITransferImmediateDMA;
}

// Takes the transfer values first, since the checks after it read them from v. The threshold and
// family refusals come before the branch on the buffer state, so an attribute the device family
// does not have is reported as such and not as a buffer conflict.
void tAIDeviceExpert::verifyBufferAndTransfer(tAICompileValues& v, tStatus2& status) {
  if (status.isFatal()) return;
  takeTransferValues(v, status);
  if (status.isFatal()) return;
  const tAIScanReferences& refs = v.references;
  const bool set10894 = refs.blockSize.explicitlySet != 0;
  const bool set12288 = refs.onBoardTransfer.explicitlySet != 0;

  verifyTransferThreshold(v, status);
  if (status.isFatal()) return;
  const std::uint32_t family = nAIChannelRecord::familyCodeOf(_deviceRecord);
  if (set10894 && family != 4)
    return raiseAttributeItem(status, kAttributeNotForThisDeviceFamily, 1190, kTagAttribute, kAttrBlockSize);
  if (set12288 && family != 4)
    return raiseAttributeItem(status, kAttributeNotForThisDeviceFamily, 1201, kTagAttribute, kAttrOnBoardTransfer);
  // Only these two families refuse hardware timing with a zero buffer or with programmed I/O. For
  // the others a zero buffer goes straight on to verifyWithoutBuffer.
  if (family == 4 || family == 9) {
    verifyTimingAgainstBuffer(v, status);
    if (status.isFatal()) return;
  }

  if (v.bufferState == 1) return verifyDefaultBuffer(v, status);
  if (v.bufferState == 2) return verifyUserBuffer(v, status);
  verifyWithoutBuffer(v, status);
}

// Copies the channels' common settings into v. Value6284 counts only when explicitly set and is 0
// otherwise, which lets configureTransfer put in its own default later; the other values are taken
// as they stand.
void tAIDeviceExpert::takeTransferValues(tAICompileValues& v, tStatus2& status) {
  const tAIScanReferences& refs = v.references;
  // The DMA path does not write this flag, and compile hands it to the timing expert in either
  // case, so it is cleared before a path is chosen.
  v.immediateDMAFlag = 0;
  v.value6284 = refs.bufferSetting.explicitlySet != 0 ? refs.bufferSetting.value : 0;
  v.value6283 = refs.transferCondition.value;
  v.value10894 = refs.blockSize.value;
  v.value12288 = refs.onBoardTransfer.value;
  v.value8972 = refs.sampleCount.value;
  // An explicit mode wins without a look at the device; whether it fits is left to the checks that
  // follow.
  v.transfer = refs.transferMode.explicitlySet != 0
                   ? refs.transferMode.value
                   : selectDefaultTransferMode(v.hwTimed, v.hwTimedSinglePoint, status);
}

// Applies only to devices with a non-zero capField9. Attributes 6283 and 8972 belong together and
// need immediate DMA: with 6283 at kRequest12577 and 8972 not set, the second test reports the
// missing 8972, whatever the transfer mode is.
void tAIDeviceExpert::verifyTransferThreshold(const tAICompileValues& v, tStatus2& status) {
  if (capabilitiesOf(_deviceRecord) == nullptr || capabilitiesOf(_deviceRecord)->capField9 == 0) return;
  // Only the first finding of these stays in the status.
  const tAIScanReferences& refs = v.references;
  const bool set6283 = refs.transferCondition.explicitlySet != 0;
  const bool set8972 = refs.sampleCount.explicitlySet != 0;
  if (!set6283 && set8972)
    raiseAttributeItem(status, kChannelSetMissing6283, 1165, kTagMissingAttribute, kAttrTransferCondition);
  if (!set8972 && v.value6283 == kRequest12577)
    raiseAttributeItem(status, kChannelSetMissing8972, 1171, kTagMissingAttribute, kAttrSampleCount);
  if (v.transfer != kAITransferImmediateDMA && (set8972 || v.value6283 == kRequest12577))
    raiseAttributeItem(status, kThresholdNeedsImmediateDMA, 1178, kTagAttribute, kAttrTransferMode);
}

// The three cases exclude one another by their order, and each names the two attributes that
// clash. Software timing with a zero buffer passes only with programmed I/O.
void tAIDeviceExpert::verifyTimingAgainstBuffer(const tAICompileValues& v, tStatus2& status) {
  const auto timingType = static_cast<std::int32_t>(v.timingType);
  const auto transferValue = static_cast<std::int32_t>(v.transfer);
  if (v.hwTimed == 0 && v.bufferState == 0 && v.transfer != kAITransferProgrammedIO) {
    return raiseConflict(status, kBufferedTransferWithoutTiming, 1240, [&](auto& d) {
      d.addAttributeEnum(kAttrTimingType, timingType);
      d.addAttributeEnum(kAttrTransferMode, transferValue);
    });
  }
  if (v.hwTimed != 0 && v.bufferState == 0) {
    return raiseConflict(status, kBufferSizeZeroWithHardwareTiming, 1221, [&](auto& d) {
      d.addAttributeEnum(kAttrTimingType, timingType);
      d.addAttributeU64(kAttrAIBufferSize, bufferSize.coerced());
    });
  }
  // This also catches a buffer size left at its default, so for families 4 and 9 the programmed
  // I/O case in verifyDefaultBuffer is not reached.
  if (v.hwTimed != 0 && v.transfer == kAITransferProgrammedIO) {
    return raiseConflict(status, kProgrammedIOWithHardwareTiming, 1230, [&](auto& d) {
      d.addAttributeEnum(kAttrTimingType, timingType);
      d.addAttributeEnum(kAttrTransferMode, transferValue);
    });
  }
}

// The buffer size left at its default: a buffer of the acquisition's size
// when timed by hardware and buffered, none otherwise.
void tAIDeviceExpert::verifyDefaultBuffer(tAICompileValues& v, tStatus2& status) {
  const tAIScanReferences& refs = v.references;
  // The open state 1 is settled in this method: software timing, programmed I/O and single-point
  // make it 0, and the rest goes to sizeDefaultBuffer, which makes it 2.
  if (v.hwTimed == 0) {
    v.bufferState = 0;
    if (v.transfer != kAITransferProgrammedIO) {
      return raiseConflict(status, kBufferedTransferWithoutTiming, 1297, [&](auto& d) {
        d.addAttributeEnum(kAttrTimingType, static_cast<std::int32_t>(v.timingType));
        d.addAttributeEnum(kAttrTransferMode, static_cast<std::int32_t>(v.transfer));
      });
    }
  } else if (v.transfer == kAITransferProgrammedIO || v.hwTimedSinglePoint != 0) {
    // Both attributes are checked before the size is written, so a refusal here leaves the buffer
    // size attribute as it was.
    if (refs.blockSize.explicitlySet != 0)
      return raiseAttributeItem(status, kAttributeNeedsBuffer, 1257, kTagAttribute, kAttrBlockSize);
    if (refs.onBoardTransfer.explicitlySet != 0)
      return raiseAttributeItem(status, kAttributeNeedsBuffer, 1264, kTagAttribute, kAttrOnBoardTransfer);
    v.bufferState = 0;
    becomes(bufferSize, 0u, status);
  } else {
    return sizeDefaultBuffer(v, status);
  }
  verifyWithoutBuffer(v, status);
}

// A finite acquisition gets its own length but at least 34: 10 samples give 34, and 1000 give
// 1000. A continuous one gets the larger of the rate's default and the samples per channel;
// without a rate, 2000 samples per channel give 10000.
void tAIDeviceExpert::sizeDefaultBuffer(tAICompileValues& v, tStatus2& status) {
  v.bufferState = 2;
  std::uint64_t size = 0;
  if (v.continuous != 0) {
    size = v.rate.isSet() ? nCaddo200::getDefaultContinuousBufferSize(v.rate.getValue(status)) : kBufferWithoutRate;
    size = std::max(size, v.samplesPerChannel);
  } else {
    size = v.samplesPerChannel;
  }
  becomes(bufferSize, std::max(size, kSmallestBuffer), status);
  if (status.isFatal()) return;
  // A non-zero 6284 needs the family flag. The user has set no size in this case, so the report
  // shows a dash in its place.
  if (v.value6284 != 0 && familyFlagBOf(_deviceRecord) == 0) {
    return raiseConflict(status, kBufferSetting6284SystemBuffer, 1281, [&](auto& d) {
      d.addAttributeU32(kAttrBufferSetting, v.value6284);
      d.addAttributeEnum(kAttrTransferMode, static_cast<std::int32_t>(v.transfer));
      d.addAttributeEnum(kAttrTimingType, static_cast<std::int32_t>(v.timingType));
      d.addAttributeString(kAttrAIBufferSize, u"-");
    });
  }
  configureTransfer(v, status);
}

// Reached only with a non-zero size set by the user. The first conflict found ends the check, so
// 1000 samples with software timing and programmed I/O are reported as a timing conflict, not as a
// transfer conflict.
void tAIDeviceExpert::verifyUserBuffer(tAICompileValues& v, tStatus2& status) {
  const std::uint64_t size = bufferSize.coerced();
  if (v.value6284 != 0 && familyFlagBOf(_deviceRecord) == 0) {
    return raiseConflict(status, kBufferSetting6284UserBuffer, 1310, [&](auto& d) {
      d.addAttributeU64(kAttrAIBufferSize, size);
      d.addAttributeU32(kAttrBufferSetting, v.value6284);
    });
  }
  if (v.hwTimed == 0) {
    return raiseConflict(status, kUserBufferWithoutTiming, 1317, [&](auto& d) {
      d.addAttributeU64(kAttrAIBufferSize, size);
      d.addAttributeEnum(kAttrTimingType, static_cast<std::int32_t>(v.timingType));
    });
  }
  if (v.transfer == kAITransferProgrammedIO) {
    return raiseConflict(status, kUserBufferWithProgrammedIO, 1324, [&](auto& d) {
      d.addAttributeU64(kAttrAIBufferSize, size);
      d.addAttributeEnum(kAttrTransferMode, static_cast<std::int32_t>(v.transfer));
    });
  }
  if (v.hwTimedSinglePoint != 0) {
    return raiseConflict(status, kUserBufferOnSinglePoint, 1331, [&](auto& d) {
      d.addAttributeU64(kAttrAIBufferSize, size);
      d.addAttributeEnum(kAttrAcquisitionType, kAcquisitionSinglePoint);
    });
  }
  configureTransfer(v, status);
}

// Serves both a zero size set by the user and a default that was settled to no buffer. It repeats
// the tests on 10894 and 12288 because the first of these paths has not passed them yet.
void tAIDeviceExpert::verifyWithoutBuffer(tAICompileValues& v, tStatus2& status) {
  const tAIScanReferences& refs = v.references;
  if (refs.blockSize.explicitlySet != 0)
    return raiseAttributeItem(status, kAttributeNeedsBuffer, 1344, kTagAttribute, kAttrBlockSize);
  if (refs.onBoardTransfer.explicitlySet != 0)
    return raiseAttributeItem(status, kAttributeNeedsBuffer, 1352, kTagAttribute, kAttrOnBoardTransfer);
  if (v.transfer == kAITransferInterrupts) {
    return raiseConflict(status, kInterruptsWithoutBuffer, 1361, [&](auto& d) {
      d.addAttributeEnum(kAttrTransferMode, static_cast<std::int32_t>(v.transfer));
      d.addAttributeU64(kAttrAIBufferSize, bufferSize.coerced());
    });
  }
  // The capability is tested here for a mode set by the user as well as for one chosen by default,
  // and the message names the device because no attribute value would cure it.
  if (v.transfer == kAITransferImmediateDMA && capField5Of(_deviceRecord) == 0) {
    tGenericStatusDescription description;
    description.addStringItem(kTagDevice, _deviceIdentifier.toU16String());
    return raiseWith(status, kImmediateDMANotSupported, 1372, description);
  }
  configureTransfer(v, status);
}

// The common end of the accepted paths; bufferState is 0 or 2 by now, never 1. The wait mode is
// checked first, so a refused one leaves the transfer's records untouched. The scan size comes
// next, since both transfers need it.
void tAIDeviceExpert::configureTransfer(tAICompileValues& v, tStatus2& status) {
  verifyWaitMode(v.bufferState, v.hwTimed, v.transfer, v.hwTimedSinglePoint, v.timingType, status);
  if (status.isFatal()) return;
  // Without a digitizer (a failed initialize) there are no channels to size or scale.
  if (_digitizer != nullptr) v.scanSize = _digitizer->sumSampleSizes(v.bufferState == 2 ? 1u : 0u, v.transfer, status);
  if (status.isFatal()) return;
  const tAIScanReferences& refs = v.references;
  if (v.bufferState == 2) {
    if (overwriteMode.isAtDefault()) {
      // A finite acquisition without pre-trigger samples keeps its oldest data. With 100
      // pre-trigger samples it overwrites, unless 6283 is kRequest12546, and a continuous one
      // overwrites too. A mode set by the user is not touched.
      const bool keepOldest = v.continuous == 0 && (v.preTriggerSamples == 0 || v.value6283 == kRequest12546);
      becomes(overwriteMode, keepOldest ? kAIDoNotOverwrite : kAIOverwrite, status);
    }
    // The DMA transfer passes a rate on only when one is set, so the maximum stands in from here.
    // The default buffer was sized earlier and so still saw the rate as unset.
    if (!v.rate.isSet()) v.rate.setValue(v.maxRate);
    // An explicit 0 stays 0; only an attribute that was not set gets this default.
    if (refs.bufferSetting.explicitlySet == 0 && familyFlagBOf(_deviceRecord) != 0) v.value6284 = 1;
    // Interrupt transfers into a buffer have no configuration here.
    if (v.transfer == kAITransferInterrupts)
      return raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, 1467), void();
    // Calling through an empty member pointer is undefined, so it is tested first. The immediate
    // branch below does the same with its own pointer.
    if (_dmaTransferCallback == nullptr)
      return raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__), void();
    (this->*_dmaTransferCallback)(v.scanEntries, v.scanSize, v.value6283, v.value10894, v.value12288, v.value8972,
                                  v.rate, v.continuous, v.reserved, v.preTriggerSamples, v.samplesPerChannel,
                                  v.referenceTriggerCode, v.transferPrimitiveID, v.value8980, status);
  } else {
    // The default for 6284 follows the mode: capField4 decides for programmed I/O and capField8
    // for immediate DMA. The 1 reaches selectImmediateRecords as value6284.
    if (refs.bufferSetting.explicitlySet == 0 &&
        ((capField4Of(_deviceRecord) != 0 && v.transfer == kAITransferProgrammedIO) ||
         (capField8Of(_deviceRecord) != 0 && v.transfer == kAITransferImmediateDMA)))
      v.value6284 = 1;
    // Programmed I/O cannot serve pre-trigger samples. The reference trigger type belongs to the
    // timing expert, so it is fetched from there just to name it in the error.
    if (v.transfer == kAITransferProgrammedIO && v.preTriggerSamples != 0) {
      nArbo200::iAttribute* found =
          _timingExpert != nullptr ? _timingExpert->getAttributePtr(kAttrReferenceTriggerType, status) : nullptr;
      auto* type = nTrell100::cast<nArbo200::tAttributeObservable<std::int32_t>>(found);
      // The status is looked at before the pointer, so an error from the lookup is kept and not
      // replaced by the wrong-class one.
      if (status.isFatal()) return;
      if (type == nullptr) return raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, 1540), void();
      tConflictingAttributesStatusDescription description;
      description.addAttributeEnum(kAttrReferenceTriggerType, type->getCoercedValue(status));
      description.addAttributeEnum(kAttrTransferMode, static_cast<std::int32_t>(v.transfer));
      return raiseWith(status, kProgrammedIOWithPretrigger, 1540, description);
    }
    if (_immediateTransferCallback == nullptr)
      return raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__), void();
    (this->*_immediateTransferCallback)(v.value6284, v.transfer == kAITransferImmediateDMA ? 1u : 0u, v.scanSize,
                                        v.timingType, v.hwTimed, v.hwTimedSinglePoint, v.rate, v.transferPrimitiveID,
                                        v.signalParameter, v.signalKind, v.immediateDMAFlag, status);
  }
  if (_digitizer == nullptr) return;
  // This has to follow the transfer, which takes several of these values by reference: a
  // pre-triggered DMA transfer of family 4 replaces value12288, and the digitizer must get the
  // final one.
  _digitizer->propagateTaskValues(v.transfer, v.value6284, v.value6283, v.value10894, v.value12288, v.value8972,
                                  status);
  if (status.isFatal()) return;
  // The offset stays 0 unless the converter is of the one kind, auto-zero is set to once and the
  // step exists. The existence test comes last in the condition and guards the read below it.
  double offset = 0.0;
  if (nAIChannelRecord::adcKindOf(_deviceRecord) == kADCKindWithOffset &&
      _digitizer->taskAutoZeroMode() == kAutoZeroOnce && _digitizer->autoZeroStep() != nullptr)
    offset = _digitizer->autoZeroStep()->offset();
  for (const tAIDigitizerChannelNode* node = _digitizer->firstChannel(); node != nullptr && status.isNotFatal();
       node = node->next()) {
    // Each channel gets fresh copies, so nothing computeScaling does to them can reach the next
    // channel or v. The loop ends at the first fatal status.
    std::uint32_t primitiveID = v.transferPrimitiveID;
    std::uint32_t position = 0;
    node->channel()->computeScaling(primitiveID, position, offset, status);
  }
}

// Fits the wait mode to the transfer. Buffered transfers refuse waiting for an interrupt,
// unbuffered ones refuse sleeping. An accepted mode is passed to the DMA expert only for a
// buffered immediate DMA or bulk transfer.
void tAIDeviceExpert::verifyWaitMode(std::uint32_t bufferState, std::uint32_t hwTimed, std::uint32_t transfer,
                                     std::uint32_t hwTimedSinglePoint, std::uint32_t timingType, tStatus2& status) {
  if (status.isFatal()) return;
  // Software timing is never buffered here. An open state 1 counts as buffered unless the
  // acquisition is single-point, the same split that verifyDefaultBuffer makes.
  const bool buffered = hwTimed != 0 && (bufferState == 2 || (bufferState == 1 && hwTimedSinglePoint == 0));
  const bool dmaTransfer = transfer == kAITransferImmediateDMA || transfer == kAITransferBulk;
  // The sleep time is taken as set, in whole milliseconds.
  const double milliseconds = sleepTime.getDesiredValue() * 1000.0;
  // The clamp has to come before the cast, since converting a double outside the 32-bit range is
  // undefined. A time of 0.0025 s gives 2 ms, a negative one gives 0, and 5000000 s stops at
  // 4294967295.
  const auto sleepMs = static_cast<std::uint32_t>(
      std::clamp(milliseconds, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
  // Passes any of the modes on, not just sleeping: 2 stands for yield, 3 for sleep and 4 for poll,
  // as the switch below shows. The sleep time goes along only with 3.
  auto sleepOnDMA = [&](std::uint32_t mode) {
    if (!dmaTransfer) return;
    if (_dmaInputExpert == nullptr) return raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__), void();
    _dmaInputExpert->setWaitMode(mode, status);
    if (mode == 3) _dmaInputExpert->setSleepTime(sleepMs, status);
  };
  // An untouched mode becomes sleep for a buffered transfer. For an unbuffered one it is left
  // alone, because configureImmediateTransfer makes its own choice through
  // selectImmediateWaitMode.
  if (waitMode.isAtDefault()) {
    if (!buffered) return;
    sleepOnDMA(3);
    becomes(waitMode, kAISleep, status);
    return;
  }
  const std::int32_t value = current(waitMode, status);
  if (status.isFatal()) return;
  if (!buffered) {
    // Sleep is the only value refused without a buffer. The report lists the three that remain and
    // the timing, transfer and buffer values that led to the refusal.
    if (value != kAISleep) return;
    tGenericStatusDescription description;
    description.addEnumItem(kTagRejected, kAttrAIWaitMode, value);
    description.addReportItem(kTagAllowed,
                              nWenda100::tEnumPropertyReportable(
                                  kAttrAIWaitMode, std::vector<std::int32_t>{kAIWaitForInterrupt, kAIPoll, kAIYield}),
                              description.ownStatus());
    description.addPropertyIDItem(kTagAttribute, kAttrTimingType);
    description.addEnumItem(kTagValue, kAttrTimingType, static_cast<std::int32_t>(timingType));
    description.addPropertyIDItem(kTagAttribute, kAttrTransferMode);
    description.addEnumItem(kTagValue, kAttrTransferMode, static_cast<std::int32_t>(transfer));
    description.addPropertyIDItem(kTagAttribute, kAttrAIBufferSize);
    description.addU64Item(kTagValue, bufferSize.coerced());
    return raiseWith(status, kSleepWithoutBuffer, 2846, description);
  }
  switch (value) {
    case kAIWaitForInterrupt: {
      tConflictingAttributesStatusDescription description;
      description.addAttributeEnum(kAttrAIWaitMode, value);
      description.addAttributeEnum(kAttrTimingType, static_cast<std::int32_t>(timingType));
      description.addAttributeEnum(kAttrTransferMode, static_cast<std::int32_t>(transfer));
      description.addAttributeU64(kAttrAIBufferSize, bufferSize.coerced());
      return raiseWith(status, kWaitForInterruptBuffered, 2776, description);
    }
    case kAIPoll:
      return sleepOnDMA(4);
    case kAIYield:
      return sleepOnDMA(2);
    case kAISleep:
      return sleepOnDMA(3);
    default:
      return;
  }
}

// ---------------------------------------------------------------- the two transfers

void tAIDeviceExpert::removeImmediateRecords(tStatus2& status) {
  // The DMA transfer calls this before it sets anything up. A user record left from an earlier
  // immediate transfer would otherwise still be registered, and the commit list would add its
  // operation.
  _immediateSettings.remove(status);
  _immediateDMASettings.remove(status);
  _immediateUserSettings.remove(status);
  _immediateDMAUserSettings.remove(status);
}

void tAIDeviceExpert::updateDeviceTerminal(const nPavo100::tEnvironmentID& environment, std::uint32_t rawDataWidth,
                                           std::uint32_t primitiveID, nCaddo200::iStreamFlavor* flavor,
                                           tStatus2& status) {
  // The qualified name reaches the free function; without it the call would find this member
  // again.
  nHoldex100::updateDeviceTerminal(_deviceTerminal, _terminalChanged, environment, rawDataWidth, primitiveID, flavor,
                                   status);
}

// Sets up an unbuffered transfer: drops what a DMA transfer left, picks the records, fills timing,
// wait mode and signal count, and commits last, because the commits must see the filled fields.
// The 6284 value, the DMA flag and the timing state must be final when it is called.
void tAIDeviceExpert::configureImmediateTransfer(std::uint32_t value6284, std::uint32_t isImmediateDMA,
                                                 std::uint32_t scanSize, std::uint32_t timingType,
                                                 std::uint32_t hwTimed, std::uint32_t hwTimedSinglePoint, f64k& rate,
                                                 std::uint32_t& transferPrimitiveID, std::uint32_t signalParameter,
                                                 std::uint32_t signalKind, std::uint32_t& immediateDMAFlag,
                                                 tStatus2& status) {
  if (status.isFatal()) return;
  if (_taskFacade == nullptr) return raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__), void();
  // Removing the record also takes the DMA operations out of the control lists, which go by its
  // registration. The DMA expert itself is released only if there was such a record.
  if (_dmaSettings.isRegistered() != 0) {
    _dmaSettings.remove(status);
    if (_dmaInputExpert != nullptr) _dmaInputExpert->release(status);
  }
  tImmediateManager* user = nullptr;
  tImmediateManager* device = selectImmediateRecords(value6284, isImmediateDMA, hwTimed, user, status);
  if (status.isFatal()) return;
  nHolvar100::tAIImmediateTransferSettings& d = device->getSettings();
  // Without a user record t is the device's record itself, so what is written through t then lands
  // in d. Code that fills both must not expect two separate objects.
  nHolvar100::tAIImmediateTransferSettings& t = user != nullptr ? user->getSettings() : d;

  fillImmediateTiming(d, t, timingType, hwTimed, rate, status);
  if (status.isFatal()) return;
  d.field6 = 0;
  d.field3 = 0;

  auto value8754 = static_cast<std::uint32_t>(current(waitMode, status));
  const bool userSet = waitMode.hasLeftDefault();
  const std::uint32_t mode = selectImmediateWaitMode(value8754, userSet, hwTimedSinglePoint != 0, status);
  if (status.isFatal()) return;
  // A mode chosen by the user is only read. Otherwise the value as it stands after the selection
  // becomes the attribute's current value, so a later read shows what is in use.
  if (!userSet) becomes(waitMode, static_cast<std::int32_t>(value8754), status);
  d.field7 = mode;

  const std::uint32_t reconfigure =
      signalImmediateTransfer(d, isImmediateDMA, signalParameter, signalKind, immediateDMAFlag);
  commitImmediateRecords(*device, user, isImmediateDMA, scanSize, reconfigure, transferPrimitiveID, status);
}

// The device's record for the transfer, and the user's beside it when 6284
// asks for one and the task may have it; the records not in use leave the store.
tAIDeviceExpert::tImmediateManager* tAIDeviceExpert::selectImmediateRecords(std::uint32_t value6284,
                                                                            std::uint32_t isImmediateDMA,
                                                                            std::uint32_t hwTimed,
                                                                            tImmediateManager*& user,
                                                                            tStatus2& status) {
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(_taskFacade);
  // A facade that is no settings manager counts as allowed, and so does task number 0; any other
  // task gets the device's record alone.
  const bool userAllowed = manager == nullptr || manager->getTaskNumber(status) == 0;
  if (status.isFatal()) return nullptr;

  // The user pointer is written only where a user record is chosen, so the caller has to pass it
  // in as null.
  tImmediateManager* device = nullptr;
  if (isImmediateDMA == 0) {
    device = &_immediateSettings;
    if (value6284 != 0 && userAllowed) {
      user = &_immediateUserSettings;
    } else {
      // A record that was used in an earlier compile may still be registered, and the commit list
      // would go on adding it.
      _immediateUserSettings.remove(status);
    }
    _immediateDMAUserSettings.remove(status);
    _immediateDMASettings.remove(status);
  } else {
    // Immediate DMA needs hardware timing. The refusal comes before any record is removed.
    if (hwTimed == 0) {
      raiseStatus(status, kImmediateDMANotSupported, kSource, 1651);
      return nullptr;
    }
    device = &_immediateDMASettings;
    // A user record no longer in use leaves the store, as on the other branch.
    if (userAllowed) {
      user = &_immediateDMAUserSettings;
    } else {
      _immediateDMAUserSettings.remove(status);
    }
    _immediateUserSettings.remove(status);
    _immediateSettings.remove(status);
  }
  return device;
}

void tAIDeviceExpert::fillImmediateTiming(nHolvar100::tAIImmediateTransferSettings& d,
                                          nHolvar100::tAIImmediateTransferSettings& t, std::uint32_t timingType,
                                          std::uint32_t hwTimed, f64k& rate, tStatus2& status) {
  const std::uint32_t sharedConverter = nAIChannelRecord::sharedConverterOf(_deviceRecord);
  // Software timing sets field2 to 1 in both records, hardware timing to 0. The sample counts that
  // follow go only into the device's record, and only when the converter is not shared.
  if (hwTimed == 0) {
    d.field2 = 1;
    t.field2 = 1;
    if (sharedConverter == 0) {
      const std::uint32_t extra = extraSampleCountOf(_deviceRecord);
      if (extra == 0) {
        const auto* limits = timingLimitsOf(_deviceRecord);
        const std::uint32_t minimum = limits != nullptr ? limits->minimumSamplesPerChannel : 1;
        // The fields hold one less than the count: a minimum of 2 is stored as 1. Without timing
        // limits the minimum is taken as 1 and stored as 0. A non-zero extra count uses fields 13
        // and 14 in place of these.
        d.field15 = minimum - 1;
        d.field16 = minimum - 1;
      } else {
        d.field13 = 0;
        d.field14 = extra;
      }
      d.field17 = 1;
    }
  } else {
    d.field2 = 0;
    // Set when a sample is narrower than the second width, for example 2 bytes against 4.
    if (sharedConverter == 0 && bytesPerSampleOf(_deviceRecord) < secondWidthOf(_deviceRecord)) d.field17 = 1;
    t.field2 = 0;
  }
  t.samplePeriod = immediateSamplePeriod(timingType, rate, status);
}

// The transfer count the task signals on; returns 1 when the record must be
// configured again because the count changed.
std::uint32_t tAIDeviceExpert::signalImmediateTransfer(nHolvar100::tAIImmediateTransferSettings& d,
                                                       std::uint32_t isImmediateDMA, std::uint32_t signalParameter,
                                                       std::uint32_t signalKind, std::uint32_t& immediateDMAFlag) {
  // With kind 2 and a parameter of 100 after a last count of 50, the record gets 100 and the
  // result is 1; the same call again gives 0, because the last count now matches.
  std::uint32_t reconfigure = 0;
  if (signalKind == 2) {
    d.field18 = signalParameter;
    d.field19 = 2;
    if (signalParameter != _lastTransferCount) {
      _lastTransferCount = signalParameter;
      reconfigure = 1;
    }
    immediateDMAFlag = isImmediateDMA;
  } else {
    immediateDMAFlag = 0;
  }
  // This value is written to the record whatever the kind is. After a kind 2 call the last count
  // already equals it, so the result of the block above stands.
  if (signalParameter == 0xFFFFFFFFu) {
    if (_lastTransferCount != 0xFFFFFFFFu) reconfigure = 1;
    _lastTransferCount = 0xFFFFFFFFu;
    d.field18 = 0xFFFFFFFFu;
  }
  return reconfigure;
}

// Commits the user's record first, then the device's, then the FIFO's, and last updates the
// terminal. With a user record, the terminal and the caller get its primitive ID and not the
// device's.
void tAIDeviceExpert::commitImmediateRecords(tImmediateManager& device, tImmediateManager* user,
                                             std::uint32_t isImmediateDMA, std::uint32_t scanSize,
                                             std::uint32_t reconfigure, std::uint32_t& transferPrimitiveID,
                                             tStatus2& status) {
  nHolvar100::tAIImmediateTransferSettings& d = device.getSettings();
  nPavo100::tEnvironmentID environment(2, 0);
  std::uint32_t primitive = device.getPrimitiveID();
  if (user != nullptr) {
    environment = nPavo100::tEnvironmentID(1, 0);
    // The process goes into the device's record, so it has to be set before that record's commit
    // further down.
    d.ownerProcessID = tProcessUtility::getCurrentProcessId();
    user->getSettings().field12 = scanSize;
    user->commit(0, status);
    primitive = user->getPrimitiveID();
  }
  d.field12 = scanSize;
  if (nAIChannelRecord::familyCodeOf(_deviceRecord) == 9)
    d.field20 = _networkSettingsBuilder.getManager().getPrimitiveID();
  // Only the device's record carries the reconfigure request; the user's and the FIFO's are
  // committed with 0.
  device.commit(reconfigure, status);

  nHolvar100::tAIDeviceFIFOSettings& fifo = _fifoSettings.getSettings();
  // The DMA transfer keeps its FIFO mode in field1 of this shared record, so an immediate transfer
  // sets it back to 0.
  fifo.field1 = 0;
  fifo.field2 = 0;
  _fifoSettings.commit(0, status);
  // The record is only filled here; compile commits it afterwards. Immediate DMA writes 2 and
  // other immediate transfers 0, while the DMA transfer writes 3.
  _subsystemSettings.getSettings().field1 = isImmediateDMA != 0 ? 2 : 0;
  updateDeviceTerminal(environment, scanSize, primitive, _inputStreamFlavor, status);
  // On an error the caller keeps the ID it had.
  if (status.isNotFatal()) transferPrimitiveID = primitive;
}

// Sets up a buffered transfer. The expert first gets all its inputs, then configure runs, and only
// then are sizes and words read back for the records. The references let the caller see the values
// that were replaced on the way.
void tAIDeviceExpert::configureDMATransfer(std::uint32_t scanEntries, std::uint32_t scanSize, std::uint32_t& value6283,
                                           std::uint32_t& value10894, std::uint32_t& value12288,
                                           std::uint32_t& value8972, f64k& rate, std::uint32_t continuous,
                                           std::uint32_t reserved, std::uint64_t preTriggerSamples,
                                           std::uint64_t samplesPerChannel, std::uint32_t referenceTriggerCode,
                                           std::uint32_t& transferPrimitiveID, std::uint64_t value8980,
                                           tStatus2& status) {
  if (status.isFatal()) return;
  if (_dmaInputExpert == nullptr) return raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__), void();
  nCovaDX100::iInputDMADataTransferExpert& dma = *_dmaInputExpert;
  nHolvar100::tAI_DMATransferSettings& record = _dmaSettings.getSettings();
  removeImmediateRecords(status);
  if (status.isFatal()) return;

  std::uint32_t referenceCode = referenceTriggerCode;
  // This request works without the host buffer, so the FIFO has to suffice; the check gets the
  // FIFO's size, the scan size and the sample counts for that. The reference trigger code passed
  // in is replaced as well.
  if (value6283 == kRequest12546) {
    if (!checkRequest12546(_deviceIdentifier.toU16String(), preTriggerSamples, scanSize, samplesPerChannel, scanEntries,
                           _fifoSizeBytes, status))
      return;
    dma.setUseHostBuffer(0, status);
    record.field6 = 1;
    referenceCode = kReferenceCodeFromFIFO;
  } else {
    dma.setUseHostBuffer(1, status);
    record.field6 = 0;
  }
  dma.setDeviceGUID(_deviceGUID, status);
  dma.setScanSize(scanSize, status);
  // Either of the two flags makes the transfer continuous for the expert.
  dma.setContinuous(continuous != 0 || reserved != 0 ? 1 : 0, status);
  if (rate.isSet()) dma.setSampleRate(rate.getValue(status), status);
  dma.setPreTriggerSamples(preTriggerSamples, status);
  dma.setSamplesPerChannel(samplesPerChannel, status);
  dma.setValueOf6283(value6283, status);
  dma.setValueOf10894(value10894, status);
  dma.setReferenceTrigger(referenceCode, status);

  // A refused value ends the setup before configure and before any DMA or FIFO record is
  // committed.
  if (!setDMABuffering(dma, record, value12288, preTriggerSamples, value8980, status)) return;
  setDMADeviceWords(dma, scanSize, status);
  dma.configure(status);
  // A default size was not given to the expert, so after configure its own choice is read back and
  // replaces the size that sizeDefaultBuffer put in. The attribute still counts as untouched at
  // the next compile.
  if (bufferSize.isAtDefault()) {
    const std::uint64_t size = dma.getBufferSize(status);
    becomes(bufferSize, size, status);
  }
  if (status.isFatal()) return;
  commitDMARecords(dma, record, value6283, value8972, continuous, transferPrimitiveID, status);
}

// The on-board transfer, the transfer block and the buffer size; false when
// a value is refused.
bool tAIDeviceExpert::setDMABuffering(nCovaDX100::iInputDMADataTransferExpert& dma,
                                      nHolvar100::tAI_DMATransferSettings& record, std::uint32_t& value12288,
                                      std::uint64_t preTriggerSamples, std::uint64_t value8980, tStatus2& status) {
  if (nAIChannelRecord::familyCodeOf(_deviceRecord) == 4) {
    // With pre-trigger samples the device's own on-board value replaces whatever was set for
    // 12288. The caller sees the change through the reference and passes it on to the digitizer.
    if (preTriggerSamples != 0) value12288 = onBoardTransferValueOf(_deviceRecord);
    dma.setValueOf12288(value12288, status);
    dma.setOnBoardTransferEnabled(preTriggerSamples != 0 ? 1 : 0, status);
    record.field1 = preTriggerSamples != 0 ? value12288 : 0;
  }
  if (value8980 == 0) {
    dma.setTransferBlockSize(0, status);
    dma.setTransferBlockEnabled(0, status);
  } else {
    // The block is checked against the buffer size while it is still 64 bits wide, before the cast
    // below narrows it.
    if (!checkTransferBlock(value8980, bufferSize.coerced(), status)) return false;
    dma.setTransferBlockSize(static_cast<std::uint32_t>(value8980), status);
    dma.setTransferBlockEnabled(1, status);
  }
  if (bufferSize.hasLeftDefault()) {
    const std::uint64_t size = bufferSize.coerced();
    // The expert takes 32 bits. A size of 4294967296 is refused here; the cast would turn it into
    // 0.
    if (size > std::numeric_limits<std::uint32_t>::max()) {
      raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
      return false;
    }
    dma.setBufferSize(static_cast<std::uint32_t>(size), status);
  }
  return true;
}

// Overwrite, the sample layout and what the device family's bus needs.
void tAIDeviceExpert::setDMADeviceWords(nCovaDX100::iInputDMADataTransferExpert& dma, std::uint32_t scanSize,
                                        tStatus2& status) {
  // Relies on configureTransfer having replaced a default overwrite mode already. Any value other
  // than kAIOverwrite counts as not overwriting.
  dma.setOverwrite(overwriteMode.coerced() == kAIOverwrite ? 1 : 0, status);
  dma.setTransferWord53(3, status);

  const std::uint32_t family = nAIChannelRecord::familyCodeOf(_deviceRecord);
  nCovaDR100::tDMAConfigParamBlock block;
  block.setU32Attribute(2, secondWidthOf(_deviceRecord));
  block.setU32Attribute(3, 4);
  block.setU32Attribute(0, scanSize);
  if (family == 4 || family == 9) {
    dma.setEndpoint(endpointOf(_deviceRecord), status);
    if (family == 4) dma.setTransferWord59(2, status);
    if (family == 9) {
      dma.setNetworkValue(_networkSettingsBuilder.getManager().getPrimitiveID(), status);
      dma.setTransferWord67(kDMATransferWord67, status);
    }
    dma.setBytesPerSample(bytesPerSampleOf(_deviceRecord), status);
    const std::uint32_t dmaMode = _deviceRecord->family->secondWord;
    // A word above 2 is not passed on, and the expert keeps the mode it has.
    if (dmaMode <= 2) dma.setDMAMode(dmaMode, status);
  }
  dma.setConfigParamBlock(block, status);
  if (family == 9) {
    dma.setTransferWord64(kDMATransferWord64, status);
    dma.setTransferWord70(1, status);
  }
  // The test is on the block and not on the word, so a word of 0 is still handed over.
  if (family == 4 && familyTransferBlockOf(_deviceRecord) != nullptr)
    dma.setFamilyTransferWord(familyTransferWordOf(_deviceRecord), status);
}

// The DMA record from what the configured expert reports, then the FIFO's;
// 6283 and 8972 come back as the FIFO takes them.
void tAIDeviceExpert::commitDMARecords(nCovaDX100::iInputDMADataTransferExpert& dma,
                                       nHolvar100::tAI_DMATransferSettings& record, std::uint32_t& value6283,
                                       std::uint32_t& value8972, std::uint32_t continuous,
                                       std::uint32_t& transferPrimitiveID, tStatus2& status) {
  const std::uint32_t bytesPerSample = bytesPerSampleOf(_deviceRecord);
  record.field2 = _fifoSettings.getPrimitiveID();
  // These two words are read from the expert, so the method must run after configure.
  record.field3 = dma.getTransferWord43(status);
  record.field4 = dma.getTransferWord42(status);
  record.field8 = bytesPerSample;
  // Only a finite transfer with samples narrower than the second width gets 1, and not under
  // kRequest12546: 2 bytes against 4 gives 1, 4 against 4 gives 0.
  record.field5 =
      continuous == 0 && bytesPerSample < secondWidthOf(_deviceRecord) && value6283 != kRequest12546 ? 1 : 0;
  _dmaSettings.commit(status);

  const std::uint32_t capField9 =
      capabilitiesOf(_deviceRecord) != nullptr ? capabilitiesOf(_deviceRecord)->capField9 : 0;
  const std::int32_t mode = selectFIFOTransferMode(value6283, capField9);
  const std::uint32_t words = fifoThresholdWords(value8972, bytesPerSample);
  nHolvar100::tAIDeviceFIFOSettings& fifo = _fifoSettings.getSettings();
  fifo.field1 = mode;
  fifo.field2 = 0;
  fifo.field4 = words;
  fifo.field5 = capField9;
  // As in the immediate path, this is only filled in here and takes effect with the commit that
  // compile does after the transfer decision.
  _subsystemSettings.getSettings().field1 = 3;
  _fifoSettings.commit(0, status);
  const std::uint32_t primitive = dma.getPrimitiveID(status);
  // The caller's ID changes only when everything up to here has succeeded, since the channels'
  // scaling is computed with it next.
  if (status.isNotFatal()) transferPrimitiveID = primitive;
}

}  // namespace nHoldex100
