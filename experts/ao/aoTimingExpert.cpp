#include "experts/ao/aoTimingExpert.h"

#include <cmath>
#include <limits>
#include <new>

#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAORefactorTimingExpert";
constexpr double kTolerance = 1e-7;
constexpr std::int32_t kTagSourceAttribute = 166;
constexpr std::int32_t kTagLimit = 136;
constexpr std::int32_t kTagChannelCount = 45;
constexpr std::int32_t kTagDivisor = 116;

const tAORefactorTimingExpertAttributeHash& hash() {
  static const tAORefactorTimingExpertAttributeHash instance;
  return instance;
}

std::uint32_t saturatedCeiling(double x) {
  const double c = std::ceil(x);
  if (!(c > 0.0)) return 0;
  return c >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(c);
}

// The master timebase's last (largest) divisor; 0 for an empty list.
std::uint32_t lastDivisorOf(const nHolvar100::tTimebaseDescription& timebase) {
  std::uint32_t last = 0;
  for (const std::uint32_t* d = timebase.divisors; d != nullptr && *d != 0; ++d) last = *d;
  return last;
}

// A hardware-timed record must carry what the computations below divide by.
bool invalidTimingData(const nHolvar100::tDeviceDescription& record) {
  return record.timebase == nullptr || lastDivisorOf(*record.timebase) == 0 || record.ao->chunkCountField == 0 ||
         record.ao->rateDivider == 0 || record.ao->sampleWidth == 0;
}

}  // namespace

HOLVARU_DEFINE_BROKER_CLASS(tAORefactorTimingExpert, "nHoldex100::tAORefactorTimingExpert");

tAORefactorTimingExpert::tAORefactorTimingExpert() noexcept
    : samplesPerChannel(kAttrAOSamplesPerChannel),
      acquisitionType(kAttrAOAcquisitionType),
      sampleTimingType(kAttrAOSampleTimingType),
      maximumTaskRate(kAttrAOMaximumTaskRate),
      onDemandTiming(kAttrAOOnDemandTiming),
      blockSize(kAttrAOBlockSize),
      attribute12540(kAttrAO12540) {}

tAORefactorTimingExpert::~tAORefactorTimingExpert() {
  if (_rateStrategy != nullptr) {
    sampleClockRate().setCommittalStrategy(nullptr);
    delete _rateStrategy;
  }
  delete _startTrigger;
  delete _pauseTrigger;
  delete _clockExport;
}

void tAORefactorTimingExpert::initialize(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                                         nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                                         const nHolvar100::tDeviceDescription* record, tStatus2& status) {
  if (status.isFatal()) return;
  if (record == nullptr || record->ao == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  _record = record;
  _taskFacade = &taskFacade;
  tTimingExpert::initialize(taskFacade, configuration, utilities, device, record, hash(),
                            tRouteString(u"ao/SampleClock"), status);
  if (status.isFatal()) return;
  _clockExport = new (std::nothrow) tOutputRouteExpert();
  if (_clockExport == nullptr) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _clockExport->initialize(&taskFacade, utilities, device, nHolvar100::kAttrSampleClockOutputTerminals,
                           parameterBlock(), attributeMap(), status);
  nArbo200::iAttribute* const own[] = {&samplesPerChannel, &acquisitionType, &sampleTimingType, &maximumTaskRate,
                                       &onDemandTiming,    &blockSize,       &attribute12540};
  for (nArbo200::iAttribute* attribute : own) attributeMap().addAttribute(*attribute, status);
  if (status.isFatal()) return;
  maximumTaskRate.setDefaultValue(0.0, status);

  _startTrigger = new (std::nothrow) tStartTriggerExpert(&taskFacade, utilities, device, parameterBlock(), 0,
                                                         tRouteString(u"ao/StartTrigger"), attributeMap(), status);
  if (_startTrigger == nullptr) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  if (status.isFatal()) return;
  _pauseTrigger = new (std::nothrow) tPauseTriggerExpert(&taskFacade, utilities, device, parameterBlock(), 0,
                                                         tRouteString(u"ao/PauseTrigger"), attributeMap(), status);
  if (_pauseTrigger == nullptr) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  initializeAOTimingAttributes(*record, attributeMap(), status);
  if (status.isFatal()) return;

  nPavo100::tPlatformString className;
  const char* controller = record->ao->classNames != nullptr
                               ? record->ao->classNames->names[nHolvar100::kAOClassTimingControllerSupervisor]
                               : "";
  className.assign(controller);
  _timingSettings.initialize(taskFacade, nPavo100::tEnvironmentID(2, 0, ""), className, status);
  if (status.isFatal()) return;
  nHolvar100::tOutputTimingControllerSettings& settings = _timingSettings.getSettings();
  settings.identifier = nPavo100::tGeneralIdentifier(device, "AOTiming", 0);
  settings.simulatedFlag = isSimulated();
}

nArbo200::iAttribute* tAORefactorTimingExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal() || _record == nullptr) return nullptr;
  if (_record->ao->minimumDivisor != 0) {
    if (id == kAttrAOBlockSize && nHolvar100::tagEquals(_record->driverTag, nHolvar100::kDriverTagEM)) return nullptr;
    return tTimingExpert::getAttributePtr(id, status);
  }
  return id == kAttrAOSampleTimingType ? tTimingExpert::getAttributePtr(id, status) : nullptr;
}

