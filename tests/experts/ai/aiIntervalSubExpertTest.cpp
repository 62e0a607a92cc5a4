/*
 * Checks how the AI interval sub-expert turns requested limits into one of a device's input
 * intervals, and what it writes back to the channel's attributes. The usual path is to build a
 * tInterval around a device record, set desired values, call compute, then read the status, the
 * returned range and the coerced values. The run-time tests start from a finished compute and then
 * change or commit a range while a recording handler notes what reaches it. State lives in the
 * fixture, so tests that loop over cases build a new one for each row.
 */
#include "experts/ai/aiIntervalSubExpert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "aiSubExpertFixture.h"
#include "runtime/core/statusCodes.h"

namespace nZundra100 {
// Needs no enumerators: the fixed underlying type makes the enum complete, and the tests pass
// plain integers to the attribute built on it.
enum class tBridgeConfigurationForTest : std::int32_t {};
}  // namespace nZundra100

namespace nHoldex100Test {
namespace {

using nHoldex100::tAIIntervalSubExpert;
using nHolvar100::tPhysicalValue;
using nWenda100::tStatus2;
using tString = nArbo200::tString;

// One channel's interval sub-expert, with the bridge attributes the channel's
// other sub-experts would register.
struct tInterval {
  // Declared first, so the map exists before the attributes registered in it and is destroyed
  // after them.
  tChannelMap channel;
  tString channelName{u"myChannel"};
  nArbo200::tAttributeEnum<nZundra100::tBridgeConfigurationForTest> bridgeConfiguration{135};
  nArbo200::tAttribute<double> nominalResistance{6124};
  tAIIntervalSubExpert interval;
  nHolvar100::tPhysicalChannelEntry entry{};
  // These four go to computeInputRange unchanged. A test for another kind of channel must
  // overwrite them before it calls compute, as the quarter-bridge test does.
  std::uint32_t category = 4;
  std::uint32_t bridgeKey = 4;
  std::uint32_t measurementIndex = 8;
  std::uint32_t terminalIndex = 0;

