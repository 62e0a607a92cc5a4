#pragma once
// tSafeString, narrow text in platform memory that never throws and keeps a sticky allocation flag, beside
// tSafeVector; the owner turns the flag into kOutOfMemory.

#include <cstddef>

#include "runtime/core/safeVector.h"

namespace nHolvar100 {

// Narrow text in a container that never throws (kept NUL-terminated).
class tSafeString {
 public:
  bool assign(const char* text, std::size_t length) noexcept;
  bool assign(const char* text) noexcept;
  const char* c_str() const noexcept { return _chars.empty() ? "" : _chars.data(); }
  std::size_t size() const noexcept { return _chars.empty() ? 0 : _chars.size() - 1; }
  bool allocationFailed() const noexcept { return _chars.allocationFailed(); }

 private:
  tSafeVector<char> _chars;
};

}  // namespace nHolvar100
