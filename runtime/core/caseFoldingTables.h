#pragma once
#include <cstddef>

// Full case folding of the six Latin blocks that names are folded in; every
// unit outside them folds to itself. The tables are generated from the
// Unicode CaseFolding.txt by tools/genCaseFolding.py.
namespace nZundes100::nCaseFolding {

template <char16_t tFirst, char16_t tLast, std::size_t tWidth>
struct tBlock {
  static constexpr char16_t kFirst = tFirst;
  static constexpr char16_t kLast = tLast;
  static constexpr std::size_t kCount = tLast - tFirst + 1;
  static constexpr std::size_t kWidth = tWidth;
};

using tLatinBlock = tBlock<0x0041, 0x0232, 2>;  // Basic Latin to Latin Extended-B
using tLatinExtendedAdditionalBlock = tBlock<0x1E00, 0x1E9B, 2>;
using tRomanNumeralBlock = tBlock<0x2160, 0x216F, 1>;
using tCircledLatinBlock = tBlock<0x24B6, 0x24CF, 1>;
using tLigatureBlock = tBlock<0xFB00, 0xFB06, 3>;
using tFullwidthLatinBlock = tBlock<0xFF21, 0xFF3A, 1>;

// Entry per unit (unit - kFirst); a shorter folding ends with a 0 unit.
extern const char16_t kLatinTable[tLatinBlock::kCount][tLatinBlock::kWidth];
extern const char16_t kLatinExtendedAdditionalTable[tLatinExtendedAdditionalBlock::kCount]
                                                   [tLatinExtendedAdditionalBlock::kWidth];
extern const char16_t kRomanNumeralTable[tRomanNumeralBlock::kCount][tRomanNumeralBlock::kWidth];
extern const char16_t kCircledLatinTable[tCircledLatinBlock::kCount][tCircledLatinBlock::kWidth];
extern const char16_t kLigatureTable[tLigatureBlock::kCount][tLigatureBlock::kWidth];
extern const char16_t kFullwidthLatinTable[tFullwidthLatinBlock::kCount][tFullwidthLatinBlock::kWidth];

}  // namespace nZundes100::nCaseFolding
