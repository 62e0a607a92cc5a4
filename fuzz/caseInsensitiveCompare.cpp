// compare, find and the hash against the fold-everything definitions, on
// texts built from the units where folding matters (and any others).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "runtime/core/caseInsensitiveString.h"
#include "tests/support/foldingOracle.h"

namespace {

// Each input byte picks a unit: mostly from a folding-relevant alphabet, the
// rest raw from the next two bytes.
std::u16string decode(const std::uint8_t*& p, const std::uint8_t* end, std::size_t maxUnits) {
  static constexpr char16_t kAlphabet[] = {
      u'a',      u'A',      u's',      u'S',      u'f',      u'F',      u'i',      u'I',      u't',
      u'T',      u'l',      u'\u00DF', u'\u0130', u'\u0307', u'\u0131', u'\uFB00', u'\uFB01', u'\uFB02',
      u'\uFB03', u'\uFB04', u'\uFB05', u'\uFB06', u'\u017F', u'\u1E9E', u'\u1E96', u'h',      u'\u0331',
      u'\u00FF', u'\u0178', u'\u2160', u'\u2170', u'\u24B6', u'\uFF21', u'/',      u'0',      u'\0'};
  std::u16string text;
  while (p != end && text.size() < maxUnits) {
    const std::uint8_t b = *p++;
    if (b == 0xFF) break;  // separator
    if (b < 0xF0 || end - p < 2) {
      text.push_back(kAlphabet[b % std::size(kAlphabet)]);
    } else {
      text.push_back(static_cast<char16_t>(p[0] | p[1] << 8));
      p += 2;
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using nZundes100::tLocaleConsideringWideStringComparitor;
  if (size == 0) return 0;
  const std::size_t start = data[0] % 8;
  const std::uint8_t* p = data + 1;
  const std::uint8_t* const end = data + size;
  const std::u16string a = decode(p, end, 64);
  const std::u16string b = decode(p, end, 64);
  const std::u16string needle = decode(p, end, 8);

  // Exactly sized copies without terminators, so any read past an end is caught.
  const std::vector<char16_t> ra(a.begin(), a.end());
  const std::vector<char16_t> rb(b.begin(), b.end());
  const std::vector<char16_t> rn(needle.begin(), needle.end());
  const int fast = tLocaleConsideringWideStringComparitor::compare(ra.data(), ra.data() + ra.size(), rb.data(),
                                                                   rb.data() + rb.size());
  if (fast != nFoldingOracle::naiveCompare(a, b)) std::abort();
  const std::ptrdiff_t at =
      tLocaleConsideringWideStringComparitor::find(ra.data(), ra.size(), start, rn.data(), rn.size());
  if (at != nFoldingOracle::naiveFind(a, start, needle)) std::abort();
  if (nZundes100::caseInsensitiveHash(std::u16string_view(ra.data(), ra.size())) != nFoldingOracle::naiveHash(a))
    std::abort();
  if (fast == 0 && nZundes100::caseInsensitiveHash(a) != nZundes100::caseInsensitiveHash(b)) std::abort();
  return 0;
}
