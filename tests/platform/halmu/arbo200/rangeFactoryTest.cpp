// The range factory's cache, failures, and the configuration chains and
// item adders of the test controls.
#include <gtest/gtest.h>

#include "boskuControl/control.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/rangeFactory.h"
#include "nArbo200/tRangeFactory.h"

namespace {

using namespace nArbo200;

constexpr std::uint32_t kCounts[] = {1, 2, 4};
constexpr tDiscreteRangeFlyweight<std::uint32_t> kRecord{kCounts, 3, 0, 0, 0};
constexpr tDiscreteRangeFlyweight<std::uint32_t> kCopy{kCounts, 3, 0, 0, 0};
constexpr tContinuousRangeFlyweight<std::uint32_t> kSpan{2, 16777215, 0};

TEST(RangeFactory, OneObjectPerRecordAndOverload) {
  nWenda100::tStatus2 status;
  iRange<std::uint32_t>* first = tRangeFactory::getRangeInstancePtr(kRecord, status);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(tRangeFactory::getRangeInstancePtr(kRecord, status), first);
  EXPECT_NE(tRangeFactory::getRangeInstancePtr(kCopy, status), first);
  iRange<std::uint32_t>* span = tRangeFactory::getRangeInstancePtr(kSpan, status);
  EXPECT_EQ(span->form(), tRangeForm::kContinuous);
  EXPECT_EQ(span->minimum(), 2u);
  EXPECT_EQ(span->maximum(), 16777215u);
  EXPECT_EQ(first->form(), tRangeForm::kDiscrete);
  EXPECT_EQ(first->count(), 3u);
  EXPECT_EQ(first->values(), kCounts);
  EXPECT_EQ(first->record(), &kRecord);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(RangeFactory, FailuresGiveNullWithTheCodeAndCacheNothing) {
  static constexpr tContinuousRangeFlyweight<double> kFresh{0.0, 1.0, 0};
  static constexpr tContinuousRangeFlyweight<double> kOther{0.0, 2.0, 0};
  const std::size_t cached = halmuControl::rangeCacheSize();
  nWenda100::tStatus2 failing(-1);
  EXPECT_EQ(tRangeFactory::getRangeInstancePtr(kFresh, failing), nullptr);
  EXPECT_EQ(failing.getCode(), -1);

  halmuControl::failRangeFactoryCalls(1, -50103);
  nWenda100::tStatus2 injected;
  EXPECT_EQ(tRangeFactory::getRangeInstancePtr(kFresh, injected), nullptr);
  EXPECT_EQ(injected.getCode(), -50103);

  boskuControl::failAllocationAt(1);
  nWenda100::tStatus2 memory;
  EXPECT_EQ(tRangeFactory::getRangeInstancePtr(kOther, memory), nullptr);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(memory.getCode(), kOutOfMemory);
  EXPECT_EQ(halmuControl::rangeCacheSize(), cached);

  halmuControl::clearRangeFactoryJournal();
  nWenda100::tStatus2 status;
  EXPECT_NE(tRangeFactory::getRangeInstancePtr(kFresh, status), nullptr);
  EXPECT_EQ(halmuControl::rangeCacheSize(), cached + 1);
  const auto journal = halmuControl::rangeFactoryJournal();
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].record, &kFresh);
  EXPECT_EQ(journal[0].overload, halmuControl::tRangeOverload::kContinuousF64);
}

TEST(PhysicalChannelChain, IteratesFromTheAccessoryDownToTheDevice) {
  halmuControl::tPhysicalChannelChain chain;
  chain.add(halmuControl::tPhysicalChannelChain::make(u"ai0", u"", {7, 1, 2, {}}))
      .add(halmuControl::tPhysicalChannelChain::make(u"cjc0", u"SC1Mod1"));
  nWenda100::tStatus2 status;
  tPhysicalChannelConfigurationItr top = chain.top();
  const auto& accessory = top.getPhysicalChannelConfigurationRef(status);
  EXPECT_TRUE(accessory.isEndpoint());
  EXPECT_EQ(accessory.getEndpointDeviceIdentifierRef().toU16String(), u"SC1Mod1");
  EXPECT_EQ(accessory.getPhysicalChannelNameVtrRef()[0].toU16String(), u"cjc0");
  tPhysicalChannelConfigurationItr device = top.getParentPhysicalChannelConfigurationItr(status);
  ASSERT_TRUE(device.isValid());
  EXPECT_FALSE(device.getPhysicalChannelConfigurationRef(status).isEndpoint());
  EXPECT_EQ(device.getPhysicalChannelConfigurationRef(status).getComponentGUIDRef().data1, 7u);
  tPhysicalChannelConfigurationItr end = device.getParentPhysicalChannelConfigurationItr(status);
  EXPECT_FALSE(end.isValid());
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(end.getPhysicalChannelConfigurationRef(status).getPhysicalChannelNameVtrRef().size(), 1u);
  EXPECT_EQ(status.getCode(), kInvalidArgument);
  tPhysicalChannelConfiguration blank;
  blank.setPhysicalChannelNames({});
  EXPECT_EQ(blank.getPhysicalChannelNameVtrRef().size(), 1u);
}

class tProvider final : public nArbo200::iControlProviderExpert {
 public:
  explicit tProvider(std::uint32_t id) : _id(id) {}
  void addCommitControlOperations(tAdder& a, nWenda100::tStatus2& s) override { a.addItem({_id, 1}, s); }
  void addStartControlOperations(tAdder& a, nWenda100::tStatus2& s) override {
    a.addItem({_id, 4100}, s);
    a.addItem({_id, 2}, s);
  }
  void addStopControlOperations(tAdder& a, nWenda100::tStatus2& s) override {
    a.addItem({_id, 3}, s);
    a.addItem({_id, 4101}, s);
  }
  void addUncommitControlOperations(tAdder& a, nWenda100::tStatus2& s) override { a.addItem({_id, 4}, s); }

 private:
  std::uint32_t _id;
};

TEST(ControlPhases, CollectedPhaseByPhaseOverEveryProvider) {
  tProvider first(1), second(2);
  nWenda100::tStatus2 status;
  const auto collected = halmuControl::collectControlPhases({&first, &second}, status);
  std::vector<std::pair<std::uint32_t, std::uint32_t>> order;
  for (const auto& c : collected) order.emplace_back(c.operation.runtimePrimitiveID, c.operation.operationCode);
  EXPECT_EQ(
      order,
      (std::vector<std::pair<std::uint32_t, std::uint32_t>>{
          {1, 1}, {2, 1}, {1, 4100}, {1, 2}, {2, 4100}, {2, 2}, {1, 3}, {1, 4101}, {2, 3}, {2, 4101}, {1, 4}, {2, 4}}));

  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> adder;
  adder.failAfter(1);
  first.addStartControlOperations(adder, status);
  EXPECT_EQ(status.getCode(), -50352);
  EXPECT_EQ(adder.items().size(), 1u);
}

}  // namespace
