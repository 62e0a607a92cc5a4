#pragma once
// One HID report and the cursors that write a request into it and read a
// reply out of it, never leaving the report.
#include <cstdint>

#include "runtime/core/status.h"

namespace nHolvar100 {

inline constexpr std::uint8_t kReportID = 0xD5;

// One report's storage: reportLength bytes, zero but for the report ID in
// byte 0, carrying a message of messageLength bytes.
class tHIDBuffer {
 public:
  tHIDBuffer(std::uint16_t reportLength, std::uint16_t messageLength, tStatusRecord& record);
  ~tHIDBuffer();
  tHIDBuffer(const tHIDBuffer&) = delete;
  tHIDBuffer& operator=(const tHIDBuffer&) = delete;

  std::uint8_t* getData() const noexcept { return _data; }
  std::uint16_t getReportLength() const noexcept { return _reportLength; }
  std::uint16_t getMessageLength() const noexcept { return _messageLength; }

 private:
  std::uint8_t* _data = nullptr;
  std::uint16_t _reportLength;
  std::uint16_t _messageLength;
};

// Cursor over the region [begin, end) of a buffer's message; it never leaves
// the region. A region that does not lie within the message is empty.
class tHIDBufferCursor {
 protected:
  tHIDBufferCursor(const tHIDBuffer& buffer, std::uint16_t first, std::uint16_t last) noexcept;
  std::uint8_t* begin = nullptr;
  std::uint8_t* end = nullptr;
  std::uint8_t* current = nullptr;

 public:
  std::uint16_t getPosition() const noexcept { return static_cast<std::uint16_t>(current - begin); }
};

class tHIDBufferWriter : public tHIDBufferCursor {
 public:
  tHIDBufferWriter(const tHIDBuffer& buffer, std::uint16_t first, std::uint16_t last) noexcept
      : tHIDBufferCursor(buffer, first, last) {}
  void writeU8(std::uint8_t value, tStatusRecord& record);
  // Least significant byte first, one writeU8 each.
  void writeU16(std::uint16_t value, tStatusRecord& record);
  void writeU32(std::uint32_t value, tStatusRecord& record);
};

class tHIDBufferReader : public tHIDBufferCursor {
 public:
  tHIDBufferReader(const tHIDBuffer& buffer, std::uint16_t first, std::uint16_t last) noexcept
      : tHIDBufferCursor(buffer, first, last) {}
  void readU8(std::uint8_t& value, tStatusRecord& record);
  // Little-endian; value changes only when every byte was read.
  void readU16(std::uint16_t& value, tStatusRecord& record);
  void readU32(std::uint32_t& value, tStatusRecord& record);
  // A u16 count n, then n bytes into out. capacity is out's size going in and
  // n coming out; n above capacity gives -225515 and consumes nothing.
  void readBytes(std::uint8_t* out, std::uint16_t& capacity, tStatusRecord& record);
};

}  // namespace nHolvar100
