/*
 * Declares the attribute groups by expanding member lists twice: once into data members and once
 * into a lookup from attribute ID to member. Because both come from one list, a new entry is
 * declared and found without further edits here. The channel group also holds pointers through
 * which application experts publish their own groups. The manager owns the device, timing and
 * channel groups and hands out references or pointers into itself, so it must outlive their users.
 */
#pragma once
// The C8051 counter attribute groups (device, timing, channel, base measurement, timebase measurement,
// base generation, event counting, the pulse generation modes) and tC8051CounterAttributeManager, which
// owns the device's own groups.

#include <cstdint>

#include "experts/counter/attributeMap.h"
#include "experts/counter/generated/c8051CounterGroups.h"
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

// The ID is dropped in the declaration; it matters only when the same list is expanded for the
// lookup.
#define HOLVARU_C8051_DECLARE_ATTRIBUTE(type, name, id) type name;
#define HOLVARU_C8051_DECLARE_MEMBER(type, name) type name;

// Each group's attribute registered under id, null for another ID.
#define HOLVARU_C8051_GROUP_LOOKUP(members)                                           \
  nArbo200::iAttribute* memberFor(std::uint32_t wanted) noexcept {                    \
    members(HOLVARU_C8051_MATCH_ATTRIBUTE, HOLVARU_C8051_SKIP_MEMBER) return nullptr; \
  }
// Each attribute becomes one comparison, tried in list order, so the first match wins if an ID
// appears twice. An entry listed with ID 0 is declared but can never be found, not even by asking
// for 0.
#define HOLVARU_C8051_MATCH_ATTRIBUTE(type, name, id) \
  if ((id) != 0 && wanted == (id)) return &(name);
// Plain members expand to nothing in the lookup, since they have no ID to match.
#define HOLVARU_C8051_SKIP_MEMBER(type, name)

// Settings of the whole device, held once by the manager. The measurement experts read
// attribute6252 from here during verify.
class tDeviceAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  // Expands to the public data members, constructed in the order of the list.
  HOLVARU_C8051_DEVICE_MEMBERS(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)

 private:
  HOLVARU_C8051_GROUP_LOOKUP(HOLVARU_C8051_DEVICE_MEMBERS)
};

// Timing settings shared by the counters through the manager. Verifying a measurement writes here
// as well as reading: it coerces sampleCount to 1.
class tTimingAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  HOLVARU_C8051_TIMING_MEMBERS(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)

 private:
  HOLVARU_C8051_GROUP_LOOKUP(HOLVARU_C8051_TIMING_MEMBERS)
};

// What a channel's application expert is, before it has one: no kind, so
// the timing gates stay shut for a counter without an expert.
inline constexpr std::uint32_t kNoApplicationKind = 0xFFFFFFFFu;

// State of one counter, including links to the groups of the expert that currently uses it. The
// links do not own what they point to, and null means that no expert provides that level.
class tCtrChannelAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  std::uint32_t inUse = 0;
  std::uint32_t applicationKind = kNoApplicationKind;
  HOLVARU_C8051_CHANNEL_MEMBERS(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)
  // The groups of the channel's application expert levels, set and cleared
  // by those experts.
  tAttributeMap* generationLevel = nullptr;
  // Set by the constructor of tC8051BaseMeasurementExpert and cleared by its destructor.
  tAttributeMap* measurementLevel = nullptr;
  // Filled only for measurements built on the timebase expert, so it can be null while
  // measurementLevel is set.
  tAttributeMap* timebaseMeasurementLevel = nullptr;
  tAttributeMap* concreteLevel = nullptr;
  // Experts with more than one concrete group: the frequency group, or the
  // angular and linear groups of a position.
  tAttributeMap* secondConcreteLevel = nullptr;
  // Stays null unless an expert sets it, so code that walks the levels must test each pointer.
  tAttributeMap* thirdConcreteLevel = nullptr;

 private:
  HOLVARU_C8051_GROUP_LOOKUP(HOLVARU_C8051_CHANNEL_MEMBERS)
};

// Held by value in each measurement expert rather than by the manager, so it lives and dies with
// that expert. Its attribute512 is the transfer mode that verify checks and coerces.
class tBaseMeasurementAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  HOLVARU_C8051_BASE_MEASUREMENT_MEMBERS(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)

 private:
  HOLVARU_C8051_GROUP_LOOKUP(HOLVARU_C8051_BASE_MEASUREMENT_MEMBERS)
};

// The timebase source, rate, divisor and prescaler of a measurement. After binding, the last three
// have retrieval strategies that go through the timebase resolver.
class tBaseMeasurementWithTimebaseAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  HOLVARU_C8051_TIMEBASE_MEASUREMENT_MEMBERS(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)

 private:
  // Kept private, so an ID reaches its member through registerAttributes or the inherited map
  // interface.
  HOLVARU_C8051_GROUP_LOOKUP(HOLVARU_C8051_TIMEBASE_MEASUREMENT_MEMBERS)
};

