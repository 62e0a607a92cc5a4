/*
 * These tests cover printf-style formatting into char16_t buffers, a small decimal formatter, and
 * the parsers for unsigned and signed numbers. formatWide returns the number of characters written
 * without the terminator, or -1 when the text was cut, and the buffer then still holds the part
 * that fitted. The parsers have no error channel: text that is malformed or out of range yields 0,
 * and text after the last valid digit is ignored.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/core/numberParsing.h"
#include "runtime/core/textFormatting.h"

namespace nHolvar100::nQVGarrow_1_0 {
namespace {

TEST(FormatWide, FormatsInUse) {
  char16_t buffer[64];
  EXPECT_EQ(formatWide(buffer, 50, u"Connector %lu", 3u), 11);
  EXPECT_EQ(std::u16string(buffer), u"Connector 3");
  EXPECT_EQ(formatWide(buffer, 63, u"AIGND/%d", -7), 8);
  EXPECT_EQ(std::u16string(buffer), u"AIGND/-7");
  EXPECT_EQ(formatWide(buffer, 63, u"line%d", 31), 6);
  EXPECT_EQ(std::u16string(buffer), u"line31");
}

TEST(FormatWide, Conversions) {
  char16_t b[64];
  // The argument is formatted before the lambda runs, and the lambda returns a copy, so b can be
  // reused for each line.
  const auto text = [&b](int written) {
    EXPECT_GE(written, 0);
    return std::u16string(b);
  };
  // A width counts the sign: -42 in five places with zero padding is -0042.
  EXPECT_EQ(text(formatWide(b, 64, u"%5d|%-5d|%05d", 42, 42, -42)), u"   42|42   |-0042");
  EXPECT_EQ(text(formatWide(b, 64, u"%x %X %#x %o %#o", 255u, 255u, 255u, 8u, 8u)), u"ff FF 0xff 10 010");
  // A precision of 0 prints nothing for the value 0, so the expected text ends with the space
  // before it.
  EXPECT_EQ(text(formatWide(b, 64, u"%+d % d %.3d %.0d", 5, 5, 5, 0)), u"+5  5 005 ");
  EXPECT_EQ(text(formatWide(b, 64, u"%lld %llu", -9000000000LL, 18446744073709551615ULL)),
            u"-9000000000 18446744073709551615");
  // The h modifier keeps the low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(text(formatWide(b, 64, u"%hd %hu", 70000, 70000u)), u"4464 4464");
  EXPECT_EQ(
      text(formatWide(b, 64, u"[%s] [%6s] [%-4s] [%.2s] [%c] [%%]", u"PFI0", u"ai", u"x", u"\u00DFabc", u'\u00DF')),
      u"[PFI0] [    ai] [x   ] [\u00DFa] [\u00DF] [%]");
  // Each star takes an int from the arguments ahead of the value, so 4, 1 prints 1 in four places.
  EXPECT_EQ(text(formatWide(b, 64, u"%*d|%-*d|%.*d", 4, 1, 3, 2, 3, 7)), u"   1|2  |007");
  // The magnitude of INT32_MIN does not fit into an int, so it cannot be had by negating the value
  // as one.
  EXPECT_EQ(text(formatWide(b, 64, u"%d", INT32_MIN)), u"-2147483648");
  EXPECT_EQ(text(formatWide(b, 64, u"%q %", 1)), u"%q %");  // not conversions: printed as they stand
}

// Widths and precisions of seven or more digits are read whole, as the C
// runtime does, and a width far past the buffer stops once the buffer is full.
TEST(FormatWide, LongWidthsAndPrecisions) {
  // Larger than the longest result, 1234568 characters plus the terminator, so nothing in the
  // table is cut.
  constexpr std::size_t kRoom = 1300000;
  std::vector<char16_t> b(kRoom);
  struct tCase {
    const char16_t* format;
    int value;
    std::size_t length;
  } cases[] = {
      {u"%1234567d", 5, 1234567},
      {u"%-1234567d|", 5, 1234568},
      {u"%.1234567d", 5, 1234567},
      {u"%01234567d", -5, 1234567},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.format, c.format + std::char_traits<char16_t>::length(c.format)).c_str());
    EXPECT_EQ(formatWide(b.data(), kRoom, c.format, c.value), static_cast<int>(c.length));
    EXPECT_EQ(std::char_traits<char16_t>::length(b.data()), c.length);
  }
  EXPECT_EQ(b[1234566], u'5');  // the last case: zero padding after the sign
  EXPECT_EQ(b[0], u'-');
  // Beyond any capacity: cut, terminated, and done at once.
  const auto start = std::chrono::steady_clock::now();
  char16_t small[16];
  // A negative star width means left alignment, here with width 2147483647. The digit comes first
  // and 14 spaces fill the 15 usable places.
  EXPECT_EQ(formatWide(small, 16, u"%*d", INT_MIN + 1, 1), -1);
  EXPECT_EQ(std::u16string(small), u"1              ");
  EXPECT_EQ(formatWide(small, 16, u"%99999999999999999999d", 1), -1);
  // INT_MIN has no positive counterpart in int, so the width must be worked out without negating
  // it there.
  EXPECT_EQ(formatWide(small, 16, u"%*d", INT_MIN, 1), -1);
  // Padding character by character up to two thousand million would miss this limit; stopping at
  // the end of the buffer meets it.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
}

// The buffer is always terminated inside its capacity.
TEST(FormatWide, CutsAndTerminatesWithinCapacity) {
  char16_t buffer[8];
  // The filler shows which characters a call has touched. With capacity 5, the terminator goes to
  // index 4 and index 5 must stay as it was.
  std::fill(std::begin(buffer), std::end(buffer), u'#');
  EXPECT_EQ(formatWide(buffer, 5, u"line%d", 1234), -1);
  EXPECT_EQ(std::u16string(buffer), u"line");
  EXPECT_EQ(buffer[5], u'#');
  EXPECT_EQ(formatWide(buffer, 6, u"line%d", 1), 5);  // exactly fits with the terminator
  EXPECT_EQ(std::u16string(buffer), u"line1");
  EXPECT_EQ(formatWide(buffer, 5, u"line%d", 1), -1);
  EXPECT_EQ(std::u16string(buffer), u"line");
  EXPECT_EQ(formatWide(buffer, 1, u"x"), -1);
  EXPECT_EQ(buffer[0], u'\0');
  buffer[0] = u'#';
  // With no capacity there is no room even for the terminator, so nothing may be written.
  EXPECT_EQ(formatWide(buffer, 0, u"x"), -1);
  EXPECT_EQ(buffer[0], u'#');
  EXPECT_EQ(formatWide(buffer, 8, u"%20d", 1), -1);
  EXPECT_EQ(std::u16string(buffer), u"       ");
}

TEST(FormatUnsignedDecimal, DigitsAndTerminator) {
  char buffer[12];
  for (const auto& [value, text] :
       {std::pair<std::uint32_t, const char*>{0, "0"}, {7, "7"}, {1000, "1000"}, {4294967295u, "4294967295"}}) {
    std::memset(buffer, '#', sizeof buffer);
    char* end = formatUnsignedDecimal(buffer, value);
    EXPECT_STREQ(buffer, text);
    // The returned pointer is at the terminator, so a caller can append there. The longest value
    // has ten digits and needs 11 bytes.
    EXPECT_EQ(end, buffer + std::strlen(text));
    EXPECT_EQ(*end, '\0');
  }
}

// Leading white space is skipped, then comes plain decimal, a lower-case 0x prefix, or a decimal
// radix before '#'. "36#zz" is 35 * 36 + 35 = 1295 and "100#99" is 9 * 100 + 9 = 909. Reading
// stops at the first character that is no digit of the radix, so "2#102" gives 2 and "0X1F" gives
// 0.
TEST(ParseUnsigned, TableOfTexts) {
  struct tCase {
    const char* text;
    std::uint32_t value;
  } cases[] = {
      {"  0x1F", 31},
      {" \t\n\v\f\r12", 12},
      {"0X1F", 0},
      {"16#ff", 255},
      {"16#FF", 255},
      {"2#101", 5},
      {"2#102", 2},
      {"36#zz", 1295},
      {"0#123", 0},
      {"1#0001", 0},
      {"16#", 0},
      {"12abc", 12},
      {"", 0},
      {"abc", 0},
      {"-5", 0},
      {"+5", 0},
      {"0x", 0},
      {"0xffffffff", 4294967295u},
      {"4294967295", 4294967295u},
      {"4294967296", 0},
      {"99999999999999999999", 0},
      {"0x100000000", 0},
      {"16#100000000", 0},
      {"4294967296#1", 0},
      {"100#99", 909},  // a radix beyond 36
      {"10#42#7", 42},
      {"0x1F#2", 31},
  };
  for (const auto& c : cases) EXPECT_EQ(parseUnsigned(c.text), c.value) << c.text;
  // Null is accepted and counts as text without a number.
  EXPECT_EQ(parseUnsigned(nullptr), 0u);
}

// A minus sign may be followed by white space, but a plus sign is not accepted. The range is
// checked after the sign is known: 2147483648 is valid with a minus and gives 0 without it, and
// 0xffffffff is out of range rather than -1.
TEST(ParseSigned, TableOfTexts) {
  struct tCase {
    const char* text;
    std::int32_t value;
  } cases[] = {
      {" -12", -12},
      {"12", 12},
      {"+12", 0},
      {"- 12", -12},
      {"-0x10", -16},
      {"-16#ff", -255},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"-2147483648", INT32_MIN},
      {"-2147483649", 0},
      {"0xffffffff", 0},
      {"--1", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(parseSigned(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace nHolvar100::nQVGarrow_1_0
