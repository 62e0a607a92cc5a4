/*
 * The tests drive a tTimingExpert built on simulated terminals and compare the divisors, actual
 * rates, statuses and control operations it produces with values worked out by hand. The
 * TimingExpert fixture sets up the configuration object, make() builds and initialises an expert
 * for one product, and compute() or routeSampleClockAndCommit() then runs it. compute() needs the
 * order source, timebase rate, divisor, with one status passed through all three steps.
 * NetworkCarrier extends the fixture with a device family that gives the expert a route handler.
 * The facade collects the records and IDs handed out, so tests can check that destroying the
 * expert gives them back.
 */
#include "experts/timing/timingExpert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "attributeListHash.h"
#include "configurationObjectAudit.h"
#include "experts/timing/generated/triggerTables.h"
#include "experts/timing/triggerExperts.h"
#include "experts/timing/updateRateCommittalStrategy.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/settings/deviceServiceSettings.h"
#include "simulatedTerminals.h"

using nHolvar100::kAttrMasterTimebaseSource;
using nHolvar100::kAttrSampleClockSource;
using nHolvar100::kAttrSampleClockTimebaseSource;

namespace {

using namespace nHoldex100;
using nWenda100::tStatus2;

// The array is the template argument of tListHash, so it needs static storage. The two plain
// numbers at its end are the output attributes of the clock export routes, looked up again in the
// export test; without them that lookup would have no entry to find.
constexpr nArbo200::tAttributeID kIDs[] = {kAttrSampleRate,
                                           kAttrSampleClockDivisor,
                                           kAttrSampleClockTerminal,
                                           kAttrSampleClockSource,
                                           kAttrSampleClockEdge,
                                           kAttrMasterTimebaseRate,
                                           kAttrMasterTimebaseSource,
                                           kAttrSampleClockTimebaseRate,
                                           kAttrSampleClockTimebaseDivisor,
                                           kAttrSampleClockTimebaseSource,
                                           kAttrSampleClockTimebaseEdge,
                                           5719,
                                           8814};
constexpr std::int32_t kEdgeRising = 10280;
const tRouteString kTimebaseDestination(u"ai/SampleClockTimebase");
const tRouteString kClockDestination(u"ai/SampleClock");
// Multiples of the 256 step that step mode may choose from. No count is passed with the pointer,
// so the closing 0 has to stay last. The largest, 31, gives 31 * 256 = 7936, the maximum divisor
// the step mode cases use.
constexpr std::uint32_t kMultiples[] = {1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                        17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 0};

using tListHash = tAttributeListHash<kIDs>;

// The comparison goes through std::string so that contents and not pointers are compared. An
// unknown name records a non-fatal failure and returns null, so the test keeps running; tests that
// copy the result with *deviceOf(...) rely on the name being in the table.
const nHolvar100::tDeviceDescription* deviceOf(const char* product) {
  for (const auto* device : nHolvar100::kDeviceDescriptions)
    if (std::string(device->productName) == product) return device;
  ADD_FAILURE() << product;
  return nullptr;
}

// T must be exactly the attribute's value type, because the cast to tAttribute<T> is what gives
// access to the setter. That is why callers write std::uint32_t{1} or 0.0 and not a bare 1 or 0. A
// failed ASSERT leaves only this helper, not the calling test.
template <class T>
void setDefault(nArbo200::iAttribute* attribute, const T& value) {
  tStatus2 status;
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
  ASSERT_NE(typed, nullptr);
  typed->setDefaultValue(value, status);
  ASSERT_EQ(status.getCode(), 0);
}
// Works like setDefault but stores a desired value, which takes the attribute out of its default
// state. The difference matters even for equal numbers: a divisor set this way is kept, while one
// stored as a default is computed anew.
template <class T>
void userSet(nArbo200::iAttribute* attribute, const T& value) {
  tStatus2 status;
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
  ASSERT_NE(typed, nullptr);
  typed->setDesiredValue(value, status);
  ASSERT_EQ(status.getCode(), 0);
}

// Each test starts without an expert and calls make() itself, so it can choose the product and the
// device identity. The configuration object exists from SetUp on, since make() hands it to the
// expert.
class TimingExpert : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    // The specifiers are state outside the fixture. They are reset here and again in TearDown so
    // that one test's routes cannot show up in the next.
    rilo2uControl::resetSpecifiers();
    // The simulated-device property set here is what isSimulated() is expected to report as 1.
    object = ferrouControl::addConfigurationObject({terminals.dev1, {{kPropertySimulatedDevice, 1}}, {}});
  }
  void TearDown() override {
    // The expert goes first, while the configuration object, the facade and the terminals it was
    // initialised with still exist. Waiting for the member destructors would be too late, because
    // the base TearDown runs before them.
    expert.reset();
    rilo2uControl::resetSpecifiers();
    tConfigurationObjectTest::TearDown();
  }

  // Initialised on a product, with the defaults the initializers store.
  tStatus2 make(const nHolvar100::tDeviceDescription* device, const nTrell100::tGUID& guid) {
    // reset() deletes the expert of an earlier call before the new one is initialised below, so a
    // test can call make() once per case in a loop.
    expert.reset(new (std::nothrow) tTimingExpert());
    tStatus2 status;
    expert->initialize(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), guid, device, hash,
                       kClockDestination, status);
    // Without a sub-expert there are no defaults to store. This is the path of the zero GUID,
    // where the status returned is still 0; a null device leaves here with a fatal status instead.
    if (status.isFatal() || expert->subExpert() == nullptr) return status;
    // These go in as defaults and not as user values, because the divisor is computed only while
    // its attribute is in the default state. With 1000.0 here, a 24 MHz timebase gives 24e6 / 1000
    // = 24000.
    setDefault(attribute(kAttrSampleRate), 1000.0);
    setDefault(attribute(kAttrSampleClockDivisor), std::uint32_t{1});
    setDefault(attribute(kAttrSampleClockSource), nArbo200::tString(u"OnboardClock"));
    setDefault(attribute(kAttrSampleClockEdge), kEdgeRising);
    setDefault(attribute(kAttrMasterTimebaseSource), nArbo200::tString(u"OnboardClock"));
    setDefault(attribute(kAttrMasterTimebaseRate), 0.0);
    setDefault(attribute(kAttrSampleClockTimebaseRate), 0.0);
    setDefault(attribute(kAttrSampleClockTimebaseDivisor), std::uint32_t{1});
    setDefault(attribute(kAttrSampleClockTimebaseSource), nArbo200::tString(u"MasterTimebase"));
    setDefault(attribute(kAttrSampleClockTimebaseEdge), kEdgeRising);
    return status;
  }
  // The lookup status is dropped. Tests that care about the result compare the pointer itself, for
  // example with the clock source that compute() reports.
  nArbo200::iAttribute* attribute(nArbo200::tAttributeID id) {
    tStatus2 status;
    return expert->getAttributePtr(id, status);
  }

  // The outputs start out unset, null and 0, so a test can tell a value the expert wrote from one
  // it left alone.
  struct tClocks {
    tStatus2 status;
    f64k actual;
    nArbo200::iAttribute* source = nullptr;
    std::uint32_t multiple = 0;
  };
  // The clock computation of an analog-input expert.
  tClocks compute(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t stepMode = 0) {
    tClocks out;
    // The source has to be resolved before the timebase rate, and the rate has to be known before
    // the divisor that divides it. One status goes through all three calls, so a failure in an
    // early step shows in the result as well.
    expert->subExpert()->resolveSource(out.status);
    expert->computeTimebaseRate(1, kTimebaseDestination, out.status, nullptr, 0, 0, 0);
    // The step size 256 and the multiples count only in step mode; with stepMode 0 the expected
    // multiple stays 0. In step mode the divisor is 256 times the multiple that is handed back.
    expert->computeSampleClockDivisor(minimum, maximum, kClockDestination, out.status, &out.source, &out.actual,
                                      &floorToU32WithSlack, 0, stepMode, 256, kMultiples, &out.multiple);
    return out;
  }

  // Routes the onboard sample clock, then collects the control operations.
  void routeSampleClockAndCommit(tStatus2& status) {
    expert->routeSampleClock(tRouteString(), kClockDestination, status, 0);
    // Two recorders keep the commit and uncommit lists apart so that their orders can be compared.
    // The lists are copied to members because the recorders end with this call.
    halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, uncommit;
    expert->addCommitControlOperations(commit, status);
    expert->addUncommitControlOperations(uncommit, status);
    commits = commit.items();
    uncommits = uncommit.items();
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  tListHash hash;
  nFerro100::ItessaObject* object = nullptr;
  // Declared after the terminals, facade and hash it uses, so it would also be destroyed before
  // them if TearDown had not already released it.
  std::unique_ptr<tTimingExpert> expert;
  // Empty until routeSampleClockAndCommit() fills them.
  std::vector<nPavo100::tControlOperation> commits, uncommits;
};

