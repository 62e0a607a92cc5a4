#include "experts/counter/c8051CounterTimingExpert.h"

#include <vector>

#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tC8051CounterTimingExpert, "nHoldex100::tC8051CounterTimingExpert");

namespace {

constexpr char kSource[] = "tC8051CounterTimingExpert";
constexpr std::uint32_t kKindEventCounting = 0;
constexpr std::uint32_t kKindPulseGeneration = 8;
constexpr std::uint32_t kKindWithoutCounters = 3;
constexpr std::int32_t kSampleTimingConflictsWithGeneration = -200778;
constexpr std::int32_t kSampleTimingTypeNotSupported = -200300;
constexpr std::int32_t kOnDemand = 10390;
constexpr std::int32_t kImplicit = 10451;
constexpr std::int32_t kTagConflictingAttribute = 166;

bool isPauseTrigger(nArbo200::tAttributeID id) noexcept {
  return id == 4966 || id == 4985 || id == 4992 || id == 8783 || id == 8784;
}
bool isStartTrigger(nArbo200::tAttributeID id) noexcept { return id == 5011 || id == 5124 || id == 5127 || id == 6415; }

}  // namespace

tC8051CounterTimingExpert::tC8051CounterTimingExpert(nArbo200::iTaskFacade* facade, const void* channelList,
                                                     tC8051TimebaseSubExpert* timebase, const nTrell100::tGUID& device,
                                                     tC8051CounterAttributeManager* manager,
                                                     const tC8051CounterInitializerEntry* initializers,
                                                     nRilo220::iTerminalUtilities* utilities,
                                                     const nHolvar100::tDeviceDescription* record,
                                                     nWenda100::tStatus2&) noexcept
    : _device(device),
      _facade(facade),
      _utilities(utilities),
      _routes(device, utilities),
      _channelList(channelList),
      _timebase(timebase),
      _manager(manager),
      _initializers(initializers),
      _record(record) {}

std::uint32_t tC8051CounterTimingExpert::applicationKind(bool& anyInUse) const noexcept {
  anyInUse = false;
  if (_manager == nullptr) return kKindWithoutCounters;
  for (std::uint32_t counter = 0; counter < _manager->counterCount(); ++counter) {
    const auto* channel = _manager->channel(counter);
    if (channel != nullptr && channel->inUse != 0) {
      anyInUse = true;
      return channel->applicationKind;
    }
  }
  return kKindWithoutCounters;
}

nArbo200::iAttribute* tC8051CounterTimingExpert::plainLookup(nArbo200::tAttributeID id, nWenda100::tStatus2& status) {
  if (status.isFatal() || _manager == nullptr) return nullptr;
  return _manager->timing().find(id);
}

nArbo200::iAttribute* tC8051CounterTimingExpert::gatedLookup(nArbo200::tAttributeID id, nWenda100::tStatus2& status) {
  if (status.isFatal() || _manager == nullptr || id == 5719) return nullptr;
  bool anyInUse = false;
  const std::uint32_t kind = applicationKind(anyInUse);
  if (isPauseTrigger(id) && kind != kKindEventCounting && kind != kKindPulseGeneration) return nullptr;
  if (isStartTrigger(id) && !(anyInUse && kind == kKindPulseGeneration)) return nullptr;
  return _manager->timing().find(id);
}

void tC8051CounterTimingExpert::exportTimingAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) {
  if (status.isFatal() || _manager == nullptr) return;
  _manager->timing().exportAll(writer, status);
}

void tC8051CounterTimingExpert::verifyTiming(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_manager == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  auto& timing = _manager->timing();
  _routes.validateTerminal(timing.timebaseSource, status);
  if (status.isFatal()) return;
  bool anyInUse = false;
  const std::uint32_t kind = applicationKind(anyInUse);
  const std::int32_t type = timing.sampleTimingType.getCoercedValue(status);
  if (status.isFatal()) return;
  if (anyInUse && kind == kKindPulseGeneration) {
    if (type == kImplicit || type == kOnDemand) return;
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addPropertyIDItem(kTagConflictingAttribute, 4864);
    description.addEnumItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, 4864, timing.acquisitionType.coerced());
    description.addPropertyIDItem(kTagConflictingAttribute, 4935);
    description.addEnumItem(nHolvar100::nQVGarrow_1_0::kTagAttributeValue, 4935, type);
    nHolvar100::raiseStatus(status, kSampleTimingConflictsWithGeneration, kSource, __LINE__, &description);
    return;
  }
  if (type == kOnDemand) return;
  const std::vector<long> allowed{kOnDemand};
  const nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<long> description(type, 4935, allowed, status);
  nHolvar100::raiseStatus(status, kSampleTimingTypeNotSupported, kSource, __LINE__, &description);
}

}  // namespace nHoldex100
