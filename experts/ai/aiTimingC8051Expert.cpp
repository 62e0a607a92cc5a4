/*
 * Builds the expert's parts, moves its two records in and out of the settings store and queues the
 * control operations around them. initializeTiming allocates the resolver's primitive ID first,
 * because the rate retrievals and the resolver's settings all refer to it, and the destructor
 * gives it back. commitTimingSettings uses _resolverRegistered to decide between adding, updating
 * and removing the resolver's record. Commit operations are queued from the controller outwards
 * and uncommit operations the other way round. Nearly every step takes a status and does nothing
 * more once it is fatal.
 */
#include "experts/ai/aiTimingC8051Expert.h"

#include "experts/ai/aiTimingConstants.h"
#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "nPavo100/generalIdentifier.h"
#include "nPavo100/platformString.h"
#include "nTrell100/class.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"
#include "runtime/counter/generated/c8051Controls.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

// Counterpart of HOLVARU_BROKER_CLASS in the class body. The string repeats the qualified class
// name, so a rename has to change both.
HOLVARU_DEFINE_BROKER_CLASS(tC8051AIConversionLevelTimingExpert, "nHoldex100::tC8051AIConversionLevelTimingExpert");

namespace {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051AIConversionLevelTimingExpert";
// The supervisor class named when the resolver's record is added to the store. The timing
// controller's class name comes from the device description instead.
constexpr char kResolverSupervisor[] = "nHolvar100::tC8051TimebaseResolverSupervisor";
constexpr std::uint32_t kLineConfigureConvertClock = 480;
constexpr std::uint32_t kLineOnDemandSinglePoint = 1510;

constexpr std::uint32_t kOperationCommit = 1;
constexpr std::uint32_t kOperationUncommit = 4;

constexpr nArbo200::tAttributeID kAttrConvertClockPolarity = 5768;

const tAIConversionLevelTimingExpertAttributeHash kHash;

}  // namespace

// Gives each attribute its ID and each retrieval the query it makes. The retrievals cannot read
// anything yet: initializeTiming hands them the task facade and the primitive ID.
tC8051AIConversionLevelTimingExpert::tC8051AIConversionLevelTimingExpert() noexcept
    : _sampleRateRetrieval(nHolvar100::kC8051QueryAISampleRate),
      _convertRateRetrieval(nHolvar100::kC8051QueryAIConvertRate),
      _sampleMode(kAttrSampleMode),
      _samplesPerChannel(kAttrSamplesPerChannel),
      _sampleTiming(kAttrSampleTimingType),
      _exportAction(kAttrExportAction),
      _maxSampleRate(kAttrMaxSampleRate),
      _reserved10592(kAttr10592),
      _convertDivisor(kAttrConvertDivisor),
      _convertTimebaseSource(kAttrConvertTimebaseSource),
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

// Undoes initializeTiming and also copes with an expert that was never initialized or only partly
// so, since parts that were not made are still null.
tC8051AIConversionLevelTimingExpert::~tC8051AIConversionLevelTimingExpert() {
  // The retrievals are members of this class, while the sample clock rate is reached through the
  // base and can outlive them. Detaching them first keeps an attribute from calling a destroyed
  // strategy.
  sampleClockRate().setRetrievalStrategy(nullptr);
  _convertRate.setRetrievalStrategy(nullptr);
  if (_taskFacade != nullptr) {
    if (_resolverRegistered != 0) {
      // A destructor has no status to report to, so each cleanup call gets a local one that is
      // dropped. Using two also lets the release run when the removal has failed.
      tStatus2 removal;
      // The record has to go before its primitive ID is released, and the environment must be the
      // one commitTimingSettings added it under.
      _taskFacade->removeSettings(_resolverPrimitiveID, nPavo100::tEnvironmentID(1, 0, ""), removal);
      _resolverRegistered = 0;
    }
    tStatus2 release;
    _taskFacade->releasePrimitiveID(_resolverPrimitiveID, release);
  }
  delete _holdCompleteExportRoute;
  delete _convertClockExportRoute;
  delete _convertClockRoute;
  delete _convertTimebaseRoute;
  deleteOutputRoute(_sampleOutputRoute);
  delete _sampleEndRoute;
  delete _pauseTrigger;
  delete _referenceTrigger;
  delete _startTrigger;
}

