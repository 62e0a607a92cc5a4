#pragma once
// Test controls of the expert layer: a fake task facade with a recording settings store, which the
// settings-manager and expert tests hand to the module. Never included by the module.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "nArbo200/iTaskFacade.h"
#include "nPavo100/primitiveSupervisor.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nVento100/taskStateObserver.h"

namespace halmuControl {

// Codes of the fake facade (ours).
inline constexpr std::int32_t kUnansweredControl = -88799;  // no reply and no handler, when made strict
inline constexpr std::int32_t kDuplicateSettings = -50150;  // strict store keys
inline constexpr std::int32_t kMissingSettings = -50150;
inline constexpr std::int32_t kCalibrationStepMisuse = -50150;  // a second add, or removing an unknown step

enum class tFacadeSlot : std::uint32_t {
  kQueryInterface = 1,
  kAllocatePrimitiveID = 3,
  kReleasePrimitiveID = 4,
  kAddSettings = 5,
  kRemoveSettings = 6,
  kUpdateSettings = 7,
  kExecuteControlOperation = 8,
  kIsRunTimeControlAvailable = 10,
  kIsChangeBlocked = 11,
  kAddCalibrationStep = 17,
  kRemoveCalibrationStep = 18,
  // iChannelTaskFacade slots 0, 1, 3, 4, 5 and iPrimitiveSettingsManager
  // slots 3 and 4.
  kGetChannelExpert = 100,
  kAddLocalChannel = 101,
  kHasChannel = 103,
  kReuseChannel = 104,
  kRemoveLocalChannel = 105,
  kGetTaskNumber = 203,
  kGetHostName = 204,
};

// One call as the facade saw it.
struct tFacadeCall {
  tFacadeSlot slot{};
  std::uint32_t primitiveID = 0;  // slots 3 (the result), 4, 5, 6, 7; slot 8: the operation's
  const void* step = nullptr;     // slots 17 and 18
  nPavo100::tEnvironmentID environment;
  std::string className;                  // slot 5
  std::uint32_t reconfigure = 0;          // slot 7
  nPavo100::tControlOperation operation;  // slot 8
  bool hasIn = false, hasOut = false;     // slot 8
  std::size_t inSize = 0, outSize = 0;
  std::vector<std::uint8_t> inBytes;
  bool answered = false;       // slot 8: a scripted reply or a handler took it
  std::u16string channelName;  // slots 101, 103, 104, 105
  std::u16string ownerName;    // slots 101, 104, 105
  std::int32_t statusBefore = 0;
  std::int32_t statusAfter = 0;
};

// A local channel as the task keeps it: what it was made from and who owns it.
struct tLocalChannel {
  std::u16string name;
  std::u16string endpointDeviceIdentifier;
  std::vector<std::u16string> physicalChannelNames;
  std::vector<std::u16string> scaleNames;
  std::vector<nZundes100::tCaseInsensitiveBasicString> owners;
  nArbo200::iChannelExpert* expert = nullptr;
  std::shared_ptr<nArbo200::iChannelExpert> ownExpert;  // without a hook: an empty fake the task keeps
};

// Makes the expert of a new local channel (or null); the test owns it.
// Without a hook each local channel gets an empty tFakeChannelExpert.
using tLocalChannelHook = std::function<nArbo200::iChannelExpert*(const nArbo200::tLocalChannelSpecification&)>;

enum class tAuditKind : std::uint32_t {
  kDuplicateAdd,
  kUpdateMissing,
  kRemoveMissing,
  kReleasedWhileStored,  // the record was dropped with its ID
  kReleaseUnknown,       // never allocated
  kDoubleRelease,
};
struct tAuditEntry {
  tAuditKind kind{};
  std::uint32_t primitiveID = 0;
  nPavo100::tEnvironmentID environment;
};

// A record in the store, with the stream of the record at its add and at
// every update (the live record keeps changing in the module).
struct tStoredRecord {
  std::uint32_t primitiveID = 0;
  nPavo100::tEnvironmentID environment;
  std::string className;
  nPavo100::iPrimitiveSettings* record = nullptr;
  std::vector<std::vector<std::uint8_t>> snapshots;  // [0] at add, then one per update
  std::vector<std::uint32_t> reconfigures;           // one per update
};

// Handler of the controls of one runtime primitive (a supervisor stand-in).
using tControlHandler =
    std::function<void(const nPavo100::tControlOperation& operation, nPavo100::tFixedSizeControlParameterBlock* in,
                       nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status)>;

class tFakeTaskFacade final : public virtual nArbo200::iTaskFacade,
                              public virtual nArbo200::iChannelTaskFacade,
                              public virtual nRilo220::iPrimitiveSettingsManager,
                              public virtual nVento100::iTaskStateObserverRegistrar {
 public:
  TRELL_CLASS_ID();
  void* ___KeshDynamicCast(const nTrell100::tClassID& id) noexcept override;
  using nTrell100::tObject::___KeshDynamicCast;

  tFakeTaskFacade();
  ~tFakeTaskFacade() override;
  tFakeTaskFacade(const tFakeTaskFacade&) = delete;
  tFakeTaskFacade& operator=(const tFakeTaskFacade&) = delete;

  // iTaskFacade
  nTrell100::tObject* queryInterface(const nTrell100::tClassID& wanted, nWenda100::tStatus2& status) override;
  std::uint32_t allocatePrimitiveID(nWenda100::tStatus2& status) override;
  void releasePrimitiveID(std::uint32_t id, nWenda100::tStatus2& status) override;
  void addSettings(nPavo100::iPrimitiveSettings& record, const char* supervisorClassName,
                   const nPavo100::tEnvironmentID& environment, nWenda100::tStatus2& status) override;
  void removeSettings(const std::uint32_t& id, const nPavo100::tEnvironmentID& environment,
                      nWenda100::tStatus2& status) override;
  void updateSettings(nPavo100::iPrimitiveSettings& record, const nPavo100::tEnvironmentID& environment,
                      std::uint32_t reconfigure, nWenda100::tStatus2& status) override;
  void executeControlOperation(const nPavo100::tControlOperation& operation,
                               nPavo100::tFixedSizeControlParameterBlock* in,
                               nPavo100::tFixedSizeControlParameterBlock* out, nWenda100::tStatus2& status) override;
  std::uint32_t isRunTimeControlAvailable(nWenda100::tStatus2& status) override;
  std::uint32_t isChangeBlocked(nWenda100::tStatus2& status) override;
  // iTaskFacade and iPrimitiveSettingsManager slots 17 and 18: one registry.
  void addCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) override;
  void removeCalibrationStep(nVento100::iCalibrationStep* step, nWenda100::tStatus2& status) override;
  // iChannelTaskFacade
  nArbo200::iChannelExpert* getChannelExpert(const nArbo200::tString& channelName,
                                             nWenda100::tStatus2& status) override;
  void addLocalChannel(const nArbo200::tLocalChannelSpecification& specification,
                       const nArbo200::tString& ownerChannelName, nWenda100::tStatus2& status) override;
  std::uint32_t hasChannel(const nArbo200::tString& channelName, nWenda100::tStatus2& status) override;
  void reuseChannel(const nArbo200::tString& channelName, const nArbo200::tString& ownerChannelName,
                    nWenda100::tStatus2& status) override;
  void removeLocalChannel(const nArbo200::tString& channelName, const nArbo200::tString& ownerChannelName,
                          nWenda100::tStatus2& status) override;
  // iPrimitiveSettingsManager
  std::uint32_t getTaskNumber(nWenda100::tStatus2& status) override;
  void getHostName(nZundes100::tCaseInsensitiveBasicString& hostName, nWenda100::tStatus2& status) override;
  // iTaskStateObserverRegistrar
  void registerTaskStateObserver(nVento100::iTaskStateObserver* observer, std::int32_t state,
                                 nWenda100::tStatus2& status) override;
  void unregisterTaskStateObserver(nVento100::iTaskStateObserver* observer, std::int32_t state,
                                   nWenda100::tStatus2& status) override;

