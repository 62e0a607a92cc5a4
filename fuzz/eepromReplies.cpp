// Feeds arbitrary device replies to the EEPROM runtime manager: the first
// four bytes are the size the device reports, the next four the length of
// its information block, one byte selects the read string length, one the
// device kind and the runtime step that fails, one the runtime control that
// fails, one the allocation that fails; the rest is the block itself.
// Whatever the device and the host do, the manager reads within its blocks,
// bounds what it allocates, reports every failure and closes its runtime.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "boskuControl/control.h"
#include "eeprom/plexEEPROMRuntimeManager.h"
#include "eepromRuntimeManagerAccess.h"
#include "ferrouControl/hwConfiguration.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"
#include "runtime/core/tessaServices.h"
#include "tessaControl/control.h"
#include "win32Control/control.h"

namespace {

constexpr std::int32_t kInjected = -52099;
const char* const kSteps[] = {
    "create", "changeList.create", "newPrimitiveID", "add",   "apply", "finish", "reserve", "commit",
    "state",  "uncommit",          "unreserve",      "remove"};
const std::uint32_t kControls[] = {1, 4, 261, 263, 266, 283, 286, 287};

std::uint32_t u32At(const std::uint8_t* data) {
  std::uint32_t value;
  std::memcpy(&value, data, 4);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The configuration-explorer services of the build, so that a network
  // carrier's address resolves.
  const std::string folder = HOLVARU_LIBRARY_DIR;
  win32Control::registrySetString(win32Control::tView::k64, "Software\\Qorvane\\Haldor", "SelfRegisteredTessaPath",
                                  std::u16string(folder.begin(), folder.end()));
  nHolvar100::loadTessaLibraries();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 12) return 0;
  gantuControl::resetSimulatedRuntime();
  gantuControl::tSimulatedEEPROM& eeprom = gantuControl::simulatedEEPROM();
  eeprom.image.assign(1024, 0x5A);
  eeprom.reportedSize = u32At(data);
  eeprom.reportedInfoLength = u32At(data + 4);
  eeprom.infoBlock.assign(data + 12, data + size);
  eeprom.strings[14690].assign(data + 12, data + size);
  const bool network = (data[9] & 1) != 0;
  const std::size_t step = (data[9] >> 1) % (std::size(kSteps) + 1);
  const std::size_t control = data[10] % (std::size(kControls) + 1);
  const bool injected = step != 0 || control != 0 || data[11] != 0;
  if (step != 0) gantuControl::failRuntimeStep(kSteps[step - 1], kInjected);
  if (control != 0) gantuControl::failRuntimeControl(kControls[control - 1], kInjected);

  gantuControl::tDriverScript script;
  script.productNumber = 29146;
  ferrouControl::resetConfiguration();
  tessaControl::reset();  // its request log would grow with every input
  ferrouControl::setResolvedAddress(script.deviceGUID, 0x0A000001u);
  auto simulation = gantuControl::makeDriverSimulation(script);
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());
  {
    nHolvar100::tPlexEEPROMRuntimeManager manager;
    nWenda100::tStatus2 status;
    manager.attach(driver.get(), status);
    nHolvar100::tDeviceDescription carrier{};
    const nHolvar100::tDeviceFamilyDescription family{nHolvar100::kFamilyNetworkCarrier, 0, 0, 0, 0};
    if (network && manager.getDeviceRecord() != nullptr) {
      carrier = *manager.getDeviceRecord();
      carrier.family = &family;
      nHolvar100::tEEPROMRuntimeManagerTestAccess::useRecord(manager, &carrier);
    }
    boskuControl::failAllocationAt(data[11]);
    manager.openRuntime(status);
    // Nothing fails without being told: without an injected failure the
    // runtime comes up and goes down cleanly, whatever the device replies.
    if (!injected && status.isFatal()) std::abort();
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
    boskuControl::failAllocationAt(0);
    if (!injected && closed.isFatal()) std::abort();
  }
  gantuControl::clearRuntimeFailures();
  if (gantuControl::liveRuntimes() != 0 || gantuControl::liveChangeLists() != 0) std::abort();
  return 0;
}
