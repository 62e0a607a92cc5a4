// Driver core stand-in: typed values and the host's value object.
#include "nDova100/value.h"

#include "halmuControl/control.h"

namespace nDova100 {

tValue::tValue() noexcept = default;
tValue::tValue(std::uint32_t value) : _type(tValueType::kU32), _u32(value) {}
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
tValue::tValue(const char16_t* const* texts, std::size_t count) : _type(tValueType::kWideStringList) {
  _strings.reserve(count);
  for (std::size_t i = 0; i < count; ++i) _strings.emplace_back(texts[i] != nullptr ? texts[i] : u"");
}
tValue::~tValue() = default;
tValue::tValue(const tValue& other) = default;
tValue& tValue::operator=(const tValue& other) = default;

}  // namespace nDova100

namespace halmuControl {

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
