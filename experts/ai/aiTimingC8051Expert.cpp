#include "experts/ai/aiTimingC8051Expert.h"

#include <new>
#include <utility>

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

HOLVARU_DEFINE_BROKER_CLASS(tC8051AIConversionLevelTimingExpert, "nHoldex100::tC8051AIConversionLevelTimingExpert");

namespace {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051AIConversionLevelTimingExpert";
constexpr char kResolverSupervisor[] = "nHolvar100::tC8051TimebaseResolverSupervisor";
constexpr std::uint32_t kLineConfigureConvertClock = 480;
constexpr std::uint32_t kLineOnDemandSinglePoint = 1510;

constexpr std::int32_t kSampleClock = 10388;
constexpr std::int32_t kOnDemand = 10390;
constexpr std::int32_t kHardwareTimedSinglePoint = 12522;
constexpr std::int32_t kDigitalEdge = 10230;
constexpr std::uint32_t kOperationCommit = 1;
constexpr std::uint32_t kOperationUncommit = 4;

constexpr nArbo200::tAttributeID kAttrSampleMode = 4864;
constexpr nArbo200::tAttributeID kAttrSamplesPerChannel = 4880;
constexpr nArbo200::tAttributeID kAttrSampleTimingType = 4935;
constexpr nArbo200::tAttributeID kAttrExportAction = 6251;
constexpr nArbo200::tAttributeID kAttrMaxSampleRate = 8904;
constexpr nArbo200::tAttributeID kAttr10592 = 10592;
constexpr nArbo200::tAttributeID kAttrConvertDivisor = 4917;
constexpr nArbo200::tAttributeID kAttrConvertTimebaseSource = 4921;
constexpr nArbo200::tAttributeID kAttrConvertRate = 6216;
constexpr nArbo200::tAttributeID kAttrConvertDelayUnits = 4868;
constexpr nArbo200::tAttributeID kAttrConvertDelay = 4887;
constexpr nArbo200::tAttributeID kAttrMaxConvertRate = 8905;
constexpr nArbo200::tAttributeID kAttrSignalParameter = 8784;
constexpr nArbo200::tAttributeID kAttrSignalKind = 8783;
constexpr nArbo200::tAttributeID kAttrTimeout = 9556;
constexpr nArbo200::tAttributeID kAttr8980 = 8980;
constexpr nArbo200::tAttributeID kAttr8941 = 8941;
constexpr nArbo200::tAttributeID kAttr8942 = 8942;
constexpr nArbo200::tAttributeID kAttrWaitMode = 8943;
constexpr nArbo200::tAttributeID kAttrConvertClockSource = 5378;
constexpr nArbo200::tAttributeID kAttrConvertClockEdge = 6227;
constexpr nArbo200::tAttributeID kAttrConvertClockOutputs = 5767;
constexpr nArbo200::tAttributeID kAttrConvertClockPolarity = 5768;
constexpr nArbo200::tAttributeID kAttrHoldCompleteOutputs = 6381;
constexpr nArbo200::tAttributeID kAttrHoldCompletePolarity = 6382;

const tAIConversionLevelTimingExpertAttributeHash kHash;

// A local status folded into the caller's: an error replaces a good status
// or a warning, a warning only a clean one.
void merge(tStatus2& status, const tStatus2& local) {
  if (local.isFatal() ? !status.isFatal() : local.getCode() != 0 && status.getCode() == 0) status = local;
}

}  // namespace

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

