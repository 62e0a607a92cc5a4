/*
 * Builds one AI channel out of sub-experts for terminal, coupling, bridge, filter, excitation,
 * interval and auto-zero, all registering their attributes in one shared map. Construction follows
 * a fixed order: map, sub-experts, own attributes, device and sensor initializers, then values
 * taken over from the first channel. Attribute queries pass a device-dependent filter before they
 * reach the map, and what this channel does not offer is sought in the parent expert. The wiring
 * sub-expert and the two protocol objects are created on first request and owned here. Status is
 * threaded through nearly every call, and a fatal one ends the work.
 */
#include "experts/ai/aiChannelExpert.h"

#include <new>

#include "experts/ai/aiChannelRecord.h"
#include "experts/ai/aiChannelScaling.h"
#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "initializers/sensorChannelInitializers.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tAIChannelExpert, "nHoldex100::tAIChannelExpert");

namespace {

using nArbo200::iAttribute;
using nHolvar100::tDeviceDescription;
using nWenda100::tStatus2;
using namespace nAIChannelRecord;

// These IDs are offered only when the device has a bridge input and the channel's category is
// bridge. The bridge type attribute, 2434, is not among them and goes straight to the map.
bool isBridgeID(std::uint32_t id) noexcept { return id == 135 || id == 148 || id == 6124 || id == 8661; }
bool isExcitationID(std::uint32_t id) noexcept {
  return id == 6132 || id == 6133 || id == 6134 || id == 6139 || id == 6140 || id == 6275;
}
// IDs answered by the wiring sub-expert instead of the map lookup. An ID missing here would never
// cause that sub-expert to be created.
bool isWiringID(std::uint32_t id) noexcept {
  switch (id) {
    case 8649:
    case 8650:
    case 8654:
    case 8655:
    case 8657:
    case 8658:
    case 8659:
    case 8660:
    case 8677:
    case 8853:
    case 10676:
    case 10677:
      return true;
    default:
      return false;
  }
}

template <class T>
void copyCoerced(nArbo200::tAttribute<T>& from, nArbo200::tAttribute<T>& to, tStatus2& status) {
  const T& value = from.getCoercedValue(status);
  // Equal values are not written again, and a failed read copies nothing.
  if (!status.isFatal() && !(to.coerced() == value)) to.setCoercedValue(value, status);
}

template <class T>
void storeExpertValue(nArbo200::tAttribute<T>& attribute, const T& value, tStatus2& status) {
  // The write is skipped only if all three hold: the value was set by an expert, it is equal, and
  // no committal strategy is attached. With a strategy present even an equal value is written
  // again.
  if (attribute.valueState() == nArbo200::kValueStateExpertSet && attribute.getDesiredValue() == value &&
      attribute.committalStrategy() == nullptr)
    return;
  attribute.setUserDesiredValue(value, status);
}

}  // namespace

const iAttributeHash& tAIChannelExpert::attributeHash() noexcept {
  // Built on the first call and then shared by all channels, so each channel's map can refer to
  // the same table.
  static const tAIChannelExpertAttributeHash hash;
  return hash;
}

tAIChannelExpert::tAIChannelExpert() noexcept = default;

