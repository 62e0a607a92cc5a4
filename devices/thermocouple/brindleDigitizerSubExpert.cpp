/*
 * Owns the channel experts of one device and guards the rule that a physical channel is used only
 * once. The constructor reads the device's identity and simulated flag, then createChannelExpert
 * builds experts with them, lists them and links them to their parent. Lookup and removal go by
 * channel name, whereas the duplicate check and the sort go by physical-channel name. Pointers to
 * the facade, device description, accessor and shared device are borrowed and must outlive this
 * object.
 */
#include "devices/thermocouple/brindleDigitizerSubExpert.h"

#include <algorithm>
#include <new>

#include "nWenda100/description.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;

constexpr char kSource[] = "tBrindleDigitizerSubExpert";
// These identifiers label the texts attached to the kPhysicalChannelInUse error: the two channel
// names, the physical channel and the device GUID.
constexpr std::int32_t kItemExistingChannel = 0;
constexpr std::int32_t kItemNewChannel = 31;
constexpr std::int32_t kItemPhysicalChannel = 108;
constexpr std::int32_t kItemDevice = 1;

}  // namespace

// On any failure the object still exists, with the simulated flag at 0, so the caller must look at
// status before using it.
tBrindleDigitizerSubExpert::tBrindleDigitizerSubExpert(nArbo200::iTaskFacade& taskFacade,
                                                       ItessaObjectEZPtr configuration,
                                                       const nHolvar100::tDeviceDescription* device,
                                                       nTrell100::tObject* deviceAccessor,
                                                       tBrindleSharedDevice* sharedDevice, tStatus2& status)
    : _device(device), _taskFacade(&taskFacade), _deviceAccessor(deviceAccessor), _sharedDevice(sharedDevice) {
  if (status.isFatal()) return;
  if (!configuration) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  // One code is carried through both reads and tested once after them; only a negative value
  // counts as failure.
  std::int32_t code = 0;
  storeConfigurationResult(configuration->GetGUID(&_deviceIdentifier), code);
  const std::uint32_t simulated = getObjectPropertyU32(configuration, kPropertySimulated, code);
  if (code < 0) {
    nHolvar100::raiseStatus(status, code, kSource, __LINE__);
    return;
  }
  // Reduces the property to 0 or 1, so a stored 4 becomes 1.
  _simulated = simulated != 0 ? 1 : 0;
}

// The vector holds plain pointers and would not delete the experts itself.
tBrindleDigitizerSubExpert::~tBrindleDigitizerSubExpert() {
  for (tBrindleAIChannelExpert* expert : _channels) delete expert;
}

// A linear search in list order; null means that no expert has the name, and no error is raised.
tBrindleAIChannelExpert* tBrindleDigitizerSubExpert::find(const tString& channelName) const noexcept {
  for (tBrindleAIChannelExpert* expert : _channels)
    if (expert->getChannelName() == channelName) return expert;
  return nullptr;
}

