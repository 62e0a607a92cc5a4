// The auto-zero step's shell: defaults, casts, the registered flag its creator
// keeps, and the destructor that unregisters it from its owner.
#include <gtest/gtest.h>

#include <new>

#include "boskuControl/control.h"
#include "calibration/autoZeroCalibrationStep.h"
#include "halmuControl/taskFacade.h"

namespace {

using halmuControl::tFacadeSlot;
using halmuControl::tFakeTaskFacade;
using nHoldex100::tAutoZeroCalibrationStep;

const nHolvar100::tDeviceDescription kDevice{};

TEST(AutoZeroCalibrationStep, ConstructionKeepsOwnerNameAndDeviceWithTheDefaults) {
  tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  tAutoZeroCalibrationStep step(&facade, u"Dev1", &kDevice, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(step.owner(), static_cast<nTrell100::tObject*>(&facade));
  EXPECT_EQ(step.deviceRecord(), &kDevice);
  EXPECT_EQ(step.runContext(), nullptr);
  EXPECT_EQ(step.channelManager(), nullptr);
  EXPECT_TRUE(step.name() == std::u16string_view(u"dev1"));
  EXPECT_EQ(step.isRegistered(), 0u);
  EXPECT_EQ(step.sampleCount(), 100u);
  EXPECT_EQ(step.sampleRate(), 1000.0);
  EXPECT_EQ(step.lastConversionMode(), 0u);
  EXPECT_EQ(step.offset(), 0.0);

  nTrell100::tObject* object = static_cast<nVento100::iCalibrationStep*>(&step);
  EXPECT_EQ(nTrell100::cast<nVento100::iCalibrationStep>(object), static_cast<nVento100::iCalibrationStep*>(&step));
  EXPECT_EQ(nTrell100::cast<nHoldex100::tBaseCalibrationStep>(object),
            static_cast<nHoldex100::tBaseCalibrationStep*>(&step));
  EXPECT_EQ(nTrell100::cast<tAutoZeroCalibrationStep>(object), &step);
}

TEST(AutoZeroCalibrationStep, NameCopyFailureRaisesOutOfMemory) {
  tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  const nArbo200::tString name(u"Dev1");
  boskuControl::failAllocationAt(1);
  tAutoZeroCalibrationStep step(&facade, name, &kDevice, status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), -50352);
}

TEST(AutoZeroCalibrationStep, DestructionUnregistersOnlyWhileRegistered) {
  tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  auto* registered = new (std::nothrow) tAutoZeroCalibrationStep(&facade, u"Dev1", &kDevice, status);
  auto* unregistered = new (std::nothrow) tAutoZeroCalibrationStep(&facade, u"Dev1", &kDevice, status);
  facade.addCalibrationStep(registered, status);
  registered->setRegistered(1);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(facade.calibrationSteps().size(), 1u);

  delete unregistered;
  EXPECT_TRUE(facade.callsOf(tFacadeSlot::kRemoveCalibrationStep).empty());
  // The host deletes a step through its interface (slot 0).
  nVento100::iCalibrationStep* step = registered;
  delete step;
  const auto removes = facade.callsOf(tFacadeSlot::kRemoveCalibrationStep);
  ASSERT_EQ(removes.size(), 1u);
  EXPECT_EQ(removes[0].statusAfter, 0);
  EXPECT_TRUE(facade.calibrationSteps().empty());
}

TEST(AutoZeroCalibrationStep, RunIsRefusedUntilTheMeasurementExists) {
  tFakeTaskFacade facade;
  nWenda100::tStatus2 status;
  tAutoZeroCalibrationStep step(&facade, u"Dev1", &kDevice, status);
  step.run(&facade, status);
  EXPECT_EQ(status.getCode(), -50256);
  EXPECT_EQ(step.offset(), 0.0);
}

}  // namespace
