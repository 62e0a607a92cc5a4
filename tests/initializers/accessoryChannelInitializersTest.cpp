/*
 * Runs range initializers, created by class name, on small attribute providers and checks the
 * values and ranges they leave behind. The channel initializers fill four attributes, and for some
 * channels one of these is the name of a sensor initializer class, which the later tests create in
 * the same way. An initializer asks the provider for attributes by ID and writes through the
 * pointers it gets, so the provider owns everything the tests inspect. The initializer is deleted
 * before the results are read, so the values and ranges have to outlive it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <set>
#include <string>

#include "initializers/accessoryRangeInitializer.h"
#include "nArbo200/ranges.h"
#include "nArbo200/tAttribute.h"
#include "runtime/core/broker.h"

namespace {

using nArbo200::tString;
using nWenda100::tStatus2;
using tText = nArbo200::tAttribute<tString>;
using tI32 = nArbo200::tAttribute<std::int32_t>;

// The four attributes an accessory channel expert hands its initializer.
class tProvider final : public nArbo200::iAttributeProvider {
 public:
  // The lookup with an extra string always finds nothing, so the initializers under test must use
  // the one by ID alone.
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID, const tString&, tStatus2&) override { return nullptr; }
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) override {
    if (status.isFatal()) return nullptr;
    switch (id) {
      case 6432:
        return &channel;
      case 6385:
        return &source;
      case 6436:
        // Simulates a channel without the sensor attribute: a null pointer is returned and the
        // status stays unchanged.
        if (!withSensor) return nullptr;
        return &sensor;
      case 7506:
        return &capability;
      default:
        return nullptr;
    }
  }
  tText channel{6432};
  tI32 source{6385};
  tText sensor{6436};
  tI32 capability{7506};
  bool withSensor = true;
};

struct tResult {
  std::u16string channel;
  std::int32_t source;
  std::u16string sensor;
  std::int32_t capability;
  // Tells whether the sensor attribute got a range record, which in the table below goes together
  // with a non-empty sensor name.
  bool sensorHasRange;
};

tResult run(const char* className, tProvider& provider, tStatus2& status) {
  std::int32_t word = 0;
  auto* initializer = nHolvar100::createByName<nArbo200::iAttributeRangeInitializer>(className, word);
  EXPECT_NE(initializer, nullptr) << className;
  // EXPECT does not leave the function, so the pointer is tested again before use.
  if (initializer != nullptr) {
    initializer->initialize(provider, status);
    // The object was created through its class by name, so it goes back to that same class for
    // deletion instead of to a plain delete.
    initializer->getClass()->deleteInstance(initializer, word);
  }
  // The texts are copied into strings of their own, so the result does not depend on the provider
  // staying alive.
  return {std::u16string(provider.channel.coerced().view()), provider.source.coerced(),
          std::u16string(provider.sensor.coerced().view()), provider.capability.coerced(),
          provider.sensor.rangeRecord() != nullptr};
}

TEST(AccessoryChannelInitializers, EveryClassHasItsOwnIdentity) {
  // Collects the addresses of the class IDs from all three tables. A set drops duplicates, so two
  // rows sharing one ID would make its size smaller than the sum of the row counts checked at the
  // end.
  std::set<const nTrell100::tClassID*> identities;
  for (const auto& row : nHoldex100::kAccessoryChannelInitializerRows) {
    const nTrell100::tClass* cls = nTrell100::tClass::forName(row.className);
    // Must be an ASSERT, since the next line dereferences the class.
    ASSERT_NE(cls, nullptr) << row.className;
    identities.insert(&cls->getClassID());
    // One step for each of the four attributes in tProvider.
    EXPECT_EQ(row.steps.size(), 4u) << row.className;
  }
  for (const auto& row : nHoldex100::kAccessorySensorInitializerRows) {
    const nTrell100::tClass* cls = nTrell100::tClass::forName(row.className);
    ASSERT_NE(cls, nullptr) << row.className;
    identities.insert(&cls->getClassID());
  }
  for (const auto& row : nHoldex100::kModuleSensorInitializerRows) {
    const nTrell100::tClass* cls = nTrell100::tClass::forName(row.className);
    ASSERT_NE(cls, nullptr) << row.className;
    identities.insert(&cls->getClassID());
  }
  EXPECT_EQ(identities.size(), nHoldex100::kAccessoryChannelInitializerCount +
                                   nHoldex100::kAccessorySensorInitializerCount +
                                   nHoldex100::kModuleSensorInitializerCount);
}

TEST(AccessoryChannelInitializers, RowsOfTheTable) {
  struct tCase {
    const char* className;
    tResult expected;
  };
  const tCase cases[] = {
      {"nHoldex100::tPXA_68CJCChanARI", {u"", 10445, u"nHoldex100::tPXA_68CJCSensorARI", 11456, true}},
      {"nHoldex100::tPXA_100AIChanARI", {u"ai0", 10442, u"", 11458, false}},
      {"nHoldex100::tPXR_68AIChanARI", {u"ai7", 10442, u"", 11458, false}},
      {"nHoldex100::tPXR_68CJCChanARI", {u"", 10444, u"nHoldex100::tPXR_68CJCSensorARI", 11456, true}},
      {"nHoldex100::tWK_K406AutoZeroChanARI", {u"", 10442, u"", 11456, false}},
      {"nHoldex100::tWK_K406AIChanCJC0ARI", {u"_cjtemp0", 10442, u"", 11458, false}},
      {"nHoldex100::tWK_K406AIChanCJC1ARI", {u"_cjtemp1", 10442, u"", 11458, false}},
      {"nHoldex100::tWK_K406AIChanCJC2ARI", {u"_cjtemp2", 10442, u"", 11458, false}},
  };
  for (const auto& c : cases) {
    tProvider provider;
    tStatus2 status;
    // Gives the sensor a text beforehand, so an empty result proves that the initializer wrote the
    // empty string and did not merely skip the attribute.
    provider.sensor.setDefaultValue(tString(u"before"), status);
    const tResult r = run(c.className, provider, status);
    EXPECT_EQ(status.getCode(), 0) << c.className;
    EXPECT_TRUE(r.channel == c.expected.channel) << c.className;
    EXPECT_EQ(r.source, c.expected.source) << c.className;
    EXPECT_TRUE(r.sensor == c.expected.sensor) << c.className;
    EXPECT_EQ(r.capability, c.expected.capability) << c.className;
    EXPECT_EQ(r.sensorHasRange, c.expected.sensorHasRange) << c.className;
    // A written default leaves state 0, while attributes that no initializer touched show state 3
    // in the tests below.
    EXPECT_EQ(provider.source.valueState(), 0u) << c.className;
  }
}

TEST(AccessoryChannelInitializers, MissingAttributesAreSkippedAndErrorsChangeNothing) {
  tProvider provider;
  provider.withSensor = false;
  tStatus2 status;
  // This provider returns null for 6436. The status stays clear, and the remaining step still sets
  // 7506 to 11456.
  run("nHoldex100::tBNC_M607CJCChanARI", provider, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(provider.capability.coerced(), 11456);  // the step after the missing one ran

  tProvider untouched;
  tStatus2 failed;
  failed.setCode(-1);
  // With a status that has already failed, the initializer is still created and called but leaves
  // value, text and range as they were.
  run("nHoldex100::tPXA_68AIChanARI", untouched, failed);
  EXPECT_EQ(untouched.source.valueState(), 3u);
  EXPECT_TRUE(untouched.channel.coerced().empty());
  EXPECT_EQ(untouched.channel.rangeRecord(), nullptr);
}

}  // namespace

namespace {

using tF64 = nArbo200::tAttribute<double>;

// The sensor attributes a sensor provider holds.
class tSensorProvider final : public nArbo200::iAttributeProvider {
 public:
  // The IDs are split by value type, and no ID is in both maps. An ID in neither map gets a null
  // pointer from the lookup.
  tSensorProvider() {
    for (nArbo200::tAttributeID id :
         {6383u, 6384u, 6110u, 6109u, 6345u, 6347u, 6346u, 4193u, 6133u, 6275u, 10675u, 6131u})
      reals.emplace(id, tF64(id));
    for (nArbo200::tAttributeID id : {6134u, 6132u, 6273u, 6130u}) integers.emplace(id, tI32(id));
  }
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID, const tString&, tStatus2&) override { return nullptr; }
  nArbo200::iAttribute* getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) override {
    if (status.isFatal()) return nullptr;
    // Handing out addresses of map elements is sound because std::map does not move its nodes, so
    // the pointers last as long as the provider.
    if (auto it = reals.find(id); it != reals.end()) return &it->second;
    if (auto it = integers.find(id); it != integers.end()) return &it->second;
    return nullptr;
  }
  // Whether the attribute's range admits the value.
  bool admits(nArbo200::tAttributeID id, double value) {
    // at() throws for an ID that is not among the reals, so integer attributes have to go through
    // admitsI32 instead.
    tF64& a = reals.at(id);
    if (a.rangeObject() == nullptr) return false;
    double out = 0.0;
    tStatus2 status;
    // Success of coerce is not enough: a range may succeed by moving the value to a bound. Only a
    // value that comes back unchanged counts as admitted, and an attribute without a range admits
    // nothing.
    return a.rangeObject()->coerce(value, out, id, status) && out == value;
  }
  std::map<nArbo200::tAttributeID, tF64> reals;
  std::map<nArbo200::tAttributeID, tI32> integers;
};

void runSensor(const char* className, tSensorProvider& provider) {
  std::int32_t word = 0;
  auto* initializer = nHolvar100::createByName<nArbo200::iAttributeRangeInitializer>(className, word);
  // On failure this leaves only runSensor. The calling test goes on with a provider that was not
  // filled.
  ASSERT_NE(initializer, nullptr) << className;
  tStatus2 status;
  initializer->initialize(provider, status);
  EXPECT_EQ(status.getCode(), 0) << className;
  initializer->getClass()->deleteInstance(initializer, word);
}

TEST(AccessorySensorInitializers, ThermistorCoefficientsAndLimits) {
  tSensorProvider pxr;
  runSensor("nHoldex100::tPXR_68CJCSensorARI", pxr);
  // Decimals are the doubles their text reads as.
  EXPECT_EQ(pxr.reals.at(6345).coerced(), std::strtod("0.0012873851", nullptr));
  // The two texts differ by 1e-10, far more than the spacing of doubles at this size, so an exact
  // comparison catches a coefficient with its last digit dropped.
  EXPECT_NE(pxr.reals.at(6345).coerced(), std::strtod("0.001287385", nullptr));
  EXPECT_EQ(pxr.reals.at(6346).coerced(), std::strtod("9.497806e-08", nullptr));
  EXPECT_TRUE(pxr.admits(4193, 1e+300));
  // The lower end is checked with a small positive value: being above zero is not enough for 4193.
  EXPECT_FALSE(pxr.admits(4193, 1e-08));
  EXPECT_EQ(pxr.integers.at(6134).coerced(), 10322);
  // The PXR-68 sensor does not set these.
  EXPECT_EQ(pxr.integers.at(6273).valueState(), 3u);
  EXPECT_EQ(pxr.reals.at(6275).valueState(), 3u);

  tSensorProvider wk;
  runSensor("nHoldex100::tWK_K406CJCSensorARI", wk);
  // 10000 is still admitted and 10001 is not, so this range has an upper limit, while the PXR-68
  // range above goes up to at least 1e+300.
  EXPECT_TRUE(wk.admits(4193, 10000.0));
  EXPECT_FALSE(wk.admits(4193, 10001.0));
  EXPECT_EQ(wk.integers.at(6273).coerced(), 3);
  EXPECT_EQ(wk.reals.at(6275).coerced(), 2.5);
  EXPECT_EQ(wk.reals.at(6346).rangeObject()->digits(), 14u);
}

TEST(AccessorySensorInitializers, LinearSensorsScaleFromZeroToHundred) {
  // The list includes the two thermistor classes of the previous test, since they set the same 0
  // and 100 pair.
  for (const char* name :
       {"nHoldex100::tPXA_100CJCSensorARI", "nHoldex100::tPXA_68CJCSensorARI", "nHoldex100::tBNC_M607CJCSensorARI",
        "nHoldex100::tPXR_68CJCSensorARI", "nHoldex100::tWK_K406CJCSensorARI"}) {
    tSensorProvider provider;
    runSensor(name, provider);
    EXPECT_EQ(provider.reals.at(6110).coerced(), 0.0) << name;
    EXPECT_EQ(provider.reals.at(6109).coerced(), 100.0) << name;
    // The arguments are the lowest and the highest finite double, so these ranges do not restrict
    // 6110 downwards or 6109 upwards.
    EXPECT_TRUE(provider.admits(6110, -1.7976931348623157e+308)) << name;
    EXPECT_TRUE(provider.admits(6109, 1.7976931348623157e+308)) << name;
  }
  tSensorProvider pxa;
  runSensor("nHoldex100::tPXA_68CJCSensorARI", pxa);
  EXPECT_EQ(pxa.reals.at(6383).coerced(), 100.0);
  // State 3 shows that the PXA-68 sensor leaves the thermistor coefficient alone.
  EXPECT_EQ(pxa.reals.at(6345).valueState(), 3u);
}

// The integer counterpart of admits, with the same rule that the value must come back unchanged.
// It takes the attribute itself and gets the ID from it.
bool admitsI32(tI32& a, std::int32_t value) {
  if (a.rangeObject() == nullptr) return false;
  std::int32_t out = 0;
  tStatus2 status;
  return a.rangeObject()->coerce(value, out, a.getID(), status) && out == value;
}

TEST(ModuleSensorInitializers, ExcitationSourcesAndCoefficients) {
  tSensorProvider normal;
  runSensor("nHoldex100::nQBayK408NormalSensor::tSensorChannelARI", normal);
  EXPECT_EQ(normal.integers.at(6132).coerced(), 10230);
  // Three sources are allowed here, whereas the K408 temperature sensor below refuses 10167.
  for (std::int32_t allowed : {10200, 10167, 10230}) EXPECT_TRUE(admitsI32(normal.integers.at(6132), allowed));
  EXPECT_EQ(normal.integers.at(6273).coerced(), 4);
  // A default can come without a range: 6273 has the value 4 but no range object.
  EXPECT_EQ(normal.integers.at(6273).rangeObject(), nullptr);

  tSensorProvider k408;
  runSensor("nHoldex100::nQBayK408CJTempSensor::tSensorChannelARI", k408);
  EXPECT_EQ(k408.integers.at(6132).coerced(), 10200);
  EXPECT_FALSE(admitsI32(k408.integers.at(6132), 10167));
  EXPECT_EQ(k408.reals.at(10675).coerced(), 1.5);
  // K404 and K408 admit a narrow interval for A, K405 the one value.
  EXPECT_TRUE(k408.admits(6345, std::strtod("0.001287385", nullptr)));
  tSensorProvider k405;
  runSensor("nHoldex100::nUSBK405CJTempSensor::tSensorChannelARI", k405);
  EXPECT_FALSE(k405.admits(6345, std::strtod("0.001287385", nullptr)));
  EXPECT_EQ(k405.reals.at(10675).coerced(), 0.45);

  tSensorProvider brindle;
  runSensor("nHoldex100::nBrindleTempSensor::tSensorChannelARI", brindle);
  // The same attribute is 100.0 for the PXA-68 sensor, so the value belongs to the sensor class
  // and is not a shared default.
  EXPECT_EQ(brindle.reals.at(6383).coerced(), 1.0);
}

TEST(ModuleSensorInitializers, K413KeepsTheRangeItFinds) {
  tSensorProvider provider;
  // This run exists only to give 6132 a range. It must come before the K413 run and use the same
  // provider.
  runSensor("nHoldex100::tPXR_68CJCSensorARI", provider);  // 6132 {10167}
  tI32& source = provider.integers.at(6132);
  const auto* range = source.rangeObject();
  // Without this check the comparison below would also pass if both pointers were null.
  ASSERT_NE(range, nullptr);
  runSensor("nHoldex100::nQBayK413NormalSensor::tSensorChannelARI", provider);
  // Comparing addresses shows that the range object itself was kept, not replaced by an equal one.
  EXPECT_EQ(source.rangeObject(), range);
  EXPECT_EQ(source.coerced(), 10200);  // outside the range it kept
  EXPECT_FALSE(admitsI32(source, 10200));
}

}  // namespace
