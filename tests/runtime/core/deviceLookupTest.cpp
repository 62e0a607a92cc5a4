/*
 * Checks the lookup of device records by product number and the helpers that choose and translate
 * ADC timing modes. A lookup ends in one of three ways: the table's own record, -209852 for a
 * number on the unsupported list, or -223747 for a number that is in neither place. The functions
 * take a status in and out: a negative one makes them return null or 0 and change nothing, while a
 * warning lets the work go on and is replaced by an error.
 */
#include <gtest/gtest.h>

#include "runtime/core/deviceDescription.h"

namespace {

using namespace nHolvar100;

TEST(DeviceLookup, EveryProductNumberFindsItsRecord) {
  for (const tDeviceDescription* record : kDeviceDescriptions) {
    nWenda100::tStatus2 status;
    // Compares addresses, so two records with the same product number would fail here: the lookup
    // can return just one of them.
    EXPECT_EQ(findDeviceDescription(record->productNumber, status), record) << record->productName;
    EXPECT_EQ(status.getCode(), 0);
  }
  nWenda100::tStatus2 status;
  const tDeviceDescription* k405 = findDeviceDescription(0x7449, status);
  ASSERT_NE(k405, nullptr);
  EXPECT_STREQ(k405->productName, "USB-K405");
  EXPECT_EQ(k405, kDeviceDescriptions[13]);
}

TEST(DeviceLookup, UnsupportedAndUnknownProducts) {
  for (std::uint32_t number : kUnsupportedProductNumbers) {
    nWenda100::tStatus2 status;
    EXPECT_EQ(findDeviceDescription(number, status), nullptr);
    EXPECT_EQ(status.getCode(), -209852) << std::hex << number;
    EXPECT_FALSE(status.hasDetail());
  }
  // The first and last numbers lie directly below and above the unsupported pair 0x7449738E and
  // 0x7449738F. Their upper half is the K405's number, so the whole word has to be compared.
  for (std::uint32_t number : {0x7449738Du, 0u, 0xFFFFFFFFu, 0x74497390u}) {
    nWenda100::tStatus2 status;
    EXPECT_EQ(findDeviceDescription(number, status), nullptr);
    EXPECT_EQ(status.getCode(), -223747) << std::hex << number;
  }
  // A warning gives way to the error; a success record is found as usual.
  nWenda100::tStatus2 warning(200027);
  EXPECT_EQ(findDeviceDescription(0x7449738F, warning), nullptr);
  EXPECT_EQ(warning.getCode(), -209852);
}

TEST(DeviceLookup, NegativeStatusLeavesEverythingUnchanged) {
  // A supported, an unsupported and an unknown number: the status is tested before any of the
  // three outcomes.
  for (std::uint32_t number : {0x7449u, 0x7449738Fu, 0x7449738Du}) {
    nWenda100::tStatus2 status(-1);
    EXPECT_EQ(findDeviceDescription(number, status), nullptr);
    EXPECT_EQ(status.getCode(), -1);
  }
}

TEST(DeviceLookup, UnsupportedListOrder) {
  // Module numbers with 0x738F first, then the same numbers with 0x738E.
  EXPECT_EQ(kUnsupportedProductNumbers[0], 0x71EA738Fu);
  EXPECT_EQ(kUnsupportedProductNumbers[15], 0x70A2738Fu);
  // Entry n + 16 repeats the upper half of entry n, as 0x71EA does at 0 and 16.
  EXPECT_EQ(kUnsupportedProductNumbers[16], 0x71EA738Eu);
  EXPECT_EQ(kUnsupportedProductNumbers[31], 0x70A2738Eu);
}

TEST(ADCTimingModes, LowestRankedEntryOfK408IsModeThree) {
  const tDeviceDescription* k408 = kDeviceDescriptions[16];
  nWenda100::tStatus2 status;
  const tADCTimingModeEntry* entry = selectLowestRankedEntry(*k408->ai->converter->adc, status);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->modeIndex, 3u);
  EXPECT_EQ(entry->value, 120000u);
  EXPECT_EQ(indexToAttributeValue(entry->modeIndex, status), 14712u);
  EXPECT_EQ(status.getCode(), 0);

  const tADCTimingModeEntry* k405 = selectLowestRankedEntry(*kDeviceDescriptions[13]->ai->converter->adc, status);
  ASSERT_NE(k405, nullptr);
  EXPECT_EQ(k405->modeIndex, 3u);
  EXPECT_EQ(k405->value, 8880u);
}

TEST(ADCTimingModes, EqualValuesKeepTheEarlierAndEmptyListsFail) {
  // a and b tie at 50 and c is higher. b has the smaller modeIndex but comes later in the list, so
  // returning a shows that position breaks the tie.
  static constexpr tADCTimingModeEntry a{2, 50}, b{1, 50}, c{4, 70};
  static constexpr const tADCTimingModeEntry* list[] = {&c, &a, &b, nullptr};
  static constexpr tADCDescription adc{0, 0, list, 1};
  nWenda100::tStatus2 status;
  EXPECT_EQ(selectLowestRankedEntry(adc, status), &a);

  static constexpr const tADCTimingModeEntry* empty[] = {nullptr};
  // A missing list and a list holding just its null terminator give the same error.
  for (const tADCDescription& none : {tADCDescription{0, 0, nullptr, 1}, tADCDescription{0, 0, empty, 1}}) {
    nWenda100::tStatus2 missing;
    EXPECT_EQ(selectLowestRankedEntry(none, missing), nullptr);
    EXPECT_EQ(missing.getCode(), -223749);
  }
  nWenda100::tStatus2 failed(-5);
  EXPECT_EQ(selectLowestRankedEntry(adc, failed), nullptr);
  EXPECT_EQ(failed.getCode(), -5);
}

TEST(ADCTimingModes, IndexValueRoundTrip) {
  // Mode indexes start at 1, which leaves 0 free as the failure result. The values do not rise
  // with the index, so no simple offset converts them.
  const std::uint32_t values[] = {14713, 14714, 14712, 10195};
  for (std::uint32_t index = 1; index <= 4; ++index) {
    nWenda100::tStatus2 status;
    EXPECT_EQ(indexToAttributeValue(index, status), values[index - 1]);
    EXPECT_EQ(attributeValueToIndex(values[index - 1], status), index);
    EXPECT_EQ(status.getCode(), 0);
  }
  nWenda100::tStatus2 status;
  EXPECT_EQ(attributeValueToIndex(14715, status), 0u);
  EXPECT_EQ(status.getCode(), -223744);
  nWenda100::tStatus2 badIndex;
  EXPECT_EQ(indexToAttributeValue(0, badIndex), 0u);
  EXPECT_EQ(badIndex.getCode(), -223744);
  nWenda100::tStatus2 failed(-7);
  // Both arguments would be valid, so the zeros come from the failed status alone.
  EXPECT_EQ(attributeValueToIndex(14713, failed), 0u);
  EXPECT_EQ(indexToAttributeValue(1, failed), 0u);
  EXPECT_EQ(failed.getCode(), -7);
}

}  // namespace
