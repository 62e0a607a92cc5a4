/*
 * Turns the timing attributes of an AI task into a sample clock, trigger settings and sample
 * counts, and hands the results to one settings strategy. initializeTiming builds the parts and
 * registers the attributes. verifyTiming then chooses the timing mode, 2 for on demand and 3
 * otherwise, and estimates a rate; it must run before computeClocks, which reads that mode and two
 * flags stored with it. The methods that add control operations forward to the same parts, with
 * uncommit running in the reverse order of commit.
 */
#include "experts/ai/aiTimingSampleLevelExpert.h"

#include <cmath>

#include "experts/ai/aiTimingConstants.h"
#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "runtime/core/approximateDouble.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

HOLVARU_DEFINE_BROKER_CLASS(tAISampleLevelTimingExpert, "nHoldex100::tAISampleLevelTimingExpert");

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::addDoubleReportItem;
using nHolvar100::nQVGarrow_1_0::kTagAttributeID;
using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
using nHolvar100::nQVGarrow_1_0::kTagMaximum;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAISampleLevelTimingExpert";
constexpr std::uint32_t kModifierInvert = 2;
// The negative code is raised as an error and ends verifyTiming; the two positive ones below go
// through raiseWarning and let the work continue.
constexpr std::int32_t kTimingTypeOrRateNeeded = -201087;
constexpr std::int32_t kRateBelowMinimum = 200035;
constexpr std::int32_t kRateAboveMaximum = 200012;

const tAISampleLevelTimingExpertAttributeHash kHash;

template <class T>
void storeCurrent(nArbo200::tAttribute<T>& attribute, const T& value, tStatus2& status) {
  // Writes only when the value differs, so a repeated computation with the same result does not
  // set the attribute again. Nothing is written once the status is fatal, which keeps results of a
  // failed run out of the attributes.
  if (status.isNotFatal() && !(attribute.coerced() == value)) attribute.setCoercedValue(value, status);
}

}  // namespace

// The numbers are the attribute IDs under which the fields are registered and looked up. Some of
// them are repeated as literals elsewhere, such as 8783 and 8941 to 8943 in getAttributePtr and
// 4864 and 4935 in raiseOnDemandSinglePoint, so they have to change together.
tAISampleLevelTimingExpert::tAISampleLevelTimingExpert() noexcept
    : _sampleMode(4864),
      _samplesPerChannel(4880),
      _sampleTiming(4935),
      _exportAction(6251),
      _maxSampleRate(8904),
      _reserved10592(10592),
      _signalParameter(8784),
      _signalKind(8783),
      _timeout(9556),
      _value8980(8980),
      _reserved8941(8941),
      _reserved8942(8942),
      _waitMode(8943) {}

tAISampleLevelTimingExpert::~tAISampleLevelTimingExpert() {
  // After the token, the parts go in the reverse order of their creation. Null pointers are
  // harmless to delete, so an expert whose setup stopped halfway can be destroyed too. The output
  // route alone goes through deleteOutputRoute, because it was created by class name.
  delete _triggerToken;
  delete _strategy;
  deleteOutputRoute(_sampleOutputRoute);
  delete _sampleStopRoute;
  delete _pauseTrigger;
  delete _referenceTrigger;
  delete _startTrigger;
}

