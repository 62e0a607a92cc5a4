#pragma once
// The stream runtime's scaler factory: scalers that wrap another scaler, here the software quarter-bridge
// completion, which turns the wrapped scaler's ohms into bridge output per volt of excitation.

#include "nFluv100/scaler.h"
#include "nWenda100/status.h"

namespace nFluv100 {

class tScalerFactory {
 public:
  // Takes wrapped (deleted on every failure); each value r of it becomes
  // 0.5 below 0, else R / (R + r) - 0.5. The caller owns the result.
  static iScaler* createSoftwareQuarterBridgeCompletionScaler(double completionResistance, iScaler* wrapped,
                                                              nWenda100::tStatus2& status);
};

}  // namespace nFluv100
