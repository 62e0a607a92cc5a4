/*
 * Registers the attributes of each counter group with a task facade and manages the storage of the
 * per-channel groups. Every registerAttributes passes registerInOrder an order table and a lookup
 * that turns an ID into the group's member, so the order lives in the table and not in the class.
 * The manager builds its channel groups by hand in one allocated block and takes them down the
 * same way.
 */
#include "experts/counter/c8051CounterAttributeManager.h"

#include <new>

#include "bosku/allocator.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

namespace nC8051CounterAttributeManager {

// The lookup has to be a lambda made inside the member function, because memberFor is private to
// each group. The other groups repeat this pattern with their own table.
void tDeviceAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  registerInOrder(
      owner, kDeviceRegistrationOrder, [this](std::uint32_t id) { return memberFor(id); }, status);
}
void tTimingAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  registerInOrder(
      owner, kTimingRegistrationOrder, [this](std::uint32_t id) { return memberFor(id); }, status);
}
void tCtrChannelAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  registerInOrder(
      owner, kChannelRegistrationOrder, [this](std::uint32_t id) { return memberFor(id); }, status);
}
void tBaseMeasurementAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  registerInOrder(
      owner, kBaseMeasurementRegistrationOrder, [this](std::uint32_t id) { return memberFor(id); }, status);
}
void tBaseMeasurementWithTimebaseAttributes::registerAttributes(nArbo200::iTaskFacade* owner,
                                                                nWenda100::tStatus2& status) {
  registerInOrder(
      owner, kTimebaseMeasurementRegistrationOrder, [this](std::uint32_t id) { return memberFor(id); }, status);
}
void tBaseGenerationAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  registerInOrder(
      owner, kBaseGenerationRegistrationOrder, [this](std::uint32_t id) { return memberFor(id); }, status);
}

void tCountEventsAttributes::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) {
  registerInOrder(
      owner, kCountEventsRegistrationOrder, [this](std::uint32_t id) { return memberFor(id); }, status);
}

// Generates the same body for the concrete groups. Name and table are passed separately, so each
// pair must belong together.
#define HOLVARU_C8051_REGISTER_IN_ORDER(name, order)                                         \
  void name::registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status) { \
    registerInOrder(                                                                         \
        owner, order, [this](std::uint32_t id) { return memberFor(id); }, status);           \
  }
HOLVARU_C8051_REGISTER_IN_ORDER(tPeriodAttributes, kPeriodRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tFrequencyAttributes, kFrequencyRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tPulseWidthAttributes, kPulseWidthRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tSemiPeriodAttributes, kSemiPeriodRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tTwoEdgeAttributes, kTwoEdgeRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tPositionAttributes, kPositionRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tPositionAngularAttributes, kPositionAngularRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tPositionLinearAttributes, kPositionLinearRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tPGAsFreqAttributes, kPulseFrequencyRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tPGAsTimeAttributes, kPulseTimeRegistrationOrder)
HOLVARU_C8051_REGISTER_IN_ORDER(tPGAsTicksAttributes, kPulseTicksRegistrationOrder)
#undef HOLVARU_C8051_REGISTER_IN_ORDER

}  // namespace nC8051CounterAttributeManager

namespace {
constexpr char kSource[] = "tC8051CounterAttributeManager";
}

tC8051CounterAttributeManager::tC8051CounterAttributeManager(std::uint32_t counterCount,
                                                             nRilo220::iPrimitiveSettingsManager* settingsManager,
                                                             nWenda100::tStatus2& status)
    : _counterCount(counterCount), _settingsManager(settingsManager) {
  using nC8051CounterAttributeManager::tCtrChannelAttributes;
  // Raw memory for a fixed two groups; counterCount is stored but does not size the block.
  void* block = bskAllocate(sizeof(tCtrChannelAttributes) * kChannelGroupCount);
  if (block == nullptr) {
    // An earlier fatal error is kept. _channels stays null, which channel() and the destructor
    // both test for.
    if (status.isNotFatal()) nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _channels = static_cast<tCtrChannelAttributes*>(block);
  // The loop goes on after a group that reports a fatal status, because the destructor destroys
  // every element of the block.
  for (std::uint32_t i = 0; i < kChannelGroupCount; ++i) {
    new (&_channels[i]) tCtrChannelAttributes();
    const nWenda100::tStatus2& built = _channels[i].constructionStatus();
    // Fatal results are merged in each case, a warning only while the status code is still 0, so
    // the first warning is not displaced by a later one.
    if (built.isFatal() || (built.isWarning() && status.getCode() == 0)) nHolvar100::mergeStatus(status, built);
  }
}

tC8051CounterAttributeManager::~tC8051CounterAttributeManager() {
  if (_channels == nullptr) return;
  // Placement new needs explicit destructor calls. They run in reverse order of construction, from
  // group 1 to group 0, before the block goes back to the allocator it came from.
  for (std::uint32_t i = kChannelGroupCount; i-- > 0;) _channels[i].~tCtrChannelAttributes();
  bskFree(_channels);
}

}  // namespace nHoldex100
