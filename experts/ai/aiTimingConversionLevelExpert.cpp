/*
 * Builds the conversion-level timing expert from its parts and connects it to the task.
 * initializeTiming() creates triggers, routes and the settings strategy and registers the
 * attributes; verifyTiming() and the clock computation then work on these parts, and
 * partsMissing() guards both entries. The control operation methods pass the same parts to the
 * task's commit, uncommit, start and stop phases. The expert owns the parts through raw pointers,
 * so a new one needs a place in creation, in the guard, in both commit lists and in the
 * destructor.
 */
#include "experts/ai/aiTimingConversionLevelExpert.h"

#include "experts/ai/aiTimingConstants.h"
#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "nTrell100/class.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

HOLVARU_DEFINE_BROKER_CLASS(tAIConversionLevelTimingExpert, "nHoldex100::tAIConversionLevelTimingExpert");

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAIConversionLevelTimingExpert";
// A fixed number in place of __LINE__, so the reported line stays the same when the code moves.
constexpr std::uint32_t kLineOnDemandSinglePoint = 2579;

constexpr nArbo200::tAttributeID kAttr5768 = 5768;

const tAIConversionLevelTimingExpertAttributeHash kHash;

}  // namespace

// Gives each attribute its ID and nothing more. The parts are created in initializeTiming(), where
// failures can be reported through a status; this constructor is noexcept and has none.
tAIConversionLevelTimingExpert::tAIConversionLevelTimingExpert() noexcept
    : _sampleMode(kAttrSampleMode),
      _samplesPerChannel(kAttrSamplesPerChannel),
      _sampleTiming(kAttrSampleTimingType),
      _exportAction(kAttrExportAction),
      _maxSampleRate(kAttrMaxSampleRate),
      _reserved10592(kAttr10592),
      _convertDivisor(kAttrConvertDivisor),
      _convertTimebaseSource(kAttrConvertTimebaseSource),
      _polarity5768(kAttr5768),
      _convertRate(kAttrConvertRate),
      _convertDelayUnits(kAttrConvertDelayUnits),
      _convertDelay(kAttrConvertDelay),
      _maxConvertRate(kAttrMaxConvertRate),
      _signalParameter(kAttrSignalParameter),
      _signalKind(kAttrSignalKind),
      _timeout(kAttrTimeout),
      _value8980(kAttr8980),
      _reserved8941(kAttr8941),
      _reserved8942(kAttr8942),
      _waitMode(kAttrWaitMode) {}

// Deletes the parts in the exact reverse of their creation, so a part goes before those made ahead
// of it. After a failed initialization some pointers may be null, which delete accepts.
tAIConversionLevelTimingExpert::~tAIConversionLevelTimingExpert() {
  delete _strategy;
  delete _holdCompleteExportRoute;
  delete _convertClockExportRoute;
  delete _convertClockRoute;
  delete _convertTimebaseRoute;
  // This route came from makeSampleOutputRoute(), so it goes back through the matching helper and
  // not through a plain delete.
  deleteOutputRoute(_sampleOutputRoute);
  delete _sampleEndRoute;
  delete _pauseTrigger;
  delete _referenceTrigger;
  delete _startTrigger;
  delete _triggerToken;
}

// ------------------------------------------------------------------ initializeTiming

