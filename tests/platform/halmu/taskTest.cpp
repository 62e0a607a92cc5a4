// The task API stand-in's generic routines: one common value per read, sets
// in one transaction, read settings changed only when they differ, and a
// scaling strategy that keeps to its buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "halmuControl/task.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tRangeFactory.h"
#include "nFluv100/inputScalingStrategy.h"
#include "nKalta100/task.h"
#include "nWenda100/description.h"

namespace {

using nArbo200::tString;
using nArbo200::tVector;
using nWenda100::tStatus2;

tVector<tString> names(std::initializer_list<const char16_t*> list) {
  tVector<tString> out;
  for (const char16_t* name : list) out.push_back(tString(name));
  return out;
}

// Gives each test a fresh task with channels a and b. Both carry 6166 as a double and 10681 as an
// int32, while 6125 is on a alone, so a test can ask for a common value, a conflict, an attribute
// of another type or one that is missing on one channel.
class TaskStandIn : public ::testing::Test {
 protected:
  void SetUp() override {
    halmuControl::resetTasks();
    _task = halmuControl::newScriptedTask();
    for (const char16_t* name : {u"a", u"b"}) {
      halmuControl::addChannel(*_task, name);
      halmuControl::addF64(*_task, name, 6166, -10.0);
      halmuControl::addI32(*_task, name, 10681, 14663);
    }
    halmuControl::addF64(*_task, u"a", 6125, 1.0);
  }
  void TearDown() override {
    halmuControl::deleteScriptedTask(_task);
    halmuControl::resetTasks();
  }
  nKalta100::tTask* _task = nullptr;
};

TEST_F(TaskStandIn, GettersVerifyAndWantOneCommonValue) {
  tStatus2 status;
  double low = 0.0;
  // "A" finds channel a, since names match without regard to case. The getter also verifies the
  // attributes, which is checked below.
  nKalta100::getChannelAttribute(*_task, names({u"A", u"b"}), 6166, low, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(low, -10.0);
  EXPECT_TRUE(halmuControl::attributesVerified(*_task));

  // Only b moves to 14662 while a keeps 14663, so there is no single value to return.
  tStatus2 local;
  nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(halmuControl::channelAttribute(*_task, u"b", 10681))
      ->setDesiredValue(14662, local);
  std::int32_t mode = 0;
  nKalta100::getChannelAttribute(*_task, names({u"a", u"b"}), 10681, mode, status);
  EXPECT_EQ(status.getCode(), nKalta100::kAttributeValueConflict);
  ASSERT_NE(status.getDescription(), nullptr);
  ASSERT_EQ(status.getDescription()->getReportItems().size(), 1u);
  EXPECT_EQ(status.getDescription()->getReportItems()[0].tag, nArbo200::kReportAttribute);
  EXPECT_EQ(status.getDescription()->getReportItems()[0].integers, (std::vector<std::int64_t>{10681}));

  // A channel without the attribute, or with another kind of it.
  for (std::uint32_t id : {6125u, 10681u}) {
    // 6125 is missing on b; 10681 is on both channels but holds an int32 where low asks for a
    // double. Both give the same code.
    tStatus2 wrong;
    nKalta100::getChannelAttribute(*_task, names({u"a", u"b"}), id, low, wrong);
    EXPECT_EQ(wrong.getCode(), nArbo200::kWrongObjectClass) << id;
  }
}

TEST_F(TaskStandIn, ChannelSetIsOneTransaction) {
  // Static, so its address outlives the test body: the attribute that is given it lives until
  // TearDown deletes the task.
  static constexpr nArbo200::tContinuousRangeFlyweight<double> kRange{-5.0, 5.0, 0};
  tStatus2 status;
  auto& b = *nTrell100::cast<nArbo200::tAttribute<double>>(halmuControl::channelAttribute(*_task, u"b", 6166));
  b.setRange(&kRange, nArbo200::tRangeFactory::getRangeInstancePtr(kRange, status));
  nKalta100::verifyAttributes(*_task, status);
  // 8.0 is fine for a, which was given no range, but lies outside b's -5 to 5. Channel a comes
  // first in the list and must still be at -10 afterwards, and the failed set must not undo the
  // verified state.
  nKalta100::setChannelAttribute(*_task, names({u"a", u"b"}), 6166, 8.0, status);
  EXPECT_EQ(status.getCode(), nArbo200::kInvalidAttributeValue);
  EXPECT_EQ(halmuControl::describeTask(*_task), "a: 6166=-10/1 10681=14663/1 6125=1/1\nb: 6166=-10/1 10681=14663/1\n");
  EXPECT_TRUE(halmuControl::attributesVerified(*_task));

  // A change unverifies, the same value again does not.
  tStatus2 fits;
  nKalta100::setChannelAttribute(*_task, names({u"a", u"b"}), 6166, 4.0, fits);
  EXPECT_EQ(fits.getCode(), 0);
  EXPECT_FALSE(halmuControl::attributesVerified(*_task));
  nKalta100::verifyAttributes(*_task, fits);
  nKalta100::setChannelAttribute(*_task, names({u"a", u"b"}), 6166, 4.0, fits);
  EXPECT_TRUE(halmuControl::attributesVerified(*_task));
}

TEST_F(TaskStandIn, ReadSettingsChangeOnlyWhenTheyDiffer) {
  tStatus2 status;
  nKalta100::setReadChannels(*_task, names({u"a"}), status);
  // Differs from the stored "a" only in case, so it counts as the same channel list and is not
  // journalled.
  nKalta100::setReadChannels(*_task, names({u"A"}), status);
  nKalta100::setReadTimeout(*_task, 1.5, status);
  nKalta100::setReadTimeout(*_task, 1.5, status);
  nKalta100::setReadTimeout(*_task, 2.0, status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(halmuControl::taskJournal(),
            (std::vector<std::string>{"read channels 1 a", "read timeout 1 1.5", "read timeout 1 2"}));
}

TEST(NoninterleavedInputScalingStrategy, KeepsEachChannelInItsBlockAndToTheBuffer) {
  tVector<std::uint32_t> buffer;
  for (int i = 0; i < 5; ++i) buffer.push_back(0u);
  tStatus2 status;
  nFluv100::tNoninterleavedInputScalingStrategy<std::int32_t> strategy(6, buffer, status);
  const std::uint32_t codes[] = {1, 2, 3, 4};
  // The arguments are channel, block size, codes and count, and a block starts at channel * block
  // size. Channel 0 takes 2 of its 4 codes so as not to run into channel 1; channel 2 starts at 4,
  // where only the 3 fits into the five elements; channel 3 would start at 6, past the end, and
  // stores nothing.
  strategy.storeCodes(0, 2, codes, 4);
  strategy.storeCodes(2, 2, codes + 2, 2);
  strategy.storeCodes(3, 2, codes, 2);
  EXPECT_EQ(std::vector<std::uint32_t>(buffer.begin(), buffer.end()), (std::vector<std::uint32_t>{1, 2, 0, 0, 3}));

  // An error on entry leaves the strategy without a destination.
  tStatus2 failed(-1);
  nFluv100::tNoninterleavedInputScalingStrategy<std::int32_t> idle(6, buffer, failed);
  EXPECT_EQ(idle.destination(), nullptr);
}

}  // namespace
