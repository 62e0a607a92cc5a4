#include "experts/counter/c8051CounterChannelExpert.h"

#include <new>

#include "experts/counter/c8051EventCountingExpert.h"
#include "experts/counter/c8051PositionMeasurementExpert.h"
#include "experts/counter/c8051PulseGenerationExpert.h"
#include "experts/counter/c8051TimebaseMeasurementExperts.h"
#include "nCaddo200/inputProvider.h"
#include "nCaddo200/terminal.h"
#include "nTrell100/interfaces.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051CounterChannelExpert";

// Measurement types and the kind code their expert gives the channel group.
struct tMeasurementKind {
  std::int32_t type;
  std::uint32_t kind;
};
constexpr tMeasurementKind kMeasurementKinds[] = {
    {10125, 0}, {10256, 1}, {10179, 1}, {10359, 3}, {10289, 4}, {10267, 5}, {10360, 6}, {10361, 6},
};
// Output types and the generation mode their expert runs in.
struct tOutputMode {
  std::int32_t type;
  std::uint32_t mode;
};
constexpr tOutputMode kOutputTypes[] = {{10119, 3}, {10268, 1}, {10269, 2}};
constexpr std::uint32_t kKindPulseGeneration = 8;

// The measurement expert of a type, or null with known false.
tC8051BaseMeasurementExpert* createMeasurementExpert(std::int32_t type, const tC8051ApplicationConstruction& block,
                                                     bool& known, tStatus2& status) {
  known = true;
  switch (type) {
    case 10125:
      return new (std::nothrow) tC8051EventCountingExpert(block, status);
    case 10256:
      return new (std::nothrow) tC8051PeriodMeasurementExpert(block, tC8051PeriodMeasurementExpert::kPeriod, status);
    case 10179:
      return new (std::nothrow) tC8051PeriodMeasurementExpert(block, tC8051PeriodMeasurementExpert::kFrequency, status);
    case 10359:
      return new (std::nothrow) tC8051PulseWidthMeasurementExpert(block, status);
    case 10289:
      return new (std::nothrow) tC8051SemiPeriodMeasurementExpert(block, status);
    case 10267:
      return new (std::nothrow) tC8051TwoEdgeSeparationMeasurementExpert(block, status);
    case 10360:
      return new (std::nothrow)
          tC8051PositionMeasurementExpert(block, tC8051PositionMeasurementExpert::kAngular, status);
    case 10361:
      return new (std::nothrow)
          tC8051PositionMeasurementExpert(block, tC8051PositionMeasurementExpert::kLinear, status);
    default:
      known = false;
      return nullptr;
  }
}

}  // namespace

tC8051CounterChannelExpert::tC8051CounterChannelExpert(const tC8051CounterChannelConstruction& block,
                                                       tStatus2& status) noexcept
    : tChannelExpert(*block.channelName, block.facade, block.parent, status),
      _counter(block.counter),
      _physical(*block.physical),
      _record(block.record),
      _componentGUID(block.physical->getComponentGUIDRef()),
      _configuration(block.configuration),
      _timebase(block.timebase),
      _manager(block.manager),
      _initializers(block.initializers),
      _utilities(block.utilities) {
  if (_physical.allocationFailed()) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
}

tC8051CounterChannelExpert::~tC8051CounterChannelExpert() {
  if (_group != nullptr) _group->inUse = 0;
  _inputAdaptor.setExpert(nullptr);
  _outputAdaptor.setExpert(nullptr);
  delete _application;
  _application = nullptr;
  _configuration.reset();
}

void tC8051CounterChannelExpert::bind(tStatus2& status) {
  if (status.isFatal()) return;
  _group = _manager != nullptr ? _manager->channel(_counter) : nullptr;
  if (_group == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  } else {
    _group->inUse = 1;
    _group->registerAttributes(getTaskFacade(), status);
    if (status.isNotFatal() && _initializers != nullptr) _initializers->device[2](*this, status);
  }
  addChannelNameToStatus(status);
}

