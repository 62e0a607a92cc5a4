#include "experts/accessories/cjcAccessoryExperts.h"

#include <string>

#include "experts/accessories/connectionExperts.h"
#include "nTrell100/class.h"
#include "runtime/core/codePage.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"
#include "runtime/core/textFormatting.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tCJCAccessoryChannelExpert, "nHoldex100::tCJCAccessoryChannelExpert");
HOLVARU_DEFINE_BROKER_CLASS(tCJCAccessoryDeviceExpert, "nHoldex100::tCJCAccessoryDeviceExpert");

namespace {

using nArbo200::tString;
using nHolvar100::kNullPointer;
using nHolvar100::kOutOfMemory;
using nHolvar100::storeStatus;
using nWenda100::tStatus2;

constexpr char kChannelSource[] = "tCJCAccessoryChannelExpert";
constexpr std::uint32_t kLineNoChannelEntry = 180;
constexpr std::size_t kNameCapacity = 50;

// The object an object property holds; kNullPointer for a null holder or answer.
ItessaObjectEZPtr objectProperty(ItessaObjectEZPtr& object, std::uint32_t property, tStatus2& status) {
  ItessaObjectEZPtr result;
  if (!object) storeStatus(status, kNullPointer);
  if (status.isFatal()) return result;
  storeConfigurationResult(object->GetPropertyObject(property, result.receive()), status);
  if (status.isNotFatal() && !result) storeStatus(status, kNullPointer);
  return result;
}

// Replaces the coerced value only when it differs.
template <class T>
void replaceCoerced(nArbo200::tAttribute<T>& attribute, const T& value, tStatus2& status) {
  if (status.isFatal()) return;
  if constexpr (std::is_same_v<T, tString>) {
    if (attribute.coerced().view() == value.view()) return;
  }
  attribute.setCoercedValue(value, status);
}

bool fillList(nArbo200::tVector<double>& list, const double* values, std::uint32_t count) noexcept {
  for (std::uint32_t i = 0; i < count; ++i)
    if (!list.push_back(values[i])) return false;
  return true;
}

}  // namespace

nArbo200::iAttributeRangeInitializer* createRangeInitializer(const char* className, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  // The driver client reports an unknown calibration-manager class the same way.
  if (cls == nullptr) return storeStatus(status, kNullPointer), nullptr;
  nTrell100::tObject* object = cls->newInstance(status.statusWord());
  if (object == nullptr) {
    if (status.isNotFatal()) storeStatus(status, kNullPointer);
    return nullptr;
  }
  auto* initializer = nTrell100::cast<nArbo200::iAttributeRangeInitializer>(object);
  if (initializer == nullptr) {
    std::int32_t deletion = 0;
    cls->deleteInstance(object, deletion);
    storeStatus(status, nHolvar100::kWrongObjectClass);
    storeStatus(status, deletion);
  }
  return initializer;
}

void deleteRangeInitializer(nArbo200::iAttributeRangeInitializer* initializer, tStatus2& status) {
  if (initializer == nullptr) return;
  const nTrell100::tClass* cls = initializer->getClass();
  if (cls != nullptr) cls->deleteInstance(initializer, status.statusWord());
}

// ------------------------------------------------------------------ channel expert

tCJCAccessoryChannelExpert::tCJCAccessoryChannelExpert() noexcept = default;

