#pragma once
// nCovaDR100's DMA configuration block: numbered settings a DMA expert is
// configured with; the stand-in keeps every set in order.
#include <cstdint>
#include <utility>
#include <vector>

namespace nCovaDR100 {

class tDMAConfigParamBlock {
 public:
  void set(std::uint32_t attribute, std::uint32_t value) { _sets.emplace_back(attribute, value); }
  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sets() const noexcept { return _sets; }
  void clear() noexcept { _sets.clear(); }

 private:
  std::vector<std::pair<std::uint32_t, std::uint32_t>> _sets;
};

}  // namespace nCovaDR100
