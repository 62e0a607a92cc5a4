// The application experts' base: the counter record under the device record's supervisor, its add, update
// and removal, the phases' controls, and the output-terminal and pause-trigger checks; the generation base's
// timebase checks and resolver record.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "experts/counter/c8051BaseApplicationExpert.h"
#include "experts/counter/c8051BaseGenerationExpert.h"
#include "experts/counter/c8051CounterTimingExpert.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

// The base with its abstract levels answering nothing.
class tPlainApplication final : public tC8051BaseApplicationExpert {
 public:
  using tC8051BaseApplicationExpert::tC8051BaseApplicationExpert;
  void bind(tStatus2& status) override { bound = status.isNotFatal(); }
  void verify(tStatus2& status) override { verified += status.isNotFatal() ? 1 : 0; }
  nArbo200::iAttribute* findAttribute(nArbo200::tAttributeID, tStatus2&) override { return nullptr; }
  void forEachAttribute(nTrell100::iObjectWriter&, tStatus2&) override {}
  // bound tells that bind ran on a good status; verified counts the verify runs on one, so two
  // compiles give 2.
  bool bound = false;
  int verified = 0;
};

struct tAdder : nArbo200::iItemAdder<nPavo100::tControlOperation> {
  void addItem(const nPavo100::tControlOperation& op, tStatus2&) override { items.push_back(op); }
  std::vector<nPavo100::tControlOperation> items;
};

// Builds what a construction block points to, with counter 1 of a two-counter manager prepared.
// The block holds raw pointers into the fixture, so the fixture must outlive the application and
// stay where it is; the tests declare it first, which destroys it last.
struct tApplicationFixture {
  explicit tApplicationFixture(std::uint32_t product = 0x72CC) {
    tStatus2 lookup;
    record = nHolvar100::findDeviceDescription(product, lookup);
    // The initializers are those of 0x72CC whatever product is passed, so the setup still works
    // for a product chosen for its record alone.
    initializers = findC8051CounterInitializers(*nHolvar100::findDeviceDescription(0x72CC, lookup));
    manager.reset(new (std::nothrow) tC8051CounterAttributeManager(2, &facade, status));
    // Registration fills the groups' maps before the initializers below reach the attributes by
    // way of the provider. The timing expert is a local, needed just for that provider; the
    // defaults stay in the manager's groups after it is gone.
    manager->timing().registerAttributes(&facade, status);
    manager->channel(1)->registerAttributes(&facade, status);
    tC8051CounterTimingExpert timing(&facade, nullptr, nullptr, terminals.dev1, manager.get(), initializers,
                                     terminals.utilities.get(), record, status);
    initializers->device[1](timing.attributeProvider(), status);
    initializers->device[3](timing.attributeProvider(), status);
    physical.setComponentGUID(terminals.dev1);
    block.channelName = &name;
    block.counter = 1;
    block.physical = &physical;
    block.record = record;
    block.utilities = terminals.utilities.get();
    block.facade = &facade;
    block.manager = manager.get();
    block.initializers = initializers;
  }
  // Construction takes two steps, the constructor and then initializeApplication, which leads to
  // bind. Errors of both land in the fixture's status.
  std::unique_ptr<tPlainApplication> make() {
    std::unique_ptr<tPlainApplication> application(new (std::nothrow) tPlainApplication(block, status));
    application->initializeApplication(status);
    return application;
  }

  tStatus2 status;
  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  const nHolvar100::tDeviceDescription* record = nullptr;
  const tC8051CounterInitializerEntry* initializers = nullptr;
  std::unique_ptr<tC8051CounterAttributeManager> manager;
  nArbo200::tPhysicalChannelConfiguration physical{nArbo200::tString(u"_ctr1")};
  tCaseInsensitiveBasicString name{u"_ctr1"};
  tC8051ApplicationConstruction block;
};

