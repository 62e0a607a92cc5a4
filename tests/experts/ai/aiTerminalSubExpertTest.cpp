/*
 * Checks how an analog input terminal turns a channel name, a measurement type, a terminal
 * configuration and an input source into a channel category and multiplexer inputs, and how it
 * takes a new input once committed. tTerminal initializes one terminal on a device record, and
 * tests drive it through its attributes. tRunTimeInput adds an editable record and a recording
 * handler, and verifies the terminal first, after which setting the run-time input reroutes the
 * channel at once.
 */
#include "experts/ai/aiTerminalSubExpert.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "aiSubExpertFixture.h"
#include "nSkarv100/protocols.h"
#include "runtime/core/attributeValues.h"
#include "runtime/core/statusCodes.h"
#include "skarvuControl/protocols.h"

namespace nHoldex100Test {
namespace {

using nHoldex100::tAITerminalSubExpert;
using nWenda100::tStatus2;
using tString = nArbo200::tString;

// As an expected negative input it means the entry gives none; in a row of the input source table
// it leaves the channel its own inputs.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// One channel's terminal sub-expert, initialized on a record.
struct tTerminal {
  // Declared before the terminal, which is initialized with pointers to the map, the facade and
  // the name, so that these are destroyed after it.
  tChannelMap channel;
  tString channelName{u"myChannel"};
  tAITerminalSubExpert terminal;
  std::uint32_t simulated = 0;

  tTerminal(const nHolvar100::tDeviceDescription& device, const char16_t* physicalChannel,
            const char16_t* endpoint = nullptr, nHoldex100::iCommittedAttributeChangeHandler* handler = nullptr,
            std::uint32_t simulatedDevice = 0)
      : simulated(simulatedDevice) {
    nArbo200::tPhysicalChannelConfiguration configuration{tString(physicalChannel)};
    if (endpoint != nullptr) configuration.setEndpoint(tString(endpoint));
    tStatus2 status;
    terminal.initialize(channel.map, &channel.facade, &device, configuration, handler, &channelName, simulated, status);
    // The default the generated initializers give.
    terminal.inputSourceAttribute().setDefaultValue(tString(u"_external_channel"), status);
    EXPECT_EQ(status.getCode(), 0);
  }
  // The setter takes types the terminal cannot place: 12345 passes here with code 0, and the
  // failure comes out only when the type is looked up.
  void setMeasurementType(std::int32_t type) {
    tStatus2 status;
    terminal.measurementTypeAttribute().setDesiredValue(type, status);
    EXPECT_EQ(status.getCode(), 0);
  }
  void setTerminalConfiguration(std::int32_t configuration) {
    tStatus2 status;
    terminal.terminalConfigurationAttribute().setDesiredValue(configuration, status);
    EXPECT_EQ(status.getCode(), 0);
  }
};

TEST(AITerminalSubExpert, RegistersItsAttributesAndTheRunTimeInputDefault) {
  tTerminal plain(record(kK410), u"ai3");
  tStatus2 status;
  for (const std::uint32_t id : {4247u, 8600u, 6389u, 1685u})
    EXPECT_NE(plain.channel.map.getAttributePtr(id, status), nullptr) << id;
  EXPECT_EQ(plain.terminal.runTimeInputChannelAttribute().getDefaultValue(), u"");
  EXPECT_EQ(plain.terminal.physicalChannelName(), u"ai3");

  tTerminal endpoint(record(kK410), u"ai3", u"cDAQ1Mod2");
  EXPECT_EQ(endpoint.terminal.runTimeInputChannelAttribute().getDefaultValue().view(), u"cDAQ1Mod2/ai3");
}

struct tCategoryCase {
  const char16_t* physicalChannel;
  std::int32_t measurementType;
  std::uint32_t category;
  std::uint32_t index;
  std::int32_t code;
};

// The name is judged before the type: 10134 lands in row 0 on ai0 but in row 4 on _cjtemp0. Index
// 42 goes with -223744 when no row fits. Category 4 alone does not show a failure, as 10322 also
// gets it, with code 0.
TEST(AITerminalSubExpert, ClassifiesTheChannelAndFindsItsMeasurementRow) {
  const tCategoryCase cases[] = {
      {u"_cjtemp0", 10134, 3, 4, 0},    // a cold junction whatever the type says
      {u"_CJTEMP0", 99999, 3, 4, 0},    // the prefix matches without case
      {u"ai_cjtemp", 10300, 1, 3, 0},   // further inside: classified by its type
      {u"ai0", 10134, 2, 0, 0},         // current
      {u"ai0", 10278, 0, 2, 0},         // resistive
      {u"ai0", 10301, 0, 5, 0},         // resistive
      {u"ai0", 15908, 1, 18, 0},        // bridge
      {u"ai0", 10322, 4, 8, 0},         // other
      {u"ai0", 10420, 4, 42, -223744},  // a row of another channel type
      {u"ai0", 12345, 4, 42, -223744},  // no row at all
  };
  for (const tCategoryCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.measurementType));
    tTerminal t(record(kK408), c.physicalChannel);
    t.setMeasurementType(c.measurementType);
    tStatus2 status;
    EXPECT_EQ(t.terminal.getChannelCategory(status), c.category);
    EXPECT_EQ(t.terminal.getMeasurementTypeIndex(status), c.index);
    EXPECT_EQ(status.getCode(), c.code);
  }
}

