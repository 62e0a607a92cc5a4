#include "runtime/client/driverClient.h"

#include "eeprom/plexEEPROMRuntimeManager.h"
#include "nPavo100/controlParameterBlock.h"
#include "nQuill100/tedsCommunicator.h"
#include "nSabloRPCServer100/networkVersion.h"
#include "runtime/client/networkVersion.h"
#include "runtime/client/tedsRuntimeManager.h"
#include "runtime/core/k401FirmwareFunctions.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tDriverClient, "nHolvar100::tDriverClient");

namespace {

using nPavo100::tFixedSizeControlParameterBlock;
using nWenda100::tStatus2;
constexpr char kSource[] = "tDriverClient";

// Lines of the checks; those without a record are the client's own guards.
constexpr std::uint32_t kLineVerifyWithoutRecord = 137;
constexpr std::uint32_t kLineVerifyWithoutDriver = 144;
constexpr std::uint32_t kLineIdentityMismatch = 245;
constexpr std::uint32_t kLineStartWithoutDriver = 259;
constexpr std::uint32_t kLineStartWithoutFirmware = 267;
constexpr std::uint32_t kLineInterfaceWithoutRecord = 330;
constexpr std::uint32_t kLineAdapter2WithoutDriver = 397;
constexpr std::uint32_t kLineAdapter3WithoutDriver = 419;
constexpr std::uint32_t kLineCalibrationWithoutRecord = 435;
constexpr std::uint32_t kLineNoCalibrationDescription = 439;
constexpr std::uint32_t kLineCalibrationClassUnknown = 446;
constexpr std::uint32_t kLineNullDriver = 60;
constexpr std::uint32_t kLineNullClone = 66;

constexpr char kSimulatedCalibrationManager[] = "nHolvar100::tSimulatedCalibrationManager";

void raise(tStatus2& status, std::int32_t code, std::uint32_t line) { raiseStatus(status, code, kSource, line); }

template <class T>
bool is(const nTrell100::tClass& wanted) {
  return &wanted.getClassID() == &T::classID();
}

// A 4-byte block holding the device's IPv4 address.
void sendAddress(nPavo100::iDriver& driver, std::uint32_t code, const nTrell100::tGUID& device, std::int32_t simulated,
                 tStatus2& status) {
  tFixedSizeControlParameterBlock address(4, status.statusWord());
  address.writeU32(0, tK401FirmwareFunctions::getIPAddress(device, static_cast<std::uint32_t>(simulated), status),
                   status.statusWord());
  if (status.isNotFatal()) driver.control(code, &address, nullptr, status);
}

nTosk100::iCalibrationManager* hostSide(nTosk110::iCalibrationManager* manager) {
  return manager != nullptr ? nTrell100::cast<nTosk100::iCalibrationManager>(static_cast<nTrell100::tObject*>(manager))
                            : nullptr;
}

// Deletes a broker object through its class, so the memory goes back where
// it came from.
void deleteThroughClass(nTrell100::tObject* object, tStatus2& status) {
  if (object == nullptr) return;
  tStatus2 own;
  if (const nTrell100::tClass* cls = object->getClass()) {
    cls->deleteInstance(object, own.statusWord());
  } else {
    delete object;
  }
  mergeStatus(status, own);
}

}  // namespace

std::uint16_t expectedModuleIdentity(std::uint32_t productNumber) noexcept {
  switch (productNumber) {
    case 29145:
      return 28835;
    case 29146:
      return 28838;
    case 29147:
      return 28981;
    default:
      return static_cast<std::uint16_t>(productNumber & 0xFFFFu);
  }
}

// The members go in the specified order: the driver, then the TEDS runtime
// manager, then the reflector.
tDriverClient::~tDriverClient() { _driver.reset(); }

void tDriverClient::attach(nPavo100::iDriver* driver, tStatus2& status) {
  if (status.isFatal()) return;
  if (driver == nullptr) return raise(status, kInvalidArgument, kLineNullDriver);
  const nTrell100::tGUID& guid = driver->getDeviceGUID(status);
  if (&guid != &_deviceGUID) _deviceGUID = guid;
  nPavo100::iDriver* clone = driver->clone(status);
  if (clone == nullptr) {
    if (status.isNotFatal()) raise(status, kNullPointer, kLineNullClone);
    return;
  }
  // A second attach replaces the first: the earlier clone and record go, with
  // the managers that were given that clone, and the reflector is set up
  // again on the next request.
  _tedsRuntimeManager.reset();
  _calibrationTemperature.reset();
  _temperatureScaler.reset();
  tStatus2 released;
  releaseCalibrationManager(released);
  _reflectorInitialised = 0;
  _driver.reset(clone);
  _record = nullptr;

  tFixedSizeControlParameterBlock product(4, status.statusWord());
  _driver->control(kDriverControlGetProductNumber, nullptr, &product, status);
  const std::uint32_t productNumber = product.readU32(0, status.statusWord());
  if (status.isFatal()) return;
  _record = findDeviceDescription(productNumber, status);
  tFixedSizeControlParameterBlock simulated(4, status.statusWord());
  _driver->control(kDriverControlGetSimulated, nullptr, &simulated, status);
  const std::int32_t flag = simulated.readI32(0, status.statusWord());
  if (status.isNotFatal()) _simulated = flag;
}

