/*
 * Keeps the auto-zero mode of one analog input channel and, while a zero is wanted in every scan,
 * subtracts the reading of a ground channel from the input. initialize registers the mode and the
 * ground channel's name and, on a capable device, starts observing the mode; each change then
 * attaches or detaches the ground channel through the task facade. applyToScaling puts the
 * subtraction at the head of the scaling expression, and refreshSubtrahend connects the ground
 * channel's expression to it. Channels of one device share a single ground channel, each
 * registered under its owner's name.
 */
#include "experts/ai/aiAutoZeroSubExpert.h"

#include "experts/ai/aiChannelRecord.h"
#include "experts/ai/aiChannelScanDescription.h"
#include "experts/ai/aiTerminalSubExpert.h"
#include "nCaddo200/inputProvider.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;
namespace nReport = nHolvar100::nQVGarrow_1_0;

constexpr char kSource[] = "tAIAutoZeroSubExpert";
// These go into raised statuses together with kSource. They are fixed values, so edits to this
// file do not change what a status reports.
constexpr std::uint32_t kLineModesDiffer = 126;
constexpr std::uint32_t kLineScalingMode = 170;
constexpr std::uint32_t kLineSubtrahendMode = 210;
constexpr std::uint32_t kLineForeignAttribute = 239;
constexpr std::uint32_t kLineNoGroundExpert = 307;
constexpr std::uint32_t kLineChangedMode = 315;

constexpr std::int32_t kModesDifferAcrossChannels = -201098;
constexpr std::int32_t kAutoZeroOff = 10230;
constexpr std::int32_t kAutoZeroOnceMode = 10244;
constexpr std::int32_t kTagHeader = 86;
constexpr std::int32_t kTagPropertyID = 166;
constexpr std::uint32_t kADCKindK405 = 7;
constexpr char16_t kGroundChannel[] = u"_aignd_vs_aignd";
constexpr char16_t kColdJunctionPrefix[] = u"_cjtemp";
constexpr char16_t kGroundScale[] = u"_AICustomScale";

}  // namespace

tAIAutoZeroSubExpert::tAIAutoZeroSubExpert() noexcept
    : _mode(kAttrAIAutoZeroMode), _channelName(kAttrAIAutoZeroChannel) {}

// Gives up this channel's share in the ground channel. Without a facade, initialize never got far
// enough to attach one. The destructor has no caller to report to, so errors end in a local status
// whose detail is released.
tAIAutoZeroSubExpert::~tAIAutoZeroSubExpert() {
  if (_facade == nullptr) return;
  tStatus2 own;
  const tString& name = _channelName.coerced();
  if (_facade->hasChannel(name, own) != 0 && _ownerChannelName != nullptr)
    _facade->removeLocalChannel(name, *_ownerChannelName, own);
  own.releaseDetail();
}

bool tAIAutoZeroSubExpert::deviceIsAble() const noexcept {
  // The signed comparison refuses zero and also flags with the top bit set: 0x80000000 becomes
  // negative.
  return static_cast<std::int32_t>(nAIChannelRecord::frontEndFlagsOf(_device)) > 0;
}

