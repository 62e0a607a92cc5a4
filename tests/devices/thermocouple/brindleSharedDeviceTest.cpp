/*
 * Checks the use count through which several users share one open digitizer. open() opens the
 * device at the first use and returns the same pointer afterwards, release() closes it at the
 * last, and tSharedDeviceUse pairs the two for one scope. A failed open adds no use, so it must
 * not be followed by a release.
 */
#include <gtest/gtest.h>

#include "devices/thermocouple/brindleSharedDevice.h"
#include "simulatedHID.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

class BrindleSharedDevice : public ::testing::Test {
 protected:
  BrindleSharedDevice() {
    const std::string narrow = holvaruTest::kHIDPath;
    shared.setPath(std::u16string(narrow.begin(), narrow.end()));
  }
  win32Control::tSimulatedHIDDevice& simulated = holvaruTest::freshHIDDevice();
  tBrindleSharedDevice shared;
  tStatus2 status;
};

TEST_F(BrindleSharedDevice, OpensAtTheFirstUseAndClosesAtTheLast) {
  nHolvar100::tPlexBrindleDevice* first = shared.open(status);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(shared.open(status), first);
  EXPECT_EQ(simulated.opens.size(), 1u);
  EXPECT_EQ(shared.useCount(), 2u);
  // Held, the device is the task's alone.
  {
    // A second device object on the same path cannot open while the first is held; its record
    // translates to -200022.
    nHolvar100::tStatusRecord record;
    nHolvar100::tPlexBrindleDevice other(holvaruTest::kHIDPath, record);
    tStatus2 otherStatus;
    nHolvar100::tPlexBrindleDevice::translateHIDStatus(record, otherStatus);
    EXPECT_EQ(otherStatus.getCode(), -200022);
  }
  shared.release();
  EXPECT_EQ(simulated.closes, 0u);
  shared.release();
  EXPECT_EQ(simulated.closes, 1u);
  EXPECT_EQ(shared.device(), nullptr);
  shared.release();  // no use held: nothing
  EXPECT_EQ(shared.useCount(), 0u);
  EXPECT_EQ(win32Control::openDeviceHandles(), 0);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(BrindleSharedDevice, AFailedOpenOrGateCountsNoUseAndLeavesNothingOpen) {
  // The version check needs an open device, so a refusal there must close it again; a missing
  // device fails before that.
  struct tCase {
    const char* what;
    std::uint32_t firmware, secondary;
    bool present;
    std::int32_t code;
  } cases[] = {
      {"firmware too old", 0x01000000u, 0x01100000u, true, -201168},
      {"neither word supported", 0x01120000u, 0x02000000u, true, -201165},
      {"missing", 0x0110C001u, 0x01100000u, false, -201042},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    simulated.firmwareVersion = c.firmware;
    simulated.secondaryVersion = c.secondary;
    simulated.present = c.present;
    tStatus2 openStatus;
    EXPECT_EQ(shared.open(openStatus), nullptr);
    EXPECT_EQ(openStatus.getCode(), c.code);
    EXPECT_EQ(shared.useCount(), 0u);
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
  }
  // A failing status must stop open() before it even tries the device, hence the comparison of
  // attempts.
  const auto opens = simulated.opens.size();
  tStatus2 failing(-1);
  EXPECT_EQ(shared.open(failing), nullptr);
  EXPECT_EQ(simulated.opens.size(), opens);
}

TEST_F(BrindleSharedDevice, AScopedUseGivesBackOnlyWhatItWasGranted) {
  ASSERT_NE(shared.open(status), nullptr);
  {
    tStatus2 failing(-1);
    // If this refused use released on leaving the scope, the count would fall from 1 to 0 and
    // close the device still held above.
    tSharedDeviceUse refused(shared, failing);
    EXPECT_EQ(refused.device(), nullptr);
  }
  EXPECT_EQ(shared.useCount(), 1u);
  {
    tSharedDeviceUse use(shared, status);
    EXPECT_EQ(use.device(), shared.device());
    EXPECT_EQ(shared.useCount(), 2u);
  }
  EXPECT_EQ(shared.useCount(), 1u);
  EXPECT_EQ(simulated.closes, 0u);
  shared.release();
  EXPECT_EQ(simulated.closes, 1u);
}

}  // namespace
}  // namespace nHoldex100
