/*
 * Checks how a list of candidate input ranges is narrowed by rules that compare keys, and how
 * channels and calibration ranges are looked up in the device tables. An evaluation starts with
 * all candidates of a description and applies the rules in turn; a matching rule either drops its
 * range or keeps nothing else. The first tests use small lists made up here, the later ones take
 * two keys from real channel entries and compare the indices that remain. Results are mostly
 * compared by address, so it matters which object a list points to. A negative status on entry
 * makes evaluations and searches return nothing and keep the code.
 */
#include <gtest/gtest.h>

#include <vector>

#include "boskuControl/control.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/intervalConstraints.h"

namespace {

using namespace nHolvar100;
using nHoltrim100::tAIFrontEndIntervalConstraintAlgorithm;

// Passed as key2 in the thermocouple cases, where key1 is the key being varied.
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

// Runs one evaluation and copies the surviving pointers out before the algorithm object is
// destroyed. They point to the intervals of the description, so they stay valid afterwards. The
// token k5 comes after the status only because it has a default.
std::vector<const tPhysicalInterval*> evaluate(const tIntervalConstraintDescription* d, std::uint32_t k0,
                                               std::uint32_t k1, std::uint32_t k2, std::uint32_t k3, std::uint32_t k4,
                                               nWenda100::tStatus2& status, std::uint64_t k5 = 0) {
  tAIFrontEndIntervalConstraintAlgorithm algorithm(d, k0, k1, k2, k3, k4, k5);
  algorithm.run(status);
  return {algorithm.candidates().begin(), algorithm.candidates().end()};
}

// Synthetic front ends: three candidates A, B, C and one rule list per case.
constexpr tPhysicalInterval A{{-10, 0, 1}, {10, 0, 1}};
// A limit is a number, a power of ten and a unit: {-80, -3, 1} means -80 thousandths of unit 1.
constexpr tPhysicalInterval B{{-5, 0, 1}, {5, 0, 1}};
constexpr tPhysicalInterval C{{0, 0, 1}, {5, 0, 1}};
// The same numbers as C in another unit. D is in none of the lists below, so it serves as a range
// that is not a candidate.
constexpr tPhysicalInterval D{{0, 0, 2}, {5, 0, 2}};
// Candidate and rule lists have no length; a null pointer ends them.
constexpr const tPhysicalInterval* kABC[] = {&A, &B, &C, nullptr};
constexpr const tPhysicalInterval* kABA[] = {&A, &B, &A, nullptr};
// An empty list is a list holding just the end mark, not a null pointer.
constexpr const tPhysicalInterval* kNoCandidates[] = {nullptr};
constexpr const tIntervalConstraintRule* kNoRules[] = {nullptr};

struct tCase {
  const char* what;
  tIntervalConstraintRule rule;
  std::uint32_t keys[5];
  std::vector<const tPhysicalInterval*> expected;
};

TEST(IntervalConstraintAlgorithm, EveryRuleKindTestsItsKeys) {
  // Keys are 10, 11, 12, 13, 14; a rule acts only when its values match them.
  const std::uint32_t k[5] = {10, 11, 12, 13, 14};
  // The expected lists are in candidate order, since removing a range must not move the others.
  const std::vector<const tPhysicalInterval*> all{&A, &B, &C}, withoutB{&A, &C}, onlyB{&B};
  // Kinds 0 to 4 drop the range when key1, key2, key3, key1 with key3, or key2 with key3 match.
  // Kinds 5 to 9 test the same keys in the same order but keep only that range. Kinds 10 and 11
  // drop it on key4 and key0. For example {3, &B, 11, 13} finds key1 = 11 and key3 = 13 and drops
  // B, while {3, &B, 11, 12} fails on key3 and changes nothing. Dropping the absent D has no
  // effect, but selecting it empties the list.
  const tCase cases[] = {
      {"0 key1", {0, &B, 11, 0}, {}, withoutB},       {"0 other", {0, &B, 12, 0}, {}, all},
      {"1 key2", {1, &B, 12, 0}, {}, withoutB},       {"1 other", {1, &B, 11, 0}, {}, all},
      {"2 key3", {2, &B, 13, 0}, {}, withoutB},       {"2 other", {2, &B, 12, 0}, {}, all},
      {"3 key1 key3", {3, &B, 11, 13}, {}, withoutB}, {"3 half", {3, &B, 11, 12}, {}, all},
      {"4 key2 key3", {4, &B, 12, 13}, {}, withoutB}, {"4 half", {4, &B, 11, 13}, {}, all},
      {"5 key1", {5, &B, 11, 0}, {}, onlyB},          {"5 other", {5, &B, 10, 0}, {}, all},
      {"6 key2", {6, &B, 12, 0}, {}, onlyB},          {"6 other", {6, &B, 11, 0}, {}, all},
      {"7 key3", {7, &B, 13, 0}, {}, onlyB},          {"7 other", {7, &B, 14, 0}, {}, all},
      {"8 key1 key3", {8, &B, 11, 13}, {}, onlyB},    {"8 half", {8, &B, 12, 13}, {}, all},
      {"9 key2 key3", {9, &B, 12, 13}, {}, onlyB},    {"9 half", {9, &B, 12, 11}, {}, all},
      {"10 key4", {10, &B, 14, 0}, {}, withoutB},     {"10 other", {10, &B, 13, 0}, {}, all},
      {"11 key0", {11, &B, 10, 0}, {}, withoutB},     {"11 other", {11, &B, 11, 0}, {}, all},
      {"not a candidate", {0, &D, 11, 0}, {}, all},   {"select absent", {5, &D, 11, 0}, {}, {}},
  };
  for (const tCase& c : cases) {
    // One rule per run, so that a wrong result points to a single kind.
    const tIntervalConstraintRule* rules[] = {&c.rule, nullptr};
    const tIntervalConstraintDescription d{kABC, nullptr, rules, 0, 0};
    nWenda100::tStatus2 status;
    EXPECT_EQ(evaluate(&d, k[0], k[1], k[2], k[3], k[4], status), c.expected) << c.what;
    EXPECT_EQ(status.getCode(), 0) << c.what;
  }
}

TEST(IntervalConstraintAlgorithm, KindTwelveComparesTheNameToken) {
  const std::uint64_t token = kExternalChannelToken;
  // The token has 64 bits and a rule has two 32-bit values, so the low half goes into the first
  // and the high half into the second. A token of 0x1122334455667788 would be stored as 0x55667788
  // and 0x11223344.
  const tIntervalConstraintRule rule{12, &C, static_cast<std::uint32_t>(token),
                                     static_cast<std::uint32_t>(token >> 32)};
  const tIntervalConstraintRule* rules[] = {&rule, nullptr};
  const tIntervalConstraintDescription d{kABC, nullptr, rules, 0, 0};
  nWenda100::tStatus2 status;
  EXPECT_EQ(evaluate(&d, 0, 0, 0, 0, 0, status, token), (std::vector<const tPhysicalInterval*>{&A, &B}));
  // Another channel name gives another token, so the rule does not act and all three ranges stay.
  EXPECT_EQ(evaluate(&d, 0, 0, 0, 0, 0, status, nameToken(u"_aignd_vs_aignd")).size(), 3u);
  // The constant used by rules has to agree with what the function computes from the name at run
  // time.
  EXPECT_EQ(nameToken(u"_external_channel"), token);
}

TEST(IntervalConstraintAlgorithm, ExcludeRemovesOnlyTheFirstRemainingMatch) {
  // Kind 11 compares key0, which is 0 in both runs; the 9s keep the other keys different from it.
  const tIntervalConstraintRule excludeA{11, &A, 0, 0};
  const tIntervalConstraintRule* once[] = {&excludeA, nullptr};
  const tIntervalConstraintRule* twice[] = {&excludeA, &excludeA, nullptr};
  nWenda100::tStatus2 status;
  const tIntervalConstraintDescription d1{kABA, nullptr, once, 0, 0};
  // From A, B, A one rule takes the first A and leaves B, A. The same rule listed twice takes
  // both. A range that is listed twice therefore needs two exclusions.
  EXPECT_EQ(evaluate(&d1, 0, 9, 9, 9, 9, status), (std::vector<const tPhysicalInterval*>{&B, &A}));
  const tIntervalConstraintDescription d2{kABA, nullptr, twice, 0, 0};
  EXPECT_EQ(evaluate(&d2, 0, 9, 9, 9, 9, status), (std::vector<const tPhysicalInterval*>{&B}));
}

TEST(IntervalConstraintAlgorithm, SelectThenExcludeLeavesNothing) {
  const tIntervalConstraintRule selectC{7, &C, 3, 0};
  const tIntervalConstraintRule excludeC{2, &C, 3, 0};
  const tIntervalConstraintRule* rules[] = {&selectC, &excludeC, nullptr};
  const tIntervalConstraintDescription d{kABC, nullptr, rules, 0, 0};
  nWenda100::tStatus2 status;
  // Key3 is 3, so both rules match: the selection leaves C alone and the exclusion removes it. An
  // empty result is a valid answer and not an error.
  EXPECT_TRUE(evaluate(&d, 0, 0, 0, 3, 0, status).empty());
  EXPECT_EQ(status.getCode(), 0);
}

TEST(IntervalConstraintAlgorithm, UnknownKindReportsAndTheOtherRulesApply) {
  const tIntervalConstraintRule bad{13, &A, 0, 0};
  const tIntervalConstraintRule excludeB{0, &B, 1, 0};
  const tIntervalConstraintRule worse{200, &A, 0, 0};
  // The valid rule stands between two unknown kinds, so dropping B proves that the run continues
  // after an error it raised itself. The unknown rules name A, which stays. This differs from an
  // error that is already present on entry, which stops everything.
  const tIntervalConstraintRule* rules[] = {&bad, &excludeB, &worse, nullptr};
  const tIntervalConstraintDescription d{kABC, nullptr, rules, 0, 0};
  nWenda100::tStatus2 status;
  const std::vector<const tPhysicalInterval*> result = evaluate(&d, 0, 1, 0, 0, 0, status);
  EXPECT_EQ(status.getCode(), -50150);
  EXPECT_EQ(status.getLine(), 227u);
  EXPECT_STREQ(status.getFile(), "tAIFrontEndIntervalConstraintAlgorithm");
  EXPECT_EQ(result, (std::vector<const tPhysicalInterval*>{&A, &C}));

  // A warning in: the unknown kind turns it into the error, rules before it act.
  const tIntervalConstraintRule* later[] = {&excludeB, &bad, nullptr};
  const tIntervalConstraintDescription d2{kABC, nullptr, later, 0, 0};
  nWenda100::tStatus2 warning(200027);
  EXPECT_EQ(evaluate(&d2, 0, 1, 0, 0, 0, warning), (std::vector<const tPhysicalInterval*>{&A, &C}));
  EXPECT_EQ(warning.getCode(), -50150);
}

TEST(IntervalConstraintAlgorithm, EmptyListsAndNegativeStatus) {
  nWenda100::tStatus2 status;
  const tIntervalConstraintDescription noRules{kABC, nullptr, kNoRules, 0, 0};
  EXPECT_EQ(evaluate(&noRules, 0, 0, 0, 0, 0, status).size(), 3u);
  // The rule would match, as key1 is 0, but there is nothing to select from.
  const tIntervalConstraintRule selectA{5, &A, 0, 0};
  const tIntervalConstraintRule* rules[] = {&selectA, nullptr};
  const tIntervalConstraintDescription noCandidates{kNoCandidates, nullptr, rules, 0, 0};
  EXPECT_TRUE(evaluate(&noCandidates, 0, 0, 0, 0, 0, status).empty());
  EXPECT_EQ(status.getCode(), 0);

  // No description at all counts as no candidates and is not reported.
  EXPECT_TRUE(evaluate(nullptr, 0, 0, 0, 0, 0, status).empty());
  EXPECT_EQ(status.getCode(), 0);

  nWenda100::tStatus2 failed(-3);
  // The same description gave three ranges above, so the empty list comes from the incoming error
  // alone.
  EXPECT_TRUE(evaluate(&noRules, 0, 0, 0, 0, 0, failed).empty());
  EXPECT_EQ(failed.getCode(), -3);
}

TEST(IntervalConstraintAlgorithm, AllocationFailureGivesOutOfMemory) {
  const tIntervalConstraintDescription d{kABC, nullptr, kNoRules, 0, 0};
  nWenda100::tStatus2 status;
  // Set directly before the call and cleared directly after it, so that no other allocation of the
  // test is hit.
  boskuControl::failAllocationAt(1);
  const std::vector<const tPhysicalInterval*> result = evaluate(&d, 0, 0, 0, 0, 0, status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), -50352);
  EXPECT_TRUE(result.empty());
}

