// The AI channel expert through the real libholvaru.so, created by class
// name as the host does: without the digitizer's record it scales nothing.
#include <gtest/gtest.h>

#include "nArbo200/channelExperts.h"
#include "nCaddo200/inputProvider.h"
#include "nTrell100/class.h"
#include "win32/loader.h"

namespace {

// Loads the library before the test and frees it afterwards, so objects made from its classes must
// be deleted within the test body.
class AIChannelExpertModule : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override { EXPECT_TRUE(FreeLibrary(module)); }
  HMODULE module = nullptr;
};

TEST_F(AIChannelExpertModule, MadeByNameItOffersItsInterfacesAndScalesNothing) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAIChannelExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t word = 0;
  nTrell100::tObject* object = cls->newInstance(word);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getClass(), cls);

  auto* provider = nTrell100::cast<nCaddo200::iInputProviderExpert>(object);
  ASSERT_NE(provider, nullptr);
  nWenda100::tStatus2 status;
  std::uint32_t changed = 0;
  // With no device record there is no expression, yet this is not an error. It is checked before
  // scale, which leaves the shared status failing.
  EXPECT_EQ(provider->getScaledInputExpression(changed, status), nullptr);
  EXPECT_EQ(status.getCode(), 0);

  auto* scaler = nTrell100::cast<nArbo200::iChannelExpertScaler>(object);
  ASSERT_NE(scaler, nullptr);
  // The input comes back unchanged, so only the status tells the caller that no scaling took
  // place.
  EXPECT_EQ(scaler->scale(2.5, 0, nArbo200::kScaleDown, 1, nullptr, status), 2.5);
  EXPECT_EQ(status.getCode(), -50004);  // no device record

  // Deleted through the class that made it; provider and scaler were cast from this same object
  // and must not be used afterwards.
  cls->deleteInstance(object, word);
  EXPECT_EQ(word, 0);
}

}  // namespace
