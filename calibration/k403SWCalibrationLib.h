#pragma once
// tK403SWCalibrationLib, the measuring and computing half of the K403 self-calibration: acquisitions, PWM
// steps and settling waits, the linearity sweep and its fits, the reference and per-range gains and offsets.

#include <array>
#include <cstdint>
#include <span>

#include "calibration/aiRuntimeManager.h"
#include "calibration/calPWMRuntimeManager.h"
#include "calibration/k403CalibrationNumerics.h"
#include "calibration/k403Tables.h"
#include "eeprom/qbayCartridgeEEPROMRuntimeManager.h"
#include "nTosk110/calibrationStorage.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/physicalValue.h"

namespace nHolvar100 {

inline constexpr std::int32_t kCalibrationLimitExceeded = -201294;

// A range's result: value = gain x code + offset.
struct tOffsetGain {
  double offset = 0.0;
  double gain = 0.0;
};

// The input keys of the library's acquisitions.
namespace nK403Keys {
inline constexpr std::uint32_t kGround = 257;  // also the second key of the PWM acquisitions
inline constexpr std::uint32_t kReferenceHigh = 263;
inline constexpr std::uint32_t kBoardSensor = 266;
inline constexpr std::uint32_t kPWMOutput = 274;
inline constexpr std::uint32_t kReferenceA = 0;
inline constexpr std::uint32_t kReferenceB = 8;
}  // namespace nK403Keys

// Every operation does nothing while the status is an error. The tables and
// results are per channel: tables[c] and results[i] for channel list entry
// i = c; results by position in the channel list.
class tK403SWCalibrationLib {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  static constexpr std::size_t kSampleCapacity = 100000;
  static constexpr std::uint32_t kRangeSlots = kK403RangeCount;

  tK403SWCalibrationLib() noexcept = default;
  virtual ~tK403SWCalibrationLib();
  tK403SWCalibrationLib(const tK403SWCalibrationLib&) = delete;
  tK403SWCalibrationLib& operator=(const tK403SWCalibrationLib&) = delete;

  // Keeps storage, aiRuntime, pwm and record (borrowed); the ignored
  // pointer and word are the caller's. Allocates the per-channel coefficient blocks,
  // each starting at 0.0; a second call replaces them.
  virtual void initialize(nTosk110::iCalibrationStorage* storage, iAIRuntimeManager* aiRuntime, const void* ignored1,
                          iCalPWMRuntimeManager* pwm, const tDeviceDescription* record, std::uint64_t ignored2,
                          nWenda100::tStatus2& status);

  // The linearity sweep: measured and fits are written, ideal is the
  // straight line the sweep gives. Point count, degree, range and the word
  // after it are fixed (29, 3, +-10 V) and not read.
  void runCalibrationSweep(std::span<const tPWMStep> steps, std::span<tSweepTable> measured,
                           std::span<tSweepTable> ideal, std::uint32_t pointCount, std::uint32_t degree,
                           std::span<const std::uint32_t> channels, std::span<tCubicFit> fits,
                           const tPhysicalInterval* range, std::uint32_t unused, std::uint32_t fixedCountFlag,
                           std::uint32_t fixedCount, nWenda100::tStatus2& status);
  double measureReferenceValue(double applied, const std::uint32_t (&counts)[4], std::span<const tSweepTable> measured,
                               std::span<const tSweepTable> ideal, nWenda100::tStatus2& status);
  void calibrateRangeAtReference(double reference, const std::uint32_t (&counts)[3],
                                 std::span<const std::uint32_t> channels, std::span<const tSweepTable> measured,
                                 std::span<const tSweepTable> ideal, std::span<tOffsetGain> out,
                                 nWenda100::tStatus2& status);
  void measurePWMSwing(std::uint32_t key, const tPhysicalInterval& range, std::span<const tOffsetGain> coefficients,
                       tPWMStep step1, tPWMStep step2, const std::uint32_t (&counts)[2],
                       std::span<const std::uint32_t> channels, std::span<const tSweepTable> measured,
                       std::span<const tSweepTable> ideal, const tPhysicalInterval& warmUpRange, std::span<double> out,
                       nWenda100::tStatus2& status);
  void calibrateRangeFromPWM(std::span<const double> span, std::uint32_t key, const tPhysicalInterval& range,
                             tPWMStep step1, tPWMStep middle, tPWMStep step2, const std::uint32_t (&counts)[3],
                             std::span<const std::uint32_t> channels, std::span<const tSweepTable> measured,
                             std::span<const tSweepTable> ideal, std::span<tOffsetGain> out,
                             nWenda100::tStatus2& status);
  void storeRangeCoefficients(double gain, double offset, std::uint32_t channel, const tPhysicalInterval& range,
                              nWenda100::tStatus2& status);
  std::uint32_t rangeIndex(const tPhysicalInterval* range, nWenda100::tStatus2& status) const;
  void waitForSettling(std::uint32_t amount, nWenda100::tStatus2& status);
  float readBoardTemperature(nWenda100::tStatus2& status);
  // The stored reference word (item 14689 of the selected area, big-endian)
  // from the open storage's image cache, its section checked first
  // (warnings pass). A storage that is not open gives -50004.
  void readReferenceWord(tQBayCartridgeEEPROMRuntimeManager& storage, std::uint32_t& out,
                         nWenda100::tStatus2& status) const;

