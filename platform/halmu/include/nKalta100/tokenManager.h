#pragma once
// nKalta100::tTokenManager, the task layer's process-wide register of objects by token: a pointer
// registered gives a unique non-zero u32, which is handed back when done.

#include <cstdint>

#include "nWenda100/status.h"

namespace nKalta100 {

// Tokens for objects the host hands out by number.
class tTokenManager {
 public:
  // A token no live registration holds; 0 while the status is an error.
  static std::uint32_t addPointer(void* pointer, nWenda100::tStatus2& status);
  // Ends a registration; a token that is not live gives kUnknownToken.
  static void deleteToken(std::uint32_t token, nWenda100::tStatus2& status);

  static constexpr std::int32_t kUnknownToken = -52140;
};

}  // namespace nKalta100
