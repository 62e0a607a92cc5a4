#include "runtime/client/tedsRuntimeManager.h"

#include <cstring>

#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tTEDSRuntimeManager, "nHolvar100::tTEDSRuntimeManager");

namespace {

constexpr char kSource[] = "tTEDSRuntimeManager";
constexpr char kTEDSPrimitiveName[] = "TEDSCommunicator";

using nPavo100::tFixedSizeControlParameterBlock;
using nWenda100::tStatus2;

// Creates a settings record through its registered class; a class that
// gives no such record is -89000.
template <class T>
T* createSettings(const char* className, tStatus2& status) {
  T* settings = createByName<T>(className, status.statusWord());
  if (settings == nullptr && status.isNotFatal()) storeStatus(status, kWrongObjectClass);
  return settings;
}

}  // namespace

tTEDSRuntimeManager::tTEDSRuntimeManager() noexcept = default;

tTEDSRuntimeManager::tTEDSRuntimeManager(const tDeviceDescription* deviceRecord, const nTrell100::tGUID& deviceGUID,
                                         const char* hostName, std::uint32_t simulated, std::uint32_t, tStatus2& status,
                                         nPavo100::iDriver* driver) noexcept
    : _driver(driver), _deviceRecord(deviceRecord), _deviceGUID(deviceGUID), _simulated(simulated) {
  if (!_hostName.assign(hostName) && status.isNotFatal()) storeStatus(status, kOutOfMemory);
}

tTEDSRuntimeManager::~tTEDSRuntimeManager() {
  tStatus2 ignored;
  releaseSettings(_tedsSettings, ignored);
  releaseSettings(_networkSettings, ignored);
}

template <class T>
void tTEDSRuntimeManager::releaseSettings(T*& settings, tStatus2& status) {
  if (settings == nullptr) return;
  nTrell100::tObject* object = settings->___VlkGetTObject();
  if (const nTrell100::tClass* cls = object->getClass())
    cls->deleteInstance(object, status.statusWord());
  else
    delete settings;
  settings = nullptr;
}

void tTEDSRuntimeManager::argumentCheck(tStatus2&, std::uint32_t, std::uint32_t) {}

// ------------------------------------------------------------- runtime

void tTEDSRuntimeManager::openRuntime(tStatus2& status) {
  if (_runtime != nullptr) withOwnStatus(status, [this](tStatus2& own) { closeRuntime(own); });
  if (status.isFatal()) return;
  if (_deviceRecord == nullptr || _deviceRecord->teds == nullptr) {
    raiseStatus(status, kDeviceRecordMissing, kSource, 120);
    return;
  }
  createPrivateRuntime(_hostName.c_str(), _runtime, _changeList, status);
  if (status.isFatal()) return;

  releaseSettings(_tedsSettings, status);
  _tedsSettings = createSettings<tTEDSSettings>("nHolvar100::tTEDSSettings", status);
  if (status.isNotFatal()) preparePrimitive(*_runtime, *_tedsSettings, _deviceGUID, kTEDSPrimitiveName, status);
  addPrimitive(status);

  if (status.isNotFatal() && isNetworkCarrier(_deviceRecord)) {
    releaseSettings(_networkSettings, status);
    _networkSettings =
        createSettings<tNetworkConnectionHandlerSettings>("nHolvar100::tNetworkConnectionHandlerSettings", status);
    if (status.isNotFatal())
      addNetworkPrimitive(*_runtime, *_changeList, *_networkSettings, _deviceGUID, _simulated, _environment, status);
  }

  if (status.isNotFatal()) bringUpPrivateRuntime(*_runtime, *_changeList, status);
  if (status.isFatal()) return;
  if (!isNetworkCarrier(_deviceRecord) && _driver != nullptr) {
    _driver->control(kDriverControlTEDSRuntimeOpened, nullptr, nullptr, status);
    if (status.isNotFatal()) _driverNotified = 1;
  }
  _runtime->start(status);
  if (_startPrimitive != 0) {
    sendControl(kRuntimeControlStart, nullptr, nullptr, status);
    if (status.isNotFatal()) _started = 1;
  }
}

void tTEDSRuntimeManager::addPrimitive(tStatus2& status) {
  if (status.isFatal()) return;
  _changeList->addPrimitive(*_tedsSettings, _deviceRecord->teds->supervisorClass, _environment, status);
}

void tTEDSRuntimeManager::closeRuntime(tStatus2& status) {
  if (status.isFatal() || _runtime == nullptr) return;
  auto step = [&status](auto&& call) { withOwnStatus(status, call); };
  if (_started != 0) {
    step([this](tStatus2& own) { sendControl(kRuntimeControlStop, nullptr, nullptr, own); });
    _started = 0;
  }
  std::uint32_t state = nPavo110::kRuntimeStateUnknown;
  step([&](tStatus2& own) { state = _runtime->getState(own); });
  if (state == nPavo110::kRuntimeStateRunning || state == nPavo110::kRuntimeStateCommitted) {
    step([this](tStatus2& own) { _runtime->uncommit(own); });
    if (!isNetworkCarrier(_deviceRecord) && _driver != nullptr && _driverNotified != 0)
      step([this](tStatus2& own) { _driver->control(kDriverControlTEDSRuntimeClosed, nullptr, nullptr, own); });
  }
  _driverNotified = 0;
  step([&](tStatus2& own) { state = _runtime->getState(own); });
  if (state == nPavo110::kRuntimeStateReserved) step([this](tStatus2& own) { _runtime->unreserve(own); });

  auto release = [&](auto*& settings) {
    if (settings == nullptr) return;
    std::int32_t word = 0;
    const std::uint32_t id = settings->getRuntimePrimitiveID(word);
    if (id != nPavo100::kNoRuntimePrimitiveID)
      step([&](tStatus2& own) { _runtime->removeRuntimePrimitiveID(id, own); });
    step([&](tStatus2& own) { releaseSettings(settings, own); });
  };
  release(_tedsSettings);
  if (isNetworkCarrier(_deviceRecord)) release(_networkSettings);

  destroyPrivateRuntime(_runtime, _changeList, true, status);
}

