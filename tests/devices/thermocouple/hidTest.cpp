/*
 * Checks the HID transport against a simulated Windows device, and the buffers and cursors that
 * build and take apart its reports. tHID opens the device, learns its report lengths and moves
 * whole reports with bounded overlapped transfers; tHIDBuffer holds one report, and a writer or
 * reader walks a region of it. Errors are kept in a tStatusRecord, and a record that already
 * failed turns later calls into no-ops. For that reason the tests take a new record wherever a
 * second failure is to be seen.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boskuControl/control.h"
#include "devices/thermocouple/hid/hid.h"
#include "devices/thermocouple/hid/hidBuffer.h"
#include "simulatedHID.h"
#include "win32/types.h"

namespace nHolvar100 {
namespace {

using holvaruTest::freshHIDDevice;
using holvaruTest::kHIDPath;
using win32Control::tHIDFault;
using win32Control::tHIDFaultKind;
using win32Control::tSimulatedHIDDevice;

class HIDTransport : public ::testing::Test {
 protected:
  // Runs after the test's own tHID objects are gone, so each test, failing opens included, also
  // proves that handles and preparsed data were given back.
  void TearDown() override {
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
    EXPECT_EQ(win32Control::livePreparsedData(), 0);
  }
  tSimulatedHIDDevice& device = freshHIDDevice();
};

TEST_F(HIDTransport, OpensExclusivelyForOverlappedUseAndLearnsTheReportLengths) {
  device.inputReportLength = 64;
  device.outputReportLength = 65;
  {
    tStatusRecord record;
    tHID hid(kHIDPath, record);
    EXPECT_EQ(record.code, 0);
    EXPECT_EQ(hid.getInputReportLength(), 64);
    EXPECT_EQ(hid.getOutputReportLength(), 65);
    ASSERT_EQ(device.opens.size(), 1u);
    // Read and write access together, with share mode 0: nobody else can open the device while it
    // is held.
    EXPECT_EQ(device.opens[0].access, 0xC0000000u);
    EXPECT_EQ(device.opens[0].shareMode, 0u);
    EXPECT_EQ(device.opens[0].disposition, OPEN_EXISTING);
    EXPECT_EQ(device.opens[0].flags, FILE_FLAG_OVERLAPPED);
  }
  EXPECT_EQ(device.closes, 1u);
}

TEST_F(HIDTransport, OpenFailuresLeaveNothingToClose) {
  // Errors 2 and 3 mean the same to the caller as an unknown path, while a device held elsewhere
  // and a denied access keep codes of their own.
  struct tCase {
    const char* what;
    DWORD openError;
    bool held;
    bool missing;
    std::int32_t code;
  } cases[] = {
      {"no such path", 0, false, true, -225514},    {"file not found", 2, false, false, -225514},
      {"path not found", 3, false, false, -225514}, {"held elsewhere", 0, true, false, -225512},
      {"access denied", 5, false, false, -225508},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSimulatedHIDDevice& d = freshHIDDevice();
    d.openError = c.openError;
    d.heldElsewhere = c.held;
    tStatusRecord record;
    { tHID hid(c.missing ? "\\\\?\\hid#nothing" : kHIDPath, record); }
    EXPECT_EQ(record.code, c.code);
    EXPECT_STREQ(record.component, "holvaru");
    EXPECT_STREQ(record.file, "tHID");
    // A failed open yields no valid handle, so the destructor must not try to close one.
    EXPECT_EQ(d.closes, 0u);
  }
}

TEST_F(HIDTransport, CapabilityFailuresLeaveTheLengthsUnknown) {
  // One step fails per round, first the preparsed data and then the capabilities. The lengths stay
  // 0 in both, although the open itself succeeded.
  for (const bool preparsed : {true, false}) {
    tSimulatedHIDDevice& d = freshHIDDevice();
    d.failPreparsedData = preparsed;
    d.failCapabilities = !preparsed;
    tStatusRecord record;
    tHID hid(kHIDPath, record);
    EXPECT_EQ(record.code, preparsed ? -225503 : -225504);
    EXPECT_EQ(hid.getInputReportLength(), 0);
    EXPECT_EQ(hid.getOutputReportLength(), 0);
  }
}

TEST_F(HIDTransport, TransfersOnlyWholeReportsOfTheDevicesLength) {
  tStatusRecord record;
  tHID hid(kHIDPath, record);
  std::vector<std::uint8_t> report(65, 0);
  // The device's reports are 65 bytes here, so 64 is refused before any request or wait takes
  // place.
  hid.write(report.data(), 64, record);
  EXPECT_EQ(record.code, -52003);
  EXPECT_TRUE(device.requests.empty());

  tStatusRecord readRecord;
  hid.read(report.data(), 64, readRecord);
  EXPECT_EQ(readRecord.code, -52003);
  EXPECT_TRUE(device.waitBounds.empty());
}

TEST_F(HIDTransport, ASilentDeviceIsGivenUpAfterTheBoundAndItsBufferIsLeftAlone) {
  device.faults.push_back({tHIDFaultKind::kNoReply});
  tStatusRecord record;
  tHID hid(kHIDPath, record);
  std::vector<std::uint8_t> report(65, 0x11);
  report[0] = 0xD5;
  hid.write(report.data(), 65, record);
  EXPECT_EQ(record.code, 0);
  std::vector<std::uint8_t> reply(65, 0xEE);
  // After the bound the pending read is cancelled and waited for without limit, because Windows
  // may use the buffer and the OVERLAPPED structure until the operation has really ended.
  hid.read(reply.data(), 65, record);
  EXPECT_EQ(record.code, -225509);
  EXPECT_EQ(reply, std::vector<std::uint8_t>(65, 0xEE));
  // The write's wait, the read's bounded wait, then the wait for its cancellation.
  EXPECT_EQ(device.waitBounds, (std::vector<DWORD>{tHID::kTransferBoundMs, tHID::kTransferBoundMs, INFINITE}));
}

// A write that does not end within the bound, or ends with part of the
// report, is a write failure; the device has seen no request.
TEST_F(HIDTransport, AStalledOrShortWriteIsAWriteFailure) {
  struct tCase {
    const char* what;
    tHIDFaultKind kind;
    std::int32_t value;
    // A stalled write needs a second, unlimited wait for its cancellation. A short write has
    // already ended, so its one bounded wait is enough.
    std::vector<DWORD> waits;
  } cases[] = {
      {"stalled", tHIDFaultKind::kStalledWrite, 0, {tHID::kTransferBoundMs, INFINITE}},
      {"short", tHIDFaultKind::kShortWrite, 64, {tHID::kTransferBoundMs}},
      {"nothing written", tHIDFaultKind::kShortWrite, 0, {tHID::kTransferBoundMs}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSimulatedHIDDevice& d = freshHIDDevice();
    d.faults.push_back({c.kind, 0, 1, c.value});
    tStatusRecord record;
    tHID hid(kHIDPath, record);
    std::vector<std::uint8_t> report(65, 0);
    report[0] = 0xD5;
    hid.write(report.data(), 65, record);
    EXPECT_EQ(record.code, -225510);
    EXPECT_STREQ(record.file, "tHID");
    EXPECT_TRUE(d.requests.empty());
    EXPECT_EQ(d.waitBounds, c.waits);
    // The record still holds the write's failure, so this read must neither wait nor replace the
    // code.
    hid.read(report.data(), 65, record);
    EXPECT_EQ(record.code, -225510);
    EXPECT_EQ(d.waitBounds.size(), c.waits.size());
  }
}

TEST_F(HIDTransport, AGoneDeviceAndAShortReportAreTransferFailures) {
  tStatusRecord record;
  tHID hid(kHIDPath, record);
  std::vector<std::uint8_t> report(65, 0);
  report[0] = 0xD5;

  // A report that arrives too short gives the same code as one that never arrives.
  device.faults.push_back({tHIDFaultKind::kShortReport, 0, 1, 0});
  hid.write(report.data(), 65, record);
  hid.read(report.data(), 65, record);
  EXPECT_EQ(record.code, -225509);

  device.present = false;
  for (const bool reading : {false, true}) {
    // A new record for each direction; with a shared one the second transfer would be skipped and
    // prove nothing.
    tStatusRecord gone;
    if (reading)
      hid.read(report.data(), 65, gone);
    else
      hid.write(report.data(), 65, gone);
    EXPECT_EQ(gone.code, -225513);
  }
}

TEST_F(HIDTransport, AFailingRecordMakesEveryOperationANoOp) {
  tStatusRecord record;
  record.code = -1;
  tHID hid(kHIDPath, record);
  std::vector<std::uint8_t> report(65, 0);
  hid.write(report.data(), 65, record);
  hid.read(report.data(), 65, record);
  // A buffer made with a failing record gets no storage, so getData() is null and must not be
  // written to.
  tHIDBuffer buffer(65, 12, record);
  EXPECT_EQ(record.code, -1);
  EXPECT_EQ(buffer.getData(), nullptr);
  EXPECT_TRUE(device.opens.empty());
}

TEST(HIDBuffer, IsZeroButForTheReportIDOrHasNoStorage) {
  tStatusRecord record;
  tHIDBuffer buffer(65, 22, record);
  ASSERT_NE(buffer.getData(), nullptr);
  std::vector<std::uint8_t> expected(65, 0);
  expected[0] = 0xD5;
  EXPECT_EQ(std::vector<std::uint8_t>(buffer.getData(), buffer.getData() + 65), expected);

  // A message of 22 bytes does not fit a report of 16, and the buffer is left without storage.
  tHIDBuffer tooLong(16, 22, record);
  EXPECT_EQ(record.code, -52012);
  EXPECT_EQ(tooLong.getData(), nullptr);

  tStatusRecord memory;
  boskuControl::failAllocationAt(1);
  tHIDBuffer none(65, 22, memory);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(memory.code, -52000);
  EXPECT_EQ(none.getData(), nullptr);
}

TEST(HIDBufferCursors, StayInTheirRegion) {
  tStatusRecord record;
  tHIDBuffer buffer(65, 20, record);
  // The region runs from byte 8 up to but not including 12, just room for one 32-bit value. The
  // next byte is refused, and byte 12 keeps its 0.
  tHIDBufferWriter writer(buffer, 8, 12);
  writer.writeU32(0x04030201u, record);
  EXPECT_EQ(record.code, 0);
  writer.writeU8(0xFF, record);
  EXPECT_EQ(record.code, -52012);
  EXPECT_STREQ(record.file, "tHIDBufferWriter");
  EXPECT_EQ(buffer.getData()[12], 0);

  tStatusRecord readRecord;
  tHIDBufferReader reader(buffer, 8, 12);
  std::uint32_t word = 0;
  reader.readU32(word, readRecord);
  EXPECT_EQ(word, 0x04030201u);
  std::uint8_t byte = 0x77;
  reader.readU8(byte, readRecord);
  EXPECT_EQ(readRecord.code, -52012);
  EXPECT_EQ(byte, 0x77);

  // A value that runs past the region keeps its old value.
  tStatusRecord partRecord;
  // Three bytes are left for a four-byte value; none of them may reach the variable.
  tHIDBufferReader part(buffer, 8, 11);
  std::uint32_t kept = 0xABCDu;
  part.readU32(kept, partRecord);
  EXPECT_EQ(partRecord.code, -52012);
  EXPECT_EQ(kept, 0xABCDu);

  // A region beyond the message is empty.
  tStatusRecord outside;
  // The message is 20 bytes long and the region ends at 24, so all of it is refused, even bytes 16
  // to 19 that lie inside the message.
  tHIDBufferReader beyond(buffer, 16, 24);
  beyond.readU8(byte, outside);
  EXPECT_EQ(outside.code, -52012);
}

TEST(HIDBufferCursors, ReadBytesTakesACountedRunOnlyWhenItFits) {
  // The capacity goes in as the room in the output and comes back as the count. A count of 40
  // against 32 copies nothing but reports the 40 needed. In the last row the region has 33 - 2 =
  // 31 bytes after the count, less than the 32 asked for, so it is refused although the 20 counted
  // bytes would fit.
  struct tCase {
    std::uint16_t count;
    std::uint16_t capacity;
    std::uint16_t regionEnd;
    std::int32_t code;
    std::uint16_t capacityAfter;
    std::size_t copied;
  } cases[] = {
      {40, 32, 34, -225515, 40, 0},
      {20, 32, 34, 0, 20, 20},
      {32, 32, 34, 0, 32, 32},
      {20, 32, 33, -52012, 32, 0},  // no room for the capacity asked
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.count);
    tStatusRecord record;
    tHIDBuffer buffer(65, 65, record);
    std::uint8_t* data = buffer.getData();
    // The run starts with its length in two bytes, low byte first.
    data[0] = static_cast<std::uint8_t>(c.count);
    data[1] = static_cast<std::uint8_t>(c.count >> 8);
    // Each byte holds its own index, so after the two length bytes out[i] must be i + 2; a shifted
    // copy would show at once.
    for (int i = 2; i < 65; ++i) data[i] = static_cast<std::uint8_t>(i);
    std::uint8_t out[40];
    // The filler 0xEE is above any index used, so untouched bytes can be told from copied ones.
    std::memset(out, 0xEE, sizeof out);
    tHIDBufferReader reader(buffer, 0, c.regionEnd);
    std::uint16_t capacity = c.capacity;
    reader.readBytes(out, capacity, record);
    EXPECT_EQ(record.code, c.code);
    EXPECT_EQ(capacity, c.capacityAfter);
    for (std::size_t i = 0; i < sizeof out; ++i)
      EXPECT_EQ(out[i], i < c.copied ? static_cast<std::uint8_t>(i + 2) : 0xEE) << i;
    // Nothing was consumed after a refusal.
    EXPECT_EQ(reader.getPosition(), c.code == 0 ? 2 + c.count : 0);
  }
}

}  // namespace
}  // namespace nHolvar100