// The numbers given to the members are attribute IDs, and availableAttribute switches on several
// of them: 6177, for instance, is _transferMode in both places. The device and identifier pointers
// are stored without copying, so they must outlive the channel.
tAIChannelExpert::tAIChannelExpert(nArbo200::iTaskFacade& taskFacade, iCommittedAttributeChangeHandler* changeHandler,
                                   nArbo200::iChannelExpert* parent, tAIChannelExpert* firstChannel,
                                   const tString& channelName,
                                   const nArbo200::tPhysicalChannelConfiguration& configuration,
                                   const tDeviceDescription* device, iCalibrationDataRetriever* retriever,
                                   std::uint32_t simulated, const tString* deviceIdentifier, tStatus2& status)
    : tScalingChannelExpert(channelName, &taskFacade, parent, status),
      _device(device),
      _deviceIdentifier(deviceIdentifier),
      _adcTimingMode(10745),
      _physicalChannelString(6432),
      _doubleSetting(6430),
      _stringSetting(6438),
      _channelType(6271),
      _cjcCapability(7506),
      _signedSetting(6385),
      _flag(9048),
      _transferMode(6177),
      _transferCondition(6283),
      _sampleCount(8972),
      _scanWord(104),
      _bufferSetting(6284),
      _u32Setting(6392),
      _scaleSetting(6168),
      _nativeUnits(10681),
      _justification(80),
      _rawSampleSize(8922),
      _deviceCoefficients(6448),
      _coldJunctionList(10760),
      _sensorInitializerClass(6436),
      _trackHoldTime(8552),
      _onBoardTransfer(12288),
      _blockSize(10894),
      _calibrationSetting(10748),
      _participation(8586),
      _resolution(resolutionOf(device)),
      _simulated(simulated),
      _retriever(retriever) {
  // The base class constructor may already have failed. Nothing is registered in that case, nor
  // without a device, which the initializers dereference.
  if (status.isFatal()) return;
  if (device == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kNullPointer);
    return;
  }
  // The map comes first because the sub-experts and this class register into it, and the
  // initializers then find the attributes through it.
  _map.initialize(&taskFacade, attributeHash(), status);
  constructMembers(configuration, changeHandler, status);
  registerOwnAttributes(status);
  runInitializers(status);
  // Runs after the initializers, so that the first channel's values replace what they set up. The
  // first channel itself is built with a null pointer here.
  if (firstChannel != nullptr) copyDeviceWideValues(*firstChannel, status);
  if (status.isFatal()) return;
  // The divisor depends on justification, bytes per sample and resolution, all fixed by the
  // device, so it is worked out once. Without a format block it keeps its initial value.
  if (const nHolvar100::tAISampleFormatBlock* format = sampleFormatOf(device); format != nullptr)
    _rawCodeDivisor = nHoldex100::rawCodeDivisor(format->leftJustifiedFlag, format->bytesPerSample, _resolution);
}

tAIChannelExpert::~tAIChannelExpert() {
  // Any of these may still be null if it was never requested; deleting null does nothing. The
  // other sub-experts are plain members and need no deletion.
  delete _wiring;
  delete _trackHoldProtocol;
  delete _scanningProtocol;
}

// Hands each sub-expert the shared map, so its attributes become reachable by ID. The terminal
// part has to be ready before runInitializers asks it for the physical channel, and auto-zero
// receives its address. Status is not tested between the calls; the bridge and resistance parts
// return at once if it is fatal.
void tAIChannelExpert::constructMembers(const nArbo200::tPhysicalChannelConfiguration& configuration,
                                        iCommittedAttributeChangeHandler* changeHandler, tStatus2& status) {
  nArbo200::iTaskFacade* facade = getTaskFacade();
  _terminal.initialize(_map, facade, _device, configuration, changeHandler, &getChannelName(), _simulated, status);
  _coupling.initialize(_map, _device, status);
  _resistance.initialize(_map, _device, status);
  _bridge.initialize(_map, _device, status);
  _filter.initialize(_map, _device, status);
  _excitation.initialize(_map, _device, status);
  _interval.initialize(_map, facade, _device, changeHandler, &getChannelName(), _simulated, status);
  _autoZero.initialize(_device, _map, _deviceIdentifier, facade, &getChannelName(), &_terminal, status);
}

// Registers the attributes held directly by this class; those of the sub-experts were added by
// their own initialize calls. A new attribute member must be listed here to be found through the
// map.
void tAIChannelExpert::registerOwnAttributes(tStatus2& status) {
  iAttribute* const own[] = {&_adcTimingMode,
                             &_physicalChannelString,
                             &_doubleSetting,
                             &_stringSetting,
                             &_channelType,
                             &_cjcCapability,
                             &_signedSetting,
                             &_flag,
                             &_transferMode,
                             &_transferCondition,
                             &_sampleCount,
                             &_scanWord,
                             &_bufferSetting,
                             &_u32Setting,
                             &_scaleSetting,
                             &_nativeUnits,
                             &_justification,
                             &_rawSampleSize,
                             &_deviceCoefficients,
                             &_coldJunctionList,
                             &_sensorInitializerClass,
                             &_trackHoldTime,
                             &_onBoardTransfer,
                             &_blockSize,
                             &_calibrationSetting,
                             &_participation};
  // Stops the build when the list changes without its count, a reminder to keep members and
  // registrations in step.
  static_assert(sizeof(own) / sizeof(own[0]) == 26);
  for (iAttribute* attribute : own) {
    if (status.isFatal()) return;
    // Strings and lists: a value that lost its memory is refused here.
    attribute->verifyAllocation(status);
    _map.addAttribute(*attribute, status);
  }
}