void tAIConversionLevelTimingExpert::initializeTiming(nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration,
                                                      nRilo220::iTerminalUtilities* utilities,
                                                      const nTrell100::tGUID& device,
                                                      const nHolvar100::tDeviceDescription* description,
                                                      tStatus2& status) {
  // The sequence is fixed: the sample clock base first, then the device pointer, the triggers, the
  // routes and the strategy, and the attributes at the end. A failure midway leaves the parts made
  // so far in place, and the destructor releases them.
  if (status.isFatal()) return;
  _taskFacade = &facade;
  if (!initializeOnSampleClock(facade, configuration, utilities, device, description, kHash, kSource, status)) return;
  // Set only after the base has succeeded, and before makeRoutes() and makeStrategy(), which
  // dereference it. While it is null, partsMissing() reports the expert as unusable.
  _device = description;
  _triggerToken = makeTimingPart<tTriggerToken>(kSource, status);
  makeTriggers(facade, utilities, device, kSource, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  makeRoutes(facade, utilities, device, status);
  makeStrategy(facade, device, status);
  registerAttributes(status);
  // Works on the attribute map, so it has to follow the registration.
  if (status.isNotFatal()) initializeAITimingAttributes(*description, attributeMap(), status);
}

// Creates the routes in two ways. Parts made without further arguments need a separate
// initialize() call, guarded because makeTimingPart() can return null. The others receive their
// terminals, attribute IDs and maps through the constructor and are complete once made.
void tAIConversionLevelTimingExpert::makeRoutes(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                                                const nTrell100::tGUID& device, tStatus2& status) {
  _sampleEndRoute = makeTimingPart<tRouteExpert>(kSource, status);
  if (_sampleEndRoute != nullptr) _sampleEndRoute->initialize(&facade, utilities, device, parameterBlock(), status);
  _sampleOutputRoute = makeSampleOutputRoute(facade, utilities, device, *_device, kSource, status);
  _convertTimebaseRoute = makeTimingPart<tRouteExpert>(kSource, status);
  if (_convertTimebaseRoute != nullptr)
    _convertTimebaseRoute->initialize(&facade, utilities, device, parameterBlock(), status);
  _convertClockRoute = makeTimingPart<tEdgeInvertibleInputRouteExpert>(kSource, status, &facade, utilities, device,
                                                                       kAttrConvertClockSource, kAttrConvertClockEdge,
                                                                       parameterBlock(), attributeMap(), status, 1u);
  _convertClockExportRoute = makeTimingPart<tOutputRouteExpert>(kSource, status);
  if (_convertClockExportRoute != nullptr)
    _convertClockExportRoute->initialize(&facade, utilities, device, kAttrConvertClockOutputs, parameterBlock(),
                                         attributeMap(), status);
  _holdCompleteExportRoute = makeTimingPart<tInvertibleOutputRouteExpert>(
      kSource, status, &facade, utilities, device, kAttrHoldCompleteOutputs, kAttrHoldCompletePolarity,
      parameterBlock(), attributeMap(), status, 0);
}

// Creates the strategy and binds it to the device's timing controller. If a step after the
// creation fails, the pointer stays set although initialize() was not called; the fatal status is
// what keeps callers from using it.
void tAIConversionLevelTimingExpert::makeStrategy(nArbo200::iTaskFacade& facade, const nTrell100::tGUID& device,
                                                  tStatus2& status) {
  _strategy = makeTimingPart<tAITimingSettingsStrategy>(kSource, status, _device);
  if (status.isFatal()) return;
  const nPavo100::tEnvironmentID environment(2, 0, "");
  const nPavo100::tGeneralIdentifier identifier(device, "AITimingController", 0);
  // The identifier reports a failed allocation by a flag, so it has to be asked before use.
  if (identifier.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _strategy->initialize(facade, environment, identifier,
                        _device->ai->classSet[nHolvar100::kAIClassTimingControllerSupervisor], status);
}

// Enters the attributes into the map, in a listed order that differs from the constructor's, and
// stops at the first failure. An attribute that is constructed but left out of this list cannot be
// found by getAttributePtr().
void tAIConversionLevelTimingExpert::registerAttributes(tStatus2& status) {
  nArbo200::iAttribute* const order[] = {
      &_sampleMode,   &_samplesPerChannel, &_sampleTiming,          &_maxSampleRate,  &_polarity5768,
      &_convertRate,  &_convertDivisor,    &_convertTimebaseSource, &_maxConvertRate, &_convertDelayUnits,
      &_convertDelay, &_exportAction,      &_signalParameter,       &_signalKind,     &_timeout,
      &_value8980,    &_reserved8941,      &_reserved8942,          &_waitMode,       &_reserved10592};
  for (nArbo200::iAttribute* attribute : order) {
    if (status.isFatal()) return;
    attributeMap().addAttribute(*attribute, status);
  }
}

// Returns true when the caller has to stop, for either of two reasons: the status was already
// fatal, or a part is null, in which case kNullPointer is raised here. A caller can therefore
// return without reporting anything itself.
bool tAIConversionLevelTimingExpert::partsMissing(tStatus2& status) {
  if (status.isFatal()) return true;
  if (_device != nullptr && subExpert() != nullptr && sampleClockRoute() != nullptr && _strategy != nullptr &&
      _startTrigger != nullptr && _referenceTrigger != nullptr && _pauseTrigger != nullptr &&
      _sampleEndRoute != nullptr && _sampleOutputRoute != nullptr && _convertTimebaseRoute != nullptr &&
      _convertClockRoute != nullptr && _convertClockExportRoute != nullptr && _holdCompleteExportRoute != nullptr)
    return false;
  raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
  return true;
}

// ------------------------------------------------------------------ attributes, sync strategies

nArbo200::iAttribute* tAIConversionLevelTimingExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Hidden attributes stay registered but are answered with null and no error, so a caller has to
  // treat null as not available on this device. The expert's own code reads its members directly
  // and is not affected.
  if (id == kAttrSignalKind && isSignalKindHidden(_device)) return nullptr;
  if ((id == kAttr8941 || id == kAttr8942 || id == kAttrWaitMode) && areWaitAttributesHidden(_device)) return nullptr;
  return attributeMap().getAttributePtr(id, status);
}

void tAIConversionLevelTimingExpert::addSupportedSyncStrategies(nArbo200::iItemAdder<const char*>& adder,
                                                                tStatus2& status) {
  // The flags are pointer-sized words: present means set.
  if (status.isFatal() || _device == nullptr || _device->syncStrategyFlag == nullptr) return;
  // Offered by name, and only if the device description has the flag.
  adder.addItem("nVento100::tMoxie2SyncStrategy", status);
}

// ------------------------------------------------------------------ control operations

void tAIConversionLevelTimingExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  // Adds the operations in dependency order: routes first, then triggers, then the base class, and
  // the strategy's settings at the end. addUncommitControlOperations() mirrors this order, so a
  // change here has to be repeated there in reverse.
  if (status.isFatal()) return;
  // The casts bring the different route classes to one element type, as the braced list requires.
  // The loop tolerates null, because the operations may be requested after an incomplete
  // initialization.
  for (tRouteExpert* route :
       {_convertTimebaseRoute, static_cast<tRouteExpert*>(_convertClockRoute),
        static_cast<tRouteExpert*>(_holdCompleteExportRoute), static_cast<tRouteExpert*>(_convertClockExportRoute),
        _sampleEndRoute, static_cast<tRouteExpert*>(_sampleOutputRoute)})
    if (route != nullptr) route->addCommitControlOperation(adder, status);
  addTriggerCommitOperations(adder, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  tTimingExpert::addCommitControlOperations(adder, status);
  if (_strategy != nullptr) _strategy->addCommitHookOperations(adder, status);
}

// Undoes the commit back to front: the strategy, the base class, the triggers, then the routes
// from the sample output route back to the convert timebase route.
void tAIConversionLevelTimingExpert::addUncommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_strategy != nullptr) _strategy->addUncommitHookOperations(adder, status);
  tTimingExpert::addUncommitControlOperations(adder, status);
  addTriggerUncommitOperations(adder, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  for (tRouteExpert* route :
       {static_cast<tRouteExpert*>(_sampleOutputRoute), _sampleEndRoute,
        static_cast<tRouteExpert*>(_convertClockExportRoute), static_cast<tRouteExpert*>(_holdCompleteExportRoute),
        static_cast<tRouteExpert*>(_convertClockRoute), _convertTimebaseRoute})
    if (route != nullptr) route->addUncommitControlOperation(adder, status);
}

