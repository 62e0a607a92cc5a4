#pragma once
// nPavo120::tDriverProxy, a driver interface onto the simulated driver of a device GUID, and
// tDriverBroker::controlDriver, a driver control by device GUID.
#include <cstdint>

#include "nPavo100/driver.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nPavo120 {

// A driver interface for a device named by its GUID, for callers that hold
// no driver of their own. Calls for a device the host has no driver for fail.
class tDriverProxy final : public nPavo100::iDriver {
 public:
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  explicit tDriverProxy(const nTrell100::tGUID& device) noexcept : _device(device) {}
  iDriver* clone(nWenda100::tStatus2& status) const override;
  void control(std::uint32_t code, const nPavo100::tFixedSizeControlParameterBlock* in,
               nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) override;
  const nTrell100::tGUID& getDeviceGUID(nWenda100::tStatus2& status) const override;
  const char* getHostName(nWenda100::tStatus2& status) const override;

 private:
  nTrell100::tGUID _device;
};

// The host's driver broker: controls addressed to a device's driver by GUID.
class tDriverBroker {
 public:
  static void controlDriver(const nTrell100::tGUID& device, std::uint32_t code, nWenda100::tStatus2& status);
};

}  // namespace nPavo120