// ------------------------------------------------------------------ initializeTiming

void tC8051AIConversionLevelTimingExpert::initializeTiming(
    nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration, nRilo220::iTerminalUtilities* utilities,
    const nTrell100::tGUID& device, const nHolvar100::tDeviceDescription* description, tStatus2& status) {
  if (status.isFatal()) return;
  // Stored before the allocation because the destructor takes a facade that is set as its cue to
  // release the ID.
  _taskFacade = &facade;
  _resolverPrimitiveID = facade.allocatePrimitiveID(status);
  if (status.isFatal()) return;
  // Checked before _device is stored. A description that is turned down leaves _device null, and
  // partsMissing then stops computeClocks.
  if (lacksAITimingRecords(description)) {
    raiseStatus(status, nHolvar100::kDeviceRecordMissing, kSource, __LINE__);
    return;
  }
  _device = description;
  _utilities = utilities;
  _deviceGUID = device;
  // Both retrievals read under the resolver's ID, as the rates actually reached are known to the
  // resolver and not to this class.
  _sampleRateRetrieval.setRuntime(&facade, static_cast<std::int32_t>(_resolverPrimitiveID));
  _convertRateRetrieval.setRuntime(&facade, static_cast<std::int32_t>(_resolverPrimitiveID));
  sampleClockRate().setRetrievalStrategy(&_sampleRateRetrieval);
  _convertRate.setRetrievalStrategy(&_convertRateRetrieval);
  auto& parameters = resolver();
  parameters.resolverMode = 0;
  parameters.productNumber = description->productNumber;
  // The three zero flags leave the timebase rate, the prescaler and the master divisor
  // unspecified. The period limits stay 0 until computeClocks writes them.
  parameters.timebaseRateSpecified = 0;
  parameters.prescalerSpecified = 0;
  parameters.masterTimebaseDivisorSpecified = 0;
  parameters.minimum = 0.0;
  parameters.maximum = 0.0;

  tAITimingExpert::initialize(facade, configuration, utilities, device, description, kHash,
                              terminalName(u"ai/SampleClock", status), status);
  if (status.isFatal()) return;
  // The base's initialize is expected to provide both objects. The routes made below take the
  // parameter block, so a null one must be caught here.
  if (parameterBlock() == nullptr || subExpert() == nullptr) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  nPavo100::tPlatformString className;
  // The class name is taken from the device description, so products can name different
  // supervisors. A failed assign is reported as lack of memory.
  if (!className.assign(description->ai->classSet[nHolvar100::kAIClassTimingControllerSupervisor])) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _timingSettings.initialize(facade, nPavo100::tEnvironmentID(2, 0, ""), className, status);
  const nPavo100::tGeneralIdentifier identifier(device, "AITimingController", 0);
  if (status.isNotFatal()) {
    record().identifier = identifier;
    // Both the local identifier and the copy in the record may have to allocate, so each is asked
    // whether that failed.
    if (identifier.allocationFailed() || record().identifier.allocationFailed())
      raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  }
  makeTriggers(facade, utilities, device, kSource, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  makeRoutes(facade, utilities, device, status);
  _resolverSettings.setRuntimePrimitiveID(_resolverPrimitiveID, status.statusWord());
  // Links the resolver's record to the timing controller's settings. The ID is read after
  // _timingSettings has been initialized.
  if (status.isNotFatal()) parameters.targetPrimitiveID = static_cast<std::int32_t>(_timingSettings.getPrimitiveID());
  registerAttributes(status);
  // Receives the attribute map and therefore runs after registerAttributes has filled it.
  if (status.isNotFatal()) initializeAITimingAttributes(*description, attributeMap(), status);
}

// Makes the six routes. A route that could not be made stays null with the error in status, and
// partsMissing later reports it if computeClocks is called all the same.
void tC8051AIConversionLevelTimingExpert::makeRoutes(nArbo200::iTaskFacade& facade,
                                                     nRilo220::iTerminalUtilities* utilities,
                                                     const nTrell100::tGUID& device, tStatus2& status) {
  _sampleEndRoute = makeTimingPart<tRouteExpert>(kSource, status);
  if (_sampleEndRoute != nullptr) _sampleEndRoute->initialize(&facade, utilities, device, parameterBlock(), status);
  _sampleOutputRoute = makeSampleOutputRoute(facade, utilities, device, *_device, kSource, status);
  _convertTimebaseRoute = makeTimingPart<tRouteExpert>(kSource, status);
  if (_convertTimebaseRoute != nullptr)
    _convertTimebaseRoute->initialize(&facade, utilities, device, parameterBlock(), status);
  // This kind of route takes its surroundings through its constructor and needs no initialize
  // call. The status appears twice: once for making the part and once as a constructor argument.
  _convertClockRoute = makeTimingPart<tEdgeInvertibleInputRouteExpert>(kSource, status, &facade, utilities, device,
                                                                       kAttrConvertClockSource, kAttrConvertClockEdge,
                                                                       parameterBlock(), attributeMap(), status, 1u);
  // The records of this build carry no word after the slowest conversion
  // ticks, which reads as 0: the convert clock's export is invertible.
  _convertClockExportRoute = makeTimingPart<tInvertibleOutputRouteExpert>(
      kSource, status, &facade, utilities, device, kAttrConvertClockOutputs, kAttrConvertClockPolarity,
      parameterBlock(), attributeMap(), status, 1);
  // Passes 0 as the last argument where the convert clock's export above passes 1.
  _holdCompleteExportRoute = makeTimingPart<tInvertibleOutputRouteExpert>(
      kSource, status, &facade, utilities, device, kAttrHoldCompleteOutputs, kAttrHoldCompletePolarity,
      parameterBlock(), attributeMap(), status, 0);
}

void tC8051AIConversionLevelTimingExpert::registerAttributes(tStatus2& status) {
  // Collects attributes of different value types behind their common interface so that one loop
  // can register them. A new attribute member must be added here to be found through the map.
  nArbo200::iAttribute* const order[] = {
      &_sampleMode,     &_samplesPerChannel,     &_sampleTiming,   &_maxSampleRate,     &_convertRate,
      &_convertDivisor, &_convertTimebaseSource, &_maxConvertRate, &_convertDelayUnits, &_convertDelay,
      &_exportAction,   &_signalParameter,       &_signalKind,     &_timeout,           &_value8980,
      &_reserved8941,   &_reserved8942,          &_waitMode,       &_reserved10592};
  for (nArbo200::iAttribute* attribute : order) {
    if (status.isFatal()) return;
    attributeMap().addAttribute(*attribute, status);
  }
}

// Returns true for "do not go on", which covers a status that was already fatal as well as a
// missing part. A new error is raised just for the missing part, so an earlier one is not
// replaced.
bool tC8051AIConversionLevelTimingExpert::partsMissing(tStatus2& status) {
  if (status.isFatal()) return true;
  if (_device != nullptr && subExpert() != nullptr && _startTrigger != nullptr && _referenceTrigger != nullptr &&
      _pauseTrigger != nullptr && _sampleEndRoute != nullptr && _sampleOutputRoute != nullptr &&
      _convertTimebaseRoute != nullptr && _convertClockRoute != nullptr && _convertClockExportRoute != nullptr &&
      _holdCompleteExportRoute != nullptr)
    return false;
  raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
  return true;
}

// ------------------------------------------------------------------ small slots

nArbo200::iAttribute* tC8051AIConversionLevelTimingExpert::getAttributePtr(nArbo200::tAttributeID id,
                                                                           tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // A hidden attribute yields null with no error in status, so callers have to test the pointer as
  // well. Code in this class that asks attributeMap() directly goes past this filter.
  if (id == kAttrSignalKind && isSignalKindHidden(_device)) return nullptr;
  return attributeMap().getAttributePtr(id, status);
}

void tC8051AIConversionLevelTimingExpert::configureConvertClock(tStatus2& status) {
  // Refuses every request, as the convert clock cannot be configured. An error that is already
  // fatal is left in place.
  if (status.isNotFatal()) raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, kLineConfigureConvertClock);
}

