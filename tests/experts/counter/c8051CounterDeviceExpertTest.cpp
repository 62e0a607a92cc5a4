// The counter device expert: initialization and its failures, channels by physical name, counter
// combinations, compile without application experts, and the interfaces it answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "experts/counter/c8051CounterDeviceExpert.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/timingExperts.h"
#include "nTrell100/class.h"
#include "nWenda100/description.h"
#include "rilo2uControl/routeSpecifier.h"
#include "rilo2uControl/terminalUtilities.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

// Gives the tags in report order, so a test can compare the whole list. A status without a
// description gives an empty list instead of a null access.
std::vector<std::int32_t> tagsOf(const tStatus2& status) {
  std::vector<std::int32_t> tags;
  if (status.getDescription() == nullptr) return tags;
  for (const auto& item : status.getDescription()->getReportItems()) tags.push_back(item.tag);
  return tags;
}

// Holds one uninitialized expert and one configuration object per test. Initialization is left to
// the test body, so a test can first arrange a failure or swap the expert.
class C8051CounterDeviceExpert : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    ferrouControl::tObjectSeed seed;
    // The same GUID comes back in the failure reports, which name the device as
    // {00001001-0000-0000-0000-000000000000}.
    seed.guid = terminals.dev1;
    // The product number selects the device record. InitializationFailures overwrites it to reach
    // records that lack something.
    seed.u32Properties[kPropertyProductNumber] = 0x72CC;
    configuration = ferrouControl::addConfigurationObject(seed);
  }
  void TearDown() override {
    // The expert is a raw pointer, so it is deleted here, while the facade, the links and the
    // configuration still exist. Tests that delete it themselves set it to null, which makes this
    // delete do nothing.
    delete expert;
    expert = nullptr;
    tConfigurationObjectTest::TearDown();
  }
  void initialize(tStatus2& s) { expert->initialize(facade, configuration, s); }

  // Makes a channel from two plain names and returns what createChannel returns, null on refusal
  // with the code in s. The link is kept in the fixture because the iterator handed over points
  // into it; a refused call leaves its link behind as well.
  nArbo200::iChannelExpert* create(const char16_t* name, const char16_t* physical, tStatus2& s) {
    links.push_back(std::make_unique<nArbo200::tPhysicalChannelConfigurationLink>());
    links.back()->configuration = nArbo200::tPhysicalChannelConfiguration(nArbo200::tString(physical));
    return expert->createChannel(nArbo200::tString(name),
                                 nArbo200::tPhysicalChannelConfigurationItr(links.back().get()), s);
  }
  // The cast is unchecked, so the channel must be non-null and made by a counter device expert.
  nC8051CounterAttributeManager::tCtrChannelAttributes* group(nArbo200::iChannelExpert* channel) {
    return static_cast<tC8051CounterChannelExpert*>(channel)->channelGroup();
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* configuration = nullptr;
  // Owned by the fixture. Tests that need a fresh expert delete this one and assign another, since
  // initialization is tried once per expert.
  tC8051CounterDeviceExpert* expert = new (std::nothrow) tC8051CounterDeviceExpert();
  std::vector<std::unique_ptr<nArbo200::tPhysicalChannelConfigurationLink>> links;
  tStatus2 status;
};

