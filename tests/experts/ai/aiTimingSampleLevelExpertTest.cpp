/*
 * Drives the sample-level AI timing expert through the shared fixture and checks the clocks,
 * settings record, routes and status that come out. The usual path is make() for a product,
 * userSet() on some attributes, compile(), then a look at the returned clocks, the current
 * attribute values and record(). make() has to come first, because the attributes and the expert
 * read afterwards belong to the product it was given. Route tests also empty the global specifier
 * journal or ask for the commit routes, and the last test replaces the fixture's expert by hand to
 * fail its allocations one at a time.
 */
#include "experts/ai/aiTimingSampleLevelExpert.h"

#include <cmath>

#include "aiTimingFixture.h"

namespace {

using namespace nHoldex100;
using namespace nHoldex100::nAITimingTest;

class AISampleLevelTiming : public tAITimingTest {
 protected:
  AISampleLevelTiming() : tAITimingTest("nHoldex100::tAISampleLevelTimingExpert") {}
  const nHolvar100::tAITimingControllerSettings& record() { return recordOf<tAISampleLevelTimingExpert>(); }
};

TEST_F(AISampleLevelTiming, StepsNeedATimingTypeOrARate) {
  ASSERT_EQ(make("USB-K410").getCode(), 0);
  EXPECT_EQ(expert->hasConvertClock(), 0u);
  const tClocks refused = compile(1);
  EXPECT_EQ(refused.status.getCode(), -201087);
  EXPECT_EQ(refused.status.getLine(), 355u);
  // The flag goes from 0 to 1 although the compile was refused, so it does not show that a compile
  // succeeded. Configuring a convert clock is still turned down afterwards.
  EXPECT_EQ(expert->hasConvertClock(), 1u);
  tStatus2 status;
  expert->configureConvertClock(status);
  EXPECT_EQ(status.getCode(), nHolvar100::kOperationNotSupported);
  EXPECT_EQ(status.getLine(), 326u);
}

TEST_F(AISampleLevelTiming, DivisorStepsAndTheirMultiple) {
  struct tCase {
    const char* product;
    double rate;  // 0: the default
    std::uint32_t divisor, index;
    double actual;
  };
  // In these rows the index counts steps of a product-specific size: on K410 512 / 256 = 2 and
  // 7936 / 256 = 31, on K411 512 / 128 = 4. A request between steps ends at a higher rate: 12.8e6
  // / 18000 is about 711, the divisor taken is 512, and the result is 25000 Hz. Asking for 1000 Hz
  // would need 12800 ticks, but the expert settles on 7936, about 1612.9 Hz.
  const tCase cases[] = {
      {"USB-K410", 0.0, 512, 2, 25000.0},
      {"USB-K410", 1000.0, 7936, 31, 12.8e6 / 7936},
      {"USB-K411", 18000.0, 512, 4, 25000.0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.rate));
    ASSERT_EQ(make(c.product).getCode(), 0);
    userSet(attribute(4935), std::int32_t{10388});
    if (c.rate != 0.0) userSet(attribute(nHolvar100::kAttrSampleRate), c.rate);
    const tClocks clocks = compile(1);
    ASSERT_EQ(clocks.status.getCode(), 0) << clocks.status.getLine();
    EXPECT_EQ(current<std::uint32_t>(6379), c.divisor);
    EXPECT_EQ(record().sampleClockDivisor, c.divisor);
    EXPECT_EQ(record().sampleClockDivisorIndex, c.index);
    EXPECT_NEAR(clocks.sampleRate.value, c.actual, 1e-6);
  }
  // Read after the loop, so this is the value for the last product made, K411: 12.8e6 / 256 =
  // 50000.
  EXPECT_DOUBLE_EQ(current<double>(8904), 12.8e6 / 256);
}