void tDriverClient::verify(tStatus2& status) {
  if (status.isFatal()) return;
  if (_record == nullptr) return raise(status, kDeviceIdentityMismatch, kLineVerifyWithoutRecord);
  if (_driver == nullptr) return raise(status, kDeviceIdentityMismatch, kLineVerifyWithoutDriver);
  if (_simulated != 0) return;
  if (nHolvar100::isNetworkCarrier(_record))
    return sendAddress(*_driver, kDriverControlSetNetworkAddress, _deviceGUID, _simulated, status);
  verifyModuleIdentity(status);
}

void tDriverClient::verifyModuleIdentity(tStatus2& status) {
  const std::uint16_t expected = expectedModuleIdentity(_record->productNumber);
  if (_record->eeprom == nullptr) return;
  std::uint32_t first = 0;
  switch (_record->eeprom->layoutKind) {
    case 3:
      first = 6;
      break;
    case 4:
      first = 496;
      break;
    default:
      return;
  }

  tPlexEEPROMRuntimeManager manager;
  manager.attach(_driver.get(), status);
  manager.openRuntime(status);
  if (status.isNotFatal()) {
    manager.getRuntime()->control({manager.getEEPROMPrimitiveID(), kEEPROMControlBeginRead}, nullptr, nullptr, status);
  }
  // No buffered write goes to the identity bytes: it could change what the
  // module is.
  std::uint8_t high = 0xFF;
  std::uint8_t low = 0xFF;
  manager.readValue(kEEPROMControlReadValue, high, first, status);
  manager.readValue(kEEPROMControlReadValue, low, first + 1, status);
  const auto identity = static_cast<std::uint16_t>((high << 8) | low);

  if (nPavo110::iRuntime* runtime = manager.getRuntime()) {
    tStatus2 end;
    runtime->control({manager.getEEPROMPrimitiveID(), kEEPROMControlEnd}, nullptr, nullptr, end);
    mergeStatus(status, end);
  }
  tStatus2 close;
  manager.closeRuntime(close);
  mergeStatus(status, close);

  if (status.isNotFatal() && identity != expected) raise(status, kDeviceIdentityMismatch, kLineIdentityMismatch);
}

void tDriverClient::start(tStatus2& status) {
  if (status.isFatal()) return;
  if (_driver == nullptr || _record == nullptr) return raise(status, kDeviceIdentityMismatch, kLineStartWithoutDriver);
  if (!nHolvar100::isNetworkCarrier(_record)) return _driver->control(kDriverControlStart, nullptr, nullptr, status);
  sendAddress(*_driver, kDriverControlStart, _deviceGUID, _simulated, status);
  if (_simulated != 0) return;
  const tFirmwareDescription* firmware = _record->firmware;
  if (firmware == nullptr || firmware->file == nullptr) return raise(status, kNullPointer, kLineStartWithoutFirmware);
  tStatus2 download;
  tK401FirmwareFunctions::downloadFirmware(firmware->file->fileName, _driver.get(), download);
  mergeStatus(status, download);
}

