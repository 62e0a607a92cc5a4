#pragma once
// Test controls of the hardware configuration's device queries: seed simulated devices (name, identifier,
// ports, expansions, channels by usage type) and count the queries.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "nTrell100/guid.h"

namespace ferrouControl {

// Codes the stand-in raises (component "ferrou").
inline constexpr std::int32_t kConfigurationNull = -50004;
inline constexpr std::int32_t kDeviceNotConfigured = -50401;

struct tSimulatedDevice {
  nTrell100::tGUID guid;
  std::u16string name;
  std::uint32_t identifier = 0;
  std::uint32_t productNumber = 0;
  std::map<std::u16string, std::uint32_t> linesInPort;
  std::map<std::u16string, std::vector<std::u16string>> expansions;
  std::map<std::uint32_t, std::vector<std::u16string>> channelsByUsageType;
  std::int32_t failureCode = 0;  // non-zero: every query on the device fails with it
};

// Adds or replaces (by GUID) a device of the configuration.
void addSimulatedDevice(const tSimulatedDevice& device);
void clearSimulatedDevices();
// Every query on a seeded device fails with code from now on (0: none).
void failSimulatedDevice(const nTrell100::tGUID& guid, std::int32_t code);
// Number of device queries answered or failed since the last clear.
std::uint64_t deviceQueryCount();

}  // namespace ferrouControl
