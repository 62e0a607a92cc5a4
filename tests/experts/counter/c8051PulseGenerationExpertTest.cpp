// Pulse trains through the counter device expert: the counter and resolver records of each mode, the
// period checks, the values in effect read back from a hosted resolver and the update data specification of
// an output timed by samples.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "c8051CounterFixture.h"
#include "experts/counter/c8051CounterDeviceExpert.h"
#include "experts/counter/c8051CounterTimingExpert.h"
#include "experts/counter/c8051PulseGenerationExpert.h"
#include "ferrouControl/configurationObjects.h"
#include "gantuControl/c8051Firmware.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "nWenda100/description.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
namespace {

using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

// The three output types that pulse() writes to attribute 6325. The type decides the expert's mode
// and with it the attribute group in use: the time type gives generation mode 2, whose resolver
// units are also 2, and the frequency type gives units 3.
constexpr std::int32_t kTicksType = 10268;
constexpr std::int32_t kTimeType = 10269;
constexpr std::int32_t kFrequencyType = 10119;
// The fake facade finds a record by primitive ID and environment together. The expert registers
// its counter record under the first environment and its resolver record under the second, so a
// lookup with the wrong one misses a record that exists.
const nPavo100::tEnvironmentID kCounterEnvironment(2, 0);
const nPavo100::tEnvironmentID kResolverEnvironment(1, 0);

// Keeps the operations in the order they arrive, so that one adder passed through several calls
// lets a test compare the whole sequence at once.
struct tAdder : nArbo200::iItemAdder<nPavo100::tControlOperation> {
  void addItem(const nPavo100::tControlOperation& op, tStatus2&) override { items.push_back(op); }
  std::vector<nPavo100::tControlOperation> items;
};

std::vector<std::pair<int, int>> pairsOf(const nHolvar100::tC8051CounterSettings& s) {
  return holvaruTest::terminalPairs(s);
}
// The first word is the application kind, 7 for a free pulse train and 8 for one timed by samples.
// The third carries the sample count set through attribute 4880, as 5000 does in the timed test,
// and is 1 for the free train.
std::vector<std::uint32_t> wordsOf(const nHolvar100::tC8051CounterSettings& s) {
  return {s.field3, s.field4, s.field5, s.field6, s.field7};
}
// Low ticks come first and high ticks second, the reverse of the high, low order in which the
// cases below write them. In time mode both stay 0, because the ticks depend on a rate the
// resolver has not chosen yet.
std::vector<std::uint32_t> furtherOf(const nHolvar100::tC8051CounterSettings& s) { return {s.field9, s.field10}; }

using tItems = holvaruTest::tReportItems;
tItems items(const tStatus2& status) { return holvaruTest::flatReportItems(status); }
// The items before the channel name the device expert appends.
tItems ownItems(const tStatus2& status) {
  // Strips items of tag 0 from the end until another tag shows, so an item of tag 0 in the middle
  // would stay. The empty check keeps back() off an empty list when nothing else was reported.
  tItems all = items(status);
  while (!all.empty() && all.back().first == 0) all.pop_back();
  return all;
}

class C8051PulseGeneration : public holvaruTest::tC8051CounterTest {
 protected:
  void SetUp() override {
    tC8051CounterTest::SetUp();
    reset();
  }
  // Gives each table case a new expert. The outcome goes to a local status. Likewise, cases that
  // expect an error compile into their own status, so that the shared one is still 0 for the next
  // case. The assertion leaves only this function, not the test that called it.
  void reset() {
    tStatus2 s;
    makeExpert(s);
    ASSERT_EQ(s.getCode(), 0);
  }
  // A pulse channel of the output type on the physical channel, its expert made.
  tC8051PulseGenerationExpert* pulse(const char16_t* physical, std::int32_t type) {
    // Null means that the channel or its attribute 6414 could not be had; the reason is then in
    // the shared status, which is why a caller prints its code.
    if (createChannel(u"pulse", physical) == nullptr) return nullptr;
    auto* output = dynamic_cast<nArbo200::tAttributeEnum<nZundra100::tUsageTypeCO>*>(
        channel->queryChannelAttributePtr(6325, status));
    // The type has to be in place before attribute 6414 is queried below, since that query brings
    // the application expert into being and the expert takes its mode from the type.
    tAttributeAccess::hostSet(*output, type, status);
    if (channel->queryChannelAttributePtr(6414, status) == nullptr) return nullptr;
    // These are unchecked casts: they hold because the channel was made by the counter device
    // expert and its type is one of the pulse types above. Passing another type to pulse() would
    // make the result invalid.
    return static_cast<tC8051PulseGenerationExpert*>(
        static_cast<tC8051CounterChannelExpert*>(channel)->applicationExpert());
  }
  // T must be exactly the value type of the attribute, such as std::uint64_t for 4880 and
  // std::int32_t for 4864. With another type the dynamic_cast yields null, and the result is
  // dereferenced here.
  template <class T>
  nArbo200::tAttribute<T>& timing(nArbo200::tAttributeID id) {
    tStatus2 s;
    return *dynamic_cast<nArbo200::tAttribute<T>*>(expert->timingExpert()->attributeProvider().getAttributePtr(id, s));
  }
};

// Follows one pulse train from compile to destruction with nothing set but the types, so the times
// are the defaults of 0.005 s each. Compile registers two records, the resolver's commit picks the
// rate and sends the ticks, the attributes then read back what was picked, and a second compile
// and the destruction show how long the records live.
TEST_F(C8051PulseGeneration, APulseTrainInTimeCommitsBothRecordsAndReadsBackWhatTheResolverChose) {
  tC8051PulseGenerationExpert* p = pulse(u"ctr0", kTimeType);
  ASSERT_NE(p, nullptr) << status.getCode();
  EXPECT_EQ(p->generationMode(), 2u);
  // A counter output channel, as the host makes it.
  auto* channelType =
      dynamic_cast<nArbo200::tAttribute<std::int32_t>*>(channel->queryChannelAttributePtr(6271, status));
  ASSERT_NE(channelType, nullptr);
  tAttributeAccess::hostSet(*channelType, 10132, status);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();

  const auto& settings = p->counterSettings();
  EXPECT_EQ(wordsOf(settings), (std::vector<std::uint32_t>{7, 0, 1, 0, 0}));
  EXPECT_EQ(pairsOf(settings), (std::vector<std::pair<int, int>>{{255, 0}, {255, 0}, {255, 0}, {0, 1}, {255, 1}}));
  EXPECT_EQ(furtherOf(settings), (std::vector<std::uint32_t>{0, 0}));
  const auto& r = p->resolverSettings().parameters;
  // The resolver is told which counter primitive it works for. That is how the ticks it computes
  // at commit reach the right counter.
  EXPECT_EQ(r.targetPrimitiveID, static_cast<std::int32_t>(p->runtimePrimitiveID()));
  EXPECT_EQ(r.applicationKind, 7u);
  EXPECT_EQ(r.units, 2u);
  // With 0 the high time is the exact side and the low side takes what is left of the 65536 tick
  // period. This is what turns the low time from 0.005 s into a longer one further down.
  EXPECT_EQ(r.lowTimeIsExact, 0u);
  EXPECT_EQ(r.highTime, 0.005);
  EXPECT_EQ(r.lowTime, 0.005);
  // Both limits are the requested period, 0.005 + 0.005 = 0.01 s, so the resolver gets a single
  // target and not a range.
  EXPECT_EQ(r.minimum, 0.01);
  EXPECT_EQ(r.maximum, 0.01);
  // Both IDs are kept in locals because the records are looked up once more after the expert, and
  // p with it, is gone.
  const std::uint32_t id = p->runtimePrimitiveID();
  const std::uint32_t resolverID = p->resolverPrimitiveID();
  ASSERT_NE(facade.findRecord(id, kCounterEnvironment), nullptr);
  ASSERT_NE(facade.findRecord(resolverID, kResolverEnvironment), nullptr);
  EXPECT_EQ(facade.findRecord(resolverID, kResolverEnvironment)->className,
            "nHolvar100::tC8051TimebaseResolverSupervisor");
  // Not timed by samples: the output has no update expression.
  EXPECT_FALSE(p->timedOutput());
  EXPECT_EQ(timing<std::int32_t>(4864).coerced(), 10178);
  auto* provider = nTrell100::cast<nCaddo200::iOutputProviderExpert>(
      channel->queryChannelExpertInterfaceChainToParent(nCaddo200::iOutputProviderExpert::classID(), status));
  ASSERT_NE(provider, nullptr);
  // Starts at 7 so that the 0 expected below proves that the call wrote it, even though the
  // expression it returns is null.
  std::uint32_t live = 7;
  EXPECT_EQ(provider->getScaledOutputExpression(live, status), nullptr);
  EXPECT_EQ(live, 0u);

  // The device's output terminal: width, flavor, environment, then the ID.
  const nCaddo200::tTerminal* terminal = expert->outputTerminal();
  EXPECT_EQ(terminal->primitiveID(), id);
  EXPECT_EQ(terminal->rawDataWidth(), 8u);
  EXPECT_EQ(terminal->environment(), kCounterEnvironment);
  ASSERT_NE(terminal->flavor(), nullptr);
  EXPECT_EQ(terminal->flavor()->kind(), nCaddo200::tStreamFlavorKind::kOutput);
  const std::uint32_t* order = terminal->setOrder();
  EXPECT_EQ((std::vector<std::uint32_t>(order, order + 5)), (std::vector<std::uint32_t>{2, 3, 1, 4, 0}));

  // One adder runs through all four calls, so the comparison also shows that each call adds a
  // single operation, that they come in the order commit, start, stop, uncommit, and that all of
  // them address the counter; none goes to the resolver.
  tAdder adder;
  expert->addCommitControlOperations(adder, status);
  expert->addStartControlOperations(adder, status);
  expert->addStopControlOperations(adder, status);
  expert->addUncommitControlOperations(adder, status);
  EXPECT_EQ(adder.items, (std::vector<nPavo100::tControlOperation>{{id, 1}, {id, 2}, {id, 3}, {id, 4}}));

  // The resolver, hosted for the committed record, takes 6 MHz.
  gantuControl::tC8051Firmware firmware;
  gantuControl::tFirmwareRuntime runtime{firmware, id};
  // The reply has to be set before the commit that asks for it. It names the second entry of the
  // ranked list and not the first, so the values read back later can only match if they follow the
  // firmware's answer instead of the expert's own preference.
  firmware.replyWith({255, 4, 1});
  nPavo100::iPrimitiveSupervisor* supervisor = facade.hostSupervisor(resolverID, kResolverEnvironment, runtime, status);
  ASSERT_NE(supervisor, nullptr) << status.getCode();
  supervisor->commit(status);
  ASSERT_EQ(status.getCode(), 0);
  const std::vector<gantuControl::tTimebaseTriple> ranked = firmware.lastList();
  // The size is asserted first because the next two lines index the list.
  ASSERT_GE(ranked.size(), 2u);
  EXPECT_EQ(ranked[0], (gantuControl::tTimebaseTriple{4, 0, 1}));
  EXPECT_EQ(ranked[1], (gantuControl::tTimebaseTriple{255, 4, 1}));
  // The pulse ticks at 6 MHz, the low side taking the rest: {35536, 30000}.
  ASSERT_EQ(firmware.count(gantuControl::kFirmwarePulseTicks), 1u);
  // The count of 1 above means that the checks in this loop run exactly once; without it a missing
  // message would pass unnoticed.
  for (const auto& sent : firmware.log()) {
    if (sent.code != gantuControl::kFirmwarePulseTicks) continue;
    ASSERT_EQ(sent.input.size(), 8u);
    std::uint32_t ticks[2] = {};
    // The payload is two 32-bit words, low ticks first. At 6 MHz the exact high side is 0.005 x
    // 6e6 = 30000 ticks, which leaves 65536 - 30000 = 35536 for the low side. The bytes are copied
    // because a byte buffer must not be read through an integer pointer.
    std::memcpy(ticks, sent.input.data(), sizeof ticks);
    EXPECT_EQ(ticks[0], 35536u);
    EXPECT_EQ(ticks[1], 30000u);
  }
  struct tRead {
    nArbo200::tAttribute<double>& attribute;
    double expected;
  };
  // The low time in effect is 35536 / 6e6, about 0.00592 s, and not the 0.005 s asked for. The
  // high time comes back unchanged since 30000 ticks at 6 MHz are exactly 0.005 s.
  const tRead reads[] = {{p->generationGroup().timebaseRate, 6e6},
                         {p->timeGroup().highTime, 0.005},
                         {p->timeGroup().lowTime, 35536.0 / 6e6}};
  for (const tRead& read : reads) {
    SCOPED_TRACE(read.attribute.getID());
    EXPECT_DOUBLE_EQ(read.attribute.getCoercedValue(status), read.expected);
  }
  EXPECT_EQ(p->generationGroup().masterTimebaseDivisor.getCoercedValue(status), 1u);
  EXPECT_EQ(p->generationGroup().prescaler.getCoercedValue(status), 4u);
  EXPECT_EQ(status.getCode(), 0);

  // A second compile must reuse both records: they are still found under the same IDs, each with
  // one reconfiguration noted. New records would leave the committed ones behind.
  expert->compile(status);
  EXPECT_EQ(facade.findRecord(id, kCounterEnvironment)->reconfigures, std::vector<std::uint32_t>{1});
  EXPECT_EQ(facade.findRecord(resolverID, kResolverEnvironment)->reconfigures, std::vector<std::uint32_t>{1});
  // Destroying the expert has to remove both records. The empty audit then shows that the facade
  // has nothing left to complain about.
  expert.reset();
  EXPECT_EQ(facade.findRecord(id, kCounterEnvironment), nullptr);
  EXPECT_EQ(facade.findRecord(resolverID, kResolverEnvironment), nullptr);
  EXPECT_TRUE(facade.audit().empty());
}

// High and low ticks must add up to 65536. If they do not, the error names the side that should
// have taken the rest, with the value given and the value needed: for ctr0, high 30000 and low
// 35535 report the low ticks and 65536 - 30000 = 35536. For _ctr1 the high ticks are named
// instead, 30001 against 65536 - 35536 = 30000.
TEST_F(C8051PulseGeneration, TicksMustFillThePeriodOnTheSideTheIdleStateNames) {
  struct tCase {
    const char16_t* physical;  // ctr0 idles high (10214), _ctr1 low (10192)
    std::uint32_t high, low;
    std::int32_t code;
    tItems reported;
  };
  const tCase cases[] = {
      {u"ctr0", 30000, 35536, 0, {}},
      {u"ctr0", 30000, 35535, -200077, {{43, 4465}, {25, 35535}, {43, 4465}, {25, 35536}}},
      {u"_ctr1", 30001, 35536, -200077, {{43, 4457}, {25, 30001}, {43, 4457}, {25, 30000}}},
      {u"_ctr1", 1, 65535, 0, {}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.high << "/" << c.low);
    reset();
    tC8051PulseGenerationExpert* p = pulse(c.physical, kTicksType);
    ASSERT_NE(p, nullptr);
    tAttributeAccess::hostSet(p->ticksGroup().highTicks, c.high, status);
    tAttributeAccess::hostSet(p->ticksGroup().lowTicks, c.low, status);
    // Ticks need a timebase given.
    tAttributeAccess::hostSet(p->generationGroup().timebaseRate, 24e6, status);
    ASSERT_EQ(status.getCode(), 0);
    tStatus2 s;
    expert->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    // The counter settings are filled before the sum is judged, so they hold the user's ticks in
    // the refused cases too.
    EXPECT_EQ(furtherOf(p->counterSettings()), (std::vector<std::uint32_t>{c.low, c.high}));
    EXPECT_EQ(ownItems(s), c.reported);
  }
}

// The period limits are turned into limits for one side by subtracting the exact side. For 0.001 s
// high and 0.0005 s low on ctr0, the low time is named and would have to be at least 0.002731 -
// 0.001 = 0.001731 s. On _ctr1 the roles change and the high time is named.
TEST_F(C8051PulseGeneration, APeriodOutsideTheTimebasesReachNamesTheSideThatIsNotExact) {
  // One period of 65536 ticks at 24 MHz is the shortest, about 2.73 ms. The longest is 12288 times
  // that, about 33.55 s.
  const double shortest = 65536.0 / 24e6;
  const double longest = 805306368.0 / 24e6;
  struct tCase {
    const char16_t* physical;
    double high, low;
    tItems reported;
  };
  // The last case is too long, 40 s against 33.55 s. Its lower limit, shortest - 20.0, is negative
  // and is reported as it is, without being raised to 0.
  const tCase cases[] = {
      {u"ctr0", 0.001, 0.0005, {{43, 6331}, {36, 0.0005}, {115, longest - 0.001}, {116, shortest - 0.001}}},
      {u"_ctr1", 0.001, 0.0005, {{43, 6330}, {36, 0.001}, {115, longest - 0.0005}, {116, shortest - 0.0005}}},
      {u"ctr0", 20.0, 20.0, {{43, 6331}, {36, 20.0}, {115, longest - 20.0}, {116, shortest - 20.0}}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.high << "+" << c.low);
    reset();
    tC8051PulseGenerationExpert* p = pulse(c.physical, kTimeType);
    ASSERT_NE(p, nullptr);
    tAttributeAccess::hostSet(p->timeGroup().highTime, c.high, status);
    tAttributeAccess::hostSet(p->timeGroup().lowTime, c.low, status);
    tStatus2 s;
    expert->compile(s);
    EXPECT_EQ(s.getCode(), -200077);
    const tItems got = ownItems(s);
    // Checked before the loop, which indexes both lists by the size of the first.
    ASSERT_EQ(got.size(), c.reported.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].first, c.reported[i].first);
      EXPECT_DOUBLE_EQ(got[i].second, c.reported[i].second);
    }
  }
  // The shortest period itself passes.
  reset();
  // Half of the shortest period on each side adds up to the limit without rounding, so this pins
  // the lower limit as inclusive.
  tC8051PulseGenerationExpert* p = pulse(u"ctr0", kTimeType);
  tAttributeAccess::hostSet(p->timeGroup().highTime, shortest / 2, status);
  tAttributeAccess::hostSet(p->timeGroup().lowTime, shortest / 2, status);
  expert->compile(status);
  EXPECT_EQ(status.getCode(), 0);
}

