// Event counting through the counter device expert: the counter record it commits, the phases' controls,
// the count terminal and the pause trigger of each counter.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "configurationObjectAudit.h"
#include "experts/counter/c8051CounterDeviceExpert.h"
#include "experts/counter/c8051EventCountingExpert.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
namespace {

using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

struct tAdder : nArbo200::iItemAdder<nPavo100::tControlOperation> {
  void addItem(const nPavo100::tControlOperation& op, tStatus2&) override { items.push_back(op); }
  std::vector<nPavo100::tControlOperation> items;
};

class C8051EventCounting : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    ferrouControl::tObjectSeed seed;
    seed.guid = terminals.dev1;
    seed.u32Properties[kPropertyProductNumber] = 0x72CC;
    configuration = ferrouControl::addConfigurationObject(seed);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
  }
  void TearDown() override {
    expert.reset();
    tConfigurationObjectTest::TearDown();
  }
  // An event-counting channel on the physical channel, its expert made.
  tC8051EventCountingExpert* counting(const char16_t* physical) {
    link.configuration = nArbo200::tPhysicalChannelConfiguration(nArbo200::tString(physical));
    link.configuration.setComponentGUID(terminals.dev1);
    channel = expert->createChannel(nArbo200::tString(u"count"), nArbo200::tPhysicalChannelConfigurationItr(&link),
                                    status);
    if (channel == nullptr) return nullptr;
    auto* type = dynamic_cast<nArbo200::tAttributeEnum<nZundra100::tUsageTypeCI>*>(
        channel->queryChannelAttributePtr(6304, status));
    tAttributeAccess::hostSet(*type, 10125, status);
    if (channel->queryChannelAttributePtr(1688, status) == nullptr) return nullptr;
    return static_cast<tC8051EventCountingExpert*>(
        static_cast<tC8051CounterChannelExpert*>(channel)->applicationExpert());
  }
  static std::vector<std::pair<int, int>> pairsOf(const nHolvar100::tC8051CounterSettings& settings) {
    std::vector<std::pair<int, int>> pairs;
    for (const auto& t : settings.terminals) pairs.emplace_back(t.line, t.flag);
    return pairs;
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* configuration = nullptr;
  std::unique_ptr<tC8051CounterDeviceExpert> expert;
  nArbo200::tPhysicalChannelConfigurationLink link;
  nArbo200::iChannelExpert* channel = nullptr;
  tStatus2 status;
};

TEST_F(C8051EventCounting, EdgesOnTheSecondCounterFromAnInitialCount) {
  tC8051EventCountingExpert* counts = counting(u"_ctr1");
  ASSERT_NE(counts, nullptr) << status.getCode();
  EXPECT_EQ(expert->timingExpert()->taskFacade(), &facade);
  tAttributeAccess::hostSet(counts->countEvents().initialCount, 100u, status);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();

  const std::uint32_t id = counts->runtimePrimitiveID();
  const auto* stored = facade.findRecord(id, nPavo100::tEnvironmentID(2, 0));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->className, "nHolvar100::tC8051CounterSupervisor");
  EXPECT_EQ(facade.storedRecords().size(), 1u) << "no resolver record";
  const auto& settings = counts->counterSettings();
  EXPECT_EQ(settings.counterIndex, 1u);
  EXPECT_EQ((std::vector<std::uint32_t>{settings.field3, settings.field4, settings.field5, settings.field6,
                                        settings.field7}),
            (std::vector<std::uint32_t>{0, 0, 1, 1, 100}));
  EXPECT_EQ(pairsOf(settings), (std::vector<std::pair<int, int>>{{255, 0}, {1, 0}, {255, 0}, {255, 0}, {255, 1}}));
  EXPECT_EQ(counts->inputTerminal().getPrimitiveID(), id);
  EXPECT_EQ(counts->inputTerminal().getRawDataWidth(), 4u);

  tAdder adder;
  expert->addCommitControlOperations(adder, status);
  expert->addStartControlOperations(adder, status);
  expert->addStopControlOperations(adder, status);
  expert->addUncommitControlOperations(adder, status);
  EXPECT_EQ(adder.items, (std::vector<nPavo100::tControlOperation>{{id, 1}, {id, 4100}, {id, 4101}, {id, 4}}));

  expert->compile(status);
  EXPECT_EQ(stored->reconfigures, std::vector<std::uint32_t>{1});
  // The terminal provider of an input task is the channel's.
  EXPECT_EQ(status.getCode(), 0);

  expert.reset();
  EXPECT_TRUE(facade.storedRecords().empty() || facade.findRecord(id, nPavo100::tEnvironmentID(2, 0)) == nullptr);
  EXPECT_TRUE(facade.audit().empty());
}

TEST_F(C8051EventCounting, TheOnboardClockIsNoCountTerminal) {
  tC8051EventCountingExpert* counts = counting(u"ctr0");
  ASSERT_NE(counts, nullptr);
  tAttributeAccess::forceDesired(counts->countEvents().countedInputTerminal, nArbo200::tString(u"onboardclock"),
                                 nArbo200::kValueStateUserSet);
  tStatus2 s;
  expert->compile(s);
  EXPECT_EQ(s.getCode(), -200814);
  std::vector<std::int32_t> tags;
  for (const auto& item : s.getDescription()->getReportItems()) tags.push_back(item.tag);
  EXPECT_EQ(tags, (std::vector<std::int32_t>{166, 36, 0})) << "then the channel";
}

TEST_F(C8051EventCounting, PauseTriggerByCounter) {
  struct tCase {
    const char16_t* physical;
    std::int32_t code;
    std::pair<int, int> third;
    std::uint32_t word;
  };
  const tCase cases[] = {
      {u"ctr0", -200077, {255, 0}, 0},
      {u"_ctr1", 0, {0, 1}, 6},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.code);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    tStatus2 s;
    expert->initialize(facade, configuration, s);
    tC8051EventCountingExpert* counts = counting(c.physical);
    ASSERT_NE(counts, nullptr);
    auto& provider = expert->timingExpert()->attributeProvider();
    auto* type = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(provider.getAttributePtr(4966, s));
    auto* level = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(provider.getAttributePtr(4992, s));
    tAttributeAccess::hostSet(*type, 10152, s);
    tAttributeAccess::hostSet(*level, 10214, s);
    ASSERT_EQ(s.getCode(), 0);
    expert->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    const auto& settings = counts->counterSettings();
    EXPECT_EQ(std::make_pair(int{settings.terminals[2].line}, int{settings.terminals[2].flag}), c.third);
    EXPECT_EQ(settings.field4, c.word);
  }
}

}  // namespace
}  // namespace nHoldex100
