/*
 * Works out what a device can do from its product number. Initialization opens the stored hardware
 * configuration, reads the product number by the device's GUID, closes the configuration again,
 * and copies flags, counter width and one device value from the matching description record.
 * Queries that this class does not support report an invalid argument and return a fixed
 * placeholder.
 */
#include "experts/digital/kivdxDeviceCapabilities.h"

#include "experts/framework/configurationObject.h"
#include "nFerro100/hwConfiguration.h"
#include "runtime/core/status.h"

namespace nHolvar100 {

HOLVARU_DEFINE_BROKER_CLASS(tKivdxDeviceCapabilities, "nHolvar100::tKivdxDeviceCapabilities");

namespace {

constexpr char kUnit[] = "tKivdxDeviceCapabilities";

void unsupported(nWenda100::tStatus2& status, std::uint32_t line) {
  if (status.isNotFatal()) raiseStatus(status, kInvalidArgument, kUnit, line);
}

}  // namespace

void tKivdxDeviceCapabilities::initialize(nArbo200::iTaskFacade& taskFacade, nFerro100::ItessaObject* configuration,
                                          nWenda100::tStatus2& status) {
  // The reference taken for the call goes at every exit.
  const nHoldex100::ItessaObjectEZPtr object(configuration);
  // This test comes after the smart pointer is built, so the reference is given back even when the
  // call arrives with a fatal status.
  if (status.isFatal()) return;
  tBaseDeviceCapabilities::initialize(taskFacade, configuration, status);
  if (status.isFatal()) return;
  if (object.get() == nullptr) {
    storeStatus(status, kNullPointer);
    return;
  }
  nHoldex100::ItessaStorageEZPtr storage;
  // storeConfigurationResult returns true when the call failed, having put the error in the
  // status.
  if (nHoldex100::storeConfigurationResult(object->GetStorage(storage.receive()), status)) return;
  nFerro100::tMHWConfiguration* hardware = nFerro100::tMHWConfiguration::initialize2(storage.get(), status);
  storage.reset();
  if (status.isNotFatal()) {
    const nFerro100::tDeviceConfiguration device = hardware->getDeviceConfiguration();
    nTrell100::tGUID guid;
    // The product number is looked up only with a GUID that was really obtained.
    if (!nHoldex100::storeConfigurationResult(object->GetGUID(&guid), status))
      _productNumber = device.getProductNumber(guid, status);
  }
  if (status.isFatal()) {
    // The configuration is finalized with a fresh status because the main one is already fatal;
    // the outcome is merged in afterwards.
    nWenda100::tStatus2 finalization;
    nFerro100::tMHWConfiguration::finalize(hardware, finalization);
    mergeStatus(status, finalization);
    return;
  }
  nFerro100::tMHWConfiguration::finalize(hardware, status);
  if (status.isFatal()) return;
  // Without a record the capability fields keep the values they had.
  if (const tDeviceDescription* record = findDeviceDescription(_productNumber, status); record != nullptr)
    takeRecordValues(*record);
}

void tKivdxDeviceCapabilities::takeRecordValues(const tDeviceDescription& record) noexcept {
  if (record.digital != nullptr) {
    // Kind 4 gives _flagA 1 and _flagB 0, and kind 2 sets both to 1. Kinds 0 and 6 clear _flagA
    // but leave _flagB as it was, and an unlisted kind changes neither.
    switch (record.digital->kind) {
      case 0:
      case 6:
        _flagA = 0;
        break;
      case 1:
      case 4:
      case 5:
        _flagA = 1;
        _flagB = 0;
        break;
      case 2:
      case 3:
        _flagA = 1;
        _flagB = 1;
        break;
      default:
        break;
    }
  }
  // Each pointer on the way is tested, as a record may lack any of these parts; the width comes
  // from the first counter.
  if (record.counter != nullptr && record.counter->counters != nullptr && record.counter->counters[0] != nullptr)
    _counterWidth = record.counter->counters[0]->width;
  if (record.deviceValues != nullptr && record.deviceValues->third != nullptr)
    _deviceValue = *record.deviceValues->third;
}

std::uint32_t tKivdxDeviceCapabilities::slot12(nWenda100::tStatus2& status) const {
  unsupported(status, 217);
  return 0;
}

std::uint32_t tKivdxDeviceCapabilities::slot13(nWenda100::tStatus2& status) const {
  unsupported(status, 228);
  return 0;
}

const std::string& tKivdxDeviceCapabilities::slot14(nWenda100::tStatus2& status) const {
  unsupported(status, 240);
  // The result is a reference, so it must name a member that outlives the call, not a temporary.
  return _emptyText;
}

double tKivdxDeviceCapabilities::slot15(nWenda100::tStatus2& status) const {
  unsupported(status, 251);
  // The -1.0 is a placeholder; callers must go by the status.
  return -1.0;
}

double tKivdxDeviceCapabilities::slot16(nWenda100::tStatus2& status) const {
  unsupported(status, 262);
  return -1.0;
}

double tKivdxDeviceCapabilities::slot17(nWenda100::tStatus2& status) const {
  unsupported(status, 274);
  return -1.0;
}

}  // namespace nHolvar100
