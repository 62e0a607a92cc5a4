#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>

#include "bosku/allocator.h"

namespace nPavo100 {

// Narrow text in platform memory for the framework's value types: a copy
// that cannot be allocated keeps the old text and sets a sticky flag (also
// carried by copies), so the owner can report it.
class tPlatformString {
 public:
  tPlatformString() noexcept = default;
  ~tPlatformString() { bskFree(_text); }
  tPlatformString(const tPlatformString& other) noexcept { *this = other; }
  tPlatformString(tPlatformString&& other) noexcept
      : _text(std::exchange(other._text, nullptr)),
        _length(std::exchange(other._length, 0)),
        _failed(std::exchange(other._failed, false)) {}
  // A copy that succeeds is as sound as its source; one that fails keeps
  // the old text and the flag.
  tPlatformString& operator=(const tPlatformString& other) noexcept {
    if (this != &other && assign(other.c_str(), other.size())) _failed = other._failed;
    return *this;
  }
  tPlatformString& operator=(tPlatformString&& other) noexcept {
    if (this != &other) {
      bskFree(_text);
      _text = std::exchange(other._text, nullptr);
      _length = std::exchange(other._length, 0);
      _failed = std::exchange(other._failed, false);
    }
    return *this;
  }

  // Null and "" are both the empty text, which needs no memory.
  bool assign(const char* text) noexcept { return assign(text, text != nullptr ? std::strlen(text) : 0); }
  bool assign(const char* text, std::size_t length) noexcept {
    if (length == 0) {
      bskFree(_text);
      _text = nullptr;
      _length = 0;
      return true;
    }
    auto* fresh = length < SIZE_MAX ? static_cast<char*>(bskAllocate(length + 1)) : nullptr;
    if (fresh == nullptr) {
      _failed = true;
      return false;
    }
    std::memcpy(fresh, text, length);
    fresh[length] = '\0';
    bskFree(_text);
    _text = fresh;
    _length = length;
    return true;
  }

  const char* c_str() const noexcept { return _text != nullptr ? _text : ""; }
  // Bytes held, NUL bytes inside the text included.
  std::size_t size() const noexcept { return _length; }
  bool empty() const noexcept { return _text == nullptr; }
  bool allocationFailed() const noexcept { return _failed; }
  void clearAllocationFailed() noexcept { _failed = false; }
  friend bool operator==(const tPlatformString& a, const tPlatformString& b) noexcept {
    return a._length == b._length && std::memcmp(a.c_str(), b.c_str(), a._length) == 0;
  }

 private:
  char* _text = nullptr;
  std::size_t _length = 0;
  bool _failed = false;
};

}  // namespace nPavo100
