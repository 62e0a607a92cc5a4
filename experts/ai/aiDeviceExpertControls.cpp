// The AI device expert's four control-operation lists and its terminal.
#include "experts/ai/aiDeviceExpert.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

constexpr std::uint32_t kOperationCommit = 1;
constexpr std::uint32_t kOperationTriggeredStart = 2;
constexpr std::uint32_t kOperationStop = 3;
constexpr std::uint32_t kOperationUncommit = 4;
constexpr std::uint32_t kOperationBeforeScanningStart = 4100;
constexpr std::uint32_t kOperationAfterScanningStop = 4101;

template <class M>
void addIfRegistered(nArbo200::iControlProviderExpert::tAdder& adder, const M& manager, std::uint32_t code,
                     tStatus2& status) {
  if (status.isNotFatal() && manager.isRegistered() != 0) adder.addItem({manager.getPrimitiveID(), code}, status);
}

}  // namespace

void tAIDeviceExpert::addCommitControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (accessorySequence != nullptr) accessorySequence->addTriggerRoutingCommitOperations(adder, status);
  if (timingExpert != nullptr) timingExpert->addCommitControlOperations(adder, status);
  addIfRegistered(adder, subsystemSettings, kOperationCommit, status);
  addIfRegistered(adder, immediateUserSettings, kOperationCommit, status);
  addIfRegistered(adder, immediateDMAUserSettings, kOperationCommit, status);
  if (accessorySequence != nullptr) accessorySequence->addScanningCommitOperations(adder, status);
  if (dmaSettings.isRegistered() != 0 && dmaInputExpert != nullptr) {
    dmaInputExpert->addCommitControlOperations(adder, status);
  }
  if (routeFieldSet() && routeExpert != nullptr) routeExpert->addCommitControlOperation(adder, status);
}

void tAIDeviceExpert::addStartControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (dmaSettings.isRegistered() != 0 && dmaInputExpert != nullptr) {
    dmaInputExpert->addStartControlOperations(adder, status);
  }
  addIfRegistered(adder, subsystemSettings, kOperationBeforeScanningStart, status);
  if (accessorySequence != nullptr) {
    accessorySequence->addPreScanningStartOperations(adder, status);
    accessorySequence->addScanningStartOperations(adder, status);
  }
  if (timingExpert == nullptr) return;
  timingExpert->addStartControlOperations(adder, status);
  if (timingExpert->isTriggeredSampleClockMode(status) != 0) {
    addIfRegistered(adder, subsystemSettings, kOperationTriggeredStart, status);
  }
}

void tAIDeviceExpert::addStopControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (timingExpert != nullptr) timingExpert->addStopControlOperations(adder, status);
  addIfRegistered(adder, subsystemSettings, kOperationStop, status);
  if (accessorySequence != nullptr) {
    accessorySequence->addScanningStopOperations(adder, status);
    accessorySequence->addPostScanningStopOperations(adder, status);
  }
  addIfRegistered(adder, subsystemSettings, kOperationAfterScanningStop, status);
  if (dmaSettings.isRegistered() != 0 && dmaInputExpert != nullptr) {
    dmaInputExpert->addStopControlOperations(adder, status);
  }
}

// Commit taken apart in the reverse order.
void tAIDeviceExpert::addUncommitControlOperations(tAdder& adder, tStatus2& status) {
  if (status.isFatal()) return;
  if (routeFieldSet() && routeExpert != nullptr) routeExpert->addUncommitControlOperation(adder, status);
  if (dmaSettings.isRegistered() != 0 && dmaInputExpert != nullptr) {
    dmaInputExpert->addUncommitControlOperations(adder, status);
  }
  if (accessorySequence != nullptr) accessorySequence->addScanningUncommitOperations(adder, status);
  addIfRegistered(adder, immediateDMAUserSettings, kOperationUncommit, status);
  addIfRegistered(adder, immediateUserSettings, kOperationUncommit, status);
  addIfRegistered(adder, subsystemSettings, kOperationUncommit, status);
  if (timingExpert != nullptr) timingExpert->addUncommitControlOperations(adder, status);
  if (accessorySequence != nullptr) accessorySequence->addTriggerRoutingUncommitOperations(adder, status);
}

void tAIDeviceExpert::addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                                   tStatus2& status) {
  if (status.isFatal()) return;
  if (dmaSettings.isRegistered() != 0 && dmaInputExpert != nullptr) {
    provided = 1;
    dmaInputExpert->addTerminals(adder, provided, status);
    return;
  }
  adder.addItem(&deviceTerminal, status);
  terminalChanged = 0;
  provided = 1;
}

}  // namespace nHoldex100
