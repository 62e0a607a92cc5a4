/*
 * Builds, serves and tears down the parts that make up one device's analog input in a task.
 * initialize runs numbered steps in a fixed order, because later ones use what earlier ones
 * stored: the configuration object gives the product number, that gives the device record, and the
 * record names the classes of the timing expert, the retriever and the supervisors. Steps report
 * through one shared status and do nothing once it is fatal, so a failed initialize leaves a
 * partly built object that the destructor can still release. Afterwards channel calls go to the
 * digitizer and, where one is set, to the parent expert, while timing analysis goes to the
 * children.
 */
#include "experts/ai/aiDeviceExpert.h"

#include <new>

#include "experts/framework/generated/attributeHashes.h"
#include "experts/routes/routeSpecifierStrategy.h"
#include "initializers/initializerDispatch.h"
#include "nArbo200/tPhysicalChannelConfiguration.h"
#include "nArbo200/timingExperts.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "runtime/core/status.h"

namespace nHoldex100 {
namespace {

using nHolvar100::raiseStatus;
using nWenda100::tStatus2;

constexpr char kSource[] = "tAIDeviceExpert";
constexpr char kDummyRetriever[] = "nHoldex100::tDummyAICalibrationDataRetriever";
// A fixed number given to raiseStatus in place of __LINE__, so the reported position stays the
// same when code above it moves.
constexpr std::uint32_t kLineRouteExpert = 618;
// The class set keeps the immediate-DMA supervisor in its first empty entry.
constexpr std::size_t kAIClassImmediateDMATransferSupervisor = 4;

// Built on the first call and then shared by all experts of this class, since the table does not
// depend on a device.
const tAIDeviceExpertAttributeHash& hash() {
  static const tAIDeviceExpertAttributeHash instance;
  return instance;
}

// Gives an empty name instead of null when the record, its class set or the entry is absent, so
// the result can be handed straight to name.assign or a class lookup.
const char* classNameAt(const nHolvar100::tDeviceDescription* device, std::size_t slot) {
  if (device == nullptr || device->ai == nullptr || device->ai->classSet == nullptr) return "";
  const char* name = device->ai->classSet[slot];
  return name != nullptr ? name : "";
}

// Deleted through its class, as the broker made it; the delete's own error
// stays here.
void deleteThroughBroker(nTrell100::tObject* object) noexcept {
  if (object == nullptr) return;
  std::int32_t word = 0;
  object->getClass()->deleteInstance(object, word);
}

}  // namespace

HOLVARU_DEFINE_BROKER_CLASS(tAIDeviceExpert, "nHoldex100::tAIDeviceExpert");

// The attributes get just their IDs here; registerAttributes puts them into the map once there is
// a task facade.
tAIDeviceExpert::tAIDeviceExpert() noexcept
    : bufferSize(kAttrAIBufferSize),
      onboardBufferSize(kAttrAIOnboardBufferSize),
      overwriteMode(kAttrAIOverwriteMode),
      waitMode(kAttrAIWaitMode),
      sleepTime(kAttrAISleepTime),
      attribute8903(kAttrAI8903),
      attribute8985(kAttrAI8985) {}

// The members the list does not name (attributes, managers, terminal,
// strings) go with the object, the managers last to first.
tAIDeviceExpert::~tAIDeviceExpert() {
  // The route expert was initialized with the terminal utilities, so it goes before they are
  // destroyed below.
  delete _routeExpert;
  _routeExpert = nullptr;
  // A destructor has nobody to report to, so errors of destroying the flavors end in this local
  // status.
  tStatus2 ignored;
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_bufferInputStreamFlavor, ignored);
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(_inputStreamFlavor, ignored);
  nRilo220::tTerminalUtilitiesFactory::destroy(_terminalUtilities);
  delete _accessorySequence;
  delete _digitizer;
  // The timing expert and the retriever were created by class name, so they are released through
  // their class and not with a plain delete.
  if (_timingExpert != nullptr)
    deleteThroughBroker(static_cast<nArbo200::iTimingExpert*>(_timingExpert)->___VlkGetTObject());
  if (_calibrationRetriever != nullptr) deleteThroughBroker(_calibrationRetriever->___VlkGetTObject());
  destroyDMAInputExpert();
  deleteThroughBroker(_waitForNextSampleClockExpert);
  // A fresh status, so that an error left by the flavors cannot keep the hardware configuration
  // from being finalized.
  tStatus2 finalization;
  nFerro100::tMHWConfiguration::finalize(_hardwareConfiguration, finalization);
}

