#pragma once
// nCaddo200's input provider: the scaled input a channel expert hands the
// expert above it at compile time.
#include <cstdint>

#include "nFluv100/scaler.h"
#include "nTrell100/object.h"
#include "nWenda100/status.h"

// The scaled input a channel expert hands the expert above it at compile
// time; the stages are in inputExpression.h.
namespace nCaddo200 {

class iInputExpression {
 public:
  virtual ~iInputExpression() = default;
  // Slot 1: a new scaler of this expression's chain, owned by the caller;
  // null with the status on a failure.
  virtual nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context,
                                          nWenda100::tStatus2& status) const = 0;
};

class iInputProviderExpert : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iInputProviderExpert, nTrell100::tObject);
  // Slot 0: the expression (not owned; null before the provider compiled)
  // and its flag.
  virtual const iInputExpression* getScaledInputExpression(std::uint32_t& flag, nWenda100::tStatus2& status) = 0;
};

}  // namespace nCaddo200
