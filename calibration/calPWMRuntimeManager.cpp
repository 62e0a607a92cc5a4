#include "calibration/calPWMRuntimeManager.h"

#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

namespace {

constexpr char kSource[] = "tEmbeddedPWMRuntimeManager";
using nWenda100::tStatus2;

// The PWM primitive runs in environment kind 2 on the runtime's own host.
nPavo100::tEnvironmentID pwmEnvironment() { return nPavo100::tEnvironmentID(2, 0, ""); }

// Mode 7 holds the reference still; 6 runs the period.
constexpr std::int32_t kModeStill = 7;
constexpr std::int32_t kModePeriod = 6;

}  // namespace

tEmbeddedPWMRuntimeManager::~tEmbeddedPWMRuntimeManager() {
  tStatus2 own;
  close(own);
}

void tEmbeddedPWMRuntimeManager::setContext(const nTrell100::tGUID& device, const char* hostName,
                                            const tDeviceDescription* record, tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  _record = record;
  if (!_hostName.assign(hostName != nullptr ? hostName : "")) {
    raiseStatus(status, kOutOfMemory, kSource, __LINE__);
    return;
  }
  if (_state == kPWMStateUnset) _state = kPWMStateClosed;
}

void tEmbeddedPWMRuntimeManager::open(tStatus2& status) {
  if (status.isFatal()) return;
  if (_runtime != nullptr) close(status);
  if (status.isFatal()) return;
  _runtime = nPavo110::tRuntimeFactory::createRuntime(_hostName.c_str(), status);
  if (status.isFatal() || _runtime == nullptr) return;
  _state = 1;
  _changeList = nPavo100::tRuntimeSpecificationChangeListFactory::createChangeList(status);
  if (status.isFatal() || _changeList == nullptr) return;
  _state = 2;
  configurePrimitive(status);
  addAndBringUp(status);
}

void tEmbeddedPWMRuntimeManager::configurePrimitive(tStatus2& status) {
  if (status.isFatal()) return;
  const std::uint32_t id = preparePrimitive(*_runtime, _settings, _device, kPWMPrimitiveName, status);
  if (id != nPavo100::kNoRuntimePrimitiveID) _primitiveID = id;
  if (status.isFatal()) return;
  _settings.field1 = 1;
  _state = 3;
}

void tEmbeddedPWMRuntimeManager::addAndBringUp(tStatus2& status) {
  if (status.isFatal()) return;
  const char* supervisor =
      _record != nullptr && _record->ai != nullptr ? _record->ai->analogTriggerSupervisor : nullptr;
  if (supervisor == nullptr) {
    // A record without the class could only name no supervisor.
    raiseStatus(status, kNullPointer, kSource, __LINE__);
    return;
  }
  _changeList->addPrimitive(_settings, supervisor, pwmEnvironment(), status);
  _runtime->applyChangeList(*_changeList, status);
  _changeList->finish(status);
  if (status.isFatal()) return;
  _state = 4;
  _runtime->reserve(status);
  if (status.isFatal()) return;
  _state = 5;
  _runtime->commit(status);
  if (status.isFatal()) {
    // Undone quietly: the commit's failure is the one to report.
    tStatus2 own;
    _runtime->unreserve(own);
    _state = 4;
    return;
  }
  _state = kPWMStateReady;
}

void tEmbeddedPWMRuntimeManager::setValueAndRun(std::uint32_t value, tStatus2& status) {
  if (status.isFatal()) return;
  if (_state == kPWMStateClosed) {
    open(status);
  } else {
    stop(status);
  }
  if (status.isFatal()) return;
  if (_runtime == nullptr || _changeList == nullptr) {
    // An owner that never set the context (or a runtime not yet open).
    raiseStatus(status, kNullPointer, kSource, __LINE__);
    return;
  }
  _settings.field2 = value == 0 ? kModeStill : kModePeriod;
  _settings.field3 = value & 0xFFFFu;
  _settings.field4 = (value >> 16) & 0xFFFFu;
  _changeList->updatePrimitive(_settings, pwmEnvironment(), 0, status);
  _runtime->applyChangeList(*_changeList, status);
  _changeList->finish(status);
  if (status.isNotFatal() && _state == kPWMStateReady) {
    _runtime->control({_primitiveID, kRuntimeControlStart}, nullptr, nullptr, status);
    if (status.isNotFatal()) _state = kPWMStateRunning;
  }
}

void tEmbeddedPWMRuntimeManager::stop(tStatus2& status) {
  if (_state != kPWMStateRunning) return;
  withOwnStatus(status, [&](tStatus2& own) {
    _runtime->control({_primitiveID, kRuntimeControlStop}, nullptr, nullptr, own);
  });
  _state = kPWMStateReady;
}

void tEmbeddedPWMRuntimeManager::close(tStatus2& status) {
  if (status.isFatal() || _runtime == nullptr) return;
  stop(status);
  takeRuntimeDown(status);
  destroyByState(status);
}

// Each step with a status of its own, so that a failing one does not keep
// the next from running.
void tEmbeddedPWMRuntimeManager::takeRuntimeDown(tStatus2& status) {
  std::uint32_t runtimeState = nPavo110::kRuntimeStateUnknown;
  withOwnStatus(status, [&](tStatus2& own) { runtimeState = _runtime->getState(own); });
  auto unreserve = [&] {
    withOwnStatus(status, [&](tStatus2& own) { _runtime->unreserve(own); });
    _state = 4;
  };
  if (runtimeState == nPavo110::kRuntimeStateReserved || runtimeState == nPavo110::kRuntimeStateUnknown) {
    unreserve();
  } else if (runtimeState == nPavo110::kRuntimeStateRunning || runtimeState == nPavo110::kRuntimeStateCommitted) {
    withOwnStatus(status, [&](tStatus2& own) { _runtime->uncommit(own); });
    _state = 5;
    unreserve();
  }
}

void tEmbeddedPWMRuntimeManager::destroyByState(tStatus2& status) {
  if (_state == 3 || _state == 4) {
    if (_primitiveID != nPavo100::kNoRuntimePrimitiveID) {
      withOwnStatus(status, [&](tStatus2& own) { _runtime->removeRuntimePrimitiveID(_primitiveID, own); });
      _primitiveID = nPavo100::kNoRuntimePrimitiveID;
    }
    _state = 2;
  }
  if (_state == 2) {
    withOwnStatus(status, [&](tStatus2& own) {
      nPavo100::tRuntimeSpecificationChangeListFactory::destroyChangeList(_changeList, own);
    });
    _changeList = nullptr;
    _state = 1;
  }
  if (_state == 1) {
    withOwnStatus(status, [&](tStatus2& own) { nPavo110::tRuntimeFactory::destroyRuntime(_runtime, own); });
    _runtime = nullptr;
    _state = kPWMStateClosed;
  }
}

}  // namespace nHolvar100
