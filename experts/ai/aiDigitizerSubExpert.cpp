/*
 * Sets up the digitizer and keeps its doubly linked channel list, which fixes the scan order.
 * Construction reads the device GUID first, because the scanning master and both managers are set
 * up with it, and passes one status along so that later stages do nothing after a failure.
 * Channels join at the tail and may be removed by name; analyzeChannels then reorders the nodes by
 * accessory chain, physical name or both. The sample-size, task-value and track-and-hold walks
 * follow the resulting order. The list owns its nodes and channels, which the destructor deletes.
 */
#include "experts/ai/aiDigitizerSubExpert.h"

#include <new>
#include <string>

#include "experts/ai/aiChannelRecord.h"
#include "experts/framework/configurationObject.h"
#include "nWenda100/description.h"
#include "runtime/core/status.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {

using nWenda100::tStatus2;
using namespace nAIChannelRecord;

constexpr char kSource[] = "tAIDigitizerSubExpert";
constexpr std::uint32_t kLinePhysicalChannelInUse = 705;

constexpr std::int32_t kItemExistingChannel = 0;
constexpr std::int32_t kItemNewChannel = 31;
constexpr std::int32_t kItemPhysicalChannel = 108;
constexpr std::int32_t kItemDevice = 1;

constexpr nArbo200::tAttributeID kAttrAccessoryAdvanceOutputTerm = 6381;
constexpr nArbo200::tAttributeID kAttrAccessoryAdvancePulsePolarity = 6382;

nWenda100::tIntrinsicTypeReportable<std::u16string> textItem(const nArbo200::tString& text) {
  return nWenda100::tIntrinsicTypeReportable<std::u16string>(text.toU16String());
}

// Each level of the description may be absent, and the result is then null. The caller treats that
// like a missing class name.
const char* className(const nHolvar100::tDeviceDescription* device, std::size_t index) noexcept {
  if (device == nullptr || device->ai == nullptr || device->ai->classSet == nullptr) return nullptr;
  return device->ai->classSet[index];
}

}  // namespace

// ------------------------------------------------------------- construction

