/*
 * Stateless rules that turn configuration values into terminal settings, FIFO and wait-mode
 * numbers and pass/fail checks. Results come back as return values and through reference arguments
 * corrected in place, so a caller has to go on with the corrected value6283, value8972 or
 * value8754. Functions that take a status do nothing once it is fatal and return false or zero if
 * they return a value, so several can be called in a row before the status is examined.
 */
#include "experts/ai/aiTransferRules.h"

#include <limits>

#include "experts/ai/signedFixedPoint.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

void updateDeviceTerminal(nCaddo200::tTerminal& terminal, std::uint32_t& terminalChanged,
                          const nPavo100::tEnvironmentID& environment, std::uint32_t rawDataWidth,
                          std::uint32_t primitiveID, const nCaddo200::iStreamFlavor* flavor,
                          nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // The comparison counts only while the flag is 0. With the flag already at 1, equal values are
  // written again and the flag stays up.
  if (terminalChanged == 0 && terminal.environment() == environment && terminal.rawDataWidth() == rawDataWidth &&
      terminal.primitiveID() == primitiveID && terminal.flavor() == flavor)
    return;
  // Raised before the setters run, so the terminal counts as changed even if one of them fails.
  terminalChanged = 1;
  terminal.setEnvironment(environment, status);
  terminal.setRawDataWidth(rawDataWidth, status);
  terminal.setPrimitiveID(primitiveID, status);
  terminal.setStreamFlavor(flavor, status);
}

std::int32_t selectFIFOTransferMode(std::uint32_t& value6283, std::uint32_t capField9) noexcept {
  if (value6283 == kRequest12546) return 3;
  if (value6283 == kRequest12577) return 4;
  // These two requests depend on capField9. For example, 10237 with capField9 = 0 falls through,
  // is rewritten to 10241 and yields mode 0.
  if ((value6283 == kRequest10237 || value6283 == kRequest10238) && capField9 != 0) return 1;
  value6283 = kRequest10241;
  return 0;
}

std::uint32_t fifoThresholdWords(std::uint32_t& value8972, std::uint32_t bytesPerSample) noexcept {
  // A zero width would divide by zero below; such a record has no FIFO samples to count.
  if (bytesPerSample == 0) return 0;
  // The shift rounds down to whole words. A value of 99 with 2-byte samples gives 100 * 2 >> 2 =
  // 50 words, and value8972 becomes 200 / 2 = 100. A value of 0 with 2-byte samples gives 0 words
  // and stays 0.
  const std::uint32_t words = ((value8972 + 1u) * bytesPerSample) >> 2;
  value8972 = (words * 4u) / bytesPerSample;
  return words;
}

namespace {

namespace nReport = nHolvar100::nQVGarrow_1_0;

constexpr char kSource[] = "tAIDeviceExpert";
constexpr nReport::tAttributeID kAttrTransferRequest = 6283;
constexpr nReport::tAttributeID kAttrPretriggerMode = 5145;
constexpr nReport::tAttributeID kAttrSamplesPerChannel = 4880;
constexpr nReport::tAttributeID kAttrTransferBlock = 8980;
constexpr std::int32_t kPretriggerModeValue = 10230;
constexpr std::int32_t kTagScanEntries = 51;
constexpr std::int32_t kTagBufferSize = 84;
constexpr std::int32_t kTagTransferBlock = 166;
constexpr std::int32_t kTagSamplesThatFit = 263;

}  // namespace

