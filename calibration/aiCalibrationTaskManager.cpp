#include "calibration/aiCalibrationTaskManager.h"

#include "nPavo120/deviceIdentifierManager.h"
#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

namespace {

constexpr char kSource[] = "tAICalibrationTaskManager";
using nWenda100::tStatus2;

// What the host's task API takes.
constexpr std::uint32_t kMeasurementVoltage = 10322;
constexpr std::uint32_t kChannelTypeAI = 10100;
constexpr std::uint32_t kAttrUpperLimit = 6165;
constexpr std::uint32_t kAttrLowerLimit = 6166;
constexpr std::uint32_t kAttrInputMode = 100;
constexpr std::int32_t kInputModeDefault = 10050;
constexpr std::int32_t kInputModeAlternate = 10045;
constexpr std::uint32_t kAttrInternalChannel = 8600;
constexpr std::uint32_t kAttrSampleTiming = 4935;
constexpr std::int32_t kSampleTimingValue = 10388;
constexpr std::uint32_t kAttrSampleMode = 4864;
constexpr std::int32_t kSampleModeValue = 10178;
constexpr std::uint32_t kAttrTimebaseFrequency = 4867;
constexpr std::uint32_t kAttrTimingValue = 6379;
constexpr std::uint32_t kAttrSamplesPerChannel = 4880;
constexpr double kReadTimeout = 10.0;
constexpr std::int32_t kReadTimeoutA = -200010;
constexpr std::int32_t kReadTimeoutB = -200361;

bool raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line);
  return false;
}

const tPhysicalChannelEntry* findByKeys(tEntryList list, std::uint32_t keyA, std::uint32_t keyB) noexcept {
  for (; list != nullptr && *list != nullptr; ++list) {
    if ((*list)->intervalConstraintKeys[0] == keyA && (*list)->intervalConstraintKeys[1] == keyB) return *list;
  }
  return nullptr;
}

}  // namespace

