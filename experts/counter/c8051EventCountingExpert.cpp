#include "experts/counter/c8051EventCountingExpert.h"

#include <vector>

#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051EventCountingExpert";
// The pause trigger is the base's check, specialised by counter: its
// failures name the base.
constexpr char kPauseSource[] = "tC8051BaseApplicationExpert";
constexpr std::int32_t kCountingTheOnboardClock = -200814;
constexpr std::int32_t kTagConflictingAttribute = 166;
constexpr std::int32_t kTagStartTriggerType = 36;
constexpr std::int32_t kRising = 10280;
constexpr std::int32_t kFalling = 10171;
constexpr std::int32_t kPauseNone = 10230;
constexpr std::int32_t kPauseDigitalLevel = 10152;
constexpr std::int32_t kLevelLow = 10192;
constexpr std::int32_t kLevelHigh = 10214;
constexpr std::uint32_t kPausedCountingWord = 6;
constexpr std::uint8_t kNoTerminal = 255;

}  // namespace

tC8051EventCountingExpert::tC8051EventCountingExpert(const tC8051ApplicationConstruction& block,
                                                     tStatus2& status) noexcept
    : tC8051BaseMeasurementExpert(block, status) {
  if (_group != nullptr) _group->concreteLevel = &_countEvents;
}

tC8051EventCountingExpert::~tC8051EventCountingExpert() {
  if (_group != nullptr) _group->concreteLevel = nullptr;
}

void tC8051EventCountingExpert::addArmOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 4100}, status);
}

void tC8051EventCountingExpert::addDisarmOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 4101}, status);
}

void tC8051EventCountingExpert::verifyPauseTrigger(tStatus2& status) {
  if (status.isFatal()) return;
  _settings.terminals[2].line = kNoTerminal;
  _settings.terminals[4].flag = 1;
  auto& timing = _manager->timing();
  auto& type = timing.pauseTriggerType;
  if (_counter == 0) {
    _settings.field4 = 0;
    if (!type.hasLeftDefault() || type.getDesiredValue() == kPauseNone) return;
    tStatus2 local;
    const std::vector<long> allowed{kPauseNone};
    const nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<long> description(type.getDesiredValue(), 4966,
                                                                                      allowed, local);
    raiseStatus(status, nHolvar100::kInvalidAttributeValue, kPauseSource, __LINE__,
                local.isFatal() ? nullptr : &description);
    return;
  }
  if (!type.hasLeftDefault() || type.getDesiredValue() != kPauseDigitalLevel) {
    _settings.field4 = 0;
    return;
  }
  if (!_routes.validateTerminal(timing.pauseTriggerSource, status)) return;
  const std::uint8_t line = terminalLine(timing.pauseTriggerSource.coerced(), kPauseSource, status);
  if (status.isFatal()) return;
  _settings.terminals[2].line = line;
  const std::int32_t level = timing.pauseTriggerLevel.getCoercedValue(status);
  if (status.isFatal()) return;
  if (level == kLevelLow) {
    _settings.terminals[2].flag = 0;
  } else if (level == kLevelHigh) {
    _settings.terminals[2].flag = 1;
  } else {
    return (void)raiseStatus(status, kInvalidArgument, kPauseSource, __LINE__);
  }
  _settings.field4 = kPausedCountingWord;
}

void tC8051EventCountingExpert::bindLevel(tStatus2& status) {
  if (status.isFatal()) return;
  if (_group == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _countEvents.registerAttributes(_facade, status);
  runCounterInitializer(13, status);
}

void tC8051EventCountingExpert::firstVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  _settings.field3 = 0;
  const nArbo200::tString& terminal = _countEvents.countedInputTerminal.getCoercedValue(status);
  if (status.isFatal()) return;
  if (terminal.compare(u"OnboardClock") != 0) return;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  description.addPropertyIDItem(kTagConflictingAttribute, 6343);
  description.addPropertyIDItem(kTagStartTriggerType,
                                static_cast<nArbo200::tAttributeID>(_manager->timing().startTriggerType.coerced()));
  raiseStatus(status, kCountingTheOnboardClock, kSource, __LINE__, &description);
}

void tC8051EventCountingExpert::secondVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  _settings.terminals[0].line = kNoTerminal;
  _settings.terminals[1].line = kNoTerminal;
  _settings.terminals[3].line = kNoTerminal;
  if (!_routes.validateTerminal(_countEvents.countedInputTerminal, status)) return;
  const std::uint8_t line = terminalLine(_countEvents.countedInputTerminal.coerced(), kSource, status);
  if (status.isFatal()) return;
  _settings.terminals[1].line = line;
  const std::int32_t edge = _countEvents.activeEdge.getCoercedValue(status);
  if (status.isFatal()) return;
  if (edge == kFalling) {
    _settings.terminals[1].flag = 1;
  } else if (edge == kRising) {
    _settings.terminals[1].flag = 0;
  } else {
    return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  }
  _settings.field7 = _countEvents.initialCount.getCoercedValue(status);
}

void tC8051EventCountingExpert::thirdVerifyStep(tStatus2& status) {
  if (status.isFatal()) return;
  _linear.setScalingValues(1.0, 0.0, status);
  _current = &_linear;
}

nArbo200::iAttribute* tC8051EventCountingExpert::findInNextLevel(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  return _countEvents.find(id);
}

void tC8051EventCountingExpert::exportNextLevel(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isNotFatal()) _countEvents.exportAll(writer, status);
}

}  // namespace nHoldex100
