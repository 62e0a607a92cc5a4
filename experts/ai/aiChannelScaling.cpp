/*
 * Turns raw codes into scaled values and back, and builds the expression chain that does the same
 * for the host. The free functions hold the arithmetic and work on plain values; the
 * tAIChannelExpert methods collect gain, offset, limits and coefficients from the sub-experts and
 * the retriever and pass them in. In computeScaling the order is fixed: calibration first, then
 * quarter-bridge completion, auto-zero and excitation, each taking the stage before it as input.
 * Errors travel in status, and most steps do nothing once it has failed.
 */
#include "experts/ai/aiChannelScaling.h"

#include "experts/ai/aiBridgeSubExpert.h"
#include "experts/ai/aiChannelExpert.h"
#include "experts/ai/aiChannelRecord.h"

#include <algorithm>

#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {
constexpr char kSource[] = "tAIChannelExpert";
constexpr std::uint32_t kLineOutsideLimits = 556;

// Both ends are inclusive, and an unset low end is open. A failed status also answers false, but
// coerceToRangeEnd then returns at once, so the value is left as computed.
bool withinLimits(double y, const tRange& limits, const nWenda100::tStatus2& status) noexcept {
  // An unset high end is never accepted: coercion then reports it.
  return status.getCode() >= 0 && (!limits.low.isSet() || y >= limits.low.value) && limits.high.isSet() &&
         limits.high.value >= y;
}
}  // namespace

// Gives 0 to 3 for the four known configurations, for example 2 for 10083, and 5 for an unknown
// one or a status that has already failed. 4 is not returned, so a caller must not take the
// results as a gapless range.
std::uint32_t terminalConfigurationIndex(std::int32_t terminalConfiguration, nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return 5;
  switch (terminalConfiguration) {
    case 10106:
      return 0;
    case 12529:
      return 1;
    case 10083:
      return 2;
    case 10078:
      return 3;
    default:
      nHolvar100::storeStatus(status, nHolvar100::kUnhandledEnumValue);
      return 5;
  }
}

// Answers 4 on a failed status. The status is const here, so this function cannot report an
// unknown configuration itself.
std::uint32_t bridgeConfigurationIndex(std::int32_t bridgeConfiguration, const nWenda100::tStatus2& status) noexcept {
  return status.getCode() < 0 ? 4 : bridgeCodeOf(bridgeConfiguration);
}

// Computes what a left-justified code must be divided by to drop its empty low bits. Two bytes at
// a resolution of 12 leave 16 - 12 = 4 spare bits, so the divisor is 2 to the 4th, or 16.
f64k rawCodeDivisor(std::uint32_t leftJustified, std::uint32_t bytesPerSample, std::uint32_t resolution) noexcept {
  f64k divisor(1.0);
  // Marks the divisor as unset although it holds 1.0, so right-justified codes skip the division
  // altogether.
  divisor.valid = 0;
  if (leftJustified == 0) return divisor;
  const std::uint64_t bits = 8ull * bytesPerSample;
  // A word no wider than the converter has no spare bits (and no shift).
  const std::uint64_t spare = bits > resolution ? bits - resolution : 0;
  // Shifting a 64-bit value by 64 or more is undefined, so such widths leave the divisor unset.
  // With 0 spare bits the divisor is set, to 1.
  if (spare < 64) divisor.setValue(static_cast<double>(std::uint64_t{1} << spare));
  return divisor;
}

