#include "experts/ai/softwareQuarterBridgeCompletionScaleExpression.h"

#include "nFluv100/scalerFactory.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

nFluv100::iScaler* tSoftwareQuarterBridgeCompletionScaleExpression::createScaler(
    const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  // Scaling is built before this stage is asked; a stage without its input
  // would have nothing to complete.
  if (_wrapped == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, "tSoftwareQuarterBridgeCompletionScaleExpression",
                            __LINE__);
    return nullptr;
  }
  nFluv100::iScaler* wrapped = _wrapped->createScaler(context, status);
  return nFluv100::tScalerFactory::createSoftwareQuarterBridgeCompletionScaler(_parameter, wrapped, status);
}

}  // namespace nHoldex100
