/*
 * Sets up measurements that count timebase ticks by filling a resolver record and choosing how
 * counts become units. bindLevel allocates the resolver ID, then hands it to the period expression
 * and to the retrievals that answer attributes from the resolver. During verify, configureTimebase
 * resets the record, checks the timebase and terminals, lets the concrete expert add its part and
 * stores the record. Task state changes switch the child's limits between the resolver's answers
 * and their ordinary values. The destructor releases the record and unregisters the observer.
 */
#include "experts/counter/c8051BaseMeasurementWithTimebaseExpert.h"

#include "experts/counter/c8051TimebaseResolverRecord.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051BaseMeasurementWithTimebaseExpert";
constexpr std::int32_t kTimebaseInconsistent = -200133;
constexpr std::int32_t kMinimumNotBelowMaximum = -200082;
constexpr std::int32_t kObservedStates[] = {3, 8, 9};
constexpr std::int32_t kTaskStateLimitsReadable = 3;
constexpr std::int32_t kTicksValue = 10304;
constexpr std::int32_t kSecondsValue = 10364;
constexpr std::int32_t kHertzValue = 10373;
constexpr std::int32_t kRising = 10280;
constexpr std::int32_t kFalling = 10171;
// Marks a terminal entry that has no line assigned.
constexpr std::uint8_t kNoTerminal = 255;

// Returns null without raising anything when there is no child or the child has no such attribute;
// an attribute that is not a double raises kWrongObjectClass. Callers therefore have to test the
// pointer.
nArbo200::tAttribute<double>* childAttribute(nArbo200::iChannelExpert* child, nArbo200::tAttributeID id,
                                             tStatus2& status) {
  if (child == nullptr || status.isFatal()) return nullptr;
  nArbo200::iAttribute* found = child->queryChannelAttributePtr(id, status);
  if (found == nullptr || status.isFatal()) return nullptr;
  auto* f64 = nTrell100::cast<nArbo200::tAttribute<double>>(found);
  if (f64 == nullptr) raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
  return f64;
}

void addF64Items(nHolvar100::nQVGarrow_1_0::tGenericStatusDescription& description, nArbo200::tAttributeID id,
                 double value) {
  description.addPropertyIDItem(kTagAttributeID, id);
  // A failure to format the number goes to the description's own status and leaves the caller's
  // error alone.
  nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagAttributeValue, value, description, description.ownStatus());
}

}  // namespace

tC8051BaseMeasurementWithTimebaseExpert::tC8051BaseMeasurementWithTimebaseExpert(
    const tC8051ApplicationConstruction& block, const tC8051TimebaseMeasurementAttributes& attributes,
    tStatus2& status) noexcept
    : tC8051BaseMeasurementExpert(block, status), _live(attributes), _specification(&_dataSpecification) {
  if (_group != nullptr) _group->timebaseMeasurementLevel = &_timebaseGroup;
  // 6301 is the minimum and 6300 the maximum; both pointers stay null when the expert has no
  // child.
  _childMinimum = childAttribute(_child, 6301, status);
  _childMaximum = childAttribute(_child, 6300, status);
  if (_facade != nullptr) _registrar = nTrell100::cast<nVento100::iTaskStateObserverRegistrar>(_facade);
  // Without a registrar no state is observed, and the destructor then skips unregistering.
  if (_registrar == nullptr) return;
  for (std::int32_t state : kObservedStates) _registrar->registerTaskStateObserver(this, state, status);
}

tC8051BaseMeasurementWithTimebaseExpert::~tC8051BaseMeasurementWithTimebaseExpert() {
  // Done here because the facade and the resolver members are still alive; the base destructor
  // runs afterwards.
  releaseTimebaseResolver(_facade, _resolverID, _resolverAdded);
  if (_registrar != nullptr) {
    for (std::int32_t state : kObservedStates) {
      // A fresh status for each state keeps one failure from blocking the remaining removals.
      tStatus2 unregister;
      _registrar->unregisterTaskStateObserver(this, state, unregister);
    }
  }
  if (_group != nullptr) _group->timebaseMeasurementLevel = nullptr;
}

void tC8051BaseMeasurementWithTimebaseExpert::taskStateChanged(std::int32_t state, tStatus2& status) {
  if (status.isFatal()) return;
  const bool readable = state == kTaskStateLimitsReadable;
  // Any other state leaves the retrieval strategies as they are.
  if (!readable && state != 8 && state != 9) return;
  if (_childMinimum != nullptr) _childMinimum->setRetrievalStrategy(readable ? &_minimumRetrieval : nullptr);
  if (_childMaximum != nullptr) _childMaximum->setRetrievalStrategy(readable ? &_maximumRetrieval : nullptr);
}

