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
constexpr std::uint32_t kLineRouteExpert = 618;
// The class set keeps the immediate-DMA supervisor in its first empty entry.
constexpr std::size_t kAIClassImmediateDMATransferSupervisor = 4;

const tAIDeviceExpertAttributeHash& hash() {
  static const tAIDeviceExpertAttributeHash instance;
  return instance;
}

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
  delete routeExpert;
  routeExpert = nullptr;
  tStatus2 ignored;
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(bufferInputStreamFlavor, ignored);
  nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(inputStreamFlavor, ignored);
  nRilo220::tTerminalUtilitiesFactory::destroy(terminalUtilities);
  delete accessorySequence;
  delete digitizer;
  if (timingExpert != nullptr)
    deleteThroughBroker(static_cast<nArbo200::iTimingExpert*>(timingExpert)->___VlkGetTObject());
  if (calibrationRetriever != nullptr) deleteThroughBroker(calibrationRetriever->___VlkGetTObject());
  destroyDMAInputExpert();
  deleteThroughBroker(waitForNextSampleClockExpert);
  tStatus2 finalization;
  nFerro100::tMHWConfiguration::finalize(hardwareConfiguration, finalization);
}

void tAIDeviceExpert::destroyDMAInputExpert() noexcept {
  if (dmaInputExpert == nullptr) return;
  nCovaDX100::tDMAExpertFactory::destroyInputExpert(dmaInputExpert);
  dmaInputExpert = nullptr;
}

bool tAIDeviceExpert::routeFieldSet() const noexcept {
  return deviceRecord != nullptr && deviceRecord->exportRoute != nullptr &&
         (deviceRecord->exportRoute[0] != 0 || deviceRecord->exportRoute[1] != 0);
}

nTrell100::tObject* tAIDeviceExpert::queryExpertInterface(const nTrell100::tClassID& wanted, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (&wanted == &nCaddo200::iTerminalProviderExpert::classID()) {
    return static_cast<nCaddo200::iTerminalProviderExpert*>(this)->___VlkGetTObject();
  }
  if (&wanted == &nArbo200::iControlProviderExpert::classID()) {
    return static_cast<nArbo200::iControlProviderExpert*>(this)->___VlkGetTObject();
  }
  if (&wanted == &iCapsProvider::classID()) return static_cast<iCapsProvider*>(this)->___VlkGetTObject();
  nTrell100::tObject* timing =
      timingExpert != nullptr ? static_cast<nArbo200::iTimingExpert*>(timingExpert)->___VlkGetTObject() : nullptr;
  if (&wanted == &nArbo200::iTimingExpert::classID()) return timing;
  if (&wanted == &nArbo200::iSupportedSyncStrategies::classID() &&
      nTrell100::cast<nArbo200::iSupportedSyncStrategies>(timing) != nullptr) {
    return timing;
  }
  if (&wanted == &nArbo200::iWaitForNextSampleClockExpert::classID()) return waitForNextSampleClockExpert;
  if (&wanted == &nSkarv100::iAccessoryControlOperationSequence::classID()) {
    if (accessorySequence == nullptr) {
      accessorySequence = new (std::nothrow) nSkarv100::tAccessoryControlOperationSequence(status);
    }
    return accessorySequence != nullptr
               ? static_cast<nSkarv100::iAccessoryControlOperationSequence*>(accessorySequence)->___VlkGetTObject()
               : nullptr;
  }
  if (&wanted == &nSkarv100::iSynchronousScanningMaster::classID() && status.isNotFatal() && digitizer != nullptr &&
      digitizer->scanningMaster() != nullptr) {
    return static_cast<nSkarv100::iSynchronousScanningMaster*>(digitizer->scanningMaster())->___VlkGetTObject();
  }
  return nullptr;
}

nArbo200::iAttribute* tAIDeviceExpert::queryDeviceAttributePtr(nArbo200::tAttributeID id, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const std::uint32_t* kind =
      deviceRecord != nullptr && deviceRecord->ai != nullptr ? deviceRecord->ai->adcKind() : nullptr;
  if (id == 10726 || id == 10727) {
    if (kind == nullptr || *kind != 6) return nullptr;
  } else if (id >= 10902 && id <= 10905) {
    if (kind == nullptr || *kind != 7) return nullptr;
  }
  return attributeMap.getAttributePtr(id, status);
}