void tAISampleLevelTimingExpert::initializeTiming(nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration,
                                                  nRilo220::iTerminalUtilities* utilities,
                                                  const nTrell100::tGUID& device,
                                                  const nHolvar100::tDeviceDescription* description, tStatus2& status) {
  if (status.isFatal()) return;
  _taskFacade = &facade;
  if (!initializeOnSampleClock(facade, configuration, utilities, device, description, kHash, kSource, status)) return;
  // Set only after the record has passed its check, and before makeParts, which reads through it.
  // A non-null _device therefore means that the AI records are present.
  _device = description;
  _triggerToken = makeTimingPart<tTriggerToken>(kSource, status);
  makeParts(facade, utilities, device, status);
  nArbo200::iAttribute* const order[] = {&_sampleMode,    &_samplesPerChannel, &_sampleTiming,    &_exportAction,
                                         &_maxSampleRate, &_reserved10592,     &_signalParameter, &_signalKind,
                                         &_timeout,       &_value8980,         &_reserved8941,    &_reserved8942,
                                         &_waitMode};
  // Stops adding at the first failure, so the error reported belongs to the attribute that caused
  // it.
  for (nArbo200::iAttribute* attribute : order)
    if (status.isNotFatal()) attributeMap().addAttribute(*attribute, status);
  // Comes last because it works on the attribute map, which must already hold all the attributes
  // added above.
  if (status.isNotFatal()) initializeAITimingAttributes(*description, attributeMap(), status);
}

void tAISampleLevelTimingExpert::makeParts(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                                           const nTrell100::tGUID& device, tStatus2& status) {
  makeTriggers(facade, utilities, device, kSource, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  _sampleStopRoute = makeTimingPart<tRouteExpert>(kSource, status);
  // The pointer is null if the allocation failed or if an earlier step already had, so it is
  // tested before use.
  if (_sampleStopRoute != nullptr) _sampleStopRoute->initialize(&facade, utilities, device, parameterBlock(), status);
  _sampleOutputRoute = makeSampleOutputRoute(facade, utilities, device, *_device, kSource, status);
  _strategy = makeTimingPart<tAITimingSettingsStrategy>(kSource, status, _device);
  // Past this point _strategy cannot be null: makeTimingPart returns null only together with an
  // error in the status.
  if (status.isFatal()) return;
  const nPavo100::tGeneralIdentifier identifier(device, "AITimingController", 0);
  if (identifier.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  // The supervisor class is named by the device record, so devices can differ in it without a
  // change here.
  _strategy->initialize(facade, nPavo100::tEnvironmentID(2, 0, ""), identifier,
                        _device->ai->classSet[nHolvar100::kAIClassTimingControllerSupervisor], status);
}

bool tAISampleLevelTimingExpert::partsMissing(tStatus2& status) {
  // Answers true for an earlier error without raising a new one, so the caller just returns and
  // the first error survives. Once this answers false, verifyTiming and computeClocks use the
  // listed parts without testing them.
  if (status.isFatal()) return true;
  if (_device != nullptr && subExpert() != nullptr && sampleClockRoute() != nullptr && _strategy != nullptr &&
      _startTrigger != nullptr && _referenceTrigger != nullptr && _pauseTrigger != nullptr &&
      _sampleStopRoute != nullptr && _sampleOutputRoute != nullptr)
    return false;
  raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
  return true;
}

// ------------------------------------------------------------------ attributes, sync strategies, small slots

nArbo200::iAttribute* tAISampleLevelTimingExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // A hidden attribute gives null without an error, which lets a caller tell it from a failed
  // lookup. Hiding affects only this lookup: the field stays registered, and computeClocks still
  // reads _signalKind directly.
  if (id == 8783 && isSignalKindHidden(_device)) return nullptr;
  if ((id == 8941 || id == 8942 || id == 8943) && areWaitAttributesHidden(_device)) return nullptr;
  return attributeMap().getAttributePtr(id, status);
}

void tAISampleLevelTimingExpert::addSupportedSyncStrategies(nArbo200::iItemAdder<const char*>& adder,
                                                            tStatus2& status) {
  if (status.isFatal() || _device == nullptr) return;
  // The strategy is offered only when both conditions hold: the bus tag matches and the driver tag
  // is not the excluded one. Other devices add nothing, and that is not an error.
  if (!nHolvar100::tagEquals(_device->driverTag, nHolvar100::kDriverTagEM) &&
      nHolvar100::tagEquals(_device->busTag, nHolvar100::kBusTagLCT))
    adder.addItem("nVento100::tReferenceClockSyncStrategy", status);
}

void tAISampleLevelTimingExpert::configureConvertClock(tStatus2& status) {
  // This expert does not let a convert clock be configured, so the call always leaves an error
  // behind, either this one or an earlier one. The line argument is a fixed number, here and in
  // most raises below, so it does not follow the code when lines move.
  if (status.isNotFatal()) raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, 326);
}

