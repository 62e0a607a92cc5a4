/*
 * These tests drive the search for the Tessa libraries from registry values to a working services
 * call. readTessaRegistryLocations fills the paths, versions and command in a tTessaLoaderState,
 * loadTessaLibraries uses the resulting folder to fill the library handles and function pointers,
 * and tessaInitializeOnce and tessaGetConfigurationEx load on demand before they call through. The
 * registry and the library's answers are simulated through control functions whose settings
 * outlive a test, so the fixtures reset them. What has been loaded, initialised and counted lives
 * in the state object, which most tests create afresh.
 */
#include <gtest/gtest.h>

#include <string>

#include "runtime/core/tessaServices.h"
#include "tessaControl/control.h"
#include "win32Control/control.h"

namespace nHolvar100 {
namespace {

using win32Control::tView;
constexpr char kKey[] = "Software\\Qorvane\\Haldor";

// Copies characters one by one without decoding, which is right for the ASCII texts used here.
std::u16string widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The simulated registry is shared by the whole process, so each test starts by emptying it.
class TessaLocations : public ::testing::Test {
 protected:
  void SetUp() override { win32Control::registryReset(); }
  void set(tView view, const std::string& name, const std::string& value) {
    win32Control::registrySetString(view, kKey, name, widen(value));
  }
  tTessaLoaderState read() {
    tTessaLoaderState state;
    readTessaRegistryLocations(state);
    // Every read also checks that the keys it opened were closed again.
    EXPECT_EQ(win32Control::registryOpenKeysNow(), 0u);
    return state;
  }
};

// Each text is kept in a wide and a narrow form; this checks that they agree and returns one of
// them for comparison.
std::string both(const tTessaText& text) {
  const std::u16string wide(text.wide);
  const std::string narrow(text.narrow);
  EXPECT_EQ(std::string(wide.begin(), wide.end()), narrow);
  return narrow;
}

// The kind of value ranks above the view: self-registered Tessa path, current Tessa path, generic
// self-registered path, generic current path. The view decides between values of the same name,
// which is why a 32-bit self-registered Tessa path still beats a 64-bit current one.
TEST_F(TessaLocations, PrecedenceOverValuesAndViews) {
  struct tCase {
    const char* what;
    std::vector<std::tuple<tView, std::string, std::string>> values;
    std::string selfRegisteredTessaPath;
  } cases[] = {
      {"nothing", {}, ""},
      {"generic current path only", {{tView::k64, "CurrentPath", "/c"}}, "/c"},
      {"generic self-registered beats current",
       {{tView::k64, "CurrentPath", "/c"}, {tView::k64, "SelfRegisteredPath", "/s"}},
       "/s"},
      {"self-registered only in the 32-bit view", {{tView::k32, "SelfRegisteredPath", "/s32"}}, "/s32"},
      {"tessa current beats generic self-registered",
       {{tView::k64, "SelfRegisteredPath", "/s"}, {tView::k64, "CurrentTessaPath", "/tc"}},
       "/tc"},
      {"tessa self-registered beats tessa current",
       {{tView::k64, "CurrentTessaPath", "/tc"}, {tView::k64, "SelfRegisteredTessaPath", "/ts"}},
       "/ts"},
      {"64-bit view beats 32-bit view",
       {{tView::k32, "SelfRegisteredTessaPath", "/ts32"}, {tView::k64, "SelfRegisteredTessaPath", "/ts64"}},
       "/ts64"},
      {"32-bit tessa self-registered beats 64-bit tessa current",
       {{tView::k64, "CurrentTessaPath", "/tc"}, {tView::k32, "SelfRegisteredTessaPath", "/ts32"}},
       "/ts32"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once for the whole table, so each row must clear the values of the row before.
    win32Control::registryReset();
    // The key has to exist in the 64-bit view even when a row sets a 32-bit value alone; without
    // it nothing would be read, as the next test shows.
    win32Control::registryAddKey(tView::k64, kKey);
    win32Control::registryAddKey(tView::k32, kKey);
    for (const auto& [view, name, value] : c.values) set(view, name, value);
    EXPECT_EQ(both(read().locations.selfRegisteredTessaPath), c.selfRegisteredTessaPath);
  }
}

TEST_F(TessaLocations, VersionsFollowTheirPathsAndTheKeyMustBeInTheDefaultView) {
  set(tView::k64, "CurrentTessaVersion", "9.9");  // not read: its path is absent
  set(tView::k64, "CurrentPath", "/c");
  set(tView::k64, "CurrentVersion", "1.0");
  set(tView::k64, "Command", "run");
  tTessaLoaderState state = read();
  // A version is taken from the same level as the path in use. The path came from CurrentPath, so
  // CurrentVersion supplies 1.0 and the 9.9 is passed over.
  EXPECT_EQ(both(state.locations.currentTessaVersion), "1.0");
  EXPECT_EQ(both(state.locations.selfRegisteredTessaVersion), "1.0");  // copied down the chain
  EXPECT_EQ(both(state.locations.selfRegisteredCommand), "run");
  EXPECT_TRUE(state.locationsRead);

  // Clears the 64-bit key too, so that the value set next exists in the 32-bit view alone.
  win32Control::registryReset();
  set(tView::k32, "SelfRegisteredTessaPath", "/only32");
  EXPECT_EQ(both(read().locations.selfRegisteredTessaPath), "");
}

TEST_F(TessaLocations, LongValuesAreTruncatedAndTerminated) {
  // The path is 601 characters long; 259 of them are kept, leaving the last place of a
  // 260-character buffer for the terminator.
  const std::string longPath = "/" + std::string(600, 'x');
  set(tView::k64, "SelfRegisteredTessaPath", longPath);
  tTessaLoaderState state = read();
  EXPECT_EQ(std::u16string(state.locations.selfRegisteredTessaPath.wide), widen(longPath.substr(0, 259)));
  EXPECT_EQ(std::string(state.locations.selfRegisteredTessaPath.narrow), longPath.substr(0, 259));
}

class TessaLoader : public ::testing::Test {
 protected:
  void SetUp() override {
    win32Control::registryReset();
    tessaControl::reset();
  }
  // Also resets after the test, so that forced results do not leak into tests outside this
  // fixture.
  void TearDown() override { tessaControl::reset(); }
  void locate(const std::string& folder) {
    win32Control::registrySetString(tView::k64, kKey, "SelfRegisteredTessaPath", widen(folder));
  }
};

TEST_F(TessaLoader, LoadsBothLibrariesFromAnAbsoluteFolderWithOneSeparator) {
  // The same folder with and without a trailing slash: the loader has to add a separator in the
  // first case and not double it in the second.
  for (const std::string& folder : {std::string(HOLVARU_LIBRARY_DIR), std::string(HOLVARU_LIBRARY_DIR) + "/"}) {
    SCOPED_TRACE(folder);
    locate(folder);
    tTessaLoaderState state;
    loadTessaLibraries(state);
    EXPECT_TRUE(state.librariesAttempted);
    // Without the libraries the pointer checks below would say nothing, so the test stops here.
    ASSERT_NE(state.tessa, nullptr);
    ASSERT_NE(state.tessaUtils, nullptr);
    EXPECT_NE(state.getConfiguration, nullptr);
    EXPECT_NE(state.getConfigurationEx, nullptr);
    EXPECT_NE(state.initialize, nullptr);
    EXPECT_NE(state.finalize, nullptr);
    EXPECT_NE(state.u32ToString, nullptr);
    EXPECT_NE(state.guidFromString, nullptr);
    EXPECT_NE(state.guidToString, nullptr);
    EXPECT_NE(state.free, nullptr);
    EXPECT_EQ(state.useCount, 1u);
  }
}

TEST_F(TessaLoader, RelativeOrMissingFolderLoadsNothing) {
  // "lib" and "." are refused for being relative, and the last folder is absolute but does not
  // exist.
  for (const std::string& folder : {std::string("lib"), std::string("."), std::string("/nonexistent/folder")}) {
    SCOPED_TRACE(folder);
    locate(folder);
    tTessaLoaderState state;
    loadTessaLibraries(state);
    EXPECT_EQ(state.tessa, nullptr);
    EXPECT_EQ(state.initialize, nullptr);
    std::uint32_t result = 0;
    int request = 88;
    EXPECT_EQ(tessaGetConfigurationEx(state, &request, &result), nullptr);
    // 0x80004005 is E_FAIL, the result when there is no function to call.
    EXPECT_EQ(result, 0x80004005u);
    // The return value is 0 although nothing was initialised, so a caller that needs to know must
    // look at the initialised flag.
    EXPECT_EQ(tessaInitializeOnce(state), 0);
    EXPECT_FALSE(state.initialised);
  }
}

TEST_F(TessaLoader, OnlyASuccessfulInitialisationIsRememberedAndTheCountIsCapped) {
  locate(HOLVARU_LIBRARY_DIR);
  tTessaLoaderState state;
  // A failure is not remembered: the library is called again each time and its code is returned
  // again.
  tessaControl::setInitializeResult(static_cast<HRESULT>(0x80004005u));
  EXPECT_EQ(tessaInitializeOnce(state), static_cast<std::int32_t>(0x80004005u));
  EXPECT_EQ(tessaInitializeOnce(state), static_cast<std::int32_t>(0x80004005u));  // reported again
  EXPECT_FALSE(state.initialised);
  // 1 is S_FALSE, a success code because an HRESULT fails only when negative. It is passed on
  // once; later calls return 0 without calling the library.
  tessaControl::setInitializeResult(1);
  EXPECT_EQ(tessaInitializeOnce(state), 1);
  EXPECT_EQ(tessaControl::initializeCalls(), 3u);
  EXPECT_EQ(tessaControl::lastInitializeFlags(), 0u);
  EXPECT_EQ(tessaInitializeOnce(state), 0);
  EXPECT_EQ(tessaControl::initializeCalls(), 3u);  // not called again
  // The two failures add nothing; the successful call and the remembered one after it add one
  // each.
  EXPECT_EQ(state.initialisationCount, 2u);
  // From one below the cap, the first call reaches it and the second must leave the count there.
  state.initialisationCount = kTessaInitialisationCap - 1;
  tessaInitializeOnce(state);
  tessaInitializeOnce(state);
  EXPECT_EQ(state.initialisationCount, kTessaInitialisationCap);
  const auto uses = state.useCount;
  int request[22] = {88};
  std::uint32_t result = 0;
  IUnknown* services = tessaGetConfigurationEx(state, request, &result);
  ASSERT_NE(services, nullptr);
  // The caller owns the returned reference and has to release it.
  services->Release();
  EXPECT_EQ(state.useCount, uses + 1);  // an initialised loader counts its uses
}

TEST_F(TessaLoader, GetConfigurationResults) {
  locate(HOLVARU_LIBRARY_DIR);
  tTessaLoaderState state;
  int request[22] = {88};
  std::uint32_t result = 0;

  // Must run first: librariesAttempted can prove that the null check precedes loading only while
  // nothing has been loaded. 0x80004003 is E_POINTER.
  EXPECT_EQ(tessaGetConfigurationEx(state, nullptr, &result), nullptr);
  EXPECT_EQ(result, 0x80004003u);
  EXPECT_FALSE(state.librariesAttempted);  // a null request loads nothing

  IUnknown* services = tessaGetConfigurationEx(state, request, &result);
  EXPECT_EQ(result, 0u);
  ASSERT_NE(services, nullptr);
  // The count goes from 1 to 0 with a single Release, so the loader keeps no reference of its own.
  EXPECT_EQ(tessaControl::liveServicesObjects(), 1);
  services->Release();
  EXPECT_EQ(tessaControl::liveServicesObjects(), 0);

  // The library reports success but gives no object; the caller then gets E_FAIL rather than 0
  // with a null pointer.
  tessaControl::setHandOutNoObject(true);
  EXPECT_EQ(tessaGetConfigurationEx(state, request, &result), nullptr);
  EXPECT_EQ(result, 0x80004005u);
  tessaControl::setHandOutNoObject(false);

  // A failure code from the library itself is passed on unchanged.
  tessaControl::setGetConfigurationResult(static_cast<HRESULT>(0x80070005u));
  EXPECT_EQ(tessaGetConfigurationEx(state, request, &result), nullptr);
  EXPECT_EQ(result, 0x80070005u);
  EXPECT_EQ(tessaGetConfigurationEx(state, request, nullptr), nullptr);  // no result pointer is fine
}

// This overload takes no state. The null request is turned down before anything is needed from the
// registry or the libraries, so no fixture is used.
TEST(TessaProcessLoader, NullRequestNeedsNoServices) {
  std::uint32_t result = 0;
  EXPECT_EQ(tessaGetConfigurationEx(nullptr, &result), nullptr);
  EXPECT_EQ(result, 0x80004003u);
}

}  // namespace
}  // namespace nHolvar100
