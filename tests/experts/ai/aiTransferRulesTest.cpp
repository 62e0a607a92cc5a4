// The transfer rules that stand apart from the device expert: terminal change
// detection, FIFO transfer mode and FIFO threshold words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "experts/ai/aiTransferRules.h"
#include "nWenda100/description.h"

namespace {

using nPavo100::tEnvironmentID;

TEST(AITransferRules, TerminalChangesOnlyWhenAValueDiffersOrTheFlagIsSet) {
  nCaddo200::tTerminal terminal;
  std::uint32_t changed = 1;  // as constructed
  nWenda100::tStatus2 status;
  nCaddo200::iStreamFlavor* flavor = nCaddo200::tStreamFlavorFactory::createInputStreamFlavor(status);
  // The flag is already 1 here, and the call must store the values without clearing it.
  // updateDeviceTerminal() only raises the flag; lowering it is left to whoever consumes the
  // change.
  nHoldex100::updateDeviceTerminal(terminal, changed, tEnvironmentID(2, 0), 8, 5, flavor, status);
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(terminal.primitiveID(), 5u);
  EXPECT_EQ(terminal.flavor(), flavor);

  changed = 0;  // the terminal adder took it
  nHoldex100::updateDeviceTerminal(terminal, changed, tEnvironmentID(2, 0), 8, 5, flavor, status);
  EXPECT_EQ(changed, 0u);

  struct tCase {
    tEnvironmentID environment;
    std::uint32_t width, id;
    bool sameFlavor;
  };
  // Each row differs from the stored terminal in one respect: the first or second environment
  // number, its name, the width, the ID or the flavor. This shows that each of them is compared.
  const tCase changes[] = {{tEnvironmentID(1, 0), 8, 5, true},           {tEnvironmentID(2, 1), 8, 5, true},
                           {tEnvironmentID(2, 0, "remote"), 8, 5, true}, {tEnvironmentID(2, 0), 4, 5, true},
                           {tEnvironmentID(2, 0), 8, 6, true},           {tEnvironmentID(2, 0), 8, 5, false}};
  for (const tCase& c : changes) {
    // A fresh copy per row, so a change made by one row cannot hide or cause a change in the next.
    nCaddo200::tTerminal copy = terminal;
    std::uint32_t flag = 0;
    nHoldex100::updateDeviceTerminal(copy, flag, c.environment, c.width, c.id, c.sameFlavor ? flavor : nullptr, status);
    EXPECT_EQ(flag, 1u);
    EXPECT_TRUE(copy.environment() == c.environment);
    EXPECT_EQ(copy.rawDataWidth(), c.width);
    EXPECT_EQ(copy.primitiveID(), c.id);
  }
  // The test obtained the flavor from the factory and gives it back once, although the terminal
  // and its copies shared the pointer.
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(flavor, status);
}

TEST(AITransferRules, FIFOModeFromTheRequestValue) {
  struct tCase {
    std::uint32_t value, capField9;
    std::int32_t mode;
    std::uint32_t after;
  };
  // The value is both input and output. 12546 and 12577 give modes 3 and 4 even with capField9 at
  // 0, while 10237 and 10238 need it to be nonzero, as 1 and 7 show. Otherwise, and for the
  // unknown 99, the mode is 0 and the value is rewritten to 10241, so the caller sees what was
  // really chosen.
  const tCase cases[] = {{12546, 0, 3, 12546}, {12577, 0, 4, 12577}, {10237, 1, 1, 10237}, {10238, 7, 1, 10238},
                         {10237, 0, 0, 10241}, {10238, 0, 0, 10241}, {10241, 1, 0, 10241}, {99, 1, 0, 10241}};
  for (const tCase& c : cases) {
    std::uint32_t value = c.value;
    EXPECT_EQ(nHoldex100::selectFIFOTransferMode(value, c.capField9), c.mode) << c.value;
    EXPECT_EQ(value, c.after) << c.value;
  }
}

TEST(AITransferRules, FIFOThresholdWordsRoundTheValueToWholeWords) {
  struct tCase {
    std::uint32_t value, bytes, words, after;
  };
  // These rows fit an odd value going up to the next even one and then value * bytes / 4 words:
  // 101 becomes 102 and 102 * 4 / 4 = 102; 3 becomes 4 and 4 * 3 / 4 = 3; 1 becomes 2 and 2 * 2 /
  // 4 = 1. A width of 0 gives 0 words and leaves the value alone.
  const tCase cases[] = {{100, 2, 50, 100}, {101, 4, 102, 102}, {0, 2, 0, 0}, {1, 2, 1, 2},
                         {128, 2, 64, 128}, {3, 3, 3, 4},       {7, 0, 0, 7}};
  for (const tCase& c : cases) {
    std::uint32_t value = c.value;
    EXPECT_EQ(nHoldex100::fifoThresholdWords(value, c.bytes), c.words) << c.value << " at " << c.bytes;
    EXPECT_EQ(value, c.after) << c.value << " at " << c.bytes;
  }
}

}  // namespace

