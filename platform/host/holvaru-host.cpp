// The stand-in host program: loads libholvaru.so as the driver framework
// would and walks the main road as far as the module reaches today.
#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bosku/version.h"
#include "boskuControl/control.h"
#include "covauControl/dma.h"
#include "eeprom/manufacturingEEPROMAccess.h"
#include "experts/ai/aiTimingExpert.h"
#include "experts/framework/calibrationDataRetriever.h"
#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"
#include "ferrouControl/channelInformation.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "gantuControl/c8051Firmware.h"
#include "gantuControl/simulatedDriver.h"
#include "gantuControl/simulatedRuntime.h"
#include "halmuControl/aiTask.h"
#include "halmuControl/control.h"
#include "halmuControl/counterTask.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/outputScaling.h"
#include "halmuControl/storage.h"
#include "halmuControl/task.h"
#include "halmuControl/taskFacade.h"
#include "initializers/generated/initializerBodies.h"
#include "initializers/initializerDispatch.h"
#include "lumouControl/taskRunner.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/timingExperts.h"
#include "nCaddo200/inputExpression.h"
#include "nCaddo200/outputProvider.h"
#include "nFerro100/hwConfiguration.h"
#include "nFerro100/physicalChannelMapper.h"
#include "nLumar110/immedDigSettings.h"
#include "nPavo120/driverClient.h"
#include "nQuill100/deviceAttributes.h"
#include "nQuill100/deviceClient.h"
#include "nTepa100/storageSession.h"
#include "nTosk100/bridgeNullCalibration.h"
#include "nTosk100/calibration.h"
#include "nTrell100/objectStream.h"
#include "qbayImageBuilder.h"
#include "rilo2uControl/topography.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/settings/aiAcquisitionSettings.h"
#include "trelluControl/control.h"
#include "win32/loader.h"
#include "win32Control/hid.h"

namespace {

using tVersionFn = tSSVersion (*)();

// Copies the address bytewise because C++ does not guarantee a cast from an object pointer to a
// function pointer. F must be a function pointer no larger than void*. A name that is not found
// comes back as null, which the callers test before calling.
template <class F>
F symbol(HMODULE module, const char* name) {
  void* address = GetProcAddress(module, name);
  F fn = nullptr;
  std::memcpy(&fn, &address, sizeof fn);
  return fn;
}

void printPackageEvents(const char* when) {
  std::printf("package events %s:", when);
  for (const auto& e : boskuControl::packageEvents()) std::printf(" %d", e.event);
  std::printf("\n");
}

// Switches on the stored kind first, so the getter called matches what the value holds. List
// elements are printed one after another, each with a leading space, so an empty list prints
// nothing.
void printValue(const nDova100::tValue& value) {
  switch (value.getType()) {
    case nDova100::tValueType::kU32:
      std::printf(" %u", value.getU32());
      break;
    case nDova100::tValueType::kI32:
      std::printf(" %d", value.getI32());
      break;
    case nDova100::tValueType::kF64:
      std::printf(" %g", value.getF64());
      break;
    case nDova100::tValueType::kI32List:
      for (auto v : value.getI32List()) std::printf(" %d", v);
      break;
    case nDova100::tValueType::kF64List:
      for (auto v : value.getF64List()) std::printf(" %g", v);
      break;
    case nDova100::tValueType::kWideStringList:
      // Builds the narrow string by converting each UTF-16 unit to char, which keeps ASCII text
      // intact.
      for (const auto& v : value.getWideStringList()) std::printf(" %s", std::string(v.begin(), v.end()).c_str());
      break;
    case nDova100::tValueType::kEmpty:
      std::printf(" (no value)");
      break;
    default:  // the reflector answers none of the calibration kinds
      std::printf(" (other kind)");
      break;
  }
}

// Attaches, verifies and starts a simulated device through the module's
// driver client, as the host's driver broker does, and reads a few of its
// capabilities through the attribute reflector.
void runSimulatedDevice(std::uint32_t productNumber) {
  // The client is looked up by class name in the registry, since the host does not link the
  // module's classes. Loading the module has to come first, as main does.
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tDriverClient");
  std::int32_t word = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
  auto* client = nTrell100::cast<nPavo120::iDriverClient>(object);
  if (client == nullptr) {
    std::printf("no driver client in the module\n");
    return;
  }
  // The script is filled in before the simulation is made from it, and the driver comes from that
  // simulation. This is why the control codes printed later are the ones this client sent.
  gantuControl::tDriverScript script;
  script.productNumber = productNumber;
  script.simulated = 1;
  auto simulation = gantuControl::makeDriverSimulation(script);
  nPavo100::iDriver* driver = simulation->createDriver();
  nWenda100::tStatus2 status;
  // One status runs through attach, verify and start and is printed after each step, so the first
  // nonzero code shows which step failed.
  client->attach(driver, status);
  std::printf("simulated device %u: attach %d", productNumber, status.getCode());
  client->verify(status);
  std::printf(", verify %d", status.getCode());
  client->start(status);
  std::printf(", start %d; driver controls:", status.getCode());
  for (auto code : simulation->controlCodes()) std::printf(" %u", code);
  std::printf("\n");

  const nTrell100::tClass* wanted = nTrell100::tClass::forName("nQuill100::iDeviceAttributes");
  auto* attributes = wanted != nullptr
                         ? nTrell100::cast<nQuill100::iDeviceAttributes>(client->getInterface(*wanted, status))
                         : nullptr;
  // One row per query: the attribute ID, the channel text handed to the reflector and the label to
  // print. A new capability needs a row here and, if its kind is new, a case in printValue.
  struct tCapability {
    std::uint32_t id;
    const char16_t* channel;
    const char* name;
  } capabilities[] = {{10740, u"", "master timebase (Hz)"},
                      {9025, u"", "ADC resolution (bits)"},
                      {10639, u"", "several converters"},
                      {10640, u"", "voltage ranges (V)"},
                      {9026, u"ai0", "ai0 terminal configurations"},
                      {9030, u"", "AO resolution (bits)"},
                      {10664, u"port0", "port0 output"}};
  for (const auto& c : capabilities) {
    if (attributes == nullptr) break;
    halmuControl::tRecordingValue value;
    // A new status for each row keeps an unsupported attribute from making the following queries
    // fail. The recording value is new too, so an answer cannot carry over from the row before.
    nWenda100::tStatus2 query;
    attributes->getDeviceAttribute(c.id, c.channel, value, query);
    std::printf("  %u %s:", c.id, c.name);
    if (query.isFatal()) {
      std::printf(" not supported (%d)\n", query.getCode());
    } else {
      printValue(value.value());
      std::printf("\n");
    }
  }
  // The client is deleted before the driver, because it was attached to that driver and may still
  // use it while being destroyed.
  cls->deleteInstance(object, word);
  delete driver;
}

// The first analog-input road: a four-channel buffered task on a simulated
// USB-L502 made by class name on the fake task facade, compiled; every stored
// record listed, the four control lists, then the expert destroyed.
void runAITask(std::uint32_t productNumber) {
  // The product number doubles as the first GUID word. Device, configuration object and channel
  // device all use that GUID, which is what ties the three together.
  ferrouControl::tSimulatedDevice device;
  device.guid.data1 = productNumber;
  device.name = u"Dev1";
  device.productNumber = productNumber;
  ferrouControl::addSimulatedDevice(device);
  nFerro100::ItessaObject* configuration =
      ferrouControl::addConfigurationObject({device.guid, {{0x58C00010u, productNumber}, {0x58C00025u, 1}}, {}});
  ferrouControl::tEEPROMCapabilitySeed eeprom;
  // Fills the 4096 bytes with 0xFF, as an erased EEPROM reads, so this task runs without stored
  // calibration content.
  eeprom.contents.assign(4096, 0xFF);
  ferrouControl::setEEPROMCapability(configuration, eeprom);
  covauControl::resetDMA();
  // The DMA expert answers the buffer size the expert asks for.
  covauControl::scriptSlots(0, 0, 0, 10000);
  // Declared outside the inner block so that it outlives the task. The counts printed after the
  // block then show what the destroyed expert left behind.
  halmuControl::tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  {
    halmuControl::tAITask task("nHoldex100::tAIDeviceExpert", facade, configuration, status);
    task.setChannelDevice(device.guid);
    task.setChannelEndpoint(u"Dev1");
    for (const char16_t* physical : {u"ai0", u"ai1", u"ai2", u"ai3"}) {
      // The task knows the channel as "Dev1/ai0" while the physical name in the list stays "ai0".
      // Attributes are set under the longer name, so both calls must use the same string.
      const std::u16string name = std::u16string(u"Dev1/") + physical;
      task.createChannel(name, {physical}, status);
      task.setChannelAttribute(4247, name, halmuControl::tAIAttributeValue::i32(10083), status);
      task.setChannelAttribute(6166, name, halmuControl::tAIAttributeValue::f64(-10.0), status);
      task.setChannelAttribute(6165, name, halmuControl::tAIAttributeValue::f64(10.0), status);
    }
    task.setTimingAttribute(4935, halmuControl::tAIAttributeValue::i32(10388), status);
    task.setTimingAttribute(4932, halmuControl::tAIAttributeValue::f64(1000.0), status);
    // Channels and attributes are complete at this point. Analyze runs before compile, and the
    // stored records and control lists are read after both.
    task.analyze(status);
    task.compile(status);
    std::printf("AI task on device 0x%X, 4 channels at 1000 S/s (status %d): %zu records\n", productNumber,
                status.getCode(), facade.storedRecords().size());
    for (const auto& record : halmuControl::listStoredRecords(facade))
      std::printf("  %s\n", halmuControl::formatRecord(record).c_str());
    // The table below holds pointers into this object, so it has to stay in scope until the four
    // phases are printed.
    const halmuControl::tAIControlLists lists = task.controls(status);
    const std::pair<const char*, const std::vector<nPavo100::tControlOperation>*> phases[] = {
        {"commit", &lists.commit}, {"start", &lists.start}, {"stop", &lists.stop}, {"uncommit", &lists.uncommit}};
    for (const auto& [phase, operations] : phases) {
      std::printf("  %s:", phase);
      for (const auto& operation : *operations)
        std::printf(" {%u, %u}", operation.runtimePrimitiveID, operation.operationCode);
      std::printf("\n");
    }
  }
  // Two zeros here mean that the expert gave back its records and primitive IDs on destruction.
  std::printf("  expert destroyed: %zu records, %zu IDs outstanding (status %d)\n", facade.storedRecords().size(),
              facade.outstandingIDs().size(), status.getCode());
  // The simulated objects and devices are process-wide, so they are cleared here to keep them out
  // of the runs that follow.
  ferrouControl::clearConfigurationObjects();
  ferrouControl::clearSimulatedDevices();
  covauControl::resetDMA();
}

// Connects a PXA-68 to a simulated device and asks the module's mapper which
// experts serve the device's ai0.
void mapAccessoryChannel(std::uint32_t productNumber) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tChildAccessoriesPhysicalChannelMapper");
  std::int32_t word = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
  auto* mapper = nTrell100::cast<nFerro100::iParentPhysicalChannelMapper>(object);
  if (mapper == nullptr) {
    std::printf("no physical-channel mapper in the module\n");
    return;
  }
  // Makes GUIDs that differ in their first word: 1 is the device, 2 the accessory and 3 the
  // connection between them. The object numbers in the printed result are these same words.
  auto id = [](std::uint32_t n) {
    nTrell100::tGUID g;
    g.data1 = n;
    return g;
  };
  ferrouControl::tSimulatedDevice device;
  device.guid = id(1);
  device.productNumber = productNumber;
  ferrouControl::tSimulatedDevice accessory;
  accessory.guid = id(2);
  accessory.productNumber = 0x044A;
  // Pairs the accessory's GUID with the connection's. The configuration object added below under
  // GUID 3 is the other half of this link, so the two must agree.
  device.accessories.push_back({id(2), id(3)});
  ferrouControl::addSimulatedDevice(device);
  ferrouControl::addSimulatedDevice(accessory);
  // The connection on connector 0, with an empty object list.
  ferrouControl::setObjectListProperty(ferrouControl::addConfigurationObject({id(3), {{0x58C00021u, 0}}, {}}),
                                       0xEEC00020u, {});