// ------------------------------------------------------------ operations

template <class tBody>
void tTEDSRuntimeManager::runOperation(tStatus2& status, tBody&& body) {
  if (status.isFatal()) return;
  argumentCheck(status, 0, 0);
  openRuntime(status);
  if (status.isFatal()) {
    // Whatever the open step made is taken down; its own error stays the one reported.
    tStatus2 dropped;
    closeRuntime(dropped);
    return;
  }
  body();
  withOwnStatus(status, [this](tStatus2& own) { closeRuntime(own); });
}

void tTEDSRuntimeManager::sendControl(std::uint32_t code, const tFixedSizeControlParameterBlock* in,
                                      tFixedSizeControlParameterBlock* out, tStatus2& status) {
  if (status.isFatal()) return;
  std::int32_t word = 0;
  const std::uint32_t id = _tedsSettings->getRuntimePrimitiveID(word);
  takeBlockStatus(word, status);
  if (status.isNotFatal()) _runtime->control(nPavo100::tControlOperation{id, code}, in, out, status);
}

void tTEDSRuntimeManager::read(std::uint32_t selector, std::uint32_t byteCount, std::uint32_t thirdWord,
                               std::uint8_t* buffer, tStatus2& status) {
  runOperation(status, [&] {
    std::int32_t word = 0;
    tFixedSizeControlParameterBlock in(12, word);
    tFixedSizeControlParameterBlock out(byteCount, word);
    in.writeU32(0, selector, word);
    in.writeU32(4, byteCount, word);
    in.writeU32(8, thirdWord, word);
    takeBlockStatus(word, status);
    sendControl(kTEDSControlRead, &in, &out, status);
    if (status.isNotFatal() && byteCount > 0) std::memcpy(buffer, out.getBytes(), byteCount);
  });
}

void tTEDSRuntimeManager::write(std::uint32_t selector, std::uint32_t secondWord, std::uint32_t byteCount,
                                const std::uint8_t* bytes, tStatus2& status) {
  if (status.isFatal()) return;
  // The block carries 12 bytes before the data; a count that does not fit
  // in 32 bits with them is refused.
  if (byteCount > 0xFFFFFFFFu - 12) {
    raiseStatus(status, kCountTooLargeFor32Bits, kSource, 260);
    return;
  }
  runOperation(status, [&] {
    std::int32_t word = 0;
    tFixedSizeControlParameterBlock in(12 + std::size_t{byteCount}, word);
    in.writeU32(0, selector, word);
    in.writeU32(4, secondWord, word);
    in.writeU32(8, byteCount, word);
    for (std::uint32_t i = 0; i < byteCount && word >= 0; ++i) in.writeU8(12 + i, bytes[i], word);
    takeBlockStatus(word, status);
    sendControl(kTEDSControlWrite, &in, nullptr, status);
  });
}

void tTEDSRuntimeManager::askWithSelector(std::uint32_t code, std::uint32_t selector, std::uint8_t* reply,
                                          std::size_t count, tStatus2& status) {
  runOperation(status, [&] {
    std::int32_t word = 0;
    tFixedSizeControlParameterBlock in(4, word);
    tFixedSizeControlParameterBlock out(count, word);
    in.writeU32(0, selector, word);
    takeBlockStatus(word, status);
    sendControl(code, &in, &out, status);
    if (status.isNotFatal()) std::memcpy(reply, out.getBytes(), count);
  });
}

void tTEDSRuntimeManager::readFirstEightBytes(std::uint32_t selector, std::uint8_t (&buffer)[8], tStatus2& status) {
  askWithSelector(kTEDSControlReadFirst, selector, buffer, sizeof buffer, status);
}

void tTEDSRuntimeManager::readSecondEightBytes(std::uint32_t selector, std::uint8_t (&buffer)[8], tStatus2& status) {
  askWithSelector(kTEDSControlReadSecond, selector, buffer, sizeof buffer, status);
}

void tTEDSRuntimeManager::writeEightBytes(std::uint32_t selector, const std::uint8_t (&bytes)[8], tStatus2& status) {
  runOperation(status, [&] {
    std::int32_t word = 0;
    tFixedSizeControlParameterBlock in(12, word);
    in.writeU32(0, selector, word);
    for (std::size_t i = 0; i < 8; ++i) in.writeU8(4 + i, bytes[i], word);
    takeBlockStatus(word, status);
    sendControl(kTEDSControlWriteEight, &in, nullptr, status);
  });
}

std::uint32_t tTEDSRuntimeManager::readWord(std::uint32_t selector, tStatus2& status) {
  std::uint8_t reply[4] = {};
  askWithSelector(kTEDSControlReadWord, selector, reply, sizeof reply, status);
  if (status.isFatal()) return 0;
  std::int32_t word = 0;
  return tFixedSizeControlParameterBlock(static_cast<const void*>(reply), sizeof reply).readU32(0, word);
}

}  // namespace nHolvar100