tAICalibrationTaskManager::tAICalibrationTaskManager(nPavo100::iDriver* driver, const tDeviceDescription* record,
                                                     tStatus2& status)
    : _record(record) {
  if (status.isFatal()) return;
  if (driver == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  _device = driver->getDeviceGUID(status);
  _driverProxy = driver->clone(status);
}

tAICalibrationTaskManager::~tAICalibrationTaskManager() {
  delete _driverProxy;
  destroyTask();
}

iAIRuntimeManager* tAICalibrationTaskManager::castTo(tAIRuntimeManagerClass wanted) noexcept {
  if (wanted == tAIRuntimeManagerClass::kCalibrationTaskManager) return this;
  return tBufferManagedAIRuntimeManager::castTo(wanted);
}

const iAIRuntimeManager* tAICalibrationTaskManager::castTo(tAIRuntimeManagerClass wanted) const noexcept {
  return const_cast<tAICalibrationTaskManager*>(this)->castTo(wanted);
}

// Its status is the host's business: a task that cannot be destroyed is gone.
void tAICalibrationTaskManager::destroyTask() {
  tStatus2 dropped;
  nKalta100::MAPIDestroyTask(_task, nullptr, dropped);
  _task = nullptr;
}

const char16_t* tAICalibrationTaskManager::channelByKeys(std::uint32_t keyA, std::uint32_t keyB) const noexcept {
  const tAIDescription* ai = _record != nullptr ? _record->ai : nullptr;
  const tAIFrontEndDescription* frontEnd =
      ai != nullptr && ai->converter != nullptr ? ai->converter->frontEnd : nullptr;
  if (frontEnd != nullptr && frontEnd->internalChannels != nullptr) {
    for (const tAIInternalChannel* c = frontEnd->internalChannels; c->name != nullptr; ++c) {
      if (c->keyA == keyA && c->keyB == keyB) return c->name;
    }
    return nullptr;
  }
  const tChannelDescription* lists = _record != nullptr ? _record->channels : nullptr;
  if (lists == nullptr) return nullptr;
  // Lists 3, 4 and 2 of the description, counted from its first field.
  for (tEntryList list : {lists->secondAIChannels, lists->internalAIChannels, lists->aiChannels}) {
    if (const tPhysicalChannelEntry* entry = findByKeys(list, keyA, keyB)) return entry->name;
  }
  return nullptr;
}

void tAICalibrationTaskManager::createChannels(std::uint32_t keyA, std::uint32_t keyB,
                                               std::span<const std::uint32_t> channels, tStatus2& status) {
  const std::u16string device = nPavo120::tDeviceIdentifierManager::getDeviceName(_device, status);
  const nKalta100::tString empty;
  const tAIDescription* ai = _record != nullptr ? _record->ai : nullptr;
  const bool byKeys = ai == nullptr || ai->converterCount < 2;
  for (const std::uint32_t index : channels) {
    if (status.isFatal()) return;
    const char16_t* name = nullptr;
    if (byKeys) {
      name = channelByKeys(keyA, keyB);
    } else if (_record->channels != nullptr && _record->channels->aiChannels != nullptr) {
      tEntryList list = _record->channels->aiChannels;
      std::uint32_t k = 0;
      while (list[k] != nullptr && k < index) ++k;
      if (list[k] != nullptr) name = list[k]->name;
    }
    if (name == nullptr) {
      raise(status, kInvalidArgument, __LINE__);
      return;
    }
    nKalta100::tString physical(device);
    if (!physical.append(u"/") || !physical.append(name)) {
      raise(status, kOutOfMemory, __LINE__);
      return;
    }
    nKalta100::MAPICreateChannel(_task, empty, physical, kMeasurementVoltage, kChannelTypeAI, 0, empty, status);
    nKalta100::parseColonSyntaxStringToVectorW(physical, _channelNames, status);
  }
}

void tAICalibrationTaskManager::setAttributes(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range,
                                              std::uint32_t timing, std::uint32_t samplesPerChannel,
                                              std::uint32_t inputMode, tStatus2& status) {
  using nKalta100::setChannelAttribute;
  using nKalta100::setTimingAttribute;
  const nKalta100::tVector<nKalta100::tString>& taskWide = nKalta100::tConstCache::emptyListW;
  nKalta100::beginAttributeTransaction(*_task, status);
  setChannelAttribute(*_task, _channelNames, kAttrUpperLimit, tPhysicalValue::toDouble(range.high), status);
  setChannelAttribute(*_task, _channelNames, kAttrLowerLimit, tPhysicalValue::toDouble(range.low), status);
  setChannelAttribute(*_task, _channelNames, kAttrInputMode, inputMode == 1 ? kInputModeAlternate : kInputModeDefault,
                      status);
  if (inputMode > 1) raise(status, nKalta100::kAttributeNotSupported, __LINE__);
  const tAIDescription* ai = _record != nullptr ? _record->ai : nullptr;
  if (ai != nullptr && ai->converterCount > 1) {
    if (const char16_t* internal = channelByKeys(keyA, keyB))
      setChannelAttribute(*_task, _channelNames, kAttrInternalChannel, nKalta100::tString(internal), status);
  }
  setTimingAttribute(*_task, taskWide, kAttrSampleTiming, kSampleTimingValue, status);
  setTimingAttribute(*_task, taskWide, kAttrSampleMode, kSampleModeValue, status);
  const double frequency =
      _record != nullptr && _record->timebase != nullptr ? _record->timebase->masterFrequency : 0.0;
  setTimingAttribute(*_task, taskWide, kAttrTimebaseFrequency, frequency, status);
  setTimingAttribute(*_task, taskWide, kAttrTimingValue, timing, status);
  setTimingAttribute(*_task, taskWide, kAttrSamplesPerChannel, std::uint64_t{samplesPerChannel}, status);
  nKalta100::endAttributeTransaction(*_task, status);
}

void tAICalibrationTaskManager::configure(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range,
                                          std::uint64_t unused, std::uint32_t timing, std::uint32_t samplesPerChannel,
                                          std::span<const std::uint32_t> channels, std::uint32_t inputMode,
                                          tStatus2& status) {
  (void)unused;
  if (status.isFatal()) return;
  destroyTask();
  _channelNames.clear();
  const char* host = _driverProxy != nullptr ? _driverProxy->getHostName(status) : "";
  nKalta100::tString wideHost;
  for (const char* c = host != nullptr ? host : ""; *c != '\0'; ++c) {
    if (!wideHost.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)))) {
      raise(status, kOutOfMemory, __LINE__);
      return;
    }
  }
  const nKalta100::tString& empty = nKalta100::tConstCache::emptyStrW;
  nKalta100::MAPICreateTask(&_task, empty, empty, empty, nullptr, wideHost, status);
  createChannels(keyA, keyB, channels, status);
  if (status.isNotFatal()) {
    if (_task == nullptr) {
      raise(status, kNullPointer, __LINE__);
    } else {
      _samplesPerRead = samplesPerChannel;
      setAttributes(keyA, keyB, range, timing, samplesPerChannel, inputMode, status);
      // The reader's buffer, for readScaled and getBuffer.
      const std::uint32_t bipolar = _record != nullptr && _record->ai != nullptr ? _record->ai->bipolarFlag : 0;
      prepareBuffer(samplesPerChannel, static_cast<std::uint32_t>(_channelNames.size()), bipolar != 0 ? 1 : 0, status);
    }
  }
  if (_task != nullptr) _task->step2(status);
}