  nWenda100::tStatus2 status;
  // Pairs with the finalize call below, which runs before the simulated objects are cleared.
  nFerro100::tMHWConfiguration* configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
  nFerro100::tPhysicalChannelMapping channel;
  // The request names the device, the channel and the expert class that would serve it without an
  // accessory. The mapper's answer goes to a separate list, so the request itself can be compared
  // with it.
  channel.objectID = device.guid;
  channel.physicalChannelNames.push_back(nZundes100::tCaseInsensitiveBasicString(u"ai0"));
  channel.expertClass.assign("nHoldex100::tAIDeviceExpert");
  nFerro100::tPhysicalChannelMappingList result;
  mapper->mapPhysicalChannels(configuration, channel, result, status);
  std::printf("ai0 of device %u with a PXA-68 (status %d):\n", productNumber, status.getCode());
  // Object 1 in a line means the device's own expert, object 2 the accessory's.
  for (const auto& m : result) {
    std::printf("  object %u, %s\n", m.objectID.data1, m.expertClass.c_str());
  }
  nFerro100::tMHWConfiguration::finalize(configuration, status);
  // Deletes through the class that made the object, with the original object pointer and not the
  // interface pointer from the cast.
  cls->deleteInstance(object, word);
  ferrouControl::clearConfigurationObjects();
  ferrouControl::clearSimulatedDevices();
}

// The cold-junction experts of a PXA-68 on connector 0 of the device, over
// the expert layer's stand-in parent: what ai0 and ai5 report.
void printColdJunctionChannels(std::uint32_t productNumber) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tCJCAccessoryDeviceExpert");
  std::int32_t word = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
  auto* expert = nTrell100::cast<nArbo200::iDeviceExpert>(object);
  if (expert == nullptr) {
    std::printf("no cold-junction accessory expert in the module\n");
    return;
  }
  auto id = [](std::uint32_t n) {
    nTrell100::tGUID g;
    g.data1 = n;
    return g;
  };
  // Builds both ends and the connection between them. The connection refers to the ends through
  // two object properties, so the ends are added first.
  auto* deviceEnd = ferrouControl::addConfigurationObject({id(1), {{0x58C00010u, productNumber}}, {}});
  auto* accessoryEnd = ferrouControl::addConfigurationObject({id(2), {{0x58C00010u, 0x044A}}, {}});
  auto* connection = ferrouControl::addConfigurationObject({id(3), {{0x58C00021u, 0}}, {}});
  ferrouControl::setObjectProperty(connection, 0x20C0001Eu, deviceEnd);
  ferrouControl::setObjectProperty(connection, 0x20C0001Fu, accessoryEnd);
  halmuControl::tFakeTaskFacade facade;
  halmuControl::tFakeParentDeviceExpert parent;
  nWenda100::tStatus2 status;
  // The expert is initialised with the connection object, not with the accessory or the device,
  // and gets its parent before a channel is created.
  expert->initialize(facade, connection, status);
  expert->setParentExpert(&parent, status);
  // Two names are tried because the answers may differ by channel. Both run on the same expert and
  // the same status, so a fatal error at ai0 also shows in the line for ai5.
  for (const char16_t* name : {u"ai0", u"ai5"}) {
    halmuControl::tPhysicalChannelChain chain;
    // Two physical channels with the same name are linked, and the top of the chain is what the
    // expert receives.
    chain.add(halmuControl::tPhysicalChannelChain::make(name)).add(halmuControl::tPhysicalChannelChain::make(name));
    nArbo200::iChannelExpert* channel = expert->createChannel(nArbo200::tString(name), chain.top(), status);
    // Index 2 is the digit after "ai", which is enough to tell the two names of this loop apart
    // without converting them.
    std::printf("cold-junction channel %s (status %d):", name[2] == u'0' ? "ai0" : "ai5", status.getCode());
    if (channel != nullptr) {
      for (nArbo200::tAttributeID aid : {6432u, 6436u}) {
        // The text is read from the attribute's coerced value. An attribute that is absent or of
        // another type gives a null pointer and prints as empty quotes.
        auto* text =
            nTrell100::cast<nArbo200::tAttribute<nArbo200::tString>>(channel->queryChannelAttributePtr(aid, status));
        std::string narrow;
        if (text != nullptr)
          for (char16_t c : text->coerced().view()) narrow.push_back(static_cast<char>(c));
        std::printf(" %u \"%s\"", aid, narrow.c_str());
      }
      auto* capability =
          nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(channel->queryChannelAttributePtr(7506, status));
      // Prints -1 when the attribute is missing or not a 32-bit integer, so the line keeps its
      // shape.
      std::printf(" 7506 %d", capability != nullptr ? capability->coerced() : -1);
    }
    std::printf("\n");
  }
  cls->deleteInstance(object, word);
  ferrouControl::clearConfigurationObjects();
}

// The vocabulary of each expert class is the set of IDs its hash holds; the
// hash tables are constant data, compiled into the host from the module's
// generated source because the module exports no symbols for them.
void printAttributeVocabularies() {
  std::printf("attribute vocabularies of the expert classes:\n");
  for (const auto& entry : nHoldex100::kAttributeHashCatalog) {
    std::printf("  %s: %u attributes (%s)\n", entry.expertClassNames, entry.hash->getCount(), entry.hashClassName);
  }
}

// A linear chain as text: the slope and intercept of its stage nearest the
// output, or what the chain is when it is not one.
std::string describeExpression(const nCaddo200::iInputExpression* expression) {
  // A dynamic_cast of null gives null, so "none" and "not linear" are told apart after one cast.
  // Just the expression passed in is examined; the function does not walk along the chain.
  auto* linear = dynamic_cast<const nCaddo200::tInputLinearScaleExpression*>(expression);
  if (linear == nullptr) return expression == nullptr ? "none" : "not linear";
  // Large enough for the longest result: %.17g needs at most 24 characters, so two numbers with 6
  // and 12 characters of text take 66 plus the terminator. Seventeen digits let a double be read
  // back exactly.
  char text[96];
  std::snprintf(text, sizeof text, "slope %.17g, intercept %.17g", linear->slope(), linear->offset());
  return text;
}

