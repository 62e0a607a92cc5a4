#include "calibration/k403SWCalibrationLib.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

#include "bosku/allocator.h"
#include "bosku/timer.h"
#include "eeprom/qbayContentMap.h"
#include "eeprom/qbayStatusCodes.h"
#include "nDova100/value.h"
#include "nTosk110/calibrationContext.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/privateRuntime.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"
#include "runtime/core/typeConversion.h"

namespace nHolvar100 {

namespace {

constexpr char kSource[] = "tK403SWCalibrationLib";
using nWenda100::tStatus2;

constexpr std::uint32_t kPolynomialSet = 14681;
constexpr std::uint32_t kSweepTermItems[kCubicCoefficientCount] = {14685, 14684, 14683, 14682};
constexpr tPWMStep kMiddleStep{250, 250};
constexpr std::uint32_t kBoardTemperatureSamples = 1000;
constexpr std::uint32_t kRangeIndex10V = 0;
constexpr std::uint32_t kRangeIndex5V = 1;

bool raise(tStatus2& status, std::int32_t code, std::uint32_t line,
           const nWenda100::tStatus2Description* description = nullptr) {
  if (status.isNotFatal()) raiseStatus(status, code, kSource, line, description);
  return false;
}

struct tPlatformFree {
  void operator()(void* block) const noexcept { bskFree(block); }
};
using tWork = std::unique_ptr<double[], tPlatformFree>;

// count doubles at 0.0 (at least one, so that none is not a failure).
tWork allocateWork(std::size_t count, tStatus2& status, std::uint32_t line) {
  if (status.isFatal()) return nullptr;
  const std::size_t n = count > 0 ? count : 1;
  tWork work(static_cast<double*>(bskAllocate(n * sizeof(double))));
  if (work == nullptr) {
    raise(status, kOutOfMemory, line);
    return nullptr;
  }
  for (std::size_t i = 0; i < n; ++i) work[i] = 0.0;
  return work;
}

// Every table and result the channel list reaches is there.
bool covers(std::span<const std::uint32_t> channels, std::size_t tables, std::size_t results, tStatus2& status,
            std::uint32_t line) {
  if (channels.size() > std::numeric_limits<std::uint32_t>::max()) return raise(status, kCountTooLargeFor32Bits, line);
  if (results < channels.size()) return raise(status, kInvalidArgument, line);
  for (const std::uint32_t channel : channels) {
    if (channel >= tables) return raise(status, kInvalidArgument, line);
  }
  return true;
}

std::uint32_t truncateToU32(double value) {
  if (!(value > 0.0)) return 0;
  return value >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(value);
}

}  // namespace

tK403SWCalibrationLib::~tK403SWCalibrationLib() { freeBlocks(); }

void tK403SWCalibrationLib::freeBlocks() noexcept {
  for (float** blocks : {_rangeOffsets, _rangeGains}) {
    if (blocks == nullptr) continue;
    for (std::uint64_t c = 0; c < _channelCount; ++c) bskFree(blocks[c]);
    bskFree(blocks);
  }
  _rangeOffsets = nullptr;
  _rangeGains = nullptr;
}

void tK403SWCalibrationLib::initialize(nTosk110::iCalibrationStorage* storage, iAIRuntimeManager* aiRuntime,
                                       const void* ignored1, iCalPWMRuntimeManager* pwm,
                                       const tDeviceDescription* record, std::uint64_t ignored2, tStatus2& status) {
  (void)ignored1;
  (void)ignored2;
  if (status.isFatal()) return;
  const tAIDescription* ai = record != nullptr ? record->ai : nullptr;
  if (ai == nullptr || ai->converter == nullptr || ai->converter->adc == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  _storage = storage;
  _aiRuntime = aiRuntime;
  _pwm = pwm;
  _record = record;
  _resolution = ai->converter->adc->attribute9025Word;
  freeBlocks();
  _channelCount = ai->converterCount;
  const std::size_t arrayBytes = _channelCount * sizeof(float*);
  _rangeOffsets = static_cast<float**>(bskAllocate(arrayBytes > 0 ? arrayBytes : 1));
  _rangeGains = static_cast<float**>(bskAllocate(arrayBytes > 0 ? arrayBytes : 1));
  if (_rangeOffsets == nullptr || _rangeGains == nullptr) {
    bskFree(_rangeOffsets);
    bskFree(_rangeGains);
    _rangeOffsets = _rangeGains = nullptr;
    raise(status, kOutOfMemory, __LINE__);
    return;
  }
  std::memset(_rangeOffsets, 0, arrayBytes);
  std::memset(_rangeGains, 0, arrayBytes);
  for (std::uint64_t c = 0; c < _channelCount; ++c) {
    for (float** blocks : {_rangeOffsets, _rangeGains}) {
      blocks[c] = static_cast<float*>(bskAllocate(kRangeSlots * sizeof(float)));
      if (blocks[c] == nullptr) {
        raise(status, kOutOfMemory, __LINE__);
        return;
      }
      for (std::uint32_t i = 0; i < kRangeSlots; ++i) blocks[c][i] = 0.0f;
    }
  }
  initialSettleFactor = 50;
}

float tK403SWCalibrationLib::getRangeOffset(std::uint32_t channel, std::uint32_t index) const noexcept {
  if (_rangeOffsets == nullptr || channel >= _channelCount || index >= kRangeSlots) return 0.0f;
  return _rangeOffsets[channel] != nullptr ? _rangeOffsets[channel][index] : 0.0f;
}

float tK403SWCalibrationLib::getRangeGain(std::uint32_t channel, std::uint32_t index) const noexcept {
  if (_rangeGains == nullptr || channel >= _channelCount || index >= kRangeSlots) return 0.0f;
  return _rangeGains[channel] != nullptr ? _rangeGains[channel][index] : 0.0f;
}

std::uint32_t tK403SWCalibrationLib::rangeIndex(const tPhysicalInterval* range, tStatus2& status) const {
  if (status.isFatal()) return 0;
  if (range != nullptr) {
    for (std::uint32_t i = 0; i < kK403RangeCount; ++i) {
      // A failed prefix alignment only means another range.
      std::int32_t word = 0;
      if (tPhysicalInterval::isEqual(*range, kK403Ranges[i], word) && word == 0) return i;
    }
  }
  raise(status, kCalibrationValueInvalid, __LINE__);
  return 0;
}

void tK403SWCalibrationLib::waitForSettling(std::uint32_t amount, tStatus2& status) {
  if (status.isFatal()) return;
  tTimerTimebaseEfficient timer;
  timer.setTimeout(amount, kTimeUnitMicroseconds);
  tTimerTimeWasterSleep().waitForTimer(timer);
}

void tK403SWCalibrationLib::frameStart(tStatus2& status) {
  if (status.isFatal()) return;
  if (_aiRuntime == nullptr || _pwm == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  _aiRuntime->slot3(status);
  _pwm->open(status);
}

// Runs whatever happened before: the acquisition task and the reference
// never outlive a procedure.
void tK403SWCalibrationLib::frameEnd(tStatus2& status) {
  if (_aiRuntime == nullptr || _pwm == nullptr) return;
  withOwnStatus(status, [&](tStatus2& own) { _aiRuntime->stop(own); });
  withOwnStatus(status, [&](tStatus2& own) { _pwm->close(own); });
}

void tK403SWCalibrationLib::pwmStep(const tPWMStep& step, tStatus2& status) {
  if (status.isFatal()) return;
  _pwm->setValueAndRun(step.packed(), status);
  waitForSettling(initialSettleFactor * 1000u, status);
  if (status.isNotFatal()) _previousDuty = step.duty();
}

void tK403SWCalibrationLib::acquireWindowedMeans(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range,
                                                 std::uint32_t samplesPerChannel,
                                                 std::span<const std::uint32_t> channels, double* out,
                                                 tStatus2& status) {
  if (status.isFatal()) return;
  if (channels.size() > std::numeric_limits<std::uint32_t>::max()) {
    raise(status, kCountTooLargeFor32Bits, __LINE__);
    return;
  }
  const auto channelCount = static_cast<std::uint32_t>(channels.size());
  // The sample buffers are members of fixed size: nothing is configured that
  // would not fit.
  if (std::uint64_t{samplesPerChannel} * channelCount > kSampleCapacity) {
    raise(status, kCalibrationValueInvalid, __LINE__);
    return;
  }
  _aiRuntime->configure(keyA, keyB, range, 0, acquisitionTiming, samplesPerChannel, channels, 0, status);
  if (_resolution < 17) {
    computeWindowedMeans(*_aiRuntime, _samples16.data(), samplesPerChannel, channelCount, out, status);
  } else {
    computeWindowedMeans(*_aiRuntime, _samples32.data(), samplesPerChannel, channelCount, out, status);
  }
}

void tK403SWCalibrationLib::acquireCorrectedMeans(std::uint32_t keyA, std::uint32_t keyB,
                                                  const tPhysicalInterval& range, std::uint32_t samplesPerChannel,
                                                  std::span<const std::uint32_t> channels,
                                                  std::span<const tSweepTable> measured,
                                                  std::span<const tSweepTable> ideal, double* out, tStatus2& status) {
  acquireWindowedMeans(keyA, keyB, range, samplesPerChannel, channels, out, status);
  correctThroughSweepTable(out, channels, measured, ideal, kSweepPointCount, status);
}

void tK403SWCalibrationLib::runCalibrationSweep(std::span<const tPWMStep> steps, std::span<tSweepTable> measured,
                                                std::span<tSweepTable> ideal, std::uint32_t pointCount,
                                                std::uint32_t degree, std::span<const std::uint32_t> channels,
                                                std::span<tCubicFit> fits, const tPhysicalInterval* range,
                                                std::uint32_t unused, std::uint32_t fixedCountFlag,
                                                std::uint32_t fixedCount, tStatus2& status) {
  (void)pointCount;
  (void)degree;
  (void)range;
  (void)unused;
  if (status.isFatal()) return;
  if (steps.size() < kSweepPointCount) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  const std::size_t tables = std::min({measured.size(), ideal.size(), fits.size()});
  if (!covers(channels, tables, channels.size(), status, __LINE__)) return;
  const tWork duties = allocateWork(kSweepPointCount, status, __LINE__);
  const tWork means = allocateWork(channels.size(), status, __LINE__);
  if (status.isFatal()) return;
  frameStart(status);
  for (std::uint32_t i = 0; i < kSweepPointCount && status.isNotFatal(); ++i) {
    const tPWMStep& step = steps[i];
    const double duty = step.duty();
    _pwm->setValueAndRun(step.packed(), status);
    if (_settled == 0) {
      waitForSettling(truncateToU32(settleFactor), status);
      _settled = 1;
    } else {
      waitForSettling(truncateToU32(std::fabs(_previousDuty - duty) * settleFactor), status);
    }
    _previousDuty = duty;
    duties[i] = duty;
    const std::uint32_t samples = fixedCountFlag != 0 ? fixedCount : std::uint32_t{step.a} + step.b;
    acquireWindowedMeans(nK403Keys::kPWMOutput, nK403Keys::kGround, kK403Ranges[kRangeIndex10V], samples, channels,
                         means.get(), status);
    for (std::size_t k = 0; k < channels.size() && status.isNotFatal(); ++k) measured[channels[k]][i] = means[k];
  }
  frameEnd(status);
  for (const std::uint32_t channel : channels) {
    if (status.isFatal()) return;
    double sx = 0.0;
    double sy = 0.0;
    double sxx = 0.0;
    double sxy = 0.0;
    for (std::uint32_t i = 0; i < kSweepPointCount; ++i) {
      sx += duties[i];
      sy += measured[channel][i];
      sxx += duties[i] * duties[i];
      sxy += duties[i] * measured[channel][i];
    }
    const double d = sx * sx - kSweepPointCount * sxx;
    const double slope = (sy * sx - kSweepPointCount * sxy) / d;
    const double intercept = (sxy * sx - sy * sxx) / d;
    for (std::uint32_t i = 0; i < kSweepPointCount; ++i) ideal[channel][i] = slope * duties[i] + intercept;
    fitCubicLeastSquares(measured[channel], ideal[channel], kSweepPointCount, fits[channel], 3, status);
    storeSweepFit(fits[channel], status);
  }
}

// A fit that is not finite (a singular sweep) is not stored.
void tK403SWCalibrationLib::storeSweepFit(const tCubicFit& fit, tStatus2& status) {
  if (status.isFatal()) return;
  for (const double c : fit) {
    if (!std::isfinite(c)) {
      raise(status, kCalibrationValueInvalid, __LINE__);
      return;
    }
  }
  if (_storage == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  for (std::uint32_t k = 0; k < kCubicCoefficientCount && status.isNotFatal(); ++k) {
    nTosk110::tCalibrationContext context;
    context.setU32(nQBayKeys::kPolynomial, kPolynomialSet, status);
    context.setU32(nQBayKeys::kCoefficient, kSweepTermItems[k], status);
    if (status.isNotFatal())
      _storage->writeValueBuffered(context, nDova100::tValue(static_cast<float>(fit[k])), status);
  }
}

double tK403SWCalibrationLib::measureReferenceValue(double applied, const std::uint32_t (&counts)[4],
                                                    std::span<const tSweepTable> measured,
                                                    std::span<const tSweepTable> ideal, tStatus2& status) {
  if (status.isFatal()) return 0.0;
  static constexpr std::uint32_t kFirst[] = {0};
  const std::span<const std::uint32_t> first(kFirst);
  frameStart(status);
  pwmStep(kMiddleStep, status);
  double m[4] = {};
  acquireCorrectedMeans(nK403Keys::kReferenceHigh, nK403Keys::kPWMOutput, kK403Ranges[kRangeIndex5V], counts[0], first,
                        measured, ideal, &m[0], status);
  acquireCorrectedMeans(nK403Keys::kGround, nK403Keys::kPWMOutput, kK403Ranges[kRangeIndex5V], counts[1], first,
                        measured, ideal, &m[1], status);
  // The first of each pair only settles the input.
  for (int pass = 0; pass < 2; ++pass) {
    acquireCorrectedMeans(nK403Keys::kReferenceA, nK403Keys::kPWMOutput, kK403Ranges[kRangeIndex5V], counts[2], first,
                          measured, ideal, &m[2], status);
  }
  for (int pass = 0; pass < 2; ++pass) {
    acquireCorrectedMeans(nK403Keys::kReferenceB, nK403Keys::kPWMOutput, kK403Ranges[kRangeIndex5V], counts[3], first,
                          measured, ideal, &m[3], status);
  }
  frameEnd(status);
  if (status.isFatal()) return 0.0;
  if (m[2] - m[3] == 0.0) {
    raise(status, kCalibrationValueInvalid, __LINE__);
    return 0.0;
  }
  return applied * (m[0] - m[1]) / (m[2] - m[3]);
}

void tK403SWCalibrationLib::calibrateRangeAtReference(double reference, const std::uint32_t (&counts)[3],
                                                      std::span<const std::uint32_t> channels,
                                                      std::span<const tSweepTable> measured,
                                                      std::span<const tSweepTable> ideal, std::span<tOffsetGain> out,
                                                      tStatus2& status) {
  if (status.isFatal()) return;
  if (!covers(channels, std::min(measured.size(), ideal.size()), out.size(), status, __LINE__)) return;
  const std::size_t n = channels.size();
  const tWork m1 = allocateWork(n, status, __LINE__);
  const tWork m2 = allocateWork(n, status, __LINE__);
  const tWork m3 = allocateWork(n, status, __LINE__);
  if (status.isFatal()) return;
  frameStart(status);
  pwmStep(kMiddleStep, status);
  acquireCorrectedMeans(nK403Keys::kReferenceHigh, nK403Keys::kPWMOutput, kK403Ranges[kRangeIndex5V], counts[0],
                        channels, measured, ideal, m1.get(), status);
  acquireCorrectedMeans(nK403Keys::kGround, nK403Keys::kPWMOutput, kK403Ranges[kRangeIndex5V], counts[1], channels,
                        measured, ideal, m2.get(), status);
  acquireCorrectedMeans(nK403Keys::kGround, nK403Keys::kGround, kK403Ranges[kRangeIndex5V], counts[2], channels,
                        measured, ideal, m3.get(), status);
  frameEnd(status);
  for (std::size_t k = 0; k < n && status.isNotFatal(); ++k) {
    const double gain = reference / (m1[k] - m2[k]);
    const double offset = -m3[k] * gain;
    out[k] = {offset, gain};
    storeRangeCoefficients(gain, offset, channels[k], kK403Ranges[kRangeIndex5V], status);
  }
}

void tK403SWCalibrationLib::measurePWMSwing(std::uint32_t key, const tPhysicalInterval& range,
                                            std::span<const tOffsetGain> coefficients, tPWMStep step1, tPWMStep step2,
                                            const std::uint32_t (&counts)[2], std::span<const std::uint32_t> channels,
                                            std::span<const tSweepTable> measured, std::span<const tSweepTable> ideal,
                                            const tPhysicalInterval& warmUpRange, std::span<double> out,
                                            tStatus2& status) {
  if (status.isFatal()) return;
  if (!covers(channels, std::min(measured.size(), ideal.size()), std::min(out.size(), coefficients.size()), status,
              __LINE__))
    return;
  const std::size_t n = channels.size();
  const tWork m1 = allocateWork(n, status, __LINE__);
  const tWork m2 = allocateWork(n, status, __LINE__);
  if (status.isFatal()) return;
  frameStart(status);
  pwmStep(step1, status);
  // The warm-up acquisition settles the input on the range; it is dropped.
  acquireCorrectedMeans(key, nK403Keys::kGround, warmUpRange, counts[0], channels, measured, ideal, m1.get(), status);
  acquireCorrectedMeans(key, nK403Keys::kGround, range, counts[0], channels, measured, ideal, m1.get(), status);
  pwmStep(step2, status);
  acquireCorrectedMeans(key, nK403Keys::kGround, range, counts[1], channels, measured, ideal, m2.get(), status);
  frameEnd(status);
  if (status.isFatal()) return;
  const double dutyChange = step1.duty() - step2.duty();
  for (std::size_t k = 0; k < n; ++k) out[k] = (m1[k] - m2[k]) / dutyChange * coefficients[k].gain;
}

void tK403SWCalibrationLib::calibrateRangeFromPWM(std::span<const double> span, std::uint32_t key,
                                                  const tPhysicalInterval& range, tPWMStep step1, tPWMStep middle,
                                                  tPWMStep step2, const std::uint32_t (&counts)[3],
                                                  std::span<const std::uint32_t> channels,
                                                  std::span<const tSweepTable> measured,
                                                  std::span<const tSweepTable> ideal, std::span<tOffsetGain> out,
                                                  tStatus2& status) {
  if (status.isFatal()) return;
  if (!covers(channels, std::min(measured.size(), ideal.size()), std::min(out.size(), span.size()), status, __LINE__))
    return;
  const std::size_t n = channels.size();
  const tWork m1 = allocateWork(n, status, __LINE__);
  const tWork m2 = allocateWork(n, status, __LINE__);
  const tWork m3 = allocateWork(n, status, __LINE__);
  if (status.isFatal()) return;
  frameStart(status);
  pwmStep(step1, status);
  acquireCorrectedMeans(key, nK403Keys::kGround, range, counts[0], channels, measured, ideal, m1.get(), status);
  pwmStep(step2, status);
  acquireCorrectedMeans(key, nK403Keys::kGround, range, counts[1], channels, measured, ideal, m2.get(), status);
  pwmStep(middle, status);
  acquireCorrectedMeans(nK403Keys::kGround, nK403Keys::kGround, range, counts[2], channels, measured, ideal, m3.get(),
                        status);
  frameEnd(status);
  const double dutyChange = step1.duty() - step2.duty();
  for (std::size_t k = 0; k < n && status.isNotFatal(); ++k) {
    const double gain = dutyChange * span[k] / (m1[k] - m2[k]);
    const double offset = -m3[k] * gain;
    out[k] = {offset, gain};
    storeRangeCoefficients(gain, offset, channels[k], range, status);
  }
}

// Limits are exclusive; a range without an entry fails too.
bool tK403SWCalibrationLib::checkLimit(double value, const void* limits, std::size_t maximum, std::size_t minimum,
                                       const tPhysicalInterval& range, const char* suffix, std::uint32_t line,
                                       tStatus2& status) {
  const auto* bounds = static_cast<const double*>(limits);
  if (bounds != nullptr && bounds[maximum] > value && value > bounds[minimum]) return true;
  const std::string text = tPhysicalValue::toString(range.high) + suffix;
  nQVGarrow_1_0::tGenericStatusDescription description;
  description.addStringItem(0, std::u16string(text.begin(), text.end()));
  return raise(status, kCalibrationLimitExceeded, line, &description);
}

void tK403SWCalibrationLib::storeRangeCoefficients(double gain, double offset, std::uint32_t channel,
                                                   const tPhysicalInterval& range, tStatus2& status) {
  if (status.isFatal()) return;
  if (_rangeOffsets == nullptr || _rangeGains == nullptr || _record == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  if (channel >= _channelCount || _rangeOffsets[channel] == nullptr || _rangeGains[channel] == nullptr) {
    raise(status, kInvalidArgument, __LINE__);
    return;
  }
  const std::uint32_t i = rangeIndex(&range, status);
  if (status.isFatal()) return;
  const tCalibrationDescription* calibration = _record->calibration;
  const nHoltrim100::tCalRangeEntry* entry = nullptr;
  // Without a range table no range has limits.
  if (calibration != nullptr && calibration->calRanges != nullptr)
    entry = nHoltrim100::tCalRanges::findLimits(calibration->calRanges, &range, status);
  const void* limits = entry != nullptr ? entry->limits : nullptr;
  _rangeOffsets[channel][i] = static_cast<float>(offset);
  checkLimit(_rangeOffsets[channel][i], limits, 0, 2, range, "_offset", __LINE__, status);
  _rangeGains[channel][i] = static_cast<float>(gain);
  if (status.isNotFatal()) checkLimit(_rangeGains[channel][i], limits, 3, 5, range, "_gain", __LINE__, status);
  if (status.isFatal()) return;
  const tAICalibrationLayout* layout = calibration != nullptr ? calibration->aiLayout : nullptr;
  if (layout == nullptr || _storage == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  // Both items are encoded before either is written, so a value that does
  // not fit writes nothing.
  const std::uint32_t gainItem = nTirra100::convertToU32(gain / integerPower(10.0, layout->gainExponent), status);
  const double offsetItem = std::trunc(offset / integerPower(10.0, layout->offsetExponent));
  if (status.isNotFatal() && !(offsetItem >= -2147483648.0 && offsetItem <= 2147483647.0))
    raise(status, kInvalidArgument, __LINE__);
  if (status.isFatal()) return;
  auto write = [&](std::uint32_t item, const nDova100::tValue& value) {
    nTosk110::tCalibrationContext context;
    context.setF64(nQBayKeys::kLowerLimit, tPhysicalValue::toDouble(range.low), status);
    context.setF64(nQBayKeys::kUpperLimit, tPhysicalValue::toDouble(range.high), status);
    context.setU32(nQBayKeys::kCoefficient, item, status);
    if (status.isNotFatal()) _storage->writeValueBuffered(context, value, status);
  };
  write(nQBayItems::kGain, nDova100::tValue(gainItem));
  write(nQBayItems::kOffset, nDova100::tValue(static_cast<std::int32_t>(offsetItem)));
}

float tK403SWCalibrationLib::readBoardTemperature(tStatus2& status) {
  if (status.isFatal()) return 0.0f;
  if (_aiRuntime == nullptr || _record == nullptr || _rangeOffsets == nullptr || _channelCount == 0 ||
      _rangeOffsets[0] == nullptr || _rangeGains[0] == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return 0.0f;
  }
  static constexpr std::uint32_t kFirst[] = {0};
  double mean = 0.0;
  acquireWindowedMeans(nK403Keys::kGround, nK403Keys::kBoardSensor, kK403Ranges[kRangeIndex10V],
                       kBoardTemperatureSamples, kFirst, &mean, status);
  const std::uint32_t i = rangeIndex(&kK403Ranges[kRangeIndex10V], status);
  if (status.isFatal()) return 0.0f;
  double volts = static_cast<double>(_rangeGains[0][i]) * mean + static_cast<double>(_rangeOffsets[0][i]);
  if (_record->calibration != nullptr && _record->calibration->temperatureSignFlag != 0) volts = -volts;
  return static_cast<float>((volts - 0.5) * 100.0);
}

void tK403SWCalibrationLib::readReferenceWord(tQBayCartridgeEEPROMRuntimeManager& storage, std::uint32_t& out,
                                              tStatus2& status) const {
  if (status.isFatal()) return;
  tQBayContentMap* map = storage.getContentMap();
  if (map == nullptr) {
    raise(status, kNullPointer, __LINE__);
    return;
  }
  const tQBayLocation at = map->locateItem(nQBayItems::kReference, status);
  const auto& cache = storage.getImageCache();
  map->checkSection(at.section, cache.data(), cache.size(), status);
  if (status.isFatal()) return;
  if (at.length < 4 || at.offset > cache.size() || cache.size() - at.offset < 4) {
    raise(status, kEEPROMImageInvalid, __LINE__);
    return;
  }
  const std::uint8_t* bytes = cache.data() + at.offset;
  out = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) | bytes[3];
}

}  // namespace nHolvar100
