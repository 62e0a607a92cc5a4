// The nominal AI retriever as the AI device expert makes it: by class name,
// cast through its interfaces, on the device table's records.
#include "experts/ai/dummyAICalibrationDataRetriever.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "configurationObjectAudit.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/experts.h"
#include "halmuControl/scaling.h"
#include "nArbo200/tAttribute.h"
#include "nCaddo200/inputExpression.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {
namespace {

using nHolvar100::tDeviceDescription;
using nWenda100::tStatus2;

// The property that configuration() writes into the fake object and that the retriever reads in
// initialize.
constexpr std::uint32_t kSimulatedProperty = 0x58C00025u;

// The first record with a 16-bit converter whose samples are not left-justified in 2 bytes.
const tDeviceDescription* sixteenBitRecord() {
  for (const tDeviceDescription* record : nHolvar100::kDeviceDescriptions) {
    const nHolvar100::tAIDescription* ai = record->ai;
    // Records without AI or without a converter are in the table too, so each link is checked
    // before it is followed.
    if (ai == nullptr || ai->converter == nullptr || ai->converter->adc == nullptr) continue;
    if (ai->converter->adc->attribute9025Word != 16) continue;
    if (ai->sampleFormat == nullptr ||
        (ai->sampleFormat->leftJustifiedFlag == 0 && ai->sampleFormat->bytesPerSample == 2))
      return record;
  }
  return nullptr;
}

// The lookup status is dropped. A null result still shows up, either in an assertion or as the
// kInvalidArgument that initialize gives for a null record.
const tDeviceDescription* k404Record() {
  tStatus2 status;
  return nHolvar100::findDeviceDescription(0x71D9, status);
}

class DummyAICalibrationDataRetriever : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    // The base fixture is set up first and taken down last, so the retriever is released while the
    // configuration objects it was given are still there.
    tConfigurationObjectTest::SetUp();
    tStatus2 status;
    _retriever.reset(newCalibrationDataRetriever("nHoldex100::tDummyAICalibrationDataRetriever", status));
    ASSERT_EQ(status.getCode(), 0);
    ASSERT_NE(_retriever, nullptr);
    _low.setDefaultValue(-10.0, status);
    _high.setDefaultValue(10.0, status);
    // The channel refers to the fixture's own attributes, so range() can change the ends later
    // without adding them again.
    _channel.addAttribute(_low);
    _channel.addAttribute(_high);
  }
  void TearDown() override {
    _retriever.reset();
    tConfigurationObjectTest::TearDown();
  }
  nFerro100::ItessaObject* configuration(std::uint32_t simulated) {
    return ferrouControl::addConfigurationObject({guid(1), {{kSimulatedProperty, simulated}}, {}});
  }
  void initialize(const tDeviceDescription* record, std::uint32_t simulated, tStatus2& status) {
    _retriever->initialize(ItessaObjectEZPtr(configuration(simulated)), record, status);
  }
  void range(double low, double high) {
    tStatus2 status;
    _low.setDefaultValue(low, status);
    _high.setDefaultValue(high, status);
  }

  struct tDeleter {
    void operator()(iCalibrationDataRetriever* retriever) const { delete retriever; }
  };
  std::unique_ptr<iCalibrationDataRetriever, tDeleter> _retriever;
  // The low end has the higher ID, 6166, and the high end 6165; swapped, they would turn the sign
  // of each gain.
  nArbo200::tAttribute<double> _low{6166};
  nArbo200::tAttribute<double> _high{6165};
  halmuControl::tFakeChannelExpert _channel;
};

// One object made by name has to be reachable through each of its interfaces, starting from its
// tObject. Asking the factory for an abstract interface instead gives null and kAbstractClass.
TEST_F(DummyAICalibrationDataRetriever, AnswersEveryRetrieverInterface) {
  nTrell100::tObject* object = _retriever->___VlkGetTObject();
  EXPECT_NE(nTrell100::cast<iAICalibrationDataRetriever>(object), nullptr);
  EXPECT_NE(nTrell100::cast<iHardwareCalibrationDataRetriever>(object), nullptr);
  EXPECT_NE(nTrell100::cast<iK405CalibrationDataRetriever>(object), nullptr);
  EXPECT_NE(nTrell100::cast<tDummyAICalibrationDataRetriever>(object), nullptr);
  tStatus2 status;
  EXPECT_EQ(newCalibrationDataRetriever("nHoldex100::iAICalibrationDataRetriever", status), nullptr);
  EXPECT_EQ(status.getCode(), nHolvar100::kAbstractClass);
}

