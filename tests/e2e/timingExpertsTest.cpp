// The timing experts through the real libholvaru.so, created by class name
// as the host does.
#include <gtest/gtest.h>

#include "nArbo200/timingExperts.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "win32/loader.h"

namespace {

class TimingExperts : public ::testing::Test {
 protected:
  void SetUp() override {
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override { EXPECT_TRUE(FreeLibrary(module)); }
  HMODULE module = nullptr;
};

TEST_F(TimingExperts, TheWaitExpertIsMadeByNameAndWantsATask) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tWaitForNextSampleClockExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t word = 0;
  nTrell100::tObject* object = cls->newInstance(word);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getClass(), cls);
  auto* expert = nTrell100::cast<nArbo200::iWaitForNextSampleClockExpert>(object);
  ASSERT_NE(expert, nullptr);
  EXPECT_EQ(nTrell100::cast<nArbo200::iTimingExpert>(object), nullptr);
  nWenda100::tStatus2 status;
  std::uint32_t isLate = 7;
  expert->waitForNextSampleClock(10.0, isLate, status);
  EXPECT_EQ(status.getCode(), -50004);
  EXPECT_EQ(isLate, 7u);
  cls->deleteInstance(object, word);
  EXPECT_EQ(word, 0);
}

TEST_F(TimingExperts, TheMasterSubExpertIsMadeByNameItsAbstractBaseIsNot) {
  std::int32_t word = 0;
  const nTrell100::tClass* base = nTrell100::tClass::forName("nHoldex100::tTimebaseSubExpert");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->newInstance(word), nullptr);
  EXPECT_EQ(word, -88306);

  word = 0;
  const nTrell100::tClass* master = nTrell100::tClass::forName("nHoldex100::tMasterTimebaseSubExpert");
  ASSERT_NE(master, nullptr);
  nTrell100::tObject* object = master->newInstance(word);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getClass(), master);
  // The module's own base class answers the cast by its token.
  EXPECT_NE(object->___KeshDynamicCast(base->getClassID()), nullptr);
  master->deleteInstance(object, word);
  EXPECT_EQ(word, 0);
}

TEST_F(TimingExperts, AnUninitialisedTimingExpertAnswersNothing) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tTimingExpert");
  ASSERT_NE(cls, nullptr);
  std::int32_t word = 0;
  nTrell100::tObject* object = cls->newInstance(word);
  ASSERT_NE(object, nullptr);
  auto* expert = nTrell100::cast<nArbo200::iTimingExpert>(object);
  ASSERT_NE(expert, nullptr);
  nWenda100::tStatus2 status;
  EXPECT_EQ(expert->getAttributePtr(4932, status), nullptr);
  EXPECT_EQ(expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status), nullptr);
  nTrell100::tMemoryObjectWriter writer;
  expert->exportTimingAttributes(writer, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(writer.bytes().empty());
  cls->deleteInstance(object, word);
  EXPECT_EQ(word, 0);
}

}  // namespace
