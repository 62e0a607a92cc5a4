#pragma once
// iTimingSettingsStrategy and tAITimingSettingsStrategy, through which two of the AI timing experts fill
// and commit the timing controller's settings record.

#include <cstdint>

#include "experts/framework/settingsManager.h"
#include "experts/routes/routeExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nPavo100/environmentID.h"
#include "nPavo100/generalIdentifier.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/aiAcquisitionSettings.h"

namespace nHoldex100 {

// Every operation with a status does nothing while it is an error; the
// setters never raise.
class iTimingSettingsStrategy {
 public:
  HOLVARU_PLATFORM_ALLOCATED;

  virtual ~iTimingSettingsStrategy() = default;
  virtual void initialize(nArbo200::iTaskFacade& facade, const nPavo100::tEnvironmentID& environment,
                          const nPavo100::tGeneralIdentifier& identifier, const char* supervisorClassName,
                          nWenda100::tStatus2& status) = 0;
  virtual void setSampleTiming(std::uint32_t timingTypeSupported, std::uint32_t ignored1, std::uint32_t timingMode,
                               std::uint32_t ignored2, std::uint32_t repeatCount, std::uint32_t signalParameter,
                               std::uint32_t signalKind, std::uint32_t timeoutCode, std::uint32_t hasConvertClock,
                               nWenda100::tStatus2& status) = 0;
  virtual void setConvertClock(std::uint32_t divisor, std::uint32_t delayTicks, nWenda100::tStatus2& status) = 0;
  virtual void setConvertPeriod(std::uint32_t microseconds, nWenda100::tStatus2& status) = 0;
  virtual void setSampleClockDivisor(std::uint32_t divisor, nWenda100::tStatus2& status) = 0;
  virtual void setSampleQuantity(std::uint32_t continuous, std::uint32_t reserved, std::uint32_t startTriggerDelayTicks,
                                 std::uint32_t postTriggerSamples, std::uint32_t preTriggerSamples,
                                 nWenda100::tStatus2& status) = 0;
  virtual void setOwnerProcess(std::uint32_t recordOwner, std::uint32_t resetSignal, nWenda100::tStatus2& status) = 0;
  virtual void reserved() = 0;
  virtual void setSampleClockDivisorIndex(std::uint32_t value, nWenda100::tStatus2& status) = 0;
  virtual void commitSettings(nWenda100::tStatus2& status) = 0;
  // Control-operation hooks: the experts' commit list ends with the first,
  // their uncommit list begins with the last.
  virtual void addCommitHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addFirstOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addStartHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addStopHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addSecondOwnHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual void addUncommitHookOperations(tControlOperationAdder& adder, nWenda100::tStatus2& status) = 0;
  virtual std::uint32_t getSettingsHandle() = 0;
};

// Updates of the record ask the store to reconfigure the primitive; going
// away, the manager takes a stored record out before it releases the ID.
using tAITimingControllerSettingsManager = tSettingsManager<nHolvar100::tAITimingControllerSettings, 1>;

class tAITimingSettingsStrategy final : public iTimingSettingsStrategy {
 public:
  explicit tAITimingSettingsStrategy(const nHolvar100::tDeviceDescription* device) noexcept : _device(device) {}
  tAITimingSettingsStrategy(const tAITimingSettingsStrategy&) = delete;
  tAITimingSettingsStrategy& operator=(const tAITimingSettingsStrategy&) = delete;

  void initialize(nArbo200::iTaskFacade& facade, const nPavo100::tEnvironmentID& environment,
                  const nPavo100::tGeneralIdentifier& identifier, const char* supervisorClassName,
                  nWenda100::tStatus2& status) override;
  void setSampleTiming(std::uint32_t timingTypeSupported, std::uint32_t ignored1, std::uint32_t timingMode,
                       std::uint32_t ignored2, std::uint32_t repeatCount, std::uint32_t signalParameter,
                       std::uint32_t signalKind, std::uint32_t timeoutCode, std::uint32_t hasConvertClock,
                       nWenda100::tStatus2& status) override;
  void setConvertClock(std::uint32_t divisor, std::uint32_t delayTicks, nWenda100::tStatus2& status) override;
  void setConvertPeriod(std::uint32_t microseconds, nWenda100::tStatus2& status) override;
  void setSampleClockDivisor(std::uint32_t divisor, nWenda100::tStatus2& status) override;
  void setSampleQuantity(std::uint32_t continuous, std::uint32_t reserved, std::uint32_t startTriggerDelayTicks,
                         std::uint32_t postTriggerSamples, std::uint32_t preTriggerSamples,
                         nWenda100::tStatus2& status) override;
  void setOwnerProcess(std::uint32_t recordOwner, std::uint32_t resetSignal, nWenda100::tStatus2& status) override;
  void reserved() override {}
  void setSampleClockDivisorIndex(std::uint32_t value, nWenda100::tStatus2& status) override;
  void commitSettings(nWenda100::tStatus2& status) override;
  void addCommitHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addFirstOwnHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addStartHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addStopHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addSecondOwnHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  void addUncommitHookOperations(tControlOperationAdder&, nWenda100::tStatus2&) override {}
  std::uint32_t getSettingsHandle() override { return _settings.getPrimitiveID(); }

  const nHolvar100::tAITimingControllerSettings& record() const noexcept { return _settings.getSettings(); }

 private:
  nHolvar100::tAITimingControllerSettings& fields() noexcept { return _settings.getSettings(); }

  const nHolvar100::tDeviceDescription* _device;
  tAITimingControllerSettingsManager _settings;
};

}  // namespace nHoldex100
