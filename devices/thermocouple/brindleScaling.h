#pragma once
// The thermocouple channels' scaling: gain and offset from the device's
// information block in single precision, and the channel's chain of scale
// expressions (raw codes, optional pre-scale, linear scale) with its change flag.
#include <cstddef>
#include <cstdint>

#include "devices/thermocouple/brindleSharedDevice.h"
#include "devices/thermocouple/plexBrindleDevice.h"
#include "nCaddo200/inputExpression.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

// 2.34 / 2^20 and -1.17, as the device's firmware keeps them.
inline constexpr std::uint32_t kThermocoupleGainBits = 0x3615C28Fu;
inline constexpr std::uint32_t kThermocoupleOffsetBits = 0xBF95C28Fu;
inline constexpr double kColdJunctionGain = 0.0625;
// Big-endian single-precision fields of the information block.
inline constexpr std::size_t kGainCorrectionField = 64;
inline constexpr std::size_t kOffsetCorrectionField = 68;
inline constexpr std::size_t kColdJunctionOffsetField = 322;

struct tBrindleScaling {
  double gain = 0.0;
  double offset = 0.0;
};

// The thermocouple channel: (K1 * 0.0625) * f1 and (K2 * 0.0625) + f2, in
// single precision, widened. A correction that is not finite (an erased
// block reads NaN) would turn every sample into NaN: -50150, zeros.
tBrindleScaling thermocoupleScaling(std::uint32_t gainCorrectionBits, std::uint32_t offsetCorrectionBits,
                                    nWenda100::tStatus2& status);
// The cold-junction channel: 0.0625 per count less the block's offset c.
tBrindleScaling coldJunctionScaling(std::uint32_t coldJunctionOffsetBits, nWenda100::tStatus2& status);
// Either, from the device's block, read first when it is not cached.
tBrindleScaling deviceScaling(nHolvar100::tPlexBrindleDevice& device, bool thermocouple, nWenda100::tStatus2& status);

// A channel's chain of expressions. The host holds the output expression
// from one fetch to the next, so the chain keeps its address while set up
// again.
class tBrindleInputScaling {
 public:
  // Stream identifier and sample offset as the data specification has them;
  // a difference makes the chain dirty.
  bool isPlacedAt(std::uint32_t streamIdentifier, std::uint32_t sampleOffset) const noexcept;
  void markDirty() noexcept { _dirty = true; }
  bool isDirty() const noexcept { return _dirty; }

  // Forgets the output expression while the chain is being rebuilt.
  void beginSetUp() noexcept { _output = nullptr; }
  // The raw codes: 32-bit codes when the resolution is above 16 bits or a
  // sample is wider than 2 bytes, signed or not.
  void placeRawData(std::uint32_t streamIdentifier, std::uint32_t sampleOffset, std::uint32_t resolutionBits,
                    std::uint32_t bytesPerSample, bool signedData, nWenda100::tStatus2& status);
  // A pre-scale stage y = slope x between the raw codes and the scale.
  void setPreScale(double slope, nWenda100::tStatus2& status);
  // y = gain x + offset over the pre-scale, if any, or the raw codes; the
  // chain's output from now on.
  void setScale(const tBrindleScaling& scaling, nWenda100::tStatus2& status);

  // The host's fetch: changed is set (and the chain clean) when it was dirty.
  const nCaddo200::iInputExpression* fetch(std::uint32_t& changed, nWenda100::tStatus2& status) noexcept;

  const nCaddo200::tInputDataSpecification& rawData() const noexcept { return _rawData; }
  const nCaddo200::tInputLinearScaleExpression& scaleExpression() const noexcept { return _scale; }
  const nCaddo200::iInputExpression* output() const noexcept { return _output; }

 private:
  nCaddo200::tInputDataSpecification _rawData;
  nCaddo200::tInputLinearScaleExpression _preScale;
  nCaddo200::tInputLinearScaleExpression _scale;
  const nCaddo200::iInputExpression* _output = nullptr;
  bool _usePreScale = false;
  bool _dirty = true;
};

// What a channel's set-up of its input scaling takes from the channel.
struct tBrindleChannelScalingInputs {
  bool thermocouple = true;  // physical channel "ai0"
  bool simulated = false;
  double simulatedGain = 0.0;  // the gain compile kept, for a simulated "ai0"
  std::uint32_t resolutionBits = 20;
  std::uint32_t bytesPerSample = 4;
  bool signedData = false;
  bool preScale = false;  // with preScaleSlope between codes and scale
  double preScaleSlope = 0.0;
  bool attributesVerified = true;                // 6430 marked verified
  tBrindleSharedDevice* sharedDevice = nullptr;  // null: -89000 for a real device
};

// The channel's set-up: nothing but the offset's advance while the chain is
// clean and placed there; else the chain rebuilt at the offset with the
// device's scaling (a use of the shared device held only for it). Gives
// whether it was rebuilt; scaling gets {gain, offset} then.
bool setUpChannelScaling(tBrindleInputScaling& chain, const tBrindleChannelScalingInputs& inputs,
                         std::uint32_t streamIdentifier, std::uint32_t& sampleOffset, tBrindleScaling& scaling,
                         nWenda100::tStatus2& status);

}  // namespace nHoldex100
