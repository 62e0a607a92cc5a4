/*
 * Keeps package events and general events in two in-memory lists, which tests copy out and clear
 * through boskuControl. One mutex guards both lists, and null strings are stored as empty ones.
 */
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "bosku/eventLog.h"
#include "boskuControl/control.h"

namespace {
std::mutex gMutex;
// Built on first use, so an event logged during static initialisation finds a constructed list.
// The caller holds gMutex.
std::vector<boskuControl::tPackageEvent>& packageLog() {
  static std::vector<boskuControl::tPackageEvent> log;
  return log;
}
std::vector<boskuControl::tLoggedEvent>& eventLog() {
  static std::vector<boskuControl::tLoggedEvent> log;
  return log;
}
std::string orEmpty(const char* s) { return s != nullptr ? s : ""; }
}  // namespace

void pkgModulePackageEventLog(std::int32_t event, const char* moduleFileName, const char* banner, const char* entryName,
                              const void* entryAddress) noexcept {
  std::lock_guard lock(gMutex);
  packageLog().push_back({event, orEmpty(moduleFileName), orEmpty(banner), orEmpty(entryName), entryAddress});
}

void _bskLogEvent(const char* source, const char* location, std::uint32_t line, std::uint32_t level,
                  const char* category, const char* format, ...) noexcept {
  // Text past 1023 characters is cut; a null format leaves the message empty.
  char message[1024] = {};
  if (format != nullptr) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
  }
  // Taken after the formatting, so the lock covers just the append.
  std::lock_guard lock(gMutex);
  eventLog().push_back({orEmpty(source), orEmpty(location), line, level, orEmpty(category), message});
}

namespace boskuControl {
std::vector<tPackageEvent> packageEvents() {
  std::lock_guard lock(gMutex);
  // The copy is made under the lock, so the caller can walk it while new events arrive.
  return packageLog();
}
std::vector<tLoggedEvent> loggedEvents() {
  std::lock_guard lock(gMutex);
  return eventLog();
}
void clearEventLogs() {
  std::lock_guard lock(gMutex);
  packageLog().clear();
  eventLog().clear();
}
}  // namespace boskuControl
