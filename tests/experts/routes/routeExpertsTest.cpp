/*
 * Drives the route experts with simulated terminals and a fake task facade, and compares the calls
 * that reach the route specifiers, as text and in order. The specifiers write to one shared
 * journal, so a test clears it just before the step it checks and the fixture resets it around
 * each test. Construction or initialize registers an expert's attributes in a map; a test then
 * sets values, routes or exports, and reads the journal, the coerced attribute values and the
 * status. Later tests cover error codes, failing allocations and the control operations added for
 * commit and uncommit.
 */
#include "experts/routes/routeExperts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attributeListHash.h"
#include "boskuControl/control.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "simulatedTerminals.h"

namespace {

using namespace nHoldex100;

using nHolvar100::kAttrPauseTriggerLevel;
using nHolvar100::kAttrPauseTriggerSource;
using nHolvar100::kAttrSampleClockOutputTerminals;
using nHolvar100::kAttrSampleClockSource;
using nHolvar100::kAttrStartTriggerOutputTerminals;
using nHolvar100::kAttrStartTriggerSource;
using nHolvar100::kEdgeFalling;
using nHolvar100::kLevelLow;
using nHolvar100::kPolarityActiveLow;
using nWenda100::tStatus2;
using tJournal = std::vector<std::string>;

constexpr nArbo200::tAttributeID kEdgeID = 4900;
constexpr nArbo200::tAttributeID kPolarityID = 4600;
// The pause trigger pair is listed although no test passes it: the level expert's constructor
// takes no attribute ID. The edge and polarity IDs are handed to their experts explicitly.
constexpr nArbo200::tAttributeID kIDs[] = {kAttrPauseTriggerSource,
                                           kAttrPauseTriggerLevel,
                                           kAttrStartTriggerSource,
                                           kEdgeID,
                                           kAttrStartTriggerOutputTerminals,
                                           kAttrSampleClockOutputTerminals,
                                           kPolarityID,
                                           kAttrSampleClockSource};

// Indexes the IDs the tests register, in list order.
using tListHash = tAttributeListHash<kIDs>;

// Journal lines without the specifier's number.
tJournal calls() {
  // Turns "route 3: setSource(PFI0)" into "route setSource(PFI0)": the word before the first space
  // is kept and the text resumes two characters after the colon. Only the first ": " counts, so
  // one inside an argument survives. Each line must contain that separator.
  tJournal out;
  for (const std::string& line : rilo2uControl::specifierJournal()) {
    const std::size_t colon = line.find(": ");
    out.push_back(line.substr(0, line.find(' ')) + " " + line.substr(colon + 2));
  }
  return out;
}

// Experts are locals of the test bodies, so they are gone before TearDown resets the specifiers
// and before the map, facade and block they were given are destroyed.
class RouteExperts : public ::testing::Test {
 protected:
  void SetUp() override {
    rilo2uControl::resetSpecifiers();
    tStatus2 status;
    map.initialize(&facade, hash, status);
    // A fatal failure here keeps the test body from running on an uninitialised map.
    ASSERT_EQ(status.getCode(), 0);
  }
  void TearDown() override { rilo2uControl::resetSpecifiers(); }

