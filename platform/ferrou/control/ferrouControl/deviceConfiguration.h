#pragma once
// Test controls of the hardware configuration's device queries: seed simulated devices (name, identifier,
// ports, expansions, channels by usage type) and count the queries.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "nTrell100/guid.h"

namespace ferrouControl {

// Codes the stand-in raises (component "ferrou").
inline constexpr std::int32_t kConfigurationNull = -50004;
inline constexpr std::int32_t kDeviceNotConfigured = -50401;

// An accessory connected to a device and the connection between them.
struct tConnectedAccessory {
  nTrell100::tGUID accessory;
  nTrell100::tGUID connection;
};

struct tSimulatedDevice {
  nTrell100::tGUID guid;
  std::u16string name;
  std::uint32_t identifier = 0;
  std::uint32_t productNumber = 0;
  std::map<std::u16string, std::uint32_t> linesInPort;
  std::map<std::u16string, std::vector<std::u16string>> expansions;
  std::map<std::uint32_t, std::vector<std::u16string>> channelsByUsageType;
  std::int32_t failureCode = 0;  // non-zero: every query on the device fails with it
  // Accessories are simulated devices too (their product number is asked
  // for by GUID); connections are configuration objects of the storage.
  std::vector<tConnectedAccessory> accessories;
  // Non-zero: the connection list handed out is that many entries longer
  // (repeating the last connection) or, negative, shorter than the accessories'.
  std::int32_t connectionListSkew = 0;
};

// Adds or replaces (by GUID) a device of the configuration.
void addSimulatedDevice(const tSimulatedDevice& device);
void clearSimulatedDevices();
// Every query on a seeded device fails with code from now on (0: none).
void failSimulatedDevice(const nTrell100::tGUID& guid, std::int32_t code);
// The configured device of that name (compared without case) or GUID, for
// the stand-ins that resolve device names; false when there is none.
bool findSimulatedDevice(std::u16string_view name, tSimulatedDevice& device);
bool findSimulatedDevice(const nTrell100::tGUID& guid, tSimulatedDevice& device);
// Number of device queries answered or failed since the last clear.
std::uint64_t deviceQueryCount();

}  // namespace ferrouControl
