/*
 * Follows the pointers of a device record and hands back a sub-record, a single word or a yes/no
 * answer, testing each link before it is followed. converterOf is the root for frontEndOf and
 * adcOf, on which many of the other readers build. A broken link reads as null, 0 or false, so a
 * word reader's 0 may mean a stored zero or no field. Nothing is copied or owned: returned
 * pointers lead into the record and last as long as it does.
 */
#pragma once
// What an AI channel expert reads of its device record: converter, front
// end, family, ADC kind and the flags its answers and verification turn on.
#include <cstdint>

#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100::nAIChannelRecord {

using nHolvar100::tDeviceDescription;

// Reads of fields the record does not carry yet answer "absent", one place each.
inline const nHolvar100::tAIConverterDescription* converterOf(const tDeviceDescription* device) noexcept {
  // The tests run left to right and stop at the first null, so device has to be checked before ai.
  return device != nullptr && device->ai != nullptr ? device->ai->converter : nullptr;
}
inline const nHolvar100::tAIFrontEndDescription* frontEndOf(const tDeviceDescription* device) noexcept {
  const auto* converter = converterOf(device);
  return converter != nullptr ? converter->frontEnd : nullptr;
}
inline const nHolvar100::tADCDescription* adcOf(const tDeviceDescription* device) noexcept {
  const auto* converter = converterOf(device);
  return converter != nullptr ? converter->adc : nullptr;
}
// 0 also stands for a record with no family, so it cannot serve as a code of its own.
inline std::uint32_t familyCodeOf(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->family != nullptr ? device->family->familyCode : 0;
}
// The word is held by pointer, hence the extra null test. computeScaling compares the result with
// 7 to decide whether it needs the K405 retriever.
inline std::uint32_t adcKindOf(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->ai != nullptr && device->ai->modeWord != nullptr ? *device->ai->modeWord : 0;
}
inline std::uint32_t resolutionOf(const tDeviceDescription* device) noexcept {
  const auto* adc = adcOf(device);
  return adc != nullptr ? adc->attribute9025Word : 0;
}
// Tests that a list is present, not that it has entries.
inline bool hasModeList(const tDeviceDescription* device) noexcept {
  const auto* adc = adcOf(device);
  return adc != nullptr && adc->timingModes != nullptr;
}
inline bool hasResistanceInput(const tDeviceDescription* device) noexcept {
  const auto* frontEnd = frontEndOf(device);
  return frontEnd != nullptr && frontEnd->resistance != nullptr;
}
// The calibration flag word is the AI calibration data block's first word.
inline bool hasCalibrationFlagWord(const tDeviceDescription* device) noexcept {
  // True even when the word is 0; together with calibrationFlagWordSet it tells a zero word from a
  // missing one.
  return device != nullptr && device->calibration != nullptr && device->calibration->capabilities != nullptr;
}
inline bool calibrationFlagWordSet(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->calibration != nullptr && device->calibration->capabilities != nullptr &&
         device->calibration->capabilities->flags != 0;
}
inline bool hasBridgeInput(const tDeviceDescription* device) noexcept {
  const auto* frontEnd = frontEndOf(device);
  return frontEnd != nullptr && frontEnd->bridgeInput != nullptr;
}
inline bool hasExcitation(const tDeviceDescription* device) noexcept {
  const auto* frontEnd = frontEndOf(device);
  return frontEnd != nullptr && frontEnd->excitation != nullptr;
}
inline bool hasColdJunctionList(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->calibration != nullptr && device->calibration->coldJunctionList != nullptr;
}
// The transfer capabilities' FIFO-threshold field (0 on every record).
inline std::uint32_t fifoThresholdField(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->ai != nullptr && device->ai->transferCapabilities != nullptr
             ? device->ai->transferCapabilities->capField9
             : 0;
}
inline const nHolvar100::tAISampleFormatBlock* sampleFormatOf(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->ai != nullptr ? device->ai->sampleFormat : nullptr;
}
// Returned whole, for the caller to mask. With no front end the result is 0, so bit 31 reads as
// clear and the scaling code treats auto-zero changes as a reason to rebuild.
inline std::uint32_t frontEndFlagsOf(const tDeviceDescription* device) noexcept {
  const auto* frontEnd = frontEndOf(device);
  return frontEnd != nullptr ? frontEnd->flagsWord : 0;
}
inline std::uint32_t sharedConverterOf(const tDeviceDescription* device) noexcept {
  const auto* frontEnd = frontEndOf(device);
  return frontEnd != nullptr ? frontEnd->sharedConverterFlag : 0;
}
// Nonzero makes computeScaling use an unsigned format even for a range that starts below zero,
// unless the channel is simulated.
inline std::uint32_t unsignedDataOf(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->ai != nullptr ? device->ai->unsignedDataWord : 0;
}
// 0 means that no figure is known, not that a conversion takes no time.
inline std::uint32_t fastestConversionTicksOf(const tDeviceDescription* device) noexcept {
  const auto* adc = adcOf(device);
  return adc != nullptr ? adc->fastestConversionTicks : 0;
}

}  // namespace nHoldex100::nAIChannelRecord
