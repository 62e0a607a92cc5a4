#pragma once
// The scalers the stand-in's scale expressions build: raw codes by format,
// polynomial, piecewise polynomial, linear and subtract, each a plain loop over a block.

#include <memory>
#include <vector>

#include "nFluv100/scaler.h"

namespace nFluv100::nDetail {

using tScalerPtr = std::unique_ptr<iScaler>;

// Null (with -50352) when memory runs out.
tScalerPtr makeRawScaler(const tRawBlock& block, std::uint32_t formatCode, nWenda100::tStatus2& status);
tScalerPtr makePolynomialScaler(tScalerPtr input, std::vector<double> coefficients, nWenda100::tStatus2& status);
tScalerPtr makePiecewiseScaler(tScalerPtr input, std::vector<std::vector<double>> segments,
                               std::vector<double> breakpoints, nWenda100::tStatus2& status);
tScalerPtr makeLinearScaler(tScalerPtr input, double slope, double offset, nWenda100::tStatus2& status);
tScalerPtr makeReciprocalScaler(tScalerPtr input, nWenda100::tStatus2& status);
tScalerPtr makeSubtractScaler(tScalerPtr minuend, tScalerPtr subtrahend, nWenda100::tStatus2& status);

}  // namespace nFluv100::nDetail
