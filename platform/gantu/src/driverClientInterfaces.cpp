#include "nPavo100/driverClientInterfaces.h"
#include "nPavo100/primitiveSupervisor.h"
#include "nPavo120/driverClient.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nPavo120::iDriverClient, "nPavo120::iDriverClient");
TRELL_DEFINE_INTERFACE(nPavo100::iDriverClientCompatibilityAdapter, "nPavo100::iDriverClientCompatibilityAdapter");
TRELL_DEFINE_INTERFACE(nPavo100::iDriverInitializer, "nPavo100::iDriverInitializer");
TRELL_DEFINE_INTERFACE(nPavo100::iPrimitiveSupervisor, "nPavo100::iPrimitiveSupervisor");
