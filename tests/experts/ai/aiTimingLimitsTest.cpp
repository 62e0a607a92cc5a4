// The AI timing limits of the device table against the initializers'
// transcription: the divisor limits are the 4917 and 6379 ranges.
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/deviceDescription.h"
#include "tests/initializers/expectations.h"

namespace {

using nInitializerExpectations::tJson;

// Returns the first step with the ID, whether or not it has a range. The pointer leads into the
// loaded data, and null means that no step matches.
const tJson* stepOf(const tJson& steps, std::int64_t id) {
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i]["id"].integer() == id) return &steps[i];
  return nullptr;
}

// Differs from stepOf in passing over steps of the same ID whose range is null, so a later step
// that has one is still found.
const tJson* rangeOf(const tJson& steps, std::int64_t id) {
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (steps[i]["id"].integer() == id && !steps[i]["range"].isNull()) return &steps[i]["range"];
  return nullptr;
}

TEST(AITimingLimits, DivisorLimitsAreTheInitializersRanges) {
  const tJson& data = nInitializerExpectations::load();
  const tJson& rows = data["dispatch"];
  // Rows and devices are paired by index, so equal sizes must be certain before the loop. The
  // product number then confirms each pair.
  ASSERT_EQ(rows.size(), nHolvar100::kDeviceDescriptionCount);
  std::size_t withLimits = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto* device = nHolvar100::kDeviceDescriptions[i];
    ASSERT_EQ(rows[i]["productNumber"].integer(), device->productNumber);
    const tJson* sample =
        rows[i]["aiTiming"].isNull() ? nullptr : rangeOf(data["bodies"][rows[i]["aiTiming"].text], 6379);
    const auto* limits = device->ai != nullptr ? device->ai->timingLimits : nullptr;
    // Limits and a 6379 range must exist together or not at all. Past this point a device with
    // limits is known to have an aiTiming body, which the 4917 lookup below relies on.
    ASSERT_EQ(limits != nullptr, sample != nullptr) << device->productName;
    if (limits == nullptr) continue;
    ++withLimits;
    EXPECT_EQ(limits->minimumSampleClockDivisor, (*sample)["min"].integer()) << device->productName;
    EXPECT_EQ(limits->maximumSampleClockDivisor, (*sample)["max"].integer()) << device->productName;
    const tJson* convert = rangeOf(data["bodies"][rows[i]["aiTiming"].text], 4917);
    // A device without a 4917 range has no convert divisor to limit, and the table marks that with
    // 0 for both bounds.
    EXPECT_EQ(limits->minimumConvertDivisor, convert != nullptr ? (*convert)["min"].integer() : 0);
    EXPECT_EQ(limits->maximumConvertDivisor, convert != nullptr ? (*convert)["max"].integer() : 0);
    // Compares addresses: the limits must point to the same divisor set as the timing entry, not
    // to an equal copy.
    EXPECT_EQ(limits->divisorSteps, device->ai->timing != nullptr ? device->ai->timing->divisorSet : nullptr);
  }
  // Keeps the test from passing when hardly any device was compared.
  EXPECT_GT(withLimits, 20u);
}

// The sample level's maximum rate is the timebase over the fastest conversion.
TEST(AITimingLimits, SampleLevelMaximumRateIsTheFastestConversion) {
  const tJson& data = nInitializerExpectations::load();
  const tJson& rows = data["dispatch"];
  std::size_t sampleLevel = 0;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto* device = nHolvar100::kDeviceDescriptions[i];
    // The null checks must come first, as the class name is read through both pointers.
    if (device->ai == nullptr || device->ai->classSet == nullptr ||
        std::string(device->ai->classSet[nHolvar100::kAIClassTimingExpert]) != "nHoldex100::tAISampleLevelTimingExpert")
      continue;
    ++sampleLevel;
    const tJson* step = stepOf(data["bodies"][rows[i]["aiTiming"].text], 8904);
    ASSERT_NE(step, nullptr) << device->productName;
    // The expected default is stored as decimal text, so it is compared within 1e-6 and not for
    // equality.
    EXPECT_NEAR(std::stod((*step)["default"].text),
                device->timebase->masterFrequency / device->ai->converter->adc->fastestConversionTicks, 1e-6)
        << device->productName;
  }
  EXPECT_GT(sampleLevel, 3u);
}

}  // namespace
