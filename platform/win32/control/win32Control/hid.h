#pragma once
// Simulated HID devices by path, with a scripted firmware and faults per
// transaction, behind the HID stand-in. Never included by the module.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/types.h"

// Simulated HID devices behind CreateFileA, by device path, with a scripted
// firmware answering the digital-sensor message frame: report ID 0xD5, a
// zero byte, u16 message length, u32 command, payload, i32 status in the
// message's last four bytes, all little-endian. Never included by the module.
namespace win32Control {

// What a fault does to one transaction. value: the status (kStatus), the
// bytes delivered (kShortReport; 0 = one less than the report), the memory
// count put in the reply (kMemoryCount), the reply's delay in ms (kLatency).
enum class tHIDFaultKind {
  kStatus,
  kNoReply,          // the device stays silent
  kLateReply,        // the reply comes only after the first wait for it has given up
  kShortReport,      // fewer bytes than the input report
  kOversizedReport,  // more bytes than the input report: the read fails, nothing is written
  kWrongReportID,
  kWrongLength,
  kWrongCommand,
  kMemoryCount,
  kRemove,  // the device goes (transfers fail with 1167, opens with 2) until present is set again
  kLatency,
  kStalledWrite,  // the request never leaves: its write does not complete
  kShortWrite,    // only value bytes of the request are written (the firmware sees nothing)
};

// Applies to transactions of command (0: any), at the transaction-th
// transaction of the device counted from 1 (0: every one).
struct tHIDFault {
  tHIDFaultKind kind = tHIDFaultKind::kStatus;
  std::uint32_t command = 0;
  std::uint32_t transaction = 0;
  std::int32_t value = 0;
};

struct tHIDOpen {
  DWORD access = 0;
  DWORD shareMode = 0;
  DWORD disposition = 0;
  DWORD flags = 0;
};

struct tSimulatedHIDDevice {
  // Report lengths as the HID library gives them, ID byte included.
  std::uint16_t inputReportLength = 65;
  std::uint16_t outputReportLength = 65;
  std::uint32_t firmwareVersion = 0x0110C001u;   // command 0x02
  std::uint32_t secondaryVersion = 0x01100000u;  // command 0x03
  // Device memory from 0x7C00 (command 0x35); other addresses read zero.
  std::array<std::uint8_t, 512> infoBlock{};
  // Words of commands 0x42 and 0x43, in order; the last one repeats, none gives 0.
  std::vector<std::uint32_t> thermocoupleWords;
  std::vector<std::uint16_t> coldJunctionWords;
  std::vector<tHIDFault> faults;
  bool corruptEcho = false;  // the echo's last byte comes back one higher
  // Replies sent as they stand in place of the firmware's, one per request
  // (of any length: one longer than the input report fails the read).
  std::vector<std::vector<std::uint8_t>> scriptedReplies;

  bool present = true;
  bool heldElsewhere = false;  // another process has it open: opens fail with 32
  DWORD openError = 0;         // non-zero: opens fail with it
  bool failPreparsedData = false;
  bool failCapabilities = false;

  // Recorded.
  std::vector<std::vector<std::uint8_t>> requests;  // every output report written
  std::vector<tHIDOpen> opens;
  std::uint32_t closes = 0;
  std::uint32_t openHandles = 0;
  std::vector<DWORD> waitBounds;  // every GetOverlappedResultEx bound
  std::uint32_t transactions = 0;
  std::size_t nextThermocoupleWord = 0;
  std::size_t nextColdJunctionWord = 0;
};

// The device at path, made on first use (a host program lists its devices
// this way; the module never enumerates).
tSimulatedHIDDevice& simulatedHIDDevice(const std::string& path);
std::vector<std::string> simulatedHIDDevicePaths();
void resetSimulatedHIDDevices();

std::int64_t openDeviceHandles();  // over all devices
std::int64_t livePreparsedData();  // got and not yet freed
std::int64_t liveTaskMemory();     // CoTaskMemAlloc blocks not yet freed

// Commands of the simulated firmware.
inline constexpr std::uint32_t kHIDEcho = 0x01;
inline constexpr std::uint32_t kHIDFirmwareVersion = 0x02;
inline constexpr std::uint32_t kHIDSecondaryVersion = 0x03;
inline constexpr std::uint32_t kHIDReadMemory = 0x35;
inline constexpr std::uint32_t kHIDInitialize1 = 0x41;
inline constexpr std::uint32_t kHIDThermocouple = 0x42;
inline constexpr std::uint32_t kHIDColdJunction = 0x43;
inline constexpr std::uint32_t kHIDInitialize2 = 0x44;
inline constexpr std::uint32_t kHIDInfoBlockAddress = 0x7C00;

// The command of a recorded request.
std::uint32_t requestCommand(const std::vector<std::uint8_t>& request);

}  // namespace win32Control
