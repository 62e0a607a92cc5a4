// Route topographies through the real libholvaru.so, by class name as the
// routing library makes them.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "boskuControl/control.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "rilo2uControl/topography.h"
#include "win32/loader.h"

namespace {

struct tFamily {
  const char* className;
  std::size_t size;
  std::size_t wordCount;
  const char* lastName;  // the last listed terminal-set name
};
const tFamily kFamilies[] = {
    {"nembeddedL50x::tTopography", 2553, 4, "PFI_0"},
    {"nnetworkEmbedded::tTopography", 1294, 3, "PFI"},
    {"nNoSYNBEmbedded::tTopography", 2553, 4, "PFI_0"},
    {"nQLK_Embedded::tTopography", 2116, 3, "PFI"},
};

class Topographies : public ::testing::Test {
 protected:
  void SetUp() override {
    rilo2uControl::resetDecompressorCounts();
    module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(module, nullptr);
  }
  void TearDown() override {
    boskuControl::failSyncWait(0);
    boskuControl::failSyncOpen(false);
    if (module != nullptr) {
      EXPECT_TRUE(FreeLibrary(module));
    }
    // Unload cleans up whatever a test left acquired.
    EXPECT_EQ(rilo2uControl::decompressorCounts().live, 0);
    rilo2uControl::resetDecompressorCounts();
  }
  HMODULE module = nullptr;
};

TEST_F(Topographies, SharedPerClassBuiltOnFirstAcquireFreedOnLastRelease) {
  for (const tFamily& family : kFamilies) {
    SCOPED_TRACE(family.className);
    rilo2uControl::resetDecompressorCounts();
    rilo2uControl::tTopographyUser first(family.className), second(family.className);
    ASSERT_NE(first.topography(), nullptr);
    EXPECT_EQ(first.topography()->getTopography(), nullptr);

    nWenda100::tStatus2 status;
    first.acquire(status);
    second.acquire(status);
    ASSERT_EQ(status.getCode(), 0);
    const nRilo210::tTopographyInformation* shared = second.topography()->getTopography();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(first.topography()->getTopography(), shared);
    EXPECT_EQ(shared->bytes.size(), family.size);
    EXPECT_EQ(shared->words.size(), family.wordCount);
    EXPECT_EQ(shared->words[1], 0x756B776Eu);
    ASSERT_EQ(shared->terminalSetNames.size(), 32u);
    EXPECT_EQ(shared->terminalSetNames[family.wordCount == 4 ? 2 : 0], family.lastName);
    EXPECT_EQ(shared->terminalSetNames[31], "RilxThisIsNotATerminalSet");
    EXPECT_EQ(rilo2uControl::decompressorCounts().decompressions, 1u);

    first.release(status);
    EXPECT_EQ(second.topography()->getTopography(), shared);
    second.release(status);
    EXPECT_EQ(first.topography()->getTopography(), nullptr);
    EXPECT_EQ(rilo2uControl::decompressorCounts().cleanups, 1u);

    first.acquire(status);
    EXPECT_NE(first.topography()->getTopography(), nullptr);
    EXPECT_EQ(rilo2uControl::decompressorCounts().decompressions, 2u);
    first.release(status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(rilo2uControl::decompressorCounts().live, 0);

    // A release at count 0 changes nothing.
    first.release(status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(rilo2uControl::decompressorCounts().cleanups, 2u);
  }
}

TEST_F(Topographies, ClonesShareTheCountAndStreamNothing) {
  rilo2uControl::tTopographyUser user("nQLK_Embedded::tTopography");
  nWenda100::tStatus2 status;
  user.acquire(status);
  std::int32_t word = 0;
  nTrell100::iCloneable* copy = nTrell100::cast<nTrell100::iCloneable>(user.topography())->clone(word);
  auto* cloned = nTrell100::cast<nRilo230::iReferenceCountingTopography>(copy);
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->getTopography(), user.topography()->getTopography());
  cloned->acquire(status);
  user.release(status);
  EXPECT_NE(cloned->getTopography(), nullptr);
  cloned->release(status);
  EXPECT_EQ(cloned->getTopography(), nullptr);

  nTrell100::tMemoryObjectWriter writer;
  nTrell100::cast<nTrell100::iExternalizable>(copy)->writeExternal(writer, word);
  EXPECT_TRUE(writer.bytes().empty());
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  nTrell100::cast<nTrell100::iExternalizable>(copy)->readExternal(reader, word);
  EXPECT_EQ(word, 0);
  nTrell100::tClass::forName("nQLK_Embedded::tTopography")->deleteInstance(copy, word);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(Topographies, FailedDecompressionIsCountedAndNotRetriedBeforeZero) {
  rilo2uControl::tTopographyUser user("nembeddedL50x::tTopography");
  rilo2uControl::failDecompression(rilo2uControl::kInflateFailed);
  nWenda100::tStatus2 failed;
  user.acquire(failed);
  EXPECT_EQ(failed.getCode(), rilo2uControl::kInflateFailed);
  EXPECT_EQ(user.topography()->getTopography(), nullptr);
  rilo2uControl::failDecompression(0);

  nWenda100::tStatus2 status;
  user.acquire(status);  // the count is 2 now: no second try
  EXPECT_EQ(user.topography()->getTopography(), nullptr);
  EXPECT_EQ(rilo2uControl::decompressorCounts().decompressions, 1u);
  user.release(status);
  user.release(status);
  user.acquire(status);
  EXPECT_NE(user.topography()->getTopography(), nullptr);
  EXPECT_EQ(rilo2uControl::decompressorCounts().decompressions, 2u);
  user.release(status);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(Topographies, FailedWaitChangesNothingAndErrorsStop) {
  rilo2uControl::tTopographyUser user("nnetworkEmbedded::tTopography");
  nWenda100::tStatus2 status;
  user.acquire(status);
  boskuControl::failSyncWait(-50103);
  nWenda100::tStatus2 waitFailed;
  user.release(waitFailed);
  EXPECT_EQ(waitFailed.getCode(), -50103);
  user.acquire(waitFailed);
  boskuControl::failSyncWait(0);
  EXPECT_NE(user.topography()->getTopography(), nullptr);  // still acquired once

  nWenda100::tStatus2 error(-1);
  user.release(error);
  EXPECT_NE(user.topography()->getTopography(), nullptr);
  user.release(status);
  EXPECT_EQ(user.topography()->getTopography(), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(rilo2uControl::decompressorCounts().cleanups, 1u);
}

TEST_F(Topographies, CleanupErrorsReachTheLastRelease) {
  rilo2uControl::tTopographyUser user("nNoSYNBEmbedded::tTopography");
  nWenda100::tStatus2 status;
  user.acquire(status);
  user.acquire(status);
  rilo2uControl::failCleanup(-89142);
  user.release(status);
  EXPECT_EQ(status.getCode(), 0);
  user.release(status);
  EXPECT_EQ(status.getCode(), -89142);
  EXPECT_EQ(user.topography()->getTopography(), nullptr);
}

TEST_F(Topographies, ThreadsPairingTheirCallsEndAtZero) {
  rilo2uControl::tTopographyUser user("nembeddedL50x::tTopography");
  std::vector<std::thread> threads;
  std::vector<std::int32_t> codes(8, 0);
  for (std::size_t t = 0; t < codes.size(); ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        nWenda100::tStatus2 status;
        user.acquire(status);
        if (user.topography()->getTopography() == nullptr) status.setCode(-1);
        user.release(status);
        if (status.isFatal()) codes[t] = status.getCode();
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(codes, std::vector<std::int32_t>(codes.size(), 0));
  EXPECT_EQ(user.topography()->getTopography(), nullptr);
  auto counts = rilo2uControl::decompressorCounts();
  EXPECT_EQ(counts.decompressions, counts.cleanups);
  EXPECT_EQ(counts.live, 0);
}

TEST_F(Topographies, UnloadFreesWhatIsStillAcquired) {
  {
    rilo2uControl::tTopographyUser user("nQLK_Embedded::tTopography");
    nWenda100::tStatus2 status;
    user.acquire(status);
  }
  EXPECT_EQ(rilo2uControl::decompressorCounts().live, 1);
}

TEST(TopographiesUnderAFailedLockOpen, ReportItOnEveryCallAndChangeNothing) {
  rilo2uControl::resetDecompressorCounts();
  boskuControl::failSyncOpen(true);
  HMODULE module = LoadLibraryA(HOLVARU_MODULE_PATH);
  boskuControl::failSyncOpen(false);
  ASSERT_NE(module, nullptr);
  {
    rilo2uControl::tTopographyUser user("nembeddedL50x::tTopography");
    for (int call = 0; call < 2; ++call) {
      nWenda100::tStatus2 status;
      user.acquire(status);
      EXPECT_EQ(status.getCode(), -50352);
      nWenda100::tStatus2 warning(7);
      user.release(warning);
      EXPECT_EQ(warning.getCode(), -50352);
    }
    EXPECT_EQ(user.topography()->getTopography(), nullptr);
  }
  EXPECT_EQ(rilo2uControl::decompressorCounts().decompressions, 0u);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
