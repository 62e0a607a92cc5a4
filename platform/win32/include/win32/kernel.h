#pragma once
// Kernel functions the module calls: critical sections, last error, debug output and the process ID,
// for the module's trace, its driver-parameter cache and the services loader.

#include "win32/types.h"

// Critical sections: recursive locks owned by one thread at a time.
struct CRITICAL_SECTION {
  void* impl = nullptr;
};

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD spinCount) noexcept;
void EnterCriticalSection(CRITICAL_SECTION* section) noexcept;
void LeaveCriticalSection(CRITICAL_SECTION* section) noexcept;
void DeleteCriticalSection(CRITICAL_SECTION* section) noexcept;

DWORD GetLastError() noexcept;
void SetLastError(DWORD error) noexcept;
void OutputDebugStringA(const char* text) noexcept;
DWORD GetCurrentProcessId() noexcept;