void tAIAutoZeroSubExpert::initialize(const nHolvar100::tDeviceDescription* device, tPlexAttributeMap& map,
                                      const tString* deviceIdentifier, nArbo200::iTaskFacade* task,
                                      const tString* ownerChannelName, tAITerminalSubExpert* terminal,
                                      tStatus2& status) {
  if (status.isFatal()) return;
  _device = device;
  _deviceIdentifier = deviceIdentifier;
  _ownerChannelName = ownerChannelName;
  _terminal = terminal;
  map.addAttribute(_mode, status);
  if (status.isFatal()) return;
  _channelName.verifyAllocation(status);
  map.addAttribute(_channelName, status);
  // Channels can be added or removed only through iChannelTaskFacade, so a task that does not
  // offer it is an error here rather than at the first mode change.
  _facade = nTrell100::cast<nArbo200::iChannelTaskFacade>(task);
  if (_facade == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  // Observing starts last, when the facade and names are in place, because a mode change uses
  // them. On a device that is not able, mode changes have no effect here.
  if (deviceIsAble() && !status.isFatal()) _mode.setObserver(this);
}

void tAIAutoZeroSubExpert::onAttributeChanged(const nArbo200::iAttribute& old, nArbo200::iAttribute& attribute,
                                              tStatus2& status) {
  if (status.isFatal()) return;
  if (attribute.getID() != kAttrAIAutoZeroMode) {
    nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, kLineForeignAttribute);
    return;
  }
  // Both casts must succeed even though only the new attribute decides what happens next.
  const auto* oldMode = nTrell100::cast<nArbo200::tAttributeObservable<std::int32_t>>(&old);
  auto* mode = nTrell100::cast<nArbo200::tAttributeObservable<std::int32_t>>(&attribute);
  if (oldMode == nullptr || mode == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  applyAutoZeroMode(*oldMode, *mode, status);
}

std::int32_t tAIAutoZeroSubExpert::currentMode(tStatus2& status) { return _mode.getCoercedValue(status); }

void tAIAutoZeroSubExpert::applyAutoZeroMode(const nArbo200::tAttributeObservable<std::int32_t>&,
                                             nArbo200::tAttributeObservable<std::int32_t>& attribute,
                                             tStatus2& status) {
  if (status.isFatal()) return;
  // Reference channels are measured without auto-zero unless the user says otherwise.
  const tString& physical = _terminal != nullptr ? _terminal->physicalChannelName() : tString();
  // The cold-junction text may stand anywhere in the name, so "Dev1/_cjtemp" matches, while the
  // ground channel must match as a whole. The latter is the physical name that addAutoZeroChannel
  // gives its channel.
  const bool reference = physical.find(kColdJunctionPrefix) != tString::npos || physical == kGroundChannel;
  if (reference && attribute.valueState() != nArbo200::kValueStateUserSet && attribute.coerced() != kAutoZeroOff)
    attribute.setCoercedValue(kAutoZeroOff, status);
  // Read after the coercion above, so a reference channel just switched off takes the removing
  // branch.
  const std::int32_t mode = attribute.getCoercedValue(status);
  if (status.isFatal()) return;
  switch (mode) {
    case kAutoZeroEveryScan:
      addAutoZeroChannel(status);
      return;
    // Neither mode subtracts a ground reading in each scan, so neither needs the ground channel.
    case kAutoZeroOff:
    case kAutoZeroOnceMode:
      removeAutoZeroChannel(status);
      return;
    default:
      nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, kLineChangedMode);
      return;
  }
}

void tAIAutoZeroSubExpert::addAutoZeroChannel(tStatus2& status) {
  // A stored name means that this channel is already attached; going on would register the same
  // owner again.
  if (!_channelName.getCoercedValue(status).empty() || status.isFatal()) return;
  // Built from the device identifier so that all channels of a device arrive at the same name:
  // "Dev1" gives "_Dev1/_aignd_vs_aignd".
  tString name(u"_");
  if (_deviceIdentifier != nullptr) name.append(_deviceIdentifier->view());
  name.append(u"/");
  name.append(kGroundChannel);
  if (name.allocationFailed()) {
    nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
    return;
  }
  const tString noOwner;
  const tString& owner = _ownerChannelName != nullptr ? *_ownerChannelName : noOwner;
  // The first channel on a device creates the ground channel; later ones find it by name and only
  // add themselves as owners.
  if (_facade->hasChannel(name, status) != 0) {
    _facade->reuseChannel(name, owner, status);
  } else if (!status.isFatal()) {
    nArbo200::tLocalChannelSpecification specification;
    specification.setName(name);
    if (_deviceIdentifier != nullptr) specification.setEndpointDeviceIdentifier(*_deviceIdentifier);
    specification.physicalChannelNames().push_back(tString(kGroundChannel));
    specification.scaleNames().push_back(tString(kGroundScale));
    if (specification.allocationFailed()) {
      nHolvar100::storeStatus(status, nHolvar100::kOutOfMemory);
      return;
    }
    _facade->addLocalChannel(specification, owner, status);
  }
  // Stored before the lookup, so that removal can still find the channel by name if no expert
  // turns up for it.
  storeChannelName(name, status);
  _autoZeroChannel = _facade->getChannelExpert(_channelName.getCoercedValue(status), status);
  if (_autoZeroChannel == nullptr && !status.isFatal())
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineNoGroundExpert);
}

void tAIAutoZeroSubExpert::storeChannelName(const tString& name, tStatus2& status) {
  if (status.isFatal()) return;
  // Writing is skipped only if the same text is already there as an expert-set value with no
  // committal strategy; otherwise the value is set even when the text is equal.
  if (_channelName.valueState() == nArbo200::kValueStateExpertSet && _channelName.getDesiredValue() == name &&
      _channelName.committalStrategy() == nullptr)
    return;
  _channelName.setUserDesiredValue(name, status);
}

void tAIAutoZeroSubExpert::removeAutoZeroChannel(tStatus2& status) {
  if (status.isFatal() || _facade == nullptr) return;
  // A separate copy is taken because the attribute is cleared below.
  const tString name(_channelName.getCoercedValue(status));
  if (_facade->hasChannel(name, status) != 0 && _ownerChannelName != nullptr)
    _facade->removeLocalChannel(name, *_ownerChannelName, status);
  storeChannelName(tString(), status);
  // The expert may go away with the channel, so the pointer is dropped; refreshSubtrahend looks it
  // up again when it is null.
  _autoZeroChannel = nullptr;
}

