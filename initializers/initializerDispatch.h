#pragma once
#include <cstddef>
#include <cstdint>

#include "initializers/initializerSteps.h"
#include "nArbo200/iAttributeProvider.h"
#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

// One row of the device-initializer table: a product's initializers by role.
struct tDeviceInitializerEntry {
  std::uint32_t productNumber;
  tInitializer aiDevice = nullptr;
  tInitializer aiTiming = nullptr;
  tInitializer aiChannel = nullptr;
  tInitializer aoDevice = nullptr;
  tInitializer aoTiming = nullptr;
  tInitializer aoChannel = nullptr;
  tInitializer spare[3] = {};  // never read
};

// In the order and with the product numbers of the device description table.
inline constexpr std::size_t kDeviceInitializerRowCount = 39;
extern const tDeviceInitializerEntry kDeviceInitializerTable[kDeviceInitializerRowCount];

// The row of the record's product; -223747 and null when there is none.
const tDeviceInitializerEntry* findDeviceInitializerEntry(const nHolvar100::tDeviceDescription& device,
                                                          nWenda100::tStatus2& status);

// Each runs the product's initializer of its role on provider; a product
// without one gives -223747 and runs nothing.
void initializeAIDeviceAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status);
void initializeAITimingAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status);
void initializeAIChannelAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                   nWenda100::tStatus2& status);
void initializeAODeviceAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status);
void initializeAOTimingAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                  nWenda100::tStatus2& status);
void initializeAOChannelAttributes(const nHolvar100::tDeviceDescription& device, nArbo200::iAttributeProvider& provider,
                                   nWenda100::tStatus2& status);

}  // namespace nHoldex100
