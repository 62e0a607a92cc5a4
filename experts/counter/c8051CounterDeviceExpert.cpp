#include "experts/counter/c8051CounterDeviceExpert.h"

#include <new>

#include "nArbo200/timingExperts.h"
#include "nPavo100/environmentID.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tC8051CounterDeviceExpert, "nHoldex100::tC8051CounterDeviceExpert");

namespace {

using nHolvar100::kInvalidArgument;
using nHolvar100::kOutOfMemory;
using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tC8051CounterDeviceExpert";
constexpr std::uint32_t kCounterCount = 2;
constexpr std::uint64_t kTickLimit = 65535;
constexpr std::int32_t kCounterInput = 10131;
constexpr std::int32_t kPhysicalNameIsChannelName = -200003;
constexpr std::int32_t kCounterCombination = -200147;
constexpr std::int32_t kTagPhysicalChannel = 108;
constexpr std::int32_t kTagChannel = 0;
constexpr std::int32_t kTagRequestedChannel = 31;
constexpr std::uint32_t kNoCounter = 0xFFFFFFFFu;
constexpr std::uint32_t kSaturatedCounter = 0xFFFFFFFEu;

}  // namespace

tC8051CounterDeviceExpert::~tC8051CounterDeviceExpert() {
  tStatus2 local;
  delete _terminal;
  delete _timing;
  for (tC8051CounterChannelExpert* channel : _channels) delete channel;
  _channels.clear();
  delete _timebase;
  delete _manager;
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_flavor, local);
  nRilo220::tTerminalUtilitiesFactory::destroy(_utilities);
}

void tC8051CounterDeviceExpert::raiseWithDevice(tStatus2& status, std::int32_t code, std::uint32_t line) {
  const nHolvar100::nQVGarrow_1_0::tDeviceGUIDStatusDescriptionISRSafe description(_device);
  raiseStatus(status, code, kSource, line, &description);
}

void tC8051CounterDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                           tStatus2& status) {
  if (status.isFatal()) {
    _configuration.reset();
    return;
  }
  if (_children.allocationFailed()) raiseStatus(status, kOutOfMemory, kSource, __LINE__);
  if (status.isFatal()) return;
  _facade = &facade;
  _configuration = ItessaObjectEZPtr(configuration);
  if (!_configuration) return (void)raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
  if (storeConfigurationResult(_configuration->GetGUID(&_device), status)) return;
  _settingsManager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(static_cast<nTrell100::tObject*>(_facade));
  if (_settingsManager == nullptr) return (void)raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);

  tCaseInsensitiveBasicString hostName;
  _settingsManager->getHostName(hostName, status);
  const std::uint32_t taskNumber = _settingsManager->getTaskNumber(status);
  if (status.isFatal()) return;
  _utilities = nRilo220::tTerminalUtilitiesFactory::create(taskNumber, hostName, status);
  if (status.isFatal()) return;
  if (_utilities == nullptr) return raiseWithDevice(status, kInvalidArgument, __LINE__);

  _primitiveID = _facade->allocatePrimitiveID(status);
  const std::uint32_t product = getObjectPropertyU32(_configuration, kPropertyProductNumber, status.statusWord());
  if (status.isFatal()) return;
  _record = nHolvar100::findDeviceDescription(product, status);
  if (status.isFatal()) return;
  if (_record == nullptr || _record->digital == nullptr) return raiseWithDevice(status, kInvalidArgument, __LINE__);

  createAttributeManager(status);
  if (status.isFatal()) return;

  _manager->device().registerAttributes(_facade, status);
  if (status.isFatal()) return;
  // A product without a row has no counters here to configure.
  _initializers = findC8051CounterInitializers(*_record);
  if (_initializers == nullptr) return raiseWithDevice(status, kInvalidArgument, __LINE__);
  _initializers->device[0](*this, status);
  if (status.isFatal()) return;

  createTimingExpert(status);
  if (status.isFatal()) return;

  _terminal = new (std::nothrow) nCaddo200::tTerminal();
  if (_terminal == nullptr) raiseStatus(status, kOutOfMemory, kSource, __LINE__);
}

// The counters' attribute manager and the timebase sub-expert over it.
void tC8051CounterDeviceExpert::createAttributeManager(tStatus2& status) {
  _manager = new (std::nothrow) tC8051CounterAttributeManager(kCounterCount, _settingsManager, status);
  if (_manager == nullptr) return (void)raiseStatus(status, kOutOfMemory, kSource, __LINE__);
  if (status.isFatal()) return;
  _manager->setTaskFacade(_facade);
  if (_record->timebase == nullptr) return raiseWithDevice(status, kInvalidArgument, __LINE__);

  _timebase = new (std::nothrow) tC8051TimebaseSubExpert(_device, _utilities, _record->digital, _record->timebase,
                                                         _manager, _record->timebase->masterFrequency, kTickLimit);
  if (_timebase == nullptr) return (void)raiseStatus(status, kOutOfMemory, kSource, __LINE__);
}

