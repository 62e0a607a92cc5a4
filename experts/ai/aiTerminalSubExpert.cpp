#include "experts/ai/aiTerminalSubExpert.h"

#include <string_view>

#include "experts/ai/committedAttributeChangeHandler.h"
#include "nKalta100/nameParsing.h"
#include "nSkarv100/protocols.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAITerminalSubExpert";
constexpr std::uint32_t kLineRunTimeInputNotSupported = 156;
constexpr std::uint32_t kLineInputSourceMismatch = 195;
constexpr std::uint32_t kLineCommitNotSupported = 213;
constexpr std::uint32_t kLineCommitBlocked = 222;
constexpr std::uint32_t kLineChannelNotFound = 308;
constexpr std::uint32_t kLineOtherDevice = 454;
constexpr std::uint32_t kLineInputSourceUnknown = 606;
constexpr std::uint32_t kLineOutOfMemory = 80;
constexpr std::uint32_t kLineUnhandledMeasurementType = 338;

constexpr std::int32_t kInputSourceMustMatch = -200573;
// The physical channel's own inputs count for nothing when an accessory
// routes it.
constexpr std::uint32_t kAccessoryRoutedInput = 271;
constexpr std::uint32_t kGroundInput = 257;
constexpr std::uint32_t kNoPairOffset = 8;
constexpr std::uint32_t kColdJunctionInputFirst = 276;
constexpr std::uint32_t kColdJunctionInputLast = 279;
constexpr std::uint32_t kLastDirectMuxInput = 7;
constexpr std::uint32_t kVoltageChannelType = 10100;
constexpr std::uint32_t kColdJunctionMeasurementIndex = 4;
constexpr std::int32_t kADCKindPseudoDifferentialOnly = 2;

std::int32_t aiADCKind(const nHolvar100::tAIDescription& ai) noexcept {
  return ai.adcKind() != nullptr ? static_cast<std::int32_t>(*ai.adcKind()) : 0;
}
bool aiRunTimeChangesAllowed(const nHolvar100::tAIDescription& ai) noexcept { return ai.runTimeChangeFlag != 0; }
bool aiSharedConverter(const nHolvar100::tAIFrontEndDescription& frontEnd) noexcept {
  return frontEnd.sharedConverterFlag != 0;
}
std::uint32_t aiPairOffset(const nHolvar100::tAIFrontEndDescription& frontEnd) noexcept {
  return frontEnd.scanBlock != nullptr ? frontEnd.scanBlock->differentialPairOffset : 0;
}

bool isOneOf(std::int32_t value, std::initializer_list<std::int32_t> values) noexcept {
  for (const std::int32_t v : values)
    if (v == value) return true;
  return false;
}

const nHolvar100::tAIFrontEndDescription* frontEndOf(const nHolvar100::tDeviceDescription* device) noexcept {
  if (device == nullptr || device->ai == nullptr || device->ai->converter == nullptr) return nullptr;
  return device->ai->converter->frontEnd;
}

void raiseOutOfMemory(tStatus2& status) { raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineOutOfMemory); }

void raiseNamingAttribute(tStatus2& status, std::int32_t code, std::uint32_t line, std::uint32_t attribute) {
  tGenericStatusDescription description;
  description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, attribute);
  raiseStatus(status, code, kSource, line, &description);
}

}  // namespace

tAITerminalSubExpert::tAITerminalSubExpert() noexcept
    : _inputSource(kAttrAIInputSource),
      _terminalConfiguration(kAttrAITerminalConfiguration),
      _runTimeInputChannel(kAttrAIRunTimeInputChannel),
      _measurementType(kAttrAIMeasurementType) {}

tAITerminalSubExpert::~tAITerminalSubExpert() = default;

