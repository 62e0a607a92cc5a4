#pragma once
// The stream runtime's input scaling strategies: what a task's reader hands the samples it reads to, and
// the non-interleaved strategy that keeps the raw codes of each channel in one block of a caller's buffer.

#include <cstddef>
#include <cstdint>

#include "nArbo200/tAttributeID.h"
#include "nWenda100/status.h"

namespace nFluv100 {

// Scaled-data format of raw 32-bit codes, as the reader delivers them.
inline constexpr std::uint32_t kScaledDataFormatRawCodes = 6;

// Where a reader puts the codes of one read channel.
class iInputScalingStrategy {
 public:
  virtual ~iInputScalingStrategy() = default;
  // codes[0 .. n) of the read channel at channelIndex, each channel owning
  // perChannel places.
  virtual void storeCodes(std::size_t channelIndex, std::uint64_t perChannel, const std::uint32_t* codes,
                          std::uint64_t n) noexcept = 0;
};

// Channel k's codes go to k x perChannel onward in the caller's buffer, never
// past its end. T is the host's 32-bit long.
template <class T>
class tNoninterleavedInputScalingStrategy final : public iInputScalingStrategy {
 public:
  // The destination stays null when the status is already an error.
  tNoninterleavedInputScalingStrategy(std::uint32_t format, nArbo200::tVector<std::uint32_t>& buffer,
                                      nWenda100::tStatus2& status) noexcept
      : _format(format) {
    if (status.isFatal()) return;
    _destination = buffer.data();
    _size = buffer.size();
  }

  std::uint32_t format() const noexcept { return _format; }
  const std::uint32_t* destination() const noexcept { return _destination; }

  void storeCodes(std::size_t channelIndex, std::uint64_t perChannel, const std::uint32_t* codes,
                  std::uint64_t n) noexcept override {
    if (_destination == nullptr || perChannel == 0 || channelIndex > _size / perChannel) return;
    const std::size_t start = channelIndex * perChannel;
    if (start >= _size) return;
    const std::uint64_t room = perChannel < _size - start ? perChannel : _size - start;
    for (std::uint64_t j = 0; j < n && j < room; ++j) _destination[start + j] = codes[j];
  }

 private:
  std::uint32_t _format;
  std::uint32_t* _destination = nullptr;
  std::size_t _size = 0;
};

}  // namespace nFluv100