tBrindleAIChannelExpert* tBrindleDigitizerSubExpert::createChannelExpert(
    const tString& channelName, const nArbo200::tPhysicalChannelConfiguration& configuration,
    nArbo200::iChannelExpert* parent, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const auto& names = configuration.getPhysicalChannelNameVtrRef();
  // A name list that lost its storage has no first name to take.
  if (channelName.allocationFailed() || names.empty() || names.allocationFailed() || names[0].allocationFailed()) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  // Only the first name of the configuration takes part in the duplicate check.
  const tString& physical = names[0];
  for (tBrindleAIChannelExpert* existing : _channels) {
    if (!(existing->terminal().physicalChannelName() == physical)) continue;
    // A second channel on one input would read every other sample.
    nWenda100::tStatus2Description description;
    // Failures while building the description go to this separate status, so they cannot replace
    // the channel-in-use error raised below.
    tStatus2 ignored;
    description.addReportItem(
        kItemExistingChannel,
        nWenda100::tIntrinsicTypeReportable<std::u16string>(existing->getChannelName().toU16String()), ignored);
    description.addReportItem(kItemNewChannel,
                              nWenda100::tIntrinsicTypeReportable<std::u16string>(channelName.toU16String()), ignored);
    description.addReportItem(kItemPhysicalChannel,
                              nWenda100::tIntrinsicTypeReportable<std::u16string>(physical.toU16String()), ignored);
    description.addReportItem(kItemDevice,
                              nWenda100::tIntrinsicTypeReportable<std::u16string>(
                                  nHolvar100::nQVGarrow_1_0::guidText(configuration.getComponentGUIDRef(), false)),
                              ignored);
    nHolvar100::raiseStatus(status, nHolvar100::kPhysicalChannelInUse, kSource, __LINE__, &description);
    return nullptr;
  }
  // The head of the list goes to each later expert; the first one gets null. After orderChannels
  // the head may be a different expert.
  tBrindleAIChannelExpert* first = _channels.empty() ? nullptr : _channels[0];
  // The nothrow form yields null when memory runs out, which becomes a status below instead of an
  // exception.
  auto* expert =
      new (std::nothrow) tBrindleAIChannelExpert(*_taskFacade, this, parent, first, channelName, configuration, _device,
                                                 _simulated, _deviceAccessor, _sharedDevice, status);
  if (expert == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  // The expert is listed only if its constructor succeeded. A constructor error and a failed
  // push_back both end in the fatal branch below, where the expert can be deleted because the list
  // does not hold it.
  if (status.isNotFatal() && !_channels.push_back(expert))
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  if (status.isFatal()) {
    delete expert;
    return nullptr;
  }
  // Linked last, after the branch that may delete the expert, so the parent is not left with a
  // pointer to a deleted one.
  if (parent != nullptr) parent->setChildChannelExpert(expert, status);
  return expert;
}

void tBrindleDigitizerSubExpert::removeChannelExpert(const tString& channelName, tStatus2& status) {
  if (status.isFatal()) return;
  for (std::size_t i = 0; i < _channels.size(); ++i) {
    // At most one expert goes per call. Returning straight after the erase also avoids walking on
    // with an index that no longer fits the list.
    if (_channels[i]->getChannelName() == channelName) {
      delete _channels[i];
      _channels.erase(i);
      return;
    }
  }
}

// Without a device, an AI description or a set ordering flag the creation order stays. A sort
// changes which expert channel(i) returns, so indexes taken earlier no longer hold.
void tBrindleDigitizerSubExpert::orderChannels(tStatus2& status) {
  if (status.isFatal() || _device == nullptr || _device->ai == nullptr || _device->ai->channelOrderingFlag == 0) return;
  std::stable_sort(_channels.begin(), _channels.end(), [](tBrindleAIChannelExpert* a, tBrindleAIChannelExpert* b) {
    return (a->terminal().physicalChannelName() <=> b->terminal().physicalChannelName()) < 0;
  });
}

// Refuses every change, whatever the arguments, but leaves an earlier fatal error in place.
void tBrindleDigitizerSubExpert::onCommittedRangeChange(const tString&, const nHolvar100::tPhysicalInterval*,
                                                        tStatus2& status) {
  if (status.isNotFatal()) nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
}

// Same refusal as for the range: the inputs are not examined.
void tBrindleDigitizerSubExpert::onCommittedInputChange(const tString&, std::uint32_t, std::uint32_t,
                                                        tStatus2& status) {
  if (status.isNotFatal()) nHolvar100::raiseStatus(status, nHolvar100::kOperationNotSupported, kSource, __LINE__);
}

// An unknown channel gives null with status unchanged, so the caller must test the pointer as well
// as the status.
nArbo200::iAttribute* tBrindleDigitizerSubExpert::queryChannelAttributePtr(nArbo200::tAttributeID id,
                                                                           const tString& channelName,
                                                                           tStatus2& status) {
  tBrindleAIChannelExpert* expert = find(channelName);
  return expert != nullptr ? expert->queryChannelAttributePtr(id, status) : nullptr;
}

}  // namespace nHoldex100
