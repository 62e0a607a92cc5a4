/*
 * Keeps one device object alive for several users: the first successful open creates it, later
 * ones only raise the count, and the release that brings the count to 0 deletes it. Each open that
 * returned a device needs one release.
 */
#include "devices/thermocouple/brindleSharedDevice.h"

#include <new>

#include "runtime/core/codePage.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

namespace {
constexpr char kSource[] = "tBrindleDeviceExpert";
}

tBrindleSharedDevice::~tBrindleSharedDevice() { delete _device; }

nHolvar100::tPlexBrindleDevice* tBrindleSharedDevice::open(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_device != nullptr) {
    ++_uses;
    return _device;
  }
  std::string path;
  nHolvar100::toNarrowString(_path, path, status);
  if (status.isFatal()) return nullptr;
  nHolvar100::tStatusRecord record;
  auto* device = new (std::nothrow) nHolvar100::tPlexBrindleDevice(path.c_str(), record);
  if (device == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  // Needed before the gate: a failure of the constructor is only in record, and the fatal test
  // below looks at status.
  nHolvar100::tPlexBrindleDevice::translateHIDStatus(record, status);
  device->checkFirmwareVersion(status);
  if (status.isFatal()) {
    delete device;
    return nullptr;
  }
  // Stored only once the gate has passed, so after a failure the next open tries again from the
  // start.
  _device = device;
  _uses = 1;
  return _device;
}

void tBrindleSharedDevice::release() noexcept {
  if (_uses == 0) return;
  if (--_uses == 0) {
    delete _device;
    _device = nullptr;
  }
}

}  // namespace nHoldex100
