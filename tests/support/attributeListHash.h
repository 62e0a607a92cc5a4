#pragma once
// An attribute hash over a fixed list of IDs, for expert tests that register
// only a handful of attributes: each ID's index is its place in the list.
#include <cstdint>
#include <iterator>

#include "experts/framework/attributeHash.h"

template <const auto& kIDs>
class tAttributeListHash final : public nHoldex100::iAttributeHash {
 public:
  std::uint32_t getCount() const noexcept override { return static_cast<std::uint32_t>(std::size(kIDs)); }
  std::uint32_t getIndex(std::uint32_t id) const noexcept override {
    for (std::uint32_t i = 0; i < getCount(); ++i)
      if (kIDs[i] == id) return i;
    return getCount();
  }
  const std::uint32_t* begin() const noexcept override { return std::begin(kIDs); }
  const std::uint32_t* end() const noexcept override { return std::end(kIDs); }
};
