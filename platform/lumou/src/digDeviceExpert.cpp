// Digital expert library stand-in: the device expert, also the concrete class "nLumo100::tDigDeviceExpert".
#include "nLumo100/digDeviceExpert.h"

#include <new>

#include "ferrouControl/channelInformation.h"
#include "nFerro100/configurationObject.h"
#include "nTrell100/class.h"

namespace nLumo100 {

namespace {

nTrell100::tObject* createDeviceExpert(std::int32_t& status) {
  if (status < 0) return nullptr;
  auto* expert = new (std::nothrow) tDigDeviceExpert();
  if (expert == nullptr) {
    status = -50352;
    return nullptr;
  }
  return expert->___VlkGetTObject();
}

void destroyDeviceExpert(nTrell100::tObject* object, std::int32_t&) { delete object; }

void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  status._allocateImplementationObject(code, "lumou", "tDigDeviceExpert", line, nullptr);
}

// The device's name and "/" before a line name are optional.
std::u16string localName(const nArbo200::tString& name, const std::u16string& device) {
  std::u16string text(name.view());
  const std::u16string prefix = device + u'/';
  if (text.size() > prefix.size() &&
      nArbo200::tString(std::u16string_view(text).substr(0, prefix.size())) == std::u16string_view(prefix)) {
    text.erase(0, prefix.size());
  }
  if (!text.empty() && text[0] == u'/')
    return localName(nArbo200::tString(std::u16string_view(text).substr(1)), device);
  return text;
}

}  // namespace

const nTrell100::tClassID& tDigDeviceExpert::classID() noexcept {
  static const nTrell100::tClassID id{"nLumo100::tDigDeviceExpert"};
  return id;
}

static const nTrell100::tClassImplementation gDigDeviceExpertClass{
    "nLumo100::tDigDeviceExpert", tDigDeviceExpert::classID(), &createDeviceExpert, &destroyDeviceExpert};

tDigDeviceExpert::~tDigDeviceExpert() {
  for (tDigChannelExpert* channel : _channels) {
    nWenda100::tStatus2 removal;
    channel->removeNodesFromLineTree(removal);
    delete channel;
  }
  delete _builder;
  delete _tristateHelper;
  delete _channelGroup;
  delete _lineTree;
  delete _capabilities;
}

nTrell100::tObject* tDigDeviceExpert::queryExpertInterface(const nTrell100::tClassID& wanted,
                                                           nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  return ___KeshDynamicCast(wanted) != nullptr ? ___VlkGetTObject() : nullptr;
}

nArbo200::iAttribute* tDigDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&,
                                                                nWenda100::tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tDigDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID, nWenda100::tStatus2&) {
  return nullptr;
}

void tDigDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                  nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _facade = &facade;
  if (configuration == nullptr || configuration->GetGUID(&_device) < 0) {
    raise(status, -50004, __LINE__);
    return;
  }
  _capabilities = _createDeviceCapabilities(status);
  if (_capabilities != nullptr) _capabilities->initialize(configuration, status);
  _lineTree = _createLineTree(status);
  _channelGroup = _createChannelGroup(status);
  _tristateHelper = _createTristateHelper(status);
  _builder = _createImmedSettingsBuilder(status);
  if (_builder != nullptr) {
    _builder->initialize(facade, _capabilities, _lineTree, _channelGroup, _primitiveName(), status);
  }
}

void tDigDeviceExpert::setParentExpert(nArbo200::iDeviceExpert*, nWenda100::tStatus2&) {}
void tDigDeviceExpert::addChildExpert(nArbo200::iDeviceExpert*, nWenda100::tStatus2&) {}

bool tDigDeviceExpert::addLines(tDigChannelExpert& channel, const nArbo200::tString& name,
                                nWenda100::tStatus2& status) {
  const std::u16string device = _capabilities != nullptr ? _capabilities->getName() : std::u16string();
  nFerro100::tPhysicalChannelInfo info;
  if (!ferrouControl::findChannelInformation(_device, localName(name, device), info)) return false;
  if (info.isLine == 0) {
    for (const auto& line : info.getExpansionList()) {
      if (!addLines(channel, nArbo200::tString(std::u16string_view(line.data(), line.size())), status)) return false;
    }
    return true;
  }
  tLineNode* node = _lineTree->addLine(info.position[0], info.position[1],
                                       std::u16string(info.getName().data(), info.getName().size()), status);
  if (node != nullptr) channel.addLine(node, status);
  return true;
}