// getMeasurementTypeIndex answers with a row number, so moving a row changes its results: row 0 is
// the 10134 that the test above expects at index 0.
TEST(AITerminalSubExpert, TheMeasurementTableHoldsItsRowsInOrder) {
  EXPECT_EQ(nHoldex100::kChannelMeasurementTable[0].measurementType, 10134u);
  EXPECT_EQ(nHoldex100::kChannelMeasurementTable[19].measurementType, 15966u);
  EXPECT_EQ(nHoldex100::kChannelMeasurementTable[22].channelType, 10102u);
  EXPECT_EQ(nHoldex100::kChannelMeasurementTable[23].channelType, 10131u);
  EXPECT_EQ(nHoldex100::kChannelMeasurementTable[41].channelType, 10153u);
  EXPECT_EQ(nHoldex100::kChannelMeasurementTable[41].measurementType, 10421u);
}

struct tMuxCase {
  eRecord device;
  const char16_t* physicalChannel;
  std::int32_t terminalConfiguration;
  std::uint32_t positive;
  std::uint32_t negative;
  std::uint32_t muxIndex;
};

// With 10106 the negative input is the positive one plus an offset that depends on the device: ai3
// on kK410 gives 3 + 8 = 11, ai1 on kUSBL502 gives 1 + 4 = 5, ai1 on kLumenkit gives 1 + 1 = 2.
// The cold junction _cjtemp1 is input 277, paired with 277 + 8 = 285. Both rows with 10083 have
// 257 as the negative input.
TEST(AITerminalSubExpert, WorksOutTheMultiplexerInputs) {
  const tMuxCase cases[] = {
      {kK410, u"ai3", 10106, 3, 11, 3},                                             // own converters: the pair is 8 on
      {kK410, u"ai3", 12529, 3, 11, 3},         {kK410, u"ai2", 10083, 2, 257, 2},  // referenced to ground
      {kK410, u"ai1", 10078, 1, kNone, 1},                                          // the entry's third input
      {kUSBL502, u"ai1", 10106, 1, 5, 0},  // a shared converter: its pair offset, index 0
      {kLumenkit, u"ai1", 10106, 1, 2, 0},      {kK408, u"_cjtemp1", 10106, 277, 285, 1},
      {kK408, u"_cjtemp3", 10083, 279, 257, 3},
  };
  for (const tMuxCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.device) + " " + std::to_string(c.positive));
    tTerminal t(record(c.device), c.physicalChannel);
    t.setTerminalConfiguration(c.terminalConfiguration);
    std::uint32_t positive = 0;
    std::uint32_t negative = 0;
    // The start values are ones no row expects, so an output that is never written fails its
    // check.
    std::uint32_t muxIndex = 99;
    tStatus2 status;
    t.terminal.getInputMuxSettings(tString(c.physicalChannel), positive, negative, muxIndex, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(positive, c.positive);
    EXPECT_EQ(negative, c.negative);
    EXPECT_EQ(muxIndex, c.muxIndex);
  }
}