void tAITerminalSubExpert::initialize(tPlexAttributeMap& map, nArbo200::iTaskFacade* taskFacade,
                                      const nHolvar100::tDeviceDescription* device,
                                      const nArbo200::tPhysicalChannelConfiguration& configuration,
                                      iCommittedAttributeChangeHandler* changeHandler, const tString* channelName,
                                      const std::uint32_t& simulated, tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  _taskFacade = taskFacade;
  _changeHandler = changeHandler;
  _inputSource.verifyAllocation(status);
  _runTimeInputChannel.verifyAllocation(status);
  map.addAttribute(_terminalConfiguration, status);
  map.addAttribute(_inputSource, status);
  map.addAttribute(_runTimeInputChannel, status);
  map.addAttribute(_measurementType, status);
  if (status.isFatal()) return;
  _physicalChannelName = configuration.getPhysicalChannelNameVtrRef()[0];
  if (_physicalChannelName.allocationFailed()) return raiseOutOfMemory(status);
  _channelName = channelName;
  _simulated = simulated;
  tString runTimeDefault;
  if (configuration.isEndpoint()) {
    _endpointDeviceIdentifier = configuration.getEndpointDeviceIdentifierRef();
    runTimeDefault = _endpointDeviceIdentifier;
    runTimeDefault.append(u"/");
    runTimeDefault.append(_physicalChannelName.view());
    if (_endpointDeviceIdentifier.allocationFailed() || runTimeDefault.allocationFailed())
      return raiseOutOfMemory(status);
  }
  _runTimeInputChannel.setDefaultValue(runTimeDefault, status);
}

bool tAITerminalSubExpert::runTimeChangesAllowed() const noexcept {
  return _device != nullptr && _device->ai != nullptr && aiRunTimeChangesAllowed(*_device->ai);
}

void tAITerminalSubExpert::verifyTerminalConfiguration(tStatus2& status) {
  if (status.isFatal()) return;
  if (_terminalConfiguration.isUserSet() && _device != nullptr && _device->ai != nullptr &&
      aiADCKind(*_device->ai) == kADCKindPseudoDifferentialOnly &&
      _terminalConfiguration.getDesiredValue() == nHolvar100::kTerminalConfigurationDifferential &&
      _terminalConfiguration.coerced() != nHolvar100::kTerminalConfigurationPseudoDifferential) {
    _terminalConfiguration.setCoercedValue(nHolvar100::kTerminalConfigurationPseudoDifferential, status);
  }
  if (_changeHandler != nullptr) _runTimeInputChannel.setCommittalStrategy(this);
  if (!runTimeChangesAllowed() && _runTimeInputChannel.isUserSet())
    raiseNamingAttribute(status, nHolvar100::kAttributeNotSupported, kLineRunTimeInputNotSupported,
                         kAttrAIRunTimeInputChannel);
}

void tAITerminalSubExpert::syncTerminalString(std::uint32_t mode, tString& shared, tStatus2& status) {
  if (status.isFatal()) return;
  const tString& own = _inputSource.getCoercedValue(status);
  if (status.isFatal()) return;
  if (mode != 0) {
    shared = own;
    if (shared.allocationFailed()) raiseOutOfMemory(status);
    return;
  }
  if (own == shared) return;
  tGenericStatusDescription description;
  description.addStringAttributeItems(kAttrAIInputSource, shared.toU16String());
  description.addStringAttributeItems(kAttrAIInputSource, own.toU16String());
  raiseStatus(status, kInputSourceMustMatch, kSource, kLineInputSourceMismatch, &description);
}

std::uint32_t tAITerminalSubExpert::commit(nArbo200::iAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return 1;
  if (!runTimeChangesAllowed() && _runTimeInputChannel.isUserSet()) {
    raiseNamingAttribute(status, nHolvar100::kAttributeNotSupported, kLineCommitNotSupported,
                         kAttrAIRunTimeInputChannel);
    return 1;
  }
  if (_taskFacade != nullptr && _taskFacade->isChangeBlocked(status) != 0) {
    raiseNamingAttribute(status, nArbo200::kAttributeChangeBlocked, kLineCommitBlocked, attribute.getID());
    return 1;
  }
  if (status.isNotFatal() && attribute.getID() == kAttrAIRunTimeInputChannel) commitRunTimeInput(status);
  return status.isFatal() ? 1 : 0;
}

