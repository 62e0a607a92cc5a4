#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "nArbo200/channelExperts.h"
#include "nArbo200/iAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"

// Test doubles of experts and physical-channel configuration chains.
// Never included by the module.
namespace halmuControl {

// A channel expert that answers the attributes and interfaces it was given
// and follows its parent and child links in the chain queries.
class tFakeChannelExpert final : public nArbo200::iChannelExpert {
 public:
  void setChildChannelExpert(nArbo200::iChannelExpert* child, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterfaceChainToParent(const nTrell100::tClassID& wanted,
                                                               nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterfaceChainToChild(const nTrell100::tClassID& wanted,
                                                              nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  void addAttribute(nArbo200::iAttribute& attribute) { _attributes[attribute.getID()] = &attribute; }
  // The object answers casts for the interface.
  void addInterface(nTrell100::tObject& object) { _interfaces.push_back(&object); }
  void setParent(nArbo200::iChannelExpert* parent) noexcept { _parent = parent; }
  nArbo200::iChannelExpert* child() const noexcept { return _child; }

 private:
  nTrell100::tObject* ownInterface(const nTrell100::tClassID& wanted) const;
  std::map<nArbo200::tAttributeID, nArbo200::iAttribute*> _attributes;
  std::vector<nTrell100::tObject*> _interfaces;
  nArbo200::iChannelExpert* _parent = nullptr;
  nArbo200::iChannelExpert* _child = nullptr;
};

// A chain of physical-channel configurations; the first link added is the
// device's, each later one its child (towards the accessory).
class tPhysicalChannelChain {
 public:
  tPhysicalChannelChain& add(const nArbo200::tPhysicalChannelConfiguration& configuration);
  // An iterator at the last link added (the accessory's view).
  nArbo200::tPhysicalChannelConfigurationItr top() const noexcept;
  // A configuration of one name, an optional endpoint identifier and GUID.
  static nArbo200::tPhysicalChannelConfiguration make(const std::u16string& physicalChannelName,
                                                      const std::u16string& endpointDeviceIdentifier = u"",
                                                      const nTrell100::tGUID& componentGUID = {});

 private:
  std::deque<nArbo200::tPhysicalChannelConfigurationLink> _links;
};

}  // namespace halmuControl
