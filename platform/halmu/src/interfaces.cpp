#include "nCaddo200/inputProvider.h"
#include "nQuill100/deviceAttributes.h"
#include "nQuill100/deviceClient.h"
#include "nQuill100/tedsCommunicator.h"
#include "nTosk100/calibration.h"
#include "nTosk110/calibrationManager.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nCaddo200::iInputProviderExpert, "nCaddo200::iInputProviderExpert");
TRELL_DEFINE_INTERFACE(nQuill100::iDeviceAttributes, "nQuill100::iDeviceAttributes");
TRELL_DEFINE_INTERFACE(nQuill100::iDeviceClientFactory, "nQuill100::iDeviceClientFactory");
TRELL_DEFINE_INTERFACE(nQuill100::iDeviceClient, "nQuill100::iDeviceClient");
TRELL_DEFINE_INTERFACE(nQuill100::iDeviceFirmwareVersionProvider, "nQuill100::iDeviceFirmwareVersionProvider");
TRELL_DEFINE_INTERFACE(nQuill100::iTEDSCommunicator, "nQuill100::iTEDSCommunicator");
TRELL_DEFINE_INTERFACE(nTosk100::iCalibrationTemperature, "nTosk100::iCalibrationTemperature");
TRELL_DEFINE_INTERFACE(nTosk100::iCalibrationManager, "nTosk100::iCalibrationManager");
TRELL_DEFINE_INTERFACE(nTosk100::iCalibrationManagerBroker, "nTosk100::iCalibrationManagerBroker");
TRELL_DEFINE_INTERFACE(nTosk110::iCalibrationManager, "nTosk110::iCalibrationManager");
