#pragma once
#include <cstdint>

#include "experts/framework/configurationObject.h"
#include "experts/framework/settingsManager.h"
#include "nTrell100/guid.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/safeVector.h"
#include "runtime/settings/deviceServiceSettings.h"

// The network-connection handler's record of a network carrier: its address
// and optional address list, built at compile from the device's entry in the
// hardware configuration and committed through a settings manager.
namespace nHoldex100 {

// Optional provider of extra addresses. Slot 0 is the destructor.
class iAddressListSource {
 public:
  virtual ~iAddressListSource() = default;
  // Slot 1: brings the list up to date.
  virtual void refresh(nWenda100::tStatus2& status) = 0;
  // Slot 3: the addresses.
  virtual void getAddressList(nHolvar100::tSafeVector<std::uint32_t>& addresses, nWenda100::tStatus2& status) = 0;
};

class tNetworkConnectionHandlerSettingsBuilder {
 public:
  tNetworkConnectionHandlerSettingsBuilder() noexcept = default;
  tNetworkConnectionHandlerSettingsBuilder(const tNetworkConnectionHandlerSettingsBuilder&) = delete;
  tNetworkConnectionHandlerSettingsBuilder& operator=(const tNetworkConnectionHandlerSettingsBuilder&) = delete;
  ~tNetworkConnectionHandlerSettingsBuilder();

  // The configuration object comes with the caller's reference, which the
  // builder keeps or releases.
  void initialize(nArbo200::iTaskFacade& facade, ItessaObjectEZPtr configuration, iAddressListSource* source,
                  const nHolvar100::tDeviceDescription* description, nWenda100::tStatus2& status);
  void compile(nWenda100::tStatus2& status);

  const tSettingsManager<nHolvar100::tNetworkConnectionHandlerSettings>& getManager() const noexcept {
    return _manager;
  }
  std::uint32_t isSimulated() const noexcept { return _simulated; }

 private:
  tSettingsManager<nHolvar100::tNetworkConnectionHandlerSettings> _manager;
  std::uint32_t _address = 0;
  nHolvar100::tSafeVector<std::uint32_t> _addressList;
  iAddressListSource* _source = nullptr;
  std::uint32_t _simulated = 0;
  nTrell100::tGUID _device;
  const nHolvar100::tDeviceDescription* _description = nullptr;
  ItessaObjectEZPtr _configuration;
};

}  // namespace nHoldex100
