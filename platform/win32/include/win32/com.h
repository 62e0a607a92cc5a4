#pragma once
// COM basics: HRESULT, GUID and IUnknown, the root interface through which the configuration's
// reference-counted objects are queried and released.

#include <cstddef>
#include <cstdint>

#include "win32/types.h"

using HRESULT = std::int32_t;

struct GUID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0;
  std::uint16_t Data3 = 0;
  std::uint8_t Data4[8] = {};
};
using IID = GUID;

inline constexpr bool operator==(const GUID& a, const GUID& b) noexcept {
  if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
  for (int i = 0; i < 8; ++i)
    if (a.Data4[i] != b.Data4[i]) return false;
  return true;
}

inline constexpr HRESULT S_OK = 0;
inline constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
inline constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
inline constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
inline constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

inline constexpr bool SUCCEEDED(HRESULT hr) noexcept { return hr >= 0; }
inline constexpr bool FAILED(HRESULT hr) noexcept { return hr < 0; }

// {00000000-0000-0000-C000-000000000046}
inline constexpr IID IID_IUnknown{0x00000000u, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Slot 0 QueryInterface, 1 AddRef, 2 Release.
class IUnknown {
 public:
  virtual HRESULT QueryInterface(const IID& iid, void** object) noexcept = 0;
  virtual DWORD AddRef() noexcept = 0;
  virtual DWORD Release() noexcept = 0;

 protected:
  ~IUnknown() = default;
};

// Task memory: blocks a COM server hands to its caller, who frees them.
void* CoTaskMemAlloc(std::size_t size) noexcept;
void CoTaskMemFree(void* block) noexcept;
