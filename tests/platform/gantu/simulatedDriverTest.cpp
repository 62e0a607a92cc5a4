#include <gtest/gtest.h>

#include <memory>

#include "gantuControl/callLog.h"
#include "gantuControl/simulatedDriver.h"

namespace gantuControl {
namespace {

std::uint32_t askU32(nPavo100::iDriver& driver, std::uint32_t code, nWenda100::tStatus2& status) {
  std::int32_t word = 0;
  nPavo100::tFixedSizeControlParameterBlock out(4, word);
  driver.control(code, nullptr, &out, status);
  return out.readU32(0, word);
}

TEST(SimulatedDriver, AnswersProductAndSimulatedFlagInAnyOrderAndClonesShareTheLog) {
  tDriverScript script;
  script.productNumber = 29146;
  script.simulated = 1;
  auto simulation = makeDriverSimulation(script);
  clearCallLog();
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());
  nWenda100::tStatus2 status;
  EXPECT_EQ(askU32(*driver, 19, status), 1u);
  std::unique_ptr<nPavo100::iDriver> clone(driver->clone(status));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(askU32(*clone, 11, status), 29146u);
  EXPECT_EQ(askU32(*driver, 11, status), 29146u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(simulation->controlCodes(), (std::vector<std::uint32_t>{19, 11, 11}));
  EXPECT_EQ(callLog(), (std::vector<std::string>{"driver.control 19", "driver.control 11", "driver.control 11"}));
  EXPECT_EQ(clone->getDeviceGUID(status), script.deviceGUID);
  EXPECT_STREQ(clone->getHostName(status), "sim-host");
  EXPECT_EQ(simulation->liveDrivers(), 2);
  clone.reset();
  EXPECT_EQ(simulation->liveDrivers(), 1);
}

TEST(SimulatedDriver, RecordsBlocksAndFailsAsScripted) {
  auto simulation = makeDriverSimulation();
  simulation->script.failingControls[29] = -50103;
  simulation->script.replies[7] = {1, 2, 3, 4, 5};
  std::unique_ptr<nPavo100::iDriver> driver(simulation->createDriver());

  const std::uint8_t image[] = {0xDE, 0xAD};
  nPavo100::tFixedSizeControlParameterBlock in(image, sizeof image);
  nWenda100::tStatus2 failed;
  driver->control(29, &in, nullptr, failed);
  EXPECT_EQ(failed.getCode(), -50103);
  ASSERT_EQ(simulation->controls().size(), 1u);
  EXPECT_EQ(simulation->controls()[0].in, (std::vector<std::uint8_t>{0xDE, 0xAD}));
  EXPECT_FALSE(simulation->controls()[0].hadOut);

  nWenda100::tStatus2 status;
  std::int32_t word = 0;
  nPavo100::tFixedSizeControlParameterBlock small(4, word);
  driver->control(7, nullptr, &small, status);
  EXPECT_EQ(status.getCode(), kDriverReplyTooLarge);

  nWenda100::tStatus2 skipped(-1);
  driver->control(1, nullptr, nullptr, skipped);
  EXPECT_EQ(simulation->controls().size(), 2u);  // nothing sent while the status holds an error

  simulation->script.failClone = -50352;
  nWenda100::tStatus2 cloneStatus;
  EXPECT_EQ(driver->clone(cloneStatus), nullptr);
  EXPECT_EQ(cloneStatus.getCode(), -50352);
}

}  // namespace
}  // namespace gantuControl