std::uint32_t tAISampleLevelTimingExpert::isTriggeredSampleClockMode(tStatus2& status) {
  return startsOnDigitalEdge(_sampleTiming, _startTrigger, status);
}

std::uint32_t tAISampleLevelTimingExpert::getTimingSettingsHandle() {
  // Can be called before the strategy exists; the caller then gets the ID that stands for no
  // primitive.
  return _strategy != nullptr ? _strategy->getSettingsHandle() : nPavo100::kNoRuntimePrimitiveID;
}

void tAISampleLevelTimingExpert::commitTimingSettings(std::uint32_t recordOwner, std::uint32_t resetSignal,
                                                      tStatus2& status) {
  if (status.isFatal() || _strategy == nullptr) return;
  // The owner and the reset signal are set first so that they are in place when the settings are
  // committed.
  _strategy->setOwnerProcess(recordOwner, resetSignal, status);
  _strategy->commitSettings(status);
}

void tAISampleLevelTimingExpert::verifyClockAttributes(tStatus2& status) {
  // Called by verifyTiming only for on-demand timing, which refuseSinglePoint relies on because it
  // looks at the sample mode alone.
  refuseSinglePoint(_sampleMode, kSource, 1193, status);
}

// ------------------------------------------------------------------ control operations

void tAISampleLevelTimingExpert::addCommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_sampleStopRoute != nullptr) _sampleStopRoute->addCommitControlOperation(adder, status);
  if (_sampleOutputRoute != nullptr) _sampleOutputRoute->addCommitControlOperation(adder, status);
  addTriggerCommitOperations(adder, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  tTimingExpert::addCommitControlOperations(adder, status);
  // The strategy's operations come after those of the routes, the triggers and the framework.
  // addUncommitControlOperations starts with the strategy and works back, so a part added to one
  // method needs its mirrored place in the other.
  if (_strategy != nullptr) _strategy->addCommitHookOperations(adder, status);
}

void tAISampleLevelTimingExpert::addUncommitControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_strategy != nullptr) _strategy->addUncommitHookOperations(adder, status);
  tTimingExpert::addUncommitControlOperations(adder, status);
  addTriggerUncommitOperations(adder, _startTrigger, _referenceTrigger, _pauseTrigger, status);
  if (_sampleOutputRoute != nullptr) _sampleOutputRoute->addUncommitControlOperation(adder, status);
  if (_sampleStopRoute != nullptr) _sampleStopRoute->addUncommitControlOperation(adder, status);
}

void tAISampleLevelTimingExpert::addStartControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  // Without a strategy nothing is added and no error is raised; the same holds for the three
  // methods that follow.
  if (_strategy != nullptr) _strategy->addStartHookOperations(adder, status);
}
void tAISampleLevelTimingExpert::addStopControlOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (_strategy != nullptr) _strategy->addStopHookOperations(adder, status);
}
void tAISampleLevelTimingExpert::addFirstOwnHookOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (_strategy != nullptr) _strategy->addFirstOwnHookOperations(adder, status);
}
void tAISampleLevelTimingExpert::addSecondOwnHookOperations(tControlOperationAdder& adder, tStatus2& status) {
  if (_strategy != nullptr) _strategy->addSecondOwnHookOperations(adder, status);
}

// ------------------------------------------------------------------ verifyTiming

