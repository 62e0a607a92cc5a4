#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <vector>

#include "boskuControl/control.h"
#include "ferrouControl/hwConfiguration.h"
#include "gantuControl/simulatedDriver.h"
#include "installFolder.h"
#include "runtime/core/driverParameters.h"
#include "runtime/core/k401FirmwareFunctions.h"
#include "tessaControl/control.h"
#include "win32Control/control.h"

namespace nHolvar100 {
namespace {

using tFunctions = tK401FirmwareFunctions;
constexpr nTrell100::tGUID kDevice{0xA1B2C3D4u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
constexpr char kParameters[] = "SYSTEM\\CurrentControlSet\\Services\\holvark\\Parameters";

class NetworkFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    win32Control::registryReset();
    win32Control::registrySetDword(win32Control::tView::k64, kParameters, "DiscoveryTimeout", 1234);
    tessaControl::reset();
    ferrouControl::resetConfiguration();
    ferrouControl::setResolvedAddress(kDevice, 0x0A000001u);
    boskuControl::resetAllocator();
    // The driver-parameter cache keeps what it read for the process.
    std::uint32_t timeout = 0;
    nWenda100::tStatus2 parameterStatus;
    nTirra100::tGlobalDriverParametersImpl::instance().getU32(u"DiscoveryTimeout", 2500, timeout, parameterStatus);
    _live = boskuControl::liveAllocations();
  }
  void TearDown() override {
    boskuControl::resetAllocator();
    tessaControl::reset();
    ferrouControl::resetConfiguration();
    // Every services reference, configuration and block is given back.
    EXPECT_EQ(tessaControl::liveServicesObjects(), 0);
    EXPECT_EQ(tessaControl::servicesReferences(), 0);
    EXPECT_EQ(ferrouControl::configurationCounts().live, 0);
    EXPECT_EQ(ferrouControl::configurationCounts().liveResolvers, 0);
    EXPECT_EQ(boskuControl::liveAllocations(), _live);
  }
  std::int64_t _live = 0;
};

TEST_F(NetworkFunctions, AddressIsTheResolversWithItsBytesReversed) {
  nWenda100::tStatus2 status;
  EXPECT_EQ(tFunctions::getIPAddress(kDevice, 0, status), 0x0100000Au);
  EXPECT_EQ(status.getCode(), 0);
  ferrouControl::setResolvedAddress(kDevice, 0x11223344u);
  EXPECT_EQ(tFunctions::getIPAddress(kDevice, 0, status), 0x44332211u);

  std::uint32_t timeout = 0;
  nWenda100::tStatus2 parameterStatus;
  nTirra100::tGlobalDriverParametersImpl::instance().getU32(u"DiscoveryTimeout", 2500, timeout, parameterStatus);
  EXPECT_EQ(ferrouControl::configurationCounts().lastResolveTimeout, timeout);
  EXPECT_EQ(ferrouControl::configurationCounts().finalizations, 2u);
  EXPECT_EQ(ferrouControl::configurationCounts().reverts, 0u);

  // The session asks for the unnamed session; a registration request may
  // follow once per process, never twice.
  const auto requests = tessaControl::requests();
  ASSERT_GE(requests.size(), 2u);
  int registrations = 0;
  for (const auto& r : requests) {
    EXPECT_EQ(r.size, 88u);
    EXPECT_TRUE(r.otherFieldsZero);
    if (r.kind == kDescriptorKindRegistration) {
      ++registrations;
      EXPECT_EQ(r.flags, 0x40u);
      EXPECT_FALSE(r.hasName);
      EXPECT_FALSE(r.hasProductName);
    } else {
      EXPECT_EQ(r.kind, 34u);
      EXPECT_EQ(r.flags, 0x1840u);
      EXPECT_FALSE(r.hasName);
      EXPECT_EQ(r.productName, u"Vantor");
    }
  }
  EXPECT_LE(registrations, 1);
}

TEST_F(NetworkFunctions, TheFirstSuccessRegistersExactlyOnce) {
  std::atomic<bool> registered{false};
  for (int call = 0; call < 3; ++call) {
    tConfigurationSessionDescriptor descriptor;
    descriptor.kind = kDescriptorKindSession;
    nWenda100::tStatus2 status;
    IUnknown* services = tFunctions::createServicesObject(descriptor, registered, status);
    ASSERT_NE(services, nullptr);
    EXPECT_EQ(status.getCode(), 0);
    services->Release();
  }
  std::vector<std::uint32_t> kinds;
  for (const auto& r : tessaControl::requests()) kinds.push_back(r.kind);
  EXPECT_EQ(kinds, (std::vector<std::uint32_t>{34, kDescriptorKindRegistration, 34, 34}));
}

TEST_F(NetworkFunctions, AFailedRegistrationReleasesTheServicesObject) {
  std::atomic<bool> registered{false};
  tessaControl::setRegistrationResult(static_cast<HRESULT>(0x80004005));
  tConfigurationSessionDescriptor descriptor;
  descriptor.kind = kDescriptorKindSession;
  nWenda100::tStatus2 status;
  EXPECT_EQ(tFunctions::createServicesObject(descriptor, registered, status), nullptr);
  EXPECT_EQ(status.getCode(), static_cast<std::int32_t>(0x80004005));
  EXPECT_EQ(tessaControl::requests().size(), 2u);
  EXPECT_EQ(tessaControl::liveServicesObjects(), 0);  // the session's object went back
}

TEST_F(NetworkFunctions, SimulatedOrFailedStatusTouchesNothing) {
  nWenda100::tStatus2 status;
  EXPECT_EQ(tFunctions::getIPAddress(kDevice, 1, status), 0u);
  EXPECT_EQ(status.getCode(), 0);
  nWenda100::tStatus2 error(-7);
  EXPECT_EQ(tFunctions::getIPAddress(kDevice, 0, error), 0u);
  EXPECT_EQ(error.getCode(), -7);
  EXPECT_TRUE(tessaControl::requests().empty());
  EXPECT_EQ(ferrouControl::configurationCounts().initializations, 0u);
}

TEST_F(NetworkFunctions, FailuresGiveZeroAndReleaseEverythingOnce) {
  struct tCase {
    const char* what;
    void (*arrange)();
    std::int32_t code;
  } cases[] = {
      {"services fail", [] { tessaControl::setGetConfigurationResult(static_cast<HRESULT>(0x80004005u)); },
       static_cast<std::int32_t>(0x80004005u)},
      {"no configuration interface", [] { tessaControl::setQueryInterfaceResult(E_NOINTERFACE); }, E_NOINTERFACE},
      {"configuration does not open", [] { ferrouControl::failConfigurationInitialize(-50401); }, -50401},
      {"address not resolved", [] { ferrouControl::failResolve(-50405); }, -50405},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tessaControl::reset();
    ferrouControl::resetConfiguration();
    ferrouControl::setResolvedAddress(kDevice, 0x0A000001u);
    c.arrange();
    nWenda100::tStatus2 status;
    EXPECT_EQ(tFunctions::getIPAddress(kDevice, 0, status), 0u);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(tessaControl::liveServicesObjects(), 0);
    EXPECT_EQ(tessaControl::servicesReferences(), 0);
    EXPECT_EQ(ferrouControl::configurationCounts().live, 0);
  }
}

TEST_F(NetworkFunctions, NamedSessionAndRepeatedRelease) {
  tFunctions::tConfigurationSession session;
  nWenda100::tStatus2 status;
  tFunctions::openConfigurationSession(session, u"Dev3", status);
  EXPECT_EQ(status.getCode(), 0);
  ASSERT_NE(session.servicesHolder, nullptr);
  EXPECT_NE(session.configuration, nullptr);
  EXPECT_EQ(tessaControl::servicesReferences(), 1);  // the query's reference is given back at once
  const auto requests = tessaControl::requests();
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests.front().kind, 35u);
  EXPECT_EQ(requests.front().name, u"Dev3");
  tFunctions::releaseConfigurationSession(session);
  tFunctions::releaseConfigurationSession(session);
  EXPECT_EQ(session.servicesHolder, nullptr);
}

