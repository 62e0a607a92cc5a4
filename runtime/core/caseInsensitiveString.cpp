/*
 * Compares, searches and hashes UTF-16 text without regard to case, and manages the buffer of the
 * string class built on that. compare and find pull folded units from two tFoldedStream readers
 * through walk; the hash folds units itself and must see the same folded sequence, so that texts
 * comparing equal also hash equal. The string's writers finish a new buffer before giving up the
 * old one, so a failed allocation leaves the text intact.
 */
#include "runtime/core/caseInsensitiveString.h"

#include <cstring>
#include <utility>

#include "bosku/allocator.h"

namespace nZundes100 {

namespace {

using tForcer = tLocaleConsideringWideStringCaseForcer;

// Units below 'A' give a negative difference, which turns into a huge unsigned value, so one test
// checks both ends of the range: 'A' gives 0 and becomes 0x61, '@' gives 0xFFFFFFFF and stays.
constexpr char16_t asciiFold(char16_t unit) noexcept {
  return static_cast<char16_t>(static_cast<unsigned>(unit - u'A') < 26u ? unit + 0x20 : unit);
}

// One side of a comparison: the raw units still to read and the rest of the
// folding of the unit read last.
struct tFoldedStream {
  const char16_t* next;
  const char16_t* end;
  char16_t folding[tForcer::kMaxFolding] = {};
  std::size_t length = 0;
  std::size_t index = 0;

