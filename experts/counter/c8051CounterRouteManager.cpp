#include "experts/counter/c8051CounterRouteManager.h"

#include <vector>

#include "runtime/core/status.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {

namespace {
constexpr char kSource[] = "tC8051CounterRouteManager";
}

bool tC8051CounterRouteManager::validateTerminal(nArbo200::tAttribute<nArbo200::tString>& terminal,
                                                 nWenda100::tStatus2& status) {
  if (status.isFatal()) return false;
  if (_utilities == nullptr) {
    nHolvar100::raiseStatus(status, nHolvar100::kNullPointer, kSource, __LINE__);
    return false;
  }
  const nArbo200::tString defaultName = terminal.getDefaultValue();
  const nArbo200::tString desiredName = terminal.getDesiredValue();
  if (defaultName.allocationFailed() || desiredName.allocationFailed()) {
    nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    return false;
  }
  const nArbo200::tString fullName = _utilities->getFullTerminalName(_device, defaultName, status);
  if (status.isNotFatal() && !(terminal.coerced() == fullName)) {
    terminal.setCoercedValue(fullName, status);
    if (status.isNotFatal() && terminal.coerced().allocationFailed()) {
      nHolvar100::raiseStatus(status, nHolvar100::kOutOfMemory, kSource, __LINE__);
    }
  }
  if (status.isFatal()) return false;
  if (_utilities->isSameTerminal(defaultName, desiredName, _device, status) == 0 && status.isNotFatal()) {
    using tDescription =
        nHolvar100::nQVGarrow_1_0::tDiscreteRangeErrorDescription<nZundes100::tCaseInsensitiveBasicString>;
    const tDescription description(desiredName, terminal.getID(), std::vector<nArbo200::tString>{fullName}, status);
    nHolvar100::raiseStatus(status, nHolvar100::kInvalidAttributeValue, kSource, __LINE__, &description);
  }
  return status.isNotFatal();
}

}  // namespace nHoldex100