void tAITerminalSubExpert::commitRunTimeInput(tStatus2& status) {
  tString device;
  tString channel;
  nKalta100::parseNameToComponentsW(_runTimeInputChannel.getDesiredValue().c_str(), device, channel, status);
  if (status.isFatal()) return;
  if (!device.empty() && !(device == _endpointDeviceIdentifier)) {
    tString named = device;
    named.append(u"/");
    named.append(channel.view());
    tGenericStatusDescription description;
    description.addStringItem(30, named.toU16String());
    description.addStringItem(nHolvar100::nQVGarrow_1_0::kTagDeviceName, _endpointDeviceIdentifier.toU16String());
    raiseStatus(status, nHolvar100::kPhysicalChannelNotFound, kSource, kLineOtherDevice, &description);
    return;
  }
  applyCommittedInput(channel, status);
}

bool tAITerminalSubExpert::hasSameTerminalAs(tAITerminalSubExpert& other, tStatus2& status) {
  if (status.isFatal()) return false;
  const std::int32_t configuration = _terminalConfiguration.getCoercedValue(status);
  const std::int32_t otherConfiguration = other._terminalConfiguration.getCoercedValue(status);
  const tString& source = _inputSource.getCoercedValue(status);
  const tString& otherSource = other._inputSource.getCoercedValue(status);
  if (status.isFatal()) return false;
  return configuration == otherConfiguration && source == otherSource &&
         _physicalChannelName == other._physicalChannelName;
}

const nHolvar100::tPhysicalChannelEntry* tAITerminalSubExpert::getPhysicalChannelEntry(const tString& name,
                                                                                       tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (name.allocationFailed()) {
    raiseOutOfMemory(status);
    return nullptr;
  }
  // The same spelling as the cached entry's needs no folding comparison.
  if (_entry != nullptr &&
      ((_entry->name != nullptr && name.view() == std::u16string_view(_entry->name)) || name == _entry->name))
    return _entry;
  const nHolvar100::tPhysicalChannelEntry* found = nullptr;
  if (_device != nullptr && _device->channels != nullptr)
    found = nHolvar100::findAIPhysicalChannelEntry(*_device->channels, name.c_str(), status);
  if (status.isFatal()) return nullptr;
  if (found != nullptr) {
    _entry = found;
    return found;
  }
  tGenericStatusDescription description;
  description.addStringItem(nHolvar100::nQVGarrow_1_0::kTagDeviceName, _endpointDeviceIdentifier.toU16String());
  description.addStringItem(30, name.toU16String());
  raiseStatus(status, nHolvar100::kPhysicalChannelNotFound, kSource, kLineChannelNotFound, &description);
  return nullptr;
}

std::uint32_t tAITerminalSubExpert::getMeasurementTypeIndex(tStatus2& status) {
  if (status.isFatal()) return kNoChannelMeasurement;
  if (getChannelCategory(status) == kChannelCategoryColdJunction) return kColdJunctionMeasurementIndex;
  const auto wanted = static_cast<std::uint32_t>(_measurementType.getDesiredValue());
  for (std::uint32_t i = 0; i < kChannelMeasurementCount; ++i) {
    const tChannelMeasurement& row = kChannelMeasurementTable[i];
    if (row.channelType == kVoltageChannelType && row.measurementType == wanted) return i;
  }
  raiseStatus(status, nHolvar100::kUnhandledEnumValue, kSource, kLineUnhandledMeasurementType);
  return kNoChannelMeasurement;
}

std::uint32_t tAITerminalSubExpert::getChannelCategory(tStatus2& status) {
  if (status.isFatal()) return kChannelCategoryOther;
  // A name opening with an ASCII unit other than the underscore cannot fold
  // into the prefix, so the search only runs for the others.
  const std::u16string_view name = _physicalChannelName.view();
  const bool mayBeColdJunction = name.empty() || name.front() >= 0x80 || name.front() == u'_';
  if (mayBeColdJunction && _physicalChannelName.find(u"_cjtemp") == 0) return kChannelCategoryColdJunction;
  const std::int32_t type = _measurementType.getDesiredValue();
  if (isOneOf(type, {10300, 10323, 15899, 15902, 15905, 15908})) return kChannelCategoryBridge;
  if (type == 10134) return kChannelCategoryCurrent;
  if (isOneOf(type, {10278, 10301, 10302})) return kChannelCategoryResistive;
  return kChannelCategoryOther;
}