  // Registers the two bridge attributes before initializing the sub-expert on the same map, then
  // gives the limits their defaults: -10 for IDs 6110 and 6166, 10 for the other two. The device
  // is passed on by address, so a caller's record must outlive the fixture.
  explicit tInterval(const nHolvar100::tDeviceDescription& device, std::uint32_t simulated = 0,
                     const char16_t* physicalChannel = u"ai0",
                     nHoldex100::iCommittedAttributeChangeHandler* handler = nullptr) {
    tStatus2 status;
    channel.map.addAttribute(bridgeConfiguration, status);
    channel.map.addAttribute(nominalResistance, status);
    interval.initialize(channel.map, &channel.facade, &device, handler, &channelName, simulated, status);
    // The defaults the generated initializers store.
    for (nArbo200::tAttribute<double>* limit : {&interval.minimumAttribute(), &interval.maximumAttribute(),
                                                &interval.rangeLowAttribute(), &interval.rangeHighAttribute()})
      limit->setDefaultValue(limit->getID() == 6110 || limit->getID() == 6166 ? -10.0 : 10.0, status);
    EXPECT_EQ(status.getCode(), 0);
    // The channel list ends with a null pointer. If no name matches, entry stays zero-initialized
    // and nothing fails here, so a mistyped physicalChannel shows up only later.
    for (const nHolvar100::tPhysicalChannelEntry* const* e = device.channels->aiChannels; *e != nullptr; ++e)
      if (std::u16string_view((*e)->name) == physicalChannel) entry = **e;
  }
  // Sets the minimum and maximum but leaves the range attributes at their defaults, so the
  // sub-expert has to choose the range itself.
  void request(double low, double high) {
    tStatus2 status;
    interval.minimumAttribute().setDesiredValue(low, status);
    interval.maximumAttribute().setDesiredValue(high, status);
    EXPECT_EQ(status.getCode(), 0);
  }
  nHoldex100::tRange compute(tStatus2& status, std::uint32_t bits = 16,
                             const nHolvar100::tPhysicalInterval** selected = nullptr, double* resolution = nullptr) {
    nHoldex100::tRange range;
    interval.computeInputRange(selected, resolution, nullptr, category, nullptr, bridgeKey, entry, measurementIndex,
                               terminalIndex, bits, &range, status);
    // Returned on failure too, so callers check status before they rely on the range.
    return range;
  }
};

// The unit is dropped in the conversion, so a test that cares about volts or ohms has to check it
// separately.
double lowOf(const nHolvar100::tPhysicalInterval* i) { return tPhysicalValue::toDouble(i->low); }
double highOf(const nHolvar100::tPhysicalInterval* i) { return tPhysicalValue::toDouble(i->high); }

TEST(AIIntervalSubExpert, SelectsTheNarrowestCandidateHoldingTheRequest) {
  // A candidate must hold both ends: [0, 4.5] passes over ±4 and takes ±5, and [-1.2, 0.1] passes
  // over ±1 and takes ±1.25. A request equal to a candidate, such as ±20, still fits it.
  struct {
    double low, high, rangeLow, rangeHigh;
  } const cases[] = {{-3, 3, -4, 4}, {-20, 20, -20, 20}, {-0.5, 0.5, -1, 1}, {0, 4.5, -5, 5}, {-1.2, 0.1, -1.25, 1.25}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.low) + " " + std::to_string(c.high));
    tInterval t(record(kLumenkit));
    t.request(c.low, c.high);
    tStatus2 status;
    const nHolvar100::tPhysicalInterval* selected = nullptr;
    double resolution = 0;
    const nHoldex100::tRange range = t.compute(status, 14, &selected, &resolution);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(range.low.value, c.rangeLow);
    EXPECT_EQ(range.high.value, c.rangeHigh);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(lowOf(selected), c.rangeLow);
    // 14 bits give 2^14 = 16384 codes, so ±4 resolves to 8 / 16384 = 0.00048828125.
    EXPECT_EQ(resolution, (c.rangeHigh - c.rangeLow) / 16384.0);
    // The limits come out as the selected range within the device's.
    EXPECT_EQ(t.interval.minimumAttribute().coerced(), c.rangeLow);
    EXPECT_EQ(t.interval.maximumAttribute().coerced(), c.rangeHigh);
    // The device limits stay at ±20 whichever candidate was selected.
    EXPECT_EQ(t.interval.deviceLowAttribute().coerced(), -20.0);
    EXPECT_EQ(t.interval.deviceHighAttribute().coerced(), 20.0);
    EXPECT_TRUE(t.interval.rangeLowAttribute().isVerified());
  }
}

TEST(AIIntervalSubExpert, RefusesCollapsedLimits) {
  tInterval t(record(kLumenkit));
  t.request(2, 2);
  tStatus2 status;
  double resolution = -1;
  t.compute(status, 14, nullptr, &resolution);
  EXPECT_EQ(status.getCode(), -200082);
  EXPECT_EQ(status.getLine(), 185u);
  EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{43, 83, 43, 83}));
  EXPECT_EQ(item(status, 0).attributeID, 6110u);
  EXPECT_EQ(item(status, 2).attributeID, 6109u);
  // The -1 put in beforehand is still there, so a refused request leaves the caller's resolution
  // unwritten.
  EXPECT_EQ(resolution, -1);
}

TEST(AIIntervalSubExpert, AUserRangeBeyondEveryCandidateListsTheirEnds) {
  tInterval t(record(kLumenkit));
  tStatus2 status;
  // Here the range attributes are set instead of the limits, and ±25 exceeds the widest candidate,
  // ±20.
  t.interval.rangeLowAttribute().setDesiredValue(-25, status);
  t.interval.rangeHighAttribute().setDesiredValue(25, status);
  t.compute(status);
  EXPECT_EQ(status.getCode(), nHolvar100::kInvalidAttributeValue);
  EXPECT_EQ(status.getLine(), 648u);
  std::vector<double> listed;
  for (const auto& i : status.getDescription()->getReportItems())
    if (i.tag == 19) listed = i.doubles;
  // The candidates left by the front end's rules, widest first.
  EXPECT_EQ(listed, (std::vector<double>{20, 10, 5, 4, 2.5, 2, 1.25, 1}));
}

