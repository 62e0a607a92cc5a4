// Interface classes of the routing library.
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nRilo220::iPrimitiveSettingsManager, "nRilo220::iPrimitiveSettingsManager");
