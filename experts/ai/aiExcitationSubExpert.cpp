#include "experts/ai/aiExcitationSubExpert.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "experts/ai/aiChannelRecord.h"
#include "experts/ai/aiTerminalSubExpert.h"
#include "runtime/core/approximateDouble.h"
#include "runtime/core/physicalValue.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::tAIExcitationOption;
using nHolvar100::tPhysicalValue;
using nWenda100::tStatus2;
namespace nReport = nHolvar100::nQVGarrow_1_0;

constexpr char kSource[] = "tAIExcitationSubExpert";
constexpr std::uint32_t kLineUnknownUnit = 139;
constexpr std::uint32_t kLineBridgeWithoutExcitation = 276;
constexpr std::uint32_t kLineDifferentExcitation = 341;
constexpr std::uint32_t kLineUnspecifiedOption = 423;
constexpr std::uint32_t kLineUnsupportedSource = 434;
constexpr std::uint32_t kLineUnknownOptionUnit = 459;
constexpr std::uint32_t kLineUnsupportedKind = 474;
constexpr std::uint32_t kLineUnsupportedValue = 505;

constexpr std::int32_t kBridgeWithoutExcitation = -201127;
constexpr std::int32_t kDifferentExcitation = -200257;
constexpr std::int32_t kTagHeader = 86;
constexpr std::int32_t kTagPropertyID = 166;
constexpr std::uint32_t kUnitVolts = 1;
constexpr std::uint32_t kUnitAmperes = 2;
constexpr double kValueTolerance = 1e-9;
constexpr double kSharedTolerance = 1e-7;

double valueOf(const tAIExcitationOption& option) noexcept { return tPhysicalValue::toDouble(option.value); }
std::uint32_t unitOf(const tAIExcitationOption& option) noexcept {
  return static_cast<std::uint32_t>(option.value.unit);
}

bool contains(const tAIExcitationOptionSet& options, const tAIExcitationOption* option) noexcept {
  return std::find(options.begin(), options.end(), option) != options.end();
}

void insertOption(tAIExcitationOptionSet& options, const tAIExcitationOption* option, tStatus2& status) {
  const auto* position = std::lower_bound(options.begin(), options.end(), option, std::less<>());
  if (position != options.end() && *position == option) return;
  if (!options.insert(static_cast<std::size_t>(position - options.begin()), option))
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
}

template <class T>
void sortDistinct(std::vector<T>& values) {
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
}

void setCurrentValue(nArbo200::tAttribute<double>& attribute, double value, tStatus2& status) {
  if (attribute.coerced() != value) attribute.setCoercedValue(value, status);
}

}  // namespace

tAIExcitationSubExpert::tAIExcitationSubExpert() noexcept
    : _source(kAttrAIExcitationSource),
      _value(kAttrAIExcitationValue),
      _actualValue(kAttrAIExcitationActualValue),
      _voltageOrCurrent(kAttrAIExcitationVoltageOrCurrent),
      _dcOrAC(kAttrAIExcitationDCorAC),
      _flag(kAttrAIExcitationFlag),
      _chosen(nHolvar100::kUnspecifiedExcitationOption) {}

tAIExcitationSubExpert::~tAIExcitationSubExpert() = default;

void tAIExcitationSubExpert::initialize(tPlexAttributeMap& map, const nHolvar100::tDeviceDescription* device,
                                        tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  const nHolvar100::tAIFrontEndDescription* frontEnd = nAIChannelRecord::frontEndOf(device);
  _excitation = frontEnd != nullptr ? frontEnd->excitation : nullptr;
  nArbo200::iAttribute* const attributes[] = {&_source, &_value, &_actualValue, &_voltageOrCurrent, &_dcOrAC, &_flag};
  for (nArbo200::iAttribute* attribute : attributes)
    if (!status.isFatal()) map.addAttribute(*attribute, status);
}

// 6134's mark is not consulted: a change of it alone recomputes nothing.
bool tAIExcitationSubExpert::needsVerification() const noexcept {
  return !_source.isVerified() || !_value.isVerified() || !_actualValue.isVerified() || !_dcOrAC.isVerified() ||
         !_flag.isVerified();
}

