#pragma once
#include <cstddef>
#include <cstdint>

#include "initializers/initializerSteps.h"
#include "nArbo200/iAttributeProvider.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

// A counter slot of the per-counter kinds: (counter index, provider, status).
using tCounterInitializer = void (*)(std::uint32_t counter, nArbo200::iAttributeProvider& provider,
                                     nWenda100::tStatus2& status);

// One row of the C8051 counter table, keyed by product name: slots 0 to 3
// (device, timing, channel, triggers), then slots 4 to 19.
struct tC8051CounterInitializerEntry {
  const char* productName;
  tInitializer device[4];
  tCounterInitializer counter[16];
};

inline constexpr std::size_t kC8051CounterInitializerRowCount = 2;
extern const tC8051CounterInitializerEntry kC8051CounterInitializerTable[kC8051CounterInitializerRowCount];

// The row whose name is the record's, byte for byte; null when none is (the
// callers check).
const tC8051CounterInitializerEntry* findC8051CounterInitializers(const nHolvar100::tDeviceDescription& device);

}  // namespace nHoldex100
