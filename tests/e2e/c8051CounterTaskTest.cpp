// Counter tasks as the host builds them, driven by the counter task runner over the real libholvaru.so on both
// C8051 products: edge counting, a period and a pulse train with their records, the resolver hosted against the
// firmware, the values read back, the control phases, a second compile and destruction.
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

// The resolver record's request: what the supervisor resolves.
struct tResolverFields {
  std::int64_t target = 0, mode = 0, kind = 0, units = 0;
  double high = 0.0, low = 0.0, minimum = 0.0, maximum = 0.0;
  std::int64_t specified = 0;  // rate, prescaler and divisor flags, summed
};
tResolverFields resolverFields(const std::vector<std::uint8_t>& snapshot) {
  const auto values = nHolvar100::nTest::listStream(snapshot);
  tResolverFields fields;
  if (values.size() < 18) return fields;
  fields.target = values[0].number;
  fields.mode = values[2].number;
  fields.kind = values[5].number;
  fields.units = values[6].number;
  fields.high = values[8].real;
  fields.low = values[9].real;
  fields.minimum = values[10].real;
  fields.maximum = values[11].real;
  fields.specified = values[12].number + values[14].number + values[16].number;
  return fields;
}

// The u32 words of every 0xC8052 the firmware received, in order.
std::vector<std::uint32_t> ticksSent(const gantuControl::tC8051Firmware& firmware) {
  std::vector<std::uint32_t> words;
  for (const gantuControl::tFirmwareControl& control : firmware.log()) {
    if (control.code != gantuControl::kFirmwarePulseTicks) continue;
    for (std::size_t at = 0; at + 4 <= control.input.size(); at += 4)
      words.push_back(static_cast<std::uint32_t>(control.input[at] | control.input[at + 1] << 8 |
                                                 control.input[at + 2] << 16 | control.input[at + 3] << 24));
  }
  return words;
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
  std::optional<tResolverFields> resolver;               // target: checked against the counter record's ID
  std::vector<gantuControl::tTimebaseTriple> firstSent;  // the ranked list's head; the firmware takes the first
  std::vector<std::pair<tControlPhase, std::uint32_t>> phases;
  // What the row reads back after the resolver committed.
  std::function<void(tCounterTask&, const halmuControl::tStoredRecord& counter)> readBack;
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
       std::nullopt,
       {},
       {{tControlPhase::kCommit, 1},
        {tControlPhase::kStart, 4100},
        {tControlPhase::kStop, 4101},
        {tControlPhase::kUncommit, 4}},
       nullptr},
      {"period on the first counter in seconds",
       u"ctr0",
       [](tCounterTask& task, tStatus2& status) {
         task.setChannelAttribute(u"task", 6304, 10256, status);
         task.setChannelAttribute(u"task", 6307, 10364, status);
         task.setChannelAttribute(u"task", 6301, 0.0001, status);
         task.setChannelAttribute(u"task", 6300, 1.0, status);
       },
       {0, {1, 0, 1, 1, 0}, {{255, 0}, {255, 0}, {0, 0}, {255, 0}, {255, 1}}},
       tResolverFields{.mode = 1, .kind = 1, .units = 2, .minimum = 0.0001, .maximum = 1.0},
       {{1, 0, 1}},
       {{tControlPhase::kCommit, 1}, {tControlPhase::kUncommit, 4}},
       [](tCounterTask& task, const halmuControl::tStoredRecord& counter) {
         tStatus2 status;
         EXPECT_EQ(task.readChannelF64(u"task", 6322, status), 24e6);
         EXPECT_EQ(task.readChannelU32(u"task", 6323, status), 1u);
         EXPECT_EQ(task.readChannelU32(u"task", 8761, status), 1u);
         EXPECT_EQ(task.scaleCounts(u"task", {24000u}, status), std::vector<double>{0.001});
         const auto terminals = task.terminals(status);
         ASSERT_EQ(terminals.size(), 1u) << "the input channel's terminal";
         EXPECT_EQ(terminals[0]->primitiveID(), counter.primitiveID);
         EXPECT_EQ(terminals[0]->rawDataWidth(), 4u);
         EXPECT_EQ(terminals[0]->environment(), halmuControl::kCounterEnvironment);
         EXPECT_EQ(status.getCode(), 0);
       }},
      {"pulse train in time on the first counter",
       u"ctr0",
       [](tCounterTask& task, tStatus2& status) {
         task.setChannelAttribute(u"task", 6271, 10132, status);  // a counter output channel, as the host makes it
         task.setChannelAttribute(u"task", 6325, 10269, status);
         task.setChannelAttribute(u"task", 6330, 0.005, status);
         task.setChannelAttribute(u"task", 6331, 0.005, status);
       },
       {0, {7, 0, 1, 0, 0}, {{255, 0}, {255, 0}, {255, 0}, {0, 1}, {255, 1}}},
       tResolverFields{.mode = 1, .kind = 7, .units = 2, .high = 0.005, .low = 0.005, .minimum = 0.01, .maximum = 0.01},
       {{4, 0, 1}, {255, 4, 1}},
       {{tControlPhase::kCommit, 1},
        {tControlPhase::kStart, 2},
        {tControlPhase::kStop, 3},
        {tControlPhase::kUncommit, 4}},
       [](tCounterTask& task, const halmuControl::tStoredRecord& counter) {
         EXPECT_EQ(ticksSent(task.firmware()), (std::vector<std::uint32_t>{35536, 30000})) << "low, then high";
         tStatus2 status;
         EXPECT_EQ(task.readChannelF64(u"task", 6330, status), 0.005);
         EXPECT_EQ(task.readChannelF64(u"task", 6331, status), 35536 / 6e6);
         EXPECT_EQ(task.readChannelF64(u"task", 6338, status), 6e6);
         const auto terminals = task.terminals(status);
         ASSERT_EQ(terminals.size(), 1u) << "the output terminal";
         EXPECT_EQ(terminals[0]->primitiveID(), counter.primitiveID);
         EXPECT_EQ(terminals[0]->rawDataWidth(), 8u);
         EXPECT_EQ(terminals[0]->environment(), halmuControl::kCounterEnvironment);
         EXPECT_EQ(status.getCode(), 0);
       }},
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
      EXPECT_EQ(task->facade().storedRecords().size(), row.resolver ? 2u : 1u);
      if (row.resolver) {
        const halmuControl::tStoredRecord* resolver = task->resolverRecord();
        ASSERT_NE(resolver, nullptr);
        const tResolverFields r = resolverFields(resolver->snapshots.at(0));
        EXPECT_EQ(r.target, counter->primitiveID);
        EXPECT_EQ((std::vector<std::int64_t>{r.mode, r.kind, r.units, r.specified}),
                  (std::vector<std::int64_t>{row.resolver->mode, row.resolver->kind, row.resolver->units, 0}));
        EXPECT_EQ(
            (std::vector<double>{r.high, r.low, r.minimum, r.maximum}),
            (std::vector<double>{row.resolver->high, row.resolver->low, row.resolver->minimum, row.resolver->maximum}));
        EXPECT_NE(task->commitResolver(status), nullptr);
        EXPECT_EQ(status.getCode(), 0);
        const auto sent = task->firmware().lastList();
        ASSERT_GE(sent.size(), row.firstSent.size());
        EXPECT_TRUE(std::equal(row.firstSent.begin(), row.firstSent.end(), sent.begin()));
      } else {
        EXPECT_EQ(task->resolverRecord(), nullptr);
      }
      if (row.readBack) row.readBack(*task, *counter);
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
      for (std::int32_t state : {3, 8, 9}) EXPECT_TRUE(task->facade().taskStateObservers(state).empty()) << state;
      task.reset();
    }
  }
}