namespace {

using nWenda100::tReportKind;

struct tItem {
  std::int32_t tag;
  std::uint32_t attributeID;
  std::int64_t integer;
};

template <class tReportItem>
void expectItem(const tReportItem& item, const tItem& expected, const std::u16string& device, std::size_t i) {
  EXPECT_EQ(item.tag, expected.tag) << i;
  // The kind decides which fields count. Text is compared with the device argument, a property ID
  // only by its attribute, and anything else by its first integer, with an enum checked for its
  // attribute too. Fields of the expected item that its kind does not use are left at 0.
  if (item.kind == tReportKind::kWideString) {
    EXPECT_EQ(item.strings.at(0), device);
  } else if (item.kind == tReportKind::kPropertyID) {
    EXPECT_EQ(item.attributeID, expected.attributeID) << i;
  } else {
    EXPECT_EQ(item.integers.at(0), expected.integer) << i;
    if (item.kind == tReportKind::kEnum) {
      EXPECT_EQ(item.attributeID, expected.attributeID) << i;
    }
  }
}

void expectItems(const nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line,
                 const std::vector<tItem>& expected, const std::u16string& device) {
  EXPECT_EQ(status.getCode(), code);
  EXPECT_EQ(status.getLine(), line);
  EXPECT_STREQ(status.getFile(), "tAIDeviceExpert");
  // Stops before a null description is followed, as the size check below stops before an index
  // runs out of range. Either one leaves only this helper; the calling test goes on.
  ASSERT_NE(status.getDescription(), nullptr);
  const auto& items = status.getDescription()->getReportItems();
  ASSERT_EQ(items.size(), expected.size());
  for (std::size_t i = 0; i < items.size(); ++i) expectItem(items[i], expected[i], device, i);
}

// Item 1 names the device by its GUID.
TEST(AITransferRules, Request12546NeedsPretriggerAndAFinitePartThatFitsTheFIFO) {
  const nTrell100::tGUID kDevice1{1, 0, 0, {}};
  // The last byte is set so that the expected text also pins the byte order and the upper-case hex
  // digits.
  const nTrell100::tGUID kDevice2{2, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0xAB}};
  nWenda100::tStatus2 ok;
  // Exactly full is still accepted: 1024 * 4 = 4096.
  EXPECT_TRUE(nHoldex100::checkRequest12546(kDevice1, 10, 4, 1024, 4, 4096, ok));
  EXPECT_EQ(ok.getCode(), 0);

  nWenda100::tStatus2 noPretrigger;
  // A count of 1 would easily fit, so the missing pretrigger part alone causes this refusal.
  EXPECT_FALSE(nHoldex100::checkRequest12546(kDevice1, 0, 4, 1, 4, 4096, noPretrigger));
  expectItems(noPretrigger, -200864, 2318,
              {{1, 0, 0}, {43, 6283, 0}, {36, 6283, 12546}, {43, 5145, 0}, {36, 5145, 10230}},
              u"{00000001-0000-0000-0000-000000000000}");

  nWenda100::tStatus2 tooLong;
  // 1025 * 4 = 4100 exceeds 4096. The report carries the requested 1025 and the largest count that
  // fits, 4096 / 4 = 1024; the 3 is reported but does not enter that limit.
  EXPECT_FALSE(nHoldex100::checkRequest12546(kDevice2, 10, 4, 1025, 3, 4096, tooLong));
  expectItems(tooLong, -200865, 2364,
              {{1, 0, 0}, {43, 4880, 0}, {36, 0, 1025}, {51, 0, 3}, {263, 0, 1024}, {43, 6283, 0}, {36, 6283, 12546}},
              u"{00000002-0000-0000-0000-0000000000AB}");

