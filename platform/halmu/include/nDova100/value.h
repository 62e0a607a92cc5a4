#pragma once
// tValue and iValue, the typed values (numbers, lists, wide strings) the driver core passes between its
// layers; the attribute reflector answers into an iValue.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "nWenda100/status.h"

namespace nDova100 {

enum class tValueType : std::uint8_t { kEmpty, kU32, kI32, kF64, kI32List, kF64List, kWideStringList };

// A typed value as the driver core passes it between its layers.
class tValue {
 public:
  tValue() noexcept;
  explicit tValue(std::uint32_t value);
  // Stays empty while status holds an error.
  tValue(std::uint32_t value, nWenda100::tStatus2& status);
  explicit tValue(std::int32_t value);
  explicit tValue(double value);
  tValue(const std::int32_t* values, std::size_t count);
  tValue(const double* values, std::size_t count);
  // Each text is NUL-terminated.
  tValue(const char16_t* const* texts, std::size_t count);
  ~tValue();
  tValue(const tValue& other);
  tValue& operator=(const tValue& other);

  tValueType getType() const noexcept { return _type; }
  std::uint32_t getU32() const noexcept { return _u32; }
  std::int32_t getI32() const noexcept { return _i32; }
  double getF64() const noexcept { return _f64; }
  const std::vector<std::int32_t>& getI32List() const noexcept { return _i32List; }
  const std::vector<double>& getF64List() const noexcept { return _f64List; }
  const std::vector<std::u16string>& getWideStringList() const noexcept { return _strings; }

 private:
  tValueType _type = tValueType::kEmpty;
  std::uint32_t _u32 = 0;
  std::int32_t _i32 = 0;
  double _f64 = 0.0;
  std::vector<std::int32_t> _i32List;
  std::vector<double> _f64List;
  std::vector<std::u16string> _strings;
};

// The host's value object that an answer is written into.
class iValue {
 public:
  virtual void assign(const tValue& value, nWenda100::tStatus2& status) = 0;

 protected:
  ~iValue() = default;
};

}  // namespace nDova100