TEST(AITerminalSubExpert, TheInputSourceTableReroutesOrRefuses) {
  // The source table is swapped on a copy of the record before the terminal is initialized. The
  // copy and the array must outlive the terminal, which is given the device by pointer.
  tRecordCopy copy(record(kK408));
  const nHolvar100::tAIInputSource sources[] = {
      {u"_external_channel", kNone, kNone}, {u"_loopback", 300, 301}, {nullptr, 0, 0}};
  copy.frontEnd.inputSources = sources;
  tTerminal t(copy.device, u"ai2");
  t.setTerminalConfiguration(10106);
  struct {
    const char16_t* source;
    std::uint32_t positive;
    std::uint32_t negative;
    std::int32_t code;
  } const cases[] = {{u"_EXTERNAL_channel", 2, 10, 0}, {u"_loopback", 300, 301, 0}, {u"_elsewhere", 7, 7, -50150}};
  // The row with two kNone keeps ai2 on its own pair, 2 and 2 + 8 = 10, while the 300 and 301 of
  // _loopback replace it.
  for (const auto& c : cases) {
    tStatus2 status;
    t.terminal.inputSourceAttribute().setDesiredValue(tString(c.source), status);
    // The outputs start at 7 so that the refused source can be seen to leave both inputs as they
    // were.
    std::uint32_t positive = 7;
    std::uint32_t negative = 7;
    std::uint32_t muxIndex = 7;
    t.terminal.getInputMuxSettings(tString(u"ai2"), positive, negative, muxIndex, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(positive, c.positive);
    EXPECT_EQ(negative, c.negative);
    if (c.code != 0) {
      EXPECT_EQ(status.getLine(), 606u);
    }
  }
}

// Names are matched without case, and the entry is handed out as a pointer, so the same channel
// must give the same address on a second lookup.
TEST(AITerminalSubExpert, CachesTheEntryAndReportsAChannelItDoesNotKnow) {
  tTerminal t(record(kK410), u"ai0");
  tStatus2 status;
  const nHolvar100::tPhysicalChannelEntry* first = t.terminal.getPhysicalChannelEntry(tString(u"AI1"), status);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(t.terminal.getPhysicalChannelEntry(tString(u"ai1"), status), first);
  EXPECT_NE(t.terminal.getPhysicalChannelEntry(tString(u"ai2"), status), first);

  EXPECT_EQ(t.terminal.getPhysicalChannelEntry(tString(u"ai9"), status), nullptr);
  EXPECT_EQ(status.getCode(), nHolvar100::kPhysicalChannelNotFound);
  EXPECT_EQ(status.getLine(), 308u);
  EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{1, 30}));
  EXPECT_EQ(item(status, 1).strings, std::vector<std::u16string>{u"ai9"});
  // A fresh status is used because the other still holds the failure; a miss must not spoil the
  // next lookup.
  tStatus2 after;
  EXPECT_EQ(t.terminal.getPhysicalChannelEntry(tString(u"ai2"), after)->positiveInput(), 2u);
}

// The first two rows differ only in how the value is set: 10106 through setDesiredValue is coerced
// to 12529 on kK411, while through setUserDesiredValue it stays 10106. kK410 keeps 10106 even when
// it comes through setDesiredValue.
TEST(AITerminalSubExpert, ForcesPseudoDifferentialOnlyForAUserDifferentialOnTheOneConverterKind) {
  struct {
    eRecord device;
    bool userSet;
    std::int32_t coerced;
  } const cases[] = {{kK411, true, 12529}, {kK411, false, 10106}, {kK410, true, 10106}};
  for (const auto& c : cases) {
    tTerminal t(record(c.device), u"ai0");
    tStatus2 status;
    if (c.userSet) {
      t.setTerminalConfiguration(10106);
    } else {
      t.terminal.terminalConfigurationAttribute().setUserDesiredValue(10106, status);
    }
    t.terminal.verifyTerminalConfiguration(status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(t.terminal.terminalConfigurationAttribute().coerced(), c.coerced);
    EXPECT_EQ(t.terminal.terminalConfigurationAttribute().getDesiredValue(), 10106);
  }
}

// The input is set before any verification here, so verifyTerminalConfiguration is what refuses
// it. The last test sets it after verification and gets its refusal from another check, hence the
// other status line.
TEST(AITerminalSubExpert, RefusesAUserRunTimeInputWhereTheDeviceAllowsNoRunTimeChange) {
  tTerminal t(record(kK410), u"ai0", u"cDAQ1Mod2");
  tStatus2 status;
  t.terminal.runTimeInputChannelAttribute().setDesiredValue(tString(u"cDAQ1Mod2/ai1"), status);
  t.terminal.verifyTerminalConfiguration(status);
  EXPECT_EQ(status.getCode(), nHolvar100::kAttributeNotSupported);
  EXPECT_EQ(status.getLine(), 156u);
  EXPECT_EQ(itemTags(status), std::vector<std::int32_t>{43});
  EXPECT_EQ(item(status, 0).attributeID, 6389u);
}

// A first argument of 1 copies the terminal's source out to the shared string; 0 compares the two
// without regard to case and fails on a difference.
TEST(AITerminalSubExpert, ChecksOrSharesTheInputSource) {
  tTerminal t(record(kK408), u"ai0");
  tStatus2 status;
  t.terminal.inputSourceAttribute().setDesiredValue(tString(u"_aignd_vs_aignd"), status);
  tString shared;
  t.terminal.syncTerminalString(1, shared, status);
  EXPECT_EQ(shared.view(), u"_aignd_vs_aignd");
  shared = tString(u"_AIGND_VS_AIGND");
  t.terminal.syncTerminalString(0, shared, status);
  EXPECT_EQ(status.getCode(), 0);

  shared = tString(u"_external_channel");
  t.terminal.syncTerminalString(0, shared, status);
  EXPECT_EQ(status.getCode(), -200573);
  EXPECT_EQ(status.getLine(), 195u);
  EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{43, 83, 43, 83}));
  EXPECT_EQ(item(status, 1).strings, std::vector<std::u16string>{u"_external_channel"});
  EXPECT_EQ(item(status, 3).strings, std::vector<std::u16string>{u"_aignd_vs_aignd"});
}

