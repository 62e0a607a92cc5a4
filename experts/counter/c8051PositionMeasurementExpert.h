#pragma once
// tC8051PositionMeasurementExpert: angular or linear position from a quadrature encoder's counts, scaled by
// the encoder's factor from an initial position.
#include <cstdint>

#include "experts/counter/c8051BaseMeasurementExpert.h"
#include "experts/counter/c8051TimebaseScalers.h"

namespace nHoldex100 {

class tC8051PositionMeasurementExpert final : public tC8051BaseMeasurementExpert {
 public:
  static constexpr std::uint32_t kAngular = 0;
  static constexpr std::uint32_t kLinear = 1;

  tC8051PositionMeasurementExpert(const tC8051ApplicationConstruction& block, std::uint32_t variant,
                                  nWenda100::tStatus2& status) noexcept;
  ~tC8051PositionMeasurementExpert() override;

  void addArmOperation(tAdder& adder, nWenda100::tStatus2& status) override;
  void addDisarmOperation(tAdder& adder, nWenda100::tStatus2& status) override;

  std::uint32_t variant() const noexcept { return _variant; }
  double scaleFactor() const noexcept { return _factor; }
  nC8051CounterAttributeManager::tPositionAttributes& position() noexcept { return _position; }
  nC8051CounterAttributeManager::tPositionAngularAttributes& angular() noexcept { return _angular; }
  nC8051CounterAttributeManager::tPositionLinearAttributes& linear() noexcept { return _linearGroup; }

 protected:
  void bindLevel(nWenda100::tStatus2& status) override;
  void firstVerifyStep(nWenda100::tStatus2& status) override;
  void secondVerifyStep(nWenda100::tStatus2& status) override;
  void thirdVerifyStep(nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* findInNextLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportNextLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

 private:
  nArbo200::tAttribute<std::int32_t>& units() noexcept;
  nArbo200::tAttribute<double>& initialPosition() noexcept;

  tC8051PositionEncoderScaleExpression _encoder{0.0, nullptr};
  std::uint32_t _variant;
  nC8051CounterAttributeManager::tPositionAttributes _position;
  nC8051CounterAttributeManager::tPositionAngularAttributes _angular;
  nC8051CounterAttributeManager::tPositionLinearAttributes _linearGroup;
  double _factor = 0.0;
  std::uint32_t _decodingFactor = 1;
};

}  // namespace nHoldex100
