/*
 * Checks how the analog input and output calibration retrievers turn a device's information block
 * into an {offset, gain} pair for one channel. The tests seed a configuration object with a block,
 * create a retriever by class name, load it for a product's table record and then query it with a
 * channel's attributes. Load faults show in the status right after loading, while an unsuitable
 * range or channel is refused at the query and leaves the coefficients empty. Simulated devices
 * answer without a read of the block.
 */
#include "calibration/usbLxxxCalibrationDataRetriever.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "calibration/qbayCalibrationDataRetriever.h"
#include "retrieverFixture.h"
#include "runtime/core/statusCodes.h"

namespace holvaruTest {
namespace {

using halmuControl::tAttributeChannelExpert;
using nWenda100::tStatus2;

constexpr char kAI[] = "nHoldex100::tUSB_Lxxx_AICalibrationDataRetriever";
constexpr char kAO[] = "nHoldex100::tUSB_Lxxx_AOCalibrationDataRetriever";

// The shifts work on the value, not on memory, so the most significant byte comes first on any
// host: -10.0f is 0xC1200000 and is stored as C1 20 00 00.
void putFloat(std::vector<std::uint8_t>& block, std::size_t at, float f) {
  std::uint32_t bits;
  std::memcpy(&bits, &f, 4);
  for (std::size_t i = 0; i < 4; ++i) block.at(at + i) = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
}

// A block whose pair at byte p holds {p, p + 1000}: each pair names its position.
std::vector<std::uint8_t> numberedBlock() {
  std::vector<std::uint8_t> block(512, 0);
  // The last pair starts at byte 328, so the pairs fill bytes 16 to 335 and the output pairs from
  // 336 on stay zero. The whole numbers stored, up to 1328, are exact in a float, which lets the
  // expected coefficients be compared for equality.
  for (std::size_t p = 16; p + 8 <= 336; p += 8) {
    putFloat(block, p, static_cast<float>(p));
    putFloat(block, p + 4, static_cast<float>(p + 1000));
  }
  return block;
}

void aiChannel(tAttributeChannelExpert& c, const std::u16string& name, std::int32_t terminal, double lower,
               double upper) {
  c.setF64(6166, lower);
  c.setF64(6165, upper);
  c.setWideString(6389, name);
  c.setI32(1685, 10322);
  c.setI32(4247, terminal);
}

using tLxxxRetrievers = tRetrieverTest;

TEST_F(tLxxxRetrievers, AIEntriesByRangeChannelAndTerminalConfiguration) {
  struct tCase {
    const char* name;
    std::uint32_t product;
    std::uint32_t simulated;
    std::u16string channel;
    std::int32_t terminal;
    double lower, upper;
    std::vector<double> expected;
    std::int32_t code;
  };
  // Entry e's pair is at byte 16 + 4 e: {p, p + 1000} with p = 16 + 4 e, gain 1000 / 65535.
  const double g = 1000.0 / 65535.0;
  // In the first case entry 70 lies at byte 16 + 4 * 70 = 296 and holds 296 and 1296, hence offset
  // 296 and gain 1000 / 65535. The upper limit 2.5000000001 must still match the +-2.5 V range, so
  // limits are not compared bit for bit. A simulated device gets offset 0 and the requested span
  // over 65535, 20 / 65535 for +-10 V.
  const tCase cases[] = {
      {"0x717A ai5 referenced +-10 V: entry 70", 0x717A, 0, u"Dev1/ai5", 10083, -10.0, 10.0, {296.0, g}, 0},
      {"0x717A ai4 referenced 0 to 5 V: entry 66", 0x717A, 0, u"Dev1/ai4", 10083, 0.0, 5.0, {280.0, g}, 0},
      {"0x72CC ai1 without channel map: entry 66", 0x72CC, 0, u"Dev1/AI1", 10083, -10.0, 10.0, {280.0, g}, 0},
      {"0x72CC internal channel 9", 0x72CC, 0, u"Dev1/_sensor1_ID", 10083, -3.0, 3.0, {0.0, 1.0}, 0},
      {"differential code 5, channel 1: entry 34", 0x717A, 0, u"Dev1/ai1", 10106, -2.5, 2.5000000001, {152.0, g}, 0},
      {"differential +-20 V, channel 0: entry 0", 0x717A, 0, u"ai0", 10106, -20.0, 20.0, {16.0, g}, 0},
      {"differential +-3 V", 0x717A, 0, u"Dev1/ai1", 10106, -3.0, 3.0, {}, nHolvar100::kInvalidArgument},
      {"referenced +-5 V", 0x717A, 0, u"Dev1/ai1", 10083, -5.0, 5.0, {}, nHolvar100::kInvalidArgument},
      {"other terminal configuration", 0x717A, 0, u"Dev1/ai1", 10078, -10.0, 10.0, {}, nHolvar100::kInvalidArgument},
      {"unknown channel", 0x717A, 0, u"Dev1/ai9", 10083, -10.0, 10.0, {}, nHolvar100::kInvalidArgument},
      {"simulated 0 to 5 V", 0x717A, 1, u"Dev1/ai0", 10083, 0.0, 5.0, {0.0, 5.0 / 65535.0}, 0},
      {"simulated +-10 V", 0x717A, 1, u"Dev1/ai0", 10083, -10.0, 10.0, {0.0, 20.0 / 65535.0}, 0},
  };
  const std::vector<std::uint8_t> block = numberedBlock();
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* object = device(c.simulated, block);
    tStatus2 status;
    tRetrieverPtr r = loaded(kAI, object, tableRecord(c.product), status);
    ASSERT_EQ(status.getCode(), 0);
    tAttributeChannelExpert channel;
    aiChannel(channel, c.channel, c.terminal, c.lower, c.upper);
    EXPECT_EQ(coefficients(*r, channel, status), c.expected);
    EXPECT_EQ(status.getCode(), c.code);
    // One read has to serve loading and query together. The simulated object holds the same
    // numbered block, so its zero count means the block was left alone.
    EXPECT_EQ(ferrouControl::capabilityCalls(object).reads, c.simulated == 0 ? 1u : 0u);
  }
}

TEST_F(tLxxxRetrievers, AOPairsAndTheirFaults) {
  struct tCase {
    const char* name;
    std::u16string channel;
    float low, high;
    std::vector<double> expected;
    std::int32_t code;
  };
  // 4095 / (high - low) in single precision, as the device's own tools stored it.
  const float oddLow = -10.0f, oddHigh = 0.1f;
  const float oddGain = 4095.0f / (oddHigh - oddLow);
  // Ends of -10 and 10 give a gain of 4095 / 20 = 204.75 and an offset of 10 * 204.75 = 2047.5, so
  // -10 maps to 0 and 10 to 4095. Equal ends leave nothing to divide by, and {0, 1} is returned
  // under a warning. Channel 30 would start at byte 336 + 8 * 30 = 576, past the 512 of the block.
  const tCase cases[] = {
      {"ao1 -10 to 10", u"Dev1/ao1", -10.0f, 10.0f, {2047.5, 204.75}, 0},
      {"single precision", u"Dev1/ao1", oddLow, oddHigh, {10.0 * double{oddGain}, double{oddGain}}, 0},
      {"equal ends", u"Dev1/ao1", 5.0f, 5.0f, {0.0, 1.0}, nHoldex100::kZeroGainWarning},
      {"ao30 beyond the block", u"Dev1/ao30", -10.0f, 10.0f, {}, nHolvar100::kInvalidArgument},
      {"nine digits", u"Dev1/ao000000001", -10.0f, 10.0f, {2047.5, 204.75}, 0},
      {"ten digits", u"Dev1/ao1000000000", -10.0f, 10.0f, {}, nHolvar100::kInvalidArgument},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> block(512, 0);
    // Output pairs are 8 bytes apart with the low end first, so these are the ends of channel 1,
    // at bytes 344 and 348.
    putFloat(block, 336 + 8, c.low);
    putFloat(block, 340 + 8, c.high);
    tStatus2 status;
    tRetrieverPtr r = loaded(kAO, device(0, block), tableRecord(0x717A), status);
    ASSERT_EQ(status.getCode(), 0);
    tAttributeChannelExpert channel;
    channel.setWideString(6389, c.channel);
    EXPECT_EQ(coefficients(*r, channel, status), c.expected);
    EXPECT_EQ(status.getCode(), c.code);
  }
  // The single-precision difference is not the double one.
  EXPECT_NE(double{oddHigh - oddLow}, double{oddHigh} - double{oddLow});

  tStatus2 status;
  tRetrieverPtr simulated = loaded(kAO, device(1, {}), tableRecord(0x717A), status);
  tAttributeChannelExpert channel;
  channel.setWideString(6389, u"Dev1/ao0");
  EXPECT_EQ(coefficients(*simulated, channel, status), (std::vector<double>{0.0, 1.0}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(tLxxxRetrievers, LoadFaults) {
  struct tCase {
    const char* name;
    std::function<void(ferrouControl::tEEPROMCapabilitySeed&)> fault;
    std::int32_t code;
  };
  const tCase cases[] = {
      {"no capability", [](auto& s) { s.found = false; }, nHoldex100::kNoEEPROMCapability},
      {"null capability", [](auto& s) { s.nullCapability = true; }, nHolvar100::kNullPointer},
      {"no interface", [](auto& s) { s.noInterface = true; }, nHoldex100::kNoEEPROMCapability},
      {"query call failed", [](auto& s) { s.queryResult = nHoldex100::kConfigurationCallFailedResult; },
       nHolvar100::kConfigurationCallFailed},
      {"one short", [](auto& s) { s.countSkew = -1; }, nHoldex100::kEEPROMReadCountMismatch},
      {"one long", [](auto& s) { s.countSkew = 1; }, nHoldex100::kEEPROMReadCountMismatch},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* object = device(0, {});
    ferrouControl::tEEPROMCapabilitySeed seed;
    // Each seed starts as a full block and the case then spoils one property, so the code can be
    // put down to that fault. A count that is too long is refused just like one that is too short.
    seed.contents = numberedBlock();
    c.fault(seed);
    ferrouControl::setEEPROMCapability(object, seed);
    tStatus2 status;
    tRetrieverPtr r = loaded(kAI, object, tableRecord(0x717A), status);
    EXPECT_EQ(status.getCode(), c.code);
  }

  // Without a block a query fails instead of reading nothing.
  tRetrieverPtr r = make(kAI);
  tStatus2 status;
  r->initialize(nHoldex100::ItessaObjectEZPtr(device(0, {})), tableRecord(0x717A), status);
  tAttributeChannelExpert channel;
  aiChannel(channel, u"Dev1/ai0", 10083, -10.0, 10.0);
  EXPECT_EQ(coefficients(*r, channel, status), std::vector<double>{});
  EXPECT_EQ(status.getCode(), nHolvar100::kNullPointer);

  // A null configuration object; a simulated device still looks the capability up.
  tRetrieverPtr none = make(kAO);
  // Assigning a fresh status inside the argument list clears the kNullPointer left by the query
  // above. Without it the next check would pass even if initialize reported nothing.
  none->initialize(nHoldex100::ItessaObjectEZPtr(), tableRecord(0x717A), status = tStatus2());
  EXPECT_EQ(status.getCode(), nHolvar100::kNullPointer);
  // The object is given a full block, so the empty info block checked at the end shows that it was
  // not read, not that there was nothing to read.
  auto* object = device(1, numberedBlock());
  tRetrieverPtr simulated = loaded(kAO, object, tableRecord(0x717A), status = tStatus2());
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(ferrouControl::capabilityCalls(object).lookups, 1u);
  EXPECT_EQ(ferrouControl::capabilityCalls(object).reads, 0u);
  nArbo200::tVector<std::uint8_t> info;
  simulated->getInfoBlock(info, status);
  EXPECT_EQ(info.size(), 0u);
}

}  // namespace
}  // namespace holvaruTest
