// C entry points of the configuration seeding, for programs that are not C++.
#include "ferrouControl/cSeeding.h"

#include <cstring>

#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"

namespace {

nTrell100::tGUID toGUID(const std::uint8_t* bytes) {
  nTrell100::tGUID guid;
  std::memcpy(&guid, bytes, sizeof guid);
  return guid;
}

}  // namespace

extern "C" {

void ferrouSeedDevice(const char* name, const std::uint8_t guid[16], std::uint32_t productNumber) {
  ferrouControl::tSimulatedDevice device;
  device.guid = toGUID(guid);
  for (const char* c = name; c != nullptr && *c != 0; ++c) device.name.push_back(static_cast<char16_t>(*c));
  device.productNumber = productNumber;
  ferrouControl::addSimulatedDevice(device);
}

void ferrouFailDevice(const std::uint8_t guid[16], std::int32_t code) {
  ferrouControl::failSimulatedDevice(toGUID(guid), code);
}

void ferrouClearDevices(void) { ferrouControl::clearSimulatedDevices(); }

std::uint32_t ferrouInitializationCount(void) { return ferrouControl::configurationCounts().initializations; }
std::uint32_t ferrouChangeDetectionSwitches(void) {
  return ferrouControl::configurationCounts().changeDetectionSwitches;
}
}
