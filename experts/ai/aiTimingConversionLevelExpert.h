/*
 * Turns the needs of a scan into a convert clock: a timebase, an integer divisor and a delay
 * counted in ticks. One tConvertClock carries the working values of a computation from step to
 * step, while the coerced attributes hold choices that later steps read back.
 * selectConvertTimebase picks and routes the timebase; computeConvertClock then reads that choice,
 * fixes the delay before the divisor, hands both to the strategy, checks the resulting rates and
 * exports the signals. Keep that order, because a timebase chosen afterwards would not match the
 * divisor already written.
 */
#pragma once
// tAIConversionLevelTimingExpert, the AI timing expert of multiplexed devices: a sample clock starts each
// scan and a convert clock paces the conversions inside it; its attributes, routes, triggers and clocks.

#include <cstdint>

#include "experts/ai/aiTimingExpert.h"
#include "experts/ai/aiTimingSettingsStrategy.h"
#include "experts/timing/triggerExperts.h"
#include "nArbo200/timingExperts.h"
#include "nZundra100/aiTiming.h"

namespace nHoldex100 {

// Rate rule of the convert clock shared by the timebase choice and the
// divisor; unset when there is nothing to pace (one track-and-hold channel).
// delay is in/out: unset, it becomes the minimum convert delay.
struct tConvertRateInputs {
  // Unset means no scan period has to be met, so the rule returns a rate from the conversion time
  // and its margins alone.
  f64k sampleRate;
  // Must be replaced before use: the rule takes its reciprocal at once, and the 0.0 default would
  // give an infinite period.
  double maxConvertRate = 0.0;
  std::uint32_t channelCount = 0;
  // 3 selects a separate rule that ignores the delay. 1 widens the margin of converters of 16 bits
  // or more. Any nonzero mode also stops the period from falling below 1 / maxConvertRate.
  std::uint32_t channelTimingMode = 0;
  // Nonzero packs the conversions into about half the scan period. It has no effect while
  // sampleRate is unset or in channel timing mode 3.
  std::uint32_t halve = 0;
  // Read only in channel timing mode 3, where nonzero drops the 10 or 20 microseconds otherwise
  // added to each conversion.
  std::uint32_t noMargin = 0;
  std::uint32_t frontEndSettling = 0;
};
// With a sample rate set, delay can come back longer than it went in, because the time of one
// conversion is added to it. Pass a copy if the plain delay is needed afterwards.
f64k defaultConvertRate(const tConvertRateInputs& in, f64k& delay, const nHolvar100::tDeviceDescription& device,
                        nWenda100::tStatus2& status);

// 1 / scan period of on-demand timing; an unset delay is the minimum
// convert delay.
double onDemandSampleRate(const f64k& delay, double maxConvertRate, std::uint32_t channelCount,
                          const nHolvar100::tDeviceDescription& device, nWenda100::tStatus2& status);

// Copying is deleted: a memberwise copy would leave two experts sharing the same strategy, trigger
// and route pointers.
class tAIConversionLevelTimingExpert final : public tAITimingExpert, public nArbo200::iSupportedSyncStrategies {
 public:
  HOLVARU_BROKER_CLASS(tAIConversionLevelTimingExpert, tAITimingExpert, tTimingExpert, nArbo200::iTimingExpert,
                       nArbo200::iSupportedSyncStrategies);

  tAIConversionLevelTimingExpert() noexcept;
  ~tAIConversionLevelTimingExpert() override;
  tAIConversionLevelTimingExpert(const tAIConversionLevelTimingExpert&) = delete;
  tAIConversionLevelTimingExpert& operator=(const tAIConversionLevelTimingExpert&) = delete;

  // iTimingExpert
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  using tTimingExpert::getAttributePtr;
  // iSupportedSyncStrategies
  void addSupportedSyncStrategies(nArbo200::iItemAdder<const char*>& adder, nWenda100::tStatus2& status) override;

  void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addStartControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addStopControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;