TEST_F(C8051CounterDeviceExpert, InitializesTheGroupsTimingAndInterfaces) {
  // Drops entries of earlier users, so the five counted below come from this one initialization.
  rilo2uControl::clearSpecifierJournal();
  initialize(status);
  ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();
  // The timing group's two route specifiers: the first without signal
  // modifiers, both on this device.
  const std::vector<std::string> journal = rilo2uControl::specifierJournal();
  // Must hold before entries 0 and 2 are read.
  ASSERT_EQ(journal.size(), 5u);
  // The text before the colon identifies the specifier. Entry 1 still belongs to the first one, so
  // the second specifier shows up at entry 2.
  const std::string first = journal[0].substr(0, journal[0].find(':'));
  const std::string second = journal[2].substr(0, journal[2].find(':'));
  EXPECT_NE(first, second);
  // The journal writes data1 in decimal: 0x1001 from the GUID {00001001-...} appears as 4097.
  const std::string device = std::to_string(terminals.dev1.data1);
  // The exact order is checked: the first specifier is initialized and has its modifiers set to 0,
  // then the second is initialized, and both get their default device after that.
  EXPECT_EQ(journal, (std::vector<std::string>{first + ": initialize()", first + ": setSignalModifiers(0)",
                                               second + ": initialize()", first + ": setDefaultDevice(" + device + ")",
                                               second + ": setDefaultDevice(" + device + ")"}));
  // Initialization draws a single ID from the facade, the expert's own primitive ID.
  EXPECT_EQ(facade.outstandingIDs(), std::vector<std::uint32_t>{expert->runtimePrimitiveID()});
  EXPECT_NE(expert->queryDeviceAttributePtr(6252, status), nullptr);
  // With a channel name the device lookup finds nothing, even for the ID it has just found without
  // one. 6271 is a channel attribute, so the device gives null for it too. Neither is an error, as
  // the status check further down shows.
  EXPECT_EQ(expert->queryDeviceAttributePtr(6252, nArbo200::tString(u"ctr0"), status), nullptr);
  EXPECT_EQ(expert->queryDeviceAttributePtr(6271, status), nullptr);
  // The expected pointer is converted to the same interface first, because with several base
  // classes the interface part can lie at another address than the object.
  EXPECT_EQ(expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status),
            static_cast<nArbo200::iTimingExpert*>(expert->timingExpert()));
  EXPECT_EQ(expert->queryExpertInterface(nArbo200::iControlProviderExpert::classID(), status),
            static_cast<nArbo200::iControlProviderExpert*>(expert));
  // Without channels the expert is its own terminal provider.
  EXPECT_EQ(expert->queryExpertInterface(nCaddo200::iTerminalProviderExpert::classID(), status),
            static_cast<nCaddo200::iTerminalProviderExpert*>(expert));
  // An interface the expert does not answer gives null and leaves the status at 0.
  EXPECT_EQ(expert->queryExpertInterface(nArbo200::iResourceController::classID(), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  // The timing group got its defaults.
  auto* source = expert->timingExpert()->attributeProvider().getAttributePtr(4931, status);
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->isAtDefault());
}

