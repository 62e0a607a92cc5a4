// The cold-junction accessory experts as the host reaches them: by class
// name in the real libholvaru.so, over a parent device expert of the test.
#include <gtest/gtest.h>

#include <string>

#include "configurationObjectAudit.h"
#include "fakeParentDeviceExpert.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "loadedModule.h"
#include "nArbo200/deviceExperts.h"
#include "nArbo200/tAttribute.h"
#include "nTrell100/class.h"
#include "nTrell100/interfaces.h"
#include "nWenda100/description.h"
#include "win32/loader.h"

namespace {

using nArbo200::tString;
using nWenda100::tStatus2;
using tText = nArbo200::tAttribute<tString>;
using tI32 = nArbo200::tAttribute<std::int32_t>;
using tList = nArbo200::tAttribute<nArbo200::tVector<double>>;

// Keeps the attribute IDs an export writes: each record is a kind (u16), then
// the ID (u32), its length and the payload.
class tIDWriter final : public nTrell100::iObjectWriter {
 public:
  void writeString(const char*, std::int32_t&) override { _afterKind = false; }
  void writeString(const char*, std::uint32_t, std::int32_t&) override { _afterKind = false; }
  void writeU8(std::uint8_t, std::int32_t&) override { _afterKind = false; }
  void writeI16(std::int16_t, std::int32_t&) override { _afterKind = false; }
  void writeU16(std::uint16_t, std::int32_t&) override { _afterKind = true; }
  void writeI32(std::int32_t, std::int32_t&) override { _afterKind = false; }
  void writeU32(std::uint32_t v, std::int32_t&) override {
    if (_afterKind) ids.push_back(v);
    _afterKind = false;
  }
  void writeU64(std::uint64_t, std::int32_t&) override { _afterKind = false; }
  void writeF64(double, std::int32_t&) override { _afterKind = false; }
  void writeObject(const nTrell100::iExternalizable*, const char*, std::int32_t&) override { _afterKind = false; }
  void writeGUID(const nTrell100::tGUID&, std::int32_t&) override { _afterKind = false; }
  std::vector<std::uint32_t> ids;

 private:
  bool _afterKind = false;
};

constexpr std::uint32_t kUSBK402 = 28836;

class CJCExpertsThroughTheModule : public holvaruTest::tLoadedModuleTestOn<tConfigurationObjectTest> {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    ASSERT_NE(gModule, nullptr);
  }
  void TearDown() override {
    std::int32_t word = 0;
    if (_object != nullptr) _object->getClass()->deleteInstance(_object, word);
    _object = nullptr;
    tConfigurationObjectTest::TearDown();
  }

  // A cold-junction device expert for a connection on connector 0 between a
  // USB-K402 and an accessory of that product.
  nArbo200::iDeviceExpert* attach(std::uint32_t accessory, tStatus2& status) {
    auto* deviceEnd = ferrouControl::addConfigurationObject({guid(1), {{0x58C00010u, kUSBK402}}, {}});
    auto* accessoryEnd = ferrouControl::addConfigurationObject({guid(2), {{0x58C00010u, accessory}}, {}});
    auto* connection = ferrouControl::addConfigurationObject({guid(3), {{0x58C00021u, 0}}, {}});
    ferrouControl::setObjectProperty(connection, 0x20C0001Eu, deviceEnd);
    ferrouControl::setObjectProperty(connection, 0x20C0001Fu, accessoryEnd);
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tCJCAccessoryDeviceExpert");
    EXPECT_NE(cls, nullptr);
    if (cls == nullptr) return nullptr;
    _object = cls->newInstance(status.statusWord());
    auto* expert = nTrell100::cast<nArbo200::iDeviceExpert>(_object);
    if (expert == nullptr) return nullptr;
    expert->initialize(_facade, connection, status);
    expert->setParentExpert(&_parent, status);
    return expert;
  }

  nArbo200::iChannelExpert* create(nArbo200::iDeviceExpert& expert, const char16_t* name, tStatus2& status) {
    halmuControl::tPhysicalChannelChain chain;
    chain.add(halmuControl::tPhysicalChannelChain::make(name)).add(halmuControl::tPhysicalChannelChain::make(name));
    return expert.createChannel(tString(name), chain.top(), status);
  }

  static std::u16string text(nArbo200::iAttribute* a) {
    auto* t = nTrell100::cast<tText>(a);
    return t == nullptr ? u"<none>" : std::u16string(t->coerced().view());
  }
  static std::u16string defaultText(nArbo200::iAttribute* a) {
    auto* t = nTrell100::cast<tText>(a);
    return t == nullptr ? u"<none>" : std::u16string(t->getDefaultValue().view());
  }
  static std::int32_t number(nArbo200::iAttribute* a) {
    auto* n = nTrell100::cast<tI32>(a);
    return n == nullptr ? -1 : n->coerced();
  }

  halmuControl::tFakeTaskFacade _facade;
  tFakeParentDeviceExpertBase _parent;
  nTrell100::tObject* _object = nullptr;
};

