#pragma once
// tPhysicalValue and tPhysicalInterval (value, unit, SI prefix), the unit and prefix codes and
// integerPower; namespace nHolvar100, also visible in nHoldex100.

#include <cstdint>
#include <string>

namespace nHolvar100 {

namespace nPhysicalUnits {
inline constexpr std::int16_t kVoltsPerVolt = -2;
inline constexpr std::int16_t kDecibels = -1;
inline constexpr std::int16_t kNone = 0;
inline constexpr std::int16_t kVolts = 1;
inline constexpr std::int16_t kAmps = 2;
inline constexpr std::int16_t kVoltsRms = 3;
inline constexpr std::int16_t kAmpsRms = 4;
inline constexpr std::int16_t kOhms = 5;

const char* toString(std::int32_t unit) noexcept;
}  // namespace nPhysicalUnits

namespace nSIPrefix {
// Exponents are the SI prefixes -15 (f) to 6 (M) in steps of 3.
const char* toString(std::int32_t exponent) noexcept;
}  // namespace nSIPrefix

// mantissa x 10^exponent in unit; comparable only with values of the same unit.
struct tPhysicalValue {
  std::int32_t mantissa;
  std::int16_t exponent;
  std::int16_t unit;

  static double toDouble(const tPhysicalValue& value) noexcept;
  // Brings both to the smaller exponent without losing precision. Different
  // units, exponents that are not 3 apart, or a mantissa that leaves 32 bits
  // give kInvalidArgument and leave both unchanged.
  static void alignPrefixes(tPhysicalValue& a, tPhysicalValue& b, std::int32_t& status) noexcept;
  // "%d%s%s" of mantissa, prefix and unit, cut to 15 characters ("-10V", "100mV").
  static std::string toString(const tPhysicalValue& value);
};

struct tPhysicalInterval {
  tPhysicalValue low;
  tPhysicalValue high;

  // Same units and equal mantissas once aligned. A failed alignment leaves
  // kInvalidArgument in the status and compares the mantissas as they are.
  static bool isEqual(const tPhysicalInterval& a, const tPhysicalInterval& b, std::int32_t& status) noexcept;
};

// x^n by repeated squaring; 1/x^|n| for negative n.
double integerPower(double x, std::int32_t n) noexcept;

}  // namespace nHolvar100

namespace nHoldex100 {
using nHolvar100::tPhysicalInterval;
using nHolvar100::tPhysicalValue;
}  // namespace nHoldex100