// Each block has its own status, because a code left from one failure would make the next
// initialization stop early. After the first block the expert is replaced as well.
TEST_F(C8051CounterDeviceExpert, InitializationFailures) {
  {
    SCOPED_TRACE("no configuration");
    tStatus2 s;
    expert->initialize(facade, nullptr, s);
    EXPECT_EQ(s.getCode(), -50004);
  }
  {
    SCOPED_TRACE("GUID call failed");
    // The failure has to be used up in this block: later blocks initialize from the same
    // configuration object and expect its GUID in their reports.
    ferrouControl::failObjectSlot(configuration, ferrouControl::kSlotGUID, static_cast<HRESULT>(0x80040309u), 1);
    tStatus2 s;
    delete expert;
    expert = new (std::nothrow) tC8051CounterDeviceExpert();
    initialize(s);
    EXPECT_EQ(s.getCode(), -50401);
  }
  {
    SCOPED_TRACE("a facade without settings manager");
    // A local facade, so the fixture's own keeps its settings manager for the blocks that follow.
    halmuControl::tFakeTaskFacade bare;
    bare.setInterfaceEnabled(nRilo220::iPrimitiveSettingsManager::classID(), false);
    tStatus2 s;
    delete expert;
    expert = new (std::nothrow) tC8051CounterDeviceExpert();
    expert->initialize(bare, configuration, s);
    EXPECT_EQ(s.getCode(), -89000);
  }
  {
    SCOPED_TRACE("no terminal utilities");
    // Affects the next request alone; the later blocks get their terminal utilities again.
    rilo2uControl::refuseNextTerminalUtilities();
    tStatus2 s;
    delete expert;
    expert = new (std::nothrow) tC8051CounterDeviceExpert();
    initialize(s);
    EXPECT_EQ(s.getCode(), -50150);
    ASSERT_NE(s.getDescription(), nullptr);
    ASSERT_EQ(s.getDescription()->getReportItems().size(), 1u);
    EXPECT_EQ(s.getDescription()->getReportItems()[0].strings,
              std::vector<std::u16string>{u"{00001001-0000-0000-0000-000000000000}"})
        << "the device GUID";
  }
  {
    SCOPED_TRACE("a product without device record");
    // Stays set on the shared configuration object until the loop below replaces it. Here the
    // failure comes from the record lookup, and the test asks just for a negative code.
    ferrouControl::setU32Property(configuration, kPropertyProductNumber, 0x7000);
    tStatus2 s;
    delete expert;
    expert = new (std::nothrow) tC8051CounterDeviceExpert();
    initialize(s);
    EXPECT_LT(s.getCode(), 0);
  }
  // Records that lack what the counters need: -50150 naming the device.
  const std::pair<const char*, std::uint32_t> lacking[] = {
      {"no digital description (USB-TQ07)", 29879u},
      {"no timebase description (Cantora)", 29149u},
      {"no counter initializer row (USB-L502)", 29050u},
  };
  // These products do have a device record, but initialization still ends with one report item
  // holding one string, the device GUID. The last product number stays set for the block after the
  // loop.
  for (const auto& [name, product] : lacking) {
    SCOPED_TRACE(name);
    ferrouControl::setU32Property(configuration, kPropertyProductNumber, product);
    tStatus2 s;
    delete expert;
    expert = new (std::nothrow) tC8051CounterDeviceExpert();
    initialize(s);
    EXPECT_EQ(s.getCode(), -50150);
    ASSERT_NE(s.getDescription(), nullptr);
    const auto& items = s.getDescription()->getReportItems();
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0].strings.size(), 1u);
    EXPECT_EQ(items[0].strings[0], u"{00001001-0000-0000-0000-000000000000}");
  }
  {
    SCOPED_TRACE("a failing status only drops the configuration");
    tStatus2 s;
    s.setCode(-1);
    delete expert;
    expert = new (std::nothrow) tC8051CounterDeviceExpert();
    // Counted after the old expert is gone and the new one is made, so a difference could come
    // from initialize alone.
    const std::size_t before = facade.outstandingIDs().size();
    initialize(s);
    // The incoming code is kept and no primitive ID is drawn.
    EXPECT_EQ(s.getCode(), -1);
    EXPECT_EQ(facade.outstandingIDs().size(), before);
  }
}

TEST_F(C8051CounterDeviceExpert, ChannelsByPhysicalName) {
  initialize(status);
  ASSERT_EQ(status.getCode(), 0);
  nArbo200::iChannelExpert* first = create(u"a", u"ctr0", status);
  ASSERT_NE(first, nullptr);
  // Creating the channel marks the counter's group as used; the refusals below must not disturb
  // this.
  EXPECT_EQ(group(first)->inUse, 1u);
  EXPECT_NE(first->queryChannelAttributePtr(6271, status), nullptr);
  EXPECT_EQ(status.getCode(), 0);

  {
    tStatus2 s;
    // Physical names compare without case, so "CTR0" is the counter that "a" already holds.
    EXPECT_EQ(create(u"b", u"CTR0", s), nullptr);
    EXPECT_EQ(s.getCode(), -200371);
    EXPECT_EQ(tagsOf(s), (std::vector<std::int32_t>{108, 0, 108}));
  }
  {
    tStatus2 s;
    // Counter 1 is still free, so the refusal can come from the name alone: "A" equals "a" when
    // case is ignored.
    EXPECT_EQ(create(u"A", u"_ctr1", s), nullptr);
    EXPECT_EQ(s.getCode(), -200003) << "a repeated channel name";
    EXPECT_EQ(tagsOf(s), std::vector<std::int32_t>{31});
  }
  {
    tStatus2 s;
    // The trailing digit gives index 2, while the counters here are 0 and 1.
    EXPECT_EQ(create(u"x", u"ctr2", s), nullptr);
    EXPECT_EQ(s.getCode(), -50150);
  }
  {
    tStatus2 s;
    // The text differs from "ctr0", but the digits "00" also give index 0, so comparing names is
    // not enough to notice the clash.
    EXPECT_EQ(create(u"x", u"ctr00", s), nullptr);
    EXPECT_EQ(s.getCode(), -200371) << "another name of counter 0 would share its group";
    EXPECT_EQ(tagsOf(s), (std::vector<std::int32_t>{108, 0, 108}));
  }
  {
    tStatus2 s;
    // 4294967296 is 2 to the 32nd and would wrap to 0. The parser gives 4294967294 instead, which
    // is no counter of the device.
    EXPECT_EQ(create(u"x", u"ctr4294967296", s), nullptr);
    EXPECT_EQ(s.getCode(), -50150) << "an index past 32 bits is no counter 0";
  }
  {
    tStatus2 s;
    // Null comes back without an error here, so a caller has to test the pointer and not just the
    // status.
    EXPECT_EQ(create(u"x", u"ctr", s), nullptr);
    EXPECT_EQ(s.getCode(), 0) << "no trailing digit";
  }
  EXPECT_NE(first->queryChannelAttributePtr(6304, status), nullptr) << "the first stays usable";
}

