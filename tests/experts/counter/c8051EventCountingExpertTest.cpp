// Event counting through the counter device expert: the counter record it commits, the phases' controls,
// the count terminal and the pause trigger of each counter.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <vector>

#include "c8051CounterFixture.h"
#include "experts/counter/c8051CounterDeviceExpert.h"
#include "experts/counter/c8051EventCountingExpert.h"
#include "experts/counter/c8051PositionMeasurementExpert.h"
#include "experts/counter/c8051PulseGenerationExpert.h"
#include "experts/counter/c8051TimebaseMeasurementExperts.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/class.h"
#include "nTrell100/interfaces.h"
#include "nWenda100/description.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
namespace {

using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

// Collects the operations in the order they are added, so the phases can be compared as one list.
struct tAdder : nArbo200::iItemAdder<nPavo100::tControlOperation> {
  void addItem(const nPavo100::tControlOperation& op, tStatus2&) override { items.push_back(op); }
  std::vector<nPavo100::tControlOperation> items;
};

// The ID that follows each exported record's kind.
class tExportedIDs final : public nTrell100::iObjectWriter {
 public:
  void writeString(const char*, std::int32_t&) override {}
  void writeString(const char*, std::uint32_t, std::int32_t&) override {}
  void writeU8(std::uint8_t, std::int32_t&) override {}
  void writeI16(std::int16_t, std::int32_t&) override {}
  // The 16-bit value is taken as the record's kind; the next 32-bit value is then its ID.
  void writeU16(std::uint16_t, std::int32_t&) override { _next = true; }
  void writeI32(std::int32_t, std::int32_t&) override {}
  // Keeps a value just when a 16-bit one came before it, then clears the flag. A record written as
  // U16, U32 6304, U32 10125 would give 6304 alone.
  void writeU32(std::uint32_t v, std::int32_t&) override {
    if (_next) ids.push_back(v);
    _next = false;
  }
  void writeU64(std::uint64_t, std::int32_t&) override {}
  void writeF64(double, std::int32_t&) override {}
  void writeObject(const nTrell100::iExternalizable*, const char*, std::int32_t&) override {}
  void writeGUID(const nTrell100::tGUID&, std::int32_t&) override {}

  std::vector<std::uint32_t> ids;

