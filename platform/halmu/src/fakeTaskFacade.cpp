// Expert-layer stand-in (test side): the task facade with a recording
// settings store, scripted controls and task channels.
#include <algorithm>
#include <cstring>

#include "arbo200Status.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/runtimeHandles.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"

namespace halmuControl {
namespace {

using nArbo200::nDetail::raise;

// sizeHint, the size of the record's previous snapshot, saves the regrowth of
// a buffer that repeated updates would otherwise pay every time.
std::vector<std::uint8_t> externalize(nPavo100::iPrimitiveSettings& record, std::size_t sizeHint = 0) {
  nTrell100::tMemoryObjectWriter writer;
  writer.reserve(sizeHint);
  std::int32_t status = 0;
  if (auto* externalizable = nTrell100::cast<nTrell100::iExternalizable>(&record); externalizable != nullptr)
    externalizable->writeExternal(writer, status);
  return writer.takeBytes();
}

std::uint32_t nextAnswer(std::vector<std::uint32_t>& sequence, std::uint32_t constant) {
  if (sequence.empty()) return constant;
  const std::uint32_t answer = sequence.front();
  sequence.erase(sequence.begin());
  return answer;
}

}  // namespace

const nTrell100::tClassID& tFakeTaskFacade::classID() noexcept {
  static const nTrell100::tClassID id{"halmuControl::tFakeTaskFacade"};
  return id;
}

void* tFakeTaskFacade::___KeshDynamicCast(const nTrell100::tClassID& id) noexcept {
  if (&id == &classID()) return this;
  if (!interfaceEnabled(id)) return nullptr;
  if (&id == &nArbo200::iTaskFacade::classID()) return static_cast<nArbo200::iTaskFacade*>(this);
  if (&id == &nArbo200::iChannelTaskFacade::classID()) return static_cast<nArbo200::iChannelTaskFacade*>(this);
  if (&id == &nRilo220::iPrimitiveSettingsManager::classID())
    return static_cast<nRilo220::iPrimitiveSettingsManager*>(this);
  if (&id == &nVento100::iTaskStateObserverRegistrar::classID())
    return static_cast<nVento100::iTaskStateObserverRegistrar*>(this);
  if (&id == &nTrell100::tObject::classID()) return static_cast<nTrell100::tObject*>(this);
  return nullptr;
}

tFakeTaskFacade::tFakeTaskFacade() = default;
tFakeTaskFacade::~tFakeTaskFacade() {
  for (auto& [id, hosted] : _hosted) release(hosted);
  nArbo200::forgetRuntimeHandle(this);
}

void tFakeTaskFacade::release(tHosted& hosted) noexcept {
  for (nTrell100::tObject* object : {hosted.supervisor, hosted.record}) {
    std::int32_t status = 0;
    if (object != nullptr) object->getClass()->deleteInstance(object, status);
  }
  hosted = {};
}

nPavo100::iPrimitiveSupervisor* tFakeTaskFacade::hostSupervisor(std::uint32_t primitiveID,
                                                                const nPavo100::tEnvironmentID& environment,
                                                                nPavo100::iPrimitiveRuntime& runtime,
                                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return nullptr;
  const tStoredRecord* stored = findRecord(primitiveID, environment);
  const nTrell100::tClass* supervisorClass =
      stored != nullptr ? nTrell100::tClass::forName(stored->className.c_str()) : nullptr;
  const nTrell100::tClass* recordClass = stored != nullptr ? stored->record->getClass() : nullptr;
  if (stored == nullptr || stored->snapshots.empty() || supervisorClass == nullptr || recordClass == nullptr) {
    raise(status, nArbo200::kInvalidArgument, "halmu", "tFakeTaskFacade", 8);
    return nullptr;
  }
  tHosted& hosted = _hosted[primitiveID];
  release(hosted);
  hosted.record = recordClass->newInstance(status.statusWord());
  auto* externalizable = nTrell100::cast<nTrell100::iExternalizable>(hosted.record);
  if (externalizable != nullptr) {
    nTrell100::tMemoryObjectReader reader(stored->snapshots.back());
    externalizable->readExternal(reader, status.statusWord());
  }
  hosted.supervisor = supervisorClass->newInstance(status.statusWord());
  auto* supervisor = nTrell100::cast<nPavo100::iPrimitiveSupervisor>(hosted.supervisor);
  auto* settings = nTrell100::cast<nPavo100::iPrimitiveSettings>(hosted.record);
  if (status.isNotFatal() && (supervisor == nullptr || settings == nullptr || externalizable == nullptr)) {
    raise(status, nArbo200::kWrongObjectClass, "halmu", "tFakeTaskFacade", 8);
  }
  if (status.isFatal()) {
    release(hosted);
    return nullptr;
  }
  supervisor->initialize(settings, nullptr, status);
  supervisor->attach(&runtime, status);
  setControlHandler(
      primitiveID,
      [supervisor](const nPavo100::tControlOperation& operation, nPavo100::tFixedSizeControlParameterBlock* in,
                   nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& controlStatus) {
        supervisor->control(operation.operationCode, in, out, controlStatus);
      });
  return supervisor;
}

bool tFakeTaskFacade::interfaceEnabled(const nTrell100::tClassID& id) const noexcept {
  return std::find(_disabled.begin(), _disabled.end(), &id) == _disabled.end();
}

void tFakeTaskFacade::setInterfaceEnabled(const nTrell100::tClassID& interfaceID, bool enabled) {
  _disabled.erase(std::remove(_disabled.begin(), _disabled.end(), &interfaceID), _disabled.end());
  if (!enabled) _disabled.push_back(&interfaceID);
}

void tFakeTaskFacade::failCall(tFacadeSlot slot, std::uint32_t nth, std::int32_t code) {
  _faults.push_back({slot, nth, code});
}

// Records the call; false when the slot must do nothing (negative status on
// entry, or an injected fault).
bool tFakeTaskFacade::begin(tFacadeCall& call, nWenda100::tStatus2& status) {
  call.statusBefore = status.getCode();
  if (status.isFatal()) return false;
  for (auto fault = _faults.begin(); fault != _faults.end(); ++fault) {
    if (fault->slot != call.slot) continue;
    if (--fault->countdown == 0) {
      raise(status, fault->code, "halmu", "tFakeTaskFacade", static_cast<std::uint32_t>(call.slot));
      _faults.erase(fault);
      return false;
    }
  }
  return true;
}

void tFakeTaskFacade::finish(tFacadeCall& call, const nWenda100::tStatus2& status) {
  call.statusAfter = status.getCode();
  _journal.push_back(std::move(call));
}

std::vector<tStoredRecord>::iterator tFakeTaskFacade::find(std::uint32_t id,
                                                           const nPavo100::tEnvironmentID& environment) {
  return std::find_if(_store.begin(), _store.end(), [&](const tStoredRecord& stored) {
    return stored.primitiveID == id && stored.environment == environment;
  });
}

nTrell100::tObject* tFakeTaskFacade::queryInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kQueryInterface;
  nTrell100::tObject* answer = nullptr;
  if (begin(call, status) && &wanted != &classID() && ___KeshDynamicCast(wanted) != nullptr) answer = this;
  finish(call, status);
  return answer;
}

