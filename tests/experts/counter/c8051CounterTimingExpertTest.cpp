// The counter timing expert's gated lookups and timing verification, and the route manager's terminal check.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experts/counter/c8051CounterTimingExpert.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/class.h"
#include "nWenda100/description.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

struct tTimingFixture {
  // Runs after the members below are built. The groups are registered with the facade first, then
  // two device initializers fill them through the timing expert's ungated provider.
  tTimingFixture() {
    manager.timing().registerAttributes(&facade, status);
    for (std::uint32_t c = 0; c < 2; ++c) manager.channel(c)->registerAttributes(&facade, status);
    initializers->device[1](expert.attributeProvider(), status);
    initializers->device[3](expert.attributeProvider(), status);
  }
  // Fakes a running application by writing the two group fields directly, without a channel or
  // application expert. Kind 1 is period and 8 is pulse generation in the tables below.
  void use(std::uint32_t counter, std::uint32_t kind) {
    auto* channel = manager.channel(counter);
    ASSERT_NE(channel, nullptr);
    channel->inUse = 1;
    channel->applicationKind = kind;
  }

  // Members are built in this order, and the manager and the expert at the end take the earlier
  // ones, including this status. Moving them up would hand over members that are not built yet.
  tStatus2 status;
  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  const nHolvar100::tDeviceDescription* record = [] {
    tStatus2 lookup;
    return nHolvar100::findDeviceDescription(0x72CC, lookup);
  }();
  const tC8051CounterInitializerEntry* initializers = findC8051CounterInitializers(*record);
  tC8051CounterAttributeManager manager{2, &facade, status};
  tC8051CounterTimingExpert expert{
      &facade, nullptr, nullptr, terminals.dev1, &manager, initializers, terminals.utilities.get(), record, status};
};

TEST(C8051CounterTimingExpert, TriggerAttributesShowOnlyForTheApplicationsThatUseThem) {
  const std::uint32_t ids[] = {4966, 4985, 4992, 5011, 5124, 5127, 6415, 4931, 5269, 5719};
  struct tCase {
    const char* name;
    bool inUse;
    std::uint32_t kind;
    const char* found;  // per ID: 1 found, 0 hidden
  };
  // Characters match ids by position. For event counting "1110000110" shows 4966, 4985 and 4992,
  // the pause trigger's, plus 4931 and 5269, which show in each case. 5719 stays hidden
  // throughout.
  const tCase cases[] = {
      {"no channel", false, 0, "0000000110"},
      {"event counting", true, 0, "1110000110"},
      {"period", true, 1, "0000000110"},
      {"pulse generation", true, 8, "1111111110"},
      {"in use without expert", true, nC8051CounterAttributeManager::kNoApplicationKind, "0000000110"},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tTimingFixture f;
    ASSERT_EQ(f.status.getCode(), 0);
    // Takes counter 1 and leaves counter 0 unused, so a lookup that stopped at the first counter
    // would fail.
    if (c.inUse) f.use(1, c.kind);
    nArbo200::iTimingExpert& timing = f.expert;
    nArbo200::iAttributeProvider& provider = f.expert.attributeProvider();
    for (std::size_t i = 0; i < std::size(ids); ++i) {
      tStatus2 status;
      EXPECT_EQ(timing.getAttributePtr(ids[i], status) != nullptr, c.found[i] == '1') << ids[i];
      // The initializers see the whole group.
      EXPECT_NE(provider.getAttributePtr(ids[i], status), nullptr) << ids[i];
    }
    tStatus2 status;
    // With a channel name nothing is found, not even 4931.
    EXPECT_EQ(timing.getAttributePtr(4931, nArbo200::tString(u"ctr0"), status), nullptr);
  }
}

TEST(C8051CounterTimingExpert, TheBrokerMakesOneWithoutGroups) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tC8051CounterTimingExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t code = 0;
  nTrell100::tObject* object = cls->newInstance(code);
  auto* timing = nTrell100::cast<nArbo200::iTimingExpert>(object);
  ASSERT_NE(timing, nullptr);
  tStatus2 status;
  // An instance made by the broker has no attribute groups, so even 4931, otherwise visible, gives
  // null instead of failing.
  EXPECT_EQ(timing->getAttributePtr(4931, status), nullptr);
  cls->deleteInstance(object, code);
  EXPECT_EQ(code, 0);
}

TEST(C8051CounterTimingExpert, VerificationChecksTheSampleTimingTypeForTheApplication) {
  struct tCase {
    std::uint32_t kind;
    std::int32_t type;
    std::int32_t code;
    std::vector<std::int32_t> tags;
  };
  // Pulse generation accepts 10451 and 10390 and refuses 10123 with -200778. Period accepts 10390
  // and refuses 10451 with the different code -200300.
  const tCase cases[] = {
      {8, 10451, 0, {}}, {8, 10390, 0, {}},       {8, 10123, -200778, {166, 83, 166, 83}},
      {1, 10390, 0, {}}, {1, 10451, -200300, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + std::to_string(c.type));
    tTimingFixture f;
    f.use(0, c.kind);
    // Writes the coerced value directly, so the type reaches verification without a user setting.
    f.manager.timing().sampleTimingType.setCoercedValue(c.type, f.status);
    tStatus2 status;
    f.expert.verifyTiming(status);
    EXPECT_EQ(status.getCode(), c.code);
    if (c.code == -200300) {
      const auto& items = status.getDescription()->getReportItems();
      bool listed = false;
      for (const auto& item : items)
        listed = listed || (item.tag == 19 && item.integers == std::vector<std::int64_t>{10390});
      EXPECT_TRUE(listed) << status.getDescription()->toString();
    }
    if (!c.tags.empty()) {
      std::vector<std::int32_t> tags;
      for (const auto& item : status.getDescription()->getReportItems()) tags.push_back(item.tag);
      EXPECT_EQ(tags, c.tags);
      // The third item is the second one with tag 166; it carries the attribute ID 4935.
      EXPECT_EQ(status.getDescription()->getReportItems()[2].integers, std::vector<std::int64_t>{4935});
    }
  }
}

TEST(C8051CounterRouteManager, OnlyTheDefaultTerminalIsAcceptedAndItsFullNameStored) {
  tTimingFixture f;
  auto& source = f.manager.timing().timebaseSource;
  tStatus2 status;
  // Nothing was set by the user. Validation itself replaces the short default by the full name
  // with the device in front.
  EXPECT_TRUE(f.expert.routeManager().validateTerminal(source, status));
  EXPECT_EQ(source.coerced(), nArbo200::tString(u"/Dev1/OnboardClock"));

  // Neither the missing device name nor the different case matters for the comparison.
  source.setUserDesiredValue(nArbo200::tString(u"onboardCLOCK"), status);
  EXPECT_TRUE(f.expert.routeManager().validateTerminal(source, status));
  ASSERT_EQ(status.getCode(), 0);

  source.setUserDesiredValue(nArbo200::tString(u"PFI0"), status);
  // Goes through verifyTiming this time, which shows that timing verification includes the
  // terminal check. No counter is in use, so no application takes part.
  f.expert.verifyTiming(status);
  EXPECT_EQ(status.getCode(), -200077);
  const std::string report = status.getDescription()->toString();
  EXPECT_NE(report.find("PFI0"), std::string::npos) << report;
  EXPECT_NE(report.find("[19: /Dev1/OnboardClock]"), std::string::npos) << report;
}

}  // namespace
}  // namespace nHoldex100