 private:
  bool _next = false;
};

// Makes and initializes the device expert for each test. Tests that run several cases replace it
// themselves.
class C8051EventCounting : public holvaruTest::tC8051CounterTest {
 protected:
  void SetUp() override {
    tC8051CounterTest::SetUp();
    makeExpert(status);
  }
  // An event-counting channel on the physical channel, its expert made.
  tC8051EventCountingExpert* counting(const char16_t* physical) {
    if (createChannel(u"count", physical) == nullptr) return nullptr;
    auto* type = dynamic_cast<nArbo200::tAttributeEnum<nZundra100::tUsageTypeCI>*>(
        channel->queryChannelAttributePtr(6304, status));
    tAttributeAccess::hostSet(*type, 10125, status);
    // 1688 belongs to the application and not to the channel's own group, so asking for it makes
    // the expert. The type must be set before; without one the lookup finds nothing and makes
    // nothing.
    if (channel->queryChannelAttributePtr(1688, status) == nullptr) return nullptr;
    // The unchecked cast relies on type 10125 having selected event counting.
    return static_cast<tC8051EventCountingExpert*>(
        static_cast<tC8051CounterChannelExpert*>(channel)->applicationExpert());
  }
  static std::vector<std::pair<int, int>> pairsOf(const nHolvar100::tC8051CounterSettings& settings) {
    return holvaruTest::terminalPairs(settings);
  }
};

TEST_F(C8051EventCounting, EdgesOnTheSecondCounterFromAnInitialCount) {
  tC8051EventCountingExpert* counts = counting(u"_ctr1");
  ASSERT_NE(counts, nullptr) << status.getCode();
  EXPECT_EQ(expert->timingExpert()->taskFacade(), &facade);
  // The value returns as field7 of the counter settings below.
  tAttributeAccess::hostSet(counts->countEvents().initialCount, 100u, status);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();

  const std::uint32_t id = counts->runtimePrimitiveID();
  // The record is stored under the application expert's primitive ID, not the device expert's.
  const auto* stored = facade.findRecord(id, nPavo100::tEnvironmentID(2, 0));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->className, "nHolvar100::tC8051CounterSupervisor");
  EXPECT_EQ(facade.storedRecords().size(), 1u) << "no resolver record";
  const auto& settings = counts->counterSettings();
  // Comes from the trailing digit of "_ctr1".
  EXPECT_EQ(settings.counterIndex, 1u);
  EXPECT_EQ(
      (std::vector<std::uint32_t>{settings.field3, settings.field4, settings.field5, settings.field6, settings.field7}),
      (std::vector<std::uint32_t>{0, 0, 1, 1, 100}));
  EXPECT_EQ(pairsOf(settings), (std::vector<std::pair<int, int>>{{255, 0}, {1, 0}, {255, 0}, {255, 0}, {255, 1}}));
  EXPECT_EQ(counts->inputTerminal().primitiveID(), id);
  EXPECT_EQ(counts->inputTerminal().rawDataWidth(), 4u);
  EXPECT_EQ(counts->inputTerminal().environment(), nPavo100::tEnvironmentID(2, 0));
  ASSERT_NE(counts->inputTerminal().flavor(), nullptr);
  EXPECT_EQ(counts->inputTerminal().flavor()->kind(), nCaddo200::tStreamFlavorKind::kInput);
  // Set in the order ID, flavor, environment, width (the stand-in lists
  // when flavor, environment, width, ID and masking were set).
  const std::uint32_t* order = counts->inputTerminal().setOrder();
  EXPECT_EQ((std::vector<std::uint32_t>(order, order + 5)), (std::vector<std::uint32_t>{2, 3, 4, 1, 0}));
  // The data description must name the same primitive as the input terminal, or the samples would
  // be looked for elsewhere.
  const auto& data = counts->dataSpecification();
  EXPECT_EQ((std::vector<std::uint32_t>{data.getPrimitiveID(), data.getDataPosition(), data.getFormatCode()}),
            (std::vector<std::uint32_t>{id, 0, 5}));

  tAdder adder;
  expert->addCommitControlOperations(adder, status);
  expert->addStartControlOperations(adder, status);
  expert->addStopControlOperations(adder, status);
  expert->addUncommitControlOperations(adder, status);
  // One operation per phase, all for the counter's own primitive: commit 1, start 4100, stop 4101
  // and uncommit 4.
  EXPECT_EQ(adder.items, (std::vector<nPavo100::tControlOperation>{{id, 1}, {id, 4100}, {id, 4101}, {id, 4}}));

  // The timebase source in its full name, as the routes name it.
  auto* source = dynamic_cast<nArbo200::tAttribute<nArbo200::tString>*>(
      expert->timingExpert()->attributeProvider().getAttributePtr(4931, status));
  ASSERT_NE(source, nullptr);
  EXPECT_EQ(source->coerced(),
            terminals.utilities->getFullTerminalName(terminals.dev1, nArbo200::tString(u"OnboardClock"), status));
  // The short name must not remain as the coerced value, even though the user set nothing.
  EXPECT_NE(source->coerced(), nArbo200::tString(u"OnboardClock"));

  expert->compile(status);
  // The second compile reconfigures the record that is already stored, once, instead of storing
  // another.
  EXPECT_EQ(stored->reconfigures, std::vector<std::uint32_t>{1});
  // The terminal provider of an input task is the channel's.
  EXPECT_EQ(status.getCode(), 0);

  // Destroying the device expert also destroys the channel and its application, which must take
  // their record out of the facade.
  expert.reset();
  EXPECT_TRUE(facade.storedRecords().empty() || facade.findRecord(id, nPavo100::tEnvironmentID(2, 0)) == nullptr);
  EXPECT_TRUE(facade.audit().empty());
}

