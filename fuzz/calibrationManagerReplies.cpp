// Feeds arbitrary calibration items to the embedded calibration manager: the
// first byte picks the device (module image or Lxxx) and the calibration
// kind, the next eight are the stored date, the next the temperature, the
// rest the stored information text. Whatever is stored, the manager reads
// within its replies, gives whole dates only, a text of at most four units,
// and closes its runtime after every read.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>

#include "calibration/embeddedCalibrationManager.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("TZ", "EST5EDT,M3.2.0,M11.1.0", 1);
  tzset();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  gantuControl::resetSimulatedRuntime();
  gantuControl::tSimulatedEEPROM& eeprom = gantuControl::simulatedEEPROM();
  const std::uint32_t kind = (data[0] >> 1) % 3;
  for (std::uint32_t area : {14693u, 14694u}) {
    eeprom.items[area][14687].assign(data + 1, data + 9);
    eeprom.items[area][14688].assign(data + 9, data + 10);
  }
  eeprom.strings[14690].assign(data + 10, data + size);

  gantuControl::tDriverScript script;
  script.productNumber = (data[0] & 1) != 0 ? 29050 : 29146;
  auto simulation = gantuControl::makeDriverSimulation(script);
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());
  {
    nHolvar100::tEmbeddedCalibrationManager manager;
    nWenda100::tStatus2 attached;
    manager.attach(driver.get(), attached);
    if (attached.isFatal()) std::abort();

    nWenda100::tStatus2 status;
    const tSSTimeAbsolute date = manager.getCalibrationDate(kind, status);
    if (date.fraction != 0 || (status.isFatal() && date.seconds != 0)) std::abort();
    nWenda100::tStatus2 temperatureStatus;
    const double temperature = manager.getCalibrationTemperature(kind, temperatureStatus);
    if (temperature < -128.0 || temperature > 127.0) std::abort();
    nWenda100::tStatus2 textStatus;
    if (manager.getCalibrationInfo(textStatus).size() > nHolvar100::kCalibrationInfoMaxUnits) std::abort();
    if (gantuControl::liveRuntimes() != 0 || gantuControl::liveChangeLists() != 0) std::abort();

    // The date decoders alone, on the same bytes.
    std::uint8_t lxxx[4] = {data[1], data[2], data[3], data[4]};
    nWenda100::tStatus2 decoded;
    const std::int64_t seconds = nHolvar100::lxxxCalibrationSeconds(lxxx, decoded);
    // Valid BCD dates lie between the years 0 and 9999 (local midnight).
    if (decoded.isNotFatal() && (seconds < -62167219200 + 2082844800 - 86400 || seconds > 253402300800 + 2082844800))
      std::abort();
  }
  return 0;
}
