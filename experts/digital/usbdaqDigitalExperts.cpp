#include "experts/digital/usbdaqDigitalExperts.h"

#include <new>

#include "nArbo200/tMultiAttributePersister.h"
#include "nArbo200/tRangeFactory.h"
#include "nPavo100/platformString.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/status.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tUSBDAQDigitalChannelExpert, "nHoldex100::tUSBDAQDigitalChannelExpert");
HOLVARU_DEFINE_BROKER_CLASS(tUSBDAQDigitalDeviceExpert, "nHoldex100::tUSBDAQDigitalDeviceExpert");
HOLVARU_DEFINE_BROKER_CLASS(tEmbeddedDigDeviceExpert, "nHoldex100::tEmbeddedDigDeviceExpert");

const nTrell100::tClassID& tUSBDAQDigitalLineNode::classID() noexcept {
  static const nTrell100::tClassID id{"nHoldex100::tUSBDAQDigitalLineNode"};
  return id;
}

const nTrell100::tClassID& tUSBDAQDigitalChannelExpert::tUSBDAQDigLineInfo::classID() noexcept {
  static const nTrell100::tClassID id{"nHoldex100::tUSBDAQDigitalChannelExpert::tUSBDAQDigLineInfo"};
  return id;
}

using nHolvar100::kAttrDODriveType;
using nHolvar100::kDriveTypeActiveDrive;
using nHolvar100::kDriveTypeOpenCollector;

namespace {

constexpr char kChannelSource[] = "tUSBDAQDigitalChannelExpert";
constexpr std::int32_t kDriveTypeNotPerChannel = -229651;
constexpr char kSupervisor[] = "nHolvar100::tUSBDAQImmedDigSupervisor";

constexpr std::int32_t kDriveTypes[] = {kDriveTypeActiveDrive, kDriveTypeOpenCollector};
constexpr nArbo200::tDiscreteRangeFlyweight<std::int32_t> kDriveTypeRange{kDriveTypes, 2, 0, 0, 0};

void outOfMemory(nWenda100::tStatus2& status, const char* source, std::uint32_t line) {
  nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, source, line);
}

}  // namespace

// ---------------------------------------------------------------- line tree

