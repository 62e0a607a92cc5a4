// Digital expert library stand-in: device capabilities.
#include "nLumo100/digDeviceCapabilities.h"

#include "ferrouControl/deviceConfiguration.h"
#include "nFerro100/configurationObject.h"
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

void tDigDeviceCapabilities::initialize(nFerro100::ItessaObject* configuration, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  nTrell100::tGUID device;
  if (configuration == nullptr || configuration->GetGUID(&device) < 0) {
    status._allocateImplementationObject(-50004, "lumou", "tDigDeviceCapabilities", __LINE__, nullptr);
    return;
  }
  ferrouControl::tSimulatedDevice simulated;
  if (!ferrouControl::findSimulatedDevice(device, simulated)) {
    status._allocateImplementationObject(-50401, "lumou", "tDigDeviceCapabilities", __LINE__, nullptr);
    return;
  }
  _guid = device;
  _name = simulated.name;
}

}  // namespace nLumo100