// Counterpart of the measurement group for generating experts, which the channel group can refer
// to through generationLevel.
class tBaseGenerationAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  HOLVARU_C8051_BASE_GENERATION_MEMBERS(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)

 private:
  HOLVARU_C8051_GROUP_LOOKUP(HOLVARU_C8051_BASE_GENERATION_MEMBERS)
};

// Written out in full, yet it has the same shape as the groups that the macro below generates.
class tCountEventsAttributes : public tAttributeMap {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status);

  HOLVARU_C8051_COUNT_EVENTS_MEMBERS(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)

 private:
  HOLVARU_C8051_GROUP_LOOKUP(HOLVARU_C8051_COUNT_EVENTS_MEMBERS)
};

// The concrete application experts' own groups. The class name cannot be parenthesized.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define HOLVARU_C8051_MEASUREMENT_GROUP(name, members)                                  \
  class name : public tAttributeMap {                                                   \
   public:                                                                              \
    HOLVARU_PLATFORM_ALLOCATED;                                                         \
    void registerAttributes(nArbo200::iTaskFacade* owner, nWenda100::tStatus2& status); \
    members(HOLVARU_C8051_DECLARE_ATTRIBUTE, HOLVARU_C8051_DECLARE_MEMBER)              \
                                                                                        \
        private : HOLVARU_C8051_GROUP_LOOKUP(members)                                   \
  };
// NOLINTEND(bugprone-macro-parentheses)

HOLVARU_C8051_MEASUREMENT_GROUP(tPeriodAttributes, HOLVARU_C8051_PERIOD_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tFrequencyAttributes, HOLVARU_C8051_FREQUENCY_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tPulseWidthAttributes, HOLVARU_C8051_PULSE_WIDTH_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tSemiPeriodAttributes, HOLVARU_C8051_SEMI_PERIOD_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tTwoEdgeAttributes, HOLVARU_C8051_TWO_EDGE_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tPositionAttributes, HOLVARU_C8051_POSITION_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tPositionAngularAttributes, HOLVARU_C8051_POSITION_ANGULAR_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tPositionLinearAttributes, HOLVARU_C8051_POSITION_LINEAR_MEMBERS)
// The pulse generation expert's levels by mode: frequency, time, ticks.
HOLVARU_C8051_MEASUREMENT_GROUP(tPGAsFreqAttributes, HOLVARU_C8051_PULSE_FREQUENCY_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tPGAsTimeAttributes, HOLVARU_C8051_PULSE_TIME_MEMBERS)
HOLVARU_C8051_MEASUREMENT_GROUP(tPGAsTicksAttributes, HOLVARU_C8051_PULSE_TICKS_MEMBERS)

}  // namespace nC8051CounterAttributeManager

// The groups that belong to the device rather than to one application
// expert.
class tC8051CounterAttributeManager {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  tC8051CounterAttributeManager(std::uint32_t counterCount, nRilo220::iPrimitiveSettingsManager* settingsManager,
                                nWenda100::tStatus2& status);
  // Copying is ruled out because the manager owns a raw block: two copies would destroy and free
  // the same groups twice.
  tC8051CounterAttributeManager(const tC8051CounterAttributeManager&) = delete;
  tC8051CounterAttributeManager& operator=(const tC8051CounterAttributeManager&) = delete;
  ~tC8051CounterAttributeManager();

  // Returns the number given to the constructor; it does not limit channel(), which has its own
  // fixed bound.
  std::uint32_t counterCount() const noexcept { return _counterCount; }
  nRilo220::iPrimitiveSettingsManager* settingsManager() const noexcept { return _settingsManager; }
  // Null until setTaskFacade has been called.
  nArbo200::iTaskFacade* taskFacade() const noexcept { return _taskFacade; }
  void setTaskFacade(nArbo200::iTaskFacade* facade) noexcept { _taskFacade = facade; }

  // Returns the live group and not a copy, so a value coerced by one expert is seen by the others.
  nC8051CounterAttributeManager::tDeviceAttributes& device() noexcept { return _device; }
  nC8051CounterAttributeManager::tTimingAttributes& timing() noexcept { return _timing; }
  // Null past the counters there are (or when the groups could not be made).
  nC8051CounterAttributeManager::tCtrChannelAttributes* channel(std::uint32_t counter) noexcept {
    // Counters 0 and 1 give a group and 2 or more give null. Callers must test the result, since a
    // failed allocation gives null for every counter.
    return _channels != nullptr && counter < kChannelGroupCount ? &_channels[counter] : nullptr;
  }

 private:
  // Sizes the allocation and bounds construction, destruction and channel() alike, so the four
  // stay in step when it changes.
  static constexpr std::uint32_t kChannelGroupCount = 2;

  std::uint32_t _counterCount = 2;
  // Only stored and handed out; the destructor does not release it.
  nRilo220::iPrimitiveSettingsManager* _settingsManager;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  nC8051CounterAttributeManager::tDeviceAttributes _device;
  nC8051CounterAttributeManager::tTimingAttributes _timing;
  // Assigned only once the allocation has succeeded, which makes null a reliable sign that there
  // is nothing to destroy.
  nC8051CounterAttributeManager::tCtrChannelAttributes* _channels = nullptr;
};

}  // namespace nHoldex100
