/*
 * Drives a settings manager against a fake task facade that journals each call, and checks the
 * order of those calls. Initializing allocates an ID, the first successful commit adds a record,
 * later commits update it, and removal takes it out while keeping the ID. Destruction undoes just
 * what is still held: it removes a registered record and then releases the ID. The manager
 * therefore lives in an inner block in these tests, with the facade outside it, so that the
 * journal can be read after the destructor has run.
 */
#include "experts/framework/settingsManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "boskuControl/control.h"
#include "halmuControl/taskFacade.h"
#include "runtime/settings/deviceServiceSettings.h"
#include "tests/runtime/settings/streamListing.h"

namespace {

using halmuControl::tFacadeSlot;
using nHolvar100::tK401RouteHandlerSettings;

const nPavo100::tEnvironmentID kDeviceEnvironment(2, 0, "");

nPavo100::tPlatformString name(const char* text) {
  nPavo100::tPlatformString s;
  s.assign(text);
  return s;
}

// Keeps order and repeats, so one comparison finds missing, extra and misplaced calls.
std::vector<tFacadeSlot> slots(const halmuControl::tFakeTaskFacade& facade) {
  std::vector<tFacadeSlot> out;
  for (const auto& call : facade.journal()) out.push_back(call.slot);
  return out;
}

// The first u32 of a route-handler record's stream is its PFI0 usage.
std::int64_t pfi0Usage(const std::vector<std::uint8_t>& snapshot) {
  // An empty listing makes at(0) throw, so a snapshot without content fails the test.
  return nHolvar100::nTest::listStream(snapshot).at(0).number;
}

TEST(SettingsManager, StoreJournalOfTheWholeLife) {
  halmuControl::tFakeTaskFacade facade;
  // Kept outside the block because the journal is compared with it after the manager is gone.
  std::uint32_t id = 0;
  {
    // The second template argument is the reconfigure value that a commit without one passes on.
    // Here it is 1, so the two updates record 1 and then the caller's 7; the add records none.
    nHoldex100::tSettingsManager<tK401RouteHandlerSettings, 1> manager;
    nWenda100::tStatus2 status;
    manager.initialize(facade, kDeviceEnvironment, name("nHolvar100::tK401RouteHandlerSupervisor"), status);
    id = manager.getPrimitiveID();
    std::int32_t word = 0;
    EXPECT_EQ(manager.getSettings().getRuntimePrimitiveID(word), id);
    manager.commit(status);  // add
    // A changed field reaches the store only with the next commit, which takes a new snapshot;
    // hence the usages 0, 2 and 3 in the three snapshots.
    manager.getSettings().pfi0Usage = 2;
    manager.commit(status);  // update with the instance's value
    manager.getSettings().pfi0Usage = 3;
    manager.commit(7, status);  // update with the caller's value
    ASSERT_EQ(facade.storedRecords().size(), 1u);
    const auto& stored = facade.storedRecords()[0];
    EXPECT_EQ(stored.className, "nHolvar100::tK401RouteHandlerSupervisor");
    ASSERT_EQ(stored.snapshots.size(), 3u);
    EXPECT_EQ(pfi0Usage(stored.snapshots[0]), 0);
    EXPECT_EQ(pfi0Usage(stored.snapshots[1]), 2);
    EXPECT_EQ(pfi0Usage(stored.snapshots[2]), 3);
    EXPECT_EQ(stored.reconfigures, (std::vector<std::uint32_t>{1, 7}));
    manager.remove(status);
    EXPECT_TRUE(facade.storedRecords().empty());
    // The journal below shows one removal before the second add, so this call never reached the
    // facade.
    manager.remove(status);  // not registered: nothing
    manager.commit(status);  // added again under the same ID
    EXPECT_EQ(status.getCode(), 0);
    ASSERT_EQ(facade.storedRecords().size(), 1u);
    EXPECT_EQ(facade.storedRecords()[0].primitiveID, id);
  }
  // The second removal comes from the destructor, because the commit after the explicit removal
  // registered the record again.
  EXPECT_EQ(slots(facade), (std::vector<tFacadeSlot>{tFacadeSlot::kAllocatePrimitiveID, tFacadeSlot::kAddSettings,
                                                     tFacadeSlot::kUpdateSettings, tFacadeSlot::kUpdateSettings,
                                                     tFacadeSlot::kRemoveSettings, tFacadeSlot::kAddSettings,
                                                     tFacadeSlot::kRemoveSettings, tFacadeSlot::kReleasePrimitiveID}));
  for (const auto& call : facade.journal()) {
    EXPECT_EQ(call.primitiveID, id);
    // The environment is compared only for calls that add, update or remove a record.
    if (call.slot != tFacadeSlot::kAllocatePrimitiveID && call.slot != tFacadeSlot::kReleasePrimitiveID) {
      EXPECT_EQ(call.environment, kDeviceEnvironment);
    }
  }
  // Destruction left no record and gave the ID back, in that order.
  EXPECT_TRUE(facade.storedRecords().empty());
  EXPECT_TRUE(facade.outstandingIDs().empty());
  EXPECT_TRUE(facade.audit().empty());
}

TEST(SettingsManager, FailedFirstAddIsRetriedByTheNextCommit) {
  halmuControl::tFakeTaskFacade facade;
  {
    // Without the second template argument the reconfigure value is 0, as the single update shows.
    nHoldex100::tSettingsManager<tK401RouteHandlerSettings> manager;
    nWenda100::tStatus2 status;
    manager.initialize(facade, kDeviceEnvironment, name("nHolvar100::tK401RouteHandlerSupervisor"), status);
    facade.failCall(tFacadeSlot::kAddSettings, 1, -200555);
    manager.commit(status);
    EXPECT_EQ(status.getCode(), -200555);
    // A failed add must not count as registered. Otherwise the next commit would send an update
    // for a record the store does not have, and the destructor would remove it.
    EXPECT_EQ(manager.isRegistered(), 0u);
    manager.commit(status);  // error status: nothing
    nWenda100::tStatus2 fresh;
    manager.commit(fresh);  // adds, not updates a record the store never took
    manager.commit(fresh);
    EXPECT_EQ(fresh.getCode(), 0);
    ASSERT_EQ(facade.storedRecords().size(), 1u);
    EXPECT_EQ(facade.storedRecords()[0].reconfigures, (std::vector<std::uint32_t>{0}));
  }
  EXPECT_EQ(slots(facade), (std::vector<tFacadeSlot>{tFacadeSlot::kAllocatePrimitiveID, tFacadeSlot::kAddSettings,
                                                     tFacadeSlot::kAddSettings, tFacadeSlot::kUpdateSettings,
                                                     tFacadeSlot::kRemoveSettings, tFacadeSlot::kReleasePrimitiveID}));
  EXPECT_TRUE(facade.audit().empty());
  EXPECT_TRUE(facade.outstandingIDs().empty());
}

// Each row stops the manager's life at a different point; the journal must then hold just the
// calls needed to undo what was reached.
TEST(SettingsManager, DestructionCallsOnlyWhatTheManagerHolds) {
  struct tCase {
    const char* what;
    bool initialize;
    bool commit;
    bool failAdd;
    std::vector<tFacadeSlot> expected;
  } cases[] = {
      {"never initialised", false, false, false, {}},
      {"initialised, never committed",
       true,
       false,
       false,
       {tFacadeSlot::kAllocatePrimitiveID, tFacadeSlot::kReleasePrimitiveID}},
      {"first add failed",
       true,
       true,
       true,
       {tFacadeSlot::kAllocatePrimitiveID, tFacadeSlot::kAddSettings, tFacadeSlot::kReleasePrimitiveID}},
      {"registered",
       true,
       true,
       false,
       {tFacadeSlot::kAllocatePrimitiveID, tFacadeSlot::kAddSettings, tFacadeSlot::kRemoveSettings,
        tFacadeSlot::kReleasePrimitiveID}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    halmuControl::tFakeTaskFacade facade;
    {
      nHoldex100::tSettingsManager<tK401RouteHandlerSettings> manager;
      nWenda100::tStatus2 status;
      if (c.initialize) manager.initialize(facade, kDeviceEnvironment, name("x"), status);
      // Armed after initialize and before the commit, so the failure hits the first add.
      if (c.failAdd) facade.failCall(tFacadeSlot::kAddSettings, 1, -200555);
      if (c.commit) manager.commit(status);
    }
    EXPECT_EQ(slots(facade), c.expected);
    EXPECT_TRUE(facade.storedRecords().empty());
    EXPECT_TRUE(facade.outstandingIDs().empty());
    EXPECT_TRUE(facade.audit().empty());
  }
}

TEST(SettingsManager, InitializeReportsAFailedClassNameAndStillRunsItsSteps) {
  struct tCase {
    const char* what;
    // Counted from the moment of arming, so 1 means the next allocation. Which string that hits
    // depends on where the loop arms it.
    std::uint64_t failAllocation;  // of the incoming name, or of the copy
    bool failIncoming;
  } cases[] = {{"incoming name flagged", 1, true}, {"copy fails", 1, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    halmuControl::tFakeTaskFacade facade;
    nPavo100::tPlatformString incoming;
    // Armed before the assignment, so the caller's string is already flagged when initialize
    // receives it.
    if (c.failIncoming) boskuControl::failAllocationAt(c.failAllocation);
    incoming.assign("nHolvar100::tK401RouteHandlerSupervisor");
    nHoldex100::tSettingsManager<tK401RouteHandlerSettings> manager;
    nWenda100::tStatus2 status;
    // The caller's string and the manager already exist here, so the next allocation is the copy
    // made inside initialize.
    if (!c.failIncoming) boskuControl::failAllocationAt(c.failAllocation);
    manager.initialize(facade, kDeviceEnvironment, incoming, status);
    // Disarmed so that a failure that was not used up cannot hit a later step or the next case.
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory);
    // The store saw the error status and did nothing; no ID, nothing to release.
    EXPECT_EQ(manager.getPrimitiveID(), nArbo200::kInvalidPrimitiveID);
    EXPECT_TRUE(facade.journal().empty());
  }
}

}  // namespace
