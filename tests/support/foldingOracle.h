#pragma once
// The plain fold-everything definitions of compare, find and hash that the fast case-insensitive walks must
// agree with; the unit tests and fuzz targets check against them, the benchmark uses them as the baseline.

#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/caseInsensitiveString.h"

namespace nFoldingOracle {

inline std::u16string foldAll(std::u16string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (char16_t unit : text) {
    char16_t folding[3];
    const std::size_t n = nZundes100::tLocaleConsideringWideStringCaseForcer::forceCase(unit, folding);
    out.append(folding, n);
  }
  return out;
}

inline int naiveCompare(std::u16string_view a, std::u16string_view b) {
  const int c = foldAll(a).compare(foldAll(b));  // char_traits<char16_t> compares unsigned units
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Smallest i >= start where the folded needle is a prefix of the folded
// haystack from i, and unit i begins the folded needle (raw unit equal to its
// first folded unit, or its whole folding equal to the needle's first units).
inline std::ptrdiff_t naiveFind(std::u16string_view haystack, std::size_t start, std::u16string_view needle) {
  const std::u16string foldedNeedle = foldAll(needle);
  const char16_t firstFolded = foldedNeedle.empty() ? u'\0' : foldedNeedle[0];
  for (std::size_t i = start; i < haystack.size(); ++i) {
    const std::u16string rest = foldAll(haystack.substr(i));
    if (rest.size() < foldedNeedle.size() || rest.compare(0, foldedNeedle.size(), foldedNeedle) != 0) continue;
    const std::u16string unitFolding = foldAll(haystack.substr(i, 1));
    const bool beginsNeedle =
        haystack[i] == firstFolded ||
        (unitFolding.size() <= foldedNeedle.size() && foldedNeedle.compare(0, unitFolding.size(), unitFolding) == 0);
    if (beginsNeedle) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

inline std::uint64_t naiveHash(std::u16string_view text) {
  const std::u16string folded = foldAll(text);
  std::uint64_t h = 5381;
  for (std::size_t i = 0; i < folded.size(); i += 2) {
    std::uint32_t word = folded[i];
    if (i + 1 < folded.size()) word |= static_cast<std::uint32_t>(folded[i + 1]) << 16;
    h = h * 33 + word;
  }
  return h;
}

}  // namespace nFoldingOracle
