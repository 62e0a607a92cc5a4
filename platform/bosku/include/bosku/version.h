#pragma once
// tSSVersion, the packed version word the host and the module exchange, and its text form.
// The module's own versions are in runtime/core/version.h.

#include <cstddef>
#include <cstdint>

// Packed version word: major (8 bits), minor (4), update (4), phase (4: 0 d,
// 4 a, 8 b, 0xC f), build (12). 0x1260C000 prints "18.6.0f0".
class tSSVersion {
 public:
  constexpr tSSVersion() noexcept = default;
  constexpr explicit tSSVersion(std::uint32_t packed) noexcept : _packed(packed) {}
  constexpr std::uint32_t getPacked() const noexcept { return _packed; }
  // Writes the text into buffer (always terminated when size > 0); returns buffer.
  char* toString(char* buffer, std::size_t size) const noexcept;

 private:
  std::uint32_t _packed = 0;
};
