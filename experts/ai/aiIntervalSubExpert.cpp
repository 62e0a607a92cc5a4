#include "experts/ai/aiIntervalSubExpert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "experts/ai/committedAttributeChangeHandler.h"
#include "experts/framework/scalingChannelExpert.h"
#include "runtime/client/intervalOrdering.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::tPhysicalInterval;
using nHolvar100::tPhysicalValue;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAIIntervalSubExpert";
constexpr std::uint32_t kLineLimitsCollapsed = 185;
constexpr std::uint32_t kLineNoInterval = 264;
constexpr std::uint32_t kLineCommitBlocked = 386;
constexpr std::uint32_t kLineNoCandidate = 524;
constexpr std::uint32_t kLineHighBeyondRanges = 648;
constexpr std::uint32_t kLineLowBeyondRanges = 666;
constexpr std::uint32_t kLineUnset = 700;
constexpr std::uint32_t kLineOutOfMemory = 710;

constexpr std::int32_t kLimitsCollapsed = -200082;
constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kEpsilon = 2.220446049250313e-16;
constexpr double kLimitTolerance = 1e-7;
constexpr std::int32_t kQuarterBridgeConfiguration = 10270;
constexpr std::uint32_t kNoBridgeKey = 4;
constexpr std::uint32_t kNoTerminalConfigurationIndex = 5;
constexpr std::uint32_t kNoMeasurementIndex = 42;
constexpr std::int16_t kUnitVoltsPerVolt = -2;
constexpr std::int16_t kUnitVolts = 1;
constexpr std::int16_t kUnitAmperes = 2;
constexpr std::int16_t kUnitOhms = 5;

bool currentVoltageMeasured(const nHolvar100::tAICurrentInputDescription& current) noexcept {
  return current.voltageMeasuredFlag != 0;
}
const tPhysicalInterval* zeroInterval() noexcept { return &nHolvar100::kZeroInterval; }

const nHolvar100::tAIFrontEndDescription* frontEndOf(const nHolvar100::tDeviceDescription* device) noexcept {
  if (device == nullptr || device->ai == nullptr || device->ai->converter == nullptr) return nullptr;
  return device->ai->converter->frontEnd;
}

double lowOf(const tPhysicalInterval& interval) noexcept { return tPhysicalValue::toDouble(interval.low); }
double highOf(const tPhysicalInterval& interval) noexcept { return tPhysicalValue::toDouble(interval.high); }

void addLimitItems(tGenericStatusDescription& description, const nArbo200::tAttribute<double>& limit) {
  description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, limit.getID());
  nHolvar100::nQVGarrow_1_0::addDoubleReportItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, limit.getDesiredValue(),
                                                 description, description.ownStatus());
}

void raiseCollapsed(tStatus2& status, std::uint32_t line, const nArbo200::tAttribute<double>& low,
                    const nArbo200::tAttribute<double>& high) {
  tGenericStatusDescription description;
  addLimitItems(description, low);
  addLimitItems(description, high);
  raiseStatus(status, kLimitsCollapsed, kSource, line, &description);
}

void mergeCode(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (code < 0) raiseStatus(status, code, kSource, line);
}

}  // namespace

tAIIntervalSubExpert::tAIIntervalSubExpert() noexcept
    : _minimum(nHolvar100::kAttrAIMinimumValue),
      _maximum(nHolvar100::kAttrAIMaximumValue),
      _units(kAttrAILimitUnits),
      _deviceLow(kAttrAIDeviceLimitLow),
      _deviceHigh(kAttrAIDeviceLimitHigh),
      _rangeLow(kAttrAIRangeLow),
      _rangeHigh(kAttrAIRangeHigh),
      _resolutionUnits(kAttrAIResolutionUnits),
      _resolutionValue(kAttrAIResolutionValue) {}

tAIIntervalSubExpert::~tAIIntervalSubExpert() = default;

void tAIIntervalSubExpert::initialize(tPlexAttributeMap& map, nArbo200::iTaskFacade* taskFacade,
                                      const nHolvar100::tDeviceDescription* device,
                                      iCommittedAttributeChangeHandler* changeHandler, const tString* channelName,
                                      std::uint32_t simulated, tStatus2& status) {
  if (status.isFatal()) return;
  _provider = &map;
  _taskFacade = taskFacade;
  _device = device;
  _changeHandler = changeHandler;
  _channelName = channelName;
  _simulated = simulated;
  const nHolvar100::tAIFrontEndDescription* frontEnd = frontEndOf(device);
  _bridgeInput = frontEnd != nullptr ? frontEnd->bridgeInput : nullptr;
  for (nArbo200::iAttribute* attribute : ownAttributes()) map.addAttribute(*attribute, status);
}

