#pragma once
// iZCalBoardCalibrator and tK403BoardCalibrator: one calibration run of the K403 module (sweep, reference,
// the four input ranges' gains and offsets), driving the K403 software calibration library.

#include <cstdint>

#include "calibration/k403SWCalibrationLib.h"
#include "nTosk110/calibrationStorage.h"
#include "nTrell100/object.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeVector.h"

namespace nHolvar100 {

// A board calibrator, made by the class name the record's calibration
// description gives. Every operation does nothing while the status is an
// error.
class iZCalBoardCalibrator : public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(iZCalBoardCalibrator, nTrell100::tObject);

  virtual void selfCalibrate(nWenda100::tStatus2& status) = 0;                           // slot 0
  virtual void calibrateAtReference(double reference, nWenda100::tStatus2& status) = 0;  // slot 1
  virtual float getTemperature(nWenda100::tStatus2& status) = 0;                         // slot 2
  virtual float getReferenceValue(nWenda100::tStatus2& status) = 0;                      // slot 3
  virtual void initialize(nTosk110::iCalibrationStorage* storage, iAIRuntimeManager* aiRuntime,
                          iCalPWMRuntimeManager* pwm, tK403SWCalibrationLib* library, const tDeviceDescription* record,
                          std::uint64_t word, nWenda100::tStatus2& status) = 0;  // slot 4
};

class tK403BoardCalibrator final : public virtual iZCalBoardCalibrator {
 public:
  HOLVARU_BROKER_CLASS(tK403BoardCalibrator, iZCalBoardCalibrator);

  tK403BoardCalibrator() noexcept = default;
  tK403BoardCalibrator(const tK403BoardCalibrator&) = delete;
  tK403BoardCalibrator& operator=(const tK403BoardCalibrator&) = delete;

  void selfCalibrate(nWenda100::tStatus2& status) override;
  void calibrateAtReference(double reference, nWenda100::tStatus2& status) override;
  float getTemperature(nWenda100::tStatus2& status) override;
  float getReferenceValue(nWenda100::tStatus2& status) override;
  void initialize(nTosk110::iCalibrationStorage* storage, iAIRuntimeManager* aiRuntime, iCalPWMRuntimeManager* pwm,
                  tK403SWCalibrationLib* library, const tDeviceDescription* record, std::uint64_t word,
                  nWenda100::tStatus2& status) override;

  std::uint32_t getChannelCount() const noexcept { return _channelCount; }
  const tSafeVector<tSweepTable>& getMeasured() const noexcept { return _measured; }
  const tSafeVector<tCubicFit>& getFits() const noexcept { return _fits; }

  // The stored reference word in volts: the word as signed, x 40 / 2^32.
  static float referenceFromWord(std::uint32_t word) noexcept;

 private:
  bool prepareRun(nWenda100::tStatus2& status);
  void sweep(std::uint32_t fixedCountFlag, std::uint32_t fixedCount, nWenda100::tStatus2& status);
  void deriveAndStore(nWenda100::tStatus2& status);

  tK403SWCalibrationLib* _library = nullptr;
  const tDeviceDescription* _record = nullptr;
  std::uint32_t _channelCount = 0;
  tSafeVector<std::uint32_t> _channels;
  double _referenceValue = 0.0;
  tSafeVector<tSweepTable> _measured;
  tSafeVector<tSweepTable> _ideal;
  tSafeVector<tCubicFit> _fits;
  tSafeVector<double> _spans[3];
};

}  // namespace nHolvar100
