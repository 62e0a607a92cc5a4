#pragma once
// tKivdxDeviceCapabilities: the static digital device library's view of
// this module's devices, answered from the device record.
#include <cstdint>
#include <string>

#include "nKivax000/deviceCapabilities.h"
#include "nLumo100/digDeviceCapabilities.h"
#include "runtime/core/broker.h"
#include "runtime/core/deviceDescription.h"

namespace nHolvar100 {

class tKivdxDeviceCapabilitiesTestAccess;

// The static digital device library's capabilities of this module's
// devices: the few values the record gives; queries no device supports
// raise -50150.
class tKivdxDeviceCapabilities final : public nKivax000::tBaseDeviceCapabilities,
                                       public nLumo100::tDigDeviceCapabilities {
 public:
  HOLVARU_BROKER_CLASS(tKivdxDeviceCapabilities, nKivax000::tBaseDeviceCapabilities, nLumo100::tDigDeviceCapabilities);

  using nLumo100::tDigDeviceCapabilities::initialize;
  void initialize(nArbo200::iTaskFacade& taskFacade, nFerro100::ItessaObject* configuration,
                  nWenda100::tStatus2& status) override;

  std::uint32_t slot8() const override { return _flagB; }
  std::uint32_t slot11() const override { return 0; }
  std::uint32_t slot12(nWenda100::tStatus2& status) const override;
  std::uint32_t slot13(nWenda100::tStatus2& status) const override;
  const std::string& slot14(nWenda100::tStatus2& status) const override;
  double slot15(nWenda100::tStatus2& status) const override;
  double slot16(nWenda100::tStatus2& status) const override;
  double slot17(nWenda100::tStatus2& status) const override;
  std::uint32_t slot18() const override { return _flagA; }
  std::uint32_t slot19() const override { return 1; }
  std::uint32_t slot20() const override { return 0; }
  std::uint32_t slot21() const override { return 0; }
  std::uint32_t slot22() const override { return _productNumber; }
  std::uint32_t slot23() const override { return _counterWidth; }
  double slot24() const override { return _deviceValue; }

 private:
  friend class tKivdxDeviceCapabilitiesTestAccess;
  void takeRecordValues(const tDeviceDescription& record) noexcept;

  std::uint32_t _flagA = 0;
  std::uint32_t _flagB = 1;
  std::uint32_t _productNumber = 0;
  // Records without a counter or device-values description answer 0.
  std::uint32_t _counterWidth = 0;
  double _deviceValue = 0.0;
  std::string _emptyText;
};

}  // namespace nHolvar100
