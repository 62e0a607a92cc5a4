/*
 * Turns the device's correction values into a gain and offset, and builds the expressions that
 * apply them to raw codes. setUpChannelScaling drives the work: it decides whether a rebuild is
 * needed, places the raw data, adds the optional pre-scale, obtains the scaling and connects the
 * final stage. That order matters, since each stage takes the one before as its input. The host
 * later collects the output through fetch, which also clears the change mark.
 */
#include "devices/thermocouple/brindleScaling.h"

#include <bit>
#include <cmath>

#include "nFluv100/scaler.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

namespace {
constexpr char kSource[] = "tBrindleAIChannelExpert";

// Reinterprets the bits and does no numeric conversion: 0xBF95C28F gives about -1.17.
float singleOf(std::uint32_t bits) noexcept { return std::bit_cast<float>(bits); }

bool refuseNonFinite(std::initializer_list<float> values, nWenda100::tStatus2& status) {
  for (float v : values) {
    if (!std::isfinite(v)) {
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
      return true;
    }
  }
  return false;
}
}  // namespace

tBrindleScaling thermocoupleScaling(std::uint32_t gainCorrectionBits, std::uint32_t offsetCorrectionBits,
                                    nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  const float f1 = singleOf(gainCorrectionBits);
  const float f2 = singleOf(offsetCorrectionBits);
  if (refuseNonFinite({f1, f2}, status)) return {};
  // Single precision throughout: double arithmetic gives other codes' values.
  const float gain = (singleOf(kThermocoupleGainBits) * 0.0625f) * f1;
  // With f1 = 1 and f2 = 0 the offset is about -0.073125, and the mid-scale code 524288 times the
  // gain is the same amount positive, so that code scales to 0.
  const float offset = (singleOf(kThermocoupleOffsetBits) * 0.0625f) + f2;
  if (refuseNonFinite({gain, offset}, status)) return {};
  return {static_cast<double>(gain), static_cast<double>(offset)};
}

tBrindleScaling coldJunctionScaling(std::uint32_t coldJunctionOffsetBits, nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  const float c = singleOf(coldJunctionOffsetBits);
  if (refuseNonFinite({c}, status)) return {};
  // With c = 0.5, code 400 gives 400 * 0.0625 - 0.5 = 24.5. Subtracting from zero also keeps a
  // zero c from becoming negative zero.
  return {kColdJunctionGain, static_cast<double>(0.0f - c)};
}

tBrindleScaling deviceScaling(nHolvar100::tPlexBrindleDevice& device, bool thermocouple, nWenda100::tStatus2& status) {
  std::uint32_t coldJunctionBits = 0;
  // Must come before the infoBlockWord calls, which take their fields from the block this reads.
  device.readInfoBlock(coldJunctionBits, status);
  if (status.isFatal()) return {};
  if (thermocouple)
    return thermocoupleScaling(device.infoBlockWord(kGainCorrectionField), device.infoBlockWord(kOffsetCorrectionField),
                               status);
  return coldJunctionScaling(coldJunctionBits, status);
}

bool tBrindleInputScaling::isPlacedAt(std::uint32_t streamIdentifier, std::uint32_t sampleOffset) const noexcept {
  return _rawData.getPrimitiveID() == streamIdentifier && _rawData.getDataPosition() == sampleOffset;
}

void tBrindleInputScaling::placeRawData(std::uint32_t streamIdentifier, std::uint32_t sampleOffset,
                                        std::uint32_t resolutionBits, std::uint32_t bytesPerSample, bool signedData,
                                        nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _rawData.setPrimitiveID(streamIdentifier, status);
  _rawData.setDataPosition(sampleOffset, status);
  // 20 bits in 4 bytes, unsigned, gives U32; 16 bits in 2 bytes, signed, gives I16. Either a high
  // resolution or a wide sample is enough for a 32-bit format.
  const bool wide = resolutionBits > 16 || bytesPerSample > 2;
  const std::uint32_t format = wide ? (signedData ? nFluv100::kFormatI32 : nFluv100::kFormatU32)
                                    : (signedData ? nFluv100::kFormatI16 : nFluv100::kFormatU16);
  _rawData.setFormatCode(format, status);
  // Clears the choice of an earlier set-up, so setPreScale has to be called after this and before
  // setScale.
  _usePreScale = false;
}

void tBrindleInputScaling::setPreScale(double slope, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _preScale.setScalingValues(slope, 0.0, status);
  _preScale.setInputPtr(&_rawData, status);
  // The stage counts only if both calls above succeeded.
  _usePreScale = status.isNotFatal();
}

void tBrindleInputScaling::setScale(const tBrindleScaling& scaling, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _scale.setScalingValues(scaling.gain, scaling.offset, status);
  // The cast gives both branches of the conditional a common pointer type.
  _scale.setInputPtr(_usePreScale ? static_cast<const nCaddo200::iInputExpression*>(&_preScale) : &_rawData, status);
  if (status.isNotFatal()) _output = &_scale;
}

const nCaddo200::iInputExpression* tBrindleInputScaling::fetch(std::uint32_t& changed,
                                                               nWenda100::tStatus2& status) noexcept {
  // changed is written only when the chain is dirty, so the caller must set it to 0 beforehand. A
  // fatal status leaves the mark for a later fetch.
  if (status.isNotFatal() && _dirty) {
    changed = 1;
    _dirty = false;
  }
  return _output;
}

bool setUpChannelScaling(tBrindleInputScaling& chain, const tBrindleChannelScalingInputs& inputs,
                         std::uint32_t streamIdentifier, std::uint32_t& sampleOffset, tBrindleScaling& scaling,
                         nWenda100::tStatus2& status) {
  if (status.isFatal()) return false;
  // A chain stays dirty until it is fetched, so a second set-up before that rebuilds it even at
  // the same place.
  if (!chain.isPlacedAt(streamIdentifier, sampleOffset) || !inputs.attributesVerified) chain.markDirty();
  if (!chain.isDirty()) {
    // The offset moves on even without a rebuild, because the next channel's sample follows: with
    // 4-byte samples, 0 becomes 4.
    sampleOffset += inputs.bytesPerSample;
    return false;
  }
  // From here until setScale succeeds there is no output, so a failure part way does not leave the
  // old one in place.
  chain.beginSetUp();
  chain.placeRawData(streamIdentifier, sampleOffset, inputs.resolutionBits, inputs.bytesPerSample, inputs.signedData,
                     status);
  if (inputs.preScale) chain.setPreScale(inputs.preScaleSlope, status);
  tBrindleScaling computed;
  if (inputs.simulated) {
    // A simulated channel needs no device: ai0 uses the gain supplied by the caller, the other
    // channel the fixed 0.0625, both with offset 0.
    computed =
        inputs.thermocouple ? tBrindleScaling{inputs.simulatedGain, 0.0} : tBrindleScaling{kColdJunctionGain, 0.0};
  } else if (inputs.sharedDevice == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
  } else if (status.isNotFatal()) {
    const tSharedDeviceUse use(*inputs.sharedDevice, status);
    // Without this error a missing device would leave gain and offset at 0, and every code would
    // scale to 0.
    if (use.device() == nullptr && status.isNotFatal())
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    if (use.device() != nullptr) computed = deviceScaling(*use.device(), inputs.thermocouple, status);
  }
  chain.setScale(computed, status);
  // On failure sampleOffset and scaling keep the caller's values.
  if (status.isFatal()) return false;
  sampleOffset += inputs.bytesPerSample;
  scaling = computed;
  return true;
}

}  // namespace nHoldex100
