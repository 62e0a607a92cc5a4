// The thermocouple device's client as the host reaches it: the factory made
// by class name in the real libholvaru.so, the client made by the factory.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "brokerToken.h"
#include "halmuControl/control.h"
#include "halmuControl/storage.h"
#include "loadedModule.h"
#include "nQuill100/deviceAttributes.h"
#include "nQuill100/deviceClient.h"
#include "nTepa100/storageSession.h"
#include "win32Control/hid.h"

namespace {

using holvaruTest::tObjectPtr;
using holvaruTest::token;
using nWenda100::tStatus2;
using win32Control::tHIDFaultKind;

constexpr nTrell100::tGUID kDevice{0x74B7u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
constexpr char kPath[] = "\\\\?\\hid#vid_3923&pid_74b7&mi_02#8&2f1e0d&0&0000#{4d1e55b2}";
constexpr char16_t kWidePath[] = u"\\\\?\\hid#vid_3923&pid_74b7&mi_02#8&2f1e0d&0&0000#{4d1e55b2}";
constexpr char16_t kURL[] = u"storage://local/config";
// The factory class the device record of product 29879 names.
constexpr char kFactoryClass[] = "nHolvar100::tBrindleDeviceClientFactory";

class BrindleClientThroughTheModule : public holvaruTest::tLoadedModuleTest {
 protected:
  void SetUp() override {
    ASSERT_NE(gModule, nullptr);
    win32Control::resetSimulatedHIDDevices();
    halmuControl::resetStorage();
    seed(false, kWidePath);
    win32Control::simulatedHIDDevice(kPath);
    std::int32_t code = 0;
    const nTrell100::tClass* cls = nTrell100::tClass::forName(kFactoryClass);
    ASSERT_NE(cls, nullptr);
    _factoryObject.reset(cls->newInstance(code));
    _factory = nTrell100::cast<nQuill100::iDeviceClientFactory>(_factoryObject.get());
    ASSERT_NE(_factory, nullptr);
  }
  void TearDown() override {
    _factoryObject.reset();
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
    EXPECT_EQ(halmuControl::outstandingStorageSessions(), 0);
    EXPECT_EQ(halmuControl::heldStorageLocks(), 0);
  }

  static void seed(bool simulated, const std::u16string& path) {
    halmuControl::tStoredDevice stored;
    stored.simulated = simulated;
    stored.u32 = {{1586, 0x00C0FFEEu}, {8989, 29879u}};
    stored.strings = {{12130, path}};
    halmuControl::seedStorageDevice(kURL, kDevice, stored);
  }

  // A client made through the factory on a session of the storage.
  tObjectPtr client(tStatus2& status) {
    tStatus2 sessionStatus;
    nTepa100::iStorageSession* session =
        nTepa100::tStorageSessionBuilderAndBroker::getSession(nTepa100::tURL(kURL), sessionStatus);
    EXPECT_NE(session, nullptr);
    nQuill100::iDeviceClient* made = _factory->createDeviceClient(session, kDevice, status);
    nTepa100::tStorageSessionBuilderAndBroker::releaseSession(session, sessionStatus);
    return tObjectPtr(made != nullptr ? made->___VlkGetTObject() : nullptr);
  }
  static nQuill100::iDeviceClient& as(const tObjectPtr& object) {
    return *nTrell100::cast<nQuill100::iDeviceClient>(object.get());
  }
  win32Control::tSimulatedHIDDevice& device() { return win32Control::simulatedHIDDevice(kPath); }

  tObjectPtr _factoryObject;
  nQuill100::iDeviceClientFactory* _factory = nullptr;
};

std::vector<std::uint32_t> commands(const win32Control::tSimulatedHIDDevice& d) {
  std::vector<std::uint32_t> out;
  for (const auto& r : d.requests) out.push_back(win32Control::requestCommand(r));
  return out;
}

TEST_F(BrindleClientThroughTheModule, CreationReadsTheStoredValuesInOrderUnderOneLock) {
  tStatus2 status;
  tObjectPtr made = client(status);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(status.getCode(), 0);
  const std::vector<std::string> expected{"getSession storage://local/config",
                                          "lock",
                                          "isSimulated",
                                          "u32 1586",
                                          "string 12130",
                                          "u32 8989",
                                          "unlock",
                                          "release"};
  EXPECT_EQ(halmuControl::storageCalls(), expected);
  // Creating a client opens nothing.
  EXPECT_TRUE(device().opens.empty());

  auto* attributes = nTrell100::cast<nQuill100::iDeviceAttributes>(made.get());
  ASSERT_NE(attributes, nullptr);
  halmuControl::tRecordingValue value;
  attributes->getDeviceAttribute(1586, u"", value, status);
  EXPECT_EQ(value.value().getU32(), 0x00C0FFEEu);
  attributes->getDeviceAttribute(12117, u"", value, status);
  EXPECT_EQ(value.value().getU32(), 2u);
  tStatus2 unknown;
  attributes->getDeviceAttribute(0xFFFF0001u, u"", value, unknown);
  EXPECT_EQ(unknown.getCode(), -200197);
}

TEST_F(BrindleClientThroughTheModule, InitialisationChecksAndInitialisesBetweenOneOpenAndOneClose) {
  tStatus2 status;
  tObjectPtr made = client(status);
  as(made).initializeDevice(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(commands(device()), (std::vector<std::uint32_t>{0x02, 0x03, 0x01, 0x41, 0x44}));
  EXPECT_EQ(std::vector<std::uint8_t>(device().requests[2].begin() + 8, device().requests[2].begin() + 12),
            (std::vector<std::uint8_t>{0, 1, 2, 3}));
  EXPECT_EQ(device().opens.size(), 1u);
  EXPECT_EQ(device().closes, 1u);
  ASSERT_EQ(device().opens.size(), 1u);
  EXPECT_EQ(device().opens[0].shareMode, 0u);
}

TEST_F(BrindleClientThroughTheModule, AFailureAtAnyStepStillClosesTheDevice) {
  for (const std::uint32_t failing : {0x02u, 0x03u, 0x01u, 0x41u, 0x44u}) {
    SCOPED_TRACE(failing);
    win32Control::resetSimulatedHIDDevices();
    device().faults.push_back({tHIDFaultKind::kStatus, failing, 0, -4242});
    tStatus2 status;
    tObjectPtr made = client(status);
    as(made).initializeDevice(status);
    EXPECT_EQ(status.getCode(), -4242);
    EXPECT_EQ(commands(device()).back(), failing);
    EXPECT_EQ(device().opens.size(), 1u);
    EXPECT_EQ(device().closes, 1u);
  }
}

TEST_F(BrindleClientThroughTheModule, AMissingOrHeldDeviceIsReportedAsTheHostKnowsIt) {
  struct tCase {
    const char* what;
    bool missing;
    bool held;
    std::int32_t code;
  } cases[] = {{"missing", true, false, -201042}, {"held elsewhere", false, true, -200022}};
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.what);
    win32Control::resetSimulatedHIDDevices();
    if (!c.missing) device().heldElsewhere = c.held;
    tStatus2 status;
    tObjectPtr made = client(status);
    as(made).checkDevice(status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_STREQ(status.getFile(), "tPlexBrindleDevice");
  }
}

TEST_F(BrindleClientThroughTheModule, CheckPassesTheNewestFirmwareAndReadsItsText) {
  device().firmwareVersion = 0x0110C001u;
  device().secondaryVersion = 0;
  tStatus2 status;
  tObjectPtr made = client(status);
  as(made).checkDevice(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(commands(device()), (std::vector<std::uint32_t>{0x02, 0x03}));
  auto* provider = nTrell100::cast<nQuill100::iDeviceFirmwareVersionProvider>(made.get());
  ASSERT_NE(provider, nullptr);
  std::u16string text;
  provider->getFirmwareVersion(text, status);
  EXPECT_EQ(text, u"1.1.0f1");
  EXPECT_EQ(device().opens.size(), 2u);
  EXPECT_EQ(device().closes, 2u);

  device().firmwareVersion = 0x010FFFFFu;
  as(made).checkDevice(status);
  EXPECT_EQ(status.getCode(), -201168);
}

TEST_F(BrindleClientThroughTheModule, ASimulatedClientOpensTheDeviceOnlyForItsFirmwareVersion) {
  seed(true, kWidePath);
  tStatus2 status;
  tObjectPtr made = client(status);
  as(made).initializeDevice(status);
  as(made).checkDevice(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(device().opens.empty());
  std::u16string text;
  nTrell100::cast<nQuill100::iDeviceFirmwareVersionProvider>(made.get())->getFirmwareVersion(text, status);
  EXPECT_EQ(device().opens.size(), 1u);
  EXPECT_EQ(commands(device()), (std::vector<std::uint32_t>{0x02}));
}

TEST_F(BrindleClientThroughTheModule, TheFirmwareReplysCodeIsPassedOnUntranslated) {
  device().faults.push_back({tHIDFaultKind::kStatus, 0x02, 0, 7});
  tStatus2 status;
  tObjectPtr made = client(status);
  std::u16string text;
  nTrell100::cast<nQuill100::iDeviceFirmwareVersionProvider>(made.get())->getFirmwareVersion(text, status);
  EXPECT_EQ(status.getCode(), 7);
  EXPECT_STREQ(status.getFile(), "tHIDeous");
  EXPECT_EQ(text, u"1.1.0f1");

  win32Control::resetSimulatedHIDDevices();
  device().present = false;
  tStatus2 gone;
  nTrell100::cast<nQuill100::iDeviceFirmwareVersionProvider>(made.get())->getFirmwareVersion(text, gone);
  EXPECT_EQ(gone.getCode(), -201042);
}

TEST_F(BrindleClientThroughTheModule, TheUSBInterfaceNumberComesFromThePath) {
  struct tCase {
    std::u16string path;
    std::uint32_t number;
  } cases[] = {
      {u"\\\\?\\hid#vid_3923&pid_74b7&mi_02#x", 2},
      {u"\\\\?\\hid#vid_3923&pid_74b7#x", 0},
      {u"\\\\?\\hid#vid_3923&pid_74b7&MI_02#x", 0},
      {u"\\\\?\\hid#vid_3923&pid_74b7&mi_zz#x", 0},
      {u"\\\\?\\hid#vid_3923&pid_74b7&mi_7f3#x", 0x7F},
      {u"&mi_", 0},
      {u"&mi_1&mi_2", 1},
  };
  for (const tCase& c : cases) {
    seed(false, c.path);
    tStatus2 status;
    tObjectPtr made = client(status);
    halmuControl::tRecordingValue value;
    nTrell100::cast<nQuill100::iDeviceAttributes>(made.get())->getDeviceAttribute(12117, u"", value, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(value.value().getU32(), c.number) << std::string(c.path.begin(), c.path.end());
  }
}

TEST_F(BrindleClientThroughTheModule, InterfacesAreHandedOutByClass) {
  tStatus2 status;
  tObjectPtr made = client(status);
  for (const char* name :
       {"nQuill100::iDeviceClient", "nQuill100::iDeviceAttributes", "nQuill100::iDeviceFirmwareVersionProvider"})
    EXPECT_EQ(as(made).getInterface(token(name), status), made.get()) << name;
  EXPECT_EQ(as(made).getInterface(token("nQuill100::iDeviceClientFactory"), status), nullptr);
  EXPECT_EQ(_factory->getInterface(token("nQuill100::iDeviceClientFactory"), status), _factoryObject.get());
  EXPECT_EQ(_factory->getInterface(token("nQuill100::iDeviceClient"), status), nullptr);
  tStatus2 failing(-1);
  EXPECT_EQ(as(made).getInterface(token("nQuill100::iDeviceClient"), failing), nullptr);
  EXPECT_STREQ(made->getClass()->getName(), "nHolvar100::tBrindleDeviceClient");
}

TEST_F(BrindleClientThroughTheModule, AFailingStatusMakesNothingAndOpensNothing) {
  tStatus2 failing(-1);
  EXPECT_EQ(client(failing), nullptr);
  tStatus2 status;
  tObjectPtr made = client(status);
  as(made).initializeDevice(failing);
  as(made).checkDevice(failing);
  std::u16string text;
  nTrell100::cast<nQuill100::iDeviceFirmwareVersionProvider>(made.get())->getFirmwareVersion(text, failing);
  EXPECT_EQ(failing.getCode(), -1);
  EXPECT_TRUE(device().opens.empty());
}

TEST_F(BrindleClientThroughTheModule, AFailedStorageReadStillGivesAClientThatReadsNoFurther) {
  halmuControl::failStorageRead(12130, -12130);
  tStatus2 status;
  tObjectPtr made = client(status);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(status.getCode(), -12130);
  const std::vector<std::string> calls = halmuControl::storageCalls();
  EXPECT_EQ(calls.back(), "release");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "u32 8989"), 0);
}

}  // namespace