std::array<nArbo200::iAttribute*, 9> tAIIntervalSubExpert::ownAttributes() noexcept {
  return {&_minimum,  &_maximum,   &_units,           &_deviceLow,      &_deviceHigh,
          &_rangeLow, &_rangeHigh, &_resolutionUnits, &_resolutionValue};
}

bool tAIIntervalSubExpert::isVerified(tStatus2& status) {
  if (status.isFatal()) return false;
  if (_provider != nullptr) {
    const nArbo200::iAttribute* source = _provider->getAttributePtr(kAttrAIInputSource, status);
    if (source != nullptr && !source->isVerified()) return false;
  }
  for (const nArbo200::iAttribute* attribute : ownAttributes())
    if (!attribute->isVerified()) return false;
  return true;
}

std::int32_t tAIIntervalSubExpert::bridgeConfiguration(tStatus2& status) {
  nArbo200::iAttribute* attribute =
      _provider != nullptr ? _provider->getAttributePtr(kAttrAIBridgeConfiguration, status) : nullptr;
  const auto* configuration = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(attribute);
  return configuration != nullptr ? configuration->getDesiredValue() : 0;
}

bool tAIIntervalSubExpert::quarterBridgeCompletion(tStatus2& status) {
  const auto* bridge = _bridgeInput;
  return _category == kChannelCategoryBridge && bridge != nullptr && bridge->quarterBridgeCompletionFlag != 0 &&
         bridgeConfiguration(status) == kQuarterBridgeConfiguration;
}

double tAIIntervalSubExpert::nominalResistance(tStatus2& status) {
  nArbo200::iAttribute* attribute =
      _provider != nullptr ? _provider->getAttributePtr(kAttrAIBridgeNominalResistance, status) : nullptr;
  const auto* resistance = nTrell100::cast<nArbo200::tAttribute<double>>(attribute);
  return resistance != nullptr ? resistance->getDesiredValue() : 0.0;
}

double tAIIntervalSubExpert::toChannelUnits(double x, std::uint32_t selector, tStatus2& status) {
  if (quarterBridgeCompletion(status)) {
    const double r = nominalResistance(status);
    x = x < 0.0 ? 0.5 : r / (r + x) - 0.5;
  }
  if (_excitationScaling != 0) x *= selector == 0 ? _limitFactor : _checkFactor;
  return x;
}

double tAIIntervalSubExpert::toDeviceUnits(double x, tStatus2& status) {
  // A zero check factor (no excitation) has nothing to undo: dividing would
  // hand the limits an infinity or a NaN.
  if (_excitationScaling != 0 && _checkFactor != 0.0) x /= _checkFactor;
  if (!quarterBridgeCompletion(status)) return x;
  const double r = nominalResistance(status);
  if (x <= -0.5) return kLargest;
  if (x <= 0.5) return r / (x + 0.5) - r;
  return 0.0;
}

tRange tAIIntervalSubExpert::getDeviceLimits(tStatus2& status) {
  const nHolvar100::tAIFrontEndDescription* frontEnd = frontEndOf(_device);
  const auto* bridge = _bridgeInput;
  tRange limits;
  if (frontEnd == nullptr) return limits;
  if (_category == kChannelCategoryBridge && bridge != nullptr) {
    if (quarterBridgeCompletion(status)) return {f64k(-kLargest), f64k(kLargest)};
    return {f64k(bridge->lowerLimit), f64k(bridge->upperLimit)};
  }
  if (_category == kChannelCategoryCurrent && frontEnd->currentInput() != nullptr &&
      !currentVoltageMeasured(*frontEnd->currentInput()))
    return {f64k(frontEnd->currentInput()->lowerLimit()), f64k(frontEnd->currentInput()->upperLimit())};
  if (_category == kChannelCategoryResistive && frontEnd->resistanceInput() != nullptr)
    return {f64k(frontEnd->resistanceInput()->lowerLimit()), f64k(frontEnd->resistanceInput()->upperLimit())};
  return {f64k(frontEnd->lowerInputLimit()), f64k(frontEnd->upperInputLimit())};
}

