#include "calibration/k403BoardCalibrator.h"

#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(iZCalBoardCalibrator, "nHolvar100::iZCalBoardCalibrator");
HOLVARU_DEFINE_BROKER_CLASS(tK403BoardCalibrator, "nHolvar100::tK403BoardCalibrator");

namespace {

constexpr char kSource[] = "tK403BoardCalibrator";
using nWenda100::tStatus2;

// What the library is set to before every sweep.
constexpr std::uint32_t kAcquisitionTiming = 444;
constexpr std::uint32_t kCalibratorWord = 12800000;
constexpr double kSettleFactor = 30000.0;
constexpr std::uint32_t kFullScaleCount = 32767;
constexpr std::uint32_t kHalfScaleCount = 16384;

bool raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line);
  return false;
}

template <class T>
bool fill(tSafeVector<T>& vector, std::size_t count, const T& value) {
  vector.clear();
  for (std::size_t i = 0; i < count; ++i) {
    if (!vector.push_back(value)) return false;
  }
  return true;
}

tPWMStep stepOf(const std::uint16_t* values) { return {values[0], values[1]}; }

}  // namespace

float tK403BoardCalibrator::referenceFromWord(std::uint32_t word) noexcept {
  const auto asSigned = static_cast<std::int32_t>(word);
  return static_cast<float>(static_cast<double>(static_cast<float>(asSigned)) * 0x1p-32 * 40.0);
}

void tK403BoardCalibrator::initialize(nTosk110::iCalibrationStorage* storage, iAIRuntimeManager* aiRuntime,
                                      iCalPWMRuntimeManager* pwm, tK403SWCalibrationLib* library,
                                      const tDeviceDescription* record, std::uint64_t word, tStatus2& status) {
  if (status.isFatal()) return;
  _library = library;
  _record = record;
  if (library == nullptr || record == nullptr) {
    raise(status, kCalibrationValueInvalid, __LINE__);
    return;
  }
  library->initialize(storage, aiRuntime, nullptr, pwm, record, word, status);
  if (status.isFatal()) return;
  _channelCount = record->ai != nullptr ? record->ai->converterCount : 0;
  _channels.clear();
  for (std::uint32_t c = 0; c < _channelCount; ++c) _channels.push_back(c);
  const bool allocated = !_channels.allocationFailed() && fill(_measured, _channelCount, tSweepTable{}) &&
                         fill(_ideal, _channelCount, tSweepTable{}) && fill(_fits, _channelCount, tCubicFit{}) &&
                         fill(_spans[0], _channelCount, 0.0) && fill(_spans[1], _channelCount, 0.0) &&
                         fill(_spans[2], _channelCount, 0.0);
  if (!allocated) raise(status, kOutOfMemory, __LINE__);
}

bool tK403BoardCalibrator::prepareRun(tStatus2& status) {
  if (status.isFatal()) return false;
  if (_library == nullptr) return raise(status, kCalibrationValueInvalid, __LINE__);
  _library->acquisitionTiming = kAcquisitionTiming;
  _library->calibratorWord = kCalibratorWord;
  _library->settleFactor = kSettleFactor;
  return true;
}

void tK403BoardCalibrator::sweep(std::uint32_t fixedCountFlag, std::uint32_t fixedCount, tStatus2& status) {
  _library->runCalibrationSweep(kK403ReferenceCodes, {_measured.data(), _measured.size()},
                                {_ideal.data(), _ideal.size()}, kSweepPointCount, 3,
                                {_channels.data(), _channels.size()}, {_fits.data(), _fits.size()}, &kK403Ranges[0], 1,
                                fixedCountFlag, fixedCount, status);
}

void tK403BoardCalibrator::selfCalibrate(tStatus2& status) {
  if (!prepareRun(status)) return;
  sweep(0, 0xFFFFFFFFu, status);
  _referenceValue = 0.0;
  if (status.isNotFatal()) {
    auto* cartridge = nTrell100::cast<tQBayCartridgeEEPROMRuntimeManager>(_library->storage());
    if (cartridge == nullptr) {
      raise(status, kNullPointer, __LINE__);
    } else {
      std::uint32_t word = 0;
      _library->readReferenceWord(*cartridge, word, status);
      if (status.isNotFatal()) _referenceValue = referenceFromWord(word);
    }
  }
  deriveAndStore(status);
}

