// The quarter-bridge bridge null as the host's calibration layer reaches it:
// created by class name in the real libholvaru.so and run on scripted
// three-channel K408 tasks of the task API stand-in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "halmuControl/task.h"
#include "loadedModule.h"
#include "nArbo200/tAttribute.h"
#include "nKalta100/task.h"
#include "nTosk100/bridgeNullCalibration.h"
#include "nTrell100/class.h"

namespace {

using halmuControl::taskJournal;
using nArbo200::tString;
using nArbo200::tVector;
using nWenda100::tStatus2;

constexpr char kClassName[] = "nHoldex100::tSoftwareQuarterBridgeCompletionBridgeNullCalibration";
constexpr char kSource[] = "tSoftwareQuarterBridgeCompletionBridgeNullCalibration";
constexpr const char16_t* kChannels[] = {u"Mod1/ai0", u"Mod1/ai1", u"Mod1/ai2"};

class BridgeNull : public holvaruTest::tLoadedModuleTest {
 protected:
  void SetUp() override {
    ASSERT_NE(gModule, nullptr);
    halmuControl::resetTasks();
    const nTrell100::tClass* cls = nTrell100::tClass::forName(kClassName);
    ASSERT_NE(cls, nullptr);
    std::int32_t word = 0;
    _object.reset(cls->newInstance(word));
    _null = nTrell100::cast<nTosk100::iBridgeNullCalibration>(_object.get());
    ASSERT_NE(_null, nullptr);
    _task = halmuControl::newScriptedTask();
    // Quarter bridges of 350 ohm at 2.5 V.
    for (int i = 0; i < 3; ++i) {
      const char16_t* name = kChannels[i];
      halmuControl::addChannel(*_task, name);
      halmuControl::addI32(*_task, name, 10745, 10195);
      halmuControl::addI32(*_task, name, 135, 10270);
      halmuControl::addF64(*_task, name, 6125, 9.0);
      halmuControl::addI32(*_task, name, 6132, 10200);
      halmuControl::addF64(*_task, name, 6133, 2.5);
      halmuControl::addF64(*_task, name, 6275, 4.0, nArbo200::kValueStateDefault);
      halmuControl::addF64(*_task, name, 6124, 350.0);
      halmuControl::addF64List(*_task, name, 6448, {0.0, 1.0});
      halmuControl::addF64(*_task, name, 6166, -10.0);
      halmuControl::addI32(*_task, name, 10681, 14662);
    }
    scriptCodes();
    _before = withoutVoltages(halmuControl::describeTask(*_task));
  }
  void TearDown() override {
    // No temporary task outlives a call, and only 6125 of the user's task changes.
    EXPECT_EQ(halmuControl::liveCreatedTasks(), 0u);
    if (_task != nullptr) {
      EXPECT_EQ(withoutVoltages(halmuControl::describeTask(*_task)), _before);
    }
    halmuControl::deleteScriptedTask(_task);
    halmuControl::resetTasks();
  }

  // Readings of 875, 0 and -1 counts.
  static void scriptCodes() {
    const std::uint32_t codes[] = {875u, 0u, 0xFFFFFFFFu};
    for (int i = 0; i < 3; ++i) halmuControl::setRawCodes(kChannels[i], {codes[i], codes[i]});
  }
  // A further run on the same user's task.
  static void restart() {
    halmuControl::resetTasks(2);
    scriptCodes();
  }

  static std::string withoutVoltages(const std::string& text) {
    return std::regex_replace(text, std::regex(" 6125=[^ \n]*"), "");
  }
  static tVector<tString> names(std::initializer_list<const char16_t*> list) {
    tVector<tString> out;
    for (const char16_t* name : list) out.push_back(tString(name));
    return out;
  }
  void run(const tVector<tString>& list, tStatus2& status) { _null->performBridgeNull(*_task, list, status); }
  void runAll(tStatus2& status) { run(names({kChannels[0], kChannels[1], kChannels[2]}), status); }

  nArbo200::tAttribute<double>& f64(int channel, std::uint32_t id) { return attribute<double>(channel, id); }
  nArbo200::tAttribute<std::int32_t>& i32(int channel, std::uint32_t id) {
    return attribute<std::int32_t>(channel, id);
  }
  // The scripted task has every attribute the tests touch; one it lacks ends the run.
  template <class T>
  nArbo200::tAttribute<T>& attribute(int channel, std::uint32_t id) {
    auto* found =
        nTrell100::cast<nArbo200::tAttribute<T>>(halmuControl::channelAttribute(*_task, kChannels[channel], id));
    if (found == nullptr) std::abort();
    return *found;
  }
  // The test's own changes of the user's task, which the tear-down then expects.
  template <class T>
  void set(nArbo200::tAttribute<T>& attribute, const T& value) {
    tStatus2 status;
    attribute.setDesiredValue(value, status);
    _before = withoutVoltages(halmuControl::describeTask(*_task));
  }
  void setCoefficients(int channel, std::initializer_list<double> values) {
    tVector<double> list;
    for (double value : values) list.push_back(value);
    set(*nTrell100::cast<nArbo200::tAttribute<tVector<double>>>(
            halmuControl::channelAttribute(*_task, kChannels[channel], 6448)),
        list);
  }
  std::vector<double> voltages() {
    return {f64(0, 6125).getDesiredValue(), f64(1, 6125).getDesiredValue(), f64(2, 6125).getDesiredValue()};
  }
  static void expectRaised(const tStatus2& status, std::int32_t code, const char* source, std::uint32_t line) {
    EXPECT_EQ(status.getCode(), code);
    EXPECT_STREQ(status.getFile(), source);
    EXPECT_EQ(status.getLine(), line);
  }

