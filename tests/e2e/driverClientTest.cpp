// The driver client, the end-of-life client and the attribute reflector as
// the host reaches them: by class name in the real libholvaru.so.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "brokerToken.h"
#include "gantuControl/callLog.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"
#include "halmuControl/control.h"
#include "loadedModule.h"
#include "nPavo100/driverClientInterfaces.h"
#include "nPavo120/driverClient.h"
#include "nQuill100/deviceAttributes.h"
#include "nTosk100/calibration.h"
#include "nTosk110/calibrationManager.h"
#include "nWenda100/description.h"
#include "privateRuntimeLog.h"
#include "runtime/client/driverClient.h"
#include "runtime/core/attributeIDs.h"
#include "simulatedDevice.h"

namespace nHolvar100 {

// Gives a client of the loaded module a record of the test's own; the client
// is reached through the cast its class answers, as the module's own
// identity is not visible from outside (nor its type information, which the
// sanitizer's type check would look for).
class tDriverClientTestAccess {
 public:
  // Gives the pointer the client holds at this moment, so a test can copy the record and change
  // the copy.
  __attribute__((no_sanitize("vptr"))) static const tDeviceDescription* record(nTrell100::tObject* object) {
    return of(object)->_record;
  }
  __attribute__((no_sanitize("vptr"))) static void useRecord(nTrell100::tObject* object,
                                                             const tDeviceDescription* record) {
    // Stores the pointer alone, not a copy, so the caller must keep the record alive for every
    // later call that reads it.
    of(object)->_record = record;
  }

 private:
  // Both accessors come through here. The class ID has to come from the loaded module's
  // registration, hence the lookup by name. The object must be a tDriverClient and the module must
  // still be loaded, since the result is used directly.
  static tDriverClient* of(nTrell100::tObject* object) {
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tDriverClient");
    return static_cast<tDriverClient*>(object->___KeshDynamicCast(cls->getClassID()));
  }
};

}  // namespace nHolvar100

namespace {

using nWenda100::tStatus2;
constexpr nTrell100::tGUID kDevice{0x5EEDu, 7, 8, {9, 10, 11, 12, 13, 14, 15, 16}};

using holvaruTest::tObjectPtr;
using holvaruTest::token;

class DriverClientThroughTheModule : public holvaruTest::tLoadedModuleTest {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test looks up a class without
    // the module.
    ASSERT_NE(gModule, nullptr);
    _simulation->script.deviceGUID = kDevice;
    auto& image = gantuControl::simulatedEEPROM().image;  // the K407's identity at bytes 6 and 7
    // Replaces whatever an earlier test left in the image, so just the two identity bytes below
    // differ from zero.
    image.assign(1024, 0);
    image[6] = 0x70;
    image[7] = 0xA6;
  }

  // A client made by name, as the host's driver broker makes it.
  tObjectPtr create(const char* className) {
    // The status of newInstance is not passed on. A name that is not registered gives an empty
    // pointer, so a failed creation shows in the caller's own checks.
    std::int32_t status = 0;
    const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
    return tObjectPtr(cls != nullptr ? cls->newInstance(status) : nullptr);
  }
  // Scripts the device first, then attaches, so the client sees this product number from its first
  // control. The log is cleared between the two, which makes attach's own controls the first
  // entries a test finds. The returned pointer is borrowed from object, which must outlive it. The
  // script belongs to the one simulated device of the fixture, so a second call also changes what
  // clients attached earlier would see.
  nPavo120::iDriverClient* attached(tObjectPtr& object, std::uint32_t product, std::int32_t simulated,
                                    tStatus2& status) {
    auto* client = nTrell100::cast<nPavo120::iDriverClient>(object.get());
    EXPECT_NE(client, nullptr);
    _simulation->script.productNumber = product;
    _simulation->script.simulated = simulated;
    gantuControl::clearCallLog();
    client->attach(_host.get(), status);
    return client;
  }

  // Must stay ahead of the two references below, which bind to its members as the fixture is
  // constructed.
  holvaruTest::tSimulatedDevice _device{29146};
  std::shared_ptr<gantuControl::tDriverSimulation>& _simulation = _device.simulation;
  std::unique_ptr<nPavo100::iDriver>& _host = _device.driver;
};

