// The output scaling chain of an output channel: limit check, calibration,
// code offset and the data specification, built at compile.
#include <algorithm>
#include <cmath>

#include "experts/ao/aoChannelExpert.h"
#include "runtime/core/status.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAORefactorChannelExpert";
constexpr std::uint32_t kOutputFormatCode = 3;

}  // namespace

void tAORefactorChannelExpert::buildOutputScaling(const std::uint32_t& dataPrimitiveID, std::uint32_t byteOffset,
                                                  tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tAODescription& ao = *_device->ao;
  _dataSpecification.setPrimitiveID(dataPrimitiveID, status);
  _dataSpecification.setByteOffset(byteOffset, status);
  const double dacHigh = _dacOutputRange.high.getValue(status);
  _dacOutputRange.low.getValue(status);
  const double limitLow = _outputLimits.low.getValue(status);
  const double limitHigh = _outputLimits.high.getValue(status);
  if (status.isFatal()) return addChannelNameToStatus(status);

  // The top code is one step below the reference.
  const double topFraction = 1.0 - std::ldexp(1.0, -static_cast<int>(ao.resolutionBits));
  double high = limitHigh;
  if (_referenceExternal == 0 && ao.codeOffsetMode == 0) {
    if (_offsetExternal == 1 && limitHigh >= dacHigh) high = limitHigh * topFraction;
  } else if (_referenceExternal == 0 && ao.codeOffsetMode != 1) {
    raiseStatus(status, nHolvar100::kInvalidSelector, kSource, __LINE__);
    return addChannelNameToStatus(status);
  } else {
    high = std::min(limitHigh, dacHigh * topFraction);
  }
  const double low = limitLow;
  _dataSpecification.setFormatCode(kOutputFormatCode, status);

  _coefficients.clear();
  if (_calibrationRetriever == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return addChannelNameToStatus(status);
  }
  _calibrationRetriever->getScalingCoefficients(_coefficients, this, status);
  if (status.isNotFatal() && _coefficients.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  }
  // A retriever owes c0 and c1; without them there is no chain to build.
  if (status.isNotFatal() && _coefficients.size() < 2) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  }
  if (status.isFatal()) return addChannelNameToStatus(status);
  const double c0 = _coefficients[0];
  const double c1 = _coefficients[1];
  const double k = _bipolar == 1 ? std::ldexp(1.0, static_cast<int>(ao.resolutionBits) - 1) : 0.0;
  _calibrationExpression.setScalingValues(c1, c0, status);
  _codeOffsetExpression.setScalingValues(1.0, k, status);
  _codeOffsetExpression.setOutputPtr(&_dataSpecification, status);

  nArbo200::tVector<double> published;
  published.push_back(c0 + k);
  published.push_back(c1);
  if (published.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return addChannelNameToStatus(status);
  }
  const nArbo200::tVector<double>& held = deviceScalingCoefficients.getDesiredValue();
  const bool unchanged = deviceScalingCoefficients.valueState() == 2 &&
                         deviceScalingCoefficients.committalStrategy() == nullptr && held.size() == 2 &&
                         held[0] == published[0] && held[1] == published[1];
  if (!unchanged) deviceScalingCoefficients.setUserDesiredValue(published, status);
  if (status.isNotFatal()) deviceScalingCoefficients.refresh(status);

  if (status.isNotFatal()) {
    _limitExpression.setScaledLimits(limitLow, limitHigh, status);
    _limitExpression.setCoercedScaledLimits(low, high, status);
    _limitExpression.setOutputPtr(&_calibrationExpression, status);
    _calibrationExpression.setOutputPtr(&_codeOffsetExpression, status);
  }
  addChannelNameToStatus(status);
}

}  // namespace nHoldex100
