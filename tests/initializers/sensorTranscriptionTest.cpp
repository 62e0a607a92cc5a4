#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attributeFixtures.h"
#include "expectations.h"
#include "initializers/accessoryRangeInitializer.h"
#include "initializers/sensorChannelInitializers.h"
#include "runtime/core/broker.h"
#include "stepChecks.h"

// The range initializer classes and the sensor-channel bodies against the
// second transcription of their tables in tests/initializers/data.
namespace nHoldex100 {
namespace {

using nInitializerExpectations::tJson;
using nWenda100::tStatus2;

std::vector<std::uint32_t> idsOf(const tJson& steps) {
  std::vector<std::uint32_t> ids;
  for (const tJson& step : steps.items) ids.push_back(static_cast<std::uint32_t>(step["id"].integer()));
  return ids;
}

// Runs `run` on a provider holding the steps' attributes, then checks every
// step and that the attributes were asked for in the table's order.
template <class F>
void checkBody(const tJson& steps, const std::string& where, F&& run) {
  ASSERT_GT(steps.size(), 0u) << where;
  nInitializerFixtures::tRecordingProvider provider;
  for (const tJson& step : steps.items)
    provider.add(step["type"].text, static_cast<std::uint32_t>(step["id"].integer()));
  tStatus2 status;
  run(provider, status);
  EXPECT_EQ(status.getCode(), 0) << where;
  EXPECT_EQ(provider.asked, idsOf(steps)) << where;
  for (const tJson& step : steps.items) {
    const auto id = static_cast<std::uint32_t>(step["id"].integer());
    nStepChecks::checkStep(provider.at(id), step, where + " attribute " + std::to_string(id));
  }
}

TEST(SensorTranscription, EveryRangeInitializerClassByName) {
  const tJson& classes = nInitializerExpectations::loadSensors()["classes"];
  ASSERT_EQ(classes.size(),
            kAccessoryChannelInitializerCount + kAccessorySensorInitializerCount + kModuleSensorInitializerCount);
  for (const auto& member : classes.members) {
    const std::string& name = member.first;
    checkBody(member.second, name, [&](nArbo200::iAttributeProvider& provider, tStatus2& status) {
      std::int32_t word = 0;
      auto* initializer = nHolvar100::createByName<nArbo200::iAttributeRangeInitializer>(name.c_str(), word);
      ASSERT_NE(initializer, nullptr) << name;
      initializer->initialize(provider, status);
      initializer->getClass()->deleteInstance(initializer, word);
    });
  }
}

TEST(SensorTranscription, EverySensorChannelBody) {
  const tJson& rows = nInitializerExpectations::loadSensors()["sensorChannels"];
  ASSERT_EQ(rows.size(), kSensorChannelInitializerCount);
  for (std::size_t i = 0; i < kSensorChannelInitializerCount; ++i) {
    checkBody(rows[i], "row " + std::to_string(i), [&](nArbo200::iAttributeProvider& provider, tStatus2& status) {
      kSensorChannelInitializers[i].initializer(provider, status);
    });
  }
}

}  // namespace
}  // namespace nHoldex100