// The initializers' default limits reach 2199023.255552 s, past the slowest timebase's
// 4294967295 / 1953.125 s: the firmware is never asked.
TEST_F(C8051CounterTask, DefaultPeriodAndFrequencyLimitsFailTheCommit) {
  const std::pair<std::int32_t, std::int32_t> rows[] = {{10256, -200137}, {10179, -200136}};
  for (const auto& [type, code] : rows) {
    SCOPED_TRACE(type);
    tStatus2 status;
    tCounterTask task(kDeviceExpert, kProducts[0], _terminals.dev1, status);
    task.createChannel(u"task", u"ctr0", status);
    task.setChannelAttribute(u"task", 6304, type, status);
    // The first foreign attribute asked for makes the application expert.
    EXPECT_EQ(task.readChannelF64(u"task", 6300, status), type == 10256 ? 2199023.255552 : 10000.0);
    task.analyze(status);
    task.compile(status);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(task.commitResolver(status), nullptr);
    EXPECT_EQ(status.getCode(), code);
    EXPECT_EQ(task.firmware().count(gantuControl::kFirmwareResolveTimebase), 0u);
  }
}

// Two pulse trains pass the combination rule and both compile, but one output terminal serves one channel.
TEST_F(C8051CounterTask, TwoOutputCountersFailTheOutputTerminal) {
  tStatus2 status;
  tCounterTask task(kDeviceExpert, kProducts[0], _terminals.dev1, status);
  for (const char16_t* name : {u"ctr0", u"_ctr1"}) {
    task.createChannel(name, name, status);
    task.setChannelAttribute(name, 6271, 10132, status);
    task.setChannelAttribute(name, 6325, 10269, status);
    task.setChannelAttribute(name, 6330, 0.005, status);
  }
  task.analyze(status);
  ASSERT_EQ(status.getCode(), 0);
  task.compile(status);
  EXPECT_EQ(status.getCode(), -50150);
  std::vector<std::uint32_t> counters;
  for (const halmuControl::tStoredRecord& stored : task.facade().storedRecords())
    if (stored.environment == halmuControl::kCounterEnvironment) counters.push_back(stored.primitiveID);
  EXPECT_EQ(counters.size(), 2u) << "both compiled first";
  tStatus2 collected;
  const std::uint32_t terminalID = task.terminals(collected).at(0)->primitiveID();
  EXPECT_EQ(std::count(counters.begin(), counters.end(), terminalID), 0) << "no channel's ID on the terminal";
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
