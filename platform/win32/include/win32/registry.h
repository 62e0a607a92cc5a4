#pragma once
// The HKLM registry with its 64- and 32-bit views, from which the module reads its install folder,
// driver parameters and the services' locations.

#include "win32/types.h"

// HKLM registry with a 64-bit view (the default) and a 32-bit view
// (KEY_WOW64_32KEY). Key paths compare case-insensitively.
LONG RegOpenKeyExW(HKEY root, const WCHAR* subKey, DWORD options, REGSAM access, HKEY* result) noexcept;
LONG RegOpenKeyExA(HKEY root, const char* subKey, DWORD options, REGSAM access, HKEY* result) noexcept;
// On a buffer too small: ERROR_MORE_DATA with *size set to the size needed.
// data may be null to query the size.
LONG RegQueryValueExW(HKEY key, const WCHAR* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) noexcept;
LONG RegQueryValueExA(HKEY key, const char* valueName, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size) noexcept;
LONG RegCloseKey(HKEY key) noexcept;
