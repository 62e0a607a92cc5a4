#pragma once
// The one open thermocouple device of a task, shared by its input streams
// and its channels' scaling with a use count.
#include <cstdint>
#include <string>

#include "devices/thermocouple/plexBrindleDevice.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

// Opened (exclusively, version-gated) at the first use and closed at the
// last; while it is open nothing else can open the device.
class tBrindleSharedDevice {
 public:
  tBrindleSharedDevice() noexcept = default;
  ~tBrindleSharedDevice();
  tBrindleSharedDevice(const tBrindleSharedDevice&) = delete;
  tBrindleSharedDevice& operator=(const tBrindleSharedDevice&) = delete;

  void setPath(std::u16string path) { _path = std::move(path); }

  // One more use, the device opened for the first; null (no use counted,
  // nothing left open) when the open or the version gate fails.
  nHolvar100::tPlexBrindleDevice* open(nWenda100::tStatus2& status);
  // One use back; the last closes the device. Without a use, nothing.
  void release() noexcept;

  nHolvar100::tPlexBrindleDevice* device() const noexcept { return _device; }
  std::uint32_t useCount() const noexcept { return _uses; }

 private:
  std::u16string _path;
  nHolvar100::tPlexBrindleDevice* _device = nullptr;
  std::uint32_t _uses = 0;
};

// One use held for a scope: given back on every path, and only when it was
// granted.
class tSharedDeviceUse {
 public:
  tSharedDeviceUse(tBrindleSharedDevice& shared, nWenda100::tStatus2& status)
      : _shared(shared), _device(shared.open(status)) {}
  ~tSharedDeviceUse() {
    if (_device != nullptr) _shared.release();
  }
  tSharedDeviceUse(const tSharedDeviceUse&) = delete;
  tSharedDeviceUse& operator=(const tSharedDeviceUse&) = delete;
  nHolvar100::tPlexBrindleDevice* device() const noexcept { return _device; }

 private:
  tBrindleSharedDevice& _shared;
  nHolvar100::tPlexBrindleDevice* _device;
};

}  // namespace nHoldex100
