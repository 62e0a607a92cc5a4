/*
 * These tests check that a caller's range of acceptable versions is compared with the installed
 * range and that a mismatch is both reported in the status and traced. compareVersion takes the
 * caller's newest and oldest version as packed words and changes the status according to its
 * incoming value. The trace goes through a check that can decline it, and the control functions
 * record both steps for comparison.
 */
#include <gtest/gtest.h>

#include "runtime/core/version.h"
#include "wendauControl/control.h"

namespace nHolvar100 {
namespace {

// The recorded calls and the check's answer are shared by the process, so they are reset before
// each test and the answer is restored afterwards.
class CompareVersion : public ::testing::Test {
 protected:
  void SetUp() override {
    wendauControl::clearRecords();
    wendauControl::setEvalCheckAnswer(true);
  }
  void TearDown() override { wendauControl::setEvalCheckAnswer(true); }
};

// The ranges need to overlap at one version at least. 0x02003FFF is one below the oldest installed
// version and gives -50253; 0x1260C001 is one above the current one and gives -50252.
TEST_F(CompareVersion, Table) {
  struct tCase {
    std::uint32_t newest, oldest;
    std::int32_t expected;
  } cases[] = {
      {0x1260C000, 0x02004000, 0},      {0x1260C000, 0x1260C000, 0},
      {0x02004000, 0x1260C000, -50000},  // reversed range wins over "too old"
      {0x02003FFF, 0x01000000, -50253}, {0x1260C001, 0x1260C001, -50252},
      {0xFFFFFFFF, 0x00000000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.newest);
    std::int32_t status = 0;
    compareVersion(tSSVersion(c.newest), tSSVersion(c.oldest), status, "caller");
    EXPECT_EQ(status, c.expected);
  }
}

TEST_F(CompareVersion, FailureTracesWithComponent) {
  std::int32_t status = 0;
  compareVersion(tSSVersion(0x1260C001), tSSVersion(0x1260C001), status, "caller");
  ASSERT_EQ(status, -50252);
  const auto checks = wendauControl::checkCalls();
  // One failure leaves three records in this order: the evaluation, the condition text, and the
  // continue step. The ASSERT guards the indexing below.
  ASSERT_EQ(checks.size(), 3u);
  EXPECT_EQ(checks[0].action, "eval");
  EXPECT_EQ(checks[0].kind, "warning");
  EXPECT_EQ(checks[0].component, "holvaru");
  // The expected line and file are literals that belong to the trace, so they must stay the same
  // even when the code that emits them moves.
  EXPECT_EQ(checks[0].line, 119u);
  EXPECT_EQ(checks[0].file, "version");
  EXPECT_EQ(checks[1].condition, "CHECK(zurStatusIsNonfatal(status))");
  EXPECT_EQ(checks[2].action, "continue");
  const auto lines = wendauControl::traceLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].type, 105u);
  EXPECT_EQ(lines[0].line, 119u);
  // Ranges are printed oldest first, the reverse of the argument order. 0x1260C001 unpacks to 0x12
  // = 18, then 6 and 0, C shown as f, and 1: 18.6.0f1.
  EXPECT_EQ(lines[0].text,
            "version check failed with status = -50252. Component 'caller' desires the range 18.6.0f1 - 18.6.0f1 "
            "however the installed range is 2.0.0a0 - 18.6.0f0");
}

TEST_F(CompareVersion, FailureTracesWithoutComponent) {
  std::int32_t status = 0;
  // A null component changes the wording of the message, and the "too old" branch traces with a
  // line number of its own.
  compareVersion(tSSVersion(0x01000000), tSSVersion(0x01000000), status, nullptr);
  ASSERT_EQ(status, -50253);
  const auto lines = wendauControl::traceLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].line, 107u);
  EXPECT_EQ(lines[0].text,
            "version check failed with status = -50253. The calling component desires the range 1.0.0d0 - 1.0.0d0 "
            "however the installed range is 2.0.0a0 - 18.6.0f0");
}

TEST_F(CompareVersion, CheckDeclinedWritesNoTrace) {
  // Declining suppresses the later check records and the trace line, but the status still receives
  // its error.
  wendauControl::setEvalCheckAnswer(false);
  std::int32_t status = 0;
  compareVersion(tSSVersion(0x1260C001), tSSVersion(0x1260C001), status, "caller");
  EXPECT_EQ(status, -50252);
  EXPECT_EQ(wendauControl::checkCalls().size(), 1u);
  EXPECT_TRUE(wendauControl::traceLines().empty());
}

TEST_F(CompareVersion, IncomingStatus) {
  // A compatible range leaves an incoming warning as it was.
  std::int32_t warning = 200011;
  compareVersion(tSSVersion(0x1260C000), tSSVersion(0x02004000), warning, "caller");
  EXPECT_EQ(warning, 200011);

  // With an error already in the status, the incompatible range is neither reported nor traced.
  std::int32_t error = -1;
  compareVersion(tSSVersion(0x1260C001), tSSVersion(0x1260C001), error, "caller");
  EXPECT_EQ(error, -1);
  EXPECT_TRUE(wendauControl::checkCalls().empty());
  EXPECT_TRUE(wendauControl::traceLines().empty());

  // A warning does not stop the comparison and is replaced by the error.
  std::int32_t warned = 200011;
  compareVersion(tSSVersion(0x1260C001), tSSVersion(0x1260C001), warned, "caller");
  EXPECT_EQ(warned, -50252);
}

TEST(Version, Words) {
  EXPECT_EQ(getCurrentVersion().getPacked(), 0x1260C000u);
  EXPECT_EQ(getOldestCompatibleVersion().getPacked(), 0x02004000u);
  char text[16];
  EXPECT_STREQ(getCurrentVersion().toString(text, sizeof text), "18.6.0f0");
}

}  // namespace
}  // namespace nHolvar100