std::uint32_t tFakeTaskFacade::allocatePrimitiveID(nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kAllocatePrimitiveID;
  std::uint32_t id = nArbo200::kInvalidPrimitiveID;
  if (begin(call, status)) {
    id = _nextID++;
    _outstanding.push_back(id);
  }
  call.primitiveID = id;
  if (call.statusBefore >= 0) finish(call, status);
  return id;
}

void tFakeTaskFacade::releasePrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kReleasePrimitiveID;
  call.primitiveID = id;
  if (begin(call, status)) {
    auto outstanding = std::find(_outstanding.begin(), _outstanding.end(), id);
    if (outstanding == _outstanding.end()) {
      const bool released = std::find(_released.begin(), _released.end(), id) != _released.end();
      _audit.push_back({released ? tAuditKind::kDoubleRelease : tAuditKind::kReleaseUnknown, id, {}});
    } else {
      _outstanding.erase(outstanding);
      _released.push_back(id);
      for (auto stored = _store.begin(); stored != _store.end();) {
        if (stored->primitiveID == id) {
          _audit.push_back({tAuditKind::kReleasedWhileStored, id, stored->environment});
          stored = _store.erase(stored);
        } else {
          ++stored;
        }
      }
    }
  }
  finish(call, status);
}

void tFakeTaskFacade::addSettings(nPavo100::iPrimitiveSettings& record, const char* supervisorClassName,
                                  const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kAddSettings;
  call.environment = environment;
  call.className = supervisorClassName != nullptr ? supervisorClassName : "";
  if (begin(call, status)) {
    std::int32_t word = 0;
    call.primitiveID = record.getRuntimePrimitiveID(word);
    if (find(call.primitiveID, environment) != _store.end()) {
      _audit.push_back({tAuditKind::kDuplicateAdd, call.primitiveID, environment});
      raise(status, kDuplicateSettings, "halmu", "tFakeTaskFacade", 5);
    } else {
      _store.push_back({call.primitiveID, environment, call.className, &record, {externalize(record)}, {}});
    }
  }
  finish(call, status);
}

