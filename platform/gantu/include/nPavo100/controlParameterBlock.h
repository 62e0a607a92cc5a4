#pragma once
// tFixedSizeControlParameterBlock, the bytes that carry a numbered control to a driver, runtime primitive
// or supervisor and bring the reply back: owned or wrapped, little-endian fields by offset.

#include <cstddef>
#include <cstdint>

namespace nPavo100 {

// Bytes that carry a numbered control to a driver, runtime primitive or
// supervisor and bring the reply back. Fields are little-endian and
// addressed by byte offset; a field that does not fit inside the block
// gives kParameterBlockTooSmall and reads as 0. Either owns zeroed platform
// memory of a fixed size or wraps bytes the caller keeps alive (a const
// wrap refuses writes).
class tFixedSizeControlParameterBlock {
 public:
  // Owned block of size zeroed bytes; a failed allocation gives
  // kOutOfMemory and an empty block.
  tFixedSizeControlParameterBlock(std::size_t size, std::int32_t& status) noexcept;
  tFixedSizeControlParameterBlock(void* bytes, std::size_t size) noexcept;
  tFixedSizeControlParameterBlock(const void* bytes, std::size_t size) noexcept;
  ~tFixedSizeControlParameterBlock();
  tFixedSizeControlParameterBlock(const tFixedSizeControlParameterBlock&) = delete;
  tFixedSizeControlParameterBlock& operator=(const tFixedSizeControlParameterBlock&) = delete;

  std::size_t getSize() const noexcept { return _size; }
  // Null for a read-only wrap.
  std::uint8_t* getBytes() noexcept { return _writable ? _bytes : nullptr; }
  const std::uint8_t* getBytes() const noexcept { return _bytes; }

  void writeU8(std::size_t offset, std::uint8_t value, std::int32_t& status) noexcept;
  void writeU32(std::size_t offset, std::uint32_t value, std::int32_t& status) noexcept;
  void writeI32(std::size_t offset, std::int32_t value, std::int32_t& status) noexcept;
  void writeF64(std::size_t offset, double value, std::int32_t& status) noexcept;
  std::uint8_t readU8(std::size_t offset, std::int32_t& status) const noexcept;
  std::uint32_t readU32(std::size_t offset, std::int32_t& status) const noexcept;
  std::int32_t readI32(std::size_t offset, std::int32_t& status) const noexcept;
  double readF64(std::size_t offset, std::int32_t& status) const noexcept;

 private:
  bool fits(std::size_t offset, std::size_t width, std::int32_t& status) const noexcept;
  void put(std::size_t offset, std::uint64_t value, std::size_t width, std::int32_t& status) noexcept;
  std::uint64_t get(std::size_t offset, std::size_t width, std::int32_t& status) const noexcept;

  std::uint8_t* _bytes = nullptr;
  std::size_t _size = 0;
  bool _owned = false;
  bool _writable = true;
};

}  // namespace nPavo100
