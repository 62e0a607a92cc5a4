#pragma once
// tBaseCalibrationStep and tAutoZeroCalibrationStep: the auto-zero step an analog-input task registers with
// its owner, measuring the module's internal ground channel with an internal task of its own.
#include <cstdint>

#include "nArbo200/tAttributeID.h"
#include "nKalta100/task.h"
#include "nTrell100/object.h"
#include "nVento100/calibrationStep.h"
#include "nVento100/channelManager.h"
#include "nWenda100/status.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

// Shared base of the module's calibration steps; adds no operations.
class tBaseCalibrationStep : public virtual nTrell100::tObject, public nVento100::iCalibrationStep {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tBaseCalibrationStep, nVento100::iCalibrationStep);
  HOLVARU_PLATFORM_ALLOCATED;
};

// Not a broker class: the digitizer makes it and registers it with its owner.
class tAutoZeroCalibrationStep : public tBaseCalibrationStep {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tAutoZeroCalibrationStep, tBaseCalibrationStep);

  static constexpr std::uint32_t kDefaultSampleCount = 100;
  static constexpr double kDefaultSampleRate = 1000.0;

  // owner is the task's facade (answering nRilo220::iPrimitiveSettingsManager);
  // name is the device identifier, copied.
  tAutoZeroCalibrationStep(nTrell100::tObject* owner, const nArbo200::tString& name,
                           const nHolvar100::tDeviceDescription* device, nWenda100::tStatus2& status) noexcept;
  // Unregisters from the owner while registered; destroys the internal task.
  ~tAutoZeroCalibrationStep() override;
  tAutoZeroCalibrationStep(const tAutoZeroCalibrationStep&) = delete;
  tAutoZeroCalibrationStep& operator=(const tAutoZeroCalibrationStep&) = delete;

  void run(nTrell100::tObject* context, nWenda100::tStatus2& status) override;

  // Set and cleared by the creator around its add and remove calls.
  void setRegistered(std::uint32_t registered) noexcept { _registered = registered; }
  std::uint32_t isRegistered() const noexcept { return _registered; }

  nTrell100::tObject* owner() const noexcept { return _owner; }
  const nHolvar100::tDeviceDescription* deviceRecord() const noexcept { return _deviceRecord; }
  // Null until the first run keeps them.
  nTrell100::tObject* runContext() const noexcept { return _runContext; }
  nVento100::iChannelManager* channelManager() const noexcept { return _channelManager; }
  const nArbo200::tString& name() const noexcept { return _name; }
  std::uint32_t sampleCount() const noexcept { return _sampleCount; }
  double sampleRate() const noexcept { return _sampleRate; }
  std::uint32_t lastConversionMode() const noexcept { return _lastConversionMode; }
  double offset() const noexcept { return _offset; }

 private:
  nTrell100::tObject* queryContext(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status);
  void createTask(nWenda100::tStatus2& status);
  std::uint32_t currentConversionMode(nWenda100::tStatus2& status);
  std::uint32_t divisorOf(std::uint32_t mode, nWenda100::tStatus2& status) const;
  void configureTiming(std::uint32_t divisor, nWenda100::tStatus2& status);
  void measure(nWenda100::tStatus2& status);

  nTrell100::tObject* _owner = nullptr;
  std::uint32_t _registered = 0;
  nTrell100::tObject* _runContext = nullptr;
  const nHolvar100::tDeviceDescription* _deviceRecord = nullptr;
  nVento100::iChannelManager* _channelManager = nullptr;
  nKalta100::tTask* _task = nullptr;
  std::uint32_t _sampleCount = kDefaultSampleCount;
  double _sampleRate = kDefaultSampleRate;
  nArbo200::tString _name;
  std::uint32_t _lastConversionMode = 0;
  double _offset = 0.0;
  nArbo200::tVector<nArbo200::tString> _channelNames;  // the ground channel as the task names it
};

}  // namespace nHoldex100
