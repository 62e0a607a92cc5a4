#pragma once
// tAORefactorTimingExpert: on-demand or clocked output, rate limits for the
// task's channels, triggers, clock export and the timing controller record.
#include <cstdint>

#include "experts/framework/settingsManager.h"
#include "experts/timing/timingExpert.h"
#include "experts/timing/triggerExperts.h"
#include "experts/timing/updateRateCommittalStrategy.h"
#include "runtime/settings/aoSettings.h"

namespace nZundra100 {
enum class tAcquisitionType : std::int32_t;
enum class tSampleTimingType : std::int32_t;
}  // namespace nZundra100

namespace nHoldex100 {

inline constexpr std::int32_t kOnDemandWithHardwareTimedSinglePoint = -200997;
inline constexpr std::int32_t kOnDemandTimingNeedsOnDemandOutput = -200831;
inline constexpr std::int32_t kRateAboveDeviceMaximum = 200040;

inline constexpr std::int32_t kSampleTimingSampleClock = 10388;
inline constexpr std::int32_t kSampleTimingOnDemand = 10390;
inline constexpr std::int32_t kAcquisitionContinuous = 10123;
inline constexpr std::int32_t kAcquisitionFinite = 10178;
inline constexpr std::int32_t kAcquisitionHardwareTimedSinglePoint = 12522;
inline constexpr std::int32_t kTriggerTypeNone = 10230;

inline constexpr nArbo200::tAttributeID kAttrAOSamplesPerChannel = 4880;
inline constexpr nArbo200::tAttributeID kAttrAOAcquisitionType = 4864;
inline constexpr nArbo200::tAttributeID kAttrAOSampleTimingType = 4935;
inline constexpr nArbo200::tAttributeID kAttrAOMaximumTaskRate = 8904;
inline constexpr nArbo200::tAttributeID kAttrAOOnDemandTiming = 8608;
inline constexpr nArbo200::tAttributeID kAttrAOBlockSize = 8981;
inline constexpr nArbo200::tAttributeID kAttrAO12540 = 12540;

class tAORefactorTimingExpert final : public tTimingExpert {
 public:
  HOLVARU_BROKER_CLASS(tAORefactorTimingExpert, tTimingExpert, nArbo200::iTimingExpert, nTrell100::tObject);
  using tTimingSettingsManager = tSettingsManager<nHolvar100::tOutputTimingControllerSettings, 0>;

  tAORefactorTimingExpert() noexcept;
  ~tAORefactorTimingExpert() override;

  using tTimingExpert::initialize;
  // The configuration is held for the call only.
  void initialize(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                  nRilo220::iTerminalUtilities* utilities, const nTrell100::tGUID& device,
                  const nHolvar100::tDeviceDescription* record, nWenda100::tStatus2& status);

  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                        nWenda100::tStatus2&) override {
    return nullptr;
  }

  // For n channels and total buffer samples; the outputs stay the caller's
  // on a device without hardware timing.
  void compileForBuffer(std::uint32_t channelCount, std::uint32_t totalSamples, std::uint32_t& sampleClockFlag,
                        std::uint32_t& onDemandTiming, nWenda100::tStatus2& status);

  void addCommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addUncommitControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addStartControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addStopControlOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) override;
  void addPreStartControlOperation(tControlOperationAdder& adder, nWenda100::tStatus2& status);
  void addPostStopControlOperation(tControlOperationAdder& adder, nWenda100::tStatus2& status);

  std::uint32_t sampleClockInUse() const noexcept { return _sampleClockInUse; }
  std::uint32_t timingPrimitiveID() const noexcept { return _timingSettings.getPrimitiveID(); }
  tTimingSettingsManager& timingSettings() noexcept { return _timingSettings; }
  tStartTriggerExpert* startTrigger() noexcept { return _startTrigger; }
  tPauseTriggerExpert* pauseTrigger() noexcept { return _pauseTrigger; }
  tUpdateRateCommittalStrategy* rateStrategy() noexcept { return _rateStrategy; }

  nArbo200::tAttribute<std::uint64_t> samplesPerChannel;
  nArbo200::tAttributeEnum<nZundra100::tAcquisitionType> acquisitionType;
  nArbo200::tAttributeEnum<nZundra100::tSampleTimingType> sampleTimingType;
  nArbo200::tAttribute<double> maximumTaskRate;
  nArbo200::tAttribute<std::uint32_t> onDemandTiming;
  nArbo200::tAttribute<std::uint64_t> blockSize;
  nArbo200::tAttribute<std::uint32_t> attribute12540;

 private:
  void applyLowestRate(nWenda100::tStatus2& status);
  void checkRateLimits(std::uint32_t channelCount, nWenda100::tStatus2& status);
  void compileTriggers(nWenda100::tStatus2& status);
  void routeSampleClockTimebase(nWenda100::tStatus2& status);
  void writeBufferFields(std::uint32_t totalSamples, nWenda100::tStatus2& status);
  bool controlsApply() const noexcept;
  bool runControlsApply() const noexcept;

  const nHolvar100::tDeviceDescription* _record = nullptr;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  std::uint32_t _sampleClockInUse = 0;
  tTimingSettingsManager _timingSettings;
  tStartTriggerExpert* _startTrigger = nullptr;
  tPauseTriggerExpert* _pauseTrigger = nullptr;
  tOutputRouteExpert* _clockExport = nullptr;
  tUpdateRateCommittalStrategy* _rateStrategy = nullptr;
};

}  // namespace nHoldex100
