#pragma once
// The answers both DMA expert sides give and the input side's reset, shared
// by the two sources of the stand-in.
#include <cstdint>

namespace covauDetail {

struct tDMAScript {
  std::uint32_t slot4 = 0;
  std::uint32_t slot42 = 0;
  std::uint32_t slot43 = 0;
  std::uint64_t slot18 = 0;
};

tDMAScript& dmaScript() noexcept;
// Disarms the input side's faults (called by resetDMA).
void resetInputSide() noexcept;

}  // namespace covauDetail
