#pragma once
#include <cstdint>
#include <vector>

#include "nTrell100/interfaces.h"

namespace halmuTest {

// An object writer that keeps each value with the width of its kind, so a
// test can list and total what an export wrote.
class tRecordingWriter final : public nTrell100::iObjectWriter {
 public:
  struct tItem {
    std::uint32_t width;
    double value;
  };
  void writeString(const char*, std::int32_t& s) override { put(0, 0, s); }
  void writeString(const char*, std::uint32_t, std::int32_t& s) override { put(0, 0, s); }
  void writeU8(std::uint8_t v, std::int32_t& s) override { put(1, v, s); }
  void writeI16(std::int16_t v, std::int32_t& s) override { put(2, v, s); }
  void writeU16(std::uint16_t v, std::int32_t& s) override { put(2, v, s); }
  void writeI32(std::int32_t v, std::int32_t& s) override { put(4, v, s); }
  void writeU32(std::uint32_t v, std::int32_t& s) override { put(4, v, s); }
  void writeU64(std::uint64_t v, std::int32_t& s) override { put(8, static_cast<double>(v), s); }
  void writeF64(double v, std::int32_t& s) override { put(8, v, s); }
  void writeObject(const nTrell100::iExternalizable*, const char*, std::int32_t& s) override { put(0, 0, s); }
  void writeGUID(const nTrell100::tGUID&, std::int32_t& s) override { put(16, 0, s); }

  std::uint32_t totalBytes() const {
    std::uint32_t total = 0;
    for (const tItem& item : items) total += item.width;
    return total;
  }
  std::vector<double> values() const {
    std::vector<double> out;
    for (const tItem& item : items) out.push_back(item.value);
    return out;
  }
  std::vector<tItem> items;

 private:
  void put(std::uint32_t width, double value, std::int32_t& status) {
    if (status < 0) return;
    items.push_back({width, value});
  }
};

}  // namespace halmuTest
