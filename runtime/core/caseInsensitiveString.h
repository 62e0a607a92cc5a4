#pragma once
// tCaseInsensitiveBasicString for names (keeps its case; compares, searches and hashes folded; platform
// memory, never throws, sticky allocation flag carried by copies), its forcer, comparator and hasher.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/core/caseFoldingTables.h"

namespace nZundes100 {

// Case folding of one UTF-16 unit into one to three units (Unicode full case
// folding inside six Latin blocks; everything else folds to itself).
class tLocaleConsideringWideStringCaseForcer {
 public:
  static constexpr std::size_t kMaxFolding = 3;

  // Writes the folding of unit into out and returns its length (1 to 3).
  static std::size_t forceCase(char16_t unit, char16_t out[kMaxFolding]) noexcept {
    using namespace nCaseFolding;
    if (unit < tLatinBlock::kFirst) {
      out[0] = unit;
      return 1;
    }
    if (unit <= u'Z') {
      out[0] = static_cast<char16_t>(unit + 0x20);
      return 1;
    }
    if (unit <= tLatinBlock::kLast) return copy(kLatinTable[unit - tLatinBlock::kFirst], out);
    if (unit < tLatinExtendedAdditionalBlock::kFirst) return self(unit, out);
    if (unit <= tLatinExtendedAdditionalBlock::kLast)
      return copy(kLatinExtendedAdditionalTable[unit - tLatinExtendedAdditionalBlock::kFirst], out);
    if (unit >= tRomanNumeralBlock::kFirst && unit <= tRomanNumeralBlock::kLast)
      return copy(kRomanNumeralTable[unit - tRomanNumeralBlock::kFirst], out);
    if (unit >= tCircledLatinBlock::kFirst && unit <= tCircledLatinBlock::kLast)
      return copy(kCircledLatinTable[unit - tCircledLatinBlock::kFirst], out);
    if (unit >= tLigatureBlock::kFirst && unit <= tLigatureBlock::kLast)
      return copy(kLigatureTable[unit - tLigatureBlock::kFirst], out);
    if (unit >= tFullwidthLatinBlock::kFirst && unit <= tFullwidthLatinBlock::kLast)
      return copy(kFullwidthLatinTable[unit - tFullwidthLatinBlock::kFirst], out);
    return self(unit, out);
  }

 private:
  static std::size_t self(char16_t unit, char16_t* out) noexcept {
    out[0] = unit;
    return 1;
  }
  template <std::size_t tWidth>
  static std::size_t copy(const char16_t (&entry)[tWidth], char16_t* out) noexcept {
    std::size_t n = 0;
    do {
      out[n] = entry[n];
      ++n;
    } while (n < tWidth && entry[n] != 0);
    return n;
  }
};

// Case-insensitive comparison and search of UTF-16 ranges under the folding
// above. Equal units are compared raw; folding is looked up only where the
// raw units differ.
class tLocaleConsideringWideStringComparitor {
 public:
  // Sign of the comparison of the folded texts (unsigned units; a proper
  // prefix is smaller): -1, 0 or 1.
  static int compare(const char16_t* first1, const char16_t* last1, const char16_t* first2,
                     const char16_t* last2) noexcept;

  // Smallest index not below start where the folded needle matches; a match
  // may end inside the folding of its last unit but never begins inside one.
  // -1 when there is none (and for an empty needle, unless a NUL unit is met).
  static std::ptrdiff_t find(const char16_t* haystack, std::size_t haystackLength, std::size_t start,
                             const char16_t* needle, std::size_t needleLength) noexcept;

  bool operator()(std::u16string_view a, std::u16string_view b) const noexcept {
    return compare(a.data(), a.data() + a.size(), b.data(), b.data() + b.size()) < 0;
  }
};

// djb2 over the folded units taken in pairs as 32-bit words (first unit low).
std::uint64_t caseInsensitiveHash(std::u16string_view text) noexcept;

// Wide string in platform memory whose comparisons, searches and hash fold
// case; the text itself keeps its case. It never throws: an allocation that
// fails leaves the text as it was and sets a sticky flag, which the owner
// turns into kOutOfMemory at its next checkpoint. Copies carry the flag.
class tCaseInsensitiveBasicString {
 public:
  using value_type = char16_t;
  using size_type = std::size_t;
  static constexpr size_type npos = static_cast<size_type>(-1);

