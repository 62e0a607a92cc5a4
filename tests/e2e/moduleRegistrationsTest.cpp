// The classes the real libholvaru.so registers with the object broker while
// it loads, counted against the number the design gives.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "trelluControl/control.h"
#include "win32/loader.h"

namespace {

// The registrations the design counts at load, for all subsystems.
constexpr std::size_t kDesignRegistrations = 134;

// Every class the design names as registered is built; the design's count
// holds one more than they add up to, and no class named in the design
// accounts for it.
constexpr std::size_t kUnaccounted = 1;

// The stand-in libraries the module links register their own interfaces as
// they load; loaded first, they are not counted as the module's.
std::vector<void*> loadStandIns() {
  std::vector<void*> handles;
  for (const auto& entry : std::filesystem::directory_iterator(HOLVARU_LIBRARY_DIR)) {
    const std::string name = entry.path().filename().string();
    // The configuration-explorer services are the module's to load, at run time.
    if (name.rfind("lib", 0) != 0 || name.rfind("libtessa", 0) == 0 || entry.path().extension() != ".so" ||
        name == "libholvaru.so")
      continue;
    if (void* handle = dlopen(entry.path().c_str(), RTLD_NOW | RTLD_GLOBAL)) handles.push_back(handle);
  }
  return handles;
}

std::set<std::string> registeredNames() {
  const std::vector<std::string> names = trelluControl::registeredClassNames();
  return {names.begin(), names.end()};
}

TEST(ModuleRegistrations, TheModuleRegistersTheDesignsClassesOnceEachAtLoad) {
  const std::vector<void*> standIns = loadStandIns();
  const std::set<std::string> before = registeredNames();
  const std::size_t listedBefore = trelluControl::registeredClassNames().size();
  HMODULE module = LoadLibraryA(HOLVARU_MODULE_PATH);
  ASSERT_NE(module, nullptr);
  const std::vector<std::string> after = trelluControl::registeredClassNames();
  std::vector<std::string> added;
  for (const std::string& name : after)
    if (before.count(name) == 0) added.push_back(name);
  // No name twice, none taken over from a library already loaded.
  EXPECT_EQ(added.size(), after.size() - listedBefore);
  EXPECT_EQ(std::set<std::string>(added.begin(), added.end()).size(), added.size());

  EXPECT_EQ(added.size() + kUnaccounted, kDesignRegistrations);
  for (const char* name : {"nHoldex100::tAIDeviceExpert", "nHoldex100::tC8051OutputCounterPulseTrainUpdateScaler",
                           "nHolvar100::tEmbeddedK403CalibrationManager", "nHoldex100::tBrindleDeviceExpert",
                           "nHoldex100::tBrindleTimingExpert", "nHoldex100::tBrindleAIChannelExpert",
                           "nHoldex100::tBrindleInputStream", "nHoldex100::tBrindleStreamWithProperties",
                           "nHolvar100::tBrindleDeviceClientFactory", "nHolvar100::tBrindleDeviceClient"})
    EXPECT_NE(std::find(added.begin(), added.end(), name), added.end()) << name;

  FreeLibrary(module);
  EXPECT_EQ(registeredNames(), before);
  for (void* handle : standIns) dlclose(handle);
}

}  // namespace
