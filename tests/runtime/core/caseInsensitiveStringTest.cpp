#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "boskuControl/control.h"
#include "runtime/core/caseInsensitiveString.h"
#include "tests/support/foldingOracle.h"

namespace nZundes100 {
namespace {

using tCmp = tLocaleConsideringWideStringComparitor;

using nFoldingOracle::foldAll;
using nFoldingOracle::naiveCompare;
using nFoldingOracle::naiveFind;
using nFoldingOracle::naiveHash;

int compare(std::u16string_view a, std::u16string_view b) {
  return tCmp::compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}
std::ptrdiff_t find(std::u16string_view haystack, std::size_t start, std::u16string_view needle) {
  return tCmp::find(haystack.data(), haystack.size(), start, needle.data(), needle.size());
}

TEST(CaseFolding, FixedFoldings) {
  struct tCase {
    char16_t unit;
    std::u16string folded;
  } cases[] = {
      {u'A', u"a"},
      {u'z', u"z"},
      {u'@', u"@"},
      {u'\u00DF', u"ss"},
      {u'\u0130', u"i\u0307"},
      {u'\u0149', u"\u02BCn"},
      {u'\u0178', u"\u00FF"},
      {u'\u1E9B', u"\u1E61"},
      {u'\u1E9E', u"\u1E9E"},
      {u'\u2160', u"\u2170"},
      {u'\u24B6', u"\u24D0"},
      {u'\uFB03', u"ffi"},
      {u'\uFB06', u"st"},
      {u'\uFF21', u"\uFF41"},
      {u'\u03A3', u"\u03A3"},
      {u'\u0410', u"\u0410"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.unit));
    EXPECT_EQ(foldAll(std::u16string(1, c.unit)), c.folded);
  }
}

// The compiled tables against the Unicode data they were generated from.
TEST(CaseFolding, TablesMatchCaseFoldingTxt) {
  std::ifstream file("/usr/share/unicode/CaseFolding.txt");
  if (!file) GTEST_SKIP() << "CaseFolding.txt not installed (package unicode-data)";
  std::map<std::uint32_t, std::u16string> folding;
  std::string line;
  while (std::getline(file, line)) {
    line = line.substr(0, line.find('#'));
    std::istringstream fields(line);
    std::string code, status, mapping;
    if (!std::getline(fields, code, ';') || !std::getline(fields, status, ';') || !std::getline(fields, mapping, ';'))
      continue;
    if (status != " C" && status != " F") continue;
    std::u16string units;
    std::istringstream codes(mapping);
    for (std::string hex; codes >> hex;) units.push_back(static_cast<char16_t>(std::stoul(hex, nullptr, 16)));
    folding[static_cast<std::uint32_t>(std::stoul(code, nullptr, 16))] = units;
  }
  ASSERT_GT(folding.size(), 1000u);
  const std::uint32_t blocks[][2] = {{0x41, 0x232},    {0x1E00, 0x1E9B}, {0x2160, 0x216F},
                                     {0x24B6, 0x24CF}, {0xFB00, 0xFB06}, {0xFF21, 0xFF3A}};
  int mismatches = 0;
  for (std::uint32_t unit = 0; unit <= 0xFFFF; ++unit) {
    bool inside = false;
    for (const auto& b : blocks) inside = inside || (unit >= b[0] && unit <= b[1]);
    const auto it = folding.find(unit);
    const std::u16string expected =
        inside && it != folding.end() ? it->second : std::u16string(1, static_cast<char16_t>(unit));
    if (foldAll(std::u16string(1, static_cast<char16_t>(unit))) != expected && ++mismatches < 10) {
      ADD_FAILURE() << "U+" << std::hex << unit;
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(CaseInsensitiveCompare, FixedCases) {
  struct tCase {
    std::u16string a, b;
    int expected;
  } cases[] = {
      {u"STRASSE", u"stra\u00DFe", 0},
      {u"Ab", u"aB", 0},
      {u"a", u"ab", -1},
      {u"ab", u"a", 1},
      {u"", u"", 0},
      {u"", u"a", -1},
      {u"\u00FF", u"\u0178", 0},
      {u"\u03A3", u"\u03C3", -1},  // Greek is not folded
      {u"\uFB03x", u"FFIX", 0},
      {u"ss", u"\u00DF", 0},
      {u"s", u"\u00DF", -1},  // a proper prefix after folding
      {u"sz", u"\u00DF", 1},
      {u"Dev1/ai0", u"dev1/AI0", 0},
      {u"Dev1/ai0", u"Dev1/ai1", -1},
      {u"_", u"a", -1},  // folded units, not raw ones, decide
      {u"_", u"A", -1},
      {u"\uFFFF", u"a", 1},  // unsigned order
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a.begin(), c.a.end()) + " vs " + std::string(c.b.begin(), c.b.end()));
    EXPECT_EQ(compare(c.a, c.b), c.expected);
    EXPECT_EQ(compare(c.b, c.a), -c.expected);
  }
}

TEST(CaseInsensitiveFind, FixedCases) {
  struct tCase {
    std::u16string haystack;
    std::size_t start;
    std::u16string needle;
    std::ptrdiff_t expected;
  } cases[] = {
      {u"X\u00DFy", 0, u"SS", 1},
      {u"a\u00DF", 0, u"as", 0},  // a match may end inside a folding
      {u"\u00DF", 0, u"s", -1},   // ... but never begin inside one
      {u"x\u00DF", 0, u"sy", -1},
      {u"\u00DFs", 0, u"ss", 0},
      {u"s\u00DF", 0, u"ss", 0},
      {u"s\u00DF", 1, u"ss", 1},
      {u"/Dev1/PFI0,/Dev1/pfi1", 0, u"/dev1/PFI1", 11},
      {u"abc", 3, u"c", -1},  // start at the end
      {u"abc", 99, u"c", -1},
      {u"abc", 0, u"", -1},  // an empty needle only matches a NUL unit
      {std::u16string(u"ab\0c", 4), 0, u"", 2},
      {u"\uFB00", 0, u"f", -1},
      {u"\uFB00", 0, u"ff", 0},
      {u"\uFB03", 0, u"ff", -1},  // "ff" is shorter than the folding "ffi"
      {u"x\uFB03", 0, u"ffi", 1},
      {u"abcabc", 2, u"ABC", 3},
      {u"ab", 0, u"abc", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.haystack.begin(), c.haystack.end()) + " / " +
                 std::string(c.needle.begin(), c.needle.end()));
    EXPECT_EQ(find(c.haystack, c.start, c.needle), c.expected);
    EXPECT_EQ(naiveFind(c.haystack, c.start, c.needle), c.expected);
  }
}

TEST(CaseInsensitiveHash, FixedCases) {
  EXPECT_EQ(caseInsensitiveHash(u""), 5381u);
  EXPECT_EQ(caseInsensitiveHash(u"a"), 5381u * 33 + 0x61);
  EXPECT_EQ(caseInsensitiveHash(u"ab"), 5381u * 33 + (0x61 | 0x62u << 16));
  EXPECT_EQ(caseInsensitiveHash(u"ab"), caseInsensitiveHash(u"AB"));
  EXPECT_EQ(caseInsensitiveHash(u"stra\u00DFe"), caseInsensitiveHash(u"STRASSE"));
  EXPECT_EQ(caseInsensitiveHash(u"x\uFB03"), caseInsensitiveHash(u"XFFI"));
  // Beyond one folding chunk of the original design.
  const std::u16string longName(300, u'\u00DF');
  EXPECT_EQ(caseInsensitiveHash(longName), naiveHash(longName));
}

// Random strings over the units where folding matters, against the oracles.
TEST(CaseInsensitiveDifferential, CompareFindAndHashAgreeWithNaiveFolding) {
  const char16_t alphabet[] = {u'a',      u'A',      u's',      u'S',      u'f',      u'F',      u'i',      u'I',
                               u't',      u'\u00DF', u'\u0130', u'\u0307', u'\uFB00', u'\uFB01', u'\uFB03', u'\uFB05',
                               u'\uFB06', u'\u017F', u'/',      u'0',      u'\u1E9E', u'\u00FF', u'\u0178'};
  std::mt19937 random(20261226);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(alphabet) - 1);
  auto draw = [&](std::size_t maxLength) {
    std::u16string s(std::uniform_int_distribution<std::size_t>(0, maxLength)(random), u'a');
    for (auto& unit : s) unit = alphabet[pick(random)];
    return s;
  };
  for (int round = 0; round < 20000; ++round) {
    const std::u16string a = draw(6);
    std::u16string b = draw(6);
    if (round % 3 == 0) b = foldAll(a);  // equal after folding, different raw
    const std::size_t start = std::uniform_int_distribution<std::size_t>(0, 3)(random);
    const std::u16string needle = draw(3);
    ASSERT_EQ(compare(a, b), naiveCompare(a, b)) << round;
    ASSERT_EQ(find(a, start, needle), naiveFind(a, start, needle)) << round;
    ASSERT_EQ(caseInsensitiveHash(a), naiveHash(a)) << round;
    if (naiveCompare(a, b) == 0) {
      ASSERT_EQ(caseInsensitiveHash(a), caseInsensitiveHash(b)) << round;
    }
  }
}

