// Allocation failures while an output channel is made leak nothing, and a
// verified channel converts values without allocating.
#include "aoChannelFixture.h"
#include "boskuControl/control.h"
#include "halmuControl/outputScaling.h"

namespace nHoldex100Test {
namespace {

using nHoldex100::tAORefactorChannelExpert;
using nWenda100::tStatus2;

TEST_F(AOChannel, EveryFailedAllocationOfTheConstructionLeaksNothing) {
  useRecord(kUSBK415);
  // One channel is built and destroyed before any counting, so whatever a first construction
  // allocates and keeps is already in the baseline of the loop. The temporary status lives to the
  // end of the full expression, past the delete.
  delete new (std::nothrow) tAORefactorChannelExpert(
      facade, &record, terminals.dev1, nullptr, nullptr, nArbo200::tString(u"warm"), nArbo200::tString(u"ao0"), 0,
      &retriever, terminals.utilities.get(), nArbo200::tString(u"Dev1"), *std::make_unique<tStatus2>());
  int failures = 0;
  // The failing allocation moves forward by one per pass. The loop ends at the first n whose
  // construction succeeds, when the constructor makes fewer than n allocations; 200 is just a
  // bound.
  for (std::uint64_t n = 1; n < 200; ++n) {
    const std::int64_t before = boskuControl::liveAllocations();
    const int flavors = halmuControl::liveStreamFlavors();
    tStatus2 status;
    {
      // The strings are made before the failure is armed, so their own allocations do not count
      // towards n. The block destroys them and the channel before the live counts are compared.
      const nArbo200::tString channelName(u"myChannel");
      const nArbo200::tString physical(u"ao0");
      const nArbo200::tString device(u"Dev1");
      boskuControl::failAllocationAt(n);
      tAORefactorChannelExpert c(facade, &record, terminals.dev1, nullptr, nullptr, channelName, physical, 0,
                                 &retriever, terminals.utilities.get(), device, status);
      boskuControl::failAllocationAt(0);
    }
    EXPECT_EQ(boskuControl::liveAllocations(), before) << n;
    EXPECT_EQ(halmuControl::liveStreamFlavors(), flavors) << n;
    if (status.isNotFatal()) break;
    EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory) << n;
    ++failures;
  }
  EXPECT_GE(failures, 3);  // the name, the attribute table and the full name
}

TEST_F(AOChannel, AFailedStreamFlavorFailsTheChannel) {
  halmuControl::failStreamFlavors(1);
  tStatus2 status;
  tAORefactorChannelExpert c(facade, &record, terminals.dev1, nullptr, nullptr, nArbo200::tString(u"c"),
                             nArbo200::tString(u"ao0"), 0, &retriever, terminals.utilities.get(),
                             nArbo200::tString(u"Dev1"), status);
  EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory);
}

TEST_F(AOChannel, UnscalingAVerifiedChannelAllocatesNothing) {
  tAORefactorChannelExpert& c = make();
  ASSERT_EQ(set(c.outputMinimum, -1.0), 0);
  ASSERT_EQ(set(c.outputMaximum, 1.0), 0);
  tStatus2 status;
  c.verifyChannel(status);
  ASSERT_EQ(status.getCode(), 0);
  // The count is taken after verifyChannel, which may allocate. The 100 conversions then run from
  // 0.0 to 0.99, inside the range of -1 to 1.
  const std::uint64_t before = boskuControl::allocationCount();
  double sum = 0.0;
  for (int i = 0; i < 100; ++i) sum += c.unscaleValue(0.01 * i, 0, 0, nullptr, status);
  EXPECT_EQ(boskuControl::allocationCount(), before);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_GT(sum, 0.0);
}

}  // namespace
}  // namespace nHoldex100Test
