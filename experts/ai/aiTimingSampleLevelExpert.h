#pragma once
// tAISampleLevelTimingExpert, the AI timing expert of module carriers that convert every channel at once on
// each sample clock edge: no convert clock, a sample-clock divisor from the device's allowed steps.

#include <cstdint>

#include "experts/ai/aiTimingExpert.h"
#include "experts/ai/aiTimingSettingsStrategy.h"
#include "experts/timing/triggerExperts.h"
#include "nArbo200/timingExperts.h"
#include "nZundra100/aiTiming.h"

namespace nHoldex100 {

class tAISampleLevelTimingExpert final : public tAITimingExpert, public nArbo200::iSupportedSyncStrategies {
 public:
  HOLVARU_BROKER_CLASS(tAISampleLevelTimingExpert, tAITimingExpert, tTimingExpert, nArbo200::iTimingExpert,
                       nArbo200::iSupportedSyncStrategies);

  tAISampleLevelTimingExpert() noexcept;
  ~tAISampleLevelTimingExpert() override;
  tAISampleLevelTimingExpert(const tAISampleLevelTimingExpert&) = delete;
  tAISampleLevelTimingExpert& operator=(const tAISampleLevelTimingExpert&) = delete;

  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  using tTimingExpert::getAttributePtr;
  void addSupportedSyncStrategies(nArbo200::iItemAdder<const char*>& adder, nWenda100::tStatus2& status) override;

  void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addStartControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addStopControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;

  void initializeTiming(nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration,
                        nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                        const nHolvar100::tDeviceDescription* description, nWenda100::tStatus2& status) override;
  void configureConvertClock(nWenda100::tStatus2& status) override;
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
  std::uint32_t hasConvertClock() override { return _convertClockFlag; }
  void addFirstOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addSecondOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  virtual void verifyClockAttributes(nWenda100::tStatus2& status);

  tAITimingSettingsStrategy* settingsStrategy() noexcept { return _strategy; }

 private:
  struct tTriggerToken {
    HOLVARU_PLATFORM_ALLOCATED;
  };
  struct tCounts {
    std::uint32_t continuous = 1;
    std::uint32_t hwTimedSinglePoint = 0;
    std::uint64_t preTriggerSamples = 0;
    std::uint64_t samplesPerChannel = 0;
    std::uint32_t referenceTriggerCode = 0;
  };
  void makeParts(nArbo200::iTaskFacade& facade, nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                 nWenda100::tStatus2& status);
  bool partsMissing(nWenda100::tStatus2& status);
  const nHolvar100::tDeviceDescription& device() const noexcept { return *_device; }
  void resolveSampleClockTimebase(double maxSampleRate, f64k& timebaseRate, nWenda100::tStatus2& status);
  void finishSampleClock(double minimumSampleRate, double maxSampleRate, const f64k& sampleRate,
                         std::uint32_t channelTimingMode, nWenda100::tStatus2& status);
  void verifyTriggersAndCounts(const f64k& timebaseRate, const f64k& sampleRate, nArbo200::iAttribute* externalSource,
                               tCounts& counts, nWenda100::tStatus2& status);
  bool checkTriggeredCounts(std::uint64_t pre, std::uint64_t samples, std::uint32_t extra, nWenda100::tStatus2& status);

  nArbo200::iTaskFacade* _taskFacade = nullptr;
  const nHolvar100::tDeviceDescription* _device = nullptr;
  tTriggerToken* _triggerToken = nullptr;
  tAITimingSettingsStrategy* _strategy = nullptr;
  std::uint32_t _timingMode = 0;
  std::uint32_t _timingTypeSupported = 0;
  std::uint32_t _convertClockFlag = 0;
  tStartTriggerExpert* _startTrigger = nullptr;
  tReferenceTriggerExpert* _referenceTrigger = nullptr;
  tPauseTriggerExpert* _pauseTrigger = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tAcquisitionType> _sampleMode;
  nArbo200::tAttribute<std::uint64_t> _samplesPerChannel;
  nArbo200::tAttributeEnum<nZundra100::tSampleTimingType> _sampleTiming;
  tRouteExpert* _sampleStopRoute = nullptr;
  tOutputRouteExpert* _sampleOutputRoute = nullptr;
  nArbo200::tAttributeEnum<nZundra100::tExportAction> _exportAction;
  nArbo200::tAttribute<double> _maxSampleRate;
  nArbo200::tAttribute<std::int32_t> _reserved10592;
  nArbo200::tAttribute<std::uint32_t> _signalParameter;
  nArbo200::tAttributeEnum<nZundra100::tSignal> _signalKind;
  nArbo200::tAttribute<double> _timeout;
  nArbo200::tAttribute<std::uint64_t> _value8980;
  nArbo200::tAttribute<std::uint32_t> _reserved8941;
  nArbo200::tAttribute<std::uint32_t> _reserved8942;
  nArbo200::tAttributeEnum<nZundra100::tWaitMode> _waitMode;
};

}  // namespace nHoldex100
