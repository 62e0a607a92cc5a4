#pragma once
// Test controls of the hardware configuration and the address resolver: counts of opens and resolves,
// injected failures, and the address a device resolves to.

#include <cstdint>

#include "nTrell100/guid.h"

namespace ferrouControl {

inline constexpr std::int32_t kAddressNotFound = -50402;  // no address seeded for the device

struct tConfigurationCounts {
  std::uint32_t initializations = 0;  // successful ones
  std::uint32_t reverts = 0;
  std::uint32_t finalizations = 0;
  std::int64_t live = 0;
  std::uint32_t resolves = 0;
  std::uint32_t lastResolveTimeout = 0;
  std::int64_t liveResolvers = 0;
  std::uint32_t changeDetectionSwitches = 0;
};
tConfigurationCounts configurationCounts();

// The next initialisations fail with code (0: they succeed).
void failConfigurationInitialize(std::int32_t code);
// The address resolve answers for a device; a failure code makes it fail.
void setResolvedAddress(const nTrell100::tGUID& device, std::uint32_t address);
void failResolve(std::int32_t code);
// getStorage answers null while set.
void setStorageMissing(bool missing);
// Forgets addresses, failures, the missing storage and counts (live counts stay).
void resetConfiguration();

}  // namespace ferrouControl