// Each allocation of a channel's creation fails once in turn: the channel is
// made, or creation gives kOutOfMemory and leaves no trace, so the same
// channel can be made afterwards.
TEST_F(C8051CounterDeviceExpert, AFailedAllocationLeavesNoHalfMadeChannel) {
  initialize(status);
  // The stand-ins' own first-use allocations are not the expert's.
  create(u"warm", u"_ctr1", status);
  expert->disableChannel(nArbo200::tString(u"warm"), status);
  ASSERT_EQ(status.getCode(), 0);
  bool made = false;
  // n is the allocation that fails, counted from 1. The loop ends at the first n for which the
  // channel is made; if 399 rounds do not get there, made stays false and the last check fails.
  for (std::uint64_t n = 1; n < 400 && !made; ++n) {
    SCOPED_TRACE(n);
    tStatus2 s;
    // Name and link are built before the failure is armed, so that their own allocations are not
    // counted as part of the creation.
    const nArbo200::tString name(u"a");
    nArbo200::tPhysicalChannelConfigurationLink link;
    link.configuration = nArbo200::tPhysicalChannelConfiguration(nArbo200::tString(u"ctr0"));
    boskuControl::failAllocationAt(n);
    nArbo200::iChannelExpert* channel =
        expert->createChannel(name, nArbo200::tPhysicalChannelConfigurationItr(&link), s);
    // Disarmed at once, because the checks and the retry below allocate too.
    boskuControl::failAllocationAt(0);
    made = channel != nullptr;
    if (made) {
      EXPECT_EQ(s.getCode(), 0);
      break;
    }
    ASSERT_EQ(s.getCode(), -50352);
    tStatus2 again;
    // Uses the same channel name and the same counter, so an entry left behind by the failed
    // attempt would refuse it.
    nArbo200::iChannelExpert* retried = create(u"a", u"ctr0", again);
    ASSERT_NE(retried, nullptr) << again.getCode();
    // The group is read again after the channel is disabled, so its pointer is taken while the
    // channel still exists.
    auto* counterGroup = group(retried);
    EXPECT_EQ(counterGroup->inUse, 1u);
    // Frees name and counter, so the next round starts without a channel again.
    expert->disableChannel(nArbo200::tString(u"a"), again);
    ASSERT_EQ(again.getCode(), 0);
    EXPECT_EQ(counterGroup->inUse, 0u) << "the one channel of the counter is gone";
  }
  EXPECT_TRUE(made);
}