TEST_F(DummyAICalibrationDataRetriever, NominalGainsAreAppendedAfterExistingValues) {
  ASSERT_NE(sixteenBitRecord(), nullptr);
  ASSERT_NE(k404Record(), nullptr);
  struct tCase {
    const tDeviceDescription* record;
    std::uint32_t simulated;
    double low, high, gain;
  };
  // The gain is (high - low) divided by the number of codes: 20 / 65536 = 0.00030517578125, or 20
  // / 65534 with the simulated property at 1. Swapped ends give a negative gain. On the K404 the
  // 24-bit code sits 8 bits up, so the divisor gains a factor of 256: 2^24 * 256 = 2^32.
  const tCase cases[] = {
      {sixteenBitRecord(), 0, -10.0, 10.0, 0.00030517578125},
      {sixteenBitRecord(), 1, -10.0, 10.0, 20.0 / 65534.0},
      {sixteenBitRecord(), 0, 10.0, -10.0, -0.00030517578125},
      {k404Record(), 0, -0.08, 0.08, 0.16 / std::exp2(32.0)},
      {k404Record(), 1, -0.08, 0.08, 0.16 / (std::exp2(24.0) - 2.0) / 256.0},
  };
  for (const tCase& c : cases) {
    // Replaces the retriever, so no case sees the record or property of the one before. It also
    // puts the range back to -10 and 10, which is why range() has to come after it.
    SetUp();
    tStatus2 status;
    initialize(c.record, c.simulated, status);
    range(c.low, c.high);
    nArbo200::tVector<double> coefficients;
    // A value already in the vector has to survive: the result is 7, then the offset 0, then the
    // gain.
    coefficients.push_back(7.0);
    _retriever->getScalingCoefficients(coefficients, &_channel, status);
    EXPECT_EQ(status.getCode(), 0);
    ASSERT_EQ(coefficients.size(), 3u);
    EXPECT_EQ(coefficients[0], 7.0);
    EXPECT_EQ(coefficients[1], 0.0);
    EXPECT_DOUBLE_EQ(coefficients[2], c.gain) << c.record->productName << " simulated " << c.simulated;
    TearDown();
  }
}

TEST_F(DummyAICalibrationDataRetriever, HardwareCoefficientsAreExactlyTwoZeros) {
  nArbo200::tVector<std::uint32_t> words;
  // Three old words go in and two zeros come out, so here the vector is replaced, whereas
  // getScalingCoefficients appends to it.
  for (std::uint32_t word : {5u, 6u, 7u}) words.push_back(word);
  tStatus2 status;
  nTrell100::cast<iHardwareCalibrationDataRetriever>(_retriever->___VlkGetTObject())
      ->getHardwareCoefficients(&_channel, words, status);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0], 0u);
  EXPECT_EQ(words[1], 0u);
}

