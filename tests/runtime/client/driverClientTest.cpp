/*
 * Runs tDriverClient against a simulated driver and a simulated runtime and checks the status
 * codes, the control codes and the objects left alive. The fixtures script what the simulated
 * driver answers, attach a client to it, then read back the recorded controls, so the order of the
 * codes is part of what is tested. Calibration and network tests swap the client's record for one
 * of their own after attaching. Much of the state (runtime failures, configuration counts, manager
 * counts) lives outside the fixtures, so it is reset or compared as a difference.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "brokerToken.h"
#include "ferrouControl/hwConfiguration.h"
#include "gantuControl/callLog.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"
#include "halmuControl/control.h"
#include "installFolder.h"
#include "nQuill100/tedsCommunicator.h"
#include "nSabloRPCServer100/networkVersion.h"
#include "runtime/client/driverClient.h"
#include "runtime/core/driverParameters.h"
#include "simulatedDevice.h"
#include "tessaControl/control.h"
#include "win32Control/control.h"

namespace nHolvar100 {

// Gives a client a record that the table does not hold.
class tDriverClientTestAccess {
 public:
  // Stores only the pointer, so the record must stay alive and at the same address while the
  // client uses it. Edits made to the record later are seen by the client.
  static void useRecord(tDriverClient& client, const tDeviceDescription* record) { client._record = record; }
};

namespace {

using nWenda100::tStatus2;
// The scripted device and the resolved address of the network tests share this GUID, which ties
// the address to the simulated device.
constexpr nTrell100::tGUID kDevice{0xA1B2C3D4u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

using holvaruTest::token;

// A module whose EEPROM holds the K407's identity 0x70A6 at bytes 6 and 7.
void freshModule() {
  // The reset comes first, so that the image written below is what the next verify reads. The high
  // byte is stored first: 0x70 and 0xA6 give 0x70A6, or 28838, which differs from the product
  // number 29146 (0x71DA).
  gantuControl::resetSimulatedRuntime();
  auto& image = gantuControl::simulatedEEPROM().image;
  image.assign(1024, 0);
  image[6] = 0x70;
  image[7] = 0xA6;
}

// Owns one simulated device per test. The host's driver stays with the fixture, while each client
// works on a clone of it.
class DriverClient : public ::testing::Test {
 protected:
  DriverClient() {
    _simulation->script.deviceGUID = kDevice;
    freshModule();
  }
  // Holds every test of the fixture to closing the runtimes it opened, including the tests in
  // which a step fails.
  void TearDown() override { EXPECT_EQ(gantuControl::liveRuntimes(), 0); }
  // The script is filled before attach because attach asks for both values. The recorded controls
  // are cleared afterwards, so a test sees only the codes sent by its own later steps.
  void attach(tDriverClient& client, std::uint32_t productNumber, std::int32_t simulated, tStatus2& status) {
    _simulation->script.productNumber = productNumber;
    _simulation->script.simulated = simulated;
    client.attach(_host.get(), status);
    _simulation->clearControls();
  }
  // Declared before the two references below, which bind to its members during construction.
  holvaruTest::tSimulatedDevice _device{29146};
  std::shared_ptr<gantuControl::tDriverSimulation>& _simulation = _device.simulation;
  std::unique_ptr<nPavo100::iDriver>& _host = _device.driver;
};

TEST_F(DriverClient, AttachAsksProductAndSimulatedFlagAndKeepsAClone) {
  tDriverClient client;
  tStatus2 status;
  client.attach(_host.get(), status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(_simulation->controlCodes(), (std::vector<std::uint32_t>{11, 19}));
  // One is the host's driver and the other is the client's clone. The second attach would give 3
  // if the old clone stayed.
  EXPECT_EQ(_simulation->liveDrivers(), 2);
  client.attach(_host.get(), status);  // the first clone goes
  EXPECT_EQ(_simulation->liveDrivers(), 2);

  // An unknown product keeps the driver; every later step then reports -200020.
  tDriverClient unknown;
  _simulation->script.productNumber = 0x7449738D;
  unknown.attach(_host.get(), status);
  EXPECT_EQ(status.getCode(), -223747);
  _simulation->clearControls();
  // Each step runs with a status of its own, so a code left by one step cannot be taken for the
  // result of the next. The lambdas capture nothing, which lets them convert to plain function
  // pointers.
  struct tStep {
    const char* name;
    std::int32_t (*run)(tDriverClient&);
  } steps[] = {
      {"verify",
       [](tDriverClient& c) {
         tStatus2 s;
         c.verify(s);
         return s.getCode();
       }},
      {"start",
       [](tDriverClient& c) {
         tStatus2 s;
         c.start(s);
         return s.getCode();
       }},
      {"attributes",
       [](tDriverClient& c) {
         tStatus2 s;
         EXPECT_EQ(c.getInterface(token("nQuill100::iDeviceAttributes"), s), nullptr);
         return s.getCode();
       }},
      {"calibration",
       [](tDriverClient& c) {
         tStatus2 s;
         EXPECT_EQ(c.getCalibrationManager(s), nullptr);
         return s.getCode();
       }},
  };
  for (const auto& step : steps) EXPECT_EQ(step.run(unknown), -200020) << step.name;
  // The refusals happen before anything is sent to the driver.
  EXPECT_TRUE(_simulation->controls().empty());

  tDriverClient unsupported;
  // A fresh status, because the one above already holds -223747.
  tStatus2 eol;
  _simulation->script.productNumber = 0x7449738F;
  unsupported.attach(_host.get(), eol);
  EXPECT_EQ(eol.getCode(), -209852);
}

TEST_F(DriverClient, AFailedCloneOrANullDriverIsReported) {
  tDriverClient client;
  tStatus2 status;
  client.attach(nullptr, status);
  EXPECT_EQ(status.getCode(), -50150);
  // The clone itself fails here, so no control is sent and the client is left without a driver.
  // The verify below must then refuse to run.
  _simulation->script.failClone = -50352;
  tStatus2 clone;
  client.attach(_host.get(), clone);
  EXPECT_EQ(clone.getCode(), -50352);
  EXPECT_TRUE(_simulation->controls().empty());
  tStatus2 verify;
  client.verify(verify);
  EXPECT_EQ(verify.getCode(), -200020);
  // Code -200020 is also used for an identity mismatch, where getLine gives 245. The value 137
  // shows that the missing driver was the cause.
  EXPECT_EQ(verify.getLine(), 137u);
}

TEST_F(DriverClient, VerifyComparesTheModuleIdentityWithTheRecord) {
  // The EEPROM holds the same identity in both cases and only the product number changes: 29146
  // expects 0x70A6 and passes, 29145 expects something else and fails.
  struct tCase {
    std::uint32_t productNumber;
    std::int32_t code;
  } cases[] = {{29146, 0}, {29145, -200020}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.productNumber);
    tDriverClient client;
    tStatus2 status;
    attach(client, c.productNumber, 0, status);
    client.verify(status);
    EXPECT_EQ(status.getCode(), c.code);
    if (c.code != 0) {
      EXPECT_STREQ(status.getFile(), "tDriverClient");
      EXPECT_EQ(status.getLine(), 245u);
    }
    // The list is the same for a match and a mismatch, so a wrong identity does not cut the
    // sequence short. Code 263, which ends the session, is still sent.
    EXPECT_EQ(_device.runtimeControlCodes(), (std::vector<std::uint32_t>{1, 261, 266, 266, 263, 4}));
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
    // The exact list above covers a single verify, so the second case has to start from a reset
    // runtime with the EEPROM filled again.
    freshModule();
  }
  // The expected identity comes from a mapping of the product number: 29147 becomes 28981, while
  // 0x7449 comes back unchanged.
  EXPECT_EQ(expectedModuleIdentity(29147), 28981);
  EXPECT_EQ(expectedModuleIdentity(0x7449), 0x7449);
}

TEST_F(DriverClient, AFailingReadStillEndsTheSessionAndClosesTheRuntime) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29146, 0, status);
  // Makes the EEPROM read fail after the session has been opened, the point at which an early
  // return would leave both session and runtime open.
  gantuControl::failRuntimeControl(gantuControl::kEEPROMControlReadValue, -50999);
  client.verify(status);
  EXPECT_EQ(status.getCode(), -50999);
  const std::vector<std::uint32_t> codes = _device.runtimeControlCodes();
  // Looks only for the code that ends the session. How many reads follow the failed one is left
  // open.
  EXPECT_NE(std::find(codes.begin(), codes.end(), 263u), codes.end());
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  gantuControl::clearRuntimeFailures();
}

TEST_F(DriverClient, VerifyReportsTheErrorsOfItsCleanup) {
  // The product number matches the EEPROM in both cases, so the comparison succeeds and the code
  // reported can only come from the cleanup step that fails.
  struct tCase {
    const char* what;
    void (*fail)();
    std::int32_t code;
  } cases[] = {
      {"ending the session", [] { gantuControl::failRuntimeControl(263, -50997); }, -50997},
      {"closing the runtime", [] { gantuControl::failRuntimeStep("uncommit", -50998); }, -50998},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tDriverClient client;
    tStatus2 status;
    attach(client, 29146, 0, status);
    c.fail();
    client.verify(status);
    // Cleared before the checks, so the next case meets only the failure it sets itself.
    gantuControl::clearRuntimeFailures();
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  }
}

TEST_F(DriverClient, ASimulatedDeviceIsNotComparedAndStartSendsControl1) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29145, 1, status);  // an identity that would not match
  client.verify(status);
  EXPECT_EQ(status.getCode(), 0);
  // Verify succeeds without touching the driver or the runtime, although 29145 gives a mismatch on
  // a device that is not simulated.
  EXPECT_TRUE(_simulation->controls().empty());
  EXPECT_TRUE(gantuControl::runtimeControls().empty());
  client.start(status);
  EXPECT_EQ(status.getCode(), 0);
  ASSERT_EQ(_simulation->controls().size(), 1u);
  EXPECT_EQ(_simulation->controls()[0].code, kDriverControlStart);
  // Start carries no input for this product. A network carrier sends four address bytes with the
  // same control.
  EXPECT_FALSE(_simulation->controls()[0].hadIn);

  client.forwardDriverControl2(status);
  client.forwardDriverControl3(status);
  EXPECT_EQ(_simulation->controlCodes(), (std::vector<std::uint32_t>{1, 2, 3}));
  // Never attached, so forwarding has no driver to reach. The check is on getLine, which
  // identifies this refusal.
  tDriverClient detached;
  tStatus2 adapter;
  detached.forwardDriverControl3(adapter);
  EXPECT_EQ(adapter.getLine(), 419u);
}

TEST_F(DriverClient, InterfacesHandedOut) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29452, 1, status);  // K408: has a TEDS description
  EXPECT_EQ(client.getInterface(token("nPavo100::iDriverClientCompatibilityAdapter"), status),
            static_cast<nTrell100::tObject*>(&client));
  EXPECT_EQ(client.getInterface(token("nTosk100::iCalibrationManagerBroker"), status),
            static_cast<nTrell100::tObject*>(&client));
  nTrell100::tObject* version = client.getInterface(token("nSabloRPCServer100::iNetworkVersion"), status);
  ASSERT_NE(nTrell100::cast<nSabloRPCServer100::iNetworkVersion>(version), nullptr);
  // This client was never attached and still gets the same object, so the version belongs to no
  // single client and does not depend on a driver.
  tDriverClient other;
  EXPECT_EQ(other.getInterface(token("nSabloRPCServer100::iNetworkVersion"), status), version);  // one instance

  // The count is shared with the other tests in the process, so only its growth can be checked:
  // two requests below must add exactly one.
  const auto before = ferrouControl::configurationCounts().initializations;
  nTrell100::tObject* attributes = client.getInterface(token("nQuill100::iDeviceAttributes"), status);
  ASSERT_NE(nTrell100::cast<nQuill100::iDeviceAttributes>(attributes), nullptr);
  EXPECT_EQ(client.getInterface(token("nQuill100::iDeviceAttributes"), status), attributes);
  EXPECT_EQ(ferrouControl::configurationCounts().initializations, before + 1);  // initialised once

  nTrell100::tObject* teds = client.getInterface(token("nQuill100::iTEDSCommunicator"), status);
  EXPECT_NE(nTrell100::cast<nQuill100::iTEDSCommunicator>(teds), nullptr);
  EXPECT_EQ(client.getInterface(token("nQuill100::iTEDSCommunicator"), status), teds);
  // An interface that the record does not provide and a name that is not an interface of the
  // client both give null and leave the status at 0. Callers must test the pointer, not the
  // status.
  EXPECT_EQ(client.getInterface(token("nTosk100::iCalibrationTemperature"), status), nullptr);
  EXPECT_EQ(client.getInterface(token("nHolvar100::tDriverClient"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);

  tDriverClient noTEDS;
  attach(noTEDS, 29146, 1, status);
  EXPECT_EQ(noTEDS.getInterface(token("nQuill100::iTEDSCommunicator"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(DriverClient, ASecondAttachLeavesNoTEDSManagerOnTheReleasedClone) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29452, 0, status);  // K408: has a TEDS description
  nTrell100::tObject* first = client.getInterface(token("nQuill100::iTEDSCommunicator"), status);
  ASSERT_NE(first, nullptr);
  // What was handed out before this call must not be used afterwards, so the test asks for the
  // communicator again and drops the first pointer.
  attach(client, 29452, 0, status);  // the first clone goes, and what was built on it
  EXPECT_EQ(_simulation->liveDrivers(), 2);
  auto* teds =
      nTrell100::cast<nQuill100::iTEDSCommunicator>(client.getInterface(token("nQuill100::iTEDSCommunicator"), status));
  ASSERT_NE(teds, nullptr);
  std::uint8_t buffer[4] = {};
  teds->read(3, 4, 2, buffer, status);  // reaches the driver through the current clone
  EXPECT_EQ(status.getCode(), 0);
  // The attach helper emptied the list, so any entry here was sent by the read above.
  EXPECT_FALSE(_simulation->controls().empty());
}

TEST_F(DriverClient, ASecondAttachAnswersAttributesForTheNewProduct) {
  // Asks one attribute through a freshly requested interface and returns its number. The pointer
  // is tested with a plain if, since the ASSERT macros cannot be used in a function that returns a
  // value.
  const auto answer = [](tDriverClient& client) {
    tStatus2 status;
    auto* attributes = nTrell100::cast<nQuill100::iDeviceAttributes>(
        client.getInterface(token("nQuill100::iDeviceAttributes"), status));
    halmuControl::tRecordingValue value;
    if (attributes != nullptr) attributes->getDeviceAttribute(9018, u"", value, status);
    EXPECT_EQ(status.getCode(), 0);
    return value.value().getU32();
  };
  tDriverClient fresh;
  tStatus2 status;
  attach(fresh, 29050, 1, status);
  const std::uint32_t expected = answer(fresh);

  tDriverClient client;
  attach(client, 29146, 1, status);
  // The two products must answer differently, or the equality after the second attach would also
  // hold for attributes kept from the first product.
  EXPECT_NE(answer(client), expected);
  attach(client, 29050, 1, status);
  EXPECT_EQ(answer(client), expected);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(DriverClient, TheReflectorIsInitialisedOnceAlsoWhenThatFailed) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29146, 1, status);
  // The initialisation fails, yet the object is still handed out and the error arrives through the
  // status alone.
  ferrouControl::failConfigurationInitialize(-50401);
  EXPECT_NE(client.getInterface(token("nQuill100::iDeviceAttributes"), status), nullptr);
  // Turned off before the second request, so a repeated initialisation would succeed and show up
  // in the count instead of failing again.
  ferrouControl::failConfigurationInitialize(0);
  EXPECT_EQ(status.getCode(), -50401);
  const auto before = ferrouControl::configurationCounts().initializations;
  tStatus2 again;
  EXPECT_NE(client.getInterface(token("nQuill100::iDeviceAttributes"), again), nullptr);
  // The first failure is not reported again and the initialisation is not retried. A calibration
  // manager behaves differently: after a failure it is made anew.
  EXPECT_EQ(again.getCode(), 0);
  EXPECT_EQ(ferrouControl::configurationCounts().initializations, before);
}

// Calibration managers of the tests, made by names of their own through a
// synthetic calibration description.
struct tManagerCounts {
  int created = 0;
  int deleted = 0;
  int attached = 0;
  // When not zero, tTestManager::attach puts this code in the status after it has counted the call
  // and sent its control.
  std::int32_t attachFailure = 0;
};
// Kept at namespace scope because the managers are created by name through plain functions, which
// leaves a test no way to pass them state. The calibration fixture resets it for each test.
tManagerCounts gManagers;

constexpr char kTestManagerName[] = "test::tTestManager";

// The operations the client never calls.
class tIdleManager : public virtual nTosk110::iCalibrationManager {
 public:
  void openSession(std::uint64_t, std::uint32_t&, tStatus2&) override {}
  void closeSession(std::uint64_t, std::uint32_t&, tStatus2&) override {}
  tSSTimeAbsolute getCalibrationDate(std::uint32_t, tStatus2&) override { return {}; }
  double getCalibrationTemperature(std::uint32_t, tStatus2&) override { return 0.0; }
  void changePassword(const std::u16string&, const std::u16string&, tStatus2&) override {}
  std::u16string getCalibrationInfo(tStatus2&) override { return {}; }
  void setCalibrationInfo(const std::u16string&, tStatus2&) override {}
  std::uint32_t getCalibrationInfoMaxLength(tStatus2&) override { return 0; }
  std::uint32_t isSelfCalibrationSupported(tStatus2&) override { return 0; }
  void selfCalibrate(tStatus2&) override {}
  std::uint32_t getCalibrationInterval(tStatus2&) override { return 0; }
  void restoreExternalCalibration(tStatus2&) override {}
  nTrell100::tObject* getInterface(const nTrell100::tClass&, tStatus2&) override { return nullptr; }
};

// Has both sides of a manager: the one through which the client attaches it to the driver and the
// one handed to the host. The cast chain must list both for the casts to find them.
class tTestManager : public virtual tIdleManager, public virtual nTosk100::iCalibrationManager {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tTestManager, nTosk110::iCalibrationManager, nTosk100::iCalibrationManager);
  const nTrell100::tClass* getClass() const noexcept override { return nTrell100::tClass::forName(kTestManagerName); }
  void attach(nPavo100::iDriver* driver, tStatus2& status) override {
    ++gManagers.attached;
    // Room for the four bytes of the product number. The control has no input, hence the null
    // before it.
    nPavo100::tFixedSizeControlParameterBlock product(4, status.statusWord());
    driver->control(11, nullptr, &product, status);
    if (gManagers.attachFailure != 0) status.setCode(gManagers.attachFailure);
  }
};
const nTrell100::tClassID& tTestManager::classID() noexcept {
  // A local static is built on the first call, so the ID is ready when the class registration
  // further down needs it during start-up.
  static const nTrell100::tClassID id{kTestManagerName};
  return id;
}
// Derives from the root object only, so the casts to both manager interfaces fail.
class tNotAManager : public virtual nTrell100::tObject {};
// The module's side of a manager only: the host could not take it.
class tModuleSideOnly : public virtual tIdleManager {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tModuleSideOnly, nTosk110::iCalibrationManager);
  const nTrell100::tClass* getClass() const noexcept override {
    return nTrell100::tClass::forName("test::tModuleSideOnly");
  }
  // Counts a call that must not happen: the client has to see that the host side is missing before
  // it attaches anything.
  void attach(nPavo100::iDriver*, tStatus2&) override { ++gManagers.attached; }
};
const nTrell100::tClassID& tModuleSideOnly::classID() noexcept {
  static const nTrell100::tClassID id{"test::tModuleSideOnly"};
  return id;
}

// One creation function for all test classes. It leaves the status word alone, so creation itself
// does not report an error.
template <class T>
nTrell100::tObject* createObject(std::int32_t&) {
  ++gManagers.created;
  return new T();
}
// Counts every object released through its class, which lets the tests set creations against
// deletions.
void deleteObject(nTrell100::tObject* object, std::int32_t&) {
  ++gManagers.deleted;
  delete object;
}
// The tests reach this class only by its name, so the object has to exist before the first test
// runs. The two registrations below work the same way.
const nTrell100::tClassImplementation gTestManager{kTestManagerName, tTestManager::classID(),
                                                   &createObject<tTestManager>, &deleteObject};
// tNotAManager declares no class ID of its own, so one is supplied here.
const nTrell100::tClassID kNotAManagerID{"test::tNotAManager"};
const nTrell100::tClassImplementation gNotAManager{"test::tNotAManager", kNotAManagerID, &createObject<tNotAManager>,
                                                   &deleteObject};
const nTrell100::tClassImplementation gModuleSideOnly{"test::tModuleSideOnly", tModuleSideOnly::classID(),
                                                      &createObject<tModuleSideOnly>, &deleteObject};

// A record of the module carrier whose calibration description names the
// test's manager class.
class DriverClientCalibration : public DriverClient {
 protected:
  // Works on copies, so the shared description table stays unchanged. The record is copied before
  // its calibration pointer is redirected; the other way round, the copy would bring back the
  // pointer into the table.
  DriverClientCalibration() {
    gManagers = {};
    _calibration = *kDeviceDescriptions[14]->calibration;
    _calibration.calibrationManagerClass = kTestManagerName;
    _record = *kDeviceDescriptions[14];
    _record.calibration = &_calibration;
  }
  // The record is replaced after the attach, which picks one by product number itself. A test that
  // attaches again must therefore go through this helper again.
  void attachSynthetic(tDriverClient& client, tStatus2& status) {
    attach(client, 29146, 0, status);
    tDriverClientTestAccess::useRecord(client, &_record);
  }
  tCalibrationDescription _calibration{};
  tDeviceDescription _record{};
};

// An LM50 on the board: one temperature object (over one scaler) for every
// request of the client.
TEST_F(DriverClientCalibration, BoardTemperatureSourceIsMadeOnce) {
  // Set before the client asks for the temperature. The second client below uses the same record
  // with the flag cleared and gets null without an error.
  _calibration.boardTemperatureFlag = 1;
  tDriverClient client;
  tStatus2 status;
  attachSynthetic(client, status);
  nTrell100::tObject* temperature = client.getInterface(token("nTosk100::iCalibrationTemperature"), status);
  ASSERT_NE(nTrell100::cast<nTosk100::iCalibrationTemperature>(temperature), nullptr);
  EXPECT_NE(nTrell100::cast<tLM50CalibrationTemperature>(temperature), nullptr);
  EXPECT_EQ(client.getInterface(token("nTosk100::iCalibrationTemperature"), status), temperature);
  EXPECT_EQ(status.getCode(), 0);
  _calibration.boardTemperatureFlag = 0;
  tDriverClient without;
  attachSynthetic(without, status);
  EXPECT_EQ(without.getInterface(token("nTosk100::iCalibrationTemperature"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(DriverClientCalibration, IsMadeOnceByNameAndReleasedByTheHost) {
  tDriverClient client;
  tStatus2 status;
  attachSynthetic(client, status);
  nTosk100::iCalibrationManager* manager = client.getCalibrationManager(status);
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(client.getCalibrationManager(status), manager);
  EXPECT_EQ(gManagers.created, 1);
  EXPECT_EQ(gManagers.attached, 1);
  // The attach helper had cleared the list, so this single code comes from the manager's own
  // attach. Making the manager sends nothing else.
  EXPECT_EQ(_simulation->controlCodes(), std::vector<std::uint32_t>{11});  // the manager asks itself
  tStatus2 error(-1);
  client.releaseCalibrationManager(error);  // runs whatever the status holds
  EXPECT_EQ(gManagers.deleted, 1);
  EXPECT_NE(client.getCalibrationManager(status), nullptr);
  EXPECT_EQ(gManagers.attached, 2);
  client.releaseCalibrationManager(status);

  // A manager that fails to set itself up is deleted; the next call tries again.
  gManagers.attachFailure = -50111;
  tStatus2 failed;
  EXPECT_EQ(client.getCalibrationManager(failed), nullptr);
  EXPECT_EQ(failed.getCode(), -50111);
  // Two managers released by the host above, plus the one whose attach failed.
  EXPECT_EQ(gManagers.deleted, 3);
  gManagers.attachFailure = 0;
  tStatus2 retry;
  EXPECT_NE(client.getCalibrationManager(retry), nullptr);
  EXPECT_EQ(retry.getCode(), 0);
  client.releaseCalibrationManager(retry);

  // The thermocouple device's record (no AO, no EEPROM) and the digital-only
  // record 1 have no calibration description.
  tDriverClient digital;
  // Uses the record chosen by attach, not the synthetic one, so the missing calibration
  // description is that of the product itself.
  attach(digital, 29149, 1, status);
  tStatus2 none;
  EXPECT_EQ(digital.getCalibrationManager(none), nullptr);
  EXPECT_EQ(none.getCode(), -200445);
  EXPECT_EQ(none.getLine(), 439u);
}

TEST_F(DriverClientCalibration, ASecondAttachDropsTheManagerOfTheReleasedClone) {
  tDriverClient client;
  tStatus2 status;
  attachSynthetic(client, status);
  ASSERT_NE(client.getCalibrationManager(status), nullptr);
  attachSynthetic(client, status);  // the clone the manager was given goes
  // Nothing released the manager explicitly: the second attach deleted it, because it held the
  // clone that was going away.
  EXPECT_EQ(gManagers.deleted, 1);
  EXPECT_EQ(_simulation->liveDrivers(), 2);
  EXPECT_NE(client.getCalibrationManager(status), nullptr);  // made again on the new clone
  EXPECT_EQ(gManagers.attached, 2);
  EXPECT_EQ(status.getCode(), 0);
  client.releaseCalibrationManager(status);
  EXPECT_EQ(gManagers.deleted, 2);
}

TEST_F(DriverClientCalibration, AClassWithoutEitherInterfaceIsDeleted) {
  // The first class has neither side of a manager and the second only the module's side. Both must
  // end with the same code, and neither may be attached.
  for (const char* name : {"test::tNotAManager", "test::tModuleSideOnly"}) {
    SCOPED_TRACE(name);
    // The fixture resets the counts once per test, but this test checks them once per class name.
    gManagers = {};
    _calibration.calibrationManagerClass = name;
    tDriverClient client;
    tStatus2 status;
    attachSynthetic(client, status);
    // The second call shows that a rejected object is not kept: each call creates one and deletes
    // it again, which gives the counts of 2 below.
    for (int call = 0; call < 2; ++call) {
      tStatus2 again;
      EXPECT_EQ(client.getCalibrationManager(again), nullptr);
      EXPECT_EQ(again.getCode(), -89000);
    }
    EXPECT_EQ(gManagers.created, 2);
    EXPECT_EQ(gManagers.deleted, 2);
    EXPECT_EQ(gManagers.attached, 0);
  }
  // A name that no class is registered under gives -50004, distinct from the -89000 of a class
  // that exists but has the wrong interfaces.
  _calibration.calibrationManagerClass = "test::tNoSuchClass";
  tDriverClient client;
  tStatus2 status;
  attachSynthetic(client, status);
  EXPECT_EQ(client.getCalibrationManager(status), nullptr);
  EXPECT_EQ(status.getCode(), -50004);
}

class DriverClientNetwork : public DriverClient {
 protected:
  // Prepares a resolved address, a firmware file of five bytes and a record that points to both
  // descriptions below. The configuration is reset before the address is set, so that the reset
  // cannot remove it.
  void SetUp() override {
    DriverClient::SetUp();
    win32Control::registryReset();
    tessaControl::reset();
    ferrouControl::resetConfiguration();
    ferrouControl::setResolvedAddress(kDevice, 0x0A000001u);
    _folder = std::make_unique<holvaruTest::tTempInstallFolder>();
    _folder->write("fpgaFiles/carrier.bin", {1, 2, 3, 4, 5});
    _record = *kDeviceDescriptions[14];
    _record.family = &kFamily;
    _record.firmware = &kFirmware;
  }
  void TearDown() override {
    // Does nothing if a test has already removed the folder itself.
    _folder.reset();
    tessaControl::reset();
    ferrouControl::resetConfiguration();
    DriverClient::TearDown();
  }
  // Static, so the addresses stored in the record outlive each test and each client.
  static constexpr tDeviceFamilyDescription kFamily{kFamilyNetworkCarrier, 2, 1, 0, 0};
  // Only the file name is given here, while the fixture writes the file below fpgaFiles in the
  // install folder.
  static constexpr tFirmwareFileEntry kFile{"carrier.bin"};
  static constexpr tFirmwareDescription kFirmware{nullptr, &kFile};
  std::unique_ptr<holvaruTest::tTempInstallFolder> _folder;
  tDeviceDescription _record{};
};

TEST_F(DriverClientNetwork, VerifySendsTheAddressAndStartDownloadsTheFirmware) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29146, 0, status);
  tDriverClientTestAccess::useRecord(client, &_record);
  client.verify(status);
  client.start(status);
  EXPECT_EQ(status.getCode(), 0);
  const std::vector<std::uint8_t> address{0x0A, 0x00, 0x00, 0x01};  // 0x0100000A, little-endian
  // Verify sends control 16 and start sends 1 and then 29, so the device has its address before
  // the firmware arrives. An ASSERT, because the checks below index three entries.
  ASSERT_EQ(_simulation->controlCodes(), (std::vector<std::uint32_t>{16, 1, 29}));
  EXPECT_EQ(_simulation->controls()[0].in, address);
  EXPECT_EQ(_simulation->controls()[1].in, address);
  // The bytes of the firmware file, passed on unchanged.
  EXPECT_EQ(_simulation->controls()[2].in, (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(gantuControl::runtimeControls().empty());  // no EEPROM check
}

TEST_F(DriverClientNetwork, StartReportsAFailedDownloadAndAMissingFirmware) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29146, 0, status);
  tDriverClientTestAccess::useRecord(client, &_record);
  _folder.reset();  // no firmware file to read
  client.start(status);
  EXPECT_EQ(status.getCode(), -50204);
  // The start control has already gone out when reading the file fails, so the error does not mean
  // that the device was left untouched.
  EXPECT_EQ(_simulation->controlCodes(), std::vector<std::uint32_t>{1});

  // Unlike the case above, where the description names a file that is gone, this record has no
  // firmware description at all, and the code differs: -50004 instead of -50204.
  tDeviceDescription noFirmware = _record;
  noFirmware.firmware = nullptr;
  tDriverClientTestAccess::useRecord(client, &noFirmware);
  tStatus2 missing;
  client.start(missing);
  EXPECT_EQ(missing.getCode(), -50004);
  EXPECT_STREQ(missing.getFile(), "tDriverClient");
  tDriverClient detached;
  tStatus2 withoutDriver;
  detached.start(withoutDriver);
  EXPECT_NE(missing.getLine(), withoutDriver.getLine());  // each raise has its own line
  EXPECT_EQ(withoutDriver.getLine(), 259u);
}

TEST_F(DriverClientNetwork, ASimulatedCarrierStartsWithAddressZeroAndNoFirmware) {
  tDriverClient client;
  tStatus2 status;
  attach(client, 29146, 1, status);
  tDriverClientTestAccess::useRecord(client, &_record);
  client.start(status);
  EXPECT_EQ(status.getCode(), 0);
  ASSERT_EQ(_simulation->controlCodes(), std::vector<std::uint32_t>{1});
  // The address resolved in the fixture is ignored, but the four bytes are still sent as zeros.
  // Control 29 is left out, so no firmware is needed.
  EXPECT_EQ(_simulation->controls()[0].in, (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

TEST(DriverClientClass, IsCreatedByNameAndAnswersItsInterfaces) {
  std::int32_t word = 0;
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tDriverClient");
  ASSERT_NE(cls, nullptr);
  nTrell100::tObject* object = cls->newInstance(word);
  ASSERT_NE(object, nullptr);
  EXPECT_NE(nTrell100::cast<nPavo120::iDriverClient>(object), nullptr);
  EXPECT_NE(nTrell100::cast<nPavo100::iDriverClientCompatibilityAdapter>(object), nullptr);
  EXPECT_NE(nTrell100::cast<nTosk100::iCalibrationManagerBroker>(object), nullptr);
  // The object reports the same class it was made by, so the host can find the class to delete it
  // with.
  EXPECT_EQ(object->getClass(), cls);
  cls->deleteInstance(object, word);
  // With an error already in the status word nothing is created, so there is nothing to delete
  // afterwards.
  std::int32_t error = -1;
  EXPECT_EQ(cls->newInstance(error), nullptr);
}

}  // namespace
}  // namespace nHolvar100
