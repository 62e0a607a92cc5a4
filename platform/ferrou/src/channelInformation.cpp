// Hardware configuration stand-in: channel information per device, filled by its supplier.
#include "ferrouControl/channelInformation.h"

#include <mutex>
#include <utility>
#include <vector>

#include "nFerro100/hwConfiguration.h"
#include "nTrell100/class.h"

namespace {

std::mutex gMutex;
using tDeviceChannels = std::vector<std::pair<nTrell100::tGUID, nFerro100::tPhysicalChannelInfoList>>;
tDeviceChannels& channels() {
  static tDeviceChannels all;
  return all;
}

tDeviceChannels::iterator findDevice(const nTrell100::tGUID& device) {
  auto it = channels().begin();
  while (it != channels().end() && !(it->first == device)) ++it;
  return it;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
  auto fold = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 0x20) : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

namespace ferrouControl {

void supplyChannelInformation(const nTrell100::tGUID& device, const char* supplierClass, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  const nTrell100::tClass* cls = nTrell100::tClass::forName(supplierClass);
  std::int32_t created = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(created) : nullptr;
  auto* supplier = nTrell100::cast<nFerro100::iPhysicalChannelSupplier>(object);
  if (supplier == nullptr) {
    if (object != nullptr) cls->deleteInstance(object, created);
    status._allocateImplementationObject(-50150, "ferrou", "supplyChannelInformation", __LINE__, nullptr);
    return;
  }
  nFerro100::tMHWConfiguration* configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
  nFerro100::tPhysicalChannelInfoList list;
  if (configuration != nullptr) supplier->supplyPhysicalChannels(device, list, *configuration, status);
  nWenda100::tStatus2 finalized;
  if (configuration != nullptr) nFerro100::tMHWConfiguration::finalize(configuration, finalized);
  cls->deleteInstance(object, created);
  if (status.isFatal()) return;
  const std::lock_guard lock(gMutex);
  const auto found = findDevice(device);
  if (found != channels().end()) {
    found->second = list;
  } else {
    channels().emplace_back(device, list);
  }
}

bool findChannelInformation(const nTrell100::tGUID& device, std::u16string_view name,
                            nFerro100::tPhysicalChannelInfo& info) {
  const std::lock_guard lock(gMutex);
  const auto found = findDevice(device);
  if (found == channels().end()) return false;
  for (std::size_t i = 0; i < found->second.size(); ++i) {
    const auto& candidate = found->second[i];
    if (sameName(name, std::u16string_view(candidate.getName().data(), candidate.getName().size()))) {
      info = candidate;
      return true;
    }
  }
  return false;
}

void clearChannelInformation() {
  const std::lock_guard lock(gMutex);
  channels().clear();
}

}  // namespace ferrouControl
