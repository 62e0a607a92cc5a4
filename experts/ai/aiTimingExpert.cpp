/*
 * Holds the steps that AI timing experts share: free functions that keep no state between calls,
 * and the methods of the abstract base. Errors travel in one tStatus2 reference, and several steps
 * do nothing once it is fatal, so callers can chain them and look at the status once. A derived
 * expert runs initializeOnSampleClock first, because makeTriggers and makeSampleOutputRoute then
 * pass on the parameter block, and the latter reads the device record, without testing either.
 * Parts made here are handed to the caller, which owns and deletes them.
 */
#include "experts/ai/aiTimingExpert.h"

#include <cmath>

#include "experts/ai/aiTimingConstants.h"
#include "nTrell100/class.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

namespace {
constexpr std::int32_t kOnDemandSinglePoint = -200997;
constexpr std::int32_t kTagSourceAttribute = 166;
constexpr std::int32_t kOnDemand = 10390;
constexpr std::uint32_t kFamilyUSB = 4;
// Has static lifetime, so the reference timingLimitsOf returns stays valid. Its divisorSteps is
// null, which turns off the checks that depend on divisor steps.
const nHolvar100::tAITimingLimits kNoLimits{};
}  // namespace

tRouteString terminalName(const char16_t* text, nWenda100::tStatus2& status) {
  tRouteString name(text);
  if (name.allocationFailed()) nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, "aiTimingExpert", __LINE__);
  return name;
}

const nHolvar100::tAITimingLimits& timingLimitsOf(const nHolvar100::tDeviceDescription& device) noexcept {
  return device.ai != nullptr && device.ai->timingLimits != nullptr ? *device.ai->timingLimits : kNoLimits;
}

tOutputRouteExpert* newOutputRouteExpert(const char* className, const char* source, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // The name comes from the device record, so it is looked up before anything is created; a null
  // name and an unknown one end in the same error.
  if (className == nullptr || nTrell100::tClass::forName(className) == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kWrongObjectClass, source, __LINE__);
    return nullptr;
  }
  tOutputRouteExpert* route = nHolvar100::createByName<tOutputRouteExpert>(className, status.statusWord());
  // A null route under a clean status is taken as a failed allocation. If createByName has already
  // put an error in the status word, that error is kept.
  if (route == nullptr && status.isNotFatal())
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, source, __LINE__);
  return route;
}

std::uint32_t timeoutCodeOf(double seconds) noexcept {
  const double ms = std::floor(seconds * 1000.0);
  // NaN is tested before the conversion because it has no integer value. It becomes 0xFFFFFFFF,
  // which the mask below cuts to 0x3FFFFFFF, giving the code 0xBFFFFFFF. For 0.5 seconds the count
  // is 500, or 0x1F4, and the code is 0x800001F4. Bit 30 is clear in each result.
  const std::uint32_t count = std::isnan(ms) ? 0xFFFFFFFFu : saturateToU32(ms);
  return (count & 0x3FFFFFFFu) + 0x80000000u;
}

std::uint32_t signalKindOf(std::uint32_t signalParameter, std::int32_t signal) noexcept {
  if (signalParameter == kNoSignalParameter) return 0;
  return signal == 12487 ? 1u : signal == 12530 ? 2u : 0u;
}

void raiseOnDemandSinglePoint(nWenda100::tStatus2& status, const char* source, std::uint32_t line) {
  using nHolvar100::nQVGarrow_1_0::kTagAttributeValue;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  // Each attribute ID is followed by the value reported for it, so the order of these four calls
  // keeps the two pairs together.
  description.addPropertyIDItem(kTagSourceAttribute, 4935);
  description.addEnumItem(kTagAttributeValue, 4935, 10390);
  description.addPropertyIDItem(kTagSourceAttribute, 4864);
  description.addEnumItem(kTagAttributeValue, 4864, 12522);
  nHolvar100::raiseStatus(status, kOnDemandSinglePoint, source, line, &description);
}

