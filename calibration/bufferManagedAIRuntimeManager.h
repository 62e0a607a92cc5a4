#pragma once
// tBufferManagedAIRuntimeManager, the base of the AI runtime managers that keep their raw samples in a
// buffer of their own: sample width, buffer, and readScaled's per-channel means (averageChannel).

#include <cstdint>

#include "calibration/aiRuntimeManager.h"
#include "nWenda100/status.h"

namespace nHolvar100 {

class tBufferManagedAIRuntimeManager : public iAIRuntimeManager {
 public:
  tBufferManagedAIRuntimeManager() noexcept = default;
  ~tBufferManagedAIRuntimeManager() override;
  tBufferManagedAIRuntimeManager(const tBufferManagedAIRuntimeManager&) = delete;
  tBufferManagedAIRuntimeManager& operator=(const tBufferManagedAIRuntimeManager&) = delete;

  iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) noexcept override;
  const iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) const noexcept override;
  void slot3(nWenda100::tStatus2& status) override;
  // read into the raw buffer, then out[c] = the mean of channel c; no
  // buffer (nothing configured) gives -50004.
  void readScaled(double* out, nWenda100::tStatus2& status) override;
  void setSampleWidth(std::uint32_t bytes, nWenda100::tStatus2& status) override;
  std::uint32_t getSampleWidth(nWenda100::tStatus2& status) override;
  void getBuffer(void*& buffer, nWenda100::tStatus2& status) override;
  void slot12(nWenda100::tStatus2& status) override;

  // The mean of the samples c, c + channelCount, ... of an interleaved
  // buffer: four samples a pass, then the rest singly.
  static double averageChannel(const std::int16_t* buffer, std::uint32_t samplesPerChannel, std::uint32_t channelCount,
                               std::uint32_t channel) noexcept;
  static double averageChannel(const std::uint16_t* buffer, std::uint32_t samplesPerChannel, std::uint32_t channelCount,
                               std::uint32_t channel) noexcept;
  static double averageChannel(const std::int32_t* buffer, std::uint32_t samplesPerChannel, std::uint32_t channelCount,
                               std::uint32_t channel) noexcept;
  static double averageChannel(const std::uint32_t* buffer, std::uint32_t samplesPerChannel, std::uint32_t channelCount,
                               std::uint32_t channel) noexcept;

  std::uint32_t getSamplesPerChannel() const noexcept { return _samplesPerChannel; }
  std::uint32_t getChannelCount() const noexcept { return _channelCount; }
  std::uint32_t getSignedFlag() const noexcept { return _signedSamples; }

 protected:
  // Sizes the raw buffer for an acquisition (elements of 2 bytes for a
  // sample width up to 2, else 4); -50352 leaves no buffer.
  void prepareBuffer(std::uint32_t samplesPerChannel, std::uint32_t channelCount, std::uint32_t signedSamples,
                     nWenda100::tStatus2& status);
  void* rawBuffer() const noexcept { return _rawBuffer; }

 private:
  std::uint32_t _sampleWidth = 0;
  std::uint32_t _samplesPerChannel = 0;
  std::uint32_t _channelCount = 0;
  std::uint32_t _signedSamples = 0;
  void* _rawBuffer = nullptr;
};

}  // namespace nHolvar100
