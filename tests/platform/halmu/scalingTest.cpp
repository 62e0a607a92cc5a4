/*
 * Runs scale expressions over raw sample codes and compares the doubles that come out. A data
 * specification is the leaf of a chain: its format code says how to read the block that the
 * context holds for that same object, and the other expressions take their input through pointers.
 * runScaler is given the outermost expression, the context and a sample count. On failure it
 * returns an empty vector and leaves the reason in the status.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "halmuControl/scaling.h"
#include "nCaddo200/inputExpression.h"

namespace {

using namespace nCaddo200;
using halmuControl::runScaler;
using halmuControl::tScalingContext;
using nWenda100::tStatus2;

TEST(ScaleExpressions, RawCodesByFormat) {
  // The codes sit on both sides of the sign bit: 0x8000 must read as 32768 in format 3 and as
  // -32768 in format 4.
  const std::vector<std::uint16_t> codes16 = {0, 1, 0x7FFF, 0x8000, 0xFFFF};
  const std::vector<std::uint32_t> codes32 = {0, 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
  struct tCase {
    std::uint32_t format;
    std::vector<double> expected;
  };
  const tCase cases[] = {
      {3, {0, 1, 32767, 32768, 65535}},
      {4, {0, 1, 32767, -32768, -1}},
      {5, {0, 1, 2147483647.0, 2147483648.0, 4294967295.0}},
      {6, {0, 1, 2147483647.0, -2147483648.0, -1}},
  };
  for (const tCase& c : cases) {
    tInputDataSpecification spec;
    tStatus2 status;
    spec.setFormatCode(c.format, status);
    tScalingContext context;
    // The element width has to fit the format: 3 and 4 read 16-bit codes, 5 and 6 read 32-bit
    // ones.
    if (c.format <= 4) {
      context.setRawBlock(spec, codes16);
    } else {
      context.setRawBlock(spec, codes32);
    }
    EXPECT_EQ(runScaler(spec, context, 5, status), c.expected) << c.format;
    EXPECT_EQ(status.getCode(), 0);
  }
}

TEST(ScaleExpressions, ChainsScaleInnermostFirst) {
  const std::vector<std::int16_t> codes = {0, 1000, -2000};
  const std::vector<std::int16_t> ground = {10, 20, 30};
  tStatus2 status;
  tInputDataSpecification spec;
  tInputDataSpecification groundSpec;
  spec.setFormatCode(4, status);
  groundSpec.setFormatCode(4, status);
  tScalingContext context;
  context.setRawBlock(spec, codes);
  context.setRawBlock(groundSpec, ground);

  // Lowest power first: code 1000 gives 0.5 + 0.001 * 1000 = 1.5, and -2000 gives -1.5.
  const double c[] = {0.5, 0.001};
  tInputPolynomialScaleExpression polynomial;
  polynomial.setScalingValues(c, 2, status);
  polynomial.setInputPtr(&spec, status);
  const std::vector<double> scaled = runScaler(polynomial, context, 3, status);
  ASSERT_EQ(scaled.size(), 3u);
  EXPECT_DOUBLE_EQ(scaled[1], 1.5);
  EXPECT_DOUBLE_EQ(scaled[2], -1.5);

  tInputSubtractExpression subtract;
  subtract.setMinuendPtr(&spec, status);
  subtract.setSubtrahendPtr(&groundSpec, status);
  tInputLinearScaleExpression linear;
  // Slope, then offset, applied to the difference: 1000 - 20 = 980 gives 2 * 980 + 1 = 1961.
  linear.setScalingValues(2.0, 1.0, status);
  linear.setInputPtr(&subtract, status);
  EXPECT_EQ(runScaler(linear, context, 3, status), (std::vector<double>{-19.0, 1961.0, -4059.0}));

  // Segment 0 below the second breakpoint, segment 1 from it on.
  const double constant[] = {0.5, 0.0};
  const double line[] = {-1.0, 0.5};
  const tPolynomialSegment segments[] = {{constant, 2}, {line, 2}};
  // Code -2000 lies below even the first breakpoint and still uses segment 0, giving 0.5; code
  // 1000 is on the second one and gives -1 + 0.5 * 1000 = 499.
  const double breakpoints[] = {0.0, 1000.0};
  tInputPieceWisePolynomialScaleExpression piecewise;
  piecewise.setScalingValues(segments, 2, breakpoints, 2, status);
  piecewise.setInputPtr(&spec, status);
  EXPECT_EQ(runScaler(piecewise, context, 3, status), (std::vector<double>{0.5, 499.0, 0.5}));
  EXPECT_EQ(status.getCode(), 0);
}

TEST(ScaleExpressions, FailuresAreReportedNotRun) {
  const std::vector<std::uint16_t> codes = {1, 2};
  tInputDataSpecification spec;
  tStatus2 setup;
  spec.setFormatCode(3, setup);
  tScalingContext context;
  tInputPolynomialScaleExpression unwired;
  tInputDataSpecification badFormat;
  // This specification has a block but no format code, so its -50150 below cannot come from a
  // missing block.
  context.setRawBlock(badFormat, codes);

  struct tCase {
    const iInputExpression* expression;
    std::size_t count;
    std::int32_t code;
  };
  tStatus2 status;
  EXPECT_TRUE(runScaler(spec, tScalingContext(), 1, status).empty());  // no raw block
  EXPECT_EQ(status.getCode(), -50150);
  context.setRawBlock(spec, codes);
  // Three samples are asked of a block of two, and the unwired polynomial has no input pointer,
  // which has a code of its own.
  for (const tCase& c : {tCase{&spec, 3, -50150}, tCase{&unwired, 1, -50004}, tCase{&badFormat, 1, -50150}}) {
    tStatus2 failed;
    EXPECT_TRUE(runScaler(*c.expression, context, c.count, failed).empty());
    EXPECT_EQ(failed.getCode(), c.code);
  }

  const double breakpoint = 0.0;
  tInputPieceWisePolynomialScaleExpression piecewise;
  tStatus2 mismatch;
  piecewise.setScalingValues(nullptr, 0, &breakpoint, 1, mismatch);
  EXPECT_EQ(mismatch.getCode(), -50150);

  tInputDataSpecification other;
  EXPECT_NE(spec.getProtocolValue(), other.getProtocolValue());
  // setPrimitiveID must do nothing when the status already holds an error, so the ID stays 0.
  tStatus2 kept(-1);
  other.setPrimitiveID(7, kept);
  EXPECT_EQ(other.getPrimitiveID(), 0u);
}

}  // namespace