TEST_F(C8051EventCounting, TheOnboardClockIsNoCountTerminal) {
  tC8051EventCountingExpert* counts = counting(u"ctr0");
  ASSERT_NE(counts, nullptr);
  // Forces the value in, marked as set by the user, so that compile meets it. The lower case shows
  // that the clock is recognized whatever its spelling.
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
    const char16_t* source;  // null: the default, "PFI0"
    std::int32_t code;
    std::pair<int, int> third;
    std::uint32_t word;
    const char* file;  // of the failure; null: the route manager's
  };
  // Counter 1's pause source must be the timing group's one default, so its
  // own "_PFI1" is refused and select 0 is what it can reach.
  const tCase cases[] = {
      {u"ctr0", nullptr, -200077, {255, 0}, 0, "tC8051BaseApplicationExpert"},
      {u"_ctr1", nullptr, 0, {0, 1}, 6, nullptr},
      {u"_ctr1", u"_PFI1", -200077, {255, 0}, 0, nullptr},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.source != nullptr ? "own source" : "default source");
    SCOPED_TRACE(c.code);
    // Each case needs a new expert: the channel name "count" would otherwise be taken, and trigger
    // settings would carry over.
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    tStatus2 s;
    expert->initialize(facade, configuration, s);
    tC8051EventCountingExpert* counts = counting(c.physical);
    ASSERT_NE(counts, nullptr);
    // The provider shows the whole timing group, so the trigger attributes are found without going
    // through the gated lookup.
    auto& provider = expert->timingExpert()->attributeProvider();
    auto* type = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(provider.getAttributePtr(4966, s));
    auto* level = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(provider.getAttributePtr(4992, s));
    tAttributeAccess::hostSet(*type, 10152, s);
    tAttributeAccess::hostSet(*level, 10214, s);
    // With a null source the attribute is left alone and the default applies, which counter 0
    // refuses and counter 1 accepts.
    if (c.source != nullptr) {
      auto* source = dynamic_cast<nArbo200::tAttribute<nArbo200::tString>*>(provider.getAttributePtr(4985, s));
      tAttributeAccess::hostSet(*source, nArbo200::tString(c.source), s);
    }
    ASSERT_EQ(s.getCode(), 0);
    expert->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    if (c.file != nullptr) {
      // Two cases fail with the same code, -200077. The file name tells that for counter 0 the
      // application expert refused the trigger.
      EXPECT_STREQ(s.getFile(), c.file);
    }
    const auto& settings = counts->counterSettings();
    // Converted to int to match the table's pair type.
    EXPECT_EQ(std::make_pair(int{settings.terminals[2].line}, int{settings.terminals[2].flag}), c.third);
    // The edge counting test, which sets no pause trigger, has 0 in this field.
    EXPECT_EQ(settings.field4, c.word);
  }
}

