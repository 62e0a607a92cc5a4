#pragma once
// listStream decodes a stand-in stream into kinds and values, for the byte listings of the settings-record
// tests.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "nTrell100/objectStream.h"

namespace nHolvar100::nTest {

// One value of a typed stream: its kind, an integer view of it (unsigned
// kinds zero-extended, signed ones sign-extended) and the text of strings.
struct tStreamValue {
  nTrell100::tStreamKind kind;
  std::int64_t number = 0;
  std::string text;
  double real = 0.0;  // f64 values as they are
};

inline std::vector<tStreamValue> listStream(const std::vector<std::uint8_t>& bytes) {
  using K = nTrell100::tStreamKind;
  std::vector<tStreamValue> values;
  std::size_t i = 0;
  auto take = [&](void* out, std::size_t n) {
    std::memcpy(out, &bytes.at(i + n - 1) - (n - 1), n);
    i += n;
  };
  while (i < bytes.size()) {
    tStreamValue v{static_cast<K>(bytes[i++]), 0, {}, 0.0};
    switch (v.kind) {
      case K::kString:
      case K::kObject: {
        std::uint32_t length = 0;
        take(&length, 4);
        v.text.assign(reinterpret_cast<const char*>(bytes.data() + i), length);
        i += length;
        break;
      }
      case K::kU8: {
        std::uint8_t x = 0;
        take(&x, 1);
        v.number = x;
        break;
      }
      case K::kI16: {
        std::int16_t x = 0;
        take(&x, 2);
        v.number = x;
        break;
      }
      case K::kU16: {
        std::uint16_t x = 0;
        take(&x, 2);
        v.number = x;
        break;
      }
      case K::kI32: {
        std::int32_t x = 0;
        take(&x, 4);
        v.number = x;
        break;
      }
      case K::kU32: {
        std::uint32_t x = 0;
        take(&x, 4);
        v.number = x;
        break;
      }
      case K::kU64: {
        std::uint64_t x = 0;
        take(&x, 8);
        v.number = static_cast<std::int64_t>(x);
        break;
      }
      case K::kF64: {
        double x = 0;
        take(&x, 8);
        v.number = static_cast<std::int64_t>(x);
        v.real = x;
        break;
      }
      case K::kGUID: {
        std::uint8_t x[16];
        take(x, 16);
        break;
      }
    }
    values.push_back(v);
  }
  return values;
}

}  // namespace nHolvar100::nTest
