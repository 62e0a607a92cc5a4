// The output range and DAC reference verification of an output channel.
#include <random>
#include <string>

#include "aoChannelFixture.h"

namespace nHoldex100Test {
namespace {

using namespace nHoldex100;
using nHolvar100::kInvalidAttributeValue;
using nWenda100::tStatus2;

// One type serves as the expected row and as the observed snapshot, so the braces in the case
// table and in verify() have to follow this member order: {0, 1, 0, -10.0, 10.0, -2.0, 3.0} reads
// as code 0, bipolar 1, reference code 0, DAC range -10 to 10, limits -2 to 3.
struct tOutcome {
  std::int32_t code;
  std::uint32_t bipolar;
  std::uint32_t referenceCode;
  double dacLow, dacHigh;
  double minimum, maximum;
};

// The snapshot is taken whether or not the verification succeeded. verifyChannel() has to come
// first because the values below it are the state it leaves behind.
tOutcome verify(tAORefactorChannelExpert& c, tStatus2& status) {
  c.verifyChannel(status);
  return {status.getCode(),
          c.bipolar(),
          c.referenceCode(),
          c.dacOutputRange().low.value,
          c.dacOutputRange().high.value,
          c.outputMinimum.coerced(),
          c.outputMaximum.coerced()};
}

// The requested limits choose the DAC range but are not widened to it: 1 to 2 on the L503 settles
// on the range 0 to 5 and still coerces to 1 and 2.
TEST_F(AOChannel, OutputRangeSettlesReferenceAndPolarity) {
  struct tCase {
    eAORecord record;
    double minimum, maximum;
    tOutcome expected;
  } cases[] = {
      {kUSBL503, 0.0, 5.0, {0, 0, 1, 0.0, 5.0, 0.0, 5.0}},
      {kUSBL503, 1.0, 2.0, {0, 0, 1, 0.0, 5.0, 1.0, 2.0}},
      {kUSBK415, -2.0, 3.0, {0, 1, 0, -10.0, 10.0, -2.0, 3.0}},
      {kUSBK416, -10.0, 10.0, {0, 1, 0, -10.0, 10.0, -10.0, 10.0}},
      {kUSBK417, 0.004, 0.02, {0, 0, 0, 0.0, 0.02, 0.004, 0.02}},
  };
  for (const tCase& k : cases) {
    useRecord(k.record);
    tAORefactorChannelExpert& c = make();
    // A failed ASSERT leaves the whole test, so the rows after it are not run; the EXPECT checks
    // further down let the loop go on.
    ASSERT_EQ(set(c.outputMinimum, k.minimum), 0);
    ASSERT_EQ(set(c.outputMaximum, k.maximum), 0);
    tStatus2 status;
    const tOutcome got = verify(c, status);
    EXPECT_EQ(got.code, k.expected.code) << k.record;
    EXPECT_EQ(got.bipolar, k.expected.bipolar) << k.record;
    EXPECT_EQ(got.referenceCode, k.expected.referenceCode) << k.record;
    // The offset code is 7 for each of these rows, which is why it has no member in tOutcome.
    EXPECT_EQ(c.offsetCode(), 7u);
    EXPECT_DOUBLE_EQ(got.dacLow, k.expected.dacLow) << k.record;
    EXPECT_DOUBLE_EQ(got.dacHigh, k.expected.dacHigh) << k.record;
    EXPECT_DOUBLE_EQ(got.minimum, k.expected.minimum) << k.record;
    EXPECT_DOUBLE_EQ(got.maximum, k.expected.maximum) << k.record;
  }
}

TEST_F(AOChannel, OutputLimitsOutsideTheDeviceAreRefused) {
  useRecord(kUSBK417);
  tAORefactorChannelExpert& c = make();
  ASSERT_EQ(set(c.outputMinimum, 0.004), 0);
  // The value is forced past the attribute's own path so that verifyChannel() is what refuses it:
  // 0.03 lies above the 0.02 that this record's range ends at.
  halmuControl::tAttributeAccess::forceDesired(c.outputMaximum, 0.03, 1);
  facade.setTaskChannel(u"myChannel", &c);
  tStatus2 status;
  c.verifyChannel(status);
  EXPECT_EQ(status.getCode(), kInvalidAttributeValue);
  // A refused request must not leave a limit behind, so the high side stays unset instead of
  // holding 0.03 or a clamped 0.02.
  EXPECT_FALSE(c.outputLimits().high.isSet());
  EXPECT_EQ(c.outputMaximum.statusWord(), 0u);
}

// The reference has to match a listed value closely, and the match is then replaced by the listed
// value. Here 4.9 is 0.1 away and refused, while 4.99999995 is 5e-8 away and accepted.
TEST_F(AOChannel, ReferenceValueMustBeListedWithinTolerance) {
  useRecord(kUSBL503);
  tAORefactorChannelExpert& c = make();
  ASSERT_EQ(set(c.outputMaximum, 5.0), 0);
  halmuControl::tAttributeAccess::forceDesired(c.referenceValue, 4.9, 1);
  tStatus2 refused;
  c.verifyChannel(refused);
  EXPECT_EQ(refused.getCode(), kInvalidAttributeValue);
  EXPECT_EQ(reportedIDs(refused), (std::vector<std::int64_t>{kAttrAOReferenceValue}));
  EXPECT_NE(refused.getDescription()->toString().find("5"), std::string::npos);

  // The same expert recovers once the value is good. It gets a fresh status because the first one
  // already holds the refusal.
  halmuControl::tAttributeAccess::forceDesired(c.referenceValue, 4.99999995, 1);
  tStatus2 status;
  c.verifyChannel(status);
  EXPECT_EQ(status.getCode(), 0);
  // The comparison is exact on purpose: the coerced value is the listed 5.0, not the 4.99999995
  // that was asked for.
  EXPECT_EQ(c.referenceValue.coerced(), 5.0);
}

TEST_F(AOChannel, RangeHighAboveTheReferenceNamesBoth) {
  useRecord(kUSBK415);
  tAORefactorChannelExpert& c = make();
  ASSERT_EQ(set(c.outputMaximum, 5.0), 0);
  halmuControl::tAttributeAccess::forceDesired(c.referenceValue, 10.0, 1);
  halmuControl::tAttributeAccess::forceDesired(c.dacRangeHigh, 12.0, 1);
  tStatus2 status;
  c.verifyChannel(status);
  EXPECT_EQ(status.getCode(), kInvalidAttributeValue);
  // The comparison is between whole vectors, so the order of the reported IDs counts too: the
  // offending range end first, then the reference it exceeds.
  EXPECT_EQ(reportedIDs(status), (std::vector<std::int64_t>{kAttrAODACRangeHigh, kAttrAOReferenceValue}));
}

// A first good verification settles -1 to 1. The second one fails, and the limits of the first
// must survive it, so a failing check may not write half of its results.
TEST_F(AOChannel, MinimumAboveMaximumLeavesTheRangesAsTheyWere) {
  tAORefactorChannelExpert& c = make();
  ASSERT_EQ(set(c.outputMinimum, -1.0), 0);
  ASSERT_EQ(set(c.outputMaximum, 1.0), 0);
  tStatus2 first;
  c.verifyChannel(first);
  ASSERT_EQ(first.getCode(), 0);
  // Each value is acceptable alone, so set() returns 0 for both; the conflict of 3.0 above 2.0
  // shows up when verifyChannel() compares the pair.
  ASSERT_EQ(set(c.outputMinimum, 3.0), 0);
  ASSERT_EQ(set(c.outputMaximum, 2.0), 0);
  tStatus2 status;
  c.verifyChannel(status);
  EXPECT_EQ(status.getCode(), kOutputMinimumAboveMaximum);
  EXPECT_EQ(reportedIDs(status),
            (std::vector<std::int64_t>{kAttrAOOutputMaximum, kAttrAOOutputMinimum, kAttrAOOffsetValue}));
  EXPECT_EQ(c.outputLimits().low.value, -1.0);
  EXPECT_EQ(c.outputLimits().high.value, 1.0);
}

TEST_F(AOChannel, AudioRangeOnlyForAudioOutputs) {
  // The block is static because the record keeps a pointer to it.
  static const nHolvar100::tAORangeBlock kAudio{1, -1.0, 1.0};
  ao.audioRange = &kAudio;
  for (const char16_t* name : {u"AUDIOout0", u"ao0"}) {
    tAORefactorChannelExpert& c = make(name);
    // The request of -0.5 to 0.5 fits the audio range of 1 and the ordinary range of 10 alike, so
    // the channel's name is what decides between them.
    ASSERT_EQ(set(c.outputMinimum, -0.5), 0);
    ASSERT_EQ(set(c.outputMaximum, 0.5), 0);
    tStatus2 status;
    c.verifyChannel(status);
    ASSERT_EQ(status.getCode(), 0);
    // The capital A tells the two names apart, and the name's length, 9 or 3, labels a failure.
    const bool audio = name[0] == u'A';
    EXPECT_EQ(c.dacOutputRange().high.value, audio ? 1.0 : 10.0) << std::u16string(name).size();
    EXPECT_EQ(c.dacRangeLow.coerced(), audio ? -1.0 : -10.0);
  }
}

// The conflicts of the DAC attributes, on the K415's data with the edits each needs.
TEST_F(AOChannel, ConflictsOfTheDACAttributes) {
  // The list of names ends with a null pointer, as it is handed over without a count.
  static const char* const kOffsetNames[] = {"ao0", nullptr};
  static const double kTwoOffsets[] = {0.0, 5.0};
  struct tCase {
    const char* what;
    double minimum, maximum;
    bool reference, high, offset;
    int edit;  // 1 narrower relative bounds, 2 variant, 3 offset names, 4 two offsets and wider limits
    std::int32_t code;
  } cases[] = {
      {"minimum at reference + offset", 10.0, 10.0, true, false, true, 0, kMinimumNotBelowReferencePlusOffset},
      {"outside the reference", -10.0, -10.0, true, false, false, 0, kRangeOutsideReference},
      {"outside the reference, listed", -10.0, -10.0, true, false, false, 3, kRangeNeedsOffsetWithReference},
      {"DAC range and offset", 10.0, 10.0, false, true, true, 0, kRangeOutsideReferencePlusOffset},
      {"DAC range", 10.0, 10.0, false, true, false, 0, kDACRangeOutsideReference},
      {"DAC range, listed", 10.0, 10.0, false, true, false, 3, kDACRangeNeedsOffset},
      {"device bounds", -8.0, 8.0, false, false, true, 1, kRangeOutsideDeviceBounds},
      {"device bounds, variant", -8.0, 8.0, false, false, true, 2, kRangeOutsideDeviceBoundsVariant},
      {"needs an offset", 6.0, 12.0, false, true, false, 4, kDACRangeNeedsOffset},
  };
  for (const tCase& k : cases) {
    // The rows rely on this call undoing the edits of the row before: "DAC range" follows a row
    // that listed offset names, and with those still in place it would be the same setup as "DAC
    // range, listed", which expects another code.
    useRecord(kUSBK415);
    // Edits 1 and 2 share the narrowed bounds of -5 to 5, which -8 to 8 breaks; the variant
    // changes the reported code and not the condition.
    if (k.edit == 1 || k.edit == 2) ao.relativeLow = -5.0, ao.relativeHigh = 5.0;
    if (k.edit == 2) ao.rangeErrorVariant = 1;
    if (k.edit == 3) ao.offsetSourceNames = kOffsetNames;
    // The count has to match the array's length. The high limit goes up to 15 so that the
    // requested 12 is inside it and the check gets as far as the offset.
    if (k.edit == 4) ao.offsetValues = kTwoOffsets, ao.offsetValueCount = 2, ao.defaultOutputHigh = 15.0;
    tAORefactorChannelExpert& c = make();
    halmuControl::tAttributeAccess::forceDesired(c.outputMinimum, k.minimum, 1);
    halmuControl::tAttributeAccess::forceDesired(c.outputMaximum, k.maximum, 1);
    if (k.reference) halmuControl::tAttributeAccess::forceDesired(c.referenceValue, 10.0, 1);
    if (k.high) halmuControl::tAttributeAccess::forceDesired(c.dacRangeHigh, 10.0, 1);
    // Whether the offset is set matters, even at 0.0: the two unlisted DAC range rows differ in
    // nothing else and yield different codes.
    if (k.offset) halmuControl::tAttributeAccess::forceDesired(c.offsetValue, 0.0, 1);
    tStatus2 status;
    c.verifyChannel(status);
    EXPECT_EQ(status.getCode(), k.code) << k.what;
    // The at() call throws when nothing was reported, so an empty list fails the test instead of
    // reading past the end.
    EXPECT_EQ(reportedIDs(status).at(0), kAttrAOOutputMinimum) << k.what;
  }
}

TEST_F(AOChannel, VerificationRunsAgainOnlyAfterAChange) {
  tAORefactorChannelExpert& c = make();
  ASSERT_EQ(set(c.outputMinimum, -1.0), 0);
  ASSERT_EQ(set(c.outputMaximum, 1.0), 0);
  tStatus2 status;
  c.verifyChannel(status);
  ASSERT_EQ(status.getCode(), 0);
  // Forced past the attribute's own path, the change goes unseen: the flags hold.
  halmuControl::tAttributeAccess::forceDesired(c.outputMaximum, 2.0, 1);
  c.outputMaximum.setStatusWord(1);
  c.verifyChannel(status);
  EXPECT_EQ(c.outputLimits().high.value, 1.0);
  // The same 2.0 now goes through the host's path, which marks the change, and the next
  // verification picks it up although the desired value was 2.0 before.
  ASSERT_EQ(set(c.outputMaximum, 2.0), 0);
  c.verifyChannel(status);
  EXPECT_EQ(c.outputLimits().high.value, 2.0);
}

// Whatever the request, a verification that succeeds keeps the output
// limits inside the channel's limits and the DAC's range.
TEST_F(AOChannel, PropertySuccessStaysWithinLimitsAndDACRange) {
  // The fixed seed gives the generator the same sequence on each run, so a failure can be
  // repeated.
  std::mt19937 random(23);
  int successes = 0;
  for (eAORecord r : {kUSBL503, kUSBK415, kUSBK417}) {
    useRecord(r);
    const double low = r == kUSBK417 ? 0.0 : ao.defaultOutputLow;
    const double high = r == kUSBK417 ? 0.02 : ao.defaultOutputHigh;
    // The draw reaches a tenth of the span past both ends, so limits of -10 to 10 are drawn from
    // -12 to 12. That mixes valid requests with ones beyond the limits, and a minimum may also
    // land above its maximum.
    std::uniform_real_distribution<double> value(low - (high - low) * 0.1, high + (high - low) * 0.1);
    for (int n = 0; n < 200; ++n) {
      tAORefactorChannelExpert& c = make();
      facade.setTaskChannel(u"myChannel", &c);
      halmuControl::tAttributeAccess::forceDesired(c.outputMinimum, value(random), 1);
      halmuControl::tAttributeAccess::forceDesired(c.outputMaximum, value(random), 1);
      tStatus2 status;
      c.verifyChannel(status);
      // A refusal says nothing about the property, so it is skipped and not counted.
      if (status.isFatal()) continue;
      ++successes;
      const double lo = c.outputLimits().low.value;
      const double hi = c.outputLimits().high.value;
      // The margin of 1e-7 leaves room for rounding and is small even against the 0.02 span of the
      // K417.
      EXPECT_GE(lo, low - 1e-7) << r << " " << c.outputMinimum.getDesiredValue();
      EXPECT_LE(hi, high + 1e-7) << r << " " << c.outputMaximum.getDesiredValue();
      EXPECT_GE(lo, c.dacOutputRange().low.value - 1e-7) << r;
      EXPECT_LE(hi, c.dacOutputRange().high.value + 1e-7) << r;
      experts.pop_back();
    }
  }
  // Without this bound the test would pass if nearly all of the 600 requests were refused.
  EXPECT_GT(successes, 100);
}

}  // namespace
}  // namespace nHoldex100Test