void tK403BoardCalibrator::calibrateAtReference(double reference, tStatus2& status) {
  if (!prepareRun(status)) return;
  sweep(1, 1000, status);
  _referenceValue = 0.0;
  if (status.isNotFatal()) {
    const std::uint32_t counts[4] = {kFullScaleCount, kFullScaleCount, kFullScaleCount, kFullScaleCount};
    _referenceValue = _library->measureReferenceValue(reference, counts, {_measured.data(), _measured.size()},
                                                      {_ideal.data(), _ideal.size()}, status);
  }
  deriveAndStore(status);
}

void tK403BoardCalibrator::deriveAndStore(tStatus2& status) {
  if (status.isFatal()) return;
  tSafeVector<tOffsetGain> p[4];
  for (auto& block : p) {
    if (!fill(block, _channelCount, tOffsetGain{})) {
      raise(status, kOutOfMemory, __LINE__);
      return;
    }
  }
  const std::span<const std::uint32_t> channels(_channels.data(), _channels.size());
  const std::span<const tSweepTable> measured(_measured.data(), _measured.size());
  const std::span<const tSweepTable> ideal(_ideal.data(), _ideal.size());
  const std::uint32_t initialCounts[3] = {kFullScaleCount, kFullScaleCount, kHalfScaleCount};
  _library->calibrateRangeAtReference(_referenceValue, initialCounts, channels, measured, ideal,
                                      {p[1].data(), p[1].size()}, status);
  const std::uint32_t counts[3] = {kHalfScaleCount, kHalfScaleCount, kHalfScaleCount};
  const std::uint32_t swingCounts[2] = {kHalfScaleCount, kHalfScaleCount};
  auto offsetsAndGains = [&](tK403StepSlot slot) -> tSafeVector<tOffsetGain>& {
    return p[static_cast<std::size_t>(slot) - static_cast<std::size_t>(tK403StepSlot::kP0)];
  };
  auto spans = [&](tK403StepSlot slot) -> tSafeVector<double>& {
    return _spans[static_cast<std::size_t>(slot) - static_cast<std::size_t>(tK403StepSlot::kArray1)];
  };
  for (const tK403RangeStep& step : kK403RangeSteps) {
    if (status.isFatal()) return;
    const tPhysicalInterval& range = kK403Ranges[step.range];
    if (step.kind == tK403RangeStep::kDerive) {
      auto& in = offsetsAndGains(step.input);
      auto& out = spans(step.output);
      _library->measurePWMSwing(step.key, range, {in.data(), in.size()}, stepOf(step.values), stepOf(step.values + 2),
                                swingCounts, channels, measured, ideal, kK403Ranges[step.furtherRange],
                                {out.data(), out.size()}, status);
    } else {
      auto& in = spans(step.input);
      auto& out = offsetsAndGains(step.output);
      _library->calibrateRangeFromPWM({in.data(), in.size()}, step.key, range, stepOf(step.values),
                                      stepOf(step.values + 2), stepOf(step.values + 4), counts, channels, measured,
                                      ideal, {out.data(), out.size()}, status);
    }
  }
  if (status.isFatal()) return;
  // The reference off, settled, and the task and the runtime let go.
  iCalPWMRuntimeManager* pwm = _library->pwmRuntime();
  iAIRuntimeManager* ai = _library->aiRuntime();
  if (pwm == nullptr || ai == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  pwm->setValueAndRun(0, status);
  _library->waitForSettling(_library->initialSettleFactor * 1000u, status);
  ai->stop(status);
  pwm->close(status);
}

float tK403BoardCalibrator::getTemperature(tStatus2& status) {
  if (status.isFatal()) return 0.0f;
  if (_library == nullptr) {
    raise(status, kCalibrationValueInvalid, __LINE__);
    return 0.0f;
  }
  return _library->readBoardTemperature(status);
}

float tK403BoardCalibrator::getReferenceValue(tStatus2& status) {
  return status.isFatal() ? 0.0f : static_cast<float>(_referenceValue);
}

}  // namespace nHolvar100
