#pragma once
// The digital-sensor device protocol over HID: message frame, commands and
// their fixed lengths, used by the thermocouple device.
#include <cstdint>

#include "devices/thermocouple/hid/hid.h"
#include "devices/thermocouple/hid/hidBuffer.h"
#include "runtime/core/status.h"

// The digital-sensor devices' request-and-reply protocol: one message per
// HID report, each command with a fixed request and reply length.
namespace nHolvar100::nPika100 {

inline constexpr std::uint32_t kCommandEcho = 0x01;
inline constexpr std::uint32_t kCommandFirmwareVersion = 0x02;
inline constexpr std::uint32_t kCommandSecondaryVersion = 0x03;
inline constexpr std::uint32_t kCommandReadMemory = 0x35;
inline constexpr std::uint32_t kCommandInitialize1 = 0x41;
inline constexpr std::uint32_t kCommandThermocouple = 0x42;
inline constexpr std::uint32_t kCommandColdJunction = 0x43;
inline constexpr std::uint32_t kCommandInitialize2 = 0x44;

inline constexpr std::int32_t kEchoMismatch = -52003;
inline constexpr std::int32_t kNullOutput = -52005;
inline constexpr std::int32_t kReplyNotUnderstood = -225509;

// The open device (opened at construction, closed at destruction) and the
// commands every device of the family answers.
class tDigitalSensorsDevice {
 public:
  tDigitalSensorsDevice(const char* devicePath, tStatusRecord& record);
  virtual ~tDigitalSensorsDevice();
  tDigitalSensorsDevice(const tDigitalSensorsDevice&) = delete;
  tDigitalSensorsDevice& operator=(const tDigitalSensorsDevice&) = delete;

  // Echo of 00 01 02 03; a different answer gives -52003.
  virtual void verifyCommunication(tStatusRecord& record);

  void echo(std::uint8_t reply[4], const std::uint8_t request[4], tStatusRecord& record);
  void readFirmwareVersion(std::uint32_t* version, tStatusRecord& record);
  void readSecondaryVersion(std::uint32_t* version, tStatusRecord& record);
  // The device's count n is at most count; n bytes are stored (into received
  // when given), the rest of out stays as it was.
  void readMemory(std::uint32_t address, std::uint8_t* out, std::uint16_t count, tStatusRecord& record,
                  std::uint16_t* received = nullptr);

 protected:
  // One request and its reply. writePayload(writer, record) fills the request
  // payload; readPayload(reader, record) takes the reply payload, only from
  // a reply whose report ID, length and command are this command's and whose
  // status is not an error.
  template <class tWritePayload, class tReadPayload>
  void transact(std::uint32_t command, std::uint16_t requestLength, std::uint16_t replyLength,
                tWritePayload&& writePayload, tReadPayload&& readPayload, tStatusRecord& record);
  void transact(std::uint32_t command, std::uint16_t requestLength, std::uint16_t replyLength, tStatusRecord& record) {
    transact(
        command, requestLength, replyLength, [](tHIDBufferWriter&, tStatusRecord&) {},
        [](tHIDBufferReader&, tStatusRecord&) {}, record);
  }

  tHID hid;

 private:
  // Steps of a transaction outside the template.
  void writeHeader(tHIDBuffer& request, std::uint32_t command, tStatusRecord& record);
  void checkReply(const tHIDBuffer& reply, std::uint32_t command, tStatusRecord& record);
  void readVersion(std::uint32_t command, std::uint32_t* version, tStatusRecord& record);
};

// The thermocouple device: one thermocouple input and one cold-junction sensor.
class tBrindleDevice : public tDigitalSensorsDevice {
 public:
  using tDigitalSensorsDevice::tDigitalSensorsDevice;
  // 20-bit code in bits 4 to 23.
  void readThermocouple(std::uint32_t* raw, tStatusRecord& record);
  // Signed; shifted right by 4 it is a 12-bit signed code.
  void readColdJunction(std::uint16_t* raw, tStatusRecord& record);
};

template <class tWritePayload, class tReadPayload>
void tDigitalSensorsDevice::transact(std::uint32_t command, std::uint16_t requestLength, std::uint16_t replyLength,
                                     tWritePayload&& writePayload, tReadPayload&& readPayload, tStatusRecord& record) {
  if (record.code < 0) return;
  tHIDBuffer request(hid.getOutputReportLength(), requestLength, record);
  writeHeader(request, command, record);
  tHIDBufferWriter payloadWriter(request, 8, static_cast<std::uint16_t>(requestLength - 4));
  writePayload(payloadWriter, record);
  tHIDBuffer reply(hid.getInputReportLength(), replyLength, record);
  hid.write(request.getData(), request.getReportLength(), record);
  hid.read(reply.getData(), reply.getReportLength(), record);
  checkReply(reply, command, record);
  tHIDBufferReader payloadReader(reply, 8, static_cast<std::uint16_t>(replyLength - 4));
  if (record.code >= 0) readPayload(payloadReader, record);
}

}  // namespace nHolvar100::nPika100