TEST_F(NetworkFunctions, ClosingAScopeRevertsWhenAskedAndMergesItsErrors) {
  nWenda100::tStatus2 status;
  tFunctions::tConfigurationScope scope{nFerro100::tMHWConfiguration::initialize(u"host", 0, status), &status, 1};
  ASSERT_NE(scope.configuration, nullptr);
  tFunctions::closeConfigurationSession(scope);
  EXPECT_EQ(scope.configuration, nullptr);
  EXPECT_EQ(ferrouControl::configurationCounts().reverts, 1u);
  EXPECT_EQ(ferrouControl::configurationCounts().finalizations, 1u);
  tFunctions::closeConfigurationSession(scope);  // nothing left to close
  EXPECT_EQ(ferrouControl::configurationCounts().finalizations, 1u);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(NetworkFunctions, AllocationFailureOfTheHolderIsReported) {
  nWenda100::tStatus2 status;
  boskuControl::failAllocationAt(1);
  EXPECT_EQ(tFunctions::getIPAddress(kDevice, 0, status), 0u);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), kOutOfMemory);
}

class FirmwareDownload : public ::testing::Test {
 protected:
  void SetUp() override {
    win32Control::registryReset();
    _folder.setPath(_folder.root() + "/");
    _simulation = gantuControl::makeDriverSimulation();
    _driver.reset(_simulation->createDriver());
  }
  holvaruTest::tTempInstallFolder _folder;
  std::shared_ptr<gantuControl::tDriverSimulation> _simulation;
  std::unique_ptr<nPavo100::iDriver> _driver;
};

