// Expert-layer stand-in (test side): scripted strategies, observer,
// channel expert double, control phase collection and channel chains.
#include "arbo200Status.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"

namespace halmuControl {

using nArbo200::nDetail::raise;

std::uint32_t tScriptedCommittalStrategy::commit(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) {
  ++_calls;
  if (status.isFatal()) return 1;
  if (_action) _action(attribute, status);
  if (_code != 0) raise(status, _code, "halmu", "tScriptedCommittalStrategy", 0);
  return _result;
}

void tScriptedRetrievalStrategy::retrieve(nArbo200::iAttribute& attribute, nWenda100::tStatus2& status) {
  ++_calls;
  if (status.isFatal()) return;
  if (_action) _action(attribute, status);
  if (_code != 0) raise(status, _code, "halmu", "tScriptedRetrievalStrategy", 0);
}

void tRecordingObserver::onAttributeChanged(const nArbo200::iAttribute& old, nArbo200::iAttribute& attribute,
                                            nWenda100::tStatus2& status) {
  using tObservable = nArbo200::tAttributeObservable<std::int32_t>;
  const auto* oldTyped = nTrell100::cast<tObservable>(static_cast<const nTrell100::tObject*>(&old));
  const auto* newTyped =
      nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(static_cast<nTrell100::tObject*>(&attribute));
  _calls.push_back({old.getID(), attribute.getID(), old.valueState(), attribute.valueState(), oldTyped != nullptr,
                    oldTyped != nullptr ? oldTyped->getDesiredValue() : 0,
                    newTyped != nullptr ? newTyped->getDesiredValue() : 0});
  if (_code != 0) raise(status, _code, "halmu", "tRecordingObserver", 0);
}

std::vector<tCollectedControl> collectControlPhases(const std::vector<nArbo200::iControlProviderExpert*>& providers,
                                                    nWenda100::tStatus2& status) {
  std::vector<tCollectedControl> collected;
  for (tControlPhase phase :
       {tControlPhase::kCommit, tControlPhase::kStart, tControlPhase::kStop, tControlPhase::kUncommit}) {
    for (nArbo200::iControlProviderExpert* provider : providers) {
      tRecordingItemAdder<nPavo100::tControlOperation> adder;
      switch (phase) {
        case tControlPhase::kCommit:
          provider->addCommitControlOperations(adder, status);
          break;
        case tControlPhase::kStart:
          provider->addStartControlOperations(adder, status);
          break;
        case tControlPhase::kStop:
          provider->addStopControlOperations(adder, status);
          break;
        case tControlPhase::kUncommit:
          provider->addUncommitControlOperations(adder, status);
          break;
      }
      for (const auto& operation : adder.items()) collected.push_back({phase, operation});
    }
  }
  return collected;
}

void tFakeChannelExpert::setChildChannelExpert(nArbo200::iChannelExpert* child, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _child = child;
}

nArbo200::iAttribute* tFakeChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString&,
                                                                   nWenda100::tStatus2& status) {
  return queryChannelAttributePtr(id, status);
}

nArbo200::iAttribute* tFakeChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                   nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const auto found = _attributes.find(id);
  return found != _attributes.end() ? found->second : nullptr;
}

nTrell100::tObject* tFakeChannelExpert::ownInterface(const nTrell100::tClassID& wanted) const {
  for (nTrell100::tObject* object : _interfaces)
    if (object->___KeshDynamicCast(wanted) != nullptr) return object;
  return nullptr;
}

nTrell100::tObject* tFakeChannelExpert::queryChannelExpertInterfaceChainToParent(const nTrell100::tClassID& wanted,
                                                                                 nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nTrell100::tObject* own = ownInterface(wanted); own != nullptr) return own;
  return _parent != nullptr ? _parent->queryChannelExpertInterfaceChainToParent(wanted, status) : nullptr;
}

nTrell100::tObject* tFakeChannelExpert::queryChannelExpertInterfaceChainToChild(const nTrell100::tClassID& wanted,
                                                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nTrell100::tObject* own = ownInterface(wanted); own != nullptr) return own;
  return _child != nullptr ? _child->queryChannelExpertInterfaceChainToChild(wanted, status) : nullptr;
}

void tFakeChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) {
  for (const auto& [id, attribute] : _attributes) {
    if (status.isFatal()) return;
    attribute->exportUserDesiredValue(writer, status);
  }
}

