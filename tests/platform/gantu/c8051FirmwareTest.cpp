// The sequential control-block cursor and the scripted C8051 firmware stand-in.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "gantuControl/c8051Firmware.h"
#include "nPavo100/delegatingControlParameterBlock.h"

namespace {

using nPavo100::tDelegatingControlParameterBlock;
using nPavo100::tFixedSizeControlParameterBlock;

TEST(DelegatingControlParameterBlock, WritesAndReadsInOrderAndStopsAtTheEnd) {
  std::int32_t status = 0;
  tFixedSizeControlParameterBlock block(13, status);
  tDelegatingControlParameterBlock writer(block);
  writer.writeU8(7, status);
  writer.writeU32(0x01020304, status);
  writer.writeF64(2.5, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(writer.getPosition(), 13u);
  const std::uint8_t* bytes = std::as_const(block).getBytes();
  EXPECT_EQ(bytes[1], 0x04);  // little-endian
  writer.writeU8(1, status);
  EXPECT_EQ(status, -50005);
  EXPECT_EQ(writer.getPosition(), 13u);

  status = 0;
  tDelegatingControlParameterBlock reader(static_cast<const tFixedSizeControlParameterBlock&>(block));
  EXPECT_EQ(reader.readU8(status), 7);
  EXPECT_EQ(reader.readU32(status), 0x01020304u);
  EXPECT_EQ(reader.readF64(status), 2.5);
  EXPECT_EQ(reader.readU8(status), 0);
  EXPECT_EQ(status, -50005);
  // A read-only cursor refuses writes.
  status = 0;
  reader.writeU8(1, status);
  EXPECT_EQ(status, -50150);
}

nWenda100::tStatus2 sendList(gantuControl::tC8051Firmware& firmware, const std::vector<std::uint8_t>& bytes,
                             std::vector<std::uint8_t>& reply) {
  nWenda100::tStatus2 status;
  const tFixedSizeControlParameterBlock in(static_cast<const void*>(bytes.data()), bytes.size());
  reply.assign(3, 0xEE);
  tFixedSizeControlParameterBlock out(static_cast<void*>(reply.data()), reply.size());
  firmware.control(0xC8051, in, &out, status);
  return status;
}

TEST(C8051Firmware, ChecksTheFramingAndRepliesAsScripted) {
  gantuControl::tC8051Firmware firmware;
  gantuControl::tFirmwareRuntime runtime(firmware, 5);
  nWenda100::tStatus2 status;
  EXPECT_EQ(runtime.getControlTarget(5, status), &firmware);
  EXPECT_EQ(runtime.getControlTarget(6, status), nullptr);

  const std::vector<std::uint8_t> list = {2, 0, 0, 0, 1, 0, 1, 255, 2, 1};
  std::vector<std::uint8_t> reply;
  EXPECT_EQ(sendList(firmware, list, reply).getCode(), 0);
  EXPECT_EQ(reply, (std::vector<std::uint8_t>{1, 0, 1}));
  firmware.replyWithSent(1);
  sendList(firmware, list, reply);
  EXPECT_EQ(reply, (std::vector<std::uint8_t>{255, 2, 1}));
  firmware.replyWithBytes({9});
  sendList(firmware, list, reply);
  EXPECT_EQ(reply, (std::vector<std::uint8_t>{9, 0xEE, 0xEE}));
  EXPECT_EQ(firmware.lastList().size(), 2u);

  // A count that does not match the bytes is refused and not answered.
  EXPECT_EQ(sendList(firmware, {3, 0, 0, 0, 1, 0, 1}, reply).getCode(), -50150);
  EXPECT_EQ(firmware.framingErrors(), 1u);
  firmware.answerWith(0xC8051, 7);
  EXPECT_EQ(sendList(firmware, list, reply).getCode(), 7);
  firmware.answerWith(0xC8051, -1);
  EXPECT_EQ(sendList(firmware, list, reply).getCode(), -1);
  EXPECT_EQ(firmware.count(0xC8051), 6u);
  EXPECT_EQ(firmware.log()[0].input, list);
}

}  // namespace