TEST(AITerminalSubExpert, ComparesTerminalsByConfigurationSourceAndChannel) {
  tTerminal a(record(kK408), u"ai0");
  tTerminal b(record(kK408), u"AI0");
  tTerminal c(record(kK408), u"ai1");
  tStatus2 status;
  EXPECT_TRUE(a.terminal.hasSameTerminalAs(b.terminal, status));
  EXPECT_FALSE(a.terminal.hasSameTerminalAs(c.terminal, status));
  b.setTerminalConfiguration(10083);
  EXPECT_FALSE(a.terminal.hasSameTerminalAs(b.terminal, status));
  // Puts b back on a's configuration, so that the input source is the one thing that differs in
  // the next check.
  b.setTerminalConfiguration(a.terminal.terminalConfigurationAttribute().coerced());
  b.terminal.inputSourceAttribute().setDesiredValue(tString(u"_aignd_vs_aignd"), status);
  EXPECT_FALSE(a.terminal.hasSameTerminalAs(b.terminal, status));
  EXPECT_EQ(status.getCode(), 0);
}

// A K410 that lets a committed task change its channels' inputs.
struct tRunTimeInput : tRecordCopy {
  tRecordingChangeHandler handler;
  tTerminal t;

  explicit tRunTimeInput(std::uint32_t simulated = 0)
      : tRecordCopy(record(kK410)), t(device, u"ai0", u"cDAQ1Mod2", &handler, simulated) {
    // The flag is raised after the terminal was initialized, yet in time for verification; without
    // it the run-time input is refused, as the last test shows.
    ai.runTimeChangeFlag = 1;
    t.setTerminalConfiguration(10106);
    tStatus2 status;
    // Verification has to come first: from then on setting the input reroutes the channel instead
    // of only storing a value.
    t.terminal.verifyTerminalConfiguration(status);
    EXPECT_EQ(status.getCode(), 0);
  }
  void set(const char16_t* name, tStatus2& status) {
    t.terminal.runTimeInputChannelAttribute().setDesiredValue(tString(name), status);
  }
};