// The thermocouple device's task: "ai0" and "_cjtemp" compiled on the
// device's own information block, the device held while five samples of
// each stream are read and scaled.
void runThermocoupleTask(const nTrell100::tGUID& deviceGUID, const char16_t* url,
                         win32Control::tSimulatedHIDDevice& device) {
  // Starts from an empty configuration and points it at the storage the caller seeded, before the
  // object for the same GUID is added.
  ferrouControl::clearConfigurationObjects();
  ferrouControl::setStorageURL(url);
  nFerro100::ItessaObject* configuration =
      ferrouControl::addConfigurationObject({deviceGUID, {{0x58C00010u, 29879u}, {0x58C00025u, 0u}}, {}});
  // Stores a float's bit pattern with the highest byte first. For example 1.0f is 0x3F800000, and
  // the shifts 24, 16, 8 and 0 put 3F 80 00 00 at offsets 64 to 67. The memcpy reads the bits
  // without breaking the aliasing rules.
  const auto putBigEndian = [&device](std::size_t at, float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (std::size_t i = 0; i < 4; ++i) device.infoBlock[at + i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
  };
  // The information block has to be filled before the task is compiled, since the scaling printed
  // below is taken from the compiled task.
  putBigEndian(64, 1.0f);
  putBigEndian(68, 0.0f);
  putBigEndian(322, 0.5f);
  // Five words per stream, matching the five samples the reads below ask for.
  device.thermocoupleWords = {0x00000000u, 0x00400000u, 0x00800000u, 0x00C00000u, 0x00FFFFF0u};
  device.coldJunctionWords = {0x1900u, 0x1910u, 0x1920u, 0xFF90u, 0x0000u};
  // The device was already opened and closed by the client before this task, so the counts are
  // saved and the last line prints differences.
  const std::size_t opensBefore = device.opens.size();
  const std::uint32_t closesBefore = device.closes;

  halmuControl::tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  {
    // The task lives in its own block, so it is destroyed before the open and close counts are
    // compared.
    halmuControl::tAITask task("nHoldex100::tBrindleDeviceExpert", facade, configuration, status);
    task.setChannelDevice(deviceGUID);
    task.createChannel(u"ai0", {u"ai0"}, status);
    task.createChannel(u"_cjtemp", {u"_cjtemp"}, status);
    task.analyze(status);
    task.compile(status);
    std::printf("thermocouple task (status %d):\n", status.getCode());
    for (const auto& [name, channel] : task.channels()) {
      std::uint32_t changed = 0;
      // A channel without the interface marks this local status, leaving the task's own status
      // usable for acquire and read.
      nWenda100::tStatus2 query;
      // Starts at the channel's expert and asks along the chain to the child. The result is a
      // plain object pointer, which the cast turns into the provider.
      nTrell100::tObject* part =
          channel->queryChannelExpertInterfaceChainToChild(nCaddo200::iInputProviderExpert::classID(), query);
      auto* provider = nTrell100::cast<nCaddo200::iInputProviderExpert>(part);
      const nCaddo200::iInputExpression* expression =
          provider != nullptr ? provider->getScaledInputExpression(changed, query) : nullptr;
      std::printf("  %s: %s\n", std::string(name.begin(), name.end()).c_str(), describeExpression(expression).c_str());
    }
    // The reads have to stay between acquire and release, the span in which the task holds the
    // device.
    task.acquire(status);
    for (std::size_t i = 0; i < task.channels().size(); ++i) {
      // Streams are numbered in the order of task.channels(), so the same index gives the name for
      // the samples.
      const halmuControl::tAIStreamRead read = task.read(i, 5, 1000, status);
      const std::u16string& name = task.channels()[i].first;
      std::printf("  %s samples:", std::string(name.begin(), name.end()).c_str());
      for (double value : read.scaled) std::printf(" %.6g", value);
      std::printf("\n");
    }
    task.release(status);
  }
  // Equal numbers mean that this task closed the device as often as it opened it.
  std::printf("  device opens %zu, closes %u (status %d)\n", device.opens.size() - opensBefore,
              device.closes - closesBefore, status.getCode());
  ferrouControl::clearConfigurationObjects();
}

// Reaches the thermocouple device (product 29879) as the host's device-client
// layer does: the factory its record names, one client from the configuration
// storage, then the device checked, initialised and asked for its firmware.
void runThermocoupleDevice() {
  // 0x74B7 is 29879 in decimal, the product number used below and the pid in the device path. A
  // change to one of the three has to be made in the others.
  constexpr nTrell100::tGUID kDevice{0x74B7u, 0, 0, {0, 0, 0, 0, 0, 0, 0, 1}};
  constexpr char kPath[] = "\\\\?\\hid#vid_3923&pid_74b7&mi_02#1&0&0000";
  constexpr char16_t kURL[] = u"storage://local";
  // The simulated device is looked up by path. The same path is stored below as string 12130,
  // which lets a client that starts from storage reach this device.
  win32Control::tSimulatedHIDDevice& device = win32Control::simulatedHIDDevice(kPath);
  halmuControl::tStoredDevice stored;
  stored.u32 = {{1586, 0}, {8989, 29879}};
  // The pointer pair widens the path one character at a time, and the -1 leaves out the
  // terminating null.
  stored.strings = {{12130, std::u16string(kPath, kPath + sizeof kPath - 1)}};
  halmuControl::seedStorageDevice(kURL, kDevice, stored);

  nWenda100::tStatus2 status;
  const nHolvar100::tDeviceDescription* record = nHolvar100::findDeviceDescription(29879u, status);
  // The record, its factory entry and the class name can be null in turn, so each is tested before
  // the next is read. A product without a factory ends at the message below.
  const char* factoryClass =
      record != nullptr && record->clientFactory != nullptr ? record->clientFactory->factoryClass : nullptr;
  const nTrell100::tClass* cls = factoryClass != nullptr ? nTrell100::tClass::forName(factoryClass) : nullptr;
  std::int32_t word = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
  auto* factory = nTrell100::cast<nQuill100::iDeviceClientFactory>(object);
  if (factory == nullptr) {
    std::printf("no thermocouple device client factory in the module\n");
    return;
  }
  // The storage was seeded under this URL before the session is opened, so the client finds the
  // device's record when it is created.
  nTepa100::iStorageSession* session =
      nTepa100::tStorageSessionBuilderAndBroker::getSession(nTepa100::tURL(kURL), status);
  nQuill100::iDeviceClient* client = factory->createDeviceClient(session, kDevice, status);
  // The host gives up its session as soon as the client has been requested, before the result is
  // tested, so the failure path needs no second release.
  nTepa100::tStorageSessionBuilderAndBroker::releaseSession(session, status);
  if (client == nullptr) {
    std::printf("thermocouple device: no client (%d)\n", status.getCode());
    cls->deleteInstance(object, word);
    return;
  }
  // Check, initialise and firmware query run in this order on one status. The code printed after
  // the first two shows where a failure began.
  client->checkDevice(status);
  std::printf("thermocouple device 29879 (client by %s): check %d", factoryClass, status.getCode());
  client->initializeDevice(status);
  std::printf(", initialize %d", status.getCode());
  std::u16string firmware;
  // The firmware interface is optional: without it the string stays empty and the line is still
  // printed.
  if (auto* provider = nTrell100::cast<nQuill100::iDeviceFirmwareVersionProvider>(client->___VlkGetTObject()))
    provider->getFirmwareVersion(firmware, status);
  std::printf(", firmware %s", std::string(firmware.begin(), firmware.end()).c_str());
  halmuControl::tRecordingValue interfaceNumber;
  if (auto* attributes = nTrell100::cast<nQuill100::iDeviceAttributes>(client->___VlkGetTObject()))
    attributes->getDeviceAttribute(12117, u"", interfaceNumber, status);
  std::printf(", 12117 %u; opens %zu, closes %u\n", interfaceNumber.value().getU32(), device.opens.size(),
              device.closes);
  nTrell100::tObject* clientObject = client->___VlkGetTObject();
  // The client was made by the factory and not by cls, so it is deleted through its own class, and
  // before the factory.
  clientObject->getClass()->deleteInstance(clientObject, word);
  cls->deleteInstance(object, word);
  // Runs after the client is gone, so the opens it counts are made by the task. It reuses the
  // GUID, URL and simulated device set up here.
  runThermocoupleTask(kDevice, kURL, device);
}

// The initializers are constant tables and plain functions the module
// exports no symbols for, so the host compiles them too and runs each of
// the product's roles on a map built with its expert class's hash.
const nHoldex100::iAttributeHash* hashOfClass(const std::string& expertClass) {
  // A catalog entry can list several class names separated by commas. The result is the hash of
  // the first entry that contains the wanted name, or null when none does.
  for (const auto& entry : nHoldex100::kAttributeHashCatalog) {
    std::stringstream names(entry.expertClassNames);
    std::string name;
    while (std::getline(names, name, ',')) {
      // Leading spaces are removed before the comparison, so "A, B" matches "B". The whole name
      // has to match, which keeps a class whose name merely starts the same from being taken.
      if (name.erase(0, name.find_first_not_of(' ')) == expertClass) return entry.hash;
    }
  }
  return nullptr;
}

// Creates the attribute with the C++ type the initializer body expects for this ID. A wrong type
// would make the typed access of the initializer fail.
std::unique_ptr<nArbo200::iAttribute> attributeFor(const nHoldex100::tInitializerBodyEntry* body, std::uint32_t id) {
  using nHoldex100::tStepKind;
  // An ID that the body doesn't mention, or a null body, keeps kBits32 and becomes a 32-bit
  // unsigned attribute. If an ID occurs in several steps, the kind of the last one counts.
  tStepKind kind = tStepKind::kBits32;
  for (std::uint32_t i = 0; body != nullptr && i < body->stepCount; ++i)
    if (body->steps[i].id == id) kind = body->steps[i].kind;
  switch (kind) {
    case tStepKind::kI32:
      return std::unique_ptr<nArbo200::iAttribute>(new nArbo200::tAttribute<std::int32_t>(id));
    case tStepKind::kObservableI32:
      return std::unique_ptr<nArbo200::iAttribute>(new nArbo200::tAttributeObservable<std::int32_t>(id));
    case tStepKind::kBits64:
    case tStepKind::kU64:
      return std::unique_ptr<nArbo200::iAttribute>(new nArbo200::tAttribute<std::uint64_t>(id));
    case tStepKind::kF64:
      return std::unique_ptr<nArbo200::iAttribute>(new nArbo200::tAttribute<double>(id));
    case tStepKind::kString:
      return std::unique_ptr<nArbo200::iAttribute>(new nArbo200::tAttribute<nArbo200::tString>(id));
    case tStepKind::kStringList:
      return std::unique_ptr<nArbo200::iAttribute>(new nArbo200::tAttribute<nArbo200::tVector<nArbo200::tString>>(id));
    // Catches kBits32 together with the kinds not named above, so a new kind that needs another
    // width has to get its own case.
    default:
      return std::unique_ptr<nArbo200::iAttribute>(new nArbo200::tAttribute<std::uint32_t>(id));
  }
}

void printInitializers(std::uint32_t productNumber) {
  using nHoldex100::tDeviceInitializerEntry;
  nWenda100::tStatus2 status;
  const nHolvar100::tDeviceDescription* device = nHolvar100::findDeviceDescription(productNumber, status);
  // A product without a description skips the lookup, so an unknown product and one without a row
  // both end in the "none" line.
  const tDeviceInitializerEntry* row =
      device != nullptr ? nHoldex100::findDeviceInitializerEntry(*device, status) : nullptr;
  if (row == nullptr) {
    std::printf("initializers of product %u: none (status %d)\n", productNumber, status.getCode());
    return;
  }
  // The family tag decides which expert classes the analog-input roles use, and with them which
  // hashes the attribute maps are built on.
  const bool thermocouple = nHolvar100::tagEquals(device->familyTag, "Brnd");
  struct tRole {
    const char* name;
    // A pointer to a member of the row, so the table below can describe a role without reading it.
    // The loop applies it to the row to get the initializer.
    nHoldex100::tInitializer tDeviceInitializerEntry::*slot;
    void (*run)(const nHolvar100::tDeviceDescription&, nArbo200::iAttributeProvider&, nWenda100::tStatus2&);
    // Selects the hash. For AI timing the conditions run from left to right, so the class set is
    // indexed after the ai record and its class set are known to exist; otherwise the thermocouple
    // family's timing class is used.
    std::string expertClass;
  } roles[] = {
      {"AI device", &tDeviceInitializerEntry::aiDevice, nHoldex100::initializeAIDeviceAttributes,
       thermocouple ? "nHoldex100::tBrindleDeviceExpert" : "nHoldex100::tAIDeviceExpert"},
      {"AI timing", &tDeviceInitializerEntry::aiTiming, nHoldex100::initializeAITimingAttributes,
       thermocouple || device->ai == nullptr || device->ai->classSet == nullptr
           ? "nHoldex100::tBrindleTimingExpert"
           : device->ai->classSet[nHolvar100::kAIClassTimingExpert]},
      {"AI channel", &tDeviceInitializerEntry::aiChannel, nHoldex100::initializeAIChannelAttributes,
       thermocouple ? "nHoldex100::tBrindleAIChannelExpert" : "nHoldex100::tAIChannelExpert"},
      {"AO device", &tDeviceInitializerEntry::aoDevice, nHoldex100::initializeAODeviceAttributes,
       "nHoldex100::tAORefactorDeviceExpert"},
      {"AO timing", &tDeviceInitializerEntry::aoTiming, nHoldex100::initializeAOTimingAttributes,
       "nHoldex100::tAORefactorTimingExpert"},
      {"AO channel", &tDeviceInitializerEntry::aoChannel, nHoldex100::initializeAOChannelAttributes,
       "nHoldex100::tAORefactorChannelExpert"},
  };
  std::printf("initializers of %s:\n", device->productName);
  for (const tRole& role : roles) {
    const nHoldex100::tInitializer initializer = row->*role.slot;
    const nHoldex100::iAttributeHash* hash = hashOfClass(role.expertClass);
    // A role whose slot is empty, or whose class has no hash, is skipped without a line of output.
    if (initializer == nullptr || hash == nullptr) continue;
    const nHoldex100::tInitializerBodyEntry* body = nullptr;
    // The body is found by comparing function pointers. Without a match it stays null, which
    // attributeFor accepts.
    for (const auto& entry : nHoldex100::kInitializerBodies)
      if (entry.initializer == initializer) body = &entry;
    // Owns the attributes whose references the map receives. It is declared before the map, so the
    // map is destroyed first and does not outlive them.
    std::vector<std::unique_ptr<nArbo200::iAttribute>> attributes;
    nHoldex100::tPlexAttributeMap map;
    nWenda100::tStatus2 roleStatus;
    map.initialize(nullptr, *hash, roleStatus);
    // The map needs an attribute for the IDs of the hash before the initializer runs, because the
    // initializer looks them up there by ID.
    for (const std::uint32_t* id = hash->begin(); id != hash->end(); ++id) {
      attributes.push_back(attributeFor(body, *id));
      if (attributes.back() != nullptr) map.addAttribute(*attributes.back(), roleStatus);
    }
    role.run(*device, map, roleStatus);
    std::uint32_t set = 0;
    // An attribute counts as set when it reports being at its default after the run. The total
    // from the hash is the number of IDs the class knows.
    for (const auto& attribute : attributes)
      if (attribute != nullptr && attribute->isAtDefault()) ++set;
    std::printf("  %s on %s: %u of %u attributes set, status %d\n", role.name, role.expertClass.c_str(), set,
                hash->getCount(), roleStatus.getCode());
  }
}

// The routing library acquires a family's topography before it plans on it.
void printTopographies() {
  std::printf("topographies:\n");
  for (const char* name : {"nembeddedL50x::tTopography", "nnetworkEmbedded::tTopography",
                           "nNoSYNBEmbedded::tTopography", "nQLK_Embedded::tTopography"}) {
    // The user looks its topography up by name when it is built, so one that is not registered is
    // seen before acquire is called.
    rilo2uControl::tTopographyUser user(name);
    if (user.topography() == nullptr) {
      std::printf("  %s: not registered\n", name);
      continue;
    }
    nWenda100::tStatus2 status;
    user.acquire(status);
    // Read between acquire and release. A null answer is printed as zero bytes and zero sets, with
    // the status telling why.
    const nRilo210::tTopographyInformation* topography = user.topography()->getTopography();
    std::printf("  %s: %zu bytes, %zu terminal sets, status %d\n", name,
                topography != nullptr ? topography->bytes.size() : 0,
                topography != nullptr ? topography->terminalSetNames.size() : 0, status.getCode());
    user.release(status);
  }
}

}  // namespace