TEST(C8051BaseApplicationExpert, TheCounterRecordIsAddedUpdatedAndRemoved) {
  tApplicationFixture f;
  auto application = f.make();
  ASSERT_EQ(f.status.getCode(), 0);
  EXPECT_TRUE(application->bound);
  const std::uint32_t id = application->runtimePrimitiveID();
  EXPECT_EQ(f.facade.outstandingIDs(), std::vector<std::uint32_t>{id});

  application->compile(f.status);
  ASSERT_EQ(f.status.getCode(), 0);
  const nPavo100::tEnvironmentID environment(2, 0);
  const halmuControl::tStoredRecord* stored = f.facade.findRecord(id, environment);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->className, "nHolvar100::tC8051CounterSupervisor");
  const auto& settings = application->counterSettings();
  EXPECT_EQ(settings.counterIndex, 1u);
  EXPECT_EQ(settings.deviceGUID, f.terminals.dev1);
  EXPECT_EQ(
      (std::vector<std::uint32_t>{settings.field3, settings.field4, settings.field5, settings.field6, settings.field7}),
      (std::vector<std::uint32_t>{0, 0, 1, 1, 0}));
  std::vector<std::pair<int, int>> pairs;
  for (const auto& t : settings.terminals) pairs.emplace_back(t.line, t.flag);
  // Under the defaults the fifth terminal's flag alone is 1; with output polarity 10095 it turns
  // 0, as the table of cases further down checks.
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{255, 0}, {255, 0}, {255, 0}, {255, 0}, {255, 1}}));

  application->compile(f.status);
  ASSERT_EQ(f.status.getCode(), 0);
  // The second compile updates the stored record in place: stored, found before it, gains one
  // reconfigure entry with the value 1, and verify has run again.
  EXPECT_EQ(stored->reconfigures, std::vector<std::uint32_t>{1});
  EXPECT_EQ(application->verified, 2);

  tAdder adder;
  application->addCommitOperation(adder, f.status);
  application->addArmOperation(adder, f.status);
  application->addDisarmOperation(adder, f.status);
  application->addUncommitOperation(adder, f.status);
  // The four phase calls yield two operations between them, codes 1 and 4, both on the counter's
  // own primitive.
  EXPECT_EQ(adder.items, (std::vector<nPavo100::tControlOperation>{{id, 1}, {id, 4}}));

  // Destroying the application removes its record and returns its ID. stored pointed at that
  // record and mustn't be read from here on.
  application.reset();
  EXPECT_EQ(f.facade.findRecord(id, environment), nullptr);
  EXPECT_TRUE(f.facade.outstandingIDs().empty());
  EXPECT_TRUE(f.facade.audit().empty());
}

TEST(C8051BaseApplicationExpert, ARecordWithoutCounterSupervisorsIsRefused) {
  tApplicationFixture f(29149);
  ASSERT_NE(f.record, nullptr);
  auto application = f.make();
  application->compile(f.status);
  EXPECT_EQ(f.status.getCode(), -50150);
  EXPECT_FALSE(application->counterRecordAdded());
}

