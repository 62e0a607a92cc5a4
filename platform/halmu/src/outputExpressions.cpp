#include <algorithm>
#include <cmath>

#include "arbo200Status.h"
#include "halmuControl/outputScaling.h"
#include "nCaddo200/outputExpression.h"

namespace nCaddo200 {

namespace {

void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  nArbo200::nDetail::raise(status, code, "halmu", "tOutputScaleExpression", line);
}

void forward(const iOutputExpression* output, double* values, std::size_t count, tOutputFrames& frames,
             nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (output == nullptr) {
    raise(status, -50004, 22);
    return;
  }
  output->write(values, count, frames, status);
}

}  // namespace

void iOutputExpression::write(double*, std::size_t, tOutputFrames&, nWenda100::tStatus2& status) const {
  if (status.isNotFatal()) raise(status, -50150, __LINE__);
}

void tOutputLimitVerifyingExpression::write(double* values, std::size_t count, tOutputFrames& frames,
                                            nWenda100::tStatus2& status) const {
  if (status.isFatal()) return;
  for (std::size_t i = 0; i < count; ++i) {
    const double v = values[i];
    if (!(v >= _scaledLow && v <= _scaledHigh)) {
      raise(status, kOutputValueBeyondLimits, 72);
      return;
    }
    values[i] = std::clamp(v, _coercedLow, _coercedHigh);
  }
  forward(_output, values, count, frames, status);
}
void tOutputLimitVerifyingExpression::setScaledLimits(double low, double high, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _scaledLow = low;
  _scaledHigh = high;
}
void tOutputLimitVerifyingExpression::setCoercedScaledLimits(double low, double high, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _coercedLow = low;
  _coercedHigh = high;
}
void tOutputLimitVerifyingExpression::setOutputPtr(const iOutputExpression* output, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _output = output;
}

void tOutputLinearScaleExpression::write(double* values, std::size_t count, tOutputFrames& frames,
                                         nWenda100::tStatus2& status) const {
  if (status.isFatal()) return;
  for (std::size_t i = 0; i < count; ++i) values[i] = _slope * values[i] + _offset;
  forward(_output, values, count, frames, status);
}
void tOutputLinearScaleExpression::setScalingValues(double slope, double offset, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _slope = slope;
  _offset = offset;
}
void tOutputLinearScaleExpression::setOutputPtr(const iOutputExpression* output, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _output = output;
}

void tOutputDataSpecification::write(double* values, std::size_t count, tOutputFrames& frames,
                                     nWenda100::tStatus2& status) const {
  if (status.isFatal()) return;
  if (count > frames.frameCount || frames.bytes == nullptr || _byteOffset + 2u > frames.frameSize) {
    raise(status, -50150, 108);
    return;
  }
  for (std::size_t i = 0; i < count; ++i) {
    const double rounded = std::nearbyint(values[i]);
    const auto code = static_cast<std::uint16_t>(!(rounded > 0.0) ? 0.0 : rounded >= 65535.0 ? 65535.0 : rounded);
    std::uint8_t* at = frames.bytes + i * frames.frameSize + _byteOffset;
    at[0] = static_cast<std::uint8_t>(code & 0xFFu);
    at[1] = static_cast<std::uint8_t>(code >> 8);
  }
}
void tOutputDataSpecification::setPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _primitiveID = id;
}
void tOutputDataSpecification::setByteOffset(std::uint32_t offset, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _byteOffset = offset;
}
void tOutputDataSpecification::setFormatCode(std::uint32_t formatCode, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _formatCode = formatCode;
}

}  // namespace nCaddo200

namespace halmuControl {

std::vector<std::uint8_t> pushBlock(const nCaddo200::iOutputExpression& head, const std::vector<double>& values,
                                    std::size_t frameSize, nWenda100::tStatus2& status) {
  std::vector<std::uint8_t> bytes(values.size() * frameSize, 0);
  std::vector<double> copy(values);
  nCaddo200::tOutputFrames frames{bytes.data(), frameSize, values.size()};
  head.write(copy.data(), copy.size(), frames, status);
  return bytes;
}

}  // namespace halmuControl