void tAIExcitationSubExpert::verify(std::uint32_t category, std::uint32_t& enabled, double& value, double& actual,
                                    const nHolvar100::tPhysicalChannelEntry& entry, std::uint32_t measurementTypeIndex,
                                    tStatus2& status) {
  if (status.isFatal() || !needsVerification()) return;
  _chosen = nHolvar100::kUnspecifiedExcitationOption;
  const nHolvar100::tAIFrontEndDescription* frontEnd = nAIChannelRecord::frontEndOf(_device);
  const nHolvar100::tAICurrentInputDescription* current = frontEnd != nullptr ? frontEnd->currentInput() : nullptr;
  if ((current != nullptr && category == kChannelCategoryCurrent) || _excitation == nullptr) {
    const bool measuredCurrent = current != nullptr && category == kChannelCategoryCurrent;
    enabled = measuredCurrent && current->voltageMeasuredFlag == 0 ? 1 : 0;
    value = actual = enabled != 0 ? current->firstValue() : 0.0;
    _chosen = nHolvar100::kNoExcitationOption;
    setCurrentValue(_value, 0.0, status);
    markVerified(status);
    return;
  }
  enabled = category == kChannelCategoryResistive || category == kChannelCategoryBridge ? 1 : 0;
  value = _value.getDesiredValue();
  double v = _value.getDesiredValue();
  const std::int32_t kind = _voltageOrCurrent.getDesiredValue();
  if (kind != kExcitationVoltage && kind != kExcitationCurrent) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineUnknownUnit);
    return;
  }
  const std::uint32_t unit = kind == kExcitationVoltage ? kUnitVolts : kUnitAmperes;
  tAIExcitationOptionSet options;
  collectOptions(options, entry, measurementTypeIndex, status);
  if (status.isFatal() || !chooseOption(options, unit, v, status)) return;
  accept(category, v, value, actual, status);
}

bool tAIExcitationSubExpert::chooseOption(const tAIExcitationOptionSet& options, std::uint32_t unit, double& v,
                                          tStatus2& status) {
  if (options.size() == 1 && !_value.hasLeftDefault()) v = valueOf(*options[0]);
  const nHolvar100::tAIExcitationOptionTable& table = *_excitation->options;
  const tAIExcitationOption* limit = unit == kUnitVolts ? table.maximumVoltageOption : table.maximumCurrentOption;
  double maximum = 0.0;
  if (limit == nullptr || limit->kind == nHolvar100::kExcitationKindUnspecified) {
    for (const tAIExcitationOption* option : options) maximum = std::max(maximum, valueOf(*option));
  } else {
    maximum = valueOf(*limit);
  }
  switch (_source.getDesiredValue()) {
    case kExcitationExternal:
      if (!contains(options, nHolvar100::kExternalExcitationOption)) break;
      _chosen = nHolvar100::kExternalExcitationOption;
      return true;
    case kExcitationNone:
      if (!contains(options, nHolvar100::kNoExcitationOption)) break;
      _chosen = nHolvar100::kNoExcitationOption;
      v = 0.0;
      return true;
    case kExcitationInternal:
      return chooseInternal(options, unit, maximum, v, status);
    default:
      break;
  }
  reportUnsupportedSource(options, status);
  return false;
}

