/*
 * Inflates one built-in topography through tDecompressor and checks when it is accepted. The
 * stated size must match the inflated size exactly, and the data must be complete. The live count
 * shows that a success holds one topography until cleanupTopographyDecompression releases it, and
 * that a failure holds none.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "experts/routes/topographyData.h"
#include "rilo2uControl/topography.h"

namespace {

TEST(Rilo2uDecompressor, InflatesExactlyTheStatedSizeAndRefusesOthers) {
  const nHoldex100::tTopographyData& data = nHoldex100::kTopographyData[1];
  EXPECT_STREQ(data.className, "nnetworkEmbedded::tTopography");
  // One byte too few or too many in the stated size gives kInflatedSizeWrong although the data is
  // intact; cutting the data in half gives kInflateFailed although the stated size is right.
  struct tCase {
    std::uint32_t statedSize;
    std::uint32_t dataSize;
    std::int32_t code;
  } cases[] = {
      {data.decompressedSize, data.dataSize, 0},
      {data.decompressedSize - 1, data.dataSize, rilo2uControl::kInflatedSizeWrong},
      {data.decompressedSize + 1, data.dataSize, rilo2uControl::kInflatedSizeWrong},
      {data.decompressedSize, data.dataSize / 2, rilo2uControl::kInflateFailed},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.statedSize);
    rilo2uControl::resetDecompressorCounts();
    void* context = nullptr;
    std::int32_t status = 0;
    const nRilo210::tTopographyInformation* topography = nRilo230::tDecompressor::decompressTopography(
        tSSVersion(nHoldex100::kTopographyVersion), c.statedSize, data.data, c.dataSize, data.words, data.wordCount,
        data.terminalSetNames, context, status);
    EXPECT_EQ(status, c.code);
    EXPECT_EQ(topography != nullptr, c.code == 0);
    EXPECT_EQ(rilo2uControl::decompressorCounts().live, c.code == 0 ? 1 : 0);
    // Called after the failures too, so it has to accept a null topography. It also clears the
    // caller's pointer, which it takes by reference.
    nRilo230::tDecompressor::cleanupTopographyDecompression(topography, context, status);
    EXPECT_EQ(topography, nullptr);
    EXPECT_EQ(rilo2uControl::decompressorCounts().live, 0);
  }
  const std::uint8_t garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
  void* context = nullptr;
  std::int32_t status = 0;
  EXPECT_EQ(nRilo230::tDecompressor::decompressTopography(tSSVersion(), 8, garbage, sizeof garbage, nullptr, 0, nullptr,
                                                          context, status),
            nullptr);
  EXPECT_EQ(status, rilo2uControl::kInflateFailed);
}

}  // namespace
