/*
 * Exercises an AI timing expert whose convert clock has a fixed divisor and whose sample clock is
 * worked out through a separate resolver record. Tests build the expert with make, set timing
 * attributes, run compute, and read back the clocks, the two records and the status; commit then
 * stores the records in the facade under different environments. compute comes before commit, and
 * the sample and convert rates in effect can be read only after the host's resolver has itself
 * been committed. sampleClockAt gives the usual starting point, which tests then alter.
 */
#include "experts/ai/aiTimingC8051Expert.h"

#include "aiTimingFixture.h"
#include "gantuControl/c8051Firmware.h"

namespace {

using namespace nHoldex100;
using namespace nHoldex100::nAITimingTest;
using tString = nArbo200::tString;

// The resolver record lives in this environment, while the timing controller's record is looked up
// under {2, 0}.
const nPavo100::tEnvironmentID kResolverEnvironment{1, 0};

class C8051AITiming : public tAITimingTest {
 public:
  using tAITimingTest::attribute;
  using tAITimingTest::setMap;

 protected:
  C8051AITiming() : tAITimingTest("nHoldex100::tC8051AIConversionLevelTimingExpert") {}
  tC8051AIConversionLevelTimingExpert& c8051() {
    return *nTrell100::cast<tC8051AIConversionLevelTimingExpert>(expert->___VlkGetTObject());
  }
  const nHolvar100::tAITimingControllerSettings& record() { return c8051().timingRecord(); }
  const nHolvar100::tC8051TimebaseResolverParameters& resolver() { return c8051().resolverRecord().parameters; }
  // 10388 selects the sample clock, against 10390 for on demand, and the rate is what that timing
  // needs: without it compute fails.
  void sampleClockAt(double rate) {
    userSet(attribute(4935), std::int32_t{10388});
    userSet(attribute(nHolvar100::kAttrSampleRate), rate);
  }
  tStatus2 commit() {
    tStatus2 status;
    expert->commitTimingSettings(0, 0, status);
    return status;
  }
  // The flag picks the commit or the uncommit list, and the order of the items is kept for tests
  // that look at the first or last.
  std::vector<nPavo100::tControlOperation> operations(bool commitList) {
    halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> adder;
    tStatus2 status;
    if (commitList)
      expert->addCommitControlOperations(adder, status);
    else
      expert->addUncommitControlOperations(adder, status);
    EXPECT_EQ(status.getCode(), 0);
    return adder.items();
  }
  // Error items carry names in this full form, so expected terminals pass through the same utility
  // before they are compared.
  std::u16string fullName(const char16_t* terminal) {
    tStatus2 status;
    const tString name = terminals.utilities->getFullTerminalName(terminals.dev1, tString(terminal), status);
    return std::u16string(name.begin(), name.end());
  }
};

TEST_F(C8051AITiming, ClassSlotsAndTheResolverRecordOfInitialization) {
  for (const char* product : {"Lumenkit", "USB-L501 QLK"}) {
    SCOPED_TRACE(product);
    ASSERT_EQ(make(product).getCode(), 0);
    nTrell100::tObject* self = expert->___VlkGetTObject();
    EXPECT_NE(nTrell100::cast<tAITimingExpert>(self), nullptr);
    EXPECT_NE(nTrell100::cast<tTimingExpert>(self), nullptr);
    EXPECT_EQ(nTrell100::cast<nArbo200::iSupportedSyncStrategies>(self), nullptr);
    EXPECT_STREQ(self->getClass()->getName(), "nHoldex100::tC8051AIConversionLevelTimingExpert");
    // The query answers 0 for on demand timing, yet a task set to 10390 still computes, as the
    // rates test shows.
    EXPECT_EQ(expert->isTimingTypeSupported(10390), 0u);
    EXPECT_EQ(expert->isTimingTypeSupported(10388), 1u);
    EXPECT_EQ(expert->isTimingTypeSupported(0), 1u);
    EXPECT_EQ(attribute(8783), nullptr);
    EXPECT_NE(attribute(8941), nullptr);
    tStatus2 status;
    expert->configureConvertClock(status);
    EXPECT_EQ(status.getCode(), nHolvar100::kOperationNotSupported);
    EXPECT_EQ(status.getLine(), 480u);
    // verifyTiming leaves what the caller gave it.
    f64k rate(7.0);
    double maximum = 8.0;
    std::uint32_t type = 9, mode = 10;
    tStatus2 clean;
    expert->verifyTiming(rate, maximum, type, mode, 2, clean);
    EXPECT_EQ(rate.value, 7.0);
    EXPECT_EQ(maximum, 8.0);
    EXPECT_EQ(type + mode, 19u);
    const auto& p = resolver();
    // The target is the timing controller's handle; the resolver has an ID of its own, which the
    // record also reports.
    EXPECT_EQ(p.targetPrimitiveID, static_cast<std::int32_t>(expert->getTimingSettingsHandle()));
    EXPECT_NE(c8051().resolverPrimitiveID(), expert->getTimingSettingsHandle());
    std::int32_t word = 0;
    EXPECT_EQ(c8051().resolverRecord().getRuntimePrimitiveID(word), c8051().resolverPrimitiveID());
    EXPECT_EQ(p.productNumber, deviceOf(product)->productNumber);
    // The bounds are periods and stay 0 until a rate is computed, while the prescaler and the
    // divisor start at 1.
    EXPECT_EQ(p.resolverMode, 0u);
    EXPECT_EQ(p.minimum, 0.0);
    EXPECT_EQ(p.maximum, 0.0);
    EXPECT_EQ(p.prescaler, 1u);
    EXPECT_EQ(p.masterTimebaseDivisor, 1u);
    EXPECT_EQ(record().identifier, nPavo100::tGeneralIdentifier(terminals.dev1, "AITimingController", 0));
  }
  // The expert holds its primitive IDs until it is destroyed, so the check for leftovers comes
  // after the reset.
  expert.reset();
  EXPECT_TRUE(facade.outstandingIDs().empty());
}

// The rates of the fixed convert divisor (24 MHz / 500) and what each
// timing hands back.
TEST_F(C8051AITiming, RatesComeFromTheFixedConvertDivisor) {
  struct tCase {
    std::int32_t timing;
    std::uint32_t channels;
    double maxSampleRate;
    double sampleRate;
  };
  // 24 MHz / 500 is 48000 conversions a second, shared by the channels: 4 channels leave 48000 / 4
  // = 12000. A sample clock keeps its 1000, while on demand timing takes the maximum as its rate.
  for (const tCase c : {tCase{10388, 1, 48000.0, 1000.0}, tCase{10388, 4, 12000.0, 1000.0},
                        tCase{10390, 4, 12000.0, 12000.0}, tCase{10390, 1, 48000.0, 48000.0}}) {
    SCOPED_TRACE(testing::Message() << c.timing << " " << c.channels);
    ASSERT_EQ(make("Lumenkit").getCode(), 0);
    userSet(attribute(4935), c.timing);
    if (c.timing == 10388) userSet(attribute(nHolvar100::kAttrSampleRate), 1000.0);
    const tClocks clocks = compute(c.channels);
    ASSERT_EQ(clocks.status.getCode(), 0) << clocks.status.getLine();
    EXPECT_EQ(clocks.timingType, static_cast<std::uint32_t>(c.timing));
    EXPECT_DOUBLE_EQ(clocks.maxSampleRate, c.maxSampleRate);
    EXPECT_DOUBLE_EQ(clocks.sampleRate.value, c.sampleRate);
    EXPECT_DOUBLE_EQ(current<double>(8904), c.maxSampleRate);
    EXPECT_DOUBLE_EQ(current<double>(8905), 48000.0);
    EXPECT_EQ(record().timingMode, c.timing == 10388 ? 3 : 2);
    EXPECT_EQ(resolver().channelCount, c.channels);
    // The resolver takes periods, not rates: 1000 Hz becomes 1 / 1000 = 0.001, with both bounds
    // the same, and on demand timing leaves both at 0.
    EXPECT_EQ(resolver().minimum, c.timing == 10388 ? 0.001 : 0.0);
    EXPECT_EQ(resolver().maximum, resolver().minimum);
    EXPECT_EQ(clocks.reserved + clocks.singlePoint, 0u);
    EXPECT_EQ(clocks.value8980, 0u);
    EXPECT_EQ(record().signalParameter, 0xFFFFFFFFu);
    EXPECT_EQ(record().repeatCount, 1u);
  }
}

// Part of the clock computation's refusals and checks, one row each, on a
// 2-channel task that would otherwise compile at 1 kHz.
TEST_F(C8051AITiming, CompileRefusalsAndCountChecks) {
  struct tCase {
    const char* name;
    // A plain function pointer, so the lambdas capture nothing and get the fixture as an argument.
    // They reach attribute and setMap through the base type, which needs those names to be public.
    void (*setUp)(C8051AITiming&);
    std::int32_t code;
    std::uint32_t line;
    std::vector<std::pair<std::int32_t, double>> items;  // a prefix of the description
  };
  const tCase cases[] = {
      {"no sample clock rate",
       [](C8051AITiming& t) {
         tStatus2 status;
         nTrell100::cast<nArbo200::tAttribute<double>>(t.attribute(nHolvar100::kAttrSampleRate))
             ->resetToDefault(status);
       },
       nHolvar100::kInvalidAttributeValue,
       808,
       {}},
      {"convert rate set",
       [](C8051AITiming& t) { userSet(t.attribute(6216), 48000.0); },
       nHolvar100::kAttributeNotSupported,
       1524,
       {{43, 6216.0}}},
      {"convert clock source set",
       [](C8051AITiming& t) { userSet(t.attribute(5378), tString(u"PFI0")); },
       nHolvar100::kAttributeNotSupported,
       1524,
       {{43, 5378.0}}},
      {"finite, one sample",
       [](C8051AITiming& t) {
         // 4864 set to 10178 makes the task finite; a single sample is below the smallest count,
         // 2.
         t.setMap(4864, 10178);
         userSet(t.attribute(4880), std::uint64_t{1});
       },
       nHolvar100::kInvalidAttributeValue,
       1112,
       {}},
      {"finite, 11 samples after 10 pretrigger",
       [](C8051AITiming& t) {
         // 10 of the 11 samples come before the trigger, which leaves 11 - 10 = 1 after it, short
         // of the 2 that the last item reports.
         t.setMap(4864, 10178);
         t.setMap(5145, 10150);
         userSet(t.attribute(5189), std::uint32_t{10});
         userSet(t.attribute(4880), std::uint64_t{11});
       },
       -200213,
       1134,
       {{43, 5189.0}, {83, 10.0}, {43, 4880.0}, {83, 11.0}, {85, 2.0}}},
      {"single point on demand",
       [](C8051AITiming& t) {
         userSet(t.attribute(4935), std::int32_t{10390});
         t.setMap(4864, 12522);
       },
       -200997,
       1510,
       {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(make("USB-L501 QLK").getCode(), 0);
    // The valid setup goes in first and the row then breaks one part of it, so the refusal can
    // come only from that part.
    sampleClockAt(1000.0);
    c.setUp(*this);
    const tClocks clocks = compute(2);
    EXPECT_EQ(clocks.status.getCode(), c.code);
    EXPECT_EQ(clocks.status.getLine(), c.line);
    const auto items = itemsOf(clocks.status);
    // The report may hold more items than the row lists but not fewer, or the end of the prefix
    // below would lie past the last item.
    ASSERT_GE(items.size(), c.items.size());
    const std::vector<std::pair<std::int32_t, double>> prefix(
        items.begin(), items.begin() + static_cast<std::ptrdiff_t>(c.items.size()));
    EXPECT_EQ(prefix, c.items);
    // The mode is already written as 3 when the missing rate is refused: a failed compute can
    // leave the record partly updated.
    if (c.line == 808) {
      EXPECT_EQ(record().timingMode, 3);
    }
    if (c.line == 1112) {
      const auto* description = clocks.status.getDescription();
      ASSERT_NE(description, nullptr);
      std::vector<std::int64_t> numbers;
      for (const auto& item : description->getReportItems())
        numbers.insert(numbers.end(), item.integers.begin(), item.integers.end());
      EXPECT_NE(std::find(numbers.begin(), numbers.end(), 2), numbers.end());
      EXPECT_NE(std::find(numbers.begin(), numbers.end(), 8589934590), numbers.end());
    }
  }
}

TEST_F(C8051AITiming, FiniteAndContinuousQuantities) {
  ASSERT_EQ(make("Lumenkit").getCode(), 0);
  sampleClockAt(1000.0);
  setMap(4864, 10178);
  userSet(attribute(4880), std::uint64_t{100});
  tClocks clocks = compute(2);
  ASSERT_EQ(clocks.status.getCode(), 0) << clocks.status.getLine();
  EXPECT_EQ(clocks.continuous, 0u);
  EXPECT_EQ(clocks.samples, 100u);
  EXPECT_EQ(record().sampleQuantityKind, 2);
  EXPECT_EQ(record().postTriggerSamples, 100u);
  EXPECT_EQ(record().preTriggerSamples, 0u);
  // Switches the same expert to continuous, so values left by the finite pass show: the kind goes
  // from 2 to 1 and the 100 samples remain.
  setMap(4864, 10123);
  clocks = compute(2);
  ASSERT_EQ(clocks.status.getCode(), 0);
  EXPECT_EQ(clocks.continuous, 1u);
  EXPECT_EQ(record().sampleQuantityKind, 1);
  EXPECT_EQ(record().postTriggerSamples, 100u);  // kept
}

// Only "PFI0" and "_PFI1" can start or reference the acquisition.
TEST_F(C8051AITiming, TriggerSourcesNameOneOfTheTwoFirmwareTerminals) {
  struct tCase {
    nArbo200::tAttributeID source;
    const char16_t* terminal;  // null: back to the default
    // Compared only in rows whose line is 0; in the others the field must still hold 2.
    std::uint32_t expected;
    std::uint32_t line;
  };
  const tCase cases[] = {{5127, u"PFI0", 1, 0},    {5127, u"_PFI1", 2, 0},  {5127, nullptr, 0, 0},
                         {5127, u"PFI3", 0, 1250}, {5172, u"PFI0", 1, 0},   {5172, u"_pfi1", 2, 0},
                         {5172, nullptr, 0, 0},    {5172, u"PFI3", 0, 1314}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.source << " " << c.expected << " " << c.line);
    ASSERT_EQ(make("Lumenkit").getCode(), 0);
    sampleClockAt(1000.0);
    // A first compile on _PFI1 puts 2 in the field. From there a change to 1, a return to 0 on
    // reset, and a failed compile that writes nothing can all be told apart.
    userSet(attribute(c.source), tString(u"_PFI1"));
    ASSERT_EQ(compute(2).status.getCode(), 0);
    if (c.terminal == nullptr) {
      auto* typed = nTrell100::cast<nArbo200::tAttribute<tString>>(attribute(c.source));
      tStatus2 reset;
      typed->resetToDefault(reset);
      ASSERT_EQ(reset.getCode(), 0);
    } else {
      userSet(attribute(c.source), tString(c.terminal));
    }
    const tClocks clocks = compute(2);
    const std::uint32_t field = c.source == 5127 ? record().startTriggerTerminal : record().referenceTriggerTerminal;
    if (c.line == 0) {
      EXPECT_EQ(clocks.status.getCode(), 0) << clocks.status.getLine();
      EXPECT_EQ(field, c.expected);
      continue;
    }
    EXPECT_EQ(clocks.status.getCode(), nHolvar100::kInvalidAttributeValue);
    EXPECT_EQ(clocks.status.getLine(), c.line);
    EXPECT_EQ(field, 2u);  // left by the failed compile
    ASSERT_NE(clocks.status.getDescription(), nullptr);
    std::vector<std::u16string> strings;
    for (const auto& item : clocks.status.getDescription()->getReportItems())
      strings.insert(strings.end(), item.strings.begin(), item.strings.end());
    EXPECT_NE(std::find(strings.begin(), strings.end(), fullName(u"PFI0")), strings.end());
    EXPECT_NE(std::find(strings.begin(), strings.end(), fullName(u"_PFI1")), strings.end());
  }
}

TEST_F(C8051AITiming, CommitsAddUpdateRemoveAndReaddTheResolverRecord) {
  ASSERT_EQ(make("Lumenkit").getCode(), 0);
  const std::uint32_t timing = expert->getTimingSettingsHandle();
  const std::uint32_t id = c8051().resolverPrimitiveID();
  const auto resolverRecord = [&]() { return facade.findRecord(id, kResolverEnvironment); };
  sampleClockAt(1000.0);
  // The first round adds the record and the second updates it, hence the one reconfigure expected
  // below.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(compute(2).status.getCode(), 0);
    ASSERT_EQ(commit().getCode(), 0);
  }
  ASSERT_NE(resolverRecord(), nullptr);
  EXPECT_EQ(resolverRecord()->className, "nHolvar100::tC8051TimebaseResolverSupervisor");
  EXPECT_EQ(resolverRecord()->reconfigures, (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(facade.findRecord(timing, {2, 0})->className, "nHolvar100::tC8051PCAAITimingControllerSupervisor");
  // The two lists mirror each other: the timing controller opens one and closes the other.
  EXPECT_EQ(operations(true).front(), (nPavo100::tControlOperation{timing, 1}));
  EXPECT_EQ(operations(false).back(), (nPavo100::tControlOperation{timing, 4}));

  // On demand timing needs no resolver, so the next commit removes its record, and both operation
  // lists drop the timing controller.
  userSet(attribute(4935), std::int32_t{10390});
  ASSERT_EQ(compute(2).status.getCode(), 0);
  ASSERT_EQ(commit().getCode(), 0);
  EXPECT_EQ(resolverRecord(), nullptr);
  EXPECT_EQ(c8051().isResolverRegistered(), 0u);
  for (const auto& operation : operations(true)) EXPECT_NE(operation.runtimePrimitiveID, timing);
  for (const auto& operation : operations(false)) EXPECT_NE(operation.runtimePrimitiveID, timing);
  // A second commit in this state must find the resolver already gone and not try to remove it
  // again.
  ASSERT_EQ(commit().getCode(), 0);  // nothing of the resolver to touch

  userSet(attribute(4935), std::int32_t{10388});
  ASSERT_EQ(compute(2).status.getCode(), 0);
  ASSERT_EQ(commit().getCode(), 0);
  ASSERT_NE(resolverRecord(), nullptr);
  // A single snapshot shows the record was added afresh, not updated from the one removed.
  EXPECT_EQ(resolverRecord()->snapshots.size(), 1u);
  EXPECT_NE(facade.findRecord(timing, {2, 0}), nullptr);
  expert.reset();
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(facade.audit().empty());
}

// A resolver record the store refused is added again, never updated or
// removed as though it were there.
TEST_F(C8051AITiming, ARefusedResolverRecordIsAddedAgainAtTheNextCommit) {
  ASSERT_EQ(make("Lumenkit").getCode(), 0);
  sampleClockAt(1000.0);
  ASSERT_EQ(compute(2).status.getCode(), 0);
  facade.failCall(tFacadeSlot::kAddSettings, 2, nHolvar100::kOutOfMemory);  // the timing controller's goes first
  EXPECT_EQ(commit().getCode(), nHolvar100::kOutOfMemory);
  // The registered mark is set only after the store has accepted the record; were it set earlier,
  // the next commit would update a record that is not there.
  EXPECT_EQ(c8051().isResolverRegistered(), 0u);
  facade.clearJournal();
  ASSERT_EQ(commit().getCode(), 0);
  EXPECT_EQ(c8051().isResolverRegistered(), 1u);
  const auto adds = facade.callsOf(tFacadeSlot::kAddSettings);
  ASSERT_EQ(adds.size(), 1u);
  EXPECT_EQ(adds[0].primitiveID, c8051().resolverPrimitiveID());
  EXPECT_EQ(adds[0].className, "nHolvar100::tC8051TimebaseResolverSupervisor");
  EXPECT_EQ(adds[0].environment, kResolverEnvironment);
  for (const auto& update : facade.callsOf(tFacadeSlot::kUpdateSettings))
    EXPECT_NE(update.primitiveID, c8051().resolverPrimitiveID());
}

// The rates in effect come back from the resolver the host's runtime made
// for the committed record.
TEST_F(C8051AITiming, RatesReadBackFromTheResolverOnceItResolved) {
  ASSERT_EQ(make("Lumenkit").getCode(), 0);
  sampleClockAt(1000.0);
  ASSERT_EQ(compute(2).status.getCode(), 0);
  ASSERT_EQ(commit().getCode(), 0);
  gantuControl::tC8051Firmware firmware;
  gantuControl::tFirmwareRuntime runtime(firmware, expert->getTimingSettingsHandle());
  tStatus2 status;
  // The host side is built from the record stored by commit, so it can exist only after that; the
  // readings still fail until it has committed too.
  nPavo100::iPrimitiveSupervisor* supervisor =
      facade.hostSupervisor(c8051().resolverPrimitiveID(), kResolverEnvironment, runtime, status);
  ASSERT_NE(supervisor, nullptr);
  for (const nArbo200::tAttributeID id : {nHolvar100::kAttrSampleRate, nArbo200::tAttributeID{6216}}) {
    // A status of its own for each read, so the expected failure does not carry into the one used
    // for the host's commit.
    tStatus2 before;
    nTrell100::cast<nArbo200::tAttribute<double>>(attribute(id))->getCoercedValue(before);
    EXPECT_EQ(before.getCode(), -50150);
  }
  supervisor->commit(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_DOUBLE_EQ(current<double>(nHolvar100::kAttrSampleRate), 1000.0);
  // The convert rate in effect is what the resolver settled on, a little below the 48000 that
  // compute takes as the fixed rate.
  EXPECT_NEAR(current<double>(6216), 47619.047619047619, 1e-6);
}

}  // namespace
