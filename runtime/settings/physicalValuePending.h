#pragma once
#include <cstdint>

// PENDING: minimal physical value and interval so that the settings records
// can carry them before the full types (arithmetic, prefixes, printing) are
// merged in. Replace this header by theirs when they land; the records use
// only these fields.
namespace nHolvar100 {

struct tPhysicalValue {
  std::int32_t mantissa = 0;
  std::int16_t exponent = 0;
  std::int16_t unit = 0;
};

struct tPhysicalInterval {
  tPhysicalValue low;
  tPhysicalValue high;
};

}  // namespace nHolvar100
