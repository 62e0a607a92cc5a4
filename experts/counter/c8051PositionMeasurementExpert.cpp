#include "experts/counter/c8051PositionMeasurementExpert.h"

#include <cmath>

#include "runtime/core/status.h"
#include "runtime/core/typeConversion.h"

namespace nHoldex100 {

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051PositionMeasurementExpert";
constexpr std::int32_t kTicks = 10304;
constexpr std::uint32_t kTypeWord = 6;
constexpr std::uint32_t kSignedCounts = 6;

// A signed count: a position below zero counts back from zero, so the
// firmware's u32 bits read back with their sign.
std::int64_t toCount(double value, bool rounded, tStatus2& status) {
  if (status.isFatal()) return 0;
  const double magnitude = std::fabs(value);
  const std::uint32_t counts =
      rounded ? nTirra100::roundToU32(magnitude, status) : nTirra100::convertToU32(magnitude, status);
  if (status.isFatal()) return 0;
  if (value >= 0.0) return counts;
  if (counts > 2147483648u) {
    raiseStatus(status, kInvalidArgument, kSource, __LINE__);
    return 0;
  }
  return -static_cast<std::int64_t>(counts);
}

void setIfDifferent(nArbo200::tAttribute<double>& attribute, double value, tStatus2& status) {
  if (attribute.coerced() != value) attribute.setCoercedValue(value, status);
}

}  // namespace

tC8051PositionMeasurementExpert::tC8051PositionMeasurementExpert(const tC8051ApplicationConstruction& block,
                                                                 std::uint32_t variant, tStatus2& status) noexcept
    : tC8051BaseMeasurementExpert(block, status), _variant(variant) {
  if (_group == nullptr) return;
  _group->concreteLevel = &_position;
  _group->secondConcreteLevel = &_angular;
  _group->thirdConcreteLevel = &_linearGroup;
}

tC8051PositionMeasurementExpert::~tC8051PositionMeasurementExpert() {
  if (_group == nullptr) return;
  _group->concreteLevel = nullptr;
  _group->secondConcreteLevel = nullptr;
  _group->thirdConcreteLevel = nullptr;
}

nArbo200::tAttribute<std::int32_t>& tC8051PositionMeasurementExpert::units() noexcept {
  if (_variant == kLinear) return _linearGroup.units;
  return _angular.units;
}

nArbo200::tAttribute<double>& tC8051PositionMeasurementExpert::initialPosition() noexcept {
  if (_variant == kLinear) return _linearGroup.initialPosition;
  return _angular.initialAngle;
}

void tC8051PositionMeasurementExpert::addArmOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 4100}, status);
}

void tC8051PositionMeasurementExpert::addDisarmOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 4101}, status);
}

void tC8051PositionMeasurementExpert::bindLevel(tStatus2& status) {
  if (status.isFatal() || _group == nullptr) return;
  if (_variant != kAngular && _variant != kLinear)
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _position.registerAttributes(_facade, status);
  if (_variant == kLinear) {
    _linearGroup.registerAttributes(_facade, status);
  } else {
    _angular.registerAttributes(_facade, status);
  }
  runCounterInitializer(7, status);
  runCounterInitializer(_variant == kLinear ? 9 : 8, status);
}

void tC8051PositionMeasurementExpert::firstVerifyStep(tStatus2& status) {
  if (status.isNotFatal()) _settings.field3 = kTypeWord;
}

void tC8051PositionMeasurementExpert::secondVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  _position.zIndexPhase.refresh(status);
  const std::int32_t unitsValue = units().getCoercedValue(status);
  if (status.isFatal()) return;
  auto& initial = initialPosition();
  auto& zIndex = _position.zIndexValue;
  const bool ticks = unitsValue == kTicks;
  double factor = 1.0;
  if (!ticks) {
    factor = _variant == kLinear ? _linearGroup.distancePerPulse.getDesiredValue()
                                 : 360.0 / static_cast<double>(_angular.pulsesPerRevolution.getDesiredValue());
  }
  const std::int64_t initialCount = toCount(initial.getDesiredValue() / factor, !ticks, status);
  const std::int64_t zCount = toCount(zIndex.getDesiredValue() / factor, !ticks, status);
  if (status.isFatal()) return;
  setIfDifferent(initial, static_cast<double>(initialCount) * factor, status);
  setIfDifferent(zIndex, static_cast<double>(zCount) * factor, status);
  _factor = factor / static_cast<double>(_decodingFactor);
  _encoder.setScaleFactor(_factor);
  _settings.field7 = static_cast<std::uint32_t>(initialCount);
  if (!_routes.validateTerminal(_position.aInputTerminal, status)) return;
  _routes.validateTerminal(_position.bInputTerminal, status);
}

void tC8051PositionMeasurementExpert::thirdVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  const std::int32_t unitsValue = units().getCoercedValue(status);
  if (status.isFatal()) return;
  // Counts below zero are positions below the initial one, in ticks too.
  _dataSpecification.setFormatCode(kSignedCounts, status);
  if (unitsValue == kTicks) {
    _linear.setScalingValues(1.0, 0.0, status);
    _current = &_linear;
    return;
  }
  _encoder.setInput(&_dataSpecification);
  _encoder.setScaleFactor(_factor);
  _current = &_encoder;
}

nArbo200::iAttribute* tC8051PositionMeasurementExpert::findInNextLevel(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nArbo200::iAttribute* found = _position.find(id)) return found;
  return _variant == kLinear ? _linearGroup.find(id) : _angular.find(id);
}

void tC8051PositionMeasurementExpert::exportNextLevel(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isFatal()) return;
  _position.exportAll(writer, status);
  if (_variant == kLinear) return _linearGroup.exportAll(writer, status);
  _angular.exportAll(writer, status);
}

}  // namespace nHoldex100