// Start, stop and the two own hooks are passed to the strategy alone; without a strategy nothing
// is added and no error is raised.
void tAIConversionLevelTimingExpert::addStartControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (_strategy != nullptr) _strategy->addStartHookOperations(adder, status);
}
void tAIConversionLevelTimingExpert::addStopControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (_strategy != nullptr) _strategy->addStopHookOperations(adder, status);
}
void tAIConversionLevelTimingExpert::addFirstOwnHookOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (_strategy != nullptr) _strategy->addFirstOwnHookOperations(adder, status);
}
void tAIConversionLevelTimingExpert::addSecondOwnHookOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (_strategy != nullptr) _strategy->addSecondOwnHookOperations(adder, status);
}

// ------------------------------------------------------------------ small slots

std::uint32_t tAIConversionLevelTimingExpert::isTriggeredSampleClockMode(tStatus2& status) {
  // Without a start trigger the answer is 0, the same as for an untriggered clock.
  if (status.isFatal() || _startTrigger == nullptr) return 0;
  const std::int32_t timing = _sampleTiming.getCoercedValue(status);
  const std::int32_t type = _startTrigger->typeAttribute().getCoercedValue(status);
  // Both conditions are needed: sample clock timing and a digital edge start trigger. An error
  // while reading either attribute also gives 0.
  return status.isNotFatal() && timing == kSampleClock && type == kDigitalEdge ? 1u : 0u;
}

