#pragma once
// iCapsProvider: the device record a device expert hands the accessory
// experts above it, asked for through queryExpertInterface.
#include "nTrell100/object.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

// What a device expert tells the accessory experts above it: the record of
// its device. Asked for through queryExpertInterface; not a broker class.
class iCapsProvider : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iCapsProvider, nTrell100::tObject);
  // Slot 0; null until the expert knows its device.
  virtual const nHolvar100::tDeviceDescription* getCaps() = 0;
};

}  // namespace nHoldex100
