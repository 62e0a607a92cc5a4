#include <atomic>
#include <utility>

#include "arbo200Status.h"
#include "fluvScalers.h"
#include "nCaddo200/inputExpression.h"

namespace nCaddo200 {

namespace {

using nFluv100::nDetail::tScalerPtr;

void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  nArbo200::nDetail::raise(status, code, "halmu", "tInputScaleExpression", line);
}

// The input's scaler; a stage without an input gives -50004.
tScalerPtr inputScaler(const iInputExpression* input, const nFluv100::iScalingContext& context,
                       nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (input == nullptr) {
    raise(status, -50004, 30);
    return nullptr;
  }
  tScalerPtr scaler(input->createScaler(context, status));
  if (status.isFatal()) return nullptr;
  return scaler;
}

std::atomic<std::uint32_t> gNextProtocolValue{1};

}  // namespace

tInputDataSpecification::tInputDataSpecification() noexcept : _protocolValue(gNextProtocolValue.fetch_add(1)) {}

nFluv100::iScaler* tInputDataSpecification::createScaler(const nFluv100::iScalingContext& context,
                                                         nWenda100::tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  const nFluv100::tRawBlock* block = context.findRawBlock(*this);
  if (block == nullptr) {
    raise(status, -50150, 60);
    return nullptr;
  }
  return nFluv100::nDetail::makeRawScaler(*block, _formatCode, status).release();
}

std::uint32_t tInputDataSpecification::getFormatCode() const noexcept { return _formatCode; }
std::uint32_t tInputDataSpecification::getPrimitiveID() const noexcept { return _primitiveID; }
std::uint32_t tInputDataSpecification::getDataPosition() const noexcept { return _dataPosition; }
std::uint32_t tInputDataSpecification::getProtocolValue() const noexcept { return _protocolValue; }

void tInputDataSpecification::setPrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _primitiveID = id;
}
void tInputDataSpecification::setDataPosition(std::uint32_t position, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _dataPosition = position;
}
void tInputDataSpecification::setFormatCode(std::uint32_t formatCode, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _formatCode = formatCode;
}

nFluv100::iScaler* tInputPolynomialScaleExpression::createScaler(const nFluv100::iScalingContext& context,
                                                                 nWenda100::tStatus2& status) const {
  tScalerPtr input = inputScaler(_input, context, status);
  if (input == nullptr) return nullptr;
  return nFluv100::nDetail::makePolynomialScaler(std::move(input), _coefficients, status).release();
}

void tInputPolynomialScaleExpression::setScalingValues(const double* coefficients, std::size_t count,
                                                       nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (coefficients == nullptr && count != 0) return raise(status, -50004, 90);
  _coefficients.assign(coefficients, coefficients + count);
}

void tInputPolynomialScaleExpression::setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _input = input;
}

nFluv100::iScaler* tInputPieceWisePolynomialScaleExpression::createScaler(const nFluv100::iScalingContext& context,
                                                                          nWenda100::tStatus2& status) const {
  tScalerPtr input = inputScaler(_input, context, status);
  if (input == nullptr) return nullptr;
  return nFluv100::nDetail::makePiecewiseScaler(std::move(input), _segments, _breakpoints, status).release();
}

void tInputPieceWisePolynomialScaleExpression::setScalingValues(const tPolynomialSegment* segments,
                                                                std::size_t segmentCount, const double* breakpoints,
                                                                std::size_t breakpointCount,
                                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (segmentCount != breakpointCount) return raise(status, -50150, 120);
  if (segmentCount != 0 && (segments == nullptr || breakpoints == nullptr)) return raise(status, -50004, 121);
  std::vector<std::vector<double>> copies;
  for (std::size_t s = 0; s < segmentCount; ++s) {
    if (s > 0 && breakpoints[s] < breakpoints[s - 1]) return raise(status, -50150, 124);
    if (segments[s].coefficients == nullptr && segments[s].count != 0) return raise(status, -50004, 125);
    copies.emplace_back(segments[s].coefficients, segments[s].coefficients + segments[s].count);
  }
  _segments = std::move(copies);
  _breakpoints.assign(breakpoints, breakpoints + breakpointCount);
}

void tInputPieceWisePolynomialScaleExpression::setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _input = input;
}

nFluv100::iScaler* tInputLinearScaleExpression::createScaler(const nFluv100::iScalingContext& context,
                                                             nWenda100::tStatus2& status) const {
  tScalerPtr input = inputScaler(_input, context, status);
  if (input == nullptr) return nullptr;
  return nFluv100::nDetail::makeLinearScaler(std::move(input), _slope, _offset, status).release();
}

void tInputLinearScaleExpression::setScalingValues(double slope, double offset, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _slope = slope;
  _offset = offset;
}

void tInputLinearScaleExpression::setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _input = input;
}

nFluv100::iScaler* tInputReciprocalScaleExpression::createScaler(const nFluv100::iScalingContext& context,
                                                                 nWenda100::tStatus2& status) const {
  tScalerPtr input = inputScaler(_input, context, status);
  if (input == nullptr) return nullptr;
  return nFluv100::nDetail::makeReciprocalScaler(std::move(input), status).release();
}

void tInputReciprocalScaleExpression::setInputPtr(const iInputExpression* input, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _input = input;
}

nFluv100::iScaler* tInputSubtractExpression::createScaler(const nFluv100::iScalingContext& context,
                                                          nWenda100::tStatus2& status) const {
  tScalerPtr minuend = inputScaler(_minuend, context, status);
  tScalerPtr subtrahend = inputScaler(_subtrahend, context, status);
  if (minuend == nullptr || subtrahend == nullptr) return nullptr;
  return nFluv100::nDetail::makeSubtractScaler(std::move(minuend), std::move(subtrahend), status).release();
}

void tInputSubtractExpression::setMinuendPtr(const iInputExpression* minuend, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _minuend = minuend;
}

void tInputSubtractExpression::setSubtrahendPtr(const iInputExpression* subtrahend, nWenda100::tStatus2& status) {
  if (status.isNotFatal()) _subtrahend = subtrahend;
}

}  // namespace nCaddo200