  void initializeTiming(nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration,
                        nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                        const nHolvar100::tDeviceDescription* description, nWenda100::tStatus2& status) override;
  // Deliberately does nothing here, since divisor, delay and routes are settled together in
  // computeConvertClock.
  void configureConvertClock(nWenda100::tStatus2&) override {}
  void verifyTiming(f64k& sampleRate, double& maximumSampleRate, std::uint32_t& sampleTimingType,
                    std::uint32_t& sampleMode, std::uint32_t channelCount, nWenda100::tStatus2& status) override;
  void computeClocks(std::uint32_t frontEndSettling, std::uint32_t ignored, std::uint32_t channelCount,
                     std::uint32_t channelTimingMode, double channelMinConvertPeriod, double channelExtraTime,
                     double channelFirstConvertDelay, std::uint64_t triggerContext, std::uint32_t repeatCount,
                     std::uint32_t adcTimingMode, f64k& convertDelay, f64k& convertRate,
                     std::uint32_t& sampleTimingType, f64k& sampleRate, double& maxSampleRate,
                     std::uint32_t& continuous, std::uint32_t& reserved, std::uint32_t& hwTimedSinglePoint,
                     std::uint64_t& preTriggerSamples, std::uint64_t& samplesPerChannel,
                     std::uint32_t& referenceTriggerCode, std::uint32_t& signalParameter, std::uint32_t& signalKind,
                     std::uint64_t& value8980, nWenda100::tStatus2& status) override;
  std::uint32_t isTriggeredSampleClockMode(nWenda100::tStatus2& status) override;
  std::uint32_t getTimingSettingsHandle() override;
  void commitTimingSettings(std::uint32_t recordOwner, std::uint32_t resetSignal, nWenda100::tStatus2& status) override;
  std::uint32_t hasConvertClock() override { return 1; }
  void addFirstOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addSecondOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  virtual void verifyClockAttributes(nWenda100::tStatus2& status);
  virtual void routeConvertClock(nWenda100::tStatus2& status);

  // The convert clock's working values of one computation.
  struct tConvertClock {
    // computeConvertClock shows the sample rate to the rate rule only when this is 3; with other
    // values the convert clock is computed as if no rate were known.
    std::uint32_t timingMode = 0;
    std::uint32_t frontEndSettling = 0;
    std::uint32_t channelCount = 0;
    // In seconds whatever the delay units attribute says; when set it takes precedence over the
    // delay attribute, and convertDelayTicks multiplies it by the timebase rate if the units are
    // ticks.
    f64k firstDelay;
    // Limit of the device as a whole. It is used as a divisor, so it must be nonzero before the
    // convert clock is computed.
    double maxConvertRate = 0.0;
    // Limit of the converter itself, tested before maxConvertRate so that the converter warning
    // wins when both are exceeded.
    double converterRate = 0.0;
    std::uint32_t channelTimingMode = 0;
    // Asks for the halved conversion spacing. convertDivisor grants it for a known sample rate
    // only if the delay and the conversions clearly fit into the period.
    std::uint32_t hwTimedSinglePoint = 0;
    // Either timebase rate may stay unset. The one belonging to the chosen source must be known,
    // or computeConvertClock raises an error.
    f64k masterTimebaseRate;
    f64k sampleClockTimebaseRate;
    // Lowest sample rate limit found so far: selectConvertTimebase sets it when unset and
    // afterwards only lowers it.
    f64k channelLimitedRate;
    double maxSampleRate = 0.0;
  };
  // Chooses 4921 and routes the convert timebase; narrows first/last only
  // for the sample-clock timebase, and leaves channelLimitedRate set.
  void selectConvertTimebase(tConvertClock& clock, const f64k& sampleRate, const std::uint32_t** first,
                             const std::uint32_t** last, nWenda100::tStatus2& status);
  // Leaves its outputs untouched if status is already fatal on entry. Otherwise
  // convertTimebaseRate is assigned first, and the delay and rate follow only once that timebase
  // rate is known, so after an error they can still hold the caller's values.
  void computeConvertClock(tConvertClock& clock, f64k& sampleRate, f64k& convertDelay, f64k& convertRate,
                           f64k& convertTimebaseRate, nWenda100::tStatus2& status);

