// compare, find and hash of channel and terminal names: the module's walk,
// the naive fold-then-compare version (folding into stack buffers, so it
// measures folding rather than allocation), and a plain ASCII
// case-insensitive version as the floor.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/core/caseInsensitiveString.h"
#include "tests/support/foldingOracle.h"

namespace {

using nZundes100::tLocaleConsideringWideStringComparitor;

constexpr char16_t asciiFold(char16_t c) { return static_cast<char16_t>(c >= u'A' && c <= u'Z' ? c + 0x20 : c); }

int asciiCompare(std::u16string_view a, std::u16string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t x = asciiFold(a[i]);
    const char16_t y = asciiFold(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::ptrdiff_t asciiFind(std::u16string_view haystack, std::u16string_view needle) {
  if (needle.size() > haystack.size()) return -1;
  for (std::size_t i = 0; i + needle.size() <= haystack.size(); ++i) {
    std::size_t k = 0;
    while (k < needle.size() && asciiFold(haystack[i + k]) == asciiFold(needle[k])) ++k;
    if (k == needle.size()) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

std::uint64_t asciiHash(std::u16string_view text) {
  std::uint64_t h = 5381;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    std::uint32_t word = asciiFold(text[i]);
    if (i + 1 < text.size()) word |= static_cast<std::uint32_t>(asciiFold(text[i + 1])) << 16;
    h = h * 33 + word;
  }
  return h;
}

// The naive baseline: everything folded first, into buffers on the stack.
constexpr std::size_t kFoldRoom = 3 * 512;  // every unit folds to at most three

struct tFolded {
  char16_t units[kFoldRoom];
  std::uint16_t unitStart[kFoldRoom];  // 1 where a source unit's folding begins
  std::size_t size = 0;
};

void foldInto(std::u16string_view text, tFolded& out) {
  out.size = 0;
  for (char16_t unit : text) {
    if (out.size + 3 > kFoldRoom) std::abort();  // the benchmark's texts fit
    const std::size_t n = nZundes100::tLocaleConsideringWideStringCaseForcer::forceCase(unit, out.units + out.size);
    for (std::size_t k = 0; k < n; ++k) out.unitStart[out.size + k] = k == 0 ? 1 : 0;
    out.size += n;
  }
}

int naiveCompare(std::u16string_view a, std::u16string_view b) {
  tFolded x;
  tFolded y;
  foldInto(a, x);
  foldInto(b, y);
  const std::u16string_view fx(x.units, x.size);
  const std::u16string_view fy(y.units, y.size);
  const int c = fx.compare(fy);
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// As the oracle: a match begins where a source unit's folding begins, and a
// unit whose folding outruns the needle begins it only with its raw unit.
std::ptrdiff_t naiveFind(std::u16string_view haystack, std::u16string_view needle) {
  tFolded h;
  tFolded n;
  foldInto(haystack, h);
  foldInto(needle, n);
  const std::u16string_view fh(h.units, h.size);
  const std::u16string_view fn(n.units, n.size);
  std::ptrdiff_t unit = -1;
  for (std::size_t at = 0; at < fh.size(); ++at) {
    if (h.unitStart[at] == 0) continue;
    ++unit;
    if (fh.size() - at < fn.size() || fh.compare(at, fn.size(), fn) != 0) continue;
    std::size_t length = 1;
    while (at + length < fh.size() && h.unitStart[at + length] == 0) ++length;
    if (length <= fn.size() || (!fn.empty() && haystack[static_cast<std::size_t>(unit)] == fn[0])) return unit;
  }
  return -1;
}

std::uint64_t naiveHash(std::u16string_view text) {
  tFolded folded;
  foldInto(text, folded);
  std::uint64_t h = 5381;
  for (std::size_t i = 0; i < folded.size; i += 2) {
    std::uint32_t word = folded.units[i];
    if (i + 1 < folded.size) word |= static_cast<std::uint32_t>(folded.units[i + 1]) << 16;
    h = h * 33 + word;
  }
  return h;
}

int fastCompare(std::u16string_view a, std::u16string_view b) {
  return tLocaleConsideringWideStringComparitor::compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size());
}
std::ptrdiff_t fastFind(std::u16string_view haystack, std::u16string_view needle) {
  return tLocaleConsideringWideStringComparitor::find(haystack.data(), haystack.size(), 0, needle.data(),
                                                      needle.size());
}

struct tPair {
  const char* name;
  std::u16string_view a, b;
};
constexpr tPair kPairs[] = {
    {"channelSameCase", u"Dev1/ai0", u"Dev1/ai0"},
    {"channelOtherCase", u"Dev1/ai0", u"dev1/AI0"},
    {"channelDiffers", u"Dev1/ai0", u"Dev1/ai1"},
    {"terminalOtherCase", u"/Dev1/PFI0", u"/dev1/pfi0"},
    {"longTerminal", u"/Dev1/ai/SampleClockTimebase", u"/DEV1/AI/SAMPLECLOCKTIMEBASE"},
    // Folds to another length, so the walk falls back to the folded stream.
    {"nonAsciiSharpS", u"/Dev1/Stra\u00DFe/ai0", u"/dev1/STRASSE/AI0"},
};

const std::u16string& terminalList() {
  static const std::u16string list = [] {
    std::u16string s;
    const char16_t* names[] = {
        u"PFI", u"RTSI", u"ai/SampleClock", u"ao/SampleClock", u"ai/StartTrigger", u"ai/ReferenceTrigger", u"ctr"};
    for (const char16_t* name : names) {
      for (int i = 0; i < 8; ++i) {
        s += u"/Dev1/";
        s += name;
        s += static_cast<char16_t>(u'0' + i);
        s += u", ";
      }
    }
    s += u"/Dev1/PauseTrigger";
    return s;
  }();
  return list;
}
constexpr std::u16string_view kNeedle = u"/dev1/pausetrigger";

template <class tCompare>
void runCompare(benchmark::State& state, tCompare compare) {
  const tPair& pair = kPairs[state.range(0)];
  state.SetLabel(pair.name);
  for (auto _ : state) {
    std::u16string_view a = pair.a;
    std::u16string_view b = pair.b;
    benchmark::DoNotOptimize(a);
    benchmark::DoNotOptimize(b);
    benchmark::DoNotOptimize(compare(a, b));
  }
}

void BM_CompareFast(benchmark::State& state) { runCompare(state, fastCompare); }
void BM_CompareNaive(benchmark::State& state) { runCompare(state, naiveCompare); }
void BM_CompareAsciiFloor(benchmark::State& state) { runCompare(state, asciiCompare); }
BENCHMARK(BM_CompareFast)->DenseRange(0, 5);
BENCHMARK(BM_CompareNaive)->DenseRange(0, 5);
BENCHMARK(BM_CompareAsciiFloor)->DenseRange(0, 5);

template <class tFind>
void runFind(benchmark::State& state, tFind find) {
  const std::u16string& list = terminalList();
  for (auto _ : state) {
    std::u16string_view haystack = list;
    std::u16string_view needle = kNeedle;
    benchmark::DoNotOptimize(haystack);
    benchmark::DoNotOptimize(needle);
    benchmark::DoNotOptimize(find(haystack, needle));
  }
}
void BM_FindFast(benchmark::State& state) { runFind(state, fastFind); }
void BM_FindNaive(benchmark::State& state) { runFind(state, naiveFind); }
void BM_FindAsciiFloor(benchmark::State& state) { runFind(state, asciiFind); }
BENCHMARK(BM_FindFast);
BENCHMARK(BM_FindNaive);
BENCHMARK(BM_FindAsciiFloor);

template <class tHash>
void runHash(benchmark::State& state, tHash hash) {
  const tPair& pair = kPairs[state.range(0)];
  state.SetLabel(pair.name);
  for (auto _ : state) {
    std::u16string_view text = pair.b;
    benchmark::DoNotOptimize(text);
    benchmark::DoNotOptimize(hash(text));
  }
}
void BM_HashFast(benchmark::State& state) { runHash(state, nZundes100::caseInsensitiveHash); }
void BM_HashNaive(benchmark::State& state) { runHash(state, naiveHash); }
void BM_HashAsciiFloor(benchmark::State& state) { runHash(state, asciiHash); }
BENCHMARK(BM_HashFast)->Arg(1)->Arg(4)->Arg(5);
BENCHMARK(BM_HashNaive)->Arg(1)->Arg(4)->Arg(5);
BENCHMARK(BM_HashAsciiFloor)->Arg(1)->Arg(4)->Arg(5);

// The stack-buffer baseline answers as the oracle does.
const bool gBaselineAgrees = [] {
  for (const tPair& pair : kPairs) {
    if (naiveCompare(pair.a, pair.b) != nFoldingOracle::naiveCompare(pair.a, pair.b) ||
        naiveHash(pair.b) != nFoldingOracle::naiveHash(pair.b))
      std::abort();
  }
  if (naiveFind(terminalList(), kNeedle) != nFoldingOracle::naiveFind(terminalList(), 0, kNeedle)) std::abort();
  return true;
}();

}  // namespace
