#include "runtime/core/deviceDescription.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

namespace {
// The record, or null with the code that tells why.
const tDeviceDescription* lookUp(std::uint32_t productNumber, std::int32_t& missing) noexcept {
  for (const tDeviceDescription* record : kDeviceDescriptions) {
    if (record->productNumber == productNumber) return record;
  }
  missing = kDeviceNotInDescriptionTable;
  for (std::uint32_t unsupported : kUnsupportedProductNumbers) {
    if (unsupported == productNumber) missing = kUnsupportedProduct;
  }
  return nullptr;
}
}  // namespace

const tDeviceDescription* findDeviceDescription(std::uint32_t productNumber, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  std::int32_t missing = 0;
  const tDeviceDescription* record = lookUp(productNumber, missing);
  if (record == nullptr) storeStatus(status, missing);
  return record;
}

const tADCTimingModeEntry* selectLowestRankedEntry(const tADCDescription& adc, nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  const tADCTimingModeEntry* best = nullptr;
  if (adc.timingModes != nullptr) {
    for (const tADCTimingModeEntry* const* entry = adc.timingModes; *entry != nullptr; ++entry) {
      // Strictly smaller, so the earlier of equal values stays.
      if (best == nullptr || (*entry)->value < best->value) best = *entry;
    }
  }
  if (best == nullptr) storeStatus(status, kListEntryNotFound);
  return best;
}

namespace {
struct tModeMapping {
  std::uint32_t value;
  std::uint32_t index;
};
constexpr tModeMapping kADCTimingModes[] = {{14713, 1}, {14714, 2}, {14712, 3}, {10195, 4}};

// Looks the key up in one column of the mapping and answers the other.
std::uint32_t mapADCTimingMode(std::uint32_t key, std::uint32_t tModeMapping::*from, std::uint32_t tModeMapping::*to,
                               nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return 0;
  for (const tModeMapping& mode : kADCTimingModes) {
    if (mode.*from == key) return mode.*to;
  }
  storeStatus(status, kUnhandledEnumValue);
  return 0;
}

}  // namespace

std::uint32_t attributeValueToIndex(std::uint32_t value, nWenda100::tStatus2& status) noexcept {
  return mapADCTimingMode(value, &tModeMapping::value, &tModeMapping::index, status);
}

std::uint32_t indexToAttributeValue(std::uint32_t index, nWenda100::tStatus2& status) noexcept {
  return mapADCTimingMode(index, &tModeMapping::index, &tModeMapping::value, status);
}

}  // namespace nHolvar100