void tFakeTaskFacade::removeSettings(const std::uint32_t& id, const nPavo100::tEnvironmentID& environment,
                                     nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kRemoveSettings;
  call.primitiveID = id;
  call.environment = environment;
  if (begin(call, status)) {
    if (auto stored = find(id, environment); stored != _store.end()) {
      _store.erase(stored);
    } else {
      _audit.push_back({tAuditKind::kRemoveMissing, id, environment});
      raise(status, kMissingSettings, "halmu", "tFakeTaskFacade", 6);
    }
  }
  finish(call, status);
}

void tFakeTaskFacade::updateSettings(nPavo100::iPrimitiveSettings& record, const nPavo100::tEnvironmentID& environment,
                                     std::uint32_t reconfigure, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kUpdateSettings;
  call.environment = environment;
  call.reconfigure = reconfigure;
  if (begin(call, status)) {
    std::int32_t word = 0;
    call.primitiveID = record.getRuntimePrimitiveID(word);
    if (auto stored = find(call.primitiveID, environment); stored != _store.end()) {
      stored->record = &record;
      stored->snapshots.push_back(externalize(record, stored->snapshots.empty() ? 0 : stored->snapshots.back().size()));
      stored->reconfigures.push_back(reconfigure);
    } else {
      _audit.push_back({tAuditKind::kUpdateMissing, call.primitiveID, environment});
      raise(status, kMissingSettings, "halmu", "tFakeTaskFacade", 7);
    }
  }
  finish(call, status);
}

void tFakeTaskFacade::executeControlOperation(const nPavo100::tControlOperation& operation,
                                              nPavo100::tFixedSizeControlParameterBlock* in,
                                              nPavo100::tFixedSizeControlParameterBlock* out,
                                              nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kExecuteControlOperation;
  call.primitiveID = operation.runtimePrimitiveID;
  call.operation = operation;
  call.hasIn = in != nullptr;
  call.hasOut = out != nullptr;
  call.inSize = in != nullptr ? in->getSize() : 0;
  call.outSize = out != nullptr ? out->getSize() : 0;
  if (in != nullptr) call.inBytes.assign(in->getBytes(), in->getBytes() + in->getSize());
  if (begin(call, status)) {
    auto reply = std::find_if(_replies.begin(), _replies.end(),
                              [&](const tReply& candidate) { return candidate.operation == operation; });
    if (reply != _replies.end()) {
      call.answered = true;
      const std::size_t copied = out != nullptr ? std::min(reply->bytes.size(), std::size_t{out->getSize()}) : 0;
      if (copied != 0 && out->getBytes() != nullptr) std::memcpy(out->getBytes(), reply->bytes.data(), copied);
      if (reply->code != 0) raise(status, reply->code, "halmu", "tFakeTaskFacade", 8);
      if (reply->remaining != 0 && --reply->remaining == 0) _replies.erase(reply);
    } else if (auto handler = _handlers.find(operation.runtimePrimitiveID); handler != _handlers.end()) {
      call.answered = true;
      handler->second(operation, in, out, status);
    } else if (_strictControls) {
      raise(status, kUnansweredControl, "halmu", "tFakeTaskFacade", 8);
    }
  }
  finish(call, status);
}

std::uint32_t tFakeTaskFacade::answerFlag(tFacadeSlot slot, std::vector<std::uint32_t>& sequence,
                                          std::uint32_t constant, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = slot;
  std::uint32_t answer = 0;
  if (begin(call, status)) answer = nextAnswer(sequence, constant);
  finish(call, status);
  return answer;
}

std::uint32_t tFakeTaskFacade::isRunTimeControlAvailable(nWenda100::tStatus2& status) {
  return answerFlag(tFacadeSlot::kIsRunTimeControlAvailable, _runTimeSequence, _runTimeAvailable, status);
}

std::uint32_t tFakeTaskFacade::isChangeBlocked(nWenda100::tStatus2& status) {
  return answerFlag(tFacadeSlot::kIsChangeBlocked, _blockedSequence, _changeBlocked, status);
}

