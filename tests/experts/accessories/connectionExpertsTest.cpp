#include <gtest/gtest.h>

#include <string>

#include "configurationObjectAudit.h"
#include "experts/accessories/connectionExperts.h"
#define HOLVARU_FAKE_PARENT_WITH_CAPS
#include "fakeParentDeviceExpert.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/deviceDescription.h"

namespace {

using nArbo200::tString;
using nHoldex100::tConnectionChannelExpert;
using nHoldex100::tConnectionDeviceExpert;
using nHolvar100::kDeviceDescriptions;
using nWenda100::tStatus2;
using tText = nArbo200::tAttribute<tString>;

constexpr std::uint32_t kProductNumber = 0x58C00010u;
constexpr std::size_t kRecordUSBK402 = 10;  // "10PinCombicon"
constexpr std::size_t kRecordUSBK410 = 20;  // "2PinCombicon": a record without pins

std::u16string text(tText* attribute) {
  return attribute == nullptr ? u"<none>" : std::u16string(attribute->coerced().view());
}

class ConnectionExpertsTest : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    for (tText* a : {&_name, &_terminal, &_ground, &_second}) {
      tStatus2 status;
      a->setDefaultValue(tString(), status);
      _parent.channelAttributes.push_back(a);
    }
    _parent.device = kDeviceDescriptions[kRecordUSBK402];
    _chain.add(halmuControl::tPhysicalChannelChain::make(u"ai0"))
        .add(halmuControl::tPhysicalChannelChain::make(u"ai0"));
  }

  // A device expert over the parent for a configuration object of that product.
  void attach(tConnectionDeviceExpert& expert, std::uint32_t product) {
    auto* object = ferrouControl::addConfigurationObject({guid(1), {{kProductNumber, product}}, {}});
    tStatus2 status;
    expert.initialize(_facade, object, status);
    expert.setParentExpert(&_parent, status);
    ASSERT_EQ(status.getCode(), 0);
  }

  nArbo200::iChannelExpert* create(tConnectionDeviceExpert& expert, const char16_t* name, tStatus2& status) {
    return expert.createChannel(tString(name), _chain.top(), status);
  }

  tText* wiring(nArbo200::iChannelExpert* channel, nArbo200::tAttributeID id, tStatus2& status) {
    return nTrell100::cast<tText>(channel->queryChannelAttributePtr(id, status));
  }

  halmuControl::tFakeTaskFacade _facade;
  tFakeParentDeviceExpert _parent;
  halmuControl::tPhysicalChannelChain _chain;
  tText _name{nHoldex100::kAttrAccessoryName};
  tText _terminal{nHoldex100::kAttrAccessoryTerminal};
  tText _ground{nHoldex100::kAttrAccessoryGroundTerminal};
  tText _second{nHoldex100::kAttrAccessorySecondTerminal};
};

TEST_F(ConnectionExpertsTest, GroundTerminalBecomesTheAccessoryPin) {
  struct tCase {
    std::uint32_t product;
    std::size_t device;
    const char16_t* parent;
    const char16_t* expected;
  };
  const tCase cases[] = {
      {0x0454, kRecordUSBK402, u"AIGND/3", u"64"},  // RA-68VA, pin array A2
      {0x0454, kRecordUSBK402, u"aignd/3", u"64"},
      {0x0454, kRecordUSBK402, u"AIGND/0x1F", u"56"},
      {0x0454, kRecordUSBK402, u"XAIGND/3", u"XAIGND/3"},
      {0x0454, kRecordUSBK402, u"AIGND/32", u"AIGND/32"},  // past the array
      {0x0454, kRecordUSBK402, u"AIGND/-1", u"AIGND/-1"},
      {0x0454, kRecordUSBK402, u"AIGND/", u"67"},       // no digits read as 0
      {29437, kRecordUSBK410, u"AIGND/3", u"AIGND/3"},  // the device's own connection, no pins
  };
  for (const auto& c : cases) {
    ferrouControl::clearConfigurationObjects();
    _parent.device = kDeviceDescriptions[c.device];
    tStatus2 status;
    _ground.setDefaultValue(tString(c.parent), status);
    _terminal.setDefaultValue(tString(u"AI3"), status);
    _second.setDefaultValue(tString(u"AISENSE"), status);
    {
      tConnectionDeviceExpert expert;
      attach(expert, c.product);
      nArbo200::iChannelExpert* channel = create(expert, u"ai3", status);
      ASSERT_NE(channel, nullptr);
      EXPECT_EQ(text(wiring(channel, nHoldex100::kAttrAccessoryGroundTerminal, status)), c.expected)
          << std::string(c.parent, c.parent + std::char_traits<char16_t>::length(c.parent));
      EXPECT_EQ(text(wiring(channel, nHoldex100::kAttrAccessoryTerminal, status)), u"AI3");
      EXPECT_EQ(text(wiring(channel, nHoldex100::kAttrAccessorySecondTerminal, status)), u"AISENSE");
      EXPECT_EQ(status.getCode(), 0);
    }
    for (const auto& problem : ferrouControl::unbalancedReferences()) ADD_FAILURE() << problem;
  }
}

