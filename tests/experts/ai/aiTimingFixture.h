/*
 * Holds the simulated device, the fake facade and one expert, and offers the steps that tests
 * chain: make an expert, set attributes, compile, read back. compute calls computeClocks alone,
 * while compile first runs verifyTiming and feeds its results in; both go through run. The read
 * helpers work on the expert of the latest make. Status report items and the route specifier
 * journal are flattened into plain pairs and strings, so that expectations can be written as
 * literals.
 */
#pragma once
// The AI timing experts' test fixture: an expert made by class name on a product's record, over the fake
// task facade and the simulated devices, with the calls the AI device expert makes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "experts/ai/aiTimingExpert.h"
#include "halmuControl/attributes.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/statusCodes.h"
#include "runtime/settings/aiAcquisitionSettings.h"
#include "simulatedTerminals.h"

namespace nHoldex100::nAITimingTest {

using halmuControl::tFacadeSlot;
using nWenda100::tStatus2;

// Fixed for the length of a test, so that the owner stored in a record can be compared with a
// known number.
inline constexpr std::uint64_t kProcessId = 4242;

// An unknown product is recorded as a test failure, and null goes back to the caller. ASSERT
// macros cannot be used here since they need a void function.
inline const nHolvar100::tDeviceDescription* deviceOf(const char* product) {
  for (const auto* device : nHolvar100::kDeviceDescriptions)
    if (std::string(device->productName) == product) return device;
  ADD_FAILURE() << product;
  return nullptr;
}

// The expert was created through its class, so it is destroyed through its class too, not with
// delete. The status word is dropped because a deleter cannot report it.
struct tDelete {
  void operator()(tAITimingExpert* expert) const noexcept {
    std::int32_t word = 0;
    nTrell100::tObject* object = expert->___VlkGetTObject();
    object->getClass()->deleteInstance(object, word);
  }
};

// T must be exactly the attribute's value type, which is why callers write std::int32_t{10388} or
// 1000.0. A failed assertion ends this helper only; the calling test carries on.
template <class T>
void userSet(nArbo200::iAttribute* attribute, const T& value) {
  ASSERT_NE(attribute, nullptr);
  auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute);
  ASSERT_NE(typed, nullptr);
  tStatus2 status;
  typed->setDesiredValue(value, status);
  ASSERT_EQ(status.getCode(), 0);
}

// Tags of a status's report items, each with its first number.
inline std::vector<std::pair<std::int32_t, double>> itemsOf(const tStatus2& status) {
  std::vector<std::pair<std::int32_t, double>> out;
  if (status.getDescription() == nullptr) return out;
  // Doubles take precedence over integers. An item with neither, such as one holding text alone,
  // shows up as 0.0.
  for (const auto& item : status.getDescription()->getReportItems())
    out.emplace_back(item.tag, !item.doubles.empty()    ? item.doubles[0]
                               : !item.integers.empty() ? static_cast<double>(item.integers[0])
                                                        : 0.0);
  return out;
}

// Compares for exact equality, which holds for counts such as 4294967295 because a double
// represents them without rounding.
inline bool hasItem(const tStatus2& status, std::int32_t tag, double value) {
  const auto items = itemsOf(status);
  return std::find(items.begin(), items.end(), std::pair<std::int32_t, double>{tag, value}) != items.end();
}

// The counts of referenceCompile: a row per outcome, with its line and one
// item of its description.
struct tReferenceCountsCase {
  std::int32_t referenceType;  // 10150 digital edge, 10230 none
  std::int32_t sampleMode;
  std::uint64_t samples;
  std::int32_t code;
  std::uint32_t line;
  // A tag of 0 means that no report item is checked for the row.
  std::int32_t tag;
  double value;
};

// What computeClocks hands back.
struct tClocks {
  tStatus2 status;
  f64k convertDelay, convertRate, sampleRate;
  std::uint32_t timingType = 0, continuous = 0, reserved = 0, singlePoint = 0, referenceCode = 0;
  std::uint32_t signalParameter = 0, signalKind = 0;
  double maxSampleRate = 0.0;
  std::uint64_t pre = 0, samples = 0, value8980 = 0;
};