tCJCAccessoryChannelExpert::tCJCAccessoryChannelExpert(
    nArbo200::iTaskFacade* taskFacade, ItessaObjectEZPtr configuration, nArbo200::iChannelExpert* parent,
    const tString& channelName, const nArbo200::tPhysicalChannelConfiguration& physicalChannel,
    const nHolvar100::tDeviceDescription* device, const tString& coldJunctionChannelName, tStatus2& status) noexcept
    : tChannelExpert(channelName, taskFacade, parent, status),
      _configuration(std::move(configuration)),
      _channel(nHolvar100::kAttrCJCChannel),
      _source(nHolvar100::kAttrCJCSource),
      _sensorInitializer(nHolvar100::kAttrCJCSensorRangeInitializer),
      _capability(nHolvar100::kAttrCJCCapability),
      _coefficientKind(nHolvar100::kAttrCJCCoefficientKind),
      _coefficientsFirst(nHolvar100::kAttrCJCCoefficientsFirst),
      _coefficientsSecond(nHolvar100::kAttrCJCCoefficientsSecond),
      _device(device) {
  if (status.isFatal()) return;
  readAccessoryProduct(status);
  prepareAttributes(status);
  const tString& physicalName = physicalChannel.getPhysicalChannelNameVtrRef()[0];
  const tAccessoryChannelEntry* entry =
      findAccessoryChannelEntry(_accessoryProductID, physicalName.view(), _device, status);
  if (status.isFatal()) return;
  if (entry == nullptr) {
    nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
    description.addStringItem(nHolvar100::nQVGarrow_1_0::kTagChannelName, std::u16string(channelName.view()));
    nHolvar100::raiseStatus(status, nHolvar100::kListEntryNotFound, kChannelSource, kLineNoChannelEntry, &description);
    return;
  }
  runChannelInitializer(*entry, coldJunctionChannelName, status);
}

tCJCAccessoryChannelExpert::~tCJCAccessoryChannelExpert() = default;

void tCJCAccessoryChannelExpert::readAccessoryProduct(tStatus2& status) {
  ItessaObjectEZPtr accessory = objectProperty(_configuration, kPropertyConnectionAccessory, status);
  _accessoryProductID = getObjectPropertyU32(accessory, kPropertyProductNumber, status.statusWord());
}

void tCJCAccessoryChannelExpert::prepareAttributes(tStatus2& status) {
  if (status.isFatal()) return;
  _channel.verifyAllocation(status);
  _sensorInitializer.verifyAllocation(status);
  _coefficientsFirst.verifyAllocation(status);
  _coefficientsSecond.verifyAllocation(status);
  if (status.isFatal()) return;
  for (nArbo200::iAttribute* a :
       std::initializer_list<nArbo200::iAttribute*>{&_channel, &_source, &_sensorInitializer, &_capability,
                                                    &_coefficientKind, &_coefficientsFirst, &_coefficientsSecond})
    a->setOwner(getTaskFacade());
  _coefficientKind.setDefaultValue(kCJCCoefficientsNone, status);
  _coefficientsFirst.setDefaultValue(nArbo200::tVector<double>(), status);
  _coefficientsSecond.setDefaultValue(nArbo200::tVector<double>(), status);
}

void tCJCAccessoryChannelExpert::runChannelInitializer(const tAccessoryChannelEntry& entry,
                                                       const tString& coldJunctionChannelName, tStatus2& status) {
  std::string className;
  nHolvar100::toNarrowString(tString(entry.channelARIClass), className, status);
  if (status.isFatal() || className.empty()) return;
  nArbo200::iAttributeRangeInitializer* initializer = createRangeInitializer(className.c_str(), status);
  if (initializer == nullptr) return;
  initializer->initialize(*this, status);
  deleteRangeInitializer(initializer, status);

  if (!coldJunctionChannelName.empty()) replaceCoerced(_channel, coldJunctionChannelName, status);
  const tString sensor(entry.sensorARIClass);
  if (sensor.allocationFailed()) storeStatus(status, kOutOfMemory);
  replaceCoerced(_sensorInitializer, sensor, status);
  if (entry.coefficients == nullptr || status.isFatal()) return;
  replaceCoerced(_coefficientKind, kCJCCoefficientsGiven, status);
  nArbo200::tVector<double> first;
  nArbo200::tVector<double> second;
  if (!fillList(first, entry.coefficients->first, entry.coefficients->count) ||
      !fillList(second, entry.coefficients->second, entry.coefficients->count))
    return (void)storeStatus(status, kOutOfMemory);
  replaceCoerced(_coefficientsFirst, first, status);
  replaceCoerced(_coefficientsSecond, second, status);
}

nArbo200::iAttribute* tCJCAccessoryChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                           const tString& channelName,
                                                                           tStatus2& status) {
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  if (status.isFatal() || parent == nullptr) return nullptr;
  return parent->queryChannelAttributePtr(id, channelName, status);
}