// Reads and changes a configured module's EEPROM through the module's
// exported functions, as a manufacturing tool would.
void runEEPROMFunctions(HMODULE module) {
  // Both functions are fetched before anything is simulated, so a module without them leaves no
  // state behind.
  auto readMany = symbol<tReadEEPROMMultiByteFunction>(module, "readEEPROM_MultiByte");
  auto writeOne = symbol<tWriteEEPROMFunction>(module, "writeEEPROM");
  if (readMany == nullptr || writeOne == nullptr) {
    std::printf("no EEPROM functions in the module\n");
    return;
  }
  // The same GUID goes into the simulated device, the driver script and the simulated EEPROM. The
  // exported functions get the name "Mod9" instead, so the device entry is what links that name to
  // the GUID.
  const nTrell100::tGUID guid{0x600DCAFEu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  ferrouControl::tSimulatedDevice device;
  device.guid = guid;
  device.name = u"Mod9";
  device.productNumber = 0x7368;
  ferrouControl::addSimulatedDevice(device);
  gantuControl::tDriverScript script;
  script.deviceGUID = guid;
  script.productNumber = 0x7368;
  auto simulation = gantuControl::makeDriverSimulation(script);
  nHolvaruTest::tQBayImageBuilder builder;
  // Places the built image in the simulated EEPROM before the first read. The bad-section check at
  // the end looks at this same image.
  gantuControl::simulatedEEPROM(guid).image = builder.image();

  // Sized from the builder, so one read covers the complete image and the fixed offsets below lie
  // within it.
  std::vector<std::uint8_t> image(builder.size);
  const std::int32_t read = readMany("Mod9", 0, image.data(), static_cast<std::uint32_t>(image.size()));
  // Joins two bytes with the high one first: 0x12 followed by 0x34 gives 0x1234.
  auto word = [&image](std::size_t at) { return static_cast<unsigned>(image[at] << 8 | image[at + 1]); };
  std::printf("EEPROM of Mod9: read %d, format 0x%04X, version %u, N %u\n", read, word(20), word(48), word(84));
  // One coefficient byte of the external area, written without its checksum.
  const std::uint32_t at = builder.layout.coefficients(0);
  // XOR with 0xFF flips the eight bits, so the new byte is certain to differ from the old one,
  // whatever the image holds there.
  const std::int32_t written = writeOne("Mod9", at, static_cast<std::uint8_t>(image[at] ^ 0xFF));
  std::printf("coefficient byte %u written: %d; sections with a bad checksum:", at, written);
  // Examines the simulated EEPROM and not the local copy, so the output shows what the write did
  // to the stored image.
  for (int section : nHolvaruTest::badSections(gantuControl::simulatedEEPROM(guid).image, builder.layout))
    std::printf(" %d", section);
  std::printf("\n");
  ferrouControl::clearSimulatedDevices();
}

// A static digital output task on two lines of port 1, both driving actively,
// as the host configures and commits it.
void runDigitalOutputTask(std::uint32_t productNumber) {
  // Clears what earlier runs may have left, since configuration objects are shared across the
  // process.
  ferrouControl::clearConfigurationObjects();
  ferrouControl::tSimulatedDevice device;
  device.guid.data1 = 0xD160;
  device.name = u"Dev1";
  device.productNumber = productNumber;
  ferrouControl::addSimulatedDevice(device);
  nWenda100::tStatus2 status;
  // Comes after the device is registered, because the channel information is requested by the
  // device's GUID.
  ferrouControl::supplyChannelInformation(device.guid, "nHoldex100::tPhysicalChannelSupplier", status);
  nFerro100::ItessaObject* object =
      ferrouControl::addConfigurationObject({device.guid, {{0x58C00010u, productNumber}, {0x58C00025u, 1}}, {}});
  halmuControl::tFakeTaskFacade facade;
  {
    lumouControl::tDigitalTask task("nHoldex100::tUSBDAQDigitalDeviceExpert", facade, object, 1, status);
    task.createChannel(u"do", {u"Dev1/port1/line0", u"Dev1/port1/line2"}, status);
    // The attribute is set on the channel "do", which covers both lines, and before compile turns
    // the channel into records.
    task.setAttribute(4407, u"do", 12573, status);
    task.compile(status);
    task.setCoercedAndMarkVerified(status);
    // Commit and uncommit lists are taken after the task was compiled and marked verified, and
    // kept so that they can be printed after the records.
    const auto commits = task.commit(status);
    const auto uncommits = task.uncommit(status);
    std::printf("digital output task on device %u (status %d):\n", productNumber, status.getCode());
    for (const halmuControl::tStoredRecord& stored : facade.storedRecords()) {
      // Reads the record from its first stored snapshot, so there has to be at least one. The
      // first 32-bit word is printed as the mask; the identifier comes from the live record
      // instead.
      nTrell100::tMemoryObjectReader reader(stored.snapshots.front());
      std::int32_t read = 0;
      const std::uint32_t mask = reader.readU32(read);
      // Null when the stored record is of another class. The identifier is then printed as 0, an
      // empty name and -1, so the loop can handle mixed records.
      const auto* record = nTrell100::cast<nLumar110::tImmedDigSettings>(stored.record->___VlkGetTObject());
      const nTrell100::tClass* recordClass = stored.record->getClass();
      std::printf("  record %s, supervisor %s, activeDriveLineMask 0x%X, identifier (%08X, %s, %d)\n",
                  recordClass != nullptr ? recordClass->getName() : "?", stored.className.c_str(), mask,
                  record != nullptr ? record->identifier.getGUID().data1 : 0u,
                  record != nullptr ? record->identifier.getName() : "",
                  record != nullptr ? record->identifier.getNumber() : -1);
    }
    std::printf("  controls:");
    for (const auto& operation : commits)
      std::printf(" {%u, %u}", operation.runtimePrimitiveID, operation.operationCode);
    for (const auto& operation : uncommits) {
      std::printf(" {%u, %u}", operation.runtimePrimitiveID, operation.operationCode);
    }
    std::printf("\n");
  }
  ferrouControl::clearChannelInformation();
  ferrouControl::clearConfigurationObjects();
  ferrouControl::clearSimulatedDevices();
}

// The module's object by its class's identity: the host links no module class.
void* castByClassName(nTrell100::tObject* object, const char* className) {
  // Returns an untyped pointer, so the caller has to static_cast it to the very class it named. An
  // unregistered class, a null object or a failed cast gives null.
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  return object != nullptr && cls != nullptr ? object->___KeshDynamicCast(cls->getClassID()) : nullptr;
}

// The timing expert's and the record's type information stays inside the
// module, so the sanitizer cannot check these calls' dynamic type.
__attribute__((no_sanitize("vptr"))) void printTimingRecord(const halmuControl::tFakeTaskFacade& facade,
                                                            nHoldex100::tAITimingExpert& expert, const char* what,
                                                            std::int32_t code) {
  const nHolvar100::tAITimingControllerSettings* record = nullptr;
  // The record is found by the primitive ID the expert gives as its timing settings handle. It
  // stays null if no stored record has that ID, and the record part of the line is then left out.
  for (const halmuControl::tStoredRecord& stored : facade.storedRecords())
    if (stored.primitiveID == expert.getTimingSettingsHandle())
      record = static_cast<const nHolvar100::tAITimingControllerSettings*>(
          castByClassName(stored.record->___VlkGetTObject(), "nHolvar100::tAITimingControllerSettings"));
  // A status of its own for reading the rate. The status printed is the code passed in, so a
  // failed compile still gets a line with whatever rate can be read.
  nWenda100::tStatus2 status;
  auto* rate = nTrell100::cast<nArbo200::tAttribute<double>>(expert.getAttributePtr(4932, status));
  std::printf("  %s compile (status %d): actual rate %g Hz", what, code, rate != nullptr ? rate->coerced() : 0.0);
  if (record != nullptr)
    std::printf(
        ", AITimingController {timingMode %d, onDemand %u, convertDivisor %u, convertDelayTicks %u, "
        "sampleClockDivisor %u, sampleClockDivisorIndex %u, sampleQuantityKind %d, timeoutCode 0x%X}",
        record->timingMode, record->onDemand, record->convertDivisor, record->convertDelayTicks,
        record->sampleClockDivisor, record->sampleClockDivisorIndex, record->sampleQuantityKind, record->timeoutCode);
  std::printf("\n");
}

// The AI device expert's calls on its timing expert: a sample-clock compile at
// the default rate, then at the maximum rate it reports.
__attribute__((no_sanitize("vptr"))) void runAITiming(std::uint32_t productNumber) {
  nWenda100::tStatus2 status;
  const nHolvar100::tDeviceDescription* device = nHolvar100::findDeviceDescription(productNumber, status);
  // Products without analog input or a class set are passed over without output.
  if (device == nullptr || device->ai == nullptr || device->ai->classSet == nullptr) return;
  const char* className = device->ai->classSet[nHolvar100::kAIClassTimingExpert];
  std::printf("AI timing expert of device %u: %s\n", productNumber, className);
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(status.statusWord()) : nullptr;
  // The cast by class name goes through the module's type information, and the static_cast then
  // gives the untyped result its type back.
  auto* expert = static_cast<nHoldex100::tAITimingExpert*>(castByClassName(object, "nHoldex100::tAITimingExpert"));
  if (expert == nullptr) return;
  ferrouControl::tSimulatedDevice simulated;
  // The GUID identifies the simulated device, the configuration object and the device given to
  // initializeTiming, so the three agree.
  simulated.guid.data1 = 0xA1;
  simulated.name = u"Dev1";
  simulated.productNumber = productNumber;
  ferrouControl::addSimulatedDevice(simulated);
  nFerro100::ItessaObject* configuration =
      ferrouControl::addConfigurationObject({simulated.guid, {{0x58C00010u, productNumber}, {0x58C00025u, 1}}, {}});
  nRilo220::iTerminalUtilities* utilities =
      nRilo220::tTerminalUtilitiesFactory::create(1, nRilo220::tString(u"localhost"), status);
  {
    // The facade is declared inside the block and the expert is deleted at the block's end, so the
    // facade still exists while the expert is destroyed.
    halmuControl::tFakeTaskFacade facade;
    expert->initializeTiming(facade, nHoldex100::ItessaObjectEZPtr(configuration), utilities, simulated.guid, device,
                             status);
    // The sample timing type is set before the first verifyTiming. It applies to both passes,
    // because the expert is not created again.
    if (auto* type = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(expert->getAttributePtr(4935, status)))
      type->setDesiredValue(10388, status);
    // Both passes use the same expert, so the second starts from the state the first left and
    // shows that a compile can be repeated.
    for (const char* what : {"default", "maximum-rate"}) {
      nHoldex100::f64k rate, convertDelay, convertRate;
      double maximum = 0.0;
      std::uint32_t type = 0, mode = 0, continuous = 0, reserved = 0, single = 0, code = 0, parameter = 0, kind = 0;
      std::uint64_t pre = 0, samples = 0, value = 0;
      // A status for each pass, so a failure at the default rate does not hide the result at the
      // maximum rate.
      nWenda100::tStatus2 compile;
      // Fills in the rate, maximum, type and mode; computeClocks below needs the first three. The
      // 1 before the status is the channel count, in the place where the two-channel C8051 run
      // passes 2.
      expert->verifyTiming(rate, maximum, type, mode, 1, compile);
      if (std::strcmp(what, "default") != 0) {
        if (auto* r = nTrell100::cast<nArbo200::tAttribute<double>>(expert->getAttributePtr(4932, compile)))
          r->setDesiredValue(maximum, compile);
        // The first verify was needed to learn the maximum. With the rate now set to it, the
        // values have to be worked out again before the clocks are computed.
        expert->verifyTiming(rate, maximum, type, mode, 1, compile);
      }
      expert->computeClocks(0, 0, 1, 0, 0.0, 0.0, 0.0, 0, 1, 1, convertDelay, convertRate, type, rate, maximum,
                            continuous, reserved, single, pre, samples, code, parameter, kind, value, compile);
      // Commit follows computeClocks and comes before the print, which reads the record the commit
      // has filled.
      expert->commitTimingSettings(1, 0, compile);
      printTimingRecord(facade, *expert, what, compile.getCode());
    }
    std::int32_t word = 0;
    cls->deleteInstance(object, word);
  }
  // The terminal utilities were passed to the expert, so they are destroyed after it.
  nRilo220::tTerminalUtilitiesFactory::destroy(utilities);
  ferrouControl::clearConfigurationObjects();
  ferrouControl::clearSimulatedDevices();
}

// What the firmware chose and was sent, and the rates the expert reads back.
__attribute__((no_sanitize("vptr"))) void printC8051Exchange(const gantuControl::tC8051Firmware& firmware,
                                                             nHoldex100::tAITimingExpert& expert) {
  // Shows the first entry of the last list; a firmware that was not asked has an empty list, and
  // the line is left out.
  const auto list = firmware.lastList();
  if (!list.empty()) std::printf("  firmware's choice {%u, %u, %u}\n", list[0][0], list[0][1], list[0][2]);
  for (const auto& control : firmware.log()) {
    // Other control codes in the log are passed over, so the output is limited to the interval
    // settings.
    if (control.code != gantuControl::kFirmwareAIIntervals) continue;
    // Reads four bytes with the lowest first, so 01 02 00 00 gives 0x201, or 513. Positions past
    // the end of the input count as zero instead of being read.
    const auto u32At = [&](std::size_t at) {
      std::uint32_t v = 0;
      for (std::size_t i = 4; i-- > 0;) v = v << 8 | (at + i < control.input.size() ? control.input[at + i] : 0u);
      return v;
    };
    std::printf("  0xC8065 (%zu bytes):", control.input.size());
    // Skips the first four bytes and then prints pairs of 32-bit words. An input of 20 bytes gives
    // the pairs at 4 and 12; a remainder shorter than eight bytes is not printed.
    for (std::size_t at = 4; at + 8 <= control.input.size(); at += 8)
      std::printf(" {%u, %u}", u32At(at), u32At(at + 4));
    std::printf("\n");
  }
  // The rates are asked for with getCoercedValue and a status for each ID, so one that cannot be
  // read doesn't affect the other.
  for (const nArbo200::tAttributeID id : {4932u, 6216u}) {
    nWenda100::tStatus2 read;
    auto* attribute = nTrell100::cast<nArbo200::tAttribute<double>>(expert.getAttributePtr(id, read));
    const double answer = attribute != nullptr ? attribute->getCoercedValue(read) : 0.0;
    std::printf("  %u: %.12g (status %d)\n", id, answer, read.getCode());
  }
}

// A 2-channel 1 kHz task on a C8051 product: the committed resolver record is
// made into a supervisor, as the host's runtime does, against a simulated
// firmware that takes the first timebase offered.
__attribute__((no_sanitize("vptr"))) void runC8051AITiming(std::uint32_t productNumber) {
  nWenda100::tStatus2 status;
  const nHolvar100::tDeviceDescription* device = nHolvar100::findDeviceDescription(productNumber, status);
  if (device == nullptr || device->ai == nullptr || device->ai->classSet == nullptr) return;
  const char* className = device->ai->classSet[nHolvar100::kAIClassTimingExpert];
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(status.statusWord()) : nullptr;
  auto* expert = static_cast<nHoldex100::tAITimingExpert*>(castByClassName(object, "nHoldex100::tAITimingExpert"));
  if (expert == nullptr) return;
  ferrouControl::tSimulatedDevice simulated;
  simulated.guid.data1 = 0xA2;
  simulated.name = u"Dev1";
  simulated.productNumber = productNumber;
  ferrouControl::addSimulatedDevice(simulated);
  nFerro100::ItessaObject* configuration =
      ferrouControl::addConfigurationObject({simulated.guid, {{0x58C00010u, productNumber}, {0x58C00025u, 1}}, {}});
  nRilo220::iTerminalUtilities* utilities =
      nRilo220::tTerminalUtilitiesFactory::create(1, nRilo220::tString(u"localhost"), status);
  // Declared outside the block because the runtime inside it refers to this firmware, which must
  // therefore live longer.
  gantuControl::tC8051Firmware firmware;
  {
    halmuControl::tFakeTaskFacade facade;
    expert->initializeTiming(facade, nHoldex100::ItessaObjectEZPtr(configuration), utilities, simulated.guid, device,
                             status);
    if (auto* type = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(expert->getAttributePtr(4935, status)))
      type->setDesiredValue(10388, status);
    // Type and rate are both set before verifyTiming, so the verify works with the 1000 Hz request
    // and not with the default.
    if (auto* rate = nTrell100::cast<nArbo200::tAttribute<double>>(expert->getAttributePtr(4932, status)))
      rate->setDesiredValue(1000.0, status);
    nHoldex100::f64k rate, convertDelay, convertRate;
    double maximum = 0.0;
    std::uint32_t type = 0, mode = 0, continuous = 0, reserved = 0, single = 0, code = 0, parameter = 0, kind = 0;
    std::uint64_t pre = 0, samples = 0, value = 0;
    expert->verifyTiming(rate, maximum, type, mode, 2, status);
    expert->computeClocks(0, 0, 2, 0, 0.0, 0.0, 0.0, 0, 1, 1, convertDelay, convertRate, type, rate, maximum,
                          continuous, reserved, single, pre, samples, code, parameter, kind, value, status);
    // The resolver record is looked for after this call, once the expert has committed its
    // settings.
    expert->commitTimingSettings(1, 0, status);
    // Starts at the value for "no primitive". If no resolver record was stored, hostSupervisor
    // gets that value and reports through the status.
    std::uint32_t resolverID = nPavo100::kNoRuntimePrimitiveID;
    for (const auto& stored : facade.storedRecords())
      if (stored.className == "nHolvar100::tC8051TimebaseResolverSupervisor") resolverID = stored.primitiveID;
    // The runtime joins the simulated firmware to the primitive ID of the timing settings.
    gantuControl::tFirmwareRuntime runtime(firmware, expert->getTimingSettingsHandle());
    nPavo100::iPrimitiveSupervisor* supervisor =
        facade.hostSupervisor(resolverID, nPavo100::tEnvironmentID(1, 0, ""), runtime, status);
    // The supervisor's commit is what talks to the firmware, so the choice and the intervals
    // printed below exist after it. A null supervisor leaves the firmware's log without that
    // exchange.
    if (supervisor != nullptr) supervisor->commit(status);
    std::printf("C8051 AI timing of device %u, 2 channels at 1000 Hz (status %d):\n", productNumber, status.getCode());
    printC8051Exchange(firmware, *expert);
    std::int32_t word = 0;
    cls->deleteInstance(object, word);
  }
  nRilo220::tTerminalUtilitiesFactory::destroy(utilities);
  ferrouControl::clearConfigurationObjects();
  ferrouControl::clearSimulatedDevices();
}

// The counter record as committed: index, parameter words and terminal pairs.
void printCounterRecord(const halmuControl::tStoredRecord& stored) {
  // The reader moves forward with each call, so the calls must follow the layout: a 32-bit index,
  // a GUID, five 32-bit words, then five pairs of bytes.
  nTrell100::tMemoryObjectReader reader(stored.snapshots.front());
  std::int32_t read = 0;
  std::printf("  %s (%u, %u): index %u", stored.className.c_str(), stored.environment.getFirst(),
              stored.environment.getSecond(), reader.readU32(read));
  // The GUID is read to move past it and is not printed.
  reader.readGUID(read);
  std::printf(", words (");
  for (int i = 0; i < 5; ++i) std::printf(i == 0 ? "%u" : ", %u", reader.readU32(read));
  std::printf("), pairs");
  for (int i = 0; i < 5; ++i) {
    // The first byte is read in a statement of its own. The order in which function arguments are
    // evaluated is not fixed, so two reads in one call could swap the pair.
    const unsigned select = reader.readU8(read);
    std::printf(" {%u,%u}", select, static_cast<unsigned>(reader.readU8(read)));
  }
  std::printf("\n");
}

// The resolver record's request, as the supervisor reads it.
void printResolverRecord(const halmuControl::tStoredRecord& stored) {
  // Fields are read in stored order, including those not printed: a signed target, seven 32-bit
  // words, four doubles, then the flags and values of rate, prescaler and divisor.
  nTrell100::tMemoryObjectReader reader(stored.snapshots.front());
  std::int32_t read = 0;
  const std::int32_t target = reader.readI32(read);
  std::uint32_t u[7];
  for (std::uint32_t& v : u) v = reader.readU32(read);
  double f[4];
  for (double& v : f) v = reader.readF64(read);
  const std::uint32_t rateSpecified = reader.readU32(read);
  // The value that goes with the rate flag is read and dropped to reach the prescaler flag. The
  // prescaler's value is passed over in the same way below.
  reader.readF64(read);
  const std::uint32_t prescalerSpecified = reader.readU32(read);
  reader.readU32(read);
  const std::uint32_t divisorSpecified = reader.readU32(read);
  std::printf(
      "  %s (%u, %u): targetPrimitiveID %d, productNumber 0x%X, resolverMode %u, counterIndex %u, "
      "applicationType %u, units %u, minimum %g, maximum %g, specified rate %u prescaler %u divisor %u\n",
      stored.className.c_str(), stored.environment.getFirst(), stored.environment.getSecond(), target, u[0], u[1], u[3],
      u[4], u[5], f[2], f[3], rateSpecified, prescalerSpecified, divisorSpecified);
}

// A period task on "ctr0" in seconds, 0.0001 to 1.0, as the host builds and
// commits it; the resolver record is hosted against a firmware that takes
// the first timebase offered.
void runCounterPeriodTask(std::uint32_t productNumber) {
  ferrouControl::tSimulatedDevice simulated;
  simulated.guid.data1 = 0xC7;
  simulated.name = u"Dev1";
  simulated.productNumber = productNumber;
  ferrouControl::addSimulatedDevice(simulated);
  {
    nWenda100::tStatus2 status;
    // The task gets the GUID of the simulated device added above, so that has to be registered
    // first.
    halmuControl::tCounterTask task("nHoldex100::tC8051CounterDeviceExpert", productNumber, simulated.guid, status);
    task.createChannel(u"period", u"ctr0", status);
    task.setChannelAttribute(u"period", 6304, 10256, status);
    task.setChannelAttribute(u"period", 6307, 10364, status);
    // The limits 0.0001 and 1.0 are the range of periods in seconds, and the type double matters
    // here: the two attributes above take integers.
    task.setChannelAttribute(u"period", 6301, 0.0001, status);
    task.setChannelAttribute(u"period", 6300, 1.0, status);
    task.analyze(status);
    task.compile(status);
    // The resolver is committed after compile has produced its record. The firmware's choice and
    // the rate read below depend on this exchange.
    task.commitResolver(status);
    std::printf("C8051 counter period task of device %u on ctr0, 0.0001 to 1.0 s (status %d):\n", productNumber,
                status.getCode());
    // Either record is missing if compile failed. The line is then left out while the status above
    // shows the reason.
    if (const auto* counter = task.counterRecord()) printCounterRecord(*counter);
    if (const auto* resolver = task.resolverRecord()) printResolverRecord(*resolver);
    const auto list = task.firmware().lastList();
    if (!list.empty()) std::printf("  firmware's choice {%u, %u, %u}\n", list[0][0], list[0][1], list[0][2]);
    // The rate, the scaling and the controls have a status each, so a failure in one is reported
    // in its own line and the others still run.
    nWenda100::tStatus2 read;
    const double rate = task.readChannelF64(u"period", 6322, read);
    std::printf("  6322: %.12g (status %d)\n", rate, read.getCode());
    nWenda100::tStatus2 scaled;
    const auto values = task.scaleCounts(u"period", {24000u}, scaled);
    // The scaled time is printed as 0 if the task returned no value, so the status has to be read
    // with it.
    std::printf("  24000 counts: %.12g s (status %d)\n", values.empty() ? 0.0 : values[0], scaled.getCode());
    nWenda100::tStatus2 phases;
    const char* names[] = {"commit", "start", "stop", "uncommit"};
    const auto controls = task.controlPhases(phases);
    // Prints the operations grouped by phase, going through the complete list four times. The
    // names are indexed by the numeric value of the phase, so their order has to match the
    // enumeration.
    for (std::uint32_t phase = 0; phase < 4; ++phase) {
      std::printf("  %s:", names[phase]);
      for (const auto& c : controls)
        if (static_cast<std::uint32_t>(c.phase) == phase)
          std::printf(" {%u, %u}", c.operation.runtimePrimitiveID, c.operation.operationCode);
      std::printf("\n");
    }
  }
  ferrouControl::clearConfigurationObjects();
  ferrouControl::clearSimulatedDevices();
}

// Reads ai0's coefficients of a calibrated module (not simulated) through the
// retriever its record names, over a configuration object whose EEPROM
// capability holds a seeded image: offset item 1000 and gain item 2000000000.
// The interface's type information stays inside the module, so the sanitizer
// cannot check these calls' dynamic type.
__attribute__((no_sanitize("vptr"))) void printRetrievedCoefficients(std::uint32_t productNumber) {
  nWenda100::tStatus2 status;
  const nHolvar100::tDeviceDescription* device = nHolvar100::findDeviceDescription(productNumber, status);
  // The device record names the retriever class, so a product without calibration data in its
  // record has no class of its own to look up here.
  const char* className =
      device != nullptr && device->calibration != nullptr ? device->calibration->aiRetrieverClass : "";
  const nTrell100::tClass* cls = nTrell100::tClass::forName(className);
  const nTrell100::tClass* retrieverInterface = nTrell100::tClass::forName("nHoldex100::iCalibrationDataRetriever");
  std::int32_t word = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
  // The interface is found by name and asked for by its class ID. The static_cast is valid because
  // the module returns a pointer to that same interface.
  auto* retriever = object != nullptr && retrieverInterface != nullptr
                        ? static_cast<nHoldex100::iCalibrationDataRetriever*>(
                              object->___KeshDynamicCast(retrieverInterface->getClassID()))
                        : nullptr;
  if (retriever == nullptr) {
    std::printf("no calibration data retriever for product %u\n", productNumber);
    if (object != nullptr) cls->deleteInstance(object, word);
    return;
  }
  nHolvaruTest::tQBayImageBuilder image;
  image.product = static_cast<std::uint16_t>(productNumber);
  const std::uint32_t pair = image.layout.coefficients(1);  // ai0's pair in the self area
  // The pair is offset then gain, high byte first: 0x000003E8 is 1000 and 0x77359400 is
  // 2000000000.
  image.putBytes(pair, {0x00, 0x00, 0x03, 0xE8, 0x77, 0x35, 0x94, 0x00});
  ferrouControl::clearConfigurationObjects();
  ferrouControl::tObjectSeed seed;
  seed.guid.data1 = productNumber;
  seed.u32Properties = {{0x58C00023u, 1}, {0x58C00025u, 0}, {0x5AC00024u, 0}};
  nFerro100::ItessaObject* configuration = ferrouControl::addConfigurationObject(seed);
  ferrouControl::tEEPROMCapabilitySeed capability;
  // The image is taken after the product number and the pair were put in, so the capability holds
  // the final bytes.
  capability.contents = image.image();
  ferrouControl::setEEPROMCapability(configuration, capability);

  // Initialise, load and query have to follow this order: the retriever learns its configuration,
  // reads the EEPROM and then has coefficients to give.
  retriever->initialize(nHoldex100::ItessaObjectEZPtr(configuration), device, status);
  retriever->loadCalibrationData(status);
  // Stands for the channel asking for its coefficients: the limits of -10 and 10 and the name
  // "Dev1/ai0" are what the retriever can choose by.
  halmuControl::tAttributeChannelExpert channel;
  channel.setF64(6166, -10.0);
  channel.setF64(6165, 10.0);
  channel.setWideString(6389, u"Dev1/ai0");
  nArbo200::tVector<double> coefficients;
  retriever->getScalingCoefficients(coefficients, &channel.expert(), status);
  std::printf("ai0 of %s through %s:", device->productName, className);
  for (double c : coefficients) std::printf(" %.12g", c);
  std::printf(" (status %d)\n", status.getCode());
  // The retriever is deleted before the references are checked, so one it failed to give back
  // would show as unbalanced.
  cls->deleteInstance(object, word);
  std::printf("  configuration references balanced: %s\n",
              ferrouControl::unbalancedReferences().empty() ? "yes" : "no");
  ferrouControl::clearConfigurationObjects();
}

// An analog-output task by the device expert's class name over the record's
// own retriever, its EEPROM seeded with one calibration for both outputs;
// buffered tasks run on the sample clock with a 1000-sample buffer.
struct tAOTask {
  std::uint32_t productNumber;
  std::vector<std::uint8_t> image;
  // The limits low and high apply to both outputs. The value lies between them and is converted to
  // a code, while beyond lies outside and is expected to be refused: the first run uses 0 to 5
  // with 2 and 5.5.
  double low, high, value, beyond;
  bool buffered;
};

// T has to be exactly the type stored in the attribute. Another type makes the cast fail and
// nothing is set, so callers spell out types such as std::int32_t{10388} and std::uint64_t{1000}.
template <class T>
void setAttribute(nArbo200::iAttribute* attribute, T value, nWenda100::tStatus2& status) {
  if (auto* typed = nTrell100::cast<nArbo200::tAttribute<T>>(attribute)) typed->setDesiredValue(value, status);
}

// The device of the task, its EEPROM seeded; the driver answers control 28
// and the DMA expert scripts its slots.
nFerro100::ItessaObject* addAODevice(const tAOTask& task) {
  ferrouControl::clearConfigurationObjects();
  ferrouControl::tSimulatedDevice device;
  device.guid.data1 = task.productNumber;
  device.name = u"Dev1";
  device.productNumber = task.productNumber;
  ferrouControl::addSimulatedDevice(device);
  // The configuration object shares the device's GUID and carries the product number as a
  // property, and the EEPROM contents are attached to this object.
  ferrouControl::tObjectSeed seed;
  seed.guid = device.guid;
  seed.u32Properties = {{0x58C00010u, task.productNumber}, {0x58C00023u, 1}, {0x58C00025u, 0}, {0x5AC00024u, 0}};
  nFerro100::ItessaObject* configuration = ferrouControl::addConfigurationObject(seed);
  ferrouControl::tEEPROMCapabilitySeed capability;
  capability.contents = task.image;
  ferrouControl::setEEPROMCapability(configuration, capability);
  covauControl::scriptSlots(77, 42, 43);
  return configuration;
}

__attribute__((no_sanitize("vptr"))) void printAOControls(nArbo200::iDeviceExpert& expert,
                                                          nWenda100::tStatus2& status) {
  // An expert that provides no controls prints nothing here.
  auto* controls = nTrell100::cast<nArbo200::iControlProviderExpert>(
      expert.queryExpertInterface(nArbo200::iControlProviderExpert::classID(), status));
  if (controls == nullptr) return;
  // Four separate lists in the order of the names below, so the index links a phase to its label.
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> lists[4];
  controls->addCommitControlOperations(lists[0], status);
  controls->addStartControlOperations(lists[1], status);
  controls->addStopControlOperations(lists[2], status);
  controls->addUncommitControlOperations(lists[3], status);
  const char* names[] = {"commit", "start", "stop", "uncommit"};
  for (std::size_t i = 0; i < 4; ++i) {
    std::printf("  %s:", names[i]);
    for (const auto& operation : lists[i].items())
      std::printf(" {%u, %u}", operation.runtimePrimitiveID, operation.operationCode);
    std::printf("\n");
  }
}

// Each channel's coefficients, the code it writes for the task's value and
// the status of the value beyond its limits.
__attribute__((no_sanitize("vptr"))) void printAOChannel(nArbo200::iChannelExpert& channel, std::size_t index,
                                                         const tAOTask& task, nWenda100::tStatus2& status) {
  // The coefficients are printed from the desired value, not the coerced one, since they are what
  // the expert itself put into the attribute.
  auto* coefficients =
      nTrell100::cast<nArbo200::tAttribute<nArbo200::tVector<double>>>(channel.queryChannelAttributePtr(6449, status));
  std::printf("  ao%zu: 6449", index);
  if (coefficients != nullptr)
    for (double c : coefficients->getDesiredValue()) std::printf(" %.12g", c);
  auto* provider = nTrell100::cast<nCaddo200::iOutputProviderExpert>(
      channel.queryChannelExpertInterfaceChainToParent(nCaddo200::iOutputProviderExpert::classID(), status));
  std::uint32_t flag = 0;
  // The expression is asked for once and used for both pushes below. Without a provider the line
  // ends after the coefficients.
  const nCaddo200::iOutputExpression* head =
      provider != nullptr ? provider->getScaledOutputExpression(flag, status) : nullptr;
  if (head != nullptr) {
    const auto frames = halmuControl::pushBlock(*head, {task.value}, 4, status);
    // A frame holds two bytes per output with the low one first, so ao1 uses bytes 2 and 3: 0x34
    // followed by 0x12 gives 4660. The index must be 0 or 1 for the four bytes requested.
    std::printf("; %g gives %u", task.value, unsigned{frames[2 * index]} | unsigned{frames[2 * index + 1]} << 8);
    // The push beyond the limits gets its own status. On the shared one, the expected refusal
    // would stop the caller's loop before the next output.
    nWenda100::tStatus2 refused;
    halmuControl::pushBlock(*head, {task.beyond}, 4, refused);
    std::printf("; %g gives status %d", task.beyond, refused.getCode());
  }
  std::printf("\n");
}

__attribute__((no_sanitize("vptr"))) void runAOTask(const tAOTask& task) {
  // The device and its EEPROM have to exist before the expert is initialised with this
  // configuration.
  nFerro100::ItessaObject* configuration = addAODevice(task);
  gantuControl::tDriverScript script;
  script.deviceGUID = nTrell100::tGUID{};
  script.deviceGUID.data1 = task.productNumber;
  script.replies[28] = {0x00, 0x53, 0x07, 0x00};  // a 480 kHz timebase
  // Not named again, but held to the end of the function so that the scripted driver is there
  // while the expert works and is destroyed.
  const auto driver = gantuControl::makeDriverSimulation(script);
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAORefactorDeviceExpert");
  std::int32_t word = 0;
  nWenda100::tStatus2 status;
  {
    halmuControl::tFakeTaskFacade facade;  // outlives the expert, whose records it holds
    nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
    auto* expert = nTrell100::cast<nArbo200::iDeviceExpert>(object);
    if (expert == nullptr) return;
    expert->initialize(facade, configuration, status);
    std::vector<nArbo200::iChannelExpert*> channels;
    for (const char16_t* physical : {u"ao0", u"ao1"}) {
      halmuControl::tPhysicalChannelChain chain;
      chain.add(halmuControl::tPhysicalChannelChain::make(physical));
      nArbo200::iChannelExpert* channel = expert->createChannel(nArbo200::tString(physical), chain.top(), status);
      // Stops at the first failure, so the vector has no gaps and its index is also the number of
      // the output.
      if (channel == nullptr) break;
      setAttribute(channel->queryChannelAttributePtr(4487, status), task.low, status);
      setAttribute(channel->queryChannelAttributePtr(4486, status), task.high, status);
      channels.push_back(channel);
    }
    // On-demand tasks skip this and keep the default timing. The timing type and buffer size have
    // to be set before analyzeChannels and compile.
    if (task.buffered && status.isNotFatal()) {
      auto* timing = nTrell100::cast<nArbo200::iTimingExpert>(
          expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status));
      if (timing != nullptr) setAttribute(timing->getAttributePtr(4935, status), std::int32_t{10388}, status);
      setAttribute(expert->queryDeviceAttributePtr(6253, status), std::uint64_t{1000}, status);
    }
    // The channels are analysed after both exist and their limits are set, and compile follows.
    expert->analyzeChannels(status);
    expert->compile(status);
    std::printf("analog output task on device %u, %s, ao0 and ao1 from %g to %g (status %d):\n", task.productNumber,
                task.buffered ? "buffered" : "on demand", task.low, task.high, status.getCode());
    for (const halmuControl::tStoredRecord& stored : facade.storedRecords()) {
      const nTrell100::tClass* recordClass = stored.record != nullptr ? stored.record->getClass() : nullptr;
      std::printf("  record %u %s, supervisor %s\n", stored.primitiveID,
                  recordClass != nullptr ? recordClass->getName() : "?", stored.className.c_str());
    }
    printAOControls(*expert, status);
    // Ends at the first fatal status, so a failed compile prints the records and controls but no
    // channel lines.
    for (std::size_t i = 0; i < channels.size() && status.isNotFatal(); ++i)
      printAOChannel(*channels[i], i, task, status);
    // The expert is deleted inside the block, so the reference check after it covers the whole
    // life of the expert.
    cls->deleteInstance(object, word);
  }
  std::printf("  configuration references balanced: %s\n",
              ferrouControl::unbalancedReferences().empty() ? "yes" : "no");
  ferrouControl::clearConfigurationObjects();
  ferrouControl::clearSimulatedDevices();
}

