// Digital expert library stand-in: the task runner control.
#include "lumouControl/taskRunner.h"

#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nTrell100/class.h"

namespace lumouControl {

namespace {

class tCollector final : public nArbo200::iItemAdder<nPavo100::tControlOperation> {
 public:
  void addItem(const nPavo100::tControlOperation& item, nWenda100::tStatus2& status) override {
    if (status.isNotFatal()) items.push_back(item);
  }
  std::vector<nPavo100::tControlOperation> items;
};

}  // namespace

tDigitalTask::tDigitalTask(const char* expertClass, nArbo200::iTaskFacade& facade,
                           nFerro100::ItessaObject* configuration, std::uint32_t channelType,
                           nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _class = nTrell100::tClass::forName(expertClass);
  std::int32_t created = 0;
  nTrell100::tObject* object = _class != nullptr ? _class->newInstance(created) : nullptr;
  _expert = nTrell100::cast<nLumo100::tDigDeviceExpert>(object);
  if (_expert == nullptr) {
    if (object != nullptr) _class->deleteInstance(object, created);
    status._allocateImplementationObject(created < 0 ? created : -50150, "lumou", "tDigitalTask", __LINE__, nullptr);
    return;
  }
  _expert->initialize(facade, configuration, status);
  _expert->setChannelType(channelType);
}

tDigitalTask::~tDigitalTask() {
  if (_expert == nullptr) return;
  std::int32_t status = 0;
  _class->deleteInstance(_expert->___VlkGetTObject(), status);
}

nArbo200::iChannelExpert* tDigitalTask::createChannel(const std::u16string& channelName,
                                                      const std::vector<std::u16string>& physicalChannels,
                                                      nWenda100::tStatus2& status) {
  if (status.isFatal() || _expert == nullptr) return nullptr;
  nArbo200::tVector<nArbo200::tString> names;
  for (const auto& name : physicalChannels) names.push_back(nArbo200::tString(name));
  nArbo200::tPhysicalChannelConfiguration configuration;
  configuration.setPhysicalChannelNames(names);
  const nArbo200::tPhysicalChannelConfigurationLink link{configuration, nullptr};
  nArbo200::iChannelExpert* channel =
      _expert->createChannel(nArbo200::tString(channelName), nArbo200::tPhysicalChannelConfigurationItr(&link), status);
  if (channel != nullptr) _channels.emplace_back(channelName, channel);
  return channel;
}

void tDigitalTask::setAttribute(nArbo200::tAttributeID id, const std::u16string& channelName, std::int32_t value,
                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  for (const auto& [name, channel] : _channels) {
    nWenda100::tStatus2 query;
    nArbo200::iAttribute* attribute = channel->queryChannelAttributePtr(id, nArbo200::tString(channelName), query);
    if (attribute == nullptr) {
      auto* accessor = dynamic_cast<nArbo200::iChannelExpertMultiAttributeAccessor*>(channel);
      nArbo200::tVector<nArbo200::iAttribute*> attributes;
      nWenda100::tStatus2 multi;
      if (accessor != nullptr)
        accessor->queryChannelAttributePtr(id, nArbo200::tString(channelName), attributes, multi);
      for (nArbo200::iAttribute* each : attributes) {
        if (auto* i32 = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(each)) i32->setDesiredValue(value, status);
      }
      if (!attributes.empty()) return;
      continue;
    }
    if (auto* u32 = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(attribute)) {
      u32->setDesiredValue(static_cast<std::uint32_t>(value), status);
    } else if (auto* i32 = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(attribute)) {
      i32->setDesiredValue(value, status);
    }
    return;
  }
  status._allocateImplementationObject(-50150, "lumou", "tDigitalTask", __LINE__, nullptr);
}

void tDigitalTask::compile(nWenda100::tStatus2& status) {
  if (_expert != nullptr) _expert->compile(status);
}

void tDigitalTask::setCoercedAndMarkVerified(nWenda100::tStatus2& status) {
  if (_expert != nullptr) _expert->setCoercedAndMarkVerified(status);
}

std::vector<nPavo100::tControlOperation> tDigitalTask::commit(nWenda100::tStatus2& status) {
  tCollector collector;
  if (_expert != nullptr) _expert->addCommitControlOperations(collector, status);
  return collector.items;
}

std::vector<nPavo100::tControlOperation> tDigitalTask::uncommit(nWenda100::tStatus2& status) {
  tCollector collector;
  if (_expert != nullptr) _expert->addUncommitControlOperations(collector, status);
  return collector.items;
}

std::string tDigitalTask::expertClassName() const { return _class != nullptr ? _class->getName() : ""; }

bool setPerLineModeWord(nArbo200::iChannelExpert* channel, std::uint32_t word) {
  auto* digital = dynamic_cast<nLumo100::tDigChannelExpert*>(channel);
  if (digital == nullptr) return false;
  digital->setPerLineModeWord(word);
  return true;
}

}  // namespace lumouControl
