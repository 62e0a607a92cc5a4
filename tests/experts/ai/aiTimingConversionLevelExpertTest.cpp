/*
 * Drives one timing expert through make, attribute settings and compute, then compares three
 * results: the returned status, the coerced attribute values and the settings record that record()
 * reads. Refusals are pinned by code, by status line and often by report items, so an expected
 * outcome names the exact check that refused. Routes are observed through a global specifier
 * journal, which tests clear after make when they want a single compile's calls. Each compile
 * works on the expert that the latest make left in the fixture, so settings must come between make
 * and compute.
 */
#include "experts/ai/aiTimingConversionLevelExpert.h"

#include "aiTimingFixture.h"

namespace {

using namespace nHoldex100;
using namespace nHoldex100::nAITimingTest;

class AIConversionLevelTiming : public tAITimingTest {
 protected:
  // make() creates the expert from this string while record() casts to the class itself. The two
  // must name the same class, because recordOf dereferences the cast's result without a check.
  AIConversionLevelTiming() : tAITimingTest("nHoldex100::tAIConversionLevelTimingExpert") {}
  const nHolvar100::tAITimingControllerSettings& record() { return recordOf<tAIConversionLevelTimingExpert>(); }
};

// The base class is registered by name but abstract, so creating it gives null and a status code,
// not an instance. The concrete class must then be reachable as both expert bases and both
// interfaces from the one root object.
TEST_F(AIConversionLevelTiming, ClassesAndCasts) {
  tStatus2 status;
  EXPECT_EQ(nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAITimingExpert", status.statusWord()), nullptr);
  EXPECT_EQ(status.getCode(), nHolvar100::kAbstractClass);
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  nTrell100::tObject* self = expert->___VlkGetTObject();
  EXPECT_NE(nTrell100::cast<tAIConversionLevelTimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<tAITimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<tTimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<nArbo200::iTimingExpert>(self), nullptr);
  EXPECT_NE(nTrell100::cast<nArbo200::iSupportedSyncStrategies>(self), nullptr);
  EXPECT_STREQ(self->getClass()->getName(), "nHoldex100::tAIConversionLevelTimingExpert");
}

// A 0 for 10390 does not mean that the type cannot be compiled: with nothing set, compute still
// reports 10390 as the timing type, as the on-demand test shows.
TEST_F(AIConversionLevelTiming, SmallSlots) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  EXPECT_EQ(expert->isTimingTypeSupported(10390), 0u);
  EXPECT_EQ(expert->isTimingTypeSupported(10388), 1u);
  EXPECT_EQ(expert->isTimingTypeSupported(0), 1u);
  EXPECT_EQ(expert->hasConvertClock(), 1u);
  // Null here means hidden by the expert's own lookup. The attribute still exists in the base
  // class's map, where setMap reaches it in TimeoutAndSignal.
  EXPECT_EQ(attribute(8783), nullptr);  // hidden on every record
  EXPECT_EQ(attribute(8941), nullptr);  // family 4
  EXPECT_NE(attribute(4887), nullptr);
  // The interface must answer without adding anything, so an empty list is the expected result and
  // not a failed call.
  halmuControl::tRecordingItemAdder<const char*> strategies;
  tStatus2 status;
  nTrell100::cast<nArbo200::iSupportedSyncStrategies>(expert->___VlkGetTObject())
      ->addSupportedSyncStrategies(strategies, status);
  EXPECT_TRUE(strategies.items().empty());
}

// Traces one compile at 24 MHz: 24,000,000 / 1000 Hz gives the sample divisor 24000, and
// 24,000,000 / 500 gives the convert rate 48000 Hz. Four conversions take 4 * 500 = 2000 ticks,
// well inside the 24000 ticks of a sample period. The record must repeat the divisors and the
// delay that the attributes show.
TEST_F(AIConversionLevelTiming, FourChannelsAtOneKilohertz) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  userSet(attribute(nHolvar100::kAttrSampleRate), 1000.0);
  const tClocks c = compute(4);
  ASSERT_EQ(c.status.getCode(), 0) << c.status.getLine();
  EXPECT_EQ(current<std::uint32_t>(6379), 24000u);
  EXPECT_EQ(current<std::uint32_t>(4917), 500u);
  EXPECT_DOUBLE_EQ(current<double>(6216), 48000.0);
  EXPECT_DOUBLE_EQ(current<double>(4887), 2.0);
  // The maximum sample rate is the maximum convert rate shared by the channels: 10000 / 4 = 2500.
  // The chosen convert rate of 48000 is a separate value and does not enter this limit.
  EXPECT_DOUBLE_EQ(current<double>(8904), 2500.0);
  EXPECT_DOUBLE_EQ(current<double>(8905), 10000.0);
  EXPECT_DOUBLE_EQ(c.maxSampleRate, 2500.0);
  EXPECT_DOUBLE_EQ(c.sampleRate.value, 1000.0);
  EXPECT_EQ(record().timingMode, 3);
  EXPECT_EQ(record().onDemand, 0u);
  EXPECT_EQ(record().convertDivisor, 500u);
  EXPECT_EQ(record().convertDelayTicks, 2u);
  EXPECT_EQ(record().sampleClockDivisor, 24000u);
  EXPECT_EQ(record().sampleQuantityKind, 1);
  // With no timeout set by the test, just the top bit is set; TimeoutAndSignal shows what the
  // lower bits carry.
  EXPECT_EQ(record().timeoutCode, 0x80000000u);
}

