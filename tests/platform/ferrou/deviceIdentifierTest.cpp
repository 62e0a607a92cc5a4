// The device configuration's identifier queries: the u32 form and the wide
// name form, which leaves its output alone on a failure.
#include <gtest/gtest.h>

#include <string>

#include "ferrouControl/deviceConfiguration.h"
#include "nFerro100/deviceConfiguration.h"
#include "nFerro100/hwConfiguration.h"

namespace {

TEST(FerrouDeviceIdentifier, WideFormGivesTheConfiguredNameAndFailsLikeTheOthers) {
  nTrell100::tGUID guid{};
  guid.data1 = 0x22;
  ferrouControl::tSimulatedDevice device;
  device.guid = guid;
  device.name = u"Dev3";
  device.identifier = 9;
  ferrouControl::addSimulatedDevice(device);
  nWenda100::tStatus2 status;
  nFerro100::tMHWConfiguration* configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
  ASSERT_EQ(status.getCode(), 0);
  const nFerro100::tDeviceConfiguration queries(configuration);

  std::u16string identifier = u"unchanged";
  queries.getDeviceIdentifier(guid, identifier, status);
  EXPECT_EQ(identifier, u"Dev3");
  EXPECT_EQ(queries.getDeviceIdentifier(guid, status), 9u);
  ASSERT_EQ(status.getCode(), 0);

  nTrell100::tGUID unknown{};
  unknown.data1 = 0x23;
  identifier = u"unchanged";
  queries.getDeviceIdentifier(unknown, identifier, status);
  EXPECT_EQ(status.getCode(), ferrouControl::kDeviceNotConfigured);
  EXPECT_EQ(identifier, u"unchanged");

  nWenda100::tStatus2 nullStatus;
  nFerro100::tDeviceConfiguration(nullptr).getDeviceIdentifier(guid, identifier, nullStatus);
  EXPECT_EQ(nullStatus.getCode(), ferrouControl::kConfigurationNull);

  nWenda100::tStatus2 dropped;
  nFerro100::tMHWConfiguration::finalize(configuration, dropped);
  ferrouControl::clearSimulatedDevices();
}

}  // namespace
