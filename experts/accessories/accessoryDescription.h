#pragma once
// The generated accessory table and its lookups: an accessory by product,
// its channel entries, and the numbered names of its pins.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "nWenda100/status.h"
#include "runtime/core/deviceDescription.h"

// The accessories the module knows (terminal blocks, connector blocks,
// signal-conditioning carriers): whether their channels pass through to the
// device, whether they carry a cold-junction sensor, and on which accessory
// pin each device terminal position lands. The table is generated.
namespace nHoldex100 {

struct tNumberedName {
  std::uint32_t number;
  const char* name;
};

// Sorted by number ascending.
struct tNumberedNameTable {
  const tNumberedName* begin;
  const tNumberedName* end;
};

struct tCoefficientBlock {
  std::uint32_t count;
  const double* first;
  const double* second;
};

// The first entry of a list (empty channel name) serves every channel that
// no other entry names; a list ends with an entry whose pointers are null.
struct tAccessoryChannelEntry {
  const char16_t* channelName;
  const char16_t* channelARIClass;
  const char16_t* sensorARIClass;
  const tCoefficientBlock* coefficients;
};

struct tAccessoryDescription {
  std::uint32_t productID;  // 0: found only by connector-type name
  const char16_t* name;
  std::uint32_t variant;
  std::uint32_t connection;  // 1: the channels pass through to the device's
  std::uint32_t pinCount;
  const std::int32_t* pins;  // accessory pin of each device terminal position, or null
  std::uint32_t pinArrayLength;
  const tNumberedNameTable* numberedNames;
  std::uint32_t coldJunction;  // 1: carries a cold-junction sensor
  std::uint32_t coldJunctionChannelOffset;
  const tAccessoryChannelEntry* coldJunctionChannels;
};

inline constexpr std::size_t kAccessoryDescriptionCount = 56;
extern const tAccessoryDescription kAccessoryDescriptions[kAccessoryDescriptionCount];

// The record of an accessory product. With a device, a record must pass
// the device's accessory variant (0 passes all); a product no record has is
// found by the device's connector-type name when its default-connection flag
// is 1. Null on a negative status or when nothing matches; never raises.
const tAccessoryDescription* findAccessory(std::uint32_t productID, const nHolvar100::tDeviceDescription* device,
                                           nWenda100::tStatus2& status) noexcept;

// The cold-junction channel entry of a channel on the accessory: the entry
// that names it, else the list's first. Null for an empty name or an
// accessory without a list.
const tAccessoryChannelEntry* findAccessoryChannelEntry(std::uint32_t productID, std::u16string_view channelName,
                                                        const nHolvar100::tDeviceDescription* device,
                                                        nWenda100::tStatus2& status) noexcept;

const tNumberedName* findNumberedName(const tNumberedNameTable& table, std::uint32_t number) noexcept;

}  // namespace nHoldex100