std::uint32_t tC8051AIConversionLevelTimingExpert::isTriggeredSampleClockMode(tStatus2& status) {
  return startsOnDigitalEdge(_sampleTiming, _startTrigger, status);
}

void tC8051AIConversionLevelTimingExpert::verifyClockAttributes(tStatus2& status) {
  // Reached from computeClocks when the timing type has no support as a clocked type.
  refuseSinglePoint(_sampleMode, kSource, kLineOnDemandSinglePoint, status);
}

// ------------------------------------------------------------------ commit and control operations

void tC8051AIConversionLevelTimingExpert::commitTimingSettings(std::uint32_t, std::uint32_t, tStatus2& status) {
  if (status.isFatal()) return;
  // The controller's settings are committed before the timing type is looked at, so they go out
  // whether or not the resolver is needed.
  _timingSettings.commit(status);
  const nPavo100::tEnvironmentID environment(1, 0, "");
  const std::uint32_t type = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  if (status.isFatal() || _taskFacade == nullptr) return;
  // Covers a switch of timing type between two commits. A resolver record left from an earlier
  // clocked commit is withdrawn so that it does not stay active beside the new timing.
  if (isTimingTypeSupported(type) == 0) {
    if (_resolverRegistered != 0) {
      // The removal runs on its own status, which is merged afterwards. The flag is cleared even
      // if the removal fails, so it is not tried again from here or from the destructor.
      tStatus2 local;
      _taskFacade->removeSettings(_resolverPrimitiveID, environment, local);
      nHolvar100::mergeStatus(status, local);
    }
    _resolverRegistered = 0;
  } else if (_resolverRegistered == 0) {
    _taskFacade->addSettings(_resolverSettings, kResolverSupervisor, environment, status);
    // Only a record the store took is updated or removed later.
    _resolverRegistered = status.isNotFatal() ? 1u : 0u;
  } else {
    // The record is in the store already, so it is updated in place. Adding it a second time would
    // duplicate the primitive ID.
    _taskFacade->updateSettings(_resolverSettings, environment, 1, status);
  }
}

