/*
 * Checks the path from correction values stored in the device to scaled readings.
 * thermocoupleScaling() and coldJunctionScaling() turn raw single-precision bits into a gain and
 * an offset, and deviceScaling() feeds them from the device's information block.
 * tBrindleInputScaling is the chain that applies them: raw data, an optional pre-scale, then the
 * linear scale. setUpChannelScaling() joins the two, opening the shared device for the set-up
 * unless the channel is simulated. In the chain the raw data is placed first and the scale set
 * last, and fetch() hands out the finished output.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "devices/thermocouple/brindleScaling.h"
#include "halmuControl/scaling.h"
#include "simulatedHID.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

// Corrections are passed as bit patterns, the form in which the device stores them, so the tests
// can also state values such as NaN exactly.
std::uint32_t bitsOf(float value) { return std::bit_cast<std::uint32_t>(value); }
std::uint32_t singleBitsOf(double value) { return bitsOf(static_cast<float>(value)); }

TEST(BrindleScaling, TheThermocoupleCorrectionsApplyInSinglePrecision) {
  struct tCase {
    // With f1 = 1 and f2 = 0 the offset is exactly -524288 times the gain, so code 0x80000 reads
    // as 0. In the second row f1 is 1.01 and f2 is 0.002: the gain grows by 1.01, while the offset
    // becomes -0.073125 + 0.002 = -0.071125, so f1 does not touch it.
    std::uint32_t f1, f2, gain, offset;
  } cases[] = {
      {bitsOf(1.0f), bitsOf(0.0f), 0x3415C28Fu, 0xBD95C28Fu},
      // Double arithmetic would miss both.
      {0x3F8147AEu, 0x3B03126Fu, 0x341741F2u, 0xBD91A9FCu},
  };
  for (const auto& c : cases) {
    tStatus2 status;
    const tBrindleScaling s = thermocoupleScaling(c.f1, c.f2, status);
    EXPECT_EQ(status.getCode(), 0);
    EXPECT_EQ(singleBitsOf(s.gain), c.gain);
    EXPECT_EQ(singleBitsOf(s.offset), c.offset);
    // The gain is a double but must hold a value that a single can represent, which shows that no
    // wider intermediate result slipped in.
    EXPECT_EQ(s.gain, static_cast<double>(std::bit_cast<float>(c.gain)));
  }
  tStatus2 status;
  const tBrindleScaling unit = thermocoupleScaling(bitsOf(1.0f), 0, status);
  EXPECT_EQ(unit.gain, 1.3947486365850637e-07);
  EXPECT_EQ(unit.offset, -0.07312499731779099);

  // The cold junction gain is a fixed 1/16, and its correction is subtracted: 0.5 gives an offset
  // of -0.5.
  const tBrindleScaling cold = coldJunctionScaling(bitsOf(0.5f), status);
  EXPECT_EQ(cold.gain, 0.0625);
  EXPECT_EQ(cold.offset, -0.5);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(BrindleScaling, ACorrectionThatIsNotFiniteIsRefused) {
  // All ones is a NaN when read as a single, so either correction left in that state makes the
  // scaling unusable.
  const std::uint32_t erased = 0xFFFFFFFFu, infinite = bitsOf(INFINITY), one = bitsOf(1.0f);
  const std::uint32_t huge = bitsOf(3.0e38f);  // large, and the gain stays finite
  struct tCase {
    std::uint32_t f1, f2;
    std::int32_t code;
  } cases[] = {{erased, 0, -50150}, {one, erased, -50150}, {infinite, 0, -50150}, {huge, 0, 0}};
  for (const auto& c : cases) {
    tStatus2 status;
    thermocoupleScaling(c.f1, c.f2, status);
    EXPECT_EQ(status.getCode(), c.code);
  }
  tStatus2 status;
  const tBrindleScaling cold = coldJunctionScaling(erased, status);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_STREQ(status.getFile(), "tBrindleAIChannelExpert");
  // A refused correction gives a zero gain, so the caller has to look at the status before using
  // the result.
  EXPECT_EQ(cold.gain, 0.0);
  // An error that is already there is kept, even though 0.5 would be a valid correction.
  tStatus2 failing(-1);
  coldJunctionScaling(bitsOf(0.5f), failing);
  EXPECT_EQ(failing.getCode(), -1);
}

void putBigEndian(std::uint8_t* at, float value) {
  const std::uint32_t bits = bitsOf(value);
  // Most significant byte first: 1.0f is 0x3F800000 and is stored as 3F 80 00 00.
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
}

TEST(BrindleScaling, TheDevicesBlockIsReadOnceForBothChannels) {
  auto& simulated = holvaruTest::freshHIDDevice();
  // The thermocouple's two corrections lie at bytes 64 and 68 of the block, the cold junction's
  // single one at 322.
  putBigEndian(&simulated.infoBlock[64], 1.0f);
  putBigEndian(&simulated.infoBlock[68], 0.0f);
  putBigEndian(&simulated.infoBlock[322], 0.5f);
  nHolvar100::tStatusRecord record;
  nHolvar100::tPlexBrindleDevice device(holvaruTest::kHIDPath, record);
  tStatus2 status;
  const tBrindleScaling thermocouple = deviceScaling(device, true, status);
  // Taken between the two calls: the first fetches the block, and the second must be answered from
  // the copy the device object keeps, with no further request.
  const auto requests = simulated.requests.size();
  const tBrindleScaling cold = deviceScaling(device, false, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(requests, 16u);
  EXPECT_EQ(simulated.requests.size(), requests);
  EXPECT_EQ(thermocouple.gain, 1.3947486365850637e-07);
  EXPECT_EQ(cold.offset, -0.5);
}

class BrindleInputScaling : public ::testing::Test {
 protected:
  // The chain's values for those codes.
  template <class T>
  std::vector<double> scaled(const std::vector<T>& codes) {
    halmuControl::tScalingContext context;
    // The codes are registered under the chain's own raw data expression, which is where the
    // scaler looks them up when it walks back from the output.
    context.setRawBlock(chain.rawData(), codes);
    std::uint32_t changed = 0;
    const nCaddo200::iInputExpression* expression = chain.fetch(changed, status);
    // Without an output there is nothing to run; the empty result makes the caller's comparison
    // fail instead of following a null pointer.
    if (expression == nullptr) return {};
    return halmuControl::runScaler(*expression, context, codes.size(), status);
  }
  tBrindleInputScaling chain;
  tStatus2 status;
};

TEST_F(BrindleInputScaling, CodesReadAsTheChannelsValues) {
  tStatus2 s;
  // The arguments are the stream, the byte position, the resolution in bits, the bytes per sample
  // and whether the codes are signed.
  chain.placeRawData(7, 0, 20, 4, false, status);
  chain.setScale(thermocoupleScaling(bitsOf(1.0f), 0, s), status);
  EXPECT_EQ(chain.rawData().getFormatCode(), nFluv100::kFormatU32);
  const std::vector<double> volts = scaled(std::vector<std::uint32_t>{0, 0xFFFFF});
  ASSERT_EQ(volts.size(), 2u);
  EXPECT_EQ(volts[0], -0.07312499731779099);  // -0.073125 to single precision
  EXPECT_NEAR(volts[1], 0.0731249, 1e-7);

  chain.placeRawData(8, 4, 20, 4, true, status);
  chain.setScale(coldJunctionScaling(bitsOf(0.5f), s), status);
  EXPECT_EQ(chain.rawData().getFormatCode(), nFluv100::kFormatI32);
  // 400 / 16 - 0.5 = 24.5 and -7 / 16 - 0.5 = -0.9375. The second needs the signed format: read as
  // unsigned, -7 would be a huge number.
  EXPECT_EQ(scaled(std::vector<std::int32_t>{400, -7, 0}), (std::vector<double>{24.5, -0.9375, -0.5}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(BrindleInputScaling, ThePreScaleStandsBetweenTheCodesAndTheScale) {
  chain.placeRawData(1, 0, 20, 4, false, status);
  // The pre-scale goes in after the placement, which drops an earlier one, and before setScale(),
  // which connects to what stands in front of it. Code 3 then becomes 3 * 2 = 6, and 6 * 0.5 + 1 =
  // 4; without the pre-scale it is 2.5.
  chain.setPreScale(2.0, status);
  chain.setScale({0.5, 1.0}, status);
  // The cast gives the raw data's address as an input expression, so that both sides of the
  // comparison point to the same base type.
  EXPECT_EQ(chain.scaleExpression().input() != static_cast<const nCaddo200::iInputExpression*>(&chain.rawData()), true);
  EXPECT_EQ(scaled(std::vector<std::uint32_t>{3, 10}), (std::vector<double>{4.0, 11.0}));
  // Placed again without it, the scale reads the codes.
  chain.placeRawData(1, 0, 20, 4, false, status);
  chain.setScale({0.5, 1.0}, status);
  EXPECT_EQ(scaled(std::vector<std::uint32_t>{3, 10}), (std::vector<double>{2.5, 6.0}));
}

TEST_F(BrindleInputScaling, FormatsFollowResolutionAndSampleWidth) {
  // Either number can force the wide format: 17 bits do not fit the two bytes given and yield 5
  // instead of 3, and 12 bits in a four-byte sample yield 6 instead of 4.
  struct tCase {
    std::uint32_t bits, bytes;
    bool isSigned;
    std::uint32_t format;
  } cases[] = {{16, 2, false, 3}, {16, 2, true, 4}, {17, 2, false, 5}, {12, 4, true, 6}};
  for (const auto& c : cases) {
    chain.placeRawData(1, 0, c.bits, c.bytes, c.isSigned, status);
    EXPECT_EQ(chain.rawData().getFormatCode(), c.format);
  }
}

TEST_F(BrindleInputScaling, AFetchReportsAChangeOnceAndAFailedSetUpKeepsNoOutput) {
  std::uint32_t changed = 0;
  // A new chain counts as changed even though it has no output yet, and this fetch uses that
  // change up.
  EXPECT_EQ(chain.fetch(changed, status), nullptr);
  EXPECT_EQ(changed, 1u);
  changed = 0;
  chain.placeRawData(3, 8, 20, 4, false, status);
  chain.setScale({1.0, 0.0}, status);
  EXPECT_TRUE(chain.isPlacedAt(3, 8));
  EXPECT_FALSE(chain.isPlacedAt(3, 4));
  EXPECT_EQ(chain.fetch(changed, status), &chain.scaleExpression());
  // Placing data and setting a scale do not report a change by themselves; that takes markDirty().
  EXPECT_EQ(changed, 0u);
  chain.markDirty();
  tStatus2 failing(-1);
  // A fetch with a failing status still returns the output but leaves the change pending, so the
  // next good fetch reports it.
  EXPECT_EQ(chain.fetch(changed, failing), &chain.scaleExpression());
  EXPECT_EQ(changed, 0u);
  EXPECT_EQ(chain.fetch(changed, status), &chain.scaleExpression());
  EXPECT_EQ(changed, 1u);
  // beginSetUp() withdraws the output at once. As the failing setScale() does nothing, the slope
  // stays at the earlier 1.0 and no half-built chain can be fetched.
  chain.beginSetUp();
  chain.setScale({2.0, 0.0}, failing);
  EXPECT_EQ(chain.output(), nullptr);
  EXPECT_EQ(chain.scaleExpression().slope(), 1.0);
}

}  // namespace
}  // namespace nHoldex100

namespace nHoldex100 {
namespace {

// Puts a device with valid corrections behind a shared device, which the set-up may open by its
// path. The path is widened character by character, which is enough for plain ASCII.
class BrindleChannelScaling : public ::testing::Test {
 protected:
  BrindleChannelScaling() {
    putBigEndian(&simulated.infoBlock[64], 1.0f);
    putBigEndian(&simulated.infoBlock[322], 0.5f);
    const std::string narrow = holvaruTest::kHIDPath;
    shared.setPath(std::u16string(narrow.begin(), narrow.end()));
    inputs.sharedDevice = &shared;
  }
  bool setUp(std::uint32_t stream, std::uint32_t& offset, tStatus2& s) {
    return setUpChannelScaling(chain, inputs, stream, offset, scaling, s);
  }
  win32Control::tSimulatedHIDDevice& simulated = holvaruTest::freshHIDDevice();
  tBrindleSharedDevice shared;
  tBrindleChannelScalingInputs inputs;
  tBrindleInputScaling chain;
  tBrindleScaling scaling;
  tStatus2 status;
};

TEST_F(BrindleChannelScaling, ARealDeviceIsOpenedForTheSetUpOnlyAndAnUnchangedOneOpensNothing) {
  std::uint32_t offset = 0;
  EXPECT_TRUE(setUp(5, offset, status));
  EXPECT_EQ(status.getCode(), 0);
  // The offset moves on by the four bytes of one sample, also when nothing is rebuilt, so that the
  // next channel finds its place.
  EXPECT_EQ(offset, 4u);
  EXPECT_EQ(scaling.gain, 1.3947486365850637e-07);
  EXPECT_EQ(simulated.opens.size(), 1u);
  EXPECT_EQ(simulated.closes, 1u);
  std::uint32_t changed = 0;
  EXPECT_EQ(chain.fetch(changed, status), &chain.scaleExpression());
  EXPECT_EQ(changed, 1u);

  offset = 0;
  changed = 0;
  // Same stream, same offset and attributes still verified: the chain is kept, no change is
  // reported and the device stays closed.
  EXPECT_FALSE(setUp(5, offset, status));
  EXPECT_EQ(offset, 4u);
  EXPECT_EQ(simulated.opens.size(), 1u);
  chain.fetch(changed, status);
  EXPECT_EQ(changed, 0u);
  // A verification lost, or another place, rebuilds.
  inputs.attributesVerified = false;
  offset = 0;
  EXPECT_TRUE(setUp(5, offset, status));
  inputs.attributesVerified = true;
  offset = 4;
  EXPECT_TRUE(setUp(5, offset, status));
  EXPECT_EQ(chain.rawData().getDataPosition(), 4u);
  // One open each for the first set-up, the lost verification and the move to byte 4.
  EXPECT_EQ(simulated.opens.size(), 3u);
  EXPECT_EQ(win32Control::openDeviceHandles(), 0);
}

TEST_F(BrindleChannelScaling, AHeldDeviceKeepsItsCountWhateverTheSetUpDoes) {
  // This use stands for a running task. The set-up must borrow the open device and give back just
  // its own use, or it would close the device under the holder.
  ASSERT_NE(shared.open(status), nullptr);
  std::uint32_t offset = 0;
  inputs.thermocouple = false;
  EXPECT_TRUE(setUp(2, offset, status));
  EXPECT_EQ(scaling.offset, -0.5);
  EXPECT_EQ(shared.useCount(), 1u);
  tStatus2 failing(-1);
  offset = 8;
  EXPECT_FALSE(setUp(2, offset, failing));
  EXPECT_EQ(shared.useCount(), 1u);
  EXPECT_EQ(simulated.opens.size(), 1u);
  EXPECT_EQ(simulated.closes, 0u);
  shared.release();
}

TEST_F(BrindleChannelScaling, ASimulatedDeviceIsNeverOpened) {
  inputs.simulated = true;
  inputs.simulatedGain = 0.16 / (1048576.0 - 2.0);
  // A simulated channel needs no shared device at all: the thermocouple gain comes from the inputs
  // with an offset of 0, and the cold junction keeps its 1/16.
  inputs.sharedDevice = nullptr;
  std::uint32_t offset = 0;
  EXPECT_TRUE(setUp(1, offset, status));
  EXPECT_EQ(scaling.gain, 0.16 / (1048576.0 - 2.0));
  EXPECT_EQ(scaling.offset, 0.0);
  inputs.thermocouple = false;
  EXPECT_TRUE(setUp(2, offset, status));
  EXPECT_EQ(scaling.gain, 0.0625);
  EXPECT_EQ(offset, 8u);
  EXPECT_TRUE(simulated.opens.empty());
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(BrindleChannelScaling, FailuresLeaveNoOutputNoOffsetAdvanceAndNothingOpen) {
  struct tCase {
    const char* what;
    bool noSharedDevice;
    std::uint32_t firmware;
    bool erased;
    std::int32_t code;
  } cases[] = {
      {"no Brindle device expert", true, 0x0110C001u, false, -89000},
      {"the gate refuses", false, 0x01000000u, false, -201168},
      {"an erased block", false, 0x0110C001u, true, -50150},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& device = holvaruTest::freshHIDDevice();
    device.firmwareVersion = c.firmware;
    // The block is read after a successful open, so this case also checks that the device is
    // closed again when the corrections are refused.
    if (c.erased) device.infoBlock.fill(0xFF);
    inputs.sharedDevice = c.noSharedDevice ? nullptr : &shared;
    tBrindleInputScaling fresh;
    std::uint32_t offset = 0;
    tStatus2 s;
    // Marker values: a failed set-up must leave the caller's scaling as it was.
    scaling = {7.0, 7.0};
    EXPECT_FALSE(setUpChannelScaling(fresh, inputs, 1, offset, scaling, s));
    EXPECT_EQ(s.getCode(), c.code);
    EXPECT_EQ(offset, 0u);
    EXPECT_EQ(fresh.output(), nullptr);
    EXPECT_EQ(fresh.scaleExpression().slope(), 1.0);
    EXPECT_EQ(scaling.gain, 7.0);
    EXPECT_EQ(shared.useCount(), 0u);
    EXPECT_EQ(win32Control::openDeviceHandles(), 0);
  }
}

}  // namespace
}  // namespace nHoldex100
