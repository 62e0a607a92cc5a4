#pragma once
// nCovaDR100's DMA configuration block: numbered settings a DMA expert of
// either side is configured with in one call; the stand-in keeps every set in
// order.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace nCovaDR100 {

class tDMAConfigParamBlock {
 public:
  // The library's block is fixed; past it a setting is dropped and dropped()
  // turns true.
  static constexpr std::size_t kCapacity = 16;

  // Appends, even an attribute set before.
  void set(std::uint32_t attribute, std::uint32_t value) {
    if (!room()) return;
    _sets.emplace_back(attribute, value);
  }
  // A later value of the same attribute replaces the latest earlier one in place.
  void setU32Attribute(std::uint32_t attribute, std::uint32_t value) {
    for (auto it = _sets.rbegin(); it != _sets.rend(); ++it) {
      if (it->first == attribute) {
        it->second = value;
        return;
      }
    }
    set(attribute, value);
  }
  // The latest value; false when the attribute was never set.
  bool getU32Attribute(std::uint32_t attribute, std::uint32_t& value) const noexcept {
    for (auto it = _sets.rbegin(); it != _sets.rend(); ++it) {
      if (it->first == attribute) {
        value = it->second;
        return true;
      }
    }
    return false;
  }

  const std::vector<std::pair<std::uint32_t, std::uint32_t>>& sets() const noexcept { return _sets; }
  std::size_t size() const noexcept { return _sets.size(); }
  std::uint32_t idAt(std::size_t index) const noexcept { return _sets[index].first; }
  std::uint32_t valueAt(std::size_t index) const noexcept { return _sets[index].second; }
  bool dropped() const noexcept { return _dropped; }
  void clear() noexcept {
    _sets.clear();
    _dropped = false;
  }

 private:
  bool room() {
    if (_sets.size() < kCapacity) return true;
    _dropped = true;
    return false;
  }
  std::vector<std::pair<std::uint32_t, std::uint32_t>> _sets;
  bool _dropped = false;
};

}  // namespace nCovaDR100
