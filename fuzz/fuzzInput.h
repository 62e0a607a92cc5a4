#pragma once
// The fuzz targets' shared pieces: a reader that takes values off the input, zero-filled once it runs out,
// and the check that stops the run on a broken property.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace nFuzz {

struct tBytes {
  const std::uint8_t* data;
  std::size_t size;
  template <class T>
  T take() {
    T value{};
    const std::size_t n = size < sizeof(T) ? size : sizeof(T);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
  }
};

inline void check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace nFuzz