// Answers log.size() when the entry is absent, so a caller tests for presence with "less than
// size". A start at or past the end gives the same answer, which lets one search begin where
// another, failed one stopped.
std::size_t indexOf(const std::vector<std::string>& log, const std::string& entry, std::size_t from = 0) {
  for (std::size_t i = from; i < log.size(); ++i) {
    if (log[i] == entry) return i;
  }
  return log.size();
}

// Checks the exact order of driver and runtime calls for a matching product, then runs the same
// EEPROM identity against another product number.
TEST_F(DriverClientThroughTheModule, VerifyReadsTheIdentityInOneEEPROMSession) {
  tObjectPtr object = create("nHolvar100::tDriverClient");
  tStatus2 status;
  nPavo120::iDriverClient* client = attached(object, 29146, 0, status);
  client->verify(status);
  EXPECT_EQ(status.getCode(), 0);

  // The client's own two controls, then the EEPROM manager's attach, one
  // read session on the EEPROM primitive, and the runtime taken down again.
  using namespace holvaruTest;
  // Both 266 reads lie between one 261 and one 263, so a client that opened a session for each
  // identity byte would not match this sequence.
  const std::vector<std::string> expected =
      joined({{"driver.control 11", "driver.control 19", "driver.control 19", "driver.control 11"},
              runtimeBroughtUp("sim-host", "sim-host", {kEEPROMPrimitive}),
              {"runtime.control 1 1", "runtime.control 1 261", "runtime.control 1 266", "runtime.control 1 266",
               "runtime.control 1 263"},
              eepromRuntimeTakenDown(1, {1})});
  std::vector<std::string> log = gantuControl::callLog();
  ASSERT_GE(log.size(), expected.size());
  // Compares the leading entries alone; whatever is logged after the expected sequence is ignored.
  // The size check above ensures that this resize cuts and never pads with empty strings.
  log.resize(expected.size());
  EXPECT_EQ(log, expected);
  // The identity bytes are read where the module keeps them.
  const auto controls = gantuControl::runtimeControls();
  // Entries 0 and 1 are the controls 1 and 261, so the two reads are entries 2 and 3. The first
  // four input bytes are the offset, low byte first: 6, then 7. That matches where SetUp puts the
  // identity.
  ASSERT_GE(controls.size(), 4u);
  EXPECT_EQ(controls[2].in, (std::vector<std::uint8_t>{6, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(controls[3].in, (std::vector<std::uint8_t>{7, 0, 0, 0, 1, 0, 0, 0}));
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);

  // The same module behind product 29145 is not that product.
  tObjectPtr other = create("nHolvar100::tDriverClient");
  // A status of its own, so the error seen below can come from this client alone.
  tStatus2 mismatch;
  nPavo120::iDriverClient* wrong = attached(other, 29145, 0, mismatch);
  wrong->verify(mismatch);
  EXPECT_EQ(mismatch.getCode(), -200020);
  EXPECT_STREQ(mismatch.getComponent(), "holvaru");
  EXPECT_STREQ(mismatch.getFile(), "tDriverClient");
  // The reported line is part of the expectation, so a change to the line the client reports must
  // be repeated here.
  EXPECT_EQ(mismatch.getLine(), 245u);
}

// Makes the read control fail and checks that the error reaches the caller while the cleanup still
// runs.
TEST_F(DriverClientThroughTheModule, AFailingReadEndsTheSessionAndClosesTheRuntime) {
  tObjectPtr object = create("nHolvar100::tDriverClient");
  tStatus2 status;
  nPavo120::iDriverClient* client = attached(object, 29146, 0, status);
  gantuControl::failRuntimeControl(gantuControl::kEEPROMControlReadValue, -50999);
  client->verify(status);
  // Lifted before the first assertion, so the injected failure cannot reach anything that runs
  // later.
  gantuControl::clearRuntimeFailures();
  EXPECT_EQ(status.getCode(), -50999);
  const std::vector<std::string> log = gantuControl::callLog();
  // The read fails; the end control and the teardown still follow it.
  const std::size_t read = indexOf(log, "runtime.control 1 266");
  const std::size_t end = indexOf(log, "runtime.control 1 263", read);
  // If the read were missing, its index would be log.size(), the second search would start there
  // and return the same number, and this strict comparison would fail. A missing end control fails
  // in the same way.
  EXPECT_LT(read, end);
  EXPECT_LT(indexOf(log, "runtime.destroy", end), log.size());
  const std::vector<std::uint32_t> codes = _device.runtimeControlCodes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), 263u), codes.end());
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
}