void tC8051BaseMeasurementWithTimebaseExpert::bindLevel(tStatus2& status) {
  if (status.isFatal()) return;
  if (_group == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  // The ID must exist before the period expression and the retrievals below, which all take it.
  _resolverID = _facade->allocatePrimitiveID(status);
  if (status.isFatal()) return;
  _timebaseGroup.registerAttributes(_facade, status);
  _periodExpression.setInput(_specification);
  _periodExpression.prepare(_facade, _resolverID, status);
  // Entry 5 is counter[1] of the initializer row; entry 4 has already been run by the base's bind.
  runCounterInitializer(5, status);
  if (status.isFatal()) return;
  for (tC8051ReadableAttributeRetrieval* retrieval :
       {&_rateRetrieval, &_minimumRetrieval, &_maximumRetrieval, &_divisorRetrieval, &_prescalerRetrieval})
    retrieval->setRuntime(_facade, static_cast<std::int32_t>(_resolverID));
  // These three are attached from binding on, whereas the minimum and maximum retrievals only get
  // their runtime here and are attached by taskStateChanged in state 3.
  _timebaseGroup.timebaseRate.setRetrievalStrategy(&_rateRetrieval);
  _timebaseGroup.masterTimebaseDivisor.setRetrievalStrategy(&_divisorRetrieval);
  _timebaseGroup.prescaler.setRetrievalStrategy(&_prescalerRetrieval);
  lastBindingStep(_rateRetrieval, status);
}

nArbo200::iAttribute* tC8051BaseMeasurementWithTimebaseExpert::findInNextLevel(nArbo200::tAttributeID id,
                                                                               tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // This level is asked before the concrete one, so an ID present in both resolves to the timebase
  // group.
  if (nArbo200::iAttribute* own = _timebaseGroup.find(id)) return own;
  return findInConcreteLevel(id, status);
}

void tC8051BaseMeasurementWithTimebaseExpert::exportNextLevel(nTrell100::iObjectWriter& writer, tStatus2& status) {
  // The concrete level is written first, which makes the whole export run from the most derived
  // group to the base measurement group.
  exportConcreteLevel(writer, status);
  if (status.isNotFatal()) _timebaseGroup.exportAll(writer, status);
}

void tC8051BaseMeasurementWithTimebaseExpert::selectTimebaseScale(
    nCaddo200::tInputReciprocalScaleExpression* reciprocal, tStatus2& status) {
  if (status.isFatal()) return;
  if (_live.units == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  const std::int32_t units = _live.units->getCoercedValue(status);
  if (status.isFatal()) return;
  // Only ticks are singled out, so seconds and hertz differ through the caller's argument: 10364
  // with a null reciprocal selects the period expression, 10373 with one selects the reciprocal of
  // it. The reciprocal is kept by pointer and must outlive its use as the current scale.
  if (units == kTicksValue) {
    _linear.setScalingValues(1.0, 0.0, status);
    _current = &_linear;
  } else if (reciprocal != nullptr) {
    reciprocal->setInputPtr(&_periodExpression, status);
    _current = reciprocal;
  } else {
    _current = &_periodExpression;
  }
}

std::uint32_t tC8051BaseMeasurementWithTimebaseExpert::unitsCode(std::int32_t units, tStatus2& status) const {
  // The values 10304, 10364 and 10373 become 1, 2 and 3, which leaves 0 free as the mark of
  // failure that configureTimebase tests.
  if (units == kTicksValue) return kUnitsTicks;
  if (units == kSecondsValue) return kUnitsSeconds;
  if (units == kHertzValue) return kUnitsHertz;
  raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  return 0;
}

// The timebase and input terminals checked, the input line and edge chosen.
void tC8051BaseMeasurementWithTimebaseExpert::selectInputTerminal(tStatus2& status) {
  // Both terminals are checked before anything is stored, so when configureTimebase is the caller
  // a rejected one leaves terminals[2].line at 255.
  if (!_routes.validateTerminal(_timebaseGroup.timebaseSource, status)) return;
  if (!_routes.validateTerminal(*_live.inputTerminal, status)) return;

  const std::uint8_t line = terminalLine(_live.inputTerminal->coerced(), kSource, status);
  if (status.isFatal()) return;
  _settings.terminals[2].line = line;
  const std::int32_t edge = _live.inputEdge->coerced();
  // A falling edge sets the flag to 1 and a rising edge to 0; another value is an error, not a
  // default.
  if (edge == kFalling) {
    _settings.terminals[2].flag = 1;
  } else if (edge == kRising) {
    _settings.terminals[2].flag = 0;
  } else {
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  }
  // The hook can rely on both the line and the flag of terminals[2].
  stepAfterEdgeSelection(status);
}

void tC8051BaseMeasurementWithTimebaseExpert::configureTimebase(tStatus2& status) {
  if (status.isFatal()) return;
  // These three pointers are dereferenced further down, here or in selectInputTerminal.
  if (_live.units == nullptr || _live.inputTerminal == nullptr || _live.inputEdge == nullptr)
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  const tC8051TimebaseAttributes timebase{_timebaseGroup.timebaseRate, _timebaseGroup.masterTimebaseDivisor,
                                          _timebaseGroup.prescaler};
  const double master = _timebase != nullptr ? _timebase->masterFrequency() : 0.0;

  // All four entries are cleared first, so a line from an earlier verify cannot survive in an
  // entry this one does not set.
  for (int n = 0; n < 4; ++n) _settings.terminals[n].line = kNoTerminal;
  resetTimebaseResolver(_resolver, _resolverID, _counter, _primitiveID, _record, status);
  if (status.isFatal()) return;

  // The units error is held back in its own status so that an inconsistent timebase or a bad
  // terminal is reported first. It is merged only after those checks, and before the record is
  // stored.
  tStatus2 unitsStatus;
  const std::uint32_t units = unitsCode(_live.units->getDesiredValue(), unitsStatus);
  if (timebaseMisspecified(timebase, units == kUnitsTicks, master)) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    describeTimebase(description, timebase, {6322, 6323, 8761}, _manager->timing().masterTimebaseRate.coerced());
    return (void)raiseStatus(status, kTimebaseInconsistent, kSource, __LINE__, &description);
  }
  // The concrete hook runs inside this call, between the reset and the store, so what it writes
  // into the resolver parameters is part of the stored record.
  selectInputTerminal(status);
  if (status.isFatal()) return;

  fillTimebaseResolver(_resolver.parameters, timebase);
  if (units == 0) return (void)nHolvar100::mergeStatus(status, unitsStatus);
  _resolver.parameters.units = units;
  storeTimebaseResolver(_facade, _resolver, _resolverAdded, status);
}

void tC8051BaseMeasurementWithTimebaseExpert::updateMeasurementLimits(nArbo200::tAttribute<std::int32_t>* first,
                                                                      nArbo200::tAttribute<std::int32_t>* second,
                                                                      tStatus2& status) {
  if (status.isFatal() || (first == nullptr && second == nullptr)) return;
  if (_live.minimum == nullptr || _live.maximum == nullptr)
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  const double minimum = _live.minimum->getDesiredValue();
  const double maximum = _live.maximum->getDesiredValue();
  // Equal limits fail this test, and so does a NaN on either side; both take the error path below.
  if (minimum < maximum) {
    // The first attribute wins when both are given. Unknown units yield 0, which matches no branch
    // and leaves only the error in the status.
    const std::uint32_t units = unitsCode((first != nullptr ? first : second)->getDesiredValue(), status);
    auto& block = _resolver.parameters;
    if (units == kUnitsTicks) {
      // Ticks leave the resolver's limits alone and coerce the attributes to the range of a 32-bit
      // count without zero, 1 to 4294967295.
      _live.minimum->setCoercedValue(1.0, status);
      _live.maximum->setCoercedValue(4294967295.0, status);
    } else if (units == kUnitsSeconds) {
      block.minimum = minimum;
      block.maximum = maximum;
    } else if (units == kUnitsHertz) {
      // Frequencies become periods, which swaps the ends: 100 to 1000 Hz gives a minimum of 0.001
      // s and a maximum of 0.01 s.
      block.minimum = 1.0 / maximum;
      block.maximum = 1.0 / minimum;
    }
    return;
  }
  // The channel's own attributes are what the user set; ours are copies
  // when the chain scales.
  double reportedMinimum = minimum;
  double reportedMaximum = maximum;
  if (auto* channels = nTrell100::cast<nArbo200::iChannelTaskFacade>(_facade); channels == nullptr) {
    return (void)raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
  } else if (nArbo200::iChannelExpert* top = channels->getChannelExpert(_channelName, status)) {
    if (status.isFatal()) return;
    auto* ownMinimum = nTrell100::cast<nArbo200::tAttribute<double>>(top->queryChannelAttributePtr(6301, status));
    auto* ownMaximum = nTrell100::cast<nArbo200::tAttribute<double>>(top->queryChannelAttributePtr(6300, status));
    if (status.isFatal()) return;
    // Each limit falls back separately to this expert's own value when the channel lacks the
    // attribute.
    if (ownMinimum != nullptr) reportedMinimum = ownMinimum->getDesiredValue();
    if (ownMaximum != nullptr) reportedMaximum = ownMaximum->getDesiredValue();
  }
  // The channel lookup may have failed without returning an expert; that error then stands instead
  // of the limits error.
  if (status.isFatal()) return;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  addF64Items(description, 6301, reportedMinimum);
  addF64Items(description, 6300, reportedMaximum);
  raiseStatus(status, kMinimumNotBelowMaximum, kSource, __LINE__, &description);
}

}  // namespace nHoldex100
