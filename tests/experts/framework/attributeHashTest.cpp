/*
 * Checks the generated attribute hash tables against hand-listed facts and against their own ID
 * lists. The tests reach the tables through kAttributeHashCatalog, either by walking it or by
 * looking up a class name. One test pins the catalogue order, counts and end IDs, another probes
 * getIndex over the 16-bit range, and the last two fix exact indexes and the relation between two
 * lists.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "experts/framework/generated/attributeHashes.h"

namespace nHoldex100 {
namespace {

std::vector<std::uint32_t> ordered(const iAttributeHash& hash) { return {hash.begin(), hash.end()}; }

// A miss records a test failure but does not stop the caller, which carries on with the first
// catalogue entry. Later mismatches in the same test may therefore just follow from the missing
// name.
const iAttributeHash& hashNamed(const char* name) {
  for (const auto& entry : kAttributeHashCatalog) {
    if (std::strcmp(entry.hashClassName, name) == 0) return *entry.hash;
  }
  ADD_FAILURE() << "no hash " << name;
  return *kAttributeHashCatalog[0].hash;
}

// Counts and the first and last ID of each ordered list, as the design documents
// state them, independent of the generator.
struct tListedHash {
  const char* name;
  std::uint32_t count;
  std::uint32_t first;
  // Last in list order, not the largest: the wiring list starts at 8853 and ends at 8649.
  std::uint32_t last;
};
constexpr tListedHash kListed[] = {
    {"nHoldex100::tAIChannelExpertAttributeHash", 57, 6271, 6385},
    {"nHoldex100::tAIConversionLevelTimingExpertAttributeHash", 148, 6227, 12160},
    {"nHoldex100::tAIDeviceExpertAttributeHash", 13, 6252, 10904},
    {"nHoldex100::tAISampleLevelTimingExpertAttributeHash", 131, 8757, 12160},
    {"nHoldex100::tAIWiringSubExpertAttributeHash", 12, 8853, 8649},
    {"nHoldex100::tAORefactorChannelExpertAttributeHash", 30, 6271, 6389},
    {"nHoldex100::tAORefactorDeviceExpertAttributeHash", 9, 6253, 8881},
    {"nHoldex100::tAORefactorTimingExpertAttributeHash", 103, 8755, 12160},
    {"nHoldex100::tBrindleAIChannelExpertAttributeHash", 32, 6271, 6385},
    {"nHoldex100::tBrindleDeviceExpertAttributeHash", 7, 6252, 8985},
    {"nHoldex100::tBrindleTimingExpertAttributeHash", 3, 4864, 4935},
};

TEST(AttributeHash, CatalogHoldsTheListedClassesInOrder) {
  // Fatal because the loop indexes the catalogue with positions from kListed, so a shorter
  // catalogue would be read past its end.
  ASSERT_EQ(std::size(kListed), std::size(kAttributeHashCatalog));
  for (std::size_t i = 0; i < std::size(kListed); ++i) {
    SCOPED_TRACE(kListed[i].name);
    const auto& entry = kAttributeHashCatalog[i];
    EXPECT_STREQ(entry.hashClassName, kListed[i].name);
    ASSERT_EQ(entry.hash->getCount(), kListed[i].count);
    ASSERT_EQ(entry.hash->end() - entry.hash->begin(), static_cast<std::ptrdiff_t>(kListed[i].count));
    EXPECT_EQ(entry.hash->begin()[0], kListed[i].first);
    EXPECT_EQ(entry.hash->end()[-1], kListed[i].last);
  }
}

TEST(AttributeHash, ListedIDsMapToDistinctIndexesAndNothingElseIsFound) {
  for (const auto& entry : kAttributeHashCatalog) {
    SCOPED_TRACE(entry.hashClassName);
    const iAttributeHash& hash = *entry.hash;
    const auto ids = ordered(hash);
    const std::set<std::uint32_t> listed(ids.begin(), ids.end());
    // The set drops repeats, so a size below that of the vector means a duplicate ID.
    ASSERT_EQ(listed.size(), ids.size()) << "an ID is listed twice";
    std::set<std::uint32_t> indexes;
    for (auto id : ids) {
      const auto index = hash.getIndex(id);
      EXPECT_LT(index, hash.getCount()) << id;
      indexes.insert(index);
      // The key comparison covers all 32 bits.
      EXPECT_EQ(hash.getIndex(id + 0x10000u), kNoAttributeIndex) << id;
    }
    // With every index below the count and no two alike, the indexes fill 0 to count - 1 without
    // gaps.
    EXPECT_EQ(indexes.size(), ids.size());
    // Strays are counted and checked once, so a broken table gives one failure instead of
    // thousands.
    std::uint32_t strays = 0;
    for (std::uint32_t id = 0; id <= 0xFFFFu; ++id) {
      if (!listed.contains(id) && hash.getIndex(id) != kNoAttributeIndex) ++strays;
    }
    EXPECT_EQ(strays, 0u);
  }
}

TEST(AttributeHash, ThermocoupleTimingIsTheWorkedExample) {
  const iAttributeHash& hash = hashNamed("nHoldex100::tBrindleTimingExpertAttributeHash");
  // An index is not a list position: 4864 comes first in the list but has index 2, and 4935 comes
  // last but has index 0.
  EXPECT_EQ(hash.getIndex(4935), 0u);
  EXPECT_EQ(hash.getIndex(4880), 1u);
  EXPECT_EQ(hash.getIndex(4864), 2u);
  // T[0x00] is 2 but key[2] is 4864, so 0 is not found.
  EXPECT_EQ(hash.getIndex(0), kNoAttributeIndex);
}

TEST(AttributeHash, SampleLevelListIsTheConversionLevelListThinnedInOrder) {
  const auto conversion = ordered(hashNamed("nHoldex100::tAIConversionLevelTimingExpertAttributeHash"));
  const auto sample = ordered(hashNamed("nHoldex100::tAISampleLevelTimingExpertAttributeHash"));
  ASSERT_EQ(conversion[10], 12000u);
  std::vector<std::uint32_t> expected;
  // 148 conversion IDs less the 11 leading ones and these 6 leaves 131, the sample-level count in
  // kListed.
  const std::set<std::uint32_t> dropped{4887, 4868, 5767, 5768, 6381, 6382};
  std::copy_if(conversion.begin() + 11, conversion.end(), std::back_inserter(expected),
               [&](std::uint32_t id) { return !dropped.contains(id); });
  EXPECT_EQ(sample, expected);
}

}  // namespace
}  // namespace nHoldex100
