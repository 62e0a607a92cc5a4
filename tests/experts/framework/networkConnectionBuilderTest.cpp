#include "experts/framework/networkConnectionBuilder.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "configurationObjectAudit.h"
#include "ferrouControl/hwConfiguration.h"
#include "halmuControl/taskFacade.h"
#include "tessaControl/control.h"
#include "tests/runtime/settings/streamListing.h"

namespace {

using halmuControl::tFacadeSlot;
using nHoldex100::ItessaObjectEZPtr;
using nHoldex100::tNetworkConnectionHandlerSettingsBuilder;
using nTrell100::tStreamKind;

class tListSource final : public nHoldex100::iAddressListSource {
 public:
  void refresh(nWenda100::tStatus2&) override { calls.push_back(1); }
  void getAddressList(nHolvar100::tSafeVector<std::uint32_t>& addresses, nWenda100::tStatus2&) override {
    calls.push_back(3);
    addresses.clear();
    for (auto a : list) addresses.push_back(a);
  }
  std::vector<std::uint32_t> list;
  std::vector<int> calls;
};

class NetworkConnectionBuilder : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    tessaControl::reset();
    ferrouControl::resetConfiguration();
  }
  void TearDown() override {
    tessaControl::reset();
    ferrouControl::resetConfiguration();
    EXPECT_EQ(ferrouControl::configurationCounts().live, 0);
    tConfigurationObjectTest::TearDown();
  }

  nFerro100::ItessaObject* networkDevice(std::uint32_t simulated) {
    return ferrouControl::addConfigurationObject({guid(7), {{nHoldex100::kPropertySimulated, simulated}}, {}});
  }
};

TEST_F(NetworkConnectionBuilder, CommitsTheResolvedAddressAndTheListOfANetworkDevice) {
  auto* device = networkDevice(0);
  ferrouControl::setResolvedAddress(guid(7), 0x0A000001u);
  halmuControl::tFakeTaskFacade facade;
  tListSource source;
  source.list = {0x11223344u, 0xC0A80001u};
  {
    tNetworkConnectionHandlerSettingsBuilder builder;
    nWenda100::tStatus2 status;
    builder.initialize(facade, ItessaObjectEZPtr(device), &source, nullptr, status);
    EXPECT_EQ(ferrouControl::referenceCount(device), 2);  // the builder's own
    builder.compile(status);
    source.list = {0x05060708u};
    builder.compile(status);
    ASSERT_EQ(status.getCode(), 0);
    EXPECT_EQ(source.calls, (std::vector<int>{1, 3, 1, 3}));

    ASSERT_EQ(facade.storedRecords().size(), 1u);
    const auto& stored = facade.storedRecords()[0];
    EXPECT_EQ(stored.className, "nHolvar100::tNetworkConnectionHandlerSupervisor");
    EXPECT_EQ(stored.environment, nPavo100::tEnvironmentID(2, 0, ""));
    EXPECT_EQ(stored.reconfigures, (std::vector<std::uint32_t>{0}));
    ASSERT_EQ(stored.snapshots.size(), 2u);
    // The address with the resolver's bytes reversed, then the list as bytes
    // (each address lowest byte first), then the identifier and the base.
    auto values = nHolvar100::nTest::listStream(stored.snapshots[0]);
    ASSERT_GE(values.size(), 11u);
    EXPECT_EQ(values[0].kind, tStreamKind::kU32);
    EXPECT_EQ(values[0].number, 0x0100000A);
    EXPECT_EQ(values[1].number, 8);
    const std::vector<std::int64_t> bytes = {0x44, 0x33, 0x22, 0x11, 0x01, 0x00, 0xA8, 0xC0};
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      EXPECT_EQ(values[2 + i].kind, tStreamKind::kU8);
      EXPECT_EQ(values[2 + i].number, bytes[i]);
    }
    EXPECT_EQ(values[10].kind, tStreamKind::kGUID);
    EXPECT_EQ(values[11].text, "NetworkConnectionHandler");
    EXPECT_EQ(values.back().number, stored.primitiveID);
    EXPECT_EQ(nHolvar100::nTest::listStream(stored.snapshots[1])[1].number, 4);
  }
  EXPECT_TRUE(facade.storedRecords().empty());
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(facade.audit().empty());
}

TEST_F(NetworkConnectionBuilder, SimulatedDeviceGetsAddressZeroWithoutTheServices) {
  auto* device = networkDevice(1);
  halmuControl::tFakeTaskFacade facade;
  tNetworkConnectionHandlerSettingsBuilder builder;
  nWenda100::tStatus2 status;
  builder.initialize(facade, ItessaObjectEZPtr(device), nullptr, nullptr, status);
  builder.compile(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(builder.isSimulated(), 1u);
  EXPECT_TRUE(tessaControl::requests().empty());
  ASSERT_EQ(facade.storedRecords().size(), 1u);
  auto values = nHolvar100::nTest::listStream(facade.storedRecords()[0].snapshots[0]);
  EXPECT_EQ(values[0].number, 0);
  EXPECT_EQ(values[1].number, 0);  // no source: an empty list
}

TEST_F(NetworkConnectionBuilder, FailuresLeaveTheManagerWithoutAHandle) {
  struct tCase {
    const char* what;
    bool nullConfiguration;
    std::uint32_t failSlot;
    HRESULT result;
    std::int32_t statusBefore;
    std::int32_t expected;
  } cases[] = {
      {"null configuration", true, 0, 0, 0, nHolvar100::kNullPointer},
      {"identity read fails", false, ferrouControl::kSlotGUID, nHoldex100::kConfigurationCallFailedResult, 0,
       nHolvar100::kConfigurationCallFailed},
      {"simulated flag read fails", false, ferrouControl::kSlotU32Property, E_FAIL, 0,
       static_cast<std::int32_t>(E_FAIL)},
      {"error status", false, 0, 0, -7, -7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ferrouControl::clearConfigurationObjects();
    auto* device = networkDevice(0);
    if (c.failSlot != 0) ferrouControl::failObjectSlot(device, c.failSlot, c.result, 1);
    halmuControl::tFakeTaskFacade facade;
    {
      tNetworkConnectionHandlerSettingsBuilder builder;
      nWenda100::tStatus2 status(c.statusBefore);
      builder.initialize(facade, ItessaObjectEZPtr(c.nullConfiguration ? nullptr : device), nullptr, nullptr, status);
      EXPECT_EQ(status.getCode(), c.expected);
      EXPECT_EQ(builder.getManager().getPrimitiveID(), nArbo200::kInvalidPrimitiveID);
      builder.compile(status);
    }
    EXPECT_TRUE(facade.journal().empty());
    EXPECT_TRUE(ferrouControl::unbalancedReferences().empty());
  }
}

}  // namespace
