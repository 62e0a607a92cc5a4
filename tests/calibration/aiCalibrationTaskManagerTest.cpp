#include "calibration/aiCalibrationTaskManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "gantuControl/deviceNames.h"
#include "halmuControl/task.h"
#include "runtime/core/statusCodes.h"
#include "simulatedDevice.h"

namespace nHolvar100 {

namespace {

using halmuControl::taskJournal;
using nWenda100::tStatus2;

const tPhysicalInterval kPlusMinus10V{{-10, 0, nPhysicalUnits::kVolts}, {10, 0, nPhysicalUnits::kVolts}};
const tAIInternalChannel kInternal[] = {{u"_pwm", 274, 257}, {u"_aignd", 257, 257}, {nullptr, 0, 0}};

std::vector<std::string> since(std::size_t from) {
  const auto& log = taskJournal();
  return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
}

bool logged(const std::string& entry) {
  return std::find(taskJournal().begin(), taskJournal().end(), entry) != taskJournal().end();
}

std::string narrow(const char16_t* text) { return std::string(text, text + std::char_traits<char16_t>::length(text)); }

// A one-converter record whose front end lists the internal channels, on a
// simulated device named "Dev1".
class AICalibrationTaskManager : public ::testing::Test {
 protected:
  AICalibrationTaskManager() : _device(0x7368) {
    halmuControl::resetTasks();
    gantuControl::setDeviceName(gantuControl::tDriverScript{}.deviceGUID, u"Dev1");
    const tDeviceDescription& base = *kDeviceDescriptions[14];
    _frontEnd = *base.ai->converter->frontEnd;
    _frontEnd.internalChannels = kInternal;
    _converter = *base.ai->converter;
    _converter.frontEnd = &_frontEnd;
    _ai = *base.ai;
    _ai.converterCount = 1;
    _ai.converter = &_converter;
    _ai.bipolarFlag = 1;
    _record = base;
    _record.ai = &_ai;
    tStatus2 status;
    _manager.reset(new (std::nothrow) tAICalibrationTaskManager(_device.driver.get(), &_record, status));
    EXPECT_EQ(status.getCode(), 0);
    _manager->setSampleWidth(2, status);
  }
  ~AICalibrationTaskManager() override {
    _manager.reset();
    gantuControl::clearDeviceNames();
    halmuControl::resetTasks();
  }

  void configure(std::uint32_t keyA, std::uint32_t keyB, std::vector<std::uint32_t> channels, tStatus2& status,
                 std::uint32_t mode = 0, std::uint32_t samples = 5) {
    _manager->configure(keyA, keyB, kPlusMinus10V, 0, 444, samples, channels, mode, status);
  }

