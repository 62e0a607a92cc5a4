// Feeds arbitrary reply reports to every command of the thermocouple
// device. Byte 0 picks the input report length; then each reply is a length
// byte and that many bytes. Whatever comes back, nothing is read or written
// outside the report buffers, a refused reply stores nothing, and the
// information block is taken only from sixteen whole memory replies, and the
// scaling made of it is finite or refused.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include <cmath>

#include "devices/thermocouple/brindleScaling.h"
#include "devices/thermocouple/plexBrindleDevice.h"
#include "fuzzInput.h"
#include "win32Control/hid.h"

namespace {

using nFuzz::check;

constexpr char kPath[] = "\\\\?\\hid#fuzz&mi_00";
using tBytes = std::vector<std::uint8_t>;

std::uint32_t le(const tBytes& b, std::size_t at, int n) {
  std::uint32_t v = 0;
  for (int i = n - 1; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
  return v;
}

// A reply the protocol must take as the answer to a 32-byte memory read.
bool wholeMemoryReply(const tBytes& r, std::size_t reportLength) {
  return r.size() == reportLength && r.size() >= 46 && r[0] == 0xD5 && le(r, 2, 2) == 46 && le(r, 4, 4) == 0x35 &&
         le(r, 8, 2) == 32 && static_cast<std::int32_t>(le(r, 42, 4)) >= 0;
}

// Every other command, each with a record of its own: a failure leaves the
// caller's value as it was.
void checkOtherCommands(nHolvar100::tPlexBrindleDevice& brindle) {
  const auto unchangedOnFailure = [](const nHolvar100::tStatusRecord& r, bool unchanged) {
    check(r.code >= 0 || unchanged);
  };
  {
    nHolvar100::tStatusRecord r;
    std::uint32_t v = 0x5A5A5A5Au;
    brindle.readFirmwareVersion(&v, r);
    unchangedOnFailure(r, v == 0x5A5A5A5Au);
  }
  {
    nHolvar100::tStatusRecord r;
    std::uint32_t v = 0x5A5A5A5Au;
    brindle.readSecondaryVersion(&v, r);
    unchangedOnFailure(r, v == 0x5A5A5A5Au);
  }
  {
    nHolvar100::tStatusRecord r;
    std::uint32_t v = 0x5A5A5A5Au;
    brindle.readThermocouple(&v, r);
    unchangedOnFailure(r, v == 0x5A5A5A5Au);
  }
  {
    nHolvar100::tStatusRecord r;
    std::uint16_t v = 0x5A5A;
    brindle.readColdJunction(&v, r);
    unchangedOnFailure(r, v == 0x5A5A);
  }
  {
    nHolvar100::tStatusRecord r;
    std::uint8_t out[32];
    for (std::uint8_t& b : out) b = 0x5A;
    brindle.readMemory(0x7C00, out, 32, r);
    bool untouched = true;
    for (std::uint8_t b : out) untouched = untouched && b == 0x5A;
    unchangedOnFailure(r, untouched);
  }
  {
    nHolvar100::tStatusRecord r;
    const std::uint8_t pattern[4] = {1, 2, 3, 4};
    std::uint8_t echoed[4] = {9, 9, 9, 9};
    brindle.echo(echoed, pattern, r);
    unchangedOnFailure(r, echoed[0] == 9 && echoed[1] == 9 && echoed[2] == 9 && echoed[3] == 9);
  }
}

// Both channels' slope and intercept from whatever block came back: finite,
// or refused with zeros.
void checkScaling(nHolvar100::tPlexBrindleDevice& brindle) {
  for (const bool thermocouple : {true, false}) {
    nWenda100::tStatus2 status;
    const nHoldex100::tBrindleScaling scaling = nHoldex100::deviceScaling(brindle, thermocouple, status);
    if (status.isFatal())
      check(scaling.gain == 0.0 && scaling.offset == 0.0);
    else
      check(std::isfinite(scaling.gain) && std::isfinite(scaling.offset));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  win32Control::resetSimulatedHIDDevices();
  win32Control::tSimulatedHIDDevice& device = win32Control::simulatedHIDDevice(kPath);
  device.inputReportLength = static_cast<std::uint16_t>(14 + data[0] % 64);
  std::vector<tBytes> replies;
  for (std::size_t at = 1; at < size;) {
    const std::size_t n = data[at++];
    const std::size_t end = at + n < size ? at + n : size;
    replies.emplace_back(data + at, data + end);
    at = end;
  }
  // Replies that run out are empty reports, which every command refuses.
  while (replies.size() < 40) replies.emplace_back();
  device.scriptedReplies = replies;

  {
    nHolvar100::tStatusRecord opened;
    nHolvar100::tPlexBrindleDevice brindle(kPath, opened);
    check(opened.code == 0);

    nWenda100::tStatus2 status;
    std::uint32_t coldJunction = 0xA5A5A5A5u;
    brindle.readInfoBlock(coldJunction, status);
    const std::uint32_t used = device.transactions;
    bool whole = used == 16;
    for (std::uint32_t k = 0; k < used && whole; ++k) whole = wholeMemoryReply(replies[k], device.inputReportLength);
    check(status.isNotFatal() == whole);
    if (whole) {
      const tBytes& chunk = replies[10];  // bytes 320 to 351 of the block
      check(coldJunction == (static_cast<std::uint32_t>(chunk[12]) << 24 | static_cast<std::uint32_t>(chunk[13]) << 16 |
                             static_cast<std::uint32_t>(chunk[14]) << 8 | chunk[15]));
      // Cached: a second call sends nothing.
      brindle.readInfoBlock(coldJunction, status);
      check(device.transactions == used);
      checkScaling(brindle);
      check(device.transactions == used);
    } else {
      check(coldJunction == 0xA5A5A5A5u);
    }

    checkOtherCommands(brindle);
    nWenda100::tStatus2 gate;
    brindle.checkFirmwareVersion(gate);
    nHolvar100::tStatusRecord sequence;
    brindle.verifyCommunication(sequence);
  }
  check(win32Control::openDeviceHandles() == 0);
  return 0;
}