TEST_F(DriverClientThroughTheModule, ASimulatedDeviceIsOnlyStarted) {
  tObjectPtr object = create("nHolvar100::tDriverClient");
  tStatus2 status;
  nPavo120::iDriverClient* client = attached(object, 29146, 1, status);
  // Drops the controls that attach sent, so the empty list below speaks for verify alone.
  _simulation->clearControls();
  client->verify(status);
  EXPECT_TRUE(_simulation->controls().empty());
  client->start(status);
  EXPECT_EQ(status.getCode(), 0);
  // Exactly one control, with code 1, and no runtime traffic: starting a simulated device touches
  // no EEPROM.
  EXPECT_EQ(_simulation->controlCodes(), std::vector<std::uint32_t>{1});
  EXPECT_TRUE(gantuControl::runtimeControls().empty());
}

TEST_F(DriverClientThroughTheModule, InterfacesByToken) {
  tObjectPtr object = create("nHolvar100::tDriverClient");
  tStatus2 status;
  nPavo120::iDriverClient* client = attached(object, 29146, 1, status);
  // The client answers these first two tokens with itself, so the result must be the very object
  // created above.
  EXPECT_EQ(client->getInterface(token("nPavo100::iDriverClientCompatibilityAdapter"), status), object.get());
  EXPECT_EQ(client->getInterface(token("nTosk100::iCalibrationManagerBroker"), status), object.get());
  EXPECT_NE(client->getInterface(token("nSabloRPCServer100::iNetworkVersion"), status), nullptr);
  nTrell100::tObject* reflector = client->getInterface(token("nQuill100::iDeviceAttributes"), status);
  auto* attributes = nTrell100::cast<nQuill100::iDeviceAttributes>(reflector);
  ASSERT_NE(attributes, nullptr);
  // A second request must give the same reflector, not a new one.
  EXPECT_EQ(client->getInterface(token("nQuill100::iDeviceAttributes"), status), reflector);
  EXPECT_EQ(client->getInterface(token("nQuill100::iTEDSCommunicator"), status), nullptr);  // K407: no TEDS
  EXPECT_EQ(client->getInterface(token("nTosk100::iCalibrationTemperature"), status), nullptr);
  // The client does not answer for the interface the caller already holds. Like the other tokens
  // it declines, this one gives null and leaves the status at 0.
  EXPECT_EQ(client->getInterface(token("nPavo120::iDriverClient"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);

  // One recorder serves all three queries. Each result is read with the getter of its attribute's
  // type, and must be read before the next query replaces it.
  halmuControl::tRecordingValue value;
  attributes->getDeviceAttribute(nHolvar100::kAttrDeviceMasterTimebaseRate, u"", value, status);
  EXPECT_EQ(value.value().getF64(), 12000000.0);
  attributes->getDeviceAttribute(nHolvar100::kAttrAIMultipleConverters, u"", value, status);
  EXPECT_EQ(value.value().getU32(), 1u);  // four converters
  attributes->getDeviceAttribute(nHolvar100::kAttrAIChannelRangeHighs, u"AI1", value, status);
  EXPECT_EQ(value.value().getF64List(), std::vector<double>{10});
  EXPECT_EQ(status.getCode(), 0);

  tObjectPtr teds = create("nHolvar100::tDriverClient");
  // Switches the shared script to product 29452, so the first client is not asked anything after
  // this point.
  nPavo120::iDriverClient* k408 = attached(teds, 29452, 1, status);
  EXPECT_NE(k408->getInterface(token("nQuill100::iTEDSCommunicator"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

// A class of the test's own, named by a synthetic calibration description,
// that lacks the calibration-manager interface.
int gDeleted = 0;
class tNotAManager : public virtual nTrell100::tObject {
 public:
  // Looks the class up by name, so it answers with the registration made below.
  const nTrell100::tClass* getClass() const noexcept override {
    return nTrell100::tClass::forName("e2e::tNotAManager");
  }
};
// Objects at namespace scope in one file are initialised in the order they are defined, so the ID
// has to stand before the implementation that takes it.
const nTrell100::tClassID kNotAManagerID{"e2e::tNotAManager"};
const nTrell100::tClassImplementation gNotAManager{
    "e2e::tNotAManager", kNotAManagerID, [](std::int32_t&) -> nTrell100::tObject* { return new tNotAManager(); },
    [](nTrell100::tObject* object, std::int32_t&) {
      // Counts deletions made through the class's own deleter, which is how the test sees that the
      // client disposed of the object.
      ++gDeleted;
      delete object;
    }};

// Covers two ways of getting no manager: a record without a calibration description, and a
// description naming a class that can be created but lacks the interface.
TEST_F(DriverClientThroughTheModule, CalibrationManagerErrors) {
  tObjectPtr digital = create("nHolvar100::tDriverClient");
  tStatus2 status;
  auto* broker = nTrell100::cast<nTosk100::iCalibrationManagerBroker>(digital.get());
  attached(digital, 29149, 0, status);  // digital only: no calibration description
  EXPECT_EQ(broker->getCalibrationManager(status), nullptr);
  EXPECT_EQ(status.getCode(), -200445);
  EXPECT_EQ(status.getLine(), 439u);

  tObjectPtr module = create("nHolvar100::tDriverClient");
  tStatus2 wrong;
  auto* moduleBroker = nTrell100::cast<nTosk100::iCalibrationManagerBroker>(module.get());
  attached(module, 29146, 0, wrong);
  // Works on copies of the record and its calibration description, so the module's own tables stay
  // as they are. The record copy points to the calibration copy, and both must stay in scope until
  // getCalibrationManager has returned.
  nHolvar100::tDeviceDescription record = *nHolvar100::tDriverClientTestAccess::record(module.get());
  nHolvar100::tCalibrationDescription calibration = *record.calibration;
  calibration.calibrationManagerClass = "e2e::tNotAManager";
  record.calibration = &calibration;
  nHolvar100::tDriverClientTestAccess::useRecord(module.get(), &record);
  // The counter is global to the process, so it starts again from zero before the call that is
  // measured.
  gDeleted = 0;
  EXPECT_EQ(moduleBroker->getCalibrationManager(wrong), nullptr);
  EXPECT_EQ(wrong.getCode(), -89000);
  // The object was created before the interface was found missing. A count of 0 would mean it
  // leaked, and 2 that it was deleted twice.
  EXPECT_EQ(gDeleted, 1);
}

TEST_F(DriverClientThroughTheModule, EndOfLifeClientPointsToTheDocumentation) {
  tObjectPtr object = create("nHolvar100::tEOLDriverClient");
  auto* client = nTrell100::cast<nPavo120::iDriverClient>(object.get());
  ASSERT_NE(client, nullptr);
  tStatus2 attach;
  client->attach(_host.get(), attach);
  EXPECT_EQ(attach.getCode(), 0);
  // Attaching this client succeeds without a single control reaching the driver.
  EXPECT_TRUE(_simulation->controls().empty());
  // Each number serves both to choose the call and as the line expected in its status: 43 for
  // verify, 53 for start. A fresh status in each pass keeps the first error from hiding the
  // second.
  for (std::uint32_t line : {43u, 53u}) {
    tStatus2 status;
    line == 43 ? client->verify(status) : client->start(status);
    EXPECT_EQ(status.getCode(), -209852);
    EXPECT_STREQ(status.getFile(), "tEOLDriverClient");
    EXPECT_EQ(status.getLine(), line);
    ASSERT_NE(status.getDescription(), nullptr);
    const auto& items = status.getDescription()->getReportItems();
    // Stops the test here if the list is empty, since the next two lines index its first item.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].tag, 435);
    EXPECT_EQ(items[0].strings, std::vector<std::u16string>{u"Wseriesdoc"});
  }
  tStatus2 none;
  // An interface this client does not offer is answered with null and no error, unlike verify and
  // start.
  EXPECT_EQ(client->getInterface(token("nQuill100::iDeviceAttributes"), none), nullptr);
  EXPECT_EQ(none.getCode(), 0);

  tObjectPtr initializer = create("nHolvar100::tEOLDriverInitializer");
  auto* init = nTrell100::cast<nPavo100::iDriverInitializer>(initializer.get());
  ASSERT_NE(init, nullptr);
  init->initialize(none);
  EXPECT_EQ(none.getCode(), 0);
}

}  // namespace