nArbo200::iChannelExpert* tFakeTaskFacade::getChannelExpert(const nArbo200::tString& channelName,
                                                            nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kGetChannelExpert;
  nArbo200::iChannelExpert* expert = nullptr;
  if (begin(call, status)) {
    for (const auto& [name, candidate] : _channels)
      if (name == channelName) expert = candidate;
    if (auto local = findLocal(channelName); expert == nullptr && local != _localChannels.end()) expert = local->expert;
  }
  finish(call, status);
  return expert;
}

std::vector<tLocalChannel>::iterator tFakeTaskFacade::findLocal(const nArbo200::tString& name) {
  return std::find_if(_localChannels.begin(), _localChannels.end(),
                      [&](const tLocalChannel& channel) { return name == channel.name; });
}

void tFakeTaskFacade::addLocalChannel(const nArbo200::tLocalChannelSpecification& specification,
                                      const nArbo200::tString& ownerChannelName, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kAddLocalChannel;
  call.channelName = specification.getName().toU16String();
  call.ownerName = ownerChannelName.toU16String();
  if (begin(call, status)) {
    if (specification.allocationFailed()) {
      raise(status, nArbo200::kOutOfMemory, "halmu", "tFakeTaskFacade", 101);
    } else if (findLocal(specification.getName()) != _localChannels.end()) {
      raise(status, kDuplicateSettings, "halmu", "tFakeTaskFacade", 101);
    } else {
      tLocalChannel channel;
      channel.name = call.channelName;
      channel.endpointDeviceIdentifier = specification.getEndpointDeviceIdentifier().toU16String();
      for (const nArbo200::tString& name : specification.getPhysicalChannelNames())
        channel.physicalChannelNames.push_back(name.toU16String());
      for (const nArbo200::tString& name : specification.getScaleNames())
        channel.scaleNames.push_back(name.toU16String());
      channel.owners.emplace_back(ownerChannelName.view());
      if (_localChannelHook) {
        channel.expert = _localChannelHook(specification);
      } else {
        channel.ownExpert = std::make_shared<tFakeChannelExpert>();
        channel.expert = channel.ownExpert.get();
      }
      _localChannels.push_back(std::move(channel));
    }
  }
  finish(call, status);
}

std::uint32_t tFakeTaskFacade::hasChannel(const nArbo200::tString& channelName, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kHasChannel;
  call.channelName = channelName.toU16String();
  std::uint32_t answer = 0;
  if (begin(call, status)) {
    for (const auto& channel : _channels)
      if (channel.first == channelName) answer = 1;
    if (findLocal(channelName) != _localChannels.end()) answer = 1;
  }
  finish(call, status);
  return answer;
}

void tFakeTaskFacade::reuseChannel(const nArbo200::tString& channelName, const nArbo200::tString& ownerChannelName,
                                   nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kReuseChannel;
  call.channelName = channelName.toU16String();
  call.ownerName = ownerChannelName.toU16String();
  if (begin(call, status)) {
    auto channel = findLocal(channelName);
    if (channel == _localChannels.end()) {
      raise(status, kMissingSettings, "halmu", "tFakeTaskFacade", 104);
    } else if (std::find(channel->owners.begin(), channel->owners.end(), ownerChannelName) == channel->owners.end()) {
      channel->owners.emplace_back(ownerChannelName.view());
    }
  }
  finish(call, status);
}

void tFakeTaskFacade::removeLocalChannel(const nArbo200::tString& channelName,
                                         const nArbo200::tString& ownerChannelName, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kRemoveLocalChannel;
  call.channelName = channelName.toU16String();
  call.ownerName = ownerChannelName.toU16String();
  if (begin(call, status)) {
    auto channel = findLocal(channelName);
    auto owner = channel != _localChannels.end()
                     ? std::find(channel->owners.begin(), channel->owners.end(), ownerChannelName)
                     : std::vector<nZundes100::tCaseInsensitiveBasicString>::iterator();
    if (channel == _localChannels.end() || owner == channel->owners.end()) {
      raise(status, kMissingSettings, "halmu", "tFakeTaskFacade", 105);
    } else {
      channel->owners.erase(owner);
      if (channel->owners.empty()) _localChannels.erase(channel);
    }
  }
  finish(call, status);
}

void tFakeTaskFacade::addCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kAddCalibrationStep;
  call.step = step;
  if (begin(call, status)) {
    if (std::find(_steps.begin(), _steps.end(), step) != _steps.end())
      raise(status, kCalibrationStepMisuse, "halmu", "tFakeTaskFacade", 17);
    else
      _steps.push_back(step);
  }
  finish(call, status);
}