// Compiling and committing twice must reuse the same stored record: one record remains, under the
// expert's handle, with a single reconfigure entry.
TEST_F(AIConversionLevelTiming, RecordLifeInTheStore) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  // Read before the compiles, so the later comparison also proves that the handle does not change
  // when the expert is compiled and committed.
  const std::uint32_t id = expert->getTimingSettingsHandle();
  for (int compile = 0; compile < 2; ++compile) {
    const tClocks c = compute(4);
    ASSERT_EQ(c.status.getCode(), 0) << c.status.getLine();
    tStatus2 status;
    expert->commitTimingSettings(1, 0, status);
    ASSERT_EQ(status.getCode(), 0);
  }
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  const auto& stored = facade.storedRecords()[0];
  EXPECT_EQ(stored.primitiveID, id);
  EXPECT_EQ(stored.className, "nHolvar100::tBaseAITimingControllerSupervisor");
  EXPECT_EQ(stored.reconfigures, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(record().ownerProcessID, kProcessId);
  EXPECT_EQ(record().identifier, nPavo100::tGeneralIdentifier(terminals.dev1, "AITimingController", 0));
  // Destroying the expert must hand its IDs back to the facade. From here on record() may not be
  // called, since it reads through the expert.
  expert.reset();
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(facade.audit().empty());
}

// The two rates sit on either side of the four-channel limit: 2500 is accepted because the limit
// is inclusive, and 5000 is refused.
TEST_F(AIConversionLevelTiming, SampleRatesOnFourChannels) {
  struct tCase {
    double rate;
    std::int32_t code;
    std::uint32_t line;
    std::uint32_t sampleDivisor;
  };
  for (const tCase c : {tCase{2500.0, 0, 0, 9600}, tCase{5000.0, nHolvar100::kRateNotAchievable, 2092, 4800}}) {
    SCOPED_TRACE(c.rate);
    ASSERT_EQ(make("USB-L502").getCode(), 0);
    userSet(attribute(4935), std::int32_t{10388});
    userSet(attribute(nHolvar100::kAttrSampleRate), c.rate);
    const tClocks clocks = compute(4);
    EXPECT_EQ(clocks.status.getCode(), c.code);
    EXPECT_EQ(clocks.status.getLine(), c.line);
    // The divisor is coerced before the rate is checked, so a refused rate still leaves its value
    // behind: 24,000,000 / 5000 = 4800.
    EXPECT_EQ(current<std::uint32_t>(6379), c.sampleDivisor);
    // The report carries the channel count, the rate asked for and the highest rate possible, in
    // this order.
    if (c.code < 0) {
      EXPECT_EQ(itemsOf(clocks.status),
                (std::vector<std::pair<std::int32_t, double>>{{45, 4.0}, {81, 5000.0}, {136, 2500.0}}));
    }
  }
}