std::uint32_t tAIConversionLevelTimingExpert::getTimingSettingsHandle() {
  // Before the strategy exists, the reserved ID stands for no handle.
  return _strategy != nullptr ? _strategy->getSettingsHandle() : nPavo100::kNoRuntimePrimitiveID;
}

void tAIConversionLevelTimingExpert::commitTimingSettings(std::uint32_t recordOwner, std::uint32_t resetSignal,
                                                          tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  // The owner and the reset signal are set first, so that the commit that follows already includes
  // them.
  _strategy->setOwnerProcess(recordOwner, resetSignal, status);
  _strategy->commitSettings(status);
}

void tAIConversionLevelTimingExpert::verifyClockAttributes(tStatus2& status) {
  // Called when the timing type is not a supported hardware one; it hands the sample mode to the
  // single-point check.
  refuseSinglePoint(_sampleMode, kSource, kLineOnDemandSinglePoint, status);
}

void tAIConversionLevelTimingExpert::routeConvertClock(tStatus2& status) {
  if (_convertClockRoute != nullptr)
    _convertClockRoute->routeSourceTo(terminalName(u"ai/ConvertClock", status), 0, status);
}

// ------------------------------------------------------------------ verifyTiming

void tAIConversionLevelTimingExpert::verifyTiming(f64k& sampleRate, double& maximumSampleRate,
                                                  std::uint32_t& sampleTimingType, std::uint32_t& sampleMode,
                                                  std::uint32_t channelCount, tStatus2& status) {
  // Gives an early view of the rates, before any clock is computed or routed. The timing type and
  // sample mode are filled in for every device that gets past this guard, but the two rates only
  // for the sample-and-hold kind; on other devices they keep what the caller put in.
  if (partsMissing(status)) return;
  sampleTimingType = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  sampleMode = static_cast<std::uint32_t>(_sampleMode.getCoercedValue(status));
  const std::uint32_t* kind = device().ai->modeWord;
  if (status.isFatal() || kind == nullptr || *kind != kADCKindSampleAndHold) return;
  const bool onDemand = isTimingTypeSupported(sampleTimingType) == 0;
  if (onDemand) verifyClockAttributes(status);
  const double timebase = device().timebase->masterFrequency;
  const std::uint32_t divisor = device().ai->converter->convertDivisor;
  const double maxConvertRate = timebase / divisor;
  // The channels share one converter, so its rate is divided among them: 20 MHz with a divisor of
  // 200 gives 100000 conversions per second, and 25000 samples per second for each of 4 channels.
  maximumSampleRate = timebase / static_cast<std::uint32_t>(divisor * channelCount);
  f64k rate;
  // Follows the same preference as sampleRateOf(): divisor on the default source, then the rate
  // attribute, then the on-demand estimate. The two should be changed together, or the early rate
  // will differ from the one the clock computation starts with.
  if (!onDemand) {
    if (sampleClockDivisor().hasLeftDefault() && sampleClockRoute() != nullptr &&
        sampleClockRoute()->isSourceDefault(status)) {
      f64k actual;
      if (subExpert() != nullptr) subExpert()->getActualRate(actual, status);
      if (actual.isSet()) rate.setValue(actual.value / sampleClockDivisor().getCoercedValue(status));
    } else if (sampleClockRate().hasLeftDefault() ||
               (sampleClockRoute() != nullptr && sampleClockRoute()->isSourceDefault(status))) {
      rate.setValue(sampleClockRate().getCoercedValue(status));
    }
  }
  // No channel delay is known at this point, so an unset one is passed in; a delay set by the user
  // still takes effect inside convertDelay().
  if (!rate.isSet())
    rate.setValue(onDemandSampleRate(convertDelay(f64k(), status), maxConvertRate, channelCount, device(), status));
  sampleRate = rate;
}

// Chooses the delay before the first conversion. If the user has not set one, the delay passed in
// comes back unchanged, even when unset. A user value in seconds replaces it: 2e-5 overrides a
// channel delay of 1e-5.
f64k tAIConversionLevelTimingExpert::convertDelay(const f64k& delay, tStatus2& status) {
  if (status.isFatal() || !_convertDelay.hasLeftDefault()) return delay;
  constexpr std::int32_t kSeconds = 10364;
  // A delay in other units is not converted; the result is unset, and the delay passed in is
  // dropped as well.
  if (_convertDelayUnits.getCoercedValue(status) != kSeconds) return f64k();
  const double seconds = _convertDelay.getCoercedValue(status);
  return status.isNotFatal() ? f64k(seconds) : f64k();
}

}  // namespace nHoldex100
