#pragma once
// tC8051EventCountingExpert: counts edges on a counter's input terminal from an initial count, with the
// pause trigger counter 1 can take.
#include <cstdint>

#include "experts/counter/c8051BaseMeasurementExpert.h"

namespace nHoldex100 {

class tC8051EventCountingExpert final : public tC8051BaseMeasurementExpert {
 public:
  tC8051EventCountingExpert(const tC8051ApplicationConstruction& block, nWenda100::tStatus2& status) noexcept;
  ~tC8051EventCountingExpert() override;

  void addArmOperation(tAdder& adder, nWenda100::tStatus2& status) override;
  void addDisarmOperation(tAdder& adder, nWenda100::tStatus2& status) override;
  void verifyPauseTrigger(nWenda100::tStatus2& status) override;

  nC8051CounterAttributeManager::tCountEventsAttributes& countEvents() noexcept { return _countEvents; }

 protected:
  void bindLevel(nWenda100::tStatus2& status) override;
  void firstVerifyStep(nWenda100::tStatus2& status) override;
  void secondVerifyStep(nWenda100::tStatus2& status) override;
  void thirdVerifyStep(nWenda100::tStatus2& status) override;
  nArbo200::iAttribute* findInNextLevel(nArbo200::tAttributeID id, nWenda100::tStatus2& status) override;
  void exportNextLevel(nTrell100::iObjectWriter& writer, nWenda100::tStatus2& status) override;

 private:
  nC8051CounterAttributeManager::tCountEventsAttributes _countEvents;
};

}  // namespace nHoldex100