void tAISampleLevelTimingExpert::verifyTiming(f64k& sampleRate, double& maximumSampleRate,
                                              std::uint32_t& sampleTimingType, std::uint32_t& sampleMode, std::uint32_t,
                                              tStatus2& status) {
  if (partsMissing(status)) return;
  _convertClockFlag = 1;
  // A record with divisor steps needs the user to set the timing type or the rate; with both at
  // their defaults there is nothing to choose a step by. Records without AI limits have no steps
  // and skip this.
  if (timingLimitsOf(device()).divisorSteps != nullptr && !_sampleTiming.hasLeftDefault() &&
      !sampleClockRate().hasLeftDefault()) {
    raiseStatus(status, kTimingTypeOrRateNeeded, kSource, 355);
    return;
  }
  sampleMode = static_cast<std::uint32_t>(_sampleMode.getCoercedValue(status));
  sampleTimingType = static_cast<std::uint32_t>(_sampleTiming.getCoercedValue(status));
  _timingTypeSupported = isTimingTypeSupported(sampleTimingType);
  if (_timingTypeSupported == 0) verifyClockAttributes(status);
  _timingMode = _timingTypeSupported == 0 ? 2u : 3u;
  // The fastest conversion sets the ceiling: a 20 MHz timebase and 80 ticks per conversion give
  // 250000 samples per second.
  maximumSampleRate = device().timebase->masterFrequency / device().ai->converter->adc->fastestConversionTicks;
  // Resolved before the clock is exported and before its actual rate is asked for below.
  subExpert()->resolveSource(status);
  exportClock(status);
  f64k rate;
  if (_timingMode == 3) {
    const bool defaultSource = sampleClockRoute()->isSourceDefault(status);
    // A divisor set by the user wins over the rate when the source is the default: a source of
    // 100000 Hz and a divisor of 4 give 25000. If the source has no known rate, the estimate stays
    // unset.
    if (sampleClockDivisor().hasLeftDefault() && defaultSource) {
      f64k actual;
      subExpert()->getActualRate(actual, status);
      if (actual.isSet()) rate.setValue(actual.value / sampleClockDivisor().getCoercedValue(status));
    } else if (sampleClockRate().hasLeftDefault() || defaultSource) {
      rate.setValue(sampleClockRate().getCoercedValue(status));
    }
  }
  // Covers on-demand timing and the cases above that found no rate, so the estimate is the fastest
  // rate the converter allows.
  if (!rate.isSet()) rate.setValue(maximumSampleRate);
  // After an error the caller's sampleRate is left alone, although the mode, the timing type and
  // the maximum may already have been written.
  if (status.isNotFatal()) sampleRate = rate;
}

// ------------------------------------------------------------------ computeClocks

void tAISampleLevelTimingExpert::resolveSampleClockTimebase(double maxSampleRate, f64k& timebaseRate,
                                                            tStatus2& status) {
  if (status.isFatal()) return;
  const auto& limits = timingLimitsOf(device());
  f64k requested;
  // With a divisor set by the user, requested stays unset, so the rate attribute has no say in the
  // choice of timebase.
  if (!sampleClockDivisor().hasLeftDefault()) {
    const double rate = sampleClockRate().getCoercedValue(status);
    if (!sampleClockRate().hasLeftDefault()) {
      // A user rate above the maximum is lowered and written back as the coerced value: 300000
      // against a maximum of 250000 becomes 250000. A default rate is used as it stands and is not
      // written back.
      requested.setValue(maxSampleRate <= rate ? maxSampleRate : rate);
      storeCurrent(sampleClockRate(), requested.value, status);
    } else {
      requested.setValue(rate);
    }
  }
  const f64k delayFrequency = _startTrigger->getDelayFrequency(requested, status);
  const std::uint32_t* first = nullptr;
  const std::uint32_t* last = nullptr;
  if (status.isNotFatal())
    selectDivisor(requested, limits.minimumSampleClockDivisor, limits.maximumSampleClockDivisor, status, &first, &last);
  // Works on the same first and last pointers as the call before it, so the start trigger's delay
  // is considered together with the sample clock.
  if (status.isNotFatal())
    selectDivisor(delayFrequency, limits.minimumStartTriggerDelayTicks, limits.maximumStartTriggerDelayTicks, status,
                  &first, &last);
  // If no entry was selected, timebaseRate stays unset; computeClocks tests for that before it
  // divides by anything derived from it.
  if (status.isNotFatal() && first != nullptr)
    computeTimebaseRate(*first, terminalName(u"ai/SampleClockTimebase", status), status, &timebaseRate, 0, 0, 0);
}

