/*
 * Drives the update rate strategy against a fake task facade and checks which divisor it sends and
 * what it stores afterwards. A host set on the rate attribute reaches the strategy, which divides
 * the timebase by the rate, sends the divisor as a control and reads a 32-bit answer. The tests
 * then compare the recorded calls with the rate, the divisor attribute and the committed rate.
 * These three must change together on acceptance and stay as they were on refusal, so most cases
 * start from the same fixture state of 1000 Hz and divisor 12000.
 */
#include "experts/timing/updateRateCommittalStrategy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nPavo100/controlParameterBlock.h"
#include "nWenda100/description.h"

namespace {

using halmuControl::tAttributeAccess;
using halmuControl::tFacadeSlot;
using nWenda100::tStatus2;

constexpr std::uint32_t kPrimitive = 5;
constexpr double kTimebase = 12e6;
// The largest 32-bit value, so the lowest rate the fixture's task can reach is 12e6 / 4294967295,
// about 0.0028 Hz.
constexpr std::uint32_t kMaximumDivisor = 4294967295u;
// Must agree with the other start values: 12e6 / 1000 Hz = 12000.
constexpr std::uint32_t kStartDivisor = 12000;

// Shifts put the lowest byte first whatever the host's byte order: 6000 is 0x1770 and becomes 70
// 17 00 00.
std::vector<std::uint8_t> u32Bytes(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
          static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
}

// Reverses u32Bytes on the bytes of a recorded call. The size check is an EXPECT because ASSERT
// cannot be used in a function that returns a value, so the loop also bounds itself by the real
// size.
std::uint32_t sentDivisor(const halmuControl::tFacadeCall& call) {
  EXPECT_EQ(call.inBytes.size(), 4u);
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4 && i < call.inBytes.size(); ++i) value |= std::uint32_t{call.inBytes[i]} << (8 * i);
  return value;
}

// A running output task at 1000 Hz on a 12 MHz timebase, divisors 3 and up.
struct tUpdateRateFixture {
  halmuControl::tFakeTaskFacade facade;
  nArbo200::tAttribute<double> timebase{4867};
  nArbo200::tAttribute<double> rate{nHoldex100::kAttrSampleRate};
  nArbo200::tAttribute<std::uint32_t> divisor{6379};
  // Has to be declared before the strategy: members are built in declaration order, and the
  // strategy's constructor arguments use the facade, the attributes and this status.
  tStatus2 constructed;
  nHoldex100::tUpdateRateCommittalStrategy strategy;

  // setUp() runs as the last constructor argument, so the attributes already hold their defaults
  // when the strategy's constructor body starts, and the status it returns is the one the
  // constructor reports into.
  tUpdateRateFixture() : strategy(kPrimitive, 99, &facade, &timebase, 1000.0, 3, kMaximumDivisor, &divisor, setUp()) {
    rate.setCommittalStrategy(&strategy);
    facade.setStrictControls(true);
  }
  tStatus2& setUp() {
    timebase.setDefaultValue(kTimebase, constructed);
    rate.setDefaultValue(1000.0, constructed);
    divisor.setDefaultValue(kStartDivisor, constructed);
    return constructed;
  }
  std::vector<halmuControl::tFacadeCall> sent() const { return facade.callsOf(tFacadeSlot::kExecuteControlOperation); }
  // The answer value is the primitive's verdict, 1 for accepted and 0 for refused, while code is
  // the status of the control itself.
  void reply(std::uint32_t value, std::int32_t code = 0) {
    facade.scriptReply({kPrimitive, nHoldex100::kUpdateRateOperationCode}, u32Bytes(value), code);
  }
};

TEST(UpdateRateCommittalStrategy, RangeAndCommittedRateFromConstruction) {
  tUpdateRateFixture f;
  ASSERT_EQ(f.constructed.getCode(), 0);
  tStatus2 status;
  // The bounds come from the divisor limits turned around: the largest divisor gives the lowest
  // rate, and the smallest, 3, gives 12e6 / 3 = 4e6.
  EXPECT_DOUBLE_EQ(f.strategy.getAllowedRange().low.getValue(status), kTimebase / kMaximumDivisor);
  EXPECT_DOUBLE_EQ(f.strategy.getAllowedRange().high.getValue(status), 4e6);
  EXPECT_EQ(f.strategy.getCommittedRate(), 1000.0);
}

