#pragma once
// tMemoryObjectWriter and tMemoryObjectReader, a typed byte stream in memory, as the fake task facade and
// the tests write and read records; the reader never reads past the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "nTrell100/interfaces.h"

namespace nTrell100 {

// Status codes of the stream stand-in.
inline constexpr std::int32_t kStreamEnded = -52010;
inline constexpr std::int32_t kStreamKindMismatch = -52011;

// Kinds as they appear in the stream: one byte before each value.
enum class tStreamKind : std::uint8_t {
  kString = 1,
  kU8 = 4,
  kI16 = 5,
  kU16 = 6,
  kI32 = 7,
  kU32 = 8,
  kU64 = 10,
  kF64 = 12,
  kObject = 13,
  kGUID = 14
};

// Writes a typed byte stream into memory. Does nothing while status is negative.
class tMemoryObjectWriter final : public iObjectWriter {
 public:
  void writeString(const char* value, std::int32_t& status) override;
  void writeString(const char* value, std::uint32_t length, std::int32_t& status) override;
  void writeU8(std::uint8_t value, std::int32_t& status) override;
  void writeI16(std::int16_t value, std::int32_t& status) override;
  void writeU16(std::uint16_t value, std::int32_t& status) override;
  void writeI32(std::int32_t value, std::int32_t& status) override;
  void writeU32(std::uint32_t value, std::int32_t& status) override;
  void writeU64(std::uint64_t value, std::int32_t& status) override;
  void writeF64(double value, std::int32_t& status) override;
  void writeObject(const iExternalizable* object, const char* className, std::int32_t& status) override;
  void writeGUID(const tGUID& value, std::int32_t& status) override;

  const std::vector<std::uint8_t>& bytes() const noexcept { return _bytes; }
  // A writer that knows its stream's size grows its buffer once.
  void reserve(std::size_t size) { _bytes.reserve(size); }
  std::vector<std::uint8_t> takeBytes() noexcept { return std::move(_bytes); }
  std::vector<tStreamKind> kinds() const;  // the kind of every value written, in order

 private:
  void put(tStreamKind kind, const void* data, std::size_t size);
  std::vector<std::uint8_t> _bytes;
};

// Reads a stream written by tMemoryObjectWriter (or any bytes: it never reads
// past the end). Returns 0 / empty values while status is negative.
class tMemoryObjectReader final : public iObjectReader {
 public:
  tMemoryObjectReader(const std::uint8_t* data, std::size_t size) noexcept : _data(data), _size(size) {}
  explicit tMemoryObjectReader(const std::vector<std::uint8_t>& bytes) noexcept
      : tMemoryObjectReader(bytes.data(), bytes.size()) {}

  std::string readString(std::int32_t& status) override;
  std::uint8_t readU8(std::int32_t& status) override;
  std::int16_t readI16(std::int32_t& status) override;
  std::uint16_t readU16(std::int32_t& status) override;
  std::int32_t readI32(std::int32_t& status) override;
  std::uint32_t readU32(std::int32_t& status) override;
  std::uint64_t readU64(std::int32_t& status) override;
  double readF64(std::int32_t& status) override;
  tObject* readObject(std::int32_t& status) override;
  tGUID readGUID(std::int32_t& status) override;
  std::uint64_t getBytesRemaining() const override { return _size - _offset; }

 private:
  bool take(tStreamKind kind, void* out, std::size_t size, std::int32_t& status);
  // A value of a fixed size; 0 when it cannot be read.
  template <class T>
  T takeValue(tStreamKind kind, std::int32_t& status);
  // A length-prefixed text (a string, or the class name of an object).
  bool takeText(tStreamKind kind, std::string& out, std::int32_t& status);
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _offset = 0;
};

}  // namespace nTrell100
