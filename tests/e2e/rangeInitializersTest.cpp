// The 24 range initializer classes as the host reaches them: by class name
// in the real libholvaru.so, against the second transcription of their
// tables, and over providers whose attributes an earlier class set.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../initializers/attributeFixtures.h"
#include "../initializers/expectations.h"
#include "../initializers/stepChecks.h"
#include "nArbo200/iAttributeRangeInitializer.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/class.h"
#include "win32/loader.h"

namespace {

using nInitializerExpectations::tJson;
using nInitializerFixtures::tRecordingProvider;
using nWenda100::tStatus2;

class RangeInitializersThroughTheModule : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { gModule = LoadLibraryA(HOLVARU_MODULE_PATH); }
  static void TearDownTestSuite() {
    if (gModule != nullptr) FreeLibrary(gModule);
    gModule = nullptr;
  }
  void SetUp() override { ASSERT_NE(gModule, nullptr); }

  static const tJson& steps(const std::string& name) {
    return nInitializerExpectations::loadSensors()["classes"][name];
  }
  // A provider holding the attributes of the named classes' steps.
  static void hold(tRecordingProvider& provider, const std::vector<std::string>& names) {
    for (const std::string& name : names)
      for (const tJson& step : steps(name).items) {
        const auto id = static_cast<std::uint32_t>(step["id"].integer());
        if (provider.find(id) == nullptr) provider.add(step["type"].text, id);
      }
  }
  // Creates the class by name, runs it once and deletes it.
  static void run(const std::string& name, tRecordingProvider& provider, tStatus2& status) {
    const nTrell100::tClass* cls = nTrell100::tClass::forName(name.c_str());
    ASSERT_NE(cls, nullptr) << name;
    std::int32_t word = 0;
    nTrell100::tObject* object = cls->newInstance(word);
    ASSERT_EQ(word, 0) << name;
    auto* initializer = nTrell100::cast<nArbo200::iAttributeRangeInitializer>(object);
    EXPECT_NE(initializer, nullptr) << name;
    if (initializer != nullptr) initializer->initialize(provider, status);
    cls->deleteInstance(object, word);
  }
  template <class T>
  static bool admits(tRecordingProvider& provider, std::uint32_t id, T value) {
    auto& a = provider.get<nArbo200::tAttribute<T>>(id);
    if (a.rangeObject() == nullptr) return false;
    T out{};
    tStatus2 status;
    return a.rangeObject()->coerce(value, out, id, status) && out == value;
  }

  static inline HMODULE gModule = nullptr;
};

TEST_F(RangeInitializersThroughTheModule, EveryClassGivesTheTranscribedDefaultsAndRanges) {
  const tJson& classes = nInitializerExpectations::loadSensors()["classes"];
  ASSERT_EQ(classes.size(), 24u);
  for (const auto& [name, table] : classes.members) {
    tRecordingProvider provider;
    hold(provider, {name});
    tStatus2 status;
    run(name, provider, status);
    EXPECT_EQ(status.getCode(), 0) << name;
    for (const tJson& step : table.items) {
      const auto id = static_cast<std::uint32_t>(step["id"].integer());
      nHoldex100::nStepChecks::checkStep(provider.at(id), step, name + " attribute " + std::to_string(id));
    }

    // Under an error status nothing is asked for or written.
    tRecordingProvider untouched;
    hold(untouched, {name});
    tStatus2 failed;
    failed.setCode(-1);
    run(name, untouched, failed);
    EXPECT_EQ(failed.getCode(), -1) << name;
    for (const tJson& step : table.items)
      EXPECT_EQ(untouched.at(static_cast<std::uint32_t>(step["id"].integer())).valueState(),
                nArbo200::kValueStateConstructed)
          << name;
  }
}

// A step without a range keeps the range an earlier class left, even where
// the new value lies outside it.
TEST_F(RangeInitializersThroughTheModule, StepsWithoutARangeKeepTheOneTheyFind) {
  struct tCase {
    const char* first;
    const char* second;
    std::uint32_t id;
  };
  const tCase cases[] = {
      {"nHoldex100::tPXA_68CJCChanARI", "nHoldex100::tPXA_100AIChanARI", 6436},
      {"nHoldex100::tPXR_68CJCSensorARI", "nHoldex100::nQBayK413NormalSensor::tSensorChannelARI", 6132},
  };
  for (const auto& c : cases) {
    tRecordingProvider provider;
    hold(provider, {c.first, c.second});
    tStatus2 status;
    run(c.first, provider, status);
    const void* record = provider.at(c.id).rangeRecordAddress();
    const void* object = provider.at(c.id).rangeObjectAddress();
    ASSERT_NE(record, nullptr) << c.first;
    run(c.second, provider, status);
    EXPECT_EQ(status.getCode(), 0) << c.second;
    EXPECT_EQ(provider.at(c.id).rangeRecordAddress(), record) << c.second;
    EXPECT_EQ(provider.at(c.id).rangeObjectAddress(), object) << c.second;
  }
  tRecordingProvider k413;
  hold(k413, {"nHoldex100::tPXR_68CJCSensorARI", "nHoldex100::nQBayK413NormalSensor::tSensorChannelARI"});
  tStatus2 status;
  run("nHoldex100::tPXR_68CJCSensorARI", k413, status);
  run("nHoldex100::nQBayK413NormalSensor::tSensorChannelARI", k413, status);
  EXPECT_EQ(k413.get<nArbo200::tAttribute<std::int32_t>>(6132).coerced(), 10200);
  EXPECT_FALSE(admits<std::int32_t>(k413, 6132, 10200));
  EXPECT_TRUE(admits<std::int32_t>(k413, 6132, 10167));
}

TEST_F(RangeInitializersThroughTheModule, ThermistorLimitsAndWhatThePXR68LeavesAlone) {
  tRecordingProvider pxr;
  hold(pxr, {"nHoldex100::tPXR_68CJCSensorARI", "nHoldex100::tWK_K406CJCSensorARI"});
  tStatus2 status;
  run("nHoldex100::tPXR_68CJCSensorARI", pxr, status);
  EXPECT_TRUE(admits(pxr, 4193, 1e+300));
  EXPECT_TRUE(admits(pxr, 4193, 1e-07));
  EXPECT_FALSE(admits(pxr, 4193, 1e-08));
  EXPECT_EQ(pxr.at(6273).valueState(), nArbo200::kValueStateConstructed);
  EXPECT_EQ(pxr.at(6275).valueState(), nArbo200::kValueStateConstructed);

  tRecordingProvider wk;
  hold(wk, {"nHoldex100::tWK_K406CJCSensorARI"});
  run("nHoldex100::tWK_K406CJCSensorARI", wk, status);
  EXPECT_TRUE(admits(wk, 4193, 10000.0));
  EXPECT_FALSE(admits(wk, 4193, 1e+300));
  EXPECT_FALSE(admits(wk, 4193, 9999.0));
  EXPECT_EQ(status.getCode(), 0);
}

}  // namespace
