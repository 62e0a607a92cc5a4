#pragma once
// The generated compressed topographies and their stated sizes, one per
// device family, for the topography classes.
#include <cstdint>

namespace nHoldex100 {

// What the routing library's decompressor needs of one family's topography.
struct tTopographyData {
  const char* className;
  const std::uint8_t* data;
  std::uint32_t dataSize;
  std::uint32_t decompressedSize;
  const std::uint32_t* words;
  std::uint32_t wordCount;
  const char* const* terminalSetNames;  // 32 entries, then null
};

inline constexpr std::uint32_t kTopographyVersion = 0x01004012u;
inline constexpr unsigned kTopographyClassCount = 4;
// In the order nembeddedL50x, nnetworkEmbedded, nNoSYNBEmbedded, nQLK_Embedded.
extern const tTopographyData kTopographyData[kTopographyClassCount];

}  // namespace nHoldex100
