#pragma once
// Builds module EEPROM images as the modules store them, from the format's
// own description (not from the module's reader), and checks their sections.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace nHolvaruTest {

// The low bytes of value, most significant first.
inline std::vector<std::uint8_t> bigEndian(std::uint64_t value, int bytes) {
  std::vector<std::uint8_t> out;
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  return out;
}

// Plain bitwise checksums, independent of the module's tables.
inline std::uint16_t referenceCRC16Byte(std::uint16_t crc, std::uint8_t byte) {
  crc ^= static_cast<std::uint16_t>(byte << 8);
  for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x8005 : crc << 1);
  return crc;
}
// Each data byte followed by a zero byte.
inline std::uint16_t referenceCRC16(const std::uint8_t* bytes, std::size_t count, std::uint16_t crc = 0xFFFF) {
  for (std::size_t i = 0; i < count; ++i) crc = referenceCRC16Byte(referenceCRC16Byte(crc, bytes[i]), 0);
  return crc;
}
inline std::uint16_t referenceCRC16OneStep(const std::uint8_t* bytes, std::size_t count, std::uint16_t crc = 0xFFFF) {
  for (std::size_t i = 0; i < count; ++i) crc = referenceCRC16Byte(crc, bytes[i]);
  return crc;
}
inline std::uint8_t referenceCRC8(const std::uint8_t* bytes, std::size_t count) {
  std::uint8_t crc = 0xFF;
  for (std::size_t i = 0; i < count; ++i) {
    crc ^= bytes[i];
    for (int bit = 0; bit < 8; ++bit) crc = static_cast<std::uint8_t>(crc & 0x80 ? (crc << 1) ^ 0x07 : crc << 1);
  }
  return crc;
}

struct tQBaySection {
  std::uint32_t start, length, checksumAt, width;
};

// Positions of one image, as the format lays them out: calibration area at
// 48 (section 0 up to 85, its CRC-16 at 86), then the external area, the
// self area and (version 259) the third area, each {items, CRC-16,
// N coefficient bytes, CRC-8}; then the information area and the trailer.
struct tQBayImageLayout {
  std::uint32_t version = 258;
  std::uint32_t n = 64;
  bool calibrationArea = true;

  // Version 257 and the third area have no reference item.
  std::uint32_t itemsLength(int area = 0) const { return version == 257 || area == 2 ? 9 : 13; }
  std::uint32_t areaLength(int area = 0) const { return itemsLength(area) + 2 + n + 1; }
  std::uint32_t calibrationBase() const { return 48; }
  std::uint32_t externalBase() const { return 88; }
  std::uint32_t selfBase() const { return externalBase() + areaLength(); }
  std::uint32_t thirdBase() const { return selfBase() + areaLength(); }
  std::uint32_t areaBase(int area) const { return area == 0 ? externalBase() : area == 1 ? selfBase() : thirdBase(); }
  std::uint32_t calibrationEnd() const {
    if (!calibrationArea) return 48;
    return version == 259 ? thirdBase() + areaLength(2) : selfBase() + areaLength();
  }
  // Sections 0-6; 5 and 6 only for version 259.
  tQBaySection section(int s) const {
    if (s == 0) return {48, 38, 86, 2};
    const int area = (s - 1) / 2;
    const std::uint32_t base = areaBase(area), items = itemsLength(area);
    if (s % 2 == 1) return {base, items, base + items, 2};
    return {base + items + 2, n, base + items + 2 + n, 1};
  }
  int sectionCount() const { return version == 259 ? 7 : 5; }
  std::uint32_t date(int area) const { return areaBase(area); }
  std::uint32_t temperature(int area) const { return areaBase(area) + 8; }
  std::uint32_t reference(int area) const { return areaBase(area) + 9; }
  std::uint32_t coefficients(int area) const { return section(2 + 2 * area).start; }
};

class tQBayImageBuilder {
 public:
  tQBayImageLayout layout;
  std::uint16_t product = 0x7368;
  std::uint16_t formatWord = 0x0101;
  std::uint16_t versionWord = 0;  // 0: the layout's version
  std::uint16_t headerSignature = 0x3A29;
  std::uint16_t trailerSignature = 0xC5D7;
  std::uint16_t identification[3] = {0x1111, 0x2222, 0x3333};  // bytes 4, 8, 10
  std::uint16_t informationWords[2] = {0x0007, 0x0042};        // I + 2, I + 4
  std::vector<std::uint8_t> informationBlock = std::vector<std::uint8_t>(4, 0xA5);
  // Products 0x70A4 and 0x70A5 keep the block length in the byte at I + 8.
  bool oneByteBlockLength = false;
  bool oneStepHeaderChecksum = false;
  std::uint32_t size = 1024;
  // Written after the checksums: offset and the byte XORed in.
  std::vector<std::pair<std::uint32_t, std::uint8_t>> corruptions;

