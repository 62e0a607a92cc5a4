// Attribute lookup by ID through an expert's attribute map, for the two
// largest expert vocabularies, against indexing a plain array of the same
// attributes as the floor. The IDs are visited in a scrambled order so that
// neither version can follow a stride; the results are summed, so the loops
// keep their state in registers as code between lookups would.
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

// An expert asking its own map.
void lookThroughMap(benchmark::State& state, const char* hashName) {
  tFixture fixture(hashNamed(hashName));
  nWenda100::tStatus2 status;
  for (auto _ : state) {
    std::uintptr_t found = 0;
    for (auto id : fixture.ids) found += reinterpret_cast<std::uintptr_t>(fixture.map.getAttributePtr(id, status));
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fixture.ids.size()));
}

// Through the provider interface, as the initializers and the host ask: the
// same lookup behind one virtual call.
void lookThroughProvider(benchmark::State& state, const char* hashName) {
  tFixture fixture(hashNamed(hashName));
  nArbo200::iAttributeProvider* provider = &fixture.map;
  benchmark::DoNotOptimize(provider);
  nWenda100::tStatus2 status;
  for (auto _ : state) {
    std::uintptr_t found = 0;
    for (auto id : fixture.ids) found += reinterpret_cast<std::uintptr_t>(provider->getAttributePtr(id, status));
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fixture.ids.size()));
}

void indexPlainArray(benchmark::State& state, const char* hashName) {
  tFixture fixture(hashNamed(hashName));
  for (auto _ : state) {
    std::uintptr_t found = 0;
    for (auto index : fixture.indexes) found += reinterpret_cast<std::uintptr_t>(fixture.plain[index]);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(fixture.indexes.size()));
}

constexpr char kConversionLevel[] = "nHoldex100::tAIConversionLevelTimingExpertAttributeHash";
constexpr char kSampleLevel[] = "nHoldex100::tAISampleLevelTimingExpertAttributeHash";

BENCHMARK_CAPTURE(lookThroughMap, conversionLevel148, kConversionLevel);
BENCHMARK_CAPTURE(lookThroughProvider, conversionLevel148, kConversionLevel);
BENCHMARK_CAPTURE(indexPlainArray, conversionLevel148, kConversionLevel);
BENCHMARK_CAPTURE(lookThroughMap, sampleLevel131, kSampleLevel);
BENCHMARK_CAPTURE(lookThroughProvider, sampleLevel131, kSampleLevel);
BENCHMARK_CAPTURE(indexPlainArray, sampleLevel131, kSampleLevel);

}  // namespace
