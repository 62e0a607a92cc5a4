#pragma once
// tC8051CounterChannelExpert: one counter channel of a C8051 counter task; holds the channel's four
// attributes and the application expert of its mode, chosen by the type the user set.
#include <cstdint>

#include "experts/counter/c8051BaseApplicationExpert.h"
#include "experts/counter/c8051CounterAttributeManager.h"
#include "experts/counter/c8051ProviderAdaptors.h"
#include "experts/counter/c8051TimebaseSubExpert.h"
#include "experts/framework/channelExpert.h"
#include "experts/framework/configurationObject.h"
#include "initializers/c8051CounterInitializers.h"
#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nRilo220/terminalUtilities.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

struct tC8051CounterChannelConstruction {
  const tCaseInsensitiveBasicString* channelName = nullptr;
  std::uint32_t counter = 0;
  const nArbo200::tPhysicalChannelConfiguration* physical = nullptr;
  const nHolvar100::tDeviceDescription* record = nullptr;
  nRilo220::iTerminalUtilities* utilities = nullptr;
  nArbo200::iTaskFacade* facade = nullptr;
  nFerro100::ItessaObject* configuration = nullptr;
  nArbo200::iChannelExpert* parent = nullptr;
  tC8051TimebaseSubExpert* timebase = nullptr;
  tC8051CounterAttributeManager* manager = nullptr;
  const tC8051CounterInitializerEntry* initializers = nullptr;
};

class tC8051CounterChannelExpert final : public tChannelExpert, public virtual nArbo200::iAttributeProvider {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  tC8051CounterChannelExpert(const tC8051CounterChannelConstruction& block, nWenda100::tStatus2& status) noexcept;
  ~tC8051CounterChannelExpert() override;

  // Takes the counter's channel group, registers it and runs the channel
  // initializer.
  void bind(nWenda100::tStatus2& status);

  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                                 nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportChannelAttributes(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;
  nTrell100::tObject* queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                  nWenda100::tStatus2& status) override;

  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                        nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

  std::uint32_t counterIndex() const noexcept { return _counter; }
  tC8051BaseApplicationExpert* applicationExpert() const noexcept { return _application; }
  nC8051CounterAttributeManager::tCtrChannelAttributes* channelGroup() const noexcept { return _group; }

 private:
  // The expert of the type the user set, or null; writes the kind code.
  tC8051BaseApplicationExpert* createApplicationExpert(nWenda100::tStatus2& status);

  std::uint32_t _counter;
  nArbo200::tPhysicalChannelConfiguration _physical;
  const nHolvar100::tDeviceDescription* _record;
  nTrell100::tGUID _componentGUID;
  ItessaObjectEZPtr _configuration;
  tC8051TimebaseSubExpert* _timebase;
  tC8051CounterAttributeManager* _manager;
  const tC8051CounterInitializerEntry* _initializers;
  tC8051BaseApplicationExpert* _application = nullptr;
  tC8051TerminalInputProviderAdaptor _inputAdaptor;
  tC8051OutputProviderAdaptor _outputAdaptor;
  nC8051CounterAttributeManager::tCtrChannelAttributes* _group = nullptr;
  nRilo220::iTerminalUtilities* _utilities;
};

}  // namespace nHoldex100
