#pragma once
// MultiByteToWideChar and WideCharToMultiByte between a code page (1252 or 65001) and UTF-16, which the
// module's code-page conversions call.

#include "win32/types.h"

// Conversions between a code page and UTF-16. A length of -1 means a
// NUL-terminated input, and the terminator is then converted and counted. An
// output length of 0 asks for the size needed. 0 is failure (GetLastError).
// The stand-in knows code pages 1252 and 65001; CP_ACP is the ANSI code page.
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* multiByte, int multiByteLength, WCHAR* wide,
                        int wideLength) noexcept;
// Unmappable characters become the default character ('?' when null).
int WideCharToMultiByte(UINT codePage, DWORD flags, const WCHAR* wide, int wideLength, char* multiByte,
                        int multiByteLength, const char* defaultChar, BOOL* usedDefaultChar) noexcept;
UINT GetACP() noexcept;
