#pragma once
// tStatus2DescriptionDeviceGUID, a status description that names the device a failure happened on, so the
// device's GUID survives being copied into a status.

#include "nTrell100/guid.h"
#include "nWenda100/description.h"
#include "nWenda100/status.h"

namespace nPavo110 {

// Report tag of the device a description names.
inline constexpr std::int32_t kTagDevice = 1;

// Status description that names the device a failure happened on: the GUID
// is kept and added as a report item (tag kTagDevice, text
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"), so it survives being copied
// into a status.
class tStatus2DescriptionDeviceGUID : public nWenda100::tStatus2Description {
 public:
  tStatus2DescriptionDeviceGUID(const nTrell100::tGUID& deviceGUID, nWenda100::tStatus2& status);
  const nTrell100::tGUID& getDeviceGUID() const noexcept { return _deviceGUID; }

 private:
  nTrell100::tGUID _deviceGUID;
};

}  // namespace nPavo110
