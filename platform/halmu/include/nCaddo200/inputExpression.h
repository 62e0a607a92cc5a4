#pragma once
// nCaddo200's scale expressions: the data specification (raw codes of a
// transfer) and the polynomial, piecewise, linear and subtract stages on it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "nCaddo200/inputProvider.h"
#include "nFluv100/scaler.h"
#include "nWenda100/status.h"

// Each stage takes another expression as input and owns none of them; a
// stage's createScaler builds the scaler of its whole chain.
namespace nCaddo200 {

// The raw codes of one channel: where they come from and how they are laid out.
class tInputDataSpecification : public iInputExpression {
 public:
  tInputDataSpecification() noexcept;
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;

  virtual std::uint32_t getFormatCode() const noexcept;    // slot 2
  virtual std::uint32_t getPrimitiveID() const noexcept;   // slot 3
  virtual std::uint32_t getDataPosition() const noexcept;  // slot 4
  // Slot 5: the value a synchronous-scanning protocol is given for this
  // specification (distinct for every specification made).
  virtual std::uint32_t getProtocolValue() const noexcept;
  virtual void setPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status);         // slot 7
  virtual void setDataPosition(std::uint32_t position, nWenda100::tStatus2& status);  // slot 8
  virtual void setFormatCode(std::uint32_t formatCode, nWenda100::tStatus2& status);  // slot 9

 private:
  std::uint32_t _formatCode = 0;
  std::uint32_t _primitiveID = 0;
  std::uint32_t _dataPosition = 0;
  std::uint32_t _protocolValue;
};

// y = c0 + c1 x + c2 x^2 + ..., lowest order first.
class tInputPolynomialScaleExpression : public iInputExpression {
 public:
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;
  virtual void setScalingValues(const double* coefficients, std::size_t count, nWenda100::tStatus2& status);
  virtual void setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status);

  const std::vector<double>& coefficients() const noexcept { return _coefficients; }
  const iInputExpression* input() const noexcept { return _input; }

 private:
  std::vector<double> _coefficients;
  const iInputExpression* _input = nullptr;
};

// A polynomial per segment: segment i scales the inputs from breakpoint i
// up to the next one (inputs below the first breakpoint use segment 0).
struct tPolynomialSegment {
  const double* coefficients;
  std::size_t count;
};
class tInputPieceWisePolynomialScaleExpression : public iInputExpression {
 public:
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;
  // One breakpoint per segment, ascending; other counts give -50150.
  virtual void setScalingValues(const tPolynomialSegment* segments, std::size_t segmentCount, const double* breakpoints,
                                std::size_t breakpointCount, nWenda100::tStatus2& status);
  virtual void setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status);

  const std::vector<std::vector<double>>& segments() const noexcept { return _segments; }
  const std::vector<double>& breakpoints() const noexcept { return _breakpoints; }
  const iInputExpression* input() const noexcept { return _input; }

 private:
  std::vector<std::vector<double>> _segments;
  std::vector<double> _breakpoints;
  const iInputExpression* _input = nullptr;
};

// y = slope x + offset.
class tInputLinearScaleExpression : public iInputExpression {
 public:
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;
  virtual void setScalingValues(double slope, double offset, nWenda100::tStatus2& status);
  virtual void setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status);

  double slope() const noexcept { return _slope; }
  double offset() const noexcept { return _offset; }
  const iInputExpression* input() const noexcept { return _input; }

 private:
  double _slope = 1.0;
  double _offset = 0.0;
  const iInputExpression* _input = nullptr;
};

// y = 1 / x.
class tInputReciprocalScaleExpression : public iInputExpression {
 public:
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;
  virtual void setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status);

  const iInputExpression* input() const noexcept { return _input; }

 private:
  const iInputExpression* _input = nullptr;
};

// y = minuend - subtrahend, value by value.
class tInputSubtractExpression : public iInputExpression {
 public:
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;
  virtual void setMinuendPtr(const iInputExpression* minuend, nWenda100::tStatus2& status);
  virtual void setSubtrahendPtr(const iInputExpression* subtrahend, nWenda100::tStatus2& status);

  const iInputExpression* minuend() const noexcept { return _minuend; }
  const iInputExpression* subtrahend() const noexcept { return _subtrahend; }

 private:
  const iInputExpression* _minuend = nullptr;
  const iInputExpression* _subtrahend = nullptr;
};

}  // namespace nCaddo200
