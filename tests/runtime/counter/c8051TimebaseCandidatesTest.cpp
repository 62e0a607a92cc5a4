// The C8051 candidate builds and the analog-input interval plan, against the worked cases.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "boskuControl/control.h"
#include "gantuControl/c8051Firmware.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/counter/c8051TimebaseCandidates.h"
#include "runtime/counter/c8051TimebaseResolverSupervisor.h"

namespace nHolvar100 {
namespace {

constexpr double kMaster = 24e6;
// One period of the master clock, about 41.7 ns.
constexpr double kTolerance = 1 / kMaster;

// Joins the plan's two parallel lists, intervals and repeats, into pairs so that they can be
// compared at once.
std::vector<std::pair<std::uint32_t, std::uint32_t>> entries(const tAIIntervalPlan& plan) {
  std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
  for (std::size_t i = 0; i < plan.intervals.size(); ++i) out.emplace_back(plan.intervals[i], plan.repeats[i]);
  return out;
}

// Takes the limits from the device description rather than from literals, so the plans below are
// tested with the values that the table really supplies for this product.
tAIPlanLimits lumenkitLimits() {
  nWenda100::tStatus2 status;
  const tDeviceDescription* device = findDeviceDescription(0x72CC, status);
  EXPECT_NE(device, nullptr);
  const tAIPlanLimits limits = aiPlanLimits(*device, kMaster, status);
  EXPECT_EQ(status.getCode(), 0);
  return limits;
}

TEST(C8051IntervalPlan, TwoChannelsAtOneMillisecond) {
  const tAIPlanLimits limits = lumenkitLimits();
  EXPECT_DOUBLE_EQ(limits.maximumConvertRate, 48000.0);
  EXPECT_EQ(limits.intervalCapacity, 11u);
  using tEntries = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  // A plan unit is two timebase periods, so 1 ms at 24 MHz is 12000 units. The first row uses 250
  // + 45 * 256 = 11770 of them and leaves 230. For select 4 there are 3000 units: 63 + 11 * 256 +
  // 121.
  struct tCase {
    std::uint32_t select;
    std::uint32_t n;
    tEntries entries;
    std::uint64_t units;
  };
  const tCase cases[] = {
      {1, 250, {{250, 1}, {256, 45}}, 11770},  // the remainder 230 is under n: dropped
      {4, 63, {{63, 1}, {256, 11}, {121, 1}}, 3000},
      {12, 21, {{21, 1}, {256, 3}, {211, 1}}, 1000},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.select);
    nWenda100::tStatus2 status;
    tAIIntervalPlan plan;
    EXPECT_TRUE(planIntervals(kMaster / c.select, 0.001, 2, limits, kTolerance, plan, status));
    EXPECT_EQ(plan.convertUnits, c.n);
    EXPECT_EQ(entries(plan), c.entries);
    EXPECT_EQ(plan.units, c.units);
  }
  nWenda100::tStatus2 status;
  tCandidateList list;
  tC8051TimebaseResolverParameters request;
  request.channelCount = 2;
  request.maximum = 0.001;
  nWenda100::tStatus2 lookup;
  buildAICandidates(request, *findDeviceDescription(0x72CC, lookup), kMaster, list, status);
  ASSERT_GE(list.size(), 4u);
  // The score is the time the plan leaves uncovered: 230 units of two periods at 24 MHz, about
  // 19.2 microseconds. The next candidates cover the millisecond exactly and score 0.
  EXPECT_NEAR(list[0].score, 0.001 - 2 * 11770 / 24e6, 1e-12);
  EXPECT_NEAR(list[0].score, 1.9167e-5, 1e-9);
  EXPECT_EQ(list[1].score, 0.0);
  EXPECT_EQ(list[2].score, 0.0);
  EXPECT_EQ(list[3].score, 0.0);
}

TEST(C8051IntervalPlan, OneChannelIsAllStretchAndAFullListIsInfeasible) {
  const tAIPlanLimits limits = lumenkitLimits();
  nWenda100::tStatus2 status;
  tAIIntervalPlan plan;
  // One second at 24 MHz: ten stretch entries of at most 256 x 65536 units.
  EXPECT_TRUE(planIntervals(kMaster, 1.0, 1, limits, kTolerance, plan, status));
  ASSERT_EQ(plan.intervals.size(), 1u);
  // One second is 12000000 units, which is 46875 repeats of 256.
  EXPECT_EQ(entries(plan)[0], (std::pair<std::uint32_t, std::uint32_t>{256, 46875}));
  // At 500 kHz, 1000 s would need 250000000 units, but ten full entries hold 10 * 256 * 65536 =
  // 167772160. The plan is still accepted, with every entry at its maximum.
  EXPECT_TRUE(planIntervals(kMaster / 48, 1000.0, 1, limits, kTolerance, plan, status));
  EXPECT_EQ(plan.intervals.size(), 10u);
  for (std::uint32_t repeat : plan.repeats) EXPECT_EQ(repeat, 65536u);
  // Eleven channels leave no room after the last conversion.
  EXPECT_FALSE(planIntervals(kMaster, 1.0, 11, limits, kTolerance, plan, status));
  // A plan that does not fit returns false and leaves the status at 0, whereas one channel more,
  // beyond the capacity of 11, raises an error.
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_FALSE(planIntervals(kMaster, 1.0, 12, limits, kTolerance, plan, status));
  EXPECT_EQ(status.getCode(), -50150);
}

TEST(C8051CounterCandidates, MeasurementInSecondsRanksTheFastestTimebaseThatCoversTheMaximum) {
  tC8051TimebaseResolverParameters request;
  request.resolverMode = 1;
  request.applicationKind = 1;
  request.units = 2;
  request.minimum = 1e-6;
  request.maximum = 1.0;
  nWenda100::tStatus2 status;
  tCandidateList list;
  buildMeasurementCandidates(request, kMaster, list, status);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0].select, 1u);
  // The score is the headroom above the requested maximum: a full 32-bit count at 24 MHz lasts
  // about 178.96 s, less the 1 s asked for.
  EXPECT_DOUBLE_EQ(list[0].score, 4294967295 / 24e6 - 1);
  // Equal rates reached two ways are both offered, in loop order.
  std::size_t at6MHz = 0;
  for (const tTimebaseCandidate& c : list) at6MHz += effectiveDivision(c) == 4 ? 1u : 0u;
  EXPECT_EQ(at6MHz, 2u);
}

