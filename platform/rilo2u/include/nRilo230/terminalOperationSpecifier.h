#pragma once
// The terminal-operation specifier: an operation on one terminal with its
// own commit and uncommit controls once compiled.
#include <cstdint>

#include "nPavo100/controlOperation.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nTrell100/guid.h"
#include "nWenda100/status.h"
#include "runtime/core/caseInsensitiveString.h"
#include "runtime/core/safeVector.h"

namespace nRilo230 {

// An operation on one terminal (what to do is the flavour) with its own
// commit and uncommit controls once compiled with a terminal. Every
// operation does nothing while the status is negative.
class tTerminalOperationSpecifier {
 public:
  tTerminalOperationSpecifier() noexcept;
  ~tTerminalOperationSpecifier();
  tTerminalOperationSpecifier(const tTerminalOperationSpecifier&) = delete;
  tTerminalOperationSpecifier& operator=(const tTerminalOperationSpecifier&) = delete;

  void initialize(nRilo220::iPrimitiveSettingsManager& manager, nWenda100::tStatus2& status);
  void setDefaultDevice(const nTrell100::tGUID& device, nWenda100::tStatus2& status);
  void setWhatToDo(std::uint32_t flavour, nWenda100::tStatus2& status);
  void setTerminal(const nZundes100::tCaseInsensitiveBasicString& terminal, nWenda100::tStatus2& status);
  void compile(nWenda100::tStatus2& status);
  void release(nWenda100::tStatus2& status);
  std::uint32_t expectsCommitControlOperation(nWenda100::tStatus2& status);
  std::uint32_t expectsUncommitControlOperation(nWenda100::tStatus2& status);
  nPavo100::tControlOperation getCommitControlOperation(nWenda100::tStatus2& status);
  nPavo100::tControlOperation getUncommitControlOperation(nWenda100::tStatus2& status);

 private:
  std::uint32_t _routeID = 0;
  std::uint32_t _compiled = 0;
  std::uint32_t _hasTerminal = 0;
};

}  // namespace nRilo230
