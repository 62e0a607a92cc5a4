#pragma once
// The Windows loader: LoadLibrary*, FreeLibrary, GetProcAddress and GetModuleFileNameA, running a library's
// static initialisers and DllMain as the host's loader does.

#include "win32/types.h"

// Dynamic loading. Loading a library runs its static initialisers, then its
// DllMain(handle, DLL_PROCESS_ATTACH); a FALSE answer is followed by
// DllMain(DLL_PROCESS_DETACH) and the unload, and the load fails. Freeing
// runs DllMain(DLL_PROCESS_DETACH), then unloads.
HMODULE LoadLibraryA(const char* path) noexcept;
HMODULE LoadLibraryExW(const WCHAR* path, HANDLE reserved, DWORD flags) noexcept;
BOOL FreeLibrary(HMODULE module) noexcept;
void* GetProcAddress(HMODULE module, const char* name) noexcept;
// Full path of a loaded module; length copied (without terminator), 0 on failure.
DWORD GetModuleFileNameA(HMODULE module, char* buffer, DWORD size) noexcept;