TEST_F(AISampleLevelTiming, SlowModuleAtItsLimits) {
  ASSERT_EQ(make("USB-K408").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  // No rate is set here, so the default rate is what exceeds this module's 100 Hz maximum.
  const tClocks tooFast = compile(1, 1);
  EXPECT_EQ(tooFast.maxSampleRate, 100.0);
  EXPECT_EQ(tooFast.status.getCode(), nHolvar100::kRateTooHighForTimebase);
  EXPECT_STREQ(tooFast.status.getFile(), "tTimingExpert");
  EXPECT_EQ(tooFast.status.getLine(), 461u);
  EXPECT_DOUBLE_EQ(current<double>(nHolvar100::kAttrSampleRate), 100.0);  // the framework's own clamp

  // A new make() and an explicit rate keep this half independent of the clamped value that the
  // failed compile left in the attribute. Exactly 100 Hz is accepted, so the limit is inclusive;
  // 120000 ticks at 100 Hz correspond to a 12 MHz timebase.
  ASSERT_EQ(make("USB-K408").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  userSet(attribute(nHolvar100::kAttrSampleRate), 100.0);
  const tClocks atLimit = compile(1, 1);
  ASSERT_EQ(atLimit.status.getCode(), 0) << atLimit.status.getLine();
  EXPECT_EQ(current<std::uint32_t>(6379), 120000u);
}

TEST_F(AISampleLevelTiming, OnDemandRoutesSoftwareAndTheSampleStop) {
  ASSERT_EQ(make("USB-K408").getCode(), 0);
  // Emptied after make() so that the journal searched below holds only what compile() specifies.
  rilo2uControl::resetSpecifiers();
  const tClocks c = compile(1);
  ASSERT_EQ(c.status.getCode(), 0) << c.status.getLine();
  // Attribute 4935 is left alone in this test, and the product then compiles in mode 2 without a
  // sample rate.
  EXPECT_EQ(record().timingMode, 2);
  std::string journal;
  for (const std::string& line : rilo2uControl::specifierJournal()) journal += line + "\n";
  EXPECT_NE(journal.find("setSource(Software)"), std::string::npos) << journal;
  // The sample stop held low, inverted.
  const std::size_t low = journal.find("setSource(Low)");
  // Without this stop, a missing entry would make the rfind below search from the end and pick an
  // unrelated route.
  ASSERT_NE(low, std::string::npos);
  // Journal lines start with a route label and a colon. Stepping back from the match to the last
  // "route " and cutting at the colon gives the label, for example "route 3", so the destination
  // and modifier are checked on the very route that is driven low.
  const std::size_t route = journal.rfind("route ", low);
  const std::string id = journal.substr(route, journal.find(':', route) - route);
  EXPECT_NE(journal.find(id + ": setDestination(ai/SampleStop)"), std::string::npos) << journal;
  EXPECT_NE(journal.find(id + ": setSignalModifiers(2)"), std::string::npos) << journal;
  EXPECT_EQ(record().hasConvertClock, 1u);
}

TEST_F(AISampleLevelTiming, StepsNeedTheOnboardClock) {
  ASSERT_EQ(make("USB-K410").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  // The same product and timing type compile with code 0 when no source is set, so the external
  // terminal is what is refused.
  userSet(attribute(nHolvar100::kAttrSampleClockSource), tRouteString(u"PFI0"));
  EXPECT_EQ(compile(1).status.getCode(), -200414);
}

TEST_F(AISampleLevelTiming, FiniteCountsAndTimeout) {
  struct tCase {
    std::uint64_t samples;
    std::int32_t code;
    std::uint32_t line;
  };
  // 1 is below the smallest finite count, 2 is the first accepted, and 4294967296 is one more than
  // 32 bits can hold. The last error reports the largest allowed count, 4294967295, as item 153.
  const tCase cases[] = {{1, nHolvar100::kInvalidAttributeValue, 906}, {2, 0, 0}, {4294967296ull, -200306, 986}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.samples);
    ASSERT_EQ(make("USB-K407").getCode(), 0);
    userSet(attribute(4935), std::int32_t{10388});
    userSet(attribute(4864), std::int32_t{10178});
    userSet(attribute(4880), c.samples);
    userSet(attribute(9556), 1.5);
    const tClocks clocks = compile(1);
    EXPECT_EQ(clocks.status.getCode(), c.code);
    EXPECT_EQ(clocks.status.getLine(), c.line);
    if (c.code == -200306) {
      EXPECT_TRUE(hasItem(clocks.status, 153, 4294967295.0));
    }
    if (c.code == 0) {
      EXPECT_EQ(record().sampleQuantityKind, 2);
      EXPECT_EQ(record().postTriggerSamples, 2u);
      // The 1.5 given to attribute 9556 is stored as 1500 with the top bit set.
      EXPECT_EQ(record().timeoutCode, 0x80000000u + 1500u);
    }
  }
}

TEST_F(AISampleLevelTiming, ReferenceTriggerCounts) {
  // The second row asks for one sample more than the limit it expects to be reported: 4294967305,
  // which is 10 above the 32-bit maximum. The row with code 0 is the accepted case.
  const std::vector<tReferenceCountsCase> cases = {
      {10150, 10178, 11, -200213, 964, 85, 2.0},
      {10150, 10178, 4294967306ull, -200575, 979, 153, 4294967305.0},
      {10230, 12522, 100, -200821, 922, 0, 0.0},
      {10150, 10178, 100, 0, 0, 0, 0.0},
  };
  expectReferenceTriggerCounts<tAISampleLevelTimingExpert>("USB-K410", cases);
}

TEST_F(AISampleLevelTiming, CommitOrderOfTheRoutes) {
  ASSERT_EQ(make("USB-K410").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  rilo2uControl::resetSpecifiers();
  ASSERT_EQ(compile(1).status.getCode(), 0);
  // Entries read source>destination, and nothing after the sign means a route without a
  // destination. The vectors are compared in order: triggers come before the clocks, and each
  // clock stage follows the one that feeds it, from the 12.8 MHz timebase down to the sample
  // clock.
  EXPECT_EQ(commitRoutes(),
            (std::vector<std::string>{
                "Low>ai/SampleStop", "Software>ai/StartTrigger", "ai/StartTrigger>", "Software>ai/ReferenceTrigger",
                "ai/ReferenceTrigger>", "High>ai/PauseTrigger", "ai/PauseTrigger>", "12.8MHzTimebase>MasterTimebase",
                "MasterTimebase>ai/SampleClockTimebase", "ai/SampleClockTimebase>ai/SampleClock"}));
}

TEST_F(AISampleLevelTiming, UncommitIsTheExactReverseOfCommit) {
  ASSERT_EQ(make("USB-K410").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  ASSERT_EQ(compile(1).status.getCode(), 0);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, uncommit;
  tStatus2 status;
  expert->addCommitControlOperations(commit, status);
  expert->addUncommitControlOperations(uncommit, status);
  ASSERT_EQ(status.getCode(), 0);
  // Equal sizes must be certain before the mirrored index below is used; with three items, 0 pairs
  // with 2 and 1 with itself. Only the primitive IDs are compared, not the operation codes.
  ASSERT_EQ(commit.items().size(), uncommit.items().size());
  for (std::size_t i = 0; i < commit.items().size(); ++i)
    EXPECT_EQ(commit.items()[i].runtimePrimitiveID,
              uncommit.items()[uncommit.items().size() - 1 - i].runtimePrimitiveID);
}

TEST_F(AISampleLevelTiming, EachFailedAllocationOfInitializeGivesOutOfMemory) {
  std::uint64_t total = 0;
  // The total is overwritten in the second life, so allocations made just once, on first use, do
  // not count towards it.
  for (int life = 0; life < 2; ++life) {
    tStatus2 status;
    expert.reset(
        nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAISampleLevelTimingExpert", status.statusWord()));
    const std::uint64_t before = boskuControl::allocationCount();
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1,
                             deviceOf("USB-K410"), status);
    total = boskuControl::allocationCount() - before;
    ASSERT_EQ(status.getCode(), 0);
    expert.reset();
  }
  const std::int64_t live = boskuControl::liveAllocations();
  for (std::uint64_t failing = 1; failing <= total; ++failing) {
    tStatus2 status;
    expert.reset(
        nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAISampleLevelTimingExpert", status.statusWord()));
    // Armed after createByName(), so the count starts with the first allocation of
    // initializeTiming(), just as the total was measured.
    boskuControl::failAllocationAt(failing);
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1,
                             deviceOf("USB-K410"), status);
    // Disarmed before the checks and the compile, whose own allocations must succeed.
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory) << failing << " line " << status.getLine();
    compile(1);  // on what was made, without a null call
    expert.reset();
    EXPECT_EQ(boskuControl::liveAllocations(), live) << failing;
  }
}

}  // namespace
