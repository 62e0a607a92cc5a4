#include <atomic>
#include <cstdio>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include <unistd.h>

#include "win32/kernel.h"
#include "win32Control/control.h"

namespace {
std::atomic<bool> gFailSectionCreation{false};
std::atomic<std::int64_t> gLiveSections{0};
thread_local DWORD gLastError = 0;
std::mutex gDebugMutex;
std::vector<std::string>& debugLines() {
  static std::vector<std::string> lines;
  return lines;
}
}  // namespace

BOOL InitializeCriticalSectionAndSpinCount(CRITICAL_SECTION* section, DWORD) noexcept {
  if (section == nullptr) return FALSE;
  section->impl = nullptr;
  if (gFailSectionCreation) {
    gLastError = ERROR_NOT_ENOUGH_MEMORY;
    return FALSE;
  }
  section->impl = new (std::nothrow) std::recursive_mutex();
  if (section->impl == nullptr) return FALSE;
  ++gLiveSections;
  return TRUE;
}

void EnterCriticalSection(CRITICAL_SECTION* section) noexcept {
  if (section != nullptr && section->impl != nullptr) static_cast<std::recursive_mutex*>(section->impl)->lock();
}

void LeaveCriticalSection(CRITICAL_SECTION* section) noexcept {
  if (section != nullptr && section->impl != nullptr) static_cast<std::recursive_mutex*>(section->impl)->unlock();
}

void DeleteCriticalSection(CRITICAL_SECTION* section) noexcept {
  if (section == nullptr || section->impl == nullptr) return;
  delete static_cast<std::recursive_mutex*>(section->impl);
  section->impl = nullptr;
  --gLiveSections;
}

DWORD GetLastError() noexcept { return gLastError; }
void SetLastError(DWORD error) noexcept { gLastError = error; }

void OutputDebugStringA(const char* text) noexcept {
  std::lock_guard lock(gDebugMutex);
  debugLines().emplace_back(text != nullptr ? text : "");
}

DWORD GetCurrentProcessId() noexcept { return static_cast<DWORD>(::getpid()); }

namespace win32Control {
void failCriticalSectionCreation(bool fail) { gFailSectionCreation = fail; }
std::int64_t liveCriticalSections() { return gLiveSections; }
std::vector<std::string> debugOutput() {
  std::lock_guard lock(gDebugMutex);
  return debugLines();
}
void clearDebugOutput() {
  std::lock_guard lock(gDebugMutex);
  debugLines().clear();
}
}  // namespace win32Control