  template <class T>
  void setDefault(T& attribute, const typename T::tValue& value) {
    // The local status keeps the caller's own status untouched. A failed ASSERT leaves only this
    // helper, so the test is marked failed but runs on.
    tStatus2 status;
    attribute.setDefaultValue(value, status);
    ASSERT_EQ(status.getCode(), 0);
  }
  template <class T>
  void set(T& attribute, const typename T::tValue& value) {
    tStatus2 status;
    attribute.setDesiredValue(value, status);
    ASSERT_EQ(status.getCode(), 0);
  }
  static tRouteStringList list(std::initializer_list<const char16_t*> names) {
    tRouteStringList out;
    for (const char16_t* n : names) out.push_back(tRouteString(n));
    return out;
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  tListHash hash;
  tPlexAttributeMap map;
  tRilxRouteSpecifierStrategyParamBlock block;
};

TEST_F(RouteExperts, RouteHandsSourceDestinationsAndModifiersToTheStrategyInOrder) {
  tStatus2 status;
  tInputRouteExpert expert(&facade, terminals.utilities.get(), terminals.dev1, kAttrStartTriggerSource, &block, map,
                           status, 0);
  ASSERT_EQ(status.getCode(), 0);
  // Construction alone already makes three calls: the device must be known to the strategy and the
  // attribute attached before anything is routed.
  EXPECT_EQ(calls(),
            (tJournal{"route initialize()", "route setDefaultDevice(4097)", "route attachAttributeToSource(5127)"}));
  // The map hands out the expert's own attribute object, not a copy, so a value set through either
  // is seen by both.
  EXPECT_EQ(map.getAttributePtr(kAttrStartTriggerSource, status), &expert.sourceAttribute());

  // The list flag picks the overload. One name ends in setDestination, a list in setDestinations
  // with the names joined by commas; the other calls and their order are the same, and an empty
  // group name is still passed on.
  struct tCase {
    bool list;
    std::uint32_t modifiers;
    const char* group;
    tJournal expected;
  } cases[] = {
      {false,
       2,
       "grp",
       {"route setSource(PFI0)", "route setDestination(ai/StartTrigger)", "route setPassthroughTerminalGroupName(grp)",
        "route setSignalModifiers(2)", "route setErrorOnIdenticalTerminals(1)", "route compile()"}},
      {true,
       0,
       "",
       {"route setSource(PFI0)", "route setDestinations(ai/StartTrigger,PFI1)",
        "route setPassthroughTerminalGroupName()", "route setSignalModifiers(0)",
        "route setErrorOnIdenticalTerminals(1)", "route compile()"}},
  };
  for (const tCase& c : cases) {
    rilo2uControl::clearSpecifierJournal();
    if (c.list) {
      expert.route(tRouteString(u"PFI0"), list({u"ai/StartTrigger", u"PFI1"}), c.modifiers, c.group, status);
    } else {
      expert.route(tRouteString(u"PFI0"), tRouteString(u"ai/StartTrigger"), c.modifiers, c.group, status);
    }
    EXPECT_EQ(calls(), c.expected);
  }
  EXPECT_EQ(status.getCode(), 0);

  // A flagged argument routes nothing.
  rilo2uControl::clearSpecifierJournal();
  // Makes the very next allocation fail, so the string is built without its text and carries a
  // flag instead. The failure is switched off at once, so the -50352 below can come only from the
  // flag and not from a second failing allocation inside route.
  boskuControl::failAllocationAt(1);
  tRouteString flagged(u"PFI0");
  boskuControl::failAllocationAt(0);
  ASSERT_TRUE(flagged.allocationFailed());
  expert.route(flagged, tRouteString(u"ai/StartTrigger"), 0, status);
  EXPECT_EQ(status.getCode(), -50352);
  EXPECT_TRUE(calls().empty());
}

TEST_F(RouteExperts, RouteSourceToAppliesTheSourceOnceAndKeepsItsFullName) {
  // With noRouteNames set to 1, an empty value or "onboardclock" in any case stands for the
  // default, so "MasterTimebase" is routed. With 0, "OnboardClock" goes through as an ordinary
  // name. Other names are routed as the user spelled them, while the held value gains the device:
  // "pfi0" is routed and "/Dev1/pfi0" is kept.
  struct tCase {
    std::uint32_t noRouteNames;
    const char16_t* value;
    const char* routedSource;
    const char16_t* held;
  } cases[] = {
      {1, u"onboardclock", "MasterTimebase", u"/Dev1/MasterTimebase"},
      {1, u"", "MasterTimebase", u"/Dev1/MasterTimebase"},
      {0, u"OnboardClock", "OnboardClock", u"/Dev1/OnboardClock"},
      {1, u"pfi0", "pfi0", u"/Dev1/pfi0"},
      {0, u"/Dev1/PFI0", "/Dev1/PFI0", u"/Dev1/PFI0"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.routedSource);
    // A map for each case, since each case builds another expert for the same attribute ID.
    tPlexAttributeMap ownMap;
    tStatus2 status;
    ownMap.initialize(&facade, hash, status);
    tInputRouteExpert expert(&facade, terminals.utilities.get(), terminals.dev1, kAttrSampleClockSource, &block, ownMap,
                             status, c.noRouteNames);
    setDefault(expert.sourceAttribute(), tRouteString(u"MasterTimebase"));
    set(expert.sourceAttribute(), tRouteString(c.value));
    rilo2uControl::clearSpecifierJournal();
    // The group name comes before the destination here, whereas route() with an explicit source
    // sets it after the destination. The expected journals fix both orders.
    expert.routeSourceTo(tRouteString(u"ai/SampleClockTimebase"), 0, "g", status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(calls(),
              (tJournal{"route setSource(" + std::string(c.routedSource) + ")",
                        "route setPassthroughTerminalGroupName(g)", "route setDestination(ai/SampleClockTimebase)",
                        "route setSignalModifiers(0)", "route setErrorOnIdenticalTerminals(1)", "route compile()"}));
    EXPECT_EQ(expert.sourceAttribute().coerced().toU16String(), c.held);
    EXPECT_TRUE(expert.sourceAttribute().isVerified());

    // Verified and unchanged: no second setSource.
    rilo2uControl::clearSpecifierJournal();
    // The remaining calls are made again even so, which lets the modifiers change from 0 to 2
    // without touching the source. The overload without a group resets the earlier "g" to an empty
    // name.
    expert.routeSourceTo(tRouteString(u"ai/SampleClockTimebase"), 2, status);
    EXPECT_EQ(calls(),
              (tJournal{"route setPassthroughTerminalGroupName()", "route setDestination(ai/SampleClockTimebase)",
                        "route setSignalModifiers(2)", "route setErrorOnIdenticalTerminals(1)", "route compile()"}));
  }
}

TEST_F(RouteExperts, DefaultSourceByNameNoRouteRuleAndVerifiedFullName) {
  tStatus2 status;
  tInputRouteExpert expert(&facade, terminals.utilities.get(), terminals.dev1, kAttrSampleClockSource, &block, map,
                           status, 1);
  setDefault(expert.sourceAttribute(), tRouteString(u"MasterTimebase"));
  // The default is "MasterTimebase" on Dev1. Case is ignored and the full name matches, but the
  // same terminal on Dev2 does not. The empty name and "OnboardClock" count as default because the
  // expert was built with the flag 1.
  struct tCase {
    const char16_t* terminal;
    bool answer;
  } cases[] = {{u"masterTimebase", true}, {u"/Dev1/MasterTimebase", true}, {u"", true}, {u"OnboardClock", true},
               {u"PFI0", false},          {u"/Dev2/MasterTimebase", false}};
  // The first pass compares against the bare default. Routing then replaces the coerced value with
  // "/Dev1/MasterTimebase", and the second pass demands the same answers from that full name.
  for (bool verified : {false, true}) {
    if (verified) expert.routeSourceTo(tRouteString(u"ai/SampleClockTimebase"), 0, status);
    for (const tCase& c : cases) {
      SCOPED_TRACE(std::string(c.terminal, c.terminal + std::char_traits<char16_t>::length(c.terminal)));
      EXPECT_EQ(expert.isDefaultSource(tRouteString(c.terminal), status), c.answer);
    }
    EXPECT_TRUE(expert.isSourceDefault(status));
  }
  EXPECT_EQ(status.getCode(), 0);
  // Both questions would be answered with true under a good status, as the loop has just shown, so
  // false here comes from the incoming error alone.
  tStatus2 error(-1);
  EXPECT_FALSE(expert.isDefaultSource(tRouteString(u""), error));
  EXPECT_FALSE(expert.isSourceDefault(error));
}

TEST_F(RouteExperts, EdgeLevelAndPolarityChooseTheModifiers) {
  tStatus2 status;
  tEdgeInvertibleInputRouteExpert edge(&facade, terminals.utilities.get(), terminals.dev1, kAttrStartTriggerSource,
                                       kEdgeID, &block, map, status, 0);
  tLevelInvertibleInputRouteExpert level(&facade, terminals.utilities.get(), terminals.dev1, &block, map, status);
  tInvertibleOutputRouteExpert plain(&facade, terminals.utilities.get(), terminals.dev1,
                                     kAttrStartTriggerOutputTerminals, kPolarityID, &block, map, status, 0);
  ASSERT_EQ(status.getCode(), 0);
  // Building the expert gives the edge no default; its value exists only once a case sets it.
  EXPECT_EQ(edge.edgeAttribute().valueState(), nArbo200::kValueStateConstructed);
  setDefault(edge.sourceAttribute(), tRouteString(u"PFI0"));
  setDefault(level.sourceAttribute(), tRouteString(u"PFI0"));
  // Returns the first modifiers line in the journal, despite the name. Clear the journal before
  // each route, or an earlier route's line is returned. With no such line the result is empty,
  // which matches no expectation.
  auto lastModifiers = [] {
    for (const std::string& line : calls())
      if (line.starts_with("route setSignalModifiers(")) return line;
    return std::string();
  };
  // Falling edge and active-low polarity both give 2, but the level rule runs the other way: low
  // gives 0 and 10192 gives 2. All three experts write to the same journal.
  struct tCase {
    const char* what;
    std::int32_t value;
    const char* modifiers;
  } cases[] = {
      {"edge", kEdgeFalling, "route setSignalModifiers(2)"},
      {"edge", 10280, "route setSignalModifiers(0)"},
      {"level", kLevelLow, "route setSignalModifiers(0)"},
      {"level", 10192, "route setSignalModifiers(2)"},
      {"polarity", kPolarityActiveLow, "route setSignalModifiers(2)"},
      {"polarity", 10095, "route setSignalModifiers(0)"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.value));
    rilo2uControl::clearSpecifierJournal();
    if (std::string(c.what) == "edge") {
      set(edge.edgeAttribute(), c.value);
      // The edge is checked on two paths: first with the attribute as source, then with an
      // explicit source, whose result falls through to the shared check after the branches.
      edge.routeSourceWithEdgeTo(tRouteString(u"ai/StartTrigger"), status);
      EXPECT_EQ(lastModifiers(), c.modifiers);
      rilo2uControl::clearSpecifierJournal();
      edge.routeWithEdge(tRouteString(u"PFI1"), tRouteString(u"ai/StartTrigger"), status);
    } else if (std::string(c.what) == "level") {
      set(level.levelAttribute(), c.value);
      level.routeSourceWithLevelTo(tRouteString(u"ai/PauseTrigger"), status);
    } else {
      set(plain.polarityAttribute(), c.value);
      set(plain.outputAttribute(), list({u"PFI0"}));
      plain.exportToTerminalsWithPolarity(tRouteString(u"ai/StartTrigger"), status);
    }
    EXPECT_EQ(lastModifiers(), c.modifiers);
  }
  // The explicit routes from PFI1 did not disturb the source attribute; it still holds the default
  // that was routed from it.
  EXPECT_EQ(edge.sourceAttribute().coerced().toU16String(), u"/Dev1/PFI0");

  // The level route's own slots swap the caller's modifiers; its list form does not.
  for (auto [given, routed] : {std::pair{2u, "route setSignalModifiers(0)"}, {0u, "route setSignalModifiers(2)"}}) {
    rilo2uControl::clearSpecifierJournal();
    level.route(tRouteString(u"PFI0"), tRouteString(u"ai/PauseTrigger"), given, status);
    EXPECT_EQ(lastModifiers(), routed);
    rilo2uControl::clearSpecifierJournal();
    level.routeSourceTo(tRouteString(u"ai/PauseTrigger"), given, status);
    EXPECT_EQ(lastModifiers(), routed);
    rilo2uControl::clearSpecifierJournal();
    // The type of the second argument picks the overload, so a list of one name is still the list
    // form: a given 2 stays 2 here, where the two calls above turned it into 0.
    level.route(tRouteString(u"PFI0"), list({u"ai/PauseTrigger"}), given, status);
    EXPECT_EQ(lastModifiers(), "route setSignalModifiers(" + std::to_string(given) + ")");
  }

  // A positive inverted flag turns the polarity rule round.
  tPlexAttributeMap ownMap;
  // The fixture's map already holds these two IDs for the plain expert, so the inverted one
  // registers in a map of its own.
  ownMap.initialize(&facade, hash, status);
  tInvertibleOutputRouteExpert inverted(&facade, terminals.utilities.get(), terminals.dev1,
                                        kAttrStartTriggerOutputTerminals, kPolarityID, &block, ownMap, status, 1);
  for (auto [polarity, routed] :
       {std::pair{kPolarityActiveLow, "route setSignalModifiers(0)"}, {10095, "route setSignalModifiers(2)"}}) {
    set(inverted.polarityAttribute(), polarity);
    rilo2uControl::clearSpecifierJournal();
    inverted.exportToTerminalsWithPolarity(tRouteString(u"ai/StartTrigger"), status);
    EXPECT_EQ(lastModifiers(), routed);
  }
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(RouteExperts, ExportResolvesTheListAndKeepsTheTerminalOperationOutOfTheRoute) {
  tStatus2 status;
  tOutputRouteExpert expert;
  expert.initialize(&facade, terminals.utilities.get(), terminals.dev1, kAttrSampleClockOutputTerminals, &block, map,
                    status);
  ASSERT_EQ(status.getCode(), 0);
  // Two specifiers are prepared, one for the route and one for the terminal operation. Only the
  // route's is attached to the attribute, and as a destination.
  EXPECT_EQ(calls(),
            (tJournal{"route initialize()", "route setDefaultDevice(4097)", "route attachAttributeToDestination(5731)",
                      "terminal initialize()", "terminal setDefaultDevice(4097)", "terminal setWhatToDo(0)"}));

  // Empty entries are dropped from both the route and the held value. In the second case the
  // operation terminal PFI1 matches "pfi1" despite its case, so that entry goes to the terminal
  // specifier and only /Dev1/PFI0 is routed, while both names stay held. In the third, /Dev2/PFI1
  // is on another device and does not match: the terminal specifier is released and both names are
  // routed. A null pointer also means release.
  struct tCase {
    std::vector<const char16_t*> outputs;
    const char16_t* operationTerminal;
    tJournal expected;
    std::vector<std::u16string> held;
  } cases[] = {
      {{u"", u""},
       nullptr,
       {"terminal release()", "route setSource(ai/SampleClock)", "route setDestinations()",
        "route setPassthroughTerminalGroupName()", "route setSignalModifiers(0)",
        "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       {}},
      {{u"PFI0", u"", u"pfi1"},
       u"PFI1",
       {"terminal setTerminal(PFI1)", "terminal compile()", "route setSource(ai/SampleClock)",
        "route setDestinations(/Dev1/PFI0)", "route setPassthroughTerminalGroupName()", "route setSignalModifiers(0)",
        "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       {u"/Dev1/PFI0", u"/Dev1/pfi1"}},
      {{u"/Dev1/PFI0", u"/Dev2/PFI1"},
       u"PFI1",
       {"terminal release()", "route setSource(ai/SampleClock)", "route setDestinations(/Dev1/PFI0,/Dev2/PFI1)",
        "route setPassthroughTerminalGroupName()", "route setSignalModifiers(0)",
        "route setErrorOnIdenticalTerminals(1)", "route compile()"},
       {u"/Dev1/PFI0", u"/Dev2/PFI1"}},
  };
  for (const tCase& c : cases) {
    tRouteStringList outputs;
    for (const char16_t* o : c.outputs) outputs.push_back(tRouteString(o));
    set(expert.outputAttribute(), outputs);
    rilo2uControl::clearSpecifierJournal();
    // Named so that it outlives the call that takes its address; in the null case it is built but
    // not passed.
    const tRouteString operation(c.operationTerminal != nullptr ? c.operationTerminal : u"");
    expert.exportToTerminals(tRouteString(u"ai/SampleClock"), 0, status,
                             c.operationTerminal != nullptr ? &operation : nullptr);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(calls(), c.expected);
    std::vector<std::u16string> held;
    for (const tRouteString& entry : expert.outputAttribute().coerced()) held.push_back(entry.toU16String());
    EXPECT_EQ(held, c.held);
  }

  // The terminal operation's controls come before the strategy's.
  set(expert.outputAttribute(), list({u"PFI1", u"PFI0"}));
  const tRouteString operation(u"PFI1");
  expert.exportToTerminals(tRouteString(u"ai/SampleClock"), 0, status, &operation);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, uncommit;
  expert.addCommitControlOperation(commit, status);
  expert.addUncommitControlOperation(uncommit, status);
  ASSERT_EQ(commit.items().size(), 2u);
  ASSERT_EQ(uncommit.items().size(), 2u);
  // Item 0 of both lists names the same primitive, so uncommit keeps the commit order here rather
  // than reversing it. Commit carries code 1 and uncommit code 4.
  EXPECT_EQ(commit.items()[0].operationCode, 1u);
  EXPECT_EQ(uncommit.items()[0].operationCode, 4u);
  EXPECT_EQ(commit.items()[0].runtimePrimitiveID, uncommit.items()[0].runtimePrimitiveID);
  EXPECT_NE(commit.items()[0].runtimePrimitiveID, commit.items()[1].runtimePrimitiveID);
  EXPECT_EQ(commit.items()[1].operationCode, 1u);
  EXPECT_EQ(uncommit.items()[1].operationCode, 4u);

  // Scripted answers: nothing expected, nothing added.
  rilo2uControl::scriptExpects(0);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> none;
  expert.addCommitControlOperation(none, status);
  EXPECT_TRUE(none.items().empty());
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(RouteExperts, CompileFailuresAndMisuseAreReported) {
  tStatus2 status;
  tInputRouteExpert expert(&facade, terminals.utilities.get(), terminals.dev1, kAttrStartTriggerSource, &block, map,
                           status, 0);
  // The first compile from now on fails, and its code must reach the caller unchanged.
  rilo2uControl::failCompileAt(1, -89131);
  expert.route(tRouteString(u"PFI0"), tRouteString(u"ai/StartTrigger"), 0, status);
  EXPECT_EQ(status.getCode(), -89131);
  rilo2uControl::clearSpecifierJournal();
  // The status still holds the compile error on purpose: a call that starts with a failed status
  // must not reach the strategy.
  expert.routeSourceTo(tRouteString(u"ai/StartTrigger"), 0, status);
  EXPECT_TRUE(calls().empty());

  tPlexAttributeMap ownMap;
  tStatus2 noBlock;
  ownMap.initialize(&facade, hash, noBlock);
  tInputRouteExpert orphan(&facade, terminals.utilities.get(), terminals.dev1, kAttrStartTriggerSource, nullptr, ownMap,
                           noBlock, 0);
  EXPECT_EQ(noBlock.getCode(), -50150);
  // The reported line is compared as well as the code, so a change that alters either one in the
  // expert has to be matched here. No strategy is left behind after the refusal.
  EXPECT_EQ(noBlock.getLine(), 69u);
  EXPECT_EQ(orphan.strategy(), nullptr);

  tStatus2 noFacade;
  tOutputRouteExpert output;
  // A separate status is needed, since noBlock already carries an error that would hide this one.
  output.initialize(nullptr, terminals.utilities.get(), terminals.dev1, kAttrSampleClockOutputTerminals, &block, ownMap,
                    noFacade);
  EXPECT_EQ(noFacade.getCode(), -89000);
}

TEST_F(RouteExperts, AllocationFailuresDuringAnExportAreOutOfMemoryAndLeakNothing) {
  std::uint32_t failures = 0;
  for (std::uint64_t n = 1; n <= 40; ++n) {
    SCOPED_TRACE(n);
    // Read before the inner block and compared after it, when the map, status and expert are
    // destroyed, so anything the failed export still holds shows up as a difference.
    const std::int64_t live = boskuControl::liveAllocations();
    {
      tPlexAttributeMap ownMap;
      tStatus2 status;
      ownMap.initialize(&facade, hash, status);
      tOutputRouteExpert expert;
      expert.initialize(&facade, terminals.utilities.get(), terminals.dev1, kAttrSampleClockOutputTerminals, &block,
                        ownMap, status);
      set(expert.outputAttribute(), list({u"PFI0", u"pfi1", u"/Dev2/PFI2"}));
      // Armed only after the setup, so n counts from the export on. The source name is built while
      // armed, so the first failure already hits the argument.
      boskuControl::failAllocationAt(n);
      expert.exportToTerminals(tRouteString(u"ai/SampleClock"), 0, status, nullptr);
      // Switched off before the checks: an export that needs fewer than n allocations would
      // otherwise leave the failure waiting for later code.
      boskuControl::failAllocationAt(0);
      // Once n exceeds the number of allocations in the export, the round succeeds with code 0,
      // which is allowed.
      if (status.getCode() != 0) {
        EXPECT_EQ(status.getCode(), -50352);
        ++failures;
      }
    }
    EXPECT_EQ(boskuControl::liveAllocations(), live);
  }
  // Without this the loop could pass with no allocation ever having failed.
  EXPECT_GT(failures, 0u);
}

TEST_F(RouteExperts, EmbeddedSampleExportRoutesNothing) {
  tStatus2 status;
  // The class is found by its registered name and used only through the base type, so the test
  // shows that the overrides are reached from a tOutputRouteExpert pointer.
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tEmbeddedSampleOutputRouteExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t word = 0;
  nTrell100::tObject* object = cls->newInstance(word);
  auto* expert = nTrell100::cast<tOutputRouteExpert>(object);
  ASSERT_NE(expert, nullptr);
  expert->initialize(&facade, terminals.utilities.get(), terminals.dev1, kAttrSampleClockOutputTerminals, &block, map,
                     status);
  set(expert->outputAttribute(), list({u"PFI0"}));
  // Cleared after initialize, so the empty journal speaks for the export and the two control
  // calls. Not even the terminal release of an ordinary export may appear.
  rilo2uControl::clearSpecifierJournal();
  expert->exportToTerminals(tRouteString(u"ai/SampleClock"), 0, status, nullptr);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit;
  expert->addCommitControlOperation(commit, status);
  expert->addUncommitControlOperation(commit, status);
  EXPECT_TRUE(calls().empty());
  EXPECT_TRUE(commit.items().empty());
  EXPECT_EQ(status.getCode(), 0);
  // The word filled in by newInstance goes back with the object. Deleting it must also free the
  // specifiers it owned, hence the count of zero.
  cls->deleteInstance(object, word);
  EXPECT_EQ(rilo2uControl::liveSpecifiers(), 0);
}

}  // namespace
