/*
 * Drives the bridge, resistance and excitation sub-experts of an analog input channel on real
 * device records, first one at a time and then through verifyChannel and the scaling chain. Most
 * cases build a channel, set attributes by number, call verify and compare the out parameters, the
 * status code with its line, and the attributes' values afterwards. Order matters in places: an
 * excitation must be verified before channels are compared with each other, and the input range is
 * computed before the scaling that uses its excitation.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aiChannelFixture.h"
#include "aiSubExpertFixture.h"
#include "halmuControl/scaling.h"
#include "nWenda100/description.h"
#include "scriptedRetriever.h"

namespace nHoldex100Test {
namespace {

using nWenda100::tStatus2;
using tString = nArbo200::tString;
using tCoupling = nArbo200::tAttributeEnum<nZundra100::tCoupling>;

// The cast is unchecked, so it holds only as long as the channel creates attribute 100 as a
// tCoupling. The bridge expert needs that type, while the fixture looks attributes up by their
// value type.
tCoupling& couplingOf(tAIChannel& c) { return static_cast<tCoupling&>(c.attribute<std::int32_t>(100)); }

TEST(AIBridgeSubExpert, ReconcilesCouplingAndInputSourceOnABridgeChannel) {
  constexpr std::int32_t kUnset = 0;
  // A default gives way to a value the user set. Coupling 10066 alone pulls the source to
  // _aignd_vs_aignd, and that source alone pulls the coupling to 10066, whatever the case of its
  // letters. When both are set and disagree, as with 10050 and ground, the result is -201125 and
  // neither is changed. Coupling 10045 accepts the ground source but leaves grounded at 0. A
  // source that is neither of the two known texts gives -50003.
  const struct {
    std::int32_t coupling;   // kUnset: left at its default
    const char16_t* source;  // null: left at its default
    std::int32_t code;
    std::uint32_t line;
    std::int32_t currentCoupling;
    const char16_t* currentSource;
    std::uint32_t grounded;
  } cases[] = {
      {kUnset, nullptr, 0, 0, 10050, u"_external_channel", 0},
      {10066, nullptr, 0, 0, 10066, u"_aignd_vs_aignd", 1},
      {kUnset, u"_AIGND_vs_aignd", 0, 0, 10066, u"_AIGND_vs_aignd", 1},  // the set coupling stays 10050
      {kUnset, u"_external_channel", 0, 0, 10050, u"_external_channel", 0},
      {10050, u"_aignd_vs_aignd", -201125, 103, 10050, u"_aignd_vs_aignd", 7},
      {10066, u"_external_channel", -201125, 103, 10066, u"_external_channel", 7},
      {10045, u"_aignd_vs_aignd", 0, 0, 10045, u"_aignd_vs_aignd", 0},
      {kUnset, u"_pos_vs_neg", -50003, 131, 10050, u"_pos_vs_neg", 7},
  };
  for (const auto& c : cases) {
    tAIChannel f(record(kK413), u"ai1");
    ASSERT_EQ(f.status.getCode(), 0);
    if (c.coupling != kUnset) f.set<std::int32_t>(100, c.coupling);
    if (c.source != nullptr) f.set<tString>(8600, tString(c.source));
    // The start values are ones verify does not produce here, so a 7 in the grounded column means
    // that the failing call left it unwritten. Code and flag are written even then, which the
    // checks after the call rely on.
    std::uint32_t code = 9, flag = 9, grounded = 7;
    tStatus2 status;
    f.channel->bridge().verify(code, flag, grounded, f.channel->terminal().inputSourceAttribute(), couplingOf(f),
                               status);
    EXPECT_EQ(status.getCode(), c.code) << c.coupling;
    EXPECT_EQ(status.getLine(), c.line) << c.coupling;
    if (c.code != 0) {
      EXPECT_STREQ(status.getFile(), "tAIBridgeSubExpert");
    }
    EXPECT_EQ(code, 0u);  // the default full bridge
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(grounded, c.grounded) << c.coupling;
    EXPECT_EQ(couplingOf(f).coerced(), c.currentCoupling) << c.coupling;
    // Reconciling changes the coerced value alone. With just the ground source set, coerced reads
    // 10066 while the desired value still reads the default 10050.
    EXPECT_EQ(couplingOf(f).getDesiredValue(), c.coupling != kUnset ? c.coupling : 10050);
    EXPECT_EQ(f.text(8600), c.currentSource) << c.coupling;
  }
}

TEST(AIBridgeSubExpert, CodesByConfigurationAndNothingWithoutABridgeFrontEnd) {
  // The last pair is a configuration outside the four known ones. It gets code 4, the same code a
  // channel without a bridge gets, and is not an error; the flag simply repeats attribute 148.
  for (const auto& [configuration, expected] :
       std::vector<std::pair<std::int32_t, std::uint32_t>>{{10182, 0}, {10187, 1}, {10270, 2}, {10228, 3}, {4, 4}}) {
    tAIChannel f(record(kK413));
    f.set<std::int32_t>(135, configuration);
    f.set<std::uint32_t>(148, 1);
    std::uint32_t code = 9, flag = 9, grounded = 9;
    f.channel->bridge().verify(code, flag, grounded, f.channel->terminal().inputSourceAttribute(), couplingOf(f),
                               f.status);
    EXPECT_EQ(code, expected) << configuration;
    EXPECT_EQ(flag, 1u);
    EXPECT_EQ(f.status.getCode(), 0);
  }
  // A failed status still hands on the flag, and the code as none.
  tAIChannel failed(record(kK413));
  failed.set<std::uint32_t>(148, 1);
  std::uint32_t code = 9, flag = 9, grounded = 9;
  // Starting from a failed status skips the reconciling: grounded keeps its 9 below, while code
  // and flag are still written so that the caller does not read stale values.
  tStatus2 status(-1);
  failed.channel->bridge().verify(code, flag, grounded, failed.channel->terminal().inputSourceAttribute(),
                                  couplingOf(failed), status);
  EXPECT_EQ(code, 4u);
  EXPECT_EQ(flag, 1u);
  EXPECT_EQ(grounded, 9u);

  // K410: no bridge front end, whatever the status; nothing is touched.
  for (const std::int32_t start : {0, -1}) {
    tAIChannel f(record(kK410));
    // Free-standing attributes take the place of the channel's own, so the checks below can show
    // that neither is written. In contrast to the failed K413 call above, grounded is set to 0
    // here even when the status starts at -1.
    nArbo200::tAttribute<tString> source(8600);
    tCoupling coupling(100);
    code = flag = grounded = 9;
    tStatus2 s(start);
    f.channel->bridge().verify(code, flag, grounded, source, coupling, s);
    EXPECT_EQ(code, 4u);
    EXPECT_EQ(flag, 0u);
    EXPECT_EQ(grounded, 0u);
    EXPECT_EQ(s.getCode(), start);
    EXPECT_EQ(source.coerced(), u"");
    EXPECT_EQ(coupling.coerced(), 0);
  }
}

TEST(AIResistanceSubExpert, ChecksTheWireConfigurationAgainstTheFrontEndLists) {
  // Each measurement type has its own list of wire counts: 10278 takes 2 or 4, 10301 takes 3 or 4.
  // Type 10302 has no list, so even 4 wires end in -50150 instead of the -200077 for a count that
  // is not listed.
  const struct {
    std::int32_t measurement;
    std::int32_t wires;
    std::int32_t code;
    std::uint32_t line;
  } cases[] = {{10278, 2, 0, 0},         {10278, 4, 0, 0},         {10301, 3, 0, 0},      {10301, 4, 0, 0},
               {10278, 3, -200077, 102}, {10301, 2, -200077, 102}, {10302, 4, -50150, 79}};
  for (const auto& c : cases) {
    tAIChannel f(record(kK408));
    f.set<std::int32_t>(1685, c.measurement);
    f.set<std::int32_t>(6273, c.wires);
    // 99 is no wire count, so finding it after a failure proves that the output is written on
    // success alone.
    std::uint32_t configuration = 99;
    tStatus2 status;
    f.channel->resistance().verify(configuration, c.measurement, status);
    EXPECT_EQ(status.getCode(), c.code) << c.measurement << " " << c.wires;
    EXPECT_EQ(status.getLine(), c.line);
    EXPECT_EQ(configuration, c.code == 0 ? static_cast<std::uint32_t>(c.wires) : 99u);
    if (c.code == -200077) {
      EXPECT_STREQ(status.getFile(), "tAIResistanceSubExpert");
      EXPECT_EQ(item(status, 0).attributeID, 6273u);
      EXPECT_EQ(status.getDescription()->getReportItems().back().integers,
                (c.measurement == 10278 ? std::vector<std::int64_t>{2, 4} : std::vector<std::int64_t>{3, 4}));
    }
  }
  // Offered only on a resistive channel of a front end with the lists.
  tAIChannel voltage(record(kK408));
  EXPECT_EQ(voltage.channel->getAttribute(6273, voltage.status), nullptr);
  tAIChannel bridge(record(kK413));
  // The resistive type by itself is not enough: the K413 front end has no wire lists, so attribute
  // 6273 is still not offered.
  bridge.set<std::int32_t>(1685, 10278);
  EXPECT_EQ(bridge.channel->getAttribute(6273, bridge.status), nullptr);
}

// ------------------------------------------------------------------ excitation

struct tExcitationCase {
  eRecord device;
  std::int32_t measurement;  // 0: the record's default
  std::int32_t source;       // 0: default
  std::int32_t unit;         // 0: default
  double value;              // negative: default
  std::int32_t code;
  std::uint32_t line;
  std::uint32_t enabled;
  // The excitation as requested, before it is fitted to the device; actual is what the device will
  // supply. A K413 asked for 4.0 V hands back 4.0 here and 3.3 as actual. On failure this one is
  // still written and actual is not.
  double valueOut;
  double actual;
  double current;  // 6133's current value afterwards
  // Values expected in the last report item of a refusal, in this order. An empty list means that
  // the item is not checked.
  std::vector<double> allowed;
  std::vector<std::int64_t> allowedEnums;
};

TEST(AIExcitationSubExpert, ChoosesWhatTheDeviceSuppliesOnTheRealOptionTables) {
  // A negative number marks the default because 0.0 is a real request: the K412 accepts it as no
  // excitation, and the K411 refuses it.
  constexpr double kDefault = -1.0;
  // The largest supplied value not above the request is chosen: 4.0 V gives 3.3 V, and a request
  // 0.5e-9 below 5 still counts as 5. A request below the smallest value is refused, as 2.0 V is
  // on the K413. Without a fixed maximum, anything above the largest value is refused too, as 12.0
  // V is. With one, requests up to it fall back to the largest value: 0.01 A on the K411 gives
  // 0.002 A, and 0.03 A is over the 20 mA limit.
  const tExcitationCase cases[] = {
      // K413 bridge channels: 2.5, 3.3, 5 and 10 V; no fixed maximum.
      {kK413, 0, 0, 0, 4.0, 0, 0, 1, 4.0, 3.3, 3.3, {}, {}},
      {kK413, 0, 0, 0, 10.0, 0, 0, 1, 10.0, 10.0, 10.0, {}, {}},
      {kK413, 0, 0, 0, 5.0 - 0.5e-9, 0, 0, 1, 5.0 - 0.5e-9, 5.0, 5.0, {}, {}},
      {kK413, 0, 0, 0, 12.0, -200077, 505, 1, 12.0, 0, 12.0, {2.5, 3.3, 5.0, 10.0}, {}},
      {kK413, 0, 0, 0, 2.0, -200077, 505, 1, 2.0, 0, 2.0, {2.5, 3.3, 5.0, 10.0}, {}},
      {kK413, 0, 0, 42, kDefault, -50150, 139, 1, 2.5, 0, 2.5, {}, {}},
      // K411: 2 mA only, the 20 mA maximum.
      {kK411, 0, 0, 0, 0.01, 0, 0, 0, 0.01, 0.002, 0.002, {}, {}},
      {kK411, 0, 0, 0, 0.03, -200077, 505, 0, 0.03, 0, 0.03, {0.002}, {}},
      {kK411, 0, 0, 0, 0.001, -200077, 505, 0, 0.001, 0, 0.001, {0.002}, {}},
      {kK411, 0, 0, 0, 0.0, -200077, 505, 0, 0.0, 0, 0.0, {0.002}, {}},
      {kK411, 0, 0, 0, kDefault, 0, 0, 0, 0.002, 0.002, 0.002, {}, {}},
      {kK411, 0, 0, 10322, kDefault, -200077, 474, 0, 0.002, 0, 0.002, {}, {10134}},
      // K412: 2 mA and no excitation.
      {kK412, 0, 0, 0, 0.0, 0, 0, 0, 0.0, 0.0, 0.0, {}, {}},
      {kK412, 0, 10167, 0, kDefault, -200077, 434, 0, 0.0, 0, 0.0, {}, {10200, 10230}},
      {kK412, 0, 10230, 0, 0.002, 0, 0, 0, 0.002, 0.0, 0.0, {}, {}},
      // K408: 2.5 V, 500 uA, 5 V; the maximum of either unit is the largest value.
      {kK408, 0, 0, 10134, 3.0, 0, 0, 0, 3.0, 500e-6, 500e-6, {}, {}},
      {kK408, 10134, 0, 0, kDefault, 0, 0, 1, 20.0, 20.0, 0.0, {}, {}},  // a current channel
  };
  for (const auto& c : cases) {
    tAIChannel f(record(c.device));
    ASSERT_EQ(f.status.getCode(), 0);
    if (c.measurement != 0) f.set<std::int32_t>(1685, c.measurement);
    if (c.source != 0) f.set<std::int32_t>(6132, c.source);
    if (c.unit != 0) f.set<std::int32_t>(6134, c.unit);
    if (c.value >= 0) f.set<double>(6133, c.value);
    std::uint32_t enabled = 9;
    // A start value that no case expects. After a failure actual must still be -7.0, whereas value
    // and enabled are compared in both outcomes because verify writes them before it looks for an
    // option.
    double value = -7.0, actual = -7.0;
    tStatus2 status;
    const std::uint32_t category = f.channel->terminal().getChannelCategory(status);
    f.channel->excitation().verify(category, enabled, value, actual, f.entry(),
                                   f.channel->terminal().getMeasurementTypeIndex(status), status);
    const std::string label = std::string(record(c.device).productName) + " " + std::to_string(c.value);
    EXPECT_EQ(status.getCode(), c.code) << label;
    EXPECT_EQ(status.getLine(), c.line) << label;
    EXPECT_EQ(enabled, c.enabled) << label;
    EXPECT_DOUBLE_EQ(value, c.valueOut) << label;
    EXPECT_DOUBLE_EQ(f.attribute<double>(6133).coerced(), c.current) << label;
    if (c.code == 0) {
      EXPECT_DOUBLE_EQ(actual, c.actual) << label;
      EXPECT_TRUE(f.attribute<double>(6133).isVerified()) << label;
    } else {
      EXPECT_EQ(actual, -7.0) << label;
      // A refused excitation stays unverified, and 6133 keeps the requested value instead of being
      // moved to a supplied one.
      EXPECT_FALSE(f.attribute<double>(6133).isVerified()) << label;
      EXPECT_STREQ(status.getFile(), "tAIExcitationSubExpert");
    }
    if (!c.allowed.empty()) {
      const std::vector<double>& listed = status.getDescription()->getReportItems().back().doubles;
      ASSERT_EQ(listed.size(), c.allowed.size()) << label;
      for (std::size_t i = 0; i < listed.size(); ++i) EXPECT_DOUBLE_EQ(listed[i], c.allowed[i]) << label;
    }
    if (!c.allowedEnums.empty()) {
      EXPECT_EQ(status.getDescription()->getReportItems().back().integers, c.allowedEnums) << label;
    }
  }
}

TEST(AIExcitationSubExpert, RefusesABridgeWithoutExcitationAndTakesTheUsersActualValue) {
  tAIChannel refused(record(kK413));
  refused.set<double>(6133, 4.0);
  // Zero in 6140 is what makes the bridge refuse. The 4.0 V request itself is fine and is still
  // coerced to 3.3 before the check fails.
  refused.set<std::uint32_t>(6140, 0);
  std::uint32_t enabled = 0;
  double value = 0, actual = -7.0;
  tStatus2 status;
  refused.channel->excitation().verify(1, enabled, value, actual, refused.entry(), 3, status);
  EXPECT_EQ(status.getCode(), -201127);
  EXPECT_EQ(status.getLine(), 276u);
  EXPECT_EQ(actual, -7.0);
  EXPECT_DOUBLE_EQ(refused.attribute<double>(6133).coerced(), 3.3);  // written before the refusal

  tAIChannel measured(record(kK413));
  // A value set in 6275 replaces both outputs: without it this channel would report its default of
  // 2.5 V.
  measured.set<double>(6275, 2.49);
  tStatus2 fine;
  measured.channel->excitation().verify(1, enabled, value, actual, measured.entry(), 3, fine);
  EXPECT_EQ(fine.getCode(), 0);
  EXPECT_DOUBLE_EQ(value, 2.49);
  EXPECT_DOUBLE_EQ(actual, 2.49);
}

TEST(AIExcitationSubExpert, ASecondVerificationRunsOnlyWhenAWatchedAttributeChanged) {
  tAIChannel f(record(kK413));
  std::uint32_t enabled = 0;
  double value = 0, actual = 0;
  tStatus2 status;
  f.channel->excitation().verify(1, enabled, value, actual, f.entry(), 3, status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_DOUBLE_EQ(actual, 2.5);
  // Only 6134 changed: nothing is recomputed.
  f.set<std::int32_t>(6134, 10134);
  // The attribute is marked unverified by hand to imitate a change. 6134 is not among the
  // attributes needsVerification looks at, so verify returns early and the start values below
  // survive.
  f.attribute<std::int32_t>(6134).setStatusWord(nArbo200::kNotVerified);
  enabled = 9;
  value = actual = -7.0;
  EXPECT_FALSE(f.channel->excitation().needsVerification());
  f.channel->excitation().verify(1, enabled, value, actual, f.entry(), 3, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(enabled, 9u);
  EXPECT_EQ(actual, -7.0);
  // 6133 changed: it runs, in the new unit, and finds no current supplied.
  f.set<double>(6133, 5.0);
  f.attribute<double>(6133).setStatusWord(nArbo200::kNotVerified);
  EXPECT_TRUE(f.channel->excitation().needsVerification());
  // Now the unit set earlier takes effect together with the new 5.0. The K413 supplies voltages
  // alone, so a search for the current unit 10134 finds no option and ends in -200077.
  f.channel->excitation().verify(1, enabled, value, actual, f.entry(), 3, status);
  EXPECT_EQ(status.getCode(), -200077);
  EXPECT_EQ(status.getLine(), 474u);
}

TEST(AIExcitationSubExpert, OneExcitationForAllChannelsWhereTheDeviceHasOneSource) {
  const struct {
    eRecord device;
    double second;
    std::int32_t code;
  } cases[] = {{kK413, 5.0, -200257}, {kK413, 2.5, 0}, {kK408, 5.0, 0}, {kK412, 0.0, 0}};
  for (const auto& c : cases) {
    tAIChannel first(record(c.device), u"ai0");
    tAIChannel second(record(c.device), u"ai1");
    // Makes the two K408 channels differ, 2.5 against 5.0, so that their success shows each
    // channel may have its own excitation on this device.
    if (c.device == kK408) first.set<double>(6133, 2.5);
    second.set<double>(6133, c.second);
    // Carried from one channel to the next: the first call, marked by the 1, starts it, and the
    // second call compares with it or replaces it. Each channel's own verify has to run before
    // that, because it is what picks the option being compared.
    const nHolvar100::tAIExcitationOption* shared = nullptr;
    tStatus2 status;
    for (tAIChannel* channel : {&first, &second}) {
      std::uint32_t enabled = 0;
      double value = 0, actual = 0;
      auto& expert = *channel->channel;
      expert.excitation().verify(expert.terminal().getChannelCategory(status), enabled, value, actual, channel->entry(),
                                 expert.terminal().getMeasurementTypeIndex(status), status);
      ASSERT_EQ(status.getCode(), 0) << record(c.device).productName;
      expert.excitation().verifyAcrossChannels(channel == &first ? 1 : 0, shared, status);
    }
    EXPECT_EQ(status.getCode(), c.code) << record(c.device).productName << " " << c.second;
    if (c.code == 0) {
      // Where one source serves the whole device, the first channel's option stays the reference.
      // On the other devices the pointer moves on and ends at the second channel's option.
      EXPECT_EQ(shared, c.device == kK413 ? first.channel->excitation().chosenOption()
                                          : second.channel->excitation().chosenOption());
      continue;
    }
    EXPECT_EQ(status.getLine(), 341u);
    // The report names both attributes involved: item 2 carries 6132, item 5 carries 6133, and
    // item 6 holds the second channel's 5.0 V, which clashes with the first channel's default of
    // 2.5 V.
    EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{86, 0, 166, 83, 0, 166, 83}));
    EXPECT_EQ(item(status, 2).attributeID, 6132u);
    EXPECT_EQ(item(status, 5).attributeID, 6133u);
    EXPECT_EQ(item(status, 6).doubles.at(0), 5.0);
  }
}

TEST(AIChannelVerification, TheSubExpertsWordsGoIntoTheScanDescription) {
  const struct {
    const char* label;
    eRecord device;
    std::int32_t configuration;  // 135, 0: default
    double low, high;            // an input range (6166, 6165) when low < high
    std::int32_t bridgeIndex, resistanceWord, autoZeroCode;
  } cases[] = {
      {"K413 half bridge", kK413, 10187, -0.002, 0.002, 1, 0, 0},
      {"K405 every scan", kK405, 0, 0, 0, 4, 0, 2},
  };
  for (const auto& c : cases) {
    tAIChannel f(record(c.device));
    if (c.configuration != 0) f.set<std::int32_t>(135, c.configuration);
    // Equal limits, as in the K405 row, leave the input range at the device's default.
    if (c.low < c.high) {
      f.set<double>(6166, c.low);
      f.set<double>(6165, c.high);
    }
    std::uint32_t first = 1;
    nHoldex100::tAIChannelScanDescription description;
    nHoldex100::tAIScanReferences references;
    nHoldex100::tAIScanContext scan;
    scan.sampleRate = nHoldex100::f64k(10.0);
    scan.channelCount = 1;
    f.channel->verifyChannel(first, description, references, scan, nHoldex100::tAIChannelVerifyOutputs{}, f.status);
    EXPECT_EQ(f.status.getCode(), 0) << c.label << " " << f.status.getFile() << " " << f.status.getLine();
    // The same codes as from the bridge sub-expert: 1 for configuration 10187, and 4 for the K405,
    // which has no bridge.
    EXPECT_EQ(description.bridgeIndex, c.bridgeIndex) << c.label;
    EXPECT_EQ(description.resistanceWord, c.resistanceWord) << c.label;
    EXPECT_EQ(description.autoZeroCode, c.autoZeroCode) << c.label;
  }
}

// A resistive channel as the host makes one: a current excitation, and its limits in the channel's units
// (volts across the resistance: 100 ohms at 500 uA). The K408 converter calibrates in hardware, so the
// retriever also hands out hardware words.
TEST(AIChannelVerification, AK408ResistiveChannelVerifiesWithItsWires) {
  for (const std::int32_t wires : {2, 4}) {
    // Created before the channel, which keeps a pointer to it, so it is destroyed after the
    // channel. A new one per pass also keeps the list of callers down to this pass's single entry.
    tScriptedK405Retriever retriever;
    retriever.hardwareWords = {7, 9};
    tAIChannel f(record(kK408), u"ai0", nullptr, nullptr, &retriever);
    f.set<std::int32_t>(1685, 10278);
    f.set<std::int32_t>(6273, wires);
    f.set<std::int32_t>(6134, 10134);  // a current
    f.set<double>(6133, 500e-6);
    f.set<double>(6110, 0.0);
    // 0.05 V at 500 uA is 0.05 / 0.0005 = 100 ohms. The channel settles on the range from 0 to
    // 1050 for it, with two wires as with four.
    f.set<double>(6109, 0.05);
    std::uint32_t first = 1;
    nHoldex100::tAIChannelScanDescription description;
    nHoldex100::tAIScanReferences references;
    nHoldex100::tAIScanContext scan;
    scan.sampleRate = nHoldex100::f64k(10.0);
    scan.channelCount = 1;
    f.channel->verifyChannel(first, description, references, scan, nHoldex100::tAIChannelVerifyOutputs{}, f.status);
    ASSERT_EQ(f.status.getCode(), 0) << wires << " " << f.status.getFile() << " " << f.status.getLine();
    EXPECT_EQ(description.resistanceWord, wires);
    EXPECT_EQ(f.attribute<double>(6166).coerced(), 0.0);
    EXPECT_EQ(f.attribute<double>(6165).coerced(), 1050.0);
    EXPECT_EQ(description.calibrationWords.size(), 2u);
    // Exactly one request for hardware words is expected, and it must name this channel. The two
    // words it returns account for the size checked above.
    EXPECT_EQ(retriever.hardwareCallers, std::vector<nArbo200::iChannelExpert*>{f.channel.get()});
  }
  // Without an excitation the check limits collapse to zero, and the limits step refuses the range.
  tScriptedK405Retriever retriever;
  tAIChannel unexcited(record(kK408), u"ai0", nullptr, nullptr, &retriever);
  unexcited.set<std::int32_t>(1685, 10278);
  unexcited.set<std::int32_t>(6273, 4);
  std::uint32_t first = 1;
  nHoldex100::tAIChannelScanDescription description;
  nHoldex100::tAIScanReferences references;
  nHoldex100::tAIScanContext scan;
  scan.sampleRate = nHoldex100::f64k(10.0);
  scan.channelCount = 1;
  unexcited.channel->verifyChannel(first, description, references, scan, nHoldex100::tAIChannelVerifyOutputs{},
                                   unexcited.status);
  EXPECT_EQ(unexcited.status.getCode(), -200077);
  EXPECT_STREQ(unexcited.status.getFile(), "tScalingChannelExpert");
}

TEST(AIChannelQuarterBridgeStage, ASoftwareCompletedQuarterBridgeScalesToTheExcitedBridgeOutput) {
  for (const std::int32_t configuration : {10270, 10187}) {
    tScriptedRetriever retriever;
    retriever.coefficients = {0.0, 1.0};  // a code is r ohms
    tAIChannel f(record(kK408), u"ai0", nullptr, nullptr, &retriever);
    f.set<std::int32_t>(1685, 10323);
    f.set<std::int32_t>(135, configuration);
    f.set<double>(6133, 2.5);
    // The range step verifies the excitation the linear stage takes.
    double gain = 0, offset = 0;
    nHoldex100::tRange limits;
    tStatus2 range;
    // Has to come before computeScaling. Without it the linear stage would have no verified 2.5 V
    // to multiply by, and the expected values below would not come out.
    f.channel->computeInputRange(nullptr, &gain, &offset, nullptr, &limits, range);
    std::uint32_t primitive = 7, position = 0;
    double k405Offset = 0.0;
    f.channel->computeScaling(primitive, position, k405Offset, f.status);
    std::uint32_t changed = 0;
    const nCaddo200::iInputExpression* chain = f.channel->getScaledInputExpression(changed, f.status);
    ASSERT_NE(chain, nullptr);
    const nHoldex100::tSoftwareQuarterBridgeCompletionScaleExpression& stage = f.channel->quarterBridgeStage();
    const std::vector<std::int32_t> codes = {0, 350, 1050, -4};
    halmuControl::tScalingContext context;
    // Tags the raw codes with the data specification that computeScaling has just filled in, so
    // this cannot be moved ahead of that call.
    context.setRawBlock(f.channel->dataSpecification(), codes);
    const std::vector<double> values = halmuControl::runScaler(*chain, context, codes.size(), f.status);
    ASSERT_EQ(f.status.getCode(), 0);
    ASSERT_EQ(values.size(), codes.size());
    // This configuration needs no completion in software, so the stage stays unconnected and the
    // chain is the plain polynomial times the excitation: code 350 gives 2.5 * 350 = 875.
    if (configuration == 10187) {
      EXPECT_EQ(stage.input(), nullptr);
      for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_DOUBLE_EQ(values[i], 2.5 * codes[i]);
      continue;
    }
    EXPECT_NE(stage.input(), nullptr);
    EXPECT_EQ(stage.parameter(), 350.0);
    // The completed bridge gives 2.5 * (350 / (350 + r) - 0.5) for a resistance of r ohms. At 0
    // ohms that is 1.25, at 350 the bridge balances at 0, and at 1050 it is 2.5 * (0.25 - 0.5) =
    // -0.625. The negative code -4 is treated as 0 ohms and gives 1.25 as well.
    const double expected[] = {1.25, 0.0, 2.5 * (350.0 / 1400.0 - 0.5), 1.25};
    for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_DOUBLE_EQ(values[i], expected[i]) << codes[i];
  }
}

}  // namespace
}  // namespace nHoldex100Test
