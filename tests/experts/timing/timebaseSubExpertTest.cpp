/*
 * Runs the master timebase sub-expert on the timebase descriptions of real device entries and
 * checks the rates, divisor and routes it settles on. The usual path is make(), then user values,
 * then compute(), which resolves the source before it computes the divisor. Results are read from
 * the coerced attributes, the status and the shared specifier journal, filtered down to the
 * timebase route. The remaining tests cover refused combinations, release, and the order of the
 * control operations.
 */
#include "experts/timing/timebaseSubExpert.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attributeListHash.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "simulatedTerminals.h"

using nHolvar100::kAttrMasterTimebaseSource;
using nHolvar100::kAttrSampleClockTimebaseSource;
using nHolvar100::kEdgeFalling;

namespace {

using namespace nHoldex100;
using nWenda100::tStatus2;
using tJournal = std::vector<std::string>;

constexpr nArbo200::tAttributeID kIDs[] = {kAttrMasterTimebaseRate,        kAttrMasterTimebaseSource,
                                           kAttrSampleClockTimebaseRate,   kAttrSampleClockTimebaseDivisor,
                                           kAttrSampleClockTimebaseSource, kAttrSampleClockTimebaseEdge};
constexpr std::int32_t kEdgeRising = 10280;
const tRouteString kDestination(u"ai/SampleClockTimebase");

using tListHash = tAttributeListHash<kIDs>;

// Compares names by content. An unknown product records a failure and yields null; ADD_FAILURE is
// used because a fatal assertion cannot return from a function with a result.
const nHolvar100::tTimebaseDescription* timebaseOf(const char* product) {
  for (const auto* device : nHolvar100::kDeviceDescriptions)
    if (std::string(device->productName) == product) return device->timebase;
  ADD_FAILURE() << product;
  return nullptr;
}

// The prefix ("route N:") of the specifier that the timebase route made; the
// numbers run on through the process.
std::string timebaseRoutePrefix() {
  // The search for a space starts at 6, just past "route ", so "route 12: attach..." is cut at
  // index 9 and gives "route 12:". The attach line is written at initialisation, so this must run
  // before the journal is cleared.
  for (const std::string& line : rilo2uControl::specifierJournal())
    if (line.find("attachAttributeToSource(4872)") != std::string::npos) return line.substr(0, line.find(' ', 6));
  ADD_FAILURE() << "no timebase route";
  return {};
}

// The calls of that specifier, without the prefix.
tJournal callsOf(const std::string& prefix) {
  tJournal out;
  // A starts-with test. The colon in the prefix keeps "route 1:" from matching "route 12:". An
  // empty prefix matches no journal line, and the lookup that produced it has already recorded a
  // failure.
  for (const std::string& line : rilo2uControl::specifierJournal())
    if (line.rfind(prefix + ' ', 0) == 0) out.push_back(line.substr(prefix.size() + 1));
  return out;
}

// The expert is initialised by make() and not in SetUp, because the product differs between tests.
// It is declared after the map, facade and block, so it is destroyed before them.
class MasterTimebaseSubExpert : public ::testing::Test {
 protected:
  void SetUp() override { rilo2uControl::resetSpecifiers(); }
  void TearDown() override { rilo2uControl::resetSpecifiers(); }

