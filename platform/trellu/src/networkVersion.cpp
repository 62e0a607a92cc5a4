/*
 * Holds the one macro definition that ties iNetworkVersion to its qualified name.
 */
#include "nSabloRPCServer100/networkVersion.h"

#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nSabloRPCServer100::iNetworkVersion, "nSabloRPCServer100::iNetworkVersion");
