#pragma once
// Capabilities of a configuration object, reached by class identifier through
// tMHWConfiguration::getCapabilityByCLSID, and the EEPROM interface one hands out.
#include <cstdint>

#include "win32/com.h"

namespace nFerro100 {

inline constexpr std::uint32_t kEEPROMCapabilityInterface = 0xE2C00014u;

// A capability hands out its interfaces by a u32 ID, each with a reference.
class IHWCapability : public IUnknown {
 public:
  // Slot 3: null and a failing result when it has none of that ID.
  virtual HRESULT QueryCapabilityInterface(std::uint32_t id, IUnknown** object) noexcept = 0;

 protected:
  ~IHWCapability() = default;
};

// Interface kEEPROMCapabilityInterface.
class IEEPROMCapability : public IUnknown {
 public:
  // Slot 3: count 0 with a null buffer reports the EEPROM's size in read.
  virtual HRESULT Read(std::uint32_t count, std::uint8_t* buffer, std::uint32_t* read) noexcept = 0;

 protected:
  ~IEEPROMCapability() = default;
};

}  // namespace nFerro100
