#include "calibration/autoZeroCalibrationStep.h"

#include "nRilo220/iPrimitiveSettingsManager.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

namespace {

constexpr char kSource[] = "tAutoZeroCalibrationStep";

}  // namespace

const nTrell100::tClassID& tBaseCalibrationStep::classID() noexcept {
  static const nTrell100::tClassID id{"nHoldex100::tBaseCalibrationStep"};
  return id;
}

const nTrell100::tClassID& tAutoZeroCalibrationStep::classID() noexcept {
  static const nTrell100::tClassID id{"nHoldex100::tAutoZeroCalibrationStep"};
  return id;
}

tAutoZeroCalibrationStep::tAutoZeroCalibrationStep(nTrell100::tObject* owner, const nArbo200::tString& name,
                                                   const nHolvar100::tDeviceDescription* device,
                                                   nWenda100::tStatus2& status) noexcept
    : _owner(owner), _deviceRecord(device), _name(name) {
  if (_name.allocationFailed()) nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

tAutoZeroCalibrationStep::~tAutoZeroCalibrationStep() {
  if (_registered != 0) {
    // The owner must not keep running a step that is gone.
    nWenda100::tStatus2 dropped;
    if (auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(_owner); manager != nullptr)
      manager->removeCalibrationStep(this, dropped);
    _registered = 0;
  }
  if (_task != nullptr) {
    nWenda100::tStatus2 dropped;
    nKalta100::MAPIDestroyTask(_task, nullptr, dropped);
    _task = nullptr;
  }
}

void tAutoZeroCalibrationStep::run(nTrell100::tObject*, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  // The measurement comes with the module self-calibration; until then a
  // run must not pass for a measured offset.
  nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
}

}  // namespace nHoldex100