void tAISampleLevelTimingExpert::finishSampleClock(double minimumSampleRate, double maxSampleRate,
                                                   const f64k& sampleRate, std::uint32_t channelTimingMode,
                                                   tStatus2& status) {
  if (status.isFatal()) return;
  if (_timingMode == 3 && sampleRate.isSet()) {
    // The rate is the result of divisions, so it is compared with a tolerance; an exact comparison
    // could report a rate that is over the limit only by rounding.
    const tApproximateDouble rate{sampleRate.value, kTolerance};
    if (rate.isGreaterThan(maxSampleRate)) {
      // Whether too high a rate is an error or just a warning depends on channelTimingMode: 0
      // warns and goes on, any other value stops before the divisor and the routes are set.
      if (channelTimingMode != 0) {
        tGenericStatusDescription description;
        description.addPropertyIDItem(kTagAttributeID, nHolvar100::kAttrSampleRate);
        // Reports the rate the user asked for, not the coerced or computed one, so the message
        // matches what was entered.
        addDoubleReportItem(kTagAttributeValue, sampleClockRate().getDesiredValue(), description,
                            description.ownStatus());
        addDoubleReportItem(kTagMaximum, maxSampleRate, description, description.ownStatus());
        raiseStatus(status, nHolvar100::kRateTooHighForTimebase, kSource, 784, &description);
        return;
      }
      raiseWarning(status, kRateAboveMaximum, kSource, 787);
    } else if (rate.isLessThan(minimumSampleRate)) {
      raiseWarning(status, kRateBelowMinimum, kSource, 791);
    }
  }
  // Must follow computeSampleClockDivisor, which computeClocks calls first in this mode, so that
  // the strategy receives the divisor that came out of it. On-demand timing has no sample clock
  // divisor to hand over.
  if (_timingMode == 3) _strategy->setSampleClockDivisor(sampleClockDivisor().getCoercedValue(status), status);
  // Done in both timing modes: ai/SampleStop is fed from the Low terminal with the invert
  // modifier, not from a clock.
  _sampleStopRoute->route(terminalName(u"Low", status), terminalName(u"ai/SampleStop", status), kModifierInvert,
                          status);
  // The two tests below exclude each other, and any other action exports nothing.
  const std::int32_t action = _exportAction.getCoercedValue(status);
  if (action == kExportScanInProgress)
    _sampleOutputRoute->exportToTerminals(terminalName(u"ai/ScanInProgress", status), 0, status, nullptr);
  if (action == kExportSampleStart)
    _sampleOutputRoute->exportToTerminals(terminalName(u"ai/SampleStart", status), 0, status, nullptr);
}

