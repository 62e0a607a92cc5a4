#pragma once
// tC8051CounterTimingExpert: answers for the counter attribute manager's timing group, hides the trigger
// attributes the counters' application cannot use, and checks the sample timing type at compile.

#include <cstdint>

#include "experts/counter/c8051CounterAttributeManager.h"
#include "experts/counter/c8051CounterRouteManager.h"
#include "initializers/c8051CounterInitializers.h"
#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/timingExperts.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

class tC8051TimebaseSubExpert;

namespace nC8051CounterTiming {
// The two faces answer the same slot differently: the host's lookup is
// gated, the initializers' is not.
class tGatedFace : public virtual nArbo200::iTimingExpert {
 public:
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&, nWenda100::tStatus2&) final {
    return nullptr;
  }
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) final {
    return gatedLookup(id, status);
  }

 protected:
  virtual nArbo200::iAttribute* gatedLookup(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
};
class tProviderFace : public nArbo200::iAttributeProvider {
 public:
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&, nWenda100::tStatus2&) final {
    return nullptr;
  }
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) final {
    return plainLookup(id, status);
  }

 protected:
  virtual nArbo200::iAttribute* plainLookup(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
};
}  // namespace nC8051CounterTiming

class tC8051CounterTimingExpert final : public nC8051CounterTiming::tGatedFace,
                                        public nC8051CounterTiming::tProviderFace {
 public:
  HOLVARU_BROKER_CLASS(tC8051CounterTimingExpert, nArbo200::iTimingExpert);

  // Only what the broker makes: nothing kept.
  tC8051CounterTimingExpert() noexcept = default;
  tC8051CounterTimingExpert(nArbo200::iTaskFacade* facade, const void* channelList, tC8051TimebaseSubExpert* timebase,
                            const nTrell100::tGUID& device, tC8051CounterAttributeManager* manager,
                            const tC8051CounterInitializerEntry* initializers, nRilo220::iTerminalUtilities* utilities,
                            const nHolvar100::tDeviceDescription* record, nWenda100::tStatus2& status) noexcept;

  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID&, nWenda100::tStatus2&) override {
    return nullptr;
  }
  nTrell100::tObject* queryReserved(nWenda100::tStatus2&) override { return nullptr; }
  void notifyReserved(nWenda100::tStatus2&) override {}
  void exportTimingAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  // The initializers' view: every attribute of the timing group.
  nArbo200::iAttributeProvider& attributeProvider() noexcept { return *this; }
  void verifyTiming(nWenda100::tStatus2& status);
  tC8051CounterRouteManager& routeManager() noexcept { return _routes; }
  // What the device expert handed over, for the experts that share it.
  nArbo200::iTaskFacade* taskFacade() const noexcept { return _facade; }
  nRilo220::iTerminalUtilities* terminalUtilities() const noexcept { return _utilities; }
  const void* channelList() const noexcept { return _channelList; }
  tC8051TimebaseSubExpert* timebaseSubExpert() const noexcept { return _timebase; }
  const tC8051CounterInitializerEntry* initializers() const noexcept { return _initializers; }
  const nHolvar100::tDeviceDescription* deviceRecord() const noexcept { return _record; }

 protected:
  nArbo200::iAttribute* gatedLookup(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* plainLookup(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

 private:
  // The kind of the first counter in use, 3 with none; and whether any is.
  std::uint32_t applicationKind(bool& anyInUse) const noexcept;

  nTrell100::tGUID _device;
  nArbo200::iTaskFacade* _facade = nullptr;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
  tC8051CounterRouteManager _routes;
  const void* _channelList = nullptr;
  tC8051TimebaseSubExpert* _timebase = nullptr;
  tC8051CounterAttributeManager* _manager = nullptr;
  const tC8051CounterInitializerEntry* _initializers = nullptr;
  const nHolvar100::tDeviceDescription* _record = nullptr;
};

}  // namespace nHoldex100
