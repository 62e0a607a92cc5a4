/*
 * These tests check how a trace line's prefix is laid out and how the console destination passes
 * text on to the debug output, which is captured for comparison. Both work within fixed sizes and
 * cut what does not fit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "runtime/core/trace.h"
#include "win32Control/control.h"

namespace nHolvar100::nOstra000 {
namespace {

TEST(Trace, LinePrefix) {
  // Component and file are right-aligned in 10 and 32 places and keep their ends when too long;
  // the line number keeps its last four digits, so 123456 shows as 3456.
  char buffer[128];
  tTrace::formatPrefix(buffer, sizeof buffer, "holvaru", "version", 7);
  EXPECT_STREQ(buffer, "[   holvaru|                         version|0007] ");
  tTrace::formatPrefix(buffer, sizeof buffer, "averylongcomponent", "a/very/long/path/to/some/source/file.cpp", 123456);
  EXPECT_STREQ(buffer, "[gcomponent|ong/path/to/some/source/file.cpp|3456] ");
}

TEST(Trace, ConsoleDestination) {
  auto& destination = tTrace::getInstance().getDestination();
  EXPECT_STREQ(destination.getName(), "Qvtrace_printf");
  EXPECT_TRUE(destination.isAvailable());

  win32Control::clearDebugOutput();
  destination.writeCounted("abcdef", 3);
  destination.write("xyz");
  const auto out = win32Control::debugOutput();
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0], "abc");
  EXPECT_EQ(out[1], "xyz");

  const std::string longText(2000, 'q');
  destination.write(longText.c_str());
  // The text is cut at 511 characters, not split: pieces of 511 would have ended with one of 467.
  EXPECT_EQ(win32Control::debugOutput().back().size(), 511u);

  char small[10] = "ab";
  // Returns the size the added text needs with its terminator, whatever fitted. The 10-byte buffer
  // keeps "ab", seven more characters and the terminator.
  EXPECT_EQ(destination.appendDescription(small, sizeof small), std::strlen(" --destination Ostrel") + 1);
  EXPECT_STREQ(small, "ab --dest");
  char big[64] = "";
  destination.appendDescription(big, sizeof big);
  EXPECT_STREQ(big, " --destination Ostrel");
}

}  // namespace
}  // namespace nHolvar100::nOstra000
