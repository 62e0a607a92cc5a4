#include "eeprom/manufacturingEEPROMAccess.h"

#include <mutex>
#include <string>

#include "eeprom/manufacturingEEPROMSequence.h"
#include "eeprom/qbayStatusCodes.h"
#include "nFerro100/hwConfiguration.h"
#include "nPavo120/driverProxy.h"

namespace nHolvar100 {

namespace {

constexpr char kSource[] = "manufacturingEEPROMAccess";
constexpr char kSplitTag[] = "  xs";
// Driver-broker controls around the access of "  xs" devices.
constexpr std::uint32_t kBrokerBefore[] = {5, 12};
constexpr std::uint32_t kBrokerAfter[] = {13, 6};

using nWenda100::tStatus2;

// The process's hardware configuration: made on first use under the lock,
// tried again after a failure, kept for every later call. It is given back
// only when the module is unloaded, so that no load leaves it behind.
struct tSharedConfiguration {
  std::mutex lock;
  nFerro100::tMHWConfiguration* configuration = nullptr;
  ~tSharedConfiguration() {
    tStatus2 ignored;
    nFerro100::tMHWConfiguration::finalize(configuration, ignored);
  }
};
tSharedConfiguration gShared;

nFerro100::tMHWConfiguration* sharedConfiguration(tStatus2& status) {
  if (status.isFatal()) return nullptr;
  std::lock_guard lock(gShared.lock);
  nFerro100::tMHWConfiguration*& shared = gShared.configuration;
  if (shared == nullptr) {
    nFerro100::tMHWConfiguration* made = nFerro100::tMHWConfiguration::initialize(status);
    if (made != nullptr) made->setChangeDetection(true, status);
    if (status.isFatal()) {
      tStatus2 ignored;
      nFerro100::tMHWConfiguration::finalize(made, ignored);
      return nullptr;
    }
    shared = made;
  }
  return shared;
}

}  // namespace

tPlexEEPROMRuntimeManager* newEEPROMRuntimeManager(const nTrell100::tClass* managerClass, tStatus2& status) {
  if (status.isFatal()) return nullptr;
  if (managerClass == nullptr) {
    raiseStatus(status, kWrongObjectClass, kSource, 30);
    return nullptr;
  }
  std::int32_t word = 0;
  nTrell100::tObject* object = managerClass->newInstance(word);
  if (word < 0 || object == nullptr) {
    storeStatus(status, word < 0 ? word : kOutOfMemory);
    return nullptr;
  }
  auto* manager = nTrell100::cast<tPlexEEPROMRuntimeManager>(object);
  if (manager == nullptr) {
    std::int32_t ignored = 0;
    managerClass->deleteInstance(object, ignored);
    raiseStatus(status, kWrongObjectClass, kSource, 40);
  }
  return manager;
}

void runManufacturingAccess(const tManufacturingCall& call, const tEEPROMAccess& access, tStatus2& status,
                            tRecordLookup lookup) {
  if (status.isFatal()) return;
  std::u16string name;
  for (const char* c = call.deviceName; *c != 0; ++c) name.push_back(static_cast<unsigned char>(*c));

  nFerro100::tMHWConfiguration* configuration = sharedConfiguration(status);
  nTrell100::tGUID device;
  std::uint32_t product = 0;
  if (status.isNotFatal()) {
    const nFerro100::tDeviceConfiguration devices(configuration);
    device = devices.getDeviceGuidByDeviceIdentifier(name, status);
    product = devices.getProductNumber(device, status);
  }
  const tDeviceDescription* record = status.isNotFatal() ? lookup(product, status) : nullptr;
  if (status.isNotFatal() && record != nullptr && record->eeprom == nullptr)
    raiseStatus(status, kEEPROMImageInvalid, kSource, call.line);
  if (status.isNotFatal() && record == nullptr) storeStatus(status, kDeviceRecordMissing);
  if (status.isFatal()) return;

  nPavo120::tDriverProxy proxy(device);
  const nTrell100::tClass* managerClass = nTrell100::tClass::forName(record->eeprom->runtimeManagerClass);
  tPlexEEPROMRuntimeManager* manager = newEEPROMRuntimeManager(managerClass, status);
  if (manager == nullptr) return;

  manager->attach(&proxy, status);
  manager->openRuntime(status);
  const bool split =
      tagEquals(record->driverTag, kSplitTag) && (!call.multiByteRead || record->manufacturingReadWord == 0);
  bool brokered = false;
  if (split && status.isNotFatal()) {
    brokered = true;
    for (std::uint32_t code : kBrokerBefore) nPavo120::tDriverBroker::controlDriver(device, code, status);
  }
  access(*manager, status);

  if (manager->getRuntime() != nullptr) withOwnStatus(status, [&](tStatus2& own) { manager->endSession(own); });
  if (brokered)
    for (std::uint32_t code : kBrokerAfter)
      withOwnStatus(status, [&](tStatus2& own) { nPavo120::tDriverBroker::controlDriver(device, code, own); });
  withOwnStatus(status, [&](tStatus2& own) { manager->closeRuntime(own); });
  std::int32_t ignored = 0;
  managerClass->deleteInstance(manager->___VlkGetTObject(), ignored);
}

}  // namespace nHolvar100

