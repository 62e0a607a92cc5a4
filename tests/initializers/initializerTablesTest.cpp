#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include "attributeFixtures.h"
#include "expectations.h"
#include "expertMap.h"
#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"
#include "halmuControl/attributes.h"
#include "initializers/c8051CounterInitializers.h"
#include "initializers/generated/initializerBodies.h"
#include "initializers/initializerDispatch.h"
#include "runtime/core/deviceDescription.h"
#include "stepChecks.h"

// Every body, reached the way the experts reach it, against the second
// transcription of the tables in tests/initializers/data.
namespace nHoldex100 {
namespace {

using nArbo200::iAttribute;
using nArbo200::tAttribute;
using nArbo200::tContinuousRangeFlyweight;
using nArbo200::tDiscreteRangeFlyweight;
using nArbo200::tString;
using nArbo200::tVector;
using nInitializerExpectations::decimal;
using nInitializerExpectations::tJson;
using nInitializerFixtures::bits;
using nStepChecks::checkStep;
using nStepChecks::hashOf;
using nStepChecks::tExpertMap;
using nWenda100::tStatus2;

const tJson& body(const std::string& name) { return nInitializerExpectations::load()["bodies"][name]; }

struct tRole {
  const char* key;  // in the transcription's dispatch rows
  void (*run)(const nHolvar100::tDeviceDescription&, nArbo200::iAttributeProvider&, tStatus2&);
  tInitializer tDeviceInitializerEntry::*slot;
};
constexpr tRole kRoles[] = {
    {"aiDevice", initializeAIDeviceAttributes, &tDeviceInitializerEntry::aiDevice},
    {"aiTiming", initializeAITimingAttributes, &tDeviceInitializerEntry::aiTiming},
    {"aiChannel", initializeAIChannelAttributes, &tDeviceInitializerEntry::aiChannel},
    {"aoDevice", initializeAODeviceAttributes, &tDeviceInitializerEntry::aoDevice},
    {"aoTiming", initializeAOTimingAttributes, &tDeviceInitializerEntry::aoTiming},
    {"aoChannel", initializeAOChannelAttributes, &tDeviceInitializerEntry::aoChannel},
};

// The expert class whose map a role's initializer runs on.
std::string expertClassOf(const nHolvar100::tDeviceDescription& device, const std::string& role) {
  const bool thermocouple = device.productNumber == 0x74B7;
  if (role == "aiDevice") return thermocouple ? "nHoldex100::tBrindleDeviceExpert" : "nHoldex100::tAIDeviceExpert";
  if (role == "aiChannel") return thermocouple ? "nHoldex100::tBrindleAIChannelExpert" : "nHoldex100::tAIChannelExpert";
  if (role == "aiTiming")
    return thermocouple ? "nHoldex100::tBrindleTimingExpert" : device.ai->classSet[nHolvar100::kAIClassTimingExpert];
  if (role == "aoDevice") return "nHoldex100::tAORefactorDeviceExpert";
  if (role == "aoTiming") return "nHoldex100::tAORefactorTimingExpert";
  return "nHoldex100::tAORefactorChannelExpert";
}

TEST(InitializerTables, RowsFollowTheDeviceTableAndTheTranscribedRoles) {
  const tJson& rows = nInitializerExpectations::load()["dispatch"];
  ASSERT_EQ(rows.size(), kDeviceInitializerRowCount);
  for (std::size_t i = 0; i < kDeviceInitializerRowCount; ++i) {
    const tDeviceInitializerEntry& row = kDeviceInitializerTable[i];
    EXPECT_EQ(row.productNumber, nHolvar100::kDeviceDescriptions[i]->productNumber) << "row " << i;
    EXPECT_EQ(row.productNumber, rows[i]["productNumber"].integer()) << "row " << i;
    for (const tRole& role : kRoles)
      EXPECT_EQ(row.*role.slot != nullptr, !rows[i][role.key].isNull()) << "row " << i << " " << role.key;
    for (tInitializer spare : row.spare) EXPECT_EQ(spare, nullptr);
  }
}

// Every role of every product on a map of its expert class's real hash: the
// attributes take the kinds the steps write, IDs the body does not set are
// u32 and must stay untouched.
TEST(InitializerTables, EveryProductBodyGivesTheTranscribedDefaultsAndRanges) {
  const tJson& rows = nInitializerExpectations::load()["dispatch"];
  for (std::size_t i = 0; i < kDeviceInitializerRowCount; ++i) {
    const nHolvar100::tDeviceDescription& device = *nHolvar100::kDeviceDescriptions[i];
    for (const tRole& role : kRoles) {
      if (rows[i][role.key].isNull()) continue;
      const std::string bodyName = rows[i][role.key].text;
      const std::string where = std::string(device.productName) + " " + role.key;
      const std::string expert = expertClassOf(device, role.key);
      const iAttributeHash* hash = hashOf(expert);
      ASSERT_NE(hash, nullptr) << where << ": no hash for " << expert;
      const tJson& steps = body(bodyName);
      ASSERT_GT(steps.size(), 0u) << where;

      std::map<std::uint32_t, const tJson*> last;
      std::ostringstream missing;
      for (const tJson& step : steps.items) {
        const auto id = static_cast<std::uint32_t>(step["id"].integer());
        last[id] = &step;
        if (hash->getIndex(id) == kNoAttributeIndex) missing << ' ' << id;
      }
      EXPECT_TRUE(missing.str().empty()) << where << " sets IDs that " << expert << " does not hold:" << missing.str();

      tExpertMap expertMap(*hash, last);
      auto& attributes = expertMap.attributes;
      tStatus2 status;
      ASSERT_EQ(expertMap.status.getCode(), 0) << where;

      role.run(device, expertMap.map, status);
      EXPECT_EQ(status.getCode(), 0) << where;
      for (const auto& attribute : attributes) {
        auto it = last.find(attribute->getID());
        const std::string at = where + " attribute " + std::to_string(attribute->getID());
        if (it == last.end()) {
          EXPECT_EQ(attribute->valueState(), nArbo200::kValueStateConstructed) << at << " was written";
        } else {
          checkStep(*attribute, *it->second, at);
        }
      }
    }
  }
}

// The conversion-level timing body on the sample-level expert's map: the
// twelve convert-clock attributes it lacks are skipped without an error.
TEST(InitializerTables, AConversionLevelTimingBodySkipsWhatASampleLevelMapLacks) {
  const iAttributeHash* hash = hashOf("nHoldex100::tAISampleLevelTimingExpert");
  ASSERT_NE(hash, nullptr);
  std::map<std::uint32_t, const tJson*> steps;
  std::uint32_t held = 0;
  for (const tJson& step : body("initializeK409AITiming").items) {
    const auto id = static_cast<std::uint32_t>(step["id"].integer());
    steps[id] = &step;
    if (hash->getIndex(id) != kNoAttributeIndex) ++held;
  }
  tExpertMap expertMap(*hash, steps);
  tStatus2 status;
  initializeK409AITiming(expertMap.map, status);
  EXPECT_EQ(status.getCode(), 0);
  std::uint32_t set = 0;
  for (const auto& attribute : expertMap.attributes) {
    if (!attribute->isAtDefault()) continue;
    ++set;
    checkStep(*attribute, *steps.at(attribute->getID()), "attribute " + std::to_string(attribute->getID()));
  }
  EXPECT_EQ(held, 39u);
  EXPECT_EQ(set, 39u);
}

const tJson& counterSlots() { return nInitializerExpectations::load()["counterSlots"]; }

// Slots run on a provider holding the attributes of their bodies; the
// observable triggers of slot 3 carry an observer that must stay silent.
TEST(InitializerTables, CounterSlotsGiveTheTranscribedDefaultsForBothProductsAndCounters) {
  const tJson& names = nInitializerExpectations::load()["counterProducts"];
  ASSERT_EQ(names.size(), kC8051CounterInitializerRowCount);
  for (std::size_t p = 0; p < names.size(); ++p) {
    nHolvar100::tDeviceDescription device{};
    device.productName = names[p].text.c_str();
    const tC8051CounterInitializerEntry* row = findC8051CounterInitializers(device);
    ASSERT_EQ(row, &kC8051CounterInitializerTable[p]) << names[p].text;
    for (const tJson& slot : counterSlots().items) {
      const auto index = static_cast<std::uint32_t>(slot["slot"].integer());
      const tJson& bodies = slot["bodies"];
      for (std::uint32_t counter = 0; counter < (index < 4 ? 1u : 3u); ++counter) {
        nInitializerFixtures::tRecordingProvider provider;
        halmuControl::tRecordingObserver observer;
        const bool runs = index < 4 || bodies.size() == 1 || counter < 2;
        const tJson& steps = body(bodies[runs && bodies.size() == 2 ? counter : 0].text);
        for (const tJson& step : steps.items) {
          iAttribute& attribute = provider.add(step["type"].text, static_cast<std::uint32_t>(step["id"].integer()));
          if (auto* observable = nTrell100::cast<nArbo200::tAttributeObservable<std::int32_t>>(&attribute))
            observable->setObserver(&observer);
        }
        tStatus2 status;
        if (index < 4) {
          row->device[index](provider, status);
        } else {
          row->counter[index - 4](counter, provider, status);
        }
        EXPECT_EQ(status.getCode(), 0);
        EXPECT_TRUE(observer.calls().empty()) << "slot " << index;
        const std::string where =
            names[p].text + " slot " + std::to_string(index) + " counter " + std::to_string(counter);
        if (!runs) {
          EXPECT_TRUE(provider.asked.empty()) << where;
          continue;
        }
        for (const tJson& step : steps.items) {
          const auto id = static_cast<std::uint32_t>(step["id"].integer());
          checkStep(provider.at(id), step, where + " attribute " + std::to_string(id));
        }
      }
    }
  }
}

TEST(InitializerTables, CounterLookupIsExactAndCaseSensitive) {
  for (const char* name : {"lumenkit", "Lumenkit ", "USB-L501", "USB-L502", ""}) {
    nHolvar100::tDeviceDescription device{};
    device.productName = name;
    EXPECT_EQ(findC8051CounterInitializers(device), nullptr) << name;
  }
}

}  // namespace
}  // namespace nHoldex100