void tAIChannelExpert::runInitializers(tStatus2& status) {
  if (status.isFatal()) return;
  // The entry describes the physical channel behind the current name. Null is accepted and merely
  // skips the sensor step.
  const nHolvar100::tPhysicalChannelEntry* entry =
      _terminal.getPhysicalChannelEntry(_terminal.physicalChannelName(), status);
  // Device-wide values are set first and the sensor's own afterwards, so where both touch the same
  // attribute the sensor has the last word.
  initializeAIChannelAttributes(*_device, _map, status);
  if (entry != nullptr) {
    const tInitializer sensor = findSensorChannelInitializer(*entry, status);
    if (sensor != nullptr && !status.isFatal()) sensor(_map, status);
  }
  // The two list attributes start out empty, whatever the initializers did to their defaults.
  _deviceCoefficients.setDefaultValue(nArbo200::tVector<double>(), status);
  _coldJunctionList.setDefaultValue(nArbo200::tVector<std::int32_t>(), status);
}

// These transfer and buffer settings are taken from the task's first channel, so a channel added
// later begins with the same ones. The coerced values are used, that is, the values in effect
// rather than those asked for.
void tAIChannelExpert::copyDeviceWideValues(tAIChannelExpert& first, tStatus2& status) {
  copyCoerced<std::int32_t>(first._transferMode, _transferMode, status);
  copyCoerced(first._bufferSetting, _bufferSetting, status);
  copyCoerced<std::int32_t>(first._transferCondition, _transferCondition, status);
  copyCoerced(first._blockSize, _blockSize, status);
  copyCoerced(first._onBoardTransfer, _onBoardTransfer, status);
}

// ------------------------------------------------------------- attributes

iAttribute* tAIChannelExpert::getAttribute(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  bool failed = false;
  iAttribute* attribute = availableAttribute(id, failed, status);
  // Null without failed means that this channel does not offer the attribute, and the search moves
  // on to the parent. A failure ends the search here, so the error is not hidden by an attribute
  // of the parent.
  if (attribute != nullptr || failed || status.isFatal()) return attribute;
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  return parent != nullptr ? parent->queryChannelAttributePtr(id, status) : nullptr;
}

// Filters by device and category. A null result with failed unset is a normal answer: the
// attribute exists in the code but not for this channel.
iAttribute* tAIChannelExpert::availableAttribute(nArbo200::tAttributeID id, bool& failed, tStatus2& status) {
  if (_device == nullptr) return nullptr;
  if (isWiringID(id)) return wiringAttribute(id, failed, status);
  if (isBridgeID(id)) {
    // The hardware test comes first, so the category is worked out only for devices that have a
    // bridge input at all.
    if (!hasBridgeInput(_device) || _terminal.getChannelCategory(status) != kChannelCategoryBridge) return nullptr;
  } else if (isExcitationID(id)) {
    if (!hasExcitation(_device)) return nullptr;
  } else {
    switch (id) {
      case 6147:
        // A device without any filter cutoffs does not offer this attribute.
        if (_filter.cutoffCount() == 0) return nullptr;
        break;
      case 6177:
        // Some cases return the member directly and others break to the map lookup below. Here
        // every device family except code 9 has the attribute.
        return familyCodeOf(_device) != 9 ? &_transferMode : nullptr;
      case 6273:
        if (!hasResistanceInput(_device) || _terminal.getChannelCategory(status) != kChannelCategoryResistive)
          return nullptr;
        break;
      case 8972:
        return fifoThresholdField(_device) != 0 ? &_sampleCount : nullptr;
      case 10745:
        return hasModeList(_device) ? &_adcTimingMode : nullptr;
      case 10748:
        return calibrationFlagWordSet(_device) ? &_calibrationSetting : nullptr;
      case 10760:
        return hasColdJunctionList(_device) && _terminal.getChannelCategory(status) == kChannelCategoryColdJunction
                   ? &_coldJunctionList
                   : nullptr;
      case 10894:
      case 12288:
        // Both IDs belong to family code 4 alone; for any other family the parent is asked.
        if (familyCodeOf(_device) != 4) return nullptr;
        break;
      default:
        break;
    }
  }
  return _map.getAttributePtr(id, status);
}

