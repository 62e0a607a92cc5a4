#include "eeprom/manufacturingEEPROMAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "eeprom/manufacturingEEPROMSequence.h"
#include "eeprom/qbayStatusCodes.h"
#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"
#include "gantuControl/callLog.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"

namespace {

using nWenda100::tStatus2;

const nTrell100::tGUID kDevice{0xA5A5A5A5u, 0x0102, 0x0304, {9, 8, 7, 6, 5, 4, 3, 2}};

std::vector<std::uint32_t> runtimeCodes() {
  std::vector<std::uint32_t> codes;
  for (const auto& c : gantuControl::runtimeControls()) codes.push_back(c.code);
  return codes;
}
std::vector<std::uint32_t> writeAddresses() {
  std::vector<std::uint32_t> out;
  for (const auto& c : gantuControl::runtimeControls()) {
    if (c.code != 265 && c.code != 264) continue;
    std::uint32_t address;
    std::memcpy(&address, c.in.data(), 4);
    out.push_back(address);
  }
  return out;
}

class ManufacturingEEPROMAccess : public ::testing::Test {
 protected:
  void seed(std::uint32_t product, std::size_t size = 0x10002) {
    gantuControl::resetSimulatedRuntime();
    ferrouControl::tSimulatedDevice device;
    device.guid = kDevice;
    device.name = u"Dev7";
    device.productNumber = product;
    ferrouControl::addSimulatedDevice(device);
    gantuControl::tDriverScript script;
    script.deviceGUID = kDevice;
    script.productNumber = product;
    _simulation = gantuControl::makeDriverSimulation(script);
    auto& image = gantuControl::simulatedEEPROM(kDevice).image;
    image.resize(size);
    for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 3);
  }
  void SetUp() override { seed(0x7368); }
  void TearDown() override {
    gantuControl::resetSimulatedRuntime();
    ferrouControl::clearSimulatedDevices();
  }
  std::shared_ptr<gantuControl::tDriverSimulation> _simulation;
};

TEST_F(ManufacturingEEPROMAccess, MultiByteWritesWrapAt16BitsAndCommit) {
  const std::uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(writeEEPROM_MultiByte("Dev7", 0xFFFE, data, 4), 0);
  EXPECT_EQ(writeAddresses(), (std::vector<std::uint32_t>{0xFFFE, 0xFFFF, 0, 1}));
  const auto codes = runtimeCodes();
  EXPECT_EQ(std::vector<std::uint32_t>(codes.end() - 8, codes.end()),
            (std::vector<std::uint32_t>{262, 265, 265, 265, 265, 269, 263, 4}));
  const auto& image = gantuControl::simulatedEEPROM(kDevice).image;
  EXPECT_EQ(image[0xFFFE], 1);
  EXPECT_EQ(image[0xFFFF], 2);
  EXPECT_EQ(image[0], 3);
  EXPECT_EQ(image[1], 4);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);

  seed(0x7368);
  EXPECT_EQ(writeEEPROM_MultiByte("Dev7", 5, nullptr, 0), 0);
  EXPECT_EQ(runtimeCodes(), (std::vector<std::uint32_t>{1, 262, 269, 263, 4}));
}

TEST_F(ManufacturingEEPROMAccess, SingleByteFunctions) {
  std::uint8_t one = 0, many = 0;
  EXPECT_EQ(readEEPROM("Dev7", 300, &one), 0);
  EXPECT_EQ(readEEPROM_MultiByte("Dev7", 300, &many, 1), 0);
  EXPECT_EQ(one, many);
  EXPECT_EQ(one, static_cast<std::uint8_t>(300 * 3));

  seed(0x7368);
  EXPECT_EQ(writeEEPROM("Dev7", 0x10001, 0xAB), 0);  // the address is passed unchanged
  EXPECT_EQ(writeAddresses(), (std::vector<std::uint32_t>{0x10001}));
  EXPECT_EQ(runtimeCodes(), (std::vector<std::uint32_t>{1, 262, 264, 263, 4}));

  seed(0x7368);
  const std::uint8_t value = 0x5A;
  EXPECT_EQ(setEEPROM("Dev7", 7, &value), 0);
  EXPECT_EQ(runtimeCodes(), (std::vector<std::uint32_t>{1, 262, 265, 269, 263, 4}));
  EXPECT_EQ(gantuControl::simulatedEEPROM(kDevice).image[7], 0x5A);
}

TEST_F(ManufacturingEEPROMAccess, RefusalsBeforeAnythingIsMade) {
  const auto before = ferrouControl::configurationCounts().initializations;
  std::uint8_t byte = 0;
  struct tCase {
    const char* what;
    std::int32_t code;
    std::int32_t got;
  };
  const tCase cases[] = {
      {"unknown name", ferrouControl::kDeviceNotConfigured, readEEPROM("Dev8", 0, &byte)},
      {"null name", -50004, writeEEPROM(nullptr, 0, 1)},
      {"null buffer", -50004, readEEPROM_MultiByte("Dev7", 0, nullptr, 2)},
      {"null data", -50004, writeEEPROM_MultiByte("Dev7", 0, nullptr, 1)},
      {"null value", -50004, setEEPROM("Dev7", 0, nullptr)},
      {"null read value", -50004, readEEPROM("Dev7", 0, nullptr)},
  };
  for (const tCase& c : cases) EXPECT_EQ(c.got, c.code) << c.what;
  EXPECT_TRUE(gantuControl::runtimeControls().empty());
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  EXPECT_LE(ferrouControl::configurationCounts().initializations, before + 1);  // one shared configuration

  // A configured device without a driver: the proxy's calls fail.
  ferrouControl::tSimulatedDevice lost;
  lost.guid = nTrell100::tGUID{1, 2, 3, {4}};
  lost.name = u"Dev9";
  lost.productNumber = 0x7368;
  ferrouControl::addSimulatedDevice(lost);
  EXPECT_EQ(readEEPROM("Dev9", 0, &byte), gantuControl::kUnknownDevice);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);

  // A configuration failure of the device is returned as it is.
  ferrouControl::failSimulatedDevice(kDevice, -50499);
  EXPECT_EQ(readEEPROM("Dev7", 0, &byte), -50499);
}

