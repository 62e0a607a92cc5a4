#pragma once
#include <cstdint>
#include <string_view>

#include "nQuill100/deviceAttributes.h"
#include "nTrell100/guid.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nFerro100 {
class tMHWConfiguration;
}

namespace nHolvar100 {

// Answers the host's device-capability queries for one device, almost all
// from its record in the device description table; a few digital answers ask
// the host's hardware configuration.
class tAttributeReflector : public virtual nQuill100::iDeviceAttributes {
 public:
  HOLVARU_BROKER_CLASS(tAttributeReflector, nQuill100::iDeviceAttributes);

  tAttributeReflector() noexcept = default;
  ~tAttributeReflector() override;
  tAttributeReflector(const tAttributeReflector&) = delete;
  tAttributeReflector& operator=(const tAttributeReflector&) = delete;

  // Keeps the record and the GUID and opens the hardware configuration of
  // the host. A second call releases the first configuration.
  void initialize(const char* hostName, nTrell100::tGUID device, const tDeviceDescription* record,
                  nWenda100::tStatus2& status);

  void getDeviceAttribute(const std::uint32_t& attributeID, std::u16string_view channelName, nDova100::iValue& out,
                          nWenda100::tStatus2& status) override;

 private:
  const tDeviceDescription* _record = nullptr;
  nFerro100::tMHWConfiguration* _configuration = nullptr;
  nTrell100::tGUID _device;
};

}  // namespace nHolvar100
