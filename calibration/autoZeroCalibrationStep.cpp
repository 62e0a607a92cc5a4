#include "calibration/autoZeroCalibrationStep.h"

#include <cmath>

#include "nArbo200/tAttribute.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nVento100/runContext.h"
#include "runtime/core/safeVector.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {

namespace {

constexpr char kSource[] = "tAutoZeroCalibrationStep";

constexpr char16_t kGroundChannel[] = u"_aignd_vs_aignd";
constexpr std::int32_t kMeasurementGround = 10322;
constexpr std::int32_t kChannelTypeAI = 10100;
constexpr nArbo200::tAttributeID kAttrRangeMaximum = 6109;
constexpr nArbo200::tAttributeID kAttrRangeMinimum = 6110;
constexpr nArbo200::tAttributeID kAttrAutoZeroMode = 5984;
constexpr std::int32_t kAutoZeroOff = 10230;
constexpr nArbo200::tAttributeID kAttrConversionMode = 10745;
constexpr nArbo200::tAttributeID kAttrSampleTiming = 4935;
constexpr std::int32_t kSampleTimingValue = 10388;
constexpr nArbo200::tAttributeID kAttrSampleRate = 4932;
constexpr nArbo200::tAttributeID kAttrSampleMode = 4864;
constexpr std::int32_t kSampleModeValue = 10178;
constexpr nArbo200::tAttributeID kAttrSamplesPerChannel = 4880;
constexpr double kReadTimeoutSeconds = 10.0;
// Devices of this mode value measure ground at no more than 100 per second.
constexpr std::uint32_t kRateCappedMode = 7;
constexpr double kCappedRate = 100.0;

void raise(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line) {
  nHolvar100::raiseStatus(status, code, kSource, line);
}

const nHolvar100::tAIFrontEndDescription* firstFrontEnd(const nHolvar100::tDeviceDescription* record) {
  const nHolvar100::tAIDescription* ai = record != nullptr ? record->ai : nullptr;
  if (ai == nullptr || ai->converterCount == 0 || ai->converter == nullptr) return nullptr;
  return ai->converter[0].frontEnd;
}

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

void tAutoZeroCalibrationStep::run(nTrell100::tObject* context, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (_runContext == nullptr) _runContext = context;
  if (_channelManager == nullptr) {
    _channelManager =
        nTrell100::cast<nVento100::iChannelManager>(queryContext(nVento100::iChannelManager::classID(), status));
    if (status.isFatal()) return;
    if (_channelManager == nullptr) {
      raise(status, nHolvar100::kWrongObjectClass, __LINE__);
      return;
    }
  }
  if (_task == nullptr) {
    createTask(status);
    if (status.isFatal()) return;
  }
  const std::uint32_t mode = currentConversionMode(status);
  if (status.isFatal()) return;
  if (mode != _lastConversionMode) {
    // The mode is checked before anything takes it, so a mode without a
    // timing leaves the step as it was.
    const std::uint32_t divisor = divisorOf(mode, status);
    if (status.isFatal()) return;
    nKalta100::setChannelAttribute(*_task, _channelNames, kAttrConversionMode, static_cast<std::int32_t>(mode), status);
    if (status.isFatal()) return;
    _lastConversionMode = mode;
    configureTiming(divisor, status);
    if (status.isFatal()) return;
  }

  nWenda100::tStatus2 acquisition;
  _task->step5(acquisition);
  if (acquisition.isNotFatal()) measure(acquisition);
  nHolvar100::mergeStatus(status, acquisition);
  nWenda100::tStatus2 stop;
  _task->step8(stop);
  nHolvar100::mergeStatus(status, stop);

  auto* facade = nTrell100::cast<nVento100::iAttributeStateFacade>(
      queryContext(nVento100::iAttributeStateFacade::classID(), status));
  if (status.isFatal()) return;
  if (facade == nullptr) {
    raise(status, nHolvar100::kWrongObjectClass, __LINE__);
    return;
  }
  facade->updateAttributeStates(status);
}

nTrell100::tObject* tAutoZeroCalibrationStep::queryContext(const nTrell100::tClassID& wanted,
                                                           nWenda100::tStatus2& status) {
  auto* services = nTrell100::cast<nVento100::iCalibrationRunContext>(_runContext);
  return services != nullptr ? services->queryInterface(wanted, status) : nullptr;
}

void tAutoZeroCalibrationStep::createTask(nWenda100::tStatus2& status) {
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(_owner);
  if (manager == nullptr) {
    raise(status, nHolvar100::kWrongObjectClass, __LINE__);
    return;
  }
  const nHolvar100::tAIFrontEndDescription* frontEnd = firstFrontEnd(_deviceRecord);
  if (frontEnd == nullptr) {
    raise(status, nHolvar100::kNullPointer, __LINE__);
    return;
  }
  nArbo200::tString host;
  manager->getHostName(host, status);
  nArbo200::tString physical(_name);
  if (!physical.append(u"/") || !physical.append(kGroundChannel)) {
    raise(status, nHolvar100::kOutOfMemory, __LINE__);
    return;
  }
  if (status.isFatal()) return;
  const nArbo200::tString& empty = nKalta100::tConstCache::emptyStrW;
  nKalta100::tTask* task = nullptr;
  nKalta100::MAPICreateTask(&task, empty, empty, empty, nullptr, host, status);
  nKalta100::MAPICreateChannel(task, empty, physical, kMeasurementGround, kChannelTypeAI, 0, empty, status);
  _channelNames.clear();
  nKalta100::parseColonSyntaxStringToVectorW(physical, _channelNames, status);
  if (status.isFatal()) {
    // A task without its channel would only leak on the host.
    nWenda100::tStatus2 dropped;
    nKalta100::MAPIDestroyTask(task, nullptr, dropped);
    _channelNames.clear();
    return;
  }
  _task = task;
  nKalta100::setChannelAttribute(*_task, _channelNames, kAttrRangeMaximum, frontEnd->voltageMaximum, status);
  nKalta100::setChannelAttribute(*_task, _channelNames, kAttrRangeMinimum, frontEnd->voltageMinimum, status);
  nKalta100::setChannelAttribute(*_task, _channelNames, kAttrAutoZeroMode, kAutoZeroOff, status);
}

std::uint32_t tAutoZeroCalibrationStep::currentConversionMode(nWenda100::tStatus2& status) {
  nArbo200::tVector<nArbo200::iAttribute*> attributes;
  _channelManager->getOwnerChannelAttributes(kAttrConversionMode, attributes, status);
  if (status.isFatal() || attributes.empty()) return _lastConversionMode;
  nArbo200::iAttribute* attribute = attributes[0];
  attribute->refresh(status);
  if (status.isFatal()) return _lastConversionMode;
  if (auto* i32 = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(attribute); i32 != nullptr)
    return static_cast<std::uint32_t>(i32->getCoercedValue(status));
  if (auto* u32 = nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(attribute); u32 != nullptr)
    return u32->getCoercedValue(status);
  raise(status, nHolvar100::kWrongObjectClass, __LINE__);
  return _lastConversionMode;
}

std::uint32_t tAutoZeroCalibrationStep::divisorOf(std::uint32_t mode, nWenda100::tStatus2& status) const {
  nWenda100::tStatus2 mapped;
  const std::uint32_t index = nHolvar100::attributeValueToIndex(mode, mapped);
  if (mapped.isFatal()) {
    raise(status, nHolvar100::kUnhandledEnumValue, __LINE__);
    return 0;
  }
  const nHolvar100::tAIDescription* ai = _deviceRecord != nullptr ? _deviceRecord->ai : nullptr;
  const nHolvar100::tADCDescription* adc =
      ai != nullptr && ai->converterCount > 0 && ai->converter != nullptr ? ai->converter[0].adc : nullptr;
  std::uint32_t divisor = 0;
  if (adc != nullptr && adc->timingModes != nullptr) {
    for (const nHolvar100::tADCTimingModeEntry* const* entry = adc->timingModes; *entry != nullptr; ++entry)
      if ((*entry)->modeIndex == index) {
        divisor = (*entry)->value;
        break;
      }
  }
  if (divisor == 0) raise(status, nHolvar100::kListEntryNotFound, __LINE__);
  return divisor;
}

void tAutoZeroCalibrationStep::configureTiming(std::uint32_t divisor, nWenda100::tStatus2& status) {
  const nHolvar100::tAIDescription* ai = _deviceRecord->ai;
  const double master = _deviceRecord->timebase != nullptr ? _deviceRecord->timebase->masterFrequency : 0.0;
  double rate = master / divisor;
  if (ai->modeWord != nullptr && *ai->modeWord == kRateCappedMode && rate > kCappedRate) rate = kCappedRate;
  const double half = std::floor(rate * 0.5);
  _sampleRate = rate;
  _sampleCount = !(half > 0.0) ? 0u : half >= 4294967295.0 ? 4294967295u : static_cast<std::uint32_t>(half);

  const nKalta100::tVector<nKalta100::tString>& taskWide = nKalta100::tConstCache::emptyListW;
  nKalta100::setTimingAttribute(*_task, taskWide, kAttrSampleTiming, kSampleTimingValue, status);
  nKalta100::setTimingAttribute(*_task, taskWide, kAttrSampleRate, _sampleRate, status);
  nKalta100::setTimingAttribute(*_task, taskWide, kAttrSampleMode, kSampleModeValue, status);
  nKalta100::setTimingAttribute(*_task, taskWide, kAttrSamplesPerChannel, std::uint64_t{_sampleCount}, status);
}

void tAutoZeroCalibrationStep::measure(nWenda100::tStatus2& status) {
  // Rates below 2 per second leave nothing to average: the offset stays
  // rather than becoming 0/0.
  if (_sampleCount == 0) {
    raise(status, nHolvar100::kSampleCountShort, __LINE__);
    return;
  }
  nHolvar100::tSafeVector<double> samples;
  if (!samples.reserve(_sampleCount)) {
    raise(status, nHolvar100::kOutOfMemory, __LINE__);
    return;
  }
  nKalta100::tReader* reader = _task->getReader();
  if (reader == nullptr) {
    raise(status, nHolvar100::kTaskNotCreated, __LINE__);
    return;
  }
  nKalta100::setReadTimeout(*_task, kReadTimeoutSeconds, status);
  std::uint64_t read = 0;
  reader->readScaled(_sampleCount, samples.data(), read, status);
  if (status.isFatal()) return;
  if (read < _sampleCount) {
    raise(status, nHolvar100::kSampleCountShort, __LINE__);
    return;
  }
  double sum = 0.0;
  for (std::uint64_t k = 0; k < read; ++k) sum += samples[k];
  _offset = sum / static_cast<double>(read);
}

}  // namespace nHoldex100
