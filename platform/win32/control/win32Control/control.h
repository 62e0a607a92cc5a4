#pragma once
// Test controls of the Windows stand-in: seed and fail the registry, watch critical sections and debug
// output, set the ANSI code page, inject file faults, drive the loader's thread events.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "win32/types.h"

namespace win32Control {

enum class tView { k64, k32 };

// Registry seeding. Paths use backslashes and are case-insensitive.
void registryReset();
void registryAddKey(tView view, const std::string& keyPath);
void registrySetValue(tView view, const std::string& keyPath, const std::string& valueName, DWORD type,
                      const std::vector<std::uint8_t>& data);
void registrySetDword(tView view, const std::string& keyPath, const std::string& valueName, DWORD value);
// REG_SZ stored as UTF-16 with its terminator.
void registrySetString(tView view, const std::string& keyPath, const std::string& valueName,
                       const std::u16string& value);
void registryRemoveKey(tView view, const std::string& keyPath);
// Make opening the key (or querying one value) fail with error.
void registryFailOpen(const std::string& keyPath, LONG error);
void registryFailQuery(const std::string& keyPath, const std::string& valueName, LONG error);
std::uint64_t registryKeyOpenCount();
std::uint64_t registryOpenKeysNow();  // opened and not yet closed

// Critical sections.
void failCriticalSectionCreation(bool fail);
std::int64_t liveCriticalSections();

// Debug output.
std::vector<std::string> debugOutput();
void clearDebugOutput();

// Text conversion: the ANSI code page (1252 by default, or 65001), and a
// switch that makes every conversion fail with ERROR_NO_UNICODE_TRANSLATION.
void setAnsiCodePage(UINT codePage);
void failTextConversions(bool fail);

// Loader.
bool driveThreadAttach(HMODULE module, BOOL& result);
bool driveThreadDetach(HMODULE module, BOOL& result);
void failModuleFileName(bool fail);
std::string moduleDirectory(HMODULE module);

// Files opened with _wfopen. A fault applies to the next file opened: it
// fails to open, seeking to its end or back to its start fails, its size
// cannot be taken (the position call fails), or it delivers only
// shortReadBytes bytes.
enum class tFileFault { kNone, kOpen, kSeekEnd, kUnknownSize, kSeekStart, kShortRead };
void injectFileFault(tFileFault fault, std::size_t shortReadBytes = 0);
std::int64_t openFiles();  // opened and not yet closed

}  // namespace win32Control
