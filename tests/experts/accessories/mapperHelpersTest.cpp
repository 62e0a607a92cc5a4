/*
 * Checks two accessory-mapper helpers against a faked configuration store: one decides whether a
 * terminal text names the connector an accessory sits on, the other copies an object-list property
 * into a safe vector. The fixture brings a hardware configuration up and down around each test,
 * and the tests seed objects into the fake before they call a helper and read its status.
 */
#include <gtest/gtest.h>

#include "configurationObjectAudit.h"
#include "experts/accessories/childAccessoriesPhysicalChannelMapper.h"
#include "ferrouControl/hwConfiguration.h"

namespace {

using nHoldex100::ItessaObjectEZPtr;
using nHoldex100::ItessaStorageEZPtr;
using nWenda100::tStatus2;

constexpr std::uint32_t kList = 0xEEC00020u;

class MapperHelpersTest : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    tStatus2 status;
    _configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
  }
  // Undoes SetUp in reverse: the storage pointer is dropped while the configuration still exists,
  // then the configuration is finalized, then the base fixture is torn down.
  void TearDown() override {
    _storage.reset();
    tStatus2 status;
    nFerro100::tMHWConfiguration::finalize(_configuration, status);
    tConfigurationObjectTest::TearDown();
  }
  ItessaStorageEZPtr storage() {
    tStatus2 status;
    return ItessaStorageEZPtr(_configuration->getStorage(status));
  }
  nFerro100::tMHWConfiguration* _configuration = nullptr;
  ItessaStorageEZPtr _storage;
};

TEST_F(MapperHelpersTest, ConnectorTextMatchesExactly) {
  ferrouControl::addConfigurationObject({guid(7), {{0x58C00021u, 2}}, {}});
  struct tCase {
    const char16_t* terminal;
    bool on;
  };
  // An empty terminal text matches without a connector number. Otherwise the text must equal
  // "Connector " plus the stored 2 exactly, so a lower-case c or a trailing space gives false,
  // though with no error.
  for (const tCase& c : {tCase{u"", true}, tCase{u"Connector 2", true}, tCase{u"connector 2", false},
                         tCase{u"Connector 0", false}, tCase{u"Connector 2 ", false}}) {
    tStatus2 status;
    EXPECT_EQ(nHoldex100::isOnAccessoryConnector(c.terminal, guid(7), storage(), status), c.on)
        << std::string(c.terminal, c.terminal + std::char_traits<char16_t>::length(c.terminal));
    EXPECT_EQ(status.getCode(), 0);
  }
  tStatus2 status;
  EXPECT_FALSE(nHoldex100::isOnAccessoryConnector(u"Connector 2", guid(7), ItessaStorageEZPtr(), status));
  EXPECT_EQ(status.getCode(), -50004);
}

TEST_F(MapperHelpersTest, ObjectListTakesNoMoreThanItsCapacity) {
  auto* owner = ferrouControl::addConfigurationObject({guid(1), {}, {}});
  auto* a = ferrouControl::addConfigurationObject({guid(2), {}, {}});
  auto* b = ferrouControl::addConfigurationObject({guid(3), {}, {}});
  ferrouControl::setObjectListProperty(owner, kList, {a, b, nullptr});
  ItessaObjectEZPtr object(owner);
  // The skew shifts the count the fake reports for the three entries: with -2 one entry comes
  // back, and with 4 the claimed seven still yield three, the null one included.
  for (std::int32_t skew : {0, -2, 4}) {
    ferrouControl::skewListCount(owner, kList, skew);
    // Declared inside the loop so that its references are gone before the next pass and the
    // reference count below starts from the fixture's own.
    nHolvar100::tSafeVector<ItessaObjectEZPtr> list;
    tStatus2 status;
    nHoldex100::readObjectListProperty(object, kList, list, status);
    EXPECT_EQ(status.getCode(), 0);
    ASSERT_EQ(list.size(), skew < 0 ? 1u : 3u) << skew;
    EXPECT_EQ(list[0].get(), a);
    EXPECT_EQ(ferrouControl::referenceCount(a), 2);  // the fixture's and the list's
    if (skew >= 0) {
      EXPECT_EQ(list[2].get(), nullptr);
    }
  }
}

TEST_F(MapperHelpersTest, ObjectListFailures) {
  auto* owner = ferrouControl::addConfigurationObject({guid(1), {}, {}});
  ferrouControl::setObjectListProperty(owner, kList, {owner});
  ItessaObjectEZPtr object(owner);
  nHolvar100::tSafeVector<ItessaObjectEZPtr> list;
  // The second call fails: nothing handed out stays.
  ferrouControl::failObjectSlot(owner, 35, static_cast<HRESULT>(0x80040309u), 0);
  {
    tStatus2 status;
    nHoldex100::readObjectListProperty(object, kList, list, status);
    EXPECT_EQ(status.getCode(), -50401);
  }
  ItessaObjectEZPtr none;
  tStatus2 status;
  nHoldex100::readObjectListProperty(none, kList, list, status);
  EXPECT_EQ(status.getCode(), -50004);
  EXPECT_EQ(list.size(), 0u);
}

}  // namespace