bool tAISampleLevelTimingExpert::checkTriggeredCounts(std::uint64_t pre, std::uint64_t samples, std::uint32_t extra,
                                                      tStatus2& status) {
  const auto& limits = timingLimitsOf(device());
  // The extra samples are added to the post-trigger count later, so they are taken off the limit
  // here. With a maximum of 1000 and 2 extra samples, the user may ask for 998 after the trigger.
  const std::uint32_t limit = limits.maximumPostTriggerCount - extra;
  tGenericStatusDescription description;
  // Also protects the subtraction below: once this passes, samples is at least pre, so the
  // unsigned difference cannot wrap. With pre 99, a minimum of 2 and 100 samples, 101 is more than
  // 100 and the counts are refused.
  if (pre + limits.minimumSamplesPerChannel > samples) {
    description.addPropertyIDItem(kTagAttributeID, kAttrPretriggerSamples);
    description.addU64Item(kTagAttributeValue, pre);
    description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
    description.addU64Item(kTagAttributeValue, samples);
    description.addIntegerItem(kTagMinimumCount, limits.minimumSamplesPerChannel);
    raiseStatus(status, kTooFewSamples, kSource, 964, &description);
    return false;
  }
  if (samples - pre <= limit) return true;
  // Without pretrigger samples the limit applies to the total directly, so the message needs only
  // that one attribute.
  if (pre == 0) {
    description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
    description.addU64Item(kTagAttributeValue, samples);
    description.addIntegerItem(kTagMaximumCount, limit);
    raiseStatus(status, kTooManyPostTrigger, kSource, 986, &description);
    return false;
  }
  description.addPropertyIDItem(kTagAttributeID, kAttrPretriggerSamples);
  description.addU64Item(kTagAttributeValue, pre);
  description.addIntegerItem(kTagMaximumPost, limit);
  description.addPropertyIDItem(kTagAttributeID, _samplesPerChannel.getID());
  description.addU64Item(kTagAttributeValue, samples);
  // The largest total that would fit with this pretrigger count, for example 998 + 100 = 1098. The
  // limit is widened first so that the sum is made in 64 bits.
  description.addU64Item(kTagMaximumCount, std::uint64_t{limit} + pre);
  raiseStatus(status, kTooManyWithPretrigger, kSource, 979, &description);
  return false;
}

