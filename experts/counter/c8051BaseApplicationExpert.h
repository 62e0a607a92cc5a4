#pragma once
// tC8051BaseApplicationExpert: the base of a counter channel's application expert: the counter settings
// record and its registration with the task, the control operations of the phases, the output-terminal and
// pause-trigger checks; the modes' experts derive from it.
#include <cstdint>

#include "experts/counter/c8051CounterAttributeManager.h"
#include "experts/counter/c8051CounterRouteManager.h"
#include "experts/counter/c8051TimebaseSubExpert.h"
#include "experts/framework/configurationObject.h"
#include "initializers/c8051CounterInitializers.h"
#include "nArbo200/channelExperts.h"
#include "nArbo200/iAttribute.h"
#include "nArbo200/iAttributeProvider.h"
#include "nArbo200/iItemAdder.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nPavo100/controlOperation.h"
#include "nRilo220/terminalUtilities.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {

// What the channel expert hands the application expert it creates.
struct tC8051ApplicationConstruction {
  const tCaseInsensitiveBasicString* channelName = nullptr;
  std::uint32_t counter = 0;
  const nArbo200::tPhysicalChannelConfiguration* physical = nullptr;
  const nHolvar100::tDeviceDescription* record = nullptr;
  nRilo220::iTerminalUtilities* utilities = nullptr;
  nArbo200::iTaskFacade* facade = nullptr;
  nFerro100::ItessaObject* configuration = nullptr;
  nArbo200::iChannelExpert* parent = nullptr;
  nArbo200::iChannelExpert* child = nullptr;
  tC8051TimebaseSubExpert* timebase = nullptr;
  tC8051CounterAttributeManager* manager = nullptr;
  const tC8051CounterInitializerEntry* initializers = nullptr;
  // Outputs only: 1 ticks, 2 time, 3 frequency.
  std::uint32_t generationMode = 0;
};

class tC8051BaseApplicationExpert : public virtual nArbo200::iAttributeProvider {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  using tAdder = nArbo200::iItemAdder<nPavo100::tControlOperation>;

  tC8051BaseApplicationExpert(const tC8051ApplicationConstruction& block, nWenda100::tStatus2& status) noexcept;
  tC8051BaseApplicationExpert(const tC8051BaseApplicationExpert&) = delete;
  tC8051BaseApplicationExpert& operator=(const tC8051BaseApplicationExpert&) = delete;
  // Removes the counter record when it was added, then releases the ID.
  ~tC8051BaseApplicationExpert() override;

  // The child's scaler, the counter's runtime primitive ID, then bind.
  void initializeApplication(nWenda100::tStatus2& status);

  virtual void prepareSettings(nWenda100::tStatus2&) {}
  virtual void compile(nWenda100::tStatus2& status);
  virtual nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID&, nWenda100::tStatus2&) { return nullptr; }
  virtual void addCommitOperation(tAdder& adder, nWenda100::tStatus2& status);
  virtual void addArmOperation(tAdder&, nWenda100::tStatus2&) {}
  virtual void addDisarmOperation(tAdder&, nWenda100::tStatus2&) {}
  virtual void addUncommitOperation(tAdder& adder, nWenda100::tStatus2& status);
  virtual void verifyOutputTerminal(nWenda100::tStatus2& status);
  virtual void verifyPauseTrigger(nWenda100::tStatus2& status);
  virtual void bind(nWenda100::tStatus2& status) = 0;
  virtual void verify(nWenda100::tStatus2& status) = 0;
  virtual nArbo200::iAttribute* findAttribute(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
  // Every level's user values, the most derived level first.
  virtual void forEachAttribute(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) = 0;

  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, const nArbo200::tString& name,
                                        nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;

  std::uint32_t runtimePrimitiveID() const noexcept { return _primitiveID; }
  const nHolvar100::tC8051CounterSettings& counterSettings() const noexcept { return _settings; }
  bool counterRecordAdded() const noexcept { return _recordAdded != 0; }

 protected:
  // 0 when the terminal names "PFI0", 1 for "_PFI1" (on the component);
  // any other is kInvalidArgument under source; 255 on a failure.
  std::uint8_t terminalLine(const nArbo200::tString& terminal, const char* source, nWenda100::tStatus2& status) const;

  std::uint32_t _counter;
  const nArbo200::tPhysicalChannelConfiguration* _physical;
  tCaseInsensitiveBasicString _channelName;
  nArbo200::iTaskFacade* _facade;
  nArbo200::iChannelExpert* _child;
  nArbo200::iChannelExpertScaler* _childScaler = nullptr;
  tC8051TimebaseSubExpert* _timebase;
  tC8051CounterAttributeManager* _manager;
  const tC8051CounterInitializerEntry* _initializers;
  nC8051CounterAttributeManager::tCtrChannelAttributes* _group;
  const nTrell100::tGUID* _componentGUID;
  nRilo220::iTerminalUtilities* _utilities;
  tC8051CounterRouteManager _routes;
  nHolvar100::tC8051CounterSettings _settings;
  std::uint32_t _primitiveID = nArbo200::kInvalidPrimitiveID;
  std::uint32_t _recordAdded = 0;
  const nHolvar100::tDeviceDescription* _record;
};

}  // namespace nHoldex100
