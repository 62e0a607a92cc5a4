#include "runtime/core/physicalValue.h"

#include <cstdio>

#include "runtime/core/status.h"

namespace nHolvar100 {

const char* nPhysicalUnits::toString(std::int32_t unit) noexcept {
  switch (unit) {
    case kVoltsPerVolt:
      return "VV";
    case kDecibels:
      return "dB";
    case kNone:
      return "";
    case kVolts:
      return "V";
    case kAmps:
      return "A";
    case kVoltsRms:
      return "Vrms";
    case kAmpsRms:
      return "Arms";
    case kOhms:
      return "ohm";
    default:
      return "You didn't update nPhysicalUnits::toString(), did you?";
  }
}

const char* nSIPrefix::toString(std::int32_t exponent) noexcept {
  switch (exponent) {
    case -15:
      return "f";
    case -12:
      return "p";
    case -9:
      return "n";
    case -6:
      return "u";
    case -3:
      return "m";
    case 0:
      return "";
    case 3:
      return "k";
    case 6:
      return "M";
    default:
      return "You didn't update nSIPrefix::toString(), did you?";
  }
}

double tPhysicalValue::toDouble(const tPhysicalValue& value) noexcept {
  const double m = value.mantissa;
  switch (value.exponent) {
    case -15:
      return m * 1e-15;
    case -12:
      return m * 1e-12;
    case -9:
      return m * 1e-9;
    case -6:
      return m * 1e-6;
    case -3:
      return m * 0.001;
    case 3:
      return m * 1000.0;
    case 6:
      return m * 1e6;
    default:
      return m;
  }
}

namespace {
constexpr std::int64_t kI32Min = INT32_MIN;
constexpr std::int64_t kI32Max = INT32_MAX;

// Lowers the exponent in steps of 3 until it reaches or passes target; false
// as soon as the mantissa leaves the i32 range.
bool lowerTo(std::int64_t& mantissa, std::int32_t& exponent, std::int32_t target) noexcept {
  while (exponent > target) {
    mantissa *= 1000;
    exponent -= 3;
    if (mantissa < kI32Min || mantissa > kI32Max) return false;
  }
  return true;
}
}  // namespace

void tPhysicalValue::alignPrefixes(tPhysicalValue& a, tPhysicalValue& b, std::int32_t& status) noexcept {
  if (status < 0) return;
  if (a.unit != b.unit) {
    storeStatus(status, kInvalidArgument);
    return;
  }
  std::int64_t ma = a.mantissa;
  std::int64_t mb = b.mantissa;
  std::int32_t ea = a.exponent;
  std::int32_t eb = b.exponent;
  bool fits = lowerTo(ma, ea, eb);
  if (fits && eb > ea) fits = lowerTo(mb, eb, ea);
  if (!fits || ea != eb) {
    storeStatus(status, kInvalidArgument);
    return;
  }
  a.mantissa = static_cast<std::int32_t>(ma);
  b.mantissa = static_cast<std::int32_t>(mb);
  a.exponent = b.exponent = static_cast<std::int16_t>(ea);
}

std::string tPhysicalValue::toString(const tPhysicalValue& value) {
  // The sign is printed: a range of -10 V to 10 V must not read "10V to 10V".
  char text[16];
  // Cutting to 15 characters is intended.
  if (std::snprintf(text, sizeof text, "%d%s%s", value.mantissa, nSIPrefix::toString(value.exponent),
                    nPhysicalUnits::toString(value.unit)) < 0) {
    text[0] = '\0';
  }
  return text;
}

bool tPhysicalInterval::isEqual(const tPhysicalInterval& a, const tPhysicalInterval& b, std::int32_t& status) noexcept {
  const auto endsEqual = [&status](tPhysicalValue x, tPhysicalValue y) {
    if (x.unit != y.unit) return false;
    if (status >= 0) tPhysicalValue::alignPrefixes(x, y, status);
    return x.mantissa == y.mantissa;
  };
  return endsEqual(a.low, b.low) && endsEqual(a.high, b.high);
}

double integerPower(double x, std::int32_t n) noexcept {
  // |n| in unsigned arithmetic, so the most negative n does not overflow.
  std::uint32_t bits = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  double result = 1.0;
  for (double square = x; bits != 0; bits >>= 1, square *= square) {
    if ((bits & 1u) != 0) result *= square;
  }
  return n < 0 ? 1.0 / result : result;
}

}  // namespace nHolvar100
