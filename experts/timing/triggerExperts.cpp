#include "experts/timing/triggerExperts.h"

#include <cmath>
#include <string>

#include "experts/timing/generated/triggerTables.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

using nArbo200::tString;
using nHolvar100::raiseStatus;
using nHolvar100::storeStatus;
using nHolvar100::nQVGarrow_1_0::addDoubleReportItem;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nHolvar100::nQVGarrow_1_0::kTagMaximum;
using nHolvar100::nQVGarrow_1_0::kTagMinimum;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;
using namespace nTriggerTables;

constexpr std::int32_t kSampleModeFinite = 10178;
const std::string kNoGroup;
const tString kReferenceSignal(u"ai/ReferenceTrigger");

bool anyAllocationFailed(const tRouteString& a, const tRouteString& b, const tRouteString& c) noexcept {
  return a.allocationFailed() || b.allocationFailed() || c.allocationFailed();
}

// The types a verification accepts: those without a route, the fixed
// source, and the trigger's own digital type.
bool isAccepted(std::int32_t type, std::int32_t digitalType) noexcept {
  for (std::int32_t accepted : kTypesWithoutRoute)
    if (type == accepted) return true;
  return type == kTypeFixedSource || type == digitalType;
}

const tDelayUnit* findDelayUnit(std::int32_t units) noexcept {
  for (const tDelayUnit& unit : kDelayUnits)
    if (unit.units == units) return &unit;
  return nullptr;
}

// The delay in its own units that a tick count stands for.
double delayOfTicks(const tDelayUnit& unit, double ticks, double r, double t) noexcept {
  double delay = ticks;
  if (unit.perRate) delay *= r;
  if (unit.perTimebase) delay /= t;
  return delay;
}

std::uint32_t roundTicks(const tDelayUnit& unit, double ticks) noexcept {
  if (unit.rounding == tDelayRounding::kFloorWithSlack) return floorToU32WithSlack(ticks);
  // Cut to eight decimal places, then up.
  return ceilToU32(std::floor(ticks / 1e-8) * 1e-8);
}

void defaultToFullName(nArbo200::tAttribute<tString>& terminal, nRilo220::iTerminalUtilities* utilities,
                       const tRouteString& signalName, const nTrell100::tGUID& device, tStatus2& status) {
  if (status.isFatal() || utilities == nullptr) return;
  tString fullName;
  utilities->getFullyQualifiedName(signalName, device, fullName, status);
  terminal.setDefaultValue(fullName, status);
  terminal.verifyAllocation(status);
}

void describeSource(nArbo200::tAttribute<tRouteString>& source, tGenericStatusDescription& description, tStatus2& own) {
  source.refresh(own);
  if (source.coerced().empty()) {
    description.addPropertyIDItem(kTagAttributeID, source.getID());
  } else {
    description.addStringAttributeItems(source.getID(), std::u16string(source.coerced().view()));
  }
}

}  // namespace

// ------------------------------------------------------------------ base

tTriggerExpert::tTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                               const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                               nArbo200::tAttributeID typeID, nArbo200::tAttributeID exportID, tPlexAttributeMap& map,
                               tStatus2& status)
    : _utilities(utilities), _device(device), _type(typeID) {
  if (status.isFatal()) return;
  map.addAttribute(_type, status);
  _exportRoute.initialize(taskFacade, utilities, device, exportID, block, map, status);
  _inputRoute.initialize(taskFacade, utilities, device, block, status);
}

std::int32_t tTriggerExpert::refreshedType(tStatus2& status) {
  _type.refresh(status);
  return _type.coerced();
}

void tTriggerExpert::addTriggerTypeToDescription(tGenericStatusDescription& description) {
  tStatus2 own;
  const std::int32_t type = refreshedType(own);
  description.addEnumAttributeItems(_type.getID(), type);
}

void tTriggerExpert::compileRoutes(tTimingEnumAttribute& sampleTiming, const tRouteString& source,
                                   const tRouteString& destination, const tRouteString& exportSignal,
                                   tStatus2& status) {
  if (status.isFatal()) return;
  if (anyAllocationFailed(source, destination, exportSignal)) {
    storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  const std::int32_t type = refreshedType(status);
  if (type == kTypeFixedSource) {
    getInputRouteExpert().route(source, destination, 0, kNoGroup, status);
  } else {
    sampleTiming.refresh(status);
    if (sampleTiming.coerced() == kSampleTimingFixedSourceOnly) {
      tGenericStatusDescription description;
      description.addEnumAttributeItems(_type.getID(), type);
      description.addEnumAttributeItems(sampleTiming.getID(), sampleTiming.coerced());
      raiseStatus(status, nHolvar100::kTimingOrTriggerTypeNotSupported, "tTriggerExpert", 83, &description);
    }
  }
  getExportRouteExpert().exportToTerminals(exportSignal, 0, status, nullptr);
}

void tTriggerExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  getInputRouteExpert().addCommitControlOperation(adder, status);
  getExportRouteExpert().addCommitControlOperation(adder, status);
}

