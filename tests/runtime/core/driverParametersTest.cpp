/*
 * Exercises the cached lookup of driver settings against a simulated registry that can be filled,
 * told to fail and asked how often a key was opened. A test arranges the registry, calls getU32
 * with a name, a default and a status, then checks value, status and open count; the count is what
 * makes caching visible. The simulated registry is shared by the whole process, so the fixture
 * resets it before and after each test. The last test touches no registry and checks how a key
 * path is built from a module name.
 */
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "runtime/core/driverParameters.h"
#include "win32Control/control.h"

namespace nTirra100 {
namespace {

using win32Control::tView;

constexpr char kKey[] = "SYSTEM\\CurrentControlSet\\Services\\holvark\\Parameters";

class DriverParameters : public ::testing::Test {
 protected:
  void SetUp() override { win32Control::registryReset(); }
  void TearDown() override {
    win32Control::registryReset();
    // The lock switch is global as well; left on, it would reach the store of the next test.
    win32Control::failCriticalSectionCreation(false);
  }
  // A fresh store per test: the module's own is process-wide.
  tGlobalDriverParametersImpl store{tRegistryDriverParametersDataProvider::instance()};
};

TEST_F(DriverParameters, MissingKeyGivesDefaultAndIsReadOnce) {
  nWenda100::tStatus2 status;
  std::uint32_t value = 1;
  // The value starts at 1, so finding 2500 proves that the default was written.
  store.getU32(u"DiscoveryTimeout", 2500, value, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(value, 2500u);
  store.getU32(u"DiscoveryTimeout", 2500, value, status);
  EXPECT_EQ(value, 2500u);
  // Two reads but one open: a default is remembered just as a stored value would be.
  EXPECT_EQ(win32Control::registryKeyOpenCount(), 1u);
}

TEST_F(DriverParameters, DwordZeroIsAValue) {
  // A stored 0 must not be mistaken for a missing value, which would give 2500.
  win32Control::registrySetDword(tView::k64, kKey, "DiscoveryTimeout", 0);
  nWenda100::tStatus2 status;
  std::uint32_t value = 1;
  store.getU32(u"DiscoveryTimeout", 2500, value, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(value, 0u);
  EXPECT_EQ(win32Control::registryOpenKeysNow(), 0u);
}

TEST_F(DriverParameters, WrongTypeIsRefusedAndNotCached) {
  // Four bytes long, like a DWORD, so only the type can be the reason for the refusal.
  win32Control::registrySetValue(tView::k64, kKey, "DiscoveryTimeout", REG_SZ, {'4', 0, 0, 0});
  nWenda100::tStatus2 status;
  std::uint32_t value = 0;
  store.getU32(u"DiscoveryTimeout", 2500, value, status);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_STREQ(status.getComponent(), "holvaru");

  win32Control::registrySetDword(tView::k64, kKey, "DiscoveryTimeout", 700);
  // A new status is needed because getU32 does nothing when handed an error. The second key open
  // then shows that the refused read left nothing in the cache.
  nWenda100::tStatus2 again;
  store.getU32(u"DiscoveryTimeout", 2500, value, again);
  EXPECT_EQ(again.getCode(), 0);
  EXPECT_EQ(value, 700u);
  EXPECT_EQ(win32Control::registryKeyOpenCount(), 2u);
}

TEST_F(DriverParameters, RegistryFailures) {
  struct tCase {
    const char* what;
    void (*arrange)();
    std::int32_t expected;
  } cases[] = {
      {"value longer than four bytes",
       [] {
         // Six bytes of the same type give -50202, not the -50150 of the four-byte string, so the
         // length decides before the type does.
         win32Control::registrySetValue(tView::k64, kKey, "DiscoveryTimeout", REG_SZ, {'4', 0, '5', 0, 0, 0});
       },
       -50202},
      {"open denied", [] { win32Control::registryFailOpen(kKey, ERROR_ACCESS_DENIED); }, -50202},
      {"query denied",
       [] {
         // The key has to exist so that opening it works and the failure comes from the query.
         win32Control::registryAddKey(tView::k64, kKey);
         win32Control::registryFailQuery(kKey, "DiscoveryTimeout", ERROR_ACCESS_DENIED);
       },
       -50202},
      {"value missing under the key", [] { win32Control::registryAddKey(tView::k64, kKey); }, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // SetUp runs once per test, not per case; without this reset a denied open would carry over
    // into the next case.
    win32Control::registryReset();
    c.arrange();
    tGlobalDriverParametersImpl fresh(tRegistryDriverParametersDataProvider::instance());
    nWenda100::tStatus2 status;
    std::uint32_t value = 0;
    fresh.getU32(u"DiscoveryTimeout", 2500, value, status);
    EXPECT_EQ(status.getCode(), c.expected);
    if (c.expected == 0) {
      EXPECT_EQ(value, 2500u);
    }
    EXPECT_EQ(win32Control::registryOpenKeysNow(), 0u);
  }
}

TEST_F(DriverParameters, ErrorStatusInDoesNothing) {
  nWenda100::tStatus2 status(-1);
  std::uint32_t value = 9;
  // With an error coming in, not even the default is written: the 9 stays.
  store.getU32(u"DiscoveryTimeout", 2500, value, status);
  EXPECT_EQ(value, 9u);
  EXPECT_EQ(status.getCode(), -1);
  EXPECT_EQ(win32Control::registryKeyOpenCount(), 0u);
}

TEST_F(DriverParameters, LockCreationFailureReportedOnEveryRead) {
  // The switch is on only while the constructor runs, so both later reads report a failure the
  // store has kept.
  win32Control::failCriticalSectionCreation(true);
  tGlobalDriverParametersImpl broken(tRegistryDriverParametersDataProvider::instance());
  win32Control::failCriticalSectionCreation(false);
  for (int i = 0; i < 2; ++i) {
    nWenda100::tStatus2 status;
    std::uint32_t value = 9;
    broken.getU32(u"DiscoveryTimeout", 2500, value, status);
    EXPECT_EQ(status.getCode(), -52000);
    EXPECT_STREQ(status.getFile(), "tGlobalDriverParametersImpl");
    EXPECT_EQ(status.getLine(), 38u);
    EXPECT_EQ(value, 9u);
  }
  EXPECT_EQ(win32Control::registryKeyOpenCount(), 0u);
}

TEST_F(DriverParameters, ConcurrentReadersHitTheRegistryOnce) {
  win32Control::registrySetDword(tView::k64, kKey, "DiscoveryTimeout", 1234);
  std::vector<std::thread> threads;
  std::vector<std::uint32_t> values(8, 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Each thread writes its own element of a vector that no longer grows, so the threads share
    // only the store. The index is captured by value because the loop changes it.
    threads.emplace_back([&, i] {
      nWenda100::tStatus2 status;
      store.getU32(u"DiscoveryTimeout", 2500, values[i], status);
    });
  }
  for (auto& t : threads) t.join();
  for (auto v : values) EXPECT_EQ(v, 1234u);
  EXPECT_EQ(win32Control::registryKeyOpenCount(), 1u);
}

TEST(DriverParameterKeyPath, BuildsFromModuleName) {
  // A final u becomes k, a final k stays, and abc gets a k added. An empty name is refused.
  struct tCase {
    const char* module;
    const char16_t* expected;
    std::int32_t status;
  } cases[] = {
      {"holvaru", u"SYSTEM\\CurrentControlSet\\Services\\holvark\\Parameters", 0},
      {"holvark", u"SYSTEM\\CurrentControlSet\\Services\\holvark\\Parameters", 0},
      {"abc", u"SYSTEM\\CurrentControlSet\\Services\\abck\\Parameters", 0},
      {"", u"", -50003},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    nHolvar100::tSafeVector<char16_t> path;
    std::int32_t status = 0;
    tRegistryDriverParametersDataProvider::_buildKeyPath(c.module, path, status);
    EXPECT_EQ(status, c.status);
    if (c.status == 0) {
      EXPECT_EQ(std::u16string(path.data()), std::u16string(c.expected));
    }
  }
}

}  // namespace
}  // namespace nTirra100
