/*
 * Checks three helpers that prepare a channel for the scan: the choice of a converter timing mode,
 * the auto-zero code, and the status raised when a setting differs across channels. The mode
 * choice turns timebase and sample rate into ticks per sample and looks for a mode whose
 * conversion fits in them; a mode asked for by the user is only checked against that budget. The
 * tests run on a small made-up converter and on a real device record. Failures are pinned down to
 * code, source line and report items, since these form the message.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "experts/ai/aiChannelScanDescription.h"
#include "halmuControl/attributes.h"
#include "nWenda100/description.h"
#include "runtime/core/deviceDescription.h"

namespace {

using namespace nHoldex100;
using halmuControl::tAttributeAccess;
using nHolvar100::tADCDescription;
using nHolvar100::tADCTimingModeEntry;
using nWenda100::tStatus2;

// A converter with the two modes 10195 (index 4, 6000000 ticks) and 14712
// (index 3, 120000 ticks), on a 12.8 MHz timebase.
constexpr tADCTimingModeEntry kSlow = {4, 6000000};
constexpr tADCTimingModeEntry kFast = {3, 120000};
// The list ends at the null pointer, not at a count.
constexpr const tADCTimingModeEntry* kTwoModes[] = {&kSlow, &kFast, nullptr};
constexpr tADCDescription kTwoModeADC = {24, 0xFFFFFFFFu, kTwoModes, 1};

// A budget with only frequency and rate filled in; tests add the cold-junction ticks or the shared
// converter flag themselves.
tADCTimingModeBudget budgetAt(double frequency, double rate) {
  tADCTimingModeBudget budget;
  budget.timebaseFrequency = frequency;
  budget.sampleRate = f64k(rate);
  return budget;
}

// Checks the four report items of a timing conflict. The expected fittingRate is the timebase over
// the whole ticks per sample of the request, not the highest rate the mode allows: 12.8e6 / 200 =
// 64000 ticks gives 200 again. The line tells the automatic choice (1029) from a user's mode
// (1052).
void expectConflict(const tStatus2& status, std::uint32_t line, std::int32_t mode, double fittingRate) {
  EXPECT_EQ(status.getCode(), -201208);
  EXPECT_STREQ(status.getFile(), "tAIChannelExpert");
  EXPECT_EQ(status.getLine(), line);
  // The ASSERT checks guard the dereference and the indexing below; they leave only this helper,
  // not the calling test.
  ASSERT_NE(status.getDescription(), nullptr);
  const auto& items = status.getDescription()->getReportItems();
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].tag, 43);
  EXPECT_EQ(items[0].attributeID, 10745u);
  EXPECT_EQ(items[1].tag, 25);
  EXPECT_EQ(items[1].integers.at(0), mode);
  EXPECT_EQ(items[2].attributeID, 4932u);
  EXPECT_DOUBLE_EQ(items[3].doubles.at(0), fittingRate);
}

TEST(ADCTimingModeChoice, AutomaticChoiceOnTwoModes) {
  const struct {
    double rate;
    bool shared;
    std::int32_t mode;
    std::int32_t code;
  } cases[] = {{2.0, false, 10195, 0},   // 6.4 million ticks
               {10.0, false, 14712, 0},  // 1.28 million
               {200.0, true, 14712, 0},  // 64000: nothing fits, shared takes the fastest
               {200.0, false, 14712, -201208}};
  // The slowest mode that fits wins: 6.4 million ticks hold the 6000000 of 10195, while 1.28
  // million leave only 14712 with 120000. When nothing fits, 14712 is returned either way, but
  // only an unshared converter reports the conflict.
  for (const auto& c : cases) {
    tADCTimingModeBudget budget = budgetAt(12.8e6, c.rate);
    budget.sharedConverter = c.shared;
    tStatus2 status;
    EXPECT_EQ(selectADCTimingMode(kTwoModeADC, budget, false, 0, status), c.mode) << c.rate;
    EXPECT_EQ(status.getCode(), c.code) << c.rate;
    if (c.code != 0) expectConflict(status, 1029, 14712, 200.0);
  }
}

TEST(ADCTimingModeChoice, UserModeOnTwoModes) {
  tStatus2 status;
  // 1000 samples per second leave 12800 ticks, far below the 120000 of 14712, yet no conflict is
  // raised.
  EXPECT_EQ(selectADCTimingMode(kTwoModeADC, budgetAt(12.8e6, 1000.0), true, 14712, status), 14712);
  EXPECT_EQ(status.getCode(), 0);  // the fastest always passes
  // 1.28 million ticks are too few for 6000000. The user's mode is still returned, along with the
  // error.
  EXPECT_EQ(selectADCTimingMode(kTwoModeADC, budgetAt(12.8e6, 10.0), true, 10195, status), 10195);
  expectConflict(status, 1052, 10195, 10.0);

  const struct {
    std::int32_t mode;
    std::int32_t code;
  } refused[] = {{42, -223744}, {14713, -223749}};
  // 42 is no timing mode at all, while 14713 is one that this converter's list lacks, hence two
  // codes. Both return 0.
  for (const auto& c : refused) {
    tStatus2 s;
    EXPECT_EQ(selectADCTimingMode(kTwoModeADC, budgetAt(12.8e6, 10.0), true, c.mode, s), 0);
    EXPECT_EQ(s.getCode(), c.code) << c.mode;
  }
  tStatus2 noRate;
  tADCTimingModeBudget budget = budgetAt(12.8e6, 10.0);
  budget.sampleRate = f64k();
  selectADCTimingMode(kTwoModeADC, budget, false, 0, noRate);
  EXPECT_EQ(noRate.getCode(), -213706);
  tStatus2 noList;
  // A converter without a mode list gives the same error as a mode missing from the list.
  const tADCDescription bare = {16, 0, nullptr, 1};
  selectADCTimingMode(bare, budgetAt(12.8e6, 10.0), false, 0, noList);
  EXPECT_EQ(noList.getCode(), -223749);
}

TEST(ADCTimingModeChoice, RealK408ListAt12MHz) {
  const nHolvar100::tDeviceDescription& k408 = *nHolvar100::kDeviceDescriptions[16];
  ASSERT_STREQ(k408.productName, "USB-K408");
  const tADCDescription& adc = *k408.ai->converter->adc;
  const double frequency = k408.timebase->masterFrequency;
  ASSERT_EQ(frequency, 12e6);
  const struct {
    double rate;
    std::uint32_t extra;
    std::int32_t mode;
  } chosen[] = {{5.0, 0, 14713}, {9.0, 0, 14714}, {100.0, 0, 14712}};
  // The rates leave 2400000, 1333333 and 120000 ticks. The last shows that a mode using up the
  // budget exactly still fits.
  for (const auto& c : chosen) {
    tStatus2 status;
    EXPECT_EQ(selectADCTimingMode(adc, budgetAt(frequency, c.rate), false, 0, status), c.mode) << c.rate;
    EXPECT_EQ(status.getCode(), 0) << c.rate;
  }
  // A cold-junction channel takes the fastest conversion's ticks off the budget.
  tADCTimingModeBudget withJunction = budgetAt(frequency, 100.0);
  withJunction.extraTicks = 120000;
  tStatus2 status;
  selectADCTimingMode(adc, withJunction, false, 0, status);
  expectConflict(status, 1029, 14712, 100.0);
  tStatus2 tooFast;
  // 12e6 / 101 = 118811.88 is cut to 118811 ticks, so the reported rate lies slightly above 101.
  selectADCTimingMode(adc, budgetAt(frequency, 101.0), false, 0, tooFast);
  expectConflict(tooFast, 1029, 14712, 12e6 / 118811.0);
}

TEST(ADCTimingModeChoice, TicksWithoutLimitDoNotWrapTheSum) {
  // 4294967295 plus one cold-junction tick wraps to 0 in 32 bits.
  static constexpr tADCTimingModeEntry unbounded = {4, 0xFFFFFFFFu};
  static constexpr tADCTimingModeEntry quick = {3, 100};
  constexpr const tADCTimingModeEntry* modes[] = {&unbounded, &quick, nullptr};
  const tADCDescription adc = {24, 0, modes, 1};
  tADCTimingModeBudget budget = budgetAt(4294967295.0, 1.0);
  // The budget is 4294967295 ticks and the sum needs 4294967296, one too many; a wrapped 0 would
  // seem to fit. The second, quicker mode matters: were 10195 the fastest in the list, it would
  // pass unchecked.
  budget.extraTicks = 1;
  tStatus2 status;
  selectADCTimingMode(adc, budget, true, 10195, status);
  EXPECT_EQ(status.getCode(), -201208);
  EXPECT_EQ(status.getLine(), 1052u);
}

TEST(AutoZeroScanCode, CodesAndReferenceChannels) {
  const struct {
    const char16_t* name;
    std::int32_t mode;
    std::uint32_t state;
    std::uint32_t code;
    std::int32_t status;
    std::uint32_t line;
    std::int32_t coerced;
  } cases[] = {
      {u"ai0", 10164, 1, 2, 0, 0, 10164},
      {u"ai0", 10230, 1, 0, 0, 0, 10230},
      {u"ai0", 10244, 0, 1, 0, 0, 10244},
      {u"ai0", 42, 1, 0, -50150, 72, 42},
      {u"_CJTemp3", 10244, 0, 0, 0, 0, 10230},  // default: coerced to off
      {u"_aignd_vs_AIGND", 10164, 2, 0, -200077, 44, 10164},
      {u"_cjtemp", 10230, 1, 0, 0, 0, 10230},
      {u"x_aignd_vs_aignd", 10244, 1, 1, 0, 0, 10244},  // equality, not containment
  };
  // On ai0 the modes 10164, 10230 and 10244 map to 2, 0 and 1. A reference channel permits only
  // 10230: a default of another mode is coerced silently, a set one is refused and stays as it
  // was. The trailing digit does not stop _CJTemp3 from counting as a reference channel.
  for (const auto& c : cases) {
    nArbo200::tAttribute<std::int32_t> mode(5984);
    tAttributeAccess::forceDesired(mode, c.mode, c.state);
    tStatus2 status;
    EXPECT_EQ(autoZeroScanCode(nArbo200::tString(c.name), mode, status), c.code) << c.mode;
    EXPECT_EQ(status.getCode(), c.status) << c.mode;
    EXPECT_EQ(status.getLine(), c.line) << c.mode;
    EXPECT_EQ(mode.coerced(), c.coerced) << c.mode;
    if (c.status == -200077) {
      EXPECT_STREQ(status.getFile(), "tAIAutoZeroSubExpert");
      const auto& items = status.getDescription()->getReportItems();
      ASSERT_GE(items.size(), 3u);
      EXPECT_EQ(items[0].attributeID, 5984u);
      // The last item offers the one mode the channel permits.
      EXPECT_EQ(items.back().integers, std::vector<std::int64_t>{10230});
    }
  }
}

TEST(AcrossChannelStatus, NamesTheAttributeAndItsCoercedValue) {
  nArbo200::tAttribute<std::int32_t> transfer(6177);
  tAttributeAccess::forceDesired(transfer, 10264, 1);
  nArbo200::tAttribute<std::uint32_t> buffer(6284);
  tAttributeAccess::forceDesired(buffer, 7u, 1);
  tStatus2 enumStatus;
  setEnumAttributeValueStatus(enumStatus, transfer, "tAIChannelExpert", 707);
  tStatus2 signedStatus;
  setSignedAttributeValueStatus(signedStatus, buffer, "tAIChannelExpert", 719);
  const struct {
    const tStatus2* status;
    std::uint32_t line, id;
    nWenda100::tReportKind kind;
    std::int64_t value;
  } cases[] = {{&enumStatus, 707, 6177, nWenda100::tReportKind::kEnum, 10264},
               {&signedStatus, 719, 6284, nWenda100::tReportKind::kU32, 7}};
  // The report kind follows the attribute's type: the unsigned buffer value is reported as kU32
  // even through the signed helper.
  for (const auto& c : cases) {
    EXPECT_EQ(c.status->getCode(), -200106);
    EXPECT_EQ(c.status->getLine(), c.line);
    const auto& items = c.status->getDescription()->getReportItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].tag, 43);
    EXPECT_EQ(items[0].kind, nWenda100::tReportKind::kPropertyID);
    EXPECT_EQ(items[0].integers.empty() ? items[0].attributeID : items[0].integers[0], c.id);
    EXPECT_EQ(items[1].tag, 83);
    EXPECT_EQ(items[1].kind, c.kind);
    EXPECT_EQ(items[1].integers.at(0), c.value);
  }
  // An earlier error wins: its code stays and no report items are attached.
  tStatus2 failed(-5);
  setEnumAttributeValueStatus(failed, transfer, "tAIChannelExpert", 707);
  EXPECT_EQ(failed.getCode(), -5);
  EXPECT_FALSE(failed.hasDetail());
}

}  // namespace
