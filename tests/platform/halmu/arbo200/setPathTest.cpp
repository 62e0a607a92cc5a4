// The set paths: admission through the range objects, the lock, committal
// strategy and observer, and what survives a restore.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/tAttribute.h"
#include "nArbo200/tRangeFactory.h"
#include "nWenda100/description.h"

namespace {

using namespace nArbo200;
using halmuControl::tRecordingObserver;
using halmuControl::tScriptedCommittalStrategy;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Both bounds belong to the range, so 1e-07 and infinity are admitted. The third number is the
// digits: with 0 the comparison is exact.
constexpr tContinuousRangeFlyweight<double> kPositive{1e-07, kInf, 0};
constexpr tContinuousRangeFlyweight<double> kEverything{-kInf, kInf, 0};
constexpr tContinuousRangeFlyweight<double> kLargestFinite{-1.7976931348623157e+308, 1.7976931348623157e+308, 0};
// The lower bound lies above the upper, so no value can pass both comparisons, not even 0 or 1
// themselves.
constexpr tContinuousRangeFlyweight<double> kEmpty{1, 0, 0};
constexpr tContinuousRangeFlyweight<double> kZero{0, 0, 0};
// With digits above 0 a value close enough to a bound counts as that bound and is coerced to it. A
// relative error of 1e-14 passes here and one of 1e-11 does not.
constexpr tContinuousRangeFlyweight<double> kDigits14{9.497806e-08, 9.497806e-08, 14};
constexpr double kFive[] = {5.0};
// The array and its count are passed apart, so the count must change whenever the array does. The
// last two words choose the coercion: with (0, 0) a value has to match an entry exactly.
constexpr tDiscreteRangeFlyweight<double> kOneValue{kFive, 1, 0, 0, 0};
constexpr tDiscreteRangeFlyweight<double> kOneValueDownUp{kFive, 1, 0, 1, 2};
constexpr tDiscreteRangeFlyweight<double> kOneValueUpDown{kFive, 1, 0, 2, 1};
constexpr double kLadder[] = {0.1, 1.0, 10.0};
// With (1, 2) a value moves to the largest entry not above it, so 9.0 becomes 1.0 and not the
// nearer 10.0. When no entry lies at or below the value, as with 0.01, the smallest entry, 0.1, is
// taken instead.
constexpr tDiscreteRangeFlyweight<double> kLadderDown{kLadder, 3, 0, 1, 2};

// A row sets one of the two range pointers and leaves the other null; the loop looks at the
// discrete one first. A refused row puts 0 in the coerced field, which is then not read.
struct tAdmission {
  const char* name;
  const tContinuousRangeFlyweight<double>* continuous;
  const tDiscreteRangeFlyweight<double>* discrete;
  double value;
  std::int32_t code;
  double coerced;  // when admitted
};

TEST(Admission, DoubleRecordsAdmitCoerceOrRefuse) {
  const std::vector<tAdmission> rows = {
      {"[1e-07, +inf] takes 1e+300", &kPositive, nullptr, 1e300, 0, 1e300},
      {"[1e-07, +inf] takes its lower bound", &kPositive, nullptr, 1e-07, 0, 1e-07},
      {"[1e-07, +inf] takes +inf", &kPositive, nullptr, kInf, 0, kInf},
      {"[1e-07, +inf] refuses 0", &kPositive, nullptr, 0.0, kInvalidAttributeValue, 0},
      {"[-inf, +inf] takes the largest finite", &kEverything, nullptr, -1.7976931348623157e+308, 0,
       -1.7976931348623157e+308},
      {"[-inf, +inf] refuses NaN", &kEverything, nullptr, kNaN, kInvalidAttributeValue, 0},
      {"the largest finite bounds refuse infinity", &kLargestFinite, nullptr, kInf, kInvalidAttributeValue, 0},
      {"[1, 0] admits nothing", &kEmpty, nullptr, 0.5, kInvalidAttributeValue, 0},
      {"[1, 0] not even its bounds", &kEmpty, nullptr, 1.0, kInvalidAttributeValue, 0},
      {"[0, 0] admits 0", &kZero, nullptr, 0.0, 0, 0.0},
      {"[0, 0] refuses a little above", &kZero, nullptr, 1e-300, kInvalidAttributeValue, 0},
      {"digits 14: a value typed to 14 digits is the bound", &kDigits14, nullptr, 9.4978060000000e-08 * (1 + 1e-14), 0,
       9.497806e-08},
      {"digits 14: a value off in the 12th digit is refused", &kDigits14, nullptr, 9.497806e-08 * (1 + 1e-11),
       kInvalidAttributeValue, 0},
      {"one value, no extra words: exact", nullptr, &kOneValue, 5.0, 0, 5.0},
      {"one value, no extra words: refuses another", nullptr, &kOneValue, 4.0, kInvalidAttributeValue, 0},
      {"one value, words (1, 2): below coerces up", nullptr, &kOneValueDownUp, 4.0, 0, 5.0},
      {"one value, words (1, 2): above coerces down", nullptr, &kOneValueDownUp, 7.0, 0, 5.0},
      {"one value, words (2, 1): above coerces down", nullptr, &kOneValueUpDown, 7.0, 0, 5.0},
      {"words (1, 2) on a ladder: the largest not above", nullptr, &kLadderDown, 9.0, 0, 1.0},
      {"words (1, 2) on a ladder: below all, the smallest", nullptr, &kLadderDown, 0.01, 0, 0.1},
      {"extra words never take NaN", nullptr, &kOneValueDownUp, kNaN, kInvalidAttributeValue, 0},
  };
  for (const tAdmission& row : rows) {
    SCOPED_TRACE(row.name);
    // A fresh status per row keeps the refusal of one row from tripping the setup check of the
    // next.
    nWenda100::tStatus2 status;
    tAttribute<double> attribute(6124);
    // The default is stored before the range and lies outside several of them, such as [1, 0] and
    // the single value 5. The status must still be good after setRange, so attaching a range does
    // not judge the default.
    attribute.setDefaultValue(2.5, status);
    if (row.discrete != nullptr)
      attribute.setRange(row.discrete, tRangeFactory::getRangeInstancePtr(*row.discrete, status));
    else
      attribute.setRange(row.continuous, tRangeFactory::getRangeInstancePtr(*row.continuous, status));
    ASSERT_EQ(status.getCode(), 0);
    attribute.setDesiredValue(row.value, status);
    EXPECT_EQ(status.getCode(), row.code);
    if (row.code == 0) {
      // State 1 marks a value set by setDesiredValue and state 0 means that the default is in
      // force.
      EXPECT_EQ(attribute.valueState(), 1u);
      // The desired value stays as the caller gave it and only the coerced one moves. For 7.0
      // against the single value 5, desired reads 7.0 and coerced 5.0.
      EXPECT_TRUE(attribute.getDesiredValue() == row.value || std::isnan(row.value));
      EXPECT_EQ(attribute.coerced(), row.coerced);
    } else {
      EXPECT_EQ(attribute.valueState(), 0u);
      // After a refusal both getters fall back to the default, which is why 2.5 was chosen to
      // differ from the row values.
      EXPECT_EQ(attribute.getDesiredValue(), 2.5);
      EXPECT_EQ(attribute.coerced(), 2.5);
      EXPECT_STREQ(status.getComponent(), "holvaru");
      EXPECT_STREQ(status.getFile(), "tAttribute");
    }
  }
}

// Gives the tags in report order, so tests can compare the whole description at once. A status
// without a description gives an empty list.
std::vector<std::int32_t> itemTags(const nWenda100::tStatus2& status) {
  std::vector<std::int32_t> tags;
  if (status.getDescription() != nullptr)
    for (const auto& item : status.getDescription()->getReportItems()) tags.push_back(item.tag);
  return tags;
}

// A refusal by either kind of range starts with tags 43 and 36. The continuous one then adds 115
// and 116, the discrete one the single tag 19.
TEST(Admission, RefusalsDescribeTheRange) {
  nWenda100::tStatus2 status;
  tAttribute<double> limit(6109);
  limit.setRange(&kPositive, tRangeFactory::getRangeInstancePtr(kPositive, status));
  limit.setDesiredValue(-1.0, status);
  EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{43, 36, 115, 116}));

  // Both objects are static because a constexpr record may only hold the address of something with
  // static storage.
  static constexpr std::int32_t kEdges[] = {10280, 10171};
  static constexpr tDiscreteRangeFlyweight<std::int32_t> kEdgeRecord{kEdges, 2, 0, 0, 0};
  // The first status already carries the refusal of -1.0, so the enum part needs its own.
  nWenda100::tStatus2 refused;
  tAttributeEnum<std::int32_t> edge(4865);
  edge.setRange(&kEdgeRecord, tRangeFactory::getRangeInstancePtr(kEdgeRecord, refused));
  // An admitted value comes first, so that the refusal after it has a set value, not just a
  // default, to leave in place.
  edge.setDesiredValue(10171, refused);
  EXPECT_EQ(refused.getCode(), 0);
  edge.setDesiredValue(10083, refused);
  EXPECT_EQ(refused.getCode(), kInvalidAttributeValue);
  ASSERT_EQ(itemTags(refused), (std::vector<std::int32_t>{43, 36, 19}));
  const auto& items = refused.getDescription()->getReportItems();
  EXPECT_EQ(items[1].kind, nWenda100::tReportKind::kEnum);
  // The item tagged 19 carries the admitted values in the order of the record.
  EXPECT_EQ(items[2].integers, (std::vector<std::int64_t>{10280, 10171}));
  EXPECT_EQ(edge.getDesiredValue(), 10171);
}