bool checkRequest12546(const nTrell100::tGUID& device, std::uint64_t preTriggerSamples, std::uint32_t scanSize,
                       std::uint64_t samplesPerChannel, std::uint32_t scanEntries, std::uint32_t fifoSizeBytes,
                       nWenda100::tStatus2& status) {
  if (status.isFatal()) return false;
  // Tested before the FIFO size, so a configuration that breaks both rules reports the missing
  // pre-trigger samples.
  if (preTriggerSamples == 0) {
    nReport::tGenericStatusDescription description;
    description.addDeviceItem(device);
    description.addPropertyIDItem(nReport::kTagAttributeID, kAttrTransferRequest);
    description.addEnumItem(nReport::kTagRejectedValue, kAttrTransferRequest, static_cast<std::int32_t>(kRequest12546));
    description.addPropertyIDItem(nReport::kTagAttributeID, kAttrPretriggerMode);
    description.addEnumItem(nReport::kTagRejectedValue, kAttrPretriggerMode, kPretriggerModeValue);
    nHolvar100::raiseStatus(status, kRequestNeedsPretrigger, kSource, 2318, &description);
    return false;
  }
  // 64-bit: scan size times samples would wrap in 32 bits before the compare.
  if (std::uint64_t{scanSize} * samplesPerChannel > fifoSizeBytes) {
    nReport::tGenericStatusDescription description;
    description.addDeviceItem(device);
    description.addPropertyIDItem(nReport::kTagAttributeID, kAttrSamplesPerChannel);
    description.addU64Item(nReport::kTagRejectedValue, samplesPerChannel);
    description.addIntegerItem(kTagScanEntries, scanEntries);
    // scanSize cannot be 0 here, because the product above would then be 0 and never exceed the
    // FIFO. With 8-byte scans, 1000 samples and a 4096-byte FIFO, 8000 > 4096 and the reported
    // limit is 512.
    description.addIntegerItem(kTagSamplesThatFit, fifoSizeBytes / scanSize);
    description.addPropertyIDItem(nReport::kTagAttributeID, kAttrTransferRequest);
    description.addEnumItem(nReport::kTagRejectedValue, kAttrTransferRequest, static_cast<std::int32_t>(kRequest12546));
    nHolvar100::raiseStatus(status, kFiniteAcquisitionExceedsFIFO, kSource, 2364, &description);
    return false;
  }
  return true;
}

bool checkTransferBlock(std::uint64_t value8980, std::uint64_t bufferSize, nWenda100::tStatus2& status) {
  if (status.isFatal()) return false;
  // Must precede the modulo, which has no result for a divisor of 0.
  if (value8980 == 0) return true;
  if (bufferSize % value8980 != 0) {
    nReport::tGenericStatusDescription description;
    description.addPropertyIDItem(kTagTransferBlock, kAttrTransferBlock);
    description.addU64Item(nReport::kTagRejectedValue, value8980);
    description.addU64Item(kTagBufferSize, bufferSize);
    nHolvar100::raiseStatus(status, kBufferNotMultipleOfTransferBlock, kSource, 2498, &description);
    return false;
  }
  // Reached only by blocks that divide the buffer. A block of 2^32 in a buffer of 2^33 passes the
  // modulo and is rejected here.
  if (value8980 > std::numeric_limits<std::uint32_t>::max()) {
    nHolvar100::raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
    return false;
  }
  return true;
}

std::uint32_t selectImmediateWaitMode(std::uint32_t& value8754, bool userSet, bool hwTimedSinglePoint,
                                      nWenda100::tStatus2& status) {
  constexpr std::uint32_t kWait12523 = 12523;
  constexpr std::uint32_t kWait12524 = 12524;
  constexpr std::uint32_t kWait12525 = 12525;
  if (status.isFatal()) return 0;
  // A value set by the user is only translated, never rewritten, even when it is rejected.
  if (userSet) {
    if (value8754 == kWait12523) return 2;
    if (value8754 == kWait12524) return 1;
    if (value8754 == kWait12525) return 3;
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidSelector, kSource, 1921);
    return 0;
  }
  // The default is written back so that the attribute value and the returned mode describe the
  // same choice.
  value8754 = hwTimedSinglePoint ? kWait12523 : kWait12524;
  return hwTimedSinglePoint ? 2 : 1;
}

tSSTimeAbsolute immediateSamplePeriod(std::uint32_t timingType, const f64k& rate, nWenda100::tStatus2& status) {
  constexpr std::uint32_t kOnDemand = 10390;
  // On-demand timing returns before the rate is read, so an unset rate is no error there.
  if (status.isFatal() || timingType == kOnDemand) return toSigned64x64(0.0);
  const double value = rate.getValue(status);
  // A failed read must not reach the division; the period is then 0 and the error stays in status.
  if (status.isFatal()) return toSigned64x64(0.0);
  return toSigned64x64(1.0 / value);
}

}  // namespace nHoldex100