bool tAIExcitationSubExpert::chooseInternal(const tAIExcitationOptionSet& options, std::uint32_t unit, double maximum,
                                            double& v, tStatus2& status) {
  const bool onlyNoExcitation = options.size() == 1 && options[0] == nHolvar100::kNoExcitationOption;
  const bool supplies = std::any_of(options.begin(), options.end(), [unit](const tAIExcitationOption* option) {
    return option->kind == nHolvar100::kExcitationKindSupplied && unitOf(*option) == unit;
  });
  if (!onlyNoExcitation && !supplies) {
    reportUnsupportedKind(options, status);
    return false;
  }
  if (v == 0.0 || std::fabs(v) < kValueTolerance) {
    if (!contains(options, nHolvar100::kNoExcitationOption)) {
      reportUnsupportedValue(options, unit, status);
      return false;
    }
    _chosen = nHolvar100::kNoExcitationOption;
    v = 0.0;
    return true;
  }
  const tApproximateDouble requested{v, kValueTolerance};
  if (requested.isLessThan(0.0) || requested.isGreaterThan(maximum)) {
    reportUnsupportedValue(options, unit, status);
    return false;
  }
  double best = 0.0;
  for (const tAIExcitationOption* option : options) {
    if (option->kind != nHolvar100::kExcitationKindSupplied || unitOf(*option) != unit) continue;
    const double d = valueOf(*option);
    if (!tApproximateDouble{d, kValueTolerance}.isGreaterThan(v) && d >= best) {
      best = d;
      _chosen = option;
    }
  }
  v = best;
  if (_chosen != nHolvar100::kUnspecifiedExcitationOption) return true;
  reportUnsupportedValue(options, unit, status);
  return false;
}

void tAIExcitationSubExpert::accept(std::uint32_t category, double v, double& value, double& actual, tStatus2& status) {
  setCurrentValue(_value, v, status);
  if (status.isFatal()) return;
  if (category == kChannelCategoryBridge && _flag.hasLeftDefault() && _flag.getDesiredValue() == 0) {
    nHolvar100::raiseStatus(status, kBridgeWithoutExcitation, kSource, kLineBridgeWithoutExcitation);
    return;
  }
  if (_actualValue.hasLeftDefault()) {
    const double refreshed = _actualValue.getCoercedValue(status);
    if (status.isFatal()) return;
    value = actual = refreshed;
  } else {
    actual = v;
  }
  markVerified(status);
}

void tAIExcitationSubExpert::markVerified(tStatus2& status) {
  nArbo200::iAttribute* const attributes[] = {&_source, &_value, &_actualValue, &_voltageOrCurrent, &_dcOrAC, &_flag};
  for (nArbo200::iAttribute* attribute : attributes)
    if (!status.isFatal()) attribute->markVerified();
}

void tAIExcitationSubExpert::collectOptions(tAIExcitationOptionSet& options,
                                            const nHolvar100::tPhysicalChannelEntry& entry,
                                            std::uint32_t measurementTypeIndex, tStatus2& status) {
  options.clear();
  if (status.isFatal() || _excitation == nullptr || _excitation->options == nullptr) return;
  const nHolvar100::tAIExcitationOptionTable& table = *_excitation->options;
  for (const tAIExcitationOption* const* option = table.offeredOptions;
       option != nullptr && *option != nullptr && !status.isFatal(); ++option)
    insertOption(options, *option, status);
  for (const nHolvar100::tAIConditionalExcitationOption* const* conditional = table.conditionalOptions;
       conditional != nullptr && *conditional != nullptr && !status.isFatal(); ++conditional) {
    const auto& condition = **conditional;
    const auto expected = static_cast<std::uint32_t>(condition.value);
    const bool holds = (condition.condition == 0 && entry.positiveInput() == expected) ||
                       (condition.condition == 1 && entry.negativeInput() == expected) ||
                       (condition.condition == 2 && measurementTypeIndex == expected);
    if (holds) insertOption(options, condition.option, status);
  }
}

void tAIExcitationSubExpert::reportUnsupportedSource(const tAIExcitationOptionSet& options, tStatus2& status) {
  if (status.isFatal()) return;
  std::vector<long> allowed;
  for (const tAIExcitationOption* option : options) {
    switch (option->kind) {
      case nHolvar100::kExcitationKindSupplied:
        allowed.push_back(kExcitationInternal);
        break;
      case nHolvar100::kExcitationKindExternal:
        allowed.push_back(kExcitationExternal);
        break;
      case nHolvar100::kExcitationKindNone:
        allowed.push_back(kExcitationInternal);
        allowed.push_back(kExcitationNone);
        break;
      default:
        nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineUnspecifiedOption);
        return;
    }
  }
  sortDistinct(allowed);
  const nReport::tDiscreteRangeErrorDescription<long> description(_source.getDesiredValue(), kAttrAIExcitationSource,
                                                                  allowed, status);
  nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, kLineUnsupportedSource, &description);
}

