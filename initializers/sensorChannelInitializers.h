#pragma once
// The sensor-channel table and its lookup: per-channel defaults that follow
// the product-wide AI channel initializer.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "initializers/initializerSteps.h"
#include "runtime/core/deviceDescription.h"

// Per-channel defaults that follow the product-wide AI channel initializer:
// the row of the sensor-channel table whose lists, internal channel,
// selector and sensor class are the channel descriptor's.
namespace nHoldex100 {

struct tSensorChannelInitializerEntry {
  const std::uint32_t* terminalConfigurations;  // the device table's list itself
  const std::uint32_t* usageTypes;              // likewise
  std::uint32_t internalChannelKind;
  const char16_t* internalChannelName;
  std::uint32_t selector;
  const char* sensorRangeInitializerClass;
  tInitializer initializer;
};

inline constexpr std::size_t kSensorChannelInitializerCount = 17;
extern const tSensorChannelInitializerEntry kSensorChannelInitializers[kSensorChannelInitializerCount];

// The initializer of the first matching row; -223747 when none matches.
tInitializer findSensorChannelInitializer(const nHolvar100::tPhysicalChannelEntry& channel,
                                          nWenda100::tStatus2& status);

}  // namespace nHoldex100
