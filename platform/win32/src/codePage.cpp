#include "win32/codePage.h"

#include <atomic>
#include <string>

#include "win32/kernel.h"
#include "win32Control/control.h"

namespace {

std::atomic<UINT> gAnsiCodePage{1252};
std::atomic<bool> gFailConversions{false};

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones map to the C1 control of the same value.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

UINT resolve(UINT codePage) noexcept { return codePage == CP_ACP ? gAnsiCodePage.load() : codePage; }

int fail(LONG error) noexcept {
  SetLastError(static_cast<DWORD>(error));
  return 0;
}

void decode1252(const unsigned char* in, std::size_t n, std::u16string& out) {
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char c = in[i];
    out.push_back(c >= 0x80 && c <= 0x9F ? kHigh1252[c - 0x80] : static_cast<char16_t>(c));
  }
}

// Ill-formed sequences become U+FFFD, one per maximal invalid prefix.
void decodeUtf8(const unsigned char* in, std::size_t n, std::u16string& out) {
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = in[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    std::size_t length = 0;
    char32_t code = 0;
    char32_t minimum = 0;
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1Fu;
      minimum = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0Fu;
      minimum = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07u;
      minimum = 0x10000;
    }
    std::size_t k = 1;
    if (length != 0) {
      for (; k < length && i + k < n && (in[i + k] & 0xC0) == 0x80; ++k) code = code << 6 | (in[i + k] & 0x3Fu);
    }
    if (length == 0 || k < length || code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
      out.push_back(0xFFFD);
      i += length == 0 ? 1 : k;
      continue;
    }
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
    i += length;
  }
}

void encode1252(const char16_t* in, std::size_t n, std::string& out, char defaultChar, bool& usedDefault) {
  for (std::size_t i = 0; i < n; ++i) {
    const char16_t u = in[i];
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out.push_back(static_cast<char>(u));
      continue;
    }
    int found = -1;
    for (int k = 0; k < 32; ++k) {
      if (kHigh1252[k] == u) found = k;
    }
    if (found >= 0) {
      out.push_back(static_cast<char>(0x80 + found));
    } else {
      out.push_back(defaultChar);
      usedDefault = true;
    }
  }
}

// Lone surrogates are encoded as U+FFFD.
void encodeUtf8(const char16_t* in, std::size_t n, std::string& out) {
  for (std::size_t i = 0; i < n; ++i) {
    char32_t code = in[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < n && in[i + 1] >= 0xDC00 && in[i + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (in[i + 1] - 0xDC00u);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | code >> 6));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | code >> 12));
      out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | code >> 18));
      out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
}

template <class tUnit>
std::size_t inputLength(const tUnit* in, int length) noexcept {
  if (length >= 0) return static_cast<std::size_t>(length);
  std::size_t n = 0;
  while (in[n] != 0) ++n;
  return n + 1;  // the terminator is converted too
}

template <class tUnit, class tText>
int deliver(const tText& text, tUnit* out, int outLength) noexcept {
  if (text.size() > 0x7FFFFFFF) return fail(ERROR_INVALID_PARAMETER);
  const int needed = static_cast<int>(text.size());
  if (outLength == 0) return needed;
  if (needed > outLength) return fail(ERROR_INSUFFICIENT_BUFFER);
  for (std::size_t i = 0; i < text.size(); ++i) out[i] = static_cast<tUnit>(text[i]);
  return needed;
}

}  // namespace

UINT GetACP() noexcept { return gAnsiCodePage.load(); }

int MultiByteToWideChar(UINT codePage, DWORD, const char* multiByte, int multiByteLength, WCHAR* wide,
                        int wideLength) noexcept {
  if (multiByte == nullptr || multiByteLength == 0 || multiByteLength < -1 || wideLength < 0 ||
      (wideLength > 0 && wide == nullptr))
    return fail(ERROR_INVALID_PARAMETER);
  if (gFailConversions) return fail(ERROR_NO_UNICODE_TRANSLATION);
  const UINT cp = resolve(codePage);
  if (cp != 1252 && cp != CP_UTF8) return fail(ERROR_INVALID_PARAMETER);
  try {
    const auto* in = reinterpret_cast<const unsigned char*>(multiByte);
    std::u16string text;
    const std::size_t n = inputLength(in, multiByteLength);
    if (cp == 1252) {
      decode1252(in, n, text);
    } else {
      decodeUtf8(in, n, text);
    }
    return deliver(text, wide, wideLength);
  } catch (...) {
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

int WideCharToMultiByte(UINT codePage, DWORD, const WCHAR* wide, int wideLength, char* multiByte, int multiByteLength,
                        const char* defaultChar, BOOL* usedDefaultChar) noexcept {
  if (wide == nullptr || wideLength == 0 || wideLength < -1 || multiByteLength < 0 ||
      (multiByteLength > 0 && multiByte == nullptr))
    return fail(ERROR_INVALID_PARAMETER);
  if (gFailConversions) return fail(ERROR_NO_UNICODE_TRANSLATION);
  const UINT cp = resolve(codePage);
  if (cp != 1252 && cp != CP_UTF8) return fail(ERROR_INVALID_PARAMETER);
  if (cp == CP_UTF8 && (defaultChar != nullptr || usedDefaultChar != nullptr)) return fail(ERROR_INVALID_PARAMETER);
  try {
    std::string text;
    const std::size_t n = inputLength(wide, wideLength);
    bool usedDefault = false;
    if (cp == 1252) {
      encode1252(wide, n, text, defaultChar != nullptr ? *defaultChar : '?', usedDefault);
    } else {
      encodeUtf8(wide, n, text);
    }
    if (usedDefaultChar != nullptr) *usedDefaultChar = usedDefault ? TRUE : FALSE;
    return deliver(text, multiByte, multiByteLength);
  } catch (...) {
    return fail(ERROR_NOT_ENOUGH_MEMORY);
  }
}

namespace win32Control {
void setAnsiCodePage(UINT codePage) { gAnsiCodePage = codePage; }
void failTextConversions(bool fail) { gFailConversions = fail; }
}  // namespace win32Control