// Walks through the failures on one retriever, each with its own status so that an earlier error
// cannot hide a later one. simulated() is read after the failed initialize calls because they
// still leave a value behind: 1 after the null record, 0 after the null object and the failed
// read.
TEST_F(DummyAICalibrationDataRetriever, InitializeAndCoefficientFailures) {
  auto* dummy = nTrell100::cast<tDummyAICalibrationDataRetriever>(_retriever->___VlkGetTObject());
  // No record yet: nothing to scale with.
  tStatus2 noRecord;
  nArbo200::tVector<double> coefficients;
  dummy->getScalingCoefficients(coefficients, &_channel, noRecord);
  EXPECT_EQ(noRecord.getCode(), nHolvar100::kNullPointer);
  EXPECT_TRUE(coefficients.empty());

  tStatus2 nullRecord;
  initialize(nullptr, 0, nullRecord);
  EXPECT_EQ(nullRecord.getCode(), nHolvar100::kInvalidArgument);
  EXPECT_EQ(nullRecord.getLine(), 53u);
  EXPECT_EQ(dummy->simulated(), 1u);

  tStatus2 nullObject;
  dummy->initialize(ItessaObjectEZPtr(), sixteenBitRecord(), nullObject);
  EXPECT_EQ(nullObject.getCode(), nHolvar100::kNullPointer);
  EXPECT_EQ(dummy->simulated(), 0u);

  nFerro100::ItessaObject* object = configuration(1);
  ferrouControl::failObjectSlot(object, 24, static_cast<HRESULT>(0x80040309u), 1);
  tStatus2 failedRead;
  // Both the object and the record are bad here. The configuration error wins, which shows that
  // the object is read before the record is checked.
  dummy->initialize(ItessaObjectEZPtr(object), nullptr, failedRead);
  EXPECT_EQ(failedRead.getCode(), nHolvar100::kConfigurationCallFailed);
  EXPECT_EQ(dummy->simulated(), 0u);

  // A channel without its range end: -89000, the pair appended all the same.
  halmuControl::tFakeChannelExpert bare;
  tStatus2 noRange;
  // The vector is still empty from the first call, so a size of 2 means that the pair was added
  // despite the error. Callers have to look at the status, not at the size.
  dummy->getScalingCoefficients(coefficients, &bare, noRange);
  EXPECT_EQ(noRange.getCode(), nHolvar100::kWrongObjectClass);
  EXPECT_EQ(coefficients.size(), 2u);

  nArbo200::tVector<double> pair;
  tStatus2 status;
  nTrell100::cast<iAICalibrationDataRetriever>(_retriever->___VlkGetTObject())
      ->getCoefficients(pair, 0, 0, ItessaObjectEZPtr(object), status);
  ASSERT_EQ(pair.size(), 2u);
  EXPECT_EQ(pair[0], 0.0);
  EXPECT_EQ(pair[1], 0.0);
}

// The K404's 24-bit samples arrive left-justified in 32 bits: the nominal
// polynomial over the stand-in's scalers turns them back into volts.
TEST_F(DummyAICalibrationDataRetriever, ScalesAK404ChannelFromCodesToVolts) {
  tStatus2 status;
  initialize(k404Record(), 0, status);
  range(-0.08, 0.08);
  nArbo200::tVector<double> coefficients;
  _retriever->getScalingCoefficients(coefficients, &_channel, status);
  ASSERT_EQ(status.getCode(), 0);

  // Declared before the polynomial, which is given its address as input.
  nCaddo200::tInputDataSpecification codes;
  codes.setFormatCode(nFluv100::kFormatI32, status);
  nCaddo200::tInputPolynomialScaleExpression polynomial;
  polynomial.setScalingValues(coefficients.data(), coefficients.size(), status);
  polynomial.setInputPtr(&codes, status);
  // Both ends of the 24-bit range, the values around zero, and 0x400000, which is 2^22 and comes
  // out as 0.16 / 4 = 0.04 V.
  const std::int32_t samples[] = {-0x800000, -1, 0, 1, 0x400000, 0x7FFFFF};
  std::vector<std::int32_t> raw;
  // The shift is done unsigned, which is defined for negative samples in each language version:
  // -0x800000 is 0xFF800000 and becomes 0x80000000, the lowest 32-bit value.
  for (std::int32_t sample : samples) raw.push_back(static_cast<std::int32_t>(static_cast<std::uint32_t>(sample) << 8));
  halmuControl::tScalingContext context;
  context.setRawBlock(codes, raw);
  const std::vector<double> volts = halmuControl::runScaler(polynomial, context, raw.size(), status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(volts.size(), raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) EXPECT_DOUBLE_EQ(volts[i], samples[i] * 0.16 / std::exp2(24.0)) << i;
  // Compared exactly: the lowest code is -2^31, and -2^31 * 0.16 / 2^32 is the low end of the
  // range itself.
  EXPECT_EQ(volts.front(), -0.08);
}

}  // namespace
}  // namespace nHoldex100