  // What the board calibrator sets.
  std::uint32_t acquisitionTiming = 0;
  std::uint32_t calibratorWord = 0;  // not read here
  std::uint32_t initialSettleFactor = 50;
  double settleFactor = 0.0;

  std::uint32_t getResolution() const noexcept { return _resolution; }
  iAIRuntimeManager* aiRuntime() const noexcept { return _aiRuntime; }
  iCalPWMRuntimeManager* pwmRuntime() const noexcept { return _pwm; }
  nTosk110::iCalibrationStorage* storage() const noexcept { return _storage; }
  std::uint64_t getChannelCount() const noexcept { return _channelCount; }
  double getPreviousDuty() const noexcept { return _previousDuty; }
  // The range's kept result of a channel, 0.0 until stored.
  float getRangeOffset(std::uint32_t channel, std::uint32_t index) const noexcept;
  float getRangeGain(std::uint32_t channel, std::uint32_t index) const noexcept;

 private:
  friend class tK403SWCalibrationLibTestAccess;

  void freeBlocks() noexcept;
  void frameStart(nWenda100::tStatus2& status);
  void frameEnd(nWenda100::tStatus2& status);
  void pwmStep(const tPWMStep& step, nWenda100::tStatus2& status);
  void acquireWindowedMeans(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range,
                            std::uint32_t samplesPerChannel, std::span<const std::uint32_t> channels, double* out,
                            nWenda100::tStatus2& status);
  void acquireCorrectedMeans(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range,
                             std::uint32_t samplesPerChannel, std::span<const std::uint32_t> channels,
                             std::span<const tSweepTable> measured, std::span<const tSweepTable> ideal, double* out,
                             nWenda100::tStatus2& status);
  void storeSweepFit(const tCubicFit& fit, nWenda100::tStatus2& status);
  bool checkLimit(double value, const void* limits, std::size_t maximum, std::size_t minimum,
                  const tPhysicalInterval& range, const char* suffix, std::uint32_t line, nWenda100::tStatus2& status);

  std::uint32_t _resolution = 0;
  std::array<std::int16_t, kSampleCapacity> _samples16{};
  std::array<std::int32_t, kSampleCapacity> _samples32{};
  float** _rangeOffsets = nullptr;
  float** _rangeGains = nullptr;
  std::uint64_t _channelCount = 0;
  double _previousDuty = 0.0;
  std::uint32_t _settled = 0;
  nTosk110::iCalibrationStorage* _storage = nullptr;
  iAIRuntimeManager* _aiRuntime = nullptr;
  iCalPWMRuntimeManager* _pwm = nullptr;
  const tDeviceDescription* _record = nullptr;
};

}  // namespace nHolvar100
