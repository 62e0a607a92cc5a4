/*
 * Finds a device's counter row by comparing product names one by one, case included; a device
 * without a name gets null before strcmp could read it.
 */
#include "initializers/c8051CounterInitializers.h"

#include <cstring>

namespace nHoldex100 {

const tC8051CounterInitializerEntry* findC8051CounterInitializers(const nHolvar100::tDeviceDescription& device) {
  if (device.productName == nullptr) return nullptr;
  for (const tC8051CounterInitializerEntry& row : kC8051CounterInitializerTable) {
    if (std::strcmp(row.productName, device.productName) == 0) return &row;
  }
  return nullptr;
}

}  // namespace nHoldex100
