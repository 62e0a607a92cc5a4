#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "attributeFixtures.h"
#include "boskuControl/control.h"
#include "halmuControl/attributes.h"
#include "halmuControl/rangeFactory.h"
#include "initializers/attributeRoutines.h"
#include "initializers/generated/initializerBodies.h"
#include "initializers/initializerDispatch.h"
#include "initializers/initializerSteps.h"
#include "nArbo200/tRangeFactory.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {
namespace {

using nArbo200::iAttribute;
using nArbo200::tAttribute;
using nArbo200::tString;
using nInitializerFixtures::tRecordingProvider;
using nWenda100::tStatus2;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::int32_t kEdges[] = {10280, 10171};
constexpr nArbo200::tDiscreteRangeFlyweight<std::int32_t> kEdgeRange = {kEdges, 2, 0, 0, 0};
constexpr std::int32_t kOneEdge[] = {10171};
constexpr nArbo200::tDiscreteRangeFlyweight<std::int32_t> kOneEdgeRange = {kOneEdge, 1, 0, 0, 0};
constexpr nArbo200::tContinuousRangeFlyweight<double> kResistanceRange = {1e-07, kInf, 0};
constexpr const char16_t* kSources[] = {u"_external_channel"};
constexpr nArbo200::tDiscreteRangeFlyweight<const char16_t*> kSourceRange = {kSources, 1, 0, 0, 0};
constexpr const char16_t* kOtherSources[] = {u"other"};
constexpr nArbo200::tDiscreteRangeFlyweight<const char16_t*> kOtherSourceRange = {kOtherSources, 1, 0, 0, 0};

// A small body of every shape a step takes.
constexpr tAttributeStep kBody[] = {
    {.id = 1, .kind = tStepKind::kString, .text = u"_external_channel", .range = &kSourceRange},
    {.id = 2, .kind = tStepKind::kI32, .integer = 10280, .range = &kEdgeRange},
    {.id = 3, .kind = tStepKind::kF64, .real = 350.0, .range = &kResistanceRange},
    {.id = 4, .kind = tStepKind::kStringList},
    {.id = 5, .kind = tStepKind::kBits32, .integer = 7},
    {.id = 6, .kind = tStepKind::kObservableI32, .integer = 10244, .range = &kEdgeRange},
};

struct tBodyShape : ::testing::Test {
  void SetUp() override {
    halmuControl::clearRangeFactoryJournal();
    provider.add("string", 1);
    provider.add("i32", 2);
    provider.add("f64", 3);
    provider.add("stringlist", 4);
    provider.add("u32", 5);
    provider.add("observable", 6);
  }
  void TearDown() override {
    boskuControl::failAllocationAt(0);
    halmuControl::failRangeFactoryCalls(0, 0);
  }
  void run(tStatus2& status) { runAttributeSteps(kBody, provider, status); }
  tRecordingProvider provider;
};

TEST_F(tBodyShape, StoresEveryStepAndAttachesItsRecord) {
  tStatus2 status;
  run(status);
  ASSERT_EQ(status.getCode(), 0);
  auto& source = provider.get<tAttribute<tString>>(1);
  EXPECT_EQ(source.getDefaultValue(), tString(u"_external_channel"));
  EXPECT_EQ(source.coerced(), tString(u"_external_channel"));
  EXPECT_EQ(source.rangeRecord(), &kSourceRange);
  EXPECT_EQ(provider.get<tAttribute<std::int32_t>>(2).getDesiredValue(), 10280);
  EXPECT_EQ(provider.get<tAttribute<std::int32_t>>(2).rangeRecord(), &kEdgeRange);
  EXPECT_EQ(provider.get<tAttribute<nArbo200::tVector<tString>>>(4).getDefaultValue().size(), 1u);
  EXPECT_EQ(provider.get<tAttribute<std::uint32_t>>(5).getDefaultValue(), 7u);
  EXPECT_EQ(provider.get<tAttribute<std::uint32_t>>(5).rangeRecord(), nullptr);
  for (std::uint32_t id = 1; id <= 6; ++id) EXPECT_EQ(provider.at(id).valueState(), 0u) << id;
}

TEST_F(tBodyShape, SkipsAttributesTheProviderLacks) {
  tRecordingProvider sparse;
  sparse.add("f64", 3);
  tStatus2 status;
  runAttributeSteps(kBody, sparse, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(sparse.asked, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(sparse.get<tAttribute<double>>(3).getDefaultValue(), 350.0);
}

TEST_F(tBodyShape, AWarningOnEntryRunsEveryStepAnErrorAsksNothing) {
  tStatus2 warned;
  warned.setCode(200027);
  run(warned);
  EXPECT_EQ(warned.getCode(), 200027);
  EXPECT_EQ(provider.asked.size(), 6u);
  EXPECT_EQ(provider.at(6).valueState(), 0u);

  tRecordingProvider fresh;
  fresh.add("i32", 2);
  tStatus2 failed;
  failed.setCode(-1);
  runAttributeSteps(kBody, fresh, failed);
  EXPECT_TRUE(fresh.asked.empty());
  EXPECT_EQ(fresh.at(2).valueState(), nArbo200::kValueStateConstructed);
}

// A failed factory leaves the previous record and object, and stops the body.
TEST_F(tBodyShape, AFactoryErrorKeepsThePreviousRangeAndStopsTheRest) {
  auto& edge = provider.get<tAttribute<std::int32_t>>(2);
  tStatus2 setup;
  auto* previous = nArbo200::tRangeFactory::getRangeInstancePtr(kOneEdgeRange, setup);
  edge.setRange(&kOneEdgeRange, previous);
  halmuControl::failRangeFactoryCalls(1, -50999);
  tStatus2 status;
  runAttributeSteps(std::span(kBody + 1, 5), provider, status);
  EXPECT_EQ(status.getCode(), -50999);
  EXPECT_EQ(edge.getDefaultValue(), 10280);  // the default went in before the range
  EXPECT_EQ(edge.rangeRecord(), &kOneEdgeRange);
  EXPECT_EQ(edge.rangeObject(), previous);
  EXPECT_EQ(provider.at(3).valueState(), nArbo200::kValueStateConstructed);
  EXPECT_EQ(provider.asked, (std::vector<std::uint32_t>{2}));
}

TEST_F(tBodyShape, AFailedStringCopyLeavesTheRangeAndSkipsTheRest) {
  auto& source = provider.get<tAttribute<tString>>(1);
  tStatus2 setup;
  auto* previous = nArbo200::tRangeFactory::getRangeInstancePtr(kOtherSourceRange, setup);
  source.setRange(&kOtherSourceRange, previous);
  boskuControl::failAllocationAt(1);
  tStatus2 status;
  run(status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory);
  EXPECT_STREQ(status.getFile(), "implementation");
  EXPECT_EQ(status.getLine(), 59u);
  EXPECT_EQ(source.rangeRecord(), &kOtherSourceRange);
  EXPECT_EQ(source.rangeObject(), previous);
  EXPECT_EQ(source.valueState(), nArbo200::kValueStateConstructed);
  EXPECT_EQ(provider.asked, (std::vector<std::uint32_t>{1}));
}

TEST_F(tBodyShape, AFailingObserverGetsEveryFieldPutBackAndNoRange) {
  auto& mode = provider.get<nArbo200::tAttributeObservable<std::int32_t>>(6);
  tStatus2 setup;
  mode.setDefaultValue(10230, setup);
  halmuControl::tAttributeAccess::forceDesired(mode, 10164, nArbo200::kValueStateUserSet);
  mode.markVerified();
  halmuControl::tScriptedCommittalStrategy committal;
  halmuControl::tScriptedRetrievalStrategy retrieval;
  mode.setCommittalStrategy(&committal);
  mode.setRetrievalStrategy(&retrieval);
  halmuControl::tRecordingObserver observer(-200077);
  mode.setObserver(&observer);

  tStatus2 status;
  runAttributeSteps(std::span(kBody + 5, 1), provider, status);
  EXPECT_EQ(status.getCode(), -200077);
  ASSERT_EQ(observer.calls().size(), 1u);
  EXPECT_EQ(observer.calls()[0].oldState, nArbo200::kValueStateUserSet);
  EXPECT_EQ(observer.calls()[0].oldDesired, 10164);
  EXPECT_EQ(observer.calls()[0].newState, nArbo200::kValueStateDefault);
  EXPECT_EQ(observer.calls()[0].newDesired, 10244);
  EXPECT_TRUE(observer.calls()[0].oldIsSameClass);
  EXPECT_EQ(mode.getID(), 6u);
  EXPECT_EQ(mode.valueState(), nArbo200::kValueStateUserSet);
  EXPECT_TRUE(mode.isVerified());
  EXPECT_EQ(mode.getDefaultValue(), 10230);
  EXPECT_EQ(mode.getDesiredValue(), 10164);
  EXPECT_EQ(mode.coerced(), 10164);
  EXPECT_EQ(mode.committalStrategy(), &committal);
  EXPECT_EQ(mode.retrievalStrategy(), &retrieval);
  EXPECT_EQ(mode.observer(), &observer);
  EXPECT_EQ(mode.rangeRecord(), nullptr);
}

TEST_F(tBodyShape, AWrongKindIsRefusedAndTouchesNothing) {
  struct tCase {
    std::uint32_t id;
    const char* type;
  } cases[] = {{1, "u32"}, {2, "u32"}, {3, "u64"}, {4, "string"}, {5, "f64"}, {6, "i32"}};
  for (const tCase& c : cases) {
    tRecordingProvider wrong;
    iAttribute& attribute = wrong.add(c.type, c.id);
    tStatus2 status;
    runAttributeSteps(kBody, wrong, status);
    EXPECT_EQ(status.getCode(), nHolvar100::kWrongObjectClass) << c.id;
    EXPECT_EQ(attribute.valueState(), nArbo200::kValueStateConstructed) << c.id;
    EXPECT_EQ(attribute.rangeRecordAddress(), nullptr) << c.id;
    EXPECT_EQ(wrong.asked.back(), c.id) << "later steps ran";
  }
}

// The generated records: the infinite bound is an IEEE infinity from the
// start, the whole finite range is finite on both sides.
TEST(InitializerRanges, InfiniteAndFiniteBoundsOfTheGeneratedRecords) {
  tRecordingProvider provider;
  provider.add("f64", 6124);
  provider.add("f64", 6110);
  tStatus2 status;
  initializeK402AIChannel(provider, status);
  ASSERT_EQ(status.getCode(), 0);
  auto& resistance = provider.get<tAttribute<double>>(6124);
  double out = 0;
  ASSERT_NE(resistance.rangeObject(), nullptr);
  EXPECT_TRUE(resistance.rangeObject()->coerce(1e+300, out, 6124, status));
  EXPECT_EQ(out, 1e+300);
  EXPECT_TRUE(std::isinf(resistance.rangeObject()->maximum()));
  const auto& limit = provider.get<tAttribute<double>>(6110);
  EXPECT_EQ(limit.rangeObject()->minimum(), -std::numeric_limits<double>::max());
  EXPECT_EQ(limit.rangeObject()->maximum(), std::numeric_limits<double>::max());
}

nHolvar100::tDeviceDescription recordOf(std::uint32_t productNumber) {
  nHolvar100::tDeviceDescription device{};
  device.productName = "test";
  device.productNumber = productNumber;
  return device;
}

using tRoleOperation = void (*)(const nHolvar100::tDeviceDescription&, nArbo200::iAttributeProvider&, tStatus2&);
struct tRoleLine {
  tRoleOperation run;
  std::uint32_t line;
};
constexpr tRoleLine kRoleLines[] = {
    {initializeAIChannelAttributes, 350}, {initializeAIDeviceAttributes, 384}, {initializeAITimingAttributes, 418},
    {initializeAOChannelAttributes, 465}, {initializeAODeviceAttributes, 499}, {initializeAOTimingAttributes, 533},
};

TEST(InitializerDispatch, AProductWithoutTheRoleFailsAtTheRolesLine) {
  // Cantora, a K408 (no AO), a K415 (no AI), the K418 to K421 carriers.
  const std::uint32_t products[] = {0x71DD, 0x730C, 0x70A7, 0x709F, 0x712E, 0x70A1, 0x7132, 0x70A2, 0x76E3};
  for (std::uint32_t product : products) {
    const tDeviceInitializerEntry* row = nullptr;
    tStatus2 found;
    row = findDeviceInitializerEntry(recordOf(product), found);
    ASSERT_NE(row, nullptr) << product;
    const tInitializer roles[] = {row->aiChannel, row->aiDevice, row->aiTiming,
                                  row->aoChannel, row->aoDevice, row->aoTiming};
    for (std::size_t r = 0; r < 6; ++r) {
      if (roles[r] != nullptr) continue;
      tRecordingProvider provider;
      tStatus2 status;
      kRoleLines[r].run(recordOf(product), provider, status);
      EXPECT_EQ(status.getCode(), nHolvar100::kDeviceNotInDescriptionTable) << product;
      EXPECT_STREQ(status.getFile(), "initializerFor");
      EXPECT_EQ(status.getLine(), kRoleLines[r].line) << product;
      EXPECT_TRUE(provider.asked.empty());
    }
  }
}

TEST(InitializerDispatch, AnUnknownProductFailsAtTheLookupAndRunsNothing) {
  for (const tRoleLine& role : kRoleLines) {
    tRecordingProvider provider;
    tStatus2 status;
    role.run(recordOf(0x1234), provider, status);
    EXPECT_EQ(status.getCode(), nHolvar100::kDeviceNotInDescriptionTable);
    EXPECT_EQ(status.getLine(), 319u);
    EXPECT_TRUE(provider.asked.empty());
  }
  tStatus2 failed;
  failed.setCode(-1);
  EXPECT_EQ(findDeviceInitializerEntry(recordOf(0x730C), failed), nullptr);
  EXPECT_EQ(failed.getCode(), -1);
}

const tInitializerBodyEntry& bodyNamed(const char* name) {
  for (const auto& entry : kInitializerBodies)
    if (std::strcmp(entry.name, name) == 0) return entry;
  ADD_FAILURE() << name;
  return kInitializerBodies[0];
}

const tAttributeStep& stepOf(const char* body, std::uint32_t id) {
  const tInitializerBodyEntry& entry = bodyNamed(body);
  for (std::uint32_t i = 0; i < entry.stepCount; ++i)
    if (entry.steps[i].id == id) return entry.steps[i];
  ADD_FAILURE() << body << " " << id;
  return entry.steps[0];
}

template <class R>
const R& recordOf(const tAttributeStep& step) {
  return *step.range.as<R>();
}

// Sample rates are timebases over divisors, throughout the timing tables.
TEST(InitializerArithmetic, RatesAreTimebasesOverDivisors) {
  using tU32Range = nArbo200::tContinuousRangeFlyweight<std::uint32_t>;
  using tF64Range = nArbo200::tContinuousRangeFlyweight<double>;
  const char* timing[] = {"initializeL501AITiming",  "initializeL502AITiming",  "initializeL503AITiming",
                          "initializeK402AITiming",  "initializeK404AAITiming", "initializeK405AITiming",
                          "initializeK407AAITiming", "initializeK408AITiming",  "initializeK409AITiming",
                          "initializeK410AITiming",  "initializeK411AITiming",  "initializeK412AITiming"};
  for (const char* body : timing) {
    const double timebase = stepOf(body, 5269).real;
    const double divisor = recordOf<tU32Range>(stepOf(body, 6379)).minimum;
    const double maximum = recordOf<tF64Range>(stepOf(body, 4932)).maximum;
    EXPECT_NEAR(maximum, timebase / divisor, maximum * 1e-12) << body;
    EXPECT_NEAR(stepOf(body, 8904).real, maximum, maximum * 1e-5) << body;
  }
  // The slowest rates: the timebase over the largest 32-bit divisor, to the last bit.
  EXPECT_EQ(recordOf<tF64Range>(stepOf("initializeK402AITiming", 4932)).minimum, 12e6 / 4294967295.0);
  EXPECT_EQ(recordOf<tF64Range>(stepOf("initializeL501AITiming", 4932)).minimum, 24e6 / 4294967295.0);
  EXPECT_EQ(recordOf<tF64Range>(stepOf("initializeK409AIDevice", 8880)).maximum, 4294967295.0 / 1000.0);
  // The counters' slowest timebase combines the largest prescaler and divisor.
  const auto& prescalers =
      recordOf<nArbo200::tDiscreteRangeFlyweight<std::uint32_t>>(stepOf("initializeC8051MeasurementTimebase", 6323));
  const auto& divisors = recordOf<tU32Range>(stepOf("initializeC8051MeasurementTimebase", 8761));
  EXPECT_EQ(recordOf<tF64Range>(stepOf("initializeC8051MeasurementTimebase", 6322)).minimum,
            24e6 / (prescalers.values[prescalers.count - 1] * divisors.maximum));
  EXPECT_EQ(recordOf<tF64Range>(stepOf("initializeC8051GenerationTimebase", 6338)).minimum, 1953.125);
  // Two small bounds that must not merge: the smallest normal and a subnormal below it.
  const double normal = recordOf<tF64Range>(stepOf("initializeK409AITiming", 8904)).minimum;
  const double subnormal = recordOf<tF64Range>(stepOf("initializeK409AITiming", 8905)).minimum;
  EXPECT_EQ(normal, std::numeric_limits<double>::min());
  EXPECT_LT(subnormal, normal);
  EXPECT_EQ(std::fpclassify(subnormal), FP_SUBNORMAL);
  EXPECT_EQ(subnormal, std::strtod("2.22507e-308", nullptr));
}

// Defaults outside their own ranges are the tables' data, stored as given.
TEST(InitializerArithmetic, DefaultsOutsideTheirRangesStayAsGiven) {
  using tU32Range = nArbo200::tContinuousRangeFlyweight<std::uint32_t>;
  struct tCase {
    const char* body;
    std::uint32_t id;
    std::int64_t value;
    std::uint32_t minimum, maximum;
  } cases[] = {
      {"initializeK404AAITiming", 6379, 12000, 1000000, 4294967295u},
      {"initializeK408AITiming", 6379, 12000, 120000, 4294967295u},
      {"initializeK410AITiming", 6379, 12800, 256, 7936},
      {"initializeL502AITiming", 4917, 2400, 500, 500},
  };
  for (const tCase& c : cases) {
    const tAttributeStep& step = stepOf(c.body, c.id);
    EXPECT_EQ(step.integer, c.value) << c.body;
    EXPECT_EQ(recordOf<tU32Range>(step).minimum, c.minimum) << c.body;
    EXPECT_EQ(recordOf<tU32Range>(step).maximum, c.maximum) << c.body;
  }
  const auto& inverted =
      recordOf<nArbo200::tContinuousRangeFlyweight<std::uint64_t>>(stepOf("initializeMultifunctionAODevice", 8971));
  EXPECT_EQ(inverted.minimum, 1u);
  EXPECT_EQ(inverted.maximum, 0u);
  EXPECT_EQ(stepOf("initializeMultifunctionAODevice", 8971).integer, 0);
}

}  // namespace
}  // namespace nHoldex100
