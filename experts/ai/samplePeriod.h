#pragma once
// Sample period and rate of conversion-level AI timing, computed from a device's record, for the AI
// experts' timing.

#include <cstdint>

#include "experts/framework/f64k.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

using nHolvar100::tDeviceDescription;

// Sample period of conversion-level AI timing, in seconds:
// (n - 1) x convert period + (t_min + extra time), where t_min is the first
// converter's minimum convert ticks over the master timebase frequency and the
// convert period defaults to t_min. The channel count is at least 1.
// -1.0 on a negative status, and with kDeviceRecordMissing for a record
// without AI converter or timebase.
double computeSamplePeriod(const tDeviceDescription& device, std::uint32_t channelCount, double extraTime,
                           const f64k& convertPeriod, nWenda100::tStatus2& status) noexcept;

// Minimum sample period of the C8051 conversion timing, in seconds: with
// t_min as above and the interval defaulting to t_min, the first conversion
// takes the larger of the interval and t_min + extra, each further one the
// interval ((n - 1) taken in 32-bit unsigned arithmetic). -1.0 and the same
// errors as computeSamplePeriod.
double computeMinimumSamplePeriod(const tDeviceDescription& device, std::uint32_t channelCount, double extraTime,
                                  const f64k& interval, nWenda100::tStatus2& status) noexcept;

// 1 / computeSamplePeriod with the extra time 1 / extra rate and the convert
// period 1 / convert rate when that is set.
double computeSampleRate(const tDeviceDescription& device, std::uint32_t channelCount, double extraRate,
                         const f64k& convertRate, nWenda100::tStatus2& status) noexcept;

}  // namespace nHoldex100
