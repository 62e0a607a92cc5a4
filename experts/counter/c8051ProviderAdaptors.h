#pragma once
// The adaptors through which the host reaches a counter channel's input expression and terminal, and its
// output expression; the channel expert embeds them and points them at its application expert.
#include <cstdint>

#include "experts/counter/c8051BaseMeasurementExpert.h"
#include "nCaddo200/inputProvider.h"
#include "nCaddo200/outputProvider.h"
#include "nCaddo200/terminal.h"
#include "runtime/core/broker.h"

namespace nHoldex100 {

class tC8051TerminalInputProviderAdaptor final : public virtual nCaddo200::iInputProviderExpert,
                                                 public virtual nCaddo200::iTerminalProviderExpert {
 public:
  HOLVARU_BROKER_CLASS(tC8051TerminalInputProviderAdaptor, nCaddo200::iInputProviderExpert,
                       nCaddo200::iTerminalProviderExpert);

  void setExpert(tC8051BaseMeasurementExpert* expert) noexcept { _expert = expert; }
  tC8051BaseMeasurementExpert* expert() const noexcept { return _expert; }

  const nCaddo200::iInputExpression* getScaledInputExpression(std::uint32_t& changed,
                                                              nWenda100::tStatus2& status) override;
  void addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                    nWenda100::tStatus2& status) override;

 private:
  tC8051BaseMeasurementExpert* _expert = nullptr;
};

class tC8051PulseGenerationExpert;

class tC8051OutputProviderAdaptor final : public virtual nCaddo200::iOutputProviderExpert {
 public:
  HOLVARU_BROKER_CLASS(tC8051OutputProviderAdaptor, nCaddo200::iOutputProviderExpert);

  void setExpert(tC8051PulseGenerationExpert* expert) noexcept { _expert = expert; }
  tC8051PulseGenerationExpert* expert() const noexcept { return _expert; }

  // The expert's update data specification while it is live, else null.
  const nCaddo200::iOutputExpression* getScaledOutputExpression(std::uint32_t& live,
                                                                nWenda100::tStatus2& status) override;

 private:
  tC8051PulseGenerationExpert* _expert = nullptr;
};

}  // namespace nHoldex100