// Real data: the front ends of the table over their channels' keys.
const tIntervalConstraintDescription* frontEndOf(std::size_t record) {
  // No pointer on this path is checked, so the record must be one that has an analog input with a
  // front end.
  return kDeviceDescriptions[record]->ai->converter->frontEnd->intervalConstraints;
}

// Turns the surviving pointers into positions in the candidate list, which makes expectations on
// real tables readable.
std::vector<std::size_t> indices(const tIntervalConstraintDescription* d,
                                 const std::vector<const tPhysicalInterval*>& result) {
  std::vector<std::size_t> out;
  for (const tPhysicalInterval* r : result) {
    // The search compares addresses and does not look for the end mark, so the result must come
    // from this same description. A pointer listed twice gives its first position both times.
    std::size_t i = 0;
    while (d->candidates[i] != r) ++i;
    out.push_back(i);
  }
  return out;
}

// Evaluates a real channel: key1 and key2 come from its table entry, while the caller supplies
// key0, key3 and key4.
std::vector<std::size_t> run(std::size_t record, const char16_t* channel, std::uint32_t key0, std::uint32_t key3,
                             std::uint32_t key4) {
  nWenda100::tStatus2 status;
  const tPhysicalChannelEntry* entry =
      findAIPhysicalChannelEntry(*kDeviceDescriptions[record]->channels, channel, status);
  EXPECT_NE(entry, nullptr);
  // A function that returns a value cannot use ASSERT, hence the explicit return. The empty list
  // could pass for a real result, but the check before it has already failed the test.
  if (entry == nullptr) return {};
  const tIntervalConstraintDescription* d = frontEndOf(record);
  std::vector<const tPhysicalInterval*> result =
      evaluate(d, key0, entry->intervalConstraintKeys[0], entry->intervalConstraintKeys[1], key3, key4, status);
  EXPECT_EQ(status.getCode(), 0);
  return indices(d, result);
}