void tAIDeviceExpert::destroyDMAInputExpert() noexcept {
  if (_dmaInputExpert == nullptr) return;
  nCovaDX100::tDMAExpertFactory::destroyInputExpert(_dmaInputExpert);
  _dmaInputExpert = nullptr;
}

bool tAIDeviceExpert::routeFieldSet() const noexcept {
  // One nonzero word is enough: {0, 5} counts as set, {0, 0} does not, and neither does a record
  // without the field.
  return _deviceRecord != nullptr && _deviceRecord->exportRoute != nullptr &&
         (_deviceRecord->exportRoute[0] != 0 || _deviceRecord->exportRoute[1] != 0);
}

nTrell100::tObject* tAIDeviceExpert::queryExpertInterface(const nTrell100::tClassID& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  // Class IDs are compared by address, as each interface has a single ID object. The static_cast
  // picks which of the interfaces is asked for its broker object.
  if (&wanted == &nCaddo200::iTerminalProviderExpert::classID()) {
    return static_cast<nCaddo200::iTerminalProviderExpert*>(this)->___VlkGetTObject();
  }
  if (&wanted == &nArbo200::iControlProviderExpert::classID()) {
    return static_cast<nArbo200::iControlProviderExpert*>(this)->___VlkGetTObject();
  }
  if (&wanted == &iCapsProvider::classID()) return static_cast<iCapsProvider*>(this)->___VlkGetTObject();
  // Null until makeTimingExpert has succeeded in creating one; a query for the timing interface
  // then answers null without an error.
  nTrell100::tObject* timing =
      _timingExpert != nullptr ? static_cast<nArbo200::iTimingExpert*>(_timingExpert)->___VlkGetTObject() : nullptr;
  if (&wanted == &nArbo200::iTimingExpert::classID()) return timing;
  // The timing expert decides at run time whether it supports this interface. When the cast fails,
  // the query falls through the remaining tests to the null at the end.
  if (&wanted == &nArbo200::iSupportedSyncStrategies::classID() &&
      nTrell100::cast<nArbo200::iSupportedSyncStrategies>(timing) != nullptr) {
    return timing;
  }
  if (&wanted == &nArbo200::iWaitForNextSampleClockExpert::classID()) return _waitForNextSampleClockExpert;
  if (&wanted == &nSkarv100::iAccessoryControlOperationSequence::classID()) {
    // Made on the first query and kept, so later queries get the same object; the destructor
    // deletes it. A failed allocation gives null and is tried again at the next query.
    if (_accessorySequence == nullptr) {
      _accessorySequence = new (std::nothrow) nSkarv100::tAccessoryControlOperationSequence(status);
    }
    return _accessorySequence != nullptr
               ? static_cast<nSkarv100::iAccessoryControlOperationSequence*>(_accessorySequence)->___VlkGetTObject()
               : nullptr;
  }
  if (&wanted == &nSkarv100::iSynchronousScanningMaster::classID() && status.isNotFatal() && _digitizer != nullptr &&
      _digitizer->scanningMaster() != nullptr) {
    return static_cast<nSkarv100::iSynchronousScanningMaster*>(_digitizer->scanningMaster())->___VlkGetTObject();
  }
  return nullptr;
}

nArbo200::iAttribute* tAIDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const std::uint32_t* kind =
      _deviceRecord != nullptr && _deviceRecord->ai != nullptr ? _deviceRecord->ai->adcKind() : nullptr;
  // Some attributes exist just for one converter kind: 10726 and 10727 for kind 6, 10902 to 10905
  // for kind 7. Asking for 10903 on kind 6, or on a device without a kind, gives null with the
  // status unchanged. Other IDs go straight to the map.
  if (id == 10726 || id == 10727) {
    if (kind == nullptr || *kind != 6) return nullptr;
  } else if (id >= 10902 && id <= 10905) {
    if (kind == nullptr || *kind != 7) return nullptr;
  }
  return _attributeMap.getAttributePtr(id, status);
}

void tAIDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configurationObject,
                                 tStatus2& status) {
  // The caller's reference is the host's; this one is released on every way out.
  ItessaObjectEZPtr given(configurationObject);
  if (status.isFatal()) return;
  // Registration comes before anything is stored, so a failure here leaves the facade and
  // configuration members empty.
  registerAttributes(facade, status);
  if (status.isFatal()) return;
  _taskFacade = &facade;
  _configuration = given;
  // Any nonzero property becomes exactly 1, the value initializeManagers later copies into the
  // transfer settings.
  _simulated = getObjectPropertyU32(_configuration, kPropertySimulated, status.statusWord()) != 0 ? 1u : 0u;
  makeTerminalUtilities(facade, status);
  if (status.isFatal()) return;
  const std::uint32_t product = getObjectPropertyU32(_configuration, kPropertyProductNumber, status.statusWord());
  if (status.isFatal()) return;
  // The result is passed on unchecked, since initializeWithRecord refuses a null record itself.
  const nHolvar100::tDeviceDescription* record = nHolvar100::findDeviceDescription(product, status);
  initializeWithRecord(record, status);
}

// Steps 1 and 2.
void tAIDeviceExpert::registerAttributes(nArbo200::iTaskFacade& facade, tStatus2& status) {
  // The map gets its facade and hash table before the attributes are added to it.
  _attributeMap.initialize(&facade, hash(), status);
  _attributeMap.addAttribute(bufferSize, status);
  _attributeMap.addAttribute(onboardBufferSize, status);
  _attributeMap.addAttribute(overwriteMode, status);
  _attributeMap.addAttribute(waitMode, status);
  _attributeMap.addAttribute(sleepTime, status);
  _attributeMap.addAttribute(attribute8903, status);
  _attributeMap.addAttribute(attribute8985, status);
}

// Steps 5 and 6.
void tAIDeviceExpert::makeTerminalUtilities(nArbo200::iTaskFacade& facade, tStatus2& status) {
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(
      facade.queryInterface(nRilo220::iPrimitiveSettingsManager::classID(), status));
  if (status.isFatal()) return;
  // The facade answered without an error, but with no object or one that is not a settings
  // manager.
  if (manager == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return;
  }
  nArbo200::tString hostName;
  manager->getHostName(hostName, status);
  const std::uint32_t task = manager->getTaskNumber(status);
  // One check covers both reads: utilities must not be created from a host name or task number
  // that failed to arrive.
  if (status.isFatal()) return;
  _terminalUtilities = nRilo220::tTerminalUtilitiesFactory::create(task, hostName, status);
}

