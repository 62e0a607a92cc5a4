#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"
#include "halmuControl/control.h"
#include "runtime/client/attributeReflector.h"

namespace nHolvar100 {
namespace {

using nDova100::tValueType;
using nWenda100::tStatus2;

constexpr nTrell100::tGUID kDevice{0xC0FFEEu, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
constexpr std::int32_t kNotSupported = -200197;

struct tAnswer {
  std::int32_t code = 0;
  std::uint32_t line = 0;
  nDova100::tValue value;
  std::uint32_t assignments = 0;
};

tAnswer ask(const tDeviceDescription* record, std::uint32_t id, std::u16string_view channel = u"") {
  tAttributeReflector reflector;
  tStatus2 status;
  reflector.initialize("localhost", kDevice, record, status);
  EXPECT_EQ(status.getCode(), 0);
  halmuControl::tRecordingValue value;
  reflector.getDeviceAttribute(id, channel, value, status);
  return {status.getCode(), status.getLine(), value.value(), value.assignments()};
}

tAnswer ask(unsigned record, std::uint32_t id, std::u16string_view channel = u"") {
  return ask(kDeviceDescriptions[record], id, channel);
}

// The numbers of a value of any numeric type, in order.
std::vector<double> numbersOf(const nDova100::tValue& value) {
  switch (value.getType()) {
    case tValueType::kU32:
      return {static_cast<double>(value.getU32())};
    case tValueType::kI32:
      return {static_cast<double>(value.getI32())};
    case tValueType::kF64:
      return {value.getF64()};
    case tValueType::kI32List:
      return {value.getI32List().begin(), value.getI32List().end()};
    case tValueType::kF64List:
      return value.getF64List();
    default:
      return {};
  }
}

struct tCase {
  unsigned record;
  std::uint32_t id;
  const char16_t* channel;
  std::int32_t code;  // 0: answered with type and numbers
  std::uint32_t line;
  tValueType type;
  std::vector<double> numbers;
};

constexpr auto U32 = tValueType::kU32;
constexpr auto I32 = tValueType::kI32;
constexpr auto F64 = tValueType::kF64;
constexpr auto I32s = tValueType::kI32List;
constexpr auto F64s = tValueType::kF64List;
constexpr auto None = tValueType::kEmpty;

// Records: 0 thermocouple device, 2 C8051 device, 4 USB multifunction
// device, 13 K405, 16 K408, 20 K410, 22 K411, 28 K415 (AO), 33 K418
// (digital input), 35 K419 and 37 K420 (digital output).
const tCase kCases[] = {
    // Answered directly.
    {0, 9020, u"", 0, 0, U32, {0}},
    {28, 10628, u"", 0, 0, U32, {0}},
    {2, 10629, u"", 0, 0, U32, {1}},
    {4, 10629, u"", 0, 0, U32, {1}},
    {13, 10629, u"", 0, 0, U32, {0}},
    {33, 10629, u"", 0, 0, U32, {0}},
    {2, 10739, u"", 0, 0, U32, {1}},
    {0, 10739, u"", kNotSupported, 267, None, {}},
    {2, 10740, u"", 0, 0, F64, {24000000.0}},
    {13, 10740, u"", 0, 0, F64, {12000000.0}},
    {33, 10740, u"", kNotSupported, 267, None, {}},
    {20, 10741, u"", 0, 0, U32, {1}},
    {20, 10742, u"", 0, 0, F64, {13107200.0}},
    {22, 10742, u"", kNotSupported, 267, None, {}},
    {28, 10743, u"", 0, 0, U32, {0}},
    // Analog input.
    {2, 9016, u"", 0, 0, F64s, {800, 1000}},
    {20, 9016, u"", 0, 0, F64s, {2000, 50000}},
    {0, 9016, u"", kNotSupported, 267, None, {}},
    {2, 9017, u"", 0, 0, F64, {1024}},
    {4, 9018, u"", 0, 0, U32, {1}},
    {2, 9018, u"", 0, 0, U32, {0}},
    {28, 9018, u"", kNotSupported, 267, None, {}},
    {20, 9021, u"", 0, 0, F64, {12800000.0 / 256}},
    {22, 9021, u"", 0, 0, F64, {12800000.0 / 256}},
    {2, 9021, u"", 0, 0, F64, {24000000.0 / 500}},
    {16, 9021, u"", 0, 0, F64, {100}},
    {0, 9021, u"", 0, 0, F64, {0}},
    {2, 9025, u"", 0, 0, I32, {14}},
    {0, 9025, u"", 0, 0, I32, {0}},
    {2, 9026, u"ai0", 0, 0, I32s, {10083, 10106}},
    {22, 9026, u"AI3", 0, 0, I32s, {12529}},
    {13, 9026, u"_CJTEMP", 0, 0, I32s, {10083}},
    {13, 9026, u"ai16", kNotSupported, 1907, None, {}},
    {2, 9038, u"", 0, 0, F64, {200}},
    {20, 9038, u"", kNotSupported, 267, None, {}},
    {2, 9043, u"", 0, 0, I32s, {12590, 10264}},
    {20, 9043, u"", 0, 0, I32s, {12590}},
    {0, 9043, u"", 0, 0, I32s, {10264}},
    {2, 10630, u"", 0, 0, I32s, {12491, 12489, 12490}},
    {4, 10630, u"", 0, 0, I32s, {12491}},
    {13, 10630, u"", kNotSupported, 267, None, {}},
    {20, 10636, u"", 0, 0, F64, {50000}},
    {13, 10636, u"", 0, 0, F64, {100}},
    {0, 10636, u"", 0, 0, None, {}},
    {13, 10637, u"", 0, 0, F64, {12000000.0 / 8880}},
    {20, 10638, u"", 0, 0, F64, {12800000.0 / 256 / 31}},
    {22, 10638, u"", 0, 0, F64, {12800000.0 / 128 / 50}},
    {2, 10638, u"", 0, 0, F64, {24000000.0 / 48 / 4294967295.0}},
    {0, 10638, u"", 0, 0, None, {}},
    {16, 10639, u"", 0, 0, U32, {1}},
    {4, 10639, u"", 0, 0, U32, {0}},
    {2, 10640, u"", 0, 0, F64s, {0, 5, -1, 1, -1.25, 1.25, -2, 2, -2.5, 2.5, -4, 4, -5, 5, -10, 10, -20, 20}},
    {16, 10640, u"", 0, 0, F64s, {-0.125, 0.125, -1, 1, -4, 4, -15, 15, -60, 60}},
    {13, 10640, u"", 0, 0, F64s, {-0.078125, 0.078125}},
    {16, 10641, u"", 0, 0, F64s, {-0.025, 0.025}},
    {2, 10641, u"", 0, 0, F64s, {}},
    {0, 10641, u"", kNotSupported, 267, None, {}},
    {16, 10773, u"", 0, 0, F64s, {0, 1050, 0, 10500}},
    {2, 10773, u"", kNotSupported, 267, None, {}},
    {16, 10774, u"", 0, 0, F64s, {-0.0078125, 0.0078125, -0.0625, 0.0625, -0.5, 0.5}},
    {16, 12240, u"", 0, 0, F64s, {-0.0078125, 0.0078125, -0.0625, 0.0625, -0.5, 0.5}},
    {2, 10644, u"", 0, 0, I32s, {10050}},
    {22, 10644, u"", 0, 0, I32s, {10045}},
    {2, 9022, u"ai0", 0, 0, F64s, {20, 10, 5, 4, 2.5, 2, 1.25, 1}},
    {2, 9023, u"AI0", 0, 0, F64s, {-20, -10, -5, -4, -2.5, -2, -1.25, -1}},
    {13, 9022, u"ai0", 0, 0, F64s, {0.078125}},
    {16,
     9022,
     u"ai1",
     0,
     0,
     F64s,
     {10500, 1050, 150, 390, 5050, 505, 0.125, 15, 1, 0.025, 4, 0.5, 60, 0.0625, 0.0078125}},
    {13, 12252, u"", 0, 0, I32s, {10178, 10123}},
    {0, 12252, u"", kNotSupported, 267, None, {}},
    // Analog output.
    {28, 9027, u"", 0, 0, F64, {512}},
    {28, 9028, u"", 0, 0, I32s, {10390, 10388}},
    {2, 9028, u"", 0, 0, I32s, {10390}},
    {28, 9029, u"", 0, 0, F64, {100000}},
    {2, 9029, u"", 0, 0, F64, {0}},
    {28, 9030, u"", 0, 0, I32, {16}},
    {28, 9031, u"", 0, 0, F64s, {0}},
    {28, 9032, u"", 0, 0, F64s, {10}},
    {28, 9039, u"", 0, 0, F64, {400}},
    {28, 9044, u"", 0, 0, I32s, {10264, 10204, 12590}},
    {2, 9044, u"", 0, 0, I32s, {10264}},
    {28, 9045, u"", 0, 0, F64, {10}},
    {28, 9046, u"", 0, 0, F64, {-10}},
    {2, 9045, u"", 0, 0, F64, {5}},
    {28, 10631, u"", kNotSupported, 267, None, {}},
    {28, 10646, u"", 0, 0, U32, {1}},
    {2, 10646, u"", 0, 0, U32, {0}},
    {28, 10647, u"", 0, 0, F64, {100000}},
    {2, 10647, u"", kNotSupported, 267, None, {}},
    {28, 10648, u"", 0, 0, F64, {12000000.0 / 4294967295.0}},
    {28, 10651, u"", 0, 0, F64s, {-10, 10}},
    {2, 10651, u"", 0, 0, F64s, {0, 5}},
    {28, 10652, u"", kNotSupported, 267, None, {}},
    {32, 10652, u"", 0, 0, F64s, {0.0, 0.02}},
    {28, 10659, u"AO3", 0, 0, I32s, {10083}},
    {2, 10659, u"ai0", kNotSupported, 1932, None, {}},
    {28, 12253, u"", 0, 0, I32s, {10178, 10123}},
    {2, 12253, u"", kNotSupported, 267, None, {}},
    // Digital.
    {33, 9033, u"", 0, 0, U32, {1}},
    {37, 9033, u"", 0, 0, U32, {0}},
    {33, 9034, u"", 0, 0, U32, {0}},
    {37, 9050, u"", 0, 0, U32, {1}},
    {33, 9040, u"", 0, 0, F64, {400}},
    {35, 9041, u"", 0, 0, F64, {200}},
    {33, 10649, u"", kNotSupported, 267, None, {}},
    {33, 10650, u"", kNotSupported, 2132, None, {}},
    {33, 10661, u"Port0", 0, 0, U32, {1}},
    {33, 10661, u"port0/line7", 0, 0, U32, {1}},
    {33, 10661, u"port1", kNotSupported, 2034, None, {}},
    {33, 10664, u"port0", kNotSupported, 2051, None, {}},
    {35, 10664, u"port0", 0, 0, U32, {1}},
    {33, 10662, u"port0", 0, 0, U32, {0}},
    {33, 12256, u"port0", 0, 0, I32s, {10178, 10123}},
    {37, 12256, u"port0", kNotSupported, 2051, None, {}},
    {37, 12257, u"port0/line3", 0, 0, I32s, {10178, 10123}},
    {35, 12362, u"", 0, 0, U32, {0}},
    // Miscellaneous.
    {2, 9042, u"", 0, 0, F64, {400}},
    {13, 9042, u"", kNotSupported, 267, None, {}},
    {2, 9036, u"", 0, 0, U32, {32}},
    {4, 10655, u"", 0, 0, U32, {32}},
    {13, 9036, u"", kNotSupported, 267, None, {}},
    {2, 12123, u"", 0, 0, U32, {0}},
    {2, 9035, u"", kNotSupported, 267, None, {}},
    {2, 1, u"", kNotSupported, 267, None, {}},
};

TEST(AttributeReflector, AnswersOverRepresentativeRecords) {
  for (const auto& c : kCases) {
    SCOPED_TRACE("record " + std::to_string(c.record) + " attribute " + std::to_string(c.id));
    const tAnswer answer = ask(c.record, c.id, c.channel);
    EXPECT_EQ(answer.code, c.code);
    if (c.code != 0) {
      EXPECT_EQ(answer.line, c.line);
      EXPECT_EQ(answer.assignments, 0u);  // the value object is untouched
      continue;
    }
    EXPECT_EQ(answer.value.getType(), c.type);
    EXPECT_EQ(numbersOf(answer.value), c.numbers);
  }
}

TEST(AttributeReflector, WideStringAnswers) {
  EXPECT_EQ(ask(4, 9019).value.getWideStringList(), std::vector<std::u16string>{u"PFI0"});
  const tAnswer empty = ask(13, 9019);
  EXPECT_EQ(empty.value.getType(), tValueType::kWideStringList);
  EXPECT_TRUE(empty.value.getWideStringList().empty());
}

TEST(AttributeReflector, MasterTimebaseRateOnEveryTimedRecord) {
  for (const tDeviceDescription* record : kDeviceDescriptions) {
    SCOPED_TRACE(record->productName);
    const tAnswer answer = ask(record, 10740);
    if (record->timebase == nullptr) {
      EXPECT_EQ(answer.code, kNotSupported);
    } else {
      EXPECT_EQ(answer.value.getF64(), record->timebase->masterFrequency);
    }
    // 10629 answers 1 exactly on the records whose first AI flag is set.
    EXPECT_EQ(ask(record, 10629).value.getU32(), record->ai != nullptr && record->ai->aiFlags[0] != 0 ? 1u : 0u);
  }
}

TEST(AttributeReflector, ErrorsStayAndUnansweredIDsLeaveTheValueAlone) {
  tAttributeReflector reflector;
  tStatus2 status;
  halmuControl::tRecordingValue value;
  reflector.getDeviceAttribute(9020, u"", value, status);  // never initialised: no record
  EXPECT_EQ(status.getCode(), kNotSupported);
  tStatus2 error(-50150);
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[2], error);
  reflector.getDeviceAttribute(9020, u"", value, error);
  EXPECT_EQ(error.getCode(), -50150);
  EXPECT_EQ(value.assignments(), 0u);

  // A failing value object passes its error on.
  tStatus2 fresh;
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[2], fresh);
  value.failNextAssign(-50999);
  reflector.getDeviceAttribute(9030, u"", value, fresh);
  EXPECT_EQ(fresh.getCode(), -50999);
}

TEST(AttributeReflector, OpensTheHostsConfigurationAndFinalisesIt) {
  const auto before = ferrouControl::configurationCounts();
  {
    tAttributeReflector reflector;
    tStatus2 status;
    reflector.initialize("localhost", kDevice, kDeviceDescriptions[33], status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(ferrouControl::configurationCounts().live, before.live + 1);
  }
  EXPECT_EQ(ferrouControl::configurationCounts().live, before.live);
  ferrouControl::failConfigurationInitialize(-50401);
  tAttributeReflector reflector;
  tStatus2 status;
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[33], status);
  ferrouControl::failConfigurationInitialize(0);
  EXPECT_EQ(status.getCode(), -50401);
}

class AttributeReflectorPorts : public ::testing::Test {
 protected:
  void SetUp() override {
    ferrouControl::tSimulatedDevice device;
    device.guid = kDevice;
    device.name = u"Dev1";
    device.identifier = 7;
    device.linesInPort = {{u"port0", 8}, {u"port0/line0", 1}};
    device.expansions = {{u"port0/line0:3", {u"port0/line0", u"port0/line1", u"port0/line2", u"port0/line3"}},
                         {u"nowhere", {u"port9"}}};
    device.channelsByUsageType = {{1200010420u, {u"dev1/PORT0", u"Dev1/port0/line0"}}, {1300010421u, {}}};
    ferrouControl::addSimulatedDevice(device);
  }
  void TearDown() override { ferrouControl::clearSimulatedDevices(); }
};

TEST_F(AttributeReflectorPorts, ANameTheTableLacksIsExpandedByTheConfiguration) {
  const tAnswer expanded = ask(33, 10661, u"port0/line0:3");
  EXPECT_EQ(expanded.code, 0);
  EXPECT_EQ(expanded.value.getU32(), 1u);
  const tAnswer list = ask(33, 12256, u"port0/line0:3");
  EXPECT_EQ(numbersOf(list.value), (std::vector<double>{10178, 10123}));
  // An expansion the table does not know either keeps the first lookup's error.
  const tAnswer unknown = ask(33, 10661, u"nowhere");
  EXPECT_EQ(unknown.code, kNotSupported);
  EXPECT_EQ(unknown.line, 2034u);
  // The expansion finds a line without this direction: the first error stands.
  const tAnswer direction = ask(33, 10664, u"port0/line0:3");
  EXPECT_EQ(direction.code, kNotSupported);
  EXPECT_EQ(direction.line, 2034u);
}

TEST_F(AttributeReflectorPorts, LineCountsComeFromTheConfiguration) {
  // The configuration's list is matched case-insensitively ("dev1/PORT0").
  const tAnswer port = ask(33, 10660, u"port0");
  EXPECT_EQ(port.code, 0);
  EXPECT_EQ(port.value.getType(), tValueType::kU32);
  EXPECT_EQ(port.value.getU32(), 8u);
  struct tFailure {
    std::uint32_t id;
    const char16_t* channel;
  } failures[] = {{10660, u"port0/line0"},  // fewer than two lines
                  {10663, u"port0"},        // not among the output channels
                  {10660, u"port7"}};       // no such port
  for (const auto& f : failures) {
    const tAnswer answer = ask(33, f.id, f.channel);
    EXPECT_EQ(answer.code, kNotSupported) << f.id;
    EXPECT_EQ(answer.line, 2198u) << f.id;
  }
  ferrouControl::clearSimulatedDevices();
  EXPECT_EQ(ask(33, 10660, u"port0").code, ferrouControl::kDeviceNotConfigured);
}

TEST(AttributeReflector, AllocationFailuresGiveOutOfMemory) {
  tAttributeReflector reflector;
  tStatus2 init;
  reflector.initialize("localhost", kDevice, kDeviceDescriptions[16], init);
  ASSERT_EQ(init.getCode(), 0);
  for (std::uint64_t n = 1;; ++n) {
    halmuControl::tRecordingValue value;
    tStatus2 status;
    boskuControl::failAllocationAt(n);
    reflector.getDeviceAttribute(10640, u"", value, status);
    boskuControl::failAllocationAt(0);
    if (status.getCode() == 0) {
      EXPECT_EQ(numbersOf(value.value()).size(), 10u);
      EXPECT_GT(n, 2u);
      break;
    }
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
constexpr const tPhysicalInterval* kCandidates[] = {&kHalfVolt, &kThreeVolts, &kTwentyMilliamps, nullptr};
constexpr const tIntervalConstraintRule* kNoRules[] = {nullptr};
constexpr tIntervalConstraintDescription kConstraints = {kCandidates, nullptr, kNoRules, 0, 0};
constexpr tAICurrentBlock kShunt = {0.5, 0.5, -0.5};
constexpr tAIRangeRecord kZeroMillivolts = {0, {0, -3, nPhysicalUnits::kVolts}};
constexpr tAIRangeRecord kFiveVolts = {1, {5, 0, nPhysicalUnits::kVolts}};
constexpr tAIRangeRecord kTenVolts = {1, {10000, -3, nPhysicalUnits::kVolts}};
constexpr tAIRangeRecord kZeroKind = {3, {7, 0, nPhysicalUnits::kAmps}};
constexpr tAIRangeRecord kTwoAmps = {1, {2, 0, nPhysicalUnits::kAmps}};
constexpr const tAIRangeRecord* kRangeRecordList[] = {&kTenVolts, &kZeroKind, &kTwoAmps, &kFiveVolts, nullptr};
constexpr tAIRangeRecordBlock kRangeRecords = {&kZeroMillivolts, &kFiveVolts, kRangeRecordList};
constexpr tAIFrontEndDescription kFrontEnd = {nullptr, 0,       nullptr,       10.0,           -10.0,
                                              &kShunt, nullptr, &kConstraints, &kRangeRecords, nullptr};
constexpr tAIConverterDescription kConverter = {nullptr, &kFrontEnd, 0, 0};
constexpr std::uint32_t kNoFlags[3] = {0, 0, 0};
constexpr tAIDescription kAI = {1,        &kConverter, nullptr, nullptr, nullptr, {0, 0, 0, 0},
                                kNoFlags, nullptr,     nullptr, 0,       ""};

constexpr std::uint32_t kDifferential[] = {2, 5};
constexpr std::uint32_t kReferenced[] = {0, 5};
constexpr std::uint32_t kCurrentUsage[] = {0, 8, 42};
constexpr tPhysicalChannelEntry entry(const char16_t* name, const std::uint32_t* terminals) {
  return {kChannelKindAI, name, 0,  terminals, kCurrentUsage, "",     0, {0, kNoInput}, kNoInput, 0, 0,
          nullptr,        0,    "", 0,         nullptr,       nullptr};
}
constexpr tPhysicalChannelEntry kFirst = entry(u"ai0", kDifferential);
constexpr tPhysicalChannelEntry kInternal = entry(u"shared", kReferenced);
constexpr tPhysicalChannelEntry kSecond = entry(u"Shared", kDifferential);
constexpr const tPhysicalChannelEntry* kFirstList[] = {&kFirst, nullptr};
constexpr const tPhysicalChannelEntry* kInternalList[] = {&kInternal, nullptr};
constexpr const tPhysicalChannelEntry* kSecondList[] = {&kSecond, nullptr};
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

tDeviceDescription syntheticRecord(const tAIDescription* ai) {
  tDeviceDescription record{};
  record.productName = "synthetic";
  record.productNumber = 1;
  const char bus[4] = {' ', 'l', 'c', 't'};
  const char driver[4] = {' ', ' ', 'e', 'm'};
  for (int i = 0; i < 4; ++i) {
    record.busTag[i] = bus[i];
    record.driverTag[i] = driver[i];
  }
  record.ai = ai;
  record.channels = &kChannels;
  return record;
}

TEST(AttributeReflectorSynthetic, LookupsFollowTheListOrder) {
  const tDeviceDescription record = syntheticRecord(&kAI);
  // The internal list is searched before the second list.
  EXPECT_EQ(numbersOf(ask(&record, 9026, u"SHARED").value), std::vector<double>{10106});
  EXPECT_EQ(numbersOf(ask(&record, 9026, u"ai0").value), std::vector<double>{10083});
  EXPECT_EQ(ask(&record, 10629).value.getU32(), 1u);  // " lct" with a route registrar
}

TEST(AttributeReflectorSynthetic, CurrentRangesOverTheShuntAreClampedToTheFrontEnd) {
  const tDeviceDescription record = syntheticRecord(&kAI);
  // 0.5 V over 0.5 ohm is the 1 A range, clamped to the 0.5 A the front end takes;
  // 3 V over the shunt is no current range and is dropped.
  EXPECT_EQ(numbersOf(ask(&record, 10641).value), (std::vector<double>{-0.02, 0.02, -0.5, 0.5}));
  EXPECT_EQ(numbersOf(ask(&record, 10640).value), (std::vector<double>{-0.5, 0.5, -3, 3}));
}

TEST(AttributeReflectorSynthetic, RangeRecords) {
  const tDeviceDescription record = syntheticRecord(&kAI);
  EXPECT_EQ(numbersOf(ask(&record, 10697).value), (std::vector<double>{0, 5, 10}));
  // The ampere query's reference record is 0 mV, which equals {0, 0 V}: not answered.
  EXPECT_EQ(ask(&record, 10699).code, kNotSupported);
}

TEST(AttributeReflectorSynthetic, RangeListsNeedTheConstraints) {
  static constexpr tAIFrontEndDescription frontEnd = {nullptr, 0,       nullptr, 10.0,    -10.0,
                                                      nullptr, nullptr, nullptr, nullptr, nullptr};
  static constexpr tAIConverterDescription converter = {nullptr, &frontEnd, 0, 0};
  static constexpr tAIDescription ai = {1,        &converter, nullptr, nullptr, nullptr, {0, 0, 0, 0},
                                        kNoFlags, nullptr,    nullptr, 0,       ""};
  const tDeviceDescription record = syntheticRecord(&ai);
  const tAnswer answer = ask(&record, 10640);
  EXPECT_EQ(answer.code, -50002);
  EXPECT_EQ(answer.line, 1484u);
  EXPECT_EQ(ask(&record, 9022, u"ai0").code, kNotSupported);
}

}  // namespace
}  // namespace nHolvar100

namespace nHolvar100 {
namespace {

TEST(AttributeReflectorSynthetic, OutputKindsOutsideTheUSBFamilyFollowTheThirdFamilyWord) {
  struct tFamilyCase {
    tDeviceFamilyDescription family;
    std::vector<double> kinds;
  } cases[] = {{{kFamilyThermocoupleDevice, 2, 0, 0}, {10264, 10204}},
               {{kFamilyThermocoupleDevice, 0, 1, 0}, {10264, 10204, 10054}},
               {{kFamilyUSBDevice, 0, 0, 0}, {10264, 10204, 12590}}};
  for (const auto& c : cases) {
    tDeviceDescription record = *kDeviceDescriptions[28];  // AO with a capability word
    record.family = &c.family;
    EXPECT_EQ(numbersOf(ask(&record, 9044).value), c.kinds) << c.family.secondWord << c.family.thirdWord;
  }
}

TEST(AttributeReflectorLifetime, ASecondInitializeReleasesTheFirstConfiguration) {
  ferrouControl::resetConfiguration();
  tStatus2 status;
  const tDeviceDescription* second = findDeviceDescription(29050, status);  // a product 9018 answers 1 for
  ASSERT_EQ(ask(14, 9018).value.getU32(), 0u);
  {
    tAttributeReflector reflector;
    reflector.initialize("localhost", kDevice, kDeviceDescriptions[14], status);
    reflector.initialize("otherhost", kDevice, second, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(ferrouControl::configurationCounts().live, 1);
    halmuControl::tRecordingValue value;
    reflector.getDeviceAttribute(9018, u"", value, status);
    EXPECT_EQ(value.value().getU32(), 1u);
  }
  EXPECT_EQ(ferrouControl::configurationCounts().live, 0);
  ferrouControl::resetConfiguration();
}

}  // namespace
}  // namespace nHolvar100