// The timing expert over the counters, its attributes with the product's
// defaults, and the two route specifiers of the timing group.
void tC8051CounterDeviceExpert::createTimingExpert(tStatus2& status) {
  _timing = new (std::nothrow) tC8051CounterTimingExpert(_facade, &_channels, _timebase, _device, _manager,
                                                         _initializers, _utilities, _record, status);
  if (_timing == nullptr) return (void)raiseStatus(status, kOutOfMemory, kSource, __LINE__);
  _manager->timing().registerAttributes(_facade, status);
  if (status.isNotFatal()) _initializers->device[1](_timing->attributeProvider(), status);
  if (status.isNotFatal()) _initializers->device[3](_timing->attributeProvider(), status);
  if (status.isFatal()) return;

  auto& timing = _manager->timing();
  timing.firstRouteSpecifier.initialize(*_settingsManager, status);
  timing.firstRouteSpecifier.setSignalModifiers(0, status);
  timing.secondRouteSpecifier.initialize(*_settingsManager, status);
  timing.firstRouteSpecifier.setDefaultDevice(_device, status);
  timing.secondRouteSpecifier.setDefaultDevice(_device, status);
}

void tC8051CounterDeviceExpert::setParentExpert(nArbo200::iDeviceExpert* parent, tStatus2& status) {
  if (status.isNotFatal()) _parent = parent;
}

void tC8051CounterDeviceExpert::addChildExpert(nArbo200::iDeviceExpert* child, tStatus2& status) {
  if (status.isFatal()) return;
  if (!_children.push_back(child)) raiseStatus(status, kOutOfMemory, kSource, __LINE__);
}

std::uint32_t tC8051CounterDeviceExpert::parseTrailingCounterIndex(const tCaseInsensitiveBasicString& name,
                                                                   tStatus2& status) {
  if (status.isFatal()) return kNoCounter;
  const std::u16string_view text = name.view();
  std::uint64_t value = 0;
  std::uint64_t weight = 1;
  bool anyDigit = false;
  for (std::size_t i = text.size(); i > 0; --i) {
    const char16_t c = text[i - 1];
    if (c < u'0' || c > u'9') break;
    anyDigit = true;
    if (c != u'0' && weight > kSaturatedCounter) return kSaturatedCounter;
    value += static_cast<std::uint64_t>(c - u'0') * weight;
    if (value > kSaturatedCounter) return kSaturatedCounter;
    if (weight <= kSaturatedCounter) weight *= 10;
  }
  return anyDigit ? static_cast<std::uint32_t>(value) : kNoCounter;
}

