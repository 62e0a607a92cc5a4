/*
 * Drives a thermocouple device class against a simulated HID device and checks both the bytes it
 * sends and the values, codes and file names it gives back. A test sets versions, sensor words,
 * memory or faults in the simulated device, opens a tPlexBrindleDevice on its path, makes calls,
 * then reads the device's list of requests. Errors travel in a tStatusRecord or tStatus2 handed
 * from call to call, so a test that needs another request after a failure starts a new one. The
 * simulated devices are shared state that freshHIDDevice resets, which keeps table cases apart.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "devices/thermocouple/plexBrindleDevice.h"
#include "nWenda100/status.h"
#include "simulatedHID.h"

namespace nHolvar100 {
namespace {

using holvaruTest::freshHIDDevice;
using holvaruTest::kHIDPath;
using nWenda100::tStatus2;
using win32Control::tHIDFault;
using win32Control::tHIDFaultKind;
using win32Control::tSimulatedHIDDevice;
using tBytes = std::vector<std::uint8_t>;

// The first bytes of a report, zeros to its length.
tBytes report(std::initializer_list<std::uint8_t> head, std::size_t length = 65) {
  tBytes bytes(head);
  // Requests are compared at full report size, so stray non-zero bytes after the frame fail a test
  // too.
  bytes.resize(length, 0);
  return bytes;
}

class BrindleProtocol : public ::testing::Test {
 protected:
  // Runs after the test body's locals are destroyed, so a handle still open here was not released
  // by a tPlexBrindleDevice.
  void TearDown() override { EXPECT_EQ(win32Control::openDeviceHandles(), 0); }
  // A test that calls freshHIDDevice again must work with the reference it returns, since that
  // call resets the simulated devices behind this one.
  tSimulatedHIDDevice& device = freshHIDDevice();
};

// The frames share a layout: 0xD5 first, the frame length at byte 2, the command at byte 4,
// arguments from byte 8 and the record's code in the last four bytes. A version request has no
// arguments, so its length is 8 + 4 = 12.
TEST_F(BrindleProtocol, EachCommandSendsItsFrame) {
  struct tCase {
    const char* what;
    std::function<void(tPlexBrindleDevice&, tStatusRecord&)> call;
    tBytes request;
  } cases[] = {
      {"echo",
       [](tPlexBrindleDevice& d, tStatusRecord& r) {
         const std::uint8_t out[4] = {9, 8, 7, 6};
         std::uint8_t in[4];
         d.echo(in, out, r);
       },
       report({0xD5, 0, 16, 0, 0x01, 0, 0, 0, 9, 8, 7, 6, 0, 0, 0, 0})},
      {"firmware version",
       [](tPlexBrindleDevice& d, tStatusRecord& r) {
         std::uint32_t v;
         d.readFirmwareVersion(&v, r);
       },
       report({0xD5, 0, 12, 0, 0x02, 0, 0, 0, 0, 0, 0, 0})},
      {"secondary version",
       [](tPlexBrindleDevice& d, tStatusRecord& r) {
         std::uint32_t v;
         d.readSecondaryVersion(&v, r);
       },
       report({0xD5, 0, 12, 0, 0x03, 0, 0, 0, 0, 0, 0, 0})},
      {"memory under warning 5",
       [](tPlexBrindleDevice& d, tStatusRecord& r) {
         // The warning does not stop the read and goes out with it: the 05 at byte 18 of the
         // expected frame is this code.
         r.code = 5;
         std::uint8_t out[32];
         // The address goes out low byte first, 0x20 then 0x7C at bytes 12 and 13, and the count
         // of 32 as 0x20 at byte 16.
         d.readMemory(0x7C20, out, 32, r);
       },
       report({0xD5, 0x00, 0x16, 0x00, 0x35, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00,
               0x00, 0x20, 0x7C, 0x00, 0x00, 0x20, 0x00, 0x05, 0x00, 0x00, 0x00})},
      {"thermocouple",
       [](tPlexBrindleDevice& d, tStatusRecord& r) {
         std::uint32_t v;
         d.readThermocouple(&v, r);
       },
       report({0xD5, 0, 14, 0, 0x42, 0, 0, 0, 1, 0, 0, 0, 0, 0})},
      {"cold junction",
       [](tPlexBrindleDevice& d, tStatusRecord& r) {
         std::uint16_t v;
         d.readColdJunction(&v, r);
       },
       report({0xD5, 0, 14, 0, 0x43, 0, 0, 0, 5, 0, 0, 0, 0, 0})},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSimulatedHIDDevice& d = freshHIDDevice();
    tStatusRecord record;
    tPlexBrindleDevice brindle(kHIDPath, record);
    c.call(brindle, record);
    // Not compared with 0, because the memory case starts with warning 5.
    EXPECT_GE(record.code, 0);
    // Exactly one request also shows that opening the device sends nothing by itself.
    ASSERT_EQ(d.requests.size(), 1u);
    EXPECT_EQ(d.requests[0], c.request);
  }
}

TEST_F(BrindleProtocol, TheInitialisationSequenceIsEchoThenTheTwoCommands) {
  tStatusRecord record;
  tPlexBrindleDevice brindle(kHIDPath, record);
  brindle.verifyCommunication(record);
  EXPECT_EQ(record.code, 0);
  ASSERT_EQ(device.requests.size(), 3u);
  EXPECT_EQ(device.requests[0], report({0xD5, 0, 16, 0, 0x01, 0, 0, 0, 0, 1, 2, 3}));
  EXPECT_EQ(device.requests[1], report({0xD5, 0, 12, 0, 0x41}));
  EXPECT_EQ(device.requests[2], report({0xD5, 0, 12, 0, 0x44}));
}

TEST_F(BrindleProtocol, AWrongEchoOrAFailedStepEndsTheSequence) {
  // The reply to the echo no longer matches what was sent, so the sequence stops after one request
  // with a code of its own.
  device.corruptEcho = true;
  tStatusRecord record;
  tPlexBrindleDevice brindle(kHIDPath, record);
  brindle.verifyCommunication(record);
  EXPECT_EQ(record.code, -52003);
  EXPECT_STREQ(record.file, "tDigitalSensorsDevice");
  EXPECT_EQ(device.requests.size(), 1u);

  tSimulatedHIDDevice& d = freshHIDDevice();
  // A negative status in the reply to 0x41 must come back unchanged, and the count of two requests
  // shows that 0x44 was not sent.
  d.faults.push_back({tHIDFaultKind::kStatus, 0x41, 0, -12345});
  tStatusRecord second;
  tPlexBrindleDevice again(kHIDPath, second);
  again.verifyCommunication(second);
  EXPECT_EQ(second.code, -12345);
  EXPECT_EQ(d.requests.size(), 2u);
}

TEST_F(BrindleProtocol, RepliesGiveTheDevicesWords) {
  device.firmwareVersion = 0x0110C001u;
  device.secondaryVersion = 0x01234567u;
  // The four bytes all differ, so a reply decoded in the wrong byte order could not pass.
  device.thermocoupleWords = {0x01234567u};
  device.coldJunctionWords = {0xFF90};
  tStatusRecord record;
  tPlexBrindleDevice brindle(kHIDPath, record);
  std::uint32_t firmware = 0, secondary = 0, thermocouple = 0;
  std::uint16_t coldJunction = 0;
  brindle.readFirmwareVersion(&firmware, record);
  brindle.readSecondaryVersion(&secondary, record);
  brindle.readThermocouple(&thermocouple, record);
  brindle.readColdJunction(&coldJunction, record);
  EXPECT_EQ(record.code, 0);
  EXPECT_EQ(firmware, 0x0110C001u);
  EXPECT_EQ(secondary, 0x01234567u);
  EXPECT_EQ(thermocouple, 0x01234567u);
  EXPECT_EQ(coldJunction, 0xFF90);
}

// Silence, a bad size, a wrong header field and a late reply all end in the same code, -225509, so
// callers cannot tell them apart by it.
TEST_F(BrindleProtocol, AReplyThatIsNotThisCommandsAnswerIsRefusedAndNothingStored) {
  struct tCase {
    const char* what;
    tHIDFaultKind kind;
    std::int32_t value;
  } cases[] = {
      {"silent", tHIDFaultKind::kNoReply, 0},
      {"short report", tHIDFaultKind::kShortReport, 40},
      {"oversized report", tHIDFaultKind::kOversizedReport, 0},
      {"wrong ID", tHIDFaultKind::kWrongReportID, 0},
      {"wrong length", tHIDFaultKind::kWrongLength, 0},
      {"wrong command", tHIDFaultKind::kWrongCommand, 0},
      {"late", tHIDFaultKind::kLateReply, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    tSimulatedHIDDevice& d = freshHIDDevice();
    d.faults.push_back({c.kind, 0x02, 0, c.value});
    tStatusRecord record;
    tPlexBrindleDevice brindle(kHIDPath, record);
    // A pattern the device is not set to return, so any write to the output on failure would show.
    std::uint32_t firmware = 0xAAAAAAAAu;
    brindle.readFirmwareVersion(&firmware, record);
    EXPECT_EQ(record.code, -225509);
    EXPECT_EQ(firmware, 0xAAAAAAAAu);
    // Once failing, the record sends nothing more.
    std::uint32_t secondary = 0;
    brindle.readSecondaryVersion(&secondary, record);
    EXPECT_EQ(d.requests.size(), 1u);
  }
}

TEST_F(BrindleProtocol, ALateReplyIsNotTakenForTheNextCommandsAnswer) {
  device.faults.push_back({tHIDFaultKind::kLateReply, 0x02});
  tStatusRecord record;
  tPlexBrindleDevice brindle(kHIDPath, record);
  std::uint32_t firmware = 0;
  brindle.readFirmwareVersion(&firmware, record);
  EXPECT_EQ(record.code, -225509);
  // The first record is already failing and would keep the second command from being sent, so a
  // new one is needed to reach the device.
  tStatusRecord next;
  std::uint32_t secondary = 0xAAAAAAAAu;
  brindle.readSecondaryVersion(&secondary, next);
  // The reply to 0x02 turns up while 0x03 waits for its own. It is refused by its command, so one
  // late reply costs the following read as well.
  EXPECT_EQ(next.code, -225509);
  EXPECT_EQ(secondary, 0xAAAAAAAAu);
}

// An error replaces a warning or success, while a warning only fills a zero code: 3 then 5 stays
// 3, but 3 then -7 becomes -7. The value is stored under a warning and withheld under an error.
TEST_F(BrindleProtocol, TheReplyStatusMergesIntoTheRecord) {
  struct tCase {
    std::int32_t before;
    std::int32_t reply;
    std::int32_t after;
    bool stored;
  } cases[] = {
      {0, 5, 5, true}, {3, 5, 3, true}, {0, -7, -7, false}, {3, -7, -7, false}, {0, 0, 0, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.reply);
    tSimulatedHIDDevice& d = freshHIDDevice();
    d.faults.push_back({tHIDFaultKind::kStatus, 0x02, 0, c.reply});
    tStatusRecord record;
    tPlexBrindleDevice brindle(kHIDPath, record);
    // Set after the device is opened, so the warning is present only for the read under test.
    record.code = c.before;
    std::uint32_t firmware = 0;
    brindle.readFirmwareVersion(&firmware, record);
    EXPECT_EQ(record.code, c.after);
    EXPECT_EQ(firmware, c.stored ? d.firmwareVersion : 0u);
    // The file name is written together with the code, so it is checked only where the reply
    // changed the code.
    if (c.after != c.before) {
      EXPECT_STREQ(record.file, "tHIDeous");
    }
  }
}

TEST_F(BrindleProtocol, ReportsTooShortForAMemoryReadFailBeforeAnythingIsSent) {
  // The memory request is 22 bytes long, so an output report of 21 cannot hold it; an input report
  // of 45 is too short for a reply carrying 32 bytes.
  for (const bool input : {true, false}) {
    tSimulatedHIDDevice& d = freshHIDDevice();
    (input ? d.inputReportLength : d.outputReportLength) = input ? 45 : 21;
    tStatusRecord record;
    tPlexBrindleDevice brindle(kHIDPath, record);
    std::uint8_t out[32];
    brindle.readMemory(0x7C00, out, 32, record);
    EXPECT_EQ(record.code, -52012);
    EXPECT_TRUE(d.requests.empty());
  }
}

TEST_F(BrindleProtocol, ANullOutputSendsNothing) {
  tStatusRecord record;
  tPlexBrindleDevice brindle(kHIDPath, record);
  const std::function<void(tStatusRecord&)> calls[] = {
      [&](tStatusRecord& r) { brindle.readFirmwareVersion(nullptr, r); },
      [&](tStatusRecord& r) { brindle.readSecondaryVersion(nullptr, r); },
      [&](tStatusRecord& r) { brindle.readMemory(0x7C00, nullptr, 32, r); },
      [&](tStatusRecord& r) { brindle.readThermocouple(nullptr, r); },
      [&](tStatusRecord& r) { brindle.readColdJunction(nullptr, r); },
  };
  for (const auto& call : calls) {
    // A record left failing by the previous call would itself stop the sending and hide the null
    // check.
    tStatusRecord r;
    call(r);
    EXPECT_EQ(r.code, -52005);
  }
  EXPECT_TRUE(device.requests.empty());
}

// Firmware from 0x01100000 to 0x0110C001 passes whatever the secondary version is. Above that, the
// secondary version must lie in the same range, else -201165. Firmware below it gives -201168,
// even with a good secondary version.
TEST_F(BrindleProtocol, TheVersionGate) {
  struct tCase {
    std::uint32_t firmware;
    std::uint32_t secondary;
    std::int32_t code;
  } cases[] = {
      {0x0110C001u, 0x00000000u, 0},       {0x01100000u, 0xFFFFFFFFu, 0},       {0x0110C002u, 0x01100000u, 0},
      {0x0110C002u, 0x0110C001u, 0},       {0x0110C002u, 0x0110C002u, -201165}, {0x0110C002u, 0x010FFFFFu, -201165},
      {0x010FFFFFu, 0x01100000u, -201168}, {0x00000000u, 0x0110C001u, -201168},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.firmware);
    tSimulatedHIDDevice& d = freshHIDDevice();
    d.firmwareVersion = c.firmware;
    d.secondaryVersion = c.secondary;
    tStatusRecord record;
    tPlexBrindleDevice brindle(kHIDPath, record);
    tStatus2 status;
    brindle.checkFirmwareVersion(status);
    EXPECT_EQ(status.getCode(), c.code);
    // Both versions are read even where the firmware version alone decides.
    EXPECT_EQ(d.requests.size(), 2u);
  }
}

// Three transport codes are replaced by others and the rest pass through, as -52003 does. The
// merge comes on top: a status already at -1 keeps it, and a warning of 3 gives way to -201042.
TEST(BrindleStatusTranslation, MapsTheTransportsCodesUnderTheMergeRule) {
  struct tCase {
    std::int32_t status;
    std::int32_t record;
    std::int32_t after;
  } cases[] = {
      {0, 0, 0},
      {0, 5, 5},
      {3, 5, 3},
      {-1, 5, -1},
      {0, -225514, -201042},
      {0, -225513, -201003},
      {0, -225512, -200022},
      {0, -52003, -52003},
      {3, -225514, -201042},
      {-1, -225514, -1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.record);
    tStatus2 status(c.status);
    tStatusRecord record;
    record.code = c.record;
    tPlexBrindleDevice::translateHIDStatus(record, status);
    EXPECT_EQ(status.getCode(), c.after);
    if (c.after != c.status) {
      EXPECT_STREQ(status.getFile(), "tPlexBrindleDevice");
    }
  }
}

class BrindleInfoBlock : public BrindleProtocol {
 protected:
  BrindleInfoBlock() {
    // Neighbouring bytes differ, so an offset taken from the wrong place would not give the
    // expected value.
    for (std::size_t i = 0; i < device.infoBlock.size(); ++i) device.infoBlock[i] = static_cast<std::uint8_t>(i * 7);
    // The offset is held high byte first in bytes 322 to 325, so 3F 00 00 00 reads as 0x3F000000.
    device.infoBlock[322] = 0x3F;
    device.infoBlock[323] = 0x00;
    device.infoBlock[324] = 0x00;
    device.infoBlock[325] = 0x00;
  }
  std::vector<std::uint32_t> addresses() const {
    std::vector<std::uint32_t> out;
    for (const tBytes& r : device.requests) {
      // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
      // returns a value.
      EXPECT_EQ(win32Control::requestCommand(r), 0x35u);
      // Rebuilds only the low 16 bits of the address, which is enough for a block that ends at
      // 0x7DFF.
      out.push_back(static_cast<std::uint32_t>(r[12] | r[13] << 8));
    }
    return out;
  }
  static std::vector<std::uint32_t> sixteenReads() {
    std::vector<std::uint32_t> out;
    // Sixteen reads of 32 bytes cover 512 bytes, the last one starting at 0x7DE0.
    for (std::uint32_t k = 0; k < 16; ++k) out.push_back(0x7C00 + 32 * k);
    return out;
  }
};

TEST_F(BrindleInfoBlock, IsReadOnceInSixteenAscendingReads) {
  tStatusRecord record;
  tPlexBrindleDevice brindle(kHIDPath, record);
  tStatus2 status;
  std::uint32_t offset = 0;
  brindle.readInfoBlock(offset, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(offset, 0x3F000000u);
  EXPECT_EQ(addresses(), sixteenReads());
  // Changed behind the object's back: a second read of the device would give 0x40000000, so the
  // old value shows that the block is cached.
  device.infoBlock[322] = 0x40;
  brindle.readInfoBlock(offset, status);
  EXPECT_EQ(offset, 0x3F000000u);
  EXPECT_EQ(device.requests.size(), 16u);
}

TEST_F(BrindleInfoBlock, ACountOtherThanTheOneAskedLeavesItInvalid) {
  for (const std::int32_t count : {40, 31}) {
    SCOPED_TRACE(count);
    // The device is kept between passes because the fixture's constructor filled its block; only
    // the request list, counter and faults are renewed.
    device.requests.clear();
    device.transactions = 0;
    // The fault falls on the eleventh read, which covers bytes 320 to 351 and so the offset
    // itself. A count above the 32 asked for and one below it give different codes.
    device.faults = {{tHIDFaultKind::kMemoryCount, 0x35, 11, count}};
    tStatusRecord record;
    // The cache belongs to the object, so a new one has to read the block again.
    tPlexBrindleDevice brindle(kHIDPath, record);
    tStatus2 status;
    std::uint32_t offset = 0xAAAAAAAAu;
    brindle.readInfoBlock(offset, status);
    EXPECT_EQ(status.getCode(), count == 40 ? -225515 : -225509);
    EXPECT_EQ(offset, 0xAAAAAAAAu);
    EXPECT_EQ(device.requests.size(), 11u);
    // The next call reads the whole block again.
    tStatus2 again;
    brindle.readInfoBlock(offset, again);
    EXPECT_EQ(again.getCode(), 0);
    EXPECT_EQ(offset, 0x3F000000u);
    // 11 requests from the failed attempt plus 16 from a full read; nothing of the partial block
    // is reused.
    EXPECT_EQ(device.requests.size(), 27u);
  }
}

TEST_F(BrindleInfoBlock, AFailingStatusReadsNothing) {
  tStatusRecord record;
  tPlexBrindleDevice brindle(kHIDPath, record);
  tStatus2 status(-1);
  std::uint32_t offset = 0;
  brindle.readInfoBlock(offset, status);
  brindle.checkFirmwareVersion(status);
  EXPECT_TRUE(device.requests.empty());
}

}  // namespace
}  // namespace nHolvar100
