#pragma once
// The status library's check facility (a failed check is evaluated, notified and continued) and its
// line-oriented trace.

#include <cstdarg>
#include <cstdint>

namespace nWenda100 {

// Check facility: a failed check is evaluated, then notified and continued.
bool evalCheck(const char* kind, const char* component, std::uint32_t version, std::uint32_t line,
               const char* file) noexcept;
void notificationAction(const char* kind, const char* component, std::uint32_t version, std::uint32_t line,
                        const char* file, const char* condition) noexcept;
void continuationAction(const char* kind, const char* component, std::uint32_t version, std::uint32_t line,
                        const char* file) noexcept;

// Line-oriented trace of the status library.
class tTrace {
 public:
  static tTrace& getInstance() noexcept;
  tTrace& putPrefix(const char* component, const char* file, std::uint32_t line, std::uint32_t type) noexcept;
  tTrace& putf(const char* format, ...) noexcept __attribute__((format(printf, 2, 3)));
  tTrace& endl() noexcept;

 private:
  tTrace() = default;
};

}  // namespace nWenda100