TEST(C8051BaseApplicationExpert, OutputTerminalAndPauseTriggerChecks) {
  // One setting made before compile, and what compile should then give. An empty tags list means
  // that the tags aren't compared, not that none are expected. fifthFlag is checked for the
  // refused cases too.
  struct tCase {
    const char* name;
    void (*set)(tC8051CounterAttributeManager&, tStatus2&);
    std::int32_t code;
    std::vector<std::int32_t> tags;
    int fifthFlag;
  };
  using halmuControl::tAttributeAccess;
  const tCase cases[] = {
      {"defaults", [](tC8051CounterAttributeManager&, tStatus2&) {}, 0, {}, 1},
      // The range has only 10096; the record takes either.
      {"polarity low",
       [](tC8051CounterAttributeManager& m, tStatus2&) {
         // forceDesired plants the value with the user-set state, so the case gets past the range;
         // the fifth flag goes from 1 to 0 for it.
         tAttributeAccess::forceDesired(m.timing().outputPolarity, 10095, nArbo200::kValueStateUserSet);
       },
       0,
       {},
       0},
      {"pause type 10152",
       [](tC8051CounterAttributeManager& m, tStatus2& s) {
         // hostSet accepts 10152, as the ASSERT on f.status in the loop requires; the refusal
         // comes from compile.
         tAttributeAccess::hostSet(m.timing().pauseTriggerType, 10152, s);
       },
       -200077,
       {},
       1},
      {"output terminals set",
       [](tC8051CounterAttributeManager& m, tStatus2& s) {
         nArbo200::tVector<nArbo200::tString> terminals;
         terminals.push_back(nArbo200::tString(u"PFI3"));
         tAttributeAccess::hostSet(m.timing().outputTerminals, terminals, s);
       },
       -200375,
       {43},
       1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tApplicationFixture f;
    auto application = f.make();
    c.set(*f.manager, f.status);
    ASSERT_EQ(f.status.getCode(), 0);
    tStatus2 s;
    application->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    EXPECT_EQ(application->counterRecordAdded(), c.code == 0);
    if (c.code == -200077) {
      bool listed = false;
      // The item with tag 19 must hold exactly one value, 10230; a longer list doesn't count.
      for (const auto& item : s.getDescription()->getReportItems())
        listed = listed || (item.tag == 19 && item.integers == std::vector<std::int64_t>{10230});
      EXPECT_TRUE(listed) << s.getDescription()->toString();
    }
    if (!c.tags.empty()) {
      std::vector<std::int32_t> tags;
      for (const auto& item : s.getDescription()->getReportItems()) tags.push_back(item.tag);
      EXPECT_EQ(tags, c.tags);
    }
    EXPECT_EQ(application->counterSettings().terminals[4].flag, c.fifthFlag);
  }
}

// The generation base with its levels recording the order of its steps.
class tPlainGeneration final : public tC8051BaseGenerationExpert {
 public:
  using tC8051BaseGenerationExpert::tC8051BaseGenerationExpert;
  // The numbers are labels pushed by the overrides below. They don't follow the running order:
  // compile runs 14, 19, 15 after the 13 from binding.
  std::vector<int> steps;

 protected:
  void bindLevel(tStatus2&) override { steps.push_back(13); }
  void firstVerifyStep(tStatus2&) override { steps.push_back(14); }
  void thirdVerifyStep(tStatus2&) override { steps.push_back(15); }
  nArbo200::iAttribute* findInNextLevel(nArbo200::tAttributeID, tStatus2&) override { return nullptr; }
  void exportNextLevel(nTrell100::iObjectWriter&, tStatus2&) override {}
  const nCaddo200::iOutputExpression* getOutputExpression(std::uint32_t& live) override {
    live = 0;
    return nullptr;
  }
  void secondVerifyStep(tStatus2&) override { steps.push_back(19); }
};

TEST(C8051BaseGenerationExpert, TimebaseChecksAndTheResolverRecord) {
  struct tCase {
    const char* name;
    std::uint32_t mode;
    double rate;  // 0: not set
    std::uint32_t divisor, prescaler;
    std::int32_t code;
  };
  // The timebase expert below is given 24e6. Divisor 4 and prescaler 6 make 24e6 / 24 = 1e6, which
  // agrees with the rate that is set; 4 and 5 make 24e6 / 20 = 1.2e6, which doesn't, hence
  // -200133. Mode 1 with nothing set is refused, while 4 and 6 without a rate are enough for it;
  // mode 2 passes with nothing set.
  const tCase cases[] = {
      {"time", 2, 0, 0, 0, 0},
      {"ticks without a timebase", 1, 0, 0, 0, -200133},
      {"ticks with divisor and prescaler", 1, 0, 4, 6, 0},
      {"inconsistent", 3, 1e6, 4, 5, -200133},
      {"consistent", 3, 1e6, 4, 6, 0},
      {"no mode", 0, 0, 0, 0, -50150},
  };
  using halmuControl::tAttributeAccess;
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tApplicationFixture f;
    tC8051TimebaseSubExpert timebase(f.terminals.dev1, f.terminals.utilities.get(), nullptr, nullptr, f.manager.get(),
                                     24e6, 65535);
    // The block must be complete before the constructor takes it. timebase is declared before
    // generation, so it is destroyed after it.
    f.block.timebase = &timebase;
    f.block.generationMode = c.mode;
    std::unique_ptr<tPlainGeneration> generation(new (std::nothrow) tPlainGeneration(f.block, f.status));
    generation->initializeApplication(f.status);
    ASSERT_EQ(f.status.getCode(), 0);
    // Initialization runs the binding level alone; the verify steps wait for compile.
    EXPECT_EQ(generation->steps, std::vector<int>{13});
    auto& group = generation->generationGroup();
    EXPECT_NE(group.timebaseRate.retrievalStrategy(), nullptr);
    EXPECT_EQ(generation->findAttribute(6369, f.status), &group.outputTerminal);
    if (c.rate != 0) tAttributeAccess::hostSet(group.timebaseRate, c.rate, f.status);
    if (c.divisor != 0) tAttributeAccess::hostSet(group.masterTimebaseDivisor, c.divisor, f.status);
    if (c.prescaler != 0) tAttributeAccess::hostSet(group.prescaler, c.prescaler, f.status);
    ASSERT_EQ(f.status.getCode(), 0);
    tStatus2 s;
    generation->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    const std::uint32_t resolverID = generation->resolverPrimitiveID();
    if (c.code == -200133) {
      std::vector<std::uint32_t> named;
      for (const auto& item : s.getDescription()->getReportItems()) {
        if (item.tag == 43) named.push_back(item.attributeID);
      }
      // Both refusals, missing and inconsistent, name the same four attributes in the same order:
      // three of the generation group, then 5269 of the timing group.
      EXPECT_EQ(named, (std::vector<std::uint32_t>{6338, 6339, 8813, 5269}));
      continue;
    }
    if (c.code != 0) continue;
    EXPECT_EQ(generation->steps, (std::vector<int>{13, 14, 19, 15}));
    const auto& p = generation->resolverSettings().parameters;
    // The resolver record refers to the counter by its primitive ID, so the two must agree after
    // the cast to signed.
    EXPECT_EQ(p.targetPrimitiveID, static_cast<std::int32_t>(generation->runtimePrimitiveID()));
    EXPECT_EQ(p.resolverMode, 1u);
    EXPECT_EQ(p.counterIndex, 1u);
    EXPECT_EQ(p.units, c.mode);
    // These flags follow what the user set: the time case has 0 and 0, ticks with divisor and
    // prescaler 0 and 1, the consistent case 1 and 1.
    EXPECT_EQ(p.timebaseRateSpecified, c.rate != 0 ? 1u : 0u);
    EXPECT_EQ(p.prescalerSpecified, c.prescaler != 0 ? 1u : 0u);
    // The resolver record is looked up in environment (1, 0), whereas the counter record of the
    // first test is in (2, 0).
    const auto* stored = f.facade.findRecord(resolverID, nPavo100::tEnvironmentID(1, 0));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->className, "nHolvar100::tC8051TimebaseResolverSupervisor");
    generation->compile(s);
    EXPECT_EQ(stored->reconfigures, std::vector<std::uint32_t>{1});
    generation.reset();
    // The whole store is checked, so neither the resolver record nor another one may be left
    // behind.
    EXPECT_TRUE(f.facade.storedRecords().empty());
    EXPECT_TRUE(f.facade.outstandingIDs().empty());
    EXPECT_TRUE(f.facade.audit().empty());
  }
}

}  // namespace
}  // namespace nHoldex100
