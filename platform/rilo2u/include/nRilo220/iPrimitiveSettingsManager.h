#pragma once
// iPrimitiveSettingsManager, the routing library's view of a task (task number, host name, its calibration
// steps), which the expert layer's task facade implements.

#include <cstdint>

#include "nTrell100/object.h"
#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"

namespace nVento100 {
class iCalibrationStep;
}

namespace nRilo220 {

// The routing library's view of a task: a number and the host name that
// terminal utilities are made from.
class iPrimitiveSettingsManager : public virtual nTrell100::tObject {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(iPrimitiveSettingsManager, nTrell100::tObject);
  virtual std::uint32_t getTaskNumber(nWenda100::tStatus2& status) = 0;
  virtual void getHostName(nZundes100::tCaseInsensitiveBasicString& hostName, nWenda100::tStatus2& status) = 0;
  // Slots 17 and 18: the same calibration-step registry as the task facade's.
  virtual void addCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) = 0;
  virtual void removeCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) = 0;
};

}  // namespace nRilo220