  holvaruTest::tSimulatedDevice _device;
  tAIFrontEndDescription _frontEnd{};
  tAIConverterDescription _converter{};
  tAIDescription _ai{};
  tDeviceDescription _record{};
  std::unique_ptr<tAICalibrationTaskManager> _manager;
};

TEST_F(AICalibrationTaskManager, ReadBeforeConfigureTouchesNoTask) {
  std::int16_t buffer[4];
  tStatus2 status;
  EXPECT_EQ(_manager->read(buffer, status), 0u);
  EXPECT_EQ(status.getCode(), kNullPointer);
  EXPECT_TRUE(taskJournal().empty());
}

TEST_F(AICalibrationTaskManager, ConfigureBuildsTheTaskAndReadRunsItsSteps) {
  tStatus2 status;
  configure(274, 257, {0}, status);
  ASSERT_EQ(status.getCode(), 0);
  char frequency[40];
  std::snprintf(frequency, sizeof frequency, "%.17g", _record.timebase->masterFrequency);
  EXPECT_EQ(taskJournal(),
            (std::vector<std::string>{"create 1 on sim-host", "channel 1 Dev1/_pwm 10322 10100 0", "begin 1",
                                      "set 1 Dev1/_pwm 6165 = 10", "set 1 Dev1/_pwm 6166 = -10",
                                      "set 1 Dev1/_pwm 100 = 10050", "timing 1 4935 = 10388", "timing 1 4864 = 10178",
                                      std::string("timing 1 4867 = ") + frequency, "timing 1 6379 = 444",
                                      "timing 1 4880 = 5", "end 1", "slot 1 2"}));
  EXPECT_EQ(_manager->getSamplesPerChannel(), 5u);
  EXPECT_EQ(_manager->getChannelCount(), 1u);
  EXPECT_EQ(_manager->getSignedFlag(), 1u);
  const std::size_t configured = taskJournal().size();
  std::int16_t buffer[5];
  EXPECT_EQ(_manager->read(buffer, status), 5u);
  EXPECT_EQ(since(configured), (std::vector<std::string>{"slot 1 4", "slot 1 5", "read timeout 1 10", "raw16 1 5 of 5",
                                                         "slot 1 6", "slot 1 7"}));
  // The timeout is set once; a wider sample reads 32-bit codes.
  const std::size_t once = taskJournal().size();
  _manager->setSampleWidth(4, status);
  std::int32_t wide[5];
  _manager->read(wide, status);
  EXPECT_EQ(since(once)[2], "raw32 1 5 of 5");
  EXPECT_EQ(status.getCode(), 0);
}

// Without internal channels the key pair is searched in the record's lists.
TEST_F(AICalibrationTaskManager, FindsTheKeyPairsChannel) {
  tStatus2 status;
  configure(257, 257, {0}, status);
  EXPECT_EQ(taskJournal()[1], "channel 1 Dev1/_aignd 10322 10100 0");
  configure(1, 2, {0}, status);
  EXPECT_EQ(status.getCode(), kInvalidArgument);
  EXPECT_FALSE(logged("begin 2"));

  _frontEnd.internalChannels = nullptr;
  const tPhysicalChannelEntry& ai1 = *_record.channels->aiChannels[1];
  tStatus2 listed;
  configure(ai1.intervalConstraintKeys[0], ai1.intervalConstraintKeys[1], {0}, listed);
  EXPECT_EQ(listed.getCode(), 0);
  ASSERT_EQ(_manager->getChannelNames().size(), 1u);
  EXPECT_EQ(_manager->getChannelNames()[0], u"Dev1/" + std::u16string(ai1.name));
  EXPECT_TRUE(logged("channel 3 Dev1/" + narrow(ai1.name) + " 10322 10100 0"));
}

// The record's lists are searched second AI, internal AI, then AI.
TEST_F(AICalibrationTaskManager, RecordListsAreSearchedInOrder) {
  _frontEnd.internalChannels = nullptr;
  tPhysicalChannelEntry inAI = *_record.channels->aiChannels[0];
  inAI.name = u"inAI";
  inAI.intervalConstraintKeys[0] = 900;
  inAI.intervalConstraintKeys[1] = 901;
  tPhysicalChannelEntry inInternal = inAI;
  inInternal.name = u"inInternal";
  tPhysicalChannelEntry inSecond = inAI;
  inSecond.name = u"inSecond";
  const tPhysicalChannelEntry* ai[] = {&inAI, nullptr};
  const tPhysicalChannelEntry* internal[] = {&inInternal, nullptr};
  const tPhysicalChannelEntry* second[] = {&inSecond, nullptr};
  tChannelDescription lists = *_record.channels;
  lists.aiChannels = ai;
  lists.internalAIChannels = internal;
  lists.secondAIChannels = second;
  _record.channels = &lists;
  tStatus2 status;
  configure(900, 901, {0}, status);
  lists.secondAIChannels = nullptr;
  configure(900, 901, {0}, status);
  lists.internalAIChannels = nullptr;
  configure(900, 901, {0}, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(logged("channel 1 Dev1/inSecond 10322 10100 0"));
  EXPECT_TRUE(logged("channel 2 Dev1/inInternal 10322 10100 0"));
  EXPECT_TRUE(logged("channel 3 Dev1/inAI 10322 10100 0"));
}

// With several converters the channels go by index, and the key pair's
// internal channel is named in 8600.
TEST_F(AICalibrationTaskManager, SeveralConvertersTakeChannelsByIndex) {
  _ai.converterCount = 4;
  tStatus2 status;
  configure(274, 257, {0, 2}, status);
  ASSERT_EQ(status.getCode(), 0);
  const std::string first = "Dev1/" + narrow(_record.channels->aiChannels[0]->name);
  const std::string third = "Dev1/" + narrow(_record.channels->aiChannels[2]->name);
  EXPECT_EQ(taskJournal()[1], "channel 1 " + first + " 10322 10100 0");
  EXPECT_EQ(taskJournal()[2], "channel 1 " + third + " 10322 10100 0");
  EXPECT_TRUE(logged("set 1 " + first + " 8600 = _pwm"));
  EXPECT_TRUE(logged("set 1 " + third + " 8600 = _pwm"));
  EXPECT_EQ(_manager->getChannelCount(), 2u);
}

TEST_F(AICalibrationTaskManager, InputModes) {
  tStatus2 alternate;
  configure(274, 257, {0}, alternate, 1);
  EXPECT_TRUE(logged("set 1 Dev1/_pwm 100 = 10045"));
  tStatus2 status;
  configure(274, 257, {0}, status, 2);
  EXPECT_EQ(status.getCode(), kAttributeNotSupported);
  EXPECT_TRUE(logged("set 2 Dev1/_pwm 100 = 10050"));
  EXPECT_FALSE(logged("timing 2 4935 = 10388"));
}

TEST_F(AICalibrationTaskManager, ReadFailures) {
  std::int16_t buffer[5];
  tStatus2 status;
  configure(274, 257, {0}, status);
  halmuControl::setReadScript({.shortBy = 1});
  EXPECT_EQ(_manager->read(buffer, status), 4u);
  EXPECT_EQ(status.getCode(), kSampleCountShort);

  halmuControl::setReadScript({.readStatus = -200010});
  tStatus2 timedOut;
  _manager->read(buffer, timedOut);
  EXPECT_EQ(timedOut.getCode(), kReadTimedOutForCalibration);
  EXPECT_EQ(since(taskJournal().size() - 2), (std::vector<std::string>{"slot 1 6", "slot 1 7"}));

  halmuControl::setReadScript({.readStatus = -200361});
  tStatus2 otherTimeout;
  _manager->read(buffer, otherTimeout);
  EXPECT_EQ(otherTimeout.getCode(), kReadTimedOutForCalibration);

  // A step's failure is merged into the caller's status.
  halmuControl::setReadScript({});
  halmuControl::failTaskCall("slot 6", -200279);
  tStatus2 stepFailed;
  EXPECT_EQ(_manager->read(buffer, stepFailed), 5u);
  EXPECT_EQ(stepFailed.getCode(), -200279);
  EXPECT_EQ(taskJournal().back(), "slot 1 7");
  halmuControl::failTaskCall("slot 6", 0);

  halmuControl::setReadScript({.noReader = true});
  tStatus2 noReader;
  configure(274, 257, {0}, noReader);
  _manager->read(buffer, noReader);
  EXPECT_EQ(noReader.getCode(), kTaskNotCreated);
}

TEST_F(AICalibrationTaskManager, ReadScaledAveragesWhatTheChannelsHold) {
  halmuControl::setSampleSource([](const halmuControl::tSampleQuery& q) {
    if (q.physicalChannel == u"Dev1/_pwm") return q.index % 2 == 0 ? -1.0 : 1.0;
    return q.upper - static_cast<double>(q.index);
  });
  tStatus2 status;
  configure(274, 257, {0}, status, 0, 4);
  double mean = 7.0;
  _manager->readScaled(&mean, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(mean, 0.0);

  _ai.converterCount = 4;
  configure(274, 257, {0, 1}, status, 0, 4);
  double means[2] = {7.0, 7.0};
  _manager->readScaled(means, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(means[0], 8.5);
  EXPECT_EQ(means[1], 8.5);
  halmuControl::setSampleSource({});
}

TEST_F(AICalibrationTaskManager, StopAndDestructionDestroyTheTask) {
  const std::uint32_t live = halmuControl::liveCreatedTasks();
  tStatus2 status;
  configure(274, 257, {0}, status);
  configure(274, 257, {0}, status);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), live + 1);
  EXPECT_EQ(taskJournal()[13], "destroy 1");
  _manager->stop(status);
  EXPECT_EQ(halmuControl::liveCreatedTasks(), live);
  EXPECT_FALSE(_manager->hasTask());
  configure(274, 257, {0}, status);
  _manager.reset();
  EXPECT_EQ(halmuControl::liveCreatedTasks(), live);
}

TEST_F(AICalibrationTaskManager, TheDevicesValue223B) {
  halmuControl::setDeviceValue223B(u"Dev1", 12.5);
  tStatus2 status;
  EXPECT_EQ(_manager->getDeviceAttributeF64(status), 12.5);
  EXPECT_EQ(taskJournal().back(), "get223B Dev1");
  iAIRuntimeManager& manager = *_manager;
  EXPECT_EQ(manager.castTo(tAIRuntimeManagerClass::kCalibrationTaskManager), &manager);
  EXPECT_EQ(manager.castTo(tAIRuntimeManagerClass::kRuntimeManagerInterface), &manager);
}

TEST(TaskAPIColonSyntax, ExpandsARangeOfChannels) {
  nKalta100::tVector<nKalta100::tString> names;
  tStatus2 status;
  nKalta100::parseColonSyntaxStringToVectorW(u"Dev1/ai0:3", names, status);
  nKalta100::parseColonSyntaxStringToVectorW(u"Dev1/_aignd", names, status);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], u"Dev1/ai0");
  EXPECT_EQ(names[3], u"Dev1/ai3");
  EXPECT_EQ(names[4], u"Dev1/_aignd");
  nKalta100::parseColonSyntaxStringToVectorW(u"Dev1/ai0:x", names, status);
  EXPECT_EQ(status.getCode(), kInvalidArgument);
  EXPECT_EQ(names.size(), 5u);
}

}  // namespace

}  // namespace nHolvar100