void tAORefactorTimingExpert::compileForBuffer(std::uint32_t channelCount, std::uint32_t totalSamples,
                                               std::uint32_t& sampleClockFlag, std::uint32_t& onDemand,
                                               tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_record->ao;
  if (ao.minimumDivisor == 0) {
    sampleTimingType.setStatusWord(1);
    return;
  }
  if (invalidTimingData(*_record)) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  applyLowestRate(status);

  // 3. On demand or clocked.
  const std::int32_t timing = sampleTimingType.getCoercedValue(status);
  const std::uint32_t value8608 = onDemandTiming.getCoercedValue(status);
  if (timing == kSampleTimingSampleClock) {
    _sampleClockInUse = 1;
  } else if (timing == kSampleTimingOnDemand) {
    if (acquisitionType.getCoercedValue(status) == kAcquisitionHardwareTimedSinglePoint && status.isNotFatal()) {
      tGenericStatusDescription description;
      description.addPropertyIDItem(kTagSourceAttribute, kAttrAOSampleTimingType);
      description.addEnumItem(kTagAttributeValue, kAttrAOSampleTimingType, kSampleTimingOnDemand);
      description.addPropertyIDItem(kTagSourceAttribute, kAttrAOAcquisitionType);
      description.addEnumItem(kTagAttributeValue, kAttrAOAcquisitionType, kAcquisitionHardwareTimedSinglePoint);
      raiseStatus(status, kOnDemandWithHardwareTimedSinglePoint, kSource, __LINE__, &description);
      return;
    }
    _sampleClockInUse = value8608;
  }
  sampleClockFlag = _sampleClockInUse;
  onDemand = value8608;

  // 4. The timebase, and a timebase export where the record asks for one.
  if (subExpert() != nullptr) subExpert()->resolveSource(status);
  if (clockExportRoute() != nullptr) {
    clockExportRoute()->exportToTerminals(tRouteString(clockExportSignal()), 0, status, nullptr);
  }
  if (status.isFatal()) return;

  if (value8608 != 0 && timing != kSampleTimingOnDemand) {
    raiseStatus(status, kOnDemandTimingNeedsOnDemandOutput, kSource, __LINE__);
    return;
  }
  if (timing == kSampleTimingOnDemand && value8608 != 0) {
    if (_record->outputFIFO == nullptr) {
      routeSampleClockTimebase(status);
    } else if (subExpert() == nullptr) {
      raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
    } else {
      noteSampleClockSource(status);
      subExpert()->computeDivisor(0, tRouteString(u"ao/SampleClockTimebase"), status, isExternalSampleClock(), 0, 1);
    }
    routeSampleClock(tRouteString(u"ao/SampleClockTimebase"), tRouteString(u"ao/SampleClock"), status, 0);
  } else {
    routeSampleClockTimebase(status);
    nArbo200::iAttribute* source = nullptr;
    computeSampleClockDivisor(ao.minimumDivisor, ao.maximumDivisor, tRouteString(u"ao/SampleClock"), status, &source,
                              nullptr, &roundToU32Saturating, _sampleClockInUse == 0 ? 1u : 0u, 0, 0, nullptr, nullptr);
  }
  checkRateLimits(channelCount, status);
  compileTriggers(status);
  if (_clockExport != nullptr) _clockExport->exportToTerminals(tRouteString(u"ao/SampleClock"), 0, status, nullptr);
  if (status.isFatal()) return;
  if (_sampleClockInUse != 0) {
    writeBufferFields(totalSamples, status);
  } else {
    _timingSettings.remove(status);
  }
}

