// The AI device expert's four control-operation lists and its terminal.
#include "experts/ai/aiDeviceExpert.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

constexpr std::uint32_t kOperationCommit = 1;
constexpr std::uint32_t kOperationTriggeredStart = 2;
constexpr std::uint32_t kOperationStop = 3;
constexpr std::uint32_t kOperationUncommit = 4;
// These two codes bracket the scan: the first is added ahead of the accessory's and the timing
// expert's start, the second after their stop.
constexpr std::uint32_t kOperationBeforeScanningStart = 4100;
constexpr std::uint32_t kOperationAfterScanningStop = 4101;

// Adds the pair of primitive ID and operation code for a manager whose record is registered. An
// unregistered one is passed over without an error, so the callers can name each record they might
// have and let registration decide.
template <class M>
void addIfRegistered(nArbo200::iControlProviderExpert::tAdder& adder, const M& manager, std::uint32_t code,
                     tStatus2& status) {
  if (status.isNotFatal() && manager.isRegistered() != 0) adder.addItem({manager.getPrimitiveID(), code}, status);
}

}  // namespace

// The order of this list is a contract with addUncommitControlOperations, which walks the same
// eight steps backwards. A step added here needs its counterpart at the mirrored place there.
void tAIDeviceExpert::addCommitControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_accessorySequence != nullptr) _accessorySequence->addTriggerRoutingCommitOperations(adder, status);
  if (_timingExpert != nullptr) _timingExpert->addCommitControlOperations(adder, status);
  addIfRegistered(adder, _subsystemSettings, kOperationCommit, status);
  addIfRegistered(adder, _immediateUserSettings, kOperationCommit, status);
  addIfRegistered(adder, _immediateDMAUserSettings, kOperationCommit, status);
  if (_accessorySequence != nullptr) _accessorySequence->addScanningCommitOperations(adder, status);
  // Registration of the DMA record marks DMA as the chosen transfer: configureDMATransfer commits
  // it and configureImmediateTransfer removes it. The other lists and addTerminals use the same
  // test.
  if (_dmaSettings.isRegistered() != 0 && _dmaInputExpert != nullptr) {
    _dmaInputExpert->addCommitControlOperations(adder, status);
  }
  if (routeFieldSet() && _routeExpert != nullptr) _routeExpert->addCommitControlOperation(adder, status);
}

// The DMA expert's start goes in first, so the receiving side is listed ahead of what starts the
// scan. The subsystem's 4100 follows, then the accessory, then the timing expert.
void tAIDeviceExpert::addStartControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_dmaSettings.isRegistered() != 0 && _dmaInputExpert != nullptr) {
    _dmaInputExpert->addStartControlOperations(adder, status);
  }
  addIfRegistered(adder, _subsystemSettings, kOperationBeforeScanningStart, status);
  if (_accessorySequence != nullptr) {
    _accessorySequence->addPreScanningStartOperations(adder, status);
    _accessorySequence->addScanningStartOperations(adder, status);
  }
  if (_timingExpert == nullptr) return;
  _timingExpert->addStartControlOperations(adder, status);
  // Compile stores the answer to this same question in the subsystem record's field2. Only in that
  // mode does the subsystem get a second start entry, behind the timing expert's.
  if (_timingExpert->isTriggeredSampleClockMode(status) != 0) {
    addIfRegistered(adder, _subsystemSettings, kOperationTriggeredStart, status);
  }
}

// Runs opposite to the start list: timing ends first and DMA last, so the transfer is stopped only
// after the operations that end the scan.
void tAIDeviceExpert::addStopControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (_timingExpert != nullptr) _timingExpert->addStopControlOperations(adder, status);
  addIfRegistered(adder, _subsystemSettings, kOperationStop, status);
  if (_accessorySequence != nullptr) {
    _accessorySequence->addScanningStopOperations(adder, status);
    _accessorySequence->addPostScanningStopOperations(adder, status);
  }
  addIfRegistered(adder, _subsystemSettings, kOperationAfterScanningStop, status);
  if (_dmaSettings.isRegistered() != 0 && _dmaInputExpert != nullptr) {
    _dmaInputExpert->addStopControlOperations(adder, status);
  }
}

// Commit taken apart in the reverse order.
void tAIDeviceExpert::addUncommitControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (routeFieldSet() && _routeExpert != nullptr) _routeExpert->addUncommitControlOperation(adder, status);
  if (_dmaSettings.isRegistered() != 0 && _dmaInputExpert != nullptr) {
    _dmaInputExpert->addUncommitControlOperations(adder, status);
  }
  if (_accessorySequence != nullptr) _accessorySequence->addScanningUncommitOperations(adder, status);
  addIfRegistered(adder, _immediateDMAUserSettings, kOperationUncommit, status);
  addIfRegistered(adder, _immediateUserSettings, kOperationUncommit, status);
  addIfRegistered(adder, _subsystemSettings, kOperationUncommit, status);
  if (_timingExpert != nullptr) _timingExpert->addUncommitControlOperations(adder, status);
  if (_accessorySequence != nullptr) _accessorySequence->addTriggerRoutingUncommitOperations(adder, status);
}

// Gives out either the DMA expert's terminals or the device's own terminal, not both. It depends
// on the transfer chosen by compile, so it is of use only after that.
void tAIDeviceExpert::addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                                   tStatus2& status) {
  if (status.isFatal()) return;
  if (_dmaSettings.isRegistered() != 0 && _dmaInputExpert != nullptr) {
    provided = 1;
    _dmaInputExpert->addTerminals(adder, provided, status);
    return;
  }
  adder.addItem(&_deviceTerminal, status);
  // The terminal has just been handed out in its present state, so the change flag starts again
  // from zero.
  _terminalChanged = 0;
  provided = 1;
}

}  // namespace nHoldex100
