#include "calibration/embeddedCalibrationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "boskuControl/control.h"
#include "simulatedDevice.h"

namespace nHolvar100 {

namespace {

using nWenda100::tStatus2;
constexpr std::uint32_t kUSBK407 = 29146;

std::unique_ptr<tEmbeddedCalibrationManager> newManager() {
  return std::unique_ptr<tEmbeddedCalibrationManager>(new (std::nothrow) tEmbeddedCalibrationManager());
}

// Whatever allocation fails while the manager sets itself up, the failure
// is reported and the manager's driver clones go with it.
TEST(EmbeddedCalibrationManager, ASetUpThatFailsIsReportedAndLeavesNoClone) {
  holvaruTest::tSimulatedDevice device{kUSBK407};
  const std::int64_t before = device.simulation->liveDrivers();
  bool succeeded = false;
  int failures = 0;
  for (std::uint64_t n = 1; n < 64 && !succeeded; ++n) {
    SCOPED_TRACE(n);
    auto manager = newManager();
    ASSERT_NE(manager, nullptr);
    boskuControl::failAllocationAt(n);
    tStatus2 status;
    manager->attach(device.driver.get(), status);
    boskuControl::failAllocationAt(0);
    succeeded = status.getCode() == 0;
    if (!succeeded) {
      EXPECT_LT(status.getCode(), 0);
      ++failures;
    }
    manager.reset();
    EXPECT_EQ(device.simulation->liveDrivers(), before);
  }
  EXPECT_TRUE(succeeded);
  EXPECT_GT(failures, 1);  // the storage and what it copies

  device.simulation->script.failClone = -52077;
  auto manager = newManager();
  tStatus2 status;
  manager->attach(device.driver.get(), status);
  EXPECT_EQ(status.getCode(), -52077);
  EXPECT_EQ(manager->getDeviceGUID(), nTrell100::tGUID{});
  device.simulation->script.failClone = 0;

  // An unknown product finds no record and sets nothing up.
  device.simulation->script.productNumber = 1;
  auto unknown = newManager();
  tStatus2 lookup;
  unknown->attach(device.driver.get(), lookup);
  EXPECT_LT(lookup.getCode(), 0);
  EXPECT_EQ(unknown->getDeviceRecord(), nullptr);
  EXPECT_EQ(device.simulation->liveDrivers(), before);
}

}  // namespace

}  // namespace nHolvar100