TEST_F(ConnectionExpertsTest, AccessoryNameFromTheParentOrTheRecord) {
  struct tCase {
    const char* what;
    std::uint32_t product;
    std::size_t device;
    const char16_t* parent;
    const char16_t* expected;
  };
  const tCase cases[] = {
      {"a non-empty parent wins", 0x0454, kRecordUSBK402, u"MyBlock", u"MyBlock"},
      {"the record's name", 0x0454, kRecordUSBK402, u"", u"RA-68VA"},
      {"own connection of 0x70A4", 0x70A4, kRecordUSBK402, u"", u"10PinCombicon"},
      {"own connection by connector type", 28836, kRecordUSBK402, u"", u"10PinCombicon"},
      {"not a connection accessory", 0x045F, kRecordUSBK402, u"Parent", u""},
  };
  for (const auto& c : cases) {
    ferrouControl::clearConfigurationObjects();
    _parent.device = kDeviceDescriptions[c.device];
    tStatus2 status;
    _name.setDefaultValue(tString(c.parent), status);
    {
      tConnectionDeviceExpert expert;
      attach(expert, c.product);
      nArbo200::iChannelExpert* channel = create(expert, u"ai0", status);
      ASSERT_NE(channel, nullptr) << c.what;
      tText* first = wiring(channel, nHoldex100::kAttrAccessoryName, status);
      EXPECT_EQ(text(first), c.expected) << c.what;
      // Asked again: the same attribute, and no error for an unknown one.
      EXPECT_EQ(wiring(channel, nHoldex100::kAttrAccessoryName, status), first) << c.what;
      EXPECT_EQ(status.getCode(), 0) << c.what;
    }
  }
}

TEST_F(ConnectionExpertsTest, ParentAttributeOfTheWrongKind) {
  _parent.channelAttributes = {&_name, &_terminal, &_second};  // no ground terminal
  tConnectionDeviceExpert expert;
  attach(expert, 0x0454);
  tStatus2 status;
  nArbo200::iChannelExpert* channel = create(expert, u"ai0", status);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(wiring(channel, nHoldex100::kAttrAccessoryName, status), nullptr);
  EXPECT_EQ(status.getCode(), -89000);
}

TEST_F(ConnectionExpertsTest, LinksAndDeviceQueriesGoToTheParent) {
  tConnectionDeviceExpert expert;
  tStatus2 status;
  EXPECT_EQ(create(expert, u"ai0", status), nullptr);  // no parent yet
  EXPECT_EQ(status.getCode(), -50004);

  status.clear();
  expert.setParentExpert(nullptr, status);
  EXPECT_EQ(status.getCode(), -50004);
  status.clear();
  _parent.answersCaps = false;
  expert.setParentExpert(&_parent, status);
  EXPECT_EQ(status.getCode(), -89000);
  _parent.answersCaps = true;
  status.clear();
  expert.setParentExpert(&_parent, status);
  auto* caps = nTrell100::cast<nHoldex100::iCapsProvider>(
      expert.queryExpertInterface(nHoldex100::iCapsProvider::classID(), status));
  ASSERT_NE(caps, nullptr);
  EXPECT_EQ(caps->getCaps(), kDeviceDescriptions[kRecordUSBK402]);

  _parent.deviceAttribute = &_name;
  EXPECT_EQ(expert.queryDeviceAttributePtr(7, tString(u"Dev1"), status), &_name);
  EXPECT_EQ(_parent.deviceQueries, (std::vector<std::uint32_t>{7}));  // the name is not passed on

  _parent.createsNothing = true;
  EXPECT_EQ(create(expert, u"ai0", status), nullptr);
  EXPECT_EQ(status.getCode(), -50004);
}

TEST_F(ConnectionExpertsTest, FailedConstructionRemovesTheParentChannel) {
  tConnectionDeviceExpert expert;
  tStatus2 status;
  expert.setParentExpert(&_parent, status);  // never initialised: no configuration object
  EXPECT_EQ(create(expert, u"ai2", status), nullptr);
  EXPECT_EQ(status.getCode(), -50004);
  ASSERT_EQ(_parent.calls.size(), 2u);
  EXPECT_EQ(_parent.calls[1].operation, "disable");
  EXPECT_EQ(_parent.calls[1].statusOnEntry, 0);  // its own status, so the parent acts
  EXPECT_EQ(_parent.removed, (std::vector<std::u16string>{u"ai2"}));
}

TEST_F(ConnectionExpertsTest, RefusedDisableKeepsTheWrapper) {
  tConnectionDeviceExpert expert;
  attach(expert, 0x0454);
  tStatus2 status;
  nArbo200::iChannelExpert* channel = create(expert, u"ai0", status);
  ASSERT_NE(channel, nullptr);
  ASSERT_EQ(_parent.channels[0]->child(), channel);
  _parent.refuseDisable = -200088;
  expert.disableChannel(tString(u"AI0"), status);
  EXPECT_EQ(status.getCode(), -200088);
  // The parent's channel still points at its child, which must be alive.
  tStatus2 query;
  EXPECT_EQ(_parent.channels[0]->queryChannelExpertInterfaceChainToChild(nHoldex100::iCapsProvider::classID(), query),
            nullptr);
  EXPECT_EQ(wiring(channel, nHoldex100::kAttrAccessoryName, query),
            wiring(channel, nHoldex100::kAttrAccessoryName, query));

  _parent.refuseDisable = 0;
  status.clear();
  expert.disableChannel(tString(u"AI0"), status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(_parent.removed, (std::vector<std::u16string>{u"AI0"}));
}

}  // namespace
