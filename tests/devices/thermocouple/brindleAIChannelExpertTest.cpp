/*
 * Drives thermocouple and cold-junction channel experts against a simulated HID device whose
 * information block holds their calibration. Unless the channel is simulated, setting up its input
 * scaling opens the device, derives slope and offset from the block, stores both as the channel's
 * coefficients and moves the caller's stream offset on by four bytes. Other tests cover attribute
 * lookup, the answers of a parent channel and the export order. The experts of a test share the
 * fixture's facade, device and status, and most are raw pointers that the test deletes itself.
 */
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "devices/thermocouple/brindleAIChannelExpert.h"
#include "halmuControl/aiTask.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/objectStream.h"
#include "nWenda100/description.h"
#include "simulatedHID.h"

namespace nHoldex100 {
namespace {

using nArbo200::tString;
using nWenda100::tStatus2;

// Writes four bytes, most significant first: 1.0f is 0x3F800000 and becomes 3F 80 00 00. The
// caller must leave room for all four, since only a bare pointer is passed.
void putBigEndian(std::uint8_t* at, float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(bits >> (24 - 8 * i));
}

// The device's two channels on the thermocouple record, with a device
// expert stand-in as accessor.
class BrindleAIChannelExpert : public ::testing::Test {
 protected:
  // Members are initialized before this body runs, so the two floats land in the block of the
  // device that freshHIDDevice has just returned. The shared device is given the same path,
  // widened character by character, which is enough for plain ASCII.
  BrindleAIChannelExpert() {
    putBigEndian(&simulated.infoBlock[64], 1.0f);
    putBigEndian(&simulated.infoBlock[322], 0.5f);
    const std::string narrow = holvaruTest::kHIDPath;
    shared.setPath(std::u16string(narrow.begin(), narrow.end()));
  }
  // The caller owns the returned expert. Errors met during construction arrive in s rather than
  // through the pointer, so tests check the status before they use the expert. No parent channel
  // is passed here; the parent test calls the constructor directly for that reason.
  tBrindleAIChannelExpert* make(const char16_t* channel, const char16_t* physical, std::uint32_t isSimulated,
                                tBrindleAIChannelExpert* first, tStatus2& s) {
    const nArbo200::tPhysicalChannelConfiguration configuration{tString(physical)};
    return new (std::nothrow) tBrindleAIChannelExpert(facade, nullptr, nullptr, first, tString(channel), configuration,
                                                      device, isSimulated, &facade, &shared, s);
  }
  const nHolvar100::tDeviceDescription* device = nHolvar100::kDeviceDescriptions[0];
  win32Control::tSimulatedHIDDevice& simulated = holvaruTest::freshHIDDevice();
  halmuControl::tFakeTaskFacade facade;
  tBrindleSharedDevice shared;
  tStatus2 status;
};

TEST_F(BrindleAIChannelExpert, HoldsItsThirtyTwoAttributesWithTheCoefficientsEmpty) {
  tBrindleAIChannelExpert* expert = make(u"ai0", u"ai0", 0, nullptr, status);
  ASSERT_EQ(status.getCode(), 0);
  for (const std::uint32_t* id = tBrindleAIChannelExpert::attributeHash().begin();
       id != tBrindleAIChannelExpert::attributeHash().end(); ++id)
    EXPECT_NE(expert->queryChannelAttributePtr(*id, status), nullptr) << *id;
  EXPECT_EQ(tBrindleAIChannelExpert::attributeHash().end() - tBrindleAIChannelExpert::attributeHash().begin(), 32);
  EXPECT_EQ(expert->deviceCoefficients().getDefaultValue().size(), 0u);
  // 6252 is not among the channel's attributes, and with no parent to ask the lookup yields null.
  EXPECT_EQ(expert->queryChannelAttributePtr(6252, status), nullptr);
  EXPECT_TRUE(expert->isThermocouple());
  EXPECT_NE(expert->queryChannelExpertInterface(nCaddo200::iInputProviderExpert::classID(), status), nullptr);
  delete expert;

  tStatus2 noAccessor;
  const nArbo200::tPhysicalChannelConfiguration configuration{tString(u"ai0")};
  // The facade is still passed as first argument, but the accessor and the shared device are null,
  // and construction reports that as -50150. This expert lives on the stack and needs no delete.
  tBrindleAIChannelExpert orphan(facade, nullptr, nullptr, nullptr, tString(u"x"), configuration, device, 0, nullptr,
                                 nullptr, noAccessor);
  EXPECT_EQ(noAccessor.getCode(), -50150);
}

TEST_F(BrindleAIChannelExpert, TheColdJunctionsRangeIsFixedAndCoercedOnlyWhenAsked) {
  tBrindleAIChannelExpert* expert = make(u"cj", u"_cjtemp", 0, nullptr, status);
  ASSERT_EQ(status.getCode(), 0);
  // The starting values differ from the expected 1 and 0, so an output that is left unwritten
  // fails the checks.
  double gain = 0, offset = 7;
  tRange range;
  expert->computeScalingAndRange(nullptr, &gain, &offset, &range, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(gain, 1.0);
  EXPECT_EQ(offset, 0.0);
  EXPECT_EQ(range.low.getValue(status), -127.0);
  EXPECT_EQ(range.high.getValue(status), 127.0);
  EXPECT_EQ(expert->scaleValue(130.0, 0, 1, nullptr, status), 127.0);
  EXPECT_EQ(expert->scaleValue(-130.0, 0, 1, nullptr, status), -127.0);
  EXPECT_EQ(expert->unscaleValue(20.0, 0, 1, nullptr, status), 20.0);
  EXPECT_EQ(status.getCode(), 0);
  // With the third argument 0 instead of 1 the same 130.0 is refused, not clipped to 127. The
  // separate status keeps this expected error out of the shared one.
  tStatus2 refused;
  expert->scaleValue(130.0, 0, 0, nullptr, refused);
  EXPECT_EQ(refused.getCode(), -200077);
  delete expert;
}

TEST_F(BrindleAIChannelExpert, ScalingComesFromTheBlockAndReachesTheCoefficients) {
  tBrindleAIChannelExpert* thermocouple = make(u"t", u"AI0", 0, nullptr, status);
  tBrindleAIChannelExpert* cold = make(u"c", u"_cjtemp", 0, thermocouple, status);
  ASSERT_EQ(status.getCode(), 0);
  // One offset runs through both set-ups: the thermocouple takes position 0 and advances it to 4,
  // the cold junction takes 4 and advances it to 8. The order of the two calls therefore decides
  // where each channel's data lies.
  std::uint32_t offset = 0, first = 10, second = 11;
  thermocouple->setUpInputScaling(first, offset, status);
  cold->setUpInputScaling(second, offset, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(offset, 8u);
  // Signed 32-bit codes: the record's range reaches below 0.
  EXPECT_EQ(thermocouple->scaling().rawData().getFormatCode(), 6u);
  EXPECT_EQ(cold->scaling().rawData().getDataPosition(), 4u);
  // Slope and offset belong together: 0.073125 / 1.39475e-07 is about 524288, or 2 to the 19th, so
  // that code scales to zero and code 0 to the offset itself.
  EXPECT_EQ(thermocouple->scaling().scaleExpression().slope(), 1.3947486365850637e-07);
  EXPECT_EQ(thermocouple->scaling().scaleExpression().offset(), -0.07312499731779099);
  EXPECT_EQ(cold->scaling().scaleExpression().slope(), 0.0625);
  EXPECT_EQ(cold->scaling().scaleExpression().offset(), -0.5);
  // The coefficients are stored as {offset, slope}, the reverse of the order in which the
  // expression is checked above.
  const auto& coefficients = cold->deviceCoefficients().getDesiredValue();
  ASSERT_EQ(coefficients.size(), 2u);
  EXPECT_EQ(coefficients[0], -0.5);
  EXPECT_EQ(coefficients[1], 0.0625);
  EXPECT_EQ(simulated.opens.size(), 2u);
  EXPECT_EQ(simulated.closes, 2u);
  std::uint32_t changed = 0;
  EXPECT_EQ(cold->getScaledInputExpression(changed, status), &cold->scaling().scaleExpression());
  EXPECT_EQ(changed, 1u);
  // The cold junction was handed a pointer to the thermocouple, so it is deleted first.
  delete cold;
  delete thermocouple;
}

TEST_F(BrindleAIChannelExpert, ASimulatedDeviceScalesWithoutOpeningAndFailuresNameTheChannel) {
  tBrindleAIChannelExpert* thermocouple = make(u"t", u"ai0", 1, nullptr, status);
  ASSERT_EQ(status.getCode(), 0);
  // This gain is about 1.526e-07 and differs from the 1.395e-07 the block yields for a real
  // device, so the slope shows which source was used.
  thermocouple->setSimulatedGain(0.16 / (1048576.0 - 2.0));
  std::uint32_t offset = 0, stream = 3;
  thermocouple->setUpInputScaling(stream, offset, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(thermocouple->scaling().scaleExpression().slope(), 0.16 / (1048576.0 - 2.0));
  EXPECT_TRUE(simulated.opens.empty());
  delete thermocouple;

  // A block erased after a good set-up: refused, named, the coefficients
  // of the last good one kept.
  tBrindleAIChannelExpert* erased = make(u"erased", u"ai0", 0, nullptr, status);
  offset = 0;
  erased->setUpInputScaling(stream, offset, status);
  ASSERT_EQ(status.getCode(), 0);
  // This has to be a copy. A reference would follow the attribute, and the comparison after the
  // failed set-up would compare the values with themselves.
  const nArbo200::tVector<double> before = erased->deviceCoefficients().getDesiredValue();
  ASSERT_EQ(before.size(), 2u);
  // Four bytes of 0xFF read as a float are not a number, so no usable coefficient is left in the
  // block. The verified mark of attribute 6430 is cleared next, so that the second set-up cannot
  // rest on the first one's result.
  simulated.infoBlock.fill(0xFF);
  erased->attributes().getAttributePtr(6430, status)->clearVerified();
  tStatus2 failing;
  offset = 0;
  erased->setUpInputScaling(stream, offset, failing);
  EXPECT_EQ(failing.getCode(), -50150);
  ASSERT_NE(failing.getDescription(), nullptr);
  ASSERT_FALSE(failing.getDescription()->getReportItems().empty());
  // The report carries the channel's own name, \"erased\", and not the physical name \"ai0\".
  const auto& named = failing.getDescription()->getReportItems()[0];
  EXPECT_EQ(named.tag, 0);
  EXPECT_EQ(named.strings, std::vector<std::u16string>{u"erased"});
  const nArbo200::tVector<double>& after = erased->deviceCoefficients().getDesiredValue();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(after[0], before[0]);
  EXPECT_EQ(after[1], before[1]);
  // A failed set-up leaves no scaling output, does not advance the offset, so a following
  // channel's position would not shift, and gives up its use of the shared device.
  EXPECT_EQ(erased->scaling().output(), nullptr);
  EXPECT_EQ(offset, 0u);
  EXPECT_EQ(shared.useCount(), 0u);
  delete erased;
}

// Under a parent channel (an accessory's): what this channel lacks, and any
// lookup by name, is the parent's answer; the parent's export follows this
// channel's own.
TEST_F(BrindleAIChannelExpert, AParentChannelAnswersWhatItLacksAndExportsAfterIt) {
  halmuControl::tFakeChannelExpert parent;
  nArbo200::tAttribute<std::uint32_t> accessory(99001);
  // The parent holds 6448 as well as the channel, so the address returned tells which of them
  // answered; 99001 exists on the parent alone.
  nArbo200::tAttribute<std::uint32_t> shadowed(6448);
  parent.addAttribute(accessory);
  parent.addAttribute(shadowed);
  const nArbo200::tPhysicalChannelConfiguration configuration{tString(u"_cjtemp")};
  auto* cold = new (std::nothrow) tBrindleAIChannelExpert(facade, nullptr, &parent, nullptr, tString(u"c"),
                                                          configuration, device, 1, &facade, &shared, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(cold->queryChannelAttributePtr(6448, status),
            static_cast<nArbo200::iAttribute*>(&cold->deviceCoefficients()));
  EXPECT_EQ(cold->queryChannelAttributePtr(99001, status), static_cast<nArbo200::iAttribute*>(&accessory));
  EXPECT_EQ(cold->queryChannelAttributePtr(99002, status), nullptr);
  EXPECT_EQ(cold->queryChannelAttributePtr(6448, tString(u"c"), status), static_cast<nArbo200::iAttribute*>(&shadowed));

  // Exported are the values the host set.
  nArbo200::tVector<double> coefficients;
  coefficients.push_back(-0.5);
  coefficients.push_back(0.0625);
  cold->deviceCoefficients().setDesiredValue(coefficients, status);
  accessory.setDesiredValue(7, status);
  nTrell100::tMemoryObjectWriter writer;
  cold->exportChannelAttributes(writer, status);
  ASSERT_EQ(status.getCode(), 0);
  // Each value is its kind, ID, byte count and payload.
  std::vector<std::string> texts;
  for (const auto& field : halmuControl::listFields(writer.bytes())) texts.push_back(field.text);
  // Guards both the index 1 and the step back of three from the end. The last three texts are the
  // parent's ID 99001, its 4 bytes and the value 7.
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[1], "6448");
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()), (std::vector<std::string>{"99001", "4", "7"}));
  delete cold;

  tBrindleAIChannelExpert* orphan = make(u"o", u"ai0", 1, nullptr, status);
  // The channel has 6448 itself and the name is its own, yet a lookup by name is left to the
  // parent, and without one the answer is null.
  EXPECT_EQ(orphan->queryChannelAttributePtr(6448, tString(u"o"), status), nullptr);
  delete orphan;
}

// Whoever refreshes the coefficients sees them stored; a refresh that fails
// fails the set-up.
TEST_F(BrindleAIChannelExpert, TheCoefficientsAreRefreshedOnceStored) {
  tBrindleAIChannelExpert* cold = make(u"c", u"_cjtemp", 0, nullptr, status);
  ASSERT_EQ(status.getCode(), 0);
  std::vector<std::size_t> sizes;
  // The strategy notes how many coefficients are stored at the moment it is called. A single entry
  // of 2 proves one refresh, made after the values were stored; a refresh made too early would
  // note 0.
  halmuControl::tScriptedRetrievalStrategy strategy(
      [&](nArbo200::iAttribute&, tStatus2&) { sizes.push_back(cold->deviceCoefficients().getDesiredValue().size()); });
  cold->deviceCoefficients().setRetrievalStrategy(&strategy);
  std::uint32_t offset = 0, stream = 4;
  cold->setUpInputScaling(stream, offset, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(sizes, std::vector<std::size_t>{2});
  strategy.setCode(-50150);
  nArbo200::iAttribute* verified = cold->attributes().getAttributePtr(6430, status);
  ASSERT_NE(verified, nullptr);
  verified->clearVerified();
  tStatus2 failing;
  offset = 0;
  cold->setUpInputScaling(stream, offset, failing);
  EXPECT_EQ(failing.getCode(), -50150);
  // The strategy is a local object, so it is detached before the expert is deleted and before it
  // goes out of scope itself.
  cold->deviceCoefficients().setRetrievalStrategy(nullptr);
  delete cold;
}

}  // namespace
}  // namespace nHoldex100
