// Hardware configuration stand-in: device-level queries over simulated devices.
#include "nFerro100/deviceConfiguration.h"

#include <mutex>

#include "ferrouControl/deviceConfiguration.h"

namespace {

struct tDevices {
  std::mutex mutex;
  std::vector<ferrouControl::tSimulatedDevice> devices;
  std::uint64_t queries = 0;
};

tDevices& devices() {
  static tDevices* instance = new tDevices();
  return *instance;
}

// The line is the one of the failure in this source.
void fail(nWenda100::tStatus2& status, std::int32_t code, std::uint32_t line = __builtin_LINE()) {
  if (status.isNotFatal()) {
    status._allocateImplementationObject(code, "ferrou", "tDeviceConfiguration", line, nullptr);
  }
}

// Runs query on the first device that match accepts, under the lock.
template <class tMatch, class tQuery>
void withDevice(const nFerro100::tMHWConfiguration* configuration, tMatch&& match, nWenda100::tStatus2& status,
                tQuery&& query) {
  if (status.isFatal()) return;
  tDevices& d = devices();
  std::lock_guard lock(d.mutex);
  ++d.queries;
  if (configuration == nullptr) return fail(status, ferrouControl::kConfigurationNull);
  for (const auto& device : d.devices) {
    if (!match(device)) continue;
    if (device.failureCode != 0) return fail(status, device.failureCode);
    return query(device);
  }
  fail(status, ferrouControl::kDeviceNotConfigured);
}

auto byGUID(const nTrell100::tGUID& guid) {
  return [&guid](const ferrouControl::tSimulatedDevice& device) { return device.guid == guid; };
}

}  // namespace

namespace nFerro100 {

std::u16string tDeviceConfiguration::getDeviceName(const nTrell100::tGUID& device, nWenda100::tStatus2& status) const {
  std::u16string name;
  withDevice(_configuration, byGUID(device), status, [&](const auto& d) { name = d.name; });
  return name;
}

nTrell100::tGUID tDeviceConfiguration::getDeviceGuidByDeviceIdentifier(std::u16string_view name,
                                                                       nWenda100::tStatus2& status) const {
  nTrell100::tGUID guid;
  withDevice(
      _configuration, [name](const ferrouControl::tSimulatedDevice& d) { return d.name == name; }, status,
      [&](const auto& d) { guid = d.guid; });
  return guid;
}

std::uint32_t tDeviceConfiguration::getProductNumber(const nTrell100::tGUID& device,
                                                     nWenda100::tStatus2& status) const {
  std::uint32_t number = 0;
  withDevice(_configuration, byGUID(device), status, [&](const auto& d) { number = d.productNumber; });
  return number;
}

std::uint32_t tDeviceConfiguration::getDeviceIdentifier(const nTrell100::tGUID& device,
                                                        nWenda100::tStatus2& status) const {
  std::uint32_t identifier = 0;
  withDevice(_configuration, byGUID(device), status, [&](const auto& d) { identifier = d.identifier; });
  return identifier;
}

void tDeviceConfiguration::getDeviceIdentifier(const nTrell100::tGUID& device, std::u16string& identifier,
                                               nWenda100::tStatus2& status) const {
  withDevice(_configuration, byGUID(device), status, [&](const auto& d) { identifier = d.name; });
}

void tDeviceConfiguration::getConnectedAccessoriesForDevice(const nTrell100::tGUID& device,
                                                            std::vector<nTrell100::tGUID>& accessories,
                                                            std::vector<nTrell100::tGUID>& connections,
                                                            nWenda100::tStatus2& status) const {
  withDevice(_configuration, byGUID(device), status, [&](const auto& d) {
    accessories.clear();
    connections.clear();
    for (const auto& a : d.accessories) {
      accessories.push_back(a.accessory);
      connections.push_back(a.connection);
    }
    for (std::int32_t i = 0; i < d.connectionListSkew && !connections.empty(); ++i)
      connections.push_back(connections.back());
    for (std::int32_t i = 0; i > d.connectionListSkew && !connections.empty(); --i) connections.pop_back();
  });
}

void tDeviceConfiguration::expandPortPhysicalChannel(const nTrell100::tGUID& device, std::u16string_view name,
                                                     std::vector<std::u16string>& expanded,
                                                     nWenda100::tStatus2& status) const {
  withDevice(_configuration, byGUID(device), status, [&](const auto& d) {
    expanded.clear();
    auto it = d.expansions.find(std::u16string(name));
    if (it != d.expansions.end()) expanded = it->second;
  });
}

std::uint32_t tDeviceConfiguration::getNumLinesInPort(const nTrell100::tGUID& device, std::u16string_view port,
                                                      nWenda100::tStatus2& status) const {
  std::uint32_t lines = 0;
  withDevice(_configuration, byGUID(device), status, [&](const auto& d) {
    auto it = d.linesInPort.find(std::u16string(port));
    if (it != d.linesInPort.end()) lines = it->second;
  });
  return lines;
}

void tDeviceConfiguration::getFilteredDevicePhysicalChannelsFromUsageType(std::uint32_t deviceIdentifier,
                                                                          std::uint32_t usageType,
                                                                          std::vector<std::u16string>& channels,
                                                                          nWenda100::tStatus2& status) const {
  withDevice(
      _configuration, [deviceIdentifier](const auto& d) { return d.identifier == deviceIdentifier; }, status,
      [&](const auto& d) {
        channels.clear();
        auto it = d.channelsByUsageType.find(usageType);
        if (it != d.channelsByUsageType.end()) channels = it->second;
      });
}

}  // namespace nFerro100

namespace ferrouControl {

void addSimulatedDevice(const tSimulatedDevice& device) {
  tDevices& d = devices();
  std::lock_guard lock(d.mutex);
  for (auto& existing : d.devices) {
    if (existing.guid == device.guid) {
      existing = device;
      return;
    }
  }
  d.devices.push_back(device);
}

void failSimulatedDevice(const nTrell100::tGUID& guid, std::int32_t code) {
  tDevices& d = devices();
  std::lock_guard lock(d.mutex);
  for (auto& existing : d.devices)
    if (existing.guid == guid) existing.failureCode = code;
}

void clearSimulatedDevices() {
  tDevices& d = devices();
  std::lock_guard lock(d.mutex);
  d.devices.clear();
  d.queries = 0;
}

bool findSimulatedDevice(std::u16string_view name, tSimulatedDevice& device) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; };
  tDevices& d = devices();
  std::lock_guard lock(d.mutex);
  for (const auto& existing : d.devices) {
    if (existing.name.size() != name.size()) continue;
    bool same = true;
    for (std::size_t i = 0; same && i < name.size(); ++i) same = fold(existing.name[i]) == fold(name[i]);
    if (same) {
      device = existing;
      return true;
    }
  }
  return false;
}

bool findSimulatedDevice(const nTrell100::tGUID& guid, tSimulatedDevice& device) {
  tDevices& d = devices();
  std::lock_guard lock(d.mutex);
  for (const auto& existing : d.devices) {
    if (existing.guid == guid) {
      device = existing;
      return true;
    }
  }
  return false;
}

std::uint64_t deviceQueryCount() {
  tDevices& d = devices();
  std::lock_guard lock(d.mutex);
  return d.queries;
}

}  // namespace ferrouControl