void tAIDeviceExpert::initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configurationObject,
                                 tStatus2& status) {
  // The caller's reference is the host's; this one is released on every way out.
  ItessaObjectEZPtr given(configurationObject);
  if (status.isFatal()) return;
  registerAttributes(facade, status);
  if (status.isFatal()) return;
  taskFacade = &facade;
  configuration = given;
  simulated = getObjectPropertyU32(configuration, kPropertySimulated, status.statusWord()) != 0 ? 1u : 0u;
  makeTerminalUtilities(facade, status);
  if (status.isFatal()) return;
  const std::uint32_t product = getObjectPropertyU32(configuration, kPropertyProductNumber, status.statusWord());
  if (status.isFatal()) return;
  const nHolvar100::tDeviceDescription* record = nHolvar100::findDeviceDescription(product, status);
  initializeWithRecord(record, status);
}

// Steps 1 and 2.
void tAIDeviceExpert::registerAttributes(nArbo200::iTaskFacade& facade, tStatus2& status) {
  attributeMap.initialize(&facade, hash(), status);
  attributeMap.addAttribute(bufferSize, status);
  attributeMap.addAttribute(onboardBufferSize, status);
  attributeMap.addAttribute(overwriteMode, status);
  attributeMap.addAttribute(waitMode, status);
  attributeMap.addAttribute(sleepTime, status);
  attributeMap.addAttribute(attribute8903, status);
  attributeMap.addAttribute(attribute8985, status);
}

// Steps 5 and 6.
void tAIDeviceExpert::makeTerminalUtilities(nArbo200::iTaskFacade& facade, tStatus2& status) {
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(
      facade.queryInterface(nRilo220::iPrimitiveSettingsManager::classID(), status));
  if (status.isFatal()) return;
  if (manager == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return;
  }
  nArbo200::tString hostName;
  manager->getHostName(hostName, status);
  const std::uint32_t task = manager->getTaskNumber(status);
  if (status.isFatal()) return;
  terminalUtilities = nRilo220::tTerminalUtilitiesFactory::create(task, hostName, status);
}

// Steps 7 on, once the record is known.
void tAIDeviceExpert::initializeWithRecord(const nHolvar100::tDeviceDescription* record, tStatus2& status) {
  if (status.isFatal()) return;
  deviceRecord = record;
  if (deviceRecord == nullptr || deviceRecord->ai == nullptr) {
    raiseStatus(status, nHolvar100::kInvalidArgument, kSource, __LINE__);
    return;
  }
  openHardwareConfiguration(status);
  readDeviceGUID(status);
  makeCalibrationRetriever(status);
  if (status.isFatal()) return;
  // 11.
  const nHolvar100::tAISampleFormatBlock* format = deviceRecord->ai->sampleFormat;
  fifoSizeBytes = format != nullptr && format->fifoSizeInBytes != nullptr ? *format->fifoSizeInBytes : 0;
  // 12.
  std::u16string identifier;
  hardwareConfiguration->getDeviceConfiguration().getDeviceIdentifier(deviceGUID, identifier, status);
  if (status.isFatal()) return;
  deviceIdentifier = nArbo200::tString(std::u16string_view(identifier));
  if (deviceIdentifier.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return;
  }
  makeDigitizer(status);
  // 14.
  if (status.isFatal()) return;
  initializeAIDeviceAttributes(*deviceRecord, attributeMap, status);
  // 15.
  if (status.isFatal()) return;
  nTrell100::tObject* channelFacade = taskFacade->queryInterface(nArbo200::iChannelTaskFacade::classID(), status);
  if (status.isFatal()) return;
  if (nTrell100::cast<nArbo200::iChannelTaskFacade>(channelFacade) == nullptr) {
    raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
    return;
  }
  makeTimingExpert(status);
  if (status.isFatal()) return;
  // 17.
  dmaInputExpert = nCovaDX100::tDMAExpertFactory::createInputExpert(status, 0);
  if (dmaInputExpert != nullptr) dmaInputExpert->initialize(*taskFacade, status);
  initializeManagers(status);
  if (status.isFatal()) return;
  // 21. A retriever that also lists addresses is the builder's source.
  networkSettingsBuilder.initialize(*taskFacade, configuration, dynamic_cast<iAddressListSource*>(calibrationRetriever),
                                    deviceRecord, status);
  makeStreamFlavors(status);
  makeRouteExpert(status);
  if (status.isFatal()) return;
  immediateTransferCallback = &tAIDeviceExpert::configureImmediateTransfer;
  dmaTransferCallback = &tAIDeviceExpert::configureDMATransfer;
}

