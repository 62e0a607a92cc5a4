#pragma once
// tAICalibrationTaskManager: raw analog-input readings of the device being calibrated, through a private
// task of the host's task API on the device's own channels, built again by every configure.

#include <cstdint>

#include "calibration/bufferManagedAIRuntimeManager.h"
#include "nKalta100/task.h"
#include "nPavo100/driver.h"
#include "nTrell100/guid.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHolvar100 {

inline constexpr std::int32_t kReadTimedOutForCalibration = -201188;

class tAICalibrationTaskManager final : public tBufferManagedAIRuntimeManager {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  // Keeps the driver's device GUID and a clone of it (the proxy, owned);
  // while the status is negative only the fields are set.
  tAICalibrationTaskManager(nPavo100::iDriver* driver, const tDeviceDescription* record, nWenda100::tStatus2& status);
  ~tAICalibrationTaskManager() override;
  tAICalibrationTaskManager(const tAICalibrationTaskManager&) = delete;
  tAICalibrationTaskManager& operator=(const tAICalibrationTaskManager&) = delete;

  iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) noexcept override;
  const iAIRuntimeManager* castTo(tAIRuntimeManagerClass wanted) const noexcept override;
  void configure(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range, std::uint64_t unused,
                 std::uint32_t timing, std::uint32_t samplesPerChannel, std::span<const std::uint32_t> channels,
                 std::uint32_t inputMode, nWenda100::tStatus2& status) override;
  void configureAndStart(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range, std::uint64_t unused,
                         std::uint32_t timing, std::uint32_t samplesPerChannel, std::uint32_t inputMode,
                         std::uint32_t channel, nWenda100::tStatus2& status) override;
  std::uint32_t read(void* buffer, nWenda100::tStatus2& status) override;
  void stop(nWenda100::tStatus2& status) override;
  // Slot 13: the host's get223B value of the device.
  double getDeviceAttributeF64(nWenda100::tStatus2& status);

  const nKalta100::tVector<nKalta100::tString>& getChannelNames() const noexcept { return _channelNames; }
  bool hasTask() const noexcept { return _task != nullptr; }

 private:
  void destroyTask();
  // The channel of the key pair, from the front end's internal channels or
  // the record's lists; null when there is none.
  const char16_t* channelByKeys(std::uint32_t keyA, std::uint32_t keyB) const noexcept;
  void createChannels(std::uint32_t keyA, std::uint32_t keyB, std::span<const std::uint32_t> channels,
                      nWenda100::tStatus2& status);
  void setAttributes(std::uint32_t keyA, std::uint32_t keyB, const tPhysicalInterval& range, std::uint32_t timing,
                     std::uint32_t samplesPerChannel, std::uint32_t inputMode, nWenda100::tStatus2& status);

  nTrell100::tGUID _device{};
  const tDeviceDescription* _record;
  std::uint32_t _samplesPerRead = 0;
  nKalta100::tTask* _task = nullptr;
  nKalta100::tVector<nKalta100::tString> _channelNames;
  nPavo100::iDriver* _driverProxy = nullptr;
};

}  // namespace nHolvar100
