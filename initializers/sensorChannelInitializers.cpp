/*
 * Picks the initializer for a physical channel by comparing its descriptor with the table rows in
 * order. A row must agree in every compared field, and the first that does wins, so row order
 * matters if two could match.
 */
#include "initializers/sensorChannelInitializers.h"

#include <cstring>
#include <string_view>

#include "runtime/core/status.h"

namespace nHoldex100 {

namespace {

constexpr char kSource[] = "initializerFor";
constexpr std::uint32_t kLineNoSensorChannelRow = 722;

// Makes a null name equal to an empty one and keeps null out of the view's constructor.
std::u16string_view view(const char16_t* text) noexcept { return text != nullptr ? text : u""; }

bool matches(const tSensorChannelInitializerEntry& row, const nHolvar100::tPhysicalChannelEntry& channel) noexcept {
  // The lists are compared by identity: an equal copy is another list.
  if (row.terminalConfigurations != channel.terminalConfigurations || row.usageTypes != channel.usageCodes ||
      row.selector != channel.selector)
    return false;
  // A channel without a sensor class matches rows whose class is the empty string.
  const char* sensor = channel.sensorRangeInitializerClass != nullptr ? channel.sensorRangeInitializerClass : "";
  if (std::strcmp(row.sensorRangeInitializerClass, sensor) != 0) return false;
  // A channel without an internal channel needs a row with kind 0 and no name.
  if (channel.internalChannel == nullptr) return row.internalChannelKind == 0 && view(row.internalChannelName).empty();
  return row.internalChannelKind == channel.internalChannel->kind &&
         view(row.internalChannelName) == view(channel.internalChannel->name);
}

}  // namespace

tInitializer findSensorChannelInitializer(const nHolvar100::tPhysicalChannelEntry& channel,
                                          nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  for (const auto& row : kSensorChannelInitializers)
    if (matches(row, channel)) return row.initializer;
  nHolvar100::raiseStatus(status, nHolvar100::kDeviceNotInDescriptionTable, kSource, kLineNoSensorChannelRow);
  return nullptr;
}

}  // namespace nHoldex100
