#include "runtime/core/numberParsing.h"

namespace nHolvar100::nQVGarrow_1_0 {

namespace {

bool isSpace(char c) noexcept { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::uint32_t digitValue(char c) noexcept {
  if (c >= '0' && c <= '9') return static_cast<std::uint32_t>(c - '0');
  if (c >= 'a' && c <= 'z') return static_cast<std::uint32_t>(c - 'a' + 10);
  if (c >= 'A' && c <= 'Z') return static_cast<std::uint32_t>(c - 'A' + 10);
  return UINT32_MAX;
}

// Reads digits below radix; false when the number leaves 32 bits.
bool readDigits(const char*& p, std::uint64_t radix, std::uint64_t& value) noexcept {
  value = 0;
  for (std::uint32_t d; (d = digitValue(*p)) < radix; ++p) {
    value = value * radix + d;
    if (value > UINT32_MAX) return false;
  }
  return true;
}

// The magnitude of the text; false for a number beyond 32 bits.
bool parseMagnitude(const char* text, std::uint32_t& result) noexcept {
  result = 0;
  if (text == nullptr) return true;
  const char* p = text;
  while (isSpace(*p)) ++p;
  std::uint64_t radix = 10;
  if (p[0] == '0' && p[1] == 'x') {
    radix = 16;
    p += 2;
  }
  std::uint64_t value = 0;
  if (!readDigits(p, radix, value)) return false;
  if (radix == 10 && *p == '#') {
    ++p;
    if (!readDigits(p, value, value)) return false;
  }
  result = static_cast<std::uint32_t>(value);
  return true;
}

}  // namespace

std::uint32_t parseUnsigned(const char* text) noexcept {
  std::uint32_t value = 0;
  return parseMagnitude(text, value) ? value : 0;
}

std::int32_t parseSigned(const char* text) noexcept {
  if (text == nullptr) return 0;
  const char* p = text;
  while (isSpace(*p)) ++p;
  const bool negative = *p == '-';
  if (negative) ++p;
  std::uint32_t magnitude = 0;
  if (!parseMagnitude(p, magnitude)) return 0;
  if (negative) return magnitude <= 2147483648u ? static_cast<std::int32_t>(0u - magnitude) : 0;
  return magnitude <= 2147483647u ? static_cast<std::int32_t>(magnitude) : 0;
}

}  // namespace nHolvar100::nQVGarrow_1_0
