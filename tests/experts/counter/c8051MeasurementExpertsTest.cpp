// The counter measurements through the counter device expert: the counter and resolver records the
// timebase measurements commit, their checks, limits, task-state reactions and scales; each expert's type
// word, live group and terminals; the position's counts and scale.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "c8051CounterFixture.h"
#include "experts/counter/c8051CounterDeviceExpert.h"
#include "experts/counter/c8051PositionMeasurementExpert.h"
#include "experts/counter/c8051TimebaseMeasurementExperts.h"
#include "ferrouControl/configurationObjects.h"
#include "gantuControl/c8051Firmware.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/scaling.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
namespace {

using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

// The facade keys records by primitive ID and environment together, so a lookup for a counter
// record and one for a resolver record must each use their own constant.
const nPavo100::tEnvironmentID kCounterEnvironment{2, 0};
const nPavo100::tEnvironmentID kResolverEnvironment{1, 0};

// Keeps the operations in the order the expert adds them, so a test can compare the whole
// sequence, including that nothing extra was added.
struct tAdder : nArbo200::iItemAdder<nPavo100::tControlOperation> {
  void addItem(const nPavo100::tControlOperation& op, tStatus2&) override { items.push_back(op); }
  std::vector<nPavo100::tControlOperation> items;
};

// The tags of a status's report items in order. A status without a description gives an empty
// list, so callers need no null check of their own.
std::vector<std::int32_t> tagsOf(const tStatus2& status) {
  std::vector<std::int32_t> tags;
  if (status.getDescription() == nullptr) return tags;
  for (const auto& item : status.getDescription()->getReportItems()) tags.push_back(item.tag);
  return tags;
}

// The attribute IDs a description names, in order.
std::vector<std::uint32_t> namedAttributes(const tStatus2& status) {
  std::vector<std::uint32_t> ids;
  if (status.getDescription() == nullptr) return ids;
  for (const auto& item : status.getDescription()->getReportItems()) {
    // Items with other tags are skipped; tag 43 marks the ones whose attributeID is meant.
    if (item.tag == 43) ids.push_back(item.attributeID);
  }
  return ids;
}

// The first double of each item tagged 83, in report order. For a limits error that is the minimum
// and then the maximum, as MeasurementLimits expects.
std::vector<double> reportedDoubles(const tStatus2& status) {
  std::vector<double> values;
  if (status.getDescription() == nullptr) return values;
  for (const auto& item : status.getDescription()->getReportItems()) {
    if (item.tag == 83 && !item.doubles.empty()) values.push_back(item.doubles[0]);
  }
  return values;
}

// Every test starts from a made expert, and the table-driven ones replace it per case. The helpers
// are public because the lambdas in CommonMeasurementChecks reach them through a reference to this
// class, which protected access would refuse.
class C8051TimebaseMeasurement : public holvaruTest::tC8051CounterTest {
 protected:
  void SetUp() override {
    tC8051CounterTest::SetUp();
    makeExpert(status);
  }