TEST(UpdateRateCommittalStrategy, TheCommittedRateSendsNothing) {
  tUpdateRateFixture f;
  tStatus2 status;
  tAttributeAccess::hostSet(f.rate, 1000.0, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(f.sent().empty());
  EXPECT_EQ(f.rate.coerced(), 1000.0);
}

TEST(UpdateRateCommittalStrategy, AnAcceptedRateStoresRateAndDivisor) {
  tUpdateRateFixture f;
  f.reply(1);
  tStatus2 status;
  tAttributeAccess::hostSet(f.rate, 2000.0, status);
  EXPECT_EQ(status.getCode(), 0);
  const auto sent = f.sent();
  ASSERT_EQ(sent.size(), 1u);
  // The fixture passes 99 as the strategy's second constructor argument, yet 257 is expected here,
  // so that argument does not choose the operation code.
  EXPECT_EQ(sent[0].operation, (nPavo100::tControlOperation{kPrimitive, 257}));
  EXPECT_TRUE(sent[0].hasOut);
  // 12e6 / 2000 = 6000.
  EXPECT_EQ(sentDivisor(sent[0]), 6000u);
  EXPECT_EQ(f.rate.coerced(), 2000.0);
  EXPECT_EQ(f.divisor.coerced(), 6000u);
  EXPECT_EQ(f.strategy.getCommittedRate(), 2000.0);
  // The new rate is now the committed one.
  tAttributeAccess::hostSet(f.rate, 2000.0, status);
  EXPECT_EQ(f.sent().size(), 1u);
}

// A refusal by the primitive, or a failing control, leaves rate, divisor and
// committed rate as the device still runs them.
TEST(UpdateRateCommittalStrategy, ARefusedOrFailedChangeKeepsEverything) {
  struct tCase {
    std::uint32_t reply;
    std::int32_t code;
  };
  // The first case is a control that succeeds but answers 0, the second a control that fails
  // although its answer would be 1. Only the second leaves a code in the status.
  for (const tCase c : {tCase{0, 0}, tCase{1, -50103}}) {
    SCOPED_TRACE(c.code);
    tUpdateRateFixture f;
    f.reply(c.reply, c.code);
    tStatus2 status;
    f.rate.setCoercedValue(2000.0, status);
    // A return of 1 means the change was refused. Calling commit directly bypasses the host's set,
    // so nothing restores the attribute and it still reads 2000 below.
    EXPECT_EQ(f.strategy.commit(f.rate, status), 1u);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(f.sent().size(), 1u);
    EXPECT_EQ(f.rate.coerced(), 2000.0);
    EXPECT_EQ(f.divisor.coerced(), kStartDivisor);
    EXPECT_EQ(f.strategy.getCommittedRate(), 1000.0);

    // Through the host's set the attribute puts its old value back.
    tStatus2 hostStatus;
    // Undoes the direct setCoercedValue above, so that the old value the host's set restores is
    // 1000 again.
    f.rate.setCoercedValue(1000.0, hostStatus);
    tAttributeAccess::hostSet(f.rate, 2000.0, hostStatus);
    EXPECT_EQ(hostStatus.getCode(), c.code);
    EXPECT_EQ(f.rate.coerced(), 1000.0);
    EXPECT_EQ(f.rate.getDesiredValue(), 1000.0);
    EXPECT_EQ(f.divisor.coerced(), kStartDivisor);
  }
}

TEST(UpdateRateCommittalStrategy, ARateAboveTheTimebaseLimitIsReported) {
  tUpdateRateFixture f;
  tStatus2 status;
  // 5e6 Hz would need a divisor of 12e6 / 5e6 = 2.4, below the minimum of 3. Rates that are too
  // high are an error, whereas rates that are too low are coerced.
  tAttributeAccess::hostSet(f.rate, 5e6, status);
  EXPECT_EQ(status.getCode(), nHoldex100::kRateAboveTimebaseLimit);
  EXPECT_EQ(status.getLine(), 113u);
  EXPECT_STREQ(status.getFile(), "tUpdateRateCommittalStrategy");
  EXPECT_TRUE(f.sent().empty());
  EXPECT_EQ(f.rate.coerced(), 1000.0);
  ASSERT_NE(status.getDescription(), nullptr);
  std::map<std::int32_t, double> items;
  for (const auto& item : status.getDescription()->getReportItems()) {
    // Item 43 carries an attribute ID instead of a double, here 4867 for the timebase. Widening it
    // to double lets one map hold the whole report, so a missing or extra numeric item fails the
    // comparison.
    if (item.tag == 43) items[43] = item.attributeID;
    if (!item.doubles.empty()) items[item.tag] = item.doubles[0];
  }
  EXPECT_EQ(items, (std::map<std::int32_t, double>{
                       {43, 4867}, {83, kTimebase}, {81, 5e6}, {179, kTimebase / kMaximumDivisor}, {180, 4e6}}));
}

TEST(UpdateRateCommittalStrategy, ANaNRateIsRefusedAndNotSent) {
  tUpdateRateFixture f;
  tStatus2 status;
  // NaN compares false with both bounds, so a plain "above the maximum" test would let it through
  // to the division.
  tAttributeAccess::hostSet(f.rate, std::numeric_limits<double>::quiet_NaN(), status);
  EXPECT_EQ(status.getCode(), nHoldex100::kRateAboveTimebaseLimit);
  EXPECT_TRUE(f.sent().empty());
  EXPECT_EQ(f.rate.coerced(), 1000.0);
  EXPECT_EQ(f.divisor.coerced(), kStartDivisor);
}

TEST(UpdateRateCommittalStrategy, ARateBelowTheMinimumIsCoercedAndSent) {
  tUpdateRateFixture f;
  f.reply(1);
  tStatus2 status;
  // 12e6 / 0.001 = 1.2e10 does not fit in 32 bits. The rate is raised to the minimum first, and
  // the code reported for that does not stop the divisor from being sent.
  tAttributeAccess::hostSet(f.rate, 0.001, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kRateCoercedToMinimum);
  EXPECT_EQ(status.getLine(), 120u);
  const auto sent = f.sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sentDivisor(sent[0]), kMaximumDivisor);
  EXPECT_DOUBLE_EQ(f.rate.coerced(), kTimebase / kMaximumDivisor);
  EXPECT_EQ(f.divisor.coerced(), kMaximumDivisor);
}