nTrell100::tObject* tDriverClient::getInterface(const nTrell100::tClass& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (is<nPavo100::iDriverClientCompatibilityAdapter>(wanted) || is<nTosk100::iCalibrationManagerBroker>(wanted)) {
    return this;
  }
  if (is<nSabloRPCServer100::iNetworkVersion>(wanted)) return &tNetworkVersion::instance();
  const bool attributes = is<nQuill100::iDeviceAttributes>(wanted);
  const bool teds = is<nQuill100::iTEDSCommunicator>(wanted);
  const bool temperature = is<nTosk100::iCalibrationTemperature>(wanted);
  if (!attributes && !teds && !temperature) return nullptr;
  if (_record == nullptr || _driver == nullptr) {
    raise(status, kDeviceIdentityMismatch, kLineInterfaceWithoutRecord);
    return nullptr;
  }
  if (attributes) {
    if (_reflectorInitialised == 0) {
      _reflector.initialize(_driver->getHostName(status), _deviceGUID, _record, status);
      _reflectorInitialised = 1;
    }
    return &_reflector;
  }
  if (teds) {
    if (_tedsRuntimeManager == nullptr && _record->teds != nullptr) {
      const nTrell100::tGUID& guid = _driver->getDeviceGUID(status);
      const char* hostName = _driver->getHostName(status);
      _tedsRuntimeManager.reset(new (std::nothrow) tTEDSRuntimeManager(
          _record, guid, hostName, static_cast<std::uint32_t>(_simulated), 1, status, _driver.get()));
      if (_tedsRuntimeManager == nullptr) storeStatus(status, kOutOfMemory);
    }
    return _tedsRuntimeManager.get();
  }
  // Offered only where the calibration description has an LM50 on the
  // board; no product of the table has.
  const tCalibrationDescription* calibration = _record->calibration;
  if (_calibrationTemperature == nullptr && calibration != nullptr && calibration->boardTemperatureFlag == 1) {
    if (_temperatureScaler == nullptr) {
      nPavo100::iDriver* clone = _driver->clone(status);
      if (status.isFatal() || clone == nullptr) {
        delete clone;
        if (status.isNotFatal()) raise(status, kNullPointer, kLineNullClone);
        return nullptr;
      }
      _temperatureScaler.reset(new (std::nothrow) tQBayCartridgeTemperatureDataScaler(clone, _record));
      if (_temperatureScaler == nullptr) {
        delete clone;
        storeStatus(status, kOutOfMemory);
        return nullptr;
      }
    }
    _calibrationTemperature.reset(new (std::nothrow) tLM50CalibrationTemperature(
        _driver.get(), _record, 0, _temperatureScaler.get(), static_cast<std::uint32_t>(_simulated), status));
    if (_calibrationTemperature == nullptr) storeStatus(status, kOutOfMemory);
    // A failed construction is tried again on the next request.
    if (status.isFatal()) _calibrationTemperature.reset();
  }
  return _calibrationTemperature.get();
}

void tDriverClient::forwardDriverControl(std::uint32_t code, std::uint32_t line, tStatus2& status) {
  if (status.isFatal()) return;
  if (_driver == nullptr) return raise(status, kDeviceIdentityMismatch, line);
  _driver->control(code, nullptr, nullptr, status);
}

void tDriverClient::forwardDriverControl2(tStatus2& status) {
  forwardDriverControl(kDriverControlAdapter2, kLineAdapter2WithoutDriver, status);
}

void tDriverClient::forwardDriverControl3(tStatus2& status) {
  forwardDriverControl(kDriverControlAdapter3, kLineAdapter3WithoutDriver, status);
}

nTosk100::iCalibrationManager* tDriverClient::getCalibrationManager(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_record == nullptr || _driver == nullptr) {
    raise(status, kDeviceIdentityMismatch, kLineCalibrationWithoutRecord);
    return nullptr;
  }
  if (_record->calibration == nullptr) {
    raise(status, kCalibrationOperationNotSupported, kLineNoCalibrationDescription);
    return nullptr;
  }
  if (_calibrationManager == nullptr) {
    const char* name = _simulated != 0 ? kSimulatedCalibrationManager : _record->calibration->calibrationManagerClass;
    if (nTrell100::tClass::forName(name) == nullptr) {
      raise(status, kNullPointer, kLineCalibrationClassUnknown);
      return nullptr;
    }
    _calibrationManager = createByName<nTosk110::iCalibrationManager>(name, status.statusWord());
    // The host takes the manager through its own interface: a class without
    // it is refused like one without the module's.
    if (_calibrationManager != nullptr && hostSide(_calibrationManager) == nullptr) {
      tStatus2 deleted;
      deleteThroughClass(_calibrationManager, deleted);
      _calibrationManager = nullptr;
      storeStatus(status, kWrongObjectClass);
      mergeStatus(status, deleted);
      return nullptr;
    }
    if (_calibrationManager != nullptr && status.isNotFatal()) {
      _calibrationManager->attach(_driver.get(), status);
      // A manager that could not set itself up is not handed out; the next
      // call tries again.
      if (status.isFatal()) {
        tStatus2 ignored;
        deleteThroughClass(_calibrationManager, ignored);
        _calibrationManager = nullptr;
      }
    }
  }
  return hostSide(_calibrationManager);
}

void tDriverClient::releaseCalibrationManager(tStatus2& status) {
  if (_calibrationManager == nullptr) return;
  deleteThroughClass(_calibrationManager, status);
  _calibrationManager = nullptr;
}

}  // namespace nHolvar100
