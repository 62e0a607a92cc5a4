/*
 * Declares an expert that turns timing attributes into two records, one for the timing controller
 * and one for the timebase resolver. The calls build on each other: initializeTiming creates the
 * parts and fixed fields, computeClocks validates the attributes and fills in the rest,
 * commitTimingSettings passes the records on, and the add...ControlOperations methods queue what
 * has to run. The records are the shared state between these steps, and _resolverPrimitiveID ties
 * the resolver's record to the retrievals that read the rates back.
 */
#pragma once
// tC8051AIConversionLevelTimingExpert, the AI timing expert of the C8051 products: a fixed convert clock,
// and a sample period handed to the timebase resolver's record, whose reached rates 4932 and 6216 read back.

#include <cstdint>

#include "experts/ai/aiTimingExpert.h"
#include "experts/ai/aiTimingSettingsStrategy.h"
#include "experts/timing/c8051ReadableAttributeRetrieval.h"
#include "experts/timing/triggerExperts.h"
#include "nArbo200/timingExperts.h"
#include "nZundra100/aiTiming.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {

// Owns its triggers and routes through raw pointers that the destructor deletes. They are null
// until initializeTiming has made them.
class tC8051AIConversionLevelTimingExpert final : public tAITimingExpert {
 public:
  HOLVARU_BROKER_CLASS(tC8051AIConversionLevelTimingExpert, tAITimingExpert, tTimingExpert, nArbo200::iTimingExpert);

  tC8051AIConversionLevelTimingExpert() noexcept;
  ~tC8051AIConversionLevelTimingExpert() override;
  // A copy would delete the same triggers and routes a second time and release the same primitive
  // ID twice.
  tC8051AIConversionLevelTimingExpert(const tC8051AIConversionLevelTimingExpert&) = delete;
  tC8051AIConversionLevelTimingExpert& operator=(const tC8051AIConversionLevelTimingExpert&) = delete;

  // iTimingExpert
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  using tTimingExpert::getAttributePtr;

