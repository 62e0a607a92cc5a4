#pragma once
// The exported EEPROM functions' common sequence (configuration, manager by record, open, access, end,
// close) with a record lookup tests may replace, and newEEPROMRuntimeManager.
#include <cstdint>
#include <functional>

#include "eeprom/plexEEPROMRuntimeManager.h"
#include "nTrell100/class.h"

namespace nHolvar100 {

// writeEEPROM_MultiByte's addresses wrap at 16 bits.
inline constexpr std::uint32_t kMultiByteAddressMask = 0xFFFF;

// A new instance of the class, as an EEPROM runtime manager; another class
// gives -89000 and the instance is deleted.
tPlexEEPROMRuntimeManager* newEEPROMRuntimeManager(const nTrell100::tClass* managerClass, nWenda100::tStatus2& status);

// What one exported function does inside the common sequence.
using tEEPROMAccess = std::function<void(tPlexEEPROMRuntimeManager&, nWenda100::tStatus2&)>;
using tRecordLookup = const tDeviceDescription* (*)(std::uint32_t, nWenda100::tStatus2&) noexcept;

struct tManufacturingCall {
  const char* deviceName;
  std::uint32_t line;  // where a record without EEPROM description is reported
  bool multiByteRead;  // the read tests the record's manufacturing word on "  xs" devices
};

// Resolves the name, makes the record's manager, opens it, runs the access
// in its session and undoes everything.
void runManufacturingAccess(const tManufacturingCall& call, const tEEPROMAccess& access, nWenda100::tStatus2& status,
                            tRecordLookup lookup = &findDeviceDescription);

}  // namespace nHolvar100
