#include "runtime/core/trace.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace nHolvar100::nOstra000 {

namespace {

// Printing goes through these two; fixed, not writable, so nothing can
// redirect the trace.
void print(const char* format, ...) __attribute__((format(printf, 1, 2)));
void print(const char* format, ...) {
  char buffer[tConsoleTraceDestination::kBufferSize];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  buffer[sizeof buffer - 1] = '\0';
  OutputDebugStringA(buffer);
}

const char* lastChars(const char* text, std::size_t n) noexcept {
  const std::size_t length = std::strlen(text);
  return length > n ? text + (length - n) : text;
}

constinit tConsoleTraceDestination gConsole;
constinit tTrace gTrace(gConsole);

}  // namespace

void tConsoleTraceDestination::writeCounted(const char* text, std::size_t count) {
  if (text == nullptr) return;
  print("%.*s", static_cast<int>(count > 0x7FFFFFFF ? 0x7FFFFFFF : count), text);
}

void tConsoleTraceDestination::write(const char* text) {
  if (text != nullptr) print("%s", text);
}

std::size_t tConsoleTraceDestination::appendDescription(char* buffer, std::size_t size) const {
  if (buffer != nullptr && size > 0) {
    const std::size_t used = strnlen(buffer, size - 1);
    std::snprintf(buffer + used, size - used, "%s", kDescription);
    buffer[size - 1] = '\0';
  }
  return sizeof kDescription;  // length plus the terminator
}

tTrace& tTrace::getInstance() noexcept { return gTrace; }

tTrace::~tTrace() {
  if (_lockCreated) DeleteCriticalSection(&_lock);
}

void tTrace::formatPrefix(char* buffer, std::size_t size, const char* component, const char* file,
                          std::uint32_t line) noexcept {
  if (buffer == nullptr || size == 0) return;
  std::snprintf(buffer, size, "[%10s|%32s|%04u] ", lastChars(component != nullptr ? component : "", 10),
                lastChars(file != nullptr ? file : "", 32), line % 10000);
}

}  // namespace nHolvar100::nOstra000