std::int16_t tAIIntervalSubExpert::getRangeUnit(tStatus2& status) {
  const nHolvar100::tAIFrontEndDescription* frontEnd = frontEndOf(_device);
  if (frontEnd == nullptr) return kUnitVolts;
  if (_category == kChannelCategoryCurrent && frontEnd->currentInput() != nullptr)
    return currentVoltageMeasured(*frontEnd->currentInput()) ? kUnitVolts : kUnitAmperes;
  if (_category == kChannelCategoryResistive && frontEnd->resistanceInput() != nullptr) return kUnitOhms;
  if (_category == kChannelCategoryBridge && _bridgeInput != nullptr)
    return quarterBridgeCompletion(status) ? kUnitOhms : kUnitVoltsPerVolt;
  return kUnitVolts;
}

void tAIIntervalSubExpert::candidateIntervals(tCandidates& candidates, tStatus2& status) {
  const nHolvar100::tAIFrontEndDescription* frontEnd = frontEndOf(_device);
  if (frontEnd == nullptr || frontEnd->intervalConstraints == nullptr) return;
  const nHolvar100::tIntervalConstraintDescription* description = frontEnd->intervalConstraints;
  std::uint64_t nameKey = nHolvar100::kExternalChannelToken;
  std::uint32_t keys[5] = {kNoBridgeKey, nHolvar100::kNoInput, nHolvar100::kNoInput, kNoTerminalConfigurationIndex,
                           kNoMeasurementIndex};
  if (description->rules != nullptr) {
    keys[0] = _bridgeConfigurationKey;
    keys[1] = _entry.intervalConstraintKeys[0];
    keys[2] = _entry.intervalConstraintKeys[1];
    keys[3] = _terminalConfigurationIndex;
    keys[4] = _measurementIndex;
    nameKey = 0;
    nArbo200::iAttribute* attribute =
        _provider != nullptr ? _provider->getAttributePtr(kAttrAIInputSource, status) : nullptr;
    if (auto* source = nTrell100::cast<nArbo200::tAttribute<tString>>(attribute); source != nullptr)
      nameKey = nHolvar100::nameToken(source->getCoercedValue(status).c_str());
  }
  nHoltrim100::tAIFrontEndIntervalConstraintAlgorithm algorithm(description, keys[0], keys[1], keys[2], keys[3],
                                                                keys[4], nameKey);
  algorithm.run(status);
  if (status.isFatal()) return;
  if (!candidates.assign(algorithm.candidates()))
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineOutOfMemory);
}

void tAIIntervalSubExpert::selectInputInterval(tRange& result, const tRange& requested,
                                               const tPhysicalInterval*& selected, tRange& deviceLimits,
                                               tStatus2& status) {
  if (status.isFatal()) return;
  selected = zeroInterval();
  tCandidates candidates;
  candidateIntervals(candidates, status);
  if (status.isFatal()) return;
  if (!requested.low.isSet() || !requested.high.isSet()) {
    raiseStatus(status, nHolvar100::kOptionalValueNotSet, kSource, kLineUnset);
    return;
  }
  const std::int16_t unit = getRangeUnit(status);
  std::int32_t code = 0;
  nHolvar100::nIntervalOrdering::sortByRange(candidates.data(), candidates.size(), {0.0, kEpsilon, unit}, code);
  if (candidates.empty()) raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineNoCandidate);
  mergeCode(status, code, kLineNoCandidate);
  if (status.isFatal()) return;
  const nHolvar100::nIntervalOrdering::tProbe probe{requested.low.value, requested.high.value, unit};
  const tPhysicalInterval* best = candidates[0];
  double bestCoverage = nHolvar100::nIntervalOrdering::coverage(*best, probe, code);
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    const double coverage = nHolvar100::nIntervalOrdering::coverage(*candidates[i], probe, code);
    if (coverage > bestCoverage) {
      best = candidates[i];
      bestCoverage = coverage;
    }
  }
  mergeCode(status, code, kLineNoCandidate);
  const tPhysicalInterval& first = *candidates[0];
  deviceLimits.high.setValue(std::min(highOf(first), deviceLimits.high.getValue(status)));
  deviceLimits.low.setValue(std::max(lowOf(first), deviceLimits.low.getValue(status)));
  if (status.isFatal()) return;
  if (std::fabs(bestCoverage) > kEpsilon) {
    selected = best;
    result = {f64k(lowOf(*best)), f64k(highOf(*best))};
    return;
  }
  reportBeyondRanges(requested, first, candidates, status);
}

