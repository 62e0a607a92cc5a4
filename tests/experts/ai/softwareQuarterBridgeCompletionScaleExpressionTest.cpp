// The software quarter-bridge completion stage over the stand-in's scalers:
// ohms from the polynomial below become bridge output per volt, which an
// excitation stage on top turns into volts.
#include "experts/ai/softwareQuarterBridgeCompletionScaleExpression.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "halmuControl/scaling.h"
#include "nCaddo200/inputExpression.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

struct tChain {
  tChain() {
    tStatus2 status;
    codes.setFormatCode(nFluv100::kFormatI32, status);
    const double ohmsPerCode[] = {0.0, 2.0};
    polynomial.setScalingValues(ohmsPerCode, 2, status);
    polynomial.setInputPtr(&codes, status);
    completion.setInputPtr(&polynomial);
    completion.setParameter(350.0);
    excitation.setScalingValues(2.5, 0.0, status);
    excitation.setInputPtr(&completion, status);
  }
  nCaddo200::tInputDataSpecification codes;
  nCaddo200::tInputPolynomialScaleExpression polynomial;
  tSoftwareQuarterBridgeCompletionScaleExpression completion;
  nCaddo200::tInputLinearScaleExpression excitation;
};

TEST(SoftwareQuarterBridgeCompletionScaleExpression, CompletesTheBridgeOverTheStageBelow) {
  tChain chain;
  const std::vector<std::int32_t> raw = {0, 175, -5, 350};
  halmuControl::tScalingContext context;
  context.setRawBlock(chain.codes, raw);
  tStatus2 status;
  const std::vector<double> volts = halmuControl::runScaler(chain.excitation, context, raw.size(), status);
  EXPECT_EQ(status.getCode(), 0);
  // r = 0, 350, -10 and 700 ohms: E x (R / (R + r) - 0.5), and 0.5 E below 0.
  const std::vector<double> expected = {1.25, 0.0, 1.25, 2.5 * (350.0 / 1050.0 - 0.5)};
  ASSERT_EQ(volts.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_DOUBLE_EQ(volts[i], expected[i]) << i;
}

TEST(SoftwareQuarterBridgeCompletionScaleExpression, FailuresGiveNoScaler) {
  tChain chain;
  halmuControl::tScalingContext context;
  // The stage below fails: its code stays and nothing is built.
  tStatus2 noBlock;
  EXPECT_EQ(chain.completion.createScaler(context, noBlock), nullptr);
  EXPECT_LT(noBlock.getCode(), 0);

  tSoftwareQuarterBridgeCompletionScaleExpression unwired;
  tStatus2 noInput;
  EXPECT_EQ(unwired.createScaler(context, noInput), nullptr);
  EXPECT_EQ(noInput.getCode(), nHolvar100::kNullPointer);

  tStatus2 failed(-1);
  EXPECT_EQ(chain.completion.createScaler(context, failed), nullptr);
  EXPECT_EQ(failed.getCode(), -1);
}

}  // namespace
}  // namespace nHoldex100
