/*
 * Specialises the timebase-based counter measurements for period or frequency, pulse width,
 * semi-period and two-edge separation. Each constructor points _live at the attributes of its
 * measurement; the binding step then registers those attributes and runs a counter initializer.
 * The verify steps write the measurement's type into both the settings and the resolver parameters
 * and work out terminals, edges and limits. Errors travel in the status, and most steps do nothing
 * once it is fatal.
 */
#include "experts/counter/c8051TimebaseMeasurementExperts.h"

#include <vector>

#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kPeriodSource[] = "tC8051PeriodMeasurementExpert";
constexpr char kPulseWidthSource[] = "tC8051PulseWidthMeasurementExpert";
constexpr char kSemiPeriodSource[] = "tC8051SemiPeriodMeasurementExpert";
constexpr char kTwoEdgeSource[] = "tC8051TwoEdgeSeparationMeasurementExpert";
constexpr std::int32_t kRising = 10280;
constexpr std::int32_t kFalling = 10171;
constexpr std::int32_t kPolarityLow = 10095;
constexpr std::int32_t kPolarityHigh = 10096;
// Marks a terminal entry without a line; 0 cannot serve, because it is the line stored for PFI0.
constexpr std::uint8_t kNoTerminal = 255;

// Collects addresses, not values, so the group, terminal and edge must outlive the result.
// Terminal and edge are separate arguments because the two-edge measurement passes its second
// pair, while the others pass their input terminal and starting edge.
template <class tGroup>
tC8051TimebaseMeasurementAttributes liveAttributes(tGroup& group, nArbo200::tAttribute<nArbo200::tString>& terminal,
                                                   nArbo200::tAttribute<std::int32_t>& edge) {
  return {&group.units, &group.minimum, &group.maximum, &terminal, &edge};
}

}  // namespace

template <class tGroup>
void tC8051OneGroupTimebaseExpert<tGroup>::lastBindingStep(tC8051ReadableAttributeRetrieval&, tStatus2& status) {
  if (status.isFatal()) return;
  // A missing group is reported at binding, before any attribute is registered.
  if (_group == nullptr) return (void)raiseStatus(status, kInvalidArgument, _source, __LINE__);
  _own.registerAttributes(_facade, status);
  runCounterInitializer(_entry, status);
}

template <class tGroup>
void tC8051OneGroupTimebaseExpert<tGroup>::firstVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  // The settings and the resolver must name the same kind of measurement, so both are set
  // together.
  _settings.field3 = _typeWord;
  _resolver.parameters.applicationKind = _typeWord;
}

// The member templates are defined in this source file, so a measurement with a new attribute
// group needs its own instantiation here to link.
template class tC8051OneGroupTimebaseExpert<nC8051CounterAttributeManager::tPulseWidthAttributes>;
template class tC8051OneGroupTimebaseExpert<nC8051CounterAttributeManager::tSemiPeriodAttributes>;
template class tC8051OneGroupTimebaseExpert<nC8051CounterAttributeManager::tTwoEdgeAttributes>;

// The base starts with an empty attribute set, and the body fills _live for the chosen variant.
// Any variant other than kFrequency gets the period attributes here; lastBindingStep refuses
// values that are neither.
tC8051PeriodMeasurementExpert::tC8051PeriodMeasurementExpert(const tC8051ApplicationConstruction& block,
                                                             std::uint32_t variant, tStatus2& status) noexcept
    : tC8051BaseMeasurementWithTimebaseExpert(block, {}, status), _variant(variant) {
  if (_variant == kFrequency) {
    _live = {&_frequency.units, &_frequency.minimumValue, &_frequency.maximumValue, &_frequency.inputTerminal,
             &_frequency.inputEdge};
  } else {
    _live = {&_period.units, &_period.minimumValue, &_period.maximumValue, &_period.inputTerminal, &_period.inputEdge};
  }
  // Both levels are published whatever the variant. A null group is tolerated here because
  // lastBindingStep reports it.
  if (_group != nullptr) {
    _group->concreteLevel = &_period;
    _group->secondConcreteLevel = &_frequency;
  }
}

