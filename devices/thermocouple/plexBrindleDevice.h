#pragma once
// tPlexBrindleDevice, the module's thermocouple device: initialisation,
// information block, firmware gate and status translation.
#include <cstddef>
#include <cstdint>

#include "devices/thermocouple/digitalSensorsDevice.h"
#include "nWenda100/status.h"

namespace nHolvar100 {

// The module's view of the thermocouple device: its initialisation
// sequence, its information block read once, the firmware versions it
// supports, and the library record turned into the status object.
class tPlexBrindleDevice : public nPika100::tBrindleDevice {
 public:
  static constexpr std::uint32_t kInfoBlockAddress = 0x7C00;
  static constexpr std::uint16_t kInfoBlockSize = 512;
  static constexpr std::uint16_t kInfoBlockChunk = 32;
  static constexpr std::uint32_t kOldestFirmware = 0x01100000u;
  static constexpr std::uint32_t kNewestFirmware = 0x0110C001u;

  using nPika100::tBrindleDevice::tBrindleDevice;

  // Echo check, then the two initialisation commands.
  void verifyCommunication(tStatusRecord& record) override;

  // Reads the block on the first call that succeeds; gives the cold-junction
  // offset's bit pattern (big-endian at byte 322).
  void readInfoBlock(std::uint32_t& coldJunctionOffsetBits, nWenda100::tStatus2& status);
  // The big-endian word at offset of the cached block (0 while it is not
  // valid); the scaling reads its corrections so after readInfoBlock.
  std::uint32_t infoBlockWord(std::size_t offset) const noexcept;
  bool infoBlockValid() const noexcept { return _infoBlockValid; }

  // -201168 for firmware older than supported; -201165 when neither the
  // firmware word nor the second word is in the supported range.
  void checkFirmwareVersion(nWenda100::tStatus2& status);

  static void translateHIDStatus(const tStatusRecord& record, nWenda100::tStatus2& status);

 private:
  std::uint8_t _infoBlock[kInfoBlockSize] = {};
  bool _infoBlockValid = false;
};

}  // namespace nHolvar100