// Each allocation from the first foreign attribute through two compiles
// fails once in turn, for every kind of application: the status says
// -50352 (never another code, never nothing) and the experts leak nothing.
TEST_F(C8051CounterDeviceExpert, EveryFailedAllocationOfAnApplicationGivesOutOfMemory) {
  // Types in this list go to outputType, the others to measurementType: 10119 is set as an output
  // type, 10125 as a measurement type.
  const std::int32_t outputs[] = {10119, 10268, 10269};
  for (std::int32_t type : {10125, 10256, 10179, 10359, 10289, 10267, 10360, 10361, 10119, 10269}) {
    SCOPED_TRACE(type);
    const bool output = std::find(std::begin(outputs), std::end(outputs), type) != std::end(outputs);
    bool whole = false;
    // Round 0 fails nothing: the stand-ins' and tables' first uses are not
    // the experts'.
    for (std::uint64_t n = 0; n < 1000 && !whole; ++n) {
      SCOPED_TRACE(n);
      // Taken while one uninitialized expert, left by SetUp or by the round before, is still
      // alive. It counts as one allocation, which explains the live - 1 below.
      const std::int64_t live = boskuControl::liveAllocations();
      delete expert;
      expert = new (std::nothrow) tC8051CounterDeviceExpert();
      tStatus2 s;
      initialize(s);
      links.push_back(std::make_unique<nArbo200::tPhysicalChannelConfigurationLink>());
      links.back()->configuration = nArbo200::tPhysicalChannelConfiguration(nArbo200::tString(u"ctr0"));
      links.back()->configuration.setComponentGUID(terminals.dev1);
      nArbo200::iChannelExpert* channel = expert->createChannel(
          nArbo200::tString(u"a"), nArbo200::tPhysicalChannelConfigurationItr(links.back().get()), s);
      ASSERT_NE(channel, nullptr);
      if (output) {
        halmuControl::tAttributeAccess::hostSet(group(channel)->channelType, 10132, s);
        halmuControl::tAttributeAccess::hostSet(group(channel)->outputType, type, s);
      } else {
        halmuControl::tAttributeAccess::hostSet(group(channel)->measurementType, type, s);
      }
      ASSERT_EQ(s.getCode(), 0);
      // Everything up to here is preparation. The difference to this count covers the attribute
      // lookup and the two compiles.
      const std::uint64_t before = boskuControl::allocationCount();
      boskuControl::failAllocationAt(n);
      // 6300 is not in the channel's own group, so this lookup makes the application expert. If
      // that fails, or the application has no such double attribute, the cast gives null and the
      // set is skipped.
      if (auto* maximum = dynamic_cast<nArbo200::tAttribute<double>*>(channel->queryChannelAttributePtr(6300, s)))
        halmuControl::tAttributeAccess::hostSet(*maximum, 1.0, s);
      expert->compile(s);
      // The second compile runs over a record that is already stored. After a failure in the first
      // one it must also leave the code as it is.
      expert->compile(s);
      boskuControl::failAllocationAt(0);
      // If a complete run takes 25 allocations, n = 25 still hits the last one, while n = 26 gives
      // 25 < 26: nothing failed and the search is over.
      whole = n > 0 && boskuControl::allocationCount() - before < n;
      // The condition covers both n == 0 and whole: these expect 0, the other rounds -50352.
      EXPECT_EQ(s.getCode(), n == 0 || whole ? 0 : -50352);
      // The expert goes before the links its channel was made from, and both must be gone before
      // live allocations are compared.
      delete expert;
      expert = nullptr;
      links.clear();
      if (n > 0) {
        EXPECT_EQ(boskuControl::liveAllocations(), live - 1) << "only the expert of the previous round went";
      }
      // Leaves one idle expert, the state the next round's live count starts from.
      expert = new (std::nothrow) tC8051CounterDeviceExpert();
    }
    EXPECT_TRUE(whole);
  }
}

TEST_F(C8051CounterDeviceExpert, APhysicalNameUsedAsAChannelNameIsRefused) {
  initialize(status);
  // Takes counter 0 under a channel name that is also the physical name of counter 1.
  ASSERT_NE(create(u"_ctr1", u"ctr0", status), nullptr);
  tStatus2 s;
  // Counter 1 is free and "other" is new, yet the code is that of a repeated name: channel names
  // and physical names must not collide with each other either.
  EXPECT_EQ(create(u"other", u"_ctr1", s), nullptr);
  EXPECT_EQ(s.getCode(), -200003);
  EXPECT_EQ(tagsOf(s), std::vector<std::int32_t>{31});
}