// The duty cycle becomes ticks of a 65536 tick period: 0.3 x 65536 = 19660.8 gives 19661 high and
// 45875 low. Starting from the low side, 0.7 x 65536 = 45875.2 gives 45875 and the same pair,
// which is why both counters expect equal numbers.
TEST_F(C8051PulseGeneration, TheDutyCycleIsRoundedToTicksOnTheIdleSide) {
  struct tCase {
    const char16_t* physical;
    double duty;
    std::vector<std::uint32_t> further;
    double effective;
  };
  const tCase cases[] = {
      {u"_ctr1", 0.25, {49152, 16384}, 0.25},
      {u"ctr0", 0.25, {49152, 16384}, 0.25},
      {u"ctr0", 0.3, {45875, 19661}, 19661.0 / 65536},
      {u"_ctr1", 0.3, {45875, 19661}, 19661.0 / 65536},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.duty);
    reset();
    tC8051PulseGenerationExpert* p = pulse(c.physical, kFrequencyType);
    ASSERT_NE(p, nullptr);
    tAttributeAccess::hostSet(p->frequencyGroup().dutyCycle, c.duty, status);
    expert->compile(status);
    ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();
    EXPECT_EQ(furtherOf(p->counterSettings()), c.further);
    // The duty cycle in effect is known right after compile, with no resolver hosted, because it
    // depends on the tick counts alone and not on the rate. Dividing by 65536 is exact in a
    // double, so plain equality holds.
    EXPECT_EQ(p->frequencyGroup().dutyCycle.coerced(), c.effective);
    // No frequency is set here, so the default of 100 Hz applies. The resolver receives it as a
    // period in seconds, just as in time mode.
    EXPECT_EQ(p->resolverSettings().parameters.minimum, 1.0 / 100.0);
    EXPECT_EQ(p->resolverSettings().parameters.maximum, 1.0 / 100.0);
    EXPECT_EQ(p->resolverSettings().parameters.units, 3u);
  }
}

