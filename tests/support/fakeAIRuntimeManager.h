#pragma once
// tFakeAIRuntimeManager: an iAIRuntimeManager for tests that copies prepared raw samples into the reader's
// buffer, logs every call by name, and fails the read with a chosen code.

#include <cstdint>
#include <cstring>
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
  std::vector<std::string> calls;

  iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) noexcept override {
    return wanted == tAIRuntimeManagerClass::kRuntimeManagerInterface ? this : nullptr;
  }
  const iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) const noexcept override {
    return wanted == tAIRuntimeManagerClass::kRuntimeManagerInterface ? this : nullptr;
  }
  void slot3(nWenda100::tStatus2& status) override { log("slot3", status); }
  void configure(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range, std::uint64_t,
                 std::uint32_t timing, std::uint32_t samplesPerChannel, std::span<const std::uint32_t> channels,
                 std::uint32_t inputMode, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return;
    std::string line = "configure " + std::to_string(keyA) + " " + std::to_string(keyB) + " " +
                       std::to_string(range.high.mantissa) + " " + std::to_string(timing) + " " +
                       std::to_string(samplesPerChannel) + " {";
    for (const std::uint32_t channel : channels) line += " " + std::to_string(channel);
    calls.push_back(line + " } " + std::to_string(inputMode));
  }
  void configureAndStart(std::uint32_t, std::uint32_t, const tPhysicalInterval&, std::uint64_t, std::uint32_t,
                         std::uint32_t, std::uint32_t, std::uint32_t, nWenda100::tStatus2& status) override {
    log("configureAndStart", status);
  }
  std::uint32_t read(void* buffer, nWenda100::tStatus2& status) override {
    if (status.isFatal()) return 0;
    calls.emplace_back("read");
    if (readFailure != 0) {
      status.setCode(readFailure);
      return 0;
    }
    if (sampleWidth == 2) {
      std::memcpy(buffer, samples16.data(), samples16.size() * sizeof(std::int16_t));
    } else {
      std::memcpy(buffer, samples32.data(), samples32.size() * sizeof(std::int32_t));
    }
    return samplesRead;
  }
  void readScaled(double*, nWenda100::tStatus2& status) override { log("readScaled", status); }
  void stop(nWenda100::tStatus2& status) override { log("stop", status); }
  void setSampleWidth(std::uint32_t bytes, nWenda100::tStatus2& status) override {
    if (status.isNotFatal()) sampleWidth = bytes;
  }
  std::uint32_t getSampleWidth(nWenda100::tStatus2&) override { return sampleWidth; }
  void getBuffer(void*& buffer, nWenda100::tStatus2&) override { buffer = nullptr; }
  void slot12(nWenda100::tStatus2& status) override { log("slot12", status); }

 private:
  void log(const char* name, const nWenda100::tStatus2& status) {
    if (status.isNotFatal()) calls.emplace_back(name);
  }
};

}  // namespace nHolvar100