// Step 8.
void tAIDeviceExpert::openHardwareConfiguration(tStatus2& status) {
  if (status.isFatal()) return;
  if (!configuration) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  ItessaStorageEZPtr storage;
  if (storeConfigurationResult(configuration->GetStorage(storage.receive()), status)) return;
  hardwareConfiguration = nFerro100::tMHWConfiguration::initialize2(storage.get(), status);
}

// Step 9.
void tAIDeviceExpert::readDeviceGUID(tStatus2& status) {
  if (status.isFatal()) return;
  if (!configuration) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  storeConfigurationResult(configuration->GetGUID(&deviceGUID), status);
}

// Step 10.
void tAIDeviceExpert::makeCalibrationRetriever(tStatus2& status) {
  if (status.isFatal()) return;
  const nHolvar100::tCalibrationDescription* calibration = deviceRecord->calibration;
  if (calibration == nullptr) {
    calibrationRetriever = newCalibrationDataRetriever(kDummyRetriever, status);
    return;
  }
  calibrationRetriever = newCalibrationDataRetriever(calibration->aiRetrieverClass, status);
  if (calibrationRetriever == nullptr || status.isFatal()) return;
  calibrationRetriever->initialize(configuration, deviceRecord, status);
  if (deviceRecord->family == nullptr || deviceRecord->family->familyCode != nHolvar100::kFamilyNetworkCarrier) {
    calibrationRetriever->loadCalibrationData(status);
  }
}

// Step 13.
void tAIDeviceExpert::makeDigitizer(tStatus2& status) {
  if (status.isFatal()) return;
  digitizer = new (std::nothrow) tAIDigitizerSubExpert(*taskFacade, deviceGUID, configuration.get(), deviceRecord,
                                                       attributeMap, &deviceIdentifier, status);
  if (digitizer == nullptr) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

// Step 16.
void tAIDeviceExpert::makeTimingExpert(tStatus2& status) {
  if (status.isFatal()) return;
  const char* name = classNameAt(deviceRecord, nHolvar100::kAIClassTimingExpert);
  if (nTrell100::tClass::forName(name) == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  timingExpert = nHolvar100::createByName<tAITimingExpert>(name, status.statusWord());
  if (timingExpert == nullptr || status.isFatal()) return;
  timingExpert->initializeTiming(*taskFacade, configuration, terminalUtilities, deviceGUID, deviceRecord, status);
}

// Steps 18 to 20.
void tAIDeviceExpert::initializeManagers(tStatus2& status) {
  if (status.isFatal()) return;
  const nPavo100::tEnvironmentID device(2, 0, "");
  const nPavo100::tEnvironmentID user(1, 0, "");
  nPavo100::tPlatformString name;
  auto identify = [&](nPavo100::tGeneralIdentifier& identifier, const char* primitive) {
    if (status.isFatal()) return;
    identifier = nPavo100::tGeneralIdentifier(deviceGUID, primitive, 0);
    if (identifier.allocationFailed()) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
  };
  name.assign(classNameAt(deviceRecord, nHolvar100::kAIClassSubsystemSupervisor));
  subsystemSettings.initialize(*taskFacade, device, name, status);
  identify(subsystemSettings.getSettings().identifier, "AISubsystem");
  name.assign(classNameAt(deviceRecord, nHolvar100::kAIClassDeviceFIFOSupervisor));
  fifoSettings.initialize(*taskFacade, device, name, status);
  identify(fifoSettings.getSettings().identifier, "AIDeviceFIFO");
  struct tTransfer {
    tSettingsManager<nHolvar100::tAIImmediateTransferSettings>* manager;
    std::size_t slot;
    const char* primitive;
  };
  for (const tTransfer& t :
       {tTransfer{&immediateSettings, nHolvar100::kAIClassImmediateTransferSupervisor, "AIImmediateTransfer"},
        tTransfer{&immediateDMASettings, kAIClassImmediateDMATransferSupervisor, "AIImmediateDMATransfer"}}) {
    name.assign(classNameAt(deviceRecord, t.slot));
    t.manager->initialize(*taskFacade, device, name, status);
    identify(t.manager->getSettings().identifier, t.primitive);
    if (status.isNotFatal()) t.manager->getSettings().field21 = simulated;
  }
  name.assign(classNameAt(deviceRecord, nHolvar100::kAIClassBulkTransferSupervisor));
  dmaSettings.initialize(*taskFacade, device, name, status);
  identify(dmaSettings.getSettings().identifier, "AI_DMATransfer");
  if (status.isNotFatal()) dmaSettings.getSettings().field7 = simulated;
  for (const tTransfer& t :
       {tTransfer{&immediateUserSettings, nHolvar100::kAIClassImmediateTransferSupervisor, "AIImmediateTransferUser"},
        tTransfer{&immediateDMAUserSettings, kAIClassImmediateDMATransferSupervisor, "AIImmediateDMATransferUser"}}) {
    name.assign(classNameAt(deviceRecord, t.slot));
    t.manager->initialize(*taskFacade, user, name, status);
    identify(t.manager->getSettings().identifier, t.primitive);
    if (status.isNotFatal()) t.manager->getSettings().field21 = simulated;
  }
}

// Step 22: a new flavor that fails is destroyed again.
void tAIDeviceExpert::makeStreamFlavors(tStatus2& status) {
  if (status.isFatal()) return;
  inputStreamFlavor = nCaddo200::tStreamFlavorFactory::createInputStreamFlavor(status);
  nCaddo200::iStreamFlavor* made = nCaddo200::tStreamFlavorFactory::createBufferInputStreamFlavor(status);
  if (made != nullptr && status.isNotFatal()) {
    bufferInputStreamFlavor = nTrell100::cast<nCaddo200::iBufferInputStreamFlavor>(made);
    if (bufferInputStreamFlavor == nullptr) raiseStatus(status, nHolvar100::kWrongObjectClass, kSource, __LINE__);
  }
  if (status.isFatal() && bufferInputStreamFlavor == nullptr) {
    tStatus2 ignored;
    nCaddo200::tStreamFlavorFactory::destroyStreamFlavor(made, ignored);
  }
}

// Step 23.
void tAIDeviceExpert::makeRouteExpert(tStatus2& status) {
  if (status.isFatal() || !routeFieldSet()) return;
  routeExpert = new (std::nothrow) tRouteExpert();
  if (routeExpert == nullptr) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineRouteExpert);
    return;
  }
  tRilxRouteSpecifierStrategyParamBlock block;
  routeExpert->initialize(taskFacade, terminalUtilities, deviceGUID, &block, status);
}