nArbo200::iAttribute* tC8051CounterChannelExpert::getAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                                  tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tC8051CounterChannelExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal() || _group == nullptr) return nullptr;
  return _group->find(id);
}

nArbo200::iAttribute* tC8051CounterChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID,
                                                                           const nArbo200::tString&, tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tC8051CounterChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                           tStatus2& status) {
  if (status.isFatal() || _group == nullptr) return nullptr;
  nArbo200::iAttribute* found = _group->find(id);
  if (found == nullptr && _application != nullptr) found = _application->findAttribute(id, status);
  if (found == nullptr && _application == nullptr) {
    _application = createApplicationExpert(status);
    if (_application != nullptr) found = _application->findAttribute(id, status);
  }
  addChannelNameToStatus(status);
  return found;
}

tC8051BaseApplicationExpert* tC8051CounterChannelExpert::createApplicationExpert(tStatus2& status) {
  const bool measurementSet = _group->measurementType.isUserSet();
  const bool outputSet = _group->outputType.isUserSet();
  if (!measurementSet && !outputSet) return nullptr;
  if (measurementSet && outputSet) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return nullptr;
  }
  tC8051ApplicationConstruction block;
  block.channelName = &getChannelName();
  block.counter = _counter;
  block.physical = &_physical;
  block.record = _record;
  block.utilities = _utilities;
  block.facade = getTaskFacade();
  block.configuration = _configuration.get();
  block.parent = getParentChannelExpert();
  block.child = getChildChannelExpert();
  block.timebase = _timebase;
  block.manager = _manager;
  block.initializers = _initializers;
  tC8051BaseApplicationExpert* created = nullptr;
  bool known = false;
  if (outputSet) {
    const std::int32_t type = _group->outputType.getCoercedValue(status);
    if (status.isFatal()) return nullptr;
    for (const tOutputMode& m : kOutputTypes) {
      if (m.type == type) block.generationMode = m.mode;
    }
    known = block.generationMode != 0;
    if (known) {
      _group->applicationKind = kKindPulseGeneration;
      auto* pulse = new (std::nothrow) tC8051PulseGenerationExpert(block, status);
      _outputAdaptor.setExpert(pulse);
      created = pulse;
    }
  } else {
    const std::int32_t type = _group->measurementType.getCoercedValue(status);
    if (status.isFatal()) return nullptr;
    for (const tMeasurementKind& m : kMeasurementKinds) {
      if (m.type == type) _group->applicationKind = m.kind;
    }
    tC8051BaseMeasurementExpert* measurement = createMeasurementExpert(type, block, known, status);
    _inputAdaptor.setExpert(measurement);
    created = measurement;
  }
  if (!known) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return nullptr;
  }
  if (created == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  created->initializeApplication(status);
  return created;
}

void tC8051CounterChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isFatal() || _group == nullptr) return;
  _group->exportAll(writer, status);
  if (_application != nullptr) _application->forEachAttribute(writer, status);
  addChannelNameToStatus(status);
}

nTrell100::tObject* tC8051CounterChannelExpert::queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                                            tStatus2& status) {
  if (status.isFatal()) return nullptr;
  nTrell100::tObject* found = nullptr;
  if (&wanted == &nCaddo200::iInputProviderExpert::classID()) {
    if (_inputAdaptor.expert() != nullptr) found = static_cast<nCaddo200::iInputProviderExpert*>(&_inputAdaptor);
  } else if (&wanted == &nCaddo200::iTerminalProviderExpert::classID()) {
    if (_inputAdaptor.expert() != nullptr) found = static_cast<nCaddo200::iTerminalProviderExpert*>(&_inputAdaptor);
  } else if (&wanted == &nCaddo200::iOutputProviderExpert::classID()) {
    if (_outputAdaptor.expert() != nullptr) found = static_cast<nCaddo200::iOutputProviderExpert*>(&_outputAdaptor);
  } else if (_application != nullptr) {
    found = _application->queryExpertInterface(wanted, status);
  } else if (&wanted != &nArbo200::iAttributeTransaction::classID()) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  }
  addChannelNameToStatus(status);
  return found;
}

}  // namespace nHoldex100
