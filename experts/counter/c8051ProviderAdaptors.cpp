#include "experts/counter/c8051ProviderAdaptors.h"

#include "experts/counter/c8051PulseGenerationExpert.h"

namespace nHoldex100 {

HOLVARU_DEFINE_BROKER_CLASS(tC8051TerminalInputProviderAdaptor, "nHoldex100::tC8051TerminalInputProviderAdaptor");
HOLVARU_DEFINE_BROKER_CLASS(tC8051OutputProviderAdaptor, "nHoldex100::tC8051OutputProviderAdaptor");

const nCaddo200::iInputExpression* tC8051TerminalInputProviderAdaptor::getScaledInputExpression(
    std::uint32_t& changed, nWenda100::tStatus2& status) {
  if (status.isFatal() || _expert == nullptr) return nullptr;
  changed = 1;
  return _expert->currentScaleExpression();
}

void tC8051TerminalInputProviderAdaptor::addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder,
                                                      std::uint32_t& provided, nWenda100::tStatus2& status) {
  if (status.isFatal() || _expert == nullptr) return;
  provided = 1;
  adder.addItem(&_expert->inputTerminal(), status);
}

const nCaddo200::iOutputExpression* tC8051OutputProviderAdaptor::getScaledOutputExpression(
    std::uint32_t& live, nWenda100::tStatus2& status) {
  if (status.isFatal() || _expert == nullptr) return nullptr;
  return _expert->getOutputExpression(live);
}

}  // namespace nHoldex100
