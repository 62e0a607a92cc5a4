#pragma once
// tAITimingExpert, the abstract base through whose own operations the AI device expert drives any AI
// timing expert, in a fixed order, without knowing which one it holds.

#include <cstdint>
#include <new>
#include <utility>

#include "experts/framework/configurationObject.h"
#include "experts/framework/f64k.h"
#include "experts/timing/timingExpert.h"
#include "experts/timing/triggerExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/timingExperts.h"
#include "nRilo220/terminalUtilities.h"
#include "nWenda100/status.h"
#include "nZundra100/aiTiming.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

// Steps the AI timing experts share; each takes the raising unit and line.

// A terminal name; a failed copy gives kOutOfMemory, so no route is asked
// for a name it never got.
tRouteString terminalName(const char16_t* text, nWenda100::tStatus2& status);
// The record's AI timing limits, all 0 when it has none.
const nHolvar100::tAITimingLimits& timingLimitsOf(const nHolvar100::tDeviceDescription& device) noexcept;
// The output route of the class the record names; another class gives
// kWrongObjectClass and is deleted again.
tOutputRouteExpert* newOutputRouteExpert(const char* className, const char* source, nWenda100::tStatus2& status);
// The low 30 bits of the milliseconds with bit 31 set; NaN counts as the
// largest count.
std::uint32_t timeoutCodeOf(double seconds) noexcept;
// 1 for 12487, 2 for 12530, 0 otherwise or without a signal parameter.
std::uint32_t signalKindOf(std::uint32_t signalParameter, std::int32_t signal) noexcept;
// -200997: on-demand timing with the single-point sample mode.
void raiseOnDemandSinglePoint(nWenda100::tStatus2& status, const char* source, std::uint32_t line);
// Warnings only over a clean status.
void raiseWarning(nWenda100::tStatus2& status, std::int32_t code, const char* source, std::uint32_t line);
// -200997 when the sample mode reads hardware-timed single point.
void refuseSinglePoint(nArbo200::tAttributeEnum<nZundra100::tAcquisitionType>& sampleMode, const char* source,
                       std::uint32_t line, nWenda100::tStatus2& status);
// 1 for the sample clock with a digital-edge start trigger; the trigger is
// read only under the sample clock.
std::uint32_t startsOnDigitalEdge(nArbo200::tAttributeEnum<nZundra100::tSampleTimingType>& sampleTiming,
                                  tStartTriggerExpert* start, nWenda100::tStatus2& status);
// Whether the record lacks a part every AI timing expert reads.
bool lacksAITimingRecords(const nHolvar100::tDeviceDescription* device) noexcept;
// 8783 is hidden where the record hides attributes or carries the driver
// tag; 8941..8943 on USB, network carriers and records without a family.
bool isSignalKindHidden(const nHolvar100::tDeviceDescription* device) noexcept;
bool areWaitAttributesHidden(const nHolvar100::tDeviceDescription* device) noexcept;
// The record's class made the route, so its class deletes it.
void deleteOutputRoute(tOutputRouteExpert* route) noexcept;
// Start, reference, pause on commit; the reverse on uncommit.
void addTriggerCommitOperations(tControlOperationAdder& adder, tTriggerExpert* start, tTriggerExpert* reference,
                                tTriggerExpert* pause, nWenda100::tStatus2& status);
void addTriggerUncommitOperations(tControlOperationAdder& adder, tTriggerExpert* start, tTriggerExpert* reference,
                                  tTriggerExpert* pause, nWenda100::tStatus2& status);

// A part of an AI timing expert: a failed allocation gives kOutOfMemory, so
// no later step runs on a null part.
template <class T, class... A>
T* makeTimingPart(const char* source, nWenda100::tStatus2& status, A&&... arguments) {
  if (status.isFatal()) return nullptr;
  T* part = new (std::nothrow) T(std::forward<A>(arguments)...);
  if (part == nullptr) nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, source, __LINE__);
  return part;
}

// Holds no data of its own: every field is the framework expert's or the
// derived expert's.
class tAITimingExpert : public tTimingExpert {
 public:
  HOLVARU_BROKER_CLASS(tAITimingExpert, tTimingExpert, nArbo200::iTimingExpert);

  tAITimingExpert() noexcept = default;
  ~tAITimingExpert() override = default;
  tAITimingExpert(const tAITimingExpert&) = delete;
  tAITimingExpert& operator=(const tAITimingExpert&) = delete;

  void initialize(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                  nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                  const nHolvar100::tDeviceDescription* description, const iAttributeHash& hash,
                  const tRouteString& signalName, nWenda100::tStatus2& status) override;

  virtual void initializeTiming(nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration,
                                nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                                const nHolvar100::tDeviceDescription* description, nWenda100::tStatus2& status) = 0;
  virtual void configureConvertClock(nWenda100::tStatus2& status) = 0;
  virtual void verifyTiming(f64k& sampleRate, double& maximumSampleRate, std::uint32_t& sampleTimingType,
                            std::uint32_t& sampleMode, std::uint32_t channelCount, nWenda100::tStatus2& status);
  virtual void computeClocks(std::uint32_t frontEndSettling, std::uint32_t ignored, std::uint32_t channelCount,
                             std::uint32_t channelTimingMode, double channelMinConvertPeriod, double channelExtraTime,
                             double channelFirstConvertDelay, std::uint64_t triggerContext, std::uint32_t repeatCount,
                             std::uint32_t adcTimingMode, f64k& convertDelay, f64k& convertRate,
                             std::uint32_t& sampleTimingType, f64k& sampleRate, double& maxSampleRate,
                             std::uint32_t& continuous, std::uint32_t& reserved, std::uint32_t& hwTimedSinglePoint,
                             std::uint64_t& preTriggerSamples, std::uint64_t& samplesPerChannel,
                             std::uint32_t& referenceTriggerCode, std::uint32_t& signalParameter,
                             std::uint32_t& signalKind, std::uint64_t& value8980, nWenda100::tStatus2& status) = 0;
  // Every timing type but on demand.
  virtual std::uint32_t isTimingTypeSupported(std::uint32_t sampleTimingType);
  virtual std::uint32_t isTriggeredSampleClockMode(nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t getTimingSettingsHandle() = 0;
  virtual void commitTimingSettings(std::uint32_t recordOwner, std::uint32_t resetSignal,
                                    nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t hasConvertClock() = 0;
  virtual void addFirstOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addSecondOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;

 protected:
  // The start, reference and pause triggers on their ai/ terminals, in that
  // order.
  void makeTriggers(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                    const nTrell100::tGUID& device, const char* source, tStartTriggerExpert*& start,
                    tReferenceTriggerExpert*& reference, tPauseTriggerExpert*& pause, nWenda100::tStatus2& status);
  // The framework's part on ai/SampleClock, then its parts and the record
  // checked: false where initializeTiming stops.
  bool initializeOnSampleClock(nArbo200::iTaskFacade& facade, const ItessaObjectEZPtr& configuration,
                               nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                               const nHolvar100::tDeviceDescription* description, const iAttributeHash& hash,
                               const char* source, nWenda100::tStatus2& status);
  // The sample clock's export, of the route class the record names.
  tOutputRouteExpert* makeSampleOutputRoute(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                                            const nTrell100::tGUID& device,
                                            const nHolvar100::tDeviceDescription& description, const char* source,
                                            nWenda100::tStatus2& status);
};

}  // namespace nHoldex100
