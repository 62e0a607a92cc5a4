/*
 * Checks the timing formulas for scanning n channels against values worked out from the device
 * table. A period is n - 1 conversion intervals, one last conversion and an extra time; the rate
 * function takes and returns the reciprocals. An interval that is not given falls back to the
 * converter's minimum time. Errors come back as -1.0 with the reason in the status.
 */
#include <gtest/gtest.h>

#include "experts/ai/samplePeriod.h"

namespace {

using namespace nHoldex100;
using nHolvar100::kDeviceDescriptions;

TEST(SamplePeriod, FormulaOverTheRecord) {
  const tDeviceDescription& l502 = *kDeviceDescriptions[4];  // 24 MHz, one tick minimum
  const double tMin = 1.0 / 24e6;
  nWenda100::tStatus2 status;
  EXPECT_DOUBLE_EQ(computeSamplePeriod(l502, 1, 1e-3, f64k(5e-6), status), tMin + 1e-3);
  // Three intervals of 5 us, one minimum conversion of 1/24 us and the extra 1 ms.
  EXPECT_DOUBLE_EQ(computeSamplePeriod(l502, 4, 1e-3, f64k(5e-6), status), 3 * 5e-6 + tMin + 1e-3);
  EXPECT_DOUBLE_EQ(computeSamplePeriod(l502, 4, 0.0, f64k(), status), 4 * tMin);
  const tDeviceDescription& k402 = *kDeviceDescriptions[10];  // 12 MHz
  EXPECT_DOUBLE_EQ(computeSamplePeriod(k402, 2, 0.0, f64k(), status), 2.0 / 12e6);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(SamplePeriod, RateIsTheInverseWithRatesForPeriods) {
  const tDeviceDescription& l502 = *kDeviceDescriptions[4];
  nWenda100::tStatus2 status;
  const double tMin = 1.0 / 24e6;
  EXPECT_DOUBLE_EQ(computeSampleRate(l502, 3, 1000.0, f64k(), status), 1.0 / (3 * tMin + 1e-3));
  // Both inputs are rates: 1000 becomes 1 ms and 200000 becomes 5 us before the period is formed
  // and inverted.
  EXPECT_DOUBLE_EQ(computeSampleRate(l502, 3, 1000.0, f64k(200000.0), status), 1.0 / (2 * 5e-6 + tMin + 1e-3));
  EXPECT_EQ(status.getCode(), 0);
}

TEST(SamplePeriod, NegativeStatusAndRecordsWithoutTiming) {
  nWenda100::tStatus2 failed(-4);
  EXPECT_EQ(computeSamplePeriod(*kDeviceDescriptions[4], 1, 0.0, f64k(), failed), -1.0);
  EXPECT_EQ(computeSampleRate(*kDeviceDescriptions[4], 1, 1.0, f64k(1.0), failed), -1.0);
  // A status that is already negative stops the calculation and is handed on unchanged.
  EXPECT_EQ(failed.getCode(), -4);
  // The thermocouple device has no timebase, the digital modules no AI.
  for (std::size_t record : {0u, 33u}) {
    nWenda100::tStatus2 status;
    EXPECT_EQ(computeSamplePeriod(*kDeviceDescriptions[record], 1, 0.0, f64k(), status), -1.0);
    EXPECT_EQ(status.getCode(), -50002);
  }
}

}  // namespace

namespace {

TEST(MinimumSamplePeriod, FirstConversionTakesTheLargerOfIntervalAndMinimumPlusExtra) {
  const nHoldex100::tDeviceDescription& lumenkit = *nHolvar100::kDeviceDescriptions[2];
  // t_min as computeSamplePeriod takes it.
  const double tMin = static_cast<double>(lumenkit.ai->converter->adc->minimumConvertTicks) / 24e6;
  nWenda100::tStatus2 status;
  using nHoldex100::computeMinimumSamplePeriod;
  using nHoldex100::f64k;
  EXPECT_DOUBLE_EQ(computeMinimumSamplePeriod(lumenkit, 1, 0.0, f64k(), status), tMin);
  EXPECT_DOUBLE_EQ(computeMinimumSamplePeriod(lumenkit, 3, 1e-5, f64k(), status), 2 * tMin + tMin + 1e-5);
  // Two intervals of 1 ms, then the larger of 1 ms and tMin + 10 us, which makes 3 ms.
  EXPECT_DOUBLE_EQ(computeMinimumSamplePeriod(lumenkit, 3, 1e-5, f64k(1e-3), status), 2e-3 + 1e-3);
  // Here the extra time wins: 0.1 ms for the interval, then tMin + 1 ms, as that is more than 0.1
  // ms.
  EXPECT_DOUBLE_EQ(computeMinimumSamplePeriod(lumenkit, 2, 1e-3, f64k(1e-4), status), 1e-4 + tMin + 1e-3);
  EXPECT_DOUBLE_EQ(computeMinimumSamplePeriod(lumenkit, 2, 0.0, f64k(), status),
                   nHoldex100::computeSamplePeriod(lumenkit, 2, 0.0, f64k(), status));
  EXPECT_EQ(status.getCode(), 0);
  // No channel: n - 1 wraps in 32 bits, as the formula is written.
  EXPECT_DOUBLE_EQ(computeMinimumSamplePeriod(lumenkit, 0, 0.0, f64k(1e-6), status), 4294967296.0 * 1e-6);
  nWenda100::tStatus2 failed(-4);
  EXPECT_EQ(computeMinimumSamplePeriod(lumenkit, 1, 0.0, f64k(), failed), -1.0);
  nWenda100::tStatus2 missing;
  EXPECT_EQ(computeMinimumSamplePeriod(*nHolvar100::kDeviceDescriptions[33], 1, 0.0, f64k(), missing), -1.0);
  EXPECT_EQ(missing.getCode(), -50002);
}

}  // namespace