tPhysicalChannelChain& tPhysicalChannelChain::add(const nArbo200::tPhysicalChannelConfiguration& configuration) {
  const nArbo200::tPhysicalChannelConfigurationLink* parent = _links.empty() ? nullptr : &_links.back();
  _links.push_back({configuration, parent});
  return *this;
}

nArbo200::tPhysicalChannelConfigurationItr tPhysicalChannelChain::top() const noexcept {
  return nArbo200::tPhysicalChannelConfigurationItr(_links.empty() ? nullptr : &_links.back());
}

nArbo200::tPhysicalChannelConfiguration tPhysicalChannelChain::make(const std::u16string& physicalChannelName,
                                                                    const std::u16string& endpointDeviceIdentifier,
                                                                    const nTrell100::tGUID& componentGUID) {
  nArbo200::tPhysicalChannelConfiguration configuration{nArbo200::tString(std::u16string_view(physicalChannelName))};
  if (!endpointDeviceIdentifier.empty())
    configuration.setEndpoint(nArbo200::tString(std::u16string_view(endpointDeviceIdentifier)));
  configuration.setComponentGUID(componentGUID);
  return configuration;
}

}  // namespace halmuControl

namespace halmuControl {

struct tAttributeChannelExpert::tHeld {
  std::unique_ptr<nArbo200::iAttribute> attribute;
  std::int32_t refreshCode = 0;
  std::uint32_t refreshes = 0;
  std::unique_ptr<tScriptedRetrievalStrategy> strategy;
};

tAttributeChannelExpert::tAttributeChannelExpert() = default;
tAttributeChannelExpert::~tAttributeChannelExpert() = default;

tAttributeChannelExpert::tHeld& tAttributeChannelExpert::hold(nArbo200::tAttributeID id,
                                                              std::unique_ptr<nArbo200::iAttribute> attribute) {
  remove(id);
  auto held = std::make_unique<tHeld>();
  tHeld* h = held.get();
  held->strategy =
      std::make_unique<tScriptedRetrievalStrategy>([h](nArbo200::iAttribute&, nWenda100::tStatus2& status) {
        ++h->refreshes;
        if (h->refreshCode != 0) raise(status, h->refreshCode, "halmu", "tAttributeChannelExpert", 0);
      });
  held->attribute = std::move(attribute);
  held->attribute->setRetrievalStrategy(held->strategy.get());
  _expert.addAttribute(*held->attribute);
  return *(_held[id] = std::move(held));
}

namespace {
template <class T>
std::unique_ptr<nArbo200::iAttribute> attributeWith(nArbo200::tAttributeID id, const T& value) {
  auto attribute = std::make_unique<nArbo200::tAttribute<T>>(id);
  nWenda100::tStatus2 status;
  attribute->setDefaultValue(value, status);
  return attribute;
}
}  // namespace

void tAttributeChannelExpert::setF64(nArbo200::tAttributeID id, double value) { hold(id, attributeWith(id, value)); }
void tAttributeChannelExpert::setWideString(nArbo200::tAttributeID id, const std::u16string& value) {
  hold(id, attributeWith(id, nArbo200::tString(std::u16string_view(value))));
}
void tAttributeChannelExpert::setI32(nArbo200::tAttributeID id, std::int32_t value) {
  hold(id, attributeWith(id, value));
}
void tAttributeChannelExpert::setU32(nArbo200::tAttributeID id, std::uint32_t value) {
  hold(id, attributeWith(id, value));
}
void tAttributeChannelExpert::setOtherKind(nArbo200::tAttributeID id) { hold(id, attributeWith(id, std::uint64_t{1})); }
void tAttributeChannelExpert::remove(nArbo200::tAttributeID id) {
  _expert.removeAttribute(id);
  _held.erase(id);
}
void tAttributeChannelExpert::failRefresh(nArbo200::tAttributeID id, std::int32_t code) {
  if (auto found = _held.find(id); found != _held.end()) found->second->refreshCode = code;
}
std::uint32_t tAttributeChannelExpert::refreshes(nArbo200::tAttributeID id) const {
  const auto found = _held.find(id);
  return found != _held.end() ? found->second->refreshes : 0;
}

}  // namespace halmuControl
