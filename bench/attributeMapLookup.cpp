// Attribute lookup by ID through an expert's attribute map, for the two
// largest expert vocabularies, against indexing a plain array of the same
// attributes as the floor. The IDs are visited in a scrambled order so that
// neither version can follow a stride.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"
#include "nArbo200/tAttribute.h"

namespace {

using nHoldex100::iAttributeHash;

const iAttributeHash& hashNamed(const char* name) {
  for (const auto& entry : nHoldex100::kAttributeHashCatalog) {
    if (std::strcmp(entry.hashClassName, name) == 0) return *entry.hash;
  }
  std::abort();
}

struct tFixture {
  explicit tFixture(const iAttributeHash& hash) {
    nWenda100::tStatus2 status;
    map.initialize(nullptr, hash, status);
    const std::uint32_t count = hash.getCount();
    attributes.reserve(count);
    plain.resize(count);
    for (const std::uint32_t* id = hash.begin(); id != hash.end(); ++id) {
      attributes.push_back(std::make_unique<nArbo200::tAttribute<double>>(*id));
      map.addAttribute(*attributes.back(), status);
      plain[hash.getIndex(*id)] = attributes.back().get();
    }
    // A fixed scramble: stride coprime to the count.
    for (std::uint32_t k = 0; k < count; ++k) {
      const std::uint32_t pick = (k * 37u + 11u) % count;
      ids.push_back(hash.begin()[pick]);
      indexes.push_back(hash.getIndex(hash.begin()[pick]));
    }
    if (status.isFatal()) std::abort();
  }
  nHoldex100::tPlexAttributeMap map;
  std::vector<std::unique_ptr<nArbo200::tAttribute<double>>> attributes;
  std::vector<nArbo200::iAttribute*> plain;
  std::vector<std::uint32_t> ids;
  std::vector<std::uint32_t> indexes;
};

void lookThroughMap(benchmark::State& state, const char* hashName) {
  tFixture fixture(hashNamed(hashName));
  // Through the provider interface, as initializers and the host ask.
  nArbo200::iAttributeProvider& provider = fixture.map;
  nWenda100::tStatus2 status;
  for (auto _ : state) {
    for (auto id : fixture.ids) benchmark::DoNotOptimize(provider.getAttributePtr(id, status));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fixture.ids.size()));
}

void indexPlainArray(benchmark::State& state, const char* hashName) {
  tFixture fixture(hashNamed(hashName));
  for (auto _ : state) {
    for (auto index : fixture.indexes) benchmark::DoNotOptimize(fixture.plain[index]);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fixture.indexes.size()));
}

constexpr char kConversionLevel[] = "nHoldex100::tAIConversionLevelTimingExpertAttributeHash";
constexpr char kSampleLevel[] = "nHoldex100::tAISampleLevelTimingExpertAttributeHash";

BENCHMARK_CAPTURE(lookThroughMap, conversionLevel148, kConversionLevel);
BENCHMARK_CAPTURE(indexPlainArray, conversionLevel148, kConversionLevel);
BENCHMARK_CAPTURE(lookThroughMap, sampleLevel131, kSampleLevel);
BENCHMARK_CAPTURE(indexPlainArray, sampleLevel131, kSampleLevel);

}  // namespace
