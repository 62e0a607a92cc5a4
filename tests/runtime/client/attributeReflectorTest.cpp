/*
 * Asks tAttributeReflector for device attributes by numeric ID and checks the answers, first over
 * the built-in device records, then over small synthetic ones. The usual path is initialize with a
 * host name, a GUID and a record, then getDeviceAttribute into a recording value that counts its
 * assignments. A refusal is a status code plus a line that tells which check refused. Port
 * expansion and line counts come from a simulated configuration, which is shared state, so tests
 * that change it also reset it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"
#include "halmuControl/control.h"
#include "runtime/client/attributeReflector.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/attributeValues.h"

namespace nHolvar100 {
namespace {

using nDova100::tValueType;
using nWenda100::tStatus2;

// Each initialize call here passes this GUID, and the simulated device of the port tests carries
// it too; the two must agree for the configuration to find the device.
constexpr nTrell100::tGUID kDevice{0xC0FFEEu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
// One code covers several kinds of refusal, so the tests also look at the line that comes with it.
constexpr std::int32_t kNotSupported = -200197;
// A counter ID of the host that the reflector knows but never answers, and
// an ID nothing knows.
constexpr std::uint32_t kCounterIDNeverAnswered = 9035;
constexpr std::uint32_t kUnlistedID = 1;

// What one query left behind. The assignment count tells a value that was never written from one
// that was written with something empty.
struct tAnswer {
  std::int32_t code = 0;
  std::uint32_t line = 0;
  nDova100::tValue value;
  std::uint32_t assignments = 0;
};

// Runs one query on a reflector of its own, so an answer cannot depend on earlier queries. The
// channel stays empty for attributes of the whole device. One status goes through both calls; the
// check after initialize tells a failed setup from a refused query.
tAnswer ask(const tDeviceDescription* record, std::uint32_t id, std::u16string_view channel = u"") {
  tAttributeReflector reflector;
  tStatus2 status;
  reflector.initialize("localhost", kDevice, record, status);
  EXPECT_EQ(status.getCode(), 0);
  halmuControl::tRecordingValue value;
  reflector.getDeviceAttribute(id, channel, value, status);
  // Code, line and value are taken out here because the status and the recording value end with
  // this function.
  return {status.getCode(), status.getLine(), value.value(), value.assignments()};
}

// Takes an index into kDeviceDescriptions. A literal 0 as the record would convert equally well to
// the pointer of the other overload, so such a call is ambiguous and does not compile; pass an
// unsigned variable or 0u for the first record.
tAnswer ask(unsigned record, std::uint32_t id, std::u16string_view channel = u"") {
  return ask(kDeviceDescriptions[record], id, channel);
}

// The numbers of a value of any numeric type, in order.
std::vector<double> numbersOf(const nDova100::tValue& value) {
  // Lets one table hold expectations of different numeric types. Strings and an unset value give
  // an empty list, the same as an empty numeric list, so a caller that cares has to check the type
  // as well.
  switch (value.getType()) {
    case tValueType::kU32:
      return {static_cast<double>(value.getU32())};
    case tValueType::kI32:
      return {static_cast<double>(value.getI32())};
    case tValueType::kF64:
      return {value.getF64()};
    case tValueType::kI32List:
      // The two iterators come from two calls, so getI32List has to hand out the same stored list
      // both times. A double holds any int32 exactly, so the conversion loses nothing.
      return {value.getI32List().begin(), value.getI32List().end()};
    case tValueType::kF64List:
      return value.getF64List();
    default:
      return {};
  }
}

// One query and its expected outcome. When code is not 0 only the line is compared with it, and
// type and numbers are filler; when code is 0 the line is not looked at.
struct tCase {
  unsigned record;
  std::uint32_t id;
  // Empty for a query about the whole device. Channel names match without regard to case: record 2
  // answers for both ai0 and AI0.
  const char16_t* channel;
  std::int32_t code;  // 0: answered with type and numbers
  // Separates refusals that share a code. On record 33 an input query for port1 is refused at
  // 2034, because the name is unknown, and an output query for port0 at 2051, because the port
  // exists but lacks that direction.
  std::uint32_t line;
  tValueType type;
  // Compared for exact equality, so rates are written as the division that yields them: 12000000.0
  // / 8880 and not a rounded 1351.35. Range lists hold low and high in turn, such as -1, 1, -4, 4,
  // while the lists of channel highs and lows hold one number per range.
  std::vector<double> numbers;
};

constexpr auto U32 = tValueType::kU32;
constexpr auto I32 = tValueType::kI32;
constexpr auto F64 = tValueType::kF64;
constexpr auto I32s = tValueType::kI32List;
constexpr auto F64s = tValueType::kF64List;
// With code 0 this is a third outcome next to an answer and a refusal: the status is clean but the
// value stays empty, as for the maximum convert rate of record 0.
constexpr auto None = tValueType::kEmpty;

// Records: 0 thermocouple device, 2 C8051 device, 4 USB multifunction
// device, 13 K405, 16 K408, 20 K410, 22 K411, 28 K415 (AO), 33 K418
// (digital input), 35 K419 and 37 K420 (digital output).
const tCase kCases[] = {
    // Answered directly.
    {0, kAttrFamilyValue, u"", 0, 0, U32, {0}},
    {28, kAttrAIRangesPresent, u"", 0, 0, U32, {0}},
    {2, kAttrTriggersSupported, u"", 0, 0, U32, {1}},
    {4, kAttrTriggersSupported, u"", 0, 0, U32, {1}},
    {13, kAttrTriggersSupported, u"", 0, 0, U32, {0}},
    {33, kAttrTriggersSupported, u"", 0, 0, U32, {0}},
    {2, kAttrTimebaseCount, u"", 0, 0, U32, {1}},
    {0, kAttrTimebaseCount, u"", kNotSupported, 267, None, {}},
    {2, kAttrDeviceMasterTimebaseRate, u"", 0, 0, F64, {24000000.0}},
    {13, kAttrDeviceMasterTimebaseRate, u"", 0, 0, F64, {12000000.0}},
    {33, kAttrDeviceMasterTimebaseRate, u"", kNotSupported, 267, None, {}},
    {20, kAttrSecondTimebaseRatePresent, u"", 0, 0, U32, {1}},
    {20, kAttrSecondTimebaseRate, u"", 0, 0, F64, {13107200.0}},
    {22, kAttrSecondTimebaseRate, u"", kNotSupported, 267, None, {}},
    {28, kAttrTimebaseReservedFlag, u"", 0, 0, U32, {0}},
    // Analog input.
    {2, kAttrAIDeviceValueList, u"", 0, 0, F64s, {800, 1000}},
    {20, kAttrAIDeviceValueList, u"", 0, 0, F64s, {2000, 50000}},
    {0, kAttrAIDeviceValueList, u"", kNotSupported, 267, None, {}},
    {2, kAttrAIFIFOSize, u"", 0, 0, F64, {1024}},
    {4, kAttrAIPFISupported, u"", 0, 0, U32, {1}},
    {2, kAttrAIPFISupported, u"", 0, 0, U32, {0}},
    {28, kAttrAIPFISupported, u"", kNotSupported, 267, None, {}},
    {20, kAttrAIMaximumRate, u"", 0, 0, F64, {12800000.0 / 256}},
    {22, kAttrAIMaximumRate, u"", 0, 0, F64, {12800000.0 / 256}},
    {2, kAttrAIMaximumRate, u"", 0, 0, F64, {24000000.0 / 500}},
    {16, kAttrAIMaximumRate, u"", 0, 0, F64, {100}},
    {0, kAttrAIMaximumRate, u"", 0, 0, F64, {0}},
    {2, kAttrAIResolution, u"", 0, 0, I32, {14}},
    {0, kAttrAIResolution, u"", 0, 0, I32, {0}},
    {2,
     kAttrAIChannelTerminalConfigurations,
     u"ai0",
     0,
     0,
     I32s,
     {kTerminalConfigurationReferencedSingleEnded, kTerminalConfigurationDifferential}},
    {22, kAttrAIChannelTerminalConfigurations, u"AI3", 0, 0, I32s, {kTerminalConfigurationPseudoDifferential}},
    {13, kAttrAIChannelTerminalConfigurations, u"_CJTEMP", 0, 0, I32s, {kTerminalConfigurationReferencedSingleEnded}},
    {13, kAttrAIChannelTerminalConfigurations, u"ai16", kNotSupported, 1907, None, {}},
    {2, kAttrAIDeviceValue, u"", 0, 0, F64, {200}},
    {20, kAttrAIDeviceValue, u"", kNotSupported, 267, None, {}},
    {2, kAttrAIDataTransferMechanisms, u"", 0, 0, I32s, {kTransferMechanismUSBBulk, kTransferMechanismProgrammedIO}},
    {20, kAttrAIDataTransferMechanisms, u"", 0, 0, I32s, {kTransferMechanismUSBBulk}},
    {0, kAttrAIDataTransferMechanisms, u"", 0, 0, I32s, {kTransferMechanismProgrammedIO}},
    {2, kAttrAITriggerUsages, u"", 0, 0, I32s, {kTriggerUsageStart, kTriggerUsagePause, kTriggerUsageReference}},
    {4, kAttrAITriggerUsages, u"", 0, 0, I32s, {kTriggerUsageStart}},
    {13, kAttrAITriggerUsages, u"", kNotSupported, 267, None, {}},
    {20, kAttrAIMaximumConvertRate, u"", 0, 0, F64, {50000}},
    {13, kAttrAIMaximumConvertRate, u"", 0, 0, F64, {100}},
    {0, kAttrAIMaximumConvertRate, u"", 0, 0, None, {}},
    {13, kAttrAIMaximumSampleRate, u"", 0, 0, F64, {12000000.0 / 8880}},
    {20, kAttrAIMinimumRate, u"", 0, 0, F64, {12800000.0 / 256 / 31}},
    {22, kAttrAIMinimumRate, u"", 0, 0, F64, {12800000.0 / 128 / 50}},
    {2, kAttrAIMinimumRate, u"", 0, 0, F64, {24000000.0 / 48 / 4294967295.0}},
    {0, kAttrAIMinimumRate, u"", 0, 0, None, {}},
    {16, kAttrAIMultipleConverters, u"", 0, 0, U32, {1}},
    {4, kAttrAIMultipleConverters, u"", 0, 0, U32, {0}},
    {2,
     kAttrAIVoltageRanges,
     u"",
     0,
     0,
     F64s,
     {0, 5, -1, 1, -1.25, 1.25, -2, 2, -2.5, 2.5, -4, 4, -5, 5, -10, 10, -20, 20}},
    {16, kAttrAIVoltageRanges, u"", 0, 0, F64s, {-0.125, 0.125, -1, 1, -4, 4, -15, 15, -60, 60}},
    {13, kAttrAIVoltageRanges, u"", 0, 0, F64s, {-0.078125, 0.078125}},
    {16, kAttrAICurrentRanges, u"", 0, 0, F64s, {-0.025, 0.025}},
    {2, kAttrAICurrentRanges, u"", 0, 0, F64s, {}},
    {0, kAttrAICurrentRanges, u"", kNotSupported, 267, None, {}},
    {16, kAttrAIResistanceRanges, u"", 0, 0, F64s, {0, 1050, 0, 10500}},
    {2, kAttrAIResistanceRanges, u"", kNotSupported, 267, None, {}},
    {16, kAttrAIVoltageRatioRanges, u"", 0, 0, F64s, {-0.0078125, 0.0078125, -0.0625, 0.0625, -0.5, 0.5}},
    {16, kAttrAIBridgeRanges, u"", 0, 0, F64s, {-0.0078125, 0.0078125, -0.0625, 0.0625, -0.5, 0.5}},
    {2, kAttrAICouplings, u"", 0, 0, I32s, {kCouplingDC}},
    {22, kAttrAICouplings, u"", 0, 0, I32s, {kCouplingAC}},
    {2, kAttrAIChannelRangeHighs, u"ai0", 0, 0, F64s, {20, 10, 5, 4, 2.5, 2, 1.25, 1}},
    {2, kAttrAIChannelRangeLows, u"AI0", 0, 0, F64s, {-20, -10, -5, -4, -2.5, -2, -1.25, -1}},
    {13, kAttrAIChannelRangeHighs, u"ai0", 0, 0, F64s, {0.078125}},
    {16,
     kAttrAIChannelRangeHighs,
     u"ai1",
     0,
     0,
     F64s,
     {10500, 1050, 150, 390, 5050, 505, 0.125, 15, 1, 0.025, 4, 0.5, 60, 0.0625, 0.0078125}},
    {13, kAttrAISampleModes, u"", 0, 0, I32s, {kSampleModeFinite, kSampleModeContinuous}},
    {0, kAttrAISampleModes, u"", kNotSupported, 267, None, {}},
    // Analog output.
    {28, kAttrAOWord3, u"", 0, 0, F64, {512}},
    {28, kAttrAOSampleTimingTypes, u"", 0, 0, I32s, {kSampleTimingOnDemand, kSampleTimingSampleClock}},
    {2, kAttrAOSampleTimingTypes, u"", 0, 0, I32s, {kSampleTimingOnDemand}},
    {28, kAttrAOClockRate, u"", 0, 0, F64, {100000}},
    {2, kAttrAOClockRate, u"", 0, 0, F64, {0}},
    {28, kAttrAOResolution, u"", 0, 0, I32, {16}},
    {28, kAttrAOSecondValueList, u"", 0, 0, F64s, {0}},
    {28, kAttrAORangeMaxima, u"", 0, 0, F64s, {10}},
    {28, kAttrAODeviceValue, u"", 0, 0, F64, {400}},
    {28,
     kAttrAODataTransferMechanisms,
     u"",
     0,
     0,
     I32s,
     {kTransferMechanismProgrammedIO, kTransferMechanismInterrupts, kTransferMechanismUSBBulk}},
    {2, kAttrAODataTransferMechanisms, u"", 0, 0, I32s, {kTransferMechanismProgrammedIO}},
    {28, kAttrAOOutputMaximum, u"", 0, 0, F64, {10}},
    {28, kAttrAOOutputMinimum, u"", 0, 0, F64, {-10}},
    {2, kAttrAOOutputMaximum, u"", 0, 0, F64, {5}},
    {28, kAttrAOTriggerUsages, u"", kNotSupported, 267, None, {}},
    {28, kAttrAOSampleClockSupported, u"", 0, 0, U32, {1}},
    {2, kAttrAOSampleClockSupported, u"", 0, 0, U32, {0}},
    {28, kAttrAOMaximumRate, u"", 0, 0, F64, {100000}},
    {2, kAttrAOMaximumRate, u"", kNotSupported, 267, None, {}},
    {28, kAttrAOMinimumRate, u"", 0, 0, F64, {12000000.0 / 4294967295.0}},
    {28, kAttrAOVoltageRanges, u"", 0, 0, F64s, {-10, 10}},
    {2, kAttrAOVoltageRanges, u"", 0, 0, F64s, {0, 5}},
    {28, kAttrAOCurrentRanges, u"", kNotSupported, 267, None, {}},
    {32, kAttrAOCurrentRanges, u"", 0, 0, F64s, {0.0, 0.02}},
    {28, kAttrAOChannelTerminalConfigurations, u"AO3", 0, 0, I32s, {kTerminalConfigurationReferencedSingleEnded}},
    {2, kAttrAOChannelTerminalConfigurations, u"ai0", kNotSupported, 1932, None, {}},
    {28, kAttrAOSampleModes, u"", 0, 0, I32s, {kSampleModeFinite, kSampleModeContinuous}},
    {2, kAttrAOSampleModes, u"", kNotSupported, 267, None, {}},
    // Digital.
    {33, kAttrDigitalDeviceWord1, u"", 0, 0, U32, {1}},
    {37, kAttrDigitalDeviceWord1, u"", 0, 0, U32, {0}},
    {33, kAttrDigitalDeviceWord2, u"", 0, 0, U32, {0}},
    {37, kAttrDigitalDeviceWord3, u"", 0, 0, U32, {1}},
    {33, kAttrDigitalDeviceValue1, u"", 0, 0, F64, {400}},
    {35, kAttrDigitalDeviceValue2, u"", 0, 0, F64, {200}},
    {33, kAttrDIMaximumRate, u"", kNotSupported, 267, None, {}},
    {33, kAttrDOMaximumRate, u"", kNotSupported, 2132, None, {}},
    {33, kAttrDIPortSupported, u"Port0", 0, 0, U32, {1}},
    {33, kAttrDIPortSupported, u"port0/line7", 0, 0, U32, {1}},
    {33, kAttrDIPortSupported, u"port1", kNotSupported, 2034, None, {}},
    {33, kAttrDOPortSupported, u"port0", kNotSupported, 2051, None, {}},
    {35, kAttrDOPortSupported, u"port0", 0, 0, U32, {1}},
    {33, kAttrDIPortSupportedOnLCTBus, u"port0", 0, 0, U32, {0}},
    {33, kAttrDISampleModes, u"port0", 0, 0, I32s, {kSampleModeFinite, kSampleModeContinuous}},
    {37, kAttrDISampleModes, u"port0", kNotSupported, 2051, None, {}},
    {37, kAttrDOSampleModes, u"port0/line3", 0, 0, I32s, {kSampleModeFinite, kSampleModeContinuous}},
    {35, kAttrDigitalFlag1, u"", 0, 0, U32, {0}},
    // Miscellaneous.
    {2, kAttrThirdDeviceValue, u"", 0, 0, F64, {400}},
    {13, kAttrThirdDeviceValue, u"", kNotSupported, 267, None, {}},
    {2, kAttrCounterWidth, u"", 0, 0, U32, {32}},
    {4, kAttrCounterSecondWidth, u"", 0, 0, U32, {32}},
    {13, kAttrCounterWidth, u"", kNotSupported, 267, None, {}},
    {2, kAttrCounterFlag2, u"", 0, 0, U32, {0}},
    {2, kCounterIDNeverAnswered, u"", kNotSupported, 267, None, {}},
    {2, kUnlistedID, u"", kNotSupported, 267, None, {}},
};

// Walks the whole table and uses expectations that do not stop the test, so one run shows each
// case that differs, with its record and attribute in the trace.
TEST(AttributeReflector, AnswersOverRepresentativeRecords) {
  for (const auto& c : kCases) {
    SCOPED_TRACE("record " + std::to_string(c.record) + " attribute " + std::to_string(c.id));
    const tAnswer answer = ask(c.record, c.id, c.channel);
    EXPECT_EQ(answer.code, c.code);
    if (c.code != 0) {
      EXPECT_EQ(answer.line, c.line);
      EXPECT_EQ(answer.assignments, 0u);  // the value object is untouched
      // A refused query has no type or numbers worth comparing.
      continue;
    }
    // The type needs its own check because numbersOf turns a U32, an I32 and an F64 of 1 into the
    // same 1.0.
    EXPECT_EQ(answer.value.getType(), c.type);
    EXPECT_EQ(numbersOf(answer.value), c.numbers);
  }
}

TEST(AttributeReflector, WideStringAnswers) {
  // numbersOf gives nothing for strings, so these answers cannot go into kCases.
  EXPECT_EQ(ask(4, kAttrAIPFITerminals).value.getWideStringList(), std::vector<std::u16string>{u"PFI0"});
  // A record without such terminals is still answered: the type is a string list and the list is
  // empty, which is different from kNotSupported.
  const tAnswer empty = ask(13, kAttrAIPFITerminals);
  EXPECT_EQ(empty.value.getType(), tValueType::kWideStringList);
  EXPECT_TRUE(empty.value.getWideStringList().empty());
}

TEST(AttributeReflector, MasterTimebaseRateOnEveryTimedRecord) {
  for (const tDeviceDescription* record : kDeviceDescriptions) {
    SCOPED_TRACE(record->productName);
    const tAnswer answer = ask(record, kAttrDeviceMasterTimebaseRate);
    // The rate is answered just where the record has a timebase block. The expected frequency is
    // read from the record itself, so a new record needs no change here.
    if (record->timebase == nullptr) {
      EXPECT_EQ(answer.code, kNotSupported);
    } else {
      EXPECT_EQ(answer.value.getF64(), record->timebase->masterFrequency);
    }
    // Triggers are supported exactly on the records whose first AI flag is set.
    EXPECT_EQ(ask(record, kAttrTriggersSupported).value.getU32(),
              record->ai != nullptr && record->ai->aiFlags[0] != 0 ? 1u : 0u);
  }
}

TEST(AttributeReflector, ErrorsStayAndUnansweredIDsLeaveTheValueAlone) {
  tAttributeReflector reflector;
  tStatus2 status;
  halmuControl::tRecordingValue value;
  reflector.getDeviceAttribute(kAttrFamilyValue, u"", value, status);  // never initialised: no record
  EXPECT_EQ(status.getCode(), kNotSupported);
  // An error that was there before initialize must come through both calls unchanged; a reflector
  // that went on would replace it or answer the query.
  tStatus2 error(-50150);
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[2], error);
  reflector.getDeviceAttribute(kAttrFamilyValue, u"", value, error);
  EXPECT_EQ(error.getCode(), -50150);
  // One value object served both queries above, so a count of 0 shows that neither the missing
  // record nor the earlier error led to a write.
  EXPECT_EQ(value.assignments(), 0u);

  // A failing value object passes its error on.
  tStatus2 fresh;
  // The same reflector is initialised again with a clean status, so the failed attempt above must
  // not keep it from working.
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[2], fresh);
  value.failNextAssign(-50999);
  reflector.getDeviceAttribute(kAttrAOResolution, u"", value, fresh);
  EXPECT_EQ(fresh.getCode(), -50999);
}

TEST(AttributeReflector, OpensTheHostsConfigurationAndFinalisesIt) {
  // The counters are shared by the whole program, so the test looks at the change in live
  // configurations and not at a fixed number.
  const auto before = ferrouControl::configurationCounts();
  {
    tAttributeReflector reflector;
    tStatus2 status;
    reflector.initialize("localhost", kDevice, kDeviceDescriptions[33], status);
    EXPECT_EQ(status.getCode(), 0);
    // The configuration stays open for as long as the reflector lives. The inner scope ends right
    // after this, and the destructor has to bring the count back.
    EXPECT_EQ(ferrouControl::configurationCounts().live, before.live + 1);
  }
  EXPECT_EQ(ferrouControl::configurationCounts().live, before.live);
  // The failure is set outside the reflector, so initialize has to pass -50401 on through its
  // status.
  ferrouControl::failConfigurationInitialize(-50401);
  tAttributeReflector reflector;
  tStatus2 status;
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[33], status);
  // Switched off straight after the call; otherwise later tests that initialise a reflector could
  // run into it.
  ferrouControl::failConfigurationInitialize(0);
  EXPECT_EQ(status.getCode(), -50401);
}

// Puts one simulated device into the shared configuration for each test and takes it out
// afterwards. It knows things the record's own table lacks: how many lines a port has, how a name
// such as port0/line0:3 expands into single lines, and which channels exist for input and output.
class AttributeReflectorPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    ferrouControl::tSimulatedDevice device;
    device.guid = kDevice;
    device.name = u"Dev1";
    device.identifier = 7;
    // Eight lines make port0 a port with a line count; the single line is there to be refused by
    // the same query.
    device.linesInPort = {{u"port0", 8}, {u"port0/line0", 1}};
    // One expansion leads to names that the record's table has, the other to port9, which it
    // lacks, so a successful expansion can still end in a failed lookup.
    device.expansions = {{u"port0/line0:3", {u"port0/line0", u"port0/line1", u"port0/line2", u"port0/line3"}},
                         {u"nowhere", {u"port9"}}};
    // The input names carry the device name and an odd mix of cases, while queries say just port0.
    // Output is listed but empty, which makes an output line count fail for a port that exists.
    device.channelsByUsageType = {{kUsageTypeDigitalInput, {u"dev1/PORT0", u"Dev1/port0/line0"}},
                                  {kUsageTypeDigitalOutput, {}}};
    ferrouControl::addSimulatedDevice(device);
  }
  void TearDown() override { ferrouControl::clearSimulatedDevices(); }
};

TEST_F(AttributeReflectorPorts, ANameTheTableLacksIsExpandedByTheConfiguration) {
  // The table has no entry for the range name. The reflector asks the configuration for the
  // expansion, here four lines, and answers from what the table says about those lines.
  const tAnswer expanded = ask(33, kAttrDIPortSupported, u"port0/line0:3");
  EXPECT_EQ(expanded.code, 0);
  EXPECT_EQ(expanded.value.getU32(), 1u);
  // The list query takes the same detour as the flag query, so both have to handle a range name.
  const tAnswer list = ask(33, kAttrDISampleModes, u"port0/line0:3");
  EXPECT_EQ(numbersOf(list.value), (std::vector<double>{kSampleModeFinite, kSampleModeContinuous}));
  // An expansion the table does not know either keeps the first lookup's error.
  const tAnswer unknown = ask(33, kAttrDIPortSupported, u"nowhere");
  EXPECT_EQ(unknown.code, kNotSupported);
  EXPECT_EQ(unknown.line, 2034u);
  // The expansion finds a line without this direction: the first error stands.
  const tAnswer direction = ask(33, kAttrDOPortSupported, u"port0/line0:3");
  EXPECT_EQ(direction.code, kNotSupported);
  // Asked for output directly, port0 is refused at 2051 in kCases. Here the range name itself was
  // not found first, so the answer keeps 2034 and the later finding does not replace it.
  EXPECT_EQ(direction.line, 2034u);
}

TEST_F(AttributeReflectorPorts, LineCountsComeFromTheConfiguration) {
  // The configuration's list is matched case-insensitively ("dev1/PORT0").
  const tAnswer port = ask(33, kAttrDIPortLineCount, u"port0");
  EXPECT_EQ(port.code, 0);
  EXPECT_EQ(port.value.getType(), tValueType::kU32);
  // This is the count stored for port0 in SetUp; the record's table is not its source.
  EXPECT_EQ(port.value.getU32(), 8u);
  struct tFailure {
    std::uint32_t id;
    const char16_t* channel;
  } failures[] = {{kAttrDIPortLineCount, u"port0/line0"},  // fewer than two lines
                  {kAttrDOPortLineCount, u"port0"},        // not among the output channels
                  {kAttrDIPortLineCount, u"port7"}};       // no such port
  for (const auto& f : failures) {
    const tAnswer answer = ask(33, f.id, f.channel);
    EXPECT_EQ(answer.code, kNotSupported) << f.id;
    // The three failures have different causes but end at the same line, so neither code nor line
    // tells them apart.
    EXPECT_EQ(answer.line, 2198u) << f.id;
  }
  ferrouControl::clearSimulatedDevices();
  // With the device gone the configuration's own error comes through and is not turned into
  // kNotSupported. Initialising still works without the device, as ask checks, so the error
  // belongs to the query.
  EXPECT_EQ(ask(33, kAttrDIPortLineCount, u"port0").code, ferrouControl::kDeviceNotConfigured);
}

// Lets the first allocation of a query fail, then the second and so on, until the query gets
// through. Each failure must end as -50352 with the value untouched.
TEST(AttributeReflector, AllocationFailuresGiveOutOfMemory) {
  tAttributeReflector reflector;
  tStatus2 init;
  // Done once, outside the loop, so that n counts allocations of the query and not those of the
  // setup.
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[16], init);
  ASSERT_EQ(init.getCode(), 0);
  // No upper bound is needed: once n is larger than the number of allocations in the query,
  // nothing fails and the loop breaks.
  for (std::uint64_t n = 1;; ++n) {
    halmuControl::tRecordingValue value;
    tStatus2 status;
    boskuControl::failAllocationAt(n);
    reflector.getDeviceAttribute(kAttrAIVoltageRanges, u"", value, status);
    // Switched off before the checks, which may allocate memory themselves.
    boskuControl::failAllocationAt(0);
    if (status.getCode() == 0) {
      // Ten numbers are the five voltage ranges that kCases lists for record 16, so the answer
      // that gets through is complete.
      EXPECT_EQ(numbersOf(value.value()).size(), 10u);
      // The query must have failed at least twice, for n = 1 and n = 2; otherwise the loop would
      // have proved little.
      EXPECT_GT(n, 2u);
      break;
    }
    // An assertion that ends the test, because going on after an unexpected code could keep the
    // loop running forever.
    ASSERT_EQ(status.getCode(), -50352) << n;
    EXPECT_EQ(value.assignments(), 0u);
  }
}

}  // namespace
}  // namespace nHolvar100

namespace nHolvar100 {
namespace {

// A synthetic " lct" device: lookups in list order, currents measured over a
// shunt, range records, and a second front end without constraints.
constexpr tPhysicalInterval kHalfVolt = {{-500, -3, nPhysicalUnits::kVolts}, {500, -3, nPhysicalUnits::kVolts}};
constexpr tPhysicalInterval kThreeVolts = {{-3, 0, nPhysicalUnits::kVolts}, {3, 0, nPhysicalUnits::kVolts}};
constexpr tPhysicalInterval kTwentyMilliamps = {{-20, -3, nPhysicalUnits::kAmps}, {20, -3, nPhysicalUnits::kAmps}};
// Volts and amperes stand in one list, so each query has to pick by unit. The null pointer ends
// the list.
constexpr const tPhysicalInterval* kCandidates[] = {&kHalfVolt, &kThreeVolts, &kTwentyMilliamps, nullptr};
constexpr const tIntervalConstraintRule* kNoRules[] = {nullptr};
constexpr tIntervalConstraintDescription kConstraints = {kCandidates, nullptr, kNoRules, 0, 0};
// A shunt of 0.5 ohm with current limits of 0.5 A and -0.5 A, used to turn voltage candidates into
// current ranges.
constexpr tAICurrentBlock kShunt = {0.5, 0.5, -0.5};
constexpr tAIRangeRecord kZeroMillivolts = {0, {0, -3, nPhysicalUnits::kVolts}};
constexpr tAIRangeRecord kFiveVolts = {1, {5, 0, nPhysicalUnits::kVolts}};
// Written as 10000 with -3, so the answer 10 shows that the power of ten is applied.
constexpr tAIRangeRecord kTenVolts = {1, {10000, -3, nPhysicalUnits::kVolts}};
constexpr tAIRangeRecord kZeroKind = {3, {7, 0, nPhysicalUnits::kAmps}};
constexpr tAIRangeRecord kTwoAmps = {1, {2, 0, nPhysicalUnits::kAmps}};
// Mixes units on purpose: a voltage query has to leave out the 7 A and 2 A records. kFiveVolts is
// here and also the second member of kRangeRecords, yet 5 appears once in the answer.
constexpr const tAIRangeRecord* kRangeRecordList[] = {&kTenVolts, &kZeroKind, &kTwoAmps, &kFiveVolts, nullptr};
constexpr tAIRangeRecordBlock kRangeRecords = {&kZeroMillivolts, &kFiveVolts, kRangeRecordList};
// The shunt, the constraints and the range records are what the synthetic tests query; the limits
// of 10 and -10 are wide enough to leave the 0.5 V and 3 V candidates alone.
constexpr tAIFrontEndDescription kFrontEnd = {nullptr, 0,       nullptr,       10.0,           -10.0,
                                              &kShunt, nullptr, &kConstraints, &kRangeRecords, nullptr};
constexpr tAIConverterDescription kConverter = {nullptr, &kFrontEnd, 0, 0};
// Built-in records support triggers when their first AI flag is set. It is 0 here, so the trigger
// answer for this device has to come from the bus tag and the registrar.
constexpr std::uint32_t kNoFlags[3] = {0, 0, 0};
constexpr tAIDescription kAI = {1,        &kConverter, nullptr, nullptr, nullptr, {0, 0, 0, 0},
                                kNoFlags, nullptr,     nullptr, 0,       ""};

// Go by the numbers when reading the lookup test: an entry with 2, 5 is expected to answer
// kTerminalConfigurationReferencedSingleEnded, and one with 0, 5
// kTerminalConfigurationDifferential.
constexpr std::uint32_t kDifferential[] = {2, 5};
constexpr std::uint32_t kReferenced[] = {0, 5};
constexpr std::uint32_t kCurrentUsage[] = {0, 8, 42};
// Builds an analog input entry in which just the name and the terminals vary, so a difference
// between two answers can come from nothing else.
constexpr tPhysicalChannelEntry entry(const char16_t* name, const std::uint32_t* terminals) {
  return {kChannelKindAI, name, 0,  terminals, kCurrentUsage, "",     0, {0, kNoInput}, kNoInput, 0, 0,
          nullptr,        0,    "", 0,         nullptr,       nullptr};
}
constexpr tPhysicalChannelEntry kFirst = entry(u"ai0", kDifferential);
// Its name differs from that of kSecond only in case. A lookup that ignores case matches both, and
// their different terminals show which one was found first.
constexpr tPhysicalChannelEntry kInternal = entry(u"shared", kReferenced);
constexpr tPhysicalChannelEntry kSecond = entry(u"Shared", kDifferential);
constexpr const tPhysicalChannelEntry* kFirstList[] = {&kFirst, nullptr};
constexpr const tPhysicalChannelEntry* kInternalList[] = {&kInternal, nullptr};
constexpr const tPhysicalChannelEntry* kSecondList[] = {&kSecond, nullptr};
// The lists stand here as first, second, internal, but they are searched with the internal one
// before the second. The first member names the registrar that the trigger answer depends on.
constexpr tChannelDescription kChannels = {"nHolvar100::tSomeRegistrar",
                                           nullptr,
                                           kFirstList,
                                           kSecondList,
                                           kInternalList,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           nullptr,
                                           0,
                                           0,
                                           "",
                                           0};

// Makes the smallest record the synthetic tests need. It stores the pointers to ai and kChannels,
// so both must outlive it, and callers keep the result in a local because ask takes its address.
tDeviceDescription syntheticRecord(const tAIDescription* ai) {
  // The empty braces zero everything not set below, so family, timebase and the other pointers are
  // null.
  tDeviceDescription record{};
  record.productName = "synthetic";
  record.productNumber = 1;
  // The tags are four characters copied one by one, with no terminating zero added.
  for (int i = 0; i < 4; ++i) {
    record.busTag[i] = kBusTagLCT[i];
    record.driverTag[i] = kDriverTagEM[i];
  }
  record.ai = ai;
  record.channels = &kChannels;
  return record;
}

TEST(AttributeReflectorSynthetic, LookupsFollowTheListOrder) {
  const tDeviceDescription record = syntheticRecord(&kAI);
  // The internal list is searched before the second list.
  EXPECT_EQ(numbersOf(ask(&record, kAttrAIChannelTerminalConfigurations, u"SHARED").value),
            std::vector<double>{kTerminalConfigurationDifferential});
  // ai0 is in the first list alone, so this checks a plain hit next to the contested name above.
  EXPECT_EQ(numbersOf(ask(&record, kAttrAIChannelTerminalConfigurations, u"ai0").value),
            std::vector<double>{kTerminalConfigurationReferencedSingleEnded});
  EXPECT_EQ(ask(&record, kAttrTriggersSupported).value.getU32(), 1u);  // " lct" with a route registrar
}

// The 20 mA candidate is already a current and comes first in the answer although it stands last
// among the candidates; ranges computed from voltages follow.
TEST(AttributeReflectorSynthetic, CurrentRangesOverTheShuntAreClampedToTheFrontEnd) {
  const tDeviceDescription record = syntheticRecord(&kAI);
  // 0.5 V over 0.5 ohm is the 1 A range, clamped to the 0.5 A the front end takes;
  // 3 V over the shunt is no current range and is dropped.
  EXPECT_EQ(numbersOf(ask(&record, kAttrAICurrentRanges).value), (std::vector<double>{-0.02, 0.02, -0.5, 0.5}));
  // The voltage query keeps the order of the candidates and skips the 20 mA one; the shunt plays
  // no part in it.
  EXPECT_EQ(numbersOf(ask(&record, kAttrAIVoltageRanges).value), (std::vector<double>{-0.5, 0.5, -3, 3}));
}

TEST(AttributeReflectorSynthetic, RangeRecords) {
  const tDeviceDescription record = syntheticRecord(&kAI);
  // 0 comes from the reference record kZeroMillivolts, 5 and 10 from the volt records; the ampere
  // records are left out.
  EXPECT_EQ(numbersOf(ask(&record, kAttrAIVoltageRangeRecords).value), (std::vector<double>{0, 5, 10}));
  // The ampere query's reference record is 0 mV, which equals {0, 0 V}: not answered.
  EXPECT_EQ(ask(&record, kAttrAICurrentRangeRecords).code, kNotSupported);
}

TEST(AttributeReflectorSynthetic, RangeListsNeedTheConstraints) {
  // The same limits as kFrontEnd but no constraints, shunt or range records. Static storage is
  // required, since the constexpr objects below hold addresses of the ones before them.
  static constexpr tAIFrontEndDescription frontEnd = {nullptr, 0,       nullptr, 10.0,    -10.0,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr};
  static constexpr tAIConverterDescription converter = {nullptr, &frontEnd, 0, 0};
  static constexpr tAIDescription ai = {1,        &converter, nullptr, nullptr, nullptr, {0, 0, 0, 0},
                                        kNoFlags, nullptr,    nullptr, 0,       ""};
  const tDeviceDescription record = syntheticRecord(&ai);
  const tAnswer answer = ask(&record, kAttrAIVoltageRanges);
  // The whole-device query reports missing constraints as an error of its own, -50002, while the
  // channel query below treats them as not supported.
  EXPECT_EQ(answer.code, -50002);
  EXPECT_EQ(answer.line, 1484u);
  EXPECT_EQ(ask(&record, kAttrAIChannelRangeHighs, u"ai0").code, kNotSupported);
}

}  // namespace
}  // namespace nHolvar100

namespace nHolvar100 {
namespace {

// Outside the USB family a third word of 1 adds DMA, while a second word of 2 with a third word of
// 0 leaves just programmed I/O and interrupts. The USB family gets USB bulk instead, with a third
// word of 0.
TEST(AttributeReflectorSynthetic, OutputKindsOutsideTheUSBFamilyFollowTheThirdFamilyWord) {
  struct tFamilyCase {
    tDeviceFamilyDescription family;
    std::vector<double> kinds;
  } cases[] = {
      {{kFamilyThermocoupleDevice, 2, 0, 0, 0}, {kTransferMechanismProgrammedIO, kTransferMechanismInterrupts}},
      {{kFamilyThermocoupleDevice, 0, 1, 0, 0},
       {kTransferMechanismProgrammedIO, kTransferMechanismInterrupts, kTransferMechanismDMA}},
      {{kFamilyUSBDevice, 0, 0, 0, 0},
       {kTransferMechanismProgrammedIO, kTransferMechanismInterrupts, kTransferMechanismUSBBulk}}};
  for (const auto& c : cases) {
    // A copy of a built-in record, so the shared one stays as it is. The new family pointer refers
    // into cases, which outlives the copy.
    tDeviceDescription record = *kDeviceDescriptions[28];  // AO with a capability word
    record.family = &c.family;
    EXPECT_EQ(numbersOf(ask(&record, kAttrAODataTransferMechanisms).value), c.kinds)
        << c.family.secondWord << c.family.thirdWord;
  }
}

TEST(AttributeReflectorLifetime, ASecondInitializeReleasesTheFirstConfiguration) {
  // Starting from a reset configuration lets the live counts below be compared with exactly 1 and
  // 0.
  ferrouControl::resetConfiguration();
  tStatus2 status;
  const tDeviceDescription* second = findDeviceDescription(29050, status);  // a product 9018 answers 1 for
  // Record 14 answers 0 where the second record answers 1, so the value shows which record the
  // reflector is using.
  ASSERT_EQ(ask(14, 9018).value.getU32(), 0u);
  {
    tAttributeReflector reflector;
    reflector.initialize("localhost", kDevice, kDeviceDescriptions[14], status);
    reflector.initialize("otherhost", kDevice, second, status);
    EXPECT_EQ(status.getCode(), 0);
    // Two configurations were opened but one is alive, so the second initialize has released the
    // first. A count of 2 would mean a leak.
    EXPECT_EQ(ferrouControl::configurationCounts().live, 1);
    halmuControl::tRecordingValue value;
    reflector.getDeviceAttribute(9018, u"", value, status);
    // The answer 1 shows that the record was replaced together with the configuration.
    EXPECT_EQ(value.value().getU32(), 1u);
  }
  // The destructor releases the one configuration that is left; a second release of the first
  // would show up in the count as well.
  EXPECT_EQ(ferrouControl::configurationCounts().live, 0);
  ferrouControl::resetConfiguration();
}

}  // namespace
}  // namespace nHolvar100
