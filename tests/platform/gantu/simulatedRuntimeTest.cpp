#include <gtest/gtest.h>

#include "gantuControl/callLog.h"
#include "gantuControl/simulatedRuntime.h"
#include "nPavo100/controlParameterBlock.h"
#include "nPavo100/primitiveSettings.h"
#include "nPavo110/runtime.h"

namespace gantuControl {
namespace {

class tSettings final : public nPavo100::iPrimitiveSettings {
 public:
  void setRuntimePrimitiveID(std::uint32_t id, std::int32_t&) override { _id = id; }
  std::uint32_t getRuntimePrimitiveID(std::int32_t&) const override { return _id; }

 private:
  std::uint32_t _id = nPavo100::kNoRuntimePrimitiveID;
};

TEST(SimulatedRuntime, ControlsNeedABroughtUpStartedPrimitiveAndStepsFollowTheStates) {
  resetSimulatedRuntime();
  nWenda100::tStatus2 status;
  nPavo110::iRuntime* runtime = nPavo110::tRuntimeFactory::createRuntime("h", status);
  auto* list = nPavo100::tRuntimeSpecificationChangeListFactory::createChangeList(status);
  ASSERT_NE(runtime, nullptr);
  ASSERT_NE(list, nullptr);

  auto controlFails = [&](std::uint32_t id, std::uint32_t code, std::int32_t expected) {
    nWenda100::tStatus2 s;
    runtime->control({id, code}, nullptr, nullptr, s);
    EXPECT_EQ(s.getCode(), expected) << "control " << id << " " << code;
  };
  controlFails(1, 1, kRuntimeWrongState);  // nothing applied yet

  tSettings settings;
  std::int32_t word = 0;
  settings.setRuntimePrimitiveID(runtime->newRuntimePrimitiveID(status), word);
  list->addPrimitive(settings, "nHolvar100::tTEDSSupervisor", nPavo100::tEnvironmentID(2, 0), status);
  runtime->applyChangeList(*list, status);
  list->finish(status);
  EXPECT_EQ(runtime->getState(status), nPavo110::kRuntimeStateSpecified);
  nWenda100::tStatus2 early;
  runtime->commit(early);
  EXPECT_EQ(early.getCode(), kRuntimeWrongState);
  runtime->reserve(status);
  runtime->commit(status);
  runtime->start(status);
  EXPECT_EQ(runtime->getState(status), nPavo110::kRuntimeStateRunning);
  controlFails(1, 415, kPrimitiveNotStarted);
  controlFails(9, 1, kUnknownPrimitive);
  runtime->control({1, 1}, nullptr, nullptr, status);
  controlFails(1, 999, kUnknownControl);
  runtime->uncommit(status);
  runtime->unreserve(status);
  runtime->removeRuntimePrimitiveID(1, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(runtime->getState(status), nPavo110::kRuntimeStateEmpty);

  nWenda100::tStatus2 unknownClass;
  tSettings other;
  other.setRuntimePrimitiveID(runtime->newRuntimePrimitiveID(unknownClass), word);
  list->addPrimitive(other, "nSomewhere::tUnknownSupervisor", nPavo100::tEnvironmentID(2, 0), unknownClass);
  runtime->applyChangeList(*list, unknownClass);
  EXPECT_EQ(unknownClass.getCode(), kUnknownSupervisorClass);

  nPavo100::tRuntimeSpecificationChangeListFactory::destroyChangeList(list, status);
  nPavo110::tRuntimeFactory::destroyRuntime(runtime, status);
  EXPECT_EQ(liveRuntimes(), 0);
  EXPECT_EQ(liveChangeLists(), 0);
  resetSimulatedRuntime();
}

// An update needs its primitive in the runtime, and leaves a runtime that
// is up in the state it was in.
TEST(SimulatedRuntime, UpdatesNeedTheirPrimitiveAndKeepTheState) {
  resetSimulatedRuntime();
  nWenda100::tStatus2 status;
  nPavo110::iRuntime* runtime = nPavo110::tRuntimeFactory::createRuntime("h", status);
  auto* list = nPavo100::tRuntimeSpecificationChangeListFactory::createChangeList(status);
  tSettings settings;
  std::int32_t word = 0;
  settings.setRuntimePrimitiveID(runtime->newRuntimePrimitiveID(status), word);
  nWenda100::tStatus2 notAdded;
  list->updatePrimitive(settings, nPavo100::tEnvironmentID(2, 0), 0, notAdded);
  runtime->applyChangeList(*list, notAdded);
  EXPECT_EQ(notAdded.getCode(), kUnknownPrimitive);
  list->finish(status);
  list->addPrimitive(settings, "gantuControl::tAnalogTriggerSupervisor", nPavo100::tEnvironmentID(2, 0), status);
  runtime->applyChangeList(*list, status);
  list->finish(status);
  runtime->reserve(status);
  runtime->commit(status);
  list->updatePrimitive(settings, nPavo100::tEnvironmentID(2, 0), 0, status);
  runtime->applyChangeList(*list, status);
  list->finish(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(runtime->getState(status), nPavo110::kRuntimeStateCommitted);
  // A record without a stream of its own is kept with zero fields.
  ASSERT_EQ(analogTriggerPrimitives().size(), 1u);
  EXPECT_EQ(analogTriggerPrimitives()[0].applied.size(), 2u);
  nWenda100::tStatus2 other;
  runtime->control({1, 415}, nullptr, nullptr, other);
  EXPECT_EQ(other.getCode(), kPrimitiveNotStarted);
  runtime->control({1, 1}, nullptr, nullptr, status);
  EXPECT_TRUE(analogTriggerPrimitives()[0].running);
  nWenda100::tStatus2 unknown;
  runtime->control({1, 415}, nullptr, nullptr, unknown);
  EXPECT_EQ(unknown.getCode(), kUnknownControl);
  nPavo100::tRuntimeSpecificationChangeListFactory::destroyChangeList(list, status);
  nPavo110::tRuntimeFactory::destroyRuntime(runtime, status);
  resetSimulatedRuntime();
}

// Buffered writes queue outside a session and land at the commit of a later
// write session; writing at once needs the session.
TEST(SimulatedRuntime, BufferedEEPROMWritesQueueOutsideASession) {
  resetSimulatedRuntime();
  simulatedEEPROM().image.assign(16, 0);
  nWenda100::tStatus2 status;
  nPavo110::iRuntime* runtime = nPavo110::tRuntimeFactory::createRuntime("h", status);
  auto* list = nPavo100::tRuntimeSpecificationChangeListFactory::createChangeList(status);
  tSettings settings;
  std::int32_t word = 0;
  settings.setRuntimePrimitiveID(runtime->newRuntimePrimitiveID(status), word);
  list->addPrimitive(settings, "nHolvar100::tEmbeddedEEPROMSupervisor", nPavo100::tEnvironmentID(2, 0), status);
  runtime->applyChangeList(*list, status);
  list->finish(status);
  runtime->reserve(status);
  runtime->commit(status);
  runtime->control({1, kPrimitiveControlStart}, nullptr, nullptr, status);
  auto write = [&](std::uint32_t code, std::uint32_t address, std::uint8_t byte, nWenda100::tStatus2& s) {
    nPavo100::tFixedSizeControlParameterBlock in(9, word);
    in.writeU32(0, address, word);
    in.writeU32(4, 1, word);
    in.writeU8(8, byte, word);
    runtime->control({1, code}, &in, nullptr, s);
  };
  nWenda100::tStatus2 atOnce;
  write(kEEPROMControlWriteNow, 2, 0x22, atOnce);
  EXPECT_EQ(atOnce.getCode(), kNoSession);
  write(kEEPROMControlWriteBuffered, 3, 0x33, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(simulatedEEPROM().image[3], 0);
  runtime->control({1, kEEPROMControlBeginWrite}, nullptr, nullptr, status);
  runtime->control({1, kEEPROMControlCommit}, nullptr, nullptr, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(simulatedEEPROM().image[3], 0x33);
  EXPECT_EQ(simulatedEEPROM().image[2], 0);
  runtime->control({1, kPrimitiveControlStop}, nullptr, nullptr, status);
  runtime->uncommit(status);
  runtime->unreserve(status);
  runtime->removeRuntimePrimitiveID(1, status);
  nPavo100::tRuntimeSpecificationChangeListFactory::destroyChangeList(list, status);
  nPavo110::tRuntimeFactory::destroyRuntime(runtime, status);
  resetSimulatedRuntime();
}

}  // namespace
}  // namespace gantuControl
