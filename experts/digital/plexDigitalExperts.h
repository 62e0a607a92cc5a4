#pragma once
// The digital expert library's specialisations for the Plex line and the modules whose outputs cannot
// tristate: capabilities naming each port's supervisor, the builder that identifies port records, the check
// that output lines can drive, and channel experts whose tristate attribute is fixed to 0.

#include <cstdint>
#include <string>

#include "experts/framework/configurationObject.h"
#include "experts/framework/networkConnectionBuilder.h"
#include "nLumo100/digDeviceExpert.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHoldex100 {

class tPlexDigDeviceCapabilities : public nLumo100::tDigDeviceCapabilities {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tPlexDigDeviceCapabilities, nLumo100::tDigDeviceCapabilities);
  HOLVARU_PLATFORM_ALLOCATED;

  ~tPlexDigDeviceCapabilities() override { _record = nullptr; }

  using nLumo100::tDigDeviceCapabilities::initialize;
  // The base's, then the device record of the configuration's product.
  void initialize(nFerro100::ItessaObject* configuration, nWenda100::tStatus2& status) override;

  // The port's runtime supervisor class from the record; "" for a port
  // beyond the record's port array or a record without digital description.
  std::string getPortSupervisorName(std::uint32_t port, nWenda100::tStatus2& status) const;
  // The first digital entry (ports included) with both numbers; null when none.
  const nHolvar100::tPhysicalChannelEntry* findLineEntry(std::uint32_t subdevice, std::uint32_t line,
                                                         nWenda100::tStatus2& status) const;
  const nHolvar100::tDeviceDescription* getDeviceRecord() const noexcept { return _record; }

 private:
  const nHolvar100::tDeviceDescription* _record = nullptr;
};

class tPlexDigSettingsBuilder : public nLumo100::tImmedDigSettingsBuilder {
 public:
  HOLVARU_PLATFORM_ALLOCATED;

 protected:
  std::string _setupNewSettings(nLumar110::tImmedDigSettings& record, nLumo100::tSubdeviceNode& subdevice,
                                nLumo100::tLineIterator firstLine, const nTrell100::tGUID& device,
                                const char* identifierName, nWenda100::tStatus2& status) override;
};

class tPlexDigDeviceExpert : public nLumo100::tDigDeviceExpert {
 public:
  HOLVARU_BROKER_CLASS(tPlexDigDeviceExpert, nLumo100::tDigDeviceExpert);

  // The base's compile, then verify.
  void compile(nWenda100::tStatus2& status) override;
  // An output channel's lines must all list usage 41 where the record lists them.
  virtual void verify(nWenda100::tStatus2& status);

 protected:
  nLumo100::tDigDeviceCapabilities* _createDeviceCapabilities(nWenda100::tStatus2& status) override;
  nLumo100::tImmedDigSettingsBuilder* _createImmedSettingsBuilder(nWenda100::tStatus2& status) override;
  void _destroyImmedSettingsBuilder(nLumo100::tImmedDigSettingsBuilder* builder) override;
};

class tNonTristatingDigChannelExpert : public nLumo100::tDigChannelExpert {
 public:
  HOLVARU_BROKER_CLASS(tNonTristatingDigChannelExpert, nLumo100::tDigChannelExpert);

 protected:
  // Only 0 can be set.
  void _setTristateDefaultAndRange(nArbo200::tAttribute<std::uint32_t>* tristate, nWenda100::tStatus2& status) override;
};

// What the non-tristating and the embedded device experts add to the
// library's: the device record, and on network carriers the connection
// handler record committed before the digital records.
class tDigitalNetworkPart {
  friend class tDigitalNetworkPartTestAccess;

 public:
  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration, nWenda100::tStatus2& status);
  // True when the digital compile may follow.
  bool compile(nWenda100::tStatus2& status);
  const nHolvar100::tDeviceDescription* getDeviceRecord() const noexcept { return _record; }
  const tNetworkConnectionHandlerSettingsBuilder& getNetworkBuilder() const noexcept { return _network; }

 private:
  const nHolvar100::tDeviceDescription* _record = nullptr;
  tNetworkConnectionHandlerSettingsBuilder _network;
};

class tNonTristatingDigDeviceExpert : public tPlexDigDeviceExpert {
  friend class tDigitalNetworkPartTestAccess;

 public:
  HOLVARU_BROKER_CLASS(tNonTristatingDigDeviceExpert, tPlexDigDeviceExpert);

  void initialize(nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;
  // The network record first on carriers, then the base's compile, without verify.
  void compile(nWenda100::tStatus2& status) override;
  const tDigitalNetworkPart& networkPart() const noexcept { return _part; }

 protected:
  nLumo100::tDigChannelExpert* _createChannelExpert(nWenda100::tStatus2& status) override;

 private:
  tDigitalNetworkPart _part;
};

}  // namespace nHoldex100
