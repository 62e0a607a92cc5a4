#pragma once
// tC8051CounterRouteManager: the C8051 counters' terminals are fixed, so a terminal attribute may only keep
// its default; the check stores the default's full name as the attribute's current value.

#include "nArbo200/tAttribute.h"
#include "nRilo220/terminalUtilities.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"

namespace nHoldex100 {

class tC8051CounterRouteManager {
 public:
  tC8051CounterRouteManager() noexcept = default;
  tC8051CounterRouteManager(const nTrell100::tGUID& device, nRilo220::iTerminalUtilities* utilities) noexcept
      : _device(device), _utilities(utilities) {}
  tC8051CounterRouteManager(const tC8051CounterRouteManager&) = delete;
  tC8051CounterRouteManager& operator=(const tC8051CounterRouteManager&) = delete;
  virtual ~tC8051CounterRouteManager() { _utilities = nullptr; }

  // True while the status is not an error at the end: the desired terminal
  // must be the default one (names compared as the routing library does).
  bool validateTerminal(nArbo200::tAttribute<nArbo200::tString>& terminal, nWenda100::tStatus2& status);

 private:
  nTrell100::tGUID _device;
  nRilo220::iTerminalUtilities* _utilities = nullptr;
};

}  // namespace nHoldex100
