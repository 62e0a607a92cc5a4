/*
 * Drives the PWM runtime manager against a simulated runtime and judges it by the status code, its
 * state and the ordered log of runtime calls. The fixture points a copied record at a hosted
 * supervisor and hands it over with setContext; from there setValueAndRun or open brings the
 * manager up and close takes it down. The log, the injected failures and the primitives live in
 * the simulation rather than in the manager, so the fixture resets them around each test, and a
 * test clears the log before the calls it wants to compare.
 */
#include "calibration/calPWMRuntimeManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gantuControl/callLog.h"
#include "gantuControl/simulatedRuntime.h"
#include "runtime/core/statusCodes.h"

namespace nHolvar100 {

namespace {

using gantuControl::callLog;
using gantuControl::tAnalogTriggerFields;
using nWenda100::tStatus2;

constexpr char kSupervisor[] = "nHolvar100::tK403AnalogTriggerSupervisor";
constexpr nTrell100::tGUID kDevice{0x403u, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

// What open logs on a fresh simulated runtime (first primitive ID 1).
const std::vector<std::string> kOpened = {
    "runtime.create localhost",
    "changeList.create",
    "runtime.newPrimitiveID 1",
    std::string("changeList.add 1 ") + kSupervisor + " nHolvar100::tAnalogTriggerSettings env 2,0,",
    "runtime.apply",
    "changeList.finish",
    "runtime.reserve",
    "runtime.commit",
};
// One value update. When setValueAndRun has to open first, these three calls follow kOpened; when
// the primitive already runs, they stand between the stop and the start.
const std::vector<std::string> kUpdated = {"changeList.update 1 env 2,0, 0", "runtime.apply", "changeList.finish"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// A record whose AI description names the analog-trigger supervisor, which
// the simulated runtime hosts.
class PWMRuntimeManager : public ::testing::Test {
 protected:
  // Works on copies of table entry 14, so that a test can change the supervisor name without
  // touching the shared descriptions.
  PWMRuntimeManager() {
    gantuControl::resetSimulatedRuntime();
    gantuControl::hostSupervisor(kSupervisor, gantuControl::tSupervisorKind::kAnalogTrigger);
    _ai = *kDeviceDescriptions[14]->ai;
    _ai.analogTriggerSupervisor = kSupervisor;
    _record = *kDeviceDescriptions[14];
    // The copied record still points at the table's AI description; without this redirect the
    // supervisor name set above would not be seen.
    _record.ai = &_ai;
    tStatus2 status;
    _manager.setContext(kDevice, "localhost", &_record, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(_manager.getState(), kPWMStateClosed);
  }
  // Closes before the reset, so that the manager takes its runtime down while the simulation still
  // knows it.
  ~PWMRuntimeManager() override {
    tStatus2 status;
    _manager.close(status);
    gantuControl::resetSimulatedRuntime();
  }

  // Declared before the manager so that both outlive it: it keeps using the record after
  // setContext.
  tAIDescription _ai{};
  tDeviceDescription _record{};
  tEmbeddedPWMRuntimeManager _manager;
};

// Expects two applied settings, one from the apply in open and one from the update. With both
// halves zero the second field becomes 7; the next test gets 6 for 38 and 1075.
TEST_F(PWMRuntimeManager, AZeroValueFromClosedOpensHoldsStillAndRuns) {
  tStatus2 status;
  _manager.setValueAndRun(0, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(_manager.getState(), kPWMStateRunning);
  EXPECT_EQ(callLog(), joined({kOpened, kUpdated, {"runtime.control 1 1"}}));
  const auto primitives = gantuControl::analogTriggerPrimitives();
  ASSERT_EQ(primitives.size(), 1u);
  EXPECT_EQ(primitives[0].applied, (std::vector<tAnalogTriggerFields>{{1, 0, 0, 0}, {1, 7, 0, 0}}));
  EXPECT_TRUE(primitives[0].running);
  EXPECT_EQ(_manager.getSettings().identifier, nPavo100::tGeneralIdentifier(kDevice, kPWMPrimitiveName, 0));
}

// The second call stops before it updates and starts again after.
TEST_F(PWMRuntimeManager, TheHalvesOfTheValueAreThePartsOfThePeriod) {
  tStatus2 status;
  _manager.setValueAndRun(0, status);
  gantuControl::clearCallLog();
  // The low 16 bits carry 38 and the high 16 bits 1075, and they arrive as the last two applied
  // fields in that order.
  _manager.setValueAndRun(38u | (1075u << 16), status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(callLog(), joined({{"runtime.control 1 4"}, kUpdated, {"runtime.control 1 1"}}));
  EXPECT_EQ(gantuControl::analogTriggerPrimitives()[0].applied.back(), (tAnalogTriggerFields{1, 6, 38, 1075}));
  EXPECT_EQ(_manager.getState(), kPWMStateRunning);
}

// Control code 4 stops the primitive, then open's steps are undone in reverse: commit,
// reservation, primitive, change list, runtime.
TEST_F(PWMRuntimeManager, CloseTakesEverythingDownInOrder) {
  tStatus2 status;
  _manager.setValueAndRun(250u | (250u << 16), status);
  gantuControl::clearCallLog();
  _manager.close(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(callLog(),
            (std::vector<std::string>{"runtime.control 1 4", "runtime.state 4", "runtime.uncommit", "runtime.unreserve",
                                      "runtime.remove 1", "changeList.destroy", "runtime.destroy"}));
  EXPECT_EQ(_manager.getState(), kPWMStateClosed);
  EXPECT_FALSE(gantuControl::analogTriggerPrimitives()[0].running);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  EXPECT_EQ(gantuControl::liveChangeLists(), 0);
  // Closed, close does nothing; a new value opens a new runtime.
  gantuControl::clearCallLog();
  _manager.close(status);
  EXPECT_TRUE(callLog().empty());
  _manager.setValueAndRun(1, status);
  EXPECT_EQ(_manager.getState(), kPWMStateRunning);
  EXPECT_EQ(callLog().front(), "runtime.create localhost");
}

// A failure at each step of open leaves the state that step reached, and
// close undoes exactly that much; the commit is undone quietly by unreserve.
TEST_F(PWMRuntimeManager, AFailedOpenIsUndoneAsFarAsItGot) {
  struct tCase {
    const char* step;
    std::uint32_t state;
    std::vector<std::string> closing;
  };
  const std::vector<std::string> fromAdded = {"runtime.remove 1", "changeList.destroy", "runtime.destroy"};
  // The runtime.state number in the log is what the runtime reports when close asks. After a full
  // open it is 4 and leads to uncommit and unreserve; here it is 0 or 1 and close does neither. A
  // failed add already counts as state 3, so primitive 1 is still removed.
  const tCase cases[] = {
      {"create", 0, {}},
      {"changeList.create", 1, {"runtime.state 0", "runtime.destroy"}},
      {"newPrimitiveID", 2, {"runtime.state 0", "changeList.destroy", "runtime.destroy"}},
      {"add", 3, joined({{"runtime.state 0"}, fromAdded})},
      {"apply", 3, joined({{"runtime.state 0"}, fromAdded})},
      {"finish", 3, joined({{"runtime.state 1"}, fromAdded})},
      {"reserve", 4, joined({{"runtime.state 1"}, fromAdded})},
      {"commit", 4, joined({{"runtime.state 1"}, fromAdded})},
  };
  for (const tCase& c : cases) {
    // The manager is reused from case to case, which works because each case ends closed. The
    // reset makes the next primitive ID 1 again, as the expected "runtime.remove 1" needs.
    gantuControl::resetSimulatedRuntime();
    gantuControl::failRuntimeStep(c.step, -52040);
    tStatus2 status;
    _manager.setValueAndRun(0, status);
    // Lifted before close, so that the undo steps run without the injected failure.
    gantuControl::clearRuntimeFailures();
    EXPECT_EQ(status.getCode(), -52040) << c.step;
    EXPECT_EQ(_manager.getState(), c.state) << c.step;
    const auto log = callLog();
    if (std::string(c.step) == "commit") {
      EXPECT_EQ(log.back(), "runtime.unreserve");
    }
    gantuControl::clearCallLog();
    tStatus2 closing;
    _manager.close(closing);
    EXPECT_EQ(closing.getCode(), 0) << c.step;
    EXPECT_EQ(callLog(), c.closing) << c.step;
    EXPECT_EQ(_manager.getState(), kPWMStateClosed) << c.step;
    EXPECT_EQ(gantuControl::liveRuntimes(), 0) << c.step;
    EXPECT_EQ(gantuControl::liveChangeLists(), 0) << c.step;
  }
}

// A failing undo step is merged and the later steps still run.
TEST_F(PWMRuntimeManager, CloseRunsEveryUndoStepAndReportsTheFirstFailure) {
  tStatus2 status;
  _manager.setValueAndRun(5, status);
  // Both the stop (code 4) and the uncommit fail. The stop comes first, so -52041 is reported and
  // -52042 is not.
  gantuControl::failRuntimeControl(4, -52041);
  gantuControl::failRuntimeStep("uncommit", -52042);
  gantuControl::clearCallLog();
  _manager.close(status);
  gantuControl::clearRuntimeFailures();
  EXPECT_EQ(status.getCode(), -52041);
  EXPECT_EQ(callLog(),
            (std::vector<std::string>{"runtime.control 1 4", "runtime.state 4", "runtime.uncommit", "runtime.unreserve",
                                      "runtime.remove 1", "changeList.destroy", "runtime.destroy"}));
  EXPECT_EQ(_manager.getState(), kPWMStateClosed);
}

// Only the start (code 1) fails. Opening and updating went through, so the state is ready and not
// running.
TEST_F(PWMRuntimeManager, ARunThatFailsToStartStaysReady) {
  gantuControl::failRuntimeControl(1, -52043);
  tStatus2 status;
  _manager.setValueAndRun(7, status);
  gantuControl::clearRuntimeFailures();
  EXPECT_EQ(status.getCode(), -52043);
  EXPECT_EQ(_manager.getState(), kPWMStateReady);
}

TEST_F(PWMRuntimeManager, WithoutTheSupervisorClassOrAContextNothingIsAdded) {
  _ai.analogTriggerSupervisor = nullptr;
  tStatus2 status;
  _manager.open(status);
  EXPECT_EQ(status.getCode(), kNullPointer);
  // State 3 means that the primitive ID was already taken when the missing name was noticed, the
  // same state a failed add leaves.
  EXPECT_EQ(_manager.getState(), 3u);
  tStatus2 closing;
  _manager.close(closing);
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);

  // Without setContext the call fails on the missing context, and the state stays unset instead of
  // turning to closed.
  tEmbeddedPWMRuntimeManager unset;
  tStatus2 unsetStatus;
  unset.setValueAndRun(0, unsetStatus);
  EXPECT_EQ(unsetStatus.getCode(), kNullPointer);
  EXPECT_EQ(unset.getState(), kPWMStateUnset);
}

// Opening again closes first; destruction closes what is open.
TEST_F(PWMRuntimeManager, OpenAgainAndDestructionLeaveNoRuntime) {
  {
    tEmbeddedPWMRuntimeManager manager;
    tStatus2 status;
    manager.setContext(kDevice, "localhost", &_record, status);
    manager.open(status);
    manager.open(status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(manager.getState(), kPWMStateReady);
    EXPECT_EQ(gantuControl::liveRuntimes(), 1);
  }
  EXPECT_EQ(gantuControl::liveRuntimes(), 0);
  EXPECT_EQ(gantuControl::liveChangeLists(), 0);
}

TEST_F(PWMRuntimeManager, AnErrorStatusDoesNothing) {
  // An error already in the status on entry makes both calls return before they touch the runtime.
  // The empty log also shows that setContext makes no runtime call.
  tStatus2 status(-1);
  _manager.setValueAndRun(0, status);
  _manager.open(status);
  EXPECT_TRUE(callLog().empty());
  EXPECT_EQ(_manager.getState(), kPWMStateClosed);
}

}  // namespace

}  // namespace nHolvar100