TEST(C8051CounterCandidates, EffectiveDivisionAndSameSetting) {
  // With select 255 the division comes from the other fields, here 256 * 48 = 12288. With any
  // other select shown here, that number is the division and the rest is ignored, so settings that
  // differ just in the ignored fields count as the same.
  EXPECT_EQ(effectiveDivision({255, 0, 48, 0.0}), 12288u);
  EXPECT_EQ(effectiveDivision({12, 7, 9, 0.0}), 12u);
  EXPECT_TRUE(sameSetting({4, 0, 1, 0.0}, {4, 1, 1, 0.0}));
  EXPECT_FALSE(sameSetting({255, 2, 1, 0.0}, {255, 2, 4, 0.0}));
}

// Every allocation of a commit failing in turn: out of memory, nothing
// resolved, and nothing sent after a failure before the exchange.
TEST(C8051TimebaseResolverSupervisor, AFailedAllocationAnywhereInACommitLeavesItUnresolved) {
  // The request is valid, so a commit can fail here through the injected allocation failure alone.
  tC8051TimebaseResolverSettings record;
  record.parameters.targetPrimitiveID = 1;
  record.parameters.productNumber = 0x72CC;
  record.parameters.channelCount = 2;
  record.parameters.maximum = 0.001;
  bool completed = false;
  // Each round fails a later allocation, until n lies past the last one and the commit succeeds.
  // The bound of 200 keeps the loop finite.
  for (std::uint64_t n = 1; n < 200 && !completed; ++n) {
    SCOPED_TRACE(n);
    // Firmware, runtime and supervisor are new in each round, so counts and partial results do not
    // carry over.
    gantuControl::tC8051Firmware firmware;
    gantuControl::tFirmwareRuntime runtime(firmware, 1);
    tC8051TimebaseResolverSupervisor supervisor;
    nWenda100::tStatus2 status;
    supervisor.initialize(&record, nullptr, status);
    supervisor.attach(&runtime, status);
    ASSERT_EQ(status.getCode(), 0);
    // Armed after initialize and attach, so that the failure hits the commit, and disarmed before
    // the query, which must be free to allocate.
    boskuControl::failAllocationAt(n);
    supervisor.commit(status);
    boskuControl::failAllocationAt(0);
    nWenda100::tStatus2 query;
    std::int32_t block = 0;
    nPavo100::tFixedSizeControlParameterBlock out(8, block);
    // Asks for the resolved result: it must be there after a successful commit and refused after a
    // failed one.
    supervisor.control(0xC805F, nullptr, &out, query);
    if (status.getCode() == 0) {
      EXPECT_EQ(query.getCode(), 0);
      EXPECT_EQ(firmware.count(0xC8065), 1u);
      completed = true;  // past the last allocation
      continue;
    }
    EXPECT_EQ(status.getCode(), -50352);
    EXPECT_EQ(query.getCode(), -50150);
    EXPECT_EQ(firmware.count(0xC8065), 0u);
  }
  // Without this, 199 failing rounds would pass and the successful case would never have been
  // checked.
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace nHolvar100
