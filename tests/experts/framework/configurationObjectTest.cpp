#include "experts/framework/configurationObject.h"

#include <gtest/gtest.h>

#include "configurationObjectAudit.h"
#include "runtime/core/statusCodes.h"

namespace {

using namespace nHoldex100;
using ferrouControl::kSlotU32Property;

class ConfigurationObjectTest : public tConfigurationObjectTest {};

struct tPropertyCase {
  const char* what;
  bool nullObject;
  std::int32_t statusBefore;
  HRESULT injected;  // 0: the call succeeds
  std::uint32_t property;
  std::uint32_t expectedValue;
  std::int32_t expectedStatus;
  std::size_t expectedCalls;
};

TEST_F(ConfigurationObjectTest, PropertyReadMapsResultsAndSkipsOnError) {
  const tPropertyCase cases[] = {
      {"value read", false, 0, 0, kPropertyProductNumber, 29879u, 0, 1},
      {"warning kept, value read", false, 200027, 0, kPropertyProductNumber, 29879u, 200027, 1},
      {"call-failed result", false, 0, kConfigurationCallFailedResult, kPropertyProductNumber, 0, -50401, 1},
      {"other result stored as it is", false, 0, E_INVALIDARG, kPropertyProductNumber, 0,
       static_cast<std::int32_t>(0x80070057u), 1},
      {"failure replaces a warning", false, 200027, E_FAIL, kPropertyProductNumber, 0,
       static_cast<std::int32_t>(0x80004005u), 1},
      {"missing property is the object's result", false, 0, 0, kPropertySimulated, 0, ferrouControl::kNoSuchProperty,
       1},
      {"null object", true, 0, 0, kPropertyProductNumber, 0, nHolvar100::kNullPointer, 0},
      {"null object keeps an error", true, -200077, 0, kPropertyProductNumber, 0, -200077, 0},
      {"error status: no call", false, -200077, 0, kPropertyProductNumber, 0, -200077, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ferrouControl::clearConfigurationObjects();
    auto* raw = ferrouControl::addConfigurationObject({guid(1), {{kPropertyProductNumber, 29879u}}, {}});
    if (c.injected != 0) ferrouControl::failObjectSlot(raw, kSlotU32Property, c.injected, 1);
    ItessaObjectEZPtr object(c.nullObject ? nullptr : raw);
    std::int32_t status = c.statusBefore;
    EXPECT_EQ(getObjectPropertyU32(object, c.property, status), c.expectedValue);
    EXPECT_EQ(status, c.expectedStatus);
    auto calls = ferrouControl::objectCalls(raw);
    ASSERT_EQ(calls.size(), c.expectedCalls);
    if (!calls.empty()) {
      EXPECT_EQ(calls[0].argument, c.property);
    }
    object.reset();
    EXPECT_TRUE(ferrouControl::unbalancedReferences().empty());
  }
}

TEST_F(ConfigurationObjectTest, HolderKeepsExactlyOneReference) {
  auto* device = ferrouControl::addConfigurationObject({guid(1), {}, {}});
  auto* accessory = ferrouControl::addConfigurationObject({guid(2), {}, {}});
  ferrouControl::setObjectProperty(device, kPropertyConnectionAccessory, accessory);
  {
    ItessaObjectEZPtr held(device);
    ItessaObjectEZPtr copy = held;
    EXPECT_EQ(ferrouControl::referenceCount(device), 3);
    ItessaObjectEZPtr moved = std::move(copy);
    EXPECT_EQ(ferrouControl::referenceCount(device), 3);
    copy = moved;
    EXPECT_EQ(ferrouControl::referenceCount(device), 4);

    // An object that arrives through an out pointer is adopted, and a second
    // receive releases the first one.
    ItessaObjectEZPtr received;
    ASSERT_EQ(held->GetPropertyObject(kPropertyConnectionAccessory, received.receive()), S_OK);
    EXPECT_EQ(received.get(), accessory);
    EXPECT_EQ(ferrouControl::referenceCount(accessory), 2);
    ASSERT_EQ(held->GetPropertyObject(kPropertyConnectionAccessory, received.receive()), S_OK);
    EXPECT_EQ(ferrouControl::referenceCount(accessory), 2);
  }
  EXPECT_EQ(ferrouControl::referenceCount(device), 1);
  EXPECT_EQ(ferrouControl::referenceCount(accessory), 1);
}

TEST_F(ConfigurationObjectTest, AuditReportsOverReleaseAndLateUse) {
  auto* object = ferrouControl::addConfigurationObject({guid(3), {{kPropertyProductNumber, 1u}}, {}});
  object->Release();  // the fixture's own reference
  object->Release();
  std::uint32_t value = 7;
  EXPECT_EQ(object->GetPropertyU32(kPropertyProductNumber, &value), ferrouControl::kObjectReleased);
  EXPECT_EQ(value, 7u);
  auto audit = ferrouControl::referenceAudit();
  ASSERT_EQ(audit.size(), 2u);
  EXPECT_NE(audit[0].find("release of released"), std::string::npos);
  EXPECT_NE(audit[1].find("slot 24 called on released"), std::string::npos);
  EXPECT_EQ(ferrouControl::unbalancedReferences().size(), 3u);
  ferrouControl::clearConfigurationObjects();
}

}  // namespace
