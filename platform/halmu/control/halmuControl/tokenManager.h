#pragma once
// Test controls of the token manager stand-in: the live registrations and a failure of every token
// operation with a chosen code.

#include <cstddef>
#include <cstdint>

namespace halmuControl {

std::size_t liveTokens();
// Every addPointer and deleteToken fails with code (component "halmu") and
// changes nothing until failTokenOperations(0).
void failTokenOperations(std::int32_t code);
// No registrations, no failure.
void resetTokens();

}  // namespace halmuControl