// The rate cannot go below what the largest divisors give.
void tAORefactorTimingExpert::applyLowestRate(tStatus2& status) {
  const nHolvar100::tAODescription& ao = *_record->ao;
  const double master = _record->timebase->masterFrequency;
  const double lowest = std::floor(
      master / (static_cast<double>(ao.maximumDivisor) * static_cast<double>(lastDivisorOf(*_record->timebase))));
  if (lowest <= sampleClockRate().coerced()) return;
  sampleClockRate().setCoercedValue(lowest, status);
  if (ao.chunkCountField != 0 && status.getCode() == 0) {
    raiseStatus(status, nHolvar100::kRateCoercedToMinimum, kSource, __LINE__);
  }
}

void tAORefactorTimingExpert::checkRateLimits(std::uint32_t n, tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_record->ao;
  const double master = _record->timebase->masterFrequency;
  const double deviceMax = master / static_cast<double>(ao.rateDivider);
  auto* timebase = nTrell100::cast<nArbo200::tAttribute<double>>(
      tTimingExpert::getAttributePtr(nHolvar100::kAttrSampleClockTimebaseRate, status));
  if (timebase == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return;
  }
  const double tb = timebase->getCoercedValue(status);
  const std::uint32_t smallest = saturatedCeiling(tb / deviceMax - kTolerance);
  const double rateA = tb / static_cast<double>(smallest);
  const double rateB = tb / static_cast<double>(ao.minimumDivisor);
  maximumTaskRate.setCoercedValue(rateA < rateB ? rateA : rateB, status);
  const double rate = sampleClockRate().coerced();
  if (deviceMax < rate && status.getCode() == 0) raiseStatus(status, kRateAboveDeviceMaximum, kSource, __LINE__);

  auto tooHigh = [&](double limit, bool byDivisor, std::uint32_t divisorLimit) {
    tGenericStatusDescription description;
    if (byDivisor) {
      description.addPropertyIDItem(kTagAttributeID, kAttrSampleClockDivisor);
      description.addIntegerItem(kTagAttributeValue, sampleClockDivisor().getDesiredValue());
      description.addIntegerItem(kTagDivisor, divisorLimit);
    } else {
      description.addPropertyIDItem(kTagAttributeID, kAttrSampleRate);
      nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagAttributeValue, sampleClockRate().getDesiredValue(),
                                                     description, description.ownStatus());
    }
    nHolvar100::nQVGarrow_1_0::addDoubleReportItem(kTagLimit, limit, description, description.ownStatus());
    description.addIntegerItem(kTagChannelCount, n);
    raiseStatus(status, nHolvar100::kRateTooHighForTimebase, kSource, __LINE__, &description);
  };
  if (nHolvar100::tagEquals(_record->driverTag, nHolvar100::kDriverTagEM)) {
    const double channelMax = master / (30.0 * static_cast<double>(n));
    maximumTaskRate.setCoercedValue(channelMax, status);
    if (rate - channelMax >= kTolerance) return tooHigh(channelMax, false, 0);
  } else if (nHolvar100::tagEquals(_record->busTag, nHolvar100::kBusTagLCT) &&
             nHolvar100::tagEquals(_record->driverTag, nHolvar100::kFamilyTagXS)) {
    f64k source;
    if (subExpert() != nullptr) subExpert()->getSourceRate(source, status);
    const double s = source.isSet() ? source.value : master;
    const double limit = s / (3.0 * n + 2.0);
    if (limit < maximumTaskRate.coerced()) maximumTaskRate.setCoercedValue(limit, status);
    if (rate - limit >= kTolerance) {
      if (!sampleClockDivisor().isUserSet()) return tooHigh(limit, false, 0);
      f64k t;
      if (subExpert() != nullptr) subExpert()->getRate(t, status);
      if (t.isSet()) return tooHigh(limit, true, saturatedCeiling(t.value * (3.0 * n + 2.0) / s - 1e-12));
    }
  }
  if (status.isFatal()) return;

  // 5. A rate strategy only where the record lets the rate change at run time.
  if (_rateStrategy != nullptr) {
    sampleClockRate().setCommittalStrategy(nullptr);
    delete _rateStrategy;
    _rateStrategy = nullptr;
  }
  if (!isExternalSampleClock() && _sampleClockInUse != 0 && onDemandTiming.coerced() == 0 && ao.runTimeRateFlag != 0) {
    _rateStrategy = new (std::nothrow)
        tUpdateRateCommittalStrategy(timingPrimitiveID(), 257, _taskFacade, timebase, rate, ao.minimumDivisor,
                                     ao.maximumDivisor, &sampleClockDivisor(), status);
    if (_rateStrategy == nullptr) {
      raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
      return;
    }
    sampleClockRate().setCommittalStrategy(_rateStrategy);
  }
}