tC8051AIConversionLevelTimingExpert::~tC8051AIConversionLevelTimingExpert() {
  sampleClockRate().setRetrievalStrategy(nullptr);
  _convertRate.setRetrievalStrategy(nullptr);
  if (_taskFacade != nullptr) {
    if (_resolverRegistered != 0) {
      tStatus2 removal;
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
  if (_sampleOutputRoute != nullptr) {
    std::int32_t word = 0;
    nTrell100::tObject* object = _sampleOutputRoute;
    object->getClass()->deleteInstance(object, word);
  }
  delete _sampleEndRoute;
  delete _pauseTrigger;
  delete _referenceTrigger;
  delete _startTrigger;
}

template <class T, class... A>
T* tC8051AIConversionLevelTimingExpert::make(tStatus2& status, A&&... arguments) {
  if (status.isFatal()) return nullptr;
  T* part = new (std::nothrow) T(std::forward<A>(arguments)...);
  if (part == nullptr) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  return part;
}

// ------------------------------------------------------------------ initializeTiming

void tC8051AIConversionLevelTimingExpert::initializeTiming(
    nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration, nRilo220::iTerminalUtilities* utilities,
    const nTrell100::tGUID& device, const nHolvar100::tDeviceDescription* description, tStatus2& status) {
  if (status.isFatal()) return;
  _taskFacade = &facade;
  _resolverPrimitiveID = facade.allocatePrimitiveID(status);
  if (status.isFatal()) return;
  if (description == nullptr || description->ai == nullptr || description->ai->converter == nullptr ||
      description->ai->converter->adc == nullptr || description->ai->classSet == nullptr ||
      description->timebase == nullptr) {
    raiseStatus(status, nHolvar100::kDeviceRecordMissing, kSource, __LINE__);
    return;
  }
  _device = description;
  _utilities = utilities;
  _deviceGUID = device;
  _sampleRateRetrieval.setRuntime(&facade, static_cast<std::int32_t>(_resolverPrimitiveID));
  _convertRateRetrieval.setRuntime(&facade, static_cast<std::int32_t>(_resolverPrimitiveID));
  sampleClockRate().setRetrievalStrategy(&_sampleRateRetrieval);
  _convertRate.setRetrievalStrategy(&_convertRateRetrieval);
  auto& parameters = resolver();
  parameters.resolverMode = 0;
  parameters.productNumber = description->productNumber;
  parameters.timebaseRateSpecified = 0;
  parameters.prescalerSpecified = 0;
  parameters.masterTimebaseDivisorSpecified = 0;
  parameters.minimum = 0.0;
  parameters.maximum = 0.0;

  tAITimingExpert::initialize(facade, configuration, utilities, device, description, kHash,
                              terminalName(u"ai/SampleClock", status), status);
  if (status.isFatal()) return;
  if (parameterBlock() == nullptr || subExpert() == nullptr) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  nPavo100::tPlatformString className;
  if (!className.assign(description->ai->classSet[nHolvar100::kAIClassTimingControllerSupervisor])) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _timingSettings.initialize(facade, nPavo100::tEnvironmentID(2, 0, ""), className, status);
  const nPavo100::tGeneralIdentifier identifier(device, "AITimingController", 0);
  if (status.isNotFatal()) {
    record().identifier = identifier;
    if (identifier.allocationFailed() || record().identifier.allocationFailed())
      raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  }
  makeTriggers(facade, utilities, device, status);
  makeRoutes(facade, utilities, device, status);
  _resolverSettings.setRuntimePrimitiveID(_resolverPrimitiveID, status.statusWord());
  if (status.isNotFatal()) parameters.targetPrimitiveID = static_cast<std::int32_t>(_timingSettings.getPrimitiveID());
  registerAttributes(status);
  if (status.isNotFatal()) initializeAITimingAttributes(*description, attributeMap(), status);
}

void tC8051AIConversionLevelTimingExpert::makeTriggers(nArbo200::iTaskFacade& facade,
                                                       nRilo220::iTerminalUtilities* utilities,
                                                       const nTrell100::tGUID& device, tStatus2& status) {
  _startTrigger = make<tStartTriggerExpert>(status, &facade, utilities, device, parameterBlock(), 0u,
                                            terminalName(u"ai/StartTrigger", status), attributeMap(), status);
  _referenceTrigger =
      make<tReferenceTriggerExpert>(status, &facade, utilities, device, parameterBlock(), 0u,
                                    terminalName(u"ai/ReferenceTrigger", status), attributeMap(), status);
  _pauseTrigger = make<tPauseTriggerExpert>(status, &facade, utilities, device, parameterBlock(), 0u,
                                            terminalName(u"ai/PauseTrigger", status), attributeMap(), status);
}

void tC8051AIConversionLevelTimingExpert::makeRoutes(nArbo200::iTaskFacade& facade,
                                                     nRilo220::iTerminalUtilities* utilities,
                                                     const nTrell100::tGUID& device, tStatus2& status) {
  _sampleEndRoute = make<tRouteExpert>(status);
  if (_sampleEndRoute != nullptr) _sampleEndRoute->initialize(&facade, utilities, device, parameterBlock(), status);
  if (status.isNotFatal())
    _sampleOutputRoute = newOutputRouteExpert(_device->ai->classSet[nHolvar100::kAIClassRouteExpert], kSource, status);
  if (_sampleOutputRoute != nullptr)
    _sampleOutputRoute->initialize(&facade, utilities, device, nHolvar100::kAttrSampleClockOutputTerminals,
                                   parameterBlock(), attributeMap(), status);
  _convertTimebaseRoute = make<tRouteExpert>(status);
  if (_convertTimebaseRoute != nullptr)
    _convertTimebaseRoute->initialize(&facade, utilities, device, parameterBlock(), status);
  _convertClockRoute =
      make<tEdgeInvertibleInputRouteExpert>(status, &facade, utilities, device, kAttrConvertClockSource,
                                            kAttrConvertClockEdge, parameterBlock(), attributeMap(), status, 1u);
  // The records of this build carry no word after the slowest conversion
  // ticks, which reads as 0: the convert clock's export is invertible.
  _convertClockExportRoute =
      make<tInvertibleOutputRouteExpert>(status, &facade, utilities, device, kAttrConvertClockOutputs,
                                         kAttrConvertClockPolarity, parameterBlock(), attributeMap(), status, 1);
  _holdCompleteExportRoute =
      make<tInvertibleOutputRouteExpert>(status, &facade, utilities, device, kAttrHoldCompleteOutputs,
                                         kAttrHoldCompletePolarity, parameterBlock(), attributeMap(), status, 0);
}

void tC8051AIConversionLevelTimingExpert::registerAttributes(tStatus2& status) {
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
  if (id == kAttrSignalKind && _device != nullptr &&
      (_device->attributeHidingFlag != nullptr || nHolvar100::tagEquals(_device->driverTag, nHolvar100::kDriverTagEM)))
    return nullptr;
  return attributeMap().getAttributePtr(id, status);
}

void tC8051AIConversionLevelTimingExpert::configureConvertClock(tStatus2& status) {
  if (status.isNotFatal()) raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, kLineConfigureConvertClock);
}

std::uint32_t tC8051AIConversionLevelTimingExpert::isTimingTypeSupported(std::uint32_t sampleTimingType) {
  return sampleTimingType == static_cast<std::uint32_t>(kOnDemand) ? 0u : 1u;
}

std::uint32_t tC8051AIConversionLevelTimingExpert::isTriggeredSampleClockMode(tStatus2& status) {
  if (status.isFatal() || _startTrigger == nullptr) return 0;
  if (_sampleTiming.getCoercedValue(status) != kSampleClock || status.isFatal()) return 0;
  const std::int32_t type = _startTrigger->typeAttribute().getCoercedValue(status);
  return status.isNotFatal() && type == kDigitalEdge ? 1u : 0u;
}

void tC8051AIConversionLevelTimingExpert::verifyClockAttributes(tStatus2& status) {
  if (status.isFatal()) return;
  if (_sampleMode.getCoercedValue(status) == kHardwareTimedSinglePoint && status.isNotFatal())
    raiseOnDemandSinglePoint(status, kSource, kLineOnDemandSinglePoint);
}

// ------------------------------------------------------------------ commit and control operations

void tC8051AIConversionLevelTimingExpert::commitTimingSettings(std::uint32_t, std::uint32_t, tStatus2& status) {
  if (status.isFatal()) return;
  _timingSettings.commit(status);
  const nPavo100::tEnvironmentID environment(1, 0, "");
  const std::uint32_t type = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  if (status.isFatal() || _taskFacade == nullptr) return;
  if (isTimingTypeSupported(type) == 0) {
    if (_resolverRegistered != 0) {
      tStatus2 local;
      _taskFacade->removeSettings(_resolverPrimitiveID, environment, local);
      merge(status, local);
    }
    _resolverRegistered = 0;
  } else if (_resolverRegistered == 0) {
    _taskFacade->addSettings(_resolverSettings, kResolverSupervisor, environment, status);
    // Only a record the store took is updated or removed later.
    _resolverRegistered = status.isNotFatal() ? 1u : 0u;
  } else {
    _taskFacade->updateSettings(_resolverSettings, environment, 1, status);
  }
}

void tC8051AIConversionLevelTimingExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint32_t type = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  if (isTimingTypeSupported(type) == 1 && status.isNotFatal() && _timingSettings.isRegistered() != 0)
    adder.addItem({_timingSettings.getPrimitiveID(), kOperationCommit}, status);
  for (tRouteExpert* route :
       {_convertTimebaseRoute, static_cast<tRouteExpert*>(_convertClockRoute),
        static_cast<tRouteExpert*>(_holdCompleteExportRoute), static_cast<tRouteExpert*>(_convertClockExportRoute),
        _sampleEndRoute, static_cast<tRouteExpert*>(_sampleOutputRoute)})
    if (route != nullptr) route->addCommitControlOperation(adder, status);
  for (tTriggerExpert* trigger :
       {static_cast<tTriggerExpert*>(_startTrigger), static_cast<tTriggerExpert*>(_referenceTrigger),
        static_cast<tTriggerExpert*>(_pauseTrigger)})
    if (trigger != nullptr) trigger->addCommitControlOperations(adder, status);
  tTimingExpert::addCommitControlOperations(adder, status);
}

