/*
 * Checks that newCalibrationDataRetriever returns null and sets the matching status code for names
 * it cannot build a retriever from.
 */
#include "experts/framework/calibrationDataRetriever.h"

#include <gtest/gtest.h>

#include "runtime/core/statusCodes.h"

namespace nHoldex100 {
namespace {

TEST(NewCalibrationDataRetriever, RefusesUnknownAbstractAndForeignClasses) {
  struct tCase {
    const char* className;
    std::int32_t code;
  };
  const tCase cases[] = {
      {nullptr, nHolvar100::kNullPointer},
      {"nHoldex100::tNoSuchRetriever", nHolvar100::kNullPointer},
      {"nHoldex100::iCalibrationDataRetriever", nHolvar100::kAbstractClass},
      {"nHoldex100::iAnalogTriggerCalibrationDataRetriever", nHolvar100::kAbstractClass},
      // A registered class that is not a retriever.
      {"nHolvar100::tAISubsystemSettings", nHolvar100::kWrongObjectClass},
  };
  for (const tCase& c : cases) {
    nWenda100::tStatus2 status;
    // The message substitutes a text for the null name, since streaming a null char pointer is
    // undefined.
    EXPECT_EQ(newCalibrationDataRetriever(c.className, status), nullptr) << (c.className ? c.className : "null");
    EXPECT_EQ(status.getCode(), c.code) << (c.className ? c.className : "null");
  }
  // On a good status this abstract name gives kAbstractClass, so the unchanged -1 shows that an
  // earlier error is kept.
  nWenda100::tStatus2 failed(-1);
  EXPECT_EQ(newCalibrationDataRetriever("nHoldex100::iCalibrationDataRetriever", failed), nullptr);
  EXPECT_EQ(failed.getCode(), -1);
}

}  // namespace
}  // namespace nHoldex100
