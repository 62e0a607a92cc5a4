/*
 * Checks how a scaling channel expert verifies a user's limit against an allowed range and which
 * error it reports. The fixture puts the user's value on one expert, optionally links a custom
 * scale below it, and lets a fake task facade hand out a second expert whose attributes feed the
 * report. A limit within the range ends the check at once; otherwise the ends of the range are
 * converted through the custom scale, if there is one, and the result picks the error. The status
 * is then flattened into code, line and report items for comparison.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "experts/framework/scalingChannelExpert.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {
namespace {

using nArbo200::tAttribute;
using nArbo200::tAttributeID;
using nHolvar100::kAttrAICustomScaleName;
using nHolvar100::kAttrAIMaximumValue;
using nHolvar100::kAttrAIMinimumValue;
using nHolvar100::kAttrAOCustomScaleName;
using nHolvar100::kAttrAOMaximumValue;
using nHolvar100::kAttrAOMinimumValue;
using nWenda100::tStatus2;

// A channel expert with the limit and scale-name attributes of both an
// input and an output channel, scaling linearly. It counts its conversions
// and, for a lower end (kind 0), sets the flag it is handed.
class tLimitExpert final : public tScalingChannelExpert {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  tLimitExpert(nArbo200::iTaskFacade* facade, nArbo200::iChannelExpert* parent, double scaleFactor, tStatus2& status)
      : tScalingChannelExpert(u"ai0", facade, parent, status), factor(scaleFactor) {
    // The map holds raw pointers to members of this same object, so an expert must stay where it
    // was built; a copy or move would keep pointing into the old one.
    for (auto* a : {&aiMaximum, &aiMinimum, &aoMaximum, &aoMinimum}) attributes[a->getID()] = a;
    attributes[kAttrAICustomScaleName] = &aiScaleName;
    attributes[kAttrAOCustomScaleName] = &aoScaleName;
  }

  // With factor 2 the allowed end 10 becomes 20, with -2 it becomes -20. The flag is written for
  // kind 0 only, and a null flag is accepted.
  double scaleValue(double value, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag, tStatus2&) override {
    ++conversions;
    lastMode = mode;
    if (kind == 0 && flag != nullptr) *flag = lowerFlag;
    return value * factor;
  }
  // Counts into the same counter as scaleValue, so an expected count covers both directions, but
  // leaves lastMode alone.
  double unscaleValue(double value, std::uint32_t, std::uint32_t, std::uint32_t*, tStatus2&) override {
    ++conversions;
    return value / factor;
  }
  // The channel name is ignored because this expert stands for a single channel.
  nArbo200::iAttribute* queryChannelAttributePtr(tAttributeID id, const nArbo200::tString&, tStatus2& status) override {
    return queryChannelAttributePtr(id, status);
  }
  // An ID that is not in the map gives null and leaves the status untouched; judging that is left
  // to the caller. Tests swap or erase map entries to reach those paths.
  nArbo200::iAttribute* queryChannelAttributePtr(tAttributeID id, tStatus2&) override {
    const auto found = attributes.find(id);
    return found != attributes.end() ? found->second : nullptr;
  }
  void exportChannelAttributes(nTrell100::iObjectWriter&, tStatus2&) override {}

  double factor;
  std::uint32_t lowerFlag = 0;
  std::uint32_t conversions = 0;
  std::uint32_t lastMode = 0;
  tAttribute<double> aiMaximum{kAttrAIMaximumValue};
  tAttribute<double> aiMinimum{kAttrAIMinimumValue};
  tAttribute<double> aoMaximum{kAttrAOMaximumValue};
  tAttribute<double> aoMinimum{kAttrAOMinimumValue};
  tScaleNameAttribute aiScaleName{kAttrAICustomScaleName};
  tScaleNameAttribute aoScaleName{kAttrAOCustomScaleName};
  std::map<tAttributeID, nArbo200::iAttribute*> attributes;
};

// The coerced value is set only when one is given. A failed ASSERT ends just this helper, not the
// test that called it.
void setUser(tAttribute<double>& attribute, double desired, std::optional<double> coerced = std::nullopt) {
  tStatus2 status;
  attribute.setDesiredValue(desired, status);
  if (coerced) attribute.setCoercedValue(*coerced, status);
  ASSERT_EQ(status.getCode(), 0);
}

// An empty name is stored like any other, and the expected errors treat it as no name at all.
void setName(tScaleNameAttribute& attribute, const char16_t* name) {
  tStatus2 status;
  attribute.setDesiredValue(nArbo200::tString(name), status);
  ASSERT_EQ(status.getCode(), 0);
}

tRange range(double low, double high) {
  tRange r;
  r.low.setValue(low);
  r.high.setValue(high);
  return r;
}

// The channel expert (self), optionally a custom scale below it (child),
// and the expert the task hands out for the channel (taskView), which holds
// the values the error reports.
struct tLimitFixture {
  // The child gets self as its parent first and is then linked from self, so both directions are
  // in place before a limit is verified. Without a custom scale self has no child.
  explicit tLimitFixture(std::optional<double> customScale) {
    if (customScale) {
      child.emplace(&facade, &self, *customScale, status);
      self.setChildChannelExpert(&*child, status);
    }
    // Registered as AI0 while the experts are called ai0, so the cases pass only if the lookup
    // ignores case.
    facade.setTaskChannel(u"AI0", &taskView);
  }
  // Verifies self's limit with the user's value v; the task's view of the
  // reported attribute holds w.
  tStatus2 verify(bool input, bool maximum, double v, double w, std::optional<double> coerced = std::nullopt,
                  tRange allowed = range(0.0, 10.0)) {
    auto& mine = input ? (maximum ? self.aiMaximum : self.aiMinimum) : (maximum ? self.aoMaximum : self.aoMinimum);
    setUser(mine, v);
    // A negative factor swaps the ends: 0 to 10 times -2 is 0 to -20, so the user's maximum turns
    // into a minimum. The inequality below flips the reported attribute exactly in that case.
    const bool reversed = child && child->factor < 0;
    const bool reportMaximum = maximum != reversed;
    auto& reported = input ? (reportMaximum ? taskView.aiMaximum : taskView.aiMinimum)
                           : (reportMaximum ? taskView.aoMaximum : taskView.aoMinimum);
    // Written to the task's expert, not to self, so v and w can differ and the report shows which
    // of them was read.
    setUser(reported, w, coerced);
    // The ID of the other limit of the same direction, which the error has to name when the scale
    // reverses.
    const tAttributeID opposite = input ? (maximum ? kAttrAIMinimumValue : kAttrAIMaximumValue)
                                        : (maximum ? kAttrAOMinimumValue : kAttrAOMaximumValue);
    // A status of its own, so that nothing from building the fixture mixes with the verdict.
    tStatus2 result;
    self.verifyLimit(mine, allowed, 1e-7, result, opposite, input ? 1 : 0);
    return result;
  }

  // Declaration order matters: the status and the facade must exist before the experts built on
  // them. Members are destroyed in reverse, so the child goes before self, its parent.
  tStatus2 status;
  halmuControl::tFakeTaskFacade facade;
  tLimitExpert self{&facade, nullptr, 1.0, status};
  std::optional<tLimitExpert> child;
  tLimitExpert taskView{&facade, nullptr, 1.0, status};
};

// Flat copy of what a status reports. Whole maps are compared, so an unexpected item fails a case
// just as a missing one does.
struct tItems {
  std::int32_t code;
  std::uint32_t line;
  std::map<std::int32_t, double> numbers;  // items 36, 83, 115, 116 and 43 (as the ID)
  std::u16string scaleName;                // item 145
};

tItems itemsOf(const tStatus2& status) {
  tItems items{status.getCode(), status.getLine(), {}, {}};
  // A status without a description yields only its code and line. If a tag occurs twice, the later
  // item wins.
  if (const auto* description = status.getDescription(); description != nullptr) {
    for (const auto& item : description->getReportItems()) {
      if (item.tag == 145 && !item.strings.empty()) items.scaleName = item.strings[0];
      if (item.tag == 43) items.numbers[43] = item.attributeID;
      if (!item.doubles.empty()) items.numbers[item.tag] = item.doubles[0];
    }
  }
  return items;
}

TEST(ScalingChannelExpertLimits, AcceptedLimitsAskNoScaler) {
  // The tolerance is 1e-7, so 5e-8 beyond either end still counts as inside.
  for (double v : {0.0, 10.0, 10.0 + 5e-8, -5e-8, 4.0}) {
    SCOPED_TRACE(v);
    tLimitFixture f(2.0);
    const tStatus2 result = f.verify(true, true, v, v);
    EXPECT_EQ(result.getCode(), 0);
    // The verdict falls on the unscaled range, before the child is attached or asked for a
    // conversion.
    EXPECT_EQ(f.child->conversions, 0u);
    EXPECT_FALSE(f.self.isChildAttached());
  }
}

TEST(ScalingChannelExpertLimits, ErrorsAndTheirReportItems) {
  struct tCase {
    const char* what;
    std::optional<double> customScale;
    // A scale of 0 turns both ends into 0. An input stops there with -200357, while an output goes
    // on to the later checks.
    bool input, maximum;
    // v is what self verifies and w is what the report reads. For example, v 12 lies outside 0 to
    // 10, but w 15 lies inside the doubled range 0 to 20, which leads to a different error than w
    // 25.
    double v, w;
    // Compared with the unscaled ends, within the same tolerance: 10.5 is above 10 and gives
    // -200535, while 10.0 + 5e-8 counts as inside and gives -200536. When it is absent, the
    // attribute holds just its desired value w.
    std::optional<double> coerced;
    // Matters for a minimum: a coerced -1.0 below the lower end 0 gives -200535 only with the flag
    // set, otherwise -200536.
    std::uint32_t lowerFlag;
    const char16_t* aiScale;
    const char16_t* aoScale;
    // Items 115 and 116 are the upper and lower scaled end, put in order. With scale -2 they are 0
    // and -20, so the value -25 is reported as below the range.
    tItems expected;
  } cases[] = {
      {"no custom scale: the unscaled range",
       std::nullopt,
       true,
       true,
       12,
       12,
       {},
       0,
       u"",
       u"",
       {-200077, 250, {{43, kAttrAIMaximumValue}, {36, 12}, {115, 10}, {116, 0}}, u""}},
      {"outside the scaled range too",
       2.0,
       true,
       true,
       12,
       25,
       {},
       0,
       u"",
       u"",
       {-200077, 250, {{43, kAttrAIMaximumValue}, {36, 25}, {115, 20}, {116, 0}}, u""}},
      {"reversing scale names the opposite limit",
       -2.0,
       true,
       true,
       12,
       -25,
       {},
       0,
       u"",
       u"",
       {-200077, 250, {{43, kAttrAIMinimumValue}, {36, -25}, {115, 0}, {116, -20}}, u""}},
      {"inside the scaled range, custom scale named",
       2.0,
       true,
       true,
       12,
       15,
       {},
       0,
       u"volts x2",
       u"",
       {-200537, 115, {{43, kAttrAIMaximumValue}, {36, 15}, {115, 20}, {116, 0}}, u"volts x2"}},
      {"unnamed, coerced above the upper end",
       2.0,
       true,
       true,
       12,
       15,
       10.5,
       0,
       u"",
       u"",
       {-200535, 127, {{43, kAttrAIMaximumValue}, {83, 15}}, u""}},
      {"unnamed, coerced within the ends",
       2.0,
       true,
       true,
       12,
       15,
       10.0 + 5e-8,
       0,
       u"",
       u"",
       {-200536, 131, {{43, kAttrAIMaximumValue}, {83, 15}}, u""}},
      {"unnamed, lower flag, coerced below the lower end",
       2.0,
       true,
       false,
       -1,
       3,
       -1.0,
       1,
       u"",
       u"",
       {-200535, 127, {{43, kAttrAIMinimumValue}, {83, 3}}, u""}},
      {"unnamed, no lower flag, coerced below the lower end",
       2.0,
       true,
       false,
       -1,
       3,
       -1.0,
       0,
       u"",
       u"",
       {-200536, 131, {{43, kAttrAIMinimumValue}, {83, 3}}, u""}},
      {"unnamed, lower flag, coerced above the upper end",
       2.0,
       true,
       false,
       -1,
       3,
       10.5,
       1,
       u"",
       u"",
       {-200536, 131, {{43, kAttrAIMinimumValue}, {83, 3}}, u""}},
      {"input: a collapsed scaled range", 0.0, true, true, 12, 12, {}, 0, u"", u"", {-200357, 183, {}, u""}},
      {"output: a collapsed range is checked on",
       0.0,
       false,
       true,
       12,
       0,
       {},
       0,
       u"",
       u"",
       {-200536, 131, {{43, kAttrAOMaximumValue}, {83, 0}}, u""}},
      {"output reads its own scale name",
       2.0,
       false,
       true,
       12,
       15,
       {},
       0,
       u"in",
       u"out",
       {-200537, 115, {{43, kAttrAOMaximumValue}, {36, 15}, {115, 20}, {116, 0}}, u"out"}},
      {"input reads its own scale name",
       2.0,
       true,
       true,
       12,
       15,
       {},
       0,
       u"",
       u"out",
       {-200535, 127, {{43, kAttrAIMaximumValue}, {83, 15}}, u""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tLimitFixture f(c.customScale);
    if (f.child) f.child->lowerFlag = c.lowerFlag;
    // The names go on the task's expert because the report takes the scale name from there,
    // choosing the input or the output one by the direction of the limit.
    setName(f.taskView.aiScaleName, c.aiScale);
    setName(f.taskView.aoScaleName, c.aoScale);
    const tItems got = itemsOf(f.verify(c.input, c.maximum, c.v, c.w, c.coerced));
    EXPECT_EQ(got.code, c.expected.code);
    EXPECT_EQ(got.line, c.expected.line);
    EXPECT_EQ(got.numbers, c.expected.numbers);
    EXPECT_EQ(got.scaleName, c.expected.scaleName);
    if (f.child) {
      // Each end once, downwards, in mode 1.
      EXPECT_EQ(f.child->conversions, 2u);
      EXPECT_EQ(f.child->lastMode, 1u);
    }
  }
}

TEST(ScalingChannelExpertLimits, UnsetEndIsReportedAndNothingElse) {
  tLimitFixture f(2.0);
  tRange onlyHigh;
  onlyHigh.high.setValue(10.0);
  // The unset low end would read as 0.0 and make -1.0 look too small; the failed read must be
  // reported instead of a limit error.
  const tStatus2 result = f.verify(true, false, -1.0, -1.0, std::nullopt, onlyHigh);
  EXPECT_EQ(result.getCode(), nHolvar100::kOptionalValueNotSet);
  EXPECT_EQ(f.child->conversions, 0u);
}

TEST(ScalingChannelExpertLimits, ScaleNameMustBeOfTheScaleNameClass) {
  tLimitFixture f(2.0);
  tAttribute<nArbo200::tString> plain{kAttrAICustomScaleName};
  // Same ID and a string value, but not the scale-name class, so the attribute is refused by its
  // class and not by its content.
  f.taskView.attributes[kAttrAICustomScaleName] = &plain;
  EXPECT_EQ(f.verify(true, true, 12, 15).getCode(), nHolvar100::kWrongObjectClass);
  // A missing attribute ends in the same code as one of the wrong class. Erasing also drops the
  // pointer to the local attribute, which is destroyed before the fixture.
  f.taskView.attributes.erase(kAttrAICustomScaleName);
  EXPECT_EQ(f.verify(true, true, 12, 15).getCode(), nHolvar100::kWrongObjectClass);
}

TEST(ScalingChannelExpertLimits, TaskFacadeFailures) {
  {
    tLimitFixture f(std::nullopt);
    // The facade is still there but no longer offers the channel interface, which counts as a
    // wrong class and not as a null pointer.
    f.facade.setInterfaceEnabled(nArbo200::iChannelTaskFacade::classID(), false);
    EXPECT_EQ(f.verify(true, true, 12, 12).getCode(), nHolvar100::kWrongObjectClass);
  }
  {
    tLimitFixture f(std::nullopt);
    // The interface is offered, but it has no expert for this channel.
    f.facade.removeTaskChannel(u"ai0");
    const tStatus2 result = f.verify(true, true, 12, 12);
    EXPECT_EQ(result.getCode(), nHolvar100::kNullPointer);
    EXPECT_EQ(result.getLine(), 221u);
  }
  {
    tLimitFixture f(std::nullopt);
    // An error raised by the facade itself comes through with its code unchanged.
    f.facade.failCall(halmuControl::tFacadeSlot::kGetChannelExpert, 1, -12345);
    EXPECT_EQ(f.verify(true, true, 12, 12).getCode(), -12345);
  }
  {
    tLimitFixture f(std::nullopt);
    tStatus2 status;
    // Called directly, without verifyLimit, to pass null for the pointer argument; it is refused
    // at a line of its own.
    f.self.reportLimitError(f.self.aiMaximum, 5, 0, 10, nullptr, 0, 10, 0, status, 1);
    EXPECT_EQ(status.getCode(), nHolvar100::kNullPointer);
    EXPECT_EQ(status.getLine(), 87u);
  }
}

}  // namespace
}  // namespace nHoldex100