TEST_F(FirmwareDownload, SendsTheFileByteForByteThroughControl29) {
  std::vector<std::uint8_t> image(3000);
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
  _folder.write("fpgaFiles/k401.bin", image);
  nWenda100::tStatus2 status;
  tFunctions::downloadFirmware("k401.bin", _driver.get(), status);
  EXPECT_EQ(status.getCode(), 0);
  ASSERT_EQ(_simulation->controls().size(), 1u);
  EXPECT_EQ(_simulation->controls()[0].code, kDriverControlDownloadFirmware);
  EXPECT_EQ(_simulation->controls()[0].in, image);
  EXPECT_FALSE(_simulation->controls()[0].hadOut);
  EXPECT_EQ(win32Control::openFiles(), 0);
}

TEST_F(FirmwareDownload, FailuresSendNothing) {
  _folder.write("fpgaFiles/empty.bin", {});
  struct tCase {
    const char* file;
    bool driver;
    std::int32_t code;
    const char* source;
    std::uint32_t line;
  } cases[] = {
      {"empty.bin", true, -50209, "tK401FirmwareFunctions", 31},
      {"missing.bin", true, -50204, "tFileReader", 123},
      {"empty.bin", false, -50004, "tK401FirmwareFunctions", 22},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    nWenda100::tStatus2 status;
    tFunctions::downloadFirmware(c.file, c.driver ? _driver.get() : nullptr, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_STREQ(status.getFile(), c.source);
    EXPECT_EQ(status.getLine(), c.line);
  }
  nWenda100::tStatus2 error(-1);
  tFunctions::downloadFirmware("empty.bin", _driver.get(), error);
  EXPECT_EQ(error.getCode(), -1);
  _simulation->script.failingControls[29] = -50103;
  _folder.write("fpgaFiles/k401.bin", {1});
  nWenda100::tStatus2 refused;
  tFunctions::downloadFirmware("k401.bin", _driver.get(), refused);
  EXPECT_EQ(refused.getCode(), -50103);
  EXPECT_EQ(_simulation->controlCodes(), (std::vector<std::uint32_t>{29}));
}

}  // namespace
}  // namespace nHolvar100
