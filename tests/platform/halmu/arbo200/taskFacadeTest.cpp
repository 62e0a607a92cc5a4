// The fake task facade: its settings store with journal, snapshots and
// audit; scripted controls, the two queries, interfaces and task channels.
#include <gtest/gtest.h>

#include <vector>

#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/objectStream.h"
#include "nVento100/calibrationStep.h"

namespace {

using halmuControl::tAuditKind;
using halmuControl::tFacadeSlot;
using halmuControl::tFakeTaskFacade;
using nPavo100::tEnvironmentID;

// A small settings record with one number of its own, so a test can tell from the stored bytes
// which version of the record was saved.
class tTestRecord final : public nPavo100::tPrimitiveSettings {
 public:
  TRELL_CAST_CHAIN(tTestRecord, nPavo100::tPrimitiveSettings);
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{"halmuTest::tTestRecord"};
    return id;
  }
  // Cloning gives nothing, so the store cannot be living on clones; the snapshots checked below
  // hold what writeExternal wrote.
  nTrell100::iCloneable* clone(std::int32_t&) const override { return nullptr; }
  void writeExternal(nTrell100::iObjectWriter& writer, std::int32_t& status) const override {
    // The value goes out before the base class fields because firstU32 reads the first number of a
    // snapshot.
    writer.writeU32(value, status);
    tPrimitiveSettings::writeExternal(writer, status);
  }
  std::uint32_t value = 0;
};

// Reads back the value that tTestRecord wrote first. The status is local and dropped, so the
// callers judge the number alone.
std::uint32_t firstU32(const std::vector<std::uint8_t>& snapshot) {
  nTrell100::tMemoryObjectReader reader(snapshot);
  std::int32_t status = 0;
  return reader.readU32(status);
}

// Reduces the journal to the kinds of call, so that one comparison checks both their order and
// their count.
std::vector<tFacadeSlot> slots(const tFakeTaskFacade& facade) {
  std::vector<tFacadeSlot> out;
  for (const auto& call : facade.journal()) out.push_back(call.slot);
  return out;
}

// Walks a record through its full life: take an ID, add, update, remove, add again, remove,
// release the ID.
TEST(TaskFacadeStore, AllocateAddUpdateRemoveAddReleaseKeepsJournalAndSnapshots) {
  tFakeTaskFacade facade;
  const tEnvironmentID device(2, 0);
  tTestRecord record;
  nWenda100::tStatus2 status;
  const std::uint32_t id = facade.allocatePrimitiveID(status);
  EXPECT_EQ(id, 1u);
  // The record must carry its ID before it is added, since the store finds it by ID and
  // environment.
  record.setRuntimePrimitiveID(id, status.statusWord());
  record.value = 10;
  facade.addSettings(record, "nHolvar100::tAISupervisor", device, status);
  // The same object is changed between the calls. Reading back 10, 11 and 12 shows that each call
  // saved the bytes of that moment and not a reference to the record.
  record.value = 11;
  facade.updateSettings(record, device, 1, status);
  record.value = 12;
  facade.updateSettings(record, device, 0, status);
  const auto* stored = facade.findRecord(id, device);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->className, "nHolvar100::tAISupervisor");
  ASSERT_EQ(stored->snapshots.size(), 3u);
  EXPECT_EQ(firstU32(stored->snapshots[0]), 10u);
  EXPECT_EQ(firstU32(stored->snapshots[1]), 11u);
  EXPECT_EQ(firstU32(stored->snapshots[2]), 12u);
  // Updates alone leave a reconfigure flag, so three snapshots go with two flags, in call order.
  EXPECT_EQ(stored->reconfigures, (std::vector<std::uint32_t>{1, 0}));
  // The same ID under another environment is a different key.
  EXPECT_EQ(facade.findRecord(id, tEnvironmentID(1, 0)), nullptr);

  // The pointer in stored is not used after this line, because the record it points to leaves the
  // store.
  facade.removeSettings(id, device, status);
  EXPECT_EQ(facade.findRecord(id, device), nullptr);
  // Removing a record does not give up its ID, so the same record can be added again without a new
  // allocation.
  facade.addSettings(record, "nHolvar100::tAISupervisor", device, status);
  facade.removeSettings(id, device, status);
  // The ID goes last: releasing it while a record is still stored would leave an audit entry.
  facade.releasePrimitiveID(id, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(facade.storedRecords().empty());
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(facade.audit().empty());
  // The findRecord lookups made in between leave no journal entry, so the list holds just the
  // eight facade calls.
  EXPECT_EQ(slots(facade), (std::vector<tFacadeSlot>{tFacadeSlot::kAllocatePrimitiveID, tFacadeSlot::kAddSettings,
                                                     tFacadeSlot::kUpdateSettings, tFacadeSlot::kUpdateSettings,
                                                     tFacadeSlot::kRemoveSettings, tFacadeSlot::kAddSettings,
                                                     tFacadeSlot::kRemoveSettings, tFacadeSlot::kReleasePrimitiveID}));
  // Entry 0 is the allocation, 1 the first add and 2 the first update, which passed 1.
  EXPECT_EQ(facade.journal()[2].reconfigure, 1u);
  EXPECT_EQ(facade.journal()[1].primitiveID, id);
  EXPECT_TRUE(facade.journal()[1].environment == device);
}