// The device prefix may be in another case, missing, or reduced to a slash. The handler gets no
// call when the channel stays the same or the device is simulated, though the simulated terminal
// still takes the new name.
TEST(AITerminalSubExpert, ACommittedInputChangeReroutesTheChannelOnce) {
  struct {
    const char16_t* name;
    std::uint32_t simulated;
    const char16_t* physicalChannel;
    std::size_t calls;
  } const cases[] = {{u"CDAQ1MOD2/ai2", 0, u"ai2", 1},
                     {u"ai3", 0, u"ai3", 1},
                     {u"/ai1", 0, u"ai1", 1},
                     {u"cDAQ1Mod2/ai0", 0, u"ai0", 0},
                     {u"ai2", 1, u"ai2", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::u16string_view(c.name).size());
    tRunTimeInput r(c.simulated);
    tStatus2 status;
    r.set(c.name, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(r.t.terminal.physicalChannelName().view(), c.physicalChannel);
    ASSERT_EQ(r.handler.calls.size(), c.calls);
    if (c.calls == 1) {
      // Reads the one digit after ai: ai2 gives 2, and the 10106 pair makes the negative input 2 +
      // 8 = 10.
      const std::uint32_t positive = static_cast<std::uint32_t>(c.physicalChannel[2] - u'0');
      EXPECT_EQ(r.handler.calls[0].channel, u"myChannel");
      EXPECT_EQ(r.handler.calls[0].positive, positive);
      EXPECT_EQ(r.handler.calls[0].negative, positive + 8);
    }
  }
}

// A refusal has to leave things as they were: no call to the handler, the channel still ai0, and
// the desired value back at cDAQ1Mod2/ai0. The items carry the full name asked for, then the
// device it had to be on.
TEST(AITerminalSubExpert, ACommittedInputOnAnotherDeviceIsRefused) {
  tRunTimeInput r;
  tStatus2 status;
  r.set(u"cDAQ1Mod3/ai2", status);
  EXPECT_EQ(status.getCode(), nHolvar100::kPhysicalChannelNotFound);
  EXPECT_EQ(status.getLine(), 454u);
  EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{30, 1}));
  EXPECT_EQ(item(status, 0).strings, std::vector<std::u16string>{u"cDAQ1Mod3/ai2"});
  EXPECT_EQ(item(status, 1).strings, std::vector<std::u16string>{u"cDAQ1Mod2"});
  EXPECT_TRUE(r.handler.calls.empty());
  EXPECT_EQ(r.t.terminal.physicalChannelName().view(), u"ai0");
  EXPECT_EQ(r.t.terminal.runTimeInputChannelAttribute().getDesiredValue().view(), u"cDAQ1Mod2/ai0");
}

TEST(AITerminalSubExpert, ACommittedInputFailsWhenBlockedUnknownOrRefusedByTheDigitizer) {
  tRunTimeInput blocked;
  blocked.t.channel.facade.setChangeBlocked(1);
  tStatus2 status;
  EXPECT_EQ(blocked.t.terminal.commit(blocked.t.terminal.runTimeInputChannelAttribute(), status), 1u);
  EXPECT_EQ(status.getCode(), nArbo200::kAttributeChangeBlocked);
  EXPECT_EQ(status.getLine(), 222u);
  EXPECT_EQ(item(status, 0).attributeID, 6389u);

  tRunTimeInput unknown;
  tStatus2 missing;
  unknown.set(u"ai9", missing);
  EXPECT_EQ(missing.getLine(), 308u);
  EXPECT_EQ(unknown.t.terminal.physicalChannelName().view(), u"ai0");

  tRunTimeInput refused;
  // The handler's own code comes back unchanged, and the old name stays in effect since the
  // digitizer did not take the change.
  refused.handler.code = -50150;
  tStatus2 failed;
  refused.set(u"ai2", failed);
  EXPECT_EQ(failed.getCode(), -50150);
  EXPECT_EQ(refused.t.terminal.physicalChannelName().view(), u"ai0");
}

TEST(AITerminalSubExpert, AnAccessoryRoutedChannelChangesToTheRoutedInputs) {
  skarvuControl::scriptScanningProtocols({{1, 0}});
  tStatus2 status;
  nSkarv100::tSynchronousScanningProtocol protocol(status);
  tRunTimeInput r;
  // With a protocol set, the scripted accessory decides the inputs: ai2 gives 271 for both, not
  // the 2 and 10 of the direct route.
  r.t.terminal.setSynchronousScanningProtocol(&protocol);
  r.set(u"ai2", status);
  EXPECT_EQ(status.getCode(), 0);
  ASSERT_EQ(r.handler.calls.size(), 1u);
  EXPECT_EQ(r.handler.calls[0].positive, 271u);
  EXPECT_EQ(r.handler.calls[0].negative, 271u);
  skarvuControl::reset();
}

TEST(AITerminalSubExpert, ARealRecordRefusesARunTimeInputAtCommit) {
  tRecordingChangeHandler handler;
  tTerminal t(record(kK410), u"ai0", u"cDAQ1Mod2", &handler);
  tStatus2 status;
  t.terminal.verifyTerminalConfiguration(status);
  t.terminal.runTimeInputChannelAttribute().setDesiredValue(tString(u"ai1"), status);
  EXPECT_EQ(status.getCode(), nHolvar100::kAttributeNotSupported);
  EXPECT_EQ(status.getLine(), 213u);
  // A handler was supplied, so the empty list shows that the refusal comes before any rerouting.
  EXPECT_TRUE(handler.calls.empty());
  EXPECT_EQ(t.terminal.runTimeInputChannelAttribute().getDesiredValue().view(), u"cDAQ1Mod2/ai0");
}

}  // namespace
}  // namespace nHoldex100Test
