// Package events through the real loader on the real libholvaru.so.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "win32/loader.h"
#include "win32Control/control.h"

namespace {
std::atomic<std::int32_t> gInitResult{0};
}

// Decides what the module's package init returns.
extern "C" std::int32_t holvaruPackageInitSeam() { return gInitResult; }

namespace {

std::vector<std::int32_t> events() {
  std::vector<std::int32_t> out;
  for (const auto& e : boskuControl::packageEvents()) out.push_back(e.event);
  return out;
}

class PackageEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    gInitResult = 0;
    boskuControl::clearEventLogs();
  }
  void TearDown() override {
    gInitResult = 0;
    win32Control::failModuleFileName(false);
  }
};

TEST_F(PackageEntry, LoadAndUnloadEvents) {
  HMODULE module = LoadLibraryA(HOLVARU_MODULE_PATH);
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(events(), (std::vector<std::int32_t>{0, 2}));
  const auto logged = boskuControl::packageEvents();
  EXPECT_EQ(logged[0].moduleFileName, "holvaru.dll");
  EXPECT_EQ(logged[0].entryName, "ssMain");
  EXPECT_NE(logged[0].entryAddress, nullptr);
  EXPECT_NE(logged[0].banner.find("18.6.0f0"), std::string::npos);
  EXPECT_NE(logged[0].banner.find("holvaru"), std::string::npos);

  BOOL result = FALSE;
  ASSERT_TRUE(win32Control::driveThreadAttach(module, result));
  EXPECT_EQ(result, TRUE);
  ASSERT_TRUE(win32Control::driveThreadDetach(module, result));
  EXPECT_EQ(result, TRUE);

  ASSERT_TRUE(FreeLibrary(module));
  EXPECT_EQ(events(), (std::vector<std::int32_t>{0, 2, 3, 1}));
  EXPECT_TRUE(boskuControl::loggedEvents().empty());
}

TEST_F(PackageEntry, FailedInitRefusesLoadAndSkipsFini) {
  gInitResult = -50000;
  EXPECT_EQ(LoadLibraryA(HOLVARU_MODULE_PATH), nullptr);
  // Attach logged 0 and 2; the detach that follows a refused attach runs
  // unload (1) but not fini (3).
  EXPECT_EQ(events(), (std::vector<std::int32_t>{0, 2, 1}));
  const auto logged = boskuControl::loggedEvents();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].source, "pellum32u");
  EXPECT_EQ(logged[0].location, "tmplW32");
  EXPECT_EQ(logged[0].line, 84u);
  EXPECT_EQ(logged[0].level, 10u);
  EXPECT_EQ(logged[0].category, "");
  EXPECT_EQ(logged[0].message,
            std::string("DllMain(DLL_PROCESS_ATTACH) of ") + HOLVARU_MODULE_PATH + " failed with status -50000\n");
}

TEST_F(PackageEntry, UnknownPathWhenFileNameFails) {
  gInitResult = -7;
  win32Control::failModuleFileName(true);
  EXPECT_EQ(LoadLibraryA(HOLVARU_MODULE_PATH), nullptr);
  const auto logged = boskuControl::loggedEvents();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_EQ(logged[0].message, "DllMain(DLL_PROCESS_ATTACH) of Unknown failed with status -7\n");
}

TEST_F(PackageEntry, WarningFromInitStillLoads) {
  gInitResult = 200011;
  HMODULE module = LoadLibraryA(HOLVARU_MODULE_PATH);
  ASSERT_NE(module, nullptr);
  FreeLibrary(module);
  EXPECT_EQ(events(), (std::vector<std::int32_t>{0, 2, 3, 1}));
}

}  // namespace
