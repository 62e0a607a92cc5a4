#pragma once
// nCaddo200's output stages: the limit check, the linear stage and the data
// specification that stores a code in each frame of the buffer.
#include <cstdint>

#include "nCaddo200/outputProvider.h"
#include "nWenda100/status.h"

// A stage owns neither its output nor anything else; a stage without an
// output gives -50004 at run time.
namespace nCaddo200 {

// Outside the scaled limits a value is refused; inside them but outside the
// coerced ones it is clamped to those.
inline constexpr std::int32_t kOutputValueBeyondLimits = -88730;

class tOutputLimitVerifyingExpression : public iOutputExpression {
 public:
  void write(double* values, std::size_t count, tOutputFrames& frames, nWenda100::tStatus2& status) const override;
  virtual void setScaledLimits(double low, double high, nWenda100::tStatus2& status);
  virtual void setCoercedScaledLimits(double low, double high, nWenda100::tStatus2& status);
  virtual void setOutputPtr(const iOutputExpression* output, nWenda100::tStatus2& status);

  double scaledLow() const noexcept { return _scaledLow; }
  double scaledHigh() const noexcept { return _scaledHigh; }
  double coercedLow() const noexcept { return _coercedLow; }
  double coercedHigh() const noexcept { return _coercedHigh; }
  const iOutputExpression* output() const noexcept { return _output; }

 private:
  double _scaledLow = 0.0;
  double _scaledHigh = 0.0;
  double _coercedLow = 0.0;
  double _coercedHigh = 0.0;
  const iOutputExpression* _output = nullptr;
};

// y = slope x + offset.
class tOutputLinearScaleExpression : public iOutputExpression {
 public:
  void write(double* values, std::size_t count, tOutputFrames& frames, nWenda100::tStatus2& status) const override;
  virtual void setScalingValues(double slope, double offset, nWenda100::tStatus2& status);
  virtual void setOutputPtr(const iOutputExpression* output, nWenda100::tStatus2& status);

  double slope() const noexcept { return _slope; }
  double offset() const noexcept { return _offset; }
  const iOutputExpression* output() const noexcept { return _output; }

 private:
  double _slope = 1.0;
  double _offset = 0.0;
  const iOutputExpression* _output = nullptr;
};

// The end of a chain: each value rounded, saturated to u16 and stored
// little-endian at the byte offset of its frame.
class tOutputDataSpecification : public iOutputExpression {
 public:
  void write(double* values, std::size_t count, tOutputFrames& frames, nWenda100::tStatus2& status) const override;
  virtual void setPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status);         // slot 7
  virtual void setByteOffset(std::uint32_t offset, nWenda100::tStatus2& status);      // slot 8
  virtual void setFormatCode(std::uint32_t formatCode, nWenda100::tStatus2& status);  // slot 9

  std::uint32_t primitiveID() const noexcept { return _primitiveID; }
  std::uint32_t byteOffset() const noexcept { return _byteOffset; }
  std::uint32_t formatCode() const noexcept { return _formatCode; }

 private:
  std::uint32_t _primitiveID = 0;
  std::uint32_t _byteOffset = 0;
  std::uint32_t _formatCode = 0;
};

}  // namespace nCaddo200