void tAIExcitationSubExpert::reportUnsupportedKind(const tAIExcitationOptionSet& options, tStatus2& status) {
  if (status.isFatal()) return;
  std::vector<long> allowed;
  for (const tAIExcitationOption* option : options) {
    if (option->kind != nHolvar100::kExcitationKindSupplied) continue;
    if (unitOf(*option) != kUnitVolts && unitOf(*option) != kUnitAmperes) {
      nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineUnknownOptionUnit);
      return;
    }
    allowed.push_back(unitOf(*option) == kUnitVolts ? kExcitationVoltage : kExcitationCurrent);
  }
  sortDistinct(allowed);
  const nReport::tDiscreteRangeErrorDescription<long> description(_voltageOrCurrent.getDesiredValue(),
                                                                  kAttrAIExcitationVoltageOrCurrent, allowed, status);
  nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, kLineUnsupportedKind, &description);
}

void tAIExcitationSubExpert::reportUnsupportedValue(const tAIExcitationOptionSet& options, std::uint32_t unit,
                                                    tStatus2& status) {
  if (status.isFatal()) return;
  std::vector<double> allowed;
  for (const tAIExcitationOption* option : options) {
    if (option->kind == nHolvar100::kExcitationKindSupplied && unitOf(*option) == unit)
      allowed.push_back(valueOf(*option));
    if (option->kind != nHolvar100::kExcitationKindNone || unitOf(*option) != kUnitVolts) continue;
    tPhysicalValue a = option->value;
    tPhysicalValue b = nHolvar100::kZeroVolts;
    std::int32_t aligned = 0;
    tPhysicalValue::alignPrefixes(a, b, aligned);
    if (aligned >= 0 && a.mantissa == b.mantissa) allowed.push_back(0.0);
  }
  sortDistinct(allowed);
  const nReport::tDiscreteRangeErrorDescription<double> description(_value.getDesiredValue(), kAttrAIExcitationValue,
                                                                    allowed, status);
  nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, kLineUnsupportedValue, &description);
}

void tAIExcitationSubExpert::verifyAcrossChannels(std::uint32_t firstChannel,
                                                  const nHolvar100::tAIExcitationOption*& shared, tStatus2& status) {
  if (status.isFatal()) return;
  if (firstChannel != 0 || (_excitation != nullptr && _excitation->perChannelFlag != 0)) {
    shared = _chosen;
    return;
  }
  if (_excitation == nullptr || shared == _chosen || shared == nullptr) return;
  nReport::tGenericStatusDescription description;
  tStatus2& own = description.ownStatus();
  description.addHeaderItem(kTagHeader, own);
  if (shared->kind != _chosen->kind || tApproximateDouble{valueOf(*shared), kSharedTolerance} !=
                                           tApproximateDouble{valueOf(*_chosen), kSharedTolerance}) {
    description.addLineBreak(own);
    description.addPropertyIDItem(kTagPropertyID, kAttrAIExcitationSource);
    description.addEnumItem(nReport::kTagAttributeValue, kAttrAIExcitationSource, _source.getDesiredValue());
    description.addLineBreak(own);
    description.addPropertyIDItem(kTagPropertyID, kAttrAIExcitationValue);
    nReport::addDoubleReportItem(nReport::kTagAttributeValue, _value.getDesiredValue(), description, own);
  }
  if (shared->value.unit != _chosen->value.unit) {
    description.addLineBreak(own);
    description.addPropertyIDItem(kTagPropertyID, kAttrAIExcitationVoltageOrCurrent);
    description.addEnumItem(nReport::kTagAttributeValue, kAttrAIExcitationVoltageOrCurrent,
                            _voltageOrCurrent.getDesiredValue());
  }
  nHolvar100::raiseStatus(status, kDifferentExcitation, kSource, kLineDifferentExcitation, &description);
}

}  // namespace nHoldex100