// Steps 7 on, once the record is known.
void tAIDeviceExpert::initializeWithRecord(const nHolvar100::tDeviceDescription* record, tStatus2& status) {
  if (status.isFatal()) return;
  _deviceRecord = record;
  // The steps below use _deviceRecord->ai without testing it again, so a record without an
  // analog-input block has to stop here.
  if (_deviceRecord == nullptr || _deviceRecord->ai == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  // These three steps test the status themselves, so one check after the last is enough. It has to
  // come before step 12, which uses the hardware configuration and the GUID they fetch.
  openHardwareConfiguration(status);
  readDeviceGUID(status);
  makeCalibrationRetriever(status);
  if (status.isFatal()) return;
  // 11.
  const nHolvar100::tAISampleFormatBlock* format = _deviceRecord->ai->sampleFormat;
  // A size of 0 stands for a device whose record gives no FIFO size.
  _fifoSizeBytes = format != nullptr && format->fifoSizeInBytes != nullptr ? *format->fifoSizeInBytes : 0;
  // 12.
  std::u16string identifier;
  _hardwareConfiguration->getDeviceConfiguration().getDeviceIdentifier(_deviceGUID, identifier, status);
  if (status.isFatal()) return;
  _deviceIdentifier = nArbo200::tString(std::u16string_view(identifier));
  // The string reports a failed allocation through a flag instead of the status, so it has to be
  // asked.
  if (_deviceIdentifier.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  // The digitizer is handed the address of _deviceIdentifier and the GUID by reference, which is
  // why both are filled by now.
  makeDigitizer(status);
  // 14.
  if (status.isFatal()) return;
  initializeAIDeviceAttributes(*_deviceRecord, _attributeMap, status);
  // 15.
  if (status.isFatal()) return;
  // The facade is asked just to prove that the task offers channel access; the pointer itself is
  // not kept.
  nTrell100::tObject* channelFacade = _taskFacade->queryInterface(nArbo200::iChannelTaskFacade::classID(), status);
  if (status.isFatal()) return;
  if (nTrell100::cast<nArbo200::iChannelTaskFacade>(channelFacade) == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return;
  }
  makeTimingExpert(status);
  if (status.isFatal()) return;
  // 17.
  _dmaInputExpert = nCovaDX100::tDMAExpertFactory::createInputExpert(status, 0);
  if (_dmaInputExpert != nullptr) _dmaInputExpert->initialize(*_taskFacade, status);
  initializeManagers(status);
  if (status.isFatal()) return;
  // 21. A retriever that also lists addresses is the builder's source.
  _networkSettingsBuilder.initialize(*_taskFacade, _configuration,
                                     dynamic_cast<iAddressListSource*>(_calibrationRetriever), _deviceRecord, status);
  makeStreamFlavors(status);
  makeRouteExpert(status);
  if (status.isFatal()) return;
  // Set last, so both callbacks are still null when any earlier step has failed.
  _immediateTransferCallback = &tAIDeviceExpert::configureImmediateTransfer;
  _dmaTransferCallback = &tAIDeviceExpert::configureDMATransfer;
}

// Step 8.
void tAIDeviceExpert::openHardwareConfiguration(tStatus2& status) {
  if (status.isFatal()) return;
  if (!_configuration) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  ItessaStorageEZPtr storage;
  // A true result means the call failed and its error is already in the status.
  if (storeConfigurationResult(_configuration->GetStorage(storage.receive()), status)) return;
  _hardwareConfiguration = nFerro100::tMHWConfiguration::initialize2(storage.get(), status);
}

// Step 9.
void tAIDeviceExpert::readDeviceGUID(tStatus2& status) {
  if (status.isFatal()) return;
  if (!_configuration) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  storeConfigurationResult(_configuration->GetGUID(&_deviceGUID), status);
}

// Step 10.
void tAIDeviceExpert::makeCalibrationRetriever(tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tCalibrationDescription* calibration = _deviceRecord->calibration;
  // A device without a calibration description gets the dummy retriever, which is neither
  // initialized nor loaded here, so createChannel still has a retriever to pass on.
  if (calibration == nullptr) {
    _calibrationRetriever = newCalibrationDataRetriever(kDummyRetriever, status);
    return;
  }
  _calibrationRetriever = newCalibrationDataRetriever(calibration->aiRetrieverClass, status);
  if (_calibrationRetriever == nullptr || status.isFatal()) return;
  _calibrationRetriever->initialize(_configuration, _deviceRecord, status);
  // Loading follows initialize and is left out for the network carrier family. A record without a
  // family entry does load.
  if (_deviceRecord->family == nullptr || _deviceRecord->family->familyCode != nHolvar100::kFamilyNetworkCarrier) {
    _calibrationRetriever->loadCalibrationData(status);
  }
}

// Step 13.
void tAIDeviceExpert::makeDigitizer(tStatus2& status) {
  if (status.isFatal()) return;
  // The nothrow form gives null instead of an exception, and that null is turned into a status
  // below.
  _digitizer = new (std::nothrow) tAIDigitizerSubExpert(*_taskFacade, _deviceGUID, _configuration.get(), _deviceRecord,
                                                        _attributeMap, &_deviceIdentifier, status);
  if (_digitizer == nullptr) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

// Step 16.
void tAIDeviceExpert::makeTimingExpert(tStatus2& status) {
  if (status.isFatal()) return;
  const char* name = classNameAt(_deviceRecord, nHolvar100::kAIClassTimingExpert);
  // The name is looked up first, so an absent or unregistered class ends in kNullPointer before
  // createByName is tried.
  if (nTrell100::tClass::forName(name) == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  _timingExpert = nHolvar100::createByName<tAITimingExpert>(name, status.statusWord());
  // The expert may exist although the status is fatal; it stays in the member for the destructor
  // and is not initialized.
  if (_timingExpert == nullptr || status.isFatal()) return;
  _timingExpert->initializeTiming(*_taskFacade, _configuration, _terminalUtilities, _deviceGUID, _deviceRecord, status);
}

// Steps 18 to 20.
void tAIDeviceExpert::initializeManagers(tStatus2& status) {
  if (status.isFatal()) return;
  // Device and user records differ in the first argument of their environment, 2 against 1.
  const nPavo100::tEnvironmentID device(2, 0, "");
  const nPavo100::tEnvironmentID user(1, 0, "");
  nPavo100::tPlatformString name;
  // Gives a record its identifier from the device GUID and a primitive name. It does nothing on a
  // fatal status, so it can follow each manager's initialize without a check in between.
  auto identify = [&](nPavo100::tGeneralIdentifier& identifier, const char* primitive) {
    if (status.isFatal()) return;
    identifier = nPavo100::tGeneralIdentifier(_deviceGUID, primitive, 0);
    if (identifier.allocationFailed()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  };
  name.assign(classNameAt(_deviceRecord, nHolvar100::kAIClassSubsystemSupervisor));
  _subsystemSettings.initialize(*_taskFacade, device, name, status);
  identify(_subsystemSettings.getSettings().identifier, "AISubsystem");
  name.assign(classNameAt(_deviceRecord, nHolvar100::kAIClassDeviceFIFOSupervisor));
  _fifoSettings.initialize(*_taskFacade, device, name, status);
  identify(_fifoSettings.getSettings().identifier, "AIDeviceFIFO");
  struct tTransfer {
    tSettingsManager<nHolvar100::tAIImmediateTransferSettings>* manager;
    std::size_t slot;
    const char* primitive;
  };
  // Both immediate records are set up alike and differ in class slot and primitive name, so one
  // loop handles them. The simulated flag is written after the identifier and is skipped when
  // either step failed.
  for (const tTransfer& t :
       {tTransfer{&_immediateSettings, nHolvar100::kAIClassImmediateTransferSupervisor, "AIImmediateTransfer"},
        tTransfer{&_immediateDMASettings, kAIClassImmediateDMATransferSupervisor, "AIImmediateDMATransfer"}}) {
    name.assign(classNameAt(_deviceRecord, t.slot));
    t.manager->initialize(*_taskFacade, device, name, status);
    identify(t.manager->getSettings().identifier, t.primitive);
    if (status.isNotFatal()) t.manager->getSettings().field21 = _simulated;
  }
  name.assign(classNameAt(_deviceRecord, nHolvar100::kAIClassBulkTransferSupervisor));
  _dmaSettings.initialize(*_taskFacade, device, name, status);
  identify(_dmaSettings.getSettings().identifier, "AI_DMATransfer");
  // The DMA record keeps the simulated flag in field7, where the immediate ones use field21.
  if (status.isNotFatal()) _dmaSettings.getSettings().field7 = _simulated;
  // The user-side records take their supervisor classes from the same slots as the device-side
  // ones. The \"User\" ending and the environment keep the two apart.
  for (const tTransfer& t :
       {tTransfer{&_immediateUserSettings, nHolvar100::kAIClassImmediateTransferSupervisor, "AIImmediateTransferUser"},
        tTransfer{&_immediateDMAUserSettings, kAIClassImmediateDMATransferSupervisor, "AIImmediateDMATransferUser"}}) {
    name.assign(classNameAt(_deviceRecord, t.slot));
    t.manager->initialize(*_taskFacade, user, name, status);
    identify(t.manager->getSettings().identifier, t.primitive);
    if (status.isNotFatal()) t.manager->getSettings().field21 = _simulated;
  }
}

// Step 22: a new flavor that fails is destroyed again.
void tAIDeviceExpert::makeStreamFlavors(tStatus2& status) {
  if (status.isFatal()) return;
  _inputStreamFlavor = nCaddo200::tStreamFlavorFactory::createInputStreamFlavor(status);
  nCaddo200::iStreamFlavor* made = nCaddo200::tStreamFlavorFactory::createBufferInputStreamFlavor(status);
  if (made != nullptr && status.isNotFatal()) {
    _bufferInputStreamFlavor = nTrell100::cast<nCaddo200::iBufferInputStreamFlavor>(made);
    if (_bufferInputStreamFlavor == nullptr) raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
  }
  // A flavor already stored in the member belongs to the destructor, so destroying it here too
  // would free it twice. It is destroyed here when the status went bad before the cast or when the
  // cast failed.
  if (status.isFatal() && _bufferInputStreamFlavor == nullptr) {
    tStatus2 ignored;
    nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(made, ignored);
  }
}

// Step 23.
void tAIDeviceExpert::makeRouteExpert(tStatus2& status) {
  // A device without a route field is not an error; it simply has no route expert.
  if (status.isFatal() || !routeFieldSet()) return;
  _routeExpert = new (std::nothrow) tRouteExpert();
  if (_routeExpert == nullptr) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineRouteExpert);
    return;
  }
  tRilxRouteSpecifierStrategyParamBlock block;
  _routeExpert->initialize(_taskFacade, _terminalUtilities, _deviceGUID, &block, status);
}

void tAIDeviceExpert::setParentExpert(nArbo200::iDeviceExpert* parent, tStatus2& status) {
  // The parent is kept as a plain pointer and not owned: the destructor leaves it alone.
  if (status.isNotFatal()) _parentExpert = parent;
}

void tAIDeviceExpert::addChildExpert(nArbo200::iDeviceExpert* child, tStatus2& status) {
  if (status.isFatal()) return;
  // push_back reports a failed allocation by returning false, in which case the child is not kept.
  if (!_childExperts.push_back(child)) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

// Creates the channel from the top of the chain down: the parent makes its channel first, because
// the digitizer is given that one when it builds its own. If the device's part then fails, the
// parent's channel is disabled again, so a failed call does not leave half a pair behind.
nArbo200::iChannelExpert* tAIDeviceExpert::createChannel(const nArbo200::tString& channelName,
                                                         const nArbo200::tPhysicalChannelConfigurationItr& where,
                                                         tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (channelName.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  if (_digitizer == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return nullptr;
  }
  nArbo200::iChannelExpert* parentChannel = nullptr;
  if (_parentExpert != nullptr) {
    // The parent works on its own level of the physical channel, hence the parent iterator. If it
    // fails there is nothing of this device to undo.
    parentChannel =
        _parentExpert->createChannel(channelName, where.getParentPhysicalChannelConfigurationItr(status), status);
    if (status.isFatal()) return nullptr;
  }
  const nArbo200::tPhysicalChannelConfiguration& physical = where.getPhysicalChannelConfigurationRef(status);
  // The reference is not used when fetching it failed; the null channel then goes through the same
  // undo as a failed creation.
  tAIChannelExpert* channel =
      status.isNotFatal()
          ? _digitizer->createChannel(channelName, physical, _calibrationRetriever, parentChannel, status)
          : nullptr;
  if (status.isFatal()) {
    // The parent drops its channel under a status of its own, so its
    // success cannot hide this failure.
    if (_parentExpert != nullptr) {
      tStatus2 parentStatus;
      _parentExpert->disableChannel(channelName, parentStatus);
      if (parentStatus.isFatal()) nHolvar100::mergeStatus(status, parentStatus);
    }
    return nullptr;
  }
  return channel;
}

void tAIDeviceExpert::disableChannel(const nArbo200::tString& channelName, tStatus2& status) {
  if (status.isFatal()) return;
  if (channelName.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  // A missing digitizer is accepted here, unlike in createChannel, as there is no channel to
  // disable. The parent is called whatever the digitizer left in the status.
  if (_digitizer != nullptr) _digitizer->disableChannel(channelName, status);
  if (_parentExpert != nullptr) _parentExpert->disableChannel(channelName, status);
}

void tAIDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isNotFatal()) _attributeMap.exportAttributes(writer, status);
}

void tAIDeviceExpert::analyzeChannels(tStatus2& status) {
  if (status.isFatal()) return;
  if (_digitizer == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  _digitizer->analyzeChannels(status);
}

// Every child hears it, whatever an earlier one left in the status.
void tAIDeviceExpert::analyzeTiming(tStatus2& status) {
  if (status.isFatal()) return;
  for (nArbo200::iDeviceExpert* child : _childExperts) child->analyzeTiming(status);
}

}  // namespace nHoldex100