TEST(AIIntervalSubExpert, LimitsNoCandidateHoldsLeaveNoInterval) {
  tInterval t(record(kLumenkit));
  t.request(-30, 30);
  tStatus2 status;
  t.compute(status);
  EXPECT_EQ(status.getCode(), -200082);
  EXPECT_EQ(status.getLine(), 264u);
  // A failed selection points at the shared zero interval rather than null, so the test compares
  // addresses, not values.
  EXPECT_EQ(t.interval.selectedInterval(), &nHolvar100::kZeroInterval);
}

TEST(AIIntervalSubExpert, TheResolutionOfASimulatedDeviceLeavesTwoCodes) {
  tInterval t(record(kK407), 1);
  t.request(-10, 10);
  tStatus2 status;
  double resolution = 0;
  t.compute(status, 16, nullptr, &resolution);
  ASSERT_EQ(status.getCode(), 0);
  // 65534 is 2^16 - 2, so the ±10 range gives about 0.000305185 per code, slightly more than 20 /
  // 65536.
  EXPECT_EQ(resolution, 20.0 / 65534.0);
}

TEST(AIIntervalSubExpert, AQuarterBridgeChannelSelectsOhmsAndMapsTheLimits) {
  // With r = 120, a candidate up to 150 ohms reaches down to 120 / 270 - 0.5 = -0.0556, enough for
  // -0.05 but not for -0.2. The 390 ohm one reaches 120 / 510 - 0.5 = -0.2647, so the second case
  // needs it.
  struct {
    double low, high, ohms;
  } const cases[] = {{-0.05, 0.05, 150}, {-0.2, 0.2, 390}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ohms);
    tInterval t(record(kK408));
    t.category = 1;
    t.bridgeKey = 2;
    t.measurementIndex = 3;
    tStatus2 status;
    t.bridgeConfiguration.setDesiredValue(10270, status);
    t.nominalResistance.setDesiredValue(120.0, status);
    t.request(c.low, c.high);
    const nHolvar100::tPhysicalInterval* selected = nullptr;
    t.compute(status, 24, &selected);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(selected->high.unit, 5);
    EXPECT_EQ(highOf(selected), c.ohms);
    const double r = 120.0;
    EXPECT_DOUBLE_EQ(t.interval.minimumAttribute().coerced(), r / (r + c.ohms) - 0.5);
    EXPECT_DOUBLE_EQ(t.interval.maximumAttribute().coerced(), 0.5);
    // The ratio falls as resistance rises: the high end in ohms gives the minimum limit, and 0
    // ohms gives the maximum, 0.5.
    EXPECT_EQ(t.interval.isReversed(), 1u);
  }
}

TEST(AIIntervalSubExpert, AZeroCheckFactorPutsNoInfinityIntoTheLimits) {
  tInterval t(record(kLumenkit));
  // The scaling has to be in place before compute. With zero factors the [-3, 3] request still
  // ends at ±4, as it does without scaling.
  t.interval.setExcitationScaling(1, 0.0, 0.0);
  t.request(-3, 3);
  tStatus2 status;
  t.compute(status, 14);
  ASSERT_EQ(status.getCode(), 0);
  for (nArbo200::tAttribute<double>* a : {&t.interval.minimumAttribute(), &t.interval.maximumAttribute(),
                                          &t.interval.rangeLowAttribute(), &t.interval.rangeHighAttribute()})
    EXPECT_TRUE(std::isfinite(a->coerced())) << a->getID();
  EXPECT_EQ(t.interval.rangeHighAttribute().coerced(), 4.0);
}

TEST(AIIntervalSubExpert, ComparesLimitsAttributeByAttribute) {
  tInterval a(record(kLumenkit));
  tInterval b(record(kLumenkit));
  a.request(-3, 3);
  b.request(-3, 3);
  tStatus2 status;
  EXPECT_TRUE(a.interval.hasSameLimitsAs(b.interval, status));
  // Minimum and maximum still match, so this one range attribute decides the result. The
  // difference is reported by the return value and leaves status at 0.
  b.interval.rangeHighAttribute().setDesiredValue(4, status);
  EXPECT_FALSE(a.interval.hasSameLimitsAs(b.interval, status));
  EXPECT_EQ(status.getCode(), 0);
}

