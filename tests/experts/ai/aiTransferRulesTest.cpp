// The transfer rules that stand apart from the device expert: terminal change
// detection, FIFO transfer mode and FIFO threshold words.
#include <gtest/gtest.h>

#include "experts/ai/aiTransferRules.h"

namespace {

using nPavo100::tEnvironmentID;

TEST(AITransferRules, TerminalChangesOnlyWhenAValueDiffersOrTheFlagIsSet) {
  nCaddo200::tTerminal terminal;
  std::uint32_t changed = 1;  // as constructed
  nWenda100::tStatus2 status;
  nCaddo200::iStreamFlavor* flavor = nCaddo200::tStreamFlavorFactory::createInputStreamFlavor(status);
  nHoldex100::updateDeviceTerminal(terminal, changed, tEnvironmentID(2, 0), 8, 5, flavor);
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(terminal.getPrimitiveID(), 5u);
  EXPECT_EQ(terminal.getStreamFlavorPtr(), flavor);

  changed = 0;  // the terminal adder took it
  nHoldex100::updateDeviceTerminal(terminal, changed, tEnvironmentID(2, 0), 8, 5, flavor);
  EXPECT_EQ(changed, 0u);

  struct tCase {
    tEnvironmentID environment;
    std::uint32_t width, id;
    bool sameFlavor;
  };
  const tCase changes[] = {{tEnvironmentID(1, 0), 8, 5, true},
                           {tEnvironmentID(2, 1), 8, 5, true},
                           {tEnvironmentID(2, 0, "remote"), 8, 5, true},
                           {tEnvironmentID(2, 0), 4, 5, true},
                           {tEnvironmentID(2, 0), 8, 6, true},
                           {tEnvironmentID(2, 0), 8, 5, false}};
  for (const tCase& c : changes) {
    nCaddo200::tTerminal copy = terminal;
    std::uint32_t flag = 0;
    nHoldex100::updateDeviceTerminal(copy, flag, c.environment, c.width, c.id, c.sameFlavor ? flavor : nullptr);
    EXPECT_EQ(flag, 1u);
    EXPECT_TRUE(copy.getEnvironment() == c.environment);
    EXPECT_EQ(copy.getRawDataWidth(), c.width);
    EXPECT_EQ(copy.getPrimitiveID(), c.id);
  }
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(flavor);
}

TEST(AITransferRules, FIFOModeFromTheRequestValue) {
  struct tCase {
    std::uint32_t value, capField9;
    std::int32_t mode;
    std::uint32_t after;
  };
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
  const tCase cases[] = {{100, 2, 50, 100}, {101, 4, 102, 102}, {0, 2, 0, 0},     {1, 2, 1, 2},
                         {128, 2, 64, 128}, {3, 3, 3, 4},       {7, 0, 0, 7}};
  for (const tCase& c : cases) {
    std::uint32_t value = c.value;
    EXPECT_EQ(nHoldex100::fifoThresholdWords(value, c.bytes), c.words) << c.value << " at " << c.bytes;
    EXPECT_EQ(value, c.after) << c.value << " at " << c.bytes;
  }
}

}  // namespace