TEST(Admission, StringListsMatchCaseInsensitivelyAndTakeTheListsSpelling) {
  static constexpr const char16_t* kSources[] = {u"OnboardClock", u"PFI0", u"RTSI3"};
  static constexpr tDiscreteRangeFlyweight<const char16_t*> kRecord{kSources, 3, 0, 0, 0};
  struct tRow {
    const char16_t* value;
    std::int32_t code;
    const char16_t* coerced;
  };
  // Each element names tRow because the type of a braced list in a range for can only be deduced
  // from elements of one type.
  for (const tRow& row :
       {tRow{u"onboardclock", 0, u"OnboardClock"}, tRow{u"pfi0", 0, u"PFI0"}, tRow{u"RTSI3", 0, u"RTSI3"},
        tRow{u"PFI", kInvalidAttributeValue, u""}, tRow{u"", kInvalidAttributeValue, u""}}) {
    nWenda100::tStatus2 status;
    // Matching covers the whole string: PFI is refused although PFI0 starts with it.
    tAttribute<tString> source(4931);
    source.setRange(&kRecord, tRangeFactory::getRangeInstancePtr(kRecord, status));
    source.setDesiredValue(tString(row.value), status);
    // The message prints the length of the value, which differs from row to row: 12 for
    // onboardclock, 3 for PFI.
    EXPECT_EQ(status.getCode(), row.code) << std::u16string(row.value).size();
    EXPECT_EQ(source.coerced().toU16String(), std::u16string(row.coerced));
    if (row.code == 0) {
      // The caller's spelling survives in the desired value; the list's spelling appears only in
      // the coerced one.
      EXPECT_EQ(source.getDesiredValue().toU16String(), std::u16string(row.value));
    }
  }
}