TEST(TaskFacadeStore, FaultsAndMisusesAreAuditedAsRows) {
  // The code is the status after the whole run, the audit lists the expected kinds in order, and
  // stored counts the records left at the end.
  struct tRow {
    const char* name;
    std::function<void(tFakeTaskFacade&, tTestRecord&, nWenda100::tStatus2&)> run;
    std::int32_t code;
    std::vector<tAuditKind> audit;
    std::size_t stored;
  };
  // The lambdas below capture this by reference, so it has to outlive the rows.
  const tEnvironmentID device(2, 0);
  const std::vector<tRow> rows = {
      {"failing first add, retried",
       [&](tFakeTaskFacade& f, tTestRecord& r, nWenda100::tStatus2& s) {
         // The 1 picks the next add. The fault strikes once, so the same add succeeds when it is
         // repeated.
         f.failCall(tFacadeSlot::kAddSettings, 1, -50103);
         f.addSettings(r, "x", device, s);
         EXPECT_EQ(s.getCode(), -50103);
         // Without the clear the second add would do nothing, because the store ignores calls that
         // come in with an error.
         s.clear();
         f.addSettings(r, "x", device, s);
       },
       0,
       {},
       1},
      {"update of a record never added",
       [&](tFakeTaskFacade& f, tTestRecord& r, nWenda100::tStatus2& s) { f.updateSettings(r, device, 0, s); },
       -50150,
       {tAuditKind::kUpdateMissing},
       0},
      {"duplicate add keeps the first",
       [&](tFakeTaskFacade& f, tTestRecord& r, nWenda100::tStatus2& s) {
         f.addSettings(r, "first", device, s);
         // The key is ID and environment, so another class name does not make this a new record.
         f.addSettings(r, "second", device, s);
         EXPECT_EQ(f.storedRecords()[0].className, "first");
       },
       -50150,
       {tAuditKind::kDuplicateAdd},
       1},
      {"remove of a missing key",
       [&](tFakeTaskFacade& f, tTestRecord&, nWenda100::tStatus2& s) { f.removeSettings(1, device, s); },
       -50150,
       {tAuditKind::kRemoveMissing},
       0},
      {"release while stored drops the record",
       [&](tFakeTaskFacade& f, tTestRecord& r, nWenda100::tStatus2& s) {
         f.addSettings(r, "x", device, s);
         // Releasing takes the stored record with it. The status stays good, so the audit is the
         // only sign of the wrong order.
         f.releasePrimitiveID(1, s);
       },
       0,
       {tAuditKind::kReleasedWhileStored},
       0},
      {"double and unknown release",
       [&](tFakeTaskFacade& f, tTestRecord&, nWenda100::tStatus2& s) {
         // The loop has allocated ID 1, so this release is in order. The second is a double
         // release, and 77 was not handed out at all. Neither sets an error, unlike misuse of add,
         // update and remove, which gives -50150.
         f.releasePrimitiveID(1, s);
         f.releasePrimitiveID(1, s);
         f.releasePrimitiveID(77, s);
       },
       0,
       {tAuditKind::kDoubleRelease, tAuditKind::kReleaseUnknown},
       0},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.name);
    tFakeTaskFacade facade;
    tTestRecord record;
    nWenda100::tStatus2 status;
    // Each row has a new facade, whose first ID is 1. The rows rely on that when they name the ID
    // directly.
    record.setRuntimePrimitiveID(facade.allocatePrimitiveID(status), status.statusWord());
    row.run(facade, record, status);
    EXPECT_EQ(status.getCode(), row.code);
    std::vector<tAuditKind> audit;
    for (const auto& entry : facade.audit()) audit.push_back(entry.kind);
    // Comparing whole vectors also fails on an extra entry, so a row with an empty list requires a
    // silent audit.
    EXPECT_EQ(audit, row.audit);
    EXPECT_EQ(facade.storedRecords().size(), row.stored);
  }
}

