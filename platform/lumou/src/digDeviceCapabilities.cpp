// Digital expert library stand-in: device capabilities.
#include "nLumo100/digDeviceCapabilities.h"

#include "ferrouControl/deviceConfiguration.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nLumo100::tDigDeviceCapabilities, "nLumo100::tDigDeviceCapabilities");

namespace nLumo100 {

void tDigDeviceCapabilities::initialize(nArbo200::iTaskFacade&, const nTrell100::tGUID& device,
                                        nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  ferrouControl::tSimulatedDevice simulated;
  if (!ferrouControl::findSimulatedDevice(device, simulated)) {
    status._allocateImplementationObject(-50401, "lumou", "tDigDeviceCapabilities", __LINE__, nullptr);
    return;
  }
  _guid = device;
  _name = simulated.name;
}

}  // namespace nLumo100
