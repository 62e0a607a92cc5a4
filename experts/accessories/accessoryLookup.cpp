#include <string>

#include "experts/accessories/accessoryDescription.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/codePage.h"
#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

using nZundes100::tLocaleConsideringWideStringComparitor;

bool equalFolded(std::u16string_view a, std::u16string_view b) noexcept {
  return tLocaleConsideringWideStringComparitor::compare(a.data(), a.data() + a.size(), b.data(),
                                                         b.data() + b.size()) == 0;
}

bool variantPasses(const tAccessoryDescription& record, const nHolvar100::tDeviceDescription* device) noexcept {
  if (device == nullptr) return true;
  const std::uint32_t variant = device->channels->accessoryVariant;
  return variant == 0 || variant == record.variant;
}

}  // namespace

const tAccessoryDescription* findAccessory(std::uint32_t productID, const nHolvar100::tDeviceDescription* device,
                                           nWenda100::tStatus2& status) noexcept {
  if (status.isFatal()) return nullptr;
  // A device without a channel description has neither variant nor connector type.
  if (device != nullptr && device->channels == nullptr) device = nullptr;
  // Records found only by name carry product ID 0, which no product walk may match.
  if (productID != 0) {
    for (const auto& record : kAccessoryDescriptions)
      if (record.productID == productID && variantPasses(record, device)) return &record;
  }
  if (device == nullptr || device->channels->defaultConnection != 1) return nullptr;

  std::u16string connectorType;
  const char* narrow = device->channels->connectorType;
  nHolvar100::nQVGarrow_1_0::toWideString(narrow != nullptr ? narrow : "", connectorType, status);
  if (status.isFatal()) return nullptr;
  for (const auto& record : kAccessoryDescriptions)
    if (equalFolded(record.name, connectorType) && variantPasses(record, device)) return &record;
  return nullptr;
}

const tAccessoryChannelEntry* findAccessoryChannelEntry(std::uint32_t productID, std::u16string_view channelName,
                                                        const nHolvar100::tDeviceDescription* device,
                                                        nWenda100::tStatus2& status) noexcept {
  if (channelName.empty()) return nullptr;
  const tAccessoryDescription* record = findAccessory(productID, device, status);
  if (record == nullptr || record->coldJunctionChannels == nullptr) return nullptr;
  const tAccessoryChannelEntry* first = record->coldJunctionChannels;
  if (first->channelName == nullptr) return first;
  for (const tAccessoryChannelEntry* entry = first; entry->channelName != nullptr; ++entry)
    if (equalFolded(entry->channelName, channelName)) return entry;
  return first;
}

const tNumberedName* findNumberedName(const tNumberedNameTable& table, std::uint32_t number) noexcept {
  if (table.begin == nullptr || table.end <= table.begin) return nullptr;
  // Signed record indices, so hi may pass below lo without wrapping.
  std::ptrdiff_t lo = 0;
  std::ptrdiff_t hi = (table.end - table.begin) - 1;
  while (lo <= hi) {
    const std::ptrdiff_t mid = lo + (hi - lo) / 2;
    const std::uint32_t found = table.begin[mid].number;
    if (number < found) {
      hi = mid - 1;
    } else if (number > found) {
      lo = mid + 1;
    } else {
      return table.begin + mid;
    }
  }
  return nullptr;
}

}  // namespace nHoldex100