nArbo200::iChannelExpert* tC8051CounterDeviceExpert::createChannel(
    const nArbo200::tString& channelName, const nArbo200::tPhysicalChannelConfigurationItr& where, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const nArbo200::tPhysicalChannelConfiguration& configuration = where.getPhysicalChannelConfigurationRef(status);
  if (status.isFatal()) return nullptr;
  tCaseInsensitiveBasicString physical(configuration.getPhysicalChannelNameVtrRef()[0]);
  if (physical.allocationFailed()) return raiseStatus(status, kOutOfMemory, kSource, __LINE__), nullptr;

  if (_byPhysical.find(physical) != nullptr) return raiseDuplicate(status, channelName, physical, __LINE__), nullptr;
  // A name in use either way would leave two experts under one key.
  if (_byName.find(physical) != nullptr || _byName.find(channelName) != nullptr) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addStringItem(kTagRequestedChannel, std::u16string(channelName.view()));
    raiseStatus(status, kPhysicalNameIsChannelName, kSource, __LINE__, &description);
    return nullptr;
  }
  nArbo200::iChannelExpert* parentChannel = nullptr;
  if (_parent != nullptr) {
    parentChannel = _parent->createChannel(channelName, where.getParentPhysicalChannelConfigurationItr(status), status);
    if (status.isFatal()) return nullptr;
  }
  const std::uint32_t counter = parseTrailingCounterIndex(physical, status);
  if (counter == kNoCounter) return nullptr;
  if (counter >= kCounterCount) return raiseWithDevice(status, kInvalidArgument, __LINE__), nullptr;
  // Another spelling of a counter in use ("ctr00") would share its group.
  if (_byCounter.find(counter) != nullptr) return raiseDuplicate(status, channelName, physical, __LINE__), nullptr;

  tC8051CounterChannelConstruction block;
  block.channelName = &channelName;
  block.counter = counter;
  block.physical = &configuration;
  block.record = _record;
  block.utilities = _utilities;
  block.facade = _facade;
  block.configuration = _configuration.get();
  block.parent = parentChannel;
  block.timebase = _timebase;
  block.manager = _manager;
  block.initializers = _initializers;
  auto* expert = new (std::nothrow) tC8051CounterChannelExpert(block, status);
  if (expert == nullptr) return raiseStatus(status, kOutOfMemory, kSource, __LINE__), nullptr;
  expert->bind(status);
  if (status.isFatal()) {
    delete expert;
    return nullptr;
  }
  if (!_channels.push_back(expert) || !_byPhysical.insert(physical, expert) || !_byName.insert(channelName, expert) ||
      !_byCounter.insert(counter, expert) || !_physicalOf.insert(channelName, physical)) {
    // A channel half in the maps could be neither found nor disabled.
    forget(expert, channelName, physical, counter);
    delete expert;
    raiseStatus(status, kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  if (parentChannel != nullptr) parentChannel->setChildChannelExpert(expert, status);
  return expert;
}

void tC8051CounterDeviceExpert::raiseDuplicate(tStatus2& status, const nArbo200::tString& channelName,
                                               const tCaseInsensitiveBasicString& physical, std::uint32_t line) {
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  description.addStringItem(kTagPhysicalChannel, std::u16string(physical.view()));
  description.addStringItem(kTagChannel, std::u16string(channelName.view()));
  description.addStringItem(kTagPhysicalChannel, std::u16string(physical.view()));
  raiseStatus(status, nHolvar100::kDuplicatePhysicalChannel, kSource, line, &description);
}

void tC8051CounterDeviceExpert::forget(tC8051CounterChannelExpert* expert, const nArbo200::tString& channelName,
                                       const tCaseInsensitiveBasicString& physical, std::uint32_t counter) {
  if (counter != kNoCounter) _byCounter.erase(counter);
  _byPhysical.erase(physical);
  _byName.erase(channelName);
  _physicalOf.erase(channelName);
  for (std::size_t i = 0; i < _channels.size(); ++i) {
    if (_channels[i] == expert) {
      _channels.erase(i);
      break;
    }
  }
}

void tC8051CounterDeviceExpert::disableChannel(const nArbo200::tString& channelName, tStatus2& status) {
  if (status.isFatal()) return;
  tC8051CounterChannelExpert** byName = _byName.find(channelName);
  tCaseInsensitiveBasicString* physicalName = _physicalOf.find(channelName);
  if (byName == nullptr || physicalName == nullptr || _byPhysical.find(*physicalName) == nullptr) {
    raiseStatus(status, kInvalidArgument, kSource, __LINE__);
    return;
  }
  tC8051CounterChannelExpert* expert = *byName;
  const tCaseInsensitiveBasicString physical(*physicalName);
  tStatus2 parse;
  forget(expert, channelName, physical, parseTrailingCounterIndex(physical, parse));
  delete expert;
  if (_parent != nullptr) _parent->disableChannel(channelName, status);
}

void tC8051CounterDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isFatal() || _manager == nullptr) return;
  _manager->device().exportAll(writer, status);
}

void tC8051CounterDeviceExpert::analyzeChannels(tStatus2& status) {
  if (status.isFatal() || _manager == nullptr) return;
  std::uint32_t measurements = 0;
  std::uint32_t outputs = 0;
  for (std::uint32_t counter = 0; counter < kCounterCount; ++counter) {
    const auto* group = _manager->channel(counter);
    if (group == nullptr || group->inUse == 0) continue;
    if (group->measurementType.isUserSet()) ++measurements;
    if (group->outputType.isUserSet()) ++outputs;
  }
  if (measurements < 2 && !(measurements >= 1 && outputs >= 1)) return;
  if (!_configuration) return (void)raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
  if (storeConfigurationResult(_configuration->GetGUID(&_device), status)) return;
  raiseWithDevice(status, kCounterCombination, __LINE__);
}

void tC8051CounterDeviceExpert::analyzeTiming(tStatus2&) {}

bool tC8051CounterDeviceExpert::firstChannelIsInput(tStatus2& status) {
  // Without channels nothing is an input; the caller decides.
  if (_channels.empty() || _channels[0]->channelGroup() == nullptr) return false;
  return _channels[0]->channelGroup()->channelType.getCoercedValue(status) == kCounterInput;
}

