#pragma once
// Test doubles of experts and of physical-channel configuration chains, for the expert-layer tests.
// Never included by the module.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nArbo200/channelExperts.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/iAttribute.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"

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
  void removeAttribute(nArbo200::tAttributeID id) { _attributes.erase(id); }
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

// A channel expert owning its attributes (f64, wide string, i32, u32), each
// with a retrieval strategy that counts refreshes; an attribute can be left
// out or answered as another kind (a u64 of the same ID).
class tAttributeChannelExpert {
 public:
  tAttributeChannelExpert();
  ~tAttributeChannelExpert();
  tAttributeChannelExpert(const tAttributeChannelExpert&) = delete;
  tAttributeChannelExpert& operator=(const tAttributeChannelExpert&) = delete;

  void setF64(nArbo200::tAttributeID id, double value);
  void setWideString(nArbo200::tAttributeID id, const std::u16string& value);
  void setI32(nArbo200::tAttributeID id, std::int32_t value);
  void setU32(nArbo200::tAttributeID id, std::uint32_t value);
  void setOtherKind(nArbo200::tAttributeID id);
  void remove(nArbo200::tAttributeID id);
  // The attribute's refreshes raise code from now on (0: succeed again).
  void failRefresh(nArbo200::tAttributeID id, std::int32_t code);
  std::uint32_t refreshes(nArbo200::tAttributeID id) const;

  nArbo200::iChannelExpert& expert() noexcept { return _expert; }

 private:
  struct tHeld;
  tHeld& hold(nArbo200::tAttributeID id, std::unique_ptr<nArbo200::iAttribute> attribute);
  std::map<nArbo200::tAttributeID, std::unique_ptr<tHeld>> _held;
  tFakeChannelExpert _expert;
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

// A device expert below an accessory expert: makes one fake channel per
// created name, logs createChannel and disableChannel with the status code
// each saw on entry and can refuse either.
class tFakeParentDeviceExpert : public virtual nArbo200::iDeviceExpert {
 public:
  TRELL_CLASS_ID() {
    static const nTrell100::tClassID id{"halmuControl::tFakeParentDeviceExpert"};
    return id;
  }
  TRELL_CAST_CHAIN(tFakeParentDeviceExpert, nArbo200::iDeviceExpert);

  struct tCall {
    std::string operation;  // "create" or "disable"
    std::u16string channel;
    std::int32_t statusOnEntry;
  };

  std::int32_t refuseCreate = 0;   // non-zero: createChannel raises it
  std::int32_t refuseDisable = 0;  // non-zero: disableChannel raises it
  bool createsNothing = false;     // createChannel answers null under a good status
  std::vector<tCall> calls;
  // Attributes each new channel answers.
  std::vector<nArbo200::iAttribute*> channelAttributes;
  std::vector<std::unique_ptr<tFakeChannelExpert>> channels;
  std::vector<std::u16string> removed;

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID&, nWenda100::tStatus2&) override {
    return nullptr;
  }
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString&,
                                                nWenda100::tStatus2& status) override {
    deviceQueries.push_back(id + 1000000u);
    return status.isFatal() ? nullptr : deviceAttribute;
  }
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override {
    deviceQueries.push_back(id);
    return status.isFatal() ? nullptr : deviceAttribute;
  }
  void initialize(nArbo200::iTaskFacade&, nFerro100::ItessaObject*, nWenda100::tStatus2&) override {}
  void setParentExpert(nArbo200::iDeviceExpert*, nWenda100::tStatus2&) override {}
  void addChildExpert(nArbo200::iDeviceExpert*, nWenda100::tStatus2&) override {}
  nArbo200::iChannelExpert* createChannel(const nArbo200::tString& name,
                                          const nArbo200::tPhysicalChannelConfigurationItr&,
                                          nWenda100::tStatus2& status) override {
    calls.push_back({"create", std::u16string(name.view()), status.getCode()});
    if (status.isFatal()) return nullptr;
    if (refuseCreate != 0) return status.setCode(refuseCreate), nullptr;
    if (createsNothing) return nullptr;
    channels.push_back(std::make_unique<tFakeChannelExpert>());
    for (auto* attribute : channelAttributes) channels.back()->addAttribute(*attribute);
    return channels.back().get();
  }
  void disableChannel(const nArbo200::tString& name, nWenda100::tStatus2& status) override {
    calls.push_back({"disable", std::u16string(name.view()), status.getCode()});
    if (status.isFatal()) return;
    if (refuseDisable != 0) return status.setCode(refuseDisable);
    removed.push_back(std::u16string(name.view()));
  }
  void exportDeviceAttributes(nTrell100::iObjectWriter&, nWenda100::tStatus2&) override {}
  void analyzeChannels(nWenda100::tStatus2&) override {}
  void analyzeTiming(nWenda100::tStatus2&) override {}
  void compile(nWenda100::tStatus2&) override {}
  nArbo200::iAttribute* deviceAttribute = nullptr;
  std::vector<std::uint32_t> deviceQueries;  // slot 1 calls carry 1000000 + ID
};

}  // namespace halmuControl