  std::vector<std::uint8_t> image() const;

  void put(std::uint32_t at, std::uint8_t byte) { _bytes.push_back({at, byte}); }
  void putU16(std::uint32_t at, std::uint16_t v) { put(at, std::uint8_t(v >> 8)), put(at + 1, std::uint8_t(v)); }
  void putBytes(std::uint32_t at, const std::vector<std::uint8_t>& bytes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) put(at + static_cast<std::uint32_t>(i), bytes[i]);
  }
  // A text item: 14691 at C + 2, 14692 at C + 12, 14690 at C + 22, big-endian units.
  void putText(std::uint32_t item, const std::u16string& text) {
    const std::uint32_t at = item == 14691 ? 50 : item == 14692 ? 60 : 70;
    for (std::size_t i = 0; i < text.size(); ++i) putU16(at + 2 * static_cast<std::uint32_t>(i), text[i]);
  }

  std::uint32_t informationBase() const { return layout.calibrationEnd(); }
  std::uint32_t blockOffset() const { return informationBase() + (oneByteBlockLength ? 9 : 10); }
  std::uint32_t informationLength() const { return 10 + static_cast<std::uint32_t>(informationBlock.size()); }
  std::uint32_t trailerBase() const { return informationBase() + informationLength(); }

 private:
  std::vector<std::pair<std::uint32_t, std::uint8_t>> _bytes;
};

inline std::vector<std::uint8_t> tQBayImageBuilder::image() const {
  std::vector<std::uint8_t> out(size, 0);
  auto u16 = [&](std::uint32_t at, std::uint16_t v) {
    out.at(at) = std::uint8_t(v >> 8);
    out.at(at + 1) = std::uint8_t(v);
  };
  u16(2, headerSignature);
  u16(4, identification[0]);
  u16(6, product);
  u16(8, identification[1]);
  u16(10, identification[2]);
  u16(20, formatWord);
  const std::uint32_t i = informationBase();
  u16(22, static_cast<std::uint16_t>(i));
  if (layout.calibrationArea) {
    u16(48, versionWord != 0 ? versionWord : static_cast<std::uint16_t>(layout.version));
    u16(48 + 36, static_cast<std::uint16_t>(layout.n));
  }
  for (const auto& [at, byte] : _bytes) out.at(at) = byte;

  u16(i, static_cast<std::uint16_t>(informationLength()));
  u16(i + 2, informationWords[0]);
  u16(i + 4, informationWords[1]);
  u16(i + 6, static_cast<std::uint16_t>(trailerBase()));
  const auto b = static_cast<std::uint16_t>(informationBlock.size());
  if (oneByteBlockLength)
    out.at(i + 8) = static_cast<std::uint8_t>(b);  // the block starts at I + 9
  else
    u16(i + 8, b);
  for (std::size_t k = 0; k < informationBlock.size(); ++k) out.at(blockOffset() + k) = informationBlock[k];

  if (layout.calibrationArea) {
    for (int s = 0; s < layout.sectionCount(); ++s) {
      const tQBaySection sec = layout.section(s);
      if (sec.width == 2)
        u16(sec.checksumAt, referenceCRC16(out.data() + sec.start, sec.length));
      else
        out.at(sec.checksumAt) = referenceCRC8(out.data() + sec.start, sec.length);
    }
  }
  // The header checksum covers bytes 2..47 and the information area.
  const std::uint32_t covered = oneByteBlockLength ? informationLength() - 1 : informationLength();
  std::vector<std::uint8_t> header(out.begin() + 2, out.begin() + 48);
  header.insert(header.end(), out.begin() + i, out.begin() + i + covered);
  u16(trailerBase(), oneStepHeaderChecksum ? referenceCRC16OneStep(header.data(), header.size())
                                           : referenceCRC16(header.data(), header.size()));
  u16(trailerBase() + 2, trailerSignature);
  for (const auto& [at, mask] : corruptions) out.at(at) ^= mask;
  return out;
}

// The sections whose stored checksum does not match.
inline std::vector<int> badSections(const std::vector<std::uint8_t>& image, const tQBayImageLayout& layout) {
  std::vector<int> bad;
  for (int s = 0; s < layout.sectionCount(); ++s) {
    const tQBaySection sec = layout.section(s);
    const bool good = sec.width == 2 ? referenceCRC16(image.data() + sec.start, sec.length) ==
                                           std::uint16_t(image[sec.checksumAt] << 8 | image[sec.checksumAt + 1])
                                     : referenceCRC8(image.data() + sec.start, sec.length) == image[sec.checksumAt];
    if (!good) bad.push_back(s);
  }
  return bad;
}

}  // namespace nHolvaruTest
