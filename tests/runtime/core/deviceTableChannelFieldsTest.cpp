/*
 * Checks the analog input side of the device table: sample format, converter, front end,
 * excitation, and the bridge, current and resistance inputs. Records are addressed by their
 * position in the table, so inserting or moving one shifts the expected values here. One test
 * walks all records for rules that hold on every AI record, and the others compare chosen records
 * with fixed values. Lists in the table end with a zero, a null pointer or an entry without a
 * name, depending on their type.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "runtime/core/deviceDescription.h"

// The channel-side fields of the AI records, as the channel experts read them.
namespace {

using namespace nHolvar100;

const tDeviceDescription& record(std::size_t i) { return *kDeviceDescriptions[i]; }
// Follows three pointers without a check, so the record must have an AI description. Loops over
// the whole table skip the records that lack one before calling this.
const tAIFrontEndDescription& frontEnd(std::size_t i) { return *record(i).ai->converter->frontEnd; }
const tADCDescription& adc(std::size_t i) { return *record(i).ai->converter->adc; }

// Copies a zero-terminated list without its terminator: 2, 4, 0 becomes {2, 4}. A null list gives
// an empty vector.
std::vector<std::int32_t> wireList(const std::int32_t* list) {
  std::vector<std::int32_t> out;
  for (; list != nullptr && *list != 0; ++list) out.push_back(*list);
  return out;
}

TEST(DeviceTableChannelFields, EveryAIRecordKeepsItsInvariants) {
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    const tAIDescription* ai = record(i).ai;
    if (ai == nullptr) continue;
    SCOPED_TRACE(record(i).productName);
    ASSERT_NE(ai->sampleFormat, nullptr);
    // Stored once: the FIFO size is the input word, the resolution the 9025 word.
    EXPECT_EQ(ai->sampleFormat->fifoSizeInBytes, ai->inputWord);
    EXPECT_EQ(ai->adcKind(), ai->modeWord);
    EXPECT_EQ(adc(i).resolution(), adc(i).attribute9025Word);
    EXPECT_EQ(adc(i).oneResolutionFlag, 1u);
    EXPECT_EQ(adc(i).alternateResolution, adc(i).resolution());
    // Samples of up to 16 bits take two bytes and wider ones four, so a 24-bit converter needs 4.
    EXPECT_EQ(ai->sampleFormat->bytesPerSample, adc(i).resolution() <= 16 ? 2u : 4u);
    // The flag has to be set exactly when one converter serves the inputs; both sides are compared
    // as truth values.
    EXPECT_EQ(frontEnd(i).sharedConverterFlag != 0, ai->converterCount == 1);
    EXPECT_EQ(frontEnd(i).upperInputLimit(), frontEnd(i).voltageMaximum);
    ASSERT_NE(frontEnd(i).scanBlock, nullptr);
    EXPECT_EQ(frontEnd(i).scanBlock->scanListCapacity, 0u);
    EXPECT_EQ(frontEnd(i).coefficientScale.enable, 0u);
    // The OR of the four words is 0 only if all four are 0.
    EXPECT_EQ(ai->unsignedDataWord | ai->runTimeChangeFlag | ai->sharedInputFlag | frontEnd(i).channelSortFlag, 0u);
    EXPECT_LE(adc(i).fastestConversionTicks, adc(i).slowestConversionTicks);
    if (record(i).calibration != nullptr) {
      EXPECT_EQ(record(i).calibration->flagWord(), record(i).calibration->capabilities);
      EXPECT_EQ(record(i).calibration->coldJunctionList, nullptr);
    }
  }
}

struct tRecordCase {
  // Position in kDeviceDescriptions, not a product number.
  std::size_t record;
  std::uint32_t leftJustified;
  std::uint32_t extraSamples;
  std::uint32_t fastestTicks;
  std::uint32_t slowestTicks;
  std::uint32_t flagsWord;
  // Distance from a channel to its differential partner: with 4, ai0 pairs with ai4.
  std::uint32_t pairOffset;
};

TEST(DeviceTableChannelFields, PerRecordConverterAndFrontEndValues) {
  const tRecordCase cases[] = {
      {2, 0, 0, 500, 500, 0, 1},                     // Lumenkit: two channels, one converter
      {4, 0, 0, 2400, 2400, 0, 4},                   // USB-L502: ai0 pairs with ai4
      {12, 1, 0, 1000000, 1000000, 0x80000003u, 8},  // K404: left-justified, auto-zero bit 31
      {13, 0, 2, 8880, 8880, 3, 16},                 // K405: 16 channels, 32 terminals
      {16, 0, 0, 120000, 4294967295u, 0, 8},         // K408
      {20, 0, 0, 256, 7936, 0, 8},                   // K410
      {22, 0, 0, 256, 6400, 0, 0},                   // K411: no terminal map
  };
  for (const tRecordCase& c : cases) {
    SCOPED_TRACE(record(c.record).productName);
    EXPECT_EQ(record(c.record).ai->sampleFormat->leftJustifiedFlag, c.leftJustified);
    EXPECT_EQ(adc(c.record).extraSampleCount, c.extraSamples);
    EXPECT_EQ(adc(c.record).fastestConversionTicks, c.fastestTicks);
    EXPECT_EQ(adc(c.record).slowestConversionTicks, c.slowestTicks);
    EXPECT_EQ(frontEnd(c.record).flagsWord, c.flagsWord);
    EXPECT_EQ(frontEnd(c.record).scanBlock->differentialPairOffset, c.pairOffset);
  }
  // The K404's raw codes: 4-byte containers of 24-bit codes divide by 256.
  const tAISampleFormatBlock& k404 = *record(12).ai->sampleFormat;
  // 8 * 4 - 24 leaves 8 unused bits, and 2 to the power 8 is 256. The codes are left-justified, so
  // those are the low bits.
  EXPECT_EQ(std::ldexp(1.0, static_cast<int>(8 * k404.bytesPerSample - adc(12).resolution())), 256.0);
}

TEST(DeviceTableChannelFields, ExcitationOptionsAndTables) {
  EXPECT_EQ(kNoExcitationOption->kind, kExcitationKindNone);
  EXPECT_EQ(kUnspecifiedExcitationOption->kind, kExcitationKindUnspecified);
  EXPECT_EQ(kExternalExcitationOption->kind, kExcitationKindExternal);
  EXPECT_EQ(kExcitationOptions[1].code, 10388u);  // 500 uA
  EXPECT_EQ(tPhysicalValue::toDouble(kExcitationOptions[1].value), 500e-6);
  EXPECT_DOUBLE_EQ(tPhysicalValue::toDouble(kExcitationOptions[7].value), 3.3);

  struct tCase {
    std::size_t record;
    // Codes in the order in which the record offers them; the comparison below is sensitive to
    // that order.
    std::vector<std::uint32_t> offeredCodes;
    std::uint32_t perChannel;
    std::uint32_t maximumCurrentCode;
  };
  const tCase cases[] = {
      {16, {10230, 10388, 10100, 10348}, 1, 10109},  // K408
      {22, {8}, 0, 16},                              // K411
      {24, {8, 10348}, 1, 16},                       // K412B
      {25, {10230, 32, 10100, 10279, 10209}, 0, 10109},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(record(c.record).productName);
    const tAIExcitationDescription* excitation = frontEnd(c.record).excitation;
    ASSERT_NE(excitation, nullptr);
    std::vector<std::uint32_t> codes;
    // The list holds pointers and ends with a null one.
    for (const tAIExcitationOption* const* o = excitation->options->offeredOptions; *o != nullptr; ++o) {
      // Together with the next check this proves that the pointer leads into the shared array. A
      // copy with equal content would fail.
      EXPECT_GE(*o, kExcitationOptions);  // options are shared by identity
      EXPECT_LT(*o, kExcitationOptions + kExcitationOptionCount);
      codes.push_back((*o)->code);
    }
    EXPECT_EQ(codes, c.offeredCodes);
    EXPECT_EQ(excitation->perChannelFlag, c.perChannel);
    EXPECT_EQ(excitation->options->maximumCurrentOption->code, c.maximumCurrentCode);
    // The list itself must exist, since it is dereferenced here, but its first element is already
    // the terminator.
    EXPECT_EQ(*excitation->options->conditionalOptions, nullptr);
  }
  for (std::size_t i : {2u, 13u, 20u}) EXPECT_EQ(frontEnd(i).excitation, nullptr) << i;
}

TEST(DeviceTableChannelFields, BridgeCurrentAndResistanceInputs) {
  for (std::size_t i = 0; i < kDeviceDescriptionCount; ++i) {
    if (record(i).ai == nullptr) continue;
    // Records 16 and 17 are the two K408 variants. Record 25 shares their bridge input and input
    // sources but has no current input, as the third check shows.
    const bool bridgeFrontEnd = i == 16 || i == 17 || i == 25;
    EXPECT_EQ(frontEnd(i).bridgeInput != nullptr, bridgeFrontEnd) << i;
    EXPECT_EQ(frontEnd(i).inputSources != nullptr, bridgeFrontEnd) << i;
    EXPECT_EQ(frontEnd(i).currentInput() != nullptr, i == 16 || i == 17) << i;
  }
  const tAIBridgeInputDescription& k408 = *frontEnd(16).bridgeInput;
  EXPECT_EQ(k408.quarterBridgeCompletionFlag, 1u);
  EXPECT_EQ(k408.lowerLimit, -0.5);
  EXPECT_EQ(k408.upperLimit, 0.5);
  const tAIBridgeInputDescription& k413 = *frontEnd(25).bridgeInput;
  EXPECT_EQ(k413.quarterBridgeCompletionFlag, 0u);
  // A range twenty times narrower than the K408's 0.5.
  EXPECT_EQ(k413.lowerLimit, -0.025);
  EXPECT_EQ(k413.upperLimit, 0.025);

  const tAIInputSource* sources = frontEnd(25).inputSources;
  EXPECT_EQ(std::u16string(sources[0].name), u"_external_channel");
  EXPECT_EQ(std::u16string(sources[1].name), u"_aignd_vs_aignd");
  EXPECT_EQ(sources[1].positiveInput & sources[1].negativeInput, kNoInput);
  // An entry without a name ends the source list, so this record has two sources.
  EXPECT_EQ(sources[2].name, nullptr);

  const tAICurrentInputDescription& current = *frontEnd(16).currentInput();
  EXPECT_EQ(current.firstValue(), 20.0);
  EXPECT_EQ(current.voltageMeasuredFlag, 0u);
  const tAIResistanceInputDescription& resistance = *frontEnd(16).resistanceInput();
  // The two lists differ in their first entry: 2 or 4 wires for one code, 3 or 4 for the other.
  EXPECT_EQ(wireList(resistance.wireConfigurations[kWireListFor10278]), (std::vector<std::int32_t>{2, 4}));
  EXPECT_EQ(wireList(resistance.wireConfigurations[kWireListFor10301]), (std::vector<std::int32_t>{3, 4}));

  std::int32_t status = 0;
  EXPECT_EQ(tPhysicalValue::toDouble(kZeroInterval.high), 0.0);
  // Compares against an interval built in place from two kZeroVolts values, so it is the content
  // that has to match, not the object.
  EXPECT_TRUE(tPhysicalInterval::isEqual(kZeroInterval, {kZeroVolts, kZeroVolts}, status));
  EXPECT_EQ(kZeroInterval.low.unit, 1);
}

}  // namespace
