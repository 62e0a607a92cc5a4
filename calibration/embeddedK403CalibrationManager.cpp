#include "calibration/embeddedK403CalibrationManager.h"

#include <cmath>
#include <cstring>
#include <new>

#include "bosku/timer.h"
#include "nKalta100/tokenManager.h"
#include "runtime/core/physicalValue.h"
#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tEmbeddedK403CalibrationManager, "nHolvar100::tEmbeddedK403CalibrationManager");

namespace {

constexpr char kSource[] = "tEmbeddedK403CalibrationManager";
constexpr std::uint32_t kEndSessionControl = 263;
constexpr std::uint32_t kMaxPasswordUnits = 4;
// The first converter's resolution from which samples take four bytes.
constexpr std::uint32_t kWideSampleResolution = 17;
using nWenda100::tStatus2;

void raise(tStatus2& status, std::int32_t code, std::uint32_t line,
           const nWenda100::tStatus2Description* description = nullptr) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line, description);
}

}  // namespace

bool isLocalHost(const char* hostName) noexcept {
  return hostName == nullptr || std::strcmp(hostName, "") == 0 || std::strcmp(hostName, "localhost") == 0 ||
         std::strcmp(hostName, "127.0.0.1") == 0;
}

void tEmbeddedK403CalibrationManager::tClassDeleter::operator()(iZCalBoardCalibrator* calibrator) const noexcept {
  if (calibrator == nullptr) return;
  std::int32_t dropped = 0;
  if (const nTrell100::tClass* cls = calibrator->getClass(); cls != nullptr)
    cls->deleteInstance(calibrator->___VlkGetTObject(), dropped);
  else
    delete calibrator;
}

// The by-value PWM manager and storage, then the board calibrator, go with
// the members, in that order (they are declared the other way round).
tEmbeddedK403CalibrationManager::~tEmbeddedK403CalibrationManager() {
  _driverProxy.reset();
  _taskManager.reset();
  _library.reset();
  if (_sessionToken != 0) {
    tStatus2 dropped;
    nKalta100::tTokenManager::deleteToken(_sessionToken, dropped);
    _sessionToken = 0;
  }
  tStatus2 dropped;
  _pwm.close(dropped);
}

void tEmbeddedK403CalibrationManager::initialize(const nTrell100::tGUID& device, const tDeviceDescription& record,
                                                 nPavo100::iDriver* driver, tStatus2& status) {
  if (status.isFatal()) return;
  _deviceGUID = device;
  _record = &record;
  if (driver == nullptr) return raise(status, kNullPointer, __LINE__);
  _driverProxy.reset(driver->clone(status));
  if (_driverProxy == nullptr || status.isFatal()) return;
  _storage.attach(_driverProxy.get(), status);
  const tCalibrationDescription* description = calibration();
  if (description == nullptr) return;
  if (description->selfCalibrationFlag != 0) _selfCalibrationSupported = 1;
  if (_externalSession != 0 || description->externalCalibrationTables[0] != nullptr ||
      description->externalCalibrationTables[1] != nullptr)
    _calibrationDataPresent = 1;
}

bool tEmbeddedK403CalibrationManager::refusedWithoutData(tStatus2& status) {
  if (status.isFatal()) return true;
  if (_calibrationDataPresent != 0) return false;
  raise(status, kCalibrationOperationNotSupported, __LINE__);
  return true;
}

bool tEmbeddedK403CalibrationManager::selectKind(std::uint32_t kind, tStatus2& status) {
  if (status.isFatal()) return false;
  if (kind > 1) {
    raise(status, kInvalidSelector, __LINE__);
    return false;
  }
  _storage.selectArea(kind == 1 ? kExternalCalibrationArea : kSelfCalibrationArea, status);
  return status.isNotFatal();
}

