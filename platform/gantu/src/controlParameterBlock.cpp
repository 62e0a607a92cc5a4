#include "nPavo100/controlParameterBlock.h"

#include <cstring>

#include "bosku/allocator.h"
#include "nPavo100/status.h"

namespace nPavo100 {

tFixedSizeControlParameterBlock::tFixedSizeControlParameterBlock(std::size_t size, std::int32_t& status) noexcept {
  if (status < 0 || size == 0) return;
  _bytes = static_cast<std::uint8_t*>(bskAllocate(size));
  if (_bytes == nullptr) {
    mergeStatus(status, kOutOfMemory);
    return;
  }
  std::memset(_bytes, 0, size);
  _size = size;
  _owned = true;
}

tFixedSizeControlParameterBlock::tFixedSizeControlParameterBlock(void* bytes, std::size_t size) noexcept
    : _bytes(static_cast<std::uint8_t*>(bytes)), _size(bytes != nullptr ? size : 0) {}

// The const wrap keeps the pointer without writing through it: writes are
// refused by the _writable check.
tFixedSizeControlParameterBlock::tFixedSizeControlParameterBlock(const void* bytes, std::size_t size) noexcept
    : _bytes(static_cast<std::uint8_t*>(const_cast<void*>(bytes))),
      _size(bytes != nullptr ? size : 0),
      _writable(false) {}

tFixedSizeControlParameterBlock::~tFixedSizeControlParameterBlock() {
  if (_owned) bskFree(_bytes);
}

bool tFixedSizeControlParameterBlock::fits(std::size_t offset, std::size_t width, std::int32_t& status) const noexcept {
  if (status < 0) return false;
  if (offset > _size || _size - offset < width) {
    mergeStatus(status, kParameterBlockTooSmall);
    return false;
  }
  return true;
}

void tFixedSizeControlParameterBlock::put(std::size_t offset, std::uint64_t value, std::size_t width,
                                          std::int32_t& status) noexcept {
  if (!fits(offset, width, status)) return;
  if (!_writable) {
    mergeStatus(status, kInvalidArgument);
    return;
  }
  for (std::size_t i = 0; i < width; ++i) _bytes[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t tFixedSizeControlParameterBlock::get(std::size_t offset, std::size_t width,
                                                   std::int32_t& status) const noexcept {
  if (!fits(offset, width, status)) return 0;
  std::uint64_t value = 0;
  for (std::size_t i = 0; i < width; ++i) value |= std::uint64_t{_bytes[offset + i]} << (8 * i);
  return value;
}

void tFixedSizeControlParameterBlock::writeU8(std::size_t offset, std::uint8_t value, std::int32_t& status) noexcept {
  put(offset, value, 1, status);
}
void tFixedSizeControlParameterBlock::writeU32(std::size_t offset, std::uint32_t value, std::int32_t& status) noexcept {
  put(offset, value, 4, status);
}
void tFixedSizeControlParameterBlock::writeI32(std::size_t offset, std::int32_t value, std::int32_t& status) noexcept {
  put(offset, static_cast<std::uint32_t>(value), 4, status);
}
void tFixedSizeControlParameterBlock::writeF64(std::size_t offset, double value, std::int32_t& status) noexcept {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  put(offset, bits, 8, status);
}

std::uint8_t tFixedSizeControlParameterBlock::readU8(std::size_t offset, std::int32_t& status) const noexcept {
  return static_cast<std::uint8_t>(get(offset, 1, status));
}
std::uint32_t tFixedSizeControlParameterBlock::readU32(std::size_t offset, std::int32_t& status) const noexcept {
  return static_cast<std::uint32_t>(get(offset, 4, status));
}
std::int32_t tFixedSizeControlParameterBlock::readI32(std::size_t offset, std::int32_t& status) const noexcept {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(get(offset, 4, status)));
}
double tFixedSizeControlParameterBlock::readF64(std::size_t offset, std::int32_t& status) const noexcept {
  const std::uint64_t bits = get(offset, 8, status);
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace nPavo100
