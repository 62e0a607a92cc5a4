/*
 * Registers four analog-output settings records; three take their clone and stream operations from
 * the macro, while tAORefactorDACSettings has its own because it carries a deferred allocation
 * status. Its clone, write and read go through collectInto to collectStatus, which checks the
 * contents again only while _checkPending is set and otherwise repeats the stored outcome.
 * Assignment and reading set that flag; code that changes channels directly has to call
 * listRebuilt, or the old outcome is reported.
 */
#include "runtime/settings/aoSettings.h"

namespace nHolvar100 {

namespace {
constexpr char kDACSourceFile[] = "tAORefactorDACSettings";
}  // namespace

HOLVARU_DEFINE_BROKER_CLASS(tAORefactorDACSettings, "nHolvar100::tAORefactorDACSettings");
HOLVARU_DEFINE_SETTINGS_RECORD(tAOImmedTransferSettings)
HOLVARU_DEFINE_SETTINGS_RECORD(tOutputDMATransferSettings)
HOLVARU_DEFINE_SETTINGS_RECORD(tOutputTimingControllerSettings)

// The deferred status stays: it belongs to this record's own history.
tAORefactorDACSettings& tAORefactorDACSettings::operator=(const tAORefactorDACSettings& other) noexcept {
  if (this == &other) return *this;
  // A list copied whole is as sound as its source.
  if (channels.assign(other.channels) && !other.channels.allocationFailed()) channels.clearAllocationFailed();
  field1 = other.field1;
  field2 = other.field2;
  field3 = other.field3;
  tPrimitiveSettings::operator=(other);
  _checkPending = true;
  return *this;
}

// Checks the contents as they are now, not the deferred status; streamRecord and cloneRecord reach
// it through allocationFailed.
bool tAORefactorDACSettings::contentsAllocationFailed() const noexcept {
  if (channels.allocationFailed()) return true;
  for (const tDACChannelRecord& channel : channels) {
    if (channel.identifier.allocationFailed()) return true;
  }
  return false;
}

// The deferred status is the outcome of the last check itself (success
// included), so a record that was repaired by an assignment stops
// reporting the old failure.
void tAORefactorDACSettings::collectStatus(nWenda100::tStatus2& status) const noexcept {
  if (_checkPending) {
    nWenda100::tStatus2 outcome;
    if (channels.allocationFailed()) raiseStatus(outcome, kOutOfMemory, kDACSourceFile, __LINE__);
    for (const tDACChannelRecord& channel : channels) {
      // Once the outcome is fatal, the remaining channels are skipped.
      if (outcome.isFatal()) break;
      if (channel.identifier.allocationFailed()) raiseStatus(outcome, kOutOfMemory, kDACSourceFile, __LINE__);
    }
    _deferredStatus = outcome;
    _checkPending = false;
  }
  if (_deferredStatus.getCode() != 0 && status.isNotFatal() &&
      mayReplace(status.getCode(), _deferredStatus.getCode())) {
    status = _deferredStatus;
  }
}

void tAORefactorDACSettings::collectInto(std::int32_t& status) const noexcept {
  nWenda100::tStatus2 local;
  collectStatus(local);
  storeStatus(status, local.getCode());
}

nTrell100::iCloneable* tAORefactorDACSettings::clone(std::int32_t& status) const {
  if (status < 0) return nullptr;
  collectInto(status);
  // cloneRecord returns null on a negative status, so a failure just collected stops the clone
  // before an instance is created.
  return cloneRecord(*this, status);
}

void tAORefactorDACSettings::writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const {
  if (status < 0) return;
  collectInto(status);
  writeRecord(*this, writer, status);
}

void tAORefactorDACSettings::readExternal(nTrell100::iObjectReader& reader, std::int32_t& status) {
  if (status < 0) return;
  collectInto(status);
  if (status < 0) return;
  readRecord(*this, reader, status);
  // Set even after a failed read, which may have left the list cleared or partly filled; the next
  // operation then checks what is really there.
  _checkPending = true;
  if (status >= 0) collectInto(status);
}

}  // namespace nHolvar100