void tAISampleLevelTimingExpert::verifyTriggersAndCounts(const f64k& timebaseRate, const f64k& sampleRate,
                                                         nArbo200::iAttribute* externalSource, tCounts& counts,
                                                         tStatus2& status) {
  if (status.isFatal()) return;
  const auto& limits = timingLimitsOf(device());
  auto* conflicting = _timingMode == 3 && externalSource != nullptr
                          ? nTrell100::cast<nArbo200::tAttribute<tRouteString>>(externalSource)
                          : nullptr;
  std::uint32_t startDelayTicks = 0;
  // Fills startDelayTicks, which setSampleQuantity needs further down, within the same tick limits
  // that were used to select the timebase.
  _startTrigger->verify(_sampleTiming, sampleRate, timebaseRate, conflicting, limits.minimumStartTriggerDelayTicks,
                        limits.maximumStartTriggerDelayTicks, &startDelayTicks,
                        terminalName(u"ai/StartTrigger", status), terminalName(u"ai/StartTrigger", status), status);
  // Supplies the pretrigger count, so it has to run before the counts are checked.
  _referenceTrigger->verify(_sampleTiming, _sampleMode, &counts.preTriggerSamples, status);
  _pauseTrigger->verify(_sampleTiming, terminalName(u"ai/PauseTrigger", status),
                        terminalName(u"ai/PauseTrigger", status), status);
  const std::int32_t mode = _sampleMode.getCoercedValue(status);
  // Everything except the finite mode counts as continuous, so hardware-timed single point sets
  // both this flag and hwTimedSinglePoint.
  counts.continuous = mode != kFinite ? 1u : 0u;
  counts.samplesPerChannel = _samplesPerChannel.getCoercedValue(status);
  if (status.isFatal()) return;
  const std::uint32_t extra = device().ai->converter->adc->extraSampleCount;
  const auto* frontEnd = device().ai->converter->frontEnd;
  // The extra samples reduce the allowed range only if there is a front end and its
  // sharedConverterFlag is 0. checkTriggeredCounts takes them off in either case.
  const std::uint64_t rangeExtra = frontEnd != nullptr && frontEnd->sharedConverterFlag == 0 ? extra : 0;
  if (counts.continuous == 0) {
    // One limit is widened before the addition so that two large 32-bit values cannot wrap. Limits
    // of 1000 and 1000 with 2 extra samples allow 1998.
    const std::uint64_t maxCount =
        std::uint64_t{limits.maximumPretriggerSamples} + limits.maximumPostTriggerCount - rangeExtra;
    // The range check uses the value the user entered, so the error names that number and not a
    // coerced one.
    const std::uint64_t desired = _samplesPerChannel.getDesiredValue();
    if (desired < limits.minimumSamplesPerChannel || desired > maxCount) {
      nHolvar100::nQVGarrow_1_0::tContinuousRangeErrorDescription<std::uint64_t> description(
          desired, _samplesPerChannel.getID(), limits.minimumSamplesPerChannel, maxCount, status);
      raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, 906, &description);
      return;
    }
  }
  // On-demand timing ends here: no sample quantity goes to the strategy, and the reference trigger
  // code is not set.
  if (_timingMode == 2) return;
  counts.hwTimedSinglePoint = mode == kHardwareTimedSinglePoint ? 1u : 0u;
  if (counts.hwTimedSinglePoint != 0 && device().ai->hardwareTimedFlag == 0) {
    nHolvar100::nQVGarrow_1_0::tConflictingAttributesStatusDescription description;
    description.addAttributeEnum(_sampleMode.getID(), kHardwareTimedSinglePoint);
    raiseStatus(status, kSinglePointNotSupported, kSource, 922, &description);
    return;
  }
  std::uint32_t pre = 0, post = 0;
  if (counts.continuous == 0) {
    if (!checkTriggeredCounts(counts.preTriggerSamples, counts.samplesPerChannel, extra, status)) return;
    pre = static_cast<std::uint32_t>(counts.preTriggerSamples);
    // Fits in 32 bits, because checkTriggeredCounts has limited samples minus pre to the maximum
    // less extra. For 100 samples, 20 of them pretrigger, and 2 extra, post is 82. In the
    // continuous modes pre and post both stay 0.
    post = static_cast<std::uint32_t>(counts.samplesPerChannel - counts.preTriggerSamples + extra);
    // Only stored here; the commit at the end of computeClocks passes it on.
    if (routeHandlerSettings() != nullptr) routeHandlerSettings()->getSettings().field5 = pre;
  }
  _strategy->setSampleQuantity(counts.continuous, 0, startDelayTicks, post, pre, status);
  const std::int32_t type = _referenceTrigger->typeAttribute().getCoercedValue(status);
  // Any type other than a digital edge, including no trigger at all, gives the second code.
  counts.referenceTriggerCode = type == kDigitalEdge ? 10425u : 12578u;
}