// Restore: which fields survive a committal strategy's or an observer's
// failure, and the lock.
TEST(Restore, FailedCommittalObserverOrLockLeavesTheOldFields) {
  struct tRow {
    const char* name;
    std::uint32_t commitResult;
    std::int32_t commitCode;
    std::int32_t observerCode;
    std::uint32_t blocked;
    std::int32_t expectedCode;
    // True when the new fields stay. That takes an open lock, a commit result of 0 and no negative
    // code from strategy or observer. A commit result of 1 undoes the set even though the status
    // stays good, while a warning such as 200 is passed on and undoes nothing.
    bool applied;
  };
  const std::vector<tRow> rows = {
      {"applied", 0, 0, 0, 0, 0, true},
      {"not applied, good status", 1, 0, 0, 0, 0, false},
      {"applied, negative status", 0, -200557, 0, 0, -200557, false},
      {"not applied, negative status", 1, -200971, 0, 0, -200971, false},
      {"applied with a warning", 0, 200, 0, 0, 200, true},
      {"observer fails", 0, 0, -89000, 0, -89000, false},
      {"changes blocked", 0, 0, 0, 1, kAttributeChangeBlocked, false},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.name);
    // The attribute keeps pointers to the facade, the strategy and the observer. They are declared
    // before it, so they are destroyed after it.
    halmuControl::tFakeTaskFacade facade;
    facade.setChangeBlocked(row.blocked);
    tScriptedCommittalStrategy strategy(row.commitResult, row.commitCode);
    // The strategy writes the value the device took, so a restore must undo it.
    strategy.setAction([](iAttribute& a, nWenda100::tStatus2& s) {
      nTrell100::cast<tAttribute<std::int32_t>>(static_cast<nTrell100::tObject*>(&a))->setCoercedValue(12573, s);
    });
    tRecordingObserver observer(row.observerCode);
    tAttributeObservable<std::int32_t> attribute(5984);
    nWenda100::tStatus2 status;
    attribute.setDefaultValue(10164, status);
    attribute.setOwner(&facade);
    // Gives the status word a value worth restoring: a set that holds leaves 0 there, a failed one
    // must bring back 1.
    attribute.markVerified();
    attribute.setCommittalStrategy(&strategy);
    attribute.setObserver(&observer);

    attribute.setUserDesiredValue(10244, status);
    EXPECT_EQ(status.getCode(), row.expectedCode);
    if (row.applied) {
      // A set through setUserDesiredValue ends in state 2, where setDesiredValue ends in state 1.
      EXPECT_EQ(attribute.valueState(), 2u);
      EXPECT_EQ(attribute.statusWord(), 0u);
      EXPECT_EQ(attribute.getDesiredValue(), 10244);
      EXPECT_EQ(attribute.coerced(), 12573);
    } else {
      EXPECT_EQ(attribute.valueState(), 0u);
      EXPECT_EQ(attribute.statusWord(), 1u);
      EXPECT_EQ(attribute.getDesiredValue(), 10164);
      // The coerced value must read 10164 again and not the 12573 written by the strategy, so a
      // restore covers more than the desired value.
      EXPECT_EQ(attribute.coerced(), 10164);
    }
    // The default and the attached strategy and observer are the same whether the set held or was
    // undone.
    EXPECT_EQ(attribute.getDefaultValue(), 10164);
    EXPECT_EQ(attribute.committalStrategy(), &strategy);
    EXPECT_EQ(attribute.observer(), &observer);
    // The strategy is not asked while locked; the observer only after an applied commit.
    EXPECT_EQ(strategy.calls(), row.blocked != 0 ? 0u : 1u);
    // This is also true for the row where the observer fails: it is called once, after the commit
    // went through, and its error then undoes the set.
    const bool observed = row.blocked == 0 && row.commitResult == 0 && row.commitCode >= 0;
    EXPECT_EQ(observer.calls().size(), observed ? 1u : 0u);
    // A locked attribute is described by one item, without the tags that a range refusal adds.
    if (row.blocked != 0) {
      EXPECT_EQ(itemTags(status), (std::vector<std::int32_t>{43}));
    }
  }
}

