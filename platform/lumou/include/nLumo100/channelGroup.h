#pragma once
// The digital expert library's channel group (a task's channels and their one direction) and the tristate
// helper its channel experts are given.

#include <cstdint>
#include <vector>

#include "nTrell100/object.h"

namespace nLumo100 {

class tDigChannelExpert;

// Channel types of a group.
inline constexpr std::uint32_t kChannelTypeInput = 0;
inline constexpr std::uint32_t kChannelTypeOutput = 1;

class tChannelGroup {
 public:
  virtual ~tChannelGroup() = default;
  std::uint32_t getChannelType() const noexcept { return _channelType; }
  void setChannelType(std::uint32_t type) noexcept { _channelType = type; }
  std::vector<tDigChannelExpert*>& channels() noexcept { return _channels; }
  const std::vector<tDigChannelExpert*>& getChannels() const noexcept { return _channels; }

 private:
  std::uint32_t _channelType = kChannelTypeInput;
  std::vector<tDigChannelExpert*> _channels;
};

// Whether the lines of a device can tristate; the channel experts set their
// tristate attribute's range from it.
class iTristateHelper {
 public:
  virtual ~iTristateHelper() = default;
  virtual std::uint32_t canTristate() const noexcept = 0;
};

class tTristateHelper final : public iTristateHelper {
 public:
  std::uint32_t canTristate() const noexcept override { return 1; }
};

}  // namespace nLumo100