  // Initialised on a product's timebase, with the defaults the initializers store.
  void make(const char* product) {
    tStatus2 status;
    map.initialize(&facade, hash, status);
    expert.initialize(&facade, terminals.utilities.get(), terminals.dev1, timebaseOf(product), &block, map, status);
    ASSERT_EQ(status.getCode(), 0);
    // These are defaults and not user values, so the expert may replace them: the master rate of
    // 0.0 becomes 24e6 once the onboard timebase is resolved.
    expert.masterRoute()->sourceAttribute().setDefaultValue(tRouteString(u"OnboardClock"), status);
    expert.timebaseRoute()->sourceAttribute().setDefaultValue(tRouteString(u"MasterTimebase"), status);
    expert.timebaseRoute()->edgeAttribute().setDefaultValue(kEdgeRising, status);
    expert.masterRate().setDefaultValue(0.0, status);
    expert.timebaseRate().setDefaultValue(0.0, status);
    expert.divisor().setDefaultValue(1, status);
    ASSERT_EQ(status.getCode(), 0);
    // Taken before the clear, which removes the attach line that identifies the route.
    timebasePrefix = timebaseRoutePrefix();
    rilo2uControl::clearSpecifierJournal();
  }
  tJournal timebaseRouteCalls() const { return callsOf(timebasePrefix); }
  // resolveSource then computeDivisor, as a clock computation runs them.
  tStatus2 compute(std::uint32_t proposed, std::uint32_t external = 0) {
    tStatus2 status;
    expert.resolveSource(status);
    // The last three arguments are flags: an external sample clock, release, and a mode that is
    // refused when it is 1.
    expert.computeDivisor(proposed, kDestination, status, external, 0, 0);
    return status;
  }
  template <class T>
  static void userSet(T& attribute, const typename T::tValue& value) {
    tStatus2 status;
    attribute.setDesiredValue(value, status);
    ASSERT_EQ(status.getCode(), 0);
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  tListHash hash;
  tPlexAttributeMap map;
  tRilxRouteSpecifierStrategyParamBlock block;
  tMasterTimebaseSubExpert expert;
  std::string timebasePrefix;
};

TEST_F(MasterTimebaseSubExpert, UserMasterRateWithinTheToleranceOfTheOnboardTimebase) {
  make("USB-L502");
  tStatus2 status = compute(1);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(expert.masterRate().coerced(), 24e6);

  // Doubles near 24e6 are about 3.7e-9 apart, so this sum really is a different value, some three
  // steps up, and passes only through the tolerance. The 24.1e6 below is off by 1e5 and is
  // refused.
  userSet(expert.masterRate(), 24e6 + 1e-8);
  EXPECT_EQ(compute(1).getCode(), 0);

  userSet(expert.masterRate(), 24.1e6);
  status = compute(1);
  EXPECT_EQ(status.getCode(), kMasterRateMismatch);
  EXPECT_EQ(status.getLine(), 163u);
  EXPECT_STREQ(status.getFile(), "tMasterTimebaseSubExpert");
}

TEST_F(MasterTimebaseSubExpert, AnExternalMasterWithoutUserRateHasNoSourceRate) {
  make("USB-L502");
  userSet(expert.masterRoute()->sourceAttribute(), tRouteString(u"PFI3"));
  tStatus2 status;
  expert.resolveSource(status);
  EXPECT_EQ(status.getCode(), 0);
  f64k rate;
  // The onboard 24e6 must not be reported for a master that comes from PFI3: with no user rate the
  // result stays unset. Once the user gives 10e6, that value is returned although it differs from
  // the onboard rate.
  expert.getSourceRate(rate, status);
  EXPECT_FALSE(rate.isSet());

  userSet(expert.masterRate(), 10e6);
  expert.resolveSource(status);
  expert.getSourceRate(rate, status);
  ASSERT_TRUE(rate.isSet());
  EXPECT_EQ(rate.value, 10e6);
}

TEST_F(MasterTimebaseSubExpert, DivisorOneRoutesTheMasterTimebaseWithTheEdge) {
  make("USB-L502");
  // The falling edge is what turns the modifiers into 2 in the journal below. The rate stays 24e6,
  // as 24e6 / 1.
  userSet(expert.timebaseRoute()->edgeAttribute(), kEdgeFalling);
  EXPECT_EQ(compute(1).getCode(), 0);
  EXPECT_EQ(expert.divisor().coerced(), 1u);
  EXPECT_EQ(expert.timebaseRate().coerced(), 24e6);
  f64k rate;
  tStatus2 status;
  expert.getRate(rate, status);
  ASSERT_TRUE(rate.isSet());
  EXPECT_EQ(rate.value, 24e6);
  EXPECT_EQ(timebaseRouteCalls(), (tJournal{"setSource(MasterTimebase)", "setDestination(ai/SampleClockTimebase)",
                                            "setPassthroughTerminalGroupName()", "setSignalModifiers(2)",
                                            "setErrorOnIdenticalTerminals(1)", "compile()"}));
}

// Refusals of the divisor stage: nothing is routed after any of them.
TEST_F(MasterTimebaseSubExpert, DivisorRefusals) {
  struct tCase {
    const char* product;
    std::uint32_t proposed;
    std::uint32_t userDivisor;  // 0: none
    double userTimebaseRate;    // 0: none
    std::int32_t code;
    std::uint32_t line;
    std::uint32_t divisor;  // after the call
  };
  // A refused divisor is still stored, as the last column shows. It may be the proposed one (4),
  // the user's (5), or one derived from the user's timebase rate: 24e6 / 6e6 = 4. The same input
  // can be refused for different reasons on the two products, so code and line are both compared.
  const tCase cases[] = {
      {"Lumenkit", 4, 0, 0.0, kTimebaseRateMismatch, 336, 4},
      {"Lumenkit", 1, 5, 0.0, kTimebaseDivisorNotAllowed, 408, 5},
      {"USB-L502", 1, 5, 0.0, kTimebaseDivisorNotAllowed, 408, 5},
      {"USB-L502", 1, 0, 6e6, kTimebaseDivisorNotAllowed, 408, 4},
      {"Lumenkit", 1, 0, 6e6, kTimebaseRateMismatch, 336, 4},
      {"Lumenkit", 1, 4, 0.0, kTimebaseDivisorMismatch, 330, 4},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " " + std::to_string(c.proposed) + " " + std::to_string(c.userDivisor) + " " +
                 std::to_string(c.userTimebaseRate));
    rilo2uControl::resetSpecifiers();
    // A new expert and map for each row, because the divisor stored by one refusal would otherwise
    // carry over into the next.
    tMasterTimebaseSubExpert fresh;
    tPlexAttributeMap freshMap;
    tStatus2 status;
    freshMap.initialize(&facade, hash, status);
    fresh.initialize(&facade, terminals.utilities.get(), terminals.dev1, timebaseOf(c.product), &block, freshMap,
                     status);
    // Fewer defaults than make() stores: the master source, master rate and edge are left as
    // constructed.
    fresh.timebaseRoute()->sourceAttribute().setDefaultValue(tRouteString(u"MasterTimebase"), status);
    fresh.divisor().setDefaultValue(1, status);
    fresh.timebaseRate().setDefaultValue(0.0, status);
    // Zero leaves the attribute at its default, so the expert sees no user value at all.
    if (c.userDivisor != 0) userSet(fresh.divisor(), c.userDivisor);
    if (c.userTimebaseRate != 0.0) userSet(fresh.timebaseRate(), c.userTimebaseRate);
    const std::string prefix = timebaseRoutePrefix();
    rilo2uControl::clearSpecifierJournal();
    fresh.resolveSource(status);
    fresh.computeDivisor(c.proposed, kDestination, status, 0, 0, 0);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(status.getLine(), c.line);
    EXPECT_EQ(fresh.divisor().coerced(), c.divisor);
    // Filtering by prefix leaves calls on the master route out of the comparison.
    EXPECT_EQ(callsOf(prefix), tJournal{});
  }
}

TEST_F(MasterTimebaseSubExpert, AnExternalSampleClockRunsFromTheUndividedMaster) {
  make("Lumenkit");
  userSet(expert.timebaseRoute()->sourceAttribute(), tRouteString(u"PFI5"));
  // The proposed 4 would give 24e6 / 4 = 6e6, but with the external flag the rate stays at 24e6.
  // The user's PFI5 is not routed to the timebase either; the master timebase is.
  EXPECT_EQ(compute(4, 1).getCode(), 0);
  EXPECT_EQ(expert.timebaseRate().coerced(), 24e6);
  const tJournal calls = timebaseRouteCalls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls[0], "setSource(MasterTimebase)");
}