// The observer gets the state before the set as an object of the attribute's own class, while the
// attribute itself already shows the new value.
TEST(Restore, TheObserverSeesARealOldCopyAfterTheCommittalStrategy) {
  halmuControl::recordAttributeEvents(true);
  tScriptedCommittalStrategy strategy;
  tRecordingObserver observer;
  tAttributeObservable<std::int32_t> attribute(5984);
  nWenda100::tStatus2 status;
  attribute.setDefaultValue(10164, status);
  attribute.setCommittalStrategy(&strategy);
  attribute.setObserver(&observer);
  attribute.setDesiredValue(10244, status);
  // The events are fetched before recording is switched off again for the tests that follow.
  const auto events = halmuControl::attributeEvents();
  halmuControl::recordAttributeEvents(false);

  ASSERT_EQ(observer.calls().size(), 1u);
  const auto& call = observer.calls()[0];
  EXPECT_TRUE(call.oldIsSameClass);
  EXPECT_EQ(call.oldID, 5984u);
  EXPECT_EQ(call.oldState, 0u);
  EXPECT_EQ(call.oldDesired, 10164);
  EXPECT_EQ(call.newState, 1u);
  EXPECT_EQ(call.newDesired, 10244);
  using E = halmuControl::tAttributeEvent;
  // Recording was already on when the default was stored, yet just the three steps of the set are
  // expected, so storing a default leaves no event.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].event, E::kSet);
  EXPECT_EQ(events[1].event, E::kCommit);
  EXPECT_EQ(events[2].event, E::kObserver);
}