// One calibration pair for ao0 and ao1 in a carrier's self area: offset and gain
// words, big-endian.
std::vector<std::uint8_t> qbayOutputImage(std::uint16_t product, std::uint32_t offset, std::uint32_t gain) {
  nHolvaruTest::tQBayImageBuilder image;
  image.product = product;
  const std::uint32_t block = image.layout.coefficients(1);
  // Writes the same pair twice, 8 bytes apart: ao0 at the start of the block and ao1 at 8.
  for (std::uint32_t at = block; at < block + 16; at += 8) {
    for (std::uint32_t i = 0; i < 4; ++i) {
      // The shifts put the high byte first. A gain of 305176 is 0x0004A818 and is stored as 00 04
      // A8 18 in the four bytes after the offset.
      image.put(at + i, static_cast<std::uint8_t>(offset >> (24 - 8 * i)));
      image.put(at + 4 + i, static_cast<std::uint8_t>(gain >> (24 - 8 * i)));
    }
  }
  return image.image();
}

// The multifunction devices' {low, high} pairs in volts, from byte 336.
std::vector<std::uint8_t> lxxxOutputImage(float low, float high) {
  std::vector<std::uint8_t> block(512, 0);
  // Two pairs of 8 bytes: ao0 has low at 336 and high at 340, ao1 has them at 344 and 348. The
  // other bytes of the block stay zero.
  for (std::uint32_t at = 336; at < 352; at += 8) {
    for (const auto& [where, f] : {std::pair<std::uint32_t, float>{at, low}, {at + 4, high}}) {
      std::uint32_t bits = 0;
      // Copies the float's bits into an integer so that the shifts below can store them with the
      // high byte first.
      std::memcpy(&bits, &f, 4);
      for (std::uint32_t i = 0; i < 4; ++i) block[where + i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
    }
  }
  return block;
}

// The calibration layer nulls the quarter bridges of a two-channel K408 task
// with the class the channels name.
void runBridgeNull() {
  const char* name = "nHoldex100::tSoftwareQuarterBridgeCompletionBridgeNullCalibration";
  const nTrell100::tClass* cls = nTrell100::tClass::forName(name);
  std::int32_t word = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
  auto* calibration = nTrell100::cast<nTosk100::iBridgeNullCalibration>(object);
  if (calibration == nullptr) {
    std::printf("bridge null: %s not available\n", name);
    return;
  }
  // Empties the task journal and counters first, because the results below are read from the
  // journal.
  halmuControl::resetTasks();
  nKalta100::tTask* task = halmuControl::newScriptedTask();
  const char16_t* channels[] = {u"K408Mod/ai0", u"K408Mod/ai1"};
  // Two raw codes per channel: the mean of 874 and 876 is 875, while 0xFFFFFFFE is -2 in 32-bit
  // two's complement.
  const std::vector<std::uint32_t> codes[] = {{874u, 876u}, {0xFFFFFFFEu, 0u}};
  nArbo200::tVector<nArbo200::tString> names;
  for (int i = 0; i < 2; ++i) {
    // The channel is added before its attributes, which are stored under the channel's name.
    halmuControl::addChannel(*task, channels[i]);
    halmuControl::addI32(*task, channels[i], 10745, 10195);
    halmuControl::addI32(*task, channels[i], 135, 10270);
    halmuControl::addF64(*task, channels[i], 6125, 0.0);
    halmuControl::addI32(*task, channels[i], 6132, 10200);
    halmuControl::addF64(*task, channels[i], 6133, 2.5);
    // Given a default value state, unlike its neighbours, so the calibration sees it as not set by
    // the user.
    halmuControl::addF64(*task, channels[i], 6275, 2.5, nArbo200::kValueStateDefault);
    halmuControl::addF64(*task, channels[i], 6124, 350.0);
    halmuControl::addF64List(*task, channels[i], 6448, {0.0, 1.0});
    halmuControl::addF64(*task, channels[i], 6166, -10.0);
    halmuControl::addI32(*task, channels[i], 10681, 14662);
    halmuControl::setRawCodes(channels[i], codes[i]);
    names.push_back(nArbo200::tString(channels[i]));
  }
  nWenda100::tStatus2 status;
  calibration->performBridgeNull(*task, names, status);
  std::printf("bridge null of a two-channel K408 quarter-bridge task (status %d):\n", status.getCode());
  // The user's task gets each mean first, then the corrected value.
  for (const char16_t* channel : channels) {
    std::string narrowName;
    for (const char16_t* unit = channel; *unit != 0; ++unit) narrowName.push_back(static_cast<char>(*unit));
    std::vector<std::string> values;
    // The journal has a line for each attribute set on a task. This prefix selects those that set
    // 6125 on the user's task for one channel, and the rest of the line is the value.
    const std::string prefix = "set 1 " + narrowName + " 6125 = ";
    // Comparing rfind at position 0 with 0 tests whether the line starts with the prefix.
    for (const std::string& line : halmuControl::taskJournal())
      if (line.rfind(prefix, 0) == 0) values.push_back(line.substr(prefix.size()));
    std::printf("  %s: mean %s, corrected 6125 %s\n", narrowName.c_str(), values.empty() ? "?" : values.front().c_str(),
                values.size() < 2 ? "?" : values.back().c_str());
  }
  // Counted before the user's task is deleted, and meant to show whether performBridgeNull removed
  // the tasks it created.
  std::printf("  temporary tasks left: %u\n", halmuControl::liveCreatedTasks());
  halmuControl::deleteScriptedTask(task);
  halmuControl::resetTasks();
  cls->deleteInstance(object, word);
}

// Attaches a calibrated device (not simulated) with stored calibration items
// and reads them through the manager its driver client hands out.
void runCalibratedDevice(std::uint32_t productNumber) {
  gantuControl::resetSimulatedRuntime();
  // The items are placed in the simulated EEPROM before the client attaches, so they are there
  // when the calibration manager is asked.
  auto& items = gantuControl::simulatedEEPROM().items[14694];  // the external-calibration area
  items[14687] = {0, 0, 0, 0, 0xE3, 0x5B, 0x3F, 0x00};         // date, whole seconds since 1904
  items[14688] = {0x17};                                       // temperature, degrees Celsius
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHolvar100::tDriverClient");
  std::int32_t word = 0;
  nTrell100::tObject* object = cls != nullptr ? cls->newInstance(word) : nullptr;
  auto* client = nTrell100::cast<nPavo120::iDriverClient>(object);
  // A second interface of the same object as the client. It is not deleted separately: the one
  // deleteInstance at the end covers both.
  auto* broker = nTrell100::cast<nTosk100::iCalibrationManagerBroker>(object);
  if (client == nullptr || broker == nullptr) {
    std::printf("no driver client in the module\n");
    return;
  }
  gantuControl::tDriverScript script;
  script.productNumber = productNumber;
  auto simulation = gantuControl::makeDriverSimulation(script);
  // Owned here and destroyed at the end of the function, after the client was deleted. The
  // simulation is declared earlier and so outlives the driver.
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());
  nWenda100::tStatus2 status;
  client->attach(driver.get(), status);
  // The manager belongs to the broker. It goes back through releaseCalibrationManager, before the
  // object behind the broker is deleted.
  nTosk100::iCalibrationManager* manager = broker->getCalibrationManager(status);
  const nTrell100::tClass* managerClass = manager != nullptr ? manager->getClass() : nullptr;
  std::printf("calibrated device %u: manager %s (status %d)\n", productNumber,
              managerClass != nullptr ? managerClass->getName() : "none", status.getCode());
  if (manager != nullptr) {
    // Date and temperature have a status each, so a missing item is reported in its own line
    // without spoiling the other.
    nWenda100::tStatus2 dateStatus;
    const tSSTimeAbsolute date = manager->getCalibrationDate(1, dateStatus);
    std::printf("  external calibration date: %lld s since 1904 (status %d)\n", static_cast<long long>(date.seconds),
                dateStatus.getCode());
    nWenda100::tStatus2 temperatureStatus;
    const double temperature = manager->getCalibrationTemperature(1, temperatureStatus);
    std::printf("  external calibration temperature: %g C (status %d)\n", temperature, temperatureStatus.getCode());
  }
  broker->releaseCalibrationManager(status);
  cls->deleteInstance(object, word);
  gantuControl::resetSimulatedRuntime();
}