void tTriggerExpert::addUncommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  getExportRouteExpert().addUncommitControlOperation(adder, status);
  getInputRouteExpert().addUncommitControlOperation(adder, status);
}

// ------------------------------------------------------------------ edge and level

tEdgeTriggerExpert::tEdgeTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                       const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                                       nArbo200::tAttributeID typeID, nArbo200::tAttributeID exportID,
                                       nArbo200::tAttributeID sourceID, nArbo200::tAttributeID edgeID,
                                       tPlexAttributeMap& map, tStatus2& status)
    : tTriggerExpert(taskFacade, utilities, device, block, typeID, exportID, map, status),
      _route(taskFacade, utilities, device, sourceID, edgeID, block, map, status, 0) {}

void tEdgeTriggerExpert::addTriggerSourceToDescription(tGenericStatusDescription& description) {
  tStatus2 own;
  if (refreshedType(own) == kTypeDigitalEdge) {
    _route._updateSourceName(own);
    describeSource(_route.sourceAttribute(), description, own);
  }
}

void tEdgeTriggerExpert::addTriggerConditionToDescription(tGenericStatusDescription& description) {
  tStatus2 own;
  if (refreshedType(own) == kTypeDigitalEdge) {
    auto& edge = _route.edgeAttribute();
    edge.refresh(own);
    description.addEnumAttributeItems(edge.getID(), edge.coerced());
  }
}

void tEdgeTriggerExpert::compileTrigger(tTimingEnumAttribute& sampleTiming, const tRouteString& source,
                                        const tRouteString& destination, const tRouteString& exportSignal,
                                        tStatus2& status) {
  if (status.isNotFatal() && anyAllocationFailed(source, destination, exportSignal))
    storeStatus(status, nHolvar100::kOutOfMemory);
  if (status.isFatal()) return;
  if (refreshedType(status) == kTypeDigitalEdge) {
    _route.sourceAttribute().refresh(status);
    if (_route.sourceAttribute().coerced().empty()) {
      tGenericStatusDescription description;
      addTriggerSourceToDescription(description);
      raiseStatus(status, kTriggerSourceNotGiven, "tEdgeTriggerExpert", 84, &description);
      return;
    }
    _route.routeSourceWithEdgeTo(destination, status);
  }
  compileRoutes(sampleTiming, source, destination, exportSignal, status);
}

tLevelTriggerExpert::tLevelTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                         const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                                         nArbo200::tAttributeID, nArbo200::tAttributeID, nArbo200::tAttributeID,
                                         nArbo200::tAttributeID, tPlexAttributeMap& map, tStatus2& status,
                                         std::uint32_t)
    : tTriggerExpert(taskFacade, utilities, device, block, kPauseIDs.type, kPauseIDs.exportTerminals, map, status),
      _route(taskFacade, utilities, device, block, map, status) {}

void tLevelTriggerExpert::addTriggerSourceToDescription(tGenericStatusDescription& description) {
  tStatus2 own;
  if (refreshedType(own) == kTypeDigitalLevel) {
    _route._updateSourceName(own);
    describeSource(_route.sourceAttribute(), description, own);
  }
}

void tLevelTriggerExpert::addTriggerConditionToDescription(tGenericStatusDescription& description) {
  tStatus2 own;
  if (refreshedType(own) == kTypeDigitalLevel) {
    auto& level = _route.levelAttribute();
    level.refresh(own);
    description.addEnumAttributeItems(level.getID(), level.coerced());
  }
}

void tLevelTriggerExpert::compileTrigger(tTimingEnumAttribute& sampleTiming, const tRouteString& source,
                                         const tRouteString& destination, const tRouteString& exportSignal,
                                         tStatus2& status) {
  if (status.isNotFatal() && anyAllocationFailed(source, destination, exportSignal))
    storeStatus(status, nHolvar100::kOutOfMemory);
  if (status.isFatal()) return;
  if (refreshedType(status) == kTypeDigitalLevel) {
    _route.sourceAttribute().refresh(status);
    if (_route.sourceAttribute().coerced().empty()) {
      tGenericStatusDescription description;
      addTriggerSourceToDescription(description);
      raiseStatus(status, kTriggerSourceNotGiven, "tLevelTriggerExpert", 86, &description);
      return;
    }
    _route.routeSourceWithLevelTo(destination, status);
  }
  compileRoutes(sampleTiming, source, destination, exportSignal, status);
}

