#pragma once
// parseUnsigned and parseSigned: decimal, hexadecimal and radix#digits text to 32-bit numbers, never an
// error (text without digits and overflow give 0).

#include <cstdint>

namespace nHolvar100::nQVGarrow_1_0 {

// Leading white space, then decimal, "0x" hexadecimal, or radix#digits with
// a decimal radix ("16#ff", "2#101"); digits 0-9, a-z, A-Z. Text without
// digits, and a number beyond 32 bits, give 0. Never reports an error.
std::uint32_t parseUnsigned(const char* text) noexcept;
// As parseUnsigned, with an optional '-' (no '+'); beyond the i32 range gives 0.
std::int32_t parseSigned(const char* text) noexcept;

}  // namespace nHolvar100::nQVGarrow_1_0