template <class F>
void tC8051CounterDeviceExpert::forEachApplication(tStatus2& status, F&& call) {
  for (tC8051CounterChannelExpert* channel : _channels) {
    if (status.isFatal()) return;
    tC8051BaseApplicationExpert* application = channel->applicationExpert();
    if (application == nullptr) {
      raiseStatus(status, kInvalidArgument, kSource, __LINE__);
    } else {
      call(*application);
    }
    channel->addChannelNameToStatus(status);
  }
}

void tC8051CounterDeviceExpert::compile(tStatus2& status) {
  if (status.isFatal()) return;
  if (_timing == nullptr || _manager == nullptr) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  forEachApplication(status, [&](tC8051BaseApplicationExpert& a) { a.prepareSettings(status); });
  _timing->verifyTiming(status);
  if (status.isFatal()) return;

  auto& source = _manager->timing().timebaseSource;
  source.refresh(status);
  if (status.isFatal()) return;
  const tCaseInsensitiveBasicString full = _utilities->getFullTerminalName(_device, source.coerced(), status);
  if (status.isFatal()) return;
  if (full.allocationFailed()) return (void)raiseStatus(status, kOutOfMemory, kSource, __LINE__);
  if (full.compare(source.coerced().view()) != 0) source.setCoercedValue(full, status);

  forEachApplication(status, [&](tC8051BaseApplicationExpert& a) { a.compile(status); });
  if (status.isFatal() || firstChannelIsInput(status) || status.isFatal()) return;

  const std::size_t count = _channels.size();
  if (count > 0xFFFFFFFFu) return (void)raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
  const nPavo100::tEnvironmentID environment(2, 0);
  if (_flavor == nullptr) _flavor = nCaddo200::tStreamFlavorFactory::createOutputStreamFlavor(status);
  if (status.isFatal()) return;
  _terminal->setRawDataWidth(static_cast<std::uint32_t>(8 * count), status);
  _terminal->setStreamFlavor(_flavor, status);
  _terminal->setEnvironment(environment, status);
  if (count != 1) return (void)raiseStatus(status, kInvalidArgument, kSource, __LINE__);
  _terminal->setPrimitiveID(_channels[0]->applicationExpert()->runtimePrimitiveID(), status);
}

nTrell100::tObject* tC8051CounterDeviceExpert::queryExpertInterface(const nTrell100::tClassID& wanted,
                                                                    tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (&wanted == &nArbo200::iControlProviderExpert::classID())
    return static_cast<nArbo200::iControlProviderExpert*>(this);
  if (&wanted == &nCaddo200::iTerminalProviderExpert::classID()) {
    if (firstChannelIsInput(status)) return _channels[0]->queryChannelExpertInterfaceChainToParent(wanted, status);
    return static_cast<nCaddo200::iTerminalProviderExpert*>(this);
  }
  if (&wanted == &nArbo200::iTimingExpert::classID()) {
    if (_timing == nullptr) return nullptr;
    nArbo200::iTimingExpert* timing = _timing;
    return timing;
  }
  return _parent != nullptr ? _parent->queryExpertInterface(wanted, status) : nullptr;
}

nArbo200::iAttribute* tC8051CounterDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID,
                                                                         const nArbo200::tString&, tStatus2&) {
  return nullptr;
}
nArbo200::iAttribute* tC8051CounterDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  return getAttributePtr(id, status);
}
nArbo200::iAttribute* tC8051CounterDeviceExpert::getAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                                 tStatus2&) {
  return nullptr;
}
nArbo200::iAttribute* tC8051CounterDeviceExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal() || _manager == nullptr) return nullptr;
  return _manager->device().find(id);
}

void tC8051CounterDeviceExpert::addCommitControlOperations(tAdder& adder, tStatus2& status) {
  forEachApplication(status, [&](tC8051BaseApplicationExpert& a) { a.addCommitOperation(adder, status); });
}
void tC8051CounterDeviceExpert::addStartControlOperations(tAdder& adder, tStatus2& status) {
  forEachApplication(status, [&](tC8051BaseApplicationExpert& a) { a.addArmOperation(adder, status); });
}
void tC8051CounterDeviceExpert::addStopControlOperations(tAdder& adder, tStatus2& status) {
  forEachApplication(status, [&](tC8051BaseApplicationExpert& a) { a.addDisarmOperation(adder, status); });
}
void tC8051CounterDeviceExpert::addUncommitControlOperations(tAdder& adder, tStatus2& status) {
  forEachApplication(status, [&](tC8051BaseApplicationExpert& a) { a.addUncommitOperation(adder, status); });
}

void tC8051CounterDeviceExpert::addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder,
                                             std::uint32_t& provided, tStatus2& status) {
  if (status.isFatal()) return;
  provided = 1;
  adder.addItem(_terminal, status);
}

}  // namespace nHoldex100