using tIdx = std::vector<std::size_t>;

TEST(IntervalConstraintData, LumenkitChannels) {
  for (std::size_t record : {2u, 3u}) {
    const tIdx all{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Key3 decides here: 0 drops only range 8, 1 keeps all nine, and 2 cuts the list down to one
    // range that depends on the channel.
    EXPECT_EQ(run(record, u"ai0", 4, 0, 8), (tIdx{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(run(record, u"ai1", 4, 1, 8), all);
    EXPECT_EQ(run(record, u"ai0", 4, 2, 8), (tIdx{1}));
    EXPECT_EQ(run(record, u"ai1", 4, 2, 8), (tIdx{1}));
    EXPECT_EQ(run(record, u"_sensor0_10v", 4, 2, 8), (tIdx{1}));
    // With the same key3, the 5v channels end at range 8 and the 10v channels at range 1, so the
    // difference comes from the keys in their entries.
    EXPECT_EQ(run(record, u"_sensor0_5v", 4, 2, 8), (tIdx{8}));
    EXPECT_EQ(run(record, u"_sensor1_10v", 4, 2, 8), (tIdx{1}));
    EXPECT_EQ(run(record, u"_sensor1_5v", 4, 2, 8), (tIdx{8}));
    // Channel names are found regardless of upper and lower case.
    EXPECT_EQ(run(record, u"_SENSOR2_10V", 4, 2, 8), (tIdx{1}));
    EXPECT_EQ(run(record, u"_sensor2_5v", 4, 2, 8), (tIdx{8}));
    // This channel meets none of the rules, even with the key3 value that narrows the others.
    EXPECT_EQ(run(record, u"_sensor0_ID", 4, 2, 8), all);
  }
  // Both records point to one description, so what holds for record 4 holds for record 8.
  EXPECT_EQ(frontEndOf(4), frontEndOf(8));
  EXPECT_EQ(run(4, u"ai3", 4, 2, 8), (tIdx{1}));
  EXPECT_EQ(run(6, u"ai7", 4, 0, 8), (tIdx{0, 1, 2, 3, 4, 5, 6, 7}));
}

TEST(IntervalConstraintData, ThermocoupleModules) {
  // K404: thermocouple inputs get the 80 mV range, its cold junction 2.5 V.
  for (const char16_t* ai : {u"ai0", u"ai1", u"ai2", u"ai3"}) EXPECT_EQ(run(12, ai, 4, 5, 8), (tIdx{1}));
  EXPECT_EQ(run(12, u"_cjtemp", 4, 5, 8), (tIdx{0}));
  // K405: sixteen inputs with 78.125 mV, the cold junction 2.5 V, the ground
  // reference 78.125 mV.
  for (const char16_t* ai : {u"ai0", u"ai7", u"ai15"}) EXPECT_EQ(run(13, ai, 4, 5, 8), (tIdx{1}));
  EXPECT_EQ(run(13, u"_cjtemp", 4, 5, 8), (tIdx{0}));
  EXPECT_EQ(run(13, u"_aignd_vs_aignd", 4, 5, 8), (tIdx{1}));

  // Rules that no channel meets still act when their key comes in.
  nWenda100::tStatus2 status;
  // These keys belong to no channel, so the evaluation is called directly instead of through run.
  const tIntervalConstraintDescription* k404 = frontEndOf(12);
  EXPECT_EQ(indices(k404, evaluate(k404, 4, 263, kNone, 5, 8, status)), (tIdx{0}));
  EXPECT_EQ(indices(k404, evaluate(k404, 4, 264, kNone, 5, 8, status)), (tIdx{1}));
  // Key1 = 99 matches no rule and both ranges stay, which shows that 263 and 264 really made the
  // choice above.
  EXPECT_EQ(indices(k404, evaluate(k404, 4, 99, kNone, 5, 8, status)), (tIdx{0, 1}));
  const tIntervalConstraintDescription* k405 = frontEndOf(13);
  EXPECT_EQ(indices(k405, evaluate(k405, 4, 16, kNone, 5, 8, status)), (tIdx{0, 1}));
}

TEST(IntervalConstraintData, BridgeModuleByUsageAndBridgeMode) {
  for (std::size_t record : {16u, 17u}) {
    // Key4 is the usage and picks a group of ranges; key0 = 4 stands for none of the bridge modes
    // tested further down.
    EXPECT_EQ(run(record, u"ai0", 4, 5, 8), (tIdx{7, 8, 9, 11, 13}));
    EXPECT_EQ(run(record, u"ai1", 4, 5, 0), (tIdx{10}));
    EXPECT_EQ(run(record, u"ai2", 4, 5, 2), (tIdx{1, 2}));
    EXPECT_EQ(run(record, u"ai3", 4, 5, 5), (tIdx{5, 6}));
    EXPECT_EQ(run(record, u"ai0", 4, 5, 7), (tIdx{7}));
    // Six usages share one group of five ranges, the set that the bridge modes divide among
    // themselves below.
    for (std::uint32_t usage : {18u, 14u, 16u, 3u, 17u, 10u}) {
      EXPECT_EQ(run(record, u"ai0", 4, 5, usage), (tIdx{3, 4, 12, 14, 15})) << usage;
    }
    // The 0 to 5 V range is excluded on the ordinary inputs...
    EXPECT_TRUE(run(record, u"ai0", 4, 5, 4).empty());
    EXPECT_TRUE(run(record, u"ai0", 4, 5, 6).empty());
    // ...and is all that the cold-junction inputs keep.
    EXPECT_EQ(run(record, u"_cjtemp0", 4, 5, 4), (tIdx{0}));
    EXPECT_EQ(run(record, u"_cjtemp3", 4, 5, 42), (tIdx{0}));
    // Usage 8 does not keep range 0 and this channel keeps nothing else, so no range is left. The
    // status is still 0, as run checks.
    EXPECT_TRUE(run(record, u"_cjtemp1", 4, 5, 8).empty());
    // Bridge modes take their ranges off the ratio set.
    EXPECT_EQ(run(record, u"ai0", 0, 5, 18), (tIdx{14, 15}));
    // The three modes split the group 3, 4, 12, 14, 15 without overlap: mode 0 keeps 14 and 15,
    // mode 1 keeps 12, mode 2 keeps 3 and 4.
    EXPECT_EQ(run(record, u"ai0", 1, 5, 18), (tIdx{12}));
    EXPECT_EQ(run(record, u"ai0", 2, 5, 18), (tIdx{3, 4}));
  }
  EXPECT_EQ(frontEndOf(16), frontEndOf(17));
}

TEST(IntervalConstraintData, SingleRangeFrontEnds) {
  // Pairs of record index and expected range. The ranges are separate objects, so they are
  // compared by value with isEqual and not by address.
  const std::pair<std::size_t, tPhysicalInterval> single[] = {
      {0, {{-80, -3, 1}, {80, -3, 1}}}, {10, {{-10, 0, 1}, {10, 0, 1}}}, {14, {{-10, 0, 1}, {10, 0, 1}}},
      {27, {{-10, 0, 1}, {10, 0, 1}}},  {19, {{-60, 0, 1}, {60, 0, 1}}}, {20, {{-60, 0, 1}, {60, 0, 1}}},
      {22, {{-5, 0, 1}, {5, 0, 1}}},    {24, {{-5, 0, 1}, {5, 0, 1}}},   {25, {{-25, -3, -2}, {25, -3, -2}}}};
  for (const auto& [record, want] : single) {
    const tIntervalConstraintDescription* d = frontEndOf(record);
    // Ends the test on failure, because the pointer is dereferenced further down.
    ASSERT_NE(d->candidates[0], nullptr);
    // The end mark follows at once, so there is exactly one candidate, and without rules no key
    // can remove it.
    EXPECT_EQ(d->candidates[1], nullptr) << record;
    EXPECT_EQ(d->rules[0], nullptr) << record;
    std::int32_t code = 0;
    EXPECT_TRUE(tPhysicalInterval::isEqual(*d->candidates[0], want, code)) << record;
  }
  // The two records share the interval object itself, not merely equal limits.
  EXPECT_EQ(frontEndOf(14)->candidates[0], frontEndOf(26)->candidates[0]);
}

TEST(DescriptionSearch, PhysicalChannelsByNameInSearchOrder) {
  nWenda100::tStatus2 status;
  const tChannelDescription& k405 = *kDeviceDescriptions[13]->channels;
  EXPECT_EQ(findAIPhysicalChannelEntry(k405, u"AI0", status), k405.aiChannels[0]);
  // The channel is in the internal list, so this search goes beyond the ordinary inputs.
  EXPECT_EQ(findAIPhysicalChannelEntry(k405, u"_CJTemp", status), k405.internalAIChannels[0]);
  // An unknown name gives null and leaves the status at 0; callers have to test the pointer.
  EXPECT_EQ(findAIPhysicalChannelEntry(k405, u"ai16", status), nullptr);
  EXPECT_EQ(findPhysicalChannelEntry(k405.internalAIChannels, u"_CJTemp", status), k405.internalAIChannels[0]);
  EXPECT_EQ(findPhysicalChannelEntry(nullptr, u"ai0", status), nullptr);
  EXPECT_EQ(status.getCode(), 0);

  // The first list wins over the second, the second over the internal one.
  static constexpr tPhysicalChannelEntry first{2, u"x", 0,       nullptr, nullptr, "", 0,       {0, 0}, 0,
                                               0, 0,    nullptr, 0,       "",      0,  nullptr, nullptr};
  // The name differs from the first entry's only in case, so both match the same search and the
  // order of the lists decides. The entries are static because the constexpr lists below hold
  // their addresses.
  static constexpr tPhysicalChannelEntry second{2, u"X", 0,       nullptr, nullptr, "", 0,       {1, 0}, 0,
                                                0, 0,    nullptr, 0,       "",      0,  nullptr, nullptr};
  static constexpr tPhysicalChannelEntry internal{2, u"y", 1,       nullptr, nullptr, "", 0,       {2, 0}, 0,
                                                  0, 0,    nullptr, 0,       "",      0,  nullptr, nullptr};
  static constexpr const tPhysicalChannelEntry* l1[] = {&first, nullptr};
  static constexpr const tPhysicalChannelEntry* l2[] = {&second, &internal, nullptr};
  static constexpr const tPhysicalChannelEntry* l3[] = {&internal, &second, nullptr};
  const tChannelDescription c{"",      nullptr, l1,      l2, l3, nullptr, nullptr, nullptr,
                              nullptr, nullptr, nullptr, 0,  0,  "",      0};
  EXPECT_EQ(findAIPhysicalChannelEntry(c, u"X", status), &first);
  // Not in the first list, so the search moves on and finds it in the second.
  EXPECT_EQ(findAIPhysicalChannelEntry(c, u"Y", status), &internal);
  // A null first list is skipped, and the search continues with the remaining ones.
  const tChannelDescription noFirst{"",      nullptr, nullptr, l3, l2, nullptr, nullptr, nullptr,
                                    nullptr, nullptr, nullptr, 0,  0,  "",      0};
  EXPECT_EQ(findAIPhysicalChannelEntry(noFirst, u"x", status), &second);

  nWenda100::tStatus2 failed(-1);
  // The name exists, so null can only come from the incoming error.
  EXPECT_EQ(findAIPhysicalChannelEntry(c, u"x", failed), nullptr);
  EXPECT_EQ(findPhysicalChannelEntry(l1, u"x", failed), nullptr);
  EXPECT_EQ(failed.getCode(), -1);
}

TEST(DescriptionSearch, CalibrationRangeLimits) {
  // The same range as A in thousandths: -10000 times 10^-3 is -10. It must be found although both
  // the numbers and the object differ.
  static constexpr tPhysicalInterval tenVolts{{-10000, -3, 1}, {10000, -3, 1}};
  static constexpr int limitsA = 1, limitsB = 2;
  // A pair of null pointers ends the table. The limits are plain integers because only the address
  // of the entry found is checked.
  static constexpr nHoltrim100::tCalRangeEntry entries[] = {{&A, &limitsA}, {&B, &limitsB}, {nullptr, nullptr}};
  static constexpr nHoltrim100::tCalRanges table{entries};
  nWenda100::tStatus2 status;
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(&table, &tenVolts, status), &entries[0]);
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(&table, &B, status), &entries[1]);
  // C has the upper limit of B but starts at 0 instead of -5, and one equal limit is not enough.
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(&table, &C, status), nullptr);
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(&table, nullptr, status), nullptr);
  static constexpr nHoltrim100::tCalRanges noTable{nullptr};
  // A table without entries and a null range are both just not found, unlike a null table, which
  // is reported further down.
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(&noTable, &A, status), nullptr);
  EXPECT_EQ(status.getCode(), 0);

  // Ranges in another unit only differ; prefixes that cannot align report.
  static constexpr tPhysicalInterval odd{{-1, -1, 1}, {1, -1, 1}};
  // The powers 0 and -3 could be aligned above, but 0 and -1 cannot. That is reported as an error
  // on top of finding nothing, so the checks that follow use a status of their own.
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(&table, &odd, status), nullptr);
  EXPECT_EQ(status.getCode(), -50150);
  // Equal mantissas whose prefixes cannot align are no match.
  static constexpr tPhysicalInterval megavolt{{1, 6, 1}, {1, 6, 1}};
  // Both ranges have the number 1 and the powers 6 and -15. Comparing the numbers alone would
  // wrongly call them equal.
  static constexpr tPhysicalInterval femtovolt{{1, -15, 1}, {1, -15, 1}};
  static constexpr nHoltrim100::tCalRangeEntry megaEntries[] = {{&megavolt, &limitsA}, {nullptr, nullptr}};
  static constexpr nHoltrim100::tCalRanges megaTable{megaEntries};
  nWenda100::tStatus2 unaligned;
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(&megaTable, &femtovolt, unaligned), nullptr);
  EXPECT_EQ(unaligned.getCode(), -50150);

  nWenda100::tStatus2 missing;
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(nullptr, &A, missing), nullptr);
  EXPECT_EQ(missing.getCode(), -50004);
  EXPECT_EQ(missing.getLine(), 30u);
  EXPECT_STREQ(missing.getFile(), "tCalRanges");

  nWenda100::tStatus2 failed(-9);
  // The table is null here too, yet -9 stays instead of -50004: the incoming status is tested
  // before the arguments.
  EXPECT_EQ(nHoltrim100::tCalRanges::findLimits(nullptr, &A, failed), nullptr);
  EXPECT_EQ(failed.getCode(), -9);
  // No record with calibration data has a range table, so the search is exercised only by the
  // tables built in this test.
  for (const tDeviceDescription* r : kDeviceDescriptions) {
    if (r->calibration != nullptr) {
      EXPECT_EQ(r->calibration->calRanges, nullptr);
    }
  }
}

}  // namespace
