/*
 * Checks that the module loads and unloads with no call made into it between.
 */
#include <gtest/gtest.h>

#include "boskuControl/control.h"
#include "win32/loader.h"

TEST(ModuleLoad, LoadsAndUnloads) {
  boskuControl::clearEventLogs();
  HMODULE module = LoadLibraryA(HOLVARU_MODULE_PATH);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}
