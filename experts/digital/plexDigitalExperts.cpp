#include "experts/digital/plexDigitalExperts.h"

#include <cstdio>
#include <new>

#include "nArbo200/tRangeFactory.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tPlexDigDeviceExpert, "nHoldex100::tPlexDigDeviceExpert");
HOLVARU_DEFINE_BROKER_CLASS(tNonTristatingDigChannelExpert, "nHoldex100::tNonTristatingDigChannelExpert");
HOLVARU_DEFINE_BROKER_CLASS(tNonTristatingDigDeviceExpert, "nHoldex100::tNonTristatingDigDeviceExpert");

const nTrell100::tClassID& tPlexDigDeviceCapabilities::classID() noexcept {
  static const nTrell100::tClassID id{"nHoldex100::tPlexDigDeviceCapabilities"};
  return id;
}

namespace {

constexpr std::int32_t kLineCannotDrive = -200012;
constexpr std::int32_t kTagDevice = 1;
constexpr std::int32_t kTagPhysicalChannel = 30;
constexpr std::uint32_t kNetworkCarrierFamily = 9;

constexpr std::uint32_t kNonTristateValues[] = {0};
constexpr nArbo200::tDiscreteRangeFlyweight<std::uint32_t> kNonTristateRange{kNonTristateValues, 1, 0, 0, 0};

bool listsUsage(const std::uint32_t* usages, std::uint32_t usage) noexcept {
  for (; usages != nullptr && *usages != 42; ++usages) {
    if (*usages == usage) return true;
  }
  return false;
}

std::u16string guidText(const nTrell100::tGUID& guid) {
  char text[40];
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", guid.data1, guid.data2,
                guid.data3, guid.data4[0], guid.data4[1], guid.data4[2], guid.data4[3], guid.data4[4], guid.data4[5],
                guid.data4[6], guid.data4[7]);
  return {text, text + std::char_traits<char>::length(text)};
}

// The device record of the configuration's product number.
const nHolvar100::tDeviceDescription* findRecord(nFerro100::ItessaObject* configuration, nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (configuration == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    return nullptr;
  }
  ItessaObjectEZPtr held(configuration);
  const std::uint32_t product = getObjectPropertyU32(held, kPropertyProductNumber, status.statusWord());
  if (status.isFatal()) return nullptr;
  return nHolvar100::findDeviceDescription(product, status);
}

}  // namespace

// ----------------------------------------------------------- capabilities

void tPlexDigDeviceCapabilities::initialize(nFerro100::ItessaObject* configuration, nWenda100::tStatus2& status) {
  const ItessaObjectEZPtr held(configuration);
  nLumo100::tDigDeviceCapabilities::initialize(configuration, status);
  const nHolvar100::tDeviceDescription* record = findRecord(held.get(), status);
  if (status.isNotFatal()) _record = record;
}

std::string tPlexDigDeviceCapabilities::getPortSupervisorName(std::uint32_t port, nWenda100::tStatus2& status) const {
  if (status.isFatal()) return {};
  if (_record == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, "tPlexDigDeviceCapabilities", 79);
    return {};
  }
  const nHolvar100::tDigitalDescription* digital = _record->digital;
  if (digital == nullptr || digital->ports == nullptr || port >= digital->portCount) return {};
  const char* const* name = digital->ports[port].supervisorClass;
  return name != nullptr && *name != nullptr ? std::string(*name) : std::string();
}

const nHolvar100::tPhysicalChannelEntry* tPlexDigDeviceCapabilities::findLineEntry(std::uint32_t subdevice,
                                                                                   std::uint32_t line,
                                                                                   nWenda100::tStatus2& status) const {
  if (status.isFatal()) return nullptr;
  if (_record == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, "tPlexDigDeviceCapabilities", 116);
    return nullptr;
  }
  if (_record->channels == nullptr || _record->channels->digitalChannels == nullptr) return nullptr;
  for (nHolvar100::tEntryList entry = _record->channels->digitalChannels; *entry != nullptr; ++entry) {
    if ((*entry)->subdeviceNumber() == subdevice && (*entry)->lineNumber() == line) return *entry;
  }
  return nullptr;
}

// ---------------------------------------------------------------- builder

std::string tPlexDigSettingsBuilder::_setupNewSettings(nLumar110::tImmedDigSettings& record,
                                                       nLumo100::tSubdeviceNode& subdevice, nLumo100::tLineIterator,
                                                       const nTrell100::tGUID& device, const char* identifierName,
                                                       nWenda100::tStatus2& status) {
  if (status.isFatal()) return {};
  nPavo100::tGeneralIdentifier identifier(device, identifierName, static_cast<std::int32_t>(subdevice.getNumber()));
  if (identifier.allocationFailed())
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, "tPlexDigSettingsBuilder", __LINE__);
  if (status.isNotFatal()) record.identifier = identifier;
  auto* capabilities = nTrell100::cast<tPlexDigDeviceCapabilities>(
      getDeviceCapabilities() != nullptr ? getDeviceCapabilities()->___VlkGetTObject() : nullptr);
  if (capabilities == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return {};
  }
  return capabilities->getPortSupervisorName(subdevice.getNumber(), status);
}

