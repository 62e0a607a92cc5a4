#include <gtest/gtest.h>

#include "configurationObjectAudit.h"
#include "nFerro100/hwConfiguration.h"
#include "win32/com.h"
#include "win32Control/hid.h"

namespace {

using nFerro100::ItessaObject;

class ConfigurationObjects : public tConfigurationObjectTest {};

TEST_F(ConfigurationObjects, ListsAndStorageHandOutReferencedObjects) {
  auto* connection = ferrouControl::addConfigurationObject({guid(1), {}, {guid(9)}});
  auto* a = ferrouControl::addConfigurationObject({guid(2), {}, {}});
  auto* b = ferrouControl::addConfigurationObject({guid(3), {}, {}});
  ferrouControl::setObjectListProperty(connection, 0xEEC00020u, {a, b});

  std::uint32_t count = 0;
  ASSERT_EQ(connection->GetPropertyObjectList(0xEEC00020u, 0, nullptr, &count), S_OK);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(ferrouControl::referenceCount(a), 1);
  ItessaObject* objects[1] = {};
  ASSERT_EQ(connection->GetPropertyObjectList(0xEEC00020u, 1, objects, &count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(objects[0], a);
  EXPECT_EQ(ferrouControl::referenceCount(a), 2);
  objects[0]->Release();

  std::uint32_t answer = 7;
  const nTrell100::tGUID asked = guid(9), other = guid(8);
  ASSERT_EQ(connection->QueryIdentifier(1, &asked, &answer), S_OK);
  EXPECT_EQ(answer, 1u);
  ASSERT_EQ(connection->QueryIdentifier(1, &other, &answer), S_OK);
  EXPECT_EQ(answer, 0u);

  nWenda100::tStatus2 status;
  auto* configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
  nFerro100::ItessaStorage* storage = configuration->getStorage(status);
  ASSERT_NE(storage, nullptr);
  const nTrell100::tGUID wanted = guid(3), missing = guid(4);
  ItessaObject* found = nullptr;
  ASSERT_EQ(storage->GetObjectByGUID(&wanted, &found), S_OK);
  EXPECT_EQ(found, b);
  EXPECT_EQ(storage->GetObjectByGUID(&missing, &found), ferrouControl::kNoSuchObject);
  EXPECT_EQ(found, nullptr);
  b->Release();
  ferrouControl::failStorageSlot(ferrouControl::kSlotStorageObjectByGUID, E_FAIL, 1);
  EXPECT_EQ(storage->GetObjectByGUID(&wanted, &found), E_FAIL);
  EXPECT_EQ(storage->GetObjectByGUID(&wanted, &found), S_OK);
  found->Release();
  EXPECT_EQ(ferrouControl::storageCalls().size(), 4u);
  nFerro100::tMHWConfiguration::finalize(configuration, status);
}

TEST_F(ConfigurationObjects, StorageGivesItsURLInTaskMemory) {
  auto* object = ferrouControl::addConfigurationObject({guid(1), {}, {}});
  nFerro100::ItessaStorage* storage = nullptr;
  ASSERT_EQ(object->GetStorage(&storage), S_OK);
  const std::int64_t before = win32Control::liveTaskMemory();
  ferrouControl::setStorageURL(u"ferrou://device/29879");
  char16_t* url = nullptr;
  ASSERT_EQ(storage->GetURL(&url), S_OK);
  ASSERT_NE(url, nullptr);
  EXPECT_EQ(std::u16string(url), u"ferrou://device/29879");
  EXPECT_EQ(win32Control::liveTaskMemory(), before + 1);
  CoTaskMemFree(url);
  EXPECT_EQ(win32Control::liveTaskMemory(), before);

  ferrouControl::failStorageSlot(ferrouControl::kSlotStorageURL, static_cast<HRESULT>(0x80040309u), 1);
  EXPECT_EQ(storage->GetURL(&url), static_cast<HRESULT>(0x80040309u));
  ferrouControl::setStorageURLNull(true);
  EXPECT_EQ(storage->GetURL(&url), S_OK);
  EXPECT_EQ(url, nullptr);
  EXPECT_EQ(win32Control::liveTaskMemory(), before);
  storage->Release();
}

TEST_F(ConfigurationObjects, UnbalancedReferencesNameTheObject) {
  auto* object = ferrouControl::addConfigurationObject({guid(5), {}, {}});
  object->AddRef();
  auto problems = ferrouControl::unbalancedReferences();
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("{00000005-0000-0000-0000-00000000005A} holds 2 references"), std::string::npos);
  object->Release();
}

}  // namespace