// A Lumenkit that lets a committed task change its channels' ranges, with a
// channel computed for [-3, 3] V.
struct tRunTimeRange : tRecordCopy {
  // Declared before t because t's initializer takes its address; the base class, which holds the
  // copied device, is built earlier still.
  tRecordingChangeHandler handler;
  tInterval t;

  explicit tRunTimeRange(std::uint32_t simulated = 0)
      : tRecordCopy(record(kLumenkit)), t(device, simulated, u"ai0", &handler) {
    // Set after t is built but before compute. The change reaches the sub-expert because device.ai
    // points at this copy.
    ai.runTimeChangeFlag = 1;
    t.request(-3, 3);
    tStatus2 status;
    t.compute(status, 14);
    EXPECT_EQ(status.getCode(), 0);
  }
};

TEST(AIIntervalSubExpert, ACommittedRangeChangeReachesTheDigitizerOnlyWhenTheIntervalChanges) {
  // 3.5 still fits the selected ±4, so nothing is sent. 8 moves the channel to ±10 and sends one
  // call, unless the device is simulated, where the range changes without a call.
  struct {
    double high;
    std::uint32_t simulated;
    std::size_t calls;
    double rangeHigh;
  } const cases[] = {{3.5, 0, 0, 4}, {8, 0, 1, 10}, {8, 1, 0, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.high);
    tRunTimeRange r(c.simulated);
    const nHolvar100::tPhysicalInterval* before = r.t.interval.selectedInterval();
    tStatus2 status;
    // Setting the value is enough to select again, with no second compute. Only the high end is
    // set, yet the low end follows to -10.
    r.t.interval.rangeHighAttribute().setDesiredValue(c.high, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(r.t.interval.rangeHighAttribute().coerced(), c.rangeHigh);
    EXPECT_EQ(r.t.interval.rangeLowAttribute().coerced(), -c.rangeHigh);
    // Must stop the test on a mismatch, since calls[0] is read below.
    ASSERT_EQ(r.handler.calls.size(), c.calls);
    if (c.calls == 1) {
      EXPECT_EQ(r.handler.calls[0].channel, u"myChannel");
      EXPECT_EQ(r.handler.calls[0].range, r.t.interval.selectedInterval());
      EXPECT_NE(before, r.t.interval.selectedInterval());
    }
  }
}

TEST(AIIntervalSubExpert, ACommittedRangeChangeIsRefusedWhileBlocked) {
  tRunTimeRange r;
  r.t.channel.facade.setChangeBlocked(1);
  tStatus2 status;
  // Commits directly instead of setting a value; the 0 returned goes with the blocked code, and
  // the handler hears nothing.
  EXPECT_EQ(r.t.interval.commit(r.t.interval.rangeLowAttribute(), status), 0u);
  EXPECT_EQ(status.getCode(), nArbo200::kAttributeChangeBlocked);
  EXPECT_EQ(status.getLine(), 386u);
  EXPECT_EQ(item(status, 0).attributeID, 6166u);
  EXPECT_TRUE(r.handler.calls.empty());
}

TEST(AIIntervalSubExpert, RealRecordsTakeNoCommittalStrategy) {
  tRecordingChangeHandler handler;
  // Same limits and handler as tRunTimeRange, but with the table's own record, whose
  // runTimeChangeFlag is left as it is. No strategy gets attached, so the later change to 8 does
  // not reach the handler.
  tInterval t(record(kLumenkit), 0, u"ai0", &handler);
  t.request(-3, 3);
  tStatus2 status;
  t.compute(status, 14);
  EXPECT_EQ(t.interval.rangeHighAttribute().committalStrategy(), nullptr);
  t.interval.rangeHighAttribute().setDesiredValue(8, status);
  EXPECT_TRUE(handler.calls.empty());
}

}  // namespace
}  // namespace nHoldex100Test