using nHolvar100::kNullPointer;
using nHolvar100::tManufacturingCall;
using nHolvar100::tPlexEEPROMRuntimeManager;
using nWenda100::tStatus2;

namespace {

std::int32_t run(const tManufacturingCall& call, const nHolvar100::tEEPROMAccess& access) {
  tStatus2 status;
  nHolvar100::runManufacturingAccess(call, access, status);
  return status.getCode();
}

}  // namespace

extern "C" {

int32_t writeEEPROM(const char* deviceName, uint32_t address, uint8_t value) {
  if (deviceName == nullptr) return kNullPointer;
  return run({deviceName, 65, false}, [&](tPlexEEPROMRuntimeManager& m, tStatus2& status) {
    m.beginWrite(status);
    m.writeValue(nHolvar100::kEEPROMControlWriteNow, address, value, status);
  });
}

int32_t writeEEPROM_MultiByte(const char* deviceName, uint32_t address, const uint8_t* data, uint32_t count) {
  if (deviceName == nullptr || (data == nullptr && count > 0)) return kNullPointer;
  return run({deviceName, 137, false}, [&](tPlexEEPROMRuntimeManager& m, tStatus2& status) {
    m.beginWrite(status);
    for (uint32_t i = 0; i < count && status.isNotFatal(); ++i)
      m.writeValue(nHolvar100::kEEPROMControlWriteBuffered, (address + i) & nHolvar100::kMultiByteAddressMask, data[i],
                   status);
    m.commit(status);
  });
}

int32_t readEEPROM_MultiByte(const char* deviceName, uint32_t address, uint8_t* buffer, uint32_t count) {
  if (deviceName == nullptr || (buffer == nullptr && count > 0)) return kNullPointer;
  return run({deviceName, 220, true}, [&](tPlexEEPROMRuntimeManager& m, tStatus2& status) {
    m.beginRead(status);
    m.readBytes(buffer, address, count, status);
  });
}

int32_t readEEPROM(const char* deviceName, uint32_t address, uint8_t* value) {
  return readEEPROM_MultiByte(deviceName, address, value, 1);
}

int32_t setEEPROM(const char* deviceName, uint32_t address, const uint8_t* value) {
  if (deviceName == nullptr || value == nullptr) return kNullPointer;
  return run({deviceName, 285, false}, [&](tPlexEEPROMRuntimeManager& m, tStatus2& status) {
    m.beginWrite(status);
    m.writeValue(nHolvar100::kEEPROMControlWriteBuffered, address, *value, status);
    m.commit(status);
  });
}
}