TEST(CaseInsensitiveString, KeepsCaseAndComparesFolded) {
  tCaseInsensitiveBasicString name(u"Dev1/AI0");
  EXPECT_EQ(name.view(), u"Dev1/AI0");
  EXPECT_TRUE(name == u"dev1/ai0");
  EXPECT_FALSE(name != tCaseInsensitiveBasicString(u"DEV1/AI0"));
  EXPECT_TRUE(name < tCaseInsensitiveBasicString(u"dev1/ai1"));
  EXPECT_EQ(name.find(u"ai"), 5u);
  EXPECT_EQ(name.find(u"ao"), tCaseInsensitiveBasicString::npos);
  EXPECT_EQ(name.hash(), caseInsensitiveHash(u"DEV1/ai0"));
  std::unordered_set<tCaseInsensitiveBasicString, tCaseInsensitiveHasher, std::equal_to<>> names;
  names.insert(name);
  EXPECT_EQ(names.count(tCaseInsensitiveBasicString(u"dev1/Ai0")), 1u);

  tCaseInsensitiveBasicString text;
  EXPECT_TRUE(text.empty());
  EXPECT_EQ(text.c_str()[0], u'\0');
  EXPECT_TRUE(text.append(u"PFI"));
  EXPECT_TRUE(text.push_back(u'0'));
  EXPECT_EQ(text.view(), u"PFI0");
  EXPECT_EQ(text.c_str()[4], u'\0');
  EXPECT_EQ(text.substr(1, 2).view(), u"FI");
  EXPECT_EQ(text.substr(9).view(), u"");
  text.assign(text.view().substr(1));  // from its own buffer
  EXPECT_EQ(text.view(), u"FI0");
  tCaseInsensitiveBasicString moved(std::move(text));
  EXPECT_EQ(moved.view(), u"FI0");
}

TEST(CaseInsensitiveString, AllocationFailureSetsStickyFlagAndKeepsText) {
  boskuControl::resetAllocator();
  tCaseInsensitiveBasicString name(u"ai0");
  boskuControl::failAllocationAt(1);
  EXPECT_FALSE(name.append(u"-and-a-longer-tail"));
  EXPECT_TRUE(name.allocationFailed());
  EXPECT_EQ(name.view(), u"ai0");
  const tCaseInsensitiveBasicString copy(name);  // the flag travels with copies
  EXPECT_TRUE(copy.allocationFailed());
  EXPECT_EQ(copy.view(), u"ai0");
  boskuControl::failAllocationAt(1);
  const tCaseInsensitiveBasicString fresh(u"x");
  EXPECT_TRUE(fresh.allocationFailed());
  EXPECT_TRUE(fresh.empty());
  boskuControl::failAllocationAt(0);
}

}  // namespace
}  // namespace nZundes100