// With the rate given there is nothing left to choose, so the frequency must match it exactly.
// 366.2109375 x 65536 is 24e6 and passes, while 366 x 65536 is 23986176 and is refused.
TEST_F(C8051PulseGeneration, AGivenRateMustBeTheFrequencyTimesThePeriod) {
  for (const double frequency : {366.2109375, 366.0}) {
    SCOPED_TRACE(frequency);
    reset();
    tC8051PulseGenerationExpert* p = pulse(u"ctr0", kFrequencyType);
    ASSERT_NE(p, nullptr);
    tAttributeAccess::hostSet(p->frequencyGroup().frequency, frequency, status);
    tAttributeAccess::hostSet(p->generationGroup().timebaseRate, 24e6, status);
    ASSERT_EQ(status.getCode(), 0);
    tStatus2 s;
    expert->compile(s);
    // The comparison is exact on purpose: the literal has a finite binary form, so both places
    // hold the same double.
    if (frequency == 366.2109375) {
      EXPECT_EQ(s.getCode(), 0);
      continue;
    }
    EXPECT_EQ(s.getCode(), -200133);
    const tItems got = ownItems(s);
    std::vector<double> ids;
    for (const auto& [tag, value] : got) {
      if (tag == 43) ids.push_back(value);
    }
    // Items of other tags are skipped; what counts is which attributes the error names and in
    // which order. The frequency and the rate are both the user's, so the error has to name more
    // than one. 6338 is the timebase rate.
    EXPECT_EQ(ids, (std::vector<double>{6338, 6339, 8813, 5269}));
  }
}

