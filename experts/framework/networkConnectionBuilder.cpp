/*
 * Fills a network carrier's settings record in two steps. initialize takes over the configuration
 * object, reads the GUID and the simulated flag from it and prepares the settings manager; compile
 * turns these into an address, adds the optional address list and commits the record. compile
 * works on what initialize left in the members, so it has to run second. Either one returns at
 * once when the status is already fatal.
 */
#include "experts/framework/networkConnectionBuilder.h"

#include "runtime/core/k401FirmwareFunctions.h"
#include "runtime/core/privateRuntime.h"

namespace nHoldex100 {
namespace {

constexpr char kSource[] = "tNetworkConnectionHandlerSettingsBuilder";
constexpr std::uint32_t kLineNullConfiguration = 60;
constexpr std::uint32_t kLineSupervisorName = 95;
constexpr std::uint32_t kLineAddressList = 140;

}  // namespace

tNetworkConnectionHandlerSettingsBuilder::~tNetworkConnectionHandlerSettingsBuilder() {
  // The source and the description are only borrowed, so their pointers are just cleared; the
  // configuration is the one reference released here.
  _source = nullptr;
  _description = nullptr;
  _configuration.reset();
}

void tNetworkConnectionHandlerSettingsBuilder::initialize(nArbo200::iTaskFacade& facade,
                                                          ItessaObjectEZPtr configuration, iAddressListSource* source,
                                                          const nHolvar100::tDeviceDescription* description,
                                                          nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (!configuration) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, kLineNullConfiguration);
    return;
  }
  // A failed GUID read does not return yet: the members are still set, and the fatal test further
  // down stops the work before the manager is touched.
  storeConfigurationResult(configuration->GetGUID(&_device), status);
  _configuration = std::move(configuration);
  _description = description;
  // Reads through the member because the parameter was moved from above. After an error the read
  // gives 0, so the device counts as not simulated.
  _simulated = getObjectPropertyU32(_configuration, kPropertySimulated, status.statusWord()) != 0 ? 1u : 0u;
  _source = source;
  const nPavo100::tEnvironmentID environment(2, 0, "");
  if (status.isFatal()) return;
  nPavo100::tPlatformString supervisor;
  if (!supervisor.assign(nHolvar100::kNetworkSupervisorClass)) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineSupervisorName);
    return;
  }
  _manager.initialize(facade, environment, supervisor, status);
}

void tNetworkConnectionHandlerSettingsBuilder::compile(nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  _address = nHolvar100::tK401FirmwareFunctions::getIPAddress(_device, _simulated, status);
  if (_source == nullptr) {
    _addressList.clear();
  } else {
    // The refresh has to precede the read, or the record would carry the list as it was at an
    // earlier compile.
    _source->refresh(status);
    _source->getAddressList(_addressList, status);
  }
  nHolvar100::tNetworkConnectionHandlerSettings& record = _manager.getSettings();
  record.ipAddress = _address;
  // The record carries the list as bytes: each address as its four bytes in
  // memory order, lowest first.
  nHolvar100::tSafeVector<std::uint8_t> bytes;
  // An address 0x11223344 becomes the bytes 44 33 22 11. Neither the reserve nor the appends are
  // tested singly; the check after the loop covers them all.
  bytes.reserve(_addressList.size() * 4);
  for (std::size_t i = 0; i < _addressList.size(); ++i)
    for (unsigned shift = 0; shift < 32; shift += 8)
      bytes.push_back(static_cast<std::uint8_t>(_addressList[i] >> shift));
  if (bytes.allocationFailed() || _addressList.allocationFailed() || !record.addressList.assign(bytes)) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, kLineAddressList);
    return;
  }
  record.identifier = nPavo100::tGeneralIdentifier(_device, nHolvar100::kNetworkPrimitiveName, 0);
  _manager.commit(status);
}

}  // namespace nHoldex100