// An error on entry has to come out unchanged, with no record stored and nothing audited.
TEST(TaskFacadeStore, NothingHappensWhileTheStatusIsAnError) {
  tFakeTaskFacade facade;
  tTestRecord record;
  nWenda100::tStatus2 status(-1);
  // All bits set is the answer of an allocation that did not take place; such a call is not
  // journaled either.
  EXPECT_EQ(facade.allocatePrimitiveID(status), 0xFFFFFFFFu);
  EXPECT_TRUE(facade.journal().empty());
  facade.addSettings(record, "x", tEnvironmentID(2, 0), status);
  // With a good status this release of an ID that was not allocated would be audited. The error on
  // entry takes precedence.
  facade.releasePrimitiveID(1, status);
  EXPECT_EQ(facade.isChangeBlocked(status), 0u);
  // The answer is 0 here although a new facade answers 1 under a good status, so a caller must
  // look at the status before trusting the number.
  EXPECT_EQ(facade.isRunTimeControlAvailable(status), 0u);
  EXPECT_TRUE(facade.storedRecords().empty());
  EXPECT_TRUE(facade.audit().empty());
  EXPECT_EQ(status.getCode(), -1);
  // Entries from the calls after the allocation are allowed but not required; any that exist must
  // show the error unchanged.
  for (const auto& call : facade.journal()) EXPECT_EQ(call.statusAfter, -1);
  nWenda100::tStatus2 good;
  // The failed allocation used up no number, so the first good one still gives 1.
  EXPECT_EQ(facade.allocatePrimitiveID(good), 1u);
}

TEST(TaskFacadeControls, RepliesHandlersAndUnansweredCalls) {
  tFakeTaskFacade facade;
  // A scripted reply is tied to the whole operation, both numbers, while a handler is tied to the
  // first number and receives the full operation.
  const nPavo100::tControlOperation divisor{5, 257};
  // The bytes 1, 0, 0, 0 read back as the number 1, lowest byte first. The last argument limits
  // the reply to one call.
  facade.scriptReply(divisor, {1, 0, 0, 0}, 0, 1);
  // The handler echoes the operation code into the output block and ignores the input, which is
  // why it can be called with a null input below.
  facade.setControlHandler(9, [](const nPavo100::tControlOperation& op, nPavo100::tFixedSizeControlParameterBlock*,
                                 nPavo100::tFixedSizeControlParameterBlock* out,
                                 nWenda100::tStatus2& s) { out->writeU32(0, op.operationCode, s.statusWord()); });
  nWenda100::tStatus2 status;
  nPavo100::tFixedSizeControlParameterBlock in(4, status.statusWord());
  in.writeU32(0, 40, status.statusWord());
  nPavo100::tFixedSizeControlParameterBlock out(4, status.statusWord());
  facade.executeControlOperation(divisor, &in, &out, status);
  EXPECT_EQ(out.readU32(0, status.statusWord()), 1u);
  // Clearing the block makes an unanswered call visible: it leaves the 0, where a repeated reply
  // would write 1 again.
  out.writeU32(0, 0, status.statusWord());
  facade.executeControlOperation(divisor, &in, &out, status);  // the reply was for one call
  EXPECT_EQ(out.readU32(0, status.statusWord()), 0u);
  facade.executeControlOperation({9, 0xC8053}, nullptr, &out, status);
  EXPECT_EQ(out.readU32(0, status.statusWord()), 0xC8053u);
  EXPECT_EQ(status.getCode(), 0);

  const auto calls = facade.callsOf(tFacadeSlot::kExecuteControlOperation);
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_TRUE(calls[0].answered);
  // The journal keeps the input as bytes, so 40 shows up as 40, 0, 0, 0.
  EXPECT_EQ(calls[0].inBytes, (std::vector<std::uint8_t>{40, 0, 0, 0}));
  // Outside strict mode an unanswered call leaves the status good, and this flag is the only trace
  // of it.
  EXPECT_FALSE(calls[1].answered);
  EXPECT_TRUE(calls[2].answered);
  EXPECT_FALSE(calls[2].hasIn);

  // From here on a control without reply or handler is an error. It stays in this status, so the
  // next part starts a new one.
  facade.setStrictControls(true);
  facade.executeControlOperation(divisor, nullptr, nullptr, status);
  EXPECT_EQ(status.getCode(), halmuControl::kUnansweredControl);

  nWenda100::tStatus2 waiting;
  // A reply can consist of a status code alone: no bytes are scripted and none are needed, as both
  // blocks are null.
  facade.scriptReply({3, 1}, {}, -88700);
  facade.executeControlOperation({3, 1}, nullptr, nullptr, waiting);
  EXPECT_EQ(waiting.getCode(), -88700);
}

