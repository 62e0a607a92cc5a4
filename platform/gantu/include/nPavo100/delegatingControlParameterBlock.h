#pragma once
// tDelegatingControlParameterBlock, a sequential little-endian cursor over a fixed-size control parameter
// block: each write or read takes the next bytes; past the end -50005 and 0, and the cursor stays.

#include <cstddef>
#include <cstdint>

#include "nPavo100/controlParameterBlock.h"

namespace nPavo100 {

class tDelegatingControlParameterBlock {
 public:
  explicit tDelegatingControlParameterBlock(tFixedSizeControlParameterBlock& block) noexcept
      : _block(&block), _readOnly(&block) {}
  explicit tDelegatingControlParameterBlock(const tFixedSizeControlParameterBlock& block) noexcept
      : _readOnly(&block) {}

  std::size_t getPosition() const noexcept { return _position; }

  void writeU8(std::uint8_t value, std::int32_t& status) noexcept;
  void writeU32(std::uint32_t value, std::int32_t& status) noexcept;
  void writeF64(double value, std::int32_t& status) noexcept;
  std::uint8_t readU8(std::int32_t& status) noexcept;
  std::uint32_t readU32(std::int32_t& status) noexcept;
  double readF64(std::int32_t& status) noexcept;

 private:
  // Moves past width bytes unless the access failed.
  void advance(std::size_t width, const std::int32_t& status) noexcept;

  tFixedSizeControlParameterBlock* _block = nullptr;  // null for a read-only cursor
  const tFixedSizeControlParameterBlock* _readOnly;
  std::size_t _position = 0;
};

}  // namespace nPavo100
