#pragma once
// tDeviceConfiguration, the device-level queries of an open hardware configuration: a view made on the
// stack from the configuration pointer, passed the device's GUID (or identifier) with each query.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nFerro100 {

class tMHWConfiguration;

// Device-level queries of an open hardware configuration. A view: it keeps
// the configuration pointer and nothing else, so it is made where needed.
// Every operation does nothing while status holds an error.
class tDeviceConfiguration {
 public:
  // A null configuration fails every query with -50004.
  explicit tDeviceConfiguration(const tMHWConfiguration* configuration) noexcept : _configuration(configuration) {}

  // The device's configured name, e.g. "Dev1".
  std::u16string getDeviceName(const nTrell100::tGUID& device, nWenda100::tStatus2& status) const;
  // The GUID of the device configured under a name ("Dev1").
  nTrell100::tGUID getDeviceGuidByDeviceIdentifier(std::u16string_view name, nWenda100::tStatus2& status) const;
  // The device's product number.
  std::uint32_t getProductNumber(const nTrell100::tGUID& device, nWenda100::tStatus2& status) const;
  // The identifier the configuration gives the device in its own queries.
  std::uint32_t getDeviceIdentifier(const nTrell100::tGUID& device, nWenda100::tStatus2& status) const;
  // The device's identifier as the tasks name it ("Dev1"), into identifier;
  // left untouched on a failure.
  void getDeviceIdentifier(const nTrell100::tGUID& device, std::u16string& identifier,
                           nWenda100::tStatus2& status) const;
  // Expands a port name (or range) of the device into physical channel names.
  void expandPortPhysicalChannel(const nTrell100::tGUID& device, std::u16string_view name,
                                 std::vector<std::u16string>& expanded, nWenda100::tStatus2& status) const;
  // 0 when the device has no such port.
  std::uint32_t getNumLinesInPort(const nTrell100::tGUID& device, std::u16string_view port,
                                  nWenda100::tStatus2& status) const;
  // Fully qualified names ("Dev1/port0") of the device's physical channels of one usage type.
  void getFilteredDevicePhysicalChannelsFromUsageType(std::uint32_t deviceIdentifier, std::uint32_t usageType,
                                                      std::vector<std::u16string>& channels,
                                                      nWenda100::tStatus2& status) const;
  // The accessories connected to the device, in the order the user added
  // them, and entry for entry the connection each is attached through.
  void getConnectedAccessoriesForDevice(const nTrell100::tGUID& device, std::vector<nTrell100::tGUID>& accessories,
                                        std::vector<nTrell100::tGUID>& connections, nWenda100::tStatus2& status) const;

 private:
  const tMHWConfiguration* _configuration;
};

}  // namespace nFerro100