// ------------------------------------------------------------------ start

tStartTriggerExpert::tStartTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                         const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                                         std::uint32_t, const tRouteString& signalName, tPlexAttributeMap& map,
                                         tStatus2& status)
    : tEdgeTriggerExpert(taskFacade, utilities, device, block, kStartIDs.type, kStartIDs.exportTerminals,
                         kStartIDs.source, kStartIDs.condition, map, status),
      _delay(kAttrStartDelay),
      _delayUnits(kAttrStartDelayUnits),
      _terminal(kStartIDs.terminal) {
  if (status.isFatal()) return;
  map.addAttribute(_delay, status);
  map.addAttribute(_delayUnits, status);
  _terminal.verifyAllocation(status);
  map.addAttribute(_terminal, status);
  defaultToFullName(_terminal, utilities, signalName, device, status);
}

bool tStartTriggerExpert::reportConflict(nArbo200::tAttribute<tString>* conflicting, tStatus2& status) {
  if (conflicting == nullptr || status.isFatal()) return false;
  if (!_delay.hasLeftDefault() && !_delayUnits.hasLeftDefault()) return false;
  tGenericStatusDescription description;
  description.addStringAttributeItems(conflicting->getID(), std::u16string(conflicting->coerced().view()));
  if (_delay.hasLeftDefault()) {
    description.addPropertyIDItem(kTagAttributeID, _delay.getID());
    addDoubleReportItem(kTagAttributeValue, _delay.coerced(), description, description.ownStatus());
  }
  if (_delayUnits.hasLeftDefault()) description.addEnumAttributeItems(_delayUnits.getID(), _delayUnits.coerced());
  raiseStatus(status, kStartDelayWithExternalClock, "tStartTriggerExpert", 178, &description);
  return true;
}

void tStartTriggerExpert::verify(tTimingEnumAttribute& sampleTiming, const f64k& sampleClockRate,
                                 const f64k& timebaseRate, nArbo200::tAttribute<tString>* conflicting,
                                 std::uint32_t minimumDelayTicks, std::uint32_t maximumDelayTicks,
                                 std::uint32_t* delayTicks, const tRouteString& destination,
                                 const tRouteString& exportSignal, tStatus2& status) {
  if (status.isFatal()) return;
  if (!isAccepted(refreshedType(status), kTypeDigitalEdge)) {
    raiseStatus(status, nHolvar100::kInvalidArgument, "tStartTriggerExpert", 151);
    return;
  }
  compileTrigger(sampleTiming, tRouteString(kFixedSourceStart), destination, exportSignal, status);
  if (reportConflict(conflicting, status)) return;
  _delayUnits.refresh(status);
  const tDelayUnit* unit = findDelayUnit(_delayUnits.coerced());
  if (unit == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidSelector, "tStartTriggerExpert", 220);
    return;
  }
  if (unit->perTimebase && !timebaseRate.isSet()) {
    raiseStatus(status, nHolvar100::kRequiredValueNotSpecified, "tStartTriggerExpert", unit->perRate ? 189 : 204);
    return;
  }
  const double r = unit->perRate ? sampleClockRate.getValue(status) : 1.0;
  const double t = unit->perTimebase ? timebaseRate.getValue(status) : 1.0;
  const double d = _delay.coerced();
  double ticks = d;
  if (unit->perTimebase) ticks *= t;
  if (unit->perRate) ticks /= r;
  const double minimum = minimumDelayTicks;
  const double maximum = maximumDelayTicks;
  if (ticks > maximum || !(ticks >= minimum)) {
    const bool above = ticks > maximum;
    tGenericStatusDescription description;
    description.addPropertyIDItem(kTagAttributeID, _delay.getID());
    addDoubleReportItem(kTagAttributeValue, d, description, description.ownStatus());
    addDoubleReportItem(above ? kTagMaximum : kTagMinimum, delayOfTicks(*unit, above ? maximum : minimum, r, t),
                        description, description.ownStatus());
    raiseStatus(status, above ? kStartDelayAboveMaximum : kStartDelayBelowMinimum, "tStartTriggerExpert",
                above ? 249 : 238, &description);
    ticks = above ? maximum : minimum;
  }
  _delayUnits.refresh(status);
  const tDelayUnit* rounding = findDelayUnit(_delayUnits.coerced());
  if (rounding == nullptr) return;
  const std::uint32_t out = roundTicks(*rounding, ticks);
  if (delayTicks != nullptr) *delayTicks = out;
  const double actual = delayOfTicks(*rounding, out, r, t);
  if (status.isNotFatal() && actual != d) _delay.setCoercedValue(actual, status);
}

