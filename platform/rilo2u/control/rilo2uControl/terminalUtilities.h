#pragma once
// Test controls of the terminal utilities: the codes the stand-in raises
// and the devices its names resolve against.
#include <cstdint>

// Test controls of the terminal utilities.
namespace rilo2uControl {

// Codes the stand-in raises (component "rilo2u").
inline constexpr std::int32_t kUnknownDevice = -89130;    // no configured device of that name or GUID
inline constexpr std::int32_t kNotAFullName = -89131;     // a full name was wanted
inline constexpr std::int32_t kBadTerminalName = -89132;  // no local part, or not narrow text

// Utilities made and not yet freed.
std::int64_t liveTerminalUtilities() noexcept;
// The next creation hands out null without raising, as a host without
// routing for the task.
void refuseNextTerminalUtilities() noexcept;

}  // namespace rilo2uControl
