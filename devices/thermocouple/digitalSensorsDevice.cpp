/*
 * Turns each device command into one request report and one reply report. The commands go through
 * transact, which frames the request with writeHeader, does both transfers and lets the payload
 * reader run only after checkReply has accepted the reply. One status record passes through all
 * steps, and once its code is negative the later ones do nothing, so the steps are chained without
 * a test after each.
 */
#include "devices/thermocouple/digitalSensorsDevice.h"

namespace nHolvar100::nPika100 {

namespace {
constexpr char kSource[] = "tDigitalSensorsDevice";
// Statuses the device sends back are filed under the firmware's name.
constexpr char kReplySource[] = "tHIDeous";
// Report ID 1 byte, a zero byte, length 2, command 4 and status 4. The payload sits between
// command and status: with 4 payload bytes the message has 16, the payload at 8 to 11 and the
// status at 12 to 15.
constexpr std::uint16_t kFrameLength = 12;  // report ID to command, and the status

void raise(tStatusRecord& record, std::int32_t code, const char* source, std::uint32_t line) {
  setStatusRecord(record, code, kComponentName, source, line);
}

bool nullOutput(const void* out, tStatusRecord& record, const char* source, std::uint32_t line) {
  // With an earlier error this answers false even for a null pointer, so that error is kept; the
  // caller goes on to transact, which returns at once.
  if (record.code < 0 || out != nullptr) return false;
  raise(record, kNullOutput, source, line);
  return true;
}
}  // namespace

tDigitalSensorsDevice::tDigitalSensorsDevice(const char* devicePath, tStatusRecord& record) : hid(devicePath, record) {}

tDigitalSensorsDevice::~tDigitalSensorsDevice() = default;

void tDigitalSensorsDevice::writeHeader(tHIDBuffer& request, std::uint32_t command, tStatusRecord& record) {
  const std::uint16_t length = request.getMessageLength();
  // The request carries the sender's status: 0 or a warning.
  const std::int32_t senderStatus = record.code;
  // Starts at byte 2 because the buffer's constructor has already put the report ID in byte 0 and
  // zero in byte 1.
  tHIDBufferWriter header(request, 2, 8);
  header.writeU16(length, record);
  header.writeU32(command, record);
  tHIDBufferWriter status(request, static_cast<std::uint16_t>(length - 4), length);
  status.writeU32(static_cast<std::uint32_t>(senderStatus), record);
}

void tDigitalSensorsDevice::checkReply(const tHIDBuffer& reply, std::uint32_t command, tStatusRecord& record) {
  if (record.code < 0) return;
  const std::uint16_t length = reply.getMessageLength();
  // Only this command's answer counts: a late reply to an earlier request or
  // a garbled report is not taken for it.
  tHIDBufferReader header(reply, 0, 8);
  std::uint8_t id = 0, zero = 0;
  std::uint16_t replyLength = 0;
  std::uint32_t replyCommand = 0;
  header.readU8(id, record);
  // Read only to move the cursor on to the length at byte 2; the value is not compared.
  header.readU8(zero, record);
  header.readU16(replyLength, record);
  header.readU32(replyCommand, record);
  if (record.code < 0) return;
  if (id != kReportID || replyLength != length || replyCommand != command) {
    raise(record, kReplyNotUnderstood, kSource, __LINE__);
    return;
  }
  tHIDBufferReader status(reply, static_cast<std::uint16_t>(length - 4), length);
  std::uint32_t deviceStatus = 0;
  status.readU32(deviceStatus, record);
  // The word is taken as signed: 0xFFFFFFFF becomes -1, an error, and transact then leaves the
  // payload unread.
  if (record.code >= 0) raise(record, static_cast<std::int32_t>(deviceStatus), kReplySource, __LINE__);
}

void tDigitalSensorsDevice::verifyCommunication(tStatusRecord& record) {
  static constexpr std::uint8_t kPattern[4] = {0x00, 0x01, 0x02, 0x03};
  std::uint8_t reply[4] = {};
  echo(reply, kPattern, record);
  for (int i = 0; i < 4; ++i) {
    // After a failed echo reply is still all zeros: index 0 matches, index 1 differs from 0x01,
    // and the test of the code below keeps the echo's own error instead of a mismatch.
    if (reply[i] != kPattern[i]) {
      if (record.code >= 0) raise(record, kEchoMismatch, kSource, __LINE__);
      return;
    }
  }
}

void tDigitalSensorsDevice::echo(std::uint8_t reply[4], const std::uint8_t request[4], tStatusRecord& record) {
  if (nullOutput(reply, record, kSource, __LINE__) || nullOutput(request, record, kSource, __LINE__)) return;
  transact(
      kCommandEcho, kFrameLength + 4, kFrameLength + 4,
      [&](tHIDBufferWriter& w, tStatusRecord& r) {
        for (int i = 0; i < 4; ++i) w.writeU8(request[i], r);
      },
      [&](tHIDBufferReader& rd, tStatusRecord& r) {
        // Collected here first, so the caller's array changes only when all four bytes were read.
        std::uint8_t bytes[4] = {};
        for (std::uint8_t& b : bytes) rd.readU8(b, r);
        if (r.code >= 0)
          for (int i = 0; i < 4; ++i) reply[i] = bytes[i];
      },
      record);
}

void tDigitalSensorsDevice::readFirmwareVersion(std::uint32_t* version, tStatusRecord& record) {
  if (nullOutput(version, record, kSource, __LINE__)) return;
  readVersion(kCommandFirmwareVersion, version, record);
}

void tDigitalSensorsDevice::readSecondaryVersion(std::uint32_t* version, tStatusRecord& record) {
  if (nullOutput(version, record, kSource, __LINE__)) return;
  readVersion(kCommandSecondaryVersion, version, record);
}

// The request has no payload, so it is the bare 12-byte frame; the reply adds the 4 bytes of the
// version.
void tDigitalSensorsDevice::readVersion(std::uint32_t command, std::uint32_t* version, tStatusRecord& record) {
  transact(
      command, kFrameLength, kFrameLength + 4, [](tHIDBufferWriter&, tStatusRecord&) {},
      [&](tHIDBufferReader& rd, tStatusRecord& r) { rd.readU32(*version, r); }, record);
}

void tDigitalSensorsDevice::readMemory(std::uint32_t address, std::uint8_t* out, std::uint16_t count,
                                       tStatusRecord& record, std::uint16_t* received) {
  if (nullOutput(out, record, kSource, __LINE__)) return;
  if (record.code < 0) return;
  // Frame, u16 count and data, added in 32 bits because the sum can pass 16: a count of 65521
  // gives 65535 and still fits, 65522 is refused. The device's input report sets a tighter bound,
  // checked by tHIDBuffer: a 64-byte report has room for a count of 50.
  const std::uint32_t replyLength = kFrameLength + 2u + count;
  if (replyLength > UINT16_MAX) {
    raise(record, -52012, kSource, __LINE__);
    return;
  }
  transact(
      kCommandReadMemory, kFrameLength + 10, static_cast<std::uint16_t>(replyLength),
      [&](tHIDBufferWriter& w, tStatusRecord& r) {
        // The three fields fill the 10 payload bytes announced in the request length: 4 + 4 + 2.
        w.writeU32(2, r);
        w.writeU32(address, r);
        w.writeU16(count, r);
      },
      [&](tHIDBufferReader& rd, tStatusRecord& r) {
        // Goes into readBytes as the room in out and comes back as the device's count; received is
        // written only on success.
        std::uint16_t n = count;
        rd.readBytes(out, n, r);
        if (r.code >= 0 && received != nullptr) *received = n;
      },
      record);
}

// The word is stored as it came, and taking the code out is left to the caller: 0x00123450 holds
// the code 0x12345.
void tBrindleDevice::readThermocouple(std::uint32_t* raw, tStatusRecord& record) {
  if (nullOutput(raw, record, "tBrindleDevice", __LINE__)) return;
  transact(
      kCommandThermocouple, kFrameLength + 2, kFrameLength + 4,
      [](tHIDBufferWriter& w, tStatusRecord& r) { w.writeU16(1, r); },
      [&](tHIDBufferReader& rd, tStatusRecord& r) { rd.readU32(*raw, r); }, record);
}

// The sign is left to the caller too: 0xFFF0 taken as a signed 16-bit value is -16, and shifted
// right by 4 it gives -1.
void tBrindleDevice::readColdJunction(std::uint16_t* raw, tStatusRecord& record) {
  if (nullOutput(raw, record, "tBrindleDevice", __LINE__)) return;
  transact(
      kCommandColdJunction, kFrameLength + 2, kFrameLength + 2,
      [](tHIDBufferWriter& w, tStatusRecord& r) { w.writeU16(5, r); },
      [&](tHIDBufferReader& rd, tStatusRecord& r) { rd.readU16(*raw, r); }, record);
}

}  // namespace nHolvar100::nPika100
