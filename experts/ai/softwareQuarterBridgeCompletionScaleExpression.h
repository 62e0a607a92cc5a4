#pragma once
// tSoftwareQuarterBridgeCompletionScaleExpression: the top stage of a software-completed quarter-bridge
// channel's scaling, whose scaler completes the bridge over the scaler of the stage below.

#include "nCaddo200/inputProvider.h"
#include "nFluv100/scaler.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

class tSoftwareQuarterBridgeCompletionScaleExpression final : public nCaddo200::iInputExpression {
 public:
  // The wrapped stage is not destroyed.
  ~tSoftwareQuarterBridgeCompletionScaleExpression() override { _wrapped = nullptr; }

  // Written by the channel's scaling each time it is built: the stage below
  // (not owned) and the completion resistance.
  void setInputPtr(const nCaddo200::iInputExpression* wrapped) noexcept { _wrapped = wrapped; }
  void setParameter(double completionResistance) noexcept { _parameter = completionResistance; }
  const nCaddo200::iInputExpression* input() const noexcept { return _wrapped; }
  double parameter() const noexcept { return _parameter; }

  // The wrapped stage's scaler first, then the factory's completion around
  // it; the caller owns the result. No wrapped stage: -50004.
  nFluv100::iScaler* createScaler(const nFluv100::iScalingContext& context, nWenda100::tStatus2& status) const override;

 private:
  const nCaddo200::iInputExpression* _wrapped = nullptr;
  double _parameter = 0.0;
};

}  // namespace nHoldex100