// With no timing type set, the compile falls back to on demand. It has no clock to report, so the
// sample rate is an estimate equal to the four-channel maximum, 10000 / 4 = 2500.
TEST_F(AIConversionLevelTiming, OnDemandRoutesSoftwareAndEstimatesTheRate) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  // Clears what make wrote, so that the Software source found below can come only from this
  // compile.
  rilo2uControl::resetSpecifiers();
  const tClocks c = compute(4);
  ASSERT_EQ(c.status.getCode(), 0) << c.status.getLine();
  EXPECT_EQ(c.timingType, 10390u);
  EXPECT_DOUBLE_EQ(c.sampleRate.value, 2500.0);
  EXPECT_EQ(record().timingMode, 2);
  EXPECT_EQ(record().onDemand, 1u);
  bool software = false;
  for (const std::string& line : rilo2uControl::specifierJournal())
    software = software || line.find("setSource(Software)") != std::string::npos;
  EXPECT_TRUE(software);
}

TEST_F(AIConversionLevelTiming, ExternalClockWithoutARateIsEstimated) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  // The source is set but the rate is not. The expert cannot derive a rate from an outside
  // terminal, so it reports the channel maximum in its place.
  userSet(attribute(nHolvar100::kAttrSampleClockSource), tRouteString(u"PFI0"));
  rilo2uControl::resetSpecifiers();
  const tClocks c = compute(4);
  ASSERT_EQ(c.status.getCode(), 0) << c.status.getLine();
  EXPECT_DOUBLE_EQ(c.sampleRate.value, 2500.0);  // as on demand
  std::string journal;
  for (const std::string& line : rilo2uControl::specifierJournal()) journal += line + "\n";
  EXPECT_NE(journal.find("setSource(PFI0)"), std::string::npos) << journal;
}

// The timeout is stored times 1000 in the low bits with the top bit set: 2.5 becomes 2500. The
// large case, 1e6, becomes 1,000,000,000, which still fits below the top bit at 2,147,483,648.
TEST_F(AIConversionLevelTiming, TimeoutAndSignal) {
  struct tCase {
    double timeout;
    std::uint32_t code;
  };
  for (const tCase c : {tCase{2.5, 0x80000000u + 2500u}, tCase{1e6, 0x80000000u + 1000000000u}}) {
    ASSERT_EQ(make("USB-L502").getCode(), 0);
    userSet(attribute(9556), c.timeout);
    userSet(attribute(8784), std::uint32_t{7});
    // This ID is hidden from the expert's own lookup, so userSet(attribute(8783), ...) would get
    // null. The value has to go in through the base class's map.
    setMap(8783, 12530);
    const tClocks clocks = compute(2);
    ASSERT_EQ(clocks.status.getCode(), 0) << clocks.status.getLine();
    EXPECT_EQ(record().timeoutCode, c.code);
    EXPECT_EQ(clocks.signalParameter, 7u);
    EXPECT_EQ(clocks.signalKind, 2u);
    EXPECT_EQ(record().convertPeriodMicroseconds, 20u);
  }
}

