/*
 * Runs the analog output side of one device: looks up its description record by product number,
 * builds the helper experts and settings records around it, then creates, checks and removes
 * channels. initialize has to succeed first, because attach fills the pointers that later calls
 * dereference. The order of _channels matters: the first channel supplies the values in _summary,
 * and a channel's position selects its word in a control reply. The expert is also the retrieval
 * strategy for four of its own attributes, where retrieving replies runs a control operation and
 * the matching names attribute hands out what that operation found.
 */
#include "experts/ao/aoDeviceExpert.h"

#include <new>

#include "experts/framework/generated/attributeHashes.h"
#include "initializers/initializerDispatch.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "runtime/core/intervalConstraints.h"
#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nHolvar100::nQVGarrow_1_0::tGenericStatusDescription;
using nWenda100::tStatus2;

// Passed with __LINE__ to each raiseStatus call here, so an error can be traced to the place that
// raised it.
constexpr char kSource[] = "tAORefactorDeviceExpert";
// Class used for the retriever when the device record has no calibration table.
constexpr char kNominalRetriever[] = "nHoldex100::tDummyAOCalibrationDataRetriever";
// Codes for the two control operations sent to the DAC primitive. Both reply with one 32-bit word
// per channel, so retrieveReplies can serve either.
constexpr std::uint32_t kDACControlReplies259 = 259;
constexpr std::uint32_t kDACControlReplies260 = 260;
// Item tags for error descriptions: which device, physical channel or task channel an error
// concerns.
constexpr std::int32_t kTagDevice = 1;
constexpr std::int32_t kTagPhysicalChannel = 30;
constexpr std::int32_t kTagChannel = 69;

// Built on first use and kept for the life of the process, so the reference given to _attributes
// stays valid for every expert.
const tAORefactorDeviceExpertAttributeHash& hash() {
  static const tAORefactorDeviceExpertAttributeHash instance;
  return instance;
}

template <class A>
void refresh(A& attribute, tStatus2& status) {
  if (attribute.retrievalStrategy() != nullptr) attribute.refresh(status);
}

// Item 1 names the device by its configured name, as the host shows it.
void addDeviceItem(tGenericStatusDescription& description, const nArbo200::tString& deviceName) {
  description.addStringItem(kTagDevice, deviceName.toU16String());
}

// Looks up a helper class name by slot. A missing table gives an empty string instead of a null
// dereference, so callers pass the result on unchecked. The slot itself is not range-checked and
// must be one that the names table holds.
const char* classNameAt(const nHolvar100::tDeviceDescription* device, std::size_t slot) {
  if (device == nullptr || device->ao == nullptr || device->ao->classNames == nullptr) return "";
  return device->ao->classNames->names[slot];
}

}  // namespace

HOLVARU_DEFINE_BROKER_CLASS(tAORefactorDeviceExpert, "nHoldex100::tAORefactorDeviceExpert");

// Only binds each attribute to its ID. Defaults and retrieval strategies come later in
// registerAttributes, once the device record is known.
tAORefactorDeviceExpert::tAORefactorDeviceExpert() noexcept
    : bufferSize(kAttrAOBufferSize),
      onboardBufferSize(kAttrAOOnboardBufferSize),
      regenerationMode(kAttrAORegenerationMode),
      waitMode(kAttrAOWaitMode),
      sleepTime(kAttrAOSleepTime),
      names259(kAttrAODACNames259),
      replies259(kAttrAODACReplies259),
      names260(kAttrAODACNames260),
      replies260(kAttrAODACReplies260) {}

