#pragma once
// tEnvironmentID, the environment under which the settings store keeps a record (two words and a host
// name), as settings managers and runtime managers give it.

#include <cstdint>

#include "nPavo100/platformString.h"

namespace nPavo100 {

// Environment under which the settings store keeps a record: two words and
// the host name (empty for the local host).
class tEnvironmentID {
 public:
  tEnvironmentID() noexcept = default;
  tEnvironmentID(std::uint32_t first, std::uint32_t second, const char* hostName = "") noexcept
      : _first(first), _second(second) {
    _hostName.assign(hostName);
  }

  std::uint32_t getFirst() const noexcept { return _first; }
  std::uint32_t getSecond() const noexcept { return _second; }
  const char* getHostName() const noexcept { return _hostName.c_str(); }
  bool allocationFailed() const noexcept { return _hostName.allocationFailed(); }

  friend bool operator==(const tEnvironmentID& a, const tEnvironmentID& b) noexcept {
    return a._first == b._first && a._second == b._second && a._hostName == b._hostName;
  }

 private:
  std::uint32_t _first = 0;
  std::uint32_t _second = 0;
  tPlatformString _hostName;
};

}  // namespace nPavo100
