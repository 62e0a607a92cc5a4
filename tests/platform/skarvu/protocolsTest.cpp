/*
 * Scripts the answers of the scanning and track-hold protocol objects and checks what they record.
 * Scripts are set before construction; each new object takes the next one, and objects made after
 * the scripts run out get plain defaults. Recorded calls are read back through the control
 * functions, which also count the live objects.
 */
#include <gtest/gtest.h>

#include "nSkarv100/protocols.h"
#include "nTrell100/class.h"
#include "skarvuControl/protocols.h"

namespace {

using nWenda100::tStatus2;

class ScanningProtocols : public ::testing::Test {
 protected:
  // Scripts are shared by the whole program, so leftovers would answer constructors in the next
  // test.
  void TearDown() override { skarvuControl::reset(); }
};

TEST_F(ScanningProtocols, ScriptsAnswerInOrderAndCallsAreRecorded) {
  skarvuControl::scriptScanningProtocols({{1, 0}, {0, -50352}});
  tStatus2 status;
  auto* routed = new nSkarv100::tSynchronousScanningProtocol(status);
  EXPECT_EQ(status.getCode(), 0);
  tStatus2 failed;
  // The constructor reports -50352 through the status and does not throw, so the object exists,
  // counts as live and has to be deleted.
  auto* refused = new nSkarv100::tSynchronousScanningProtocol(failed);
  EXPECT_EQ(failed.getCode(), -50352);
  tStatus2 plain;
  auto* unscripted = new nSkarv100::tSynchronousScanningProtocol(plain);
  EXPECT_EQ(plain.getCode(), 0);

  nSkarv100::iSynchronousScanningProtocol* asked = nTrell100::cast<nSkarv100::iSynchronousScanningProtocol>(routed);
  ASSERT_EQ(asked, routed);
  EXPECT_EQ(asked->isRoutedThroughAccessory(status), 1u);
  EXPECT_EQ(unscripted->isRoutedThroughAccessory(status), 0u);
  asked->setChannelName(u"Dev1/ai0", status);
  asked->setDataSpecificationValue(17, status);
  asked->setDataPosition(3, status);
  tStatus2 blocked(-1);
  // Skipped because blocked already holds an error: the record keeps position 3 and one call.
  asked->setDataPosition(9, blocked);

  const skarvuControl::tScanningRecord* record = skarvuControl::recordOf(asked);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->channelName, u"Dev1/ai0");
  EXPECT_EQ(record->dataSpecificationValue, 17u);
  EXPECT_EQ(record->dataPosition, 3u);
  EXPECT_EQ(record->dataPositionCalls, 1u);
  EXPECT_EQ(skarvuControl::liveScanningProtocols(), 3u);
  delete routed;
  delete refused;
  delete unscripted;
  EXPECT_EQ(skarvuControl::liveScanningProtocols(), 0u);
}

TEST_F(ScanningProtocols, TrackHoldTimesAndTokens) {
  // One script for two objects: timed gets 2.5e-6, untimed finds none left and reports no time.
  skarvuControl::scriptTrackHoldProtocols({{1, 2.5e-6}});
  nSkarv100::tTrackHoldProtocol timed;
  nSkarv100::tTrackHoldProtocol untimed;
  tStatus2 status;
  EXPECT_EQ(timed.hasTime(status), 1u);
  EXPECT_EQ(timed.getTime(status), 2.5e-6);
  EXPECT_EQ(untimed.hasTime(status), 0u);
  EXPECT_EQ(skarvuControl::liveTrackHoldProtocols(), 2u);
  // The host names the interfaces it asks channels for.
  EXPECT_NE(nTrell100::tClass::forName("nSkarv100::iTrackHoldProtocol"), nullptr);
  EXPECT_NE(nTrell100::tClass::forName("nSkarv100::iSynchronousScanningProtocol"), nullptr);
}

}  // namespace
