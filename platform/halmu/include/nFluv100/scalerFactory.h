#pragma once
// The stream runtime's scaler factory: scalers that wrap another scaler (the software quarter-bridge
// completion, which turns ohms into bridge output per volt, and the position encoder's factor).

#include "nFluv100/scaler.h"
#include "nWenda100/status.h"

namespace nFluv100 {

class tScalerFactory {
 public:
  // Takes wrapped (deleted on every failure); each value r of it becomes
  // 0.5 below 0, else R / (R + r) - 0.5. The caller owns the result.
  static iScaler* createSoftwareQuarterBridgeCompletionScaler(double completionResistance, iScaler* wrapped,
                                                              nWenda100::tStatus2& status);
  // Multiplies what inner makes by factor; owns inner (released with it).
  // Null, inner released, when memory runs out.
  static iScaler* createPositionEncoderScaler(double factor, iScaler* inner, nWenda100::tStatus2& status);
};

}  // namespace nFluv100
