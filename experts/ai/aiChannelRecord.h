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
inline std::uint32_t familyCodeOf(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->family != nullptr ? device->family->familyCode : 0;
}
inline std::uint32_t adcKindOf(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->ai != nullptr && device->ai->modeWord != nullptr ? *device->ai->modeWord : 0;
}
inline std::uint32_t resolutionOf(const tDeviceDescription* device) noexcept {
  const auto* adc = adcOf(device);
  return adc != nullptr ? adc->attribute9025Word : 0;
}
inline bool hasModeList(const tDeviceDescription* device) noexcept {
  const auto* adc = adcOf(device);
  return adc != nullptr && adc->timingModes != nullptr;
}
inline bool hasResistanceInput(const tDeviceDescription* device) noexcept {
  const auto* frontEnd = frontEndOf(device);
  return frontEnd != nullptr && frontEnd->resistance != nullptr;
}
inline bool calibrationFlagWordSet(const tDeviceDescription* device) noexcept {
  return device != nullptr && device->calibration != nullptr && device->calibration->capabilities != nullptr &&
         device->calibration->capabilities->flags != 0;
}
// Not in the record yet: bridge and excitation inputs, the cold-junction
// list, the FIFO-threshold field, the sample-format block, the shared
// converter and the alternate resolution.
inline bool hasBridgeInput(const tDeviceDescription*) noexcept { return false; }
inline bool hasExcitation(const tDeviceDescription*) noexcept { return false; }
inline bool hasColdJunctionList(const tDeviceDescription*) noexcept { return false; }
inline std::uint32_t fifoThresholdField(const tDeviceDescription*) noexcept { return 0; }
inline std::uint32_t bytesPerSampleOf(const tDeviceDescription* device) noexcept {
  return resolutionOf(device) > 16 ? 4 : 2;
}
inline std::uint32_t leftJustifiedOf(const tDeviceDescription*) noexcept { return 0; }
inline std::uint32_t sharedConverterOf(const tDeviceDescription*) noexcept { return 0; }
inline std::uint32_t frontEndFlagsOf(const tDeviceDescription*) noexcept { return 0; }
inline std::uint32_t oneResolutionFlagOf(const tDeviceDescription*) noexcept { return 1; }
// The converter's fastest conversion: until the record states it, the
// fastest timing mode's ticks.
inline std::uint32_t fastestConversionTicksOf(const tDeviceDescription* device) noexcept {
  const auto* adc = adcOf(device);
  if (adc == nullptr || adc->timingModes == nullptr) return 0;
  nWenda100::tStatus2 local;
  const auto* fastest = nHolvar100::selectLowestRankedEntry(*adc, local);
  return fastest != nullptr ? fastest->value : 0;
}

}  // namespace nHoldex100::nAIChannelRecord