  holvaruTest::tObjectPtr _object;
  nTosk100::iBridgeNullCalibration* _null = nullptr;
  nKalta100::tTask* _task = nullptr;
  std::string _before;
};

TEST_F(BridgeNull, CorrectsQuarterBridgesFromTheirMeansAsTheWorkedExample) {
  tStatus2 status;
  runAll(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(voltages(), (std::vector<double>{0.0, 1.25, 1.25}));
}

TEST_F(BridgeNull, TemporaryTaskHoldsTheListedChannelsTimedForTheMeasurement) {
  halmuControl::setRemoteTarget(*_task, u"rig7");
  tStatus2 status;
  run(names({u"mod1/AI0", kChannels[1]}), status);
  EXPECT_EQ(status.getCode(), 0);
  const std::vector<std::string> expected = {
      "create 2 on rig7", "copy 1 -> 2", "set 2 Mod1/ai0 6125 = 0", "set 2 Mod1/ai1 6125 = 0",
      "set 2 Mod1/ai2 6125 = 0", "timing 2 4935 = 10388", "timing 2 4932 = 1.95", "timing 2 4864 = 10178",
      "timing 2 4880 = 2", "remove 2 Mod1/ai2", "read channels 2 mod1/AI0,Mod1/ai1",
      // count / rate + 0.5
      "read timeout 2 1.5256410256410258", "read 2 2 of 2", "destroy 2", "set 1 mod1/AI0 6125 = 875",
      "set 1 Mod1/ai1 6125 = 0", "set 1 mod1/AI0 6125 = 0", "set 1 Mod1/ai1 6125 = 1.25"};
  EXPECT_EQ(taskJournal(), expected);
  EXPECT_EQ(f64(2, 6125).getDesiredValue(), 9.0);
}

TEST_F(BridgeNull, FirstChannelsTimingModeSetsRateAndCountForAll) {
  struct tCase {
    std::int32_t mode;
    const char* rate;
    const char* count;
  };
  const tCase cases[] = {{10195, "1.95", "2"}, {14712, "50", "50"}, {14713, "7", "7"}, {14714, "8", "8"}};
  set(i32(1, 10745), 14712);
  for (const tCase& c : cases) {
    restart();
    set(i32(0, 10745), c.mode);
    tStatus2 status;
    runAll(status);
    EXPECT_EQ(status.getCode(), 0) << c.mode;
    const std::vector<std::string>& journal = taskJournal();
    ASSERT_GE(journal.size(), 10u);
    EXPECT_EQ(journal[6], std::string("timing 2 4932 = ") + c.rate) << c.mode;
    EXPECT_EQ(journal[8], std::string("timing 2 4880 = ") + c.count) << c.mode;
  }
  restart();
  set(i32(0, 10745), 14711);
  const double before = f64(0, 6125).getDesiredValue();
  tStatus2 status;
  runAll(status);
  expectRaised(status, -50150, kSource, 236);
  EXPECT_TRUE(taskJournal().empty());
  EXPECT_EQ(f64(0, 6125).getDesiredValue(), before);
}

TEST_F(BridgeNull, ExcitationIsTheActualValueOnlyOnceSet) {
  set(i32(1, 135), 10187);
  set(i32(2, 135), 10187);
  tStatus2 status;
  runAll(status);
  EXPECT_EQ(status.getCode(), 0);
  // 6275 still at its default: E = 6133 = 2.5; ai1 is no quarter bridge and keeps its mean.
  EXPECT_EQ(voltages(), (std::vector<double>{0.0, 0.0, -1.0}));

  set(f64(0, 6275), 5.0);
  restart();
  runAll(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_DOUBLE_EQ(f64(0, 6125).getDesiredValue(), (350.0 / (350.0 + 175.0) - 0.5) * 5.0);
}

TEST_F(BridgeNull, ZeroExcitationStopsAtThatChannel) {
  set(i32(1, 6132), 10167);
  set(f64(1, 6133), 0.0);
  tStatus2 status;
  runAll(status);
  expectRaised(status, -201182, kSource, 157);
  EXPECT_EQ(voltages(), (std::vector<double>{0.0, 0.0, -1.0}));
}

TEST_F(BridgeNull, FailedJointReadIsRepeatedChannelByChannel) {
  for (std::int32_t code : {-200279, halmuControl::kReadWarningSeveralChannels}) {
    restart();
    for (const char16_t* name : kChannels) halmuControl::setRawCodes(name, {875u, 875u});
    halmuControl::setReadScript({code, 0, false, false});
    tStatus2 status;
    runAll(status);
    EXPECT_EQ(status.getCode(), 0) << code;
    EXPECT_EQ(voltages(), (std::vector<double>{0.0, 0.0, 0.0})) << code;
    std::vector<std::string> reads;
    for (const std::string& line : taskJournal())
      if (line.rfind("read channels", 0) == 0) reads.push_back(line);
    EXPECT_EQ(reads, (std::vector<std::string>{"read channels 2 Mod1/ai0,Mod1/ai1,Mod1/ai2", "read channels 3 Mod1/ai0",
                                               "read channels 4 Mod1/ai1", "read channels 5 Mod1/ai2"}))
        << code;
  }
}

TEST_F(BridgeNull, FailingSingleRunStopsTheLoopAndWritesNothing) {
  halmuControl::setReadScript({-200279, 0, false, false});
  halmuControl::failCreateTaskAt(3, -200088);
  tStatus2 status;
  runAll(status);
  EXPECT_EQ(status.getCode(), -200088);
  EXPECT_EQ(voltages(), (std::vector<double>{9.0, 9.0, 9.0}));
  EXPECT_EQ(taskJournal().back(), "destroy 3");
}

TEST_F(BridgeNull, RawCodesAreSignedBelowAZeroLowEnd) {
  for (int i = 0; i < 3; ++i) set(i32(i, 135), 10187);
  set(f64(1, 6166), 0.0);
  halmuControl::setRawCodes(kChannels[1], {0xFFFFFFFFu, 0xFFFFFFFFu});
  // Coefficients times the excitation: 2 x 2.5 per count.
  set(i32(0, 10681), 14663);
  halmuControl::setRawCodes(kChannels[0], {1u, 3u});
  setCoefficients(0, {0.0, 2.0});
  tStatus2 status;
  runAll(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(voltages(), (std::vector<double>{10.0, 4294967295.0, -1.0}));
}

TEST_F(BridgeNull, AcquisitionFailuresReachTheCallerAndWriteNothing) {
  struct tCase {
    const char* what;
    halmuControl::tReadScript script;
    bool emptyCoefficients;
    std::int32_t code;
    const char* source;
    std::uint32_t line;
  };
  const tCase cases[] = {
      {"short read", {0, 1, false, false}, false, -200697, kSource, 516},
      {"no coefficients", {}, true, -200697, kSource, 553},
      {"no reader", {0, 0, true, false}, false, -200092, "tTask", 32},
      {"no read timeout", {0, 0, false, true}, false, -200452, "tTask", 140},
  };
  for (const tCase& c : cases) {
    restart();
    halmuControl::setReadScript(c.script);
    setCoefficients(2, c.emptyCoefficients ? std::initializer_list<double>{} : std::initializer_list<double>{0.0, 1.0});
    tStatus2 status;
    runAll(status);
    SCOPED_TRACE(c.what);
    expectRaised(status, c.code, c.source, c.line);
    EXPECT_EQ(voltages(), (std::vector<double>{9.0, 9.0, 9.0}));
  }
}

TEST_F(BridgeNull, RefusesWhatItCannotWorkOn) {
  tStatus2 status;
  run(tVector<tString>{}, status);
  expectRaised(status, -50150, kSource, 193);
  EXPECT_TRUE(taskJournal().empty());

  // A task without a channel manager, and a temporary task without one.
  halmuControl::setQueryAnswers(*_task, halmuControl::tQueryAnswer::kNone, halmuControl::tQueryAnswer::kAnswer);
  tStatus2 noManager;
  runAll(noManager);
  EXPECT_EQ(noManager.getCode(), -89000);
  halmuControl::setQueryAnswers(*_task, halmuControl::tQueryAnswer::kAnswer,
                                halmuControl::tQueryAnswer::kForeignObject);
  tStatus2 foreignTarget;
  runAll(foreignTarget);
  EXPECT_EQ(foreignTarget.getCode(), -89000);
  halmuControl::setQueryAnswers(*_task, halmuControl::tQueryAnswer::kAnswer, halmuControl::tQueryAnswer::kNone);
  halmuControl::setCreatedTasksAnswer(halmuControl::tQueryAnswer::kNone);
  tStatus2 noTargetManager;
  runAll(noTargetManager);
  EXPECT_EQ(noTargetManager.getCode(), -89000);
  EXPECT_EQ(voltages(), (std::vector<double>{9.0, 9.0, 9.0}));

  // A caller's error stays, and nothing is asked of the task.
  restart();
  tStatus2 failed(-1);
  runAll(failed);
  EXPECT_EQ(failed.getCode(), -1);
  EXPECT_TRUE(taskJournal().empty());
}

}  // namespace
