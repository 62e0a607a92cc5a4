#pragma once
// tBrindleDigitizerSubExpert: creates, keeps and orders the thermocouple
// device's channel experts, and refuses range or input changes after commit.
#include <cstdint>

#include "devices/thermocouple/brindleAIChannelExpert.h"
#include "devices/thermocouple/brindleSharedDevice.h"
#include "experts/ai/committedAttributeChangeHandler.h"
#include "experts/framework/configurationObject.h"
#include "nArbo200/iTaskFacade.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeVector.h"

namespace nHoldex100 {

class tBrindleDigitizerSubExpert final : public iCommittedAttributeChangeHandler {
 public:
  using tString = nArbo200::tString;

  // Reads the device GUID and the simulated property; keeps no reference
  // to the configuration.
  tBrindleDigitizerSubExpert(nArbo200::iTaskFacade& taskFacade, ItessaObjectEZPtr configuration,
                             const nHolvar100::tDeviceDescription* device, nTrell100::tObject* deviceAccessor,
                             tBrindleSharedDevice* sharedDevice, nWenda100::tStatus2& status);
  ~tBrindleDigitizerSubExpert() override;
  tBrindleDigitizerSubExpert(const tBrindleDigitizerSubExpert&) = delete;
  tBrindleDigitizerSubExpert& operator=(const tBrindleDigitizerSubExpert&) = delete;

  // Null, and nothing listed, on failure.
  tBrindleAIChannelExpert* createChannelExpert(const tString& channelName,
                                               const nArbo200::tPhysicalChannelConfiguration& configuration,
                                               nArbo200::iChannelExpert* parent, nWenda100::tStatus2& status);
  // Deletes the channel's expert; an unknown name is no error.
  void removeChannelExpert(const tString& channelName, nWenda100::tStatus2& status);
  // By physical-channel name, when the device's AI description asks for it.
  void orderChannels(nWenda100::tStatus2& status);

  void onCommittedRangeChange(const tString& channelName, const nHolvar100::tPhysicalInterval* range,
                              nWenda100::tStatus2& status) override;
  void onCommittedInputChange(const tString& channelName, std::uint32_t positiveInput, std::uint32_t negativeInput,
                              nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID id, const tString& channelName,
                                                 nWenda100::tStatus2& status);

  std::size_t channelCount() const noexcept { return _channels.size(); }
  tBrindleAIChannelExpert* channel(std::size_t i) const noexcept { return _channels[i]; }
  std::uint32_t simulated() const noexcept { return _simulated; }
  const nTrell100::tGUID& deviceIdentifier() const noexcept { return _deviceIdentifier; }

 private:
  tBrindleAIChannelExpert* find(const tString& channelName) const noexcept;

  const nHolvar100::tDeviceDescription* _device = nullptr;
  std::uint32_t _simulated = 0;
  nHolvar100::tSafeVector<tBrindleAIChannelExpert*> _channels;
  nArbo200::iTaskFacade* _taskFacade = nullptr;
  nTrell100::tObject* _deviceAccessor = nullptr;
  tBrindleSharedDevice* _sharedDevice = nullptr;
  nTrell100::tGUID _deviceIdentifier{};
};

}  // namespace nHoldex100
