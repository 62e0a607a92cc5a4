// The retriever classes through the real libholvaru.so: made by name as the
// device experts make them, each answering its own interfaces only.
#include <gtest/gtest.h>

#include "brokerToken.h"
#include "loadedModule.h"

namespace holvaruTest {
namespace {

using tRetrieverClasses = tLoadedModuleTest;

TEST_F(tRetrieverClasses, ConcreteClassesAnswerTheirInterfaces) {
  ASSERT_NE(gModule, nullptr);
  struct tCase {
    const char* className;
    bool hardware, k405;
  };
  const tCase cases[] = {
      {"nHoldex100::tBaseQBay_AICalibrationDataRetriever", false, false},
      {"nHoldex100::tQBay_AIHardwareCalibrationDataRetriever", true, false},
      {"nHoldex100::tQBay_ZCalCalibrationDataRetriever", false, false},
      {"nHoldex100::tK405CalibrationDataRetriever", true, true},
      {"nHoldex100::tBaseQBay_AOCalibrationDataRetriever", false, false},
      {"nHoldex100::tUSB_Lxxx_AICalibrationDataRetriever", false, false},
      {"nHoldex100::tUSB_Lxxx_AOCalibrationDataRetriever", false, false},
  };
  const auto& retriever = token("nHoldex100::iCalibrationDataRetriever").getClassID();
  const auto& hardware = token("nHoldex100::iHardwareCalibrationDataRetriever").getClassID();
  const auto& k405 = token("nHoldex100::iK405CalibrationDataRetriever").getClassID();
  const auto& nominalAI = token("nHoldex100::iAICalibrationDataRetriever").getClassID();
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.className);
    std::int32_t status = 0;
    tObjectPtr object(token(c.className).newInstance(status));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(object->getClass(), &token(c.className));
    EXPECT_NE(object->___KeshDynamicCast(retriever), nullptr);
    EXPECT_EQ(object->___KeshDynamicCast(hardware) != nullptr, c.hardware);
    EXPECT_EQ(object->___KeshDynamicCast(k405) != nullptr, c.k405);
    EXPECT_EQ(object->___KeshDynamicCast(nominalAI), nullptr);
  }
  for (const char* abstract :
       {"nHoldex100::tBaseQBayCalibrationDataRetriever", "nHoldex100::tBase_USB_Lxxx_CalibrationDataRetriever"}) {
    std::int32_t status = 0;
    EXPECT_EQ(token(abstract).newInstance(status), nullptr) << abstract;
    EXPECT_EQ(status, -88306) << abstract;
  }
}

}  // namespace
}  // namespace holvaruTest
