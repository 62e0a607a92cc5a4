#pragma once
// The module's version and the oldest version it is compatible with, exported for the host, and
// compareVersion for a caller's accepted range; HOLVARU_EXPORT marks what the library exports.

#include <cstdint>

#include "bosku/version.h"

#if defined(HOLVARU_BUILDING_MODULE)
#define HOLVARU_EXPORT __attribute__((visibility("default")))
#else
#define HOLVARU_EXPORT
#endif

namespace nHolvar100 {

inline constexpr std::uint32_t kCurrentVersion = 0x1260C000;
inline constexpr std::uint32_t kOldestCompatibleVersion = 0x02004000;

inline constexpr std::int32_t kVersionRangeReversed = -50000;
inline constexpr std::int32_t kVersionTooOld = -50253;
inline constexpr std::int32_t kVersionTooNew = -50252;

HOLVARU_EXPORT tSSVersion getCurrentVersion();
HOLVARU_EXPORT tSSVersion getOldestCompatibleVersion();
// Checks a caller's accepted range [oldestWanted, newestWanted] against the
// module's; merges the result into status and traces a failure.
HOLVARU_EXPORT void compareVersion(const tSSVersion& newestWanted, const tSSVersion& oldestWanted, std::int32_t& status,
                                   const char* componentName);

}  // namespace nHolvar100