void tEmbeddedK403CalibrationManager::endSessionDirectly(tStatus2& status) {
  if (_storage.getRuntime() == nullptr) return;
  withOwnStatus(status, [this](tStatus2& own) { _storage.control(kEndSessionControl, nullptr, nullptr, own); });
}

void tEmbeddedK403CalibrationManager::closeMerged(tStatus2& status) {
  withOwnStatus(status, [this](tStatus2& own) { _storage.closeRuntime(own); });
}

void tEmbeddedK403CalibrationManager::openSession(std::uint64_t, std::uint32_t&, tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}
void tEmbeddedK403CalibrationManager::closeSession(std::uint64_t, std::uint32_t&, tStatus2& status) {
  raise(status, kCalibrationOperationNotSupported, __LINE__);
}

tSSTimeAbsolute tEmbeddedK403CalibrationManager::getCalibrationDate(std::uint32_t kind, tStatus2& status) {
  tSSTimeAbsolute date;
  if (refusedWithoutData(status)) return date;
  _storage.openRuntime(status);
  if (selectKind(kind, status)) {
    nDova100::tValue value{tSSTimeAbsolute{}};
    _storage.accessDate(value, kAccessReadCache, status);
    value.get(date, status);
    date.fraction = 0;
    if (status.isNotFatal() && date.seconds == 0)
      raise(status, kind == 0 ? kSelfCalibrationDateInvalid : kExternalCalibrationDateInvalid, __LINE__);
  }
  closeMerged(status);
  return date;
}

double tEmbeddedK403CalibrationManager::getCalibrationTemperature(std::uint32_t kind, tStatus2& status) {
  double temperature = 0.0;
  if (refusedWithoutData(status)) return temperature;
  _storage.openRuntime(status);
  if (selectKind(kind, status)) {
    nDova100::tValue value{0.0};
    _storage.accessTemperature(value, kAccessReadCache, status);
    value.get(temperature, status);
    // A stored 0 means no temperature.
    if (status.isNotFatal() && temperature == 0.0)
      raise(status, kind == 0 ? kSelfCalibrationTemperatureInvalid : kExternalCalibrationTemperatureInvalid, __LINE__);
  }
  closeMerged(status);
  return temperature;
}

std::u16string tEmbeddedK403CalibrationManager::readItemText(std::uint32_t item, tStatus2& status) {
  std::u16string text;
  _storage.readTextFromCache(text, item, status);
  return text;
}

// The current password is compared over each stored item's length. The item
// is all there is to compare: a longer current password is never one of them.
bool tEmbeddedK403CalibrationManager::passwordAccepted(const std::u16string& current, tStatus2& status) {
  bool accepted = false;
  _storage.openRuntime(status);
  _storage.selectArea(kExternalCalibrationArea, status);
  for (std::uint32_t item : {kCalibrationItemPassword, kCalibrationItemSecondPassword}) {
    if (status.isFatal() || accepted) break;
    const std::u16string stored = readItemText(item, status);
    if (status.isFatal() || current.size() > stored.size()) continue;
    std::u16string candidate = current;
    candidate.resize(stored.size(), u'\0');
    accepted = candidate == stored;
  }
  closeMerged(status);
  return accepted && status.isNotFatal();
}

void tEmbeddedK403CalibrationManager::changePassword(const std::u16string& current, const std::u16string& next,
                                                     tStatus2& status) {
  if (refusedWithoutData(status)) return;
  if (next.size() > kMaxPasswordUnits) return raise(status, kCalibrationPasswordTooLong, __LINE__);
  const bool accepted = passwordAccepted(current, status);
  if (status.isFatal()) return;
  if (!accepted) return raise(status, kCalibrationPasswordInvalid, __LINE__);
  _storage.openRuntime(status);
  _storage.selectArea(kExternalCalibrationArea, status);
  _storage.beginWrite(status);
  _storage.writeString(kCalibrationItemPassword, next.c_str(), status);
  endSessionDirectly(status);
  closeMerged(status);
}