// This device exposes the convert clock attributes, yet a compile must refuse any of these seven
// once it is marked as set by the user, even when its value is still the default. The report names
// the offending ID.
TEST_F(AIConversionLevelTiming, ConvertClockSettingsAreRefused) {
  const nArbo200::tAttributeID ids[] = {6216, 4917, 4921, 4868, 4887, 6227, 5378};
  for (const nArbo200::tAttributeID id : ids) {
    SCOPED_TRACE(id);
    ASSERT_EQ(make("USB-K409").getCode(), 0);
    nArbo200::iAttribute* target = attribute(id);
    ASSERT_NE(target, nullptr);
    tStatus2 status;
    // The IDs hold different value types (6216 is a double, 4917 an unsigned integer), so one loop
    // cannot use userSet. Reapplying the desired value and then marking it as user set works for
    // each type.
    target->reapplyDesiredValue(status);  // set to its own default
    target->setValueState(nArbo200::kValueStateUserSet);
    const tClocks c = compute(1);
    EXPECT_EQ(c.status.getCode(), nHolvar100::kAttributeNotSupported);
    EXPECT_EQ(c.status.getLine(), 2592u);
    EXPECT_EQ(itemsOf(c.status), (std::vector<std::pair<std::int32_t, double>>{{43, static_cast<double>(id)}}));
  }
  // All of them set: the first is named, and only it.
  ASSERT_EQ(make("USB-K409").getCode(), 0);
  for (const nArbo200::tAttributeID id : ids) {
    tStatus2 status;
    attribute(id)->reapplyDesiredValue(status);
    attribute(id)->setValueState(nArbo200::kValueStateUserSet);
  }
  // The expected ID 6216 reflects the order of the expert's checks. The order of the array above
  // has no influence, as all seven are set before the compile.
  const tClocks all = compute(1);
  EXPECT_EQ(all.status.getCode(), nHolvar100::kAttributeNotSupported);
  EXPECT_EQ(itemsOf(all.status), (std::vector<std::pair<std::int32_t, double>>{{43, 6216.0}}));

  ASSERT_EQ(make("USB-K409").getCode(), 0);
  // Control case: the same device compiles when none of them is set, and a second compile on the
  // same expert must not mistake values coerced by the first for user settings.
  EXPECT_EQ(compute(1).status.getCode(), 0);
  EXPECT_EQ(compute(1).status.getCode(), 0);
}

// Covers both ends of a finite count: 1 is below the minimum of 2, and 4294967296 is one more than
// the post-trigger maximum of 4294967295.
TEST_F(AIConversionLevelTiming, FiniteCounts) {
  struct tCase {
    std::uint64_t samples;
    std::int32_t code;
    std::uint32_t line;
  };
  const tCase cases[] = {{1, nHolvar100::kInvalidAttributeValue, 2304}, {2, 0, 0}, {4294967296ull, -200306, 2357}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.samples);
    ASSERT_EQ(make("USB-L502").getCode(), 0);
    userSet(attribute(4935), std::int32_t{10388});
    userSet(attribute(4864), std::int32_t{10178});
    userSet(attribute(4880), c.samples);
    const tClocks clocks = compute(1);
    EXPECT_EQ(clocks.status.getCode(), c.code);
    EXPECT_EQ(clocks.status.getLine(), c.line);
    if (c.code == -200306) {
      EXPECT_TRUE(hasItem(clocks.status, 153, 4294967295.0));
    }
    if (c.code == nHolvar100::kInvalidAttributeValue) {  // 2 to the pretrigger and post-trigger maxima
      const auto items = itemsOf(clocks.status);
      // The upper bound in the report is 2 * 4294967295 = 8589934590, the two maxima added. That
      // is why 4294967296 passes this range check and is refused by a later one with another code.
      ASSERT_EQ(items.size(), 4u);
      EXPECT_EQ(items[2].second, 8589934590.0);
      EXPECT_EQ(items[3].second, 2.0);
    }
    if (c.code == 0) {
      EXPECT_EQ(record().sampleQuantityKind, 2);
      EXPECT_EQ(record().postTriggerSamples, 2u);
      EXPECT_EQ(clocks.continuous, 0u);
    }
  }
}

// The refusal is about a pair of settings, so the items alternate between an attribute ID (tag
// 166) and its value (tag 83).
TEST_F(AIConversionLevelTiming, OnDemandSinglePointIsRefused) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  // Single point lies outside the attribute's range and a normal set would not take it, so it is
  // forced to reach the check in the compile.
  setMap(4864, 12522);
  const tClocks c = compute(1);
  EXPECT_EQ(c.status.getCode(), -200997);
  EXPECT_EQ(c.status.getLine(), 2579u);
  EXPECT_EQ(itemsOf(c.status),
            (std::vector<std::pair<std::int32_t, double>>{{166, 4935.0}, {83, 10390.0}, {166, 4864.0}, {83, 12522.0}}));
}

