/*
 * Holds one HID report in memory and moves bounded cursors over its message to write and read
 * little-endian values. The multi-byte calls are built on writeU8 and readU8, which test the
 * region's end for each byte. Errors go into the status record, and after the first one further
 * reads and writes do nothing.
 */
#include "devices/thermocouple/hid/hidBuffer.h"

#include <cstring>

#include "bosku/allocator.h"

namespace nHolvar100 {

namespace {
constexpr std::int32_t kBufferAllocationFailed = -52000;
constexpr std::int32_t kOutsideRegion = -52012;
constexpr std::int32_t kCountAboveCapacity = -225515;
}  // namespace

tHIDBuffer::tHIDBuffer(std::uint16_t report, std::uint16_t message, tStatusRecord& record)
    : _reportLength(report), _messageLength(message) {
  if (record.code < 0) return;
  // The message may be shorter than the report, never longer. On refusal _data stays null, and
  // cursors made on this buffer are then empty.
  if (_messageLength > _reportLength || _reportLength == 0) {
    setStatusRecord(record, kOutsideRegion, kComponentName, "tHIDBuffer", __LINE__);
    return;
  }
  _data = static_cast<std::uint8_t*>(bskAllocate(_reportLength));
  if (_data == nullptr) {
    setStatusRecord(record, kBufferAllocationFailed, kComponentName, "tHIDBuffer", __LINE__);
    return;
  }
  // Clears byte 1, which the header writer skips, and the padding between the message and the end
  // of the report.
  std::memset(_data, 0, _reportLength);
  _data[0] = kReportID;
}

tHIDBuffer::~tHIDBuffer() { bskFree(_data); }

tHIDBufferCursor::tHIDBufferCursor(const tHIDBuffer& buffer, std::uint16_t first, std::uint16_t last) noexcept {
  // Returning here leaves all three pointers null, so current equals end and the first access
  // raises an error instead of touching memory. Otherwise last is exclusive: 8 and 12 give the
  // four bytes 8 to 11.
  if (buffer.getData() == nullptr || first > last || last > buffer.getMessageLength()) return;
  begin = buffer.getData() + first;
  end = buffer.getData() + last;
  current = begin;
}

void tHIDBufferWriter::writeU8(std::uint8_t value, tStatusRecord& record) {
  if (record.code < 0) return;
  if (current == end) {
    setStatusRecord(record, kOutsideRegion, kComponentName, "tHIDBufferWriter", __LINE__);
    return;
  }
  *current++ = value;
}

// 0x1234 goes out as 0x34, 0x12. With one byte of room left the low byte is still written before
// the second writeU8 raises the error.
void tHIDBufferWriter::writeU16(std::uint16_t value, tStatusRecord& record) {
  for (int i = 0; i < 2; ++i) writeU8(static_cast<std::uint8_t>(value >> (8 * i)), record);
}

void tHIDBufferWriter::writeU32(std::uint32_t value, tStatusRecord& record) {
  for (int i = 0; i < 4; ++i) writeU8(static_cast<std::uint8_t>(value >> (8 * i)), record);
}

void tHIDBufferReader::readU8(std::uint8_t& value, tStatusRecord& record) {
  if (record.code < 0) return;
  if (current == end) {
    setStatusRecord(record, kOutsideRegion, kComponentName, "tHIDBufferReader", __LINE__);
    return;
  }
  value = *current++;
}

void tHIDBufferReader::readU16(std::uint16_t& value, tStatusRecord& record) {
  std::uint8_t bytes[2] = {};
  for (std::uint8_t& b : bytes) readU8(b, record);
  // After a failure value is unchanged, but a byte read before it stays consumed.
  if (record.code >= 0) value = static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void tHIDBufferReader::readU32(std::uint32_t& value, tStatusRecord& record) {
  std::uint8_t bytes[4] = {};
  for (std::uint8_t& b : bytes) readU8(b, record);
  // Each byte is widened before its shift, because 0x80 shifted by 24 would not fit a signed int.
  if (record.code >= 0)
    value = static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
            static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void tHIDBufferReader::readBytes(std::uint8_t* out, std::uint16_t& capacity, tStatusRecord& record) {
  if (record.code < 0) return;
  // Asks for room for the full capacity, not just for the bytes sent: a capacity of 4 needs 6
  // bytes left even if the count is 1. It also keeps an empty region from being read below.
  if (end - current < static_cast<std::ptrdiff_t>(capacity) + 2) {
    setStatusRecord(record, kOutsideRegion, kComponentName, "tHIDBufferReader", __LINE__);
    return;
  }
  // Looked at without moving the cursor, so that a count above capacity can be refused with
  // nothing consumed.
  const std::uint16_t count = static_cast<std::uint16_t>(current[0] | current[1] << 8);
  if (count > capacity) {
    capacity = count;
    setStatusRecord(record, kCountAboveCapacity, kComponentName, "tHIDBufferReader", __LINE__);
    return;
  }
  // Reads the same two bytes again, now to step over them and hand the count back in capacity.
  readU16(capacity, record);
  if (count != 0) std::memcpy(out, current, count);
  current += count;
}

}  // namespace nHolvar100