void tAIDeviceExpert::setParentExpert(nArbo200::iDeviceExpert* parent, tStatus2& status) {
  if (status.isNotFatal()) parentExpert = parent;
}

void tAIDeviceExpert::addChildExpert(nArbo200::iDeviceExpert* child, tStatus2& status) {
  if (status.isFatal()) return;
  if (!childExperts.push_back(child)) raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
}

nArbo200::iChannelExpert* tAIDeviceExpert::createChannel(const nArbo200::tString& channelName,
                                                         const nArbo200::tPhysicalChannelConfigurationItr& where,
                                                         tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (channelName.allocationFailed()) {
    raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return nullptr;
  }
  if (digitizer == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return nullptr;
  }
  nArbo200::iChannelExpert* parentChannel = nullptr;
  if (parentExpert != nullptr) {
    parentChannel =
        parentExpert->createChannel(channelName, where.getParentPhysicalChannelConfigurationItr(status), status);
    if (status.isFatal()) return nullptr;
  }
  const nArbo200::tPhysicalChannelConfiguration& physical = where.getPhysicalChannelConfigurationRef(status);
  tAIChannelExpert* channel =
      status.isNotFatal() ? digitizer->createChannel(channelName, physical, calibrationRetriever, parentChannel, status)
                          : nullptr;
  if (status.isFatal()) {
    // The parent drops its channel under a status of its own, so its
    // success cannot hide this failure.
    if (parentExpert != nullptr) {
      tStatus2 parentStatus;
      parentExpert->disableChannel(channelName, parentStatus);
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
  if (digitizer != nullptr) digitizer->disableChannel(channelName, status);
  if (parentExpert != nullptr) parentExpert->disableChannel(channelName, status);
}

void tAIDeviceExpert::exportDeviceAttributes(nTrell100::iObjectWriter& writer, tStatus2& status) {
  if (status.isNotFatal()) attributeMap.exportAttributes(writer, status);
}

void tAIDeviceExpert::analyzeChannels(tStatus2& status) {
  if (status.isFatal()) return;
  if (digitizer == nullptr) {
    raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return;
  }
  digitizer->analyzeChannels(status);
}

// Every child hears it, whatever an earlier one left in the status.
void tAIDeviceExpert::analyzeTiming(tStatus2& status) {
  if (status.isFatal()) return;
  for (nArbo200::iDeviceExpert* child : childExperts) child->analyzeTiming(status);
}

}  // namespace nHoldex100
