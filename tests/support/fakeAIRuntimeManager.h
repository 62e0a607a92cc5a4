#pragma once
// tFakeAIRuntimeManager: an iAIRuntimeManager for tests that copies prepared raw samples (or samples a
// source gives for the configured keys) into the reader's buffer, logs every call, fails the read on request.

#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "calibration/aiRuntimeManager.h"

namespace nHolvar100 {

class tFakeAIRuntimeManager final : public iAIRuntimeManager {
 public:
  // What read copies: int16 samples when sampleWidth is 2, else int32.
  std::vector<std::int16_t> samples16;
  std::vector<std::int32_t> samples32;
  std::uint32_t sampleWidth = 2;
  std::uint32_t samplesRead = 0;
  std::int32_t readFailure = 0;
  // Set: read fills samples per channel x channels from source(keyA, keyB,
  // channel, sample index) of the last configure, in place of samples16/32.
  std::function<std::int32_t(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t)> source;
  // Shared with other fakes, so a test sees the order across them.
  std::vector<std::string> calls;
  std::vector<std::string>* log = &calls;

  iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) noexcept override {
    return wanted == tAIRuntimeManagerClass::kRuntimeManagerInterface ? this : nullptr;
  }
  const iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) const noexcept override {
    return wanted == tAIRuntimeManagerClass::kRuntimeManagerInterface ? this : nullptr;
  }
  void slot3(nWenda100::tStatus2& status) override { logCall("slot3", status); }
  void configure(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range, std::uint64_t,
                 std::uint32_t timing, std::uint32_t samplesPerChannel, std::span<const std::uint32_t> channels,
                 std::uint32_t inputMode, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    std::string line = "configure " + std::to_string(keyA) + " " + std::to_string(keyB) + " " +
                       std::to_string(range.high.mantissa) + " " + std::to_string(timing) + " " +
                       std::to_string(samplesPerChannel) + " {";
    for (const std::uint32_t channel : channels) {
      line += ' ';
      line += std::to_string(channel);
    }
    log->push_back(line + " } " + std::to_string(inputMode));
    _keyA = keyA;
    _keyB = keyB;
    _samplesPerChannel = samplesPerChannel;
    _channels.assign(channels.begin(), channels.end());
  }
  void configureAndStart(std::uint32_t, std::uint32_t, const tPhysicalInterval&, std::uint64_t, std::uint32_t,
                         std::uint32_t, std::uint32_t, std::uint32_t, nWenda100::tStatus2& status) override {
    logCall("configureAndStart", status);
  }
  std::uint32_t read(void* buffer, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return 0;
    log->emplace_back("read");
    if (readFailure != 0) {
      status.setCode(readFailure);
      return 0;
    }
    if (source) {
      const std::size_t count = _channels.size();
      for (std::uint32_t k = 0; k < _samplesPerChannel; ++k) {
        for (std::size_t c = 0; c < count; ++c) {
          const std::int32_t code = source(_keyA, _keyB, _channels[c], k);
          if (sampleWidth == 2) {
            static_cast<std::int16_t*>(buffer)[k * count + c] = static_cast<std::int16_t>(code);
          } else {
            static_cast<std::int32_t*>(buffer)[k * count + c] = code;
          }
        }
      }
      return _samplesPerChannel;
    }
    if (sampleWidth == 2) {
      std::memcpy(buffer, samples16.data(), samples16.size() * sizeof(std::int16_t));
    } else {
      std::memcpy(buffer, samples32.data(), samples32.size() * sizeof(std::int32_t));
    }
    return samplesRead;
  }
  void readScaled(double*, nWenda100::tStatus2& status) override { logCall("readScaled", status); }
  void stop(nWenda100::tStatus2& status) override { logCall("stop", status); }
  void setSampleWidth(std::uint32_t bytes, nWenda100::tStatus2& status) override {
    if (status.isNotFatal()) sampleWidth = bytes;
  }
  std::uint32_t getSampleWidth(nWenda100::tStatus2&) override { return sampleWidth; }
  void getBuffer(void*& buffer, nWenda100::tStatus2&) override { buffer = nullptr; }
  void slot12(nWenda100::tStatus2& status) override { logCall("slot12", status); }

 private:
  void logCall(const char* name, const nWenda100::tStatus2& status) {
    if (status.isNotFatal()) log->emplace_back(name);
  }

  std::uint32_t _keyA = 0;
  std::uint32_t _keyB = 0;
  std::uint32_t _samplesPerChannel = 0;
  std::vector<std::uint32_t> _channels;
};

}  // namespace nHolvar100
