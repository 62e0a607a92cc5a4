#include "experts/ai/samplePeriod.h"

#include "runtime/core/status.h"

namespace nHoldex100 {

double computeSamplePeriod(const tDeviceDescription& device, std::uint32_t channelCount, double extraTime,
                           const f64k& convertPeriod, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return -1.0;
  const nHolvar100::tAIDescription* ai = device.ai;
  if (ai == nullptr || ai->converter == nullptr || ai->converter->adc == nullptr || device.timebase == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kDeviceRecordMissing, "samplePeriod", __LINE__);
    return -1.0;
  }
  const double minimumConvertTime =
      static_cast<double>(ai->converter->adc->minimumConvertTicks) / device.timebase->masterFrequency;
  const double period = convertPeriod.isSet() ? convertPeriod.value : minimumConvertTime;
  const std::uint32_t others = channelCount - 1u;
  return static_cast<double>(others) * period + (minimumConvertTime + extraTime);
}

double computeSampleRate(const tDeviceDescription& device, std::uint32_t channelCount, double extraRate,
                         const f64k& convertRate, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return -1.0;
  f64k convertPeriod;
  if (convertRate.isSet()) convertPeriod.setValue(1.0 / convertRate.value);
  return 1.0 / computeSamplePeriod(device, channelCount, 1.0 / extraRate, convertPeriod, status);
}

}  // namespace nHoldex100
