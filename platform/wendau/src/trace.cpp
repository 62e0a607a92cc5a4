/*
 * Assembles trace lines in one shared pending record and stores the finished ones for tests.
 * putPrefix starts a line, putf appends text to it and endl moves it to the list. Each of these
 * calls takes the mutex for itself and returns the same instance, so calls can be chained.
 */
#include <cstdarg>
#include <cstdio>
#include <mutex>

#include "nWenda100/check.h"
#include "wendauControl/control.h"

namespace {
std::mutex gMutex;
std::vector<wendauControl::tTraceLine>& lines() {
  static std::vector<wendauControl::tTraceLine> l;
  return l;
}
wendauControl::tTraceLine gPending;
bool gOpen = false;
}  // namespace

namespace nWenda100 {
tTrace& tTrace::getInstance() noexcept {
  static tTrace instance;
  return instance;
}
tTrace& tTrace::putPrefix(const char* component, const char* file, std::uint32_t line, std::uint32_t type) noexcept {
  std::lock_guard lock(gMutex);
  // Replaces the pending line, so one that was not finished with endl is dropped.
  gPending = {component != nullptr ? component : "", file != nullptr ? file : "", line, type, {}};
  gOpen = true;
  return *this;
}
tTrace& tTrace::putf(const char* format, ...) noexcept {
  // Each call contributes at most 1023 characters, as vsnprintf cuts the rest; several calls can
  // build a longer line. Formatting happens before the lock is taken, which keeps the locked part
  // short.
  char text[1024] = {};
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  std::lock_guard lock(gMutex);
  gPending.text += text;
  gOpen = true;
  return *this;
}
tTrace& tTrace::endl() noexcept {
  std::lock_guard lock(gMutex);
  // endl without a preceding putPrefix or putf stores nothing, while a prefix alone still yields a
  // line with empty text.
  if (gOpen) lines().push_back(gPending);
  gPending = {};
  gOpen = false;
  return *this;
}
}  // namespace nWenda100

namespace wendauDetail {
void clearCheckCalls();
}

namespace wendauControl {
std::vector<tTraceLine> traceLines() {
  std::lock_guard lock(gMutex);
  return lines();
}
void clearRecords() {
  std::lock_guard lock(gMutex);
  lines().clear();
  gPending = {};
  gOpen = false;
  // Takes the check list's own mutex while this one is held. Code that holds that mutex must not
  // call into the trace, or the two could deadlock.
  wendauDetail::clearCheckCalls();
}
}  // namespace wendauControl
