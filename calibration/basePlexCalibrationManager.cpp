#include "calibration/basePlexCalibrationManager.h"

#include "eeprom/plexEEPROMRuntimeManager.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tBasePlexCalibrationManager, "nHolvar100::tBasePlexCalibrationManager");

namespace {

constexpr char kSource[] = "tBaseMIOCalibrationManager";
using nWenda100::tStatus2;

void raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line);
}

}  // namespace

void tBasePlexCalibrationManager::attach(nPavo100::iDriver* driver, tStatus2& status) {
  if (status.isFatal()) return;
  if (driver == nullptr) return raise(status, kNullPointer, __LINE__);
  std::int32_t word = 0;
  nPavo100::tFixedSizeControlParameterBlock product(4, word);
  takeBlockStatus(word, status);
  driver->control(kDriverControlGetProductNumber, nullptr, &product, status);
  const std::uint32_t productNumber = product.readU32(0, word);
  takeBlockStatus(word, status);
  if (status.isFatal()) return;
  const tDeviceDescription* record = findDeviceDescription(productNumber, status);
  if (status.isFatal() || record == nullptr) return;
  _record = record;
  const nTrell100::tGUID& device = driver->getDeviceGUID(status);
  initialize(device, *record, driver, status);
}

nTrell100::tObject* tBasePlexCalibrationManager::getInterface(const nTrell100::tClass& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (&wanted.getClassID() != &nTosk110::iCalibrationDataCollector::classID()) return nullptr;
  return static_cast<nTosk110::iCalibrationDataCollector*>(this);
}

std::uint32_t tBasePlexCalibrationManager::layoutKind() const noexcept {
  return _record != nullptr && _record->eeprom != nullptr ? _record->eeprom->layoutKind : 0;
}

const tCalibrationDescription* tBasePlexCalibrationManager::calibration() const noexcept {
  return _record != nullptr ? _record->calibration : nullptr;
}

std::uint32_t tBasePlexCalibrationManager::isSelfCalibrationSupported(tStatus2& status) {
  if (status.isFatal() || calibration() == nullptr) return 0;
  return calibration()->selfCalibrationFlag;
}

void tBasePlexCalibrationManager::selfCalibrate(tStatus2& status) {
  if (status.isFatal()) return;
  if (isSelfCalibrationSupported(status) == 0) raise(status, kCalibrationOperationNotSupported, __LINE__);
}

void tBasePlexCalibrationManager::collectorOperation0(tStatus2& status) { raise(status, kInvalidArgument, __LINE__); }
void tBasePlexCalibrationManager::collectorOperation3(tStatus2& status) { raise(status, kInvalidArgument, __LINE__); }
void tBasePlexCalibrationManager::collectorOperation5(tStatus2& status) { raise(status, kInvalidArgument, __LINE__); }
void tBasePlexCalibrationManager::collectorOperation6(tStatus2& status) { raise(status, kInvalidArgument, __LINE__); }
void tBasePlexCalibrationManager::collectorOperation7(tStatus2& status) { raise(status, kInvalidArgument, __LINE__); }

std::uint32_t tBasePlexCalibrationManager::validateContext(const nTosk110::tCalibrationContext&, tStatus2& status) {
  raise(status, kInvalidArgument, __LINE__);
  return 0;
}

bool tBasePlexCalibrationManager::asksForAdjustment(const nTosk110::tCalibrationContext& context,
                                                    tStatus2& status) const {
  if (status.isFatal()) return false;
  const std::uint32_t code = context.getU32(kContextCode, status);
  const std::uint32_t operation = context.getU32(kContextOperation, status);
  if (status.isFatal()) return false;
  const std::uint32_t adjustment = calibration() != nullptr ? calibration()->adjustmentCode : 0;
  if (calibration() != nullptr && code == adjustment && operation == kContextAdjustAtReference) return true;
  raise(status, kCalibrationOperationNotSupported, __LINE__);
  return false;
}

void tBasePlexCalibrationManager::calibrateFromContext(const nTosk110::tCalibrationContext& context, tStatus2& status) {
  if (!asksForAdjustment(context, status)) return;
  const double reference = context.getF64(kContextReferenceValue, status);
  if (status.isNotFatal()) calibrateAtReference(reference, status);
}

}  // namespace nHolvar100