TEST_F(C8051PulseGeneration, AnOutputTimedBySamplesExposesItsUpdateSpecification) {
  tC8051PulseGenerationExpert* p = pulse(u"_ctr1", kFrequencyType);
  ASSERT_NE(p, nullptr);
  // These three timing attributes turn the free pulse train into one timed by samples. The sample
  // count set last shows up again as the third word of the counter settings.
  tAttributeAccess::hostSet(timing<std::int32_t>(4935), 10451, status);
  tAttributeAccess::hostSet(timing<std::int32_t>(4864), 10123, status);
  tAttributeAccess::hostSet(timing<std::uint64_t>(4880), std::uint64_t{5000}, status);
  ASSERT_EQ(status.getCode(), 0);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getDescription()->toString();
  EXPECT_TRUE(p->timedOutput());
  EXPECT_EQ(wordsOf(p->counterSettings()), (std::vector<std::uint32_t>{8, 0, 5000, 1, 0}));
  EXPECT_EQ(p->resolverSettings().parameters.applicationKind, 8u);

  auto* provider = nTrell100::cast<nCaddo200::iOutputProviderExpert>(
      channel->queryChannelExpertInterfaceChainToParent(nCaddo200::iOutputProviderExpert::classID(), status));
  ASSERT_NE(provider, nullptr);
  std::uint32_t live = 0;
  const nCaddo200::iOutputExpression* expression = provider->getScaledOutputExpression(live, status);
  EXPECT_EQ(live, 1u);
  // The expression is the expert's own member, not a copy, so it must not be deleted by the caller
  // and lives no longer than the expert.
  ASSERT_EQ(expression, &p->updateSpecification());
  const auto& spec = p->updateSpecification();
  EXPECT_EQ(spec.getCounterPrimitiveID(), p->runtimePrimitiveID());
  EXPECT_EQ(spec.getDataCode(), 1u);
  EXPECT_EQ(spec.getSecondSelector(), 0u);
  EXPECT_EQ(spec.runtime(), &facade);
  EXPECT_EQ(spec.resolverPrimitiveID(), p->resolverPrimitiveID());
  // The value 1 makes the low side the exact one and leaves the rest of the period to the high
  // side, which agrees with the high attributes being named for _ctr1 in the checks above.
  EXPECT_EQ(spec.idleHigh(), 1u) << "counter 1 idles at 10192";
  EXPECT_EQ(spec.periodMode(), 202u);
  // Each side needs at least one tick of the 65536, which leaves at most 65535 for the other.
  EXPECT_EQ(spec.minimumTicks(), 1u);
  EXPECT_EQ(spec.maximumTicks(), 65535u);

  // The scaler it makes asks the resolver through the task.
  nFluv100::iScaler* scaler = expression->createScaler(status);
  ASSERT_NE(scaler, nullptr);
  std::vector<std::uint8_t> rate(8);
  const double sixMHz = 6e6;
  std::memcpy(rate.data(), &sixMHz, sizeof sixMHz);
  // The reply is the rate as the eight raw bytes of a double. It must be in place before scale(),
  // since the scaler sends this query when it first needs the rate.
  facade.scriptReply({p->resolverPrimitiveID(), 0xC8053}, rate);
  const double update[2] = {0.5, 91.552734375};  // 6e6 / 65536
  std::uint32_t ticks[2] = {};
  // One record of two doubles goes in, 16 bytes, and one of two 32-bit tick counts comes out, 8
  // bytes. The frequency fits the scripted 6 MHz, so a duty cycle of 0.5 gives 32768 high ticks.
  scaler->scale(update, 16, ticks, 8, 1, kPulseUpdateDutyCycleAndFrequency, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(ticks[0], 32768u);
  std::int32_t deleted = 0;
  // createScaler hands over a new object. It has to be destroyed through its own class and not
  // with delete.
  scaler->getScalerObject()->getClass()->deleteInstance(scaler->getScalerObject(), deleted);
}

// Lookup is limited to the group of the current mode plus the shared generation group. An
// attribute of another mode is answered with null and no error, so the status is still 0 after the
// foreign lookups.
TEST_F(C8051PulseGeneration, EachModeFindsAndExportsItsOwnGroup) {
  struct tCase {
    std::int32_t type;
    std::vector<nArbo200::tAttributeID> own;
    std::vector<nArbo200::tAttributeID> foreign;
  };
  const tCase cases[] = {
      {kTicksType, {4457, 4465, 664}, {4472, 6330}},
      {kTimeType, {6358, 6330, 6331, 6332}, {4457, 4470}},
      {kFrequencyType, {6357, 4472, 4470, 665}, {6331, 664}},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.type);
    reset();
    tC8051PulseGenerationExpert* p = pulse(u"ctr0", c.type);
    ASSERT_NE(p, nullptr);
    for (nArbo200::tAttributeID id : c.own) EXPECT_NE(p->findAttribute(id, status), nullptr) << id;
    for (nArbo200::tAttributeID id : c.foreign) EXPECT_EQ(p->findAttribute(id, status), nullptr) << id;
    EXPECT_EQ(p->findAttribute(6414, status), &p->generationGroup().attribute6414);
    EXPECT_EQ(status.getCode(), 0);
  }
  // The six values the resolver answers, by code.
  reset();
  tC8051PulseGenerationExpert* p = pulse(u"ctr0", kTimeType);
  ASSERT_NE(p, nullptr);
  struct tRetrieval {
    nArbo200::iAttribute& attribute;
    std::uint32_t code;
  };
  // All six are checked on one expert in time mode, the frequency included, so the retrievals are
  // attached whatever the mode.
  const tRetrieval retrievals[] = {
      {p->generationGroup().timebaseRate, 0xC8059}, {p->generationGroup().masterTimebaseDivisor, 0xC8057},
      {p->generationGroup().prescaler, 0xC8055},    {p->frequencyGroup().frequency, 0xC805A},
      {p->timeGroup().highTime, 0xC805B},           {p->timeGroup().lowTime, 0xC805C},
  };
  for (const tRetrieval& r : retrievals) {
    const auto* retrieval = dynamic_cast<const tC8051ReadableAttributeRetrieval*>(r.attribute.retrievalStrategy());
    ASSERT_NE(retrieval, nullptr) << r.attribute.getID();
    EXPECT_EQ(retrieval->code(), r.code);
  }
  // Export: the attribute 6414 and the mode's group, then the generation
  // group, which holds 6414 as well; only what the user set.
  tAttributeAccess::hostSet(p->generationGroup().timebaseRate, 24e6, status);
  tAttributeAccess::hostSet(p->timeGroup().lowTime, 0.002, status);
  tAttributeAccess::hostSet(p->generationGroup().attribute6414, 1u, status);
  // Set although the expert is in time mode, to show that the export leaves out the groups of the
  // other modes even when the user gave them a value.
  tAttributeAccess::hostSet(p->frequencyGroup().frequency, 200.0, status);
  nTrell100::tMemoryObjectWriter writer;
  p->forEachAttribute(writer, status);
  ASSERT_EQ(status.getCode(), 0);
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  std::vector<std::uint32_t> exported;
  std::int32_t read = 0;
  // Each entry is a 16-bit word, the ID, the size and then the value. The end shows only as a
  // failed read of the leading word, so that status is tested before anything else is read.
  for (;;) {
    reader.readU16(read);
    if (read < 0) break;
    exported.push_back(reader.readU32(read));
    const std::uint32_t size = reader.readU32(read);
    // The value itself is of no interest, but it must be consumed or the next entry would be read
    // from the wrong place. The values set above are 4 or 8 bytes long.
    if (size == 4) reader.readU32(read);
    if (size == 8) reader.readF64(read);
  }
  // 6414 appears twice, once ahead of the mode's group and once inside the generation group. The
  // high time is absent because it was never set.
  EXPECT_EQ(exported, (std::vector<std::uint32_t>{6414, 6331, 6338, 6414}));
}

}  // namespace
}  // namespace nHoldex100