TEST_F(AIConversionLevelTiming, ReferenceTriggerCounts) {
  // Ten samples are always pretrigger. A total of 11 leaves 1 after the trigger, under the minimum
  // of 2; 4294967306 leaves 4294967296, one too many, so the largest total reported is 4294967295
  // + 10. The last row must stay the accepted one, because the helper goes on with the expert it
  // leaves.
  const std::vector<tReferenceCountsCase> cases = {
      {10150, 10178, 11, -200213, 2335, 85, 2.0},
      {10150, 10178, 4294967306ull, -200575, 2350, 153, 4294967305.0},
      {10230, 12522, 100, -200821, 2322, 0, 0.0},
      {10150, 10178, 100, 0, 0, 0, 0.0},
  };
  expectReferenceTriggerCounts<tAIConversionLevelTimingExpert>("USB-L502", cases);
}

// Pins the order in which routes are committed. It is not sorted from source to sink: the convert
// clock chain comes before the route that feeds MasterTimebase, and the sample clock chain comes
// last. An entry with nothing after the arrow is an export.
TEST_F(AIConversionLevelTiming, CommitOrderOfTheRoutes) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  rilo2uControl::resetSpecifiers();
  ASSERT_EQ(compute(4).status.getCode(), 0);
  // The sample output route exports to no terminal here, so it adds nothing.
  EXPECT_EQ(commitRoutes(),
            (std::vector<std::string>{
                "MasterTimebase>ai/ConvertClockTimebase", "ai/ConvertClockTimebase>ai/ConvertClock",
                "ai/HoldCompleteEvent>", "ai/ConvertClock>", "ai/SampleEnd>ai/SampleStop", "Software>ai/StartTrigger",
                "ai/StartTrigger>", "Software>ai/ReferenceTrigger", "ai/ReferenceTrigger>", "High>ai/PauseTrigger",
                "ai/PauseTrigger>", "24MHzTimebase>MasterTimebase", "MasterTimebase>ai/SampleClockTimebase",
                "ai/SampleClockTimebase>ai/SampleClock"}));
}

// Undoing must release routes in the opposite order of making them, so the operation i of the
// commit is matched with the operation size - 1 - i of the uncommit.
TEST_F(AIConversionLevelTiming, UncommitIsTheExactReverseOfCommit) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  ASSERT_EQ(compute(4).status.getCode(), 0);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, uncommit;
  tStatus2 status;
  expert->addCommitControlOperations(commit, status);
  expert->addUncommitControlOperations(uncommit, status);
  ASSERT_EQ(status.getCode(), 0);
  // Without this check two empty lists would pass the loop below.
  ASSERT_FALSE(commit.items().empty());
  ASSERT_EQ(commit.items().size(), uncommit.items().size());
  for (std::size_t i = 0; i < commit.items().size(); ++i) {
    const auto& c = commit.items()[i];
    const auto& u = uncommit.items()[uncommit.items().size() - 1 - i];
    EXPECT_EQ(c.runtimePrimitiveID, u.runtimePrimitiveID) << i;
    EXPECT_EQ(c.operationCode, 1u);
    EXPECT_EQ(u.operationCode, 4u);
  }
}

