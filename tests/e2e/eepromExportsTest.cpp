// The exported EEPROM functions of the real libholvaru.so, found by name.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "eeprom/manufacturingEEPROMAccess.h"
#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"
#include "win32/loader.h"

namespace {

const nTrell100::tGUID kDevice{0x0BADF00Du, 7, 8, {1, 1, 2, 3, 5, 8, 13, 21}};

template <class T>
T function(HMODULE module, const char* name) {
  // Gives null when the export is missing. The cast cannot check the signature, so T must match
  // the exported function exactly.
  return reinterpret_cast<T>(GetProcAddress(module, name));
}

class EEPROMExports : public ::testing::Test {
 protected:
  void SetUp() override {
    _module = LoadLibraryA(HOLVARU_MODULE_PATH);
    ASSERT_NE(_module, nullptr);
    ferrouControl::tSimulatedDevice device;
    // The same GUID ties the two simulations together: the configuration turns the name "Mod1"
    // into it, and the driver script and EEPROM image are kept under it.
    device.guid = kDevice;
    device.name = u"Mod1";
    device.productNumber = 0x72FD;
    ferrouControl::addSimulatedDevice(device);
    gantuControl::tDriverScript script;
    script.deviceGUID = kDevice;
    script.productNumber = 0x72FD;
    _simulation = gantuControl::makeDriverSimulation(script);
    auto& image = gantuControl::simulatedEEPROM(kDevice).image;
    image.assign(1024, 0);
    // A pattern that differs from what the tests write. Bytes 1 and 2 start as 0x5B and 0x58, so
    // finding 0x11 and 0x22 there later proves the writes arrived.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<std::uint8_t>(i ^ 0x5A);
  }
  void TearDown() override {
    // The simulated state is cleared while the module is still loaded.
    gantuControl::resetSimulatedRuntime();
    ferrouControl::clearSimulatedDevices();
    FreeLibrary(_module);
  }
  HMODULE _module = nullptr;
  std::shared_ptr<gantuControl::tDriverSimulation> _simulation;
};

TEST_F(EEPROMExports, FiveFunctionsByName) {
  auto writeMany = function<tWriteEEPROMMultiByteFunction>(_module, "writeEEPROM_MultiByte");
  auto readMany = function<tReadEEPROMMultiByteFunction>(_module, "readEEPROM_MultiByte");
  auto readOne = function<tReadEEPROMFunction>(_module, "readEEPROM");
  auto writeOne = function<tWriteEEPROMFunction>(_module, "writeEEPROM");
  auto setOne = function<tSetEEPROMFunction>(_module, "setEEPROM");
  ASSERT_TRUE(writeMany && readMany && readOne && writeOne && setOne);
  const std::uint8_t data[3] = {7, 8, 9};
  EXPECT_EQ(writeMany("Mod1", 0x200, data, 3), 0);
  std::uint8_t back[3] = {};
  EXPECT_EQ(readMany("Mod1", 0x200, back, 3), 0);
  EXPECT_EQ(std::vector<std::uint8_t>(back, back + 3), std::vector<std::uint8_t>(data, data + 3));
  std::uint8_t one = 0;
  // Offset 0x201 is the second of the three bytes written from 0x200, hence 8.
  EXPECT_EQ(readOne("Mod1", 0x201, &one), 0);
  EXPECT_EQ(one, 8);
  EXPECT_EQ(writeOne("Mod1", 1, 0x11), 0);
  const std::uint8_t value = 0x22;
  // Takes the byte through a pointer, where writeEEPROM takes it by value.
  EXPECT_EQ(setOne("Mod1", 2, &value), 0);
  EXPECT_EQ(gantuControl::simulatedEEPROM(kDevice).image[1], 0x11);
  EXPECT_EQ(gantuControl::simulatedEEPROM(kDevice).image[2], 0x22);
  // No call may leave a runtime open behind it.
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
}

TEST_F(EEPROMExports, ConcurrentFirstCallsShareOneConfiguration) {
  auto readOne = function<tReadEEPROMFunction>(_module, "readEEPROM");
  ASSERT_NE(readOne, nullptr);
  // Earlier tests in the process may already have raised this count, so the difference is what
  // gets checked.
  const auto before = ferrouControl::configurationCounts().initializations;
  // Names the configuration does not know: each call ends after the lookup.
  std::vector<std::thread> threads;
  // Sized before any thread starts and never resized, so each thread writes its own element
  // without a lock.
  std::vector<std::int32_t> codes(8, 0);
  for (std::size_t t = 0; t < codes.size(); ++t)
    threads.emplace_back([&, t] {
      std::uint8_t byte = 0;
      codes[t] = readOne("NoSuchDevice", 0, &byte);
    });
  // All threads must be finished before the codes are read.
  for (auto& thread : threads) thread.join();
  for (std::int32_t code : codes) EXPECT_EQ(code, ferrouControl::kDeviceNotConfigured);
  // A race between first calls would give 2 or more here.
  EXPECT_EQ(ferrouControl::configurationCounts().initializations - before, 1u);
}

}  // namespace
