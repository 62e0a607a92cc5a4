#pragma once
// Two configured devices, "Dev1" and "Dev2", and terminal utilities over
// them, for the route and path tests.
#include <memory>

#include "ferrouControl/deviceConfiguration.h"
#include "nRilo220/terminalUtilities.h"

namespace holvaruTest {

// Two configured devices, "Dev1" and "Dev2", and terminal utilities over them.
struct tSimulatedTerminals {
  tSimulatedTerminals() {
    ferrouControl::clearSimulatedDevices();
    dev1.data1 = 0x1001;
    dev2.data1 = 0x2002;
    ferrouControl::tSimulatedDevice device;
    device.guid = dev1;
    device.name = u"Dev1";
    ferrouControl::addSimulatedDevice(device);
    device.guid = dev2;
    device.name = u"Dev2";
    ferrouControl::addSimulatedDevice(device);
    nWenda100::tStatus2 status;
    utilities.reset(nRilo220::tTerminalUtilitiesFactory::create(1, nRilo220::tString(u"localhost"), status));
  }
  ~tSimulatedTerminals() { ferrouControl::clearSimulatedDevices(); }

  struct tDestroy {
    void operator()(nRilo220::iTerminalUtilities* u) const noexcept { nRilo220::tTerminalUtilitiesFactory::destroy(u); }
  };
  nTrell100::tGUID dev1;
  nTrell100::tGUID dev2;
  std::unique_ptr<nRilo220::iTerminalUtilities, tDestroy> utilities;
};

}  // namespace holvaruTest
