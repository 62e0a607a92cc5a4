#include "experts/accessories/childAccessoriesPhysicalChannelMapper.h"

#include <algorithm>
#include <string>
#include <vector>

#include "bosku/allocator.h"
#include "experts/accessories/accessoryDescription.h"
#include "nFerro100/deviceConfiguration.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/documentationKey.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"
#include "runtime/core/textFormatting.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tChildAccessoriesPhysicalChannelMapper,
                            "nHoldex100::tChildAccessoriesPhysicalChannelMapper");

namespace {

using nFerro100::tPhysicalChannelMapping;
using nFerro100::tPhysicalChannelMappingList;
using nHolvar100::tDeviceDescription;
using nZundes100::tCaseInsensitiveBasicString;

constexpr char kSource[] = "tChildAccessoriesPhysicalChannelMapper";
constexpr std::int32_t kTagPhysicalChannel = 30;
constexpr std::size_t kConnectorTextCapacity = 50;

void raiseChannelNotFound(const tCaseInsensitiveBasicString& name, std::uint32_t line, nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  description.addStringItem(kTagPhysicalChannel, std::u16string(name.view()));
  nHolvar100::raiseStatus(status, nHolvar100::kPhysicalChannelNotFound, kSource, line, &description);
}

// The device table stores -209852 without detail; the user is pointed at
// the documentation of products no longer supported.
void addDocumentationKey(nWenda100::tStatus2& status) {
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
  nHolvar100::addDocumentationKeyReportItem(description, nHolvar100::nQVGarrow_1_0::kTagDocumentationKey,
                                            nHolvar100::kDocumentationKey);
  const bool detailed = status.hasDetail();
  status._allocateImplementationObject(status.getCode(), detailed ? status.getComponent() : nHolvar100::kComponentName,
                                       detailed ? status.getFile() : kSource, detailed ? status.getLine() : 0,
                                       &description);
}

void addDefaultMapping(tPhysicalChannelMappingList& result, const tPhysicalChannelMapping& channel,
                       const tDeviceDescription& device, nWenda100::tStatus2& status) {
  if (device.channels == nullptr || device.channels->defaultConnection == 0 || status.isFatal()) return;
  addMapping(result, channel.objectID, channel, kConnectionDeviceExpertClass, 1, status);
}

// Whether the cold-junction expert joins for this connection: the first list
// element that answers 0 to the identifier query decides by its flag; none
// such (or an empty list) adds it. Never on an error.
bool wantsColdJunctionExpert(const nTrell100::tGUID& connectionID, ItessaStorageEZPtr& storage,
                             nWenda100::tStatus2& status) {
  if (!storage) nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
  ItessaObjectEZPtr connection;
  if (status.isNotFatal())
    storeConfigurationResult(storage->GetObjectByGUID(&connectionID, connection.receive()), status);
  nHolvar100::tSafeVector<ItessaObjectEZPtr> elements;
  readObjectListProperty(connection, kPropertyConnectionObjectList, elements, status);
  bool wanted = true;
  for (auto& element : elements) {
    if (!element) nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    if (status.isFatal()) break;
    std::uint32_t answer = 1;
    if (storeConfigurationResult(element->QueryIdentifier(1, &kConnectionElementIdentifier, &answer), status)) break;
    if (answer == 0) {
      wanted = getObjectPropertyU32(element, kPropertyColdJunctionFlag, status.statusWord()) != 0;
      break;
    }
  }
  return wanted && status.isNotFatal();
}

struct tWalk {
  const tDeviceDescription& device;
  const tPhysicalChannelMapping& channel;
  tPhysicalChannelMappingList& result;
  nFerro100::tDeviceConfiguration devices;
  ItessaStorageEZPtr storage;
  tCaseInsensitiveBasicString terminalName;
};

// One accessory of the walk; true when it produced a connection mapping,
// which ends the walk.
bool mapAccessory(tWalk& walk, const nTrell100::tGUID& accessoryID, const nTrell100::tGUID& connectionID,
                  nWenda100::tStatus2& status) {
  const std::uint32_t product = walk.devices.getProductNumber(accessoryID, status);
  const tAccessoryDescription* record = findAccessory(product, &walk.device, status);
  if (record == nullptr) return false;
  if (!isOnAccessoryConnector(walk.terminalName, connectionID, walk.storage, status)) return false;
  const bool connection = record->connection != 0;
  if (connection && status.isNotFatal())
    addMapping(walk.result, accessoryID, walk.channel, kConnectionDeviceExpertClass, 1, status);
  if (record->coldJunction != 0 && wantsColdJunctionExpert(connectionID, walk.storage, status))
    addMapping(walk.result, connectionID, walk.channel, kCJCAccessoryDeviceExpertClass, -1, status);
  return connection;
}

// The terminal name of the channel's connector (empty without a terminal
// map); false after raising that the channel is not the device's.
bool findTerminalName(tWalk& walk, const tCaseInsensitiveBasicString& name, nWenda100::tStatus2& status,
                      bool& internal) {
  const nHolvar100::tChannelDescription* channels = walk.device.channels;
  const nHolvar100::tPhysicalChannelEntry* entry =
      channels != nullptr ? nHolvar100::findAIPhysicalChannelEntry(*channels, name.c_str(), status) : nullptr;
  if (entry == nullptr) {
    raiseChannelNotFound(name, 179, status);
    return false;
  }
  internal = entry->visibility == 1;
  if (internal || channels->terminalMap == nullptr) return true;
  const nHolvar100::tTerminalMapEntry* terminal =
      nHolvar100::findTerminalMapEntry(*channels->terminalMap, static_cast<std::int32_t>(entry->positiveInput()));
  if (terminal == nullptr) {
    raiseChannelNotFound(name, 197, status);
    return false;
  }
  if (!walk.terminalName.assign(terminal->name != nullptr ? terminal->name : u""))
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return status.isNotFatal();
}

}  // namespace

