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

// The next value of type T; at() throws past the end, so a short stream fails the test.
template <typename T>
inline T takeStreamValue(const std::vector<std::uint8_t>& bytes, std::size_t& i) {
  T x{};
  std::memcpy(&x, &bytes.at(i + sizeof(T) - 1) - (sizeof(T) - 1), sizeof(T));
  i += sizeof(T);
  return x;
}

inline std::vector<tStreamValue> listStream(const std::vector<std::uint8_t>& bytes) {
  using K = nTrell100::tStreamKind;
  std::vector<tStreamValue> values;
  std::size_t i = 0;
  while (i < bytes.size()) {
    tStreamValue v{static_cast<K>(bytes[i++]), 0, {}, 0.0};
    switch (v.kind) {
      case K::kString:
      case K::kObject: {
        const auto length = takeStreamValue<std::uint32_t>(bytes, i);
        v.text.assign(reinterpret_cast<const char*>(bytes.data() + i), length);
        i += length;
        break;
      }
      case K::kU8:
        v.number = takeStreamValue<std::uint8_t>(bytes, i);
        break;
      case K::kI16:
        v.number = takeStreamValue<std::int16_t>(bytes, i);
        break;
      case K::kU16:
        v.number = takeStreamValue<std::uint16_t>(bytes, i);
        break;
      case K::kI32:
        v.number = takeStreamValue<std::int32_t>(bytes, i);
        break;
      case K::kU32:
        v.number = takeStreamValue<std::uint32_t>(bytes, i);
        break;
      case K::kU64:
        v.number = static_cast<std::int64_t>(takeStreamValue<std::uint64_t>(bytes, i));
        break;
      case K::kF64:
        v.real = takeStreamValue<double>(bytes, i);
        v.number = static_cast<std::int64_t>(v.real);
        break;
      case K::kGUID:
        (void)bytes.at(i + 15);
        i += 16;
        break;
    }
    values.push_back(v);
  }
  return values;
}

}  // namespace nHolvar100::nTest
