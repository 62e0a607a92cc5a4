#include "experts/ai/aiTimingSettingsStrategy.h"

#include "bosku/process.h"
#include "experts/ai/aiTimingConstants.h"
#include "nPavo100/platformString.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

using namespace nAITimingConstants;

namespace {}  // namespace

void tAITimingSettingsStrategy::initialize(nArbo200::iTaskFacade& facade, const nPavo100::tEnvironmentID& environment,
                                           const nPavo100::tGeneralIdentifier& identifier,
                                           const char* supervisorClassName, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  nPavo100::tPlatformString className;
  if (!className.assign(supervisorClassName)) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, "tAITimingSettingsStrategy", __LINE__);
    return;
  }
  _settings.initialize(facade, environment, className, status);
  if (status.isFatal()) return;
  fields().identifier = identifier;
  if (fields().identifier.allocationFailed())
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, "tAITimingSettingsStrategy", __LINE__);
}

void tAITimingSettingsStrategy::setSampleTiming(std::uint32_t timingTypeSupported, std::uint32_t,
                                                std::uint32_t timingMode, std::uint32_t, std::uint32_t repeatCount,
                                                std::uint32_t signalParameter, std::uint32_t signalKind,
                                                std::uint32_t timeoutCode, std::uint32_t hasConvertClock,
                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  auto& record = fields();
  record.onDemand = timingTypeSupported == 0 ? 1u : 0u;
  record.timingMode = static_cast<std::int32_t>(timingMode);
  record.repeatCount = repeatCount;
  record.repeated = repeatCount > 1 ? 1 : 0;
  record.signalParameter = signalParameter;
  record.signalKind = static_cast<std::int32_t>(signalKind);
  record.timeoutCode = timeoutCode;
  record.hasConvertClock = hasConvertClock;
  if (_device != nullptr && _device->family != nullptr && _device->family->familyCode == kFamilyNetworkCarrier)
    record.networkCarrier = 1;
}

void tAITimingSettingsStrategy::setConvertClock(std::uint32_t divisor, std::uint32_t delayTicks,
                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  fields().convertDivisor = divisor;
  fields().convertDelayTicks = delayTicks;
}

void tAITimingSettingsStrategy::setConvertPeriod(std::uint32_t microseconds, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) fields().convertPeriodMicroseconds = microseconds;
}

void tAITimingSettingsStrategy::setSampleClockDivisor(std::uint32_t divisor, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) fields().sampleClockDivisor = divisor;
}

void tAITimingSettingsStrategy::setSampleQuantity(std::uint32_t continuous, std::uint32_t reserved,
                                                  std::uint32_t startTriggerDelayTicks,
                                                  std::uint32_t postTriggerSamples, std::uint32_t preTriggerSamples,
                                                  nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  auto& record = fields();
  if (continuous != 0) {
    record.sampleQuantityKind = 1;
  } else {
    record.sampleQuantityKind = 2;
    record.finiteReserved = reserved;
    record.postTriggerSamples = postTriggerSamples;
    record.preTriggerSamples = preTriggerSamples;
  }
  record.startTriggerDelayTicks = startTriggerDelayTicks;
}

void tAITimingSettingsStrategy::setOwnerProcess(std::uint32_t recordOwner, std::uint32_t resetSignal,
                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (recordOwner != 0) fields().ownerProcessID = tProcessUtility::getCurrentProcessId();
  if (resetSignal != 0) {
    fields().signalParameter = kNoSignalParameter;
    fields().signalKind = 0;
  }
}

void tAITimingSettingsStrategy::setSampleClockDivisorIndex(std::uint32_t value, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) fields().sampleClockDivisorIndex = value;
}

void tAITimingSettingsStrategy::commitSettings(nWenda100::tStatus2& status) { _settings.commit(status); }

}  // namespace nHoldex100