f64k tStartTriggerExpert::getDelayFrequency(const f64k& sampleClockRate, tStatus2& status) {
  f64k frequency;
  if (status.isFatal()) return frequency;
  _delayUnits.refresh(status);
  const std::int32_t units = _delayUnits.coerced();
  if (units == kDelayUnitsSampleClockPeriods && sampleClockRate.isSet()) {
    _delay.refresh(status);
    frequency.setValue(sampleClockRate.value / _delay.coerced());
  } else if (units == kDelayUnitsSeconds) {
    _delay.refresh(status);
    frequency.setValue(1.0 / _delay.coerced());
  }
  return status.isFatal() ? f64k() : frequency;
}

// ------------------------------------------------------------------ reference and pause

tReferenceTriggerExpert::tReferenceTriggerExpert(nArbo200::iTaskFacade* taskFacade,
                                                 nRilo220::iTerminalUtilities* utilities,
                                                 const nTrell100::tGUID& device,
                                                 iRouteSpecifierStrategyParamBlock* block, std::uint32_t,
                                                 const tRouteString&, tPlexAttributeMap& map, tStatus2& status)
    : tEdgeTriggerExpert(taskFacade, utilities, device, block, kReferenceIDs.type, kReferenceIDs.exportTerminals,
                         kReferenceIDs.source, kReferenceIDs.condition, map, status),
      _pretriggerSamples(kAttrPretriggerSamples),
      _terminal(kReferenceIDs.terminal) {
  if (status.isFatal()) return;
  map.addAttribute(_pretriggerSamples, status);
  _terminal.verifyAllocation(status);
  map.addAttribute(_terminal, status);
  defaultToFullName(_terminal, utilities, kReferenceSignal, device, status);
}

void tReferenceTriggerExpert::verify(tTimingEnumAttribute& sampleTiming, tTimingEnumAttribute& sampleMode,
                                     std::uint64_t* pretriggerSamples, tStatus2& status) {
  if (status.isFatal()) return;
  if (!isAccepted(refreshedType(status), kTypeDigitalEdge)) {
    raiseStatus(status, nHolvar100::kInvalidArgument, "tReferenceTriggerExpert", 116);
    return;
  }
  compileTrigger(sampleTiming, tRouteString(kFixedSourceStart), kReferenceSignal, kReferenceSignal, status);
  const std::int32_t type = refreshedType(status);
  std::uint64_t samples = 0;
  if (type != kTypeFixedSource) {
    _pretriggerSamples.refresh(status);
    samples = _pretriggerSamples.coerced();
    sampleMode.refresh(status);
    if (sampleMode.coerced() != kSampleModeFinite) {
      tGenericStatusDescription description;
      description.addEnumAttributeItems(_type.getID(), type);
      description.addEnumAttributeItems(sampleMode.getID(), sampleMode.coerced());
      raiseStatus(status, kReferenceTriggerNeedsFiniteMode, "tReferenceTriggerExpert", 132, &description);
    }
  }
  if (pretriggerSamples != nullptr) *pretriggerSamples = samples;
}

tPauseTriggerExpert::tPauseTriggerExpert(nArbo200::iTaskFacade* taskFacade, nRilo220::iTerminalUtilities* utilities,
                                         const nTrell100::tGUID& device, iRouteSpecifierStrategyParamBlock* block,
                                         std::uint32_t, const tRouteString& signalName, tPlexAttributeMap& map,
                                         tStatus2& status)
    : tLevelTriggerExpert(taskFacade, utilities, device, block, kPauseIDs.type, kPauseIDs.exportTerminals,
                          kPauseIDs.source, kPauseIDs.condition, map, status, 1),
      _terminal(kPauseIDs.terminal) {
  if (status.isFatal()) return;
  _terminal.verifyAllocation(status);
  map.addAttribute(_terminal, status);
  defaultToFullName(_terminal, utilities, signalName, device, status);
}

void tPauseTriggerExpert::verify(tTimingEnumAttribute& sampleTiming, const tRouteString& destination,
                                 const tRouteString& exportSignal, tStatus2& status) {
  if (status.isFatal()) return;
  if (!isAccepted(refreshedType(status), kTypeDigitalLevel)) {
    raiseStatus(status, nHolvar100::kInvalidArgument, "tPauseTriggerExpert", 112);
    return;
  }
  compileTrigger(sampleTiming, tRouteString(kFixedSourcePause), destination, exportSignal, status);
}

}  // namespace nHoldex100
