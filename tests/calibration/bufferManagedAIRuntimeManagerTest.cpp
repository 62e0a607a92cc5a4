#include "calibration/bufferManagedAIRuntimeManager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "runtime/core/statusCodes.h"

namespace nHolvar100 {

namespace {

using nWenda100::tStatus2;

// Reads what a test put in words, byte for byte, into the raw buffer.
class tBufferedReader final : public tBufferManagedAIRuntimeManager {
 public:
  std::vector<std::uint8_t> bytes;
  void configure(std::uint32_t, std::uint32_t, const tPhysicalInterval&, std::uint64_t, std::uint32_t,
                 std::uint32_t samplesPerChannel, std::span<const std::uint32_t> channels, std::uint32_t,
                 tStatus2& status) override {
    prepareBuffer(samplesPerChannel, static_cast<std::uint32_t>(channels.size()), signedSamples, status);
  }
  void configureAndStart(std::uint32_t, std::uint32_t, const tPhysicalInterval&, std::uint64_t, std::uint32_t,
                         std::uint32_t, std::uint32_t, std::uint32_t, tStatus2&) override {}
  std::uint32_t read(void* buffer, tStatus2& status) override {
    if (status.isFatal()) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return getSamplesPerChannel();
  }
  void stop(tStatus2&) override {}

  template <class T>
  void load(std::uint32_t width, std::uint32_t isSigned, std::uint32_t samples, std::uint32_t channels,
            const std::vector<T>& values) {
    tStatus2 status;
    setSampleWidth(width, status);
    signedSamples = isSigned;
    std::vector<std::uint32_t> list(channels);
    configure(0, 0, {}, 0, 0, samples, list, 0, status);
    const auto* source = reinterpret_cast<const std::uint8_t*>(values.data());
    bytes.assign(source, source + values.size() * sizeof(T));
  }
  std::uint32_t signedSamples = 0;
};

TEST(BufferManagedAIRuntimeManager, AveragesEachChannelAsItsSampleTypeSays) {
  struct tCase {
    const char* name;
    std::uint32_t width;
    std::uint32_t isSigned;
    std::vector<std::uint32_t> words;  // the raw words, cut to the width
    double expected;
  };
  const tCase cases[] = {
      {"signed 16-bit", 2, 1, {0xFFFF, 1}, 0.0},
      {"unsigned 16-bit", 2, 0, {0xFFFF, 1}, 32768.0},
      {"signed 32-bit", 4, 1, {0xFFFFFFFF, 1}, 0.0},
      {"unsigned 32-bit", 4, 0, {0xFFFFFFFF, 1}, 2147483648.0},
  };
  for (const tCase& c : cases) {
    tBufferedReader reader;
    if (c.width == 2) {
      reader.load(2, c.isSigned, 2, 1, std::vector<std::uint16_t>(c.words.begin(), c.words.end()));
    } else {
      reader.load(4, c.isSigned, 2, 1, c.words);
    }
    double mean = -1.0;
    tStatus2 status;
    reader.readScaled(&mean, status);
    EXPECT_EQ(status.getCode(), 0) << c.name;
    EXPECT_EQ(mean, c.expected) << c.name;
  }
}

// Five samples of three channels: channel c averages c, c + 3, ... c + 12.
TEST(BufferManagedAIRuntimeManager, AveragesWithTheChannelStride) {
  std::vector<std::int16_t> values(15);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int16_t>(i * i);
  tBufferedReader reader;
  reader.load(2, 1, 5, 3, values);
  double means[3] = {};
  tStatus2 status;
  reader.readScaled(means, status);
  for (int c = 0; c < 3; ++c) {
    double sum = 0.0;
    for (int k = 0; k < 5; ++k) sum += (c + 3 * k) * (c + 3 * k);
    EXPECT_DOUBLE_EQ(means[c], sum / 5) << c;
  }
  EXPECT_DOUBLE_EQ(tBufferManagedAIRuntimeManager::averageChannel(values.data(), 4, 3, 2), (4 + 25 + 64 + 121) / 4.0);
}

TEST(BufferManagedAIRuntimeManager, BufferWidthAndCasts) {
  tBufferedReader reader;
  tStatus2 status;
  double mean = 0.0;
  reader.readScaled(&mean, status);
  EXPECT_EQ(status.getCode(), kNullPointer);
  void* buffer = &mean;
  tStatus2 fresh;
  reader.getBuffer(buffer, fresh);
  EXPECT_EQ(buffer, nullptr);
  reader.load(4, 1, 3, 2, std::vector<std::int32_t>(6, 9));
  reader.getBuffer(buffer, fresh);
  EXPECT_NE(buffer, nullptr);
  EXPECT_EQ(reader.getSampleWidth(fresh), 4u);
  iAIRuntimeManager& manager = reader;
  EXPECT_EQ(manager.castTo(tAIRuntimeManagerClass::kBufferManagedRuntimeManager), &manager);
  EXPECT_EQ(manager.castTo(tAIRuntimeManagerClass::kRuntimeManagerInterface), &manager);
  EXPECT_EQ(manager.castTo(tAIRuntimeManagerClass::kCalibrationTaskManager), nullptr);
}

}  // namespace

}  // namespace nHolvar100