TEST_F(C8051EventCounting, TheInputTaskTerminalAndExpressionComeFromTheChannel) {
  tC8051EventCountingExpert* counts = counting(u"ctr0");
  ASSERT_NE(counts, nullptr);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0);
  auto* provider = nTrell100::cast<nCaddo200::iTerminalProviderExpert>(
      expert->queryExpertInterface(nCaddo200::iTerminalProviderExpert::classID(), status));
  ASSERT_NE(provider, nullptr);
  // Compared as raw addresses, since the two pointers have unrelated types. Without a channel the
  // device expert would have given itself.
  EXPECT_NE(static_cast<void*>(provider), static_cast<void*>(expert.get()));
  struct tTerminals : nArbo200::iItemAdder<nCaddo200::tTerminal*> {
    void addItem(nCaddo200::tTerminal* const& t, tStatus2&) override { items.push_back(t); }
    std::vector<nCaddo200::tTerminal*> items;
  } terminalsAdded;
  std::uint32_t provided = 0;
  provider->addTerminals(terminalsAdded, provided, status);
  EXPECT_EQ(provided, 1u);
  // The terminal is the application's own object and not a copy, so its address is compared.
  EXPECT_EQ(terminalsAdded.items, std::vector<nCaddo200::tTerminal*>{&counts->inputTerminal()});

  // Asked of the channel, but the expression it returns is the application expert's current one.
  auto* input = nTrell100::cast<nCaddo200::iInputProviderExpert>(
      channel->queryChannelExpertInterfaceChainToParent(nCaddo200::iInputProviderExpert::classID(), status));
  ASSERT_NE(input, nullptr);
  std::uint32_t changed = 0;
  EXPECT_EQ(input->getScaledInputExpression(changed, status), counts->currentScaleExpression());
  EXPECT_EQ(changed, 1u);
  // An input application provides no output. Null without an error tells the caller so.
  EXPECT_EQ(channel->queryChannelExpertInterfaceChainToParent(nCaddo200::iOutputProviderExpert::classID(), status),
            nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

// What the user set, by ID: the channel's own group first, then the
// application's levels from the most derived.
TEST_F(C8051EventCounting, TheChannelExportsItsGroupThenTheApplicationsLevels) {
  tC8051EventCountingExpert* counts = counting(u"ctr0");
  ASSERT_NE(counts, nullptr);
  auto* transfer = dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(channel->queryChannelAttributePtr(512, status));
  ASSERT_NE(transfer, nullptr);
  tAttributeAccess::hostSet(*transfer, 10264, status);
  tAttributeAccess::hostSet(counts->countEvents().activeEdge, 10171, status);
  tAttributeAccess::hostSet(counts->countEvents().initialCount, 5u, status);
  ASSERT_EQ(status.getCode(), 0);
  tExportedIDs writer;
  channel->exportChannelAttributes(writer, status);
  ASSERT_EQ(status.getCode(), 0);
  // 512 was set first, after the measurement type, yet comes last: the order follows the groups
  // and not the time of setting. 6304 was set by counting().
  EXPECT_EQ(writer.ids, (std::vector<std::uint32_t>{6304, 1688, 1687, 512}));
}

class C8051ApplicationSelection : public C8051EventCounting {
 protected:
  // Makes a channel without a type and asks it for nothing, so no application expert exists yet.
  // The link is the fixture's and is overwritten by each call.
  nArbo200::iChannelExpert* plain(const char16_t* physical) {
    link.configuration = nArbo200::tPhysicalChannelConfiguration(nArbo200::tString(physical));
    return expert->createChannel(nArbo200::tString(u"c"), nArbo200::tPhysicalChannelConfigurationItr(&link), status);
  }
  nC8051CounterAttributeManager::tCtrChannelAttributes& group(nArbo200::iChannelExpert* c) {
    return *static_cast<tC8051CounterChannelExpert*>(c)->channelGroup();
  }
};

TEST_F(C8051ApplicationSelection, NothingIsCreatedBeforeATypeIsSet) {
  nArbo200::iChannelExpert* c = plain(u"ctr0");
  ASSERT_NE(c, nullptr);
  // The channel's own attributes answer without an application.
  for (nArbo200::tAttributeID own : {6271u, 6304u, 6325u, 6438u})
    EXPECT_NE(c->queryChannelAttributePtr(own, status), nullptr);
  // A foreign ID with no type set gives null and no error, because a caller may ask before the
  // user has chosen an application.
  EXPECT_EQ(c->queryChannelAttributePtr(1688, status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(c->queryChannelExpertInterfaceChainToParent(nArbo200::iAttributeTransaction::classID(), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  tStatus2 s;
  // The direct query treats a missing application as an error, while the chained query above stays
  // silent. Hence the separate status.
  EXPECT_EQ(static_cast<tC8051CounterChannelExpert*>(c)->queryChannelExpertInterface(
                nArbo200::iChannelExpertScaler::classID(), s),
            nullptr);
  EXPECT_EQ(s.getCode(), -50150);

  tAttributeAccess::hostSet(group(c).measurementType, 10125, status);
  auto* provider = static_cast<tC8051CounterChannelExpert*>(c);
  EXPECT_EQ(provider->getAttributePtr(1688, status), nullptr) << "the initializers' lookup never creates";
  EXPECT_EQ(provider->applicationExpert(), nullptr);
  EXPECT_NE(c->queryChannelAttributePtr(1688, status), nullptr);
  EXPECT_NE(provider->applicationExpert(), nullptr);
  // Once made, the expert stays whatever the types say.
  tAttributeAccess::hostSet(group(c).outputType, 10268, status);
  EXPECT_NE(c->queryChannelAttributePtr(1687, status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(C8051ApplicationSelection, KindCodesByType) {
  // The expert's class and its variant (period/frequency, angular/linear).
  using tMade = std::function<bool(tC8051BaseApplicationExpert*)>;
  // Builds a check for one variant. The cast gives null for another expert class or a null
  // pointer, so a wrong expert fails the check instead of crashing.
  auto period = [](std::uint32_t variant) -> tMade {
    return [variant](tC8051BaseApplicationExpert* e) {
      auto* p = dynamic_cast<tC8051PeriodMeasurementExpert*>(e);
      return p != nullptr && p->variant() == variant;
    };
  };
  auto position = [](std::uint32_t variant) -> tMade {
    return [variant](tC8051BaseApplicationExpert* e) {
      auto* p = dynamic_cast<tC8051PositionMeasurementExpert*>(e);
      return p != nullptr && p->variant() == variant;
    };
  };
  // The argument is a typed null pointer that just carries the class to test for; it is not
  // dereferenced.
  auto is = []<class T>(T*) -> tMade {
    return [](tC8051BaseApplicationExpert* e) { return dynamic_cast<T*>(e) != nullptr; };
  };
  auto pulse = [](std::uint32_t mode) -> tMade {
    return [mode](tC8051BaseApplicationExpert* e) {
      auto* p = dynamic_cast<tC8051PulseGenerationExpert*>(e);
      return p != nullptr && p->generationMode() == mode;
    };
  };
  struct tCase {
    bool output;
    std::int32_t type;
    std::uint32_t kind;
    std::int32_t code;  // 0 where the mode's expert is made
    tMade made;
  };
  // Several types share a kind, so the kind alone does not prove the right expert: 10256 and 10179
  // are both kind 1 and differ in variant 1 or 2, and the three outputs are all kind 8 with modes
  // 3, 1 and 2.
  const tCase cases[] = {
      {false, 10125, 0, 0, is(static_cast<tC8051EventCountingExpert*>(nullptr))},
      {false, 10256, 1, 0, period(1)},
      {false, 10179, 1, 0, period(2)},
      {false, 10359, 3, 0, is(static_cast<tC8051PulseWidthMeasurementExpert*>(nullptr))},
      {false, 10289, 4, 0, is(static_cast<tC8051SemiPeriodMeasurementExpert*>(nullptr))},
      {false, 10267, 5, 0, is(static_cast<tC8051TwoEdgeSeparationMeasurementExpert*>(nullptr))},
      {false, 10360, 6, 0, position(0)},
      {false, 10361, 6, 0, position(1)},
      {true, 10119, 8, 0, pulse(3)},
      {true, 10268, 8, 0, pulse(1)},
      {true, 10269, 8, 0, pulse(2)},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.type);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    tStatus2 s;
    expert->initialize(facade, configuration, s);
    nArbo200::iChannelExpert* channelExpert = plain(u"ctr0");
    ASSERT_NE(channelExpert, nullptr);
    auto& g = group(channelExpert);
    if (c.output) {
      tAttributeAccess::hostSet(g.outputType, c.type, s);
    } else {
      tAttributeAccess::hostSet(g.measurementType, c.type, s);
    }
    ASSERT_EQ(s.getCode(), 0);
    // ID 1 serves to trigger the creation. The returned pointer is ignored, and the status, the
    // kind and the expert are checked instead.
    channelExpert->queryChannelAttributePtr(1, s);
    EXPECT_EQ(s.getCode(), c.code);
    EXPECT_EQ(g.applicationKind, c.kind);
    EXPECT_TRUE(c.made(static_cast<tC8051CounterChannelExpert*>(channelExpert)->applicationExpert()));
  }
  expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
  tStatus2 s;
  expert->initialize(facade, configuration, s);
  nArbo200::iChannelExpert* both = plain(u"ctr0");
  tAttributeAccess::hostSet(group(both).measurementType, 10125, s);
  tAttributeAccess::hostSet(group(both).outputType, 10119, s);
  // Measurement and output type together select no application, so the lookup gives null, this
  // time with an error.
  EXPECT_EQ(both->queryChannelAttributePtr(1688, s), nullptr);
  EXPECT_EQ(s.getCode(), -50150) << "both types set";
}

}  // namespace
}  // namespace nHoldex100
