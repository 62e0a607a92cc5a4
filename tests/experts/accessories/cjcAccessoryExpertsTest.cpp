#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configurationObjectAudit.h"
#include "experts/accessories/cjcAccessoryExperts.h"
#define HOLVARU_FAKE_PARENT_WITH_CAPS
#include "fakeParentDeviceExpert.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "nCaddo200/inputExpression.h"
#include "nTrell100/class.h"
#include "nWenda100/description.h"
#include "runtime/core/deviceDescription.h"

namespace {

using nArbo200::tString;
using nHoldex100::tCJCAccessoryChannelExpert;
using nHoldex100::tCJCAccessoryDeviceExpert;
using nHolvar100::kDeviceDescriptions;
using nWenda100::tStatus2;
using tText = nArbo200::tAttribute<tString>;

constexpr std::uint32_t kUSBK402 = 28836;  // record 10, terminal map with empty names
constexpr std::uint32_t kUSBTQ07 = 29879;  // record 0, no terminal map
constexpr std::uint32_t kPXA68 = 0x044A;
constexpr std::uint32_t kPXR68 = 0x71C8;

class tInputProvider final : public virtual nCaddo200::iInputProviderExpert {
 public:
  TRELL_CLASS_ID() {
    static const nTrell100::tClassID id{"tInputProvider"};
    return id;
  }
  TRELL_CAST_CHAIN(tInputProvider, nCaddo200::iInputProviderExpert);
  const nCaddo200::iInputExpression* getScaledInputExpression(std::uint32_t& flag, tStatus2&) override {
    flag = 5;
    return &expression;
  }
  nCaddo200::tInputLinearScaleExpression expression;
};

class CJCAccessoryExpertsTest : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    _parent.device = kDeviceDescriptions[10];
  }

  // The connection between a device of `device` and an accessory of `accessory` on connector 0.
  nFerro100::ItessaObject* connection(std::uint32_t device, std::uint32_t accessory) {
    auto* deviceEnd = ferrouControl::addConfigurationObject({guid(1), {{0x58C00010u, device}}, {}});
    auto* accessoryEnd = ferrouControl::addConfigurationObject({guid(2), {{0x58C00010u, accessory}}, {}});
    auto* c = ferrouControl::addConfigurationObject({guid(3), {{0x58C00021u, 0}}, {}});
    ferrouControl::setObjectProperty(c, 0x20C0001Eu, deviceEnd);
    ferrouControl::setObjectProperty(c, 0x20C0001Fu, accessoryEnd);
    return c;
  }

  void attach(tCJCAccessoryDeviceExpert& expert, std::uint32_t device, std::uint32_t accessory, tStatus2& status) {
    expert.initialize(_facade, connection(device, accessory), status);
    expert.setParentExpert(&_parent, status);
  }

  tCJCAccessoryChannelExpert* create(tCJCAccessoryDeviceExpert& expert, const char16_t* name, tStatus2& status) {
    halmuControl::tPhysicalChannelChain chain;
    chain.add(halmuControl::tPhysicalChannelChain::make(name)).add(halmuControl::tPhysicalChannelChain::make(name));
    return static_cast<tCJCAccessoryChannelExpert*>(expert.createChannel(tString(name), chain.top(), status));
  }

  static std::int32_t i32(nArbo200::iAttribute* a) {
    auto* value = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(a);
    return value == nullptr ? -1 : value->coerced();
  }
  static std::u16string coerced(nArbo200::iAttribute* a) {
    auto* text = nTrell100::cast<tText>(a);
    return text == nullptr ? u"<none>" : std::u16string(text->coerced().view());
  }

  halmuControl::tFakeTaskFacade _facade;
  tFakeParentDeviceExpert _parent;
};

TEST_F(CJCAccessoryExpertsTest, ColdJunctionChannelName) {
  struct tCase {
    std::uint32_t device;
    std::uint32_t accessory;
    const char16_t* expected;
  };
  for (const tCase& c :
       {tCase{kUSBK402, kPXA68, u"ai0"}, tCase{kUSBK402, kPXR68, u"ai7"}, tCase{kUSBTQ07, kPXR68, u"ai7"}}) {
    ferrouControl::clearConfigurationObjects();
    tStatus2 status;
    {
      tCJCAccessoryDeviceExpert expert;
      attach(expert, c.device, c.accessory, status);
      EXPECT_EQ(status.getCode(), 0);
      EXPECT_TRUE(expert.getColdJunctionChannelName().view() == c.expected);
    }
    for (const auto& problem : ferrouControl::unbalancedReferences()) ADD_FAILURE() << problem;
  }
}