void tAIIntervalSubExpert::reportBeyondRanges(const tRange& requested, const tPhysicalInterval& first,
                                              const tCandidates& candidates, tStatus2& status) {
  const bool highBeyond = _rangeHigh.isUserSet() && requested.high.value > highOf(first);
  const bool lowBeyond = !highBeyond && _rangeLow.isUserSet() && requested.low.value < lowOf(first);
  if (!highBeyond && !lowBeyond) return;
  std::vector<double> ends;
  for (const tPhysicalInterval* candidate : candidates)
    ends.push_back(highBeyond ? highOf(*candidate) : lowOf(*candidate));
  const double value = highBeyond ? requested.high.value : requested.low.value;
  const nArbo200::tAttributeID id = highBeyond ? kAttrAIRangeHigh : kAttrAIRangeLow;
  nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<double> description(value, id, ends, status);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource,
              highBeyond ? kLineHighBeyondRanges : kLineLowBeyondRanges, &description);
}

void tAIIntervalSubExpert::computeInputRange(const tPhysicalInterval** selectedInterval, double* resolution,
                                             std::uint64_t* offset, std::uint32_t category,
                                             tScalingChannelExpert* channelExpert, std::uint32_t bridgeConfigurationKey,
                                             const nHolvar100::tPhysicalChannelEntry& entry,
                                             std::uint32_t measurementIndex, std::uint32_t terminalConfigurationIndex,
                                             std::uint32_t resolutionBits, tRange* range, tStatus2& status) {
  if (status.isFatal()) return;
  if (!isVerified(status)) {
    _category = category;
    _bridgeConfigurationKey = bridgeConfigurationKey;
    _entry = entry;
    _measurementIndex = measurementIndex;
    _terminalConfigurationIndex = terminalConfigurationIndex;
    computeRange(channelExpert, resolutionBits, status);
  }
  if (status.isFatal()) return;
  if (range != nullptr) {
    _rangeHigh.refresh(status);
    _rangeLow.refresh(status);
    if (status.isFatal()) return;
    range->low.setValue(_rangeLow.coerced());
    range->high.setValue(_rangeHigh.coerced());
  }
  if (selectedInterval != nullptr) *selectedInterval = _selected;
  if (resolution != nullptr) *resolution = _resolution;
  if (offset != nullptr) *offset = _offset;
}

void tAIIntervalSubExpert::computeRange(tScalingChannelExpert* channelExpert, std::uint32_t resolutionBits,
                                        tStatus2& status) {
  const bool lowFromRange = _rangeLow.hasLeftDefault();
  const bool highFromRange = _rangeHigh.hasLeftDefault();
  tF64Attribute& lowAttribute = lowFromRange ? _rangeLow : _minimum;
  tF64Attribute& highAttribute = highFromRange ? _rangeHigh : _maximum;
  double low = lowAttribute.getDesiredValue();
  double high = highAttribute.getDesiredValue();
  if (high <= low) return raiseCollapsed(status, kLineLimitsCollapsed, lowAttribute, highAttribute);
  if (!lowFromRange) low = toDeviceUnits(low, status);
  if (!highFromRange) high = toDeviceUnits(high, status);
  if (high < low) std::swap(low, high);

  tRange limits = getDeviceLimits(status);
  tRange result;
  const tPhysicalInterval* selected = nullptr;
  selectInputInterval(result, {f64k(low), f64k(high)}, selected, limits, status);
  _selected = selected;
  if (status.isFatal()) return;
  if (!limits.low.isSet() || !limits.high.isSet())
    return static_cast<void>(raiseStatus(status, nHolvar100::kOptionalValueNotSet, kSource, kLineUnset));

  std::pair<double, double> channelLimits = convertPair(limits.low.value, limits.high.value, 0, status);
  _reversed = toChannelUnits(limits.low.value, 0, status) > toChannelUnits(limits.high.value, 0, status) ? 1 : 0;
  _deviceLow.setCoercedValue(channelLimits.first, status);
  _deviceHigh.setCoercedValue(channelLimits.second, status);
  const std::pair<double, double> check = convertPair(limits.low.value, limits.high.value, 1, status);
  const std::pair<double, double> inner =
      convertPair(limits.low.value + kLimitTolerance, limits.high.value - kLimitTolerance, 1, status);
  const double lowTolerance = std::min(std::fabs(inner.first - check.first), kLimitTolerance);
  const double highTolerance = std::min(std::fabs(inner.second - check.second), kLimitTolerance);
  if (channelExpert != nullptr) {
    const tRange allowed{f64k(check.first), f64k(check.second)};
    channelExpert->verifyLimit(_minimum, allowed, lowTolerance, status, _maximum.getID(), 1);
    channelExpert->verifyLimit(_maximum, allowed, highTolerance, status, _minimum.getID(), 1);
  }
  if (status.isFatal()) return;
  if (_selected == nullptr || isZeroInterval(*_selected))
    return raiseCollapsed(status, kLineNoInterval, _minimum, _maximum);

  _rangeLow.setCoercedValue(result.low.value, status);
  _rangeHigh.setCoercedValue(result.high.value, status);
  channelLimits = convertPair(std::max(result.low.value, limits.low.value),
                              std::min(result.high.value, limits.high.value), 0, status);
  _minimum.setCoercedValue(channelLimits.first, status);
  _maximum.setCoercedValue(channelLimits.second, status);
  const double steps = std::ldexp(1.0, static_cast<int>(resolutionBits)) - (_simulated != 0 ? 2.0 : 0.0);
  _resolution = (result.high.value - result.low.value) / steps;
  _offset = 0;
  const std::initializer_list<nArbo200::iAttribute*> computed = {&_rangeLow, &_rangeHigh, &_minimum,   &_maximum,
                                                                 &_units,    &_deviceLow, &_deviceHigh};
  for (nArbo200::iAttribute* attribute : computed) attribute->markVerified();
  if (_changeHandler != nullptr && _device != nullptr && _device->ai != nullptr &&
      _device->ai->runTimeChangeFlag != 0) {
    _rangeHigh.setCommittalStrategy(this);
    _rangeLow.setCommittalStrategy(this);
  }
}