// The wiring sub-expert is made on the first wiring query and set up from
// the channel's mux, measurement, bridge and interval until a set-up succeeds.
iAttribute* tAIChannelExpert::wiringAttribute(nArbo200::tAttributeID id, bool& failed, tStatus2& status) {
  if (_wiring == nullptr) {
    auto* wiring = new (std::nothrow) tAIWiringSubExpert();
    if (wiring == nullptr) {
      nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
      failed = true;
      return nullptr;
    }
    // The pointer is stored only after initialize succeeds. On failure the object is deleted and
    // _wiring stays null, so the next query starts afresh.
    wiring->initialize(_map, getTaskFacade(), _device, status);
    if (status.isFatal()) {
      delete wiring;
      failed = true;
      return nullptr;
    }
    _wiring = wiring;
  }
  // Creation and set-up are separate steps: a failed set-up keeps the object, and the next wiring
  // query tries again with the channel's values at that time. After a success the values are not
  // passed again here.
  if (_wiring->isSetUp() == 0) {
    // Starting values that remain in place if the terminal part does not fill them in.
    std::uint32_t positive = 0xFFFFFFFFu;
    std::uint32_t negative = 0xFFFFFFFFu;
    std::uint32_t muxIndex = 0;
    _terminal.getInputMuxSettings(_terminal.physicalChannelName(), positive, negative, muxIndex, status);
    // Uses the same mapping as the bridge verification, so a configuration outside the four known
    // ones reaches the wiring part as 4.
    const std::uint32_t bridgeCode = bridgeCodeOf(_bridge.configurationAttribute().getDesiredValue());
    _wiring->setUp(positive, negative, _terminal.getMeasurementTypeIndex(status), bridgeCode,
                   _interval.selectedInterval(), _terminal.getChannelCategory(status), status);
    if (status.isFatal()) {
      failed = true;
      return nullptr;
    }
  }
  return _wiring->getAttributePtr(id, status);
}

iAttribute* tAIChannelExpert::queryChannelAttributePtr(nArbo200::tAttributeID id, const tString& channelName,
                                                       tStatus2& status) {
  nArbo200::iChannelExpert* parent = getParentChannelExpert();
  // A query that names a channel is not answered from this channel's map but passed to the parent;
  // without a parent or with a fatal status the result is null.
  return parent != nullptr && !status.isFatal() ? parent->queryChannelAttributePtr(id, channelName, status) : nullptr;
}

void tAIChannelExpert::exportChannelAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isFatal()) return;
  // This channel's attributes are written before the parent's, which fixes their order in the
  // output.
  _map.exportAttributes(writer, status);
  if (nArbo200::iChannelExpert* parent = getParentChannelExpert(); parent != nullptr)
    parent->exportChannelAttributes(writer, status);
}

