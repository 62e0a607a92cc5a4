#include "nTosk110/calibrationStorage.h"

#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nTosk110::iCalibrationStorage, "nTosk110::iCalibrationStorage");