// Replaces one calibration line by two segments that meet at code 32768: a flat lower one at the
// old constant term, and a steeper upper one left in coefficients. For a two-term line the upper
// segment meets the old line again at the code equal to mask. Terms beyond the second are not
// changed.
void splitAtMidscale(nArbo200::tVector<double>& coefficients, std::uint32_t alternateResolution, double lowerSegment[2],
                     nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return;
  // At 0, lowMask would be 0 and the division below would fail; above 15 the shift count would be
  // negative.
  if (alternateResolution < 1 || alternateResolution > 15) {
    nHolvar100::storeStatus(status, nHolvar100::kInvalidArgument);
    return;
  }
  // Missing terms count as zero, so an empty vector becomes 0, 0 and both indexes used below
  // exist.
  while (coefficients.size() < 2) {
    if (!coefficients.push_back(0.0)) {
      nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
      return;
    }
  }
  // For an alternate resolution of 12 the shift is 3, giving mask 0xFFF8 (65528) and lowMask
  // 0x7FF8 (32760), a slope factor just above 2.
  const auto mask = static_cast<std::uint16_t>(0xFFFFu << (15 - alternateResolution));
  const std::uint16_t lowMask = mask & 0x7FFFu;
  // Must be saved before the constant term is overwritten below.
  lowerSegment[0] = coefficients[0];
  lowerSegment[1] = 0.0;
  // The slope has to change before the constant term, which is worked out from the new slope. With
  // terms 0 and 0.001 and an alternate resolution of 1, the factor is 49152 / 16384 = 3, so the
  // slope is 0.003 and the constant -98.304; at code 32768 the result is 0, the old constant.
  coefficients[1] = coefficients[1] * mask / lowMask;
  coefficients[0] = coefficients[0] - coefficients[1] * 32768.0;
}

// Expects a value already found outside the limits. Whatever is not below the low end goes to the
// high end, so with limits 0 and 5 a value of -1 becomes 0 and 7 becomes 5, but 3 would also
// become 5.
void coerceToRangeEnd(const tRange& limits, std::uint32_t coerce, double& value, nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return;
  // With coercion off the value stays as it is and the status carries the error.
  if (coerce == 0) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, kLineOutsideLimits);
    return;
  }
  const double low = limits.low.getValue(status);
  value = low > value ? low : limits.high.getValue(status);
}

// The divisor comes first because the gain applies to the right-justified code. With divisor 16,
// gain 0.005 and offset -5, code 32000 becomes 2000 and then 5.
double scaleThroughLimits(double x, const f64k& rawDivisor, double gain, double offset, const tRange& limits,
                          std::uint32_t coerce, nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return x;
  if (rawDivisor.isSet()) x /= rawDivisor.value;
  double y = gain * x + offset;
  if (!withinLimits(y, limits, status)) coerceToRangeEnd(limits, coerce, y, status);
  return y;
}

double unscaleThroughLimits(double y, const f64k& rawDivisor, double gain, double offset, const tRange& limits,
                            std::uint32_t coerce, nWenda100::tStatus2& status) noexcept {
  if (status.getCode() < 0) return y;
  if (!withinLimits(y, limits, status)) coerceToRangeEnd(limits, coerce, y, status);
  double x = (y - offset) / gain;
  if (rawDivisor.isSet()) x *= rawDivisor.value;
  return x;
}

}  // namespace nHoldex100

// ------------------------------------------------------ the channel's range

