#pragma once
// tDMAConfigParamBlock, the DMA library's parameter block of u32 attributes that an input DMA expert is
// configured with in one call.
#include <cstddef>
#include <cstdint>

namespace nCovaDR100 {

class tDMAConfigParamBlock {
 public:
  static constexpr std::size_t kCapacity = 16;
  // A later value of the same attribute replaces the earlier one in place;
  // past the capacity the attribute is dropped and dropped() turns true.
  void setU32Attribute(std::uint32_t id, std::uint32_t value) noexcept;
  // False when the attribute was never set.
  bool getU32Attribute(std::uint32_t id, std::uint32_t& value) const noexcept;

  std::size_t size() const noexcept { return _count; }
  std::uint32_t idAt(std::size_t index) const noexcept { return _ids[index]; }
  std::uint32_t valueAt(std::size_t index) const noexcept { return _values[index]; }
  bool dropped() const noexcept { return _dropped; }

 private:
  std::uint32_t _ids[kCapacity] = {};
  std::uint32_t _values[kCapacity] = {};
  std::size_t _count = 0;
  bool _dropped = false;
};

}  // namespace nCovaDR100
