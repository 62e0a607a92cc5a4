// Expert-layer stand-in: the counter task runner control.
#include "halmuControl/counterTask.h"

#include "ferrouControl/configurationObjects.h"
#include "halmuControl/experts.h"
#include "halmuControl/scaling.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nTrell100/class.h"

namespace halmuControl {

namespace {

constexpr std::uint32_t kProductNumberProperty = 0x58C00010u;

void refuse(nWenda100::tStatus2& status, std::uint32_t line) {
  if (status.isNotFatal())
    status._allocateImplementationObject(kCounterTaskRefused, "halmu", "tCounterTask", line, nullptr);
}

template <class T, class A>
void hostSet(A* attribute, const T& value, nWenda100::tStatus2& status, std::uint32_t line) {
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
  if (typed == nullptr) return refuse(status, line);
  typed->setDesiredValue(value, status);
}

template <class T>
T readBack(nArbo200::iAttribute* attribute, nWenda100::tStatus2& status, std::uint32_t line) {
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
  if (typed == nullptr) {
    refuse(status, line);
    return T{};
  }
  return typed->getCoercedValue(status);
}

}  // namespace

tCounterTask::tCounterTask(const char* expertClass, std::uint32_t productNumber, const nTrell100::tGUID& device,
                           nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _class = nTrell100::tClass::forName(expertClass);
  std::int32_t created = 0;
  _object = _class != nullptr ? _class->newInstance(created) : nullptr;
  _expert = nTrell100::cast<nArbo200::iDeviceExpert>(_object);
  if (_expert == nullptr) {
    if (_object != nullptr) _class->deleteInstance(_object, created);
    _object = nullptr;
    if (created < 0) {
      status._allocateImplementationObject(created, "halmu", "tCounterTask", __LINE__, nullptr);
    } else {
      refuse(status, __LINE__);
    }
    return;
  }
  nFerro100::ItessaObject* configuration =
      ferrouControl::addConfigurationObject({device, {{kProductNumberProperty, productNumber}}, {}});
  _expert->initialize(_facade, configuration, status);
  _deviceGUID = device;
}

tCounterTask::~tCounterTask() { destroy(); }

void tCounterTask::destroy() {
  if (_object == nullptr) return;
  std::int32_t word = 0;
  _class->deleteInstance(_object, word);
  _object = nullptr;
  _expert = nullptr;
  _channels.clear();
}

nArbo200::iChannelExpert* tCounterTask::createChannel(const std::u16string& channelName,
                                                      const std::u16string& physicalChannel,
                                                      nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_expert == nullptr) {
    refuse(status, __LINE__);
    return nullptr;
  }
  tPhysicalChannelChain chain;
  chain.add(tPhysicalChannelChain::make(physicalChannel, u"", _deviceGUID));
  nArbo200::iChannelExpert* created = _expert->createChannel(nArbo200::tString(channelName), chain.top(), status);
  if (created != nullptr) _channels.emplace_back(channelName, created);
  return created;
}

nArbo200::iChannelExpert* tCounterTask::channel(const std::u16string& channelName) const {
  for (const auto& [name, expert] : _channels)
    if (nArbo200::tString(name) == nArbo200::tString(channelName)) return expert;
  return nullptr;
}

nArbo200::iTimingExpert* tCounterTask::timingExpert(nWenda100::tStatus2& status) const {
  if (status.isFatal() || _expert == nullptr) return nullptr;
  return nTrell100::cast<nArbo200::iTimingExpert>(
      _expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status));
}

nArbo200::iAttribute* tCounterTask::channelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id,
                                                     nWenda100::tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  nArbo200::iChannelExpert* expert = channel(channelName);
  nArbo200::iAttribute* attribute = expert != nullptr ? expert->queryChannelAttributePtr(id, status) : nullptr;
  if (attribute == nullptr) refuse(status, __LINE__);
  return attribute;
}

nArbo200::iAttribute* tCounterTask::timingAttribute(nArbo200::tAttributeID id, nWenda100::tStatus2& status) const {
  nArbo200::iTimingExpert* timing = timingExpert(status);
  nArbo200::iAttribute* attribute = timing != nullptr ? timing->getAttributePtr(id, status) : nullptr;
  if (attribute == nullptr) refuse(status, __LINE__);
  return attribute;
}