void tAORefactorTimingExpert::compileTriggers(tStatus2& status) {
  if (status.isFatal()) return;
  nHolvar100::tOutputTimingControllerSettings& settings = _timingSettings.getSettings();
  const std::int32_t start = _startTrigger->typeAttribute().getCoercedValue(status);
  if (start == kTriggerTypeNone) {
    settings.startField1 = 1;
    settings.startField2 = 1;
    settings.startField3 = 0;
    settings.startField4 = 0;
  }
  if (_sampleClockInUse == 0) {
    const std::int32_t pause = _pauseTrigger->typeAttribute().getCoercedValue(status);
    nArbo200::tAttribute<std::int32_t>* refused = start != kTriggerTypeNone   ? &_startTrigger->typeAttribute()
                                                  : pause != kTriggerTypeNone ? &_pauseTrigger->typeAttribute()
                                                                              : nullptr;
    if (refused == nullptr || status.isFatal()) return;
    tGenericStatusDescription description;
    description.addPropertyIDItem(kTagAttributeID, refused->getID());
    description.addEnumItem(kTagAttributeValue, refused->getID(), refused->coerced());
    description.addPropertyIDItem(kTagAttributeID, kAttrAOSampleTimingType);
    description.addEnumItem(kTagAttributeValue, kAttrAOSampleTimingType, sampleTimingType.coerced());
    raiseStatus(status, nHolvar100::kTimingOrTriggerTypeNotSupported, kSource, __LINE__, &description);
    return;
  }
  const nHolvar100::tAODescription& ao = *_record->ao;
  f64k timebaseValue;
  if (subExpert() != nullptr) subExpert()->getRate(timebaseValue, status);
  std::uint32_t delay = ao.startDelayMinimum;
  auto* source = isExternalSampleClock()
                     ? nTrell100::cast<nArbo200::tAttribute<nArbo200::tString>>(
                           tTimingExpert::getAttributePtr(nHolvar100::kAttrSampleClockSource, status))
                     : nullptr;
  _startTrigger->verify(sampleTimingType, f64k(sampleClockRate().coerced()), timebaseValue, source,
                        ao.startDelayMinimum, ao.startDelayMaximum, &delay, tRouteString(u"ao/StartTrigger"),
                        tRouteString(u"ao/StartTrigger"), status);
  if (status.isNotFatal()) settings.startDelayValue = delay;
  _pauseTrigger->verify(sampleTimingType, tRouteString(u"ao/PauseTrigger"), tRouteString(u"ao/PauseTrigger"), status);
}

void tAORefactorTimingExpert::routeSampleClockTimebase(tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_record->ao;
  f64k rate;
  if (sampleClockDivisor().valueState() == 0) rate.setValue(sampleClockRate().coerced());
  const f64k delayFrequency = _startTrigger->getDelayFrequency(rate, status);
  const std::uint32_t* first = nullptr;
  const std::uint32_t* last = nullptr;
  std::uint32_t divisor = selectDivisor(rate, static_cast<double>(ao.minimumDivisor),
                                        static_cast<double>(ao.maximumDivisor), status, &first, &last);
  divisor = selectDivisor(delayFrequency, static_cast<double>(ao.rateDivider), static_cast<double>(ao.maximumDivisor),
                          status, &first, &last);
  if (status.isFatal()) return;
  if (subExpert() == nullptr) {
    raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
    return;
  }
  noteSampleClockSource(status);
  const std::uint32_t release = _sampleClockInUse != 0 && onDemandTiming.coerced() == 0 ? 0u : 1u;
  subExpert()->computeDivisor(divisor, tRouteString(u"ao/SampleClockTimebase"), status, isExternalSampleClock(),
                              release, 0);
}