nArbo200::iAttribute* tCJCAccessoryChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                           tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (nArbo200::iAttribute* own = getAttributePtr(id, status)) return own;
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  return parent == nullptr ? nullptr : parent->queryChannelAttributePtr(id, status);
}

void tCJCAccessoryChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  for (const nArbo200::iAttribute* a :
       std::initializer_list<const nArbo200::iAttribute*>{&_channel, &_source, &_sensorInitializer, &_capability,
                                                          &_coefficientKind, &_coefficientsFirst, &_coefficientsSecond})
    a->exportUserDesiredValue(writer, status);
  if (getParentChannelExpert() != nullptr) getParentChannelExpert()->exportChannelAttributes(writer, status);
}

nTrell100::tObject* tCJCAccessoryChannelExpert::queryChannelExpertInterface(const nTrell100::tClassID& wanted,
                                                                            tStatus2& status) {
  if (status.isFatal() || &wanted != &nCaddo200::iInputProviderExpert::classID()) return nullptr;
  return static_cast<nCaddo200::iInputProviderExpert*>(this);
}

void tCJCAccessoryChannelExpert::analyzeChannel(tStatus2& status) {
  if (status.isNotFatal()) addChannelNameToStatus(status);
}

void tCJCAccessoryChannelExpert::compileChannel(tStatus2& status) {
  if (status.isFatal()) return;
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  nTrell100::tObject* answer = parent != nullptr ? parent->queryChannelExpertInterfaceChainToParent(
                                                       nCaddo200::iInputProviderExpert::classID(), status)
                                                 : nullptr;
  if (status.isNotFatal()) {
    auto* provider = nTrell100::cast<nCaddo200::iInputProviderExpert>(answer);
    if (provider == nullptr) {
      storeStatus(status, nHolvar100::kWrongObjectClass);
    } else {
      _input = provider->getScaledInputExpression(_inputFlag, status);
    }
  }
  addChannelNameToStatus(status);
}

const nCaddo200::iInputExpression* tCJCAccessoryChannelExpert::getScaledInputExpression(std::uint32_t& flag,
                                                                                        tStatus2& status) {
  if (status.isFatal()) return nullptr;
  flag = _inputFlag;
  return _input;
}

nArbo200::iAttribute* tCJCAccessoryChannelExpert::getAttributePtr(nArbo200::tAttributeID, const tString&, tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tCJCAccessoryChannelExpert::getAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal() || id == 0) return nullptr;
  for (nArbo200::iAttribute* a :
       std::initializer_list<nArbo200::iAttribute*>{&_channel, &_source, &_sensorInitializer, &_capability,
                                                    &_coefficientKind, &_coefficientsFirst, &_coefficientsSecond})
    if (a->getID() == id) return a;
  return nullptr;
}

// ------------------------------------------------------------------ device expert

tCJCAccessoryDeviceExpert::~tCJCAccessoryDeviceExpert() {
  for (tCJCAccessoryChannelExpert* channel : _channels) delete channel;
}

nTrell100::tObject* tCJCAccessoryDeviceExpert::queryExpertInterface(const nTrell100::tClassID&, tStatus2&) {
  return nullptr;
}

nArbo200::iAttribute* tCJCAccessoryDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, const tString& name,
                                                                         tStatus2& status) {
  if (status.isFatal() || _parent == nullptr) return nullptr;
  return _parent->queryDeviceAttributePtr(id, name, status);
}

nArbo200::iAttribute* tCJCAccessoryDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal() || _parent == nullptr) return nullptr;
  return _parent->queryDeviceAttributePtr(id, status);
}

void tCJCAccessoryDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                           tStatus2& status) {
  if (status.isFatal()) return;
  _taskFacade = &facade;
  _configuration = ItessaObjectEZPtr(configuration);
  ItessaObjectEZPtr deviceEnd = objectProperty(_configuration, kPropertyConnectionDevice, status);
  const std::uint32_t product = getObjectPropertyU32(deviceEnd, kPropertyProductNumber, status.statusWord());
  _device = nHolvar100::findDeviceDescription(product, status);
  if (_device != nullptr) computeCJCChannelName(*this, _coldJunctionChannelName, status);
}

