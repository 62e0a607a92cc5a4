// Feeds arbitrary device replies to the EEPROM runtime manager: the first
// four bytes are the size the device reports, the next four the length of
// its information block, one byte selects the read string length, the rest
// is the block itself. Whatever the device says, the manager reads within
// its blocks, bounds what it allocates and closes its runtime.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "eeprom/plexEEPROMRuntimeManager.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"

namespace {

std::uint32_t u32At(const std::uint8_t* data) {
  std::uint32_t value;
  std::memcpy(&value, data, 4);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  gantuControl::resetSimulatedRuntime();
  gantuControl::tSimulatedEEPROM& eeprom = gantuControl::simulatedEEPROM();
  eeprom.image.assign(1024, 0x5A);
  eeprom.reportedSize = u32At(data);
  eeprom.reportedInfoLength = u32At(data + 4);
  eeprom.infoBlock.assign(data + 9, data + size);
  eeprom.strings[14690].assign(data + 9, data + size);

  gantuControl::tDriverScript script;
  script.productNumber = 29146;
  auto simulation = gantuControl::makeDriverSimulation(script);
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());
  {
    nHolvar100::tPlexEEPROMRuntimeManager manager;
    nWenda100::tStatus2 status;
    manager.attach(driver.get(), status);
    manager.openRuntime(status);
    manager.beginRead(status);
    const std::uint32_t eepromSize = manager.readSize(status);
    if (status.isNotFatal() && eepromSize > nHolvar100::kEEPROMReplyLimit) std::abort();
    nHolvar100::tSafeVector<std::uint8_t> info;
    manager.readInfoBlock(info, status);
    if (info.size() > nHolvar100::kEEPROMReplyLimit) std::abort();
    nHolvar100::tSafeVector<char16_t> text;
    manager.readString(text, 14690, data[8], status);
    if (status.isNotFatal() && text.size() != std::size_t{data[8]} + 2u) std::abort();
    nWenda100::tStatus2 closed;
    manager.endSession(closed);
    manager.closeRuntime(closed);
  }
  if (gantuControl::liveRuntimes() != 0) std::abort();
  return 0;
}