void tAORefactorTimingExpert::writeBufferFields(std::uint32_t total, tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_record->ao;
  nHolvar100::tOutputTimingControllerSettings& settings = _timingSettings.getSettings();
  const std::int32_t acquisition = acquisitionType.getCoercedValue(status);
  const bool continuous = acquisition == kAcquisitionContinuous || onDemandTiming.coerced() != 0;
  const bool single = acquisition == kAcquisitionHardwareTimedSinglePoint || (_sampleClockInUse != 0 && total == 0);
  if (!continuous && !single) {
    const std::uint64_t count = samplesPerChannel.getCoercedValue(status);
    const std::uint64_t chunk = ao.chunkSize;
    const std::uint64_t byChunks = chunk * ao.chunkCountField - 1u;
    const std::uint64_t byWidth = std::numeric_limits<std::uint64_t>::max() / ao.sampleWidth;
    const std::uint64_t maximum = byChunks < byWidth ? byChunks : byWidth;
    if (count < ao.minimumSampleCount || count > maximum) {
      tStatus2 own;
      const std::uint64_t minimum = ao.minimumSampleCount;
      nHolvar100::nQVGarrow_1_0::tContinuousRangeErrorDescription<std::uint64_t> description(
          count, kAttrAOSamplesPerChannel, minimum, maximum, own);
      raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
      return;
    }
    if (count > chunk) {
      settings.chunkCount = static_cast<std::uint32_t>((count + chunk - 1) / chunk);
      const std::uint64_t remainder = count % chunk;
      settings.lastChunkSamples = static_cast<std::uint32_t>(remainder != 0 ? remainder : chunk);
      settings.chunkSamples = ao.chunkSize;
    } else {
      settings.chunkCount = 1;
      settings.lastChunkSamples = static_cast<std::uint32_t>(count);
      settings.chunkSamples = 0;
    }
  } else {
    settings.lastChunkSamples = ao.chunkSize - 1u;
    settings.chunkSamples = ao.chunkSize - 1u;
    settings.chunkCount = ao.chunkCountField - 1u;
  }
  if (!isExternalSampleClock()) settings.divisor = sampleClockDivisor().coerced();
  settings.notFinite = acquisition != kAcquisitionFinite ? 1 : 0;
  settings.clockedFlag = 1;
  settings.zeroField1 = 0;
  settings.zeroField2 = 0;
  settings.hasBuffer = total != 0 ? 1 : 0;
  settings.clockWithoutBufferFlag = sampleTimingType.coerced() == kSampleTimingSampleClock && total == 0 &&
                                            _record->family != nullptr &&
                                            _record->family->familyCode == nHolvar100::kFamilyUSBDevice
                                        ? 1u
                                        : 0u;
}

// The timing controller's operations: only with the sample clock in use;
// on "  em" records the commit and uncommit ones only without 8608.
bool tAORefactorTimingExpert::controlsApply() const noexcept {
  if (_sampleClockInUse == 0) return false;
  return !nHolvar100::tagEquals(_record->driverTag, nHolvar100::kDriverTagEM) || onDemandTiming.coerced() == 0;
}

bool tAORefactorTimingExpert::runControlsApply() const noexcept {
  if (_sampleClockInUse == 0) return false;
  return _record->outputFIFO != nullptr || onDemandTiming.coerced() == 0;
}

void tAORefactorTimingExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  tTimingExpert::addCommitControlOperations(adder, status);
  if (status.isFatal() || _record == nullptr || !controlsApply()) return;
  _startTrigger->addCommitControlOperations(adder, status);
  _pauseTrigger->addCommitControlOperations(adder, status);
  if (_clockExport != nullptr) _clockExport->addCommitControlOperation(adder, status);
  adder.addItem({timingPrimitiveID(), 1}, status);
}

void tAORefactorTimingExpert::addUncommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_record != nullptr && controlsApply()) {
    adder.addItem({timingPrimitiveID(), 4}, status);
    _startTrigger->addUncommitControlOperations(adder, status);
    _pauseTrigger->addUncommitControlOperations(adder, status);
    if (_clockExport != nullptr) _clockExport->addUncommitControlOperation(adder, status);
  }
  tTimingExpert::addUncommitControlOperations(adder, status);
}

void tAORefactorTimingExpert::addPreStartControlOperation(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isNotFatal() && _record != nullptr && runControlsApply())
    adder.addItem({timingPrimitiveID(), 4100}, status);
}

void tAORefactorTimingExpert::addStartControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isNotFatal() && _record != nullptr && runControlsApply()) adder.addItem({timingPrimitiveID(), 2}, status);
}

void tAORefactorTimingExpert::addStopControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isNotFatal() && _record != nullptr && runControlsApply()) adder.addItem({timingPrimitiveID(), 3}, status);
}

void tAORefactorTimingExpert::addPostStopControlOperation(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isNotFatal() && _record != nullptr && runControlsApply())
    adder.addItem({timingPrimitiveID(), 4101}, status);
}

}  // namespace nHoldex100
