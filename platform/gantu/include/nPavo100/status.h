#pragma once
// Codes the runtime framework stand-in raises and its merge rule, shared by its value types and the
// simulated runtime.

#include <cstdint>

namespace nPavo100 {

// Codes the runtime framework stand-in raises.
inline constexpr std::int32_t kOutOfMemory = -50352;
inline constexpr std::int32_t kInvalidArgument = -50150;
// A field offset or size outside a control parameter block.
inline constexpr std::int32_t kParameterBlockTooSmall = -50005;

// Stores code under the merge rule: success takes any code, a warning only
// an error, an error nothing.
inline void mergeStatus(std::int32_t& status, std::int32_t code) noexcept {
  if ((status == 0 && code != 0) || (status > 0 && code < 0)) status = code;
}

}  // namespace nPavo100