TEST_F(ManufacturingEEPROMAccess, RecordWithoutEEPROMDescription) {
  seed(0x74B7);  // USB-TQ07
  std::uint8_t byte = 0;
  EXPECT_EQ(writeEEPROM("Dev7", 0, 1), nHolvar100::kEEPROMImageInvalid);
  EXPECT_EQ(readEEPROM("Dev7", 0, &byte), nHolvar100::kEEPROMImageInvalid);
  EXPECT_TRUE(gantuControl::runtimeControls().empty());
  for (std::uint32_t line : {65u, 137u, 220u, 285u}) {
    tStatus2 status;
    nHolvar100::runManufacturingAccess(
        {"Dev7", line, false}, [](auto&, auto&) {}, status);
    EXPECT_EQ(status.getCode(), nHolvar100::kEEPROMImageInvalid);
    EXPECT_EQ(status.getLine(), line);
    EXPECT_STREQ(status.getFile(), "manufacturingEEPROMAccess");
  }
  seed(0x7368);
  seed(0x12345678);
  EXPECT_EQ(readEEPROM("Dev7", 0, &byte), -223747);
}

TEST_F(ManufacturingEEPROMAccess, FailuresKeepTheirCodesAndUndoEverything) {
  // The end of the session fails after a good read.
  std::uint8_t buffer[4] = {};
  gantuControl::failRuntimeControl(263, -52099);
  EXPECT_EQ(readEEPROM_MultiByte("Dev7", 0, buffer, 4), -52099);
  EXPECT_EQ(buffer[1], 3);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  gantuControl::clearRuntimeFailures();

  // Byte 2 lies beyond the EEPROM: no commit, still ended and closed.
  seed(0x7368, 1024);
  const std::uint8_t data[4] = {1, 2, 3, 4};
  EXPECT_EQ(writeEEPROM_MultiByte("Dev7", 1022, data, 4), gantuControl::kAddressOutOfRange);
  EXPECT_EQ(runtimeCodes(), (std::vector<std::uint32_t>{1, 262, 265, 265, 265, 263, 4}));
  EXPECT_NE(gantuControl::simulatedEEPROM(kDevice).image[1022], 1);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
}

// Records the sequence sees in place of the table's.
nHolvar100::tDeviceDescription gRecord;
nHolvar100::tEEPROMDescription gEEPROM;
const nHolvar100::tDeviceDescription* variant(std::uint32_t, tStatus2&) noexcept { return &gRecord; }

TEST_F(ManufacturingEEPROMAccess, RecordsOfOtherManagersAndSplitDevices) {
  tStatus2 lookup;
  gRecord = *nHolvar100::findDeviceDescription(0x7368, lookup);
  gEEPROM = *gRecord.eeprom;
  gRecord.eeprom = &gEEPROM;

  gEEPROM.runtimeManagerClass = "nHolvar100::tEEPROMSettings";
  tStatus2 wrongClass;
  nHolvar100::runManufacturingAccess(
      {"Dev7", 220, true}, [](auto&, auto&) {}, wrongClass, &variant);
  EXPECT_EQ(wrongClass.getCode(), -89000);
  EXPECT_TRUE(gantuControl::runtimeControls().empty());

  gEEPROM.runtimeManagerClass = "nHolvar100::tPlexEEPROMRuntimeManager";
  std::memcpy(gRecord.driverTag, "  xs", 4);
  std::size_t accessAt = 0;
  auto access = [&accessAt](nHolvar100::tPlexEEPROMRuntimeManager& m, tStatus2& status) {
    accessAt = gantuControl::callLog().size();
    m.beginRead(status);
  };
  gantuControl::clearCallLog();
  tStatus2 status;
  nHolvar100::runManufacturingAccess({"Dev7", 220, true}, access, status, &variant);
  EXPECT_EQ(status.getCode(), 0);
  std::vector<std::string> marks;
  const auto log = gantuControl::callLog();
  for (std::size_t i = 0; i < log.size(); ++i) {
    if (i == accessAt) marks.push_back("access");
    if (log[i].rfind("driverBroker", 0) == 0 || log[i] == "runtime.control 1 263") marks.push_back(log[i]);
  }
  EXPECT_EQ(marks,
            (std::vector<std::string>{"driverBroker.control 5", "driverBroker.control 12", "access",
                                      "runtime.control 1 263", "driverBroker.control 13", "driverBroker.control 6"}));

  // The read skips them while the record's word is set.
  gRecord.manufacturingReadWord = 1;
  gantuControl::clearCallLog();
  nHolvar100::runManufacturingAccess({"Dev7", 220, true}, access, status, &variant);
  for (const auto& entry : gantuControl::callLog()) EXPECT_EQ(entry.rfind("driverBroker", 0), std::string::npos);
}

}  // namespace