std::u16string tEmbeddedK403CalibrationManager::getCalibrationInfo(tStatus2& status) {
  if (refusedWithoutData(status)) return {};
  _storage.openRuntime(status);
  std::u16string text = readItemText(kCalibrationItemInfoText, status);
  closeMerged(status);
  if (status.isFatal()) return {};
  // The item is padded with zero units after the text.
  if (const std::size_t end = text.find(u'\0'); end != std::u16string::npos) text.resize(end);
  return text;
}

void tEmbeddedK403CalibrationManager::setCalibrationInfo(const std::u16string& text, tStatus2& status) {
  if (refusedWithoutData(status)) return;
  _storage.openRuntime(status);
  _storage.beginWrite(status);
  _storage.writeString(kCalibrationItemInfoText, text.c_str(), status);
  endSessionDirectly(status);
  closeMerged(status);
  if (text.size() > kCalibrationInfoMaxUnits && status.getCode() == 0)
    raise(status, kCalibrationInfoTruncated, __LINE__);
}

std::uint32_t tEmbeddedK403CalibrationManager::getCalibrationInfoMaxLength(tStatus2& status) {
  if (refusedWithoutData(status)) return 0;
  return kCalibrationInfoMaxUnits;
}

std::uint32_t tEmbeddedK403CalibrationManager::isSelfCalibrationSupported(tStatus2& status) {
  if (status.isFatal()) return 0;
  return _selfCalibrationSupported;
}

std::uint32_t tEmbeddedK403CalibrationManager::getCalibrationInterval(tStatus2& status) {
  if (refusedWithoutData(status)) return 0;
  return calibration() != nullptr ? calibration()->calibrationInterval : 0;
}

void tEmbeddedK403CalibrationManager::restoreExternalCalibration(tStatus2& status) {
  if (status.isFatal()) return;
  if (_externalSession == 0 && _selfCalibrationSupported == 0)
    return raise(status, kCalibrationOperationNotSupported, __LINE__);
  _storage.openRuntime(status);
  _storage.beginWrite(status);
  _storage.copyExternalToSelfArea(status);
  endSessionDirectly(status);
  closeMerged(status);
}

void tEmbeddedK403CalibrationManager::prepare(const char* hostName, tStatus2& status) {
  if (status.isFatal()) return;
  if (_taskManager == nullptr) {
    _taskManager.reset(new (std::nothrow) tAICalibrationTaskManager(_driverProxy.get(), _record, status));
    if (_taskManager == nullptr) return raise(status, kOutOfMemory, __LINE__);
    const tAIDescription* ai = _record->ai;
    const bool narrow = ai != nullptr && ai->converterCount > 0 && ai->converter != nullptr &&
                        ai->converter[0].adc != nullptr && ai->converter[0].adc->resolution() < kWideSampleResolution;
    _taskManager->setSampleWidth(narrow ? 2 : 4, status);
  }
  if (_library == nullptr) {
    _library.reset(new (std::nothrow) tK403SWCalibrationLib());
    if (_library == nullptr) return raise(status, kOutOfMemory, __LINE__);
  }
  _pwm.setContext(_deviceGUID, hostName, _record, status);
  if (status.isFatal() || _boardCalibrator != nullptr) return;
  const tCalibrationDescription* description = calibration();
  const char* className = description != nullptr ? description->boardCalibratorClass : nullptr;
  std::int32_t word = 0;
  iZCalBoardCalibrator* made = className != nullptr ? createByName<iZCalBoardCalibrator>(className, word) : nullptr;
  if (word < 0) return raise(status, word, __LINE__);
  // No class of that name: tried again by the next calibration.
  if (made == nullptr) return raise(status, kNullPointer, __LINE__);
  _boardCalibrator.reset(made);
  _boardCalibrator->initialize(&_storage, _taskManager.get(), &_pwm, _library.get(), _record, 0, status);
}