TEST_F(C8051CounterDeviceExpert, DisablingTheSecondKeepsTheFirst) {
  initialize(status);
  nArbo200::iChannelExpert* first = create(u"a", u"ctr0", status);
  nArbo200::iChannelExpert* second = create(u"b", u"_ctr1", status);
  ASSERT_NE(second, nullptr);
  // Fetched before the channel is disabled. The group outlives the channel, so inUse can still be
  // read afterwards.
  auto* secondGroup = group(second);
  // The channel was made as "b"; removal ignores case as creation does.
  expert->disableChannel(nArbo200::tString(u"B"), status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(secondGroup->inUse, 0u);
  EXPECT_EQ(group(first)->inUse, 1u);
  {
    tStatus2 s;
    EXPECT_EQ(create(u"c", u"ctr0", s), nullptr);
    EXPECT_EQ(s.getCode(), -200371) << "the first's maps stay";
  }
  EXPECT_NE(create(u"b", u"_ctr1", status), nullptr) << "the second's are gone";
  tStatus2 s;
  // An unknown name is an error, not a silent no-op.
  expert->disableChannel(nArbo200::tString(u"nobody"), s);
  EXPECT_EQ(s.getCode(), -50150);
}

// Below a parent device expert: the parent makes its channel first, the
// new channel becomes its child, and removal is passed up.
TEST_F(C8051CounterDeviceExpert, AParentMakesAndRemovesItsChannelToo) {
  halmuControl::tFakeParentDeviceExpert parent;
  initialize(status);
  // Set after initialize and before the first channel, so that creation already goes through the
  // parent.
  expert->setParentExpert(&parent, status);
  nArbo200::iChannelExpert* channel = create(u"a", u"ctr0", status);
  ASSERT_NE(channel, nullptr);
  ASSERT_EQ(parent.channels.size(), 1u);
  EXPECT_EQ(parent.channels[0]->child(), channel);
  {
    tStatus2 s;
    EXPECT_EQ(create(u"b", u"ctr2", s), nullptr);
    EXPECT_EQ(s.getCode(), -50150) << "refused after the parent made its channel";
  }
  {
    tStatus2 s;
    // The parent's own code must reach the caller unchanged.
    parent.refuseCreate = -200001;
    EXPECT_EQ(create(u"c", u"_ctr1", s), nullptr);
    EXPECT_EQ(s.getCode(), -200001);
    parent.refuseCreate = 0;
  }
  EXPECT_NE(create(u"c", u"_ctr1", status), nullptr) << "a parent's refusal leaves no trace";
  expert->disableChannel(nArbo200::tString(u"a"), status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(parent.removed, std::vector<std::u16string>{u"a"});
  std::vector<std::string> operations;
  for (const auto& call : parent.calls) operations.push_back(call.operation);
  // The four creates are "a", the refused "b", the refused "c" and "c" again. The refused calls
  // are listed because the parent is asked first.
  EXPECT_EQ(operations, (std::vector<std::string>{"create", "create", "create", "create", "disable"}));
  delete expert;  // before the parent and its channels
  expert = nullptr;
}

TEST_F(C8051CounterDeviceExpert, CounterCombinations) {
  // Index 0 stands for the channel on ctr0, index 1 for the one on _ctr1.
  struct tCase {
    const char* name;
    bool measurement[2];
    bool output[2];
    std::int32_t code;
  };
  // A measurement on one counter rules out any use of the other, while two outputs may run
  // together.
  const tCase cases[] = {
      {"M,M", {true, true}, {false, false}, -200147}, {"M,O", {true, false}, {false, true}, -200147},
      {"O,O", {false, false}, {true, true}, 0},       {"M", {true, false}, {false, false}, 0},
      {"O", {false, false}, {true, false}, 0},        {"nothing set", {false, false}, {false, false}, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    delete expert;
    expert = new (std::nothrow) tC8051CounterDeviceExpert();
    tStatus2 s;
    initialize(s);
    // Both channels exist in each case. A channel with neither type set does not count as a second
    // use, so "M" and "O" pass.
    nArbo200::iChannelExpert* channels[] = {create(u"a", u"ctr0", s), create(u"b", u"_ctr1", s)};
    ASSERT_EQ(s.getCode(), 0);
    for (int i = 0; i < 2; ++i) {
      if (c.measurement[i]) halmuControl::tAttributeAccess::hostSet(group(channels[i])->measurementType, 10256, s);
      if (c.output[i]) halmuControl::tAttributeAccess::hostSet(group(channels[i])->outputType, 10268, s);
    }
    ASSERT_EQ(s.getCode(), 0);
    // Called directly, since a compile would bring in failures of its own, such as those of the
    // applications.
    expert->analyzeChannels(s);
    EXPECT_EQ(s.getCode(), c.code);
    if (c.code != 0) {
      ASSERT_NE(s.getDescription(), nullptr);
      const auto& items = s.getDescription()->getReportItems();
      ASSERT_EQ(items.size(), 1u);
      ASSERT_EQ(items[0].strings.size(), 1u);
      EXPECT_EQ(items[0].strings[0], u"{00001001-0000-0000-0000-000000000000}") << "the device GUID";
    }
  }
}

TEST_F(C8051CounterDeviceExpert, CompileAndControlsNeedAnApplicationExpert) {
  initialize(status);
  {
    // No first channel is no input: the output terminal wants one channel.
    tStatus2 none;
    expert->compile(none);
    EXPECT_EQ(none.getCode(), -50150);
    EXPECT_EQ(expert->outputTerminal()->rawDataWidth(), 0u);
  }
  create(u"a", u"ctr0", status);
  ASSERT_EQ(status.getCode(), 0);
  tStatus2 s;
  // The channel exists but has no measurement or output type, so there is no application expert to
  // compile.
  expert->compile(s);
  EXPECT_EQ(s.getCode(), -50150);
  struct tAdder : nArbo200::iItemAdder<nPavo100::tControlOperation> {
    void addItem(const nPavo100::tControlOperation& op, tStatus2&) override { items.push_back(op); }
    std::vector<nPavo100::tControlOperation> items;
  } adder;
  tStatus2 c;
  // Reports the missing application itself instead of just adding nothing, and the adder must stay
  // empty.
  expert->addCommitControlOperations(adder, c);
  EXPECT_EQ(c.getCode(), -50150);
  EXPECT_TRUE(adder.items.empty());
}

TEST_F(C8051CounterDeviceExpert, TheOutputTerminalIsHandedOver) {
  initialize(status);
  struct tAdder : nArbo200::iItemAdder<nCaddo200::tTerminal*> {
    void addItem(nCaddo200::tTerminal* const& t, tStatus2&) override { items.push_back(t); }
    std::vector<nCaddo200::tTerminal*> items;
  } adder;
  // addTerminals reports through this how many terminals it handed over. Without a channel that is
  // the expert's own output terminal.
  std::uint32_t provided = 0;
  expert->addTerminals(adder, provided, status);
  EXPECT_EQ(provided, 1u);
  ASSERT_EQ(adder.items.size(), 1u);
  EXPECT_EQ(adder.items[0], expert->outputTerminal());
}

TEST(C8051CounterIndex, TrailingDigits) {
  struct tCase {
    const char16_t* name;
    std::uint32_t index;
  };
  // 4294967295 means no index was found. Larger numbers are held at 4294967294, which is also the
  // result for that very number. Leading zeros do not count towards the limit, so the long "...01"
  // still gives 1.
  const tCase cases[] = {
      {u"ctr0", 0},
      {u"_ctr1", 1},
      {u"ctr12", 12},
      {u"ctr", 4294967295u},
      {u"", 4294967295u},
      {u"ctr4294967294", 4294967294u},
      {u"ctr4294967296", 4294967294u},
      {u"ctr99999999999", 4294967294u},
      {u"ctr00000000000001", 1},
  };
  for (const tCase& c : cases) {
    tStatus2 s;
    EXPECT_EQ(tC8051CounterDeviceExpert::parseTrailingCounterIndex(nArbo200::tString(c.name), s), c.index);
  }
  tStatus2 failing;
  failing.setCode(-1);
  // A failing status gives the no-index value although the name ends in a digit.
  EXPECT_EQ(tC8051CounterDeviceExpert::parseTrailingCounterIndex(nArbo200::tString(u"ctr0"), failing), 4294967295u);
}

TEST(C8051CounterDeviceExpertBroker, MadeByName) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tC8051CounterDeviceExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t code = 0;
  // The object comes back as a plain tObject, so the three interfaces are reached through the
  // library's cast. It is given back through the same class, not with delete.
  nTrell100::tObject* object = cls->newInstance(code);
  EXPECT_NE(nTrell100::cast<nArbo200::iDeviceExpert>(object), nullptr);
  EXPECT_NE(nTrell100::cast<nArbo200::iControlProviderExpert>(object), nullptr);
  EXPECT_NE(nTrell100::cast<nCaddo200::iTerminalProviderExpert>(object), nullptr);
  cls->deleteInstance(object, code);
  EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace nHoldex100