  // --- scripting ---
  // Reply to {primitive ID, code}: bytes copied to the start of the out block
  // (clipped to it), then code raised (component "halmu"). repeat 0: every
  // call; otherwise that many calls, then the script is gone.
  void scriptReply(const nPavo100::tControlOperation& operation, std::vector<std::uint8_t> replyBytes,
                   std::int32_t code = 0, std::uint32_t repeat = 0);
  void setControlHandler(std::uint32_t primitiveID, tControlHandler handler);
  // What the host's runtime does with a committed record: a new record of
  // the stored one's class, rebuilt from its last snapshot; a supervisor made
  // by the stored class name, initialized with it and attached to runtime.
  // Slot 8 for the record's primitive ID then reaches the supervisor's
  // control. The facade owns both (a second hosting of the ID replaces
  // them); null, with the status set, when any step fails.
  nPavo100::iPrimitiveSupervisor* hostSupervisor(std::uint32_t primitiveID, const nPavo100::tEnvironmentID& environment,
                                                 nPavo100::iPrimitiveRuntime& runtime, nWenda100::tStatus2& status);
  // Unanswered controls fail with kUnansweredControl instead of passing.
  void setStrictControls(bool strict) noexcept { _strictControls = strict; }
  // Answers of slots 10 and 11: a sequence is used up call by call, then the
  // constant answers again.
  void setRunTimeControlAvailable(std::uint32_t answer) noexcept { _runTimeAvailable = answer; }
  void setRunTimeControlAvailableSequence(std::vector<std::uint32_t> answers) { _runTimeSequence = std::move(answers); }
  void setChangeBlocked(std::uint32_t answer) noexcept { _changeBlocked = answer; }
  void setChangeBlockedSequence(std::vector<std::uint32_t> answers) { _blockedSequence = std::move(answers); }
  void setTaskNumber(std::uint32_t number) noexcept { _taskNumber = number; }
  void setHostName(std::u16string hostName) { _hostName = std::move(hostName); }
  // Switch an interface off: slot 1 and the casts then answer null.
  void setInterfaceEnabled(const nTrell100::tClassID& interfaceID, bool enabled);
  // The n-th call (1 = the next) of slot fails with code, doing nothing else.
  void failCall(tFacadeSlot slot, std::uint32_t nth, std::int32_t code);
  // Task channels: name (case-insensitive) to the top of its expert chain.
  void setTaskChannel(const std::u16string& name, nArbo200::iChannelExpert* expert);
  void removeTaskChannel(const std::u16string& name);
  // Called by addLocalChannel; its expert answers getChannelExpert for the
  // local channel (null: none, as a task that failed to make one).
  void setLocalChannelHook(tLocalChannelHook hook) { _localChannelHook = std::move(hook); }

