#pragma once
// Test control of the digital expert library: a static digital task driven as the host drives it (device
// expert made by class name, channels, attribute sets, compile, commit, uncommit, destruction), and the
// per-line mode word the library keeps on each channel.

#include <cstdint>
#include <string>
#include <vector>

#include "nArbo200/channelExperts.h"
#include "nArbo200/iTaskFacade.h"
#include "nFerro100/configurationObject.h"
#include "nLumo100/digDeviceExpert.h"
#include "nPavo100/controlOperation.h"

namespace lumouControl {

class tDigitalTask {
 public:
  // Creates the device expert by class name and initialises it over the
  // configuration object; a name no class has fails with -50150.
  tDigitalTask(const char* expertClass, nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
               std::uint32_t channelType, nWenda100::tStatus2& status);
  tDigitalTask(const tDigitalTask&) = delete;
  tDigitalTask& operator=(const tDigitalTask&) = delete;
  // Destroys the expert, which takes its records out of the store.
  ~tDigitalTask();

  // A channel over physical channel names ("port0/line1", "Dev1/port1").
  nArbo200::iChannelExpert* createChannel(const std::u16string& channelName,
                                          const std::vector<std::u16string>& physicalChannels,
                                          nWenda100::tStatus2& status);
  // The host's set of a u32 or i32 attribute by ID and channel name.
  void setAttribute(nArbo200::tAttributeID id, const std::u16string& channelName, std::int32_t value,
                    nWenda100::tStatus2& status);
  void compile(nWenda100::tStatus2& status);
  void setCoercedAndMarkVerified(nWenda100::tStatus2& status);
  // The controls of the phase, as the host collects them.
  std::vector<nPavo100::tControlOperation> commit(nWenda100::tStatus2& status);
  std::vector<nPavo100::tControlOperation> uncommit(nWenda100::tStatus2& status);

  nLumo100::tDigDeviceExpert* expert() const noexcept { return _expert; }
  // The class the broker made.
  std::string expertClassName() const;

 private:
  nLumo100::tDigDeviceExpert* _expert = nullptr;
  const nTrell100::tClass* _class = nullptr;
  std::vector<std::pair<std::u16string, nArbo200::iChannelExpert*>> _channels;
};

// The per-line mode word of a channel of the library (false for another expert).
bool setPerLineModeWord(nArbo200::iChannelExpert* channel, std::uint32_t word);

}  // namespace lumouControl