 public:
  // A channel of the measurement type on the physical channel, its expert
  // made; the child, when given, is set first.
  template <class T>
  T* measure(const char16_t* physical, std::int32_t type, nArbo200::iChannelExpert* child = nullptr) {
    if (createChannel(u"meas", physical) == nullptr) return nullptr;
    // The child has to be in place before the lookup below, because that lookup makes the
    // measurement expert, which is then tested against this child.
    if (child != nullptr) channel->setChildChannelExpert(child, status);
    auto* typeAttribute = dynamic_cast<nArbo200::tAttributeEnum<nZundra100::tUsageTypeCI>*>(
        channel->queryChannelAttributePtr(6304, status));
    tAttributeAccess::hostSet(*typeAttribute, type, status);
    // Any lookup makes the expert.
    channel->queryChannelAttributePtr(1, status);
    // Null when the type made an expert of a class other than T, so callers check the result
    // before using it.
    return dynamic_cast<T*>(static_cast<tC8051CounterChannelExpert*>(channel)->applicationExpert());
  }
  template <class T>
  nArbo200::tAttribute<T>& attribute(nArbo200::tAttributeID id) {
    // T must be the attribute's exact value type, since the cast gives null for any other: 6322 is
    // read as double, for example, but 6323 and 8761 as std::uint32_t.
    auto* found = dynamic_cast<nArbo200::tAttribute<T>*>(channel->queryChannelAttributePtr(id, status));
    EXPECT_NE(found, nullptr) << id;
    return *found;
  }
  template <class T>
  void set(nArbo200::tAttributeID id, const T& value) {
    tAttributeAccess::hostSet(attribute<T>(id), value, status);
    // ASSERT leaves only this helper, not the calling test. The shared status keeps the error, so
    // the test's next check of it fails too.
    ASSERT_EQ(status.getCode(), 0) << id;
  }
  // Timing attributes such as 4966 and 1412 belong to the timing expert, not to the channel, so
  // attribute() does not serve for them. The local status keeps a failed lookup out of the
  // fixture's.
  nArbo200::tAttribute<std::int32_t>& timing(nArbo200::tAttributeID id) {
    tStatus2 s;
    return *dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(
        expert->timingExpert()->attributeProvider().getAttributePtr(id, s));
  }
  static std::vector<std::pair<int, int>> pairsOf(const nHolvar100::tC8051CounterSettings& settings) {
    return holvaruTest::terminalPairs(settings);
  }
  // The record's words without the terminals, as one list, so that a mismatch prints all five
  // together. field3 is the type word; in the position test field7 carries the initial count.
  static std::vector<std::uint32_t> wordsOf(const nHolvar100::tC8051CounterSettings& s) {
    return {s.field3, s.field4, s.field5, s.field6, s.field7};
  }
};

TEST_F(C8051TimebaseMeasurement, PeriodInSecondsCommitsBothRecordsAndReadsTheTimebaseInEffect) {
  auto* period = measure<tC8051PeriodMeasurementExpert>(u"ctr0", 10256);
  ASSERT_NE(period, nullptr) << status.getCode();
  set<double>(6301, 0.0001);
  set<double>(6300, 1.0);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();

  const std::uint32_t id = period->runtimePrimitiveID();
  const std::uint32_t resolverID = period->resolverPrimitiveID();
  const auto& settings = period->counterSettings();
  EXPECT_EQ(wordsOf(settings), (std::vector<std::uint32_t>{1, 0, 1, 1, 0}));
  // Only the third pair, the measurement's input, selects a line: 0 for ctr0. The other four keep
  // 255 as their line.
  EXPECT_EQ(pairsOf(settings), (std::vector<std::pair<int, int>>{{255, 0}, {255, 0}, {0, 0}, {255, 0}, {255, 1}}));
  const auto* stored = facade.findRecord(resolverID, kResolverEnvironment);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->className, "nHolvar100::tC8051TimebaseResolverSupervisor");
  const auto& p = period->resolverSettings().parameters;
  // The resolver's record points back at the counter's record through this ID, so the two must
  // come from the same compile.
  EXPECT_EQ(p.targetPrimitiveID, static_cast<std::int32_t>(id));
  EXPECT_EQ(p.productNumber, 0x72CCu);
  EXPECT_EQ(p.resolverMode, 1u);
  EXPECT_EQ(p.counterIndex, 0u);
  EXPECT_EQ(p.applicationKind, 1u);
  EXPECT_EQ(p.units, 2u);
  EXPECT_EQ(p.minimum, 0.0001);
  EXPECT_EQ(p.maximum, 1.0);
  // These are 0 or 1 flags, so a zero sum means none is set: the host fixed no part of the
  // timebase and the resolver is free to choose it.
  EXPECT_EQ(p.timebaseRateSpecified + p.prescalerSpecified + p.masterTimebaseDivisorSpecified, 0u);
  EXPECT_EQ(period->currentScaleExpression(), &period->periodExpression());

  tAdder adder;
  expert->addCommitControlOperations(adder, status);
  expert->addStartControlOperations(adder, status);
  expert->addStopControlOperations(adder, status);
  expert->addUncommitControlOperations(adder, status);
  // One adder collects all four phases, and together they give just these two operations. Both go
  // to the counter's primitive; the resolver's gets none.
  EXPECT_EQ(adder.items, (std::vector<nPavo100::tControlOperation>{{id, 1}, {id, 4}}));