  tCaseInsensitiveBasicString() noexcept = default;
  tCaseInsensitiveBasicString(const char16_t* text) noexcept;  // NOLINT: names are written as literals
  tCaseInsensitiveBasicString(const char16_t* text, size_type length) noexcept;
  explicit tCaseInsensitiveBasicString(std::u16string_view text) noexcept;
  tCaseInsensitiveBasicString(const tCaseInsensitiveBasicString& other) noexcept;
  tCaseInsensitiveBasicString(tCaseInsensitiveBasicString&& other) noexcept;
  tCaseInsensitiveBasicString& operator=(const tCaseInsensitiveBasicString& other) noexcept;
  tCaseInsensitiveBasicString& operator=(tCaseInsensitiveBasicString&& other) noexcept;
  tCaseInsensitiveBasicString& operator=(std::u16string_view text) noexcept;
  ~tCaseInsensitiveBasicString();

  // Each returns false (flag set, text unchanged) when memory runs out.
  bool assign(std::u16string_view text) noexcept;
  bool append(std::u16string_view text) noexcept;
  bool push_back(char16_t unit) noexcept { return append(std::u16string_view(&unit, 1)); }
  bool reserve(size_type capacity) noexcept;
  void clear() noexcept {
    _size = 0;
    if (_data != nullptr) _data[0] = u'\0';
  }

  size_type size() const noexcept { return _size; }
  size_type length() const noexcept { return _size; }
  bool empty() const noexcept { return _size == 0; }
  const char16_t* data() const noexcept { return c_str(); }
  const char16_t* c_str() const noexcept { return _data != nullptr ? _data : u""; }
  // Both ends from the one pointer: two evaluations of u"" can be two
  // objects when begin and end are bound in different libraries.
  const char16_t* begin() const noexcept { return _data; }
  const char16_t* end() const noexcept { return _data + _size; }
  char16_t operator[](size_type i) const noexcept { return _data[i]; }
  char16_t& operator[](size_type i) noexcept { return _data[i]; }
  std::u16string_view view() const noexcept { return {c_str(), _size}; }
  operator std::u16string_view() const noexcept { return view(); }
  // A plain (case-keeping, standard-library) copy of the text.
  std::u16string toU16String() const { return std::u16string(view()); }

  // The units [position, position + count) clipped to the text; the flag
  // is carried over and set when the copy fails.
  tCaseInsensitiveBasicString substr(size_type position, size_type count = npos) const noexcept;

  // Case-insensitive: -1, 0, 1.
  int compare(std::u16string_view other) const noexcept {
    return tLocaleConsideringWideStringComparitor::compare(begin(), end(), other.data(), other.data() + other.size());
  }
  // Case-insensitive search from start; npos when absent.
  size_type find(std::u16string_view needle, size_type start = 0) const noexcept {
    const std::ptrdiff_t at =
        tLocaleConsideringWideStringComparitor::find(c_str(), _size, start, needle.data(), needle.size());
    return at < 0 ? npos : static_cast<size_type>(at);
  }
  std::uint64_t hash() const noexcept { return caseInsensitiveHash(view()); }

  bool allocationFailed() const noexcept { return _failed; }
  void clearAllocationFailed() noexcept { _failed = false; }

  friend bool operator==(const tCaseInsensitiveBasicString& a, const tCaseInsensitiveBasicString& b) noexcept {
    return a.compare(b.view()) == 0;
  }
  friend bool operator==(const tCaseInsensitiveBasicString& a, std::u16string_view b) noexcept {
    return a.compare(b) == 0;
  }
  friend bool operator==(const tCaseInsensitiveBasicString& a, const char16_t* b) noexcept {
    return a.compare(std::u16string_view(b)) == 0;
  }
  friend int operator<=>(const tCaseInsensitiveBasicString& a, const tCaseInsensitiveBasicString& b) noexcept {
    return a.compare(b.view());
  }

 private:
  bool fail() noexcept {
    _failed = true;
    return false;
  }

  char16_t* _data = nullptr;  // terminated when not null
  size_type _size = 0;
  size_type _capacity = 0;  // units, not counting the terminator
  bool _failed = false;
};

// Hash functor for unordered containers keyed by names.
struct tCaseInsensitiveHasher {
  std::size_t operator()(std::u16string_view text) const noexcept {
    return static_cast<std::size_t>(caseInsensitiveHash(text));
  }
};

}  // namespace nZundes100

namespace nHolvar100 {
using nZundes100::tCaseInsensitiveBasicString;
}  // namespace nHolvar100
namespace nHoldex100 {
using nZundes100::tCaseInsensitiveBasicString;
}  // namespace nHoldex100