void tAISampleLevelTimingExpert::computeClocks(std::uint32_t, std::uint32_t ignored, std::uint32_t,
                                               std::uint32_t channelTimingMode, double, double, double, std::uint64_t,
                                               std::uint32_t repeatCount, std::uint32_t, f64k&, f64k&, std::uint32_t&,
                                               f64k& sampleRate, double& maxSampleRate, std::uint32_t& continuous,
                                               std::uint32_t& reserved, std::uint32_t& hwTimedSinglePoint,
                                               std::uint64_t& preTriggerSamples, std::uint64_t& samplesPerChannel,
                                               std::uint32_t& referenceTriggerCode, std::uint32_t& signalParameter,
                                               std::uint32_t& signalKind, std::uint64_t& value8980, tStatus2& status) {
  if (partsMissing(status)) return;
  // A recompile starts from a cleared route-handler record.
  clearRouteHandlerUsage(status);
  const auto& limits = timingLimitsOf(device());
  const double timebase = device().timebase->masterFrequency;
  // The slowest conversion sets the floor: 20 MHz and 2000000 ticks give 10 samples per second.
  // finishSampleClock warns below it.
  const double minimumSampleRate = timebase / device().ai->converter->adc->slowestConversionTicks;
  reserved = 0;
  f64k timebaseRate;
  // Comes before the divisor is computed, because the timebase has to be chosen before it can be
  // divided. It may leave timebaseRate unset.
  resolveSampleClockTimebase(maxSampleRate, timebaseRate, status);
  nArbo200::iAttribute* externalSource = nullptr;
  std::uint32_t divisorIndex = 1;
  if (_timingMode == 3) {
    const auto* steps = limits.divisorSteps;
    f64k actual;
    // Fills externalSource, actual and divisorIndex. Without divisor steps the flag and the factor
    // are 0 and the table is null, so the call needs no separate branch.
    computeSampleClockDivisor(
        limits.minimumSampleClockDivisor, limits.maximumSampleClockDivisor, terminalName(u"ai/SampleClock", status),
        status, &externalSource, &actual, &floorToU32WithSlack, 0, steps != nullptr ? 1u : 0u,
        steps != nullptr ? steps->factor : 0u, steps != nullptr ? steps->divisors : nullptr, &divisorIndex);
    // An external clock without a user rate comes back 0: keep the estimate.
    if (actual.isSet() && actual.value > 0.0) sampleRate = actual;
  } else {
    // On-demand samples are started by software, so no divisor is computed; externalSource stays
    // null and sampleRate keeps the caller's estimate.
    routeSampleClock(terminalName(u"Software", status), terminalName(u"ai/SampleClock", status), status, 0);
  }
  finishSampleClock(minimumSampleRate, maxSampleRate, sampleRate, channelTimingMode, status);
  tCounts counts;
  verifyTriggersAndCounts(timebaseRate, sampleRate, externalSource, counts, status);
  // Copied out even after an error, so the caller's counts may then be incomplete and the status
  // has to be tested first.
  continuous = counts.continuous;
  hwTimedSinglePoint = counts.hwTimedSinglePoint;
  preTriggerSamples = counts.preTriggerSamples;
  samplesPerChannel = counts.samplesPerChannel;
  // Left as the caller passed it for on-demand timing, where the code was never determined.
  if (_timingMode == 3) referenceTriggerCode = counts.referenceTriggerCode;
  if (status.isFatal()) return;
  double maximum = maxSampleRate;
  if (timebaseRate.isSet()) {
    // Finds the highest rate that a whole divisor can really produce. With a 20 MHz timebase, a
    // maximum of 300000 and a minimum divisor of 2, m is 300000; the quotient 66.67 is rounded up
    // to 67, giving about 298507. Rounding down to 66 would exceed the maximum.
    const double m = std::fmin(maxSampleRate, timebaseRate.value / limits.minimumSampleClockDivisor);
    maximum = timebaseRate.value / ceilToU32WithSlack(timebaseRate.value / m);
  }
  storeCurrent(_maxSampleRate, maximum, status);
  if (limits.divisorSteps != nullptr && sampleRate.isSet()) _strategy->setSampleClockDivisorIndex(divisorIndex, status);
  signalParameter = _signalParameter.getCoercedValue(status);
  // With no signal parameter the signal attribute is not read at all; 0 is passed in its place.
  signalKind = signalKindOf(signalParameter, signalParameter != 0xFFFFFFFFu ? _signalKind.getCoercedValue(status) : 0);
  const std::uint32_t timeoutCode = timeoutCodeOf(_timeout.getCoercedValue(status));
  value8980 = _value8980.getCoercedValue(status);
  _strategy->setSampleTiming(_timingTypeSupported, ignored, _timingMode, counts.hwTimedSinglePoint, repeatCount,
                             signalParameter, signalKind, timeoutCode, _convertClockFlag, status);
  // Has to stay last, since the clock, trigger and count steps above may still change the record,
  // such as the pretrigger count in field5.
  if (routeHandlerSettings() != nullptr) routeHandlerSettings()->commit(status);
}

}  // namespace nHoldex100
