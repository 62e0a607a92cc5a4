#include "runtime/core/safeString.h"

#include <cstdint>
#include <cstring>

namespace nHolvar100 {

// A failed reserve keeps the old text and sets the container's flag.
bool tSafeString::assign(const char* text, std::size_t length) noexcept {
  if (length == 0) {
    _chars.clear();
    return true;
  }
  if (length == SIZE_MAX || !_chars.reserve(length + 1)) return false;
  _chars.clear();
  for (std::size_t i = 0; i < length; ++i) _chars.push_back(text[i]);
  _chars.push_back('\0');
  return true;
}

bool tSafeString::assign(const char* text) noexcept { return assign(text, text != nullptr ? std::strlen(text) : 0); }

}  // namespace nHolvar100
