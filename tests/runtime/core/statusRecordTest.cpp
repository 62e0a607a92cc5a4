/*
 * These tests fix the rule for merging a new status code into an old one, and check it through a
 * status object, a plain record and a bare integer. Zero gives way to any nonzero code, a positive
 * warning gives way to a negative error, and an error stays. setStatusRecord also stores
 * component, file and line within fixed field sizes. callWithStatusRecord ties the two forms
 * together: it passes a record to a callback and merges what the callback left into the status.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/core/status.h"

namespace nHolvar100 {
namespace {

// Within one severity the first code wins: 200046 does not replace 200011, and -50352 does not
// replace -50150. The replaced flag tells whether the new code was taken, so it is false for 0
// onto 0 as well.
TEST(MergeRule, TableOfCurrentAndNewCodes) {
  struct tCase {
    std::int32_t current, next, expected;
    bool replaced;
  } cases[] = {
      {0, 0, 0, false},
      {0, 200011, 200011, true},
      {0, -50150, -50150, true},
      {200011, 200046, 200011, false},
      {200011, -50150, -50150, true},
      {200011, 0, 200011, false},
      {-50150, -50352, -50150, false},
      {-50150, 200011, -50150, false},
      {-50150, 0, -50150, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " <- " + std::to_string(c.next));
    // The starting code is set directly in all three carriers, so a row tests one merge and does
    // not depend on an earlier one.
    nWenda100::tStatus2 status(c.current);
    EXPECT_EQ(raiseStatus(status, c.next, "file", 1), c.replaced);
    EXPECT_EQ(status.getCode(), c.expected);
    tStatusRecord record;
    record.code = c.current;
    EXPECT_EQ(setStatusRecord(record, c.next, "holvaru", "file", 1), c.replaced);
    EXPECT_EQ(record.code, c.expected);
    std::int32_t word = c.current;
    EXPECT_EQ(storeStatus(word, c.next), c.replaced);
    EXPECT_EQ(word, c.expected);
  }
}

TEST(MergeRule, RaiseCarriesOrigin) {
  nWenda100::tStatus2 status;
  // No component is passed, so the name checked below comes from raiseStatus itself.
  raiseStatus(status, -50150, "tSource", 42);
  EXPECT_STREQ(status.getComponent(), "holvaru");
  EXPECT_STREQ(status.getFile(), "tSource");
  EXPECT_EQ(status.getLine(), 42u);
}

TEST(StatusRecord, LongFileKeepsBothEnds) {
  std::string file;
  // Cycling letters make a cut at a wrong offset show up as different text.
  for (int i = 0; i < 150; ++i) file += static_cast<char>('a' + i % 26);
  tStatusRecord record;
  ASSERT_TRUE(setStatusRecord(record, -50150, "holvaru-component", file.c_str(), 7));
  const std::string stored = record.file;
  EXPECT_EQ(stored.size(), 100u);
  // The middle is replaced by two dots: 49 leading characters, the dots, and the 49 from offset
  // 101 to 150 make exactly 100.
  EXPECT_EQ(stored, file.substr(0, 49) + ".." + file.substr(101));
  EXPECT_STREQ(record.component, "holvaru-c");  // at most 9 characters kept
  EXPECT_EQ(record.line, 7u);
}

TEST(StatusRecord, ExactlyHundredCharactersIsNotShortened) {
  // This is the longest name stored whole; one more character would no longer fit into the 100
  // kept above.
  const std::string file(100, 'x');
  tStatusRecord record;
  setStatusRecord(record, 5, "c", file.c_str(), 1);
  EXPECT_EQ(std::string(record.file), file);
}

TEST(StatusRecord, SmallRecordTakesOnlyTheCode) {
  tStatusRecord record;
  // The size field says how much of the record may be written. The object is really full size, so
  // the fields behind the claimed size can be read back to prove that they were left alone.
  record.size = 100;
  std::strcpy(record.file, "before");
  record.line = 9;
  record.cleared = 77;
  ASSERT_TRUE(setStatusRecord(record, -50150, "holvaru", "after", 1));
  EXPECT_EQ(record.code, -50150);
  EXPECT_STREQ(record.file, "before");
  EXPECT_EQ(record.line, 9u);
  EXPECT_EQ(record.cleared, 77u);
}

TEST(StatusRecordBridge, MergesWhatTheCallLeft) {
  nWenda100::tStatus2 status;
  callWithStatusRecord(status, [](tStatusRecord& r) { setStatusRecord(r, -200810, "holvaru", "nString", 12); });
  EXPECT_EQ(status.getCode(), -200810);
  EXPECT_STREQ(status.getFile(), "nString");
  EXPECT_EQ(status.getLine(), 12u);
}

TEST(StatusRecordBridge, ErrorInStatusIsNeverReplaced) {
  nWenda100::tStatus2 status;
  raiseStatus(status, -50004, "first", 1);
  // Starts false, so the check below also proves that the callback ran and that the record was
  // seeded with the status's error before the call.
  bool sawError = false;
  callWithStatusRecord(status, [&](tStatusRecord& r) {
    sawError = r.code == -50004;
    setStatusRecord(r, -200810, "holvaru", "nString", 12);  // refused: the record holds an error
  });
  EXPECT_TRUE(sawError);
  EXPECT_EQ(status.getCode(), -50004);
  EXPECT_STREQ(status.getFile(), "first");
}

TEST(StatusRecordBridge, WarningGivesWayToError) {
  nWenda100::tStatus2 status;
  raiseStatus(status, 200011, "first", 1);
  // The record accepts the error over the warning, and the merge back into the status then follows
  // the same rule.
  callWithStatusRecord(status, [](tStatusRecord& r) { setStatusRecord(r, -200811, "holvaru", "nString", 3); });
  EXPECT_EQ(status.getCode(), -200811);
}

}  // namespace
}  // namespace nHolvar100
