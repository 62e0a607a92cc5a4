#pragma once
// iDeviceAttributes, the host's device-capability queries (attribute ID and, per channel, a physical
// channel name) that the attribute reflector answers.

#include <cstdint>
#include <string_view>

#include "nDova100/value.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

namespace nQuill100 {

// Device-capability queries: one attribute ID, and a physical channel name
// for the per-channel attributes.
class iDeviceAttributes : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iDeviceAttributes, nTrell100::tObject);
  virtual void getDeviceAttribute(const std::uint32_t& attributeID, std::u16string_view channelName,
                                  nDova100::iValue& out, nWenda100::tStatus2& status) = 0;
};

}  // namespace nQuill100