std::pair<double, double> tAIIntervalSubExpert::convertPair(double low, double high, std::uint32_t selector,
                                                            tStatus2& status) {
  std::pair<double, double> converted{toChannelUnits(low, selector, status), toChannelUnits(high, selector, status)};
  if (converted.first > converted.second) std::swap(converted.first, converted.second);
  return converted;
}

bool tAIIntervalSubExpert::isZeroInterval(const tPhysicalInterval& interval) noexcept {
  return &interval == zeroInterval();
}

bool tAIIntervalSubExpert::hasSameLimitsAs(tAIIntervalSubExpert& other, tStatus2& status) {
  if (status.isFatal()) return false;
  tF64Attribute* mine[] = {&_minimum, &_maximum, nullptr, &_rangeLow, &_rangeHigh};
  tF64Attribute* theirs[] = {&other._minimum, &other._maximum, nullptr, &other._rangeLow, &other._rangeHigh};
  for (std::size_t i = 0; i < std::size(mine); ++i) {
    const bool same = mine[i] != nullptr ? mine[i]->getCoercedValue(status) == theirs[i]->getCoercedValue(status)
                                         : _units.getCoercedValue(status) == other._units.getCoercedValue(status);
    if (status.isFatal() || !same) return false;
  }
  return true;
}

std::uint32_t tAIIntervalSubExpert::commit(nArbo200::iAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return 1;
  if (_taskFacade != nullptr && _taskFacade->isChangeBlocked(status) != 0) {
    tGenericStatusDescription description;
    description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, attribute.getID());
    raiseStatus(status, nArbo200::kAttributeChangeBlocked, kSource, kLineCommitBlocked, &description);
    return 0;
  }
  if (status.isFatal()) return 1;
  if (attribute.getID() == kAttrAIRangeHigh) {
    const double low = _rangeLow.hasLeftDefault() ? _rangeLow.getDesiredValue() : _minimum.getDesiredValue();
    applyCommittedRange(low, _rangeHigh.coerced(), status);
  } else if (attribute.getID() == kAttrAIRangeLow) {
    const double high = _rangeHigh.hasLeftDefault() ? _rangeHigh.getDesiredValue() : _maximum.getDesiredValue();
    applyCommittedRange(_rangeLow.coerced(), high, status);
  }
  return status.isFatal() ? 1 : 0;
}

void tAIIntervalSubExpert::applyCommittedRange(double low, double high, tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAIFrontEndDescription* frontEnd = frontEndOf(_device);
  tRange limits;
  if (frontEnd != nullptr) limits = {f64k(frontEnd->lowerInputLimit()), f64k(frontEnd->upperInputLimit())};
  tRange result;
  const tPhysicalInterval* selected = zeroInterval();
  selectInputInterval(result, {f64k(low), f64k(high)}, selected, limits, status);
  const double resultLow = result.low.getValue(status);
  const double resultHigh = result.high.getValue(status);
  if (status.isFatal()) return;
  _rangeLow.setCoercedValue(resultLow, status);
  _rangeHigh.setCoercedValue(resultHigh, status);
  if (selected != _selected && _simulated == 0 && _changeHandler != nullptr)
    _changeHandler->onCommittedRangeChange(*_channelName, selected, status);
  if (status.isNotFatal()) _selected = selected;
}

}  // namespace nHoldex100