// Class IDs are compared by address, which works because each interface has a single ID object.
// Returned objects stay owned by this channel, so callers must not delete them. Unknown interfaces
// go to the base class.
nTrell100::tObject* tAIChannelExpert::queryChannelExpertInterface(const nTrell100::tClassID& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // The cast picks the right base part before the conversion to tObject, which matters because the
  // class derives from more than one interface.
  if (&wanted == &nCaddo200::iInputProviderExpert::classID())
    return static_cast<nCaddo200::iInputProviderExpert*>(this);
  if (&wanted == &nSkarv100::iSynchronousScanningProtocol::classID()) return scanningProtocol(status);
  if (&wanted == &nSkarv100::iTrackHoldProtocol::classID()) {
    // Made on the first request and reused later, so every caller shares the same track-and-hold
    // time. Until then setTrackHoldTime works without it.
    if (_trackHoldProtocol == nullptr) _trackHoldProtocol = new (std::nothrow) nSkarv100::tTrackHoldProtocol();
    if (_trackHoldProtocol == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return _trackHoldProtocol != nullptr ? static_cast<nSkarv100::iTrackHoldProtocol*>(_trackHoldProtocol) : nullptr;
  }
  return tScalingChannelExpert::queryChannelExpertInterface(wanted, status);
}

// Given to the terminal sub-expert once it knows the channel's name.
nTrell100::tObject* tAIChannelExpert::scanningProtocol(tStatus2& status) {
  if (_scanningProtocol == nullptr) {
    auto* made = new (std::nothrow) nSkarv100::tSynchronousScanningProtocol(status);
    if (made == nullptr) nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    // The constructor can report failure through status even though memory was found, so both
    // cases are handled together. Nothing is stored, and a later request may try again.
    if (made == nullptr || status.isFatal()) {
      delete made;
      return nullptr;
    }
    made->setChannelName(getChannelName().c_str(), status);
    if (!status.isFatal()) _terminal.setSynchronousScanningProtocol(made);
    _scanningProtocol = made;
  }
  return static_cast<nSkarv100::iSynchronousScanningProtocol*>(_scanningProtocol);
}

bool tAIChannelExpert::isRoutedThroughAccessory(tStatus2& status) {
  // Does not create the protocol: a channel on which it was never requested simply counts as not
  // routed.
  return _scanningProtocol != nullptr && _scanningProtocol->isRoutedThroughAccessory(status) != 0;
}

// Yields the head of the channel's scaling chain, or null if the channel has no input or the
// status is fatal. The argument changed is only ever raised to 1 here and never cleared, so the
// caller sets its starting value.
const nCaddo200::iInputExpression* tAIChannelExpert::getScaledInputExpression(std::uint32_t& changed,
                                                                              tStatus2& status) {
  if (status.isFatal() || _noInput != 0) return nullptr;
  // The subtrahend is brought up to date before the chain is handed out, and may itself report a
  // change. If this fails, the dirty mark below is kept for the next call.
  _autoZero.refreshSubtrahend(changed, status);
  if (status.isFatal()) return nullptr;
  // The mark is used up by the first successful call: that one reports a change, and the next does
  // not unless scaling was altered in between.
  if (_scalingDirty != 0) {
    changed = 1;
    _scalingDirty = 0;
  }
  return _inputExpression;
}

// A time held by the track-and-hold protocol takes precedence over the argument, and an unset
// argument counts as 0.0. So an unset time with no protocol stores 0.0, while a protocol time of
// 0.000002 is stored whatever was passed.
void tAIChannelExpert::setTrackHoldTime(f64k time, tStatus2& status) {
  if (status.isFatal()) return;
  if (!time.isSet()) time.setValue(0.0);
  if (_trackHoldProtocol != nullptr && _trackHoldProtocol->hasTime(status) != 0)
    time.setValue(_trackHoldProtocol->getTime(status));
  storeExpertValue(_trackHoldTime, time.value, status);
}

// Decides whether two channels can share a scan: interval limits, scan word, coupling and terminal
// must all agree, unless both are routed through an accessory.
bool tAIChannelExpert::isScanCompatibleWith(tAIChannelExpert& other, tStatus2& status) {
  if (status.isFatal()) return false;
  // Channels routed through an accessory are compatible whatever else they hold.
  const bool routed = isRoutedThroughAccessory(status);
  const bool otherRouted = other.isRoutedThroughAccessory(status);
  if (routed && otherRouted) return true;
  // Each comparison ends the check at the first difference, so later attributes are not read for
  // channels that already disagree.
  if (!_interval.hasSameLimitsAs(other._interval, status)) return false;
  if (_scanWord.getCoercedValue(status) != other._scanWord.getCoercedValue(status)) return false;
  auto& coupling = _coupling.couplingAttribute();
  if (coupling.getCoercedValue(status) != other._coupling.couplingAttribute().getCoercedValue(status)) return false;
  // Also catches an error from the reads above, so a failed comparison counts as incompatible.
  if (!_terminal.hasSameTerminalAs(other._terminal, status) || status.isFatal()) return false;
  // Two routed channels have already returned, so this is true only if neither is routed; a routed
  // and an unrouted channel never match, even with equal settings.
  return routed == otherRouted;
}

}  // namespace nHoldex100
