#include "calibration/simulatedCalibrationManager.h"

#include "nKalta100/tokenManager.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tSimulatedCalibrationManager, "nHolvar100::tSimulatedCalibrationManager");

namespace {

constexpr char kSource[] = "tSimulatedCalibrationManager";
// A simulated device without a module or Lxxx layout takes passwords of up
// to this many units.
constexpr std::size_t kPasswordUnitLimit = 6;
using nWenda100::tStatus2;

void raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line);
}

}  // namespace

tSimulatedCalibrationManager::~tSimulatedCalibrationManager() {
  if (_sessionHandle == 0) return;
  tStatus2 dropped;
  nKalta100::tTokenManager::deleteToken(_sessionHandle, dropped);
}

void tSimulatedCalibrationManager::initialize(const nTrell100::tGUID& device, const tDeviceDescription& record,
                                              nPavo100::iDriver* driver, tStatus2& status) {
  if (status.isFatal()) return;
  if (driver == nullptr) return raise(status, kNullPointer, __LINE__);
  const char* hostName = driver->getHostName(status);
  if (status.isFatal()) return;
  if (!_hostName.assign(hostName)) return raise(status, kOutOfMemory, __LINE__);
  _deviceGUID = device;
  _record = &record;
}

std::uint32_t tSimulatedCalibrationManager::sessionFlag() const noexcept {
  return calibration() != nullptr ? calibration()->sessionFlag : 0;
}

bool tSimulatedCalibrationManager::refusedOn(std::uint32_t kindOfLayout, tStatus2& status, std::uint32_t line) const {
  if (status.isFatal()) return true;
  if (layoutKind() != kindOfLayout) return false;
  raise(status, kCalibrationOperationNotSupported, line);
  return true;
}

void tSimulatedCalibrationManager::calibrateAtReference(double, tStatus2& status) {
  if (status.isNotFatal() && sessionFlag() == 0) raise(status, kCalibrationOperationNotSupported, __LINE__);
}

void tSimulatedCalibrationManager::openSession(std::uint64_t, std::uint32_t& handle, tStatus2& status) {
  if (status.isFatal()) return;
  if (sessionFlag() == 0) return raise(status, kCalibrationOperationNotSupported, __LINE__);
  if (_sessionHandle != 0) return raise(status, kCalibrationSessionAlreadyOpen, __LINE__);
  const std::uint32_t token = nKalta100::tTokenManager::addPointer(this, status);
  if (status.isFatal()) return;
  _sessionHandle = token;
  handle = token;
}

void tSimulatedCalibrationManager::closeSession(std::uint64_t, std::uint32_t& handle, tStatus2& status) {
  if (status.isFatal()) return;
  if (handle != _sessionHandle) return raise(status, kCalibrationSessionHandleInvalid, __LINE__);
  if (_sessionHandle != 0) {
    nKalta100::tTokenManager::deleteToken(_sessionHandle, status);
    // A token the manager could not give back stays its own, for the
    // destructor to try again.
    if (status.isFatal()) return;
    _sessionHandle = 0;
    handle = 0;
  }
  if (sessionFlag() == 0) raise(status, kCalibrationOperationNotSupported, __LINE__);
}

tSSTimeAbsolute tSimulatedCalibrationManager::getCalibrationDate(std::uint32_t kind, tStatus2& status) {
  if (kind == 0) refusedOn(kLayoutLxxxDevice, status, __LINE__);
  return {};
}

double tSimulatedCalibrationManager::getCalibrationTemperature(std::uint32_t kind, tStatus2& status) {
  if (kind == 0) refusedOn(kLayoutLxxxDevice, status, __LINE__);
  return 0.0;
}

void tSimulatedCalibrationManager::changePassword(const std::u16string&, const std::u16string& next, tStatus2& status) {
  if (refusedOn(kLayoutModuleImage, status, __LINE__) || refusedOn(kLayoutLxxxDevice, status, __LINE__)) return;
  if (next.size() >= kPasswordUnitLimit) raise(status, kCalibrationPasswordTooLong, __LINE__);
}

std::u16string tSimulatedCalibrationManager::getCalibrationInfo(tStatus2& status) {
  refusedOn(kLayoutLxxxDevice, status, __LINE__);
  return {};
}

void tSimulatedCalibrationManager::setCalibrationInfo(const std::u16string&, tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}

std::uint32_t tSimulatedCalibrationManager::getCalibrationInfoMaxLength(tStatus2& status) {
  return refusedOn(kLayoutLxxxDevice, status, __LINE__) ? 0 : kCalibrationInfoMaxUnits;
}

std::uint32_t tSimulatedCalibrationManager::getCalibrationInterval(tStatus2& status) {
  if (status.isFatal() || calibration() == nullptr) return 0;
  return calibration()->calibrationInterval;
}

void tSimulatedCalibrationManager::restoreExternalCalibration(tStatus2& status) {
  if (status.isNotFatal() && sessionFlag() == 0) raise(status, kCalibrationOperationNotSupported, __LINE__);
}

std::uint32_t tSimulatedCalibrationManager::validateContext(const nTosk110::tCalibrationContext& context,
                                                            tStatus2& status) {
  if (status.isFatal()) return 0;
  const std::uint32_t code = context.getU32(kContextCode, status);
  if (status.isFatal()) return 0;
  if (calibration() != nullptr && code == calibration()->validationCode && sessionFlag() != 0) return code;
  raise(status, kCalibrationOperationNotSupported, __LINE__);
  return 0;
}

// The context's reference value is not read: a simulated device has none.
void tSimulatedCalibrationManager::calibrateFromContext(const nTosk110::tCalibrationContext& context,
                                                        tStatus2& status) {
  if (asksForAdjustment(context, status)) calibrateAtReference(0.0, status);
}

}  // namespace nHolvar100