// Returns 0 both for a fatal status and when no terminal sub-expert was given.
std::uint32_t tAIAutoZeroSubExpert::getScanCode(tStatus2& status) {
  if (status.isFatal() || _terminal == nullptr) return 0;
  return autoZeroScanCode(_terminal->physicalChannelName(), _mode, status);
}

// Head is replaced only in the every-scan mode: the expression so far becomes the minuend, and the
// result is input minus ground. The new head points to a member, so this object must outlive the
// expression's use.
void tAIAutoZeroSubExpert::applyToScaling(const nCaddo200::iInputExpression*& head, tStatus2& status) {
  if (status.isFatal() || !deviceIsAble()) return;
  const std::int32_t mode = currentMode(status);
  if (status.isFatal()) return;
  if (mode == kAutoZeroEveryScan) {
    _subtraction.setMinuendPtr(head, status);
    head = &_subtraction;
  } else if (mode != kAutoZeroOff && mode != kAutoZeroOnceMode) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineScalingMode);
  }
}

// Needed in addition to applyToScaling, which sets only the minuend. The other two valid modes
// return early because they have no subtraction to complete.
void tAIAutoZeroSubExpert::refreshSubtrahend(std::uint32_t& changed, tStatus2& status) {
  if (status.isFatal() || !deviceIsAble()) return;
  const std::int32_t mode = currentMode(status);
  if (status.isFatal() || mode == kAutoZeroOff || mode == kAutoZeroOnceMode) return;
  if (mode != kAutoZeroEveryScan) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineSubtrahendMode);
    return;
  }
  // A channel that found 6431 already set has not looked its expert up yet.
  if (_autoZeroChannel == nullptr) {
    _autoZeroChannel =
        _facade != nullptr ? _facade->getChannelExpert(_channelName.getCoercedValue(status), status) : nullptr;
    if (_autoZeroChannel == nullptr) {
      if (!status.isFatal())
        nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, kLineNoGroundExpert);
      return;
    }
  }
  // The search continues along the parent channels, so the ground channel's own expert need not be
  // the one that provides scaled input.
  auto* provider = nTrell100::cast<nCaddo200::iInputProviderExpert>(
      _autoZeroChannel->queryChannelExpertInterfaceChainToParent(nCaddo200::iInputProviderExpert::classID(), status));
  if (status.isFatal()) return;
  if (provider == nullptr) {
    nHolvar100::storeStatus(status, nHolvar100::kWrongObjectClass);
    return;
  }
  // A separate flag is used because changed is shared with the caller: it may be raised to 1 here
  // but never cleared.
  std::uint32_t providerChanged = 0;
  const nCaddo200::iInputExpression* ground = provider->getScaledInputExpression(providerChanged, status);
  if (status.isFatal()) return;
  if (providerChanged != 0) changed = 1;
  _subtraction.setSubtrahendPtr(ground, status);
}

// Called for one channel after another, with taskMode carrying the mode found so far. Devices with
// another ADC kind are not checked and may mix modes.
void tAIAutoZeroSubExpert::verifyAcrossChannels(std::uint32_t firstChannel, std::int32_t& taskMode, tStatus2& status) {
  if (status.isFatal() || nAIChannelRecord::adcKindOf(_device) != kADCKindK405) return;
  const std::int32_t desired = _mode.getDesiredValue();
  // An off mode never fixes the task's mode, so the next channel replaces it. With off, once,
  // every scan, the second channel sets taskMode to once and the third is reported as a conflict.
  if (firstChannel != 0 || taskMode == kAutoZeroOff) {
    taskMode = desired;
    return;
  }
  const std::int32_t mode = currentMode(status);
  if (status.isFatal() || mode == taskMode || mode == kAutoZeroOff) return;
  nReport::tGenericStatusDescription description;
  // Errors while the header and line breaks are added go to the description's own status and do
  // not hide the conflict being reported.
  tStatus2& own = description.ownStatus();
  description.addHeaderItem(kTagHeader, own);
  description.addLineBreak(own);
  description.addPropertyIDItem(kTagPropertyID, kAttrAIAutoZeroMode);
  description.addEnumItem(nReport::kTagAttributeValue, kAttrAIAutoZeroMode, taskMode);
  description.addLineBreak(own);
  description.addPropertyIDItem(kTagPropertyID, kAttrAIAutoZeroMode);
  description.addEnumItem(nReport::kTagAttributeValue, kAttrAIAutoZeroMode, desired);
  nHolvar100::raiseStatus(status, kModesDifferAcrossChannels, kSource, kLineModesDiffer, &description);
}

}  // namespace nHoldex100