TEST_F(CJCAccessoryExpertsTest, ChannelsTakeTheirEntrysInitializer) {
  tCJCAccessoryDeviceExpert expert;
  tStatus2 status;
  attach(expert, kUSBK402, kPXA68, status);
  tCJCAccessoryChannelExpert* ai0 = create(expert, u"ai0", status);
  tCJCAccessoryChannelExpert* ai5 = create(expert, u"ai5", status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_NE(ai0, nullptr);
  ASSERT_NE(ai5, nullptr);
  // The cold-junction channel's initializer gives 6385 10445, the ordinary one 10442.
  EXPECT_EQ(i32(ai0->queryChannelAttributePtr(6385, status)), 10445);
  EXPECT_EQ(i32(ai5->queryChannelAttributePtr(6385, status)), 10442);

  EXPECT_EQ(coerced(ai0->queryChannelAttributePtr(6432, status)), u"ai0");
  const auto* name = nTrell100::cast<tText>(ai0->queryChannelAttributePtr(6432, status));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->getDefaultValue().view(), u"");
  EXPECT_EQ(coerced(ai0->queryChannelAttributePtr(6436, status)), u"nHoldex100::tPXA_68CJCSensorARI");
  EXPECT_EQ(coerced(ai5->queryChannelAttributePtr(6436, status)), u"");
  EXPECT_EQ(coerced(ai5->queryChannelAttributePtr(6432, status)), u"ai0");
  auto* kind = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(ai0->queryChannelAttributePtr(12218, status));
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->coerced(), 15952);
  auto* first =
      nTrell100::cast<nArbo200::tAttribute<nArbo200::tVector<double>>>(ai0->queryChannelAttributePtr(12220, status));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->coerced().size(), 0u);
  auto* capability = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(ai0->queryChannelAttributePtr(7506, status));
  EXPECT_EQ(capability->coerced(), 11456);
  auto* ai5Channel = nTrell100::cast<tText>(ai5->queryChannelAttributePtr(6432, status));
  EXPECT_TRUE(ai5Channel->getDefaultValue().view() == u"ai0");
  EXPECT_NE(ai5Channel->rangeRecord(), nullptr);

  // With a channel name the question goes to the parent, which has no 6436.
  EXPECT_EQ(ai0->queryChannelAttributePtr(6436, tString(u"ai0"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(CJCAccessoryExpertsTest, PXR68ColdJunctionEntryIsFoundFolded) {
  tCJCAccessoryDeviceExpert expert;
  tStatus2 status;
  attach(expert, kUSBK402, kPXR68, status);
  tCJCAccessoryChannelExpert* channel = create(expert, u"AI23", status);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(i32(channel->queryChannelAttributePtr(6385, status)), 10444);
  EXPECT_EQ(coerced(channel->queryChannelAttributePtr(6432, status)), u"ai7");
  EXPECT_EQ(coerced(channel->queryChannelAttributePtr(6436, status)), u"nHoldex100::tPXR_68CJCSensorARI");
}

TEST_F(CJCAccessoryExpertsTest, CompileTakesTheInputBelow) {
  tCJCAccessoryDeviceExpert expert;
  tStatus2 status;
  attach(expert, kUSBK402, kPXA68, status);
  tCJCAccessoryChannelExpert* channel = create(expert, u"ai3", status);
  ASSERT_NE(channel, nullptr);
  expert.compile(status);
  EXPECT_EQ(status.getCode(), -89000);
  ASSERT_NE(status.getDescription(), nullptr);
  ASSERT_EQ(status.getDescription()->getReportItems().size(), 1u);
  EXPECT_EQ(status.getDescription()->getReportItems()[0].tag, 0);

  tInputProvider provider;
  _parent.channels[0]->addInterface(provider);
  status.clear();
  expert.compile(status);
  EXPECT_EQ(status.getCode(), 0);
  std::uint32_t flag = 0;
  auto* own = nTrell100::cast<nCaddo200::iInputProviderExpert>(
      channel->queryChannelExpertInterface(nCaddo200::iInputProviderExpert::classID(), status));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->getScaledInputExpression(flag, status), &provider.expression);
  EXPECT_EQ(flag, 5u);
}

TEST_F(CJCAccessoryExpertsTest, FailedChannelsAreRemovedFromTheParent) {
  struct tCase {
    const char* what;
    std::uint32_t accessory;
    std::int32_t code;
  };
  const tCase cases[] = {
      {"no channel entry", 0x0454, -223749},
      {"accessory product unknown", 0x1234, -223749},
  };
  for (const auto& c : cases) {
    ferrouControl::clearConfigurationObjects();
    _parent.calls.clear();
    _parent.removed.clear();
    tStatus2 status;
    {
      tCJCAccessoryDeviceExpert expert;
      attach(expert, kUSBK402, c.accessory, status);
      EXPECT_EQ(create(expert, u"ai0", status), nullptr) << c.what;
      EXPECT_EQ(status.getCode(), c.code) << c.what;
      EXPECT_EQ(_parent.removed, (std::vector<std::u16string>{u"ai0"})) << c.what;
    }
    for (const auto& problem : ferrouControl::unbalancedReferences()) ADD_FAILURE() << c.what << ": " << problem;
  }
}

TEST_F(CJCAccessoryExpertsTest, RefusedDisableKeepsBoth) {
  tCJCAccessoryDeviceExpert expert;
  tStatus2 status;
  attach(expert, kUSBK402, kPXA68, status);
  tCJCAccessoryChannelExpert* channel = create(expert, u"ai0", status);
  ASSERT_NE(channel, nullptr);
  _parent.refuseDisable = -200088;
  expert.disableChannel(tString(u"ai0"), status);
  EXPECT_EQ(status.getCode(), -200088);
  tStatus2 query;
  EXPECT_EQ(coerced(channel->queryChannelAttributePtr(6432, query)), u"ai0");
  EXPECT_EQ(_parent.channels[0]->child(), channel);
}

}  // namespace

namespace {

TEST(RangeInitializerByName, UnknownAndWrongClasses) {
  tStatus2 status;
  EXPECT_EQ(nHoldex100::createRangeInitializer("nHoldex100::tNoSuchARI", status), nullptr);
  EXPECT_EQ(status.getCode(), -50004);
  tStatus2 wrong;
  EXPECT_EQ(nHoldex100::createRangeInitializer("nHoldex100::tConnectionDeviceExpert", wrong), nullptr);
  EXPECT_EQ(wrong.getCode(), -89000);
  tStatus2 good;
  auto* initializer = nHoldex100::createRangeInitializer("nHoldex100::tPXA_68AIChanARI", good);
  ASSERT_NE(initializer, nullptr);
  nHoldex100::deleteRangeInitializer(initializer, good);
  EXPECT_EQ(good.getCode(), 0);
}

}  // namespace
