#pragma once
// formatWide, the module's wide printf: always terminated within its capacity, l is 32 bits as on the host,
// widths and precisions saturate and padding stops when the buffer is full; and formatUnsignedDecimal.

#include <cstddef>
#include <cstdint>

namespace nHolvar100::nQVGarrow_1_0 {

// Wide printf into buffer, always terminated within capacity (characters):
// returns the characters written, or -1 when the text was cut to fit.
// Conversions: d i u x X o c s %, with flags "-+ 0#", width, precision and
// '*'. Lengths are those of the 64-bit host: h 16 bits, none and l 32 bits,
// ll 64 bits; %s and %c take wide (char16_t) text.
int formatWide(char16_t* buffer, std::size_t capacity, const char16_t* format, ...) noexcept;

// Decimal digits of value (at least one), terminated; returns the position
// of the terminator. The buffer must hold 11 characters.
char* formatUnsignedDecimal(char* buffer, std::uint32_t value) noexcept;

}  // namespace nHolvar100::nQVGarrow_1_0