bool tAITerminalSubExpert::routedThroughAccessory(tStatus2& status) {
  return _protocol != nullptr && status.isNotFatal() && _protocol->isRoutedThroughAccessory(status) != 0;
}

void tAITerminalSubExpert::getInputMuxSettings(const tString& physicalChannel, std::uint32_t& positive,
                                               std::uint32_t& negative, std::uint32_t& muxIndex, tStatus2& status) {
  if (status.isFatal() || routedThroughAccessory(status) || status.isFatal()) return;
  const nHolvar100::tPhysicalChannelEntry* entry = getPhysicalChannelEntry(physicalChannel, status);
  const std::int32_t configuration = _terminalConfiguration.getCoercedValue(status);
  if (status.isFatal()) return;
  const nHolvar100::tAIFrontEndDescription* frontEnd = frontEndOf(_device);
  const bool shared = frontEnd != nullptr && aiSharedConverter(*frontEnd);
  std::uint32_t p = entry->positiveInput();
  std::uint32_t n = negative;
  std::uint32_t index = muxIndex;
  if (entry->negativeInput() != nHolvar100::kNoInput) {
    n = entry->negativeInput();
  } else if (configuration == nHolvar100::kTerminalConfigurationNonReferencedSingleEnded) {
    const bool alternate = _device->channels != nullptr && _device->channels->alternateNegativeFlag != 0;
    n = (entry->thirdInput == nHolvar100::kNoInput || !alternate) ? entry->thirdInput : kGroundInput;
  } else if (configuration == nHolvar100::kTerminalConfigurationReferencedSingleEnded) {
    n = kGroundInput;
  } else if (configuration == nHolvar100::kTerminalConfigurationDifferential ||
             configuration == nHolvar100::kTerminalConfigurationPseudoDifferential) {
    n = p + (shared ? aiPairOffset(*frontEnd) : kNoPairOffset);
  }
  if (shared) {
    index = 0;
  } else if (p <= kLastDirectMuxInput) {
    index = p;
  } else if (p >= kColdJunctionInputFirst && p <= kColdJunctionInputLast) {
    index = p - kColdJunctionInputFirst;
  }
  if (frontEnd != nullptr) applyInputSource(*frontEnd, p, n, status);
  if (status.isFatal()) return;
  positive = p;
  negative = n;
  muxIndex = index;
}

void tAITerminalSubExpert::applyInputSource(const nHolvar100::tAIFrontEndDescription& frontEnd, std::uint32_t& positive,
                                            std::uint32_t& negative, tStatus2& status) {
  if (frontEnd.inputSources == nullptr) return;
  const tString& source = _inputSource.getCoercedValue(status);
  if (status.isFatal()) return;
  for (const nHolvar100::tAIInputSource* row = frontEnd.inputSources; row->name != nullptr; ++row) {
    if (!(source == row->name)) continue;
    if (row->positiveInput == nHolvar100::kNoInput && row->negativeInput == nHolvar100::kNoInput) return;
    positive = row->positiveInput;
    negative = row->negativeInput;
    return;
  }
  raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineInputSourceUnknown);
}

void tAITerminalSubExpert::applyCommittedInput(const tString& physicalChannel, tStatus2& status) {
  if (status.isFatal() || physicalChannel == _physicalChannelName) return;
  std::uint32_t positive = 0;
  std::uint32_t negative = 0;
  std::uint32_t muxIndex = 0;
  if (routedThroughAccessory(status)) positive = negative = kAccessoryRoutedInput;
  getInputMuxSettings(physicalChannel, positive, negative, muxIndex, status);
  if (status.isFatal()) return;
  if (_simulated == 0 && _changeHandler != nullptr)
    _changeHandler->onCommittedInputChange(*_channelName, positive, negative, status);
  if (status.isFatal()) return;
  _physicalChannelName = physicalChannel;
  if (_physicalChannelName.allocationFailed()) raiseOutOfMemory(status);
}

}  // namespace nHoldex100