TEST_F(MasterTimebaseSubExpert, RefusedModeAndRelease) {
  make("USB-L502");
  tStatus2 status;
  expert.computeDivisor(1, kDestination, status, 0, 0, 1);
  EXPECT_EQ(status.getCode(), nHolvar100::kInvalidArgument);
  EXPECT_EQ(status.getLine(), 227u);
  tStatus2 release;
  // A new status, as the first one holds the refusal. The lone release() in the journal also shows
  // that the refused call did nothing on this route.
  expert.computeDivisor(1, kDestination, release, 0, 1, 0);
  EXPECT_EQ(release.getCode(), 0);
  EXPECT_EQ(timebaseRouteCalls(), (tJournal{"release()"}));
}

TEST_F(MasterTimebaseSubExpert, CommitAndUncommitInReverseOrder) {
  make("USB-L502");
  EXPECT_EQ(compute(1).getCode(), 0);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, uncommit;
  tStatus2 status;
  expert.addCommitControlOperations(commit, status);
  expert.addUncommitControlOperations(uncommit, status);
  ASSERT_EQ(commit.items().size(), 2u);
  ASSERT_EQ(uncommit.items().size(), 2u);
  // The lists mirror each other: what is committed first is uncommitted last. The final check
  // matters because two equal IDs would satisfy the crosswise comparisons in either order.
  EXPECT_EQ(commit.items()[0].runtimePrimitiveID, uncommit.items()[1].runtimePrimitiveID);
  EXPECT_EQ(commit.items()[1].runtimePrimitiveID, uncommit.items()[0].runtimePrimitiveID);
  EXPECT_NE(commit.items()[0].runtimePrimitiveID, commit.items()[1].runtimePrimitiveID);
}

}  // namespace