void raiseWarning(nWenda100::tStatus2& status, std::int32_t code, const char* source, std::uint32_t line) {
  // Any code already present, a warning included, stays in place, so the first warning raised is
  // the one the caller sees.
  if (status.getCode() == 0) nHolvar100::raiseStatus(status, code, source, line);
}

void refuseSinglePoint(nArbo200::tAttributeEnum<nZundra100::tAcquisitionType>& sampleMode, const char* source,
                       std::uint32_t line, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // The read can itself fail, so the status is tested again before the value counts; otherwise a
  // read error could be followed by an unrelated one. The timing type is not looked at here, so
  // the caller must already know it is on demand.
  if (sampleMode.getCoercedValue(status) == kHardwareTimedSinglePoint && status.isNotFatal())
    raiseOnDemandSinglePoint(status, source, line);
}

std::uint32_t startsOnDigitalEdge(nArbo200::tAttributeEnum<nZundra100::tSampleTimingType>& sampleTiming,
                                  tStartTriggerExpert* start, nWenda100::tStatus2& status) {
  if (status.isFatal() || start == nullptr) return 0;
  // The status is tested after the read as well, so a failed read answers 0 and the trigger is
  // left alone.
  if (sampleTiming.getCoercedValue(status) != kSampleClock || status.isFatal()) return 0;
  const std::int32_t type = start->typeAttribute().getCoercedValue(status);
  return status.isNotFatal() && type == kDigitalEdge ? 1u : 0u;
}

bool lacksAITimingRecords(const nHolvar100::tDeviceDescription* device) noexcept {
  // The tests run from the outside in, each pointer being checked before the next one is read
  // through it. The converter's front end is not covered, so code that uses it has to test it for
  // null.
  return device == nullptr || device->ai == nullptr || device->ai->converter == nullptr ||
         device->ai->converter->adc == nullptr || device->ai->classSet == nullptr || device->timebase == nullptr;
}

bool isSignalKindHidden(const nHolvar100::tDeviceDescription* device) noexcept {
  // Hidden on every record of this build's table: all carry the driver tag.
  return device != nullptr &&
         (device->attributeHidingFlag != nullptr || nHolvar100::tagEquals(device->driverTag, nHolvar100::kDriverTagEM));
}

bool areWaitAttributesHidden(const nHolvar100::tDeviceDescription* device) noexcept {
  // A null device hides nothing, while a device without a family hides the attributes; the family
  // test must come before familyCode is read.
  return device != nullptr && (device->family == nullptr || device->family->familyCode == kFamilyUSB ||
                               device->family->familyCode == kFamilyNetworkCarrier);
}

void deleteOutputRoute(tOutputRouteExpert* route) noexcept {
  if (route == nullptr) return;
  std::int32_t word = 0;
  nTrell100::tObject* object = route;
  // Counterpart of createByName in newOutputRouteExpert. The word only satisfies the call: nothing
  // reads it afterwards, since a destructor has no status to report into.
  object->getClass()->deleteInstance(object, word);
}

void addTriggerCommitOperations(tControlOperationAdder& adder, tTriggerExpert* start, tTriggerExpert* reference,
                                tTriggerExpert* pause, nWenda100::tStatus2& status) {
  // Triggers that were never made are skipped, so this also works on a partly built expert. The
  // order must stay the mirror image of the one in addTriggerUncommitOperations.
  for (tTriggerExpert* trigger : {start, reference, pause})
    if (trigger != nullptr) trigger->addCommitControlOperations(adder, status);
}

void addTriggerUncommitOperations(tControlOperationAdder& adder, tTriggerExpert* start, tTriggerExpert* reference,
                                  tTriggerExpert* pause, nWenda100::tStatus2& status) {
  for (tTriggerExpert* trigger : {pause, reference, start})
    if (trigger != nullptr) trigger->addUncommitControlOperations(adder, status);
}

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tAITimingExpert, "nHoldex100::tAITimingExpert");

