#pragma once
// The C8051 counter attribute groups (device, timing, channel, base measurement, timebase measurement,
// base generation) and tC8051CounterAttributeManager, which owns the device's own groups.

#include <cstdint>

#include "experts/counter/attributeMap.h"
#include "experts/routes/routeExperts.h"
#include "nArbo200/tAttribute.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nRilo220/routeSpecifier.h"
#include "nZundra100/aiTiming.h"
#include "nZundra100/counter.h"
#include "nZundra100/triggers.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

namespace nC8051CounterAttributeManager {

using tU32 = nArbo200::tAttribute<std::uint32_t>;
using tU64 = nArbo200::tAttribute<std::uint64_t>;
using tF64 = nArbo200::tAttribute<double>;
using tText = nArbo200::tAttribute<nArbo200::tString>;
using tTextList = nArbo200::tAttribute<nArbo200::tVector<nArbo200::tString>>;
using tObservableI32 = nArbo200::tAttributeObservable<std::int32_t>;
template <class E>
using tEnum = nArbo200::tAttributeEnum<E>;

class tDeviceAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  tU64 attribute6252;
};

class tTimingAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  tEnum<nZundra100::tSampleTimingType> sampleTimingType;
  tEnum<nZundra100::tAcquisitionType> acquisitionType;
  tU64 sampleCount;
  tF64 sampleClockRate;
  tText sampleClockSource;
  tEnum<nZundra100::tEdge> sampleClockEdge;
  tObservableI32 startTriggerType;
  tText startTriggerSource;
  tEnum<nZundra100::tEdge> startTriggerEdge;
  tU32 attribute6415;
  tObservableI32 pauseTriggerType;
  tText pauseTriggerSource;
  tEnum<nZundra100::tLevel> pauseTriggerLevel;
  tObservableI32 secondEdgeTriggerType;
  tText secondEdgeTriggerSource;
  tEnum<nZundra100::tEdge> secondEdgeTriggerEdge;
  tF64 masterTimebaseRate;
  tText timebaseSource;
  nRilo220::tRouteSpecifier firstRouteSpecifier;
  tTextList outputTerminals;
  tEnum<nZundra100::tPolarity> outputPolarity;
  tTextList attribute5719;
  tTextList unregisteredList;
  nRilo220::tRouteSpecifier secondRouteSpecifier;
};

// What a channel's application expert is, before it has one: no kind, so
// the timing gates stay shut for a counter without an expert.
inline constexpr std::uint32_t kNoApplicationKind = 0xFFFFFFFFu;

class tCtrChannelAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  std::uint32_t inUse = 0;
  std::uint32_t applicationKind = kNoApplicationKind;
  tEnum<nZundra100::tChannelType> channelType;
  tEnum<nZundra100::tUsageTypeCI> measurementType;
  tEnum<nZundra100::tUsageTypeCO> outputType;
  tText attribute6438;
  // The groups of the channel's application expert levels, set and cleared
  // by those experts.
  tAttributeMap* generationLevel = nullptr;
  tAttributeMap* measurementLevel = nullptr;
  tAttributeMap* timebaseMeasurementLevel = nullptr;
  tAttributeMap* concreteLevel = nullptr;
};

class tBaseMeasurementAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  tU32 attribute328;
  tEnum<nZundra100::tLevel> attribute329;
  tU32 attribute336;
  tEnum<nZundra100::tDataTransferActiveTransferMode> transferMode;
};

class tBaseMeasurementWithTimebaseAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  tText timebaseSource;
  tEnum<nZundra100::tEdge> attribute322;
  tF64 timebaseRate;
  tU32 masterTimebaseDivisor;
  tU32 prescaler;
};

class tBaseGenerationAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  tText timebaseSource;
  tEnum<nZundra100::tEdge> attribute833;
  tF64 timebaseRate;
  tU32 masterTimebaseDivisor;
  tU32 attribute661;
  tU32 attribute659;
  tEnum<nZundra100::tLevel> attribute660;
  tU32 attribute6414;
  tU32 attribute8959;
  tU32 prescaler;
  tText outputTerminal;
  tEnum<nZundra100::tLevel> idleLevel;
};

}  // namespace nC8051CounterAttributeManager

// The groups that belong to the device rather than to one application
// expert.
class tC8051CounterAttributeManager {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  tC8051CounterAttributeManager(std::uint32_t counterCount, nRilo220::iPrimitiveSettingsManager* settingsManager,
                                nWenda100::tStatus2& status);
  tC8051CounterAttributeManager(const tC8051CounterAttributeManager&) = delete;
  tC8051CounterAttributeManager& operator=(const tC8051CounterAttributeManager&) = delete;
  ~tC8051CounterAttributeManager();

  std::uint32_t counterCount() const noexcept { return _counterCount; }
  nRilo220::iPrimitiveSettingsManager* settingsManager() const noexcept { return _settingsManager; }
  nArbo200::iTaskFacade* taskFacade() const noexcept { return _taskFacade; }
  void setTaskFacade(nArbo200::iTaskFacade* facade) noexcept { _taskFacade = facade; }

  nC8051CounterAttributeManager::tDeviceAttributes& device() noexcept { return _device; }
  nC8051CounterAttributeManager::tTimingAttributes& timing() noexcept { return _timing; }
  // Null past the counters there are (or when the groups could not be made).
  nC8051CounterAttributeManager::tCtrChannelAttributes* channel(std::uint32_t counter) noexcept {
    return _channels != nullptr && counter < kChannelGroupCount ? &_channels[counter] : nullptr;
  }

 private:
  static constexpr std::uint32_t kChannelGroupCount = 2;

  std::uint32_t _counterCount = 2;
  nRilo220::iPrimitiveSettingsManager* _settingsManager;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  nC8051CounterAttributeManager::tDeviceAttributes _device;
  nC8051CounterAttributeManager::tTimingAttributes _timing;
  nC8051CounterAttributeManager::tCtrChannelAttributes* _channels = nullptr;
};

}  // namespace nHoldex100