class tAITimingTest : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    rilo2uControl::resetSpecifiers();
    boskuControl::fixProcessId(kProcessId);
    // Registered after the base SetUp and marked as simulated; make hands this same object to each
    // expert.
    object = ferrouControl::addConfigurationObject({terminals.dev1, {{kPropertySimulated, 1}}, {}});
  }
  void TearDown() override {
    // The expert goes first, while the facade, the terminals and the configuration object it was
    // initialized with still exist.
    expert.reset();
    boskuControl::fixProcessId(0);
    rilo2uControl::resetSpecifiers();
    tConfigurationObjectTest::TearDown();
  }

  explicit tAITimingTest(const char* className) : _className(className) {}

  tStatus2 make(const char* product) { return make(deviceOf(product)); }
  tStatus2 make(const nHolvar100::tDeviceDescription* device) {
    tStatus2 status;
    // The new expert is created before reset destroys the previous one, so for a moment both
    // exist. The facade is shared and keeps its state from one make to the next within a test.
    expert.reset(nHolvar100::createByName<tAITimingExpert>(_className, status.statusWord()));
    if (expert == nullptr) return status;
    expert->initializeTiming(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1, device,
                             status);
    return status;
  }
  // The status is dropped on purpose: callers tell a hidden or absent attribute by the null
  // pointer.
  nArbo200::iAttribute* attribute(nArbo200::tAttributeID id) {
    tStatus2 status;
    return expert->getAttributePtr(id, status);
  }
  template <class T>
  T current(nArbo200::tAttributeID id) {
    tStatus2 status;
    auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute(id));
    // A missing attribute or a wrong T yields zero and no failure, so an unexpected 0 in a test
    // may just mean that the type does not match.
    return typed != nullptr ? typed->getCoercedValue(status) : T{};
  }
  void setMap(nArbo200::tAttributeID id, std::int32_t value) {
    // Past the range, through the map: the expert hides some IDs from the host.
    auto* self = nTrell100::cast<tTimingExpert>(expert->___VlkGetTObject());
    tStatus2 status;
    // The qualified name switches off virtual dispatch. The lookup therefore goes to the base
    // class's map and bypasses the expert's own override, which hides some IDs.
    auto* typed = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(self->tTimingExpert::getAttributePtr(id, status));
    ASSERT_NE(typed, nullptr);
    halmuControl::tAttributeAccess::forceDesired(*typed, value, nArbo200::kValueStateUserSet);
  }
  // verifyTiming, then computeClocks on what it gave, as the device expert.
  tClocks compile(std::uint32_t channels, std::uint32_t channelTimingMode = 0) {
    tClocks c;
    std::uint32_t mode = 0;
    // Type, rate and maximum rate are written here and then passed on to computeClocks in the same
    // struct. The mode returned is not used further.
    expert->verifyTiming(c.sampleRate, c.maxSampleRate, c.timingType, mode, channels, c.status);
    run(c, channels, channelTimingMode);
    return c;
  }
  // A sample-clock compile with 10 pretrigger samples and a reference trigger
  // type (no range here admits a digital edge, nor the single-point mode).
  tClocks referenceCompile(const char* product, std::int32_t referenceType, std::int32_t sampleMode,
                           std::uint64_t samples) {
    // EXPECT and not ASSERT, because this function returns a value.
    EXPECT_EQ(make(product).getCode(), 0);
    userSet(attribute(4935), std::int32_t{10388});
    setMap(5145, referenceType);
    userSet(attribute(5189), std::uint32_t{10});
    setMap(4864, sampleMode);
    userSet(attribute(4880), samples);
    return compile(1);
  }
  // Each row's outcome; the last row is accepted and leaves its counts in the
  // record, and going continuous from there changes only the kind.
  template <class E>
  void expectReferenceTriggerCounts(const char* product, const std::vector<tReferenceCountsCase>& cases) {
    expectReferenceRows(product, cases);
    // Reads the expert left by the last row: 100 samples less 10 pretrigger ones give the 90
    // expected after the trigger.
    expectRecordCounts<E>(2);
    // No reference trigger then.
    setMap(5145, 10230);
    setMap(4864, 10123);
    const tClocks continuous = compile(1);
    ASSERT_EQ(continuous.status.getCode(), 0) << continuous.status.getLine();
    EXPECT_EQ(continuous.continuous, 1u);
    // The kind goes from 2 to 1 while the counts 10 and 90 must survive the continuous compile.
    expectRecordCounts<E>(1);
  }
  void expectReferenceRows(const char* product, const std::vector<tReferenceCountsCase>& cases) {
    for (const tReferenceCountsCase& c : cases) {
      SCOPED_TRACE(std::to_string(c.sampleMode) + " " + std::to_string(c.samples));
      const tClocks clocks = referenceCompile(product, c.referenceType, c.sampleMode, c.samples);
      EXPECT_EQ(clocks.status.getCode(), c.code);
      EXPECT_EQ(clocks.status.getLine(), c.line);
      if (c.tag != 0) {
        EXPECT_TRUE(hasItem(clocks.status, c.tag, c.value));
      }
    }
  }
  template <class E>
  void expectRecordCounts(std::int32_t kind) {
    EXPECT_EQ(recordOf<E>().sampleQuantityKind, kind);
    EXPECT_EQ(recordOf<E>().preTriggerSamples, 10u);
    EXPECT_EQ(recordOf<E>().postTriggerSamples, 90u);
  }
  // Skips verifyTiming, so the timing type and maximum rate start from zero and what a test reads
  // back comes from computeClocks alone.
  tClocks compute(std::uint32_t channels, std::uint32_t adcTimingMode = 1) {
    tClocks c;
    run(c, channels, 0, adcTimingMode);
    return c;
  }
  void run(tClocks& c, std::uint32_t channels, std::uint32_t channelTimingMode, std::uint32_t adcTimingMode = 1) {
    expert->computeClocks(0, 0, channels, channelTimingMode, 0.0, 0.0, 0.0, 0, 1, adcTimingMode, c.convertDelay,
                          c.convertRate, c.timingType, c.sampleRate, c.maxSampleRate, c.continuous, c.reserved,
                          c.singlePoint, c.pre, c.samples, c.referenceCode, c.signalParameter, c.signalKind,
                          c.value8980, c.status);
  }
  // The commit operations' routes, each as "source>destination" from the
  // specifier journal (an export has no single destination).
  std::vector<std::string> commitRoutes() {
    halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit;
    tStatus2 status;
    expert->addCommitControlOperations(commit, status);
    EXPECT_EQ(status.getCode(), 0);
    std::vector<std::string> out;
    for (const auto& operation : commit.items()) {
      // The colon and space end the number, so that route 1 does not also match the lines of route
      // 12.
      const std::string route = "route " + std::to_string(operation.runtimePrimitiveID) + ": ";
      std::string source, destination;
      for (const std::string& line : rilo2uControl::specifierJournal()) {
        if (line.rfind(route, 0) != 0) continue;
        const std::string call = line.substr(route.size());
        const auto argument = [&](const char* name) {
          // Cuts the call's name in front and the closing bracket behind: "setSource(PFI0)" has 15
          // characters, the name takes 10, and 15 - 10 - 1 = 4 leaves "PFI0".
          return call.rfind(name, 0) == 0 ? call.substr(std::strlen(name), call.size() - std::strlen(name) - 1)
                                          : std::string();
        };
        // The first non-empty source and destination win; later calls for the same route do not
        // replace them.
        if (source.empty()) source = argument("setSource(");
        if (destination.empty()) destination = argument("setDestination(");
      }
      out.push_back(source + ">" + destination);
    }
    return out;
  }
  // E must be the class that was made, since the cast's result is used unchecked.
  template <class E>
  const nHolvar100::tAITimingControllerSettings& recordOf() {
    return nTrell100::cast<E>(expert->___VlkGetTObject())->settingsStrategy()->record();
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* object = nullptr;
  // Declared after the facade and the terminals, so it is destroyed before them even if TearDown
  // has not emptied it.
  std::unique_ptr<tAITimingExpert, tDelete> expert;

 private:
  // The pointer is kept without a copy, so it must outlive the fixture, as a string literal does.
  // It may be null if a test never calls make.
  const char* _className;
};

}  // namespace nHoldex100::nAITimingTest
