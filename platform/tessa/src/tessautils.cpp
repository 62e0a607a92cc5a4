// Configuration-explorer utilities stand-in: text conversions whose results
// the caller frees with tessaFree.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tessa/tessa.h"

#define TESSA_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

WCHAR* wideCopy(const char* text) {
  const std::size_t n = std::strlen(text);
  auto* out = static_cast<WCHAR*>(std::malloc((n + 1) * sizeof(WCHAR)));
  if (out == nullptr) return nullptr;
  for (std::size_t i = 0; i <= n; ++i) out[i] = static_cast<unsigned char>(text[i]);
  return out;
}

}  // namespace

TESSA_EXPORT HRESULT tessaU32ToString(std::uint32_t value, WCHAR** text) {
  if (text == nullptr) return E_POINTER;
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%u", value);
  *text = wideCopy(buffer);
  return *text != nullptr ? S_OK : E_FAIL;
}

TESSA_EXPORT HRESULT tessaGuidToString(const GUID* guid, WCHAR** text) {
  if (guid == nullptr || text == nullptr) return E_POINTER;
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid->Data1, guid->Data2,
                guid->Data3, guid->Data4[0], guid->Data4[1], guid->Data4[2], guid->Data4[3], guid->Data4[4],
                guid->Data4[5], guid->Data4[6], guid->Data4[7]);
  *text = wideCopy(buffer);
  return *text != nullptr ? S_OK : E_FAIL;
}

TESSA_EXPORT HRESULT tessaGuidFromString(const WCHAR* text, GUID* guid) {
  if (text == nullptr || guid == nullptr) return E_POINTER;
  char buffer[40] = {};
  std::size_t n = 0;
  for (; text[n] != 0; ++n) {
    if (n + 1 >= sizeof buffer || text[n] > 0x7F) return E_INVALIDARG;
    buffer[n] = static_cast<char>(text[n]);
  }
  unsigned d1, d2, d3, b[8];
  if (std::sscanf(buffer, "{%8x-%4x-%4x-%2x%2x-%2x%2x%2x%2x%2x%2x}", &d1, &d2, &d3, &b[0], &b[1], &b[2], &b[3], &b[4],
                  &b[5], &b[6], &b[7]) != 11)
    return E_INVALIDARG;
  guid->Data1 = d1;
  guid->Data2 = static_cast<std::uint16_t>(d2);
  guid->Data3 = static_cast<std::uint16_t>(d3);
  for (int i = 0; i < 8; ++i) guid->Data4[i] = static_cast<std::uint8_t>(b[i]);
  return S_OK;
}

TESSA_EXPORT void tessaFree(void* block) { std::free(block); }