int main(int argc, char** argv) {
  // The first argument wins over the environment variable HOLVARU_MODULE, and the path built into
  // the host is used when both are missing.
  const char* path = argc > 1 ? argv[1] : std::getenv("HOLVARU_MODULE");
  if (path == nullptr) path = HOLVARU_MODULE_PATH;

  // The stand-in libraries register their own interfaces as they load; loaded
  // first, they are not listed as the module's.
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  // With an error code passed in, a folder that cannot be opened gives an empty loop instead of an
  // exception.
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) {
    const std::string name = entry.path().filename().string();
    // The configuration-explorer services are the module's to load, at run time.
    if (name.rfind("lib", 0) == 0 && name.rfind("libtessa", 0) != 0 && entry.path().extension() == ".so" &&
        entry.path() != std::filesystem::path(path))
      dlopen(entry.path().c_str(), RTLD_NOW | RTLD_GLOBAL);
  }
  // The number of names known before the module loads. New names are expected after these, so the
  // listing below starts at this index.
  const auto before = trelluControl::registeredClassNames().size();
  HMODULE module = LoadLibraryA(path);
  if (module == nullptr) {
    std::fprintf(stderr, "could not load %s\n", path);
    return 1;
  }
  std::printf("loaded %s\n", path);
  // The events are printed before anything else is called in the module, so they show what loading
  // alone caused.
  printPackageEvents("at load");

  char text[32];
  // The lookup uses the mangled C++ name, here of nHolvar100::getCurrentVersion(). A change of
  // namespace, name or parameters changes this string, and the line is then left out.
  if (auto current = symbol<tVersionFn>(module, "_ZN10nHolvar10017getCurrentVersionEv"); current != nullptr) {
    std::printf("current version: %s\n", current().toString(text, sizeof text));
  }
  if (auto oldest = symbol<tVersionFn>(module, "_ZN10nHolvar10026getOldestCompatibleVersionEv"); oldest != nullptr) {
    std::printf("oldest compatible version: %s\n", oldest().toString(text, sizeof text));
  }

  const auto names = trelluControl::registeredClassNames();
  std::printf("classes registered by the module: %zu\n", names.size() - before);
  for (std::size_t i = before; i < names.size(); ++i) std::printf("  %s\n", names[i].c_str());

  printAttributeVocabularies();
  printTopographies();

  const char* product = std::getenv("HOLVARU_HOST_PRODUCT");
  // Base 0 accepts decimal, octal with a leading 0 and hexadecimal with 0x, so "0x72CC" gives
  // 29388. Text that is not a number gives 0. The choice affects the simulated device, the
  // initializers and AI timing; the other runs have fixed products.
  const auto productNumber =
      product != nullptr ? static_cast<std::uint32_t>(std::strtoul(product, nullptr, 0)) : 29452u;
  runSimulatedDevice(productNumber);
  runAITask(0x717Au);
  printInitializers(productNumber);
  runThermocoupleDevice();
  runCalibratedDevice(29146u);
  printRetrievedCoefficients(29146u);

  runEEPROMFunctions(module);
  runDigitalOutputTask(29051u);
  runAITiming(productNumber);
  runC8051AITiming(0x72CCu);
  runCounterPeriodTask(0x72CCu);
  mapAccessoryChannel(28836u);
  printColdJunctionChannels(28836u);
  runBridgeNull();
  // Low is about 0.00488 V and high lies exactly 5 V above it apart from rounding, so the pair
  // describes an output with a small offset. This run is on demand; the next one is buffered and
  // covers both signs.
  runAOTask({29051u, lxxxOutputImage(4.0f / 819.0f, 4.0f / 819.0f + 5.0f), 0.0, 5.0, 2.0, 5.5, false});
  runAOTask({28839u, qbayOutputImage(0x70A7, 0xFFC81EE0u, 305176u), -5.0, 5.0, 2.5, 6.0, true});

  // Empties the log after the runs, so the last line lists just the events that unloading causes.
  boskuControl::clearEventLogs();
  FreeLibrary(module);
  printPackageEvents("at unload");
  return 0;
}
