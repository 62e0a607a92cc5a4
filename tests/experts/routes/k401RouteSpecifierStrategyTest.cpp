/*
 * Checks the strategy that turns a route between two terminals into PFI usage fields of a settings
 * record. Each step of a scenario builds a new strategy, gives it attributes, source, destination
 * and modifiers, and compiles it; the record in the shared manager is all that carries over, so a
 * later step can collide with an earlier one. A refused route must report its error and leave the
 * record as it was. Further tests cover calls the strategy refuses, statuses already in error, and
 * the factory that picks a strategy by the class of its parameter block.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <vector>

#include "experts/routes/routeSpecifierStrategy.h"
#include "nWenda100/description.h"
#include "runtime/core/attributeIDs.h"
#include "simulatedTerminals.h"

namespace {

using namespace nHoldex100;

using nHolvar100::kAttrMasterTimebaseSource;
using nHolvar100::kAttrPauseTriggerSource;
using nHolvar100::kAttrReferenceTriggerSource;
using nHolvar100::kAttrSampleClockOutputTerminals;
using nHolvar100::kAttrSampleClockSource;
using nHolvar100::kAttrSampleClockTimebaseSource;
using nHolvar100::kAttrStartTriggerOutputTerminals;
using nHolvar100::kAttrStartTriggerSource;
using tRecordFields = std::array<std::uint32_t, 9>;

struct tStep {
  std::uint32_t sourceAttribute;
  std::uint32_t destinationAttribute;
  const char16_t* source;
  // An empty list is a case of its own: the loop sets ai/SampleStop first and then passes the
  // empty list, which must not clear it.
  std::vector<const char16_t*> destinations;  // one: setDestination; otherwise setDestinations
  // The value 2 asks for inversion. Start exports and the sample clock record invert 1 for it, but
  // the pause trigger records the opposite: 0 with modifier 2 and 1 with modifier 0.
  std::uint32_t modifiers;
  std::int32_t code;
  std::uint32_t line;
  // State of the whole record after the step, not just its change. Shorter initializers leave the
  // remaining fields 0.
  tRecordFields record;  // pfi0Usage, Input, Output, Invert, field5, pfi1Usage, Input, Output, Invert
  std::vector<std::pair<std::int32_t, std::u16string>> textItems = {};
  // A list and not a map, because one tag can occur twice: a PFI0 conflict reports 264 once for
  // the attribute already using the line and once for the new one.
  std::vector<std::pair<std::int32_t, std::int64_t>> idItems = {};
};

struct tScenario {
  const char* name;
  std::vector<tStep> steps;
};

// The order of the steps matters. PFI0 as start trigger source is accepted and recorded as usage
// 1, so the same line is then refused as reference trigger source with -201281. Likewise
// 20MHzTimebase reaches MasterTimebase, and that reaches ai/SampleClockTimebase, but the direct
// route is refused.
const tScenario kScenarios[] = {
    {"PFI0 start, then reference trigger",
     {{kAttrStartTriggerSource, 0, u"PFI0", {u"ai/StartTrigger"}, 0, 0, 0, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
      {kAttrReferenceTriggerSource,
       0,
       u"PFI0",
       {u"ai/ReferenceTrigger"},
       0,
       -201281,
       271,
       {1, 1, 0, 0, 0, 0, 0, 0, 0},
       {{28, u"/Dev1/PFI0"}},
       {{264, kAttrStartTriggerSource}, {264, kAttrReferenceTriggerSource}}}}},
    {"Software start, High pause",
     {{kAttrStartTriggerSource, 0, u"Software", {u"ai/StartTrigger"}, 0, 0, 0, {}},
      {kAttrPauseTriggerSource, 0, u"High", {u"ai/PauseTrigger"}, 0, 0, 0, {}}}},
    {"PFI1 source, then PFI1 export",
     {{kAttrSampleClockSource, 0, u"PFI1", {u"ai/SampleClock"}, 2, 0, 0, {0, 0, 0, 0, 0, 1, 1, 0, 1}},
      {0,
       kAttrSampleClockOutputTerminals,
       u"ai/SampleClock",
       {u"PFI1"},
       0,
       -89136,
       634,
       {0, 0, 0, 0, 0, 1, 1, 0, 1},
       {{5, u"/Dev1/ai/SampleClock"}, {6, u"/Dev1/PFI1"}}}}},
    {"PFI0 pause inverted", {{kAttrPauseTriggerSource, 0, u"pfi0", {u"ai/PauseTrigger"}, 2, 0, 0, {3, 1, 0, 0}}}},
    {"PFI0 pause plain", {{kAttrPauseTriggerSource, 0, u"PFI0", {u"ai/PauseTrigger"}, 0, 0, 0, {3, 1, 0, 1}}}},
    {"PFI0 start exported, empty export",
     {{0, kAttrStartTriggerOutputTerminals, u"ai/StartTrigger", {u"/Dev1/PFI0"}, 2, 0, 0, {1, 0, 1, 1}},
      {0, kAttrStartTriggerOutputTerminals, u"ai/StartTrigger", {u""}, 0, 0, 0, {1, 0, 1, 1}}}},
    {"internal route, then not",
     {{0, 0, u"ai/SampleEnd", {u"ai/SampleStop"}, 0, 0, 0, {}},
      {0, 0, u"ai/SampleEnd", {u"PFI0"}, 0, -89136, 634, {}, {{5, u"/Dev1/ai/SampleEnd"}, {6, u"/Dev1/PFI0"}}}}},
    {"timebase routes",
     {{kAttrMasterTimebaseSource, 0, u"20MHzTimebase", {u"MasterTimebase"}, 0, 0, 0, {}},
      {kAttrSampleClockTimebaseSource, 0, u"MasterTimebase", {u"ai/SampleClockTimebase"}, 0, 0, 0, {}},
      {kAttrSampleClockTimebaseSource,
       0,
       u"20MHzTimebase",
       {u"ai/SampleClockTimebase"},
       0,
       -89136,
       634,
       {},
       {{5, u"/Dev1/20MHzTimebase"}, {6, u"/Dev1/ai/SampleClockTimebase"}}}}},
    {"another device's terminal",
     {{kAttrStartTriggerSource,
       0,
       u"/Dev2/PFI0",
       {u"ai/StartTrigger"},
       0,
       -89136,
       634,
       {},
       {{5, u"/Dev2/PFI0"}, {6, u"/Dev1/ai/StartTrigger"}}}}},
    {"an unknown device's terminal",
     {{kAttrStartTriggerSource,
       0,
       u"/Dev7/PFI0",
       {u"ai/StartTrigger"},
       0,
       -89136,
       634,
       {},
       {{5, u"/Dev7/PFI0"}, {6, u"/Dev1/ai/StartTrigger"}}}}},
    {"two destinations",
     {{0, 0, u"ai/SampleEnd", {u"ai/SampleStop"}, 0, 0, 0, {}},
      {0, 0, u"ai/SampleEnd", {u"ai/SampleStop", u"PFI0"}, 0, -89136, 108, {}}}},
    {"no destination keeps the last one",
     {{0, 0, u"ai/SampleEnd", {u"ai/SampleStop"}, 0, 0, 0, {}}, {0, 0, u"ai/SampleEnd", {}, 0, 0, 0, {}}}},
};

// Must list the fields in the same order as the record in tStep, since the two arrays are compared
// position by position.
tRecordFields fieldsOf(const nHolvar100::tK401RouteHandlerSettings& r) {
  return {r.pfi0Usage, r.pfi0Input, r.pfi0Output, r.pfi0Invert, r.field5,
          r.pfi1Usage, r.pfi1Input, r.pfi1Output, r.pfi1Invert};
}

// The factory returns a raw pointer that the caller owns; this deletes it through the interface.
struct tDeleteStrategy {
  void operator()(iRouteSpecifierStrategy* s) const noexcept { delete s; }
};
using tStrategyPtr = std::unique_ptr<iRouteSpecifierStrategy, tDeleteStrategy>;

class K401Strategy : public ::testing::Test {
 protected:
  // The block is filled before the factory sees it, and the default device is set last; the short
  // terminal names in the scenarios are reported with that device, as in /Dev1/PFI0. Null is
  // passed on for the caller to check.
  tStrategyPtr make(nWenda100::tStatus2& status) {
    block.routeHandlerSettings = &manager;
    block.terminalUtilities = terminals.utilities.get();
    tStrategyPtr strategy(createRouteSpecifierStrategy(&block, status));
    if (strategy != nullptr) {
      // The parameter block already went in through the factory, so null is enough here.
      strategy->initialize(nullptr, status);
      strategy->setDefaultDevice(terminals.dev1, status);
    }
    return strategy;
  }
  // The strategies work on these members through pointers; each one is a local of the test body
  // and so is gone before the fixture is.
  holvaruTest::tSimulatedTerminals terminals;
  tK401RouteHandlerSettingsManager manager;
  tK401RouteSpecifierStrategyParamBlock block;
};

TEST_F(K401Strategy, RecordsPFIUseAndRefusesWhatTheCarrierCannotRoute) {
  for (const tScenario& scenario : kScenarios) {
    SCOPED_TRACE(scenario.name);
    // Reset once per scenario and not per step, because later steps depend on the lines that
    // earlier ones took.
    manager.getSettings() = nHolvar100::tK401RouteHandlerSettings();
    int index = 0;
    for (const tStep& step : scenario.steps) {
      SCOPED_TRACE(index++);
      // New for each step, since an error left by a refused step would stop the next one from
      // doing anything.
      nWenda100::tStatus2 status;
      tStrategyPtr strategy = make(status);
      ASSERT_NE(strategy, nullptr);
      ASSERT_EQ(nTrell100::cast<tK401RouteSpecifierStrategy>(strategy.get()), strategy.get());
      strategy->attachAttributeToSource(static_cast<std::int32_t>(step.sourceAttribute), status);
      strategy->attachAttributeToDestination(static_cast<std::int32_t>(step.destinationAttribute), status);
      strategy->setSource(tRouteString(step.source), status);
      if (step.destinations.size() == 1) {
        strategy->setDestination(tRouteString(step.destinations[0]), status);
      } else {
        tRouteStringList list;
        for (const char16_t* d : step.destinations) list.push_back(tRouteString(d));
        if (step.destinations.empty()) strategy->setDestination(tRouteString(u"ai/SampleStop"), status);
        strategy->setDestinations(list, status);
      }
      // The empty name is accepted; a non-empty one is refused in the misuse test below.
      strategy->setPassthroughTerminalGroupName("", status);
      strategy->setSignalModifiers(step.modifiers, status);
      strategy->setErrorOnIdenticalTerminals(1, status);
      EXPECT_EQ(strategy->expectsControlOperations(status), 0u);
      strategy->compile(status);
      EXPECT_EQ(status.getCode(), step.code);
      EXPECT_EQ(status.getLine(), step.line);
      // For a refused step the expected record repeats the one before it, which proves that
      // nothing was written half-way.
      EXPECT_EQ(fieldsOf(manager.getSettings()), step.record);
      std::vector<std::pair<std::int32_t, std::u16string>> textItems;
      std::vector<std::pair<std::int32_t, std::int64_t>> idItems;
      if (const auto* description = status.getDescription(); description != nullptr) {
        // Items of other kinds are skipped, so only texts and attribute IDs are compared, in the
        // order reported.
        for (const auto& item : description->getReportItems()) {
          if (item.kind == nWenda100::tReportKind::kWideString) textItems.emplace_back(item.tag, item.strings.at(0));
          if (item.kind == nWenda100::tReportKind::kPropertyID) idItems.emplace_back(item.tag, item.attributeID);
        }
      }
      EXPECT_EQ(textItems, step.textItems);
      EXPECT_EQ(idItems, step.idItems);
    }
  }
}

TEST_F(K401Strategy, MisuseIsRefusedAndErrorsStopEverything) {
  nWenda100::tStatus2 status;
  // Neither made by the factory nor initialized, so it has no block to work with and compile has
  // to refuse.
  tK401RouteSpecifierStrategy bare;
  bare.compile(status);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_EQ(status.getLine(), 175u);

  struct tMisuse {
    std::uint32_t line;
    std::int32_t code;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*call)(iRouteSpecifierStrategy&, nWenda100::tStatus2&);
  } misuses[] = {
      {94, -50256,
       [](iRouteSpecifierStrategy& s, nWenda100::tStatus2& st) { s.setPassthroughTerminalGroupName("g", st); }},
      {201, -50150,
       [](iRouteSpecifierStrategy& s, nWenda100::tStatus2& st) {
         // Even when refused, the call returns a defined value, with all bits set in the first
         // field.
         EXPECT_EQ(s.getCommitControlOperation(st), (nPavo100::tControlOperation{0xFFFFFFFFu, 0}));
       }},
      {209, -50150,
       [](iRouteSpecifierStrategy& s, nWenda100::tStatus2& st) {
         EXPECT_EQ(s.getUncommitControlOperation(st), (nPavo100::tControlOperation{0xFFFFFFFFu, 0}));
       }},
  };
  for (const tMisuse& misuse : misuses) {
    SCOPED_TRACE(misuse.line);
    nWenda100::tStatus2 clean;
    tStrategyPtr strategy = make(clean);
    misuse.call(*strategy, clean);
    EXPECT_EQ(clean.getCode(), misuse.code);
    EXPECT_EQ(clean.getLine(), misuse.line);
  }

  // An error in the status: nothing is stored or written.
  nWenda100::tStatus2 clean;
  tStrategyPtr strategy = make(clean);
  nWenda100::tStatus2 error(-1);
  strategy->attachAttributeToSource(static_cast<std::int32_t>(kAttrStartTriggerSource), clean);
  // Only this call gets the failed status, so the source stays empty while the attribute and the
  // destination are stored.
  strategy->setSource(tRouteString(u"PFI0"), error);
  strategy->setDestination(tRouteString(u"ai/StartTrigger"), clean);
  strategy->compile(clean);
  EXPECT_EQ(clean.getCode(), -89136);  // the empty source has no PFI0 to use
  // The earlier status now holds -89136 and would block the setter, so a new one is needed to
  // complete the route.
  nWenda100::tStatus2 again;
  strategy->setSource(tRouteString(u"PFI0"), again);
  // The route is now complete and would record usage 1 for PFI0; the error status alone keeps the
  // field at 0 and stays unchanged.
  strategy->compile(error);
  EXPECT_EQ(error.getCode(), -1);
  EXPECT_EQ(manager.getSettings().pfi0Usage, 0u);
}

TEST_F(K401Strategy, FactoryChoosesByTheBlocksClass) {
  nWenda100::tStatus2 status;
  tRilxRouteSpecifierStrategyParamBlock rilx;
  // Passed as a general block, so the choice rests on its actual class and not on a separate
  // argument.
  tStrategyPtr routing(createRouteSpecifierStrategy(&rilx, status));
  EXPECT_NE(nTrell100::cast<tRilxRouteSpecifierStrategy>(routing.get()), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(createRouteSpecifierStrategy(nullptr, status), nullptr);
  EXPECT_EQ(status.getCode(), -89000);
  nWenda100::tStatus2 error(-5);
  // An earlier error wins: nothing is created and its code stays, although the block itself is
  // acceptable.
  EXPECT_EQ(createRouteSpecifierStrategy(&rilx, error), nullptr);
  EXPECT_EQ(error.getCode(), -5);

  // The routing-library strategy needs the primitive-settings manager of the task.
  nWenda100::tStatus2 notManager;
  // The block has had no manager put into it, and initialize refuses it with the same code the
  // factory uses for a null block.
  routing->initialize(&rilx, notManager);
  EXPECT_EQ(notManager.getCode(), -89000);
}

}  // namespace