  // These accessors hand out the stored pointers as they are; each is null until it has been
  // assigned.
  tAITimingSettingsStrategy* settingsStrategy() noexcept { return _strategy; }
  tStartTriggerExpert* startTrigger() noexcept { return _startTrigger; }
  tReferenceTriggerExpert* referenceTrigger() noexcept { return _referenceTrigger; }
  std::uint32_t noMarginFlag() const noexcept { return _noMargin; }

 private:
  struct tTriggerToken {
    HOLVARU_PLATFORM_ALLOCATED;
  };
  void makeRoutes(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities,
                  const nTrell100::tGUID& device, nWenda100::tStatus2& status);
  void makeStrategy(nArbo200::iTaskFacade& facade, const nTrell100::tGUID& device, nWenda100::tStatus2& status);
  void registerAttributes(nWenda100::tStatus2& status);
  bool partsMissing(nWenda100::tStatus2& status);
  // selectConvertTimebase inverts the result to get a rate, so it is read as seconds; an unset
  // result puts no delay constraint on the timebase.
  f64k convertDelay(const f64k& delay, nWenda100::tStatus2& status);
  void routeConvertTimebase(nWenda100::tStatus2& status);
  std::uint32_t convertDelayTicks(tConvertClock& clock, double rate, nWenda100::tStatus2& status);
  std::uint32_t convertDivisor(tConvertClock& clock, const f64k& sampleRate, double rate, std::uint32_t delayTicks,
                               nWenda100::tStatus2& status);
  // Besides warning, this stores the coerced convert rate, so skipping the call would leave the
  // attribute stale.
  void checkConvertRate(const tConvertClock& clock, const f64k& sampleRate, double convertRate,
                        nWenda100::tStatus2& status);
  void checkAchievableRate(const tConvertClock& clock, const f64k& sampleRate, const f64k& convertDelay,
                           double convertRate, nWenda100::tStatus2& status);
  void raiseConvertConflict(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line);
  // Dereferences _device without a test, and that pointer starts out null, so it must be assigned
  // before a computation runs.
  const nHolvar100::tDeviceDescription& device() const noexcept { return *_device; }
  bool isNetworkCarrier() const noexcept;
  // computeClocks' steps.
  void startSampleTiming(tConvertClock& clock, std::uint32_t ignored, std::uint32_t repeatCount,
                         std::uint32_t& sampleTimingType, std::uint32_t& signalParameter, std::uint32_t& signalKind,
                         nWenda100::tStatus2& status);
  nArbo200::iAttribute* computeSampleClock(const tConvertClock& clock, f64k& sampleRate, nWenda100::tStatus2& status);
  void refuseConvertClockSettings(nWenda100::tStatus2& status);
  std::uint32_t adcConvertDivisor(std::uint32_t channelCount, std::uint32_t adcTimingMode, nWenda100::tStatus2& status);
  void applyChannelConstraints(tConvertClock& clock, double minConvertPeriod, double extraTime, double firstDelay);
  f64k sampleRateOf(const tConvertClock& clock, nWenda100::tStatus2& status);
  void resolveSampleClockTimebase(tConvertClock& clock, const std::uint32_t** first, const std::uint32_t** last,
                                  nWenda100::tStatus2& status);
  void finishSampleClock(const tConvertClock& clock, const f64k& sampleRate, nArbo200::iAttribute* externalSource,
                         nWenda100::tStatus2& status);
  struct tCounts {
    std::uint32_t continuous = 1;
    std::uint64_t preTriggerSamples = 0;
    std::uint64_t samplesPerChannel = 0;
    std::uint32_t referenceTriggerCode = 0;
  };
  void verifyTriggersAndCounts(const tConvertClock& clock, const f64k& sampleRate, nArbo200::iAttribute* externalSource,
                               tCounts& counts, nWenda100::tStatus2& status);
  bool checkFiniteCounts(std::uint64_t desired, nWenda100::tStatus2& status);
  void checkTriggeredCounts(std::uint64_t pre, std::uint64_t samples, nWenda100::tStatus2& status);
  void writeMaximumRates(const tConvertClock& clock, bool constrained, nWenda100::tStatus2& status);