  // The product is taken in 64 bits: 2^31 scans of 4 samples do not wrap to fit.
  nWenda100::tStatus2 wide;
  // 0x40000000 * 4 is 2^32, which would be 0 in 32 bits and pass as smaller than 4096.
  EXPECT_FALSE(nHoldex100::checkRequest12546(kDevice1, 1, 4, 0x40000000ull, 1, 4096, wide));
  EXPECT_EQ(wide.getCode(), -200865);
}

TEST(AITransferRules, TransferBlockDividesTheBufferAndFits32Bits) {
  nWenda100::tStatus2 status;
  // A block of 0 is accepted with any buffer size, even the odd 1001, so it must be handled before
  // a remainder is taken.
  EXPECT_TRUE(nHoldex100::checkTransferBlock(0, 1001, status));
  EXPECT_TRUE(nHoldex100::checkTransferBlock(100, 1000, status));
  EXPECT_EQ(status.getCode(), 0);

  nWenda100::tStatus2 notMultiple;
  // 1000 leaves a remainder of 40 when divided by 64.
  EXPECT_FALSE(nHoldex100::checkTransferBlock(64, 1000, notMultiple));
  expectItems(notMultiple, -200877, 2498, {{166, 8980, 0}, {36, 0, 64}, {84, 0, 1000}}, u"");

  nWenda100::tStatus2 wide;
  // The buffer is exactly two blocks, so divisibility holds and only the 32-bit limit can refuse
  // this one.
  EXPECT_FALSE(nHoldex100::checkTransferBlock(0x100000000ull, 0x200000000ull, wide));
  EXPECT_EQ(wide.getCode(), -50175);
}

}  // namespace

namespace {

TEST(AITransferRules, ImmediateWaitModeFromAUserValueOrTheDefault) {
  struct tCase {
    std::uint32_t value;
    bool userSet, singlePoint;
    std::uint32_t mode, after;
    std::int32_t code;
  };
  // A value set by the user decides the mode by itself: 12524 gives 1 even for single point. 12547
  // from the user is an error and stays as it was. When it is not set by the user it is ignored
  // and replaced by a default, 12523 for single point and 12524 otherwise.
  const tCase cases[] = {{12523, true, false, 2, 12523, 0},  {12524, true, true, 1, 12524, 0},
                         {12525, true, false, 3, 12525, 0},  {12547, true, false, 0, 12547, -50003},
                         {12547, false, false, 1, 12524, 0}, {12547, false, true, 2, 12523, 0}};
  for (const tCase& c : cases) {
    std::uint32_t value = c.value;
    nWenda100::tStatus2 status;
    EXPECT_EQ(nHoldex100::selectImmediateWaitMode(value, c.userSet, c.singlePoint, status), c.mode) << c.value;
    EXPECT_EQ(value, c.after) << c.value;
    EXPECT_EQ(status.getCode(), c.code) << c.value;
    if (c.code != 0) {
      EXPECT_EQ(status.getLine(), 1921u);
    }
  }
}

TEST(AITransferRules, ImmediateSamplePeriodIsZeroOnDemandElseTheInverseRate) {
  nWenda100::tStatus2 status;
  // The same default-constructed rate gives an error in the last call, so with 10390 the rate must
  // not be inverted at all.
  const tSSTimeAbsolute onDemand = nHoldex100::immediateSamplePeriod(10390, nHoldex100::f64k(), status);
  EXPECT_EQ(onDemand.seconds, 0);
  EXPECT_EQ(onDemand.fraction, 0u);
  const tSSTimeAbsolute period = nHoldex100::immediateSamplePeriod(10388, nHoldex100::f64k(1000.0), status);
  EXPECT_EQ(period.seconds, 0);
  // The fraction counts units of 2^-64 second: 0.001 * 2^64 is about 1.8447e16, which is this
  // number.
  EXPECT_EQ(period.fraction, 0x004189374BC6A7F0ull);
  // Confirms that the first two calls left the shared status clear, so the code checked at the end
  // comes from the third.
  ASSERT_EQ(status.getCode(), 0);
  nHoldex100::immediateSamplePeriod(10388, nHoldex100::f64k(), status);
  EXPECT_EQ(status.getCode(), -213706);
}

}  // namespace
