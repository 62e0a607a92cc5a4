#pragma once
// Test control of the expert layer: a counter task driven as the host drives one, from the device expert
// made by class name to the committed records, the resolver hosted against a scripted firmware, and read-backs.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gantuControl/c8051Firmware.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/channelExperts.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/timingExperts.h"
#include "nCaddo200/terminal.h"
#include "nTrell100/guid.h"

namespace halmuControl {

// Environments of the records a counter task commits.
inline const nPavo100::tEnvironmentID kCounterEnvironment{2, 0, ""};
inline const nPavo100::tEnvironmentID kResolverEnvironment{1, 0, ""};
inline constexpr const char* kResolverSupervisorClass = "nHolvar100::tC8051TimebaseResolverSupervisor";

// The runner's own refusals (ours): no such class, channel, attribute or record.
inline constexpr std::int32_t kCounterTaskRefused = -50150;

class tCounterTask {
 public:
  // Makes the device expert by class name and initializes it on a new
  // configuration object of the product on device (which the fixture frees
  // with the other configuration objects).
  tCounterTask(const char* expertClass, std::uint32_t productNumber, const nTrell100::tGUID& device,
               nWenda100::tStatus2& status);
  tCounterTask(const tCounterTask&) = delete;
  tCounterTask& operator=(const tCounterTask&) = delete;
  ~tCounterTask();

  // A channel over one physical channel of the device ("ctr0", "_ctr1").
  nArbo200::iChannelExpert* createChannel(const std::u16string& channelName, const std::u16string& physicalChannel,
                                          nWenda100::tStatus2& status);
  // The host's sets: the channel's attribute through queryChannelAttributePtr,
  // the timing expert's through getAttributePtr; an attribute the expert does
  // not answer, or of another kind, is refused.
  void setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id, std::int32_t value,
                           nWenda100::tStatus2& status);
  void setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id, std::uint32_t value,
                           nWenda100::tStatus2& status);
  void setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id, double value,
                           nWenda100::tStatus2& status);
  void setChannelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id, const std::u16string& value,
                           nWenda100::tStatus2& status);
  void setTimingAttribute(nArbo200::tAttributeID id, std::int32_t value, nWenda100::tStatus2& status);
  void setTimingAttribute(nArbo200::tAttributeID id, double value, nWenda100::tStatus2& status);

  // analyzeChannels, then analyzeTiming.
  void analyze(nWenda100::tStatus2& status);
  void compile(nWenda100::tStatus2& status);
  // Commit, start, stop and uncommit controls, as the host collects them.
  std::vector<tCollectedControl> controlPhases(nWenda100::tStatus2& status);

  // What the host's runtime does with the committed resolver record: a new
  // supervisor made from its last snapshot, attached to the firmware as the
  // counter primitive's control target, then committed. Hosting again
  // replaces the supervisor; the firmware and its log stay.
  nPavo100::iPrimitiveSupervisor* commitResolver(nWenda100::tStatus2& status);

  // The host's task-state notification (3, 8, 9) to the observers the
  // experts registered with the facade.
  void deliverTaskState(std::int32_t state, nWenda100::tStatus2& status) { _facade.deliverTaskState(state, status); }

  // The task's stream terminals, as the host collects them from the device
  // expert's iTerminalProviderExpert (the first input channel's, or the
  // output terminal).
  std::vector<nCaddo200::tTerminal*> terminals(nWenda100::tStatus2& status);

  // Read-backs through the attributes (refreshed first, so retrieval
  // strategies query the hosted supervisor).
  double readChannelF64(const std::u16string& channelName, nArbo200::tAttributeID id, nWenda100::tStatus2& status);
  std::uint32_t readChannelU32(const std::u16string& channelName, nArbo200::tAttributeID id,
                               nWenda100::tStatus2& status);
  std::int32_t readChannelI32(const std::u16string& channelName, nArbo200::tAttributeID id,
                              nWenda100::tStatus2& status);
  // The channel's input expression as the stream layer builds its scaler,
  // run over u32 counts given to its data specification.
  std::vector<double> scaleCounts(const std::u16string& channelName, const std::vector<std::uint32_t>& counts,
                                  nWenda100::tStatus2& status);

  // Destroys the expert, which takes its records out of the store; the
  // destructor does it when a test did not.
  void destroy();

  nArbo200::iDeviceExpert* expert() const noexcept { return _expert; }
  nTrell100::tObject* object() const noexcept { return _object; }
  nArbo200::iTimingExpert* timingExpert(nWenda100::tStatus2& status) const;
  nArbo200::iChannelExpert* channel(const std::u16string& channelName) const;
  tFakeTaskFacade& facade() noexcept { return _facade; }
  gantuControl::tC8051Firmware& firmware() noexcept { return _firmware; }
  // The stored records of the task's environments, null when none is stored.
  const tStoredRecord* counterRecord() const noexcept { return findByEnvironment(kCounterEnvironment); }
  const tStoredRecord* resolverRecord() const noexcept { return findByEnvironment(kResolverEnvironment); }

 private:
  const tStoredRecord* findByEnvironment(const nPavo100::tEnvironmentID& environment) const noexcept;
  nArbo200::iAttribute* channelAttribute(const std::u16string& channelName, nArbo200::tAttributeID id,
                                         nWenda100::tStatus2& status) const;
  nArbo200::iAttribute* timingAttribute(nArbo200::tAttributeID id, nWenda100::tStatus2& status) const;

  tFakeTaskFacade _facade;
  gantuControl::tC8051Firmware _firmware;
  std::unique_ptr<gantuControl::tFirmwareRuntime> _runtime;
  const nTrell100::tClass* _class = nullptr;
  nTrell100::tObject* _object = nullptr;
  nArbo200::iDeviceExpert* _expert = nullptr;
  nTrell100::tGUID _deviceGUID;
  std::vector<std::pair<std::u16string, nArbo200::iChannelExpert*>> _channels;
};

}  // namespace halmuControl