nLumo100::tLineNode* tUSBDAQDigitalLineTree::_createLineNode(void*, std::uint32_t line,
                                                             nLumo100::tSubdeviceNode* subdevice,
                                                             nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* node = new (std::nothrow) tUSBDAQDigitalLineNode(line, subdevice);
  if (node == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return node;
}

void tUSBDAQDigitalLineTree::_destroyLineNode(nLumo100::tLineNode* node) { delete node; }

// ------------------------------------------------------------ channel expert

tUSBDAQDigitalChannelExpert::~tUSBDAQDigitalChannelExpert() { _cleanup(); }

tDriveTypeAttribute* tUSBDAQDigitalChannelExpert::driveType(const tDigLineInfo* line) noexcept {
  const auto* own = nTrell100::cast<tUSBDAQDigLineInfo>(const_cast<tDigLineInfo*>(line));
  return own != nullptr ? own->driveTypeAttribute : nullptr;
}

nLumo100::tDigChannelExpert::tDigLineInfo* tUSBDAQDigitalChannelExpert::_createDigLineInfo(
    nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* info = new (std::nothrow) tUSBDAQDigLineInfo();
  if (info == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return info;
}

void tUSBDAQDigitalChannelExpert::_destroyDigLineInfo(tDigLineInfo* info) { delete info; }

void tUSBDAQDigitalChannelExpert::_cleanup() {
  for (tDigLineInfo* line : getLineInfos()) {
    auto* own = nTrell100::cast<tUSBDAQDigLineInfo>(line);
    if (own == nullptr) continue;
    delete own->driveTypeAttribute;
    own->driveTypeAttribute = nullptr;
  }
  nLumo100::tDigChannelExpert::_cleanup();
}

void tUSBDAQDigitalChannelExpert::initialize(nArbo200::iTaskFacade& taskFacade,
                                             nLumo100::tDigDeviceCapabilities* capabilities,
                                             nArbo200::iChannelExpert* parent, nLumo100::tLineTree* lineTree,
                                             const nArbo200::tString& channelName,
                                             const nArbo200::tPhysicalChannelConfiguration& configuration,
                                             nArbo200::iDeviceExpert* deviceExpert,
                                             nLumo100::iTristateHelper* tristateHelper, nWenda100::tStatus2& status) {
  nLumo100::tDigChannelExpert::initialize(taskFacade, capabilities, parent, lineTree, channelName, configuration,
                                          deviceExpert, tristateHelper, status);
  if (status.isFatal()) return;
  nArbo200::iRange<std::int32_t>* range = nArbo200::tRangeFactory::getRangeInstancePtr(kDriveTypeRange, status);
  for (tDigLineInfo* line : getLineInfos()) {
    auto* own = nTrell100::cast<tUSBDAQDigLineInfo>(line);
    if (status.isFatal() || own == nullptr) return;
    auto* attribute = new tDriveTypeAttribute(kAttrDODriveType);  // the layer's allocator: null on failure
    if (attribute == nullptr) {
      nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
      return;
    }
    attribute->setDefaultValue(kDriveTypeOpenCollector, status);
    attribute->setRange(&kDriveTypeRange, range);
    attribute->setOwner(_taskFacade);
    own->driveTypeAttribute = attribute;
  }
}

void tUSBDAQDigitalChannelExpert::compile(nWenda100::tStatus2& status) {
  nLumo100::tDigChannelExpert::compile(status);
  for (tDigLineInfo* line : getLineInfos()) {
    tDriveTypeAttribute* attribute = driveType(line);
    if (status.isFatal() || attribute == nullptr) return;
    attribute->refresh(status);
    if (status.isFatal()) return;
    auto* node = nTrell100::cast<tUSBDAQDigitalLineNode>(line->node);
    if (node != nullptr) node->activeDrive = attribute->coerced() == kDriveTypeActiveDrive ? 1u : 0u;
  }
}

void tUSBDAQDigitalChannelExpert::setCoercedAndMarkVerified(nWenda100::tStatus2& status) {
  nLumo100::tDigChannelExpert::setCoercedAndMarkVerified(status);
  for (tDigLineInfo* line : getLineInfos()) {
    tDriveTypeAttribute* attribute = driveType(line);
    if (status.isNotFatal() && attribute != nullptr) attribute->markVerified();
  }
}

bool tUSBDAQDigitalChannelExpert::isOutputDriveType(nArbo200::tAttributeID id, nWenda100::tStatus2& status) const {
  return id == kAttrDODriveType && getChannelType(status) == nLumo100::kChannelTypeOutput;
}

bool tUSBDAQDigitalChannelExpert::answersPerLine(nArbo200::tAttributeID id, nWenda100::tStatus2& status) const {
  return getPerLineModeWord() != 0 || isOutputDriveType(id, status);
}

nArbo200::iAttribute* tUSBDAQDigitalChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                            nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  nArbo200::iAttribute* found = nLumo100::tDigChannelExpert::queryChannelAttributePtr(id, status);
  if (found != nullptr || status.isFatal()) return found;
  if (id == kAttrDODriveType && answersPerLine(id, status)) {
    nHolvar100::raiseStatus(status, kDriveTypeNotPerChannel, kChannelSource, 80);
  }
  return nullptr;
}

nArbo200::iAttribute* tUSBDAQDigitalChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                            const nArbo200::tString& channelName,
                                                                            nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (getPerLineModeWord() == 0 && isOutputDriveType(id, status)) {
    nHolvar100::raiseStatus(status, kDriveTypeNotPerChannel, kChannelSource, 100);
    return nullptr;
  }
  return nLumo100::tDigChannelExpert::queryChannelAttributePtr(id, channelName, status);
}

void tUSBDAQDigitalChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                           nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                                           nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!answersPerLine(id, status)) {
    nLumo100::tDigChannelExpert::queryChannelAttributePtr(id, attributes, status);
    return;
  }
  for (tDigLineInfo* line : getLineInfos()) {
    if (!attributes.push_back(driveType(line))) return outOfMemory(status, kChannelSource, 288);
  }
}

void tUSBDAQDigitalChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                           const nArbo200::tString& channelName,
                                                           nArbo200::tVector<nArbo200::iAttribute*>& attributes,
                                                           nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!answersPerLine(id, status)) {
    nLumo100::tDigChannelExpert::queryChannelAttributePtr(id, channelName, attributes, status);
    return;
  }
  tLineInfoList lines;
  if (!linesOfContext(channelName, lines, 312, status)) {
    if (status.isNotFatal()) queryChannelAttributePtr(id, attributes, status);
    return;
  }
  for (tDigLineInfo* line : lines) {
    if (!attributes.push_back(driveType(line))) return outOfMemory(status, kChannelSource, 329);
  }
}

bool tUSBDAQDigitalChannelExpert::linesOfContext(const nArbo200::tString& channelName, tLineInfoList& lines,
                                                 std::uint32_t listLine, nWenda100::tStatus2& status) {
  // The lookup appends without checking, so the list holds room for every
  // line of the channel before it starts.
  if (!lines.reserve(getLineInfos().size())) {
    outOfMemory(status, kChannelSource, listLine);
    return false;
  }
  nWenda100::tStatus2 lookup;
  _getLineInfoByContext(channelName, lines, lookup);
  if (lookup.isNotFatal()) return true;
  if (!(channelName == getChannelName())) nHolvar100::mergeStatus(status, lookup);
  return false;
}

void tUSBDAQDigitalChannelExpert::appendLineName(const tDigLineInfo& line, nArbo200::tVector<nArbo200::tString>& names,
                                                 std::uint32_t listLine, std::uint32_t stringLine,
                                                 nWenda100::tStatus2& status) const {
  if (status.isFatal() || line.node == nullptr) return;
  nArbo200::tString name(std::u16string_view(_capabilities != nullptr ? _capabilities->getName() : u""));
  name.push_back(u'/');
  name.append(line.node->getName());
  if (name.allocationFailed()) return outOfMemory(status, kChannelSource, stringLine);
  if (!names.push_back(name)) outOfMemory(status, kChannelSource, listLine);
}

void tUSBDAQDigitalChannelExpert::expandChannelContext(nArbo200::tAttributeID id, const nArbo200::tString& channelName,
                                                       nArbo200::tVector<nArbo200::tString>& channelNames,
                                                       nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!isOutputDriveType(id, status)) {
    nLumo100::tDigChannelExpert::expandChannelContext(id, channelName, channelNames, status);
    return;
  }
  tLineInfoList lines;
  if (!linesOfContext(channelName, lines, 373, status)) {
    if (status.isNotFatal()) expandEmptyChannelContext(kAttrDODriveType, channelNames, status);
    return;
  }
  for (const tDigLineInfo* line : lines) appendLineName(*line, channelNames, 390, 392, status);
}

void tUSBDAQDigitalChannelExpert::expandEmptyChannelContext(nArbo200::tAttributeID id,
                                                            nArbo200::tVector<nArbo200::tString>& channelNames,
                                                            nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!isOutputDriveType(id, status)) {
    nLumo100::tDigChannelExpert::expandEmptyChannelContext(id, channelNames, status);
    return;
  }
  for (const tDigLineInfo* line : getLineInfos()) appendLineName(*line, channelNames, 438, 440, status);
}

void tUSBDAQDigitalChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer,
                                                          nWenda100::tStatus2& status) {
  nLumo100::tDigChannelExpert::exportChannelAttributes(writer, status);
  if (status.isFatal()) return;
  nArbo200::tMultiAttributePersister persister;
  for (tDigLineInfo* line : getLineInfos()) {
    tDriveTypeAttribute* attribute = driveType(line);
    if (attribute != nullptr) persister.add(*attribute, status);
    if (status.isFatal()) return;
  }
  persister.exportAll(writer, status);
}

// ------------------------------------------------------------------ builder

nLumar110::tImmedDigSettings* tUSBDAQImmedDigSettingsBuilder::_createNewSettings(std::uint32_t,
                                                                                 nWenda100::tStatus2& status) {
  return nHolvar100::createByName<nHolvar100::tUSBDAQImmedDigSettings>("nHolvar100::tUSBDAQImmedDigSettings",
                                                                       status.statusWord());
}

std::string tUSBDAQImmedDigSettingsBuilder::_setupNewSettings(nLumar110::tImmedDigSettings& record,
                                                              nLumo100::tSubdeviceNode& subdevice,
                                                              nLumo100::tLineIterator firstLine,
                                                              const nTrell100::tGUID& device,
                                                              const char* identifierName, nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  nPavo100::tPlatformString name;
  if (!name.assign(identifierName)) {
    outOfMemory(status, "tUSBDAQImmedDigSettingsBuilder", 77);
    return {};
  }
  if (getChannelGroup() != nullptr && getChannelGroup()->getChannelType() == nLumo100::kChannelTypeOutput) {
    std::uint32_t mask = 0;
    for (auto line = firstLine; line != subdevice.getLines().end() && status.isNotFatal(); ++line) {
      const auto* node = nTrell100::cast<tUSBDAQDigitalLineNode>(*line);
      if (node == nullptr) {
        nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
        break;
      }
      if (node->activeDrive != 0) mask |= 1u << (node->getLineNumber() % 32);
    }
    auto* own = status.isNotFatal() ? nTrell100::cast<nHolvar100::tUSBDAQImmedDigSettings>(&record) : nullptr;
    if (status.isNotFatal() && own == nullptr) nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    if (status.isFatal()) return {};
    own->activeDriveLineMask = mask;
  }
  const nPavo100::tGeneralIdentifier identifier(device, name.c_str(), static_cast<std::int32_t>(subdevice.getNumber()));
  if (status.isNotFatal()) record.identifier = identifier;
  return kSupervisor;
}

// ------------------------------------------------------------ device experts

nLumo100::tImmedDigSettingsBuilder* tUSBDAQDigitalDeviceExpert::_createImmedSettingsBuilder(
    nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* builder = new (std::nothrow) tUSBDAQImmedDigSettingsBuilder();
  if (builder == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return builder;
}

void tUSBDAQDigitalDeviceExpert::_destroyImmedSettingsBuilder(nLumo100::tImmedDigSettingsBuilder* builder) {
  delete builder;
}

nLumo100::tDigChannelExpert* tUSBDAQDigitalDeviceExpert::_createChannelExpert(nWenda100::tStatus2& status) {
  return nHolvar100::createByName<tUSBDAQDigitalChannelExpert>("nHoldex100::tUSBDAQDigitalChannelExpert",
                                                               status.statusWord());
}

nLumo100::tLineTree* tUSBDAQDigitalDeviceExpert::_createLineTree(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* tree = new (std::nothrow) tUSBDAQDigitalLineTree();
  if (tree == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return tree;
}

void tUSBDAQDigitalDeviceExpert::_destroyLineTree(nLumo100::tLineTree* tree) { delete tree; }

void tEmbeddedDigDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                          nWenda100::tStatus2& status) {
  const ItessaObjectEZPtr held(configuration);
  nLumo100::tDigDeviceExpert::initialize(facade, configuration, status);
  _part.initialize(facade, held.get(), status);
}

void tEmbeddedDigDeviceExpert::compile(nWenda100::tStatus2& status) {
  if (_part.compile(status)) nLumo100::tDigDeviceExpert::compile(status);
}

}  // namespace nHoldex100