TEST(Restore, ResetToDefaultTellsNoObserver) {
  tScriptedCommittalStrategy strategy;
  tRecordingObserver observer(-200557);  // would fail the reset if it were asked
  tAttributeObservable<std::int32_t> attribute(5984);
  nWenda100::tStatus2 status;
  attribute.setDefaultValue(10164, status);
  attribute.setDesiredValue(10244, status);
  // Strategy and observer are attached after the set, so the call counts below belong to the reset
  // alone.
  attribute.setCommittalStrategy(&strategy);
  attribute.setObserver(&observer);
  attribute.resetToDefault(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(observer.calls().empty());
  EXPECT_EQ(strategy.calls(), 1u);
  EXPECT_EQ(attribute.valueState(), 0u);
  EXPECT_EQ(attribute.getDesiredValue(), 10164);
}

TEST(Restore, ResetToDefaultCommitsAndRestoresOnFailure) {
  // A result of 1 means not applied with a good status, so the first reset must be undone without
  // an error.
  tScriptedCommittalStrategy strategy(1);
  tAttribute<std::uint32_t> attribute(8881);
  nWenda100::tStatus2 status;
  attribute.setDefaultValue(4, status);
  attribute.setDesiredValue(7, status);
  attribute.setCommittalStrategy(&strategy);
  attribute.resetToDefault(status);
  EXPECT_EQ(strategy.calls(), 1u);
  // The failed reset brings back both the state and the value 7. Since the status stays good, the
  // state is what tells the two resets apart.
  EXPECT_EQ(attribute.valueState(), 1u);
  EXPECT_EQ(attribute.getDesiredValue(), 7u);
  strategy.setResult(0);
  attribute.resetToDefault(status);
  EXPECT_EQ(attribute.valueState(), 0u);
  EXPECT_EQ(attribute.getDesiredValue(), 4u);
  EXPECT_EQ(status.getCode(), 0);
}

// The lock guards the desired value only.
TEST(Restore, ALockedOwnerStillAllowsDefaultAndCoercedStores) {
  halmuControl::tFakeTaskFacade facade;
  facade.setChangeBlocked(1);
  tAttribute<double> attribute(6227);
  attribute.setOwner(&facade);
  nWenda100::tStatus2 status;
  attribute.setDefaultValue(1.0, status);
  attribute.setCoercedValue(2.0, status);
  EXPECT_EQ(status.getCode(), 0);
  attribute.setDesiredValue(3.0, status);
  EXPECT_EQ(status.getCode(), kAttributeChangeBlocked);
  EXPECT_EQ(attribute.getDesiredValue(), 1.0);
  EXPECT_EQ(attribute.coerced(), 2.0);
  // One query for three stores: setDesiredValue asks the owner, while the default and coerced
  // stores go through without asking.
  EXPECT_EQ(facade.callsOf(halmuControl::tFacadeSlot::kIsChangeBlocked).size(), 1u);
}

}  // namespace