// ---------------------------------------------------------- device expert

nLumo100::tDigDeviceCapabilities* tPlexDigDeviceExpert::_createDeviceCapabilities(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* capabilities = new (std::nothrow) tPlexDigDeviceCapabilities();
  if (capabilities == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return capabilities;
}

nLumo100::tImmedDigSettingsBuilder* tPlexDigDeviceExpert::_createImmedSettingsBuilder(nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  auto* builder = new (std::nothrow) tPlexDigSettingsBuilder();
  if (builder == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
  return builder;
}

void tPlexDigDeviceExpert::_destroyImmedSettingsBuilder(nLumo100::tImmedDigSettingsBuilder* builder) { delete builder; }

void tPlexDigDeviceExpert::compile(nWenda100::tStatus2& status) {
  nLumo100::tDigDeviceExpert::compile(status);
  if (status.isNotFatal()) verify(status);
}

void tPlexDigDeviceExpert::verify(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  nLumo100::tDigDeviceCapabilities* base = getDeviceCapabilities();
  if (base == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, "tPlexDigDeviceExpert", 58);
    return;
  }
  if (getChannelGroup() == nullptr || getChannelGroup()->getChannelType() != nLumo100::kChannelTypeOutput) return;
  auto* capabilities = nTrell100::cast<tPlexDigDeviceCapabilities>(base->___VlkGetTObject());
  for (const nLumo100::tSubdeviceNode* subdevice : getLineTree()->getSubdevices()) {
    for (const nLumo100::tLineNode* line : subdevice->getLines()) {
      if (capabilities == nullptr) {
        nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
        return;
      }
      nWenda100::tStatus2 lookup;
      const nHolvar100::tPhysicalChannelEntry* entry =
          capabilities->findLineEntry(subdevice->getNumber(), line->getLineNumber(), lookup);
      if (lookup.isFatal()) {
        nHolvar100::mergeStatus(status, lookup);
        return;
      }
      if (entry == nullptr || listsUsage(entry->usageCodes, nHolvar100::kUsageDigitalOutput)) continue;
      nHolvar100::nQVGarrow_1_0::tGenericStatusDescription description;
      description.addStringItem(kTagDevice, guidText(base->getGUID()));
      description.addStringItem(kTagPhysicalChannel, line->getName());
      nHolvar100::raiseStatus(status, kLineCannotDrive, "tPlexDigDeviceExpert", 86, &description);
      nHolvar100::mergeStatus(status, lookup);
      return;
    }
  }
}

// --------------------------------------------------------- non-tristating

void tNonTristatingDigChannelExpert::_setTristateDefaultAndRange(nArbo200::tAttribute<std::uint32_t>* tristate,
                                                                 nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  tristate->setDefaultValue(0, status);
  tristate->setRange(&kNonTristateRange, nArbo200::tRangeFactory::getRangeInstancePtr(kNonTristateRange, status));
}

void tDigitalNetworkPart::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                     nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _record = findRecord(configuration, status);
  if (status.isFatal()) return;
  _network.initialize(facade, ItessaObjectEZPtr(configuration), nullptr, _record, status);
}

bool tDigitalNetworkPart::compile(nWenda100::tStatus2& status) {
  if (status.isFatal()) return false;
  if (_record != nullptr && _record->family != nullptr && _record->family->familyCode == kNetworkCarrierFamily) {
    _network.compile(status);
  }
  return status.isNotFatal();
}

void tNonTristatingDigDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                               nWenda100::tStatus2& status) {
  const ItessaObjectEZPtr held(configuration);
  tPlexDigDeviceExpert::initialize(facade, configuration, status);
  _part.initialize(facade, held.get(), status);
}

// The library's compile, past the Plex one: these modules' lines are not verified.
void tNonTristatingDigDeviceExpert::compile(nWenda100::tStatus2& status) {
  if (_part.compile(status)) nLumo100::tDigDeviceExpert::compile(status);  // NOLINT(bugprone-parent-virtual-call)
}

nLumo100::tDigChannelExpert* tNonTristatingDigDeviceExpert::_createChannelExpert(nWenda100::tStatus2& status) {
  return nHolvar100::createByName<nLumo100::tDigChannelExpert>("nHoldex100::tNonTristatingDigChannelExpert",
                                                               status.statusWord());
}

}  // namespace nHoldex100
