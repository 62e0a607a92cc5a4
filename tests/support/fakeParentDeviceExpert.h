#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#ifdef HOLVARU_FAKE_PARENT_WITH_CAPS
#include "experts/framework/capsProvider.h"
#endif
#include "halmuControl/experts.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"

// A device expert below an accessory expert: makes one fake channel per
// created name, logs createChannel and disableChannel with the status code
// each saw on entry and can refuse either. This part needs nothing of the
// module, so tests of the loaded module use it too.
class tFakeParentDeviceExpertBase : public virtual nArbo200::iDeviceExpert {
 public:
  TRELL_CLASS_ID() {
    static const nTrell100::tClassID id{"tFakeParentDeviceExpertBase"};
    return id;
  }
  TRELL_CAST_CHAIN(tFakeParentDeviceExpertBase, nArbo200::iDeviceExpert);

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
  std::vector<std::unique_ptr<halmuControl::tFakeChannelExpert>> channels;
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
    channels.push_back(std::make_unique<halmuControl::tFakeChannelExpert>());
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

#ifdef HOLVARU_FAKE_PARENT_WITH_CAPS
// The same, answering the module's caps interface with a record (unless
// told not to); for tests that link the module's objects.
class tFakeParentDeviceExpert final : public tFakeParentDeviceExpertBase, public virtual nHoldex100::iCapsProvider {
 public:
  TRELL_CLASS_ID() {
    static const nTrell100::tClassID id{"tFakeParentDeviceExpert"};
    return id;
  }
  TRELL_CAST_CHAIN(tFakeParentDeviceExpert, tFakeParentDeviceExpertBase, nHoldex100::iCapsProvider);

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override {
    if (status.isFatal() || !answersCaps || &wanted != &nHoldex100::iCapsProvider::classID()) return nullptr;
    return static_cast<nHoldex100::iCapsProvider*>(this);
  }
  const nHolvar100::tDeviceDescription* getCaps() override { return device; }

  const nHolvar100::tDeviceDescription* device = nullptr;
  bool answersCaps = true;
};
#endif