void tCounterTask::setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id, std::int32_t value,
                                       nWenda100::tStatus2& status) {
  hostSet(channelAttribute(channelName, id, status), value, status, __LINE__);
}
void tCounterTask::setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id,
                                       std::uint32_t value, nWenda100::tStatus2& status) {
  hostSet(channelAttribute(channelName, id, status), value, status, __LINE__);
}
void tCounterTask::setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id, double value,
                                       nWenda100::tStatus2& status) {
  hostSet(channelAttribute(channelName, id, status), value, status, __LINE__);
}
void tCounterTask::setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id,
                                       const std::u16string& value, nWenda100::tStatus2& status) {
  hostSet(channelAttribute(channelName, id, status), nArbo200::tString(value), status, __LINE__);
}
void tCounterTask::setTimingAttribute(nArbo200::tAttributeID id, std::int32_t value, nWenda100::tStatus2& status) {
  hostSet(timingAttribute(id, status), value, status, __LINE__);
}
void tCounterTask::setTimingAttribute(nArbo200::tAttributeID id, double value, nWenda100::tStatus2& status) {
  hostSet(timingAttribute(id, status), value, status, __LINE__);
}

void tCounterTask::analyze(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_expert == nullptr) return refuse(status, __LINE__);
  _expert->analyzeChannels(status);
  _expert->analyzeTiming(status);
}

void tCounterTask::compile(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_expert == nullptr) return refuse(status, __LINE__);
  _expert->compile(status);
}

std::vector<tCollectedControl> tCounterTask::controlPhases(nWenda100::tStatus2& status) {
  auto* provider = nTrell100::cast<nArbo200::iControlProviderExpert>(_object);
  if (status.isNotFatal() && provider == nullptr) refuse(status, __LINE__);
  return collectControlPhases({provider}, status);
}

const tStoredRecord* tCounterTask::findByEnvironment(const nPavo100::tEnvironmentID& environment) const noexcept {
  for (const tStoredRecord& stored : _facade.storedRecords())
    if (stored.environment == environment) return &stored;
  return nullptr;
}

nPavo100::iPrimitiveSupervisor* tCounterTask::commitResolver(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const tStoredRecord* resolver = resolverRecord();
  const tStoredRecord* counter = counterRecord();
  if (resolver == nullptr || counter == nullptr || resolver->className != kResolverSupervisorClass) {
    refuse(status, __LINE__);
    return nullptr;
  }
  _runtime = std::make_unique<gantuControl::tFirmwareRuntime>(_firmware, counter->primitiveID);
  nPavo100::iPrimitiveSupervisor* supervisor =
      _facade.hostSupervisor(resolver->primitiveID, kResolverEnvironment, *_runtime, status);
  if (supervisor != nullptr) supervisor->commit(status);
  return status.isFatal() ? nullptr : supervisor;
}

std::vector<nCaddo200::tTerminal*> tCounterTask::terminals(nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  auto* provider = _expert != nullptr
                       ? nTrell100::cast<nCaddo200::iTerminalProviderExpert>(
                             _expert->queryExpertInterface(nCaddo200::iTerminalProviderExpert::classID(), status))
                       : nullptr;
  if (provider == nullptr) {
    refuse(status, __LINE__);
    return {};
  }
  tRecordingItemAdder<nCaddo200::tTerminal*> adder;
  std::uint32_t provided = 0;
  provider->addTerminals(adder, provided, status);
  return adder.items();
}

double tCounterTask::readChannelF64(const std::u16string& channelName, nArbo200::tAttributeID id,
                                    nWenda100::tStatus2& status) {
  return readBack<double>(channelAttribute(channelName, id, status), status, __LINE__);
}
std::uint32_t tCounterTask::readChannelU32(const std::u16string& channelName, nArbo200::tAttributeID id,
                                           nWenda100::tStatus2& status) {
  return readBack<std::uint32_t>(channelAttribute(channelName, id, status), status, __LINE__);
}
std::int32_t tCounterTask::readChannelI32(const std::u16string& channelName, nArbo200::tAttributeID id,
                                          nWenda100::tStatus2& status) {
  return readBack<std::int32_t>(channelAttribute(channelName, id, status), status, __LINE__);
}

std::vector<double> tCounterTask::scaleCounts(const std::u16string& channelName,
                                              const std::vector<std::uint32_t>& counts, nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  nArbo200::iChannelExpert* expert = channel(channelName);
  auto* provider =
      expert != nullptr
          ? nTrell100::cast<nCaddo200::iInputProviderExpert>(
                expert->queryChannelExpertInterfaceChainToParent(nCaddo200::iInputProviderExpert::classID(), status))
          : nullptr;
  std::uint32_t changed = 0;
  const nCaddo200::iInputExpression* expression =
      provider != nullptr ? provider->getScaledInputExpression(changed, status) : nullptr;
  if (status.isFatal()) return {};
  if (expression == nullptr) {
    refuse(status, __LINE__);
    return {};
  }
  // The module's own stages hide their data specification; every one gets the counts.
  tScalingContext context;
  context.setRawBlockOfAny(counts);
  return runScaler(*expression, context, counts.size(), status);
}

}  // namespace halmuControl