  // The host's runtime takes the record; the firmware picks 24 MHz.
  gantuControl::tC8051Firmware firmware;
  gantuControl::tFirmwareRuntime runtime{firmware, id};
  // The reply must be queued before the commit below, which is when the resolver asks the
  // firmware.
  firmware.replyWith({1, 0, 1});
  nPavo100::iPrimitiveSupervisor* supervisor = facade.hostSupervisor(resolverID, kResolverEnvironment, runtime, status);
  ASSERT_NE(supervisor, nullptr);
  supervisor->commit(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(firmware.lastList().front(), (gantuControl::tTimebaseTriple{1, 0, 1}));
  // Rate, divisor and prescaler were never set by the host. What is read here is what the commit
  // settled on, so these lines must come after it.
  EXPECT_EQ(attribute<double>(6322).getCoercedValue(status), 24e6);
  EXPECT_EQ(attribute<std::uint32_t>(6323).getCoercedValue(status), 1u);
  EXPECT_EQ(attribute<std::uint32_t>(8761).getCoercedValue(status), 1u);

  halmuControl::tScalingContext context;
  // 24000 counts at the 24 MHz in effect are 24000 / 24e6 = 0.001 seconds.
  const std::vector<std::uint32_t> counts{24000};
  context.setRawBlock(period->dataSpecification(), counts);
  nFluv100::iScaler* scaler = period->currentScaleExpression()->createScaler(context, status);
  ASSERT_NE(scaler, nullptr) << status.getCode();
  double seconds = 0.0;
  scaler->scale(&seconds, 1, status);
  EXPECT_DOUBLE_EQ(seconds, 0.001);
  // The scaler is destroyed through its object's class, not with delete, and must not be used
  // after this.
  nTrell100::tObject* object = scaler->getScalerObject();
  std::int32_t deleted = 0;
  object->getClass()->deleteInstance(object, deleted);

  // A second compile must reconfigure the two existing records, once each, and must not register a
  // second observer for task state 3.
  expert->compile(status);
  EXPECT_EQ(stored->reconfigures, std::vector<std::uint32_t>{1});
  EXPECT_EQ(facade.findRecord(id, kCounterEnvironment)->reconfigures, std::vector<std::uint32_t>{1});
  EXPECT_EQ(facade.taskStateObservers(3).size(), 1u);
  EXPECT_EQ(status.getCode(), 0);

  // Destroying the expert has to undo everything it gave the facade: both records, both primitive
  // IDs and the observers. An observer left behind would be called on a dead expert.
  expert.reset();
  EXPECT_EQ(facade.findRecord(resolverID, kResolverEnvironment), nullptr);
  EXPECT_EQ(facade.findRecord(id, kCounterEnvironment), nullptr);
  for (std::uint32_t outstanding : facade.outstandingIDs()) {
    EXPECT_NE(outstanding, id);
    EXPECT_NE(outstanding, resolverID);
  }
  for (std::int32_t state : {3, 8, 9}) EXPECT_TRUE(facade.taskStateObservers(state).empty()) << state;
  EXPECT_TRUE(facade.audit().empty());
}

// With the initializers' limits no timebase reaches the maximum: the
// resolver refuses the commit.
TEST_F(C8051TimebaseMeasurement, DefaultLimitsFailTheCommit) {
  struct tCase {
    std::int32_t type;
    std::int32_t code;
  };
  // Both types fail for the same reason but report it differently: 10256 works in seconds, 10179
  // in hertz.
  for (const tCase& c : {tCase{10256, -200137}, tCase{10179, -200136}}) {
    SCOPED_TRACE(c.type);
    // Each case gets a fresh expert so that no attribute set earlier carries over. The old one is
    // destroyed inside reset, before the new one is initialized, so its records and IDs are gone
    // by then.
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* period = measure<tC8051PeriodMeasurementExpert>(u"ctr0", c.type);
    ASSERT_NE(period, nullptr);
    // The compile succeeds even with these limits; the refusal comes only when the resolver's
    // supervisor commits.
    expert->compile(status);
    ASSERT_EQ(status.getCode(), 0);
    gantuControl::tC8051Firmware firmware;
    gantuControl::tFirmwareRuntime runtime{firmware, period->runtimePrimitiveID()};
    firmware.replyWithSent(0);
    nPavo100::iPrimitiveSupervisor* supervisor =
        facade.hostSupervisor(period->resolverPrimitiveID(), kResolverEnvironment, runtime, status);
    ASSERT_NE(supervisor, nullptr);
    // The expected error goes into its own status, because the fixture's is used again by the next
    // case and must stay at 0.
    tStatus2 commit;
    supervisor->commit(commit);
    EXPECT_EQ(commit.getCode(), c.code);
  }
}

TEST_F(C8051TimebaseMeasurement, TimebaseRateDivisorAndPrescaler) {
  struct tCase {
    const char* name;
    std::int32_t units;  // 0: seconds, the default
    double rate;         // 0: not set
    std::uint32_t divisor;
    std::uint32_t prescaler;
    std::int32_t code;
  };
  // With a 24 MHz master, divisor 4 and prescaler 6 give 24e6 / 24 = 1e6, which matches the rate.
  // Prescaler 5 gives 1.2e6 and contradicts it. Ticks need a known timebase: the rate alone is
  // enough, or divisor and prescaler together, but not the divisor alone.
  const tCase cases[] = {
      {"consistent", 0, 1e6, 4, 6, 0},
      {"prescaler 5", 0, 1e6, 4, 5, -200133},
      {"ticks with the divisor only", 10304, 0, 4, 0, -200133},
      {"ticks with divisor and prescaler", 10304, 0, 4, 6, 0},
      {"ticks with the rate only", 10304, 1e6, 0, 0, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* period = measure<tC8051PeriodMeasurementExpert>(u"ctr0", 10256);
    ASSERT_NE(period, nullptr);
    set<double>(6301, 0.001);
    set<double>(6300, 1.0);
    if (c.units != 0) set<std::int32_t>(6307, c.units);
    // A zero in the table skips the call instead of setting 0, because setting an attribute is
    // what raises its "specified" flag in the resolver's record.
    if (c.rate != 0) set<double>(6322, c.rate);
    if (c.divisor != 0) set<std::uint32_t>(6323, c.divisor);
    if (c.prescaler != 0) set<std::uint32_t>(8761, c.prescaler);
    tStatus2 s;
    expert->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    const auto& p = period->resolverSettings().parameters;
    if (c.code == 0) {
      EXPECT_EQ(p.timebaseRateSpecified, c.rate != 0 ? 1u : 0u);
      EXPECT_EQ(p.masterTimebaseDivisorSpecified, c.divisor != 0 ? 1u : 0u);
      EXPECT_EQ(p.prescalerSpecified, c.prescaler != 0 ? 1u : 0u);
      if (c.prescaler != 0) {
        EXPECT_EQ(p.prescaler, c.prescaler);
      }
      EXPECT_EQ(p.units, c.units == 10304 ? 1u : 2u);
      // Ticks are the counts as they stand.
      EXPECT_EQ(
          dynamic_cast<const nCaddo200::tInputLinearScaleExpression*>(period->currentScaleExpression()) != nullptr,
          c.units == 10304);
    } else {
      EXPECT_EQ(namedAttributes(s), (std::vector<std::uint32_t>{6322, 6323, 8761, 5269}));
      EXPECT_EQ(tagsOf(s).size(), 9u) << "four pairs, then the channel";
      // The contradiction is found before the resolver's record is added, so a failed compile
      // leaves none behind.
      EXPECT_FALSE(period->resolverRecordAdded());
    }
  }
}

TEST_F(C8051TimebaseMeasurement, InputTerminalAndEdge) {
  struct tCase {
    const char16_t* physical;
    const char16_t* forcedDefault;  // null: the initializer's
    std::int32_t edge;              // 0: the default (10280)
    std::int32_t code;
    std::pair<int, int> third;
  };
  const tCase cases[] = {
      {u"ctr0", nullptr, 0, 0, {0, 0}},
      {u"_ctr1", nullptr, 10171, 0, {1, 1}},
      {u"ctr0", u"PFI3", 0, -50150, {255, 0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.code);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* period = measure<tC8051PeriodMeasurementExpert>(c.physical, 10256);
    ASSERT_NE(period, nullptr);
    set<double>(6300, 1.0);
    if (c.edge != 0) set<std::int32_t>(2130, c.edge);
    if (c.forcedDefault != nullptr) {
      // Default and desired value are both replaced while the state stays "default", so the expert
      // meets an unsupported terminal that does not count as set by the user.
      tAttributeAccess::forceDefault(period->period().inputTerminal, nArbo200::tString(c.forcedDefault));
      tAttributeAccess::forceDesired(period->period().inputTerminal, nArbo200::tString(c.forcedDefault),
                                     nArbo200::kValueStateDefault);
    }
    tStatus2 s;
    expert->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    const auto& third = period->counterSettings().terminals[2];
    EXPECT_EQ(std::make_pair(int{third.line}, int{third.flag}), c.third);
  }
}

TEST_F(C8051TimebaseMeasurement, CommonMeasurementChecks) {
  struct tCase {
    const char* name;
    // A plain function pointer: the lambdas capture nothing and get the fixture as their argument,
    // which is why they write t.status and t.expert.
    void (*set)(C8051TimebaseMeasurement&);
    std::int32_t code;
    std::vector<std::uint32_t> named;
  };
  const tCase cases[] = {
      {"pause trigger 10152",
       [](C8051TimebaseMeasurement& t) { tAttributeAccess::hostSet(t.timing(4966), 10152, t.status); },
       -200077,
       {}},
      {"6252 forced, 512 forced too",
       [](C8051TimebaseMeasurement& t) {
         auto* device6252 =
             dynamic_cast<nArbo200::tAttribute<std::uint64_t>*>(t.expert->queryDeviceAttributePtr(6252, t.status));
         ASSERT_NE(device6252, nullptr);
         // 512 is forced as well to fix the order of the checks. On its own it gives -200216, as
         // the next case shows, so getting -200217 here means 6252 is checked first.
         tAttributeAccess::forceDesired(*device6252, std::uint64_t{3}, nArbo200::kValueStateUserSet);
         tAttributeAccess::forceDesired(t.attribute<std::int32_t>(512), 10000, nArbo200::kValueStateUserSet);
       },
       -200217,
       {6252, 4935}},
      {"512 forced",
       [](C8051TimebaseMeasurement& t) {
         tAttributeAccess::forceDesired(t.attribute<std::int32_t>(512), 10000, nArbo200::kValueStateUserSet);
       },
       -200216,
       {512, 4935}},
      {"output terminals set",
       [](C8051TimebaseMeasurement& t) {
         nArbo200::tVector<nArbo200::tString> list;
         list.push_back(nArbo200::tString(u"PFI0"));
         auto* outputs = dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<nArbo200::tString>>*>(
             t.expert->timingExpert()->attributeProvider().getAttributePtr(1412, t.status));
         tAttributeAccess::hostSet(*outputs, list, t.status);
       },
       -200375,
       {1412}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* period = measure<tC8051PeriodMeasurementExpert>(u"ctr0", 10256);
    ASSERT_NE(period, nullptr);
    set<double>(6300, 1.0);
    // This is the case's own function from the table, not the fixture's set(). It runs after the
    // expert is made, since the attributes it changes belong to that expert and its channel.
    c.set(*this);
    ASSERT_EQ(status.getCode(), 0);
    tStatus2 s;
    expert->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    if (!c.named.empty()) {
      EXPECT_EQ(namedAttributes(s), c.named);
    }
    if (c.code == -200077) {
      // For an unsupported value the description also lists the supported ones, in an item tagged
      // 19. For the pause trigger that list must be exactly 10230.
      bool listed = false;
      for (const auto& item : s.getDescription()->getReportItems())
        listed = listed || (item.tag == 19 && item.integers == std::vector<std::int64_t>{10230});
      EXPECT_TRUE(listed);
    }
  }
}

TEST_F(C8051TimebaseMeasurement, MeasurementLimits) {
  // The channel as the task sees it: its own minimum and maximum.
  halmuControl::tFakeChannelExpert top;
  nArbo200::tAttribute<double> ownMinimum(6301), ownMaximum(6300);
  tStatus2 s;
  // Both limits are 50 so that they cannot be mistaken for the 5.0 set on the measurement. The
  // reported pair then shows which channel the error text was built from.
  ownMinimum.setDefaultValue(50.0, s);
  ownMaximum.setDefaultValue(50.0, s);
  top.addAttribute(ownMinimum);
  top.addAttribute(ownMaximum);
  struct tCase {
    const char* name;
    std::int32_t type;
    std::int32_t units;
    double minimum, maximum;
    bool taskChannel;
    std::int32_t code;
    std::vector<double> expected;  // the block's limits, or the reported values
  };
  // Equal limits are refused either way. The error names 5.0 and 5.0 when the facade knows no task
  // channel, and the task channel's 50.0 and 50.0 when it does. In ticks the block's limits stay
  // 0.
  const tCase cases[] = {
      {"seconds", 10256, 10364, 0.5, 2.0, false, 0, {0.5, 2.0}},
      {"hertz", 10179, 10373, 0.5, 2.0, false, 0, {0.5, 2.0}},
      {"equal limits, no task channel", 10256, 10364, 5.0, 5.0, false, -200082, {5.0, 5.0}},
      {"equal limits, the channel's own", 10256, 10364, 5.0, 5.0, true, -200082, {50.0, 50.0}},
      {"ticks at a given rate", 10256, 10304, 1.0, 2.0, false, 0, {0.0, 0.0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have registered the task channel, and the cases without one depend on
    // its absence.
    facade.removeTaskChannel(u"meas");
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* period = measure<tC8051PeriodMeasurementExpert>(u"ctr0", c.type);
    ASSERT_NE(period, nullptr);
    if (c.taskChannel) facade.setTaskChannel(u"meas", &top);
    set<std::int32_t>(c.type == 10179 ? 6305 : 6307, c.units);
    set<double>(6300, c.maximum);
    set<double>(6301, c.minimum);
    // Without a rate, or a divisor with a prescaler, ticks fail with -200133 before the limits
    // matter.
    if (c.units == 10304) set<double>(6322, 1e6);
    tStatus2 compiled;
    expert->compile(compiled);
    EXPECT_EQ(compiled.getCode(), c.code);
    const auto& p = period->resolverSettings().parameters;
    if (c.code == 0) {
      EXPECT_EQ((std::vector<double>{p.minimum, p.maximum}), c.expected);
    } else {
      EXPECT_EQ(namedAttributes(compiled), (std::vector<std::uint32_t>{6301, 6300}));
      EXPECT_EQ(reportedDoubles(compiled), c.expected);
    }
    if (c.units == 10304) {
      EXPECT_EQ(attribute<double>(6301).coerced(), 1.0);
      // In ticks the limits set above give way to the counter's whole range: 1 up to 4294967295,
      // which is 2^32 - 1, the largest 32-bit count.
      EXPECT_EQ(attribute<double>(6300).coerced(), 4294967295.0);
    }
  }
  // top is local to this test while the facade belongs to the fixture, so the pointer must be
  // taken back before top goes out of scope.
  facade.removeTaskChannel(u"meas");
}

TEST_F(C8051TimebaseMeasurement, TaskStatesHandTheChildsLimitsToTheResolver) {
  halmuControl::tFakeChannelExpert child;
  nArbo200::tAttribute<double> minimum(6301), maximum(6300);
  child.addAttribute(minimum);
  child.addAttribute(maximum);
  auto* width = measure<tC8051PulseWidthMeasurementExpert>(u"ctr0", 10359, &child);
  ASSERT_NE(width, nullptr) << status.getCode();
  struct tCase {
    std::int32_t state;
    bool readsTheResolver;
  };
  // States 3 and 5 leave the child's limits reading through the resolver, and 8 and 9 take that
  // away. The order matters: 5 follows 3 to show that the link stays, and the second 3 shows that
  // it can be made again after 8.
  for (const tCase& c : {tCase{3, true}, tCase{5, true}, tCase{8, false}, tCase{3, true}, tCase{9, false}}) {
    SCOPED_TRACE(c.state);
    facade.deliverTaskState(c.state, status);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(minimum.retrievalStrategy() != nullptr, c.readsTheResolver);
    EXPECT_EQ(maximum.retrievalStrategy() != nullptr, c.readsTheResolver);
  }
  expert.reset();
  EXPECT_TRUE(facade.taskStateObservers(3).empty());

  // A child whose 6301 is no f64 attribute.
  halmuControl::tFakeChannelExpert wrong;
  nArbo200::tAttribute<std::uint32_t> counts(6301);
  wrong.addAttribute(counts);
  expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
  expert->initialize(facade, configuration, status);
  // The result is ignored because the error is the point. The fixture's status stays failed from
  // here on, so further steps in this test would need a fresh one.
  measure<tC8051PulseWidthMeasurementExpert>(u"ctr0", 10359, &wrong);
  EXPECT_EQ(status.getCode(), -89000);
}

TEST_F(C8051TimebaseMeasurement, EachExpertsTypeWordGroupAndScale) {
  struct tCase {
    std::int32_t type;
    std::uint32_t word;
    nArbo200::tAttributeID own, foreign;  // one of its live group's, one of another group's
    bool reciprocal;
    std::pair<int, int> first, third;
  };
  const tCase cases[] = {
      {10256, 1, 6307, 6305, false, {255, 0}, {0, 0}}, {10179, 2, 6305, 6307, true, {255, 0}, {0, 0}},
      {10359, 3, 2083, 6319, false, {255, 0}, {0, 0}}, {10289, 4, 6319, 2083, false, {255, 0}, {0, 0}},
      {10267, 5, 6316, 6319, false, {1, 0}, {0, 0}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.type);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* measurement = measure<tC8051BaseMeasurementWithTimebaseExpert>(u"ctr0", c.type);
    ASSERT_NE(measurement, nullptr);
    EXPECT_NE(channel->queryChannelAttributePtr(c.own, status), nullptr);
    // Only the made type's group is live, so another group's ID gives null. That is no error: the
    // status must still be 0 after the compile.
    EXPECT_EQ(channel->queryChannelAttributePtr(c.foreign, status), nullptr);
    expert->compile(status);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(measurement->counterSettings().field3, c.word);
    // The same type word goes into both records, so a change to one must be made to the other.
    EXPECT_EQ(measurement->resolverSettings().parameters.applicationKind, c.word);
    const auto& pairs = measurement->counterSettings().terminals;
    EXPECT_EQ(std::make_pair(int{pairs[0].line}, int{pairs[0].flag}), c.first);
    EXPECT_EQ(std::make_pair(int{pairs[2].line}, int{pairs[2].flag}), c.third);
    const nCaddo200::iInputExpression* current = measurement->currentScaleExpression();
    if (c.reciprocal) {
      auto* reciprocal = dynamic_cast<const nCaddo200::tInputReciprocalScaleExpression*>(current);
      ASSERT_NE(reciprocal, nullptr);
      // Frequency is built on the same period expression, not on a copy: 24000 counts at 24 MHz
      // are 0.001 seconds, and so 1000 hertz.
      EXPECT_EQ(reciprocal->input(), &measurement->periodExpression()) << "hertz: one over the period";
    } else {
      EXPECT_EQ(current, &measurement->periodExpression());
    }
  }
}

TEST_F(C8051TimebaseMeasurement, TwoEdgeSeparationOutputTerminal) {
  struct tCase {
    const char16_t* physical;
    const char16_t* terminal;
    std::int32_t code;
    int fifthSelect;
  };
  // Only PFI0 on counter 1 is accepted, and its case does not matter. Another terminal on counter
  // 1 is an unsupported value, while on ctr0 setting any output is refused with -200375. In both
  // failures the fifth pair keeps 255.
  const tCase cases[] = {
      {u"_ctr1", u"pfi0", 0, 0},
      {u"_ctr1", u"PFI1", -200077, 255},
      {u"ctr0", u"PFI0", -200375, 255},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.code);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* separation = measure<tC8051TwoEdgeSeparationMeasurementExpert>(c.physical, 10267);
    ASSERT_NE(separation, nullptr);
    nArbo200::tVector<nArbo200::tString> list;
    list.push_back(nArbo200::tString(c.terminal));
    auto* outputs = dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<nArbo200::tString>>*>(
        expert->timingExpert()->attributeProvider().getAttributePtr(1412, status));
    tAttributeAccess::hostSet(*outputs, list, status);
    ASSERT_EQ(status.getCode(), 0);
    tStatus2 s;
    expert->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    EXPECT_EQ(separation->counterSettings().terminals[4].line, c.fifthSelect);
    if (c.physical[0] == u'_') {
      // Counter 1's output names the full "PFI0" whatever was asked.
      ASSERT_EQ(outputs->coerced().size(), 1u);
      EXPECT_EQ(outputs->coerced()[0],
                terminals.utilities->getFullTerminalName(terminals.dev1, nArbo200::tString(u"PFI0"), status));
    }
  }
}

TEST_F(C8051TimebaseMeasurement, PositionCountsFromTheInitialPosition) {
  struct tCase {
    const char* name;
    std::int32_t type;
    std::int32_t units;  // 0: the default (degrees, or the linear default)
    nArbo200::tAttributeID initialID;
    double initial;
    std::uint32_t word;
    double readBack;
    double factor;
  };
  // 100 / 15 is 6.67, which rounds to 7 counts and reads back as 7 * 15 = 105. -100 gives -7,
  // stored in two's complement as 0xFFFFFFF9. Ticks are not rounded but cut: 12.9 becomes 12.
  const tCase cases[] = {
      {"angle 100 at 15 per count", 10360, 0, 2177, 100.0, 7, 105.0, 15.0},
      {"angle -100 keeps its sign", 10360, 0, 2177, -100.0, 0xFFFFFFF9u, -105.0, 15.0},
      {"linear ticks truncate", 10361, 10304, 2325, 12.9, 12, 12.0, 1.0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    expert.reset(new (std::nothrow) tC8051CounterDeviceExpert());
    expert->initialize(facade, configuration, status);
    auto* position = measure<tC8051PositionMeasurementExpert>(u"ctr0", c.type);
    ASSERT_NE(position, nullptr);
    if (c.units != 0) set<std::int32_t>(c.type == 10360 ? 6310 : 6313, c.units);
    set<double>(c.initialID, c.initial);
    expert->compile(status);
    ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();
    const auto& settings = position->counterSettings();
    // Angular and linear positions share type word 6, which follows the five of the timebase
    // measurements.
    EXPECT_EQ(settings.field3, 6u);
    EXPECT_EQ(settings.field7, c.word);
    EXPECT_EQ(attribute<double>(c.initialID).coerced(), c.readBack);
    EXPECT_EQ(position->scaleFactor(), c.factor);
    EXPECT_EQ(position->dataSpecification().getFormatCode(), 6u) << "signed counts";
    // A position needs no timebase, so the counter's record is the only one. The count also shows
    // that the previous case's records went away with its expert.
    EXPECT_TRUE(facade.storedRecords().size() == 1) << "no resolver record";

    // The data's counts scale to the position.
    halmuControl::tScalingContext context;
    // The negative count checks the sign: read as unsigned, -7 would be 4294967289 and scale to a
    // huge position.
    const std::vector<std::int32_t> counts{-7, 7};
    context.setRawBlock(position->dataSpecification(), counts);
    const std::vector<double> scaled = halmuControl::runScaler(*position->currentScaleExpression(), context, 2, status);
    EXPECT_EQ(scaled, (std::vector<double>{-7.0 * c.factor, 7.0 * c.factor}));

    tAdder adder;
    expert->addStartControlOperations(adder, status);
    expert->addStopControlOperations(adder, status);
    const std::uint32_t id = position->runtimePrimitiveID();
    // Start and stop use operation codes of their own here, 4100 and 4101, where the period
    // measurement gave 1 and 4.
    EXPECT_EQ(adder.items, (std::vector<nPavo100::tControlOperation>{{id, 4100}, {id, 4101}}));
  }
}

}  // namespace
}  // namespace nHoldex100
