#include "calibration/aiCalibrationTaskManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "gantuControl/deviceNames.h"
#include "halmuControl/taskAPI.h"
#include "runtime/core/statusCodes.h"
#include "simulatedDevice.h"

namespace nHolvar100 {

namespace {

using halmuControl::taskLog;
using nWenda100::tStatus2;

const tPhysicalInterval kPlusMinus10V{{-10, 0, nPhysicalUnits::kVolts}, {10, 0, nPhysicalUnits::kVolts}};
const tAIInternalChannel kInternal[] = {{u"_pwm", 274, 257}, {u"_aignd", 257, 257}, {nullptr, 0, 0}};

std::vector<std::string> since(std::size_t from) {
  const auto log = taskLog();
  return {log.begin() + static_cast<std::ptrdiff_t>(from), log.end()};
}

// A one-converter record whose front end lists the internal channels, on a
// simulated device named "Dev1".
class AICalibrationTaskManager : public ::testing::Test {
 protected:
  AICalibrationTaskManager() : _device(0x7368) {
    halmuControl::resetTaskAPI();
    gantuControl::setDeviceName(gantuControl::tDriverScript{}.deviceGUID, u"Dev1");
    const tDeviceDescription& base = *kDeviceDescriptions[14];
    _frontEnd = *base.ai->converter->frontEnd;
    _frontEnd.internalChannels = kInternal;
    _converter = *base.ai->converter;
    _converter.frontEnd = &_frontEnd;
    _ai = *base.ai;
    _ai.converterCount = 1;
    _ai.converter = &_converter;
    _ai.unsignedDataWord = 0;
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
    halmuControl::resetTaskAPI();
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
  EXPECT_TRUE(taskLog().empty());
}

TEST_F(AICalibrationTaskManager, ConfigureBuildsTheTaskAndReadRunsItsSteps) {
  tStatus2 status;
  configure(274, 257, {0}, status);
  ASSERT_EQ(status.getCode(), 0);
  const std::string frequency = [&] {
    std::string text = std::to_string(_record.timebase->masterFrequency);
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.pop_back();
    return text;
  }();
  EXPECT_EQ(taskLog(),
            (std::vector<std::string>{
                "task 1 create host=sim-host", "task 1 channel Dev1/_pwm 10322 10100 0", "task 1 begin",
                "task 1 channel f64 6165 10", "task 1 channel f64 6166 -10", "task 1 channel i32 100 10050",
                "task 1 timing i32 4935 10388", "task 1 timing i32 4864 10178", "task 1 timing f64 4867 " + frequency,
                "task 1 timing u32 6379 444", "task 1 timing u64 4880 5", "task 1 end", "task 1 slot 2"}));
  const std::size_t configured = taskLog().size();
  std::int16_t buffer[5];
  EXPECT_EQ(_manager->read(buffer, status), 5u);
  EXPECT_EQ(since(configured), (std::vector<std::string>{"task 1 slot 4", "task 1 slot 5", "task 1 read f64 4644",
                                                         "task 1 set read f64 4644 10", "task 1 read i16 5",
                                                         "task 1 slot 6", "task 1 slot 7"}));
  // The timeout is set once.
  const std::size_t once = taskLog().size();
  _manager->read(buffer, status);
  EXPECT_EQ(since(once)[2], "task 1 read f64 4644");
  EXPECT_EQ(since(once)[3], "task 1 read i16 5");
  EXPECT_EQ(status.getCode(), 0);
}

// Without internal channels the key pair is searched in the record's lists.
TEST_F(AICalibrationTaskManager, FindsTheKeyPairsChannel) {
  tStatus2 status;
  configure(257, 257, {0}, status);
  EXPECT_EQ(taskLog()[1], "task 1 channel Dev1/_aignd 10322 10100 0");
  configure(1, 2, {0}, status);
  EXPECT_EQ(status.getCode(), kInvalidArgument);

  _frontEnd.internalChannels = nullptr;
  const tPhysicalChannelEntry& ai1 = *_record.channels->aiChannels[1];
  const std::string name(ai1.name, ai1.name + std::char_traits<char16_t>::length(ai1.name));
  tStatus2 listed;
  configure(ai1.intervalConstraintKeys[0], ai1.intervalConstraintKeys[1], {0}, listed);
  EXPECT_EQ(listed.getCode(), 0);
  EXPECT_EQ(_manager->getChannelNames().size(), 1u);
  EXPECT_EQ(_manager->getChannelNames()[0], u"Dev1/" + std::u16string(ai1.name));
  EXPECT_NE(std::find(taskLog().begin(), taskLog().end(), "task 3 channel Dev1/" + name + " 10322 10100 0"),
            taskLog().end());
}

// With several converters the channels go by index, and the key pair's
// internal channel is named in 8600.
TEST_F(AICalibrationTaskManager, SeveralConvertersTakeChannelsByIndex) {
  _ai.converterCount = 4;
  tStatus2 status;
  configure(274, 257, {0, 2}, status);
  ASSERT_EQ(status.getCode(), 0);
  const auto log = taskLog();
  const auto name = [&](int i) {
    const char16_t* n = _record.channels->aiChannels[i]->name;
    return std::string(n, n + std::char_traits<char16_t>::length(n));
  };
  EXPECT_EQ(log[1], "task 1 channel Dev1/" + name(0) + " 10322 10100 0");
  EXPECT_EQ(log[2], "task 1 channel Dev1/" + name(2) + " 10322 10100 0");
  EXPECT_NE(std::find(log.begin(), log.end(), "task 1 channel string 8600 _pwm"), log.end());
}

TEST_F(AICalibrationTaskManager, InputModes) {
  tStatus2 alternate;
  configure(274, 257, {0}, alternate, 1);
  EXPECT_EQ(taskLog()[5], "task 1 channel i32 100 10045");
  tStatus2 status;
  configure(274, 257, {0}, status, 2);
  EXPECT_EQ(status.getCode(), kAttributeNotSupported);
  const auto log = taskLog();
  EXPECT_EQ(log.back(), "task 2 channel i32 100 10050");
}

TEST_F(AICalibrationTaskManager, ReadFailures) {
  std::int16_t buffer[5];
  tStatus2 status;
  configure(274, 257, {0}, status);
  halmuControl::shortenReads(1);
  EXPECT_EQ(_manager->read(buffer, status), 4u);
  EXPECT_EQ(status.getCode(), kSampleCountShort);

  halmuControl::shortenReads(0);
  halmuControl::setReadStatus(-200010);
  tStatus2 timedOut;
  _manager->read(buffer, timedOut);
  EXPECT_EQ(timedOut.getCode(), kReadTimedOutForCalibration);
  const auto log = taskLog();
  EXPECT_EQ(log[log.size() - 2], "task 1 slot 6");
  EXPECT_EQ(log.back(), "task 1 slot 7");
  halmuControl::setReadStatus(0);

  halmuControl::omitReader(true);
  tStatus2 noReader;
  configure(274, 257, {0}, noReader);
  _manager->read(buffer, noReader);
  EXPECT_EQ(noReader.getCode(), kTaskNotCreated);
}

TEST_F(AICalibrationTaskManager, ReadScaledAveragesSignedCodes) {
  halmuControl::setSampleSource([](const halmuControl::tSampleQuery& q) { return q.index % 2 == 0 ? -1.0 : 1.0; });
  tStatus2 status;
  configure(274, 257, {0}, status, 0, 4);
  double mean = 7.0;
  _manager->readScaled(&mean, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(mean, 0.0);
}

TEST_F(AICalibrationTaskManager, StopAndDestructionDestroyTheTask) {
  tStatus2 status;
  configure(274, 257, {0}, status);
  configure(274, 257, {0}, status);
  EXPECT_EQ(halmuControl::liveTasks(), 1);
  EXPECT_EQ(taskLog()[13], "task 1 destroy");
  _manager->stop(status);
  EXPECT_EQ(halmuControl::liveTasks(), 0);
  EXPECT_FALSE(_manager->hasTask());
  configure(274, 257, {0}, status);
  _manager.reset();
  EXPECT_EQ(halmuControl::liveTasks(), 0);
}

TEST_F(AICalibrationTaskManager, TheDevicesValue223B) {
  halmuControl::setDeviceValue223B(u"Dev1", 12.5);
  tStatus2 status;
  EXPECT_EQ(_manager->getDeviceAttributeF64(status), 12.5);
  EXPECT_EQ(taskLog().back(), "get223B Dev1");
  iAIRuntimeManager& manager = *_manager;
  EXPECT_EQ(manager.castTo(tAIRuntimeManagerClass::kCalibrationTaskManager), &manager);
}

TEST(TaskAPIColonSyntax, ExpandsARangeOfChannels) {
  tSafeVector<std::u16string> names;
  tStatus2 status;
  nKalta100::parseColonSyntaxStringToVectorW(u"Dev1/ai0:3", names, status);
  nKalta100::parseColonSyntaxStringToVectorW(u"Dev1/_aignd", names, status);
  ASSERT_EQ(names.size(), 5u);
  EXPECT_EQ(names[0], u"Dev1/ai0");
  EXPECT_EQ(names[3], u"Dev1/ai3");
  EXPECT_EQ(names[4], u"Dev1/_aignd");
  nKalta100::parseColonSyntaxStringToVectorW(u"Dev1/ai0:x", names, status);
  EXPECT_EQ(status.getCode(), kInvalidArgument);
}

}  // namespace

}  // namespace nHolvar100