namespace nHoldex100 {
namespace {

// A pulse computation that fails as the resolver's checks do, so that the
// description the expert puts in place shows.
class tFailingPulse final : public tC8051PulseGenerationExpert {
 public:
  tFailingPulse(const tC8051ApplicationConstruction& block, std::int32_t code, tStatus2& status) noexcept
      : tC8051PulseGenerationExpert(block, status), _code(code) {}

 protected:
  // compile() reaches this in place of the real computation, so any code can be injected without
  // finding settings that provoke it. The origin and the number 77 are made up to be recognised
  // afterwards.
  void computePulse(tStatus2& status) override {
    nHolvar100::raiseStatus(status, _code, "tC8051TimebaseResolverSupervisor", 77);
  }

 private:
  std::int32_t _code;
};

// Checks how compile() describes an error raised by the pulse computation. It builds the manager,
// the timing expert and the application expert by hand, without the fixture, because the device
// expert would not create the failing class.
TEST(C8051PulseGenerationFailure, APulseTheTimebaseCannotMeetIsDescribedByItsAttributes) {
  tStatus2 status;
  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  const nHolvar100::tDeviceDescription* record = nHolvar100::findDeviceDescription(0x72CC, status);
  const tC8051CounterInitializerEntry* initializers = findC8051CounterInitializers(*record);
  tC8051CounterAttributeManager manager(2, &facade, status);
  manager.timing().registerAttributes(&facade, status);
  manager.channel(1)->registerAttributes(&facade, status);
  tC8051CounterTimingExpert timing(&facade, nullptr, nullptr, terminals.dev1, &manager, initializers,
                                   terminals.utilities.get(), record, status);
  initializers->device[1](timing.attributeProvider(), status);
  initializers->device[3](timing.attributeProvider(), status);
  ASSERT_EQ(status.getCode(), 0);
  struct tCase {
    std::uint32_t mode;
    std::int32_t code;
    std::vector<double> ids;  // the attributes named, in order
    bool tickLimit;
  };
  // The four codes with a tick limit name the group of the mode, then the timebase attributes.
  // -200305 ends with the sample count attribute 4880 instead. -200077 passes through with no
  // attribute added, so the description is limited to known codes.
  const tCase cases[] = {
      {2, -200137, {6330, 6331, 6332, 825, 6338, 6339, 5269}, true},
      {2, -200746, {6330, 6331, 6332, 825, 6338, 6339, 5269}, true},
      {3, -200136, {4472, 4470, 665, 825, 6338, 6339, 5269}, true},
      {3, -200745, {4472, 4470, 665, 825, 6338, 6339, 5269}, true},
      {2, -200305, {6330, 6331, 6332, 825, 4880}, false},
      {3, -200305, {4472, 4470, 665, 825, 4880}, false},
      {2, -200077, {}, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.code);
    const tCaseInsensitiveBasicString name(u"_ctr1");
    nArbo200::tPhysicalChannelConfiguration physical(nArbo200::tString(u"_ctr1"));
    physical.setComponentGUID(terminals.dev1);
    // The block only holds addresses. The name and the physical channel are declared before the
    // expert and are therefore destroyed after it.
    tC8051ApplicationConstruction block;
    block.channelName = &name;
    block.counter = 1;
    block.physical = &physical;
    block.record = record;
    block.utilities = terminals.utilities.get();
    block.facade = &facade;
    block.manager = &manager;
    block.initializers = initializers;
    block.generationMode = c.mode;
    tStatus2 s;
    std::unique_ptr<tFailingPulse> failing(new (std::nothrow) tFailingPulse(block, c.code, s));
    failing->initializeApplication(s);
    // The setup must succeed, otherwise the code found after compile() could come from here and
    // not from computePulse().
    ASSERT_EQ(s.getCode(), 0);
    failing->compile(s);
    EXPECT_EQ(s.getCode(), c.code);
    EXPECT_STREQ(s.getFile(), "tC8051TimebaseResolverSupervisor") << "the origin stays";
    std::vector<double> ids;
    bool tickLimit = false;
    for (const auto& [tag, value] : items(s)) {
      if (tag == 43) ids.push_back(value);
      // True only for a limit of exactly 65535; a case without such an item leaves it false.
      if (tag == 104) tickLimit = value == 65535.0;
    }
    EXPECT_EQ(ids, c.ids);
    EXPECT_EQ(tickLimit, c.tickLimit);
  }
}

}  // namespace
}  // namespace nHoldex100
