#pragma once
// tValue and iValue, the typed values (numbers, lists, wide strings) the driver core passes between its
// layers; the attribute reflector answers into an iValue.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bosku/time.h"
#include "nWenda100/status.h"

namespace nDova100 {

enum class tValueType : std::uint8_t {
  kEmpty,
  kU32,
  kI32,
  kF64,
  kI32List,
  kF64List,
  kWideStringList,
  kU8,
  kI8,
  kU16,
  kI16,
  kF32,
  kTime,
  kWideString
};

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
  explicit tValue(std::uint8_t value);
  explicit tValue(std::int8_t value);
  explicit tValue(std::uint16_t value);
  explicit tValue(std::int16_t value);
  explicit tValue(float value);
  explicit tValue(const tSSTimeAbsolute& value);
  explicit tValue(std::u16string_view text);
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

  // Typed access: a value of another kind fails with -89000 and nothing
  // changes; nothing happens while status holds an error.
  static constexpr std::int32_t kWrongKind = -89000;
  void get(std::uint8_t& out, nWenda100::tStatus2& status) const;
  void get(std::int8_t& out, nWenda100::tStatus2& status) const;
  void get(std::uint16_t& out, nWenda100::tStatus2& status) const;
  void get(std::int16_t& out, nWenda100::tStatus2& status) const;
  void get(std::uint32_t& out, nWenda100::tStatus2& status) const;
  void get(std::int32_t& out, nWenda100::tStatus2& status) const;
  void get(float& out, nWenda100::tStatus2& status) const;
  void get(double& out, nWenda100::tStatus2& status) const;
  void get(tSSTimeAbsolute& out, nWenda100::tStatus2& status) const;
  void get(std::u16string& out, nWenda100::tStatus2& status) const;
  void set(std::uint8_t value, nWenda100::tStatus2& status);
  void set(std::int8_t value, nWenda100::tStatus2& status);
  void set(std::uint16_t value, nWenda100::tStatus2& status);
  void set(std::int16_t value, nWenda100::tStatus2& status);
  void set(std::uint32_t value, nWenda100::tStatus2& status);
  void set(std::int32_t value, nWenda100::tStatus2& status);
  void set(float value, nWenda100::tStatus2& status);
  void set(double value, nWenda100::tStatus2& status);
  void set(const tSSTimeAbsolute& value, nWenda100::tStatus2& status);
  void set(std::u16string_view text, nWenda100::tStatus2& status);

 private:
  tValueType _type = tValueType::kEmpty;
  std::uint32_t _u32 = 0;
  std::int32_t _i32 = 0;
  double _f64 = 0.0;
  std::vector<std::int32_t> _i32List;
  std::vector<double> _f64List;
  std::vector<std::u16string> _strings;
  std::uint8_t _u8 = 0;
  std::int8_t _i8 = 0;
  std::uint16_t _u16 = 0;
  std::int16_t _i16 = 0;
  float _f32 = 0.0f;
  tSSTimeAbsolute _time;
  std::u16string _text;

  bool is(tValueType type, nWenda100::tStatus2& status) const;
};

// The host's value object that an answer is written into.
class iValue {
 public:
  virtual void assign(const tValue& value, nWenda100::tStatus2& status) = 0;

 protected:
  ~iValue() = default;
};

}  // namespace nDova100