void tC8051AIConversionLevelTimingExpert::addUncommitControlOperations(tControlOperationAdder& adder,
                                                                       tStatus2& status) {
  if (status.isFatal()) return;
  tTimingExpert::addUncommitControlOperations(adder, status);
  for (tTriggerExpert* trigger :
       {static_cast<tTriggerExpert*>(_pauseTrigger), static_cast<tTriggerExpert*>(_referenceTrigger),
        static_cast<tTriggerExpert*>(_startTrigger)})
    if (trigger != nullptr) trigger->addUncommitControlOperations(adder, status);
  for (tRouteExpert* route :
       {static_cast<tRouteExpert*>(_sampleOutputRoute), _sampleEndRoute,
        static_cast<tRouteExpert*>(_convertClockExportRoute), static_cast<tRouteExpert*>(_holdCompleteExportRoute),
        static_cast<tRouteExpert*>(_convertClockRoute), _convertTimebaseRoute})
    if (route != nullptr) route->addUncommitControlOperation(adder, status);
  const std::uint32_t type = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  if (isTimingTypeSupported(type) == 1 && status.isNotFatal() && _timingSettings.isRegistered() != 0)
    adder.addItem({_timingSettings.getPrimitiveID(), kOperationUncommit}, status);
}

}  // namespace nHoldex100
