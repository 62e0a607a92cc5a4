#pragma once
#include <cstdint>

#include "nArbo200/tAttributeID.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nArbo200 {

// Where a channel sits: its physical-channel names (never empty), whether
// it ends on an endpoint device, and the component GUID. A value type; a
// copy that cannot get memory carries the flag of its lists.
class tPhysicalChannelConfiguration {
 public:
  // One empty name.
  tPhysicalChannelConfiguration() noexcept;
  explicit tPhysicalChannelConfiguration(const tString& physicalChannelName) noexcept;

  const tVector<tString>& getPhysicalChannelNameVtrRef() const noexcept { return _names; }
  bool isEndpoint() const noexcept { return _isEndpoint; }
  const tString& getEndpointDeviceIdentifierRef() const noexcept { return _endpointDeviceIdentifier; }
  const nTrell100::tGUID& getComponentGUIDRef() const noexcept { return _componentGUID; }

  // Replaces the names; an empty list keeps one empty name.
  void setPhysicalChannelNames(const tVector<tString>& names) noexcept;
  void setEndpoint(const tString& endpointDeviceIdentifier) noexcept;
  void clearEndpoint() noexcept;
  void setComponentGUID(const nTrell100::tGUID& guid) noexcept { _componentGUID = guid; }

  bool allocationFailed() const noexcept;

 private:
  tVector<tString> _names;
  bool _isEndpoint = false;
  tString _endpointDeviceIdentifier;
  nTrell100::tGUID _componentGUID;
};

// One link of a configuration chain, from an accessory's view down to the
// device's. The caller keeps the links alive while iterators point at them.
struct tPhysicalChannelConfigurationLink {
  tPhysicalChannelConfiguration configuration;
  const tPhysicalChannelConfigurationLink* parent = nullptr;
};

class tPhysicalChannelConfigurationItr {
 public:
  tPhysicalChannelConfigurationItr() noexcept = default;
  explicit tPhysicalChannelConfigurationItr(const tPhysicalChannelConfigurationLink* link) noexcept : _link(link) {}

  // False past the end of the chain.
  bool isValid() const noexcept { return _link != nullptr; }
  // Past the end: kInvalidArgument and an empty configuration.
  const tPhysicalChannelConfiguration& getPhysicalChannelConfigurationRef(nWenda100::tStatus2& status) const;
  // The next link towards the device; past the end of the chain an invalid
  // iterator (no error), while the status is negative an invalid iterator.
  tPhysicalChannelConfigurationItr getParentPhysicalChannelConfigurationItr(nWenda100::tStatus2& status) const;

 private:
  const tPhysicalChannelConfigurationLink* _link = nullptr;
};

}  // namespace nArbo200
