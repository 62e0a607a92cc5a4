/*
 * Checks that the thermocouple's device client can be created through the factory class its device
 * record names, and that running out of memory at any point of its life is reported and leaves
 * nothing behind. The last test runs a whole client life once to warm up, once to count its
 * allocations, and then once for each allocation with that one made to fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "boskuControl/control.h"
#include "devices/thermocouple/brindleDeviceClient.h"
#include "halmuControl/control.h"
#include "halmuControl/storage.h"
#include "nTepa100/storageSession.h"
#include "nTrell100/class.h"
#include "runtime/core/deviceDescription.h"
#include "win32Control/hid.h"

namespace nHolvar100 {
namespace {

TEST(BrindleDeviceClientFactory, IsTheClassTheDeviceRecordNames) {
  nWenda100::tStatus2 status;
  const tDeviceDescription* record = findDeviceDescription(29879, status);
  ASSERT_NE(record, nullptr);
  ASSERT_NE(record->clientFactory, nullptr);
  const nTrell100::tClass* cls = nTrell100::tClass::forName(record->clientFactory->factoryClass);
  ASSERT_NE(cls, nullptr);
  std::int32_t code = 0;
  nTrell100::tObject* factory = cls->newInstance(code);
  EXPECT_NE(nTrell100::cast<nQuill100::iDeviceClientFactory>(factory), nullptr);
  // The instance came from the class object and goes back through it, not through delete.
  cls->deleteInstance(factory, code);
}

TEST(BrindleDeviceClientFactory, AClientItCannotAllocateIsOutOfMemory) {
  tBrindleDeviceClientFactory factory;
  nWenda100::tStatus2 status;
  // Makes the next platform allocation fail; 0 switches this off again before the results are
  // checked. The null session does no harm here because the client is never built.
  boskuControl::failAllocationAt(1);
  nQuill100::iDeviceClient* client = factory.createDeviceClient(nullptr, {}, status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(status.getCode(), -50352);
}

// Every platform allocation of a client's life failed in turn: the life
// fails out of memory, and nothing is left open or allocated.
TEST(BrindleDeviceClient, EachFailedAllocationOfItsLifeIsOutOfMemoryAndLeavesNothing) {
  constexpr nTrell100::tGUID kDevice{0x74B7u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  constexpr char16_t kURL[] = u"storage://local/client";
  const std::string path = "\\\\?\\hid#vid_3923&pid_74b7&mi_02#client";
  win32Control::resetSimulatedHIDDevices();
  win32Control::simulatedHIDDevice(path);
  halmuControl::resetStorage();
  halmuControl::tStoredDevice stored;
  // 29879 is 0x74B7, the same product number as pid_74b7 in the path.
  stored.u32 = {{1586, 5}, {8989, 29879u}};
  stored.strings = {{12130, std::u16string(path.begin(), path.end())}};
  halmuControl::seedStorageDevice(kURL, kDevice, stored);
  // Session errors go to a status of their own, so the caller sees what the client reports. The
  // session is released as soon as the client exists, and the client must manage from then on. The
  // later calls run even after one has failed, so each has to cope with a status that already
  // holds an error.
  const auto life = [&](nWenda100::tStatus2& status) {
    tBrindleDeviceClientFactory factory;
    nWenda100::tStatus2 sessionStatus;
    nTepa100::iStorageSession* session =
        nTepa100::tStorageSessionBuilderAndBroker::getSession(nTepa100::tURL(kURL), sessionStatus);
    nQuill100::iDeviceClient* client = factory.createDeviceClient(session, kDevice, status);
    nTepa100::tStorageSessionBuilderAndBroker::releaseSession(session, sessionStatus);
    if (client == nullptr) return;
    client->initializeDevice(status);
    client->checkDevice(status);
    auto* object = client->___VlkGetTObject();
    std::u16string firmware;
    nTrell100::cast<nQuill100::iDeviceFirmwareVersionProvider>(object)->getFirmwareVersion(firmware, status);
    halmuControl::tRecordingValue number;
    nTrell100::cast<nQuill100::iDeviceAttributes>(object)->getDeviceAttribute(12117, u"", number, status);
    std::int32_t code = 0;
    object->getClass()->deleteInstance(object, code);
  };
  nWenda100::tStatus2 first;
  life(first);
  ASSERT_EQ(first.getCode(), 0);
  // Taken after a first complete life, so memory that stays allocated from then on is part of the
  // baseline and does not count as a leak.
  const std::int64_t live = boskuControl::liveAllocations();
  const std::uint64_t before = boskuControl::allocationCount();
  nWenda100::tStatus2 counted;
  life(counted);
  ASSERT_EQ(counted.getCode(), 0);
  const std::uint64_t total = boskuControl::allocationCount() - before;
  EXPECT_GT(total, 5u);
  // Counting starts at 1 because 0 means no failure. Every position must end in an error: a life
  // that succeeds despite its failed allocation fails the test too.
  for (std::uint64_t failing = 1; failing <= total; ++failing) {
    SCOPED_TRACE(failing);
    nWenda100::tStatus2 status;
    boskuControl::failAllocationAt(failing);
    life(status);
    boskuControl::failAllocationAt(0);
    EXPECT_TRUE(status.getCode() == -50352 || status.getCode() == -52000)
        << status.getCode() << " " << (status.getFile() != nullptr ? status.getFile() : "") << ":" << status.getLine();
    EXPECT_EQ(boskuControl::liveAllocations(), live);
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
    EXPECT_EQ(halmuControl::outstandingStorageSessions(), 0);
  }
}

}  // namespace
}  // namespace nHolvar100