namespace nHoldex100 {

namespace {
// The bridge configuration (135) belongs to the bridge sub-expert; a channel
// without one reads as "anything else".
std::uint32_t bridgeIndexOf(tPlexAttributeMap& map, nWenda100::tStatus2& status) {
  auto* bridge =
      nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(map.getAttributePtr(kAttrAIBridgeConfiguration, status));
  if (bridge == nullptr) return bridgeConfigurationIndex(0, status);
  return bridgeConfigurationIndex(bridge->getCoercedValue(status), status);
}

// A missing attribute does not count as unverified, so a channel without it is not marked for a
// rebuild on its account.
bool isUnverified(nArbo200::iAttribute* attribute) noexcept { return attribute != nullptr && !attribute->isVerified(); }
}  // namespace

void tAIChannelExpert::computeInputRange(const nHolvar100::tPhysicalInterval** selectedRange, double* gain,
                                         double* offset, nArbo200::iChannelExpertScaler** childScaler, tRange* limits,
                                         nWenda100::tStatus2& status) {
  // An earlier fatal error is kept rather than replaced by kNullPointer; the method returns in
  // both cases.
  if (_device == nullptr && !status.isFatal()) nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
  if (_device == nullptr) return;
  const std::uint32_t category = _terminal.getChannelCategory(status);
  const nHolvar100::tPhysicalChannelEntry* entry =
      _terminal.getPhysicalChannelEntry(_terminal.physicalChannelName(), status);
  // Has to come before the interval's calculation, which relies on the excitation's results.
  if (_excitation.needsVerification()) verifyExcitation(status);
  // Asked before the range is computed, so the answer reflects the state in which this call found
  // the interval.
  if (!_interval.isVerified(status)) _scalingDirty = 1;
  // Stays zeroed when the terminal knows no entry for the channel, so the interval still gets a
  // defined one.
  nHolvar100::tPhysicalChannelEntry copy{};
  if (entry != nullptr) copy = *entry;
  const std::uint32_t terminalIndex =
      terminalConfigurationIndex(_terminal.terminalConfigurationAttribute().getCoercedValue(status), status);
  const std::uint32_t bridgeIndex = bridgeIndexOf(_map, status);
  double resolution = 0.0;
  std::uint64_t rawOffset = 0;
  _interval.computeInputRange(selectedRange, &resolution, &rawOffset, category, this, bridgeIndex, copy,
                              _terminal.getMeasurementTypeIndex(status), terminalIndex, _resolution, limits, status);
  // On failure the caller's gain and offset are left untouched; scaleValue and unscaleValue start
  // them at 0.0 for that reason.
  if (!status.isFatal()) {
    if (gain != nullptr) *gain = resolution;
    if (offset != nullptr) *offset = static_cast<double>(rawOffset);
  }
  const bool autoZeroRescales = (nAIChannelRecord::frontEndFlagsOf(_device) & 0x80000000u) == 0;
  // A fatal status counts as a change, so a failed range calculation cannot leave an old chain
  // looking current. It also ends the test before the map is searched.
  if (status.isFatal() || isUnverified(&_filter.enableAttribute()) || isUnverified(&_filter.cutoffAttribute()) ||
      (autoZeroRescales && (status.isFatal() || isUnverified(_map.getAttributePtr(5984, status)))) ||
      isUnverified(&_doubleSetting))
    _scalingDirty = 1;
  // The child scaler is attached on request; plain scaling passes null and skips this.
  if (childScaler != nullptr) {
    attachChildScaler(status);
    *childScaler = getChildScaler();
  }
}

double tAIChannelExpert::scaleValue(double value, std::uint32_t, std::uint32_t coerce, std::uint32_t*,
                                    nWenda100::tStatus2& status) {
  if (status.isFatal()) return value;
  double gain = 0.0;
  double offset = 0.0;
  tRange limits;
  // The range is worked out afresh for each value, so scaling even one value can verify the
  // excitation or raise _scalingDirty.
  computeInputRange(nullptr, &gain, &offset, nullptr, &limits, status);
  const double y = scaleThroughLimits(value, _rawCodeDivisor, gain, offset, limits, coerce, status);
  // The free functions do not know the channel, so its name is added to the error here.
  if (status.isFatal()) addChannelNameToStatus(status);
  return y;
}

double tAIChannelExpert::unscaleValue(double value, std::uint32_t, std::uint32_t coerce, std::uint32_t*,
                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return value;
  double gain = 0.0;
  double offset = 0.0;
  tRange limits;
  computeInputRange(nullptr, &gain, &offset, nullptr, &limits, status);
  const double x = unscaleThroughLimits(value, _rawCodeDivisor, gain, offset, limits, coerce, status);
  if (status.isFatal()) addChannelNameToStatus(status);
  return x;
}

void tAIChannelExpert::coerceToRangeEnd(const tRange& limits, std::uint32_t coerce, double& value,
                                        nWenda100::tStatus2& status) {
  // The namespace qualifier is needed: without it the name would find this member first, and the
  // call would recurse without end.
  nHoldex100::coerceToRangeEnd(limits, coerce, value, status);
}

}  // namespace nHoldex100

// ------------------------------------------------------ the channel's chain

