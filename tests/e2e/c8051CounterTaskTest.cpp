// Counter tasks as the host builds them: the counter device expert by class name in the real libholvaru.so on
// both C8051 products, driven by the counter task runner; the committed records, the control phases, a second
// compile and destruction.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

#include "configurationObjectAudit.h"
#include "halmuControl/counterTask.h"
#include "loadedModule.h"
#include "simulatedTerminals.h"
#include "tests/runtime/settings/streamListing.h"

namespace {

using halmuControl::tCollectedControl;
using halmuControl::tControlPhase;
using halmuControl::tCounterTask;
using nWenda100::tStatus2;

constexpr const char* kDeviceExpert = "nHoldex100::tC8051CounterDeviceExpert";
constexpr std::uint32_t kProducts[] = {0x72CCu, 0x72F3u};

// The counter record's fields after its identifier: index, the five words and the five terminal pairs.
struct tCounterFields {
  std::int64_t index = 0;
  std::vector<std::int64_t> words;
  std::vector<std::pair<std::int64_t, std::int64_t>> pairs;
};
tCounterFields counterFields(const std::vector<std::uint8_t>& snapshot) {
  const auto values = nHolvar100::nTest::listStream(snapshot);
  tCounterFields fields;
  if (values.size() < 17) return fields;
  fields.index = values[0].number;
  for (std::size_t i = 2; i < 7; ++i) fields.words.push_back(values[i].number);
  for (std::size_t i = 7; i < 17; i += 2) fields.pairs.emplace_back(values[i].number, values[i + 1].number);
  return fields;
}

// Phase by phase, the codes sent to one primitive.
std::vector<std::pair<tControlPhase, std::uint32_t>> codesOf(const std::vector<tCollectedControl>& controls,
                                                             std::uint32_t id) {
  std::vector<std::pair<tControlPhase, std::uint32_t>> codes;
  for (const tCollectedControl& c : controls) {
    EXPECT_EQ(c.operation.runtimePrimitiveID, id);
    codes.emplace_back(c.phase, c.operation.operationCode);
  }
  return codes;
}

class C8051CounterTask : public holvaruTest::tLoadedModuleTestOn<tConfigurationObjectTest> {
 protected:
  holvaruTest::tSimulatedTerminals _terminals;
};

struct tTaskRow {
  const char* name;
  const char16_t* physical;
  std::function<void(tCounterTask&, tStatus2&)> configure;
  tCounterFields counter;
  bool resolver;
  std::vector<std::pair<tControlPhase, std::uint32_t>> phases;
};

TEST_F(C8051CounterTask, CommitsItsRecordsAndControls) {
  const tTaskRow rows[] = {
      {"edge counting on the second counter",
       u"_ctr1",
       [](tCounterTask& task, tStatus2& status) {
         task.setChannelAttribute(u"task", 6304, 10125, status);
         task.setChannelAttribute(u"task", 1687, 10280, status);
         task.setChannelAttribute(u"task", 1688, 100u, status);
       },
       {1, {0, 0, 1, 1, 100}, {{255, 0}, {1, 0}, {255, 0}, {255, 0}, {255, 1}}},
       false,
       {{tControlPhase::kCommit, 1},
        {tControlPhase::kStart, 4100},
        {tControlPhase::kStop, 4101},
        {tControlPhase::kUncommit, 4}}},
  };
  for (const tTaskRow& row : rows) {
    for (std::uint32_t product : kProducts) {
      SCOPED_TRACE(testing::Message() << row.name << " on " << product);
      tStatus2 status;
      std::optional<tCounterTask> task;
      task.emplace(kDeviceExpert, product, _terminals.dev1, status);
      ASSERT_EQ(status.getCode(), 0);
      ASSERT_NE(task->createChannel(u"task", row.physical, status), nullptr);
      row.configure(*task, status);
      task->analyze(status);
      task->compile(status);
      ASSERT_EQ(status.getCode(), 0);

      const halmuControl::tStoredRecord* counter = task->counterRecord();
      ASSERT_NE(counter, nullptr);
      EXPECT_EQ(counter->className, "nHolvar100::tC8051CounterSupervisor");
      const tCounterFields fields = counterFields(counter->snapshots.at(0));
      EXPECT_EQ(fields.index, row.counter.index);
      EXPECT_EQ(fields.words, row.counter.words);
      EXPECT_EQ(fields.pairs, row.counter.pairs);
      EXPECT_EQ(task->resolverRecord() != nullptr, row.resolver);
      EXPECT_EQ(task->facade().storedRecords().size(), row.resolver ? 2u : 1u);
      EXPECT_EQ(codesOf(task->controlPhases(status), counter->primitiveID), row.phases);

      task->compile(status);
      EXPECT_EQ(status.getCode(), 0);
      for (const halmuControl::tStoredRecord& stored : task->facade().storedRecords())
        EXPECT_EQ(stored.reconfigures, std::vector<std::uint32_t>{1}) << stored.className;

      std::vector<std::uint32_t> recordIDs;
      for (const halmuControl::tStoredRecord& stored : task->facade().storedRecords())
        recordIDs.push_back(stored.primitiveID);
      task->destroy();
      EXPECT_TRUE(task->facade().storedRecords().empty());
      // The device expert keeps its own ID; the records' IDs go back.
      for (std::uint32_t id : task->facade().outstandingIDs())
        EXPECT_EQ(std::count(recordIDs.begin(), recordIDs.end(), id), 0) << id;
      EXPECT_TRUE(task->facade().audit().empty());
      task.reset();
    }
  }
}

TEST_F(C8051CounterTask, TheRunnerRefusesWhatTheTaskDoesNotHave) {
  {
    tStatus2 status;
    tCounterTask task("nHoldex100::tNoSuchDeviceExpert", kProducts[0], _terminals.dev1, status);
    EXPECT_EQ(status.getCode(), halmuControl::kCounterTaskRefused);
    EXPECT_EQ(task.expert(), nullptr);
  }
  tStatus2 status;
  tCounterTask task(kDeviceExpert, kProducts[0], _terminals.dev1, status);
  ASSERT_NE(task.createChannel(u"task", u"ctr0", status), nullptr);
  ASSERT_EQ(status.getCode(), 0);
  struct tCase {
    const char* name;
    std::function<void(tStatus2&)> call;
  };
  const tCase cases[] = {
      {"an unknown channel", [&](tStatus2& s) { task.setChannelAttribute(u"other", 6304, 10125, s); }},
      {"an attribute of another kind", [&](tStatus2& s) { task.setChannelAttribute(u"task", 6304, 1.0, s); }},
      {"no resolver record", [&](tStatus2& s) { task.commitResolver(s); }},
      {"no input expression", [&](tStatus2& s) { task.scaleCounts(u"task", {1}, s); }},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tStatus2 s;
    c.call(s);
    EXPECT_EQ(s.getCode(), halmuControl::kCounterTaskRefused);
  }
}

}  // namespace