// Withdraws the pointers set by the constructor, so the group does not keep addresses of
// attributes that are going away.
tC8051PeriodMeasurementExpert::~tC8051PeriodMeasurementExpert() {
  if (_group == nullptr) return;
  _group->concreteLevel = nullptr;
  _group->secondConcreteLevel = nullptr;
}

void tC8051PeriodMeasurementExpert::lastBindingStep(tC8051ReadableAttributeRetrieval&, tStatus2& status) {
  if (status.isFatal()) return;
  if (_group == nullptr) return (void)raiseStatus(status, kInvalidArgument, kPeriodSource, __LINE__);
  // Only the attributes of the active variant are registered, each variant with its own
  // initializer number.
  if (_variant == kFrequency) {
    _frequency.registerAttributes(_facade, status);
    runCounterInitializer(12, status);
  } else if (_variant == kPeriod) {
    _period.registerAttributes(_facade, status);
    runCounterInitializer(10, status);
  } else {
    raiseStatus(status, kInvalidArgument, kPeriodSource, __LINE__);
  }
}

void tC8051PeriodMeasurementExpert::firstVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  _settings.field3 = _variant;
  _resolver.parameters.applicationKind = _variant;
}

// A frequency is the inverse of a period, so that variant passes the reciprocal scale and the
// period variant passes none.
void tC8051PeriodMeasurementExpert::thirdVerifyStep(tStatus2& status) {
  selectTimebaseScale(_variant == kFrequency ? &_reciprocal : nullptr, status);
}

// The variants hand their units over in different arguments: frequency as the second, period as
// the first.
void tC8051PeriodMeasurementExpert::stepAfterEdgeSelection(tStatus2& status) {
  if (_variant == kFrequency) return updateMeasurementLimits(nullptr, _live.units, status);
  updateMeasurementLimits(_live.units, nullptr, status);
}

// Searches only the active variant's attributes, although the group knows both levels.
// exportConcreteLevel makes the same choice, and the two should stay in step.
nArbo200::iAttribute* tC8051PeriodMeasurementExpert::findInConcreteLevel(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  return _variant == kFrequency ? _frequency.find(id) : _period.find(id);
}

void tC8051PeriodMeasurementExpert::exportConcreteLevel(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isFatal()) return;
  if (_variant == kFrequency) return _frequency.exportAll(writer, status);
  _period.exportAll(writer, status);
}

tC8051PulseWidthMeasurementExpert::tC8051PulseWidthMeasurementExpert(const tC8051ApplicationConstruction& block,
                                                                     tStatus2& status) noexcept
    : tC8051OneGroupTimebaseExpert(block, 6, 3, kPulseWidthSource, status) {
  _live = liveAttributes(_own, _own.inputTerminal, _own.startingEdge);
}

tC8051SemiPeriodMeasurementExpert::tC8051SemiPeriodMeasurementExpert(const tC8051ApplicationConstruction& block,
                                                                     tStatus2& status) noexcept
    : tC8051OneGroupTimebaseExpert(block, 11, 4, kSemiPeriodSource, status) {
  _live = liveAttributes(_own, _own.inputTerminal, _own.startingEdge);
}

// The second terminal and edge become the live ones; stepAfterEdgeSelection handles the first pair
// itself.
tC8051TwoEdgeSeparationMeasurementExpert::tC8051TwoEdgeSeparationMeasurementExpert(
    const tC8051ApplicationConstruction& block, tStatus2& status) noexcept
    : tC8051OneGroupTimebaseExpert(block, 14, 5, kTwoEdgeSource, status) {
  _live = liveAttributes(_own, _own.secondTerminal, _own.secondEdge);
}