nArbo200::iChannelExpert* tDigDeviceExpert::createChannel(const nArbo200::tString& channelName,
                                                          const nArbo200::tPhysicalChannelConfigurationItr& where,
                                                          nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_lineTree == nullptr || _channelGroup == nullptr) {
    raise(status, -50004, __LINE__);
    return nullptr;
  }
  const nArbo200::tPhysicalChannelConfiguration& configuration = where.getPhysicalChannelConfigurationRef(status);
  tDigChannelExpert* channel = _createChannelExpert(status);
  if (channel == nullptr) return nullptr;
  channel->setChannelType(_channelGroup->getChannelType());
  _channels.push_back(channel);
  _channelGroup->channels().push_back(channel);
  for (const nArbo200::tString& name : configuration.getPhysicalChannelNameVtrRef()) {
    if (status.isNotFatal() && !addLines(*channel, name, status)) raise(status, -200170, __LINE__);
  }
  channel->initialize(*_facade, _capabilities, nullptr, _lineTree, channelName, configuration, this, _tristateHelper,
                      status);
  return status.isFatal() ? nullptr : channel;
}

void tDigDeviceExpert::disableChannel(const nArbo200::tString&, nWenda100::tStatus2&) {}
void tDigDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter&, nWenda100::tStatus2&) {}
void tDigDeviceExpert::analyzeChannels(nWenda100::tStatus2&) {}
void tDigDeviceExpert::analyzeTiming(nWenda100::tStatus2&) {}

void tDigDeviceExpert::compile(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  for (tDigChannelExpert* channel : _channels) channel->compile(status);
  if (_builder != nullptr) _builder->compile(status);
}

void tDigDeviceExpert::addCommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) {
  if (status.isFatal() || _builder == nullptr) return;
  for (std::uint32_t id : _builder->getPrimitiveIDs()) adder.addItem({id, 1}, status);
}

void tDigDeviceExpert::addStartControlOperations(tAdder&, nWenda100::tStatus2&) {}
void tDigDeviceExpert::addStopControlOperations(tAdder&, nWenda100::tStatus2&) {}

void tDigDeviceExpert::addUncommitControlOperations(tAdder& adder, nWenda100::tStatus2& status) {
  if (status.isFatal() || _builder == nullptr) return;
  for (std::uint32_t id : _builder->getPrimitiveIDs()) adder.addItem({id, 4}, status);
}

void tDigDeviceExpert::setChannelType(std::uint32_t type) noexcept {
  if (_channelGroup != nullptr) _channelGroup->setChannelType(type);
}

void tDigDeviceExpert::setCoercedAndMarkVerified(nWenda100::tStatus2& status) {
  for (tDigChannelExpert* channel : _channels) channel->setCoercedAndMarkVerified(status);
}

tDigDeviceCapabilities* tDigDeviceExpert::_createDeviceCapabilities(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* capabilities = new (std::nothrow) tDigDeviceCapabilities();
  if (capabilities == nullptr) raise(status, -50352, __LINE__);
  return capabilities;
}

void tDigDeviceExpert::_destroyDeviceCapabilities(tDigDeviceCapabilities* capabilities) { delete capabilities; }

tImmedDigSettingsBuilder* tDigDeviceExpert::_createImmedSettingsBuilder(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* builder = new (std::nothrow) tImmedDigSettingsBuilder();
  if (builder == nullptr) raise(status, -50352, __LINE__);
  return builder;
}

void tDigDeviceExpert::_destroyImmedSettingsBuilder(tImmedDigSettingsBuilder* builder) { delete builder; }
void* tDigDeviceExpert::_createStreamBuilder(nWenda100::tStatus2&) { return nullptr; }

tDigChannelExpert* tDigDeviceExpert::_createChannelExpert(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* channel = new (std::nothrow) tDigChannelExpert();
  if (channel == nullptr) raise(status, -50352, __LINE__);
  return channel;
}

void* tDigDeviceExpert::_createControlProviderExpert(nWenda100::tStatus2&) { return nullptr; }

tLineTree* tDigDeviceExpert::_createLineTree(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* tree = new (std::nothrow) tLineTree();
  if (tree == nullptr) raise(status, -50352, __LINE__);
  return tree;
}

void tDigDeviceExpert::_destroyLineTree(tLineTree* tree) { delete tree; }

tChannelGroup* tDigDeviceExpert::_createChannelGroup(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* group = new (std::nothrow) tChannelGroup();
  if (group == nullptr) raise(status, -50352, __LINE__);
  return group;
}

void tDigDeviceExpert::_destroyChannelGroup(tChannelGroup* group) { delete group; }
const char* tDigDeviceExpert::_primitiveName() { return "DigitalPort"; }

iTristateHelper* tDigDeviceExpert::_createTristateHelper(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* helper = new (std::nothrow) tTristateHelper();
  if (helper == nullptr) raise(status, -50352, __LINE__);
  return helper;
}

}  // namespace nLumo100
