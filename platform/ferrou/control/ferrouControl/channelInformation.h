#pragma once
// A device's channel information as the hardware configuration keeps it: filled by running a physical-channel
// supplier class for the device, read by the stand-ins that resolve channel names to lines.

#include <string_view>

#include "nFerro100/physicalChannelInfo.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace ferrouControl {

// Creates the supplier class of that name, runs it for the device and keeps
// what it lists in place of the device's earlier information. A missing or
// wrong class fails with -50150.
void supplyChannelInformation(const nTrell100::tGUID& device, const char* supplierClass, nWenda100::tStatus2& status);
// The device's channel of that name (compared without case); false when none.
bool findChannelInformation(const nTrell100::tGUID& device, std::u16string_view name,
                            nFerro100::tPhysicalChannelInfo& info);
void clearChannelInformation();

}  // namespace ferrouControl
