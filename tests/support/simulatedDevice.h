#pragma once
// tSimulatedDevice, a simulated device for the runtime-manager tests: a driver answering for a product, a
// blank simulated runtime and a numbered EEPROM image.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "gantuControl/callLog.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"

namespace holvaruTest {

// A simulated device for the runtime-manager tests: a driver answering for
// productNumber, a blank simulated runtime and an EEPROM image of size bytes
// holding 0, 1, 2, ... (mod 256).
struct tSimulatedDevice {
  explicit tSimulatedDevice(std::uint32_t productNumber, std::size_t eepromSize = 1024) {
    gantuControl::resetSimulatedRuntime();
    gantuControl::tDriverScript script;
    script.productNumber = productNumber;
    simulation = gantuControl::makeDriverSimulation(script);
    driver.reset(simulation->createDriver());
    auto& image = gantuControl::simulatedEEPROM().image;
    image.resize(eepromSize);
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i);
  }
  ~tSimulatedDevice() { gantuControl::resetSimulatedRuntime(); }

  std::vector<std::uint32_t> runtimeControlCodes() const {
    std::vector<std::uint32_t> codes;
    for (const auto& c : gantuControl::runtimeControls()) codes.push_back(c.code);
    return codes;
  }

  std::shared_ptr<gantuControl::tDriverSimulation> simulation;
  std::unique_ptr<nPavo100::iDriver> driver;
};

}  // namespace holvaruTest
