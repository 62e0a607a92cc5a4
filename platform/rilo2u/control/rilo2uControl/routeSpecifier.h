#pragma once
// Test controls of the route and terminal-operation specifiers: the call
// journal, scripted answers and compile failures.
#include <cstdint>
#include <string>
#include <vector>

// Test controls of the route and terminal-operation specifiers: one journal
// of every call in order, scripted answers and compile failures.
namespace rilo2uControl {

inline constexpr std::int32_t kNotInitialized = -89150;  // compile before initialize

// One call: "route <id>: setSource(/Dev1/PFI0)" or "terminal <id>: compile()";
// id is the specifier's route ID (0 before initialize).
std::vector<std::string> specifierJournal();
void clearSpecifierJournal();
// Route IDs count from 1 per process.
// -1 (the default): expectsControlOperations answers 1 once compiled and
// the terminal specifier's expects answer 1 once compiled with a terminal;
// 0 or 1: that answer always.
void scriptExpects(std::int32_t answer) noexcept;
// The n-th compile from now (of either specifier) fails with code; 0 disarms.
void failCompileAt(std::uint32_t n, std::int32_t code) noexcept;
// Specifiers alive.
std::int64_t liveSpecifiers() noexcept;
// Resets journal, script and failures.
void resetSpecifiers() noexcept;

}  // namespace rilo2uControl