// Queues the timing controller first, then the routes, the triggers and the base's own operations.
// Keep the order in step with addUncommitControlOperations, which runs through it backwards.
void tC8051AIConversionLevelTimingExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint32_t type = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  // The controller takes part only with a supported timing type and a registered record, so
  // commitTimingSettings has to come before this call.
  if (isTimingTypeSupported(type) == 1 && status.isNotFatal() && _timingSettings.isRegistered() != 0)
    adder.addItem({_timingSettings.getPrimitiveID(), kOperationCommit}, status);
  // The casts bring the different route types to the one pointer type the braced list needs.
  for (tRouteExpert* route :
       {_convertTimebaseRoute, static_cast<tRouteExpert*>(_convertClockRoute),
        static_cast<tRouteExpert*>(_holdCompleteExportRoute), static_cast<tRouteExpert*>(_convertClockExportRoute),
        _sampleEndRoute, static_cast<tRouteExpert*>(_sampleOutputRoute)})
    if (route != nullptr) route->addCommitControlOperation(adder, status);
  addTriggerCommitOperations(adder, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  tTimingExpert::addCommitControlOperations(adder, status);
}

// Mirrors the commit order from back to front: base, triggers, routes in reverse, controller last.
// Each part is thus released before the ones that were committed ahead of it.
void tC8051AIConversionLevelTimingExpert::addUncommitControlOperations(tControlOperationAdder& adder,
                                                                       tStatus2& status) {
  if (status.isFatal()) return;
  tTimingExpert::addUncommitControlOperations(adder, status);
  addTriggerUncommitOperations(adder, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  for (tRouteExpert* route :
       {static_cast<tRouteExpert*>(_sampleOutputRoute), _sampleEndRoute,
        static_cast<tRouteExpert*>(_convertClockExportRoute), static_cast<tRouteExpert*>(_holdCompleteExportRoute),
        static_cast<tRouteExpert*>(_convertClockRoute), _convertTimebaseRoute})
    if (route != nullptr) route->addUncommitControlOperation(adder, status);
  const std::uint32_t type = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  // Same condition as on the commit side. If the two differed, a commit could be left without its
  // uncommit or the reverse.
  if (isTimingTypeSupported(type) == 1 && status.isNotFatal() && _timingSettings.isRegistered() != 0)
    adder.addItem({_timingSettings.getPrimitiveID(), kOperationUncommit}, status);
}

}  // namespace nHoldex100
