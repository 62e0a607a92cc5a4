#include <gtest/gtest.h>

#include "boskuControl/control.h"
#include "devices/thermocouple/brindleDeviceClient.h"
#include "nTrell100/class.h"
#include "runtime/core/deviceDescription.h"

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
  cls->deleteInstance(factory, code);
}

TEST(BrindleDeviceClientFactory, AClientItCannotAllocateIsOutOfMemory) {
  tBrindleDeviceClientFactory factory;
  nWenda100::tStatus2 status;
  boskuControl::failAllocationAt(1);
  nQuill100::iDeviceClient* client = factory.createDeviceClient(nullptr, {}, status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(client, nullptr);
  EXPECT_EQ(status.getCode(), -50352);
}

}  // namespace
}  // namespace nHolvar100
