#include "experts/counter/c8051BaseApplicationExpert.h"

#include <vector>

#include "nPavo100/environmentID.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051BaseApplicationExpert";
constexpr std::int32_t kOutputTerminalsSet = -200375;
constexpr std::int32_t kPolarityLow = 10095;
constexpr std::int32_t kPolarityHigh = 10096;
constexpr std::int32_t kPauseNone = 10230;
constexpr std::uint8_t kNoTerminal = 255;

nHolvar100::tC8051CounterSettings::tTerminal& pair(nHolvar100::tC8051CounterSettings& settings, int n) {
  return settings.terminals[n - 1];
}

// The supervisor of the counter as the device record names it; null when
// it names none for that index.
const char* counterSupervisor(const nHolvar100::tDeviceDescription* record, std::uint32_t counter) {
  if (record == nullptr || record->digital == nullptr || record->digital->counterSupervisors == nullptr) return nullptr;
  const char* const* names = record->digital->counterSupervisors;
  for (std::uint32_t i = 0; names[i] != nullptr; ++i) {
    if (i == counter) return names[i];
  }
  return nullptr;
}

bool sameList(const nArbo200::tVector<nArbo200::tString>& a, const nArbo200::tVector<nArbo200::tString>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!(a[i] == b[i])) return false;
  }
  return true;
}

}  // namespace

tC8051BaseApplicationExpert::tC8051BaseApplicationExpert(const tC8051ApplicationConstruction& block,
                                                         tStatus2& status) noexcept
    : _counter(block.counter),
      _physical(block.physical),
      _channelName(*block.channelName),
      _facade(block.facade),
      _child(block.child),
      _timebase(block.timebase),
      _manager(block.manager),
      _initializers(block.initializers),
      _group(block.manager != nullptr ? block.manager->channel(block.counter) : nullptr),
      _componentGUID(block.physical != nullptr ? &block.physical->getComponentGUIDRef() : nullptr),
      _utilities(block.utilities),
      _routes(block.physical != nullptr ? block.physical->getComponentGUIDRef() : nTrell100::tGUID{}, block.utilities),
      _record(block.record) {
  if (_channelName.allocationFailed()) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
}

tC8051BaseApplicationExpert::~tC8051BaseApplicationExpert() {
  tStatus2 local;
  if (_facade == nullptr) return;
  if (_recordAdded != 0) _facade->removeSettings(_primitiveID, nPavo100::tEnvironmentID(2, 0), local);
  if (_primitiveID != nArbo200::kInvalidPrimitiveID) {
    tStatus2 release;
    _facade->releasePrimitiveID(_primitiveID, release);
  }
}

void tC8051BaseApplicationExpert::initializeApplication(tStatus2& status) {
  if (status.isFatal()) return;
  if (_child != nullptr) {
    nTrell100::tObject* found =
        _child->queryChannelExpertInterfaceChainToChild(nArbo200::iChannelExpertScaler::classID(), status);
    if (status.isFatal()) return;
    if (found != nullptr) {
      _childScaler = nTrell100::cast<nArbo200::iChannelExpertScaler>(found);
      if (_childScaler == nullptr) return (void)raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    }
  }
  if (_facade == nullptr) return (void)raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
  _primitiveID = _facade->allocatePrimitiveID(status);
  if (status.isFatal()) return;
  bind(status);
}

void tC8051BaseApplicationExpert::compile(tStatus2& status) {
  if (status.isFatal()) return;
  std::int32_t code = 0;
  _settings.setRuntimePrimitiveID(_primitiveID, code);
  if (code < 0) return (void)nHolvar100::storeStatus(status, code);
  if (_componentGUID != nullptr) _settings.deviceGUID = *_componentGUID;
  _settings.counterIndex = _counter;
  verifyPauseTrigger(status);
  verifyOutputTerminal(status);
  verify(status);
  if (status.isFatal()) return;
  const nPavo100::tEnvironmentID environment(2, 0);
  if (_recordAdded != 0) {
    _facade->updateSettings(_settings, environment, 1, status);
    return;
  }
  const char* supervisor = counterSupervisor(_record, _counter);
  if (supervisor == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _facade->addSettings(_settings, supervisor, environment, status);
  if (status.isNotFatal()) _recordAdded = 1;
}

void tC8051BaseApplicationExpert::addCommitOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 1}, status);
}

void tC8051BaseApplicationExpert::addUncommitOperation(tAdder& adder, tStatus2& status) {
  if (status.isNotFatal()) adder.addItem(nPavo100::tControlOperation{_primitiveID, 4}, status);
}

void tC8051BaseApplicationExpert::verifyOutputTerminal(tStatus2& status) {
  if (status.isFatal()) return;
  pair(_settings, 5) = {kNoTerminal, 1};
  if (_manager == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  auto& timing = _manager->timing();
  if (!sameList(timing.outputTerminals.coerced(), timing.outputTerminals.getDefaultValue())) {
    tStatus2 local;
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, 1412);
    raiseStatus(local, kOutputTerminalsSet, kSource, __LINE__, &description);
    nHolvar100::mergeStatus(status, local);
    return;
  }
  if (timing.outputPolarity.hasLeftDefault()) {
    const std::int32_t polarity = timing.outputPolarity.getDesiredValue();
    if (polarity == kPolarityLow) pair(_settings, 5).flag = 0;
    if (polarity == kPolarityHigh) pair(_settings, 5).flag = 1;
  }
}

void tC8051BaseApplicationExpert::verifyPauseTrigger(tStatus2& status) {
  if (status.isFatal()) return;
  pair(_settings, 3).line = kNoTerminal;
  pair(_settings, 5).flag = 1;
  _settings.field4 = 0;
  if (_manager == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  auto& type = _manager->timing().pauseTriggerType;
  if (!type.hasLeftDefault() || type.getDesiredValue() == kPauseNone) return;
  tStatus2 local;
  const std::vector<long> allowed{kPauseNone};
  const nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<long> description(type.getDesiredValue(), 4966,
                                                                                    allowed, local);
  raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, local.isFatal() ? nullptr : &description);
}

std::uint8_t tC8051BaseApplicationExpert::terminalLine(const nArbo200::tString& terminal, const char* source,
                                                       tStatus2& status) const {
  if (status.isFatal()) return kNoTerminal;
  if (_utilities == nullptr || _componentGUID == nullptr) {
    raiseStatus(status, kInvalidArgument, source, __LINE__);
    return kNoTerminal;
  }
  static constexpr const char16_t* kLines[] = {u"PFI0", u"_PFI1"};
  for (std::uint8_t line = 0; line < 2; ++line) {
    // A name that lost its allocation would compare unequal to anything.
    const nArbo200::tString name(kLines[line]);
    if (name.allocationFailed()) {
      raiseStatus(status, nHolvar100::kOutOfMemory, source, __LINE__);
      return kNoTerminal;
    }
    const std::uint32_t same = _utilities->isSameTerminal(terminal, name, *_componentGUID, status);
    if (status.isFatal()) return kNoTerminal;
    if (same != 0) return line;
  }
  raiseStatus(status, kInvalidArgument, source, __LINE__);
  return kNoTerminal;
}

nArbo200::iAttribute* tC8051BaseApplicationExpert::getAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                                   tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tC8051BaseApplicationExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  return findAttribute(id, status);
}

}  // namespace nHoldex100
