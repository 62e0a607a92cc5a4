#pragma once
// tC8051BaseMeasurementExpert: the base of the counter input experts: the input terminal, its data
// specification and linear scale, the measurement attribute level and the checks every measurement shares.
#include <cstdint>

#include "experts/counter/c8051BaseApplicationExpert.h"
#include "nCaddo200/inputExpression.h"
#include "nCaddo200/terminal.h"

namespace nHoldex100 {

class tC8051BaseMeasurementExpert : public tC8051BaseApplicationExpert {
 public:
  tC8051BaseMeasurementExpert(const tC8051ApplicationConstruction& block, nWenda100::tStatus2& status) noexcept;
  ~tC8051BaseMeasurementExpert() override;

  void bind(nWenda100::tStatus2& status) override;
  void verify(nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* findAttribute(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void forEachAttribute(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

  nCaddo200::tTerminal& inputTerminal() noexcept { return _inputTerminal; }
  const nCaddo200::iInputExpression* currentScaleExpression() const noexcept { return _current; }
  const nCaddo200::tInputDataSpecification& dataSpecification() const noexcept { return _dataSpecification; }

 protected:
  virtual void bindLevel(nWenda100::tStatus2& status) = 0;
  virtual void firstVerifyStep(nWenda100::tStatus2& status) = 0;
  virtual void secondVerifyStep(nWenda100::tStatus2& status) = 0;
  virtual void thirdVerifyStep(nWenda100::tStatus2& status) = 0;
  virtual nArbo200::iAttribute* findInNextLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) = 0;
  virtual void exportNextLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) = 0;

  // Runs entry n (4 to 19) of the counter initializer row on this expert.
  void runCounterInitializer(std::uint32_t entry, nWenda100::tStatus2& status);

  nCaddo200::tTerminal _inputTerminal;
  nCaddo200::tInputDataSpecification _dataSpecification;
  nCaddo200::tInputLinearScaleExpression _linear;
  const nCaddo200::iInputExpression* _current = &_linear;
  nCaddo200::iStreamFlavor* _flavor = nullptr;
  nC8051CounterAttributeManager::tBaseMeasurementAttributes _measurement;
};

}  // namespace nHoldex100
