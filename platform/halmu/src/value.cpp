// Driver core stand-in: typed values and the host's value object.
#include "nDova100/value.h"

#include "halmuControl/control.h"

namespace nDova100 {

tValue::tValue() noexcept = default;
tValue::tValue(std::uint32_t value) : _type(tValueType::kU32), _u32(value) {}
// With a fatal status the value keeps its default members, as if built without arguments.
tValue::tValue(std::uint32_t value, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _type = tValueType::kU32;
  _u32 = value;
}
tValue::tValue(std::int32_t value) : _type(tValueType::kI32), _i32(value) {}
tValue::tValue(double value) : _type(tValueType::kF64), _f64(value) {}
tValue::tValue(const std::int32_t* values, std::size_t count)
    : _type(tValueType::kI32List), _i32List(values, values + count) {}
tValue::tValue(const double* values, std::size_t count)
    : _type(tValueType::kF64List), _f64List(values, values + count) {}
// A null text becomes an empty string, so the list has count entries and later texts keep their
// positions.
tValue::tValue(const char16_t* const* texts, std::size_t count) : _type(tValueType::kWideStringList) {
  _strings.reserve(count);
  for (std::size_t i = 0; i < count; ++i) _strings.emplace_back(texts[i] != nullptr ? texts[i] : u"");
}
tValue::tValue(std::uint8_t value) : _type(tValueType::kU8), _u8(value) {}
tValue::tValue(std::int8_t value) : _type(tValueType::kI8), _i8(value) {}
tValue::tValue(std::uint16_t value) : _type(tValueType::kU16), _u16(value) {}
tValue::tValue(std::int16_t value) : _type(tValueType::kI16), _i16(value) {}
tValue::tValue(float value) : _type(tValueType::kF32), _f32(value) {}
tValue::tValue(const tSSTimeAbsolute& value) : _type(tValueType::kTime), _time(value) {}
tValue::tValue(std::u16string_view text) : _type(tValueType::kWideString), _text(text) {}
tValue::~tValue() = default;
tValue::tValue(const tValue& other) = default;
tValue& tValue::operator=(const tValue& other) = default;

// Gate of the typed get and set calls. Kinds must match exactly and nothing is converted: reading
// a kI32 value as double raises kWrongKind and leaves the caller's output as it was. A status that
// is already fatal gives false without a new error.
bool tValue::is(tValueType type, nWenda100::tStatus2& status) const {
  if (status.isFatal()) return false;
  if (_type == type) return true;
  status._allocateImplementationObject(kWrongKind, "halmu", "tValue", 1, nullptr);
  return false;
}

// T is a type and member a field: neither takes parentheses.
// NOLINTBEGIN(bugprone-macro-parentheses)
#define DOVA_TYPED_ACCESS(T, kind, member)                      \
  void tValue::get(T& out, nWenda100::tStatus2& status) const { \
    if (is(tValueType::kind, status)) out = member;             \
  }                                                             \
  void tValue::set(T value, nWenda100::tStatus2& status) {      \
    if (is(tValueType::kind, status)) member = value;           \
  }
// Each use defines one get and set pair for a C++ type, its kind and its field. A set replaces the
// content but not the kind, so a value made as kU8 refuses a float. The kind is fixed by the
// constructor or by copying another value.
DOVA_TYPED_ACCESS(std::uint8_t, kU8, _u8)
DOVA_TYPED_ACCESS(std::int8_t, kI8, _i8)
DOVA_TYPED_ACCESS(std::uint16_t, kU16, _u16)
DOVA_TYPED_ACCESS(std::int16_t, kI16, _i16)
DOVA_TYPED_ACCESS(std::uint32_t, kU32, _u32)
DOVA_TYPED_ACCESS(std::int32_t, kI32, _i32)
DOVA_TYPED_ACCESS(float, kF32, _f32)
DOVA_TYPED_ACCESS(double, kF64, _f64)
#undef DOVA_TYPED_ACCESS
// NOLINTEND(bugprone-macro-parentheses)

void tValue::get(tSSTimeAbsolute& out, nWenda100::tStatus2& status) const {
  if (is(tValueType::kTime, status)) out = _time;
}
// Follows the macro's pattern by hand because the argument is taken by reference.
void tValue::set(const tSSTimeAbsolute& value, nWenda100::tStatus2& status) {
  if (is(tValueType::kTime, status)) _time = value;
}
void tValue::get(std::u16string& out, nWenda100::tStatus2& status) const {
  if (is(tValueType::kWideString, status)) out = _text;
}
void tValue::set(std::u16string_view text, nWenda100::tStatus2& status) {
  if (is(tValueType::kWideString, status)) _text = text;
}

}  // namespace nDova100

namespace halmuControl {

// Counts attempts, including the one that meets the armed failure, but not calls that arrive with
// a fatal status. The failure code is cleared once raised, so the next assign succeeds; the failed
// one keeps the earlier value.
void tRecordingValue::assign(const nDova100::tValue& value, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  ++_assignments;
  if (_failureCode != 0) {
    status._allocateImplementationObject(_failureCode, "halmu", "tRecordingValue", __LINE__, nullptr);
    _failureCode = 0;
    return;
  }
  _value = value;
}

}  // namespace halmuControl
