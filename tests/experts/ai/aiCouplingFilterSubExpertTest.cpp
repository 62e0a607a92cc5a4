/*
 * Checks the coupling and filter sub-experts of an analog input channel, each initialized on an
 * attribute map and a device record. The coupling one turns its attribute into an AC flag and
 * refuses DC together with current excitation on one kind of converter. The filter one turns
 * enable and cutoff into register-like settings and compares the enable between channels.
 * Verification across channels passes two variables from call to call, so the first channel must
 * come first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aiSubExpertFixture.h"
#include "experts/ai/aiCouplingSubExpert.h"
#include "experts/ai/aiFilterSubExpert.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100Test {
namespace {

using nHoldex100::tAICouplingSubExpert;
using nHoldex100::tAIFilterSubExpert;
using nHolvar100::kExcitationOptions;
using nWenda100::tReportKind;
using nWenda100::tStatus2;

// Differs from the results expected below, so an output the code left alone can be told from a
// written 0.
constexpr std::uint32_t kUntouched = 77;
const nHolvar100::tAIExcitationOption* const k2mA = &kExcitationOptions[5];
const nHolvar100::tAIExcitationOption* const k5V = &kExcitationOptions[2];

// The map is declared before the sub-expert initialized on it, so it is destroyed after it.
struct tCoupling {
  tChannelMap channel;
  tAICouplingSubExpert coupling;

  tCoupling(const nHolvar100::tDeviceDescription& device, std::int32_t value) {
    tStatus2 status;
    coupling.initialize(channel.map, &device, status);
    coupling.couplingAttribute().setDesiredValue(value, status);
    EXPECT_EQ(status.getCode(), 0);
  }
};

TEST(AICouplingSubExpert, TurnsTheCouplingIntoTheACFlag) {
  // The options are picked by table position; these checks stop the test if the table is
  // reordered.
  ASSERT_EQ(k2mA->code, 8u);
  ASSERT_EQ(k5V->code, 10100u);
  struct {
    eRecord device;
    std::int32_t coupling;
    const nHolvar100::tAIExcitationOption* option;
    std::int32_t code;
    std::uint32_t acFlag;
  } const cases[] = {
      {kK412, 10045, k2mA, 0, 1},
      {kK412, 10050, k2mA, -201172, kUntouched},
      {kK412, 10050, nHolvar100::kNoExcitationOption, 0, 0},
      {kK412, 10050, k5V, 0, 0},
      {kK412, 10050, nullptr, 0, 0},
      {kK410, 10050, k2mA, 0, 0},  // another converter kind
      {kK410, 10066, nullptr, -50150, kUntouched},
  };
  // On the K412, 10045 gives flag 1 and 10050 gives 0, unless the 2 mA option is chosen: then the
  // call fails and the flag is not written. No option, a null option and the 5 V option all pass.
  // An unsupported coupling such as 10066 also leaves the flag alone.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.device) + " " + std::to_string(c.coupling));
    tCoupling t(record(c.device), c.coupling);
    std::uint32_t acFlag = kUntouched;
    tStatus2 status;
    t.coupling.verify(acFlag, c.option, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(acFlag, c.acFlag);
  }
}

TEST(AICouplingSubExpert, ReportsDCWithCurrentExcitationLineByLine) {
  tCoupling t(record(kK412), 10050);
  std::uint32_t acFlag = kUntouched;
  tStatus2 status;
  t.coupling.verify(acFlag, k2mA, status);
  EXPECT_EQ(status.getLine(), 104u);
  EXPECT_STREQ(status.getFile(), "tAICouplingSubExpert");
  const auto& items = status.getDescription()->getReportItems();
  // One header plus three rows of line break, attribute and value make 10 items. The count must
  // hold before the loop, which indexes the ten expected kinds by the item count.
  ASSERT_EQ(items.size(), 10u);
  const tReportKind kinds[] = {tReportKind::kHeader, tReportKind::kLineBreak, tReportKind::kPropertyID,
                               tReportKind::kEnum,   tReportKind::kLineBreak, tReportKind::kPropertyID,
                               tReportKind::kF64,    tReportKind::kLineBreak, tReportKind::kPropertyID,
                               tReportKind::kEnum};
  for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(items[i].kind, kinds[i]) << i;
  EXPECT_EQ(items[0].tag, 86);
  EXPECT_EQ(items[2].tag, 166);
  EXPECT_EQ(items[2].attributeID, 6132u);
  EXPECT_EQ(items[3].integers, std::vector<std::int64_t>{10200});
  EXPECT_EQ(items[5].attributeID, 6133u);
  EXPECT_EQ(items[6].doubles, std::vector<double>{0.002});
  EXPECT_EQ(items[8].attributeID, 100u);
  EXPECT_EQ(items[9].integers, std::vector<std::int64_t>{10050});
}

struct tFilter {
  tChannelMap channel;
  tAIFilterSubExpert filter;

  explicit tFilter(const nHolvar100::tDeviceDescription& device) {
    tStatus2 status;
    filter.initialize(channel.map, &device, status);
    // Gives the enable a default of 0, so a channel on which set was not called still has a value
    // that is not the user's.
    filter.enableAttribute().setDefaultValue(0, status);
    EXPECT_EQ(status.getCode(), 0);
  }
  // Both values count as the user's, even an enable of 0.
  void set(std::uint32_t enable, double cutoff) {
    tStatus2 status;
    filter.enableAttribute().setDesiredValue(enable, status);
    filter.cutoffAttribute().setDesiredValue(cutoff, status);
    EXPECT_EQ(status.getCode(), 0);
  }
};

TEST(AIFilterSubExpert, FindsTheFirstCutoffReachingTheRequest) {
  tRecordCopy copy(record(kK410));
  const double cutoffs[] = {1000, 5000, 20000};
  copy.frontEnd.valueCount = 3;
  copy.frontEnd.values = cutoffs;
  struct {
    std::uint32_t enable;
    double cutoff;
    std::uint32_t index;
  } const cases[] = {{1, 4000, 2}, {1, 5000, 2}, {1, 500, 1}, {1, 25000, kUntouched}, {0, 4000, 0}};
  // Indices start at 1, as 0 stands for a disabled filter. 4000 skips 1000 and takes 5000, index
  // 2; an exact 5000 also matches. 25000 exceeds the last cutoff: the index is not written, yet
  // there is no error and the enable is still delivered.
  for (const auto& c : cases) {
    tFilter t(copy.device);
    EXPECT_EQ(t.filter.cutoffCount(), 3u);
    t.set(c.enable, c.cutoff);
    std::uint32_t index = kUntouched;
    std::uint32_t enable = kUntouched;
    tStatus2 status;
    t.filter.getFilterSettings(index, enable, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(index, c.index) << c.cutoff;
    EXPECT_EQ(enable, c.enable);
  }

  // The unmodified record has no cutoffs, so even a modest request finds none and the index stays
  // unwritten.
  tFilter real(record(kK410));
  EXPECT_EQ(real.filter.cutoffCount(), 0u);
  real.set(1, 4000);
  std::uint32_t index = kUntouched;
  std::uint32_t enable = 0;
  tStatus2 status;
  real.filter.getFilterSettings(index, enable, status);
  EXPECT_EQ(index, kUntouched);
  EXPECT_EQ(enable, 1u);
}

TEST(AIFilterSubExpert, TheEnableMustMatchOnlyOnASharedFrontEnd) {
  for (const eRecord device : {kUSBL502, kK410}) {
    SCOPED_TRACE(device);
    tFilter first(record(device));
    tFilter second(record(device));
    first.set(1, 0);
    second.set(0, 0);
    std::uint32_t enableSet = 0;
    std::uint32_t shared = kUntouched;
    tStatus2 status;
    // The first argument is 1 for the first channel and 0 for a later one, which is compared with
    // it. The channels disagree, 1 against 0, and the expected outcome is read from the record's
    // own flag. The report names the second channel's value, 0.
    first.filter.verifyAcrossChannels(1, enableSet, shared, status);
    second.filter.verifyAcrossChannels(0, enableSet, shared, status);
    EXPECT_EQ(enableSet, 1u);
    const bool sharedFrontEnd = record(device).ai->converter->frontEnd->sharedConverterFlag != 0;
    EXPECT_EQ(status.getCode(), sharedFrontEnd ? -200106 : 0);
    if (sharedFrontEnd) {
      EXPECT_EQ(status.getLine(), 147u);
      EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{43, 83}));
      EXPECT_EQ(item(status, 1).integers, std::vector<std::int64_t>{0});
    }
  }
}

TEST(AIFilterSubExpert, TheEnableSetFlagRisesForAnyUserValue) {
  tFilter first(record(kUSBL502));
  tFilter second(record(kUSBL502));
  second.set(0, 0);
  std::uint32_t enableSet = 0;
  std::uint32_t shared = kUntouched;
  tStatus2 status;
  // The first channel has only its default, so the flag stays 0. The second sets the same 0
  // explicitly and raises it: what counts is who set the value, not what it is. Equal enables
  // raise no error.
  first.filter.verifyAcrossChannels(1, enableSet, shared, status);
  EXPECT_EQ(enableSet, 0u);
  second.filter.verifyAcrossChannels(0, enableSet, shared, status);
  EXPECT_EQ(enableSet, 1u);
  EXPECT_EQ(status.getCode(), 0);
}

}  // namespace
}  // namespace nHoldex100Test