  // What the host does when the task enters state: each observer registered
  // for it is told, in registration order, on one status.
  void deliverTaskState(std::int32_t state, nWenda100::tStatus2& status);

  // --- inspection ---
  // The observers registered for state, in registration order.
  std::vector<nVento100::iTaskStateObserver*> taskStateObservers(std::int32_t state) const;
  const std::vector<tFacadeCall>& journal() const noexcept { return _journal; }
  std::vector<tFacadeCall> callsOf(tFacadeSlot slot) const;
  void clearJournal() { _journal.clear(); }
  const std::vector<tAuditEntry>& audit() const noexcept { return _audit; }
  // Stored records in the order they were added.
  const std::vector<tStoredRecord>& storedRecords() const noexcept { return _store; }
  const tStoredRecord* findRecord(std::uint32_t primitiveID, const nPavo100::tEnvironmentID& environment) const;
  // Registered calibration steps in the order they were added.
  const std::vector<nVento100::iCalibrationStep*>& calibrationSteps() const noexcept { return _steps; }
  // Allocated and not yet released, ascending.
  std::vector<std::uint32_t> outstandingIDs() const;
  // Local channels in the order they were added; removed ones are gone.
  const std::vector<tLocalChannel>& localChannels() const noexcept { return _localChannels; }

 private:
  struct tReply {
    nPavo100::tControlOperation operation;
    std::vector<std::uint8_t> bytes;
    std::int32_t code = 0;
    std::uint32_t remaining = 0;  // 0: forever
  };
  struct tFault {
    tFacadeSlot slot;
    std::uint32_t countdown;
    std::int32_t code;
  };
  bool begin(tFacadeCall& call, nWenda100::tStatus2& status);
  void finish(tFacadeCall& call, const nWenda100::tStatus2& status);
  std::uint32_t answerFlag(tFacadeSlot slot, std::vector<std::uint32_t>& sequence, std::uint32_t constant,
                           nWenda100::tStatus2& status);
  bool interfaceEnabled(const nTrell100::tClassID& id) const noexcept;
  std::vector<tStoredRecord>::iterator find(std::uint32_t id, const nPavo100::tEnvironmentID& environment);

  std::vector<tFacadeCall> _journal;
  std::vector<tAuditEntry> _audit;
  std::vector<tStoredRecord> _store;
  std::uint32_t _nextID = 1;
  std::vector<std::uint32_t> _outstanding;
  std::vector<std::uint32_t> _released;
  std::vector<tReply> _replies;
  std::map<std::uint32_t, tControlHandler> _handlers;
  struct tHosted {
    nTrell100::tObject* record = nullptr;
    nTrell100::tObject* supervisor = nullptr;
  };
  void release(tHosted& hosted) noexcept;
  std::map<std::uint32_t, tHosted> _hosted;
  bool _strictControls = false;
  std::uint32_t _runTimeAvailable = 1;
  std::vector<std::uint32_t> _runTimeSequence;
  std::uint32_t _changeBlocked = 0;
  std::vector<std::uint32_t> _blockedSequence;
  std::uint32_t _taskNumber = 0;
  std::u16string _hostName;
  std::vector<const nTrell100::tClassID*> _disabled;
  std::vector<tFault> _faults;
  std::vector<nVento100::iCalibrationStep*> _steps;
  std::vector<std::pair<nZundes100::tCaseInsensitiveBasicString, nArbo200::iChannelExpert*>> _channels;
  std::vector<tLocalChannel> _localChannels;
  std::vector<std::pair<std::int32_t, nVento100::iTaskStateObserver*>> _observers;
  tLocalChannelHook _localChannelHook;
  std::vector<tLocalChannel>::iterator findLocal(const nArbo200::tString& name);
};

}  // namespace halmuControl