  nArbo200::iTaskFacade* _taskFacade = nullptr;
  const nHolvar100::tDeviceDescription* _device = nullptr;
  // Goes into both calls of defaultConvertRate, so the timebase choice and the divisor rest on the
  // same margin.
  std::uint32_t _noMargin = 0;
  tTriggerToken* _triggerToken = nullptr;
  tAITimingSettingsStrategy* _strategy = nullptr;
  tStartTriggerExpert* _startTrigger = nullptr;
  tReferenceTriggerExpert* _referenceTrigger = nullptr;
  tPauseTriggerExpert* _pauseTrigger = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tAcquisitionType> _sampleMode;
  nArbo200::tAttribute<std::uint64_t> _samplesPerChannel;
  nArbo200::tAttributeEnum<nZundra100::tSampleTimingType> _sampleTiming;
  nArbo200::tAttributeEnum<nZundra100::tExportAction> _exportAction;
  nArbo200::tAttribute<double> _maxSampleRate;
  nArbo200::tAttribute<std::int32_t> _reserved10592;
  // The coerced value is the divisor after clamping to the device limits, the same number the
  // strategy receives.
  nArbo200::tAttribute<std::uint32_t> _convertDivisor;
  // Its coerced value ties the steps together: it selects the terminal to route, the frequency
  // used for the divisor and the attribute named in a conflict report.
  nArbo200::tAttributeEnum<nZundra100::tPlexAIConvertTimebaseSource> _convertTimebaseSource;
  nArbo200::tAttributeEnum<nZundra100::tPolarity> _polarity5768;
  nArbo200::tAttribute<double> _convertRate;
  // Decides how a delay is rounded: ticks round down, seconds round up to a whole tick.
  nArbo200::tAttributeEnum<nZundra100::tDigitalWidthUnits> _convertDelayUnits;
  // The coerced value is rewritten after rounding and clamping, in the units of
  // _convertDelayUnits. The desired value stays as requested and is what an unachievable-rate
  // report quotes.
  nArbo200::tAttribute<double> _convertDelay;
  nArbo200::tAttribute<double> _maxConvertRate;
  // Together with _signalKind this decides whether the strategy gets a convert period in
  // microseconds or 0.
  nArbo200::tAttribute<std::uint32_t> _signalParameter;
  nArbo200::tAttributeEnum<nZundra100::tSignal> _signalKind;
  nArbo200::tAttribute<double> _timeout;
  nArbo200::tAttribute<std::uint64_t> _value8980;
  nArbo200::tAttribute<std::uint32_t> _reserved8941;
  nArbo200::tAttribute<std::uint32_t> _reserved8942;
  nArbo200::tAttributeEnum<nZundra100::tWaitMode> _waitMode;
  tRouteExpert* _sampleEndRoute = nullptr;
  tOutputRouteExpert* _sampleOutputRoute = nullptr;
  // Feeds ai/ConvertClockTimebase. It has to be routed again whenever the coerced source changes,
  // or the divisor would count a different clock from the one it was computed for.
  tRouteExpert* _convertTimebaseRoute = nullptr;
  tEdgeInvertibleInputRouteExpert* _convertClockRoute = nullptr;
  tOutputRouteExpert* _convertClockExportRoute = nullptr;
  tInvertibleOutputRouteExpert* _holdCompleteExportRoute = nullptr;
};

}  // namespace nHoldex100
