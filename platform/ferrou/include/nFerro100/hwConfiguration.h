#pragma once
// tMHWConfiguration, an open hardware configuration: opened from a services object or for a host by name,
// reverted, finalised, and asked for its storage and device queries.

#include <cstdint>
#include <string>

#include "nFerro100/capability.h"
#include "nFerro100/configurationObject.h"
#include "nFerro100/deviceConfiguration.h"
#include "nWenda100/status.h"
#include "win32/com.h"

namespace nFerro100 {

// An open hardware configuration. Opened from a configuration-explorer
// services object (whose reference it holds until finalised) or for a host
// by name; finalised by its user. Every operation does nothing while status
// holds an error, except finalise, which always releases.
class tMHWConfiguration {
 public:
  static tMHWConfiguration* initialize(IUnknown* services, nWenda100::tStatus2& status) noexcept;
  static tMHWConfiguration* initialize(const char16_t* hostName, std::uint32_t flags,
                                       nWenda100::tStatus2& status) noexcept;
  // The local computer's configuration.
  static tMHWConfiguration* initialize(nWenda100::tStatus2& status) noexcept;
  // Makes the configuration follow changes made elsewhere while it is open.
  void setChangeDetection(bool enabled, nWenda100::tStatus2& status) noexcept;
  bool getChangeDetection() const noexcept { return _changeDetection; }
  // Opened on a configuration object's storage (the caller keeps its reference).
  static tMHWConfiguration* initialize2(ItessaStorage* storage, nWenda100::tStatus2& status) noexcept;
  // Drops the changes made since the configuration was opened.
  static void revertConfiguration(tMHWConfiguration* configuration, nWenda100::tStatus2& status) noexcept;
  // Null is accepted.
  static void finalize(tMHWConfiguration* configuration, nWenda100::tStatus2& status) noexcept;

  const std::u16string& getHostName() const noexcept { return _hostName; }

  // The object's capability of that class, with a reference, or false (a
  // true answer may still hand out null). A null object gives -50004.
  static bool getCapabilityByCLSID(ItessaObject* object, const nTrell100::tGUID& classID, IHWCapability** capability,
                                   nWenda100::tStatus2& status) noexcept;

  // The configuration's storage, without a reference for the caller (a
  // holder adds its own).
  ItessaStorage* getStorage(nWenda100::tStatus2& status) const noexcept;
  tDeviceConfiguration getDeviceConfiguration() const noexcept { return tDeviceConfiguration(this); }

 private:
  tMHWConfiguration() = default;
  ~tMHWConfiguration() = default;
  tMHWConfiguration(const tMHWConfiguration&) = delete;
  tMHWConfiguration& operator=(const tMHWConfiguration&) = delete;

  IUnknown* _services = nullptr;
  std::u16string _hostName;
  bool _changeDetection = false;
};

}  // namespace nFerro100