void tFakeTaskFacade::removeCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kRemoveCalibrationStep;
  call.step = step;
  if (begin(call, status)) {
    if (const auto found = std::find(_steps.begin(), _steps.end(), step); found == _steps.end())
      raise(status, kCalibrationStepMisuse, "halmu", "tFakeTaskFacade", 18);
    else
      _steps.erase(found);
  }
  finish(call, status);
}

std::uint32_t tFakeTaskFacade::getTaskNumber(nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kGetTaskNumber;
  std::uint32_t answer = 0;
  if (begin(call, status)) answer = _taskNumber;
  finish(call, status);
  return answer;
}

void tFakeTaskFacade::getHostName(nZundes100::tCaseInsensitiveBasicString& hostName, nWenda100::tStatus2& status) {
  tFacadeCall call;
  call.slot = tFacadeSlot::kGetHostName;
  if (begin(call, status)) {
    hostName.clearAllocationFailed();
    if (!hostName.assign(_hostName)) raise(status, nArbo200::kOutOfMemory, "halmu", "tFakeTaskFacade", 204);
  }
  finish(call, status);
}

void tFakeTaskFacade::scriptReply(const nPavo100::tControlOperation& operation, std::vector<std::uint8_t> replyBytes,
                                  std::int32_t code, std::uint32_t repeat) {
  _replies.push_back({operation, std::move(replyBytes), code, repeat});
}

void tFakeTaskFacade::setControlHandler(std::uint32_t primitiveID, tControlHandler handler) {
  _handlers[primitiveID] = std::move(handler);
}

void tFakeTaskFacade::setTaskChannel(const std::u16string& name, nArbo200::iChannelExpert* expert) {
  removeTaskChannel(name);
  _channels.emplace_back(nZundes100::tCaseInsensitiveBasicString(std::u16string_view(name)), expert);
}

void tFakeTaskFacade::removeTaskChannel(const std::u16string& name) {
  std::erase_if(_channels, [&](const auto& entry) { return entry.first == std::u16string_view(name); });
}

std::vector<tFacadeCall> tFakeTaskFacade::callsOf(tFacadeSlot slot) const {
  std::vector<tFacadeCall> calls;
  for (const tFacadeCall& call : _journal)
    if (call.slot == slot) calls.push_back(call);
  return calls;
}

const tStoredRecord* tFakeTaskFacade::findRecord(std::uint32_t primitiveID,
                                                 const nPavo100::tEnvironmentID& environment) const {
  for (const tStoredRecord& stored : _store)
    if (stored.primitiveID == primitiveID && stored.environment == environment) return &stored;
  return nullptr;
}

std::vector<std::uint32_t> tFakeTaskFacade::outstandingIDs() const {
  std::vector<std::uint32_t> ids = _outstanding;
  std::sort(ids.begin(), ids.end());
  return ids;
}

}  // namespace halmuControl

namespace halmuControl {

void tFakeTaskFacade::registerTaskStateObserver(nVento100::iTaskStateObserver* observer, std::int32_t state,
                                                nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  if (observer == nullptr) return (void)raise(status, nArbo200::kInvalidArgument, "halmu", "tFakeTaskFacade", 300);
  for (const auto& entry : _observers) {
    if (entry.first == state && entry.second == observer) return;
  }
  _observers.emplace_back(state, observer);
}

void tFakeTaskFacade::unregisterTaskStateObserver(nVento100::iTaskStateObserver* observer, std::int32_t state,
                                                  nWenda100::tStatus2& status) {
  if (status.isFatal()) return;
  std::erase_if(_observers, [&](const auto& entry) { return entry.first == state && entry.second == observer; });
}

void tFakeTaskFacade::deliverTaskState(std::int32_t state, nWenda100::tStatus2& status) {
  // A copy: an observer may unregister while it is told.
  const std::vector<nVento100::iTaskStateObserver*> told = taskStateObservers(state);
  for (nVento100::iTaskStateObserver* observer : told) {
    if (status.isFatal()) return;
    observer->taskStateChanged(state, status);
  }
}

std::vector<nVento100::iTaskStateObserver*> tFakeTaskFacade::taskStateObservers(std::int32_t state) const {
  std::vector<nVento100::iTaskStateObserver*> found;
  for (const auto& entry : _observers) {
    if (entry.first == state) found.push_back(entry.second);
  }
  return found;
}

}  // namespace halmuControl
