/*
 * Checks how a channel expert turns calibration coefficients from a retriever into a scaling
 * chain. A test adjusts a copy of a device record, builds a channel on it, forces a few attributes
 * and calls computeScaling, then inspects the stored coefficients and the data format or runs raw
 * codes through the chain. The scripted retrievers record their calls, which is how the tests tell
 * a rebuilt chain from a kept one.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "aiSubExpertFixture.h"
#include "experts/ai/aiChannelExpert.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/scaling.h"
#include "halmuControl/taskFacade.h"
#include "scriptedRetriever.h"

namespace {

using namespace nHoldex100;
using namespace nHoldex100Test;
using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

// A record copy whose converter can be changed too.
struct tConverterCopy : tRecordCopy {
  nHolvar100::tADCDescription adc;
  // The base is built first, so its converter still points to the original's adc when that is
  // copied. Redirecting the pointer to the member keeps edits out of the shared record. It points
  // into this very object, so a copied tConverterCopy would still refer to the adc of its source.
  explicit tConverterCopy(const nHolvar100::tDeviceDescription& original) : tRecordCopy(original), adc(*converter.adc) {
    converter.adc = &adc;
  }
};

// Builds one channel named ai0 with everything its constructor asks for. The channel is the last
// member and so is destroyed first, while the facade, identifier and configuration it was given
// still exist. The retriever belongs to the test and must outlive the fixture, since compile calls
// it later.
struct tScalingFixture {
  tScalingFixture(const nHolvar100::tDeviceDescription& device, nHoldex100::iCalibrationDataRetriever* retriever,
                  std::uint32_t simulated = 0)
      : configuration(halmuControl::tPhysicalChannelChain::make(u"ai0")) {
    channel.reset(new (std::nothrow)
                      tAIChannelExpert(facade, nullptr, nullptr, nullptr, nArbo200::tString(u"ai0"), configuration,
                                       &device, retriever, simulated, &identifier, status));
    // A non-fatal check, because ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_EQ(status.getCode(), 0);
  }
  void setTerminalConfiguration(std::int32_t value) {
    tAttributeAccess::forceDesired(channel->terminal().terminalConfigurationAttribute(), value, 1);
  }
  void compile(std::uint32_t primitiveID = 7, std::uint32_t position = 0, double offset = 0.0) {
    channel->computeScaling(primitiveID, position, offset, status);
  }
  // The chain the host fetches, run over codes through the stand-in scalers.
  template <class T>
  std::vector<double> run(const std::vector<T>& codes) {
    std::uint32_t changed = 0;
    const nCaddo200::iInputExpression* chain = channel->getScaledInputExpression(changed, status);
    // No chain gives an empty result, so callers must assert the size before they index it. Call
    // compile first: it fills in the data specification used to tag the codes below.
    if (chain == nullptr) return {};
    halmuControl::tScalingContext context;
    context.setRawBlock(channel->dataSpecification(), codes);
    return halmuControl::runScaler(*chain, context, codes.size(), status);
  }
  halmuControl::tFakeTaskFacade facade;
  nArbo200::tString identifier{u"Dev1"};
  nArbo200::tPhysicalChannelConfiguration configuration;
  tStatus2 status;
  std::unique_ptr<tAIChannelExpert> channel;
};

TEST(AIChannelComputeScaling, AlternateResolutionSplitsAtMidscaleOnRealHardwareOnly) {
  tConverterCopy lumenkit(record(kLumenkit));
  lumenkit.adc.oneResolutionFlag = 0;
  lumenkit.adc.alternateResolution = 11;
  tScriptedRetriever retriever;
  retriever.coefficients = {0.5, 0.001};
  // The slope is 0.001 * 4095 / 2047, the largest 12-bit code over the largest 11-bit one. The
  // offset is 0.5 - c1 * 32768, which puts 0.5 at midscale. Code 32784 is 16 above it and gives
  // 0.5 + 16 * c1, about 0.532, while code 100 lies below midscale and stays at 0.5.
  const double c1 = 0.0020004885197850513;
  const double c0 = -65.05200781631656;
  const struct {
    std::uint32_t simulated;
    std::int32_t terminal;
    std::vector<double> expected;  // at codes 100 and 32784
  } cases[] = {
      {0, 10083, {0.5, c0 + c1 * 32784}},
      {1, 10083, {0.5 + 0.001 * 100, 0.5 + 0.001 * 32784}},  // simulated: the plain polynomial
      {0, 10106, {0.5 + 0.001 * 100, 0.5 + 0.001 * 32784}},
  };
  for (const auto& c : cases) {
    tScalingFixture f(lumenkit.device, &retriever, c.simulated);
    f.setTerminalConfiguration(c.terminal);
    // A unipolar range: the codes are read as u16.
    tAttributeAccess::forceDesired(f.channel->interval().rangeLowAttribute(), 0.0, 2);
    f.compile();
    ASSERT_EQ(f.status.getCode(), 0);
    // The type of the codes passed to run has to agree with this format. 32784 is above 32767, so
    // read as a signed 16-bit word it would turn negative.
    EXPECT_EQ(f.channel->dataSpecification().getFormatCode(), 3u);
    const std::vector<double> values = f.run(std::vector<std::uint16_t>{100, 32784});
    ASSERT_EQ(values.size(), 2u) << f.status.getCode();
    EXPECT_DOUBLE_EQ(values[0], c.expected[0]) << c.simulated << " " << c.terminal;
    EXPECT_DOUBLE_EQ(values[1], c.expected[1]) << c.simulated << " " << c.terminal;
  }
}

TEST(AIChannelComputeScaling, FormatCodes) {
  // At 24 bits the sign of the range's low end chooses between 6 and 5. At 12 and 16 bits it
  // chooses between 4 and 3, except that a real device with the unsigned word set uses 3 even for
  // a range from -10. Simulation ignores that word: the same 12-bit row gives 4.
  const struct {
    std::uint32_t resolution;
    double rangeLow;
    std::uint32_t unsignedWord;
    std::uint32_t simulated;
    std::uint32_t code;
  } cases[] = {{24, -10.0, 0, 0, 6}, {24, 0.0, 0, 0, 5},  {12, -10.0, 1, 0, 3},
               {12, -10.0, 1, 1, 4}, {16, -5.0, 0, 0, 4}, {16, 0.0, 1, 1, 3}};
  for (const auto& c : cases) {
    tConverterCopy copy(record(kK410));
    copy.adc.attribute9025Word = c.resolution;
    copy.ai.unsignedDataWord = c.unsignedWord;
    tScriptedRetriever retriever;
    retriever.coefficients = {0.0, 1.0};
    tScalingFixture f(copy.device, &retriever, c.simulated);
    tAttributeAccess::forceDesired(f.channel->interval().rangeLowAttribute(), c.rangeLow, 2);
    // Both arguments differ from compile's defaults of 7 and 0, so the checks below show that they
    // reach the specification.
    f.compile(9, 3);
    ASSERT_EQ(f.status.getCode(), 0);
    EXPECT_EQ(f.channel->dataSpecification().getFormatCode(), c.code) << c.resolution << " " << c.rangeLow;
    EXPECT_EQ(f.channel->dataSpecification().getPrimitiveID(), 9u);
    EXPECT_EQ(f.channel->dataSpecification().getDataPosition(), 3u);
  }
}

TEST(AIChannelComputeScaling, CodesComeOutAsThePolynomialAndTheChainIsKept) {
  tScriptedRetriever retriever;
  retriever.coefficients = {-10.0, 20.0 / 65536.0};
  tScalingFixture f(record(kK410), &retriever);
  f.compile();
  ASSERT_EQ(f.status.getCode(), 0);
  std::uint32_t changed = 0;
  const nCaddo200::iInputExpression* chain = f.channel->getScaledInputExpression(changed, f.status);
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(changed, 1u);
  auto* stored =
      dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<double>>*>(f.channel->getAttribute(6448, f.status));
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->valueState(), nArbo200::kValueStateExpertSet);
  ASSERT_EQ(stored->coerced().size(), 2u);
  EXPECT_EQ(stored->coerced()[1], 20.0 / 65536.0);

  // The codes go well past 16 bits to show that nothing is clamped: -65536 gives -10 - 20 = -30,
  // 32768 gives 0, and 8388607 comes out just under 2550.
  const std::vector<std::int32_t> codes = {0, 1, -65536, 32768, 8388607};
  halmuControl::tScalingContext context;
  context.setRawBlock(f.channel->dataSpecification(), codes);
  const std::vector<double> values = halmuControl::runScaler(*chain, context, codes.size(), f.status);
  ASSERT_EQ(values.size(), codes.size());
  for (std::size_t i = 0; i < codes.size(); ++i) EXPECT_DOUBLE_EQ(values[i], -10.0 + 20.0 / 65536.0 * codes[i]);

  // A compile with nothing changed rebuilds nothing and reports nothing (the
  // auto-zero mode verified, as the channel's verification leaves it).
  f.channel->autoZero().modeAttribute().markVerified();
  f.compile();
  changed = 0;
  EXPECT_EQ(f.channel->getScaledInputExpression(changed, f.status), chain);
  EXPECT_EQ(changed, 0u);
  // Still one call: the second compile kept the chain and did not ask for coefficients again.
  EXPECT_EQ(retriever.coefficientCalls, 1u);
  // Another transfer does.
  f.compile(8);
  EXPECT_EQ(retriever.coefficientCalls, 2u);
  EXPECT_EQ(f.status.getCode(), 0);
}

TEST(AIChannelComputeScaling, K405NeedsItsRetrieverInterface) {
  // This retriever lacks the extra interface a K405 needs, so the compile fails with -50150 before
  // any chain is built.
  tScriptedRetriever plain;
  tScalingFixture without(record(kK405), &plain);
  without.compile();
  EXPECT_EQ(without.status.getCode(), -50150);
  EXPECT_STREQ(without.status.getFile(), "tAIChannelExpert");
  EXPECT_EQ(without.status.getLine(), 1461u);
  ASSERT_FALSE(itemTags(without.status).empty());
  EXPECT_EQ(item(without.status, 0).tag, 0);

  tScriptedK405Retriever k405;
  k405.coefficients = {0.25, 1.0};
  tScalingFixture with(record(kK405), &k405);
  with.compile(7, 0, 0.125);
  EXPECT_EQ(with.status.getCode(), 0);
  // Without an auto-zero mode of 10244 the offset is off.
  EXPECT_EQ(k405.offsetModes, std::vector<std::uint32_t>{0});
  // The 0.125 passed to compile is dropped here, since offset mode 0 asks for no offset.
  EXPECT_TRUE(k405.offsets.empty());

  // Auto-zero once: offset mode 1 and the digitizer's offset, and every
  // compile rescales since the offset may have moved.
  tScriptedK405Retriever once;
  once.coefficients = {0.25, 1.0};
  tScalingFixture onceChannel(record(kK405), &once);
  tAttributeAccess::forceDesired(onceChannel.channel->autoZero().modeAttribute(), 10244, 1);
  // Marked verified after the value is forced, so that a pending change of the mode cannot be what
  // causes the second compile to rescale. The mode itself must do it.
  onceChannel.channel->autoZero().modeAttribute().markVerified();
  onceChannel.compile(7, 0, 0.125);
  onceChannel.compile(7, 0, -0.5);
  EXPECT_EQ(onceChannel.status.getCode(), 0);
  EXPECT_EQ(once.offsetModes, (std::vector<std::uint32_t>{1, 1}));
  EXPECT_EQ(once.offsets, (std::vector<double>{0.125, -0.5}));
  EXPECT_EQ(once.coefficientCalls, 2u);
}

TEST(AIChannelComputeScaling, RetrieverErrorsPassThroughWithTheChannelName) {
  tScriptedRetriever retriever;
  // The retriever's own code has to come back unchanged, with the channel name added as the first
  // report item.
  retriever.failWith = -50103;
  tScalingFixture f(record(kK410), &retriever);
  f.compile();
  EXPECT_EQ(f.status.getCode(), -50103);
  ASSERT_FALSE(itemTags(f.status).empty());
  EXPECT_EQ(item(f.status, 0).tag, 0);
  EXPECT_EQ(item(f.status, 0).strings.at(0), u"ai0");
}

TEST(AIChannelComputeScaling, TheC8051SplitsOnlyUpToInputSeven) {
  // Lumenkit is one of the two C8051 devices; its internal inputs sit above 7.
  tConverterCopy lumenkit(record(kLumenkit));
  lumenkit.adc.oneResolutionFlag = 0;
  lumenkit.adc.alternateResolution = 11;
  tScriptedRetriever retriever;
  retriever.coefficients = {0.5, 0.001};
  const struct {
    const char16_t* name;
    bool split;
  } cases[] = {{u"_sensor2_5v", true}, {u"_sensor0_ID", false}};  // inputs 7 and 8
  for (const auto& c : cases) {
    // Built by hand because tScalingFixture is tied to ai0, and these cases need the device's
    // internal inputs by name.
    halmuControl::tFakeTaskFacade facade;
    nArbo200::tString identifier{u"Dev1"};
    const nArbo200::tPhysicalChannelConfiguration configuration = halmuControl::tPhysicalChannelChain::make(c.name);
    tStatus2 status;
    tAIChannelExpert channel(facade, nullptr, nullptr, nullptr, nArbo200::tString(c.name), configuration,
                             &lumenkit.device, &retriever, 0, &identifier, status);
    tAttributeAccess::forceDesired(channel.terminal().terminalConfigurationAttribute(), 10083, 1);
    std::uint32_t primitive = 7, position = 0;
    double offset = 0.0;
    channel.computeScaling(primitive, position, offset, status);
    ASSERT_EQ(status.getCode(), 0) << c.split;
    ASSERT_EQ(channel.coefficients().size(), 2u);
    // A split replaces the slope of 0.001 with a steeper one, so comparing the slope is enough to
    // detect it.
    EXPECT_EQ(channel.coefficients()[1] != 0.001, c.split) << c.split;
  }
}

TEST(AIChannelComputeScaling, TheFrontEndsCoefficientScaleDividesTheStoredCoefficients) {
  tConverterCopy copy(record(kK410));
  copy.frontEnd.coefficientScale.scale = 4.0;
  copy.frontEnd.coefficientScale.enable = 1;
  tScriptedRetriever retriever;
  retriever.coefficients = {-10.0, 0.5};
  tScalingFixture f(copy.device, &retriever);
  f.compile();
  ASSERT_EQ(f.status.getCode(), 0);
  auto* stored =
      dynamic_cast<nArbo200::tAttribute<nArbo200::tVector<double>>*>(f.channel->getAttribute(6448, f.status));
  ASSERT_NE(stored, nullptr);
  // Each stored coefficient is divided by the scale of 4: -10 / 4 = -2.5 and 0.5 / 4 = 0.125.
  EXPECT_EQ(std::vector<double>(stored->coerced().begin(), stored->coerced().end()),
            (std::vector<double>{-2.5, 0.125}));
  // The chain keeps the coefficients as they came.
  const std::vector<double> values = f.run(std::vector<std::int32_t>{2});
  ASSERT_EQ(values.size(), 1u);
  // With the undivided coefficients code 2 gives -10 + 0.5 * 2 = -9; the stored ones would give
  // -2.25.
  EXPECT_DOUBLE_EQ(values[0], -9.0);
}

}  // namespace