void tAICalibrationTaskManager::configureAndStart(std::uint32_t keyA, std::uint32_t keyB,
                                                  const tPhysicalInterval& range, std::uint64_t unused,
                                                  std::uint32_t timing, std::uint32_t samplesPerChannel,
                                                  std::uint32_t inputMode, std::uint32_t channel, tStatus2& status) {
  const std::uint32_t channels[] = {channel};
  configure(keyA, keyB, range, unused, timing, samplesPerChannel, channels, inputMode, status);
}

std::uint32_t tAICalibrationTaskManager::read(void* buffer, tStatus2& status) {
  if (status.isFatal()) return 0;
  if (_task == nullptr) return raise(status, kNullPointer, __LINE__), 0;
  if (_channelNames.empty()) return raise(status, kInvalidArgument, __LINE__), 0;
  nKalta100::tReader* reader = _task->getReader();
  if (reader == nullptr) return raise(status, nKalta100::kTaskNotCreated, __LINE__), 0;
  _task->step4(status);
  _task->step5(status);
  // The task API sets it only when it holds another value.
  nKalta100::setReadTimeout(*_task, kReadTimeout, status);
  if (status.isFatal()) return 0;
  tStatus2 own;
  std::uint64_t read = 0;
  if (getSampleWidth(own) <= 2) {
    reader->readRaw(_samplesPerRead, static_cast<std::int16_t*>(buffer), read, status);
  } else {
    reader->readRaw(_samplesPerRead, static_cast<std::int32_t*>(buffer), read, status);
  }
  const auto count = static_cast<std::uint32_t>(read);
  if (status.getCode() == kReadTimeoutA || status.getCode() == kReadTimeoutB) {
    status.clear();
    raise(status, kReadTimedOutForCalibration, __LINE__);
  }
  if (count < _samplesPerRead) raise(status, kSampleCountShort, __LINE__);
  withOwnStatus(status, [&](tStatus2& step) { _task->step6(step); });
  withOwnStatus(status, [&](tStatus2& step) { _task->step7(step); });
  return count;
}

void tAICalibrationTaskManager::stop(tStatus2& status) {
  if (status.isFatal()) return;
  nKalta100::MAPIDestroyTask(_task, nullptr, status);
  _task = nullptr;
}

double tAICalibrationTaskManager::getDeviceAttributeF64(tStatus2& status) {
  if (status.isFatal()) return 0.0;
  const std::u16string name = nPavo120::tDeviceIdentifierManager::getDeviceName(_device, status);
  return nKalta100::get223B(nKalta100::tString(name), status);
}

}  // namespace nHolvar100
