#pragma once
// tHID, one HID device opened exclusively by path with bounded overlapped
// transfers of whole reports; the device protocol's only transport.
#include <cstdint>

#include "runtime/core/status.h"
#include "win32/types.h"

namespace nHolvar100 {

// One HID device opened exclusively by its path, one whole report per
// transfer. Failures go into the library status record.
class tHID {
 public:
  // How long one report transfer may take before it is cancelled: a device
  // that stops answering must not hold the host's thread.
  static constexpr DWORD kTransferBoundMs = 1000;
  // The failures a device above translates into the host's own codes.
  static constexpr std::int32_t kDeviceInUse = -225512;
  static constexpr std::int32_t kDeviceGone = -225513;
  static constexpr std::int32_t kPathNotFound = -225514;

  tHID(const char* path, tStatusRecord& record);
  ~tHID();
  tHID(const tHID&) = delete;
  tHID& operator=(const tHID&) = delete;

  // length must be the device's output (input) report length, ID byte included.
  void write(const std::uint8_t* report, std::uint16_t length, tStatusRecord& record);
  void read(std::uint8_t* report, std::uint16_t length, tStatusRecord& record);

  std::uint16_t getOutputReportLength() const noexcept { return _outputReportLength; }
  std::uint16_t getInputReportLength() const noexcept { return _inputReportLength; }

 private:
  void _getCapabilities(std::uint16_t& output, std::uint16_t& input, tStatusRecord& record);
  void transfer(bool reading, std::uint8_t* report, std::uint16_t length, tStatusRecord& record);

  HANDLE _handle;
  std::uint16_t _outputReportLength = 0;
  std::uint16_t _inputReportLength = 0;
};

}  // namespace nHolvar100