void tC8051TwoEdgeSeparationMeasurementExpert::stepAfterEdgeSelection(tStatus2& status) {
  if (status.isFatal()) return;
  if (!_routes.validateTerminal(_own.firstTerminal, status)) return;
  // The line goes through a local, so a failed lookup does not overwrite the setting.
  const std::uint8_t line = terminalLine(_own.firstTerminal.coerced(), kTwoEdgeSource, status);
  if (status.isFatal()) return;
  _settings.terminals[0].line = line;
  const std::int32_t edge = _own.firstEdge.coerced();
  // Falling is stored as 1 and rising as 0. Any other value ends the step before the limits are
  // updated.
  if (edge == kFalling) {
    _settings.terminals[0].flag = 1;
  } else if (edge == kRising) {
    _settings.terminals[0].flag = 0;
  } else {
    return (void)raiseStatus(status, kInvalidArgument, kTwoEdgeSource, __LINE__);
  }
  updateMeasurementLimits(_live.units, nullptr, status);
}

// Handles the case of counter 1 with exactly one requested terminal, where only PFI0 is accepted;
// other requests go to the base class.
void tC8051TwoEdgeSeparationMeasurementExpert::verifyOutputTerminal(tStatus2& status) {
  if (status.isFatal()) return;
  // Starts from no line and flag 1. The flag changes only for an explicitly set low polarity, and
  // the line stays 255 if the output terminals were left at their default.
  _settings.terminals[4] = {kNoTerminal, 1};
  if (_manager == nullptr) return (void)raiseStatus(status, kInvalidArgument, kTwoEdgeSource, __LINE__);
  auto& timing = _manager->timing();
  if (timing.outputPolarity.hasLeftDefault()) {
    const std::int32_t polarity = timing.outputPolarity.getDesiredValue();
    if (polarity == kPolarityLow) _settings.terminals[4].flag = 0;
    if (polarity == kPolarityHigh) _settings.terminals[4].flag = 1;
  }
  auto& terminals = timing.outputTerminals;
  if (!terminals.hasLeftDefault()) return;
  const auto& desired = terminals.getDesiredValue();
  if (_counter != 1 || desired.size() != 1) return tC8051BaseApplicationExpert::verifyOutputTerminal(status);
  const nArbo200::tString pfi0(u"PFI0");
  if (pfi0.allocationFailed()) return (void)raiseStatus(status, nHolvar100::kOutOfMemory, kTwoEdgeSource, __LINE__);
  nArbo200::tString full = _utilities->getFullTerminalName(*_componentGUID, pfi0, status);
  if (status.isFatal()) return;
  if (full.allocationFailed()) return (void)raiseStatus(status, nHolvar100::kOutOfMemory, kTwoEdgeSource, __LINE__);
  // The coerced list is written only if it differs from the single full PFI0 name. This happens
  // before the request is compared, so a refused terminal still leaves PFI0 as the coerced value.
  const auto& current = terminals.coerced();
  if (current.size() != 1 || !(current[0] == full)) {
    nArbo200::tVector<nArbo200::tString> only;
    if (!only.push_back(full)) return (void)raiseStatus(status, nHolvar100::kOutOfMemory, kTwoEdgeSource, __LINE__);
    terminals.setCoercedValue(only, status);
    if (status.isFatal()) return;
  }
  if (_utilities->isSameTerminal(desired[0], pfi0, *_componentGUID, status) != 0) {
    _settings.terminals[4].line = 0;
    return;
  }
  // A result of 0 can also come from a failed comparison, so the status is tested before the
  // terminal is reported as wrong.
  if (status.isFatal()) return;
  // Building the description has its own status: if that fails, the invalid value is still
  // reported, just without the list of allowed terminals.
  tStatus2 local;
  const std::vector<nArbo200::tString> allowed{full};
  const nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<nArbo200::tString> description(desired[0], 1412,
                                                                                                 allowed, local);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kTwoEdgeSource, __LINE__,
              local.isFatal() ? nullptr : &description);
}

}  // namespace nHoldex100
