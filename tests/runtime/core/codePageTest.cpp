/*
 * Checks conversion between UTF-16 text and the current ANSI code page, the wrappers that carry
 * its outcome into a status object, and two status description classes. Simulated platform
 * controls pick the code page and force conversions or a chosen allocation to fail. Those settings
 * outlast the call that makes them, so the fixture restores them around its tests, while the two
 * suites at the end run without it. A failing conversion must record an error and leave the output
 * string as it was.
 */
#include <gtest/gtest.h>

#include <string>

#include "boskuControl/control.h"
#include "runtime/core/codePage.h"
#include "runtime/core/statusDescriptions.h"
#include "win32Control/control.h"

namespace nHolvar100 {
namespace {

using namespace nQVGarrow_1_0;

// Every test starts on the default code page with conversions and
// allocations working.
class CodePage : public ::testing::Test {
 protected:
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  // Also called from inside the failure loop, to clear one case before the next. An argument of 0
  // turns allocation failure off.
  static void reset() {
    win32Control::setAnsiCodePage(1252);
    win32Control::failTextConversions(false);
    boskuControl::failAllocationAt(0);
  }
};

TEST_F(CodePage, Selectors) {
  // The index is the selector, so selector 4 must give 932. Selector 7 and the largest 32-bit
  // value both give 65535.
  const std::uint32_t expected[] = {0, 1252, 1252, 1252, 932, 949, 936, 65535};
  for (std::uint32_t selector = 0; selector < 8; ++selector) {
    EXPECT_EQ(nString::getCodePage(selector), expected[selector]);
  }
  EXPECT_EQ(nString::getCodePage(0xFFFFFFFF), 65535u);
}

TEST_F(CodePage, RoundTripsTheAnsiCodePage) {
  tStatusRecord record;
  std::u16string wide;
  // Byte 0x80 becomes U+20AC in code page 1252, so merely widening the bytes would fail here.
  nString::toWide("Dev1/ai0 \x80\xE9\xFF", wide, record);
  EXPECT_EQ(record.code, 0);
  EXPECT_EQ(wide, u"Dev1/ai0 \u20AC\u00E9\u00FF");
  std::string narrow;
  nString::toMultiByte(wide, narrow, record);
  EXPECT_EQ(narrow, "Dev1/ai0 \x80\xE9\xFF");
  nString::toMultiByte(std::u16string(u"\u03A3x"), narrow, record);  // no default character given: '?'
  EXPECT_EQ(narrow, "?x");
  // The length is passed because the string constructor would otherwise stop at the NUL itself,
  // and the conversion would not get to see the bytes behind it.
  nString::toWide(std::string("ab\0cd", 5), wide, record);  // stops at the first NUL
  EXPECT_EQ(wide, u"ab");
  // Old content shows that empty input clears the output instead of leaving it alone.
  wide = u"stale";
  nString::toWide("", wide, record);
  EXPECT_EQ(wide, u"");
  EXPECT_EQ(record.code, 0);

  win32Control::setAnsiCodePage(65001);
  // The literal is split because \x9F followed by the letter e would be read as one longer hex
  // escape. The four bytes after the space become a surrogate pair.
  nString::toWide(
      "stra\xC3\x9F"
      "e \xF0\x9F\x98\x80",
      wide, record);
  EXPECT_EQ(wide, u"stra\u00DFe \U0001F600");
  nString::toMultiByte(wide, narrow, record);
  EXPECT_EQ(narrow,
            "stra\xC3\x9F"
            "e \xF0\x9F\x98\x80");
}

TEST_F(CodePage, FailuresLandInTheRecord) {
  struct tCase {
    bool failConversion;
    bool toWide;
    std::int32_t code;
    std::uint32_t line;
  } cases[] = {
      {true, true, kTextToWideFailed, 428},
      {false, true, kOutOfMemory, 434},
      {true, false, kTextToMultiByteFailed, 494},
      {false, false, kOutOfMemory, 500},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    win32Control::failTextConversions(c.failConversion);
    // With conversion working, 1 makes the first allocation fail, so both directions are tested
    // with both kinds of failure.
    boskuControl::failAllocationAt(c.failConversion ? 0 : 1);
    tStatusRecord record;
    record.code = 200011;  // a warning gives way to the error
    std::u16string wide = u"kept";
    std::string narrow = "kept";
    if (c.toWide) {
      nString::toWide("abc", wide, record);
    } else {
      nString::toMultiByte(std::u16string(u"abc"), narrow, record);
    }
    EXPECT_EQ(record.code, c.code);
    EXPECT_STREQ(record.file, "nString");
    EXPECT_STREQ(record.component, "holvaru");
    EXPECT_EQ(record.line, c.line);
    EXPECT_EQ(wide, u"kept");
    EXPECT_EQ(narrow, "kept");
    reset();
  }
  // Conversions work again after reset(), so the untouched output shows that a negative code on
  // entry stops the call.
  tStatusRecord failed;
  failed.code = -1;
  std::u16string wide = u"kept";
  nString::toWide("abc", wide, failed);
  EXPECT_EQ(wide, u"kept");
}

TEST_F(CodePage, StatusBridges) {
  nWenda100::tStatus2 status;
  std::u16string wide;
  toWideString("PFI0", wide, status);
  EXPECT_EQ(wide, u"PFI0");
  std::string narrow;
  toNarrowString(tCaseInsensitiveBasicString(u"ai/SampleClock"), narrow, status);
  EXPECT_EQ(narrow, "ai/SampleClock");
  EXPECT_EQ(status.getCode(), 0);

  win32Control::failTextConversions(true);
  nWenda100::tStatus2 warning(200011);
  toNarrowString(std::u16string(u"x"), narrow, warning);
  EXPECT_EQ(warning.getCode(), kTextToMultiByteFailed);
  EXPECT_STREQ(warning.getFile(), "nString");
  EXPECT_EQ(warning.getLine(), 494u);
  toWideString("x", wide, warning);  // an error stays as it was
  EXPECT_EQ(warning.getCode(), kTextToMultiByteFailed);
  EXPECT_EQ(wide, u"PFI0");
}

TEST(DiscreteRangeErrorDescription, CaseInsensitiveStringsAsPlainWideStrings) {
  tSafeVector<tCaseInsensitiveBasicString> allowed;
  allowed.push_back(tCaseInsensitiveBasicString(u"/Dev1/PFI0"));
  tCaseInsensitiveBasicString broken(u"/Dev1/PFI1");
  boskuControl::failAllocationAt(1);
  // The longer text needs a new buffer whose allocation is made to fail, which leaves the string
  // broken for the list below.
  broken.append(u"-too-long-to-fit");
  boskuControl::failAllocationAt(0);
  allowed.push_back(broken);
  nWenda100::tStatus2 status;
  const tDiscreteRangeErrorDescription<tCaseInsensitiveBasicString> description(
      tCaseInsensitiveBasicString(u"/Dev1/pfi7"), 5127, allowed, status);
  const auto& items = description.getReportItems();
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].tag, kTagAttributeID);
  EXPECT_EQ(items[0].attributeID, 5127u);
  EXPECT_EQ(items[1].tag, kTagRejectedValue);
  // The rejected value keeps its lower-case letters although its type compares without case.
  EXPECT_EQ(items[1].strings, std::vector<std::u16string>{u"/Dev1/pfi7"});
  EXPECT_EQ(items[2].tag, kTagAllowedValues);
  EXPECT_TRUE(items[2].isList);
  // The broken string shows up as empty text in its own place, so the list keeps its length.
  EXPECT_EQ(items[2].strings, (std::vector<std::u16string>{u"/Dev1/PFI0", u""}));
}

TEST(GenericStatusDescription, AddU64ItemHoldsTheFullWidth) {
  tGenericStatusDescription description;
  // The upper half is nonzero, so an item cut to 32 bits would read back as 0x9ABCDEF0 and fail.
  description.addU64Item(7, 0x123456789ABCDEF0ull);
  const auto& items = description.getReportItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].tag, 7);
  EXPECT_EQ(items[0].kind, nWenda100::tReportKind::kU64);
  EXPECT_EQ(static_cast<std::uint64_t>(items[0].integers.at(0)), 0x123456789ABCDEF0ull);
  EXPECT_EQ(description.ownStatus().getCode(), 0);
}

}  // namespace
}  // namespace nHolvar100