tAIDigitizerSubExpert::tAIDigitizerSubExpert(nArbo200::iTaskFacade& taskFacade, nTrell100::tGUID& deviceGUID,
                                             nFerro100::ItessaObject* configuration,
                                             const nHolvar100::tDeviceDescription* device,
                                             tPlexAttributeMap& attributes, const tString* deviceIdentifier,
                                             tStatus2& status)
    : _device(device),
      _converter(converterOf(device)),
      _sharedConverter(sharedConverterOf(device)),
      _taskFacade(&taskFacade),
      _deviceIdentifier(deviceIdentifier) {
  if (status.isFatal()) return;
  _channels = new (std::nothrow) tAIDigitizerChannelList();
  if (_channels == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  // The four stages run in a fixed order: the first stores the device GUID that the next two use,
  // and the attributes are tied to this object last. Each stage returns at once on a fatal status,
  // so no test is needed between them.
  readConfiguration(configuration, deviceGUID, status);
  makeScanningMaster(status);
  initializeManagers(status);
  registerQueryAttributes(attributes, status);
}

tAIDigitizerSubExpert::~tAIDigitizerSubExpert() {
  if (_channels != nullptr) {
    tAIDigitizerChannelNode* node = _channels->first;
    while (node != nullptr) {
      // The successor is read before the node is deleted; afterwards the link would be gone.
      tAIDigitizerChannelNode* next = node->next();
      delete node->channel();
      delete node;
      node = next;
    }
    // The list is emptied before the step and the scanning master are destroyed, so a walk over
    // the channels during their destruction finds none instead of deleted ones.
    _channels->first = _channels->last = nullptr;
    _channels->count = 0;
  }
  // The step unregisters itself while registered.
  delete _autoZeroStep;
  _autoZeroStep = nullptr;
  delete _scanningMaster;
  _scanningMaster = nullptr;
  // The groups and both managers go with the members (the managers give
  // their records and IDs back); the list head last.
  delete _channels;
}

void tAIDigitizerSubExpert::readConfiguration(nFerro100::ItessaObject* configuration, nTrell100::tGUID& deviceGUID,
                                              tStatus2& status) {
  if (status.isFatal()) return;
  if (configuration == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  ItessaObjectEZPtr object(configuration);
  std::int32_t code = 0;
  // Both reads report into the same code, which is tested once below. Only a negative code counts
  // as a failure.
  storeConfigurationResult(object->GetGUID(&_deviceGUID), code);
  const std::uint32_t simulated = getObjectPropertyU32(object, kPropertySimulated, code);
  if (code < 0) {
    nHolvar100::raiseStatus(status, code, kSource, __LINE__);
    return;
  }
  // Reduced to 0 or 1, whatever non-zero value the property holds.
  _simulated = simulated != 0 ? 1 : 0;
  // The caller's GUID is written after both reads have succeeded; on failure it keeps its old
  // value.
  deviceGUID = _deviceGUID;
}

// Must run after readConfiguration, since the master is initialized with the GUID stored there.
// The destructor deletes the master, also when one of the settings below fails.
void tAIDigitizerSubExpert::makeScanningMaster(tStatus2& status) {
  if (status.isFatal()) return;
  _scanningMaster = new (std::nothrow) nSkarv100::tSynchronousScanningMaster();
  if (_scanningMaster == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  _scanningMaster->initialize(_deviceGUID, status);
  _scanningMaster->setAccessoryAdvanceOutputTermID(kAttrAccessoryAdvanceOutputTerm, status);
  _scanningMaster->setAccessoryAdvancePulsePolarityID(kAttrAccessoryAdvancePulsePolarity, status);
  // Two communication modes, 0 and 1, are given separate pins. Within each mode the sync and
  // track-and-hold signals share one pin, while the advance signal has its own.
  _scanningMaster->setCommModeAdvancePinName(0, u"AIHoldComplete", status);
  _scanningMaster->setCommModeSyncPinName(0, u"PFI7", status);
  _scanningMaster->setCommModeTrackHoldPinName(0, u"PFI7", status);
  _scanningMaster->setCommModeAdvancePinName(1, u"_traxPxiTrig0", status);
  _scanningMaster->setCommModeSyncPinName(1, u"_traxPxiTrig1", status);
  _scanningMaster->setCommModeTrackHoldPinName(1, u"_traxPxiTrig1", status);
}

void tAIDigitizerSubExpert::initializeManagers(tStatus2& status) {
  if (status.isFatal()) return;
  // Both class names are looked up before either manager is started, so a device that lacks one of
  // them leaves both managers untouched.
  const char* frontEndClass = className(_device, nHolvar100::kAIClassScanningFrontEndSupervisor);
  const char* adcClass = className(_device, nHolvar100::kAIClassADCSupervisor);
  if (frontEndClass == nullptr || adcClass == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  const nPavo100::tEnvironmentID environment(2, 0, "");
  nPavo100::tPlatformString name;
  name.assign(frontEndClass);
  _frontEnd.initialize(*_taskFacade, environment, name, status);
  if (status.isFatal()) return;
  // The two identifiers share the device GUID and differ in the name, which keeps the front end
  // and the converter of one device apart.
  _frontEnd.getSettings().identifier = nPavo100::tGeneralIdentifier(_deviceGUID, "AIScanningFrontEnd", 0);
  name.assign(adcClass);
  _adc.initialize(*_taskFacade, environment, name, status);
  if (status.isFatal()) return;
  _adc.getSettings().identifier = nPavo100::tGeneralIdentifier(_deviceGUID, "AI_ADC", 0);
  // Building an identifier does not report through the status, so a lack of memory in either one
  // has to be asked for here.
  if (_frontEnd.getSettings().identifier.allocationFailed() || _adc.getSettings().identifier.allocationFailed())
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

// Runs in two passes on purpose. The attributes of all groups are added first, and this object
// becomes their retrieval strategy only if that succeeded; a failed registration leaves no
// attribute that would call back into a half-built digitizer.
void tAIDigitizerSubExpert::registerQueryAttributes(tPlexAttributeMap& attributes, tStatus2& status) {
  if (status.isFatal()) return;
  for (tAIStatusQueryGroup& group : _groups) {
    attributes.addStringVectorAttribute(group.names, status);
    attributes.addAttribute(group.summary, status);
  }
  if (status.isFatal()) return;
  for (tAIStatusQueryGroup& group : _groups) {
    // From here on, reading one of these attributes can lead to retrieve, which tells them apart
    // by ID.
    group.names.setRetrievalStrategy(this);
    group.summary.setRetrievalStrategy(this);
  }
}

// ------------------------------------------------------------- channel list

tAIChannelExpert* tAIDigitizerSubExpert::findChannel(const tString& channelName) const noexcept {
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next())
    if (node->channel()->getChannelName() == channelName) return node->channel();
  // Not finding the name is no error here; it is up to the caller to decide what null means.
  return nullptr;
}

// Adds the channel at the tail. On false the list is unchanged and the channel still belongs to
// the caller, which must delete it.
bool tAIDigitizerSubExpert::append(tAIChannelExpert* channel) {
  auto* node = new (std::nothrow) tAIDigitizerChannelNode();
  if (node == nullptr) {
    _listAllocationFailed = 1;
    return false;
  }
  // The forward chain runs through the link member inside each node, while the backward pointer
  // refers to the node itself. Both directions have to be kept up wherever nodes move.
  node->link.channel = channel;
  node->previous = _channels->last;
  if (_channels->last != nullptr)
    _channels->last->link.next = &node->link;
  else
    _channels->first = node;
  _channels->last = node;
  ++_channels->count;
  return true;
}

// Takes a node out of the chain without deleting it or its channel. The node must be in the list,
// as the count is lowered without a check. Removing B from A, B, C joins A and C; removing an end
// node moves the list's first or last pointer instead.
void tAIDigitizerSubExpert::unlink(tAIDigitizerChannelNode* node) noexcept {
  tAIDigitizerChannelNode* next = node->next();
  if (node->previous != nullptr)
    node->previous->link.next = node->link.next;
  else
    _channels->first = next;
  if (next != nullptr)
    next->previous = node->previous;
  else
    _channels->last = node->previous;
  // The node's own pointers are cleared last, after the neighbours have been joined with their
  // help.
  node->previous = nullptr;
  node->link.next = nullptr;
  --_channels->count;
}

// Checks the arguments, refuses an input already taken, builds the channel and appends it. The
// list owns a channel that is returned. On the failures that give null, no node for the new
// channel remains in the list.
tAIChannelExpert* tAIDigitizerSubExpert::createChannel(const tString& channelName,
                                                       const nArbo200::tPhysicalChannelConfiguration& configuration,
                                                       iCalibrationDataRetriever* retriever,
                                                       nArbo200::iChannelExpert* parent, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Strings and configurations record a lack of memory in themselves. An incomplete name must be
  // caught before it is compared or stored.
  if (channelName.allocationFailed() || configuration.allocationFailed()) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  if (_channels == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return nullptr;
  }
  const auto& names = configuration.getPhysicalChannelNameVtrRef();
  if (names.empty()) {
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return nullptr;
  }
  const tString& physical = names[0];
  // On a shared converter the same input may appear in several channels; their couplings are
  // compared later, by checkSharedInputCoupling during the scan-list build.
  if (_sharedConverter == 0) {
    for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
      tAIChannelExpert* existing = node->channel();
      if (!(existing->terminal().physicalChannelName() == physical)) continue;
      // Each input has its own converter: a second channel would share it.
      nWenda100::tStatus2Description description;
      // Problems while collecting the report items stay out of the caller's status, which is to
      // carry the input-in-use error.
      tStatus2 ignored;
      description.addReportItem(kItemExistingChannel, textItem(existing->getChannelName()), ignored);
      description.addReportItem(kItemNewChannel, textItem(channelName), ignored);
      description.addReportItem(kItemPhysicalChannel, textItem(physical), ignored);
      description.addReportItem(kItemDevice,
                                nWenda100::tIntrinsicTypeReportable<std::u16string>(
                                    nHolvar100::nQVGarrow_1_0::guidReportText(configuration.getComponentGUIDRef())),
                                ignored);
      nHolvar100::raiseStatus(status, nHolvar100::kPhysicalChannelInUse, kSource, kLinePhysicalChannelInUse,
                              &description);
      return nullptr;
    }
  }
  // Null for the first channel of the task; later ones are given the head of the list as it stands
  // now.
  tAIChannelExpert* first = _channels->first != nullptr ? _channels->first->channel() : nullptr;
  auto* channel = new (std::nothrow) tAIChannelExpert(*_taskFacade, this, parent, first, channelName, configuration,
                                                      _device, retriever, _simulated, _deviceIdentifier, status);
  if (channel == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  // The constructor reports through the status, so a channel that failed there is not appended.
  // The && also keeps the append from running in that case.
  if (status.isNotFatal() && !append(channel))
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  // Covers a failed constructor and a failed append alike. The channel is in no node in either
  // case, so deleting it leaves nothing dangling.
  if (status.isFatal()) {
    delete channel;
    return nullptr;
  }
  // The parent learns of the channel once it is in the list and can no longer be deleted by the
  // failure path above.
  if (parent != nullptr) parent->setChildChannelExpert(channel, status);
  return channel;
}

// Removes the first channel with the name. An unknown name is passed over silently, without a
// status.
void tAIDigitizerSubExpert::disableChannel(const tString& channelName, tStatus2& status) {
  if (status.isFatal() || _channels == nullptr) return;
  for (tAIDigitizerChannelNode* node = _channels->first; node != nullptr; node = node->next()) {
    if (!(node->channel()->getChannelName() == channelName)) continue;
    // Unlinked before anything is deleted, so the list is whole again while the channel's
    // destructor runs.
    unlink(node);
    delete node->channel();
    delete node;
    // The walk has to end here: the loop's next step would read the node that was just deleted.
    return;
  }
}

bool tAIDigitizerSubExpert::anyScanningProtocol() const noexcept {
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next())
    if (node->channel()->synchronousScanningProtocol() != nullptr) return true;
  return false;
}

// Gives the master one entry per channel in list order. A channel without a protocol contributes a
// null entry, so positions in the vector match positions in the list. If the vector cannot grow,
// the master keeps what it had.
void tAIDigitizerSubExpert::handProtocolsToMaster(tStatus2& status) {
  if (status.isFatal() || _scanningMaster == nullptr) return;
  nArbo200::tVector<nSkarv100::iSynchronousScanningProtocol*> protocols;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    nSkarv100::iSynchronousScanningProtocol* protocol = node->channel()->synchronousScanningProtocol();
    if (!protocols.push_back(protocol)) {
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
      return;
    }
  }
  _scanningMaster->setScanningProtocolPtrVtr(protocols, status);
}

// Settles the channel order before the scan list is built. With a converter per input the order
// stays as it is and the protocols are handed over; with a shared converter the accessory chain is
// ordered first, provided there is a protocol at all. The sort by physical name comes last, so
// where the front end asks for it, it has the final say on the order.
void tAIDigitizerSubExpert::analyzeChannels(tStatus2& status) {
  if (status.isFatal() || _channels == nullptr) return;
  // The shared-converter flag is the front end's multiplexer kind.
  if (_sharedConverter == 0)
    handProtocolsToMaster(status);
  else if (anyScanningProtocol())
    orderScanningChain(status);
  const nHolvar100::tAIFrontEndDescription* front = frontEnd();
  if (status.isNotFatal() && front != nullptr && front->channelSortFlag != 0) sortByPhysicalChannel();
}

// Puts each channel behind the one its protocol names as predecessor, as far as that can be found.
// Take C after B, then A without predecessor, then B after A. C waits, A and B are kept, and the
// second pass inserts C behind B: A, B, C. The nodes are first arranged in vectors and relinked at
// the end.
void tAIDigitizerSubExpert::orderScanningChain(tStatus2& status) {
  if (status.isFatal() || _channels == nullptr) return;
  // Channels whose predecessor is not the one before them wait at the end
  // until the channel they follow is found.
  nArbo200::tVector<tAIDigitizerChannelNode*> kept;
  nArbo200::tVector<tAIDigitizerChannelNode*> moved;
  std::u16string_view expected;
  bool stored = true;
  for (tAIDigitizerChannelNode* node = _channels->first; node != nullptr && stored; node = node->next()) {
    nSkarv100::iSynchronousScanningProtocol* protocol = node->channel()->synchronousScanningProtocol();
    if (protocol == nullptr) {
      // A channel without a protocol breaks the chain, so the next channel that names a
      // predecessor has to wait.
      expected = {};
      stored = kept.push_back(node);
      continue;
    }
    const std::u16string_view predecessor(protocol->getPredecessorName(status));
    // No predecessor means the start of a chain. Otherwise the name must be that of the last kept
    // channel with a protocol.
    if (predecessor.empty() || predecessor == expected) {
      expected = protocol->getName(status);
      stored = kept.push_back(node);
    } else {
      // The expected name stays as it was. In A, X after Z, B after A, the channel X waits and B
      // is still accepted as the follower of A.
      stored = moved.push_back(node);
    }
  }
  // The list has not been touched so far, so running out of memory leaves the old order intact.
  if (!stored) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  if (status.isFatal()) return;
  nArbo200::tVector<tAIDigitizerChannelNode*> order;
  for (tAIDigitizerChannelNode* node : kept) {
    // The && skips further insertions after the first failure; the flag is tested once, after both
    // loops.
    stored = stored && order.push_back(node);
    nSkarv100::iSynchronousScanningProtocol* protocol = node->channel()->synchronousScanningProtocol();
    if (protocol == nullptr) continue;
    const std::u16string_view own(protocol->getName(status));
    for (std::size_t i = 0; i < moved.size(); ++i) {
      // Cannot be null: the first pass puts a channel among the waiting ones only if it has a
      // protocol.
      nSkarv100::iSynchronousScanningProtocol* waiting = moved[i]->channel()->synchronousScanningProtocol();
      if (std::u16string_view(waiting->getPredecessorName(status)) != own) continue;
      stored = stored && order.push_back(moved[i]);
      // Erased so that the loop below does not place the node a second time. The erase shifts the
      // remaining positions, and the search ends with it, so one kept channel draws in at most one
      // waiting channel.
      moved.erase(i);
      break;
    }
  }
  // Waiting channels that follow none of the kept ones go to the end in their original order.
  // Every node must be in the new order, or the relinking would lose it.
  for (tAIDigitizerChannelNode* node : moved) stored = stored && order.push_back(node);
  if (!stored) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  // Last exit before the chain is changed. The relinking below has no step that can fail, so the
  // list is not left half linked.
  if (status.isFatal()) return;
  tAIDigitizerChannelNode* previous = nullptr;
  for (tAIDigitizerChannelNode* node : order) {
    node->previous = previous;
    if (previous != nullptr)
      previous->link.next = &node->link;
    else
      _channels->first = node;
    previous = node;
  }
  // The new last node may still point to a node that now stands before it; without this line the
  // walk would run in a circle.
  if (previous != nullptr) previous->link.next = nullptr;
  _channels->last = previous;
  // Handed over after the relinking, so the master receives the protocols in chain order.
  handProtocolsToMaster(status);
}

// A stable merge sort of the nodes by physical-channel name; no allocation.
void tAIDigitizerSubExpert::sortByPhysicalChannel() noexcept {
  // Strictly less: equal names count as not before each other, which the merge needs to stay
  // stable.
  auto before = [](const tAIDigitizerChannelNode* a, const tAIDigitizerChannelNode* b) {
    return (a->channel()->terminal().physicalChannelName() <=> b->channel()->terminal().physicalChannelName()) < 0;
  };
  tAIDigitizerChannelNode* head = _channels->first;
  // Merges runs of 1, 2, 4 and so on until one run covers the list. The names d, b, c, a become b,
  // d, a, c with width 1 and a, b, c, d with width 2. A list of no or one channel skips the loop.
  for (std::uint64_t width = 1; width < _channels->count; width *= 2) {
    tAIDigitizerChannelNode* merged = nullptr;
    tAIDigitizerChannelNode* tail = nullptr;
    tAIDigitizerChannelNode* rest = head;
    // Cuts up to the given number of nodes off the front of the remaining chain and returns their
    // head, or null when nothing remains. A short last run is allowed.
    auto take = [&](std::uint64_t count) {
      tAIDigitizerChannelNode* start = rest;
      tAIDigitizerChannelNode* end = nullptr;
      for (std::uint64_t i = 0; i < count && rest != nullptr; ++i) {
        end = rest;
        rest = rest->next();
      }
      // Closes the run. Otherwise the merge would walk on from the left run into the right one.
      if (end != nullptr) end->link.next = nullptr;
      return start;
    };
    auto put = [&](tAIDigitizerChannelNode* node) {
      if (tail != nullptr)
        tail->link.next = &node->link;
      else
        merged = node;
      tail = node;
    };
    while (rest != nullptr) {
      tAIDigitizerChannelNode* left = take(width);
      tAIDigitizerChannelNode* right = take(width);
      while (left != nullptr || right != nullptr) {
        // Equal names keep the left run first.
        const bool fromRight = left == nullptr || (right != nullptr && before(right, left));
        // A reference to whichever head was chosen, so that advancing it below moves left or right
        // itself.
        tAIDigitizerChannelNode*& from = fromRight ? right : left;
        tAIDigitizerChannelNode* node = from;
        // The successor is read before the node joins the merged chain, where its forward link
        // will be overwritten.
        from = from->next();
        put(node);
      }
    }
    if (tail != nullptr) tail->link.next = nullptr;
    head = merged;
  }
  // Merging maintains the forward links alone, so the backward pointers are rebuilt in one walk
  // here. That walk also finds the last node.
  tAIDigitizerChannelNode* previous = nullptr;
  for (tAIDigitizerChannelNode* node = head; node != nullptr; node = node->next()) {
    node->previous = previous;
    previous = node;
  }
  _channels->first = head;
  _channels->last = previous;
}

// ------------------------------------------------------------- task-wide values

namespace {

// The coerced value of the channel's attribute, when it has it and it differs.
void storeCoerced(tAIChannelExpert& channel, nArbo200::tAttributeID id, std::uint32_t value, tStatus2& status) {
  // Tries the unsigned type first and then the signed one. A channel whose attribute is absent or
  // of another type is left alone without an error. Comparing first avoids writing a value that is
  // already there.
  if (status.isFatal()) return;
  nArbo200::iAttribute* attribute = channel.attributeMap().getAttributePtr(id, status);
  if (auto* unsignedAttribute = nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(attribute)) {
    if (unsignedAttribute->coerced() != value) unsignedAttribute->setCoercedValue(value, status);
  } else if (auto* signedAttribute = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(attribute)) {
    // The bits are carried over as they are, so 0xFFFFFFFF is compared and stored as -1.
    const auto signedValue = static_cast<std::int32_t>(value);
    if (signedAttribute->coerced() != signedValue) signedAttribute->setCoercedValue(signedValue, status);
  }
}

}  // namespace

// Stores the raw sample size in each directly measured channel and returns the total. With two
// bytes per sample and three channels, one of them routed through an accessory, two channels are
// set to 2 and the result is 4.
std::uint32_t tAIDigitizerSubExpert::sumSampleSizes(std::uint32_t transferFlag, std::uint32_t transferMechanism,
                                                    tStatus2& status) {
  if (status.isFatal()) return 0;
  constexpr std::uint32_t kUSBBulkTransfer = 10054;
  constexpr nArbo200::tAttributeID kAttrRawSampleSize = 8922;
  const nHolvar100::tAISampleFormatBlock* format = sampleFormatOf(_device);
  const nHolvar100::tAITransferCapabilities* capabilities =
      _device != nullptr && _device->ai != nullptr ? _device->ai->transferCapabilities : nullptr;
  // The device's own per-sample width applies only if all three hold: a real device, a transfer
  // flag of 0 and USB bulk transfer. Otherwise the size comes from the sample format.
  const bool perSampleWidth = _simulated == 0 && transferFlag == 0 && transferMechanism == kUSBBulkTransfer;
  std::uint32_t sum = 0;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    tAIChannelExpert& channel = *node->channel();
    // Routed channels add nothing to the sum, and their size attribute is not touched.
    if (channel.isRoutedThroughAccessory(status)) continue;
    // A missing format counts as 0 bytes, as do missing transfer capabilities on the next line.
    std::uint32_t size = format != nullptr ? format->bytesPerSample : 0;
    if (perSampleWidth) size = capabilities != nullptr ? capabilities->perSampleWidth : 0;
    storeCoerced(channel, kAttrRawSampleSize, size, status);
    sum += size;
  }
  // A failure gives 0 and not the partial sum of the channels reached so far.
  return status.isFatal() ? 0 : sum;
}

void tAIDigitizerSubExpert::propagateTaskValues(std::uint32_t transferMode, std::uint32_t bufferSetting,
                                                std::uint32_t transferCondition, std::uint32_t blockSize,
                                                std::uint32_t onBoardTransfer, std::uint32_t sampleCount,
                                                tStatus2& status) {
  if (status.isFatal()) return;
  // Paired with the values below by position, so a new attribute needs an entry at the same place
  // in both arrays and a larger bound in both declarations and the loop.
  const std::uint32_t ids[6] = {6177, 6284, 6283, 10894, 12288, 8972};
  const std::uint32_t values[6] = {transferMode, bufferSetting,   transferCondition,
                                   blockSize,    onBoardTransfer, sampleCount};
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next())
    for (int i = 0; i < 6; ++i) storeCoerced(*node->channel(), ids[i], values[i], status);
}

// Spreads the times evenly in list order: start 10 and step 2 give three channels 10, 12 and 14.
// Channels must therefore be in their final order before the call.
void tAIDigitizerSubExpert::assignTrackHoldTimes(f64k start, f64k step, tStatus2& status) {
  if (status.isFatal()) return;
  f64k time = start;
  for (const tAIDigitizerChannelNode* node = firstChannel(); node != nullptr; node = node->next()) {
    node->channel()->setTrackHoldTime(time, status);
    // If either value is not set, the first channel still receives the start as given, and the
    // channels after it receive a default f64k.
    if (time.isSet() && step.isSet())
      time.setValue(time.value + step.value);
    else
      time = f64k();
  }
}

// ------------------------------------------------------------- helpers

const nHolvar100::tAIFrontEndDescription* tAIDigitizerSubExpert::frontEnd() const noexcept {
  return frontEndOf(_device);
}

// An exact match with one kind; a higher kind does not count as including a lower one.
bool tAIDigitizerSubExpert::isADCKind(std::uint32_t kind) const noexcept { return adcKindOf(_device) == kind; }

}  // namespace nHoldex100