  bool atBoundary() const noexcept { return index == length; }
  bool read(char16_t& unit) noexcept {
    if (index == length) {
      if (next == end) return false;
      length = tForcer::forceCase(*next++, folding);
      index = 0;
    }
    unit = folding[index++];
    return true;
  }
};

enum class tWalkEnd { kBothEnded, kFirstEnded, kSecondEnded, kFirstSmaller, kSecondSmaller };

// Walks both folded streams to the first difference or the end of either.
// Where both sides sit between units, equal raw units (and ASCII letters
// that differ only in case) pass without a table lookup.
tWalkEnd walk(tFoldedStream& a, tFoldedStream& b) noexcept {
  for (;;) {
    // The raw shortcut is valid only while neither side holds unread folded units; those come
    // before next in the folded text and would be skipped.
    if (a.atBoundary() && b.atBoundary()) {
      while (a.next != a.end && b.next != b.end) {
        const char16_t x = *a.next;
        const char16_t y = *b.next;
        if (x != y) {
          // One non-ASCII unit is enough to need the table: U+017F folds to 's', so it can equal
          // 'S' although the raw units differ.
          if ((x | y) >= 0x80) break;
          const char16_t fx = asciiFold(x);
          const char16_t fy = asciiFold(y);
          // Order follows the folded values: '_' (0x5F) is smaller than 'A', which counts as 0x61,
          // although its raw value 0x41 is lower.
          if (fx != fy) return fx < fy ? tWalkEnd::kFirstSmaller : tWalkEnd::kSecondSmaller;
        }
        ++a.next;
        ++b.next;
      }
    }
    char16_t x = 0;
    char16_t y = 0;
    const bool hasX = a.read(x);
    const bool hasY = b.read(y);
    if (!hasX || !hasY) {
      return hasX ? tWalkEnd::kSecondEnded : hasY ? tWalkEnd::kFirstEnded : tWalkEnd::kBothEnded;
    }
    if (x != y) return x < y ? tWalkEnd::kFirstSmaller : tWalkEnd::kSecondSmaller;
  }
}

std::size_t fold(char16_t unit, char16_t* out) noexcept {
  if (unit < 0x80) {
    out[0] = asciiFold(unit);
    return 1;
  }
  return tForcer::forceCase(unit, out);
}

}  // namespace

// "straße" and "STRASSE" give 0: four pairs pass raw, then U+00DF yields 's' twice against the two
// 'S' units, and the last pair passes raw again.
int tLocaleConsideringWideStringComparitor::compare(const char16_t* first1, const char16_t* last1,
                                                    const char16_t* first2, const char16_t* last2) noexcept {
  tFoldedStream a{first1, last1};
  tFoldedStream b{first2, last2};
  switch (walk(a, b)) {
    case tWalkEnd::kBothEnded:
      return 0;
    case tWalkEnd::kFirstEnded:
    case tWalkEnd::kFirstSmaller:
      return -1;
    case tWalkEnd::kSecondEnded:
    case tWalkEnd::kSecondSmaller:
      return 1;
  }
  return 0;
}

std::ptrdiff_t tLocaleConsideringWideStringComparitor::find(const char16_t* haystack, std::size_t haystackLength,
                                                            std::size_t start, const char16_t* needle,
                                                            std::size_t needleLength) noexcept {
  if (start >= haystackLength) return -1;
  if (needleLength == 0) {
    // The empty needle's first folded unit reads as its terminator.
    for (std::size_t i = start; i < haystackLength; ++i) {
      if (haystack[i] == u'\0') return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
  }
  // The first folded units of the needle: enough to hold any one unit's folding.
  char16_t head[2 * tForcer::kMaxFolding - 1];
  std::size_t headLength = 0;
  // At most two units are held when the last round starts and it adds at most three, which gives
  // the array's size of five.
  for (std::size_t k = 0; headLength < tForcer::kMaxFolding && k < needleLength; ++k) {
    headLength += fold(needle[k], head + headLength);
  }
  const char16_t* const haystackEnd = haystack + haystackLength;
  for (std::size_t i = start; i < haystackLength; ++i) {
    char16_t folding[tForcer::kMaxFolding];
    const std::size_t length = fold(haystack[i], folding);
    // A match begins with the whole folding of unit i, never inside it.
    if (folding[0] != head[0] || length > headLength) continue;
    // Here length is not above headLength, so the comparison reads only filled units of head. A
    // needle "s" was already passed over at U+00DF, whose folding "ss" is longer.
    if (length > 1 && std::memcmp(folding, head, length * sizeof(char16_t)) != 0) continue;
    tFoldedStream h{haystack + i, haystackEnd};
    tFoldedStream n{needle, needle + needleLength};
    const tWalkEnd end = walk(h, n);
    // The needle must be used up, but haystack units may be left over, even within a folding: "as"
    // is found at 0 in "aß" with one 's' unmatched.
    if (end == tWalkEnd::kBothEnded || end == tWalkEnd::kSecondEnded) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// Pairs are formed over the folded sequence, not over raw units, so "ß" and "SS" both add the word
// 0x00730073, though they take different paths through the loop.
std::uint64_t caseInsensitiveHash(std::u16string_view text) noexcept {
  std::uint64_t hash = 5381;
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  std::uint32_t low = 0;
  bool pending = false;  // a folded unit waits for its high half
  while (p != end) {
    if (!pending) {
      // Two ASCII units make one word without any lookup.
      while (end - p >= 2 && (p[0] | p[1]) < 0x80) {
        hash = hash * 33 + (asciiFold(p[0]) | static_cast<std::uint32_t>(asciiFold(p[1])) << 16);
        p += 2;
      }
      if (p == end) break;
    }
    char16_t folding[tForcer::kMaxFolding];
    const std::size_t length = fold(*p++, folding);
    for (std::size_t k = 0; k < length; ++k) {
      if (pending) {
        hash = hash * 33 + (low | static_cast<std::uint32_t>(folding[k]) << 16);
      } else {
        low = folding[k];
      }
      pending = !pending;
    }
  }
  if (pending) hash = hash * 33 + low;
  return hash;
}

tCaseInsensitiveBasicString::tCaseInsensitiveBasicString(const char16_t* text) noexcept {
  if (text != nullptr) assign(std::u16string_view(text));
}

tCaseInsensitiveBasicString::tCaseInsensitiveBasicString(const char16_t* text, size_type length) noexcept {
  if (text != nullptr) assign(std::u16string_view(text, length));
}

tCaseInsensitiveBasicString::tCaseInsensitiveBasicString(std::u16string_view text) noexcept { assign(text); }

// The flag is taken first, and assign can only add to it, so a failed source or a failed copy both
// leave it set.
tCaseInsensitiveBasicString::tCaseInsensitiveBasicString(const tCaseInsensitiveBasicString& other) noexcept
    : _failed(other._failed) {
  assign(other.view());
}

tCaseInsensitiveBasicString::tCaseInsensitiveBasicString(tCaseInsensitiveBasicString&& other) noexcept
    : _data(std::exchange(other._data, nullptr)),
      _size(std::exchange(other._size, 0)),
      _capacity(std::exchange(other._capacity, 0)),
      _failed(std::exchange(other._failed, false)) {}

tCaseInsensitiveBasicString& tCaseInsensitiveBasicString::operator=(const tCaseInsensitiveBasicString& other) noexcept {
  if (this != &other) {
    assign(other.view());
    _failed = _failed || other._failed;
  }
  return *this;
}

tCaseInsensitiveBasicString& tCaseInsensitiveBasicString::operator=(tCaseInsensitiveBasicString&& other) noexcept {
  // Without this test a self-move would free the buffer it is about to take.
  if (this != &other) {
    bskFree(_data);
    _data = std::exchange(other._data, nullptr);
    _size = std::exchange(other._size, 0);
    _capacity = std::exchange(other._capacity, 0);
    _failed = std::exchange(other._failed, false);
  }
  return *this;
}

tCaseInsensitiveBasicString& tCaseInsensitiveBasicString::operator=(std::u16string_view text) noexcept {
  assign(text);
  return *this;
}

tCaseInsensitiveBasicString::~tCaseInsensitiveBasicString() { bskFree(_data); }

bool tCaseInsensitiveBasicString::reserve(size_type capacity) noexcept {
  // The null test makes reserve(0) on a new string allocate a buffer that holds just the
  // terminator.
  if (capacity <= _capacity && _data != nullptr) return true;
  if (capacity >= SIZE_MAX / sizeof(char16_t) - 1) return fail();
  auto* fresh = static_cast<char16_t*>(bskAllocate((capacity + 1) * sizeof(char16_t)));
  if (fresh == nullptr) return fail();
  if (_size != 0) std::memcpy(fresh, _data, _size * sizeof(char16_t));
  fresh[_size] = u'\0';
  bskFree(_data);
  _data = fresh;
  _capacity = capacity;
  return true;
}

bool tCaseInsensitiveBasicString::assign(std::u16string_view text) noexcept {
  if (text.empty()) {
    clear();
    return true;
  }
  // The text may lie inside this string's own buffer: copy before freeing.
  if (text.size() > _capacity || _data == nullptr) {
    // fresh frees the old buffer when it leaves scope after the swap. Its own flag is lost with
    // it, so fail() records a failure on this string.
    tCaseInsensitiveBasicString fresh;
    if (!fresh.reserve(text.size())) return fail();
    std::memcpy(fresh._data, text.data(), text.size() * sizeof(char16_t));
    fresh._data[text.size()] = u'\0';
    fresh._size = text.size();
    std::swap(_data, fresh._data);
    std::swap(_size, fresh._size);
    std::swap(_capacity, fresh._capacity);
    return true;
  }
  std::memmove(_data, text.data(), text.size() * sizeof(char16_t));
  _size = text.size();
  // Written after the move: for a text taken from this buffer, an earlier terminator could
  // overwrite a unit still to be copied.
  _data[_size] = u'\0';
  return true;
}

bool tCaseInsensitiveBasicString::append(std::u16string_view text) noexcept {
  if (text.empty()) return true;
  if (text.size() > SIZE_MAX / 4 - _size) return fail();
  const size_type needed = _size + text.size();
  if (needed > _capacity || _data == nullptr) {
    tCaseInsensitiveBasicString fresh;
    // Growth at least doubles the capacity: a string full at 10 units goes to 20 for one more
    // unit, but to 25 for 15 more.
    if (!fresh.reserve(needed > 2 * _capacity ? needed : 2 * _capacity)) return fail();
    if (_size != 0) std::memcpy(fresh._data, _data, _size * sizeof(char16_t));
    std::memcpy(fresh._data + _size, text.data(), text.size() * sizeof(char16_t));
    std::swap(_data, fresh._data);
    // The old buffer, which text may point into, lives on in fresh until the end of this block.
    std::swap(_capacity, fresh._capacity);
  } else {
    std::memmove(_data + _size, text.data(), text.size() * sizeof(char16_t));
  }
  _size = needed;
  _data[_size] = u'\0';
  return true;
}

tCaseInsensitiveBasicString tCaseInsensitiveBasicString::substr(size_type position, size_type count) const noexcept {
  tCaseInsensitiveBasicString part;
  part._failed = _failed;
  // view().substr throws for a position beyond the end, which would end the program in this
  // noexcept function; such a position gives an empty string instead.
  if (position < _size) part.assign(view().substr(position, count));
  return part;
}

}  // namespace nZundes100