TEST_F(CJCExpertsThroughTheModule, PXA68ChannelsOnConnectorZero) {
  tStatus2 status;
  nArbo200::iDeviceExpert* expert = attach(0x044A, status);
  ASSERT_NE(expert, nullptr);
  nArbo200::iChannelExpert* ai0 = create(*expert, u"ai0", status);
  nArbo200::iChannelExpert* ai5 = create(*expert, u"ai5", status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_NE(ai0, nullptr);
  ASSERT_NE(ai5, nullptr);

  struct tRow {
    nArbo200::iChannelExpert* channel;
    const char16_t* cjcChannel;
    const char16_t* cjcChannelDefault;
    std::int32_t source;
    const char16_t* sensor;
    std::int32_t capability;
  };
  const tRow rows[] = {
      {ai0, u"ai0", u"", 10445, u"nHoldex100::tPXA_68CJCSensorARI", 11456},
      {ai5, u"ai0", u"ai0", 10442, u"", 11458},
  };
  for (const auto& r : rows) {
    EXPECT_TRUE(text(r.channel->queryChannelAttributePtr(6432, status)) == r.cjcChannel);
    EXPECT_TRUE(defaultText(r.channel->queryChannelAttributePtr(6432, status)) == r.cjcChannelDefault);
    EXPECT_EQ(number(r.channel->queryChannelAttributePtr(6385, status)), r.source);
    EXPECT_TRUE(text(r.channel->queryChannelAttributePtr(6436, status)) == r.sensor);
    EXPECT_EQ(number(r.channel->queryChannelAttributePtr(7506, status)), r.capability);
    EXPECT_EQ(number(r.channel->queryChannelAttributePtr(12218, status)), 15952);
  }
  EXPECT_EQ(status.getCode(), 0);

  // Without an input provider below, compile names the channel.
  expert->compile(status);
  EXPECT_EQ(status.getCode(), -89000);
  ASSERT_NE(status.getDescription(), nullptr);
  EXPECT_EQ(status.getDescription()->getReportItems().at(0).tag, 0);
}

// The seven own attributes in member order, then the parent channel's.
TEST_F(CJCExpertsThroughTheModule, ExportWritesTheSevenBeforeTheParent) {
  tI32 parentOwn(1685);
  tStatus2 status;
  parentOwn.setDesiredValue(10322, status);
  _parent.channelAttributes.push_back(&parentOwn);
  nArbo200::iDeviceExpert* expert = attach(0x044A, status);
  ASSERT_NE(expert, nullptr);
  nArbo200::iChannelExpert* ai0 = create(*expert, u"ai0", status);
  ASSERT_NE(ai0, nullptr);
  const std::vector<std::uint32_t> own = {6432, 6385, 6436, 7506, 12218, 12220, 12219};
  for (std::uint32_t id : own) {
    nArbo200::iAttribute* a = ai0->queryChannelAttributePtr(id, status);
    // The defaults lie in the ranges the initializer gave.
    if (auto* n = nTrell100::cast<tI32>(a)) n->setDesiredValue(n->getDefaultValue(), status);
    if (auto* t = nTrell100::cast<tText>(a)) t->setDesiredValue(t->getDefaultValue(), status);
    if (auto* l = nTrell100::cast<tList>(a)) l->setDesiredValue(l->getDefaultValue(), status);
    ASSERT_NE(a, nullptr) << id;
    EXPECT_TRUE(a->isUserSet()) << id;
  }
  tIDWriter writer;
  ai0->exportChannelAttributes(writer, status);
  EXPECT_EQ(status.getCode(), 0);
  std::vector<std::uint32_t> expected = own;
  expected.push_back(1685);
  EXPECT_EQ(writer.ids, expected);
}

TEST_F(CJCExpertsThroughTheModule, PXR68NamesAi7) {
  tStatus2 status;
  nArbo200::iDeviceExpert* expert = attach(0x71C8, status);
  ASSERT_NE(expert, nullptr);
  nArbo200::iChannelExpert* ai23 = create(*expert, u"AI23", status);
  ASSERT_NE(ai23, nullptr);
  EXPECT_TRUE(text(ai23->queryChannelAttributePtr(6432, status)) == u"ai7");
  EXPECT_TRUE(text(ai23->queryChannelAttributePtr(6436, status)) == u"nHoldex100::tPXR_68CJCSensorARI");
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(CJCExpertsThroughTheModule, ChannelWithoutEntryIsRemovedAgain) {
  tStatus2 status;
  nArbo200::iDeviceExpert* expert = attach(0x0454, status);  // RA-68VA: no cold-junction list
  ASSERT_NE(expert, nullptr);
  EXPECT_EQ(create(*expert, u"ai0", status), nullptr);
  EXPECT_EQ(status.getCode(), -223749);
  EXPECT_EQ(_parent.removed, (std::vector<std::u16string>{u"ai0"}));
}

}  // namespace
