/*
 * The tests check how the start, reference and pause triggers turn their attributes into routes,
 * delay ticks, statuses and control operations. make() builds all three on one attribute map and
 * one shared parameter block; a test then sets attributes and calls verify(), which does the
 * routing. The results are read from the specifier journal through calls() and from the status
 * report through items(), both as lists of text lines that compare exactly and in order. The
 * journal and the specifiers are global, so the fixture clears them around each test.
 */
#include "experts/timing/triggerExperts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "attributeListHash.h"
#include "boskuControl/control.h"
#include "experts/timing/generated/triggerTables.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/core/attributeValues.h"
#include "simulatedTerminals.h"

namespace {

using namespace nHoldex100;
using namespace nHoldex100::nTriggerTables;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;
using tLines = std::vector<std::string>;

// These three are not in kIDs. They belong to attributes that a test passes to verify() directly,
// and they come back in reports, for example as 43:4935 for the sample timing.
constexpr nArbo200::tAttributeID kAttrSampleTiming = 4935;
constexpr nArbo200::tAttributeID kAttrSampleMode = 4864;
constexpr nArbo200::tAttributeID kAttrClockSource = 6226;
// Every attribute the three triggers register has to be listed, since one map built over this list
// serves them all. The construction test looks each of them up.
constexpr nArbo200::tAttributeID kIDs[] = {
    kStartIDs.type,       kStartIDs.exportTerminals, kStartIDs.source,       kStartIDs.condition,
    kStartIDs.terminal,   kReferenceIDs.type,        kReferenceIDs.source,   kReferenceIDs.exportTerminals,
    kPauseIDs.terminal,   kReferenceIDs.condition,   kReferenceIDs.terminal, kPauseIDs.type,
    kPauseIDs.source,     kPauseIDs.exportTerminals, kPauseIDs.condition,    kAttrStartDelay,
    kAttrStartDelayUnits, kAttrPretriggerSamples};
constexpr std::int32_t kEdgeRising = 10280;
constexpr std::int32_t kLevelHigh = 10192;
constexpr std::int32_t kSampleTimingClock = 10388;
constexpr std::int32_t kFinite = 10178;
// A marker for output arguments: no case expects 777 as a result, so a value that still reads 777
// was not written by verify().
constexpr std::uint32_t kUntouched = 777;

using tListHash = tAttributeListHash<kIDs>;

// Journal lines without the specifier's number; the export route's lines
// (from its terminal operation on) are left out unless asked for.
tLines calls(bool withExport = false) {
  tLines out;
  for (const std::string& line : rilo2uControl::specifierJournal()) {
    // Stops at the first line that begins with "terminal" instead of skipping it, because the
    // route lines after it belong to the export as well.
    if (!withExport && line.rfind("terminal", 0) == 0) break;
    out.push_back(line.substr(0, line.find(' ')) + " " + line.substr(line.find(": ") + 2));
  }
  return out;
}

// "tag:value" per report item, value as the item carries it.
tLines items(const tStatus2& status) {
  tLines out;
  // A status without a description gives an empty list, so cases that succeed can simply expect no
  // lines.
  if (status.getDescription() == nullptr) return out;
  for (const auto& item : status.getDescription()->getReportItems()) {
    std::string value;
    if (!item.strings.empty()) {
      // Copies character by character into a narrow string, which is enough for the plain ASCII
      // terminal names used here.
      value = std::string(item.strings[0].begin(), item.strings[0].end());
    } else if (!item.doubles.empty()) {
      char text[32];
      // %g drops trailing zeros, so a limit of 0.05 reads "0.05" and a delay of 1.0 reads "1"; the
      // expected lines are written that way.
      std::snprintf(text, sizeof text, "%g", item.doubles[0]);
      value = text;
    } else if (!item.integers.empty()) {
      value = std::to_string(item.integers[0]);
    } else {
      value = std::to_string(item.attributeID);
    }
    out.push_back(std::to_string(item.tag) + ":" + value);
  }
  return out;
}

// T is deduced from the attribute alone, since tValue is a dependent type. The second argument may
// therefore be anything that converts to the attribute's value type.
template <class T>
void setDefault(T& attribute, const typename T::tValue& value) {
  tStatus2 status;
  attribute.setDefaultValue(value, status);
  ASSERT_EQ(status.getCode(), 0);
}
// Leaves the attribute user-set, which some checks depend on even when the value equals the
// default, such as the delay conflict with an external clock.
template <class T>
void userSet(T& attribute, const typename T::tValue& value) {
  tStatus2 status;
  attribute.setDesiredValue(value, status);
  ASSERT_EQ(status.getCode(), 0);
}

// The triggers hold the addresses of the facade, terminals and parameter block, so those are
// members declared ahead of them.
class TriggerExperts : public ::testing::Test {
 protected:
  void SetUp() override {
    rilo2uControl::resetSpecifiers();
    make();
  }
  // Fresh triggers on a fresh map, with the defaults the initializers store.
  void make() {
    // The old triggers have their attributes registered in the old map, so they are released
    // before the map is replaced.
    start.reset();
    reference.reset();
    pause.reset();
    map = std::make_unique<tPlexAttributeMap>();
    tStatus2 status;
    // The map must know its attribute list before the constructors below register in it.
    map->initialize(&facade, hash, status);
    // Timing and mode stay outside the map; the tests hand them to verify() as arguments.
    setDefault(timing, kSampleTimingClock);
    setDefault(mode, kFinite);
    start.reset(new (std::nothrow) tStartTriggerExpert(&facade, terminals.utilities.get(), terminals.dev1, &block, 0,
                                                       tRouteString(u"ai/StartTrigger"), *map, status));
    // No destination is passed here, yet the tests expect ai/ReferenceTrigger, so this trigger
    // supplies the name itself.
    reference.reset(new (std::nothrow) tReferenceTriggerExpert(&facade, terminals.utilities.get(), terminals.dev1,
                                                               &block, 0, tRouteString(), *map, status));
    pause.reset(new (std::nothrow) tPauseTriggerExpert(&facade, terminals.utilities.get(), terminals.dev1, &block, 0,
                                                       tRouteString(u"ai/PauseTrigger"), *map, status));
    ASSERT_EQ(status.getCode(), 0);
    // Start and reference triggers share the edge base class and can be set up in one loop. The
    // pause trigger has a level attribute in place of the edge and is handled separately.
    for (tEdgeTriggerExpert* edge :
         {static_cast<tEdgeTriggerExpert*>(start.get()), static_cast<tEdgeTriggerExpert*>(reference.get())}) {
      setDefault(edge->typeAttribute(), 10099);
      setDefault(edge->getInvertibleInputRouteExpert().sourceAttribute(), tRouteString());
      setDefault(edge->getInvertibleInputRouteExpert().edgeAttribute(), kEdgeRising);
    }
    setDefault(pause->typeAttribute(), 10099);
    setDefault(pause->getInvertibleInputRouteExpert().sourceAttribute(), tRouteString());
    setDefault(pause->getInvertibleInputRouteExpert().levelAttribute(), kLevelHigh);
    setDefault(start->delayAttribute(), 0.0);
    setDefault(start->delayUnitsAttribute(), kDelayUnitsSampleClockPeriods);
    setDefault(reference->pretriggerSamplesAttribute(), std::uint32_t{100});
    // Construction may leave lines in the journal. Clearing it last means a test sees only what
    // its own verify() call did.
    rilo2uControl::clearSpecifierJournal();
  }
  void TearDown() override {
    start.reset();
    reference.reset();
    pause.reset();
    // With the triggers gone no specifier may be left alive. The check has to come before the
    // reset below, which would hide a leak.
    EXPECT_EQ(rilo2uControl::liveSpecifiers(), 0);
    rilo2uControl::resetSpecifiers();
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  tListHash hash;
  std::unique_ptr<tPlexAttributeMap> map;
  tRilxRouteSpecifierStrategyParamBlock block;
  nArbo200::tAttribute<std::int32_t> timing{kAttrSampleTiming};
  nArbo200::tAttribute<std::int32_t> mode{kAttrSampleMode};
  std::unique_ptr<tStartTriggerExpert> start;
  std::unique_ptr<tReferenceTriggerExpert> reference;
  std::unique_ptr<tPauseTriggerExpert> pause;
};

TEST_F(TriggerExperts, ConstructionRegistersTheAttributesAndTheTerminalsFullNames) {
  tStatus2 status;
  // The ID is streamed into the message because the loop would otherwise not tell which attribute
  // is absent.
  for (nArbo200::tAttributeID id : kIDs) EXPECT_NE(map->getAttributePtr(id, status), nullptr) << id;
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(start->terminalAttribute().getDefaultValue(), tRouteString(u"/Dev1/ai/StartTrigger"));
  EXPECT_EQ(reference->terminalAttribute().getDefaultValue(), tRouteString(u"/Dev1/ai/ReferenceTrigger"));
  EXPECT_EQ(pause->terminalAttribute().getDefaultValue(), tRouteString(u"/Dev1/ai/PauseTrigger"));

  // Under an error the constructor leaves everything unregistered.
  tPlexAttributeMap other;
  // A second map is needed, because in the fixture's map the start trigger has already registered
  // the same IDs.
  tStatus2 init;
  other.initialize(&facade, hash, init);
  tStatus2 failing(-50103);
  tStartTriggerExpert idle(&facade, terminals.utilities.get(), terminals.dev1, &block, 0, tRouteString(u"x"), other,
                           failing);
  tStatus2 lookup;
  EXPECT_EQ(other.getAttributePtr(kAttrStartDelay, lookup), nullptr);
}

// Each case runs one trigger's verify() and compares four things: the status code, the input
// route's calls in order, the report items, and whether an export route followed.
TEST_F(TriggerExperts, VerificationsRouteTheirTriggers) {
  enum tWhich { kStart, kReference, kPause };
  struct tCase {
    const char* name;
    tWhich which;
    std::int32_t type;
    const char16_t* source;  // null: none given
    std::int32_t condition;  // edge or level; 0: the default
    std::int32_t sampleTiming;
    std::int32_t code;
    tLines routed;  // the input route's calls
    tLines reported;
    // Also true for type 10101, which makes no input route but still exports.
    bool exported;
  };
  const tLines none;
  // The call order is part of the expectation: a fixed source sets the destination before the
  // passthrough group, a given source the other way round. A falling edge sets modifier 2 and the
  // default rising edge 0. For the pause trigger the values are swapped: the low level has 0, and
  // the fixed source High has 2. A source that is not given fails before any route call, while
  // timing 10390 is refused only after the input route has compiled, so calls are recorded but no
  // export.
  const tCase cases[] = {
      {"start, fixed source",
       kStart,
       10230,
       nullptr,
       0,
       kSampleTimingClock,
       0,
       {"route setSource(Software)", "route setDestination(ai/StartTrigger)", "route setPassthroughTerminalGroupName()",
        "route setSignalModifiers(0)", "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       none,
       true},
      {"start, digital edge without source",
       kStart,
       10150,
       nullptr,
       0,
       kSampleTimingClock,
       kTriggerSourceNotGiven,
       none,
       {"43:5127"},
       false},
      {"start, digital edge, falling",
       kStart,
       10150,
       u"PFI1",
       nHolvar100::kEdgeFalling,
       kSampleTimingClock,
       0,
       {"route setSource(PFI1)", "route setPassthroughTerminalGroupName()", "route setDestination(ai/StartTrigger)",
        "route setSignalModifiers(2)", "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       none,
       true},
      {"start, digital edge under timing 10390",
       kStart,
       10150,
       u"PFI1",
       0,
       10390,
       nHolvar100::kTimingOrTriggerTypeNotSupported,
       {"route setSource(PFI1)", "route setPassthroughTerminalGroupName()", "route setDestination(ai/StartTrigger)",
        "route setSignalModifiers(0)", "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       {"43:5011", "83:10150", "43:4935", "83:10390"},
       false},
      {"start, fixed source under timing 10390",
       kStart,
       10230,
       nullptr,
       0,
       10390,
       0,
       {"route setSource(Software)", "route setDestination(ai/StartTrigger)", "route setPassthroughTerminalGroupName()",
        "route setSignalModifiers(0)", "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       none,
       true},
      {"start, 10101 makes no input route", kStart, 10101, u"PFI1", 0, kSampleTimingClock, 0, none, none, true},
      {"start refuses the level type", kStart, 10152, u"PFI1", 0, kSampleTimingClock, nHolvar100::kInvalidArgument,
       none, none, false},
      {"reference, digital edge",
       kReference,
       10150,
       u"PFI2",
       0,
       kSampleTimingClock,
       0,
       {"route setSource(PFI2)", "route setPassthroughTerminalGroupName()", "route setDestination(ai/ReferenceTrigger)",
        "route setSignalModifiers(0)", "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       none,
       true},
      {"pause, fixed source through the level route's swap",
       kPause,
       10230,
       nullptr,
       0,
       kSampleTimingClock,
       0,
       {"route setSource(High)", "route setDestination(ai/PauseTrigger)", "route setPassthroughTerminalGroupName()",
        "route setSignalModifiers(2)", "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       none,
       true},
      {"pause, digital level low",
       kPause,
       10152,
       u"PFI3",
       nHolvar100::kLevelLow,
       kSampleTimingClock,
       0,
       {"route setSource(PFI3)", "route setPassthroughTerminalGroupName()", "route setDestination(ai/PauseTrigger)",
        "route setSignalModifiers(0)", "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       none,
       true},
      {"pause, digital level without source",
       kPause,
       10152,
       nullptr,
       0,
       kSampleTimingClock,
       kTriggerSourceNotGiven,
       none,
       {"43:4985"},
       false},
      {"pause refuses the edge type", kPause, 10150, u"PFI3", 0, kSampleTimingClock, nHolvar100::kInvalidArgument, none,
       none, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh triggers for each case, so a source or condition set by an earlier one cannot stand in
    // for a value this case leaves out. The journal is emptied as well.
    make();
    // The common base class is enough to set the type; source and condition need the concrete kind
    // of input route and are set in the branches below.
    tTriggerExpert* trigger = c.which == kStart       ? static_cast<tTriggerExpert*>(start.get())
                              : c.which == kReference ? static_cast<tTriggerExpert*>(reference.get())
                                                      : pause.get();
    userSet(trigger->typeAttribute(), c.type);
    userSet(timing, c.sampleTiming);
    if (c.which == kPause) {
      auto& route = pause->getInvertibleInputRouteExpert();
      if (c.source != nullptr) userSet(route.sourceAttribute(), tRouteString(c.source));
      if (c.condition != 0) userSet(route.levelAttribute(), c.condition);
    } else {
      // The downcast holds because only start and reference triggers reach this branch, and both
      // derive from the edge trigger.
      auto& route = static_cast<tEdgeTriggerExpert*>(trigger)->getInvertibleInputRouteExpert();
      if (c.source != nullptr) userSet(route.sourceAttribute(), tRouteString(c.source));
      if (c.condition != 0) userSet(route.edgeAttribute(), c.condition);
    }
    tStatus2 status;
    std::uint32_t ticks = kUntouched;
    std::uint64_t pretrigger = kUntouched;
    const tRouteString signal(c.which == kPause ? u"ai/PauseTrigger" : u"ai/StartTrigger");
    // The limits 0 and 4294967295 span the whole range of the tick count, so the delay cannot
    // affect these cases.
    if (c.which == kStart)
      start->verify(timing, f64k(1000.0), f64k(2e7), nullptr, 0, 4294967295u, &ticks, signal, signal, status);
    if (c.which == kReference) reference->verify(timing, mode, &pretrigger, status);
    if (c.which == kPause) pause->verify(timing, signal, signal, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(calls(), c.routed);
    EXPECT_EQ(items(status), c.reported);
    const tLines all = calls(true);
    // With the export included the journal must be longer than the input route's expected lines
    // exactly when an export is expected.
    EXPECT_EQ(all.size() > c.routed.size(), c.exported);
    if (c.exported) {
      // The export route must be compiled too, not only configured, so its last line is a compile
      // call.
      EXPECT_EQ(all.back(), "route compile()");
    }
  }
}

TEST_F(TriggerExperts, AStringThatLostItsAllocationRoutesNothing) {
  // Makes the next allocation fail, which the string constructor then runs into. The setting goes
  // back to 0 straight afterwards, before other code allocates.
  boskuControl::failAllocationAt(1);
  const tRouteString flagged(u"ai/StartTrigger");
  boskuControl::failAllocationAt(0);
  // Confirms that the failure hit this string; without it the test would prove nothing about
  // verify().
  ASSERT_TRUE(flagged.allocationFailed());
  // Type 10230 needs no source and routes without error in the cases above, so the only cause of
  // failure left is the flagged string.
  userSet(start->typeAttribute(), 10230);
  tStatus2 status;
  std::uint32_t ticks = kUntouched;
  start->verify(timing, f64k(1000.0), f64k(2e7), nullptr, 0, 4294967295u, &ticks, flagged, flagged, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory);
  EXPECT_TRUE(calls(true).empty());
}

// The finite mode is demanded for type 10150 only; the fixed source type 10230 passes under mode
// 10123.
TEST_F(TriggerExperts, ReferenceTriggerNeedsTheFiniteModeForItsTriggeredTypes) {
  struct tCase {
    std::int32_t type, sampleMode, code;
    std::uint64_t pretrigger;
    tLines reported;
  };
  // 10230 gives 0 pretrigger samples although the attribute's default is 100. The other two pass
  // on the 100, and the refused case does so too, which shows that the count is written even when
  // verify() reports an error.
  const tCase cases[] = {
      {10230, 10123, 0, 0, {}},
      {10099, kFinite, 0, 100, {}},
      {10150, 10123, kReferenceTriggerNeedsFiniteMode, 100, {"43:5145", "83:10150", "43:4864", "83:10123"}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.type);
    userSet(reference->typeAttribute(), c.type);
    userSet(reference->getInvertibleInputRouteExpert().sourceAttribute(), tRouteString(u"PFI2"));
    userSet(mode, c.sampleMode);
    tStatus2 status;
    std::uint64_t pretrigger = kUntouched;
    reference->verify(timing, mode, &pretrigger, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(pretrigger, c.pretrigger);
    EXPECT_EQ(items(status), c.reported);
  }
}

TEST_F(TriggerExperts, DescriptionSettersNameTheDigitalTypesAttributes) {
  tGenericStatusDescription fixed;
  userSet(start->typeAttribute(), 10230);
  // For the fixed source type there is no source or condition attribute worth naming, so both
  // calls leave the description empty.
  start->addTriggerSourceToDescription(fixed);
  start->addTriggerConditionToDescription(fixed);
  EXPECT_TRUE(fixed.getReportItems().empty());

  userSet(start->typeAttribute(), 10150);
  userSet(start->getInvertibleInputRouteExpert().sourceAttribute(), tRouteString(u"PFI1"));
  tStatus2 raised;
  tGenericStatusDescription digital;
  start->addTriggerTypeToDescription(digital);
  start->addTriggerSourceToDescription(digital);
  start->addTriggerConditionToDescription(digital);
  // items() reads from a status, so the description is raised into one. The code -1 and the other
  // arguments serve no further purpose.
  nHolvar100::raiseStatus(raised, -1, "t", 1, &digital);
  // The source is described by its full name.
  EXPECT_EQ(items(raised), (tLines{"43:5011", "83:10150", "43:5127", "83:/Dev1/PFI1", "43:5124", "83:10280"}));
}

TEST_F(TriggerExperts, ControlOperationsInputRouteFirstAtCommitExportFirstAtUncommit) {
  userSet(start->typeAttribute(), 10150);
  userSet(start->getInvertibleInputRouteExpert().sourceAttribute(), tRouteString(u"PFI1"));
  auto& exports = start->getExportRouteExpert().outputAttribute();
  tRouteStringList outputs;
  outputs.push_back(tRouteString(u"PFI5"));
  // Gives the export a terminal, so the export route has a control to contribute next to that of
  // the input route.
  userSet(exports, outputs);
  tStatus2 status;
  std::uint32_t ticks = 0;
  const tRouteString signal(u"ai/StartTrigger");
  start->verify(timing, f64k(1000.0), f64k(2e7), nullptr, 0, 4294967295u, &ticks, signal, signal, status);
  ASSERT_EQ(status.getCode(), 0);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, uncommit;
  start->addCommitControlOperations(commit, status);
  start->addUncommitControlOperations(uncommit, status);
  EXPECT_EQ(status.getCode(), 0);
  ASSERT_EQ(commit.items().size(), 2u);
  // The primitive IDs are not fixed by the test. They are read from the commit list and must
  // differ, or the order check below would say nothing.
  const std::uint32_t input = commit.items()[0].runtimePrimitiveID;
  const std::uint32_t output = commit.items()[1].runtimePrimitiveID;
  EXPECT_NE(input, output);
  EXPECT_EQ(commit.items(), (std::vector<nPavo100::tControlOperation>{{input, 1}, {output, 1}}));
  // Uncommit mirrors commit: the export is undone first and the input route it follows last.
  EXPECT_EQ(uncommit.items(), (std::vector<nPavo100::tControlOperation>{{output, 4}, {input, 4}}));
}

TEST_F(TriggerExperts, StartDelayBecomesTicks) {
  struct tCase {
    const char* name;
    std::int32_t units;
    double delay;
    f64k timebase;
    std::uint32_t minimum, maximum;
    std::int32_t code;
    // Separates failures with the same code: a missing timebase is recorded with 189 for sample
    // clock periods and with 204 for seconds. Cases without an error expect 0.
    std::uint32_t line;
    std::uint32_t ticks;
    // The delay attribute after verify(): the delay that the whole number of ticks really gives,
    // or the value as set when the call fails.
    double delayAfter;
    tLines reported;
  };
  const f64k t(2e7);
  const std::uint32_t kMax = 4294967295u;
  // At 1000 Hz and 20 MHz a period is 20000 ticks, so 2 periods are 40000. 1.5 us are 30 ticks;
  // 30.000000004 still counts as 30, but 30.2 goes up to 31, or 1.55 us, while 1.5 given in ticks
  // goes down to 1. Half a period is 10000 ticks, below 20000, and the report names the limit in
  // the same unit: 1 period. One second is 2e7 ticks, above 1000000, and the limit reads 0.05 s.
  // Both limit errors still return the limit as the tick count.
  const tCase cases[] = {
      {"2 periods", kDelayUnitsSampleClockPeriods, 2.0, t, 2, kMax, 0, 0, 40000, 2.0, {}},
      {"1.5 us", kDelayUnitsSeconds, 1.5e-6, t, 0, kMax, 0, 0, 30, 1.5e-6, {}},
      {"30.000000004 ticks", kDelayUnitsSeconds, 30.000000004 / 2e7, t, 0, kMax, 0, 0, 30, 1.5e-6, {}},
      {"30.2 ticks", kDelayUnitsSeconds, 30.2 / 2e7, t, 0, kMax, 0, 0, 31, 1.55e-6, {}},
      {"1.5 ticks", kDelayUnitsTimebaseTicks, 1.5, t, 0, kMax, 0, 0, 1, 1.0, {}},
      {"below the minimum",
       kDelayUnitsSampleClockPeriods,
       0.5,
       t,
       20000,
       kMax,
       kStartDelayBelowMinimum,
       238,
       20000,
       0.5,
       {"43:6230", "83:0.5", "116:1"}},
      {"above the maximum",
       kDelayUnitsSeconds,
       1.0,
       t,
       0,
       1000000,
       kStartDelayAboveMaximum,
       249,
       1000000,
       1.0,
       {"43:6230", "83:1", "115:0.05"}},
      {"periods without timebase",
       kDelayUnitsSampleClockPeriods,
       2.0,
       f64k(),
       0,
       kMax,
       nHolvar100::kRequiredValueNotSpecified,
       189,
       kUntouched,
       2.0,
       {}},
      {"seconds without timebase",
       kDelayUnitsSeconds,
       2.0,
       f64k(),
       0,
       kMax,
       nHolvar100::kRequiredValueNotSpecified,
       204,
       kUntouched,
       2.0,
       {}},
      {"ticks without timebase", kDelayUnitsTimebaseTicks, 7.0, f64k(), 0, kMax, 0, 0, 7, 7.0, {}},
      {"other units", 12345, 2.0, t, 0, kMax, nHolvar100::kInvalidSelector, 220, kUntouched, 2.0, {}},
  };
  // This type needs no trigger source, so any error in the cases comes from the delay.
  userSet(start->typeAttribute(), 10230);
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Units and delay are both set anew in each case, so the triggers need not be rebuilt between
    // them.
    userSet(start->delayUnitsAttribute(), c.units);
    userSet(start->delayAttribute(), c.delay);
    tStatus2 status;
    std::uint32_t ticks = kUntouched;
    const tRouteString signal(u"ai/StartTrigger");
    start->verify(timing, f64k(1000.0), c.timebase, nullptr, c.minimum, c.maximum, &ticks, signal, signal, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(status.getLine(), c.line);
    EXPECT_EQ(ticks, c.ticks);
    EXPECT_DOUBLE_EQ(start->delayAttribute().coerced(), c.delayAfter);
    EXPECT_EQ(items(status), c.reported);
  }
}

TEST_F(TriggerExperts, AUserDelayWithAnExternalClockConflicts) {
  // Not registered in the map; verify() is given its address, where the other tests pass null.
  nArbo200::tAttribute<nArbo200::tString> clockSource(kAttrClockSource);
  setDefault(clockSource, nArbo200::tString(u"PFI1"));
  userSet(start->typeAttribute(), 10230);
  const tRouteString signal(u"ai/StartTrigger");

  // Delay and units at their defaults: the external clock is no conflict.
  tStatus2 passes;
  std::uint32_t ticks = kUntouched;
  start->verify(timing, f64k(1000.0), f64k(2e7), &clockSource, 0, 4294967295u, &ticks, signal, signal, passes);
  EXPECT_EQ(passes.getCode(), 0);
  // The default delay of 0 is still converted, so the marker is overwritten with 0.
  EXPECT_EQ(ticks, 0u);

  // The value equals the default. Only the attribute's state changes, and that alone causes the
  // conflict.
  userSet(start->delayAttribute(), 0.0);
  tStatus2 status;
  // The first call wrote 0 here, so the marker has to be stored again for the last check to mean
  // anything.
  ticks = kUntouched;
  start->verify(timing, f64k(1000.0), f64k(2e7), &clockSource, 0, 4294967295u, &ticks, signal, signal, status);
  EXPECT_EQ(status.getCode(), kStartDelayWithExternalClock);
  EXPECT_EQ(items(status), (tLines{"43:6226", "83:PFI1", "43:6230", "83:0"}));
  // The conflict is found before the delay is converted, so no tick count is written.
  EXPECT_EQ(ticks, kUntouched);
}

TEST_F(TriggerExperts, DelayFrequency) {
  struct tCase {
    std::int32_t units;
    double delay;
    f64k rate;
    f64k frequency;
  };
  // A delay in seconds gives its reciprocal, 1 / 0.5 = 2, without needing a rate. Two periods at
  // 1000 Hz give 1000 / 2 = 500. A delay in timebase ticks has no result even with a rate, and
  // periods have none without one.
  const tCase cases[] = {{kDelayUnitsTimebaseTicks, 4.0, f64k(1000.0), f64k()},
                         {kDelayUnitsSeconds, 0.5, f64k(), f64k(2.0)},
                         {kDelayUnitsSampleClockPeriods, 2.0, f64k(1000.0), f64k(500.0)},
                         {kDelayUnitsSampleClockPeriods, 2.0, f64k(), f64k()}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.units);
    userSet(start->delayUnitsAttribute(), c.units);
    userSet(start->delayAttribute(), c.delay);
    tStatus2 status;
    const f64k frequency = start->getDelayFrequency(c.rate, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(frequency.isSet(), c.frequency.isSet());
    // Compared for unset results as well, so an unset frequency must also hold the same value as a
    // default one.
    EXPECT_EQ(frequency.value, c.frequency.value);
  }
  tStatus2 failing(-50103);
  // The last case left 2 periods in the attributes, which give 500 at this rate under a good
  // status. The incoming error alone makes the result unset.
  EXPECT_FALSE(start->getDelayFrequency(f64k(1000.0), failing).isSet());
}

}  // namespace
