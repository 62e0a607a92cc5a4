#pragma once
#include <cstdint>

#include "nWenda100/description.h"
#include "nWenda100/status.h"

namespace nArbo200::nDetail {

// Lines of the attribute layer's errors that the module's readers know.
inline constexpr std::uint32_t kLineStringValue = 445;
inline constexpr std::uint32_t kLineNumberList = 503;
inline constexpr std::uint32_t kLineStringElement = 513;
inline constexpr std::uint32_t kLineStringList = 515;
inline constexpr std::uint32_t kLinePersisterAppend = 69;
// Our own lines.
inline constexpr std::uint32_t kLineChangeBlocked = 301;
inline constexpr std::uint32_t kLineRefused = 330;
inline constexpr std::uint32_t kLineWrongKind = 350;
inline constexpr std::uint32_t kLineCopy = 360;

// Merge rule: an error never replaces an error, a warning only 0.
constexpr bool mayReplace(std::int32_t current, std::int32_t next) noexcept {
  return (current == 0 && next != 0) || (current > 0 && next < 0);
}

inline void raise(nWenda100::tStatus2& status, std::int32_t code, const char* component, const char* source,
                  std::uint32_t line, const nWenda100::tStatus2Description* description = nullptr) noexcept {
  if (mayReplace(status.getCode(), code))
    status._allocateImplementationObject(code, component, source, line, description);
}

// The attribute templates count as module code.
inline void raiseAttribute(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line,
                           const nWenda100::tStatus2Description* description = nullptr) noexcept {
  raise(status, code, "holvaru", "tAttribute", line, description);
}

}  // namespace nArbo200::nDetail
