// The auto-zero step's shell: defaults, casts, the registered flag its creator
// keeps, and the destructor that unregisters it from its owner.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "calibration/autoZeroCalibrationStep.h"
#include "halmuControl/runContext.h"
#include "halmuControl/task.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/deviceDescription.h"

namespace {

using halmuControl::tFacadeSlot;
using halmuControl::tFakeTaskFacade;
using nHoldex100::tAutoZeroCalibrationStep;

const nHolvar100::tDeviceDescription kDevice{};

std::string number(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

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

// A USB-K405 task's step, registered with its owner the way the digitizer
// does, run through the owner's registry with a fake run context; the ground
// channel reads the volts the sample source gives.
class AutoZeroRun : public ::testing::Test {
 protected:
  void SetUp() override {
    halmuControl::resetTasks();
    _record = nHolvar100::findDeviceDescription(0x7449, _status);
    ASSERT_NE(_record, nullptr);
    _facade.setHostName(u"host1");
    _step = new (std::nothrow) tAutoZeroCalibrationStep(&_facade, u"Dev1", _record, _status);
    _facade.addCalibrationStep(_step, _status);
    _step->setRegistered(1);
    ASSERT_EQ(_status.getCode(), 0);
    halmuControl::setSampleSource([this](const halmuControl::tSampleQuery& query) {
      _queried.push_back(query.physicalChannel);
      return 0.001 * static_cast<double>(query.index % 3);  // mean 0.001 over whole triples
    });
  }
  void TearDown() override {
    delete _step;
    halmuControl::setSampleSource({});
    halmuControl::resetTasks();
  }
  void runRegistered(nWenda100::tStatus2& status) {
    for (nVento100::iCalibrationStep* step : _facade.calibrationSteps()) step->run(&_context, status);
  }
  std::vector<std::string> journal() const { return halmuControl::taskJournal(); }

  nWenda100::tStatus2 _status;
  const nHolvar100::tDeviceDescription* _record = nullptr;
  tFakeTaskFacade _facade;
  halmuControl::tFakeRunContext _context;
  tAutoZeroCalibrationStep* _step = nullptr;
  std::vector<std::u16string> _queried;
};

TEST_F(AutoZeroRun, FastModeIsCappedToOneHundredPerSecondAndMeasuresGround) {
  _context.setOwnerI32(10745, 14712);
  nWenda100::tStatus2 status;
  runRegistered(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(_step->sampleRate(), 100.0);  // 12 MHz / 8880 is above the cap
  EXPECT_EQ(_step->sampleCount(), 50u);
  EXPECT_EQ(_step->lastConversionMode(), 14712u);
  EXPECT_EQ(_step->runContext(), static_cast<nTrell100::tObject*>(&_context));
  EXPECT_NE(_step->channelManager(), nullptr);
  // 50 samples of 0, 1, 2 mV repeating: 16 whole triples and 0, 1 mV.
  EXPECT_DOUBLE_EQ(_step->offset(), (16 * 0.003 + 0.001) / 50.0);
  ASSERT_FALSE(_queried.empty());
  EXPECT_EQ(_queried[0], u"Dev1/_aignd_vs_aignd");

  const std::vector<std::string> log = journal();
  ASSERT_EQ(log.size(), 14u);
  EXPECT_EQ(log[0], "create 1 on host1");
  EXPECT_EQ(log[1], "channel 1 Dev1/_aignd_vs_aignd 10322 10100 0");
  const nHolvar100::tAIFrontEndDescription& frontEnd = *_record->ai->converter[0].frontEnd;
  EXPECT_EQ(log[2], "set 1 Dev1/_aignd_vs_aignd 6109 = " + number(frontEnd.voltageMaximum));
  EXPECT_EQ(log[3], "set 1 Dev1/_aignd_vs_aignd 6110 = " + number(frontEnd.voltageMinimum));
  EXPECT_EQ(std::vector<std::string>(log.begin() + 4, log.end()),
            (std::vector<std::string>{"set 1 Dev1/_aignd_vs_aignd 5984 = 10230",
                                      "set 1 Dev1/_aignd_vs_aignd 10745 = 14712", "timing 1 4935 = 10388",
                                      "timing 1 4932 = 100", "timing 1 4864 = 10178", "timing 1 4880 = 50", "slot 1 5",
                                      "read timeout 1 10", "scaled 1 50 of 50", "slot 1 8"}));
  EXPECT_EQ(_context.calls(), (std::vector<std::string>{"query nVento100::iChannelManager", "attributes 10745: 1",
                                                        "query nVento100::iAttributeStateFacade", "update states"}));
}

TEST_F(AutoZeroRun, SlowModeTakesItsDivisorAndAnUnchangedModeOnlyMeasures) {
  _context.setOwnerI32(10745, 10195);
  nWenda100::tStatus2 status;
  runRegistered(status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_NEAR(_step->sampleRate(), 18.1818, 1e-4);  // 12 MHz / 660000
  EXPECT_EQ(_step->sampleCount(), 9u);
  EXPECT_DOUBLE_EQ(_step->offset(), 0.001);

  const std::size_t before = journal().size();
  halmuControl::setSampleSource([](const halmuControl::tSampleQuery&) { return -0.002; });
  runRegistered(status);
  ASSERT_EQ(status.getCode(), 0);
  const std::vector<std::string> log = journal();
  EXPECT_EQ(std::vector<std::string>(log.begin() + static_cast<std::ptrdiff_t>(before), log.end()),
            (std::vector<std::string>{"slot 1 5", "scaled 1 9 of 9", "slot 1 8"}));
  EXPECT_DOUBLE_EQ(_step->offset(), -0.002);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 1u);
}

TEST_F(AutoZeroRun, ModesWithoutTimingChangeNothing) {
  struct tCase {
    std::int32_t mode;
    std::int32_t code;
  };
  // 14713 names mode index 1, which the K405's converter does not list.
  for (const tCase& c : {tCase{10196, -223744}, tCase{14713, -223749}}) {
    _context.setOwnerI32(10745, c.mode);
    nWenda100::tStatus2 status;
    runRegistered(status);
    EXPECT_EQ(status.getCode(), c.code) << c.mode;
    EXPECT_EQ(_step->sampleRate(), 1000.0);
    EXPECT_EQ(_step->sampleCount(), 100u);
    EXPECT_EQ(_step->lastConversionMode(), 0u);
    EXPECT_EQ(_step->offset(), 0.0);
  }
  for (const std::string& line : journal()) EXPECT_EQ(line.find("10745"), std::string::npos) << line;
  for (const std::string& line : journal()) EXPECT_EQ(line.find("slot"), std::string::npos) << line;
}

TEST_F(AutoZeroRun, ContextWithoutItsServicesGivesWrongObjectClass) {
  _context.setOwnerI32(10745, 14712);
  _context.answerChannelManager(false);
  nWenda100::tStatus2 status;
  runRegistered(status);
  EXPECT_EQ(status.getCode(), -89000);
  EXPECT_TRUE(journal().empty());

  _context.answerChannelManager(true);
  _context.answerAttributeStateFacade(false);
  nWenda100::tStatus2 second;
  runRegistered(second);
  EXPECT_EQ(second.getCode(), -89000);
  EXPECT_NE(_step->offset(), 0.0);  // measured before the facade was asked
}

TEST_F(AutoZeroRun, ShortReadsKeepTheOffset) {
  _context.setOwnerI32(10745, 10195);
  nWenda100::tStatus2 status;
  runRegistered(status);
  ASSERT_EQ(status.getCode(), 0);
  const double offset = _step->offset();

  halmuControl::tReadScript script;
  script.shortBy = 1;
  halmuControl::setReadScript(script);
  halmuControl::setSampleSource([](const halmuControl::tSampleQuery&) { return 5.0; });
  nWenda100::tStatus2 shortRead;
  runRegistered(shortRead);
  EXPECT_EQ(shortRead.getCode(), -200697);
  EXPECT_EQ(_step->offset(), offset);
  // slot 8 still runs after a failed measurement, the facade is not asked.
  EXPECT_EQ(journal().back(), "slot 1 8");
}

TEST_F(AutoZeroRun, RatesBelowTwoPerSecondMeasureNothing) {
  // The K405 with a mode-index-4 divisor giving 0.9 per second.
  const nHolvar100::tAIDescription& ai = *_record->ai;
  nHolvar100::tADCDescription adc = *ai.converter[0].adc;
  const nHolvar100::tADCTimingModeEntry slow{4, static_cast<std::uint32_t>(_record->timebase->masterFrequency / 0.9)};
  const nHolvar100::tADCTimingModeEntry* const modes[] = {&slow, nullptr};
  adc.timingModes = modes;
  nHolvar100::tAIConverterDescription converter = ai.converter[0];
  converter.adc = &adc;
  nHolvar100::tAIDescription slowAI = ai;
  slowAI.converter = &converter;
  nHolvar100::tDeviceDescription record = *_record;
  record.ai = &slowAI;
  nWenda100::tStatus2 status;
  tAutoZeroCalibrationStep step(&_facade, u"Dev1", &record, status);
  _context.setOwnerI32(10745, 10195);
  step.run(&_context, status);
  EXPECT_EQ(status.getCode(), -200697);
  EXPECT_EQ(step.sampleCount(), 0u);
  EXPECT_NEAR(step.sampleRate(), 0.9, 1e-6);
  EXPECT_EQ(step.offset(), 0.0);
  for (const std::string& line : journal()) EXPECT_EQ(line.find("scaled"), std::string::npos) << line;
}

TEST_F(AutoZeroRun, OnlyModeSevenDevicesAreCapped) {
  // The K405 without its mode value: 14712's divisor 8880 sets the rate.
  nHolvar100::tAIDescription ai = *_record->ai;
  ai.modeWord = nullptr;
  nHolvar100::tDeviceDescription record = *_record;
  record.ai = &ai;
  nWenda100::tStatus2 status;
  tAutoZeroCalibrationStep step(&_facade, u"Dev1", &record, status);
  _context.setOwnerI32(10745, 14712);
  step.run(&_context, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_DOUBLE_EQ(step.sampleRate(), _record->timebase->masterFrequency / 8880.0);
  EXPECT_EQ(step.sampleCount(), static_cast<std::uint32_t>(std::floor(step.sampleRate() * 0.5)));
}

TEST_F(AutoZeroRun, FailedChannelDestroysTheTask) {
  _context.setOwnerI32(10745, 14712);
  halmuControl::failTaskCall("channel", -200170);
  nWenda100::tStatus2 status;
  runRegistered(status);
  halmuControl::failTaskCall("channel", 0);
  EXPECT_EQ(status.getCode(), -200170);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
  EXPECT_EQ(journal().back(), "destroy 1");

  nWenda100::tStatus2 retry;
  runRegistered(retry);
  EXPECT_EQ(retry.getCode(), 0);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 1u);
}

TEST_F(AutoZeroRun, MissingReaderAndDestruction) {
  _context.setOwnerI32(10745, 14712);
  halmuControl::tReadScript script;
  script.noReader = true;
  halmuControl::setReadScript(script);
  nWenda100::tStatus2 status;
  runRegistered(status);
  EXPECT_EQ(status.getCode(), -200092);
  delete _step;
  _step = nullptr;
  EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
  EXPECT_EQ(_facade.callsOf(tFacadeSlot::kRemoveCalibrationStep).size(), 1u);
}

}  // namespace
