/*
 * Runs the calibration data retrievers over EEPROM images made by the builder and checks the
 * coefficients and status codes they deliver. A test creates a retriever by class name,
 * initializes it with a simulated device object and a device record, and lets it load the image
 * through the device's EEPROM capability or, where the record asks for it, through a runtime. It
 * then describes a channel by numbered attributes, which the retriever captures to find the
 * channel's entry in the image. Simulated devices skip the image and get nominal values. Record
 * copies let a test change single fields.
 */
#include "calibration/qbayCalibrationDataRetriever.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "eeprom/qbayStatusCodes.h"
#include "qbayImageBuilder.h"
#include "retrieverFixture.h"
#include "runtime/core/statusCodes.h"
#include "simulatedDevice.h"

namespace holvaruTest {
namespace {

using halmuControl::tAttributeChannelExpert;
using nHoldex100::tBaseQBayCalibrationDataRetriever;
using nHolvaruTest::tQBayImageBuilder;
using nTosk110::tCalibrationContext;
using nWenda100::tStatus2;

// The retrievers are created by these names, so each must match the registered class name to the
// letter.
constexpr char kAI[] = "nHoldex100::tBaseQBay_AICalibrationDataRetriever";
constexpr char kHardware[] = "nHoldex100::tQBay_AIHardwareCalibrationDataRetriever";
constexpr char kZCal[] = "nHoldex100::tQBay_ZCalCalibrationDataRetriever";
constexpr char kK405[] = "nHoldex100::tK405CalibrationDataRetriever";
constexpr char kAO[] = "nHoldex100::tBaseQBay_AOCalibrationDataRetriever";

// Writes the high byte first, the order in which the image holds its numbers: 1000 becomes 00 00
// 03 E8.
void putU32(tQBayImageBuilder& b, std::uint32_t at, std::uint32_t v) {
  b.putBytes(at, {std::uint8_t(v >> 24), std::uint8_t(v >> 16), std::uint8_t(v >> 8), std::uint8_t(v)});
}
// Stores the float's bit pattern, not its rounded value: 0.25f is written as 3E 80 00 00. memcpy
// gets at the bits without breaking the aliasing rules.
void putFloat(tQBayImageBuilder& b, std::uint32_t at, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  putU32(b, at, bits);
}

// The block length takes one byte only for the products 0x70A4 and 0x70A5. The flag must fit the
// product, since the builder lays out the image by it.
tQBayImageBuilder builderFor(std::uint16_t product, std::uint32_t size = 1024) {
  tQBayImageBuilder b;
  b.product = product;
  b.size = size;
  b.oneByteBlockLength = product == 0x70A4 || product == 0x70A5;
  return b;
}

// The self area's coefficient block.
std::uint32_t block(const tQBayImageBuilder& b) { return b.layout.coefficients(1); }

// Mind the order of the numbers: the lower limit is 6166 and the upper one 6165.
void limits(tAttributeChannelExpert& channel, double lower, double upper, const std::u16string& name) {
  channel.setF64(6166, lower);
  channel.setF64(6165, upper);
  channel.setWideString(6389, name);
}

// The reference points into the object that r holds, so it must not be used once r is gone.
tBaseQBayCalibrationDataRetriever& base(tRetrieverPtr& r) {
  auto* b = nTrell100::cast<tBaseQBayCalibrationDataRetriever>(r.get());
  EXPECT_NE(b, nullptr);
  return *b;
}

using tQBayRetrievers = tRetrieverTest;

// Every retriever class by name over images from the builder.
TEST_F(tQBayRetrievers, CoefficientsByClass) {
  // A channel is set up by a function because the classes need different attributes. The expected
  // coefficients run from the constant term upward, and an empty list means that none may be
  // delivered.
  struct tCase {
    const char* name;
    const char* className;
    std::uint32_t simulated;
    const nHolvar100::tDeviceDescription* record;
    std::vector<std::uint8_t> image;
    std::function<void(tAttributeChannelExpert&)> channel;
    std::vector<double> expected;
    std::int32_t code;
  };
  const auto* k402 = tableRecord(0x70A4);
  tQBayImageBuilder k402Image = builderFor(0x70A4);
  // A channel's entry has 8 bytes, the offset and then the gain, so ai3 starts 24 bytes into the
  // block. Both count in steps of 1e-9: 1000 is 0.000001 and 2000000000 is 2.0. With 12-bit codes
  // the constant term becomes -0.000001 - 2048 x 2.0 = -4096.000001.
  putU32(k402Image, block(k402Image) + 3 * 8, 1000);            // ai3 offset, i32
  putU32(k402Image, block(k402Image) + 3 * 8 + 4, 2000000000);  // ai3 gain, u32
  static tRecordCopy fourteenBits(0x70A4);
  // 14 bits in a 2-byte sample leave two spare bits. Once the codes are left-justified, the gain
  // shrinks by 4, from 2.0 to 0.5, while the bipolar shift uses the full 16 bits: 32768 x 2.0 =
  // 65536.
  fourteenBits.adc.attribute9025Word = 14;
  // The copy has to point at its own sample format; otherwise the flag set below would never reach
  // the retriever through the record.
  ASSERT_EQ(fourteenBits.ai.sampleFormat, &fourteenBits.sampleFormat);
  ASSERT_EQ(fourteenBits.sampleFormat.bytesPerSample, 2u);
  ASSERT_EQ(fourteenBits.sampleFormat.leftJustifiedFlag, 0u);  // 0x70A4: not aligned high
  fourteenBits.sampleFormat.leftJustifiedFlag = 1;
  static tRecordCopy zcal(0x70A4);
  zcal.capabilities.capabilityBits = 0x6D;
  zcal.aiLayout.zcalType = 1;
  tQBayImageBuilder zcalImage = builderFor(0x70A4);
  // The ZCal block starts with four floats, 16 bytes, and the ranges follow with 8 bytes each; -5
  // to 5 is the second of them, hence 16 + 8.
  const std::uint32_t z = block(zcalImage);
  // Stored from the cubic term down, but delivered from the constant term up. Each is multiplied
  // by the range's gain of 2.0, and the range's offset is taken from the constant term: 0.5 x 2.0
  // - 0.000001 = 0.999999, then 3.0, -4.0 and 0.5.
  putFloat(zcalImage, z, 0.25f), putFloat(zcalImage, z + 4, -2.0f), putFloat(zcalImage, z + 8, 1.5f),
      putFloat(zcalImage, z + 12, 0.5f);                                               // a3 .. a0
  putU32(zcalImage, z + 16 + 8, 1000), putU32(zcalImage, z + 16 + 8 + 4, 2000000000);  // range (-5, 5)
  const auto* k415 = tableRecord(0x70A7);
  tQBayImageBuilder k415Image = builderFor(0x70A7);
  // With a stored gain of 0 the retriever goes on with 1.0 and reports a warning, so the expected
  // result is -0.000001 and 1.0 instead of a division by zero.
  putU32(k415Image, block(k415Image) + 8, 1000);  // ao1 offset, gain 0
  tQBayImageBuilder k415Gain = builderFor(0x70A7);
  // Output coefficients turn volts into codes, so the stored line is inverted: the offset's sign
  // changes and both terms are divided by the gain. An offset of -0.000001 and a gain of 0.5 give
  // 0.000002 and 2.0.
  putU32(k415Gain, block(k415Gain) + 8, 0xFFFFFC18u);  // -1000
  putU32(k415Gain, block(k415Gain) + 8 + 4, 500000000);

  const auto ai3 = [](tAttributeChannelExpert& c) { limits(c, -10.0, 10.0, u"Dev1/ai3"); };
  // An output channel is described by the single value 6194 in place of the two limits the input
  // channels have.
  const auto ao1 = [](tAttributeChannelExpert& c) {
    c.setWideString(6389, u"Dev1/ao1");
    c.setF64(6194, 10.0);
  };
  // Simulated entries have an empty image and expect nominal values with offset 0: 20 V over 4095
  // steps is about 0.00488 V per code for input, and 65536 codes over 20 V is 3276.8 codes per
  // volt for output. Wherever an attribute that a class needs is absent, the result is
  // kWrongObjectClass and no coefficients.
  const tCase cases[] = {
      {"simulated +-10 V", kAI, 1, k402, {}, ai3, {0.0, 20.0 / 4095.0}, 0},
      {"stored offset and gain", kAI, 0, k402, k402Image.image(), ai3, {-0.000001 - 2048 * 2.0, 2.0}, 0},
      // Codes of 16 bits for the bipolar shift, two bits of alignment for the gain.
      {"14-bit converter", kAI, 0, &fourteenBits.record, k402Image.image(), ai3, {-0.000001 - 32768 * 2.0, 2.0 / 4}, 0},
      {"14-bit converter, simulated", kAI, 1, &fourteenBits.record, {}, ai3, {0.0, 20.0 / 65535.0 / 4}, 0},
      {"ZCal polynomial",
       kZCal,
       0,
       &zcal.record,
       zcalImage.image(),
       [](tAttributeChannelExpert& c) {
         limits(c, -5.0, 5.0, u"Dev1/ai0");
         // This class needs attribute 1685 besides the limits; the case after this one leaves it
         // out and fails.
         c.setI32(1685, 10322);
       },
       {0.5 * 2.0 - 0.000001, 1.5 * 2.0, -2.0 * 2.0, 0.25 * 2.0},
       0},
      {"ZCal without a measurement type",
       kZCal,
       0,
       &zcal.record,
       zcalImage.image(),
       [](tAttributeChannelExpert& c) { limits(c, -5.0, 5.0, u"Dev1/ai0"); },
       {},
       nHolvar100::kWrongObjectClass},
      {"AO gain 0", kAO, 0, k415, k415Image.image(), ao1, {-0.000001, 1.0}, nHoldex100::kZeroGainWarning},
      {"AO stored", kAO, 0, k415, k415Gain.image(), ao1, {0.000001 / 0.5, 1.0 / 0.5}, 0},
      {"AO simulated, 16 bits, bipolar", kAO, 1, k415, {}, ao1, {0.0, 65536.0 / 20.0}, 0},
      {"AO simulated without 6194",
       kAO,
       1,
       k415,
       {},
       [](tAttributeChannelExpert& c) { c.setWideString(6389, u"Dev1/ao1"); },
       {},
       nHolvar100::kWrongObjectClass},
      {"missing limit",
       kAI,
       1,
       k402,
       {},
       [](tAttributeChannelExpert& c) { c.setF64(6166, -10.0); },
       {},
       nHolvar100::kWrongObjectClass},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tStatus2 status;
    tRetrieverPtr r = loaded(c.className, device(c.simulated, c.image), c.record, status);
    // Loading must succeed in every case, so the code checked further down can only come from
    // computing the coefficients.
    EXPECT_EQ(status.getCode(), 0);
    tAttributeChannelExpert channel;
    c.channel(channel);
    const std::vector<double> got = coefficients(*r, channel, status);
    EXPECT_EQ(status.getCode(), c.code);
    // Sizes are compared fatally, because the loop below indexes both lists together.
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t i = 0; i < got.size(); ++i)
      EXPECT_NEAR(got[i], c.expected[i], 1e-9 * std::fabs(c.expected[i]) + 1e-15) << i;
    // Warnings are positive and still deliver coefficients, hence >= 0. Input classes read 6166
    // and output classes 6194, so the sum covers both kinds: the value must have been refreshed
    // and not taken as it stood.
    if (c.code >= 0 && !c.expected.empty()) {
      EXPECT_GE(channel.refreshes(6166) + channel.refreshes(6194), 1u);
    }
  }
}

TEST_F(tQBayRetrievers, HardwareWordsAndTheK405Offset) {
  const auto* k408 = tableRecord(0x730C);
  tQBayImageBuilder image = builderFor(0x730C, 2048);
  image.layout.n = 400;
  // One set is a 3-byte offset and a 3-byte gain, 6 bytes. Set 2 x 21 + 17 = 59 therefore starts
  // 354 bytes into the block.
  const std::uint32_t set = block(image) + 59 * 6;  // ai2, half bridge -0.5 to 0.5: set 2 x 21 + 17
  image.putBytes(set, {0x80, 0x00, 0x01});          // offset, i24
  image.putBytes(set + 3, {0x80, 0x00, 0x00});      // gain, u24
  const auto halfBridge = [](tAttributeChannelExpert& c, const std::u16string& name) {
    limits(c, -0.5, 0.5, name);
    c.setI32(1685, 10300);
    c.setI32(135, 10187);
    c.setU32(10748, 3);
  };
  struct tCase {
    const char* name;
    std::uint32_t simulated;
    std::u16string channel;
    bool with10748;
    std::vector<std::uint32_t> expected;
    std::int32_t code;
  };
  // Both stored words have their top bit set, but only the signed offset is extended: 800001
  // becomes FF800001, while the gain 800000 becomes 00800000. The cold junction channel is
  // recognized whatever the case of its name and has no words, which is not an error. A simulated
  // device gives two zeros.
  const tCase cases[] = {
      {"raw words", 0, u"Dev1/ai2", true, {0xFF800001u, 0x00800000u}, 0},
      {"cold junction in capitals", 0, u"Dev1/_CJTEMP0", true, {}, 0},
      {"simulated", 1, u"Dev1/ai2", true, {0, 0}, 0},
      {"without 10748", 0, u"Dev1/ai2", false, {}, nHolvar100::kWrongObjectClass},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tStatus2 status;
    tRetrieverPtr r =
        loaded(kHardware, device(c.simulated, c.simulated ? std::vector<std::uint8_t>{} : image.image()), k408, status);
    ASSERT_EQ(status.getCode(), 0);
    tAttributeChannelExpert channel;
    halfBridge(channel, c.channel);
    // The lambda has set every attribute, so taking this one away again makes it the only thing
    // missing.
    if (!c.with10748) channel.remove(10748);
    nArbo200::tVector<std::uint32_t> words;
    words.push_back(77);  // emptied first
    nTrell100::cast<nHoldex100::iHardwareCalibrationDataRetriever>(r.get())->getHardwareCoefficients(&channel.expert(),
                                                                                                     words, status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(std::vector<std::uint32_t>(words.begin(), words.end()), c.expected);
    // Only the case that reads stored words is checked here, and it must refresh the attribute
    // exactly once.
    if (c.with10748 && c.simulated == 0 && !c.expected.empty()) {
      EXPECT_EQ(channel.refreshes(10748), 1u);
    }
  }

  // The K405's software coefficients are nominal, less the offset while the mode asks for it.
  tStatus2 status;
  tRetrieverPtr r = loaded(kK405, device(0, {}), tableRecord(0x7449), status);
  // The outcome of loading an empty image is dropped on purpose of what follows: the K405's
  // coefficients below come from the limits alone and need no image.
  status = tStatus2();
  auto* k405 = nTrell100::cast<nHoldex100::iK405CalibrationDataRetriever>(r.get());
  ASSERT_NE(k405, nullptr);
  tAttributeChannelExpert channel;
  limits(channel, -2.5, 2.5, u"Dev1/ai0");
  // The span of 5 V over 2^24 - 1 steps is about 2.98e-7 V per code, and 2^23 of those put the
  // constant term near -2.5. The comparisons are exact, so a formula that rounds differently would
  // fail them.
  const double gain = 5.0 / (std::ldexp(1.0, 24) - 1.0);
  const double nominal = -std::ldexp(1.0, 23) * gain;
  EXPECT_EQ(coefficients(*r, channel, status), (std::vector<double>{nominal, gain}));
  // The mode must be on for the offset to count; 0.25 is then taken from the constant term and the
  // gain stays as it is.
  k405->setOffsetMode(1, status);
  k405->setOffset(0.25, status);
  EXPECT_EQ(coefficients(*r, channel, status), (std::vector<double>{nominal - 0.25, gain}));
  tStatus2 failing(-1);
  k405->setOffset(1.0, failing);  // kept only on a good status
  EXPECT_EQ(coefficients(*r, channel, status), (std::vector<double>{nominal - 0.25, gain}));
  // Switching the mode off brings back the nominal term even though an offset was set.
  k405->setOffsetMode(0, status);
  EXPECT_EQ(coefficients(*r, channel, status), (std::vector<double>{nominal, gain}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(tQBayRetrievers, InitializeReadsIdentityAndReadiness) {
  struct tCase {
    const char* name;
    std::uint32_t ready, simulated;
    HRESULT guidFault;
    std::int32_t code;
    std::uint32_t simulatedAfter;
  };
  // The simulated flag is taken over only when initialization succeeds: the device that isn't
  // ready is simulated too, yet the retriever reports 0. One particular result of the identity
  // call is translated to kConfigurationCallFailed, while other failures such as E_FAIL keep their
  // value.
  const tCase cases[] = {
      {"ready, simulated", 1, 1, 0, 0, 1},
      {"not ready", 0, 1, 0, nHoldex100::kCalibrationNotReady, 0},
      {"identity call failed", 1, 0, nHoldex100::kConfigurationCallFailedResult, nHolvar100::kConfigurationCallFailed,
       0},
      {"identity other failure", 1, 0, E_FAIL, E_FAIL, 0},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* object = device(c.simulated, {}, c.ready);
    // A fault of 0 stands for none, so the slot is left alone.
    if (c.guidFault != 0) ferrouControl::failObjectSlot(object, ferrouControl::kSlotGUID, c.guidFault);
    tRetrieverPtr r = make(kAI);
    tStatus2 status;
    r->initialize(nHoldex100::ItessaObjectEZPtr(object), tableRecord(0x70A4), status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(base(r).simulated(), c.simulatedAfter);
  }
  tRetrieverPtr r = make(kAI);
  tStatus2 status;
  r->initialize(nHoldex100::ItessaObjectEZPtr(), tableRecord(0x70A4), status);
  EXPECT_EQ(status.getCode(), nHolvar100::kNullPointer);
  // The argument clears the status and passes it on, so the second null-pointer code must come
  // from the load itself and not from the initialize before it.
  r->loadCalibrationData(status = tStatus2());
  EXPECT_EQ(status.getCode(), nHolvar100::kNullPointer);
}

TEST_F(tQBayRetrievers, LoadThroughTheCapability) {
  const std::vector<std::uint8_t> image = builderFor(0x70A4).image();
  struct tCase {
    const char* name;
    std::function<void(ferrouControl::tEEPROMCapabilitySeed&)> fault;
    std::uint32_t capabilityStatus;
    std::int32_t code;
    bool map;
  };
  // A warning from the capability is merged into the status and the load goes on; an error ends it
  // without a map. The count read must equal the reported size exactly, so one byte too few and
  // one too many are refused alike.
  const tCase cases[] = {
      {"clean", [](auto&) {}, 0, 0, true},
      {"capability status warning merged", [](auto&) {}, 200013, 200013, true},
      {"capability status error", [](auto&) {}, static_cast<std::uint32_t>(-200999), -200999, false},
      {"no capability", [](auto& s) { s.found = false; }, 0, nHoldex100::kNoEEPROMCapability, false},
      {"null capability", [](auto& s) { s.nullCapability = true; }, 0, nHolvar100::kNullPointer, false},
      {"no interface", [](auto& s) { s.noInterface = true; }, 0, nHoldex100::kNoEEPROMCapability, false},
      {"query fails", [](auto& s) { s.queryResult = nHoldex100::kConfigurationCallFailedResult; }, 0,
       nHolvar100::kConfigurationCallFailed, false},
      {"read fails", [](auto& s) { s.readResult = E_FAIL; }, 0, E_FAIL, false},
      {"one byte short", [](auto& s) { s.countSkew = -1; }, 0, nHoldex100::kEEPROMReadCountMismatch, false},
      {"one byte long", [](auto& s) { s.countSkew = 1; }, 0, nHoldex100::kEEPROMReadCountMismatch, false},
      {"huge size", [](auto& s) { s.reportedSize = 0xFFFFFFF0u; }, 0, nHoldex100::kEEPROMReadCountMismatch, false},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* object = device(0, image, 1, c.capabilityStatus);
    // The seed begins as a faultless capability with the same image; the case then spoils one
    // property of it, and it replaces the one the device was made with.
    ferrouControl::tEEPROMCapabilitySeed seed;
    seed.contents = image;
    c.fault(seed);
    ferrouControl::setEEPROMCapability(object, seed);
    tStatus2 status;
    tRetrieverPtr r = loaded(kAI, object, tableRecord(0x70A4), status);
    EXPECT_EQ(status.getCode(), c.code);
    EXPECT_EQ(base(r).contentMap() != nullptr, c.map);
    // Only the huge-size case sets a size, 0xFFFFFFF0 or nearly 4 GiB, so this picks it out from
    // the two skewed counts with the same code.
    if (c.code == nHoldex100::kEEPROMReadCountMismatch && seed.reportedSize != 0) {
      EXPECT_EQ(base(r).image().size(), 0u);  // refused before any allocation
    }
  }

  // A simulated device never touches the capability.
  auto* object = device(1, image);
  tStatus2 status;
  tRetrieverPtr r = loaded(kAI, object, tableRecord(0x70A4), status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(ferrouControl::capabilityCalls(object).lookups, 0u);
  EXPECT_EQ(base(r).contentMap(), nullptr);

  // A second load reads again and keeps the map.
  auto* real = device(0, image);
  tRetrieverPtr twice = loaded(kAI, real, tableRecord(0x70A4), status);
  // The address is noted before the second load, because the map must stay the same object while
  // the bytes are read again.
  const auto* map = base(twice).contentMap();
  twice->loadCalibrationData(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(base(twice).contentMap(), map);
  EXPECT_EQ(ferrouControl::capabilityCalls(real).reads, 2u);
}

TEST_F(tQBayRetrievers, ItemsDecodeByType) {
  // storedType goes into the layout and fixes how many bytes the item has; readType is what the
  // caller asks for. They differ only in the two failing cases.
  struct tCase {
    const char* name;
    std::uint32_t storedType;  // the layout's offset type
    std::vector<std::uint8_t> bytes;
    std::uint32_t readType;
    double value;
    std::uint32_t raw;
    std::int32_t code;
  };
  auto f = [](float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    return std::vector<std::uint8_t>{std::uint8_t(bits >> 24), std::uint8_t(bits >> 16), std::uint8_t(bits >> 8),
                                     std::uint8_t(bits)};
  };
  // Integers give their 32-bit pattern as the raw word, with the sign extended for signed types.
  // Floats are cut to whole numbers first: 1.5 gives 1 and -1.5 gives -1, which is FFFFFFFF; 1e30
  // fits no 64-bit integer and gives 0. Reading three stored bytes as the two-byte type 2 is an
  // invalid argument, and the unknown type 9 an invalid selector.
  const tCase cases[] = {
      {"i24", 3, {0x80, 0x00, 0x00}, 3, -8388608.0, 0xFF800000u, 0},
      {"u24", 6, {0x80, 0x00, 0x00}, 6, 8388608.0, 0x00800000u, 0},
      {"i16", 2, {0xFF, 0xFE}, 2, -2.0, 0xFFFFFFFEu, 0},
      {"u16", 5, {0xFF, 0xFE}, 5, 65534.0, 0x0000FFFEu, 0},
      {"i32", 4, {0xFF, 0xFF, 0xFF, 0xFF}, 4, -1.0, 0xFFFFFFFFu, 0},
      {"float 1.5", 1, f(1.5f), 1, 1.5, 1u, 0},
      {"float -1.5", 1, f(-1.5f), 1, -1.5, 0xFFFFFFFFu, 0},
      {"float beyond 64 bits", 1, f(1e30f), 1, double{1e30f}, 0u, 0},
      {"length mismatch", 3, {0x80, 0x00, 0x00}, 2, 0.0, 0u, nHolvar100::kInvalidArgument},
      {"unknown type", 3, {0x80, 0x00, 0x00}, 9, 0.0, 0u, nHolvar100::kInvalidSelector},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    tRecordCopy copy(0x70A4);
    copy.aiLayout.offsetType = c.storedType;
    tQBayImageBuilder image = builderFor(0x70A4);
    image.putBytes(block(image), c.bytes);  // ai0's offset
    tStatus2 status;
    tRetrieverPtr r = loaded(kAI, device(0, image.image()), &copy.record, status);
    ASSERT_EQ(status.getCode(), 0);
    tAttributeChannelExpert channel;
    limits(channel, -10.0, 10.0, u"ai0");
    tCalibrationContext context;
    base(r).captureChannelAttributes(&channel.expert(), context, status);
    // The item and the content selector are set by hand because the test calls the item readers
    // directly, without the coefficient method around them.
    context.setI32(10717, 14685, status);
    base(r).contentMap()->contentSelector = 14693;
    // Two statuses, so that an error from the first reader can't keep the second from doing its
    // work.
    tStatus2 scaled, raw;
    // Only the scaled reader applies the factor: the i24 item gives -8388608 x 2.0 = -16777216,
    // while its raw word stays FF800000.
    EXPECT_DOUBLE_EQ(base(r).readCalibrationItem(context, 2.0, c.readType, scaled), 2.0 * c.value);
    EXPECT_EQ(base(r).readRawCalibrationItem(context, c.readType, raw), c.raw);
    EXPECT_EQ(scaled.getCode(), c.code);
    EXPECT_EQ(raw.getCode(), c.code);
  }

  // An empty image, and an item past the image's end.
  tStatus2 status;
  tRetrieverPtr r = loaded(kAI, device(0, {}), tableRecord(0x70A4), status);
  tCalibrationContext context;
  tStatus2 empty;
  EXPECT_EQ(base(r).readCalibrationItem(context, 1.0, 4, empty), 0.0);
  EXPECT_EQ(empty.getCode(), nHolvar100::kEEPROMImageInvalid);
  tRetrieverPtr past = loaded(kAI, device(0, builderFor(0x70A4).image()), tableRecord(0x70A4), status = tStatus2());
  tAttributeChannelExpert channel;
  // At 8 bytes a channel, ai200 would start 1600 bytes into the block, beyond the 1024 bytes of
  // the whole image. The lookup has to fail without delivering anything.
  limits(channel, -10.0, 10.0, u"ai200");
  EXPECT_EQ(coefficients(*past, channel, status), std::vector<double>{});
  EXPECT_EQ(status.getCode(), nHolvar100::kEEPROMImageInvalid);
}

// Capturing is tolerant: attributes that are absent, of another kind or failing to refresh are
// left out of the context, and the status stays good. A class that needs one of them finds out
// later, when it looks for it.
TEST_F(tQBayRetrievers, CaptureTakesWhatTheChannelHas) {
  tStatus2 status;
  tRetrieverPtr r = loaded(kK405, device(1, {}), tableRecord(0x7449), status);
  tAttributeChannelExpert channel;
  limits(channel, -1.0, 1.0, u"Dev1/ai1");
  channel.setF64(6194, 2.0);
  channel.setI32(1685, 10322);
  channel.setOtherKind(6273);  // another kind: left out
  channel.setF64(6189, 0.0);
  channel.failRefresh(6189, -50150);  // failing refresh: left out
  channel.setI32(10745, 14712);       // the K405's own key
  tCalibrationContext context;
  base(r).captureChannelAttributes(&channel.expert(), context, status);
  EXPECT_EQ(status.getCode(), 0);
  for (std::uint32_t id : {6166u, 6165u, 6194u, 6389u, 1685u, 10745u}) EXPECT_TRUE(context.contains(id)) << id;
  // 135 and 6190 were never set on the channel; 6273 and 6189 were set but can't be used.
  for (std::uint32_t id : {135u, 6273u, 6189u, 6190u}) EXPECT_FALSE(context.contains(id)) << id;
  EXPECT_EQ(context.getI32(10745, status), 14712);
  EXPECT_EQ(channel.refreshes(6166), 1u);
  // The failing attribute was tried once and not again.
  EXPECT_EQ(channel.refreshes(6189), 1u);
}

}  // namespace
}  // namespace holvaruTest

namespace holvaruTest {
namespace {

// Records that ask for it read the image through a private EEPROM runtime.
TEST_F(tQBayRetrievers, LoadThroughARuntime) {
  tRecordCopy copy(0x70A4);
  // This flag alone moves the load from the capability to a runtime; the rest of the record is as
  // in the table.
  copy.eeprom.runtimeReadFlag = 1;
  tQBayImageBuilder image = builderFor(0x70A4);
  putU32(image, block(image) + 3 * 8, 1000);
  putU32(image, block(image) + 3 * 8 + 4, 2000000000);
  const std::vector<std::uint32_t> calibrationCodes{261, 286, 267, 287, 287, 263};
  // The first pass loads cleanly; the second makes the first calibration call, code 261, fail.
  for (std::int32_t failing : {0, -50999}) {
    SCOPED_TRACE(failing);
    // Made anew in each pass, so the list of control codes starts empty.
    tSimulatedDevice simulatedDevice(0x70A4);
    gantuControl::simulatedEEPROM().image = image.image();
    gantuControl::simulatedEEPROM().infoBlock = std::vector<std::uint8_t>(20, 0x5C);  // longer than one reply
    if (failing != 0) gantuControl::failRuntimeControl(261, failing);
    // The device object must carry the simulated device's GUID before it is created, since the
    // runtime is opened for that GUID.
    deviceGUID = gantuControl::tDriverScript{}.deviceGUID;
    // The object's own image is empty, so the coefficients checked below can only have come
    // through the runtime.
    auto* object = device(0, {});
    tStatus2 status;
    tRetrieverPtr r = loaded(kAI, object, &copy.record, status);
    EXPECT_EQ(status.getCode(), failing);
    EXPECT_EQ(ferrouControl::capabilityCalls(object).lookups, 0u);
    std::vector<std::uint32_t> codes;
    // Codes up to 255 are left out; the rest must match the expected list in full, order and
    // repeats included.
    for (std::uint32_t code : simulatedDevice.runtimeControlCodes())
      if (code > 255) codes.push_back(code);
    if (failing != 0) {
      EXPECT_EQ(codes, std::vector<std::uint32_t>{261});
      EXPECT_EQ(base(r).contentMap(), nullptr);
      // The runtime must be closed on failure as well as on success, or it would outlive the load.
      EXPECT_EQ(gantuControl::liveRuntimes(), 0);
      continue;
    }
    EXPECT_EQ(codes, calibrationCodes);
    EXPECT_EQ(gantuControl::liveRuntimes(), 0);
    nArbo200::tVector<std::uint8_t> info;
    r->getInfoBlock(info, status);
    EXPECT_EQ(std::vector<std::uint8_t>(info.begin(), info.end()), std::vector<std::uint8_t>(20, 0x5C));
    tAttributeChannelExpert channel;
    limits(channel, -10.0, 10.0, u"Dev1/ai3");
    // The same stored words as for ai3 in CoefficientsByClass give the same result, -4096.000001
    // and 2.0: the way the image is read makes no difference to the values.
    EXPECT_EQ(coefficients(*r, channel, status), (std::vector<double>{-0.000001 - 4096.0, 2.0}));
    EXPECT_EQ(status.getCode(), 0);
  }
}

}  // namespace
}  // namespace holvaruTest