namespace nHoldex100 {

namespace {
constexpr char kChannelSource[] = "tAIChannelExpert";
constexpr std::uint32_t kLineNoK405Retriever = 1461;
constexpr std::int32_t kAutoZeroOnce = 10244;
constexpr std::int32_t kQuarterBridge = 10270;
constexpr std::uint32_t kC8051Products[] = {0x72CC, 0x72F3};
constexpr std::uint32_t kLastC8051SplitMux = 7;
constexpr std::uint32_t kAutoZeroNeedsNoRescale = 0x80000000u;

// The auto-zero sub-expert's mode (5984), when it is registered.
nArbo200::tAttribute<std::int32_t>* autoZeroModeOf(tPlexAttributeMap& map, nWenda100::tStatus2& status) {
  return nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(map.getAttributePtr(5984, status));
}
}  // namespace

// Fetches the calibration terms and hands them to _polynomial, or, for a split channel, to
// _piecewise as two segments.
void tAIChannelExpert::setCalibrationPolynomial(std::uint32_t positiveMux, nWenda100::tStatus2& status) {
  if (_retriever == nullptr || status.isFatal()) return;
  _coefficients.clear();
  _retriever->getScalingCoefficients(_coefficients, this, status);
  const nHolvar100::tADCDescription* adc = nAIChannelRecord::adcOf(_device);
  // A split needs a real device, an ADC whose oneResolutionFlag is 0 and terminal configuration
  // 10083.
  bool split = _simulated == 0 && adc != nullptr && adc->oneResolutionFlag == 0 &&
               _terminal.terminalConfigurationAttribute().getCoercedValue(status) == 10083;
  // On these two products inputs above mux 7 keep a single polynomial: mux 7 may still be split,
  // mux 8 may not. _device is read without a test because computeScaling has already checked it.
  for (std::uint32_t product : kC8051Products)
    if (_device->productNumber == product && positiveMux > kLastC8051SplitMux) split = false;
  if (status.isFatal()) return;
  if (!split) {
    _polynomial.setScalingValues(_coefficients.data(), _coefficients.size(), status);
    return;
  }
  double lower[2] = {};
  // adc cannot be null here, since split stays false without it.
  splitAtMidscale(_coefficients, adc->alternateResolution, lower, status);
  if (status.isFatal()) return;
  const nCaddo200::tPolynomialSegment segments[2] = {{lower, 2}, {_coefficients.data(), _coefficients.size()}};
  _piecewise.setScalingValues(segments, 2, kMidscaleBreakpoints, 2, status);
  // computeScaling compares _inputExpression with this address to decide which stage receives the
  // raw data.
  _inputExpression = &_piecewise;
}

void tAIChannelExpert::storeDeviceCoefficients(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // Works on a copy so that dividing by the scale does not disturb _coefficients, which the chain
  // is built from. A scale of 2 stores 0.5 as 0.25.
  nArbo200::tVector<double> values(_coefficients);
  const nHolvar100::tAIFrontEndDescription* frontEnd = nAIChannelRecord::frontEndOf(_device);
  if (frontEnd != nullptr && frontEnd->coefficientScale.enable != 0)
    for (double& value : values) value /= frontEnd->coefficientScale.scale;
  if (values.allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  // The sizes are compared first because this form of std::equal takes no end for the second
  // sequence and would read past a shorter one.
  const bool same = _deviceCoefficients.valueState() == nArbo200::kValueStateExpertSet &&
                    _deviceCoefficients.getDesiredValue().size() == values.size() &&
                    std::equal(values.begin(), values.end(), _deviceCoefficients.getDesiredValue().begin());
  if (!same || _deviceCoefficients.committalStrategy() != nullptr)
    _deviceCoefficients.setUserDesiredValue(values, status);
  _deviceCoefficients.refresh(status);
}

void tAIChannelExpert::computeScaling(std::uint32_t& primitiveID, std::uint32_t& dataPosition, double& k405Offset,
                                      nWenda100::tStatus2& status) {
  if (status.isFatal() || _noInput != 0) return;
  if (_device == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    return;
  }
  // A new data layout invalidates the chain even if no setting has changed.
  if (_dataSpecification.getPrimitiveID() != primitiveID || _dataSpecification.getDataPosition() != dataPosition)
    _scalingDirty = 1;
  const bool rescalesForAutoZero = (nAIChannelRecord::frontEndFlagsOf(_device) & kAutoZeroNeedsNoRescale) == 0;
  nArbo200::tAttribute<std::int32_t>* autoZero = autoZeroModeOf(_map, status);
  const std::int32_t autoZeroMode = autoZero != nullptr ? autoZero->getCoercedValue(status) : 0;
  // In mode 10244 the chain is rebuilt on each call, verified or not, because the caller may pass
  // a new k405Offset. With bit 31 of the front-end flags set, auto-zero does not force a rebuild.
  if (autoZero != nullptr && rescalesForAutoZero && (!autoZero->isVerified() || autoZeroMode == kAutoZeroOnce))
    _scalingDirty = 1;
  if (_scalingDirty == 0 || status.isFatal()) return;
  if (_scanningProtocol != nullptr) _scanningProtocol->setDataPosition(dataPosition, status);
  if (nAIChannelRecord::adcKindOf(_device) == 7) {
    // The cast gives null both for a missing retriever and for one of another type, so one test
    // covers the two.
    auto* k405 = dynamic_cast<iK405CalibrationDataRetriever*>(_retriever);
    if (k405 == nullptr) {
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kChannelSource, kLineNoK405Retriever);
      addChannelNameToStatus(status);
      return;
    }
    // Mode and offset must reach the retriever before setCalibrationPolynomial asks it for
    // coefficients.
    k405->setOffsetMode(autoZeroMode == kAutoZeroOnce ? 1 : 0, status);
    if (autoZeroMode == kAutoZeroOnce) k405->setOffset(k405Offset, status);
  }
  _filter.enableAttribute().refresh(status);
  std::uint32_t positive = kNoInputMux;
  std::uint32_t negative = kNoInputMux;
  std::uint32_t muxIndex = 0;
  _terminal.getInputMuxSettings(_terminal.physicalChannelName(), positive, negative, muxIndex, status);
  // Resets the chain to its simple form; without this a channel that was split earlier would go on
  // using _piecewise.
  _inputExpression = &_polynomial;
  setCalibrationPolynomial(positive, status);
  storeDeviceCoefficients(status);
  // A range starting at -10 gives signed codes, one starting at 0 unsigned ones.
  bool isSigned = _interval.rangeLowAttribute().getCoercedValue(status) < 0.0;
  if (_simulated == 0 && nAIChannelRecord::unsignedDataOf(_device) != 0) isSigned = false;
  _dataSpecification.setPrimitiveID(primitiveID, status);
  _dataSpecification.setDataPosition(dataPosition, status);
  _dataSpecification.setFormatCode(sampleFormatCode(_resolution, isSigned), status);
  if (_inputExpression == &_piecewise)
    _piecewise.setInputPtr(&_dataSpecification, status);
  else
    _polynomial.setInputPtr(&_dataSpecification, status);
  // Waits until primitive, position and format are set, so the protocol receives the finished
  // value.
  if (_scanningProtocol != nullptr)
    _scanningProtocol->setDataSpecificationValue(_dataSpecification.getProtocolValue(), status);
  // Software completion: the front end leaves the quarter bridge open.
  const nHolvar100::tAIFrontEndDescription* frontEnd = nAIChannelRecord::frontEndOf(_device);
  // The correction wraps the calibration stage and so works on calibrated values. It applies to
  // the bridge category with configuration 10270, and just where the front end sets the completion
  // flag.
  if (frontEnd != nullptr && frontEnd->bridgeInput != nullptr &&
      frontEnd->bridgeInput->quarterBridgeCompletionFlag != 0 &&
      _terminal.getChannelCategory(status) == kChannelCategoryBridge &&
      _bridge.configurationAttribute().getDesiredValue() == kQuarterBridge && !status.isFatal()) {
    _quarterBridge.setInputPtr(_inputExpression);
    _quarterBridge.setParameter(_bridge.completionResistanceAttribute().getDesiredValue());
    _inputExpression = &_quarterBridge;
  }
  _autoZero.applyToScaling(_inputExpression, status);
  // Comes last, so the excitation value acts on a result that already includes auto-zero.
  if (_excitationEnabled != 0 && !status.isFatal()) {
    _linear.setInputPtr(_inputExpression, status);
    _linear.setScalingValues(_excitationValue, 0.0, status);
    _inputExpression = &_linear;
  }
  if (status.isFatal()) addChannelNameToStatus(status);
}

}  // namespace nHoldex100