void computeCJCChannelName(tCJCAccessoryDeviceExpert& expert, tString& name, tStatus2& status) {
  using nHolvar100::nQVGarrow_1_0::formatWide;
  std::uint32_t connector = 0;
  if (status.isNotFatal())
    connector = getObjectPropertyU32(expert._configuration, kPropertyConnectorNumber, status.statusWord());
  char16_t connectorText[kNameCapacity];
  formatWide(connectorText, kNameCapacity, u"Connector %lu", connector);
  {
    ItessaObjectEZPtr accessory = objectProperty(expert._configuration, kPropertyConnectionAccessory, status);
    expert._accessoryProductID =
        status.isFatal() ? 0 : getObjectPropertyU32(accessory, kPropertyProductNumber, status.statusWord());
  }
  std::uint32_t index = 0;
  const nHolvar100::tChannelDescription* channels = expert._device != nullptr ? expert._device->channels : nullptr;
  if (channels != nullptr && channels->terminalMap != nullptr) {
    for (const nHolvar100::tTerminalMapEntry* e = channels->terminalMap->begin; e != channels->terminalMap->end;
         ++e, ++index) {
      const tString entryName(e->name != nullptr ? e->name : u"");
      if (entryName.compare(u"") == 0 || entryName.compare(connectorText) == 0) break;
    }
  }
  if (status.isNotFatal() && expert._accessoryProductID != 0) {
    for (const auto& record : kAccessoryDescriptions) {
      if (record.productID == expert._accessoryProductID) {
        index += record.coldJunctionChannelOffset;
        break;
      }
    }
  }
  char16_t text[kNameCapacity];
  formatWide(text, kNameCapacity, u"ai%lu", index);
  if (!name.assign(text)) storeStatus(status, kOutOfMemory);
}

void tCJCAccessoryDeviceExpert::setParentExpert(nArbo200::iDeviceExpert* parent, tStatus2& status) {
  if (status.isNotFatal()) _parent = parent;
}

void tCJCAccessoryDeviceExpert::addChildExpert(nArbo200::iDeviceExpert* child, tStatus2& status) {
  if (status.isFatal()) return;
  if (!_children.push_back(child)) storeStatus(status, kOutOfMemory);
}

nArbo200::iChannelExpert* tCJCAccessoryDeviceExpert::createChannel(
    const tString& channelName, const nArbo200::tPhysicalChannelConfigurationItr& where, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (_parent == nullptr) return storeStatus(status, kNullPointer), nullptr;
  nArbo200::iChannelExpert* parentChannel =
      _parent->createChannel(channelName, where.getParentPhysicalChannelConfigurationItr(status), status);
  if (status.isFatal()) return nullptr;
  if (parentChannel == nullptr) return storeStatus(status, kNullPointer), nullptr;

  auto* channel = new (std::nothrow) tCJCAccessoryChannelExpert(_taskFacade, _configuration, parentChannel, channelName,
                                                                where.getPhysicalChannelConfigurationRef(status),
                                                                _device, _coldJunctionChannelName, status);
  return adoptChildChannel(_parent, parentChannel, channel, _channels, channelName, status);
}

void tCJCAccessoryDeviceExpert::disableChannel(const tString& channelName, tStatus2& status) {
  disableChildChannel(_parent, _channels, channelName, status);
}

void tCJCAccessoryDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (_parent != nullptr) _parent->exportDeviceAttributes(writer, status);
}

void tCJCAccessoryDeviceExpert::analyzeChannels(tStatus2& status) {
  if (status.isFatal()) return;
  for (tCJCAccessoryChannelExpert* channel : _channels) channel->analyzeChannel(status);
}

void tCJCAccessoryDeviceExpert::analyzeTiming(tStatus2&) {}

void tCJCAccessoryDeviceExpert::compile(tStatus2& status) {
  if (status.isFatal()) return;
  for (tCJCAccessoryChannelExpert* channel : _channels) channel->compileChannel(status);
}

}  // namespace nHoldex100
