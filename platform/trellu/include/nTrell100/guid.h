#pragma once
// tGUID, the 16-byte identity of devices, classes and configuration objects, with its comparison.
// Used across every stand-in and the module.

#include <cstdint>
#include <cstring>

namespace nTrell100 {

struct tGUID {
  std::uint32_t data1 = 0;
  std::uint16_t data2 = 0;
  std::uint16_t data3 = 0;
  std::uint8_t data4[8] = {};

  friend bool operator==(const tGUID& a, const tGUID& b) noexcept {
    return a.data1 == b.data1 && a.data2 == b.data2 && a.data3 == b.data3 &&
           std::memcmp(a.data4, b.data4, sizeof a.data4) == 0;
  }
};
static_assert(sizeof(tGUID) == 16);

}  // namespace nTrell100