TEST(UpdateRateCommittalStrategy, OtherAttributesAndFailingStatusesAreLeftAlone) {
  tUpdateRateFixture f;
  tStatus2 status;
  nArbo200::tAttribute<double> other{4933};
  // A return of 0 means the strategy had nothing to do with the change, as opposed to 1 for a
  // refusal. It applies to a foreign ID, to the right ID with the wrong value type, and to a
  // status that has already failed.
  EXPECT_EQ(f.strategy.commit(other, status), 0u);
  nArbo200::tAttribute<std::uint32_t> wrongKind{nHoldex100::kAttrSampleRate};
  EXPECT_EQ(f.strategy.commit(wrongKind, status), 0u);
  tStatus2 failing(-50103);
  // Differs from the committed 1000, so the failing status alone is what keeps the next commit
  // from sending.
  f.rate.setCoercedValue(2000.0, status);
  EXPECT_EQ(f.strategy.commit(f.rate, failing), 0u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(f.sent().empty());
}

// Attributes of the wrong kind: the constructor reports it, and the strategy
// refuses every change without sending.
TEST(UpdateRateCommittalStrategy, WrongAttributeKindsRefuseEveryChange) {
  halmuControl::tFakeTaskFacade facade;
  tStatus2 status;
  nArbo200::tAttribute<double> timebase{4867};
  nArbo200::tAttribute<std::uint32_t> timebaseU32{4867};
  nArbo200::tAttribute<double> divisorF64{6379};
  nArbo200::tAttribute<std::uint32_t> divisor{6379};
  timebase.setDefaultValue(kTimebase, status);
  nArbo200::tAttribute<double> rate{nHoldex100::kAttrSampleRate};
  // Must differ from the committed 1000 given to the constructors below, or commit could skip
  // sending for that reason.
  rate.setDefaultValue(2000.0, status);
  struct tCase {
    nArbo200::iAttribute* timebase;
    nArbo200::iAttribute* divisor;
  };
  for (const tCase c : {tCase{&timebaseU32, &divisor}, tCase{&timebase, &divisorF64}, tCase{&timebase, nullptr}}) {
    tStatus2 constructed;
    nHoldex100::tUpdateRateCommittalStrategy strategy(kPrimitive, 257, &facade, c.timebase, 1000.0, 3, kMaximumDivisor,
                                                      c.divisor, constructed);
    EXPECT_EQ(constructed.getCode(), nHolvar100::kWrongObjectClass);
    tStatus2 commitStatus;
    EXPECT_EQ(strategy.commit(rate, commitStatus), 1u);
    // The wrong kind was already reported at construction, so commit refuses with 1 but adds no
    // error of its own.
    EXPECT_EQ(commitStatus.getCode(), 0);
  }
  EXPECT_TRUE(facade.callsOf(tFacadeSlot::kExecuteControlOperation).empty());
}

}  // namespace