TEST(TaskFacadeControls, QueriesAnswerConstantsAndSequences) {
  tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  // A new facade answers that run time control is available and that changes are not blocked.
  EXPECT_EQ(facade.isRunTimeControlAvailable(status), 1u);
  EXPECT_EQ(facade.isChangeBlocked(status), 0u);
  // The fourth question below finds the sequence used up and gets the constant 0 again, not the
  // last element, 1.
  facade.setChangeBlockedSequence({1, 0, 1});
  facade.setRunTimeControlAvailable(0);
  std::vector<std::uint32_t> blocked;
  for (int i = 0; i < 4; ++i) blocked.push_back(facade.isChangeBlocked(status));
  EXPECT_EQ(blocked, (std::vector<std::uint32_t>{1, 0, 1, 0}));
  EXPECT_EQ(facade.isRunTimeControlAvailable(status), 0u);
  // The count starts at this call, not at the first query ever made: five queries came before, the
  // next one passes and the one after it fails.
  facade.failCall(tFacadeSlot::kIsChangeBlocked, 2, -50103);
  EXPECT_EQ(facade.isChangeBlocked(status), 0u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(facade.isChangeBlocked(status), 0u);
  EXPECT_EQ(status.getCode(), -50103);
}

// queryInterface and the dynamic cast must agree, so that switching an interface off closes both
// ways to it.
TEST(TaskFacadeInterfaces, QueryAndCastsAnswerOneTableThatTestsCanSwitch) {
  tFakeTaskFacade facade;
  facade.setTaskNumber(3);
  facade.setHostName(u"remoteHost");
  nWenda100::tStatus2 status;
  nArbo200::iTaskFacade& task = facade;
  for (const nTrell100::tClassID* id :
       {&nArbo200::iChannelTaskFacade::classID(), &nRilo220::iPrimitiveSettingsManager::classID()}) {
    EXPECT_NE(task.queryInterface(*id, status), nullptr) << id->name;
    // A disabled interface answers null and leaves the status good, just like one that the facade
    // does not have.
    facade.setInterfaceEnabled(*id, false);
    EXPECT_EQ(task.queryInterface(*id, status), nullptr) << id->name;
    EXPECT_EQ(task.___KeshDynamicCast(*id), nullptr) << id->name;
    // Switched on again, because the cast after the loop needs the settings manager interface.
    facade.setInterfaceEnabled(*id, true);
  }
  auto* manager = nTrell100::cast<nRilo220::iPrimitiveSettingsManager>(static_cast<nTrell100::tObject*>(&task));
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->getTaskNumber(status), 3u);
  nZundes100::tCaseInsensitiveBasicString host;
  manager->getHostName(host, status);
  EXPECT_EQ(host.toU16String(), u"remoteHost");
  EXPECT_EQ(task.queryInterface(nArbo200::iAttribute::classID(), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(TaskFacadeChannels, TaskChannelsByCaseInsensitiveNameAndUnknownIsNull) {
  tFakeTaskFacade facade;
  halmuControl::tFakeChannelExpert top;
  facade.setTaskChannel(u"Voltage0", &top);
  // The inner cast to iTaskFacade names the base through which tObject is reached; the cast
  // template then asks the object for the wanted interface.
  auto* channels = nTrell100::cast<nArbo200::iChannelTaskFacade>(
      static_cast<nTrell100::tObject*>(static_cast<nArbo200::iTaskFacade*>(&facade)));
  ASSERT_NE(channels, nullptr);
  nWenda100::tStatus2 status;
  EXPECT_EQ(channels->getChannelExpert(nArbo200::tString(u"voltage0"), status), &top);
  // An unknown name gives null without an error, so callers have to check the pointer.
  EXPECT_EQ(channels->getChannelExpert(nArbo200::tString(u"Voltage1"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  // Removal ignores case just as the lookup does.
  facade.removeTaskChannel(u"VOLTAGE0");
  EXPECT_EQ(channels->getChannelExpert(nArbo200::tString(u"Voltage0"), status), nullptr);
  // The channel is set again for this part, so the null below comes from the error on entry and
  // not from a missing name.
  nWenda100::tStatus2 failing(-5);
  facade.setTaskChannel(u"Voltage0", &top);
  EXPECT_EQ(channels->getChannelExpert(nArbo200::tString(u"Voltage0"), failing), nullptr);
}

// A local channel lives as long as it has an owner. Adding it records the first owner,
// reuseChannel adds more, and the removal for the last owner drops the channel.
TEST(TaskFacadeChannels, LocalChannelsAreKeptPerOwnerAndRefuseMisuse) {
  tFakeTaskFacade facade;
  auto* channels = nTrell100::cast<nArbo200::iChannelTaskFacade>(
      static_cast<nTrell100::tObject*>(static_cast<nArbo200::iTaskFacade*>(&facade)));
  ASSERT_NE(channels, nullptr);
  const nArbo200::tString name(u"_Dev1/_aignd_vs_aignd");
  const nArbo200::tString a(u"Dev1/ai0"), b(u"Dev1/ai1");
  nArbo200::tLocalChannelSpecification specification;
  specification.setName(name);
  specification.setEndpointDeviceIdentifier(nArbo200::tString(u"Dev1"));
  specification.physicalChannelNames().push_back(nArbo200::tString(u"_aignd_vs_aignd"));
  nWenda100::tStatus2 status;
  EXPECT_EQ(channels->hasChannel(name, status), 0u);
  channels->addLocalChannel(specification, a, status);
  ASSERT_EQ(facade.localChannels().size(), 1u);
  EXPECT_EQ(facade.localChannels()[0].endpointDeviceIdentifier, u"Dev1");
  // No hook is set yet, so the facade supplies an expert of its own. The lookup ignores case here
  // too.
  EXPECT_NE(channels->getChannelExpert(nArbo200::tString(u"_DEV1/_aignd_vs_aignd"), status),
            nullptr);  // the task's own
  EXPECT_EQ(channels->hasChannel(name, status), 1u);
  channels->reuseChannel(name, b, status);
  channels->reuseChannel(name, b, status);  // an owner once
  // Three calls named an owner, but b came twice, which leaves a and b.
  EXPECT_EQ(facade.localChannels()[0].owners.size(), 2u);
  channels->removeLocalChannel(name, a, status);
  // The channel stays because b still holds it.
  EXPECT_EQ(facade.localChannels().size(), 1u);
  channels->removeLocalChannel(name, b, status);
  EXPECT_TRUE(facade.localChannels().empty());
  EXPECT_EQ(status.getCode(), 0);

  // Misuse: a second add, a reuse or removal of what the task does not hold.
  channels->addLocalChannel(specification, a, status);
  // The three misuses share the code -50150, so the line in the status is what tells them apart.
  // The lambdas capture nothing, which lets them be stored as plain function pointers.
  const struct {
    std::uint32_t line;
    void (*call)(nArbo200::iChannelTaskFacade&, const nArbo200::tLocalChannelSpecification&, nWenda100::tStatus2&);
  } misuses[] = {
      {101, [](nArbo200::iChannelTaskFacade& f, const nArbo200::tLocalChannelSpecification& s,
               nWenda100::tStatus2& st) { f.addLocalChannel(s, nArbo200::tString(u"Dev1/ai2"), st); }},
      {104, [](nArbo200::iChannelTaskFacade& f, const nArbo200::tLocalChannelSpecification&,
               nWenda100::tStatus2& st) { f.reuseChannel(nArbo200::tString(u"other"), nArbo200::tString(u"x"), st); }},
      {105, [](nArbo200::iChannelTaskFacade& f, const nArbo200::tLocalChannelSpecification& s,
               nWenda100::tStatus2& st) { f.removeLocalChannel(s.getName(), nArbo200::tString(u"Dev1/ai9"), st); }},
  };
  for (const auto& misuse : misuses) {
    // Each misuse starts with a good status; an error left from the one before would hide which
    // call was refused.
    nWenda100::tStatus2 refused;
    misuse.call(*channels, specification, refused);
    EXPECT_EQ(refused.getCode(), -50150) << misuse.line;
    EXPECT_EQ(refused.getLine(), misuse.line);
  }
  // The refused calls changed nothing: still one channel, with the owner a. A second owner has to
  // come through reuseChannel, not through another add.
  EXPECT_EQ(facade.localChannels().at(0).owners.size(), 1u);

  // A hook gives the expert, or none.
  halmuControl::tFakeChannelExpert ground;
  facade.setLocalChannelHook([&](const nArbo200::tLocalChannelSpecification&) { return &ground; });
  // The specification is reused under a new name because adding a name that is already held would
  // be refused.
  specification.setName(nArbo200::tString(u"_Dev2/_aignd_vs_aignd"));
  channels->addLocalChannel(specification, a, status);
  EXPECT_EQ(channels->getChannelExpert(specification.getName(), status), &ground);
  facade.setLocalChannelHook(
      [](const nArbo200::tLocalChannelSpecification&) -> nArbo200::iChannelExpert* { return nullptr; });
  specification.setName(nArbo200::tString(u"_Dev3/_aignd_vs_aignd"));
  channels->addLocalChannel(specification, a, status);
  // The add succeeds although the hook gave no expert, so null does not prove that the channel was
  // never added.
  EXPECT_EQ(channels->getChannelExpert(specification.getName(), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

}  // namespace

namespace {

// The registry test tells steps apart by their address, so this step needs no more than a counter.
class tCountingStep final : public nVento100::iCalibrationStep {
 public:
  TRELL_CAST_CHAIN(tCountingStep, nVento100::iCalibrationStep);
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{"halmuTest::tCountingStep"};
    return id;
  }
  void run(nTrell100::tObject*, nWenda100::tStatus2&) override { ++runs; }
  int runs = 0;
};

}  // namespace

// The facade offers the calls through two interfaces. A step added through one must be seen,
// refused as a duplicate and removable through the other.
TEST(TaskFacadeCalibrationSteps, BothViewsShareOneRegistryAndMisusesFail) {
  tFakeTaskFacade facade;
  tCountingStep first;
  tCountingStep second;
  nArbo200::iTaskFacade& task = facade;
  nRilo220::iPrimitiveSettingsManager& manager = facade;
  nWenda100::tStatus2 status;
  task.addCalibrationStep(&first, status);
  manager.addCalibrationStep(&second, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(facade.calibrationSteps(), (std::vector<nVento100::iCalibrationStep*>{&first, &second}));

  // The first step came in through the task interface, and the manager interface must still know
  // it.
  manager.addCalibrationStep(&first, status);
  EXPECT_EQ(status.getCode(), halmuControl::kCalibrationStepMisuse);
  EXPECT_EQ(facade.calibrationSteps().size(), 2u);

  // The earlier status now holds the misuse code, so the removals need a good one.
  nWenda100::tStatus2 removed;
  manager.removeCalibrationStep(&first, removed);
  task.removeCalibrationStep(&second, removed);
  ASSERT_EQ(removed.getCode(), 0);
  EXPECT_TRUE(facade.calibrationSteps().empty());
  task.removeCalibrationStep(&second, removed);
  EXPECT_EQ(removed.getCode(), halmuControl::kCalibrationStepMisuse);

  const auto adds = facade.callsOf(tFacadeSlot::kAddCalibrationStep);
  const auto removes = facade.callsOf(tFacadeSlot::kRemoveCalibrationStep);
  // The journal counts refused calls as well: two adds went through and one was a duplicate.
  ASSERT_EQ(adds.size(), 3u);
  ASSERT_EQ(removes.size(), 3u);
  // The journal holds a bare address. The step is converted to the interface first, because a base
  // class can sit at another address than the whole object.
  EXPECT_EQ(adds[1].step, static_cast<const void*>(static_cast<nVento100::iCalibrationStep*>(&second)));
  EXPECT_EQ(removes[0].step, static_cast<const void*>(static_cast<nVento100::iCalibrationStep*>(&first)));

  // An error on entry and an injected fault leave the registry alone.
  facade.failCall(tFacadeSlot::kAddCalibrationStep, 1, -12345);
  nWenda100::tStatus2 faulted;
  task.addCalibrationStep(&first, faulted);
  EXPECT_EQ(faulted.getCode(), -12345);
  // The status still carries -12345 from the injected fault, so this add tests the error on entry.
  task.addCalibrationStep(&second, faulted);
  EXPECT_TRUE(facade.calibrationSteps().empty());
}