// Teardown also has to cope with an expert whose initialize stopped halfway, hence the null tests
// below. Errors go into local statuses and are dropped, since a destructor has no caller to report
// them to.
tAORefactorDeviceExpert::~tAORefactorDeviceExpert() {
  tStatus2 ignored;
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_outputStreamFlavor, ignored);
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_bufferOutputStreamFlavor, ignored);
  // Channels go before the calibration retriever and the terminal utilities, because both pointers
  // were handed to their constructors.
  for (tAORefactorChannelExpert* channel : _channels) delete channel;
  // slot46 gets a fresh status so that an error from destroying the stream flavors does not carry
  // over into this release.
  if (_dmaExpert != nullptr) {
    tStatus2 release;
    _dmaExpert->slot46(release);
    delete _dmaExpert;
  }
  // The timing expert came from tClass::newInstance, so it goes back through deleteInstance of its
  // class and not through delete.
  if (_timingExpert != nullptr) {
    std::int32_t word = 0;
    nTrell100::tObject* object = _timingExpert;
    object->getClass()->deleteInstance(object, word);
  }
  if (_calibrationRetriever != nullptr) {
    std::int32_t word = 0;
    nTrell100::tObject* object = _calibrationRetriever->___VlkGetTObject();
    object->getClass()->deleteInstance(object, word);
  }
  // The terminal utilities were shared with the timing expert and the channels, so they are
  // destroyed after both.
  nRilo220::tTerminalUtilitiesFactory::destroy(_terminalUtilities);
  tStatus2 finalization;
  nFerro100::tMHWConfiguration::finalize(_hardwareConfiguration, finalization);
}

nTrell100::tObject* tAORefactorDeviceExpert::queryExpertInterface(const nTrell100::tClassID& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Class IDs are compared by address, not by content, so a caller must pass the very object that
  // classID() returns.
  if (&wanted == &nCaddo200::iTerminalProviderExpert::classID()) {
    return static_cast<nCaddo200::iTerminalProviderExpert*>(this)->___VlkGetTObject();
  }
  if (&wanted == &nArbo200::iControlProviderExpert::classID()) {
    return static_cast<nArbo200::iControlProviderExpert*>(this)->___VlkGetTObject();
  }
  // Timing is answered by the separate timing expert, not by this object. Before makeTimingExpert
  // has run the answer is null, with no error raised.
  if (&wanted == &nArbo200::iTimingExpert::classID()) {
    return _timingExpert != nullptr ? static_cast<nArbo200::iTimingExpert*>(_timingExpert)->___VlkGetTObject()
                                    : nullptr;
  }
  // An unsupported interface is not an error: the status stays as it was and the caller has to
  // test for null.
  return nullptr;
}

nArbo200::iAttribute* tAORefactorDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  return _attributes.getAttributePtr(id, status);
}

void tAORefactorDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                                         tStatus2& status) {
  if (status.isFatal()) return;
  // Kept as a plain pointer and used again by createChannel and retrieveReplies, so the facade
  // must outlive this expert.
  _taskFacade = &facade;
  _configuration = ItessaObjectEZPtr(configuration);
  _dmaConfigured = 0;
  _summary.value6287 = 0;
  _summary.anySet6287 = 0;
  _summary.groundReference = 0;
  if (configuration == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  // The product number is the key to the description record, and that record decides which
  // classes, widths and channel tables the rest of the setup uses.
  const std::uint32_t product = getObjectPropertyU32(_configuration, kPropertyProductNumber, status.statusWord());
  if (status.isFatal()) return;
  const nHolvar100::tDeviceDescription* record = nHolvar100::findDeviceDescription(product, status);
  if (status.isFatal()) return;
  attach(facade, record, status);
}

// Step 3: the device's GUID, name and simulated flag.
void tAORefactorDeviceExpert::readDevice(tStatus2& status) {
  // storeConfigurationResult returns true when the step has to stop, with the reason already in
  // status. The identifier read here is needed below to look up the device name.
  if (storeConfigurationResult(_configuration->GetGUID(&_deviceIdentifier), status)) return;
  ItessaStorageEZPtr storage;
  if (storeConfigurationResult(_configuration->GetStorage(storage.receive()), status)) return;
  // Opened from the storage object, and closed by finalize in the destructor. It must exist before
  // the name lookup, which goes through it.
  _hardwareConfiguration = nFerro100::tMHWConfiguration::initialize2(storage.get(), status);
  storage.reset();
  if (status.isFatal()) return;
  _deviceName = nArbo200::tString(
      std::u16string_view(_hardwareConfiguration->getDeviceConfiguration().getDeviceName(_deviceIdentifier, status)));
  if (_deviceName.allocationFailed()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  // Any nonzero property value is reduced to 1, so a stored 4 still gives a flag of 1.
  _simulated = getObjectPropertyU32(_configuration, kPropertySimulated, status.statusWord()) != 0 ? 1 : 0;
}

// Step 4: terminal utilities of the task's host.
void tAORefactorDeviceExpert::makeTerminalUtilities(nArbo200::iTaskFacade& facade, tStatus2& status) {
  if (status.isFatal()) return;
  // The host name and task number come from the facade's settings manager interface. A facade that
  // does not offer it fails here with a wrong-class error.
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(&facade);
  if (manager == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return;
  }
  nArbo200::tString hostName;
  manager->getHostName(hostName, status);
  const std::uint32_t task = manager->getTaskNumber(status);
  if (status.isFatal()) return;
  _terminalUtilities = nRilo220::tTerminalUtilitiesFactory::create(task, hostName, status);
}

// Steps 6 to 9: the nine attributes.
void tAORefactorDeviceExpert::registerAttributes(nArbo200::iTaskFacade& facade, tStatus2& status) {
  if (status.isFatal()) return;
  // The container has to be initialized before attributes are added. These calls carry no checks
  // between them; the status is tested once, before the retrieval strategies are set.
  _attributes.initialize(&facade, hash(), status);
  _attributes.addAttribute(bufferSize, status);
  _attributes.addAttribute(onboardBufferSize, status);
  _attributes.addAttribute(regenerationMode, status);
  _attributes.addAttribute(waitMode, status);
  _attributes.addAttribute(sleepTime, status);
  _attributes.addStringVectorAttribute(names259, status);
  _attributes.addAttribute(replies259, status);
  _attributes.addStringVectorAttribute(names260, status);
  _attributes.addAttribute(replies260, status);
  // The four reply attributes start out empty or 0, which gives them a defined value before the
  // first control operation.
  names259.setDefaultValue({}, status);
  names260.setDefaultValue({}, status);
  replies259.setDefaultValue(0, status);
  replies260.setDefaultValue(0, status);
  initializeAODeviceAttributes(*_device, _attributes, status);
  if (status.isFatal()) return;
  // From here on, retrieving one of these four attributes leads back into retrieve() below. This
  // is done last, so a failed registration leaves no strategy pointing at this expert.
  names259.setRetrievalStrategy(this);
  replies259.setRetrievalStrategy(this);
  names260.setRetrievalStrategy(this);
  replies260.setRetrievalStrategy(this);
}

// Step 10: the timing expert the record names.
void tAORefactorDeviceExpert::makeTimingExpert(nArbo200::iTaskFacade& facade, tStatus2& status) {
  if (status.isFatal()) return;
  // The concrete timing class is chosen by name from the device record, so devices can differ
  // without a branch here.
  const nTrell100::tClass* cls = nTrell100::tClass::forName(classNameAt(_device, nHolvar100::kAOClassTimingExpert));
  if (cls == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  nTrell100::tObject* made = cls->newInstance(status.statusWord());
  if (status.isFatal()) return;
  _timingExpert = nTrell100::cast<tAORefactorTimingExpert>(made);
  if (_timingExpert == nullptr) {
    // The object exists but has the wrong type. It is destroyed through the class that made it, as
    // _timingExpert is null and the destructor would not find it.
    std::int32_t word = 0;
    if (made != nullptr) cls->deleteInstance(made, word);
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    if (word < 0) nHolvar100::storeStatus(status, word);
    return;
  }
  // Needs the identifier from readDevice and the terminal utilities, so both steps must come
  // before this one.
  _timingExpert->initialize(facade, _configuration, _terminalUtilities, _deviceIdentifier, _device, status);
}

// Step 12: the device's three records.
void tAORefactorDeviceExpert::makeRecords(nArbo200::iTaskFacade& facade, tStatus2& status) {
  if (status.isFatal()) return;
  const nPavo100::tEnvironmentID environment(2, 0, "");
  nPavo100::tPlatformString name;
  // The DAC record comes first because its primitive ID is copied into the ground strategy and the
  // immediate-transfer settings.
  name.assign(classNameAt(_device, nHolvar100::kAOClassDACSupervisor));
  _dacSettings.initialize(facade, environment, name, status);
  if (status.isFatal()) return;
  _groundStrategy.fill(_dacSettings.getPrimitiveID(), &facade);
  name.assign(classNameAt(_device, nHolvar100::kAOClassImmediateTransferSupervisor));
  _immediateSettings.initialize(facade, environment, name, status);
  name.assign(classNameAt(_device, nHolvar100::kAOClassBulkTransferSupervisor));
  _dmaSettings.initialize(facade, environment, name, status);
  if (status.isFatal()) return;
  // Links the records by ID: immediate transfers point at the DAC primitive, DMA transfers at the
  // timing primitive. Both IDs must be final by now, since they are copied and not looked up
  // again.
  _immediateSettings.getSettings().dacPrimitiveID = _dacSettings.getPrimitiveID();
  _dmaSettings.getSettings().timingPrimitiveID = _timingExpert->timingPrimitiveID();
}

void tAORefactorDeviceExpert::attach(nArbo200::iTaskFacade& facade, const nHolvar100::tDeviceDescription* record,
                                     tStatus2& status) {
  if (status.isFatal()) return;
  _device = record;
  // Later code, such as createChannel, reads _device->ao without testing it, so a record lacking
  // analog output data has to be refused here.
  if (_device == nullptr || _device->ao == nullptr || _device->ao->sampleWidth == 0) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  // Order matters from here on: the timing expert takes results of the first two steps, and the
  // records take the timing expert's primitive ID.
  readDevice(status);
  makeTerminalUtilities(facade, status);
  if (status.isFatal()) return;
  // 5. Onboard samples (the width is not 0, checked above).
  _sampleWidth = _device->ao->sampleWidth;
  _onboardSamples = _device->ao->fifoSize * _sampleWidth / _sampleWidth;
  registerAttributes(facade, status);
  makeTimingExpert(facade, status);
  if (status.isFatal()) return;
  // 11. The DMA side.
  _dmaExpert = nCovaDX100::tDMAExpertFactory::createOutputExpert(status, 0);
  if (_dmaExpert != nullptr) _dmaExpert->slot44(facade, status);
  makeRecords(facade, status);
  if (status.isFatal()) return;
  // 13. Stream flavors; 14. no record has an export route.
  _outputStreamFlavor = nCaddo200::tStreamFlavorFactory::createOutputStreamFlavor(status);
  _bufferOutputStreamFlavor = nCaddo200::tStreamFlavorFactory::createBufferOutputStreamFlavor(status);
}

// The parent is borrowed, not owned: the destructor leaves it alone. When set, it is asked to
// create and disable a matching channel for each one handled here.
void tAORefactorDeviceExpert::setParentExpert(nArbo200::iDeviceExpert* parent, tStatus2& status) {
  if (status.isNotFatal()) _parent = parent;
}

// Children are only recorded, and the destructor does not delete them.
void tAORefactorDeviceExpert::addChildExpert(nArbo200::iDeviceExpert* child, tStatus2& status) {
  if (status.isFatal()) return;
  if (!_children.push_back(child)) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

// Turns a physical channel name into the index used for the duplicate and order checks. A failed
// lookup also returns 0, so callers must test status before using the result.
std::uint32_t tAORefactorDeviceExpert::findChannelIndex(const nArbo200::tString& physical, tStatus2& status) {
  const nHolvar100::tPhysicalChannelEntry* entry =
      _device->channels != nullptr
          ? nHolvar100::findPhysicalChannelEntry(_device->channels->aoChannels, physical.c_str(), status)
          : nullptr;
  // Raised only if the lookup itself reported nothing fatal, which keeps a more precise error from
  // being joined by a plain "not found". A device without a channel table ends up here as well.
  if (entry == nullptr && status.isNotFatal()) {
    tGenericStatusDescription description;
    addDeviceItem(description, _deviceName);
    description.addStringItem(kTagPhysicalChannel, physical.toU16String());
    raiseStatus(status, nHolvar100::kPhysicalChannelNotFound, kSource, __LINE__, &description);
  }
  return entry != nullptr ? entry->intervalConstraintKeys[0] : 0;
}

// Creates the calibration retriever on the first channel and shares it with all later ones, so the
// data is loaded once per device.
bool tAORefactorDeviceExpert::makeRetriever(tStatus2& status) {
  if (_calibrationRetriever != nullptr) return true;
  const char* className = _device->calibration != nullptr ? _device->calibration->aoRetrieverClass : kNominalRetriever;
  iCalibrationDataRetriever* retriever = newCalibrationDataRetriever(className, status);
  if (retriever == nullptr) return false;
  retriever->initialize(_configuration, _device, status);
  retriever->loadCalibrationData(status);
  if (status.isNotFatal()) {
    _calibrationRetriever = retriever;
    return true;
  }
  // A retriever that did not load is not kept: the next channel tries again.
  std::int32_t word = 0;
  // Goes through the object's own class, as in the destructor, because the retriever is known here
  // only by its interface.
  nTrell100::tObject* object = retriever->___VlkGetTObject();
  object->getClass()->deleteInstance(object, word);
  return false;
}

nArbo200::iChannelExpert* tAORefactorDeviceExpert::createChannel(
    const nArbo200::tString& channelName, const nArbo200::tPhysicalChannelConfigurationItr& where, tStatus2& status) {
  // A missing device record returns null without raising an error, so a null result alone does not
  // mean that status holds a reason.
  if (status.isFatal() || _device == nullptr) return nullptr;
  const nArbo200::tPhysicalChannelConfiguration& configuration = where.getPhysicalChannelConfigurationRef(status);
  if (status.isFatal()) return nullptr;
  const nArbo200::tString physical = configuration.getPhysicalChannelNameVtrRef()[0];
  const std::uint32_t index = findChannelIndex(physical, status);
  if (status.isFatal()) return nullptr;
  // Duplicates are found by index, not by name, so two names that resolve to the same index also
  // collide.
  for (const tAORefactorChannelExpert* existing : _channels) {
    if (existing->getChannelIndex() != index) continue;
    tGenericStatusDescription description;
    description.addStringItem(kTagPhysicalChannel, physical.toU16String());
    description.addStringItem(kTagChannel, channelName.toU16String());
    addDeviceItem(description, _deviceName);
    raiseStatus(status, nHolvar100::kDuplicatePhysicalChannel, kSource, __LINE__, &description);
    return nullptr;
  }
  // Some devices need channels added in rising order without gaps. If the last one has index 2,
  // only index 3 is accepted next; the first channel may have any index.
  if (_device->ao->consecutiveChannelFlag == 1 && !_channels.empty() &&
      index != _channels[_channels.size() - 1]->getChannelIndex() + 1) {
    tGenericStatusDescription description;
    description.addStringItem(kTagPhysicalChannel, physical.toU16String());
    addDeviceItem(description, _deviceName);
    raiseStatus(status, kChannelsNotConsecutive, kSource, __LINE__, &description);
    return nullptr;
  }
  // The parent builds its channel first, because the new channel takes that pointer in its
  // constructor.
  nArbo200::iChannelExpert* parentChannel = nullptr;
  if (_parent != nullptr) {
    parentChannel = _parent->createChannel(channelName, where.getParentPhysicalChannelConfigurationItr(status), status);
    if (status.isFatal()) return nullptr;
  }
  if (!makeRetriever(status)) return nullptr;
  // Each later channel also receives the first one; the first itself gets null there.
  auto* channel = new (std::nothrow) tAORefactorChannelExpert(
      *_taskFacade, _device, _deviceIdentifier, parentChannel, _channels.empty() ? nullptr : _channels[0], channelName,
      physical, index, _calibrationRetriever, _terminalUtilities, _deviceName, status);
  if (channel == nullptr) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  // The constructor reports failure through status, so a non-null pointer may still be unusable.
  // Until push_back succeeds nothing else owns the channel, and it must be deleted here.
  if (status.isFatal() || !_channels.push_back(channel)) {
    if (status.isNotFatal()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    delete channel;
    return nullptr;
  }
  if (parentChannel != nullptr) parentChannel->setChildChannelExpert(channel, status);
  // The pointer is lent to the caller. _channels keeps ownership until disableChannel or the
  // destructor deletes it.
  return channel;
}

void tAORefactorDeviceExpert::disableChannel(const nArbo200::tString& channelName, tStatus2& status) {
  if (status.isFatal()) return;
  // Removes the first channel with this name and passes the request on to the parent. An unknown
  // name changes nothing and raises no error.
  for (std::size_t i = 0; i < _channels.size(); ++i) {
    if (!(_channels[i]->getChannelName() == channelName)) continue;
    delete _channels[i];
    _channels.erase(i);
    if (_parent != nullptr) _parent->disableChannel(channelName, status);
    return;
  }
}

void tAORefactorDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isNotFatal()) _attributes.exportAttributes(writer, status);
}

void tAORefactorDeviceExpert::analyzeChannels(tStatus2& status) {
  if (status.isFatal()) return;
  // The code below reads _channels[0], so an empty list has to stop here.
  if (_channels.empty()) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  // Any other mode leaves the regeneration flag in _summary as it was.
  const std::int32_t regeneration = regenerationMode.getCoercedValue(status);
  if (regeneration == kRegenerationAllowed) _summary.regenerationAllowed = 1;
  if (regeneration == kRegenerationNotAllowed) _summary.regenerationAllowed = 0;
  // Every channel is verified before any comparison, because the checks below compare coerced
  // values across channels.
  for (tAORefactorChannelExpert* channel : _channels) channel->verifyChannel(status);
  if (status.isFatal()) return;

  tAORefactorChannelExpert& first = *_channels[0];
  // The values in _summary come from the first channel alone. That is enough because the loop
  // below rejects any channel whose compared values differ from it.
  _summary.onboardOnly = first.onboardOnly.getCoercedValue(status);
  _summary.value6287 = first.attribute6287.getCoercedValue(status);
  _summary.anySet6287 = first.attribute6287.isUserSet() ? 1 : 0;
  // The request, not what an earlier compile settled: a task may go back to immediate output.
  _summary.transferMode = first.transferMechanism.getDesiredValue();
  _summary.transferCondition = first.transferCondition.getCoercedValue(status);
  _summary.value10895 = first.familyTransfer10895.getCoercedValue(status);
  _summary.value12289 = first.familyTransfer12289.getCoercedValue(status);
  _summary.groundReference = first.groundingAllowed.getCoercedValue(status);
  _summary.anySetTransferCondition = first.transferCondition.isUserSet() ? 1 : 0;
  _summary.anySet10895 = first.familyTransfer10895.isUserSet() ? 1 : 0;
  _summary.anySet12289 = first.familyTransfer12289.isUserSet() ? 1 : 0;
  _summary.anySetTransferMode = first.transferMechanism.isUserSet() ? 1 : 0;
  if (status.isFatal()) return;

  // The first channel is visited too. It cannot differ from itself, but it still needs the
  // combination checks, above all when it is the only channel.
  for (tAORefactorChannelExpert* channel : _channels) {
    struct tCompared {
      nArbo200::tAttributeID id;
      bool differs;
    } const compared[] = {
        {kAttrAOTransferMechanism, channel->transferMechanism.coerced() != first.transferMechanism.coerced()},
        {kAttrAOTransferCondition, channel->transferCondition.coerced() != first.transferCondition.coerced()},
        {kAttrAOFamilyTransfer10895, channel->familyTransfer10895.coerced() != first.familyTransfer10895.coerced()},
        {kAttrAOFamilyTransfer12289, channel->familyTransfer12289.coerced() != first.familyTransfer12289.coerced()},
        {kAttrAO6287, channel->attribute6287.coerced() != first.attribute6287.coerced()},
        {kAttrAOGroundingAllowed, channel->groundingAllowed.coerced() != first.groundingAllowed.coerced()},
        {kAttrAOOnboardOnly, channel->onboardOnly.coerced() != first.onboardOnly.coerced()},
    };
    for (const tCompared& c : compared) {
      // Stops at the first fatal mismatch, so one error names one attribute even when several
      // differ.
      if (!c.differs || status.isFatal()) continue;
      tGenericStatusDescription description;
      addDeviceItem(description, _deviceName);
      description.addLineBreak(description.ownStatus());
      description.addPropertyIDItem(nHolvar100::nQVGarrow_1_0::kTagAttributeID, c.id);
      raiseStatus(status, nHolvar100::kAttributeMustMatchAcrossChannels, kSource, __LINE__, &description);
    }
    // The flags mean "set by the user on at least one channel". With three channels where only the
    // second set the condition, the flag goes 0, 1, 1 and stays 1.
    _summary.anySetTransferCondition |= channel->transferCondition.isUserSet() ? 1u : 0u;
    _summary.anySet10895 |= channel->familyTransfer10895.isUserSet() ? 1u : 0u;
    _summary.anySet12289 |= channel->familyTransfer12289.isUserSet() ? 1u : 0u;
    _summary.anySetTransferMode |= channel->transferMechanism.isUserSet() ? 1u : 0u;
    _summary.anySet6287 |= channel->attribute6287.isUserSet() ? 1u : 0u;
    // Onboard-only output needs regeneration, and it conflicts with programmed I/O only if a user
    // asked for that mechanism. The test sits inside the loop because anySetTransferMode grows
    // channel by channel.
    if (_summary.onboardOnly != 0 && status.isNotFatal()) {
      if (_summary.regenerationAllowed == 0) {
        raiseStatus(status, kOnboardOnlyWithoutRegeneration, kSource, __LINE__);
      } else if (_summary.transferMode == kTransferProgrammedIO && _summary.anySetTransferMode != 0) {
        raiseStatus(status, kOnboardOnlyWithProgrammedIO, kSource, __LINE__);
      }
    }
    // Called before the fatal test, so an error raised in this pass can carry the name of the
    // channel being examined.
    channel->addChannelNameToStatus(status);
    if (status.isFatal()) return;
  }
}

void tAORefactorDeviceExpert::retrieveReplies(std::uint32_t code, nArbo200::tAttribute<std::uint32_t>& mask,
                                              tStringList& names, std::uint32_t& fresh, tStatus2& status) {
  // The 4ull makes the product 64 bits wide, so the limit test sees the true size: 0x40000000
  // channels give 0x100000000 bytes and are refused.
  const std::uint64_t bytes = 4ull * _channels.size();
  if (bytes > 0xFFFFFFFFull) {
    raiseStatus(status, nHolvar100::kCountTooLargeFor32Bits, kSource, __LINE__);
    return;
  }
  nPavo100::tFixedSizeControlParameterBlock reply(static_cast<std::size_t>(bytes), status.statusWord());
  if (status.isFatal()) return;
  // The operation fills one word per channel, in the order of _channels.
  _taskFacade->executeControlOperation({_dacSettings.getPrimitiveID(), code}, nullptr, &reply, status);
  if (status.isFatal()) return;
  // Cleared only after the operation succeeded, so a failed one leaves the earlier names in place.
  names.clear();
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < _channels.size(); ++i) {
    const std::uint32_t word = reply.readU32(4 * i, status.statusWord());
    // The mask is the OR of all words, while names lists the channels with a nonzero word. Replies
    // of 0, 2 and 4 give a mask of 6 and the names of the second and third channels.
    value |= word;
    if (word != 0 && !names.push_back(_channels[i]->getChannelName())) {
      raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
      return;
    }
  }
  if (status.isFatal()) return;
  // An unchanged mask is not written again.
  if (mask.coerced() != value) mask.setCoercedValue(value, status);
  // Marks the names as ready for one retrieval. It is set last, so a reply that could not be fully
  // read does not set it.
  fresh = 1;
}

void tAORefactorDeviceExpert::retrieveNames(nArbo200::tAttribute<tStringList>& attribute, tStringList& names,
                                            std::uint32_t& fresh, tStatus2& status) {
  // Names are handed out once per control operation: this clears the mark, and the next retrieval
  // needs a new replies retrieval first.
  if (fresh != 0) {
    attribute.setCoercedValue(names, status);
    fresh = 0;
    return;
  }
  // Without fresh replies the old names are dropped before the error is raised, so a stale list is
  // not mistaken for a current one.
  if (!attribute.coerced().empty()) attribute.setCoercedValue({}, status);
  raiseStatus(status, nHolvar100::kControlOperationOutOfOrder, kSource, __LINE__);
}

void tAORefactorDeviceExpert::retrieve(nArbo200::iAttribute& attribute, tStatus2& status) {
  if (status.isFatal()) return;
  // The two code families keep separate names and marks, so retrieving replies for 259 does not
  // make the names for 260 available.
  switch (attribute.getID()) {
    case kAttrAODACReplies259:
      return retrieveReplies(kDACControlReplies259, replies259, _names259, _fresh259, status);
    case kAttrAODACNames259:
      return retrieveNames(names259, _names259, _fresh259, status);
    case kAttrAODACReplies260:
      return retrieveReplies(kDACControlReplies260, replies260, _names260, _fresh260, status);
    case kAttrAODACNames260:
      return retrieveNames(names260, _names260, _fresh260, status);
    default:
      raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
  }
}

}  // namespace nHoldex100