// On this carrier verifyTiming already fills in the rate limit and the type before computeClocks
// runs. Two channels at 8880 ticks each give 17760 ticks of the 12 MHz clock, about 675.7 Hz.
TEST_F(AIConversionLevelTiming, VerifyTimingOnTheSampleAndHoldCarrier) {
  ASSERT_EQ(make("USB-K405").getCode(), 0);
  f64k rate;
  double maximum = 0.0;
  std::uint32_t type = 0, mode = 0;
  tStatus2 status;
  expert->verifyTiming(rate, maximum, type, mode, 2, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_DOUBLE_EQ(maximum, 12e6 / 17760);
  EXPECT_EQ(type, 10390u);

  ASSERT_EQ(make("USB-L502").getCode(), 0);
  // The -1 values act as markers: on this other device verifyTiming must leave its outputs alone,
  // and an unwanted write of 0 would show.
  f64k untouched(-1.0);
  double untouchedMaximum = -1.0;
  expert->verifyTiming(untouched, untouchedMaximum, type, mode, 2, status);
  EXPECT_DOUBLE_EQ(untouched.value, -1.0);
  EXPECT_DOUBLE_EQ(untouchedMaximum, -1.0);
}

// The ADC timing mode sets the ticks per conversion: mode 3 takes 8880 (about 1351 Hz at 12 MHz)
// and mode 4 takes 660000 (about 18.2 Hz). Mode 1, which compute passes by default, is refused
// here.
TEST_F(AIConversionLevelTiming, ADCTimingModesOfTheSampleAndHoldCarrier) {
  struct tCase {
    std::uint32_t mode;
    std::int32_t code;
    double maximumConvertRate;
  };
  for (const tCase c : {tCase{3, 0, 12e6 / 8880}, tCase{4, 0, 12e6 / 660000}, tCase{1, -223749, 0.0}}) {
    SCOPED_TRACE(c.mode);
    ASSERT_EQ(make("USB-K405").getCode(), 0);
    // Taken before the compile, so the refused case can prove that the maximum convert rate was
    // not touched.
    const double before = current<double>(8905);
    const tClocks clocks = compute(2, c.mode);
    EXPECT_EQ(clocks.status.getCode(), c.code);
    EXPECT_EQ(record().timingMode, 2);
    if (c.code == 0) {
      EXPECT_DOUBLE_EQ(current<double>(8905), c.maximumConvertRate);
    } else {  // nothing past the sample timing
      EXPECT_EQ(current<double>(8905), before);
      EXPECT_EQ(record().convertDivisor, 0u);
    }
  }
  ASSERT_EQ(make("USB-K405").getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  userSet(attribute(nHolvar100::kAttrSampleRate), 1000.0);
  // A positive code is a warning, so this compile is not refused. The 1000 Hz asked for stays
  // under the one-channel maximum of about 1351 Hz.
  const tClocks warned = compute(1, 3);
  EXPECT_EQ(warned.status.getCode(), 200011);
  EXPECT_EQ(warned.status.getLine(), 1114u);
}

// Fails each allocation of initializeTiming in turn. Each failure must surface as kOutOfMemory,
// leave an expert that can still be compiled and destroyed, and leak nothing.
TEST_F(AIConversionLevelTiming, EachFailedAllocationOfInitializeGivesOutOfMemory) {
  std::uint64_t total = 0;
  // The first life fills caches that outlive the expert. The total kept is that of the second
  // life, which matches what the runs below will allocate.
  for (int life = 0; life < 2; ++life) {
    tStatus2 status;
    expert.reset(
        nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAIConversionLevelTimingExpert", status.statusWord()));
    const std::uint64_t before = boskuControl::allocationCount();
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1,
                             deviceOf("USB-L502"), status);
    total = boskuControl::allocationCount() - before;
    ASSERT_EQ(status.getCode(), 0);
    expert.reset();
  }
  // After one whole life: the caches of the platform are filled.
  const std::int64_t live = boskuControl::liveAllocations();
  std::vector<std::uint64_t> silent;
  for (std::uint64_t failing = 1; failing <= total; ++failing) {
    tStatus2 status;
    expert.reset(
        nHolvar100::createByName<tAITimingExpert>("nHoldex100::tAIConversionLevelTimingExpert", status.statusWord()));
    ASSERT_NE(expert, nullptr);
    // Armed only after the expert exists, so counting starts with initializeTiming and creation
    // itself cannot fail.
    boskuControl::failAllocationAt(failing);
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1,
                             deviceOf("USB-L502"), status);
    // Disarmed at once, so that the vector, the assertions and compute below do not run into the
    // planned failure.
    boskuControl::failAllocationAt(0);
    if (status.getCode() == 0) {
      // An allocation that failed without changing the status is collected, so one run lists all
      // such positions.
      silent.push_back(failing);
    } else {
      EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory) << failing << " line " << status.getLine();
      compute(2);  // on what was made, without a null call
    }
    expert.reset();
    EXPECT_EQ(boskuControl::liveAllocations(), live) << failing;
  }
  // Guards against a count near zero, with which the loop above would prove nothing.
  EXPECT_GT(total, 10u);
  EXPECT_EQ(silent, std::vector<std::uint64_t>{}) << "of " << total;
}

}  // namespace
