// The number parsers and formatters on arbitrary text: no read past the
// terminator, no wrap, and formatting round-trips through parsing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/core/numberParsing.h"
#include "runtime/core/textFormatting.h"

namespace {

// Decimal reference for texts of white space and digits only.
bool plainDecimal(const std::string& text, std::uint64_t& value) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  value = 0;
  bool overflow = false;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    if (value > UINT32_MAX) {
      overflow = true;
      value = UINT32_MAX + 1ull;
    }
  }
  if (overflow) value = 0;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nHolvar100::nQVGarrow_1_0;
  // An exactly sized heap copy, so any read past the terminator is caught.
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  std::memcpy(copy, text.c_str(), text.size() + 1);
  const std::uint32_t value = parseUnsigned(copy);
  const std::int32_t signedValue = parseSigned(copy);
  std::free(copy);

  std::uint64_t reference = 0;
  if (plainDecimal(text, reference) && value != reference) std::abort();
  if (signedValue > 0 && static_cast<std::uint32_t>(signedValue) != value) std::abort();

  char digits[11];
  char* terminator = formatUnsignedDecimal(digits, value);
  if (*terminator != '\0' || parseUnsigned(digits) != value) std::abort();

  // Fuzzed capacity: the result is always terminated within it.
  const std::size_t capacity = size == 0 ? 0 : data[0] % 24;
  char16_t wide[24];
  std::memset(wide, 0xA5, sizeof wide);
  const int written = formatWide(wide, capacity, u"AIGND/%d line%lu %s", signedValue, value, u"x");
  if (capacity > 0) {
    std::size_t length = 0;
    while (length < capacity && wide[length] != u'\0') ++length;
    if (length == capacity) std::abort();
    if (written >= 0 && static_cast<std::size_t>(written) != length) std::abort();
  }
  for (std::size_t i = capacity; i < 24; ++i) {
    if (wide[i] != 0xA5A5) std::abort();
  }
  return 0;
}
