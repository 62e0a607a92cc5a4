/*
 * Runs channel experts, linked as parent and child, through scaling, lookup of neighbours,
 * interface queries and error reporting. A small logging expert multiplies or divides by a fixed
 * factor and writes each call to a shared log, so the tests can check both the result and the
 * order of conversions. Much of the rest checks status handling: a call that receives a failing
 * status must leave links, values and the earlier code as they were.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "experts/framework/scalingChannelExpert.h"
#include "halmuControl/experts.h"
#include "nTrell100/class.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/statusCodes.h"
#include "runtime/core/statusDescriptions.h"

namespace nHoldex100 {
namespace {

using nWenda100::tStatus2;

// A linear scaler that logs each conversion it applies, with the arguments
// it was handed.
class tLoggingExpert final : public tScalingChannelExpert {
 public:
  HOLVARU_PLATFORM_ALLOCATED;
  // The name is widened one char at a time, which is right only for ASCII. The log is held by
  // reference and must outlive the expert.
  tLoggingExpert(const char* name, nArbo200::iChannelExpert* parent, double factor, std::vector<std::string>& log,
                 tStatus2& status)
      : tScalingChannelExpert(nZundes100::tCaseInsensitiveBasicString(std::u16string(name, name + std::strlen(name))),
                              nullptr, parent, status),
        _name(name),
        _factor(factor),
        _log(log) {}

  double scaleValue(double value, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag, tStatus2&) override {
    note("scale", kind, mode, flag);
    return value * _factor;
  }
  double unscaleValue(double value, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag, tStatus2&) override {
    note("unscale", kind, mode, flag);
    return value / _factor;
  }
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&, tStatus2&) override {
    return nullptr;
  }
  nArbo200::iAttribute* queryChannelAttributePtr(nArbo200::tAttributeID, tStatus2&) override { return nullptr; }
  void exportChannelAttributes(nTrell100::iObjectWriter&, tStatus2&) override {}

 private:
  // The flag is logged before it is incremented, so the second expert in a chain logs 1 where the
  // first logged 0. This proves that both got the same pointer. A null flag is logged as 99.
  void note(const char* what, std::uint32_t kind, std::uint32_t mode, std::uint32_t* flag) {
    _log.push_back(_name + ":" + what + " " + std::to_string(kind) + "/" + std::to_string(mode) + "/" +
                   std::to_string(flag != nullptr ? *flag : 99u));
    if (flag != nullptr) ++*flag;
  }
  std::string _name;
  double _factor;
  std::vector<std::string>& _log;
};

// parent (x2) <- self (x3) <- child (x5), linked both ways.
struct tChain {
  // Parents are passed at construction, but a child does not exist yet when its parent is built,
  // so the downward links are made here.
  tChain() {
    self.setChildChannelExpert(&child, status);
    parent.setChildChannelExpert(&self, status);
  }
  // Declaration order matters: members are initialized from top to bottom, and the experts take
  // references to log and status and pointers to the expert declared before them.
  std::vector<std::string> log;
  tStatus2 status;
  tLoggingExpert parent{"parent", nullptr, 2.0, log, status};
  tLoggingExpert self{"self", &parent, 3.0, log, status};
  tLoggingExpert child{"child", &self, 5.0, log, status};
};

TEST(ChannelExpertScaler, EachExpertOfTheChainConvertsOnceInDirectionOrder) {
  // Even directions scale and odd ones unscale. Directions 0 and 1 start at self and move on to
  // the neighbour, while 2 and 3 start at the neighbour and end at self. For direction 3, child
  // turns 1 into 0.2 and self divides that by 3, giving about 0.067. Direction 4 matches no
  // conversion and returns its input.
  struct tCase {
    std::uint32_t direction;
    double expected;
    std::vector<std::string> log;
  } cases[] = {
      {0, 1.0 * 3 * 5, {"self:scale 7/1/0", "child:scale 7/1/1"}},
      {1, 1.0 / 3 / 2, {"self:unscale 7/1/0", "parent:unscale 7/1/1"}},
      {2, 1.0 * 2 * 3, {"parent:scale 7/1/0", "self:scale 7/1/1"}},
      {3, 1.0 / 5 / 3, {"child:unscale 7/1/0", "self:unscale 7/1/1"}},
      {4, 1.0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    // A fresh chain for each case starts with an empty log and no child looked up.
    tChain chain;
    ASSERT_EQ(chain.status.getCode(), 0);
    std::uint32_t flag = 0;
    tStatus2 status;
    EXPECT_DOUBLE_EQ(chain.self.scale(1.0, 7, c.direction, 1, &flag, status), c.expected);
    EXPECT_EQ(chain.log, c.log);
    EXPECT_EQ(status.getCode(), 0);
    // Even an unknown direction looks the child up first.
    EXPECT_TRUE(chain.self.isChildAttached());
    EXPECT_EQ(chain.self.getChildScaler(), static_cast<nArbo200::iChannelExpertScaler*>(&chain.child));
  }
}

TEST(ChannelExpertScaler, ChildIsLookedUpOnceAndNothingHappensOnAFailingStatus) {
  std::vector<std::string> log;
  tStatus2 status;
  tLoggingExpert self("self", nullptr, 3.0, log, status);
  // This expert names self as its parent, but self is not told of it until setChildChannelExpert
  // is called further down.
  tLoggingExpert lateChild("child", &self, 5.0, log, status);

  tStatus2 failing(-1);
  // The input comes back unchanged and no child lookup is recorded, so the next call with a good
  // status is still the first to look.
  EXPECT_EQ(self.scale(2.0, 0, 0, 1, nullptr, failing), 2.0);
  EXPECT_FALSE(self.isChildAttached());
  EXPECT_TRUE(log.empty());

  // Without neighbours each direction is this expert's own conversion.
  EXPECT_DOUBLE_EQ(self.scale(2.0, 0, 0, 1, nullptr, status), 6.0);
  EXPECT_DOUBLE_EQ(self.scale(6.0, 0, 1, 1, nullptr, status), 2.0);
  EXPECT_DOUBLE_EQ(self.scale(2.0, 0, 2, 1, nullptr, status), 6.0);
  EXPECT_DOUBLE_EQ(self.scale(6.0, 0, 3, 1, nullptr, status), 2.0);
  // A child linked after the first scale is never seen.
  self.setChildChannelExpert(&lateChild, status);
  // With the child in use the result would be 2 * 3 * 5 = 30; 6 shows that the empty first lookup
  // was kept.
  EXPECT_DOUBLE_EQ(self.scale(2.0, 0, 0, 1, nullptr, status), 6.0);
  EXPECT_EQ(self.getChildScaler(), nullptr);
}

TEST(ChannelExpertScaler, ParentScalerIsFoundThroughExpertsWithoutOne) {
  std::vector<std::string> log;
  tStatus2 status;
  tLoggingExpert top("top", nullptr, 2.0, log, status);
  halmuControl::tFakeChannelExpert plain;  // a link with no scaler of its own
  // Linked before self is built, so the walk up from self can get past plain to top.
  plain.setParent(&top);
  tLoggingExpert self("self", &plain, 3.0, log, status);
  EXPECT_EQ(self.getParentScaler(), static_cast<nArbo200::iChannelExpertScaler*>(&top));
  // top doubles 1 to 2 and self triples that to 6; plain adds no conversion.
  EXPECT_DOUBLE_EQ(self.scale(1.0, 0, 2, 1, nullptr, status), 6.0);

  // initialize looks the parent scaler up again.
  tLoggingExpert other("other", nullptr, 7.0, log, status);
  self.initialize(u"ai1", nullptr, &other, status);
  EXPECT_EQ(self.getParentScaler(), static_cast<nArbo200::iChannelExpertScaler*>(&other));
  // The name was given as ai1 and still compares equal to AI1, because the comparison ignores
  // case.
  EXPECT_EQ(self.getChannelName().compare(u"AI1"), 0);
  EXPECT_EQ(status.getCode(), 0);
}

TEST(ChannelExpert, ChildLinkIsLeftAloneOnAFailingStatus) {
  std::vector<std::string> log;
  tStatus2 status;
  tLoggingExpert self("self", nullptr, 3.0, log, status);
  tLoggingExpert child("child", &self, 5.0, log, status);
  tLoggingExpert other("other", &self, 7.0, log, status);
  self.setChildChannelExpert(&child, status);
  tStatus2 failing(-1);
  // other also has self as its parent, so the failing status is what keeps this link from
  // replacing child.
  self.setChildChannelExpert(&other, failing);
  EXPECT_EQ(self.getChildChannelExpert(), static_cast<nArbo200::iChannelExpert*>(&child));
  EXPECT_EQ(failing.getCode(), -1);
}

TEST(ChannelExpert, ChainQueriesAskSelfThenFollowTheLinkAndStopOnAFailingStatus) {
  tChain chain;
  const auto& wanted = nArbo200::iChannelExpertScaler::classID();
  tStatus2 status;
  // Queries return a plain object pointer, so it is cast to the scaler interface before it is
  // compared with an expert's address.
  auto scalerOf = [](nTrell100::tObject* object) { return nTrell100::cast<nArbo200::iChannelExpertScaler>(object); };
  // The parent and self could answer this as well; getting child back shows that the asked expert
  // comes first.
  EXPECT_EQ(scalerOf(chain.child.queryChannelExpertInterfaceChainToParent(wanted, status)),
            static_cast<nArbo200::iChannelExpertScaler*>(&chain.child));
  // Nobody answers an interface no expert has.
  EXPECT_EQ(chain.child.queryChannelExpertInterfaceChainToParent(tChannelExpertScaler::classID(), status), nullptr);
  // Reaching the end of the chain without an answer gives null and is not an error, as the status
  // check below confirms.
  EXPECT_EQ(chain.parent.queryChannelExpertInterfaceChainToChild(nTrell100::tObject::classID(), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  tStatus2 failing(-1);
  // self does implement the wanted interface, so null here comes from the failing status alone.
  EXPECT_EQ(chain.self.queryChannelExpertInterfaceChainToChild(wanted, failing), nullptr);
  EXPECT_EQ(chain.self.queryChannelExpertInterface(wanted, failing), nullptr);
}

TEST(ScalingChannelExpert, CastsAndAbstractRegistrations) {
  tChain chain;
  // The object is fetched through the scaler interface, so the casts below must find their way
  // from there to the other base classes.
  nTrell100::tObject* object = static_cast<nArbo200::iChannelExpertScaler*>(&chain.self)->___VlkGetTObject();
  EXPECT_EQ(nTrell100::cast<tScalingChannelExpert>(object), &chain.self);
  EXPECT_EQ(nTrell100::cast<tChannelExpertScaler>(object), static_cast<tChannelExpertScaler*>(&chain.self));
  EXPECT_NE(nTrell100::cast<nArbo200::iChannelExpertScaler>(object), nullptr);
  for (const char* name : {"nHoldex100::tScalingChannelExpert", "nHoldex100::tChannelExpertScaler"}) {
    SCOPED_TRACE(name);
    const nTrell100::tClass* cls = nTrell100::tClass::forName(name);
    // Both classes must be registered by name even though neither can be instantiated; newInstance
    // reports the reason through word.
    ASSERT_NE(cls, nullptr);
    std::int32_t word = 0;
    EXPECT_EQ(cls->newInstance(word), nullptr);
    EXPECT_EQ(word, nHolvar100::kAbstractClass);
  }
}

TEST(ChannelExpert, NameAllocationFailureIsRaisedOnlyOverAGoodStatus) {
  std::vector<std::string> log;
  tStatus2 construction;
  // Built before the allocation failure is set up, so only initialize meets it.
  tLoggingExpert expert("x", nullptr, 1.0, log, construction);
  const nZundes100::tCaseInsensitiveBasicString name(u"ai0");
  for (std::int32_t before : {0, -7}) {
    tStatus2 status(before);
    boskuControl::failAllocationAt(1);
    expert.initialize(name, nullptr, nullptr, status);
    // Reset before the check, so that allocations made by the test framework are not affected.
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status.getCode(), before == 0 ? nHolvar100::kOutOfMemory : before);
  }
}

// Tags are returned in report order, and a status without a description gives an empty list.
// Comparing whole vectors thus checks order and repeats too.
std::vector<std::int32_t> tagsOf(const tStatus2& status) {
  std::vector<std::int32_t> tags;
  if (const auto* description = status.getDescription(); description != nullptr) {
    for (const auto& item : description->getReportItems()) tags.push_back(item.tag);
  }
  return tags;
}

TEST(ChannelExpert, AddChannelNameToStatus) {
  std::vector<std::string> log;
  tStatus2 construction;
  tLoggingExpert expert("ai3", nullptr, 1.0, log, construction);

  // Zero and a positive code are not errors, so no description is created for them.
  for (std::int32_t code : {0, 5}) {
    tStatus2 status(code);
    expert.addChannelNameToStatus(status);
    EXPECT_EQ(status.getCode(), code);
    EXPECT_EQ(status.getDescription(), nullptr);
  }

  tStatus2 bare;
  nHolvar100::raiseStatus(bare, -200077, "somewhere", 12);
  expert.addChannelNameToStatus(bare);
  EXPECT_EQ(bare.getCode(), -200077);
  EXPECT_STREQ(bare.getFile(), "somewhere");
  EXPECT_EQ(bare.getLine(), 12u);
  // Fatal, since the next line reads item 0. Tag 0 is the item that carries the channel name.
  ASSERT_EQ(tagsOf(bare), std::vector<std::int32_t>{0});
  EXPECT_EQ(bare.getDescription()->getReportItems()[0].strings, std::vector<std::u16string>{u"ai3"});

  // An item with tag 1 is already present, and the channel name is then not added.
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription withDevice;
  withDevice.addStringItem(1, u"Dev1");
  tStatus2 named;
  nHolvar100::raiseStatus(named, -1, "f", 1, &withDevice);
  expert.addChannelNameToStatus(named);
  EXPECT_EQ(tagsOf(named), std::vector<std::int32_t>{1});

  // Tag 43 does not hold the name back, so the channel item is appended after it and the existing
  // item stays first.
  nHolvar100::nQVGarrow_1_0::tGenericStatusDescription other;
  other.addIntegerItem(43, nHolvar100::kAttrAIMaximumValue);
  tStatus2 described;
  nHolvar100::raiseStatus(described, -1, "f", 1, &other);
  expert.addChannelNameToStatus(described);
  // The extra parentheses keep the macro from splitting its arguments at the comma inside the
  // braces.
  EXPECT_EQ(tagsOf(described), (std::vector<std::int32_t>{43, 0}));
  // A second call finds the channel already named.
  expert.addChannelNameToStatus(described);
  EXPECT_EQ(tagsOf(described), (std::vector<std::int32_t>{43, 0}));
}

}  // namespace
}  // namespace nHoldex100
