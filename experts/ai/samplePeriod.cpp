#include "experts/ai/samplePeriod.h"

#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

// t_min of the first converter; -1.0 with kDeviceRecordMissing when the
// record lacks the converter or the timebase.
double minimumConvertTimeOf(const tDeviceDescription& device, nWenda100::tStatus2& status) noexcept {
  const nHolvar100::tAIDescription* ai = device.ai;
  if (ai == nullptr || ai->converter == nullptr || ai->converter->adc == nullptr || device.timebase == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kDeviceRecordMissing, "samplePeriod", __LINE__);
    return -1.0;
  }
  return static_cast<double>(ai->converter->adc->minimumConvertTicks) / device.timebase->masterFrequency;
}

}  // namespace

double computeSamplePeriod(const tDeviceDescription& device, std::uint32_t channelCount, double extraTime,
                           const f64k& convertPeriod, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return -1.0;
  const double minimumConvertTime = minimumConvertTimeOf(device, status);
  if (status.isFatal()) return -1.0;
  const double period = convertPeriod.isSet() ? convertPeriod.value : minimumConvertTime;
  const std::uint32_t others = channelCount - 1u;
  return static_cast<double>(others) * period + (minimumConvertTime + extraTime);
}

double computeMinimumSamplePeriod(const tDeviceDescription& device, std::uint32_t channelCount, double extraTime,
                                  const f64k& interval, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return -1.0;
  const double minimum = minimumConvertTimeOf(device, status);
  if (status.isFatal()) return -1.0;
  const double each = interval.isSet() ? interval.value : minimum;
  const double first = each > minimum + extraTime ? each : minimum + extraTime;
  const std::uint32_t others = channelCount - 1u;
  return static_cast<double>(others) * each + first;
}

double computeSampleRate(const tDeviceDescription& device, std::uint32_t channelCount, double extraRate,
                         const f64k& convertRate, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return -1.0;
  f64k convertPeriod;
  if (convertRate.isSet()) convertPeriod.setValue(1.0 / convertRate.value);
  return 1.0 / computeSamplePeriod(device, channelCount, 1.0 / extraRate, convertPeriod, status);
}

}  // namespace nHoldex100