void tChildAccessoriesPhysicalChannelMapper::mapPhysicalChannels(nFerro100::tMHWConfiguration* configuration,
                                                                 const tPhysicalChannelMapping& channel,
                                                                 tPhysicalChannelMappingList& result,
                                                                 nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!result.push_back(channel) || result.back().allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  if (channel.physicalChannelNames.empty() ||
      channel.physicalChannelNames[0].find(u"ai") == tCaseInsensitiveBasicString::npos)
    return;

  nFerro100::tDeviceConfiguration devices(configuration);
  const std::uint32_t product = devices.getProductNumber(channel.objectID, status);
  const tDeviceDescription* device = nHolvar100::findDeviceDescription(product, status);
  if (status.isFatal() || device == nullptr) {
    if (status.getCode() == nHolvar100::kUnsupportedProduct) addDocumentationKey(status);
    return;
  }

  std::vector<nTrell100::tGUID> accessories;
  std::vector<nTrell100::tGUID> connections;
  devices.getConnectedAccessoriesForDevice(channel.objectID, accessories, connections, status);
  if (status.isFatal()) return;
  if (accessories.empty()) return addDefaultMapping(result, channel, *device, status);

  tWalk walk{*device, channel, result, devices, ItessaStorageEZPtr(configuration->getStorage(status)), {}};
  const tCaseInsensitiveBasicString name(channel.physicalChannelNames[0]);
  if (name.allocationFailed()) return (void)nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  bool internal = false;
  if (!findTerminalName(walk, name, status, internal) || internal) return;

  // The configuration promises lists of equal length; pair only as far as both go.
  const std::size_t count = std::min(accessories.size(), connections.size());
  bool connectionMapped = false;
  for (std::size_t i = 0; i < count && !connectionMapped && status.isNotFatal(); ++i)
    connectionMapped = mapAccessory(walk, accessories[i], connections[i], status);
  if (!connectionMapped) addDefaultMapping(result, channel, *device, status);
}

void addMapping(tPhysicalChannelMappingList& result, const nTrell100::tGUID& objectID,
                const tPhysicalChannelMapping& channel, const char* expertClass, std::int32_t position,
                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tPhysicalChannelMapping mapping;
  mapping.objectID = objectID;
  if (!channel.physicalChannelNames.empty() && !channel.physicalChannelNames[0].empty())
    mapping.physicalChannelNames.push_back(channel.physicalChannelNames[0]);
  mapping.expertClass.assign(expertClass);
  const bool added = mapping.allocationFailed() ? false
                     : position < 1             ? result.push_back(std::move(mapping))
                                                : result.insert(static_cast<std::size_t>(position), std::move(mapping));
  if (!added) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
}

bool isOnAccessoryConnector(const tCaseInsensitiveBasicString& terminalName, const nTrell100::tGUID& connectionID,
                            ItessaStorageEZPtr storage, nWenda100::tStatus2& status) {
  if (status.isFatal()) return false;
  if (terminalName.compare(u"") == 0) return true;
  if (!storage) {
    nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    return false;
  }
  ItessaObjectEZPtr connection;
  storeConfigurationResult(storage->GetObjectByGUID(&connectionID, connection.receive()), status);
  std::uint32_t connector = 0;
  if (status.isNotFatal()) connector = getObjectPropertyU32(connection, kPropertyConnectorNumber, status.statusWord());
  char16_t text[kConnectorTextCapacity];
  nHolvar100::nQVGarrow_1_0::formatWide(text, kConnectorTextCapacity, u"Connector %lu", connector);
  // Exact: the case of the connector text counts.
  return terminalName.view() == std::u16string_view(text);
}

void readObjectListProperty(ItessaObjectEZPtr& object, std::uint32_t property,
                            nHolvar100::tSafeVector<ItessaObjectEZPtr>& list, nWenda100::tStatus2& status) {
  if (!object) nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
  if (status.isFatal()) return;
  list.clear();
  std::uint32_t count = 0;
  if (storeConfigurationResult(object->GetPropertyObjectList(property, 0, nullptr, &count), status) || count == 0)
    return;
  auto** objects = static_cast<nFerro100::ItessaObject**>(bskAllocate(sizeof(nFerro100::ItessaObject*) * count));
  if (objects == nullptr) return (void)nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  std::fill(objects, objects + count, nullptr);
  std::uint32_t received = 0;
  if (!storeConfigurationResult(object->GetPropertyObjectList(property, count, objects, &received), status)) {
    // The second answer may differ from the first: never past the array.
    for (std::uint32_t i = 0; i < std::min(received, count); ++i) {
      list.push_back(ItessaObjectEZPtr(objects[i]));
      if (objects[i] != nullptr) objects[i]->Release();
    }
    if (list.allocationFailed()) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  }
  bskFree(objects);
}

}  // namespace nHoldex100
