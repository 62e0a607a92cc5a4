#include "experts/counter/c8051CounterAttributeManager.h"

#include <new>

#include "bosku/allocator.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

namespace nC8051CounterAttributeManager {

void tDeviceAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  beginRegistration(owner, status);
  enroll(6252, attribute6252, status);
}

void tTimingAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  beginRegistration(owner, status);
  enroll(5269, masterTimebaseRate, status);
  enroll(4931, timebaseSource, status);
  enroll(4935, sampleTimingType, status);
  enroll(4932, sampleClockRate, status);
  enroll(6226, sampleClockSource, status);
  enroll(4865, sampleClockEdge, status);
  enroll(5011, startTriggerType, status);
  enroll(5127, startTriggerSource, status);
  enroll(5124, startTriggerEdge, status);
  enroll(6415, attribute6415, status);
  enroll(4966, pauseTriggerType, status);
  enroll(4985, pauseTriggerSource, status);
  enroll(4992, pauseTriggerLevel, status);
  enroll(5140, secondEdgeTriggerType, status);
  enroll(5143, secondEdgeTriggerSource, status);
  enroll(5141, secondEdgeTriggerEdge, status);
  enroll(4864, acquisitionType, status);
  enroll(4880, sampleCount, status);
  enroll(1412, outputTerminals, status);
  enroll(1413, outputPolarity, status);
  enroll(5719, attribute5719, status);
}

void tCtrChannelAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  beginRegistration(owner, status);
  enroll(6271, channelType, status);
  enroll(6304, measurementType, status);
  enroll(6325, outputType, status);
  enroll(6438, attribute6438, status);
}

void tBaseMeasurementAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  beginRegistration(owner, status);
  enroll(512, transferMode, status);
  enroll(328, attribute328, status);
  enroll(329, attribute329, status);
  enroll(336, attribute336, status);
}

void tBaseMeasurementWithTimebaseAttributes::registerAttributes(nArbo200::iTaskFacade* owner,
                                                                nWenda100::tStatus2& status) {
  beginRegistration(owner, status);
  enroll(323, timebaseSource, status);
  enroll(322, attribute322, status);
  enroll(6322, timebaseRate, status);
  enroll(6323, masterTimebaseDivisor, status);
  enroll(8761, prescaler, status);
}

void tBaseGenerationAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  beginRegistration(owner, status);
  enroll(825, timebaseSource, status);
  enroll(833, attribute833, status);
  enroll(6338, timebaseRate, status);
  enroll(6339, masterTimebaseDivisor, status);
  enroll(661, attribute661, status);
  enroll(659, attribute659, status);
  enroll(660, attribute660, status);
  enroll(6414, attribute6414, status);
  enroll(8959, attribute8959, status);
  enroll(8813, prescaler, status);
  enroll(6369, outputTerminal, status);
  enroll(4464, idleLevel, status);
}

}  // namespace nC8051CounterAttributeManager

namespace {
constexpr char kSource[] = "tC8051CounterAttributeManager";
}

tC8051CounterAttributeManager::tC8051CounterAttributeManager(std::uint32_t counterCount,
                                                             nRilo220::iPrimitiveSettingsManager* settingsManager,
                                                             nWenda100::tStatus2& status)
    : _counterCount(counterCount), _settingsManager(settingsManager) {
  using nC8051CounterAttributeManager::tCtrChannelAttributes;
  void* block = bskAllocate(sizeof(tCtrChannelAttributes) * kChannelGroupCount);
  if (block == nullptr) {
    if (status.isNotFatal()) nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _channels = static_cast<tCtrChannelAttributes*>(block);
  for (std::uint32_t i = 0; i < kChannelGroupCount; ++i) {
    new (&_channels[i]) tCtrChannelAttributes();
    const nWenda100::tStatus2& built = _channels[i].constructionStatus();
    if (built.isFatal() || (built.isWarning() && status.getCode() == 0)) nHolvar100::mergeStatus(status, built);
  }
}

tC8051CounterAttributeManager::~tC8051CounterAttributeManager() {
  if (_channels == nullptr) return;
  for (std::uint32_t i = kChannelGroupCount; i-- > 0;) _channels[i].~tCtrChannelAttributes();
  bskFree(_channels);
}

}  // namespace nHoldex100