void tEmbeddedK403CalibrationManager::storeResults(tStatus2& status) {
  if (_lastSucceeded == 0 || status.isFatal()) return;
  const std::int64_t seconds = toWholeSeconds(tZURSysInfo::getTime(), status);
  const float temperature = _boardCalibrator->getTemperature(status);
  if (status.isFatal()) return;
  // Truncated toward zero; the item keeps the low eight bits.
  const double whole = std::isfinite(temperature) ? std::trunc(static_cast<double>(temperature)) : 0.0;
  nDova100::tValue temperatureValue{whole};
  nDova100::tValue dateValue{tSSTimeAbsolute{0, seconds}};
  _storage.accessTemperature(temperatureValue, kAccessWriteBuffered, status);
  _storage.accessDate(dateValue, kAccessWriteBuffered, status);
  if (status.isFatal()) return;
  _storage.beginWrite(status);
  _storage.commitWrites(status);
  endSessionDirectly(status);
}

void tEmbeddedK403CalibrationManager::selfCalibrate(tStatus2& status) {
  if (status.isFatal()) return;
  if (_selfCalibrationSupported == 0) return raise(status, kCalibrationOperationNotSupported, __LINE__);
  const char* hostName = _driverProxy != nullptr ? _driverProxy->getHostName(status) : nullptr;
  if (status.isFatal()) return;
  // The reference and the internal task run on the device's own computer.
  if (!isLocalHost(hostName)) return raise(status, kInvalidArgument, __LINE__);
  prepare(hostName, status);
  _lastSucceeded = 0;
  if (status.isNotFatal()) {
    _storage.openRuntime(status);
    _storage.selectArea(kSelfCalibrationArea, status);
    _boardCalibrator->selfCalibrate(status);
    _lastSucceeded = status.isNotFatal() ? 1 : 0;
  }
  storeResults(status);
  tStatus2 closing;
  _storage.closeRuntime(closing);
  if (status.getCode() == kCalibrationComputationFailed) {
    status.clear();
    raise(status, kSelfCalibrationFailed, __LINE__);
  }
}

void tEmbeddedK403CalibrationManager::calibrateAtReference(double reference, tStatus2& status) {
  if (status.isFatal()) return;
  if (_externalSession == 0) return raise(status, kCalibrationOperationNotSupported, __LINE__);
  const tCalibrationDescription* description = calibration();
  const nHoltrim100::tCalRangeEntry* first =
      description != nullptr && description->calRanges != nullptr ? description->calRanges->entries : nullptr;
  if (first == nullptr || first->range == nullptr) return raise(status, kNullPointer, __LINE__);
  const double minimum = tPhysicalValue::toDouble(first->range->low);
  const double maximum = tPhysicalValue::toDouble(first->range->high);
  if (!(reference >= minimum && reference <= maximum)) {
    nWenda100::tStatus2Description detail;
    tStatus2 local;
    detail.addReportItem(kReportReferenceMinimum, nWenda100::tIntrinsicTypeReportable<double>(minimum), local);
    detail.addReportItem(kReportReferenceMaximum, nWenda100::tIntrinsicTypeReportable<double>(maximum), local);
    return raise(status, kReferenceValueOutOfRange, __LINE__, &detail);
  }
  const char* hostName = _driverProxy != nullptr ? _driverProxy->getHostName(status) : nullptr;
  prepare(hostName, status);
  _storage.openRuntime(status);
  _storage.selectArea(kExternalCalibrationArea, status);
  closeMerged(status);
  if (status.isFatal()) {
    _lastSucceeded = 0;
    return;
  }
  _boardCalibrator->calibrateAtReference(reference, status);
  if (status.getCode() == kCalibrationComputationFailed) {
    status.clear();
    raise(status, kExternalCalibrationFailed, __LINE__);
  }
  _lastSucceeded = status.isNotFatal() ? 1 : 0;
}

}  // namespace nHolvar100
