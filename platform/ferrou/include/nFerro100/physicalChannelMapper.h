#pragma once
// The physical-channel mapper interface the hardware configuration asks
// which device experts serve a channel.
#include "nTrell100/guid.h"
#include "nTrell100/interfaces.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/safeString.h"
#include "runtime/core/safeVector.h"

// What the hardware configuration asks a device's mapper: which device
// experts serve a physical channel. The containers live in platform memory
// and never throw; their sticky flags carry an allocation failure.
namespace nFerro100 {

class tMHWConfiguration;

struct tPhysicalChannelMapping {
  nTrell100::tGUID objectID;  // the device, accessory or connection whose expert serves the channel
  nHolvar100::tSafeVector<nZundes100::tCaseInsensitiveBasicString> physicalChannelNames;
  nHolvar100::tSafeString expertClass;

  bool allocationFailed() const noexcept {
    if (physicalChannelNames.allocationFailed() || expertClass.allocationFailed()) return true;
    for (const auto& name : physicalChannelNames)
      if (name.allocationFailed()) return true;
    return false;
  }
};

using tPhysicalChannelMappingList = nHolvar100::tSafeVector<tPhysicalChannelMapping>;

class iParentPhysicalChannelMapper : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iParentPhysicalChannelMapper, nTrell100::tObject);
  // Slot 0.
  virtual void mapPhysicalChannels(tMHWConfiguration* configuration, const tPhysicalChannelMapping& channel,
                                   tPhysicalChannelMappingList& result, nWenda100::tStatus2& status) = 0;
};

}  // namespace nFerro100
