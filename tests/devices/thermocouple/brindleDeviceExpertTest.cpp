// The thermocouple device expert in this process, where every platform
// allocation it makes can be failed.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <string>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/aiTask.h"
#include "halmuControl/storage.h"
#include "halmuControl/taskFacade.h"
#include "win32Control/hid.h"

namespace {

using nWenda100::tStatus2;

constexpr nTrell100::tGUID kDevice{0x74B7u, 3, 4, {5, 6, 7, 8, 9, 10, 11, 12}};
constexpr char kPath[] = "\\\\?\\hid#vid_3923&pid_74b7&mi_00#9&3c2b1a&0&0000#{4d1e55b2}";
constexpr char16_t kURL[] = u"storage://local/thermocouple";
constexpr std::uint32_t kProduct = 29879;
constexpr std::uint32_t kPropertyProductNumber = 0x58C00010u;
constexpr std::uint32_t kPropertySimulated = 0x58C00025u;

class BrindleDeviceExpert : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    win32Control::resetSimulatedHIDDevices();
    halmuControl::resetStorage();
    ferrouControl::setStorageURL(kURL);
    ferrouControl::setStorageURLNull(false);
    halmuControl::tStoredDevice stored;
    const std::string narrow = kPath;
    stored.u32 = {{1586, 1}, {8989, kProduct}};
    stored.strings = {{12130, std::u16string(narrow.begin(), narrow.end())}};
    halmuControl::seedStorageDevice(kURL, kDevice, stored);
    auto& device = win32Control::simulatedHIDDevice(kPath);
    const std::uint32_t one = std::bit_cast<std::uint32_t>(1.0f);
    for (std::size_t i = 0; i < 4; ++i) device.infoBlock[64 + i] = static_cast<std::uint8_t>(one >> (24 - 8 * i));
  }
  void TearDown() override {
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
    EXPECT_EQ(win32Control::liveTaskMemory(), 0);
    EXPECT_EQ(halmuControl::outstandingStorageSessions(), 0);
    tConfigurationObjectTest::TearDown();
  }

  // A task's life: "ai0" and "_cjtemp" made, compiled, held, read, released.
  void life(tStatus2& status) {
    nFerro100::ItessaObject* configuration = ferrouControl::addConfigurationObject(
        {kDevice, {{kPropertyProductNumber, kProduct}, {kPropertySimulated, 0}}, {}});
    halmuControl::tAITask task("nHoldex100::tBrindleDeviceExpert", facade, configuration, status);
    task.setChannelDevice(kDevice);
    task.createChannel(u"ai0", {u"ai0"}, status);
    task.createChannel(u"_cjtemp", {u"_cjtemp"}, status);
    task.compile(status);
    task.acquire(status);
    task.read(0, 2, 1000, status);
    task.read(1, 2, 1000, status);
    task.release(status);
  }

  halmuControl::tFakeTaskFacade facade;
};

// Every platform allocation of a task's life failed in turn: the task fails
// with the code of what ran short, and once it is gone nothing it made is
// left: no memory, no open device, no stream identifier, no session.
TEST_F(BrindleDeviceExpert, EachFailedAllocationOfATasksLifeFailsItAndLeavesNothing) {
  // A first life fills the platform's caches; the second one is counted.
  tStatus2 first;
  life(first);
  ASSERT_EQ(first.getCode(), 0);
  const std::int64_t live = boskuControl::liveAllocations();
  const std::uint64_t before = boskuControl::allocationCount();
  tStatus2 counted;
  life(counted);
  ASSERT_EQ(counted.getCode(), 0);
  const std::uint64_t total = boskuControl::allocationCount() - before;
  EXPECT_GT(total, 20u);
  std::uint64_t silent = 0, outOfMemory = 0, report = 0;
  for (std::uint64_t failing = 1; failing <= total; ++failing) {
    SCOPED_TRACE(failing);
    tStatus2 status;
    boskuControl::failAllocationAt(failing);
    life(status);
    boskuControl::failAllocationAt(0);
    const std::string file = status.getFile() != nullptr ? status.getFile() : "";
    if (status.getCode() == 0) {
      ++silent;
    } else if (status.getCode() == -50352) {
      ++outOfMemory;
    } else if (status.getCode() == -52000) {
      ++report;  // a report buffer of the transport, under its own code
    } else if (!(status.getCode() == -200170 && file == "tAITerminalSubExpert") &&
               !(status.getCode() == -50150 && file == "tAITask")) {
      // Those two are the runner's own losses: a physical-channel name it
      // could not copy (the channel names no input), a channel it lost.
      ADD_FAILURE() << status.getCode() << " " << file << ":" << status.getLine();
    }
    EXPECT_EQ(boskuControl::liveAllocations(), live);
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
    EXPECT_TRUE(facade.outstandingIDs().empty());
    EXPECT_EQ(halmuControl::outstandingStorageSessions(), 0);
  }
  EXPECT_GT(outOfMemory, 10u);
  EXPECT_GT(report, 0u);
  // Only the runner's own: the two physical-channel configurations it makes
  // and then names get over a failed first allocation, and so does its last
  // lookup of a channel by name.
  EXPECT_EQ(silent, 3u);
}

}  // namespace