TEST_F(TimingExpert, InitializeOnAProductKeepsTheConfigurationBalanced) {
  ASSERT_EQ(make(deviceOf("USB-L502"), terminals.dev1).getCode(), 0);
  EXPECT_EQ(expert->isSimulated(), 1u);
  ASSERT_NE(expert->subExpert(), nullptr);
  ASSERT_NE(expert->sampleClockRoute(), nullptr);
  EXPECT_EQ(expert->routeHandlerSettings(), nullptr);
  // The default is the full terminal name: the device name put in front of the destination, so
  // ai/SampleClock becomes /Dev1/ai/SampleClock.
  EXPECT_EQ(expert->sampleClockTerminal().getDefaultValue(), nArbo200::tString(u"/Dev1/ai/SampleClock"));

  tStatus2 status;
  // A null device is refused with a status, and by then the working expert from above has already
  // been replaced.
  EXPECT_EQ(make(nullptr, terminals.dev1).getCode(), nHolvar100::kInvalidArgument);
}

// A default-constructed GUID still initialises with status 0, but leaves the expert without a
// sub-expert. Choosing divisors and routing then report kOperationNotSupported, whereas collecting
// control operations succeeds and adds nothing.
TEST_F(TimingExpert, ZeroDeviceIdentityHasNoSubExpertAndNoRoutes) {
  ASSERT_EQ(make(deviceOf("USB-L502"), nTrell100::tGUID()).getCode(), 0);
  EXPECT_EQ(expert->subExpert(), nullptr);
  EXPECT_EQ(expert->sampleClockRoute(), nullptr);
  tStatus2 select;
  expert->selectDivisor(f64k(1000.0), 500, 65535, select, nullptr, nullptr);
  EXPECT_EQ(select.getCode(), nHolvar100::kOperationNotSupported);
  // The code alone would not tell which check raised it. The recorded line does: 599 for
  // selectDivisor, 397 for computeSampleClockDivisor below.
  EXPECT_EQ(select.getLine(), 599u);
  tStatus2 divisor;
  expert->computeSampleClockDivisor(500, 65535, kClockDestination, divisor, nullptr, nullptr, &floorToU32WithSlack, 0,
                                    0, 0, nullptr, nullptr);
  EXPECT_EQ(divisor.getCode(), nHolvar100::kOperationNotSupported);
  EXPECT_EQ(divisor.getLine(), 397u);
  tStatus2 route;
  expert->routeSampleClock(tRouteString(), kClockDestination, route, 0);
  EXPECT_EQ(route.getCode(), nHolvar100::kOperationNotSupported);
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit;
  tStatus2 status;
  expert->addCommitControlOperations(commit, status);
  // The same recorder takes both lists, so the one check for emptiness below covers commit and
  // uncommit.
  expert->addUncommitControlOperations(commit, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(commit.items().empty());
}

// The expected divisor is the timebase over the rate, held within minimum and maximum. What
// happens at the limits depends on the mode: outside step mode a limit is reported through the
// status, while in step mode a divisor that is too large becomes the largest multiple with status
// 0.
TEST_F(TimingExpert, SampleClockDivisors) {
  struct tCase {
    const char* name;
    double rate;  // user rate; 0: the default 1000
    std::uint32_t minimum, maximum, stepMode;
    std::int32_t code;
    std::uint32_t divisor;
    double actual;
    std::uint32_t multiple;
  };
  const double m = 24e6;
  // With the 24 MHz timebase, 1 kHz gives 24000. At 1 MHz the quotient is 24, under the minimum of
  // 500, so the call fails and the divisor reads 1. At 1 Hz it is 24000000, cut to 65535, or to 31
  // * 256 = 7936 in step mode. At 4800 Hz it is 5000; 5000 / 256 is 19.53, so multiple 19 is taken
  // and the divisor is 19 * 256 = 4864, which makes the clock a little faster than asked.
  const tCase cases[] = {
      {"1 kHz", 0.0, 500, 4294967295u, 0, 0, 24000, 1000.0, 0},
      {"below the minimum", 1e6, 500, 4294967295u, 0, nHolvar100::kRateTooHighForTimebase, 1, m, 0},
      {"above the maximum", 1.0, 500, 65535, 0, kDivisorAboveMaximum, 65535, m / 65535, 0},
      {"above the maximum, step mode", 1.0, 256, 7936, 1, 0, 7936, m / 7936, 31},
      {"step 256: 5000", 4800.0, 256, 7936, 1, 0, 4864, m / 4864, 19},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(make(deviceOf("USB-L502"), terminals.dev1).getCode(), 0);
    if (c.rate != 0.0) userSet(attribute(kAttrSampleRate), c.rate);
    tClocks clocks = compute(c.minimum, c.maximum, c.stepMode);
    EXPECT_EQ(clocks.status.getCode(), c.code);
    EXPECT_EQ(expert->sampleClockDivisor().coerced(), c.divisor);
    // The actual rate is compared only when the code is not negative, so the m in the failing case
    // is never checked.
    if (c.code >= 0) {
      ASSERT_TRUE(clocks.actual.isSet());
      EXPECT_DOUBLE_EQ(clocks.actual.value, c.actual);
      // With the onboard clock no source attribute is handed back; the external clock cases
      // further down expect one.
      EXPECT_EQ(clocks.source, nullptr);
    }
    EXPECT_EQ(clocks.multiple, c.multiple);
    if (c.code == nHolvar100::kRateTooHighForTimebase) {
      EXPECT_EQ(clocks.status.getLine(), 461u);
      std::map<std::int32_t, double> items;
      // The items are gathered by tag so that their order does not matter. Tag 43 carries its
      // content in attributeID and the others in their first double.
      for (const auto& item : clocks.status.getDescription()->getReportItems()) {
        if (item.tag == 43) items[43] = item.attributeID;
        if (!item.doubles.empty()) items[item.tag] = item.doubles[0];
      }
      // Tag 83 holds the rate asked for, and tag 115 the highest one possible: the timebase over
      // the smallest divisor, 24e6 / 500 = 48000.
      EXPECT_EQ(items, (std::map<std::int32_t, double>{{43, 4932}, {83, 1e6}, {115, m / 500}}));
    }
  }
}

TEST_F(TimingExpert, AUserDivisorIsKept) {
  ASSERT_EQ(make(deviceOf("USB-L502"), terminals.dev1).getCode(), 0);
  // The default rate of 1000 would lead to 24000. Because the user's 48000 is kept, the rate
  // follows from the divisor instead: 24e6 / 48000 = 500.
  userSet(attribute(kAttrSampleClockDivisor), std::uint32_t{48000});
  tClocks clocks = compute(500, 4294967295u);
  EXPECT_EQ(clocks.status.getCode(), 0);
  EXPECT_EQ(expert->sampleClockDivisor().coerced(), 48000u);
  EXPECT_DOUBLE_EQ(clocks.actual.value, 500.0);
}

TEST_F(TimingExpert, ExternalClocksAndTimebases) {
  struct tCase {
    const char* name;
    const char16_t* clockSource;     // null: onboard
    const char16_t* timebaseSource;  // null: master
    double rate;                     // 0: none given
    std::uint32_t stepMode;
    std::int32_t code;
    // Kept apart from the value because 0.0 is a real result here: an external clock without a
    // rate reports 0.0, which differs from reporting nothing.
    bool reportsActual;
    double actual;
  };
  // An external timebase without a rate leaves nothing to divide, and step mode does not accept an
  // external clock. An external clock for which the user gave no rate reports 0.0, not the default
  // 1000. The source named 20MHzTimebase has a known rate, so a user rate of 2e7 passes and 1e7 is
  // a mismatch.
  const tCase cases[] = {
      {"external timebase without rate", nullptr, u"PFI2", 0.0, 0, kTimebaseRateUnknown, false, 0.0},
      {"step mode with an external clock", u"PFI1", nullptr, 0.0, 1, kStepModeNeedsOnboardClock, false, 0.0},
      {"external clock without rate", u"PFI1", nullptr, 0.0, 0, 0, true, 0.0},
      {"20 MHz timebase at its rate", u"20MHzTimebase", nullptr, 2e7, 0, 0, true, 2e7},
      {"20 MHz timebase at another rate", u"20MHzTimebase", nullptr, 1e7, 0, kNamedTimebaseRateMismatch, false, 0.0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(make(deviceOf("USB-L502"), terminals.dev1).getCode(), 0);
    if (c.clockSource != nullptr) userSet(attribute(kAttrSampleClockSource), nArbo200::tString(c.clockSource));
    if (c.timebaseSource != nullptr)
      userSet(attribute(kAttrSampleClockTimebaseSource), nArbo200::tString(c.timebaseSource));
    if (c.rate != 0.0) userSet(attribute(kAttrSampleRate), c.rate);
    tClocks clocks = compute(500, 4294967295u, c.stepMode);
    EXPECT_EQ(clocks.status.getCode(), c.code);
    EXPECT_EQ(clocks.actual.isSet(), c.reportsActual);
    if (c.reportsActual) {
      EXPECT_EQ(clocks.actual.value, c.actual);
      // The pointers are compared, so this must be the very attribute the expert has registered
      // and not an equal copy.
      EXPECT_EQ(clocks.source, attribute(kAttrSampleClockSource));
    }
  }
}

TEST_F(TimingExpert, SelectDivisorOnTheFiveDivisorList) {
  ASSERT_EQ(make(deviceOf("Lumenkit"), terminals.dev1).getCode(), 0);
  tStatus2 resolve;
  // selectDivisor reads the rate of the source, so the source has to be resolved first.
  expert->subExpert()->resolveSource(resolve);
  ASSERT_EQ(resolve.getCode(), 0);
  // first and last mark a half-open range in the divisor list. last can still be dereferenced, as
  // it points either to the next divisor or to the 0 that closes the list.
  struct tCase {
    f64k rate;
    std::uint32_t result;
    std::uint32_t atLast;  // the entry the range ends before; 0: the list's end
    std::ptrdiff_t size;
  };
  // The list begins with 1 and 4 and ends with 48 and the closing 0. A rate of 1.0 leaves just 48,
  // 100.0 leaves the four entries from 4 on, and 40000.0 leaves only 1, so the range stops at the
  // 4. An unset rate keeps all five. The returned value is the first entry of the range each time.
  const tCase cases[] = {{f64k(1.0), 48, 0, 1}, {f64k(100.0), 4, 0, 4}, {f64k(40000.0), 1, 4, 1}, {f64k(), 1, 0, 5}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.rate.value);
    tStatus2 status;
    const std::uint32_t* first = nullptr;
    const std::uint32_t* last = nullptr;
    EXPECT_EQ(expert->selectDivisor(c.rate, 500, 65535, status, &first, &last), c.result);
    EXPECT_EQ(status.getCode(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(*first, c.result);
    EXPECT_EQ(*last, c.atLast);
    EXPECT_EQ(last - first, c.size);
  }
  // Under an error the source rate reads unset: one divisor.
  tStatus2 failing(-50103);
  const std::uint32_t* first = nullptr;
  const std::uint32_t* last = nullptr;
  // The same rate and limits gave 4 and a range of four entries above, so the difference comes
  // from the incoming status alone.
  EXPECT_EQ(expert->selectDivisor(f64k(100.0), 500, 65535, failing, &first, &last), 1u);
  EXPECT_EQ(last - first, 1);
}

TEST_F(TimingExpert, NetworkCarrierAddsTheRouteHandlerLast) {
  // deviceOf() gives a pointer to a constant table entry, so the test changes a copy. Only the
  // family is replaced; everything else stays that of the original product.
  nHolvar100::tDeviceDescription carrier = *deviceOf("USB-L502");
  const nHolvar100::tDeviceFamilyDescription family{nHolvar100::kFamilyNetworkCarrier, 0, 0, 0, 0};
  carrier.family = &family;
  ASSERT_EQ(make(&carrier, terminals.dev1).getCode(), 0);
  ASSERT_NE(expert->routeHandlerSettings(), nullptr);
  const std::uint32_t id = expert->routeHandlerSettings()->getPrimitiveID();
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit, uncommit;
  tStatus2 status;
  expert->addCommitControlOperations(commit, status);
  expert->addUncommitControlOperations(uncommit, status);
  EXPECT_EQ(status.getCode(), 0);
  // The K401 routes leave their controls to the route handler.
  EXPECT_EQ(commit.items(), (std::vector<nPavo100::tControlOperation>{{id, 1}}));
  // The second member is the operation, 1 at commit and 4 at uncommit, and both lists address the
  // same primitive.
  EXPECT_EQ(uncommit.items(), (std::vector<nPavo100::tControlOperation>{{id, 4}}));
  EXPECT_NE(nTrell100::cast<tK401RouteSpecifierStrategyParamBlock>(expert->parameterBlock()), nullptr);
  const auto& record = expert->routeHandlerSettings()->getSettings();
  EXPECT_EQ(record.identifier.getGUID(), terminals.dev1);
  EXPECT_STREQ(record.identifier.getName(), "K401RouteHandler");
  EXPECT_EQ(record.identifier.getNumber(), 0);
  // Destroying the expert has to return the primitive ID it took for the route handler. The later
  // reset in TearDown then finds nothing left to do.
  expert.reset();
  EXPECT_TRUE(facade.outstandingIDs().empty());
}

// USB-K408 runs from 12 MHz: the default rate of 1000 gives 12e6 / 1000 = 12000, and a divisor of
// 4800 gives 12e6 / 4800 = 2500. The other two products divide 24 MHz.
TEST_F(TimingExpert, DivisorOnEachProductAndInEachValueState) {
  struct tCase {
    const char* product;
    std::uint32_t state;  // of the divisor attribute
    std::uint32_t divisor;
    double actual;
  };
  // The divisor is computed only while it holds its default; in every other
  // state its current value divides the timebase.
  const tCase cases[] = {
      {"USB-L502", nArbo200::kValueStateDefault, 24000, 1000.0},
      {"Lumenkit", nArbo200::kValueStateDefault, 24000, 1000.0},
      {"USB-K408", nArbo200::kValueStateDefault, 12000, 1000.0},
      {"USB-K408", nArbo200::kValueStateUserSet, 4800, 2500.0},
      {"USB-K408", nArbo200::kValueStateExpertSet, 4800, 2500.0},
      {"USB-K408", nArbo200::kValueStateConstructed, 4800, 2500.0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.product) + " state " + std::to_string(c.state));
    ASSERT_EQ(make(deviceOf(c.product), terminals.dev1).getCode(), 0);
    auto& divisor = expert->sampleClockDivisor();
    tStatus2 set;
    // The setter names do not match the states they lead to: setDesiredValue gives the user-set
    // state and setUserDesiredValue the expert-set one. The constructed state has no setter of its
    // own, so the value is stored first and the state forced afterwards. The default state needs
    // nothing, as make() has just stored a default.
    if (c.state == nArbo200::kValueStateUserSet) divisor.setDesiredValue(4800, set);
    if (c.state == nArbo200::kValueStateExpertSet) divisor.setUserDesiredValue(4800, set);
    if (c.state == nArbo200::kValueStateConstructed) {
      divisor.setCoercedValue(4800, set);
      divisor.setValueState(nArbo200::kValueStateConstructed);
    }
    ASSERT_EQ(set.getCode(), 0);
    // Makes sure the case really starts in the state it names; otherwise a changed setter could
    // let it pass for the wrong reason.
    ASSERT_EQ(divisor.valueState(), c.state);
    tClocks clocks = compute(2, 4294967295u);
    EXPECT_EQ(clocks.status.getCode(), 0);
    EXPECT_EQ(divisor.coerced(), c.divisor);
    ASSERT_TRUE(clocks.actual.isSet());
    EXPECT_DOUBLE_EQ(clocks.actual.value, c.actual);
  }
}

// The description and its family are members because the carrier keeps a pointer to the family and
// both have to last for the whole test. Derived members are destroyed before those of the base
// fixture, but the inherited TearDown has released the expert by then.
class NetworkCarrier : public TimingExpert {
 protected:
  void SetUp() override {
    TimingExpert::SetUp();
    carrier = *deviceOf("USB-L502");
    carrier.family = &family;
    ASSERT_EQ(make(&carrier, terminals.dev1).getCode(), 0);
    // A fatal failure in SetUp makes the test framework skip the test body, so the tests below can
    // use the route handler settings without checking for null.
    ASSERT_NE(expert->routeHandlerSettings(), nullptr);
  }

  nHolvar100::tDeviceDescription carrier{};
  const nHolvar100::tDeviceFamilyDescription family{nHolvar100::kFamilyNetworkCarrier, 0, 0, 0, 0};
};

TEST_F(NetworkCarrier, CommittedRouteHandlerRecordIsRemovedWithTheExpert) {
  tStatus2 status;
  expert->routeHandlerSettings()->commit(status);
  ASSERT_EQ(status.getCode(), 0);
  const std::uint32_t id = expert->routeHandlerSettings()->getPrimitiveID();
  // Exactly one record has to be there before the first element is accessed below.
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  const auto& stored = facade.storedRecords()[0];
  EXPECT_EQ(stored.primitiveID, id);
  EXPECT_EQ(stored.className, "nHolvar100::tK401RouteHandlerSupervisor");
  EXPECT_EQ(stored.environment, nPavo100::tEnvironmentID(2, 0, ""));
  // The record is stored through a pointer to a base type. The cast yields null if the expert
  // committed some other kind of settings, which the next line catches.
  const auto* record = dynamic_cast<const nHolvar100::tK401RouteHandlerSettings*>(stored.record);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->identifier.getGUID(), terminals.dev1);
  EXPECT_STREQ(record->identifier.getName(), "K401RouteHandler");
  EXPECT_EQ(record->identifier.getNumber(), 0);
  const std::vector<std::uint32_t> fields{record->pfi0Usage,  record->pfi0Input,  record->pfi0Output,
                                          record->pfi0Invert, record->field5,     record->pfi1Usage,
                                          record->pfi1Input,  record->pfi1Output, record->pfi1Invert};
  // No trigger has been routed yet, so all nine terminal fields are still 0 in the committed
  // record.
  EXPECT_EQ(fields, std::vector<std::uint32_t>(9, 0));
  // This empties the list that stored refers into, so neither stored nor record may be read
  // afterwards.
  expert.reset();
  EXPECT_TRUE(facade.storedRecords().empty());
  EXPECT_TRUE(facade.outstandingIDs().empty());
}

// The trigger works on the expert's own parameter block, so the terminals it claims end up in the
// expert's route handler record. Compiling repeatedly thus shows whether earlier claims are
// removed.
TEST_F(NetworkCarrier, RecompileStartsFromAClearedRouteHandler) {
  using namespace nTriggerTables;
  // Static because the array is a template argument of the hash below. It lists just the start
  // trigger's attributes, as no other trigger is built here.
  static constexpr nArbo200::tAttributeID kTriggerIDs[] = {
      kStartIDs.type,     kStartIDs.exportTerminals, kStartIDs.source,    kStartIDs.condition,
      kStartIDs.terminal, kAttrStartDelay,           kAttrStartDelayUnits};
  tAttributeListHash<kTriggerIDs> triggerHash;
  tPlexAttributeMap triggerMap;
  tStatus2 status;
  // The map has to be set up with the hash before the trigger's constructor registers its
  // attributes in it.
  triggerMap.initialize(&facade, triggerHash, status);
  tStartTriggerExpert trigger(&facade, terminals.utilities.get(), terminals.dev1, expert->parameterBlock(), 0,
                              tRouteString(u"ai/StartTrigger"), triggerMap, status);
  ASSERT_EQ(status.getCode(), 0);
  trigger.typeAttribute().setDefaultValue(kTypeDigitalEdge, status);
  trigger.getInvertibleInputRouteExpert().sourceAttribute().setDefaultValue(tRouteString(u"PFI0"), status);
  trigger.getInvertibleInputRouteExpert().edgeAttribute().setDefaultValue(kEdgeRising, status);
  trigger.delayUnitsAttribute().setDefaultValue(kDelayUnitsTimebaseTicks, status);
  ASSERT_EQ(status.getCode(), 0);
  nArbo200::tAttribute<std::int32_t> timing(4935);
  // One compilation with its own status, so a refusal in one call cannot carry over to the next.
  // The flag decides whether the claims of the previous call are cleared first.
  const auto compile = [&](bool clear) {
    tStatus2 compiled;
    if (clear) expert->clearRouteHandlerUsage(compiled);
    std::uint32_t ticks = 0;
    const tRouteString signal(u"ai/StartTrigger");
    trigger.verify(timing, f64k(1000.0), f64k(24e6), nullptr, 0, 4294967295u, &ticks, signal, signal, compiled);
    return compiled.getCode();
  };
  ASSERT_EQ(compile(true), 0);
  EXPECT_EQ(expert->routeHandlerSettings()->getSettings().pfi0Usage, 1u);
  // Without the clearing the task refuses its own earlier use of PFI0.
  EXPECT_EQ(compile(false), -201281);
  // Clearing is enough to recover from the refusal: the same trigger compiles again and claims the
  // terminal anew.
  EXPECT_EQ(compile(true), 0);
  EXPECT_EQ(expert->routeHandlerSettings()->getSettings().pfi0Usage, 1u);
  EXPECT_EQ(expert->routeHandlerSettings()->getSettings().pfi0Input, 1u);
}

TEST_F(TimingExpert, ClockExportRouteOnTimebasesThatAskForIt) {
  struct tCase {
    std::uint32_t exportFlag, has20MHz, has10MHz;
    nArbo200::tAttributeID exportID;  // 0: no export route
    const char16_t* signal;
  };
  // The flag decides first: at 0 there is no export route even with both clocks present. With the
  // flag set the 20 MHz timebase is preferred, the 10 MHz reference clock is taken when the first
  // is absent, and with neither there is again no route.
  const tCase cases[] = {{1, 1, 1, 5719, u"20MHzTimebase"},
                         {1, 0, 1, 8814, u"10MHzRefClock"},
                         {1, 0, 0, 0, nullptr},
                         {0, 1, 1, 0, nullptr}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.exportID);
    nHolvar100::tDeviceDescription device = *deviceOf("USB-L502");
    nHolvar100::tTimebaseDescription timebase = *device.timebase;
    timebase.exportFlag = c.exportFlag;
    timebase.has20MHzTimebase = c.has20MHz;
    timebase.has10MHzReferenceClock = c.has10MHz;
    device.timebase = &timebase;
    // SetUp resets the specifiers once per test, but each case here makes its own routes, so the
    // reset is repeated.
    rilo2uControl::resetSpecifiers();
    ASSERT_EQ(make(&device, terminals.dev1).getCode(), 0);
    if (c.exportID == 0) {
      EXPECT_EQ(expert->clockExportRoute(), nullptr);
      continue;
    }
    ASSERT_NE(expert->clockExportRoute(), nullptr);
    EXPECT_EQ(std::u16string(expert->clockExportSignal()), c.signal);
    tStatus2 status;
    // The attribute registered under the case's ID must be the route's own output attribute, so
    // that terminals set through either one reach the route.
    EXPECT_EQ(attribute(c.exportID), &expert->clockExportRoute()->outputAttribute());
    tRouteStringList outputs;
    outputs.push_back(tRouteString(u"PFI4"));
    expert->clockExportRoute()->outputAttribute().setDesiredValue(outputs, status);
    // The export is compiled before the sample clock is routed; both routes have to exist before
    // the control operations are collected.
    expert->clockExportRoute()->exportToTerminals(tRouteString(expert->clockExportSignal()), 0, status, nullptr);
    routeSampleClockAndCommit(status);
    ASSERT_EQ(status.getCode(), 0);
    // The export's control comes first at commit and last at uncommit.
    ASSERT_EQ(commits.size(), 2u);
    // The IDs are read from the commit list, so what is compared is the reversal: the primitive
    // committed last is uncommitted first.
    EXPECT_EQ(uncommits, (std::vector<nPavo100::tControlOperation>{{commits[1].runtimePrimitiveID, 4},
                                                                   {commits[0].runtimePrimitiveID, 4}}));
  }
}

}  // namespace
