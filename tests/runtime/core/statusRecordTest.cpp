#include <gtest/gtest.h>

#include <string>

#include "runtime/core/status.h"

namespace nHolvar100 {
namespace {

TEST(MergeRule, TableOfCurrentAndNewCodes) {
  struct tCase {
    std::int32_t current, next, expected;
    bool replaced;
  } cases[] = {
      {0, 0, 0, false},          {0, 200011, 200011, true}, {0, -50150, -50150, true},
      {200011, 200046, 200011, false}, {200011, -50150, -50150, true}, {200011, 0, 200011, false},
      {-50150, -50352, -50150, false}, {-50150, 200011, -50150, false}, {-50150, 0, -50150, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.current) + " <- " + std::to_string(c.next));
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

}  // namespace
}  // namespace nHolvar100