// The copy of the configuration reference is this call's own, given back on
// return.
void tAITimingExpert::initialize(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                                 nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                                 const nHolvar100::tDeviceDescription* description, const iAttributeHash& hash,
                                 const tRouteString& signalName, nWenda100::tStatus2& status) {
  tTimingExpert::initialize(taskFacade, ItessaObjectEZPtr(configuration), utilities, device, description, hash,
                            signalName, status);
}

std::uint32_t tAITimingExpert::isTimingTypeSupported(std::uint32_t sampleTimingType) {
  return sampleTimingType == static_cast<std::uint32_t>(kOnDemand) ? 0u : 1u;
}

void tAITimingExpert::makeTriggers(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                                   const nTrell100::tGUID& device, const char* source, tStartTriggerExpert*& start,
                                   tReferenceTriggerExpert*& reference, tPauseTriggerExpert*& pause,
                                   nWenda100::tStatus2& status) {
  // terminalName runs before the body of makeTimingPart, since arguments are evaluated first. A
  // name that could not be copied has therefore already marked the status, and no trigger is built
  // with it. After a failure the remaining pointers are set to null, while triggers made earlier
  // stay with the caller for deletion.
  start = makeTimingPart<tStartTriggerExpert>(source, status, &facade, utilities, device, parameterBlock(), 0u,
                                              terminalName(u"ai/StartTrigger", status), attributeMap(), status);
  reference =
      makeTimingPart<tReferenceTriggerExpert>(source, status, &facade, utilities, device, parameterBlock(), 0u,
                                              terminalName(u"ai/ReferenceTrigger", status), attributeMap(), status);
  pause = makeTimingPart<tPauseTriggerExpert>(source, status, &facade, utilities, device, parameterBlock(), 0u,
                                              terminalName(u"ai/PauseTrigger", status), attributeMap(), status);
}

bool tAITimingExpert::initializeOnSampleClock(nArbo200::iTaskFacade& facade, const ItessaObjectEZPtr& configuration,
                                              nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                                              const nHolvar100::tDeviceDescription* description,
                                              const iAttributeHash& hash, const char* source,
                                              nWenda100::tStatus2& status) {
  // The qualified name calls this class's version directly, even if a derived expert overrides
  // initialize.
  tAITimingExpert::initialize(facade, configuration, utilities, device, description, hash,
                              terminalName(u"ai/SampleClock", status), status);
  if (status.isFatal()) return false;
  // The framework leaves a part it could not allocate null.
  if (parameterBlock() == nullptr || subExpert() == nullptr || sampleClockRoute() == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, source, __LINE__);
    return false;
  }
  // Checked once here so that later steps can read the converter, the class set and the timebase
  // without testing them again.
  if (lacksAITimingRecords(description)) {
    nHolvar100::raiseStatus(status, nHolvar100::kDeviceRecordMissing, source, __LINE__);
    return false;
  }
  return true;
}

tOutputRouteExpert* tAITimingExpert::makeSampleOutputRoute(nArbo200::iTaskFacade& facade,
                                                           nRilo220::iTerminalUtilities* utilities,
                                                           const nTrell100::tGUID& device,
                                                           const nHolvar100::tDeviceDescription& description,
                                                           const char* source, nWenda100::tStatus2& status) {
  tOutputRouteExpert* route =
      newOutputRouteExpert(description.ai->classSet[nHolvar100::kAIClassRouteExpert], source, status);
  if (route != nullptr)
    route->initialize(&facade, utilities, device, nHolvar100::kAttrSampleClockOutputTerminals, parameterBlock(),
                      attributeMap(), status);
  // Returned even when its initialize failed, so that the caller can store the pointer and delete
  // it later; the failure is visible only in the status.
  return route;
}

// An expert that does not override this leaves the caller's rate, limits, timing type and mode as
// they were passed in.
void tAITimingExpert::verifyTiming(f64k&, double&, std::uint32_t&, std::uint32_t&, std::uint32_t,
                                   nWenda100::tStatus2&) {}

}  // namespace nHoldex100