  void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  // Starting and stopping add no operations for this expert. What it needs is queued with commit
  // and uncommit.
  void addStartControlOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addStopControlOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}

  void initializeTiming(nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration,
                        nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                        const nHolvar100::tDeviceDescription* description, nWenda100::tStatus2& status) override;
  void configureConvertClock(nWenda100::tStatus2& status) override;
  // Leaves its reference arguments as they were, so a caller cannot count on values from it. The
  // checks are made in computeClocks.
  void verifyTiming(f64k&, double&, std::uint32_t&, std::uint32_t&, std::uint32_t, nWenda100::tStatus2&) override {}
  // The signature is shared with the base, and this class fills just part of it. convertDelay,
  // convertRate, signalParameter and signalKind are not written, so the caller has to initialize
  // them.
  void computeClocks(std::uint32_t frontEndSettling, std::uint32_t ignored, std::uint32_t channelCount,
                     std::uint32_t channelTimingMode, double channelMinConvertPeriod, double channelExtraTime,
                     double channelFirstConvertDelay, std::uint64_t triggerContext, std::uint32_t repeatCount,
                     std::uint32_t adcTimingMode, f64k& convertDelay, f64k& convertRate,
                     std::uint32_t& sampleTimingType, f64k& sampleRate, double& maxSampleRate,
                     std::uint32_t& continuous, std::uint32_t& reserved, std::uint32_t& hwTimedSinglePoint,
                     std::uint64_t& preTriggerSamples, std::uint64_t& samplesPerChannel,
                     std::uint32_t& referenceTriggerCode, std::uint32_t& signalParameter, std::uint32_t& signalKind,
                     std::uint64_t& value8980, nWenda100::tStatus2& status) override;
  // A result of 0 sends computeClocks down its on-demand path and makes commitTimingSettings
  // withdraw the resolver's record. The controller's commit and uncommit operations are queued for
  // a result of 1.
  std::uint32_t isTimingTypeSupported(std::uint32_t sampleTimingType) override;
  std::uint32_t isTriggeredSampleClockMode(nWenda100::tStatus2& status) override;
  // The handle is the timing controller's ID. The resolver's separate one is available from
  // resolverPrimitiveID.
  std::uint32_t getTimingSettingsHandle() override { return _timingSettings.getPrimitiveID(); }
  // Neither recordOwner nor resetSignal has an effect here. The resolver's record always goes
  // under this object's own ID.
  void commitTimingSettings(std::uint32_t recordOwner, std::uint32_t resetSignal, nWenda100::tStatus2& status) override;
  // Answers 1 although configureConvertClock refuses every call: the clock exists, but it is
  // fixed.
  std::uint32_t hasConvertClock() override { return 1; }
  void addFirstOwnHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addSecondOwnHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  virtual void verifyClockAttributes(nWenda100::tStatus2& status);

  // Returns the live record and not a snapshot, so its contents change with the next
  // computeClocks.
  const nHolvar100::tAITimingControllerSettings& timingRecord() const noexcept { return _timingSettings.getSettings(); }
  const nHolvar100::tC8051TimebaseResolverSettings& resolverRecord() const noexcept { return _resolverSettings; }
  std::uint32_t resolverPrimitiveID() const noexcept { return _resolverPrimitiveID; }
  std::uint32_t isResolverRegistered() const noexcept { return _resolverRegistered; }

 private:
  template <class T, class... A>
  T* make(nWenda100::tStatus2& status, A&&... arguments);
  void makeTriggers(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                    const nTrell100::tGUID& device, nWenda100::tStatus2& status);
  void makeRoutes(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                  const nTrell100::tGUID& device, nWenda100::tStatus2& status);
  void registerAttributes(nWenda100::tStatus2& status);
  bool partsMissing(nWenda100::tStatus2& status);
  nHolvar100::tAITimingControllerSettings& record() noexcept { return _timingSettings.getSettings(); }
  // Gives write access to the parameters inside _resolverSettings. Changes reach the store with
  // the next commitTimingSettings and not before.
  nHolvar100::tC8051TimebaseResolverParameters& resolver() noexcept { return _resolverSettings.parameters; }
  // computeClocks' steps.
  void refuseConvertClockSettings(nWenda100::tStatus2& status);
  void verifyTriggersAndCounts(std::uint32_t mode, const f64k& sampleRate, std::uint32_t& continuous,
                               std::uint64_t& preTriggerSamples, std::uint64_t& samplesPerChannel,
                               std::uint32_t& referenceTriggerCode, nWenda100::tStatus2& status);
  // Takes the desired count and not the coerced one. Returns false after raising an error.
  bool checkFiniteCounts(std::uint64_t desired, nWenda100::tStatus2& status);
  // Needs the pretrigger count that the reference trigger has already verified, and treats samples
  // as the total including it.
  bool checkTriggeredCounts(std::uint64_t pre, std::uint64_t samples, nWenda100::tStatus2& status);
  // Stops (false) on a missing or foreign source attribute or a terminal
  // other than the two the firmware can trigger from.
  bool triggerTerminal(nArbo200::tAttributeID id, std::uint32_t line, std::uint32_t& terminal,
                       nWenda100::tStatus2& status);

  nArbo200::iTaskFacade* _taskFacade = nullptr;
  // Borrowed from the caller of initializeTiming and not deleted here, so the description must
  // stay alive as long as the expert uses it.
  const nHolvar100::tDeviceDescription* _device = nullptr;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
  nTrell100::tGUID _deviceGUID{};
  tAITimingControllerSettingsManager _timingSettings;
  std::uint32_t _resolverPrimitiveID = nPavo100::kNoRuntimePrimitiveID;
  nHolvar100::tC8051TimebaseResolverSettings _resolverSettings;
  // 1 while the store holds the resolver's record. It chooses between add and update in
  // commitTimingSettings and tells the destructor whether there is anything to remove.
  std::uint32_t _resolverRegistered = 0;
  // The sample clock rate and _convertRate point at these two objects as their strategies, so the
  // destructor has to detach them before they go.
  tC8051ReadableAttributeRetrieval _sampleRateRetrieval;
  tC8051ReadableAttributeRetrieval _convertRateRetrieval;
  tStartTriggerExpert* _startTrigger = nullptr;
  tReferenceTriggerExpert* _referenceTrigger = nullptr;
  tPauseTriggerExpert* _pauseTrigger = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tAcquisitionType> _sampleMode;
  nArbo200::tAttribute<std::uint64_t> _samplesPerChannel;
  nArbo200::tAttributeEnum<nZundra100::tSampleTimingType> _sampleTiming;
  tRouteExpert* _sampleEndRoute = nullptr;
  tOutputRouteExpert* _sampleOutputRoute = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tExportAction> _exportAction;
  nArbo200::tAttribute<double> _maxSampleRate;
  nArbo200::tAttribute<std::int32_t> _reserved10592;
  // This divisor, the timebase source, the rate and the two delay attributes are registered so
  // that they can be found, but computeClocks refuses them once they have left their defaults.
  nArbo200::tAttribute<std::uint32_t> _convertDivisor;
  nArbo200::tAttributeEnum<nZundra100::tPlexAIConvertTimebaseSource> _convertTimebaseSource;
  tRouteExpert* _convertTimebaseRoute = nullptr;
  nArbo200::tAttribute<double> _convertRate;
  tEdgeInvertibleInputRouteExpert* _convertClockRoute = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tDigitalWidthUnits> _convertDelayUnits;
  nArbo200::tAttribute<double> _convertDelay;
  // Written by computeClocks as the timebase divided by the divisor. Unlike _maxSampleRate it is
  // not divided by the number of channels.
  nArbo200::tAttribute<double> _maxConvertRate;
  tInvertibleOutputRouteExpert* _convertClockExportRoute = nullptr;
  tInvertibleOutputRouteExpert* _holdCompleteExportRoute = nullptr;
  nArbo200::tAttribute<std::uint32_t> _signalParameter;
  nArbo200::tAttributeEnum<nZundra100::tSignal> _signalKind;
  nArbo200::tAttribute<double> _timeout;
  // computeClocks resets this to 0 together with the output of the same name.
  nArbo200::tAttribute<std::uint64_t> _value8980;
  nArbo200::tAttribute<std::uint32_t> _reserved8941;
  nArbo200::tAttribute<std::uint32_t> _reserved8942;
  nArbo200::tAttributeEnum<nZundra100::tWaitMode> _waitMode;
};

}  // namespace nHoldex100
