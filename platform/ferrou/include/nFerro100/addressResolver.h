#pragma once
// tAddressResolver, the network address of a device of an open hardware configuration, found within a
// timeout; getIPAddress uses it for network carriers.

#include <cstdint>

#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nFerro100 {

class tMHWConfiguration;

// Finds the network address of a device of an open hardware configuration.
class tAddressResolver {
 public:
  // A null configuration gives -50004.
  tAddressResolver(const tMHWConfiguration* configuration, const nTrell100::tGUID& device,
                   nWenda100::tStatus2& status) noexcept;
  ~tAddressResolver();
  tAddressResolver(const tAddressResolver&) = delete;
  tAddressResolver& operator=(const tAddressResolver&) = delete;

  // The device's IPv4 address, most significant byte first in the value
  // (10.0.0.1 is 0x0A000001); 0 on failure. Waits at most timeoutMs.
  std::uint32_t resolve(std::uint32_t timeoutMs, nWenda100::tStatus2& status) noexcept;

 private:
  const tMHWConfiguration* _configuration;
  nTrell100::tGUID _device;
};

}  // namespace nFerro100
