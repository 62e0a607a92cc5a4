// The child-accessory mapper as the hardware configuration reaches it: by
// class name in the real libholvaru.so, over seeded devices, accessories
// and connections.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configurationObjectAudit.h"
#include "ferrouControl/configurationObjects.h"
#include "ferrouControl/deviceConfiguration.h"
#include "ferrouControl/hwConfiguration.h"
#include "loadedModule.h"
#include "nFerro100/hwConfiguration.h"
#include "nFerro100/physicalChannelMapper.h"
#include "nTrell100/class.h"
#include "nWenda100/description.h"
#include "win32/loader.h"

namespace {

using nFerro100::tPhysicalChannelMapping;
using nWenda100::tStatus2;

constexpr char kConnectionExpert[] = "nHoldex100::tConnectionDeviceExpert";
constexpr char kCJCExpert[] = "nHoldex100::tCJCAccessoryDeviceExpert";
constexpr std::uint32_t kUSBK402 = 28836;  // record 10: connector type "10PinCombicon", default connection
constexpr std::uint32_t kUSBK418 = 28831;  // record 33: no default connection
constexpr std::uint32_t kUSBK405 = 29769;  // internal "_aignd_vs_aignd"
constexpr std::uint32_t kUnsupported = 0x71EA738Fu;
constexpr std::uint32_t kPropertyConnectorNumber = 0x58C00021u;
constexpr std::uint32_t kPropertyColdJunctionFlag = 0x58C00015u;
constexpr std::uint32_t kPropertyObjectList = 0xEEC00020u;
constexpr nTrell100::tGUID kElementIdentifier = {
    0xF217FAF1u, 0x4D84u, 0x3FD9u, {0x39, 0xE8, 0xCF, 0x0A, 0xF3, 0xA0, 0xEE, 0x83}};

void expectSingleItem(const tStatus2& status, std::int32_t tag, const std::u16string& text) {
  ASSERT_NE(status.getDescription(), nullptr);
  const auto& items = status.getDescription()->getReportItems();
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].tag, tag);
  ASSERT_EQ(items[0].strings.size(), 1u);
  EXPECT_TRUE(items[0].strings[0] == text);
}

struct tExpected {
  nTrell100::tGUID object;
  std::u16string name;  // empty: no names
  std::string expertClass;
};

// A connection's object-list element: answers 0 to the identifier query
// unless `answersIdentifier`, and carries the cold-junction flag.
struct tElement {
  bool answersIdentifier;
  std::uint32_t coldJunctionFlag;
};

class ChildAccessoriesMapperThroughTheModule : public holvaruTest::tLoadedModuleTestOn<tConfigurationObjectTest> {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    ASSERT_NE(gModule, nullptr);
    ferrouControl::clearSimulatedDevices();
    ferrouControl::resetConfiguration();
    tStatus2 status;
    _configuration = nFerro100::tMHWConfiguration::initialize(u"", 0, status);
    ASSERT_EQ(status.getCode(), 0);
    const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tChildAccessoriesPhysicalChannelMapper");
    ASSERT_NE(cls, nullptr);
    std::int32_t code = 0;
    _object = cls->newInstance(code);
    _mapper = nTrell100::cast<nFerro100::iParentPhysicalChannelMapper>(_object);
    ASSERT_NE(_mapper, nullptr);
    _device.guid = guid(1);
    _device.productNumber = kUSBK402;
  }
  void TearDown() override {
    std::int32_t code = 0;
    if (_object != nullptr) _object->getClass()->deleteInstance(_object, code);
    tStatus2 status;
    nFerro100::tMHWConfiguration::finalize(_configuration, status);
    ferrouControl::clearSimulatedDevices();
    ferrouControl::resetConfiguration();
    tConfigurationObjectTest::TearDown();
  }

  // Connects an accessory of that product through a new connection on
  // connector 0 whose object list holds the elements; returns the connection.
  nFerro100::ItessaObject* connect(std::uint32_t product, const std::vector<tElement>& elements = {}) {
    const std::uint32_t n = ++_accessories;
    ferrouControl::tSimulatedDevice accessory;
    accessory.guid = accessoryGUID(n);
    accessory.productNumber = product;
    ferrouControl::addSimulatedDevice(accessory);
    auto* connection = ferrouControl::addConfigurationObject({connectionGUID(n), {{kPropertyConnectorNumber, 0}}, {}});
    std::vector<nFerro100::ItessaObject*> list;
    for (const auto& e : elements) {
      ferrouControl::tObjectSeed seed{guid(0x1000 + 16 * n + static_cast<std::uint32_t>(list.size())),
                                      {{kPropertyColdJunctionFlag, e.coldJunctionFlag}},
                                      {}};
      if (e.answersIdentifier) seed.identifiers.push_back(kElementIdentifier);
      list.push_back(ferrouControl::addConfigurationObject(seed));
    }
    ferrouControl::setObjectListProperty(connection, kPropertyObjectList, list);
    _device.accessories.push_back({accessory.guid, connectionGUID(n)});
    return connection;
  }

  static nTrell100::tGUID accessoryGUID(std::uint32_t n) { return guid(0x100 + n); }
  static nTrell100::tGUID connectionGUID(std::uint32_t n) { return guid(0x200 + n); }

  std::vector<tExpected> map(const char16_t* channel, tStatus2& status) {
    ferrouControl::addSimulatedDevice(_device);
    tPhysicalChannelMapping input;
    input.objectID = _device.guid;
    input.physicalChannelNames.push_back(nZundes100::tCaseInsensitiveBasicString(channel));
    input.expertClass.assign("nHoldex100::tAIDeviceExpert");
    nFerro100::tPhysicalChannelMappingList result;
    _mapper->mapPhysicalChannels(_configuration, input, result, status);
    std::vector<tExpected> out;
    for (const auto& m : result)
      out.push_back({m.objectID,
                     m.physicalChannelNames.empty() ? u"" : std::u16string(m.physicalChannelNames[0].view()),
                     m.expertClass.c_str()});
    return out;
  }

  tExpected copy(const char16_t* channel) const { return {_device.guid, channel, "nHoldex100::tAIDeviceExpert"}; }

  static void expectMappings(const std::vector<tExpected>& actual, const std::vector<tExpected>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
      EXPECT_TRUE(actual[i].object == expected[i].object) << "mapping " << i;
      EXPECT_TRUE(actual[i].name == expected[i].name) << "mapping " << i;
      EXPECT_EQ(actual[i].expertClass, expected[i].expertClass) << "mapping " << i;
    }
  }

  nFerro100::tMHWConfiguration* _configuration = nullptr;
  nTrell100::tObject* _object = nullptr;
  nFerro100::iParentPhysicalChannelMapper* _mapper = nullptr;
  ferrouControl::tSimulatedDevice _device;
  std::uint32_t _accessories = 0;
};

TEST_F(ChildAccessoriesMapperThroughTheModule, OnlyAnalogInputChannelsAreMapped) {
  connect(0x044A);
  tStatus2 status;
  expectMappings(map(u"port0/line0", status), {copy(u"port0/line0")});
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(ChildAccessoriesMapperThroughTheModule, WithoutAccessoriesTheDeviceMayServeItself) {
  tStatus2 status;
  expectMappings(map(u"ai0", status), {copy(u"ai0"), {_device.guid, u"ai0", kConnectionExpert}});
  _device.productNumber = kUSBK418;
  expectMappings(map(u"ai0", status), {copy(u"ai0")});
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(ChildAccessoriesMapperThroughTheModule, ConnectionAccessoryEndsTheWalk) {
  connect(0x044A);  // PXA-68: connection and cold junction
  connect(0x0454);  // RA-68VA, never reached
  tStatus2 status;
  const std::uint64_t queriesBefore = ferrouControl::deviceQueryCount();
  expectMappings(
      map(u"ai0", status),
      {copy(u"ai0"), {accessoryGUID(1), u"ai0", kConnectionExpert}, {connectionGUID(1), u"ai0", kCJCExpert}});
  EXPECT_EQ(status.getCode(), 0);
  // The device's product, its accessories, the PXA-68's product.
  EXPECT_EQ(ferrouControl::deviceQueryCount() - queriesBefore, 3u);
}

TEST_F(ChildAccessoriesMapperThroughTheModule, ColdJunctionOnlyAccessoryKeepsTheDefault) {
  connect(0x0493);  // WKJ-68T
  tStatus2 status;
  expectMappings(map(u"ai0", status),
                 {copy(u"ai0"), {_device.guid, u"ai0", kConnectionExpert}, {connectionGUID(1), u"ai0", kCJCExpert}});
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(ChildAccessoriesMapperThroughTheModule, ColdJunctionDecisionByTheFirstElementAnsweringZero) {
  struct tCase {
    const char* what;
    std::vector<tElement> elements;
    bool added;
  };
  const tCase cases[] = {
      {"flag 0 withholds", {{true, 1}, {false, 0}, {false, 1}}, false},
      {"non-zero flag adds", {{true, 0}, {false, 7}, {false, 0}}, true},
      {"no element answers 0", {{true, 0}, {true, 0}}, true},
      {"empty list", {}, true},
  };
  for (const auto& c : cases) {
    ferrouControl::clearConfigurationObjects();
    _device.accessories.clear();
    connect(0x0493, c.elements);
    tStatus2 status;
    std::vector<tExpected> expected = {copy(u"ai0"), {_device.guid, u"ai0", kConnectionExpert}};
    if (c.added) expected.push_back({connectionGUID(_accessories), u"ai0", kCJCExpert});
    expectMappings(map(u"ai0", status), expected);
    EXPECT_EQ(status.getCode(), 0) << c.what;
    for (const auto& problem : ferrouControl::unbalancedReferences()) ADD_FAILURE() << c.what << ": " << problem;
  }
}

TEST_F(ChildAccessoriesMapperThroughTheModule, InternalChannelGetsTheDefaultOnlyWithoutAccessories) {
  _device.productNumber = kUSBK405;
  tStatus2 status;
  expectMappings(map(u"_aignd_vs_aignd", status),
                 {copy(u"_aignd_vs_aignd"), {_device.guid, u"_aignd_vs_aignd", kConnectionExpert}});
  connect(0x044A);
  expectMappings(map(u"_aignd_vs_aignd", status), {copy(u"_aignd_vs_aignd")});
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(ChildAccessoriesMapperThroughTheModule, UnsupportedProductCarriesTheDocumentationKey) {
  _device.productNumber = kUnsupported;
  tStatus2 status;
  expectMappings(map(u"ai0", status), {copy(u"ai0")});
  EXPECT_EQ(status.getCode(), -209852);
  ASSERT_NE(status.getDescription(), nullptr);
  expectSingleItem(status, 435, u"Wseriesdoc");
}

TEST_F(ChildAccessoriesMapperThroughTheModule, ChannelNotOnTheDeviceIsReported) {
  connect(0x044A);
  tStatus2 status;
  expectMappings(map(u"ai9", status), {copy(u"ai9")});
  EXPECT_EQ(status.getCode(), -200170);
  EXPECT_EQ(status.getLine(), 179u);
  ASSERT_NE(status.getDescription(), nullptr);
  expectSingleItem(status, 30, u"ai9");
}

TEST_F(ChildAccessoriesMapperThroughTheModule, FaultsKeepTheMappingsAlreadyMade) {
  struct tCase {
    const char* what;
    void (*fault)(nFerro100::ItessaObject* connection, ferrouControl::tSimulatedDevice& device);
    std::int32_t code;
    bool connectionMapping;  // the PXA-68's, made before the cold-junction decision
    bool coldJunctionMapping;
  };
  const tCase cases[] = {
      {"slot 22 fails", [](auto*, auto&) { ferrouControl::failStorageSlot(22, static_cast<HRESULT>(0x80040309u)); },
       -50401, true, false},
      {"null storage", [](auto*, auto&) { ferrouControl::setStorageMissing(true); }, -50004, true, false},
      {"slot 22 answers null", [](auto*, auto&) { ferrouControl::setStorageAnswersNull(true); }, -50004, true, false},
      {"slot 35 fails", [](auto* c, auto&) { ferrouControl::failObjectSlot(c, 35, static_cast<HRESULT>(0x80004005u)); },
       static_cast<std::int32_t>(0x80004005u), true, false},
      {"the count grows", [](auto* c, auto&) { ferrouControl::skewListCount(c, 0xEEC00020u, 3); }, 0, true, false},
      {"the count shrinks", [](auto* c, auto&) { ferrouControl::skewListCount(c, 0xEEC00020u, -1); }, 0, true, false},
      {"shorter connection list", [](auto*, auto& d) { d.connectionListSkew = -1; }, 0, false, false},
      {"longer connection list", [](auto*, auto& d) { d.connectionListSkew = 2; }, 0, true, false},
  };
  for (const auto& c : cases) {
    ferrouControl::clearConfigurationObjects();
    ferrouControl::resetConfiguration();
    _device.accessories.clear();
    _device.connectionListSkew = 0;
    // Two elements: the first answers 0 and withholds the cold-junction expert.
    auto* connection = connect(0x044A, {{false, 0}, {false, 1}});
    c.fault(connection, _device);
    tStatus2 status;
    std::vector<tExpected> expected = {copy(u"ai0")};
    expected.push_back(c.connectionMapping ? tExpected{accessoryGUID(_accessories), u"ai0", kConnectionExpert}
                                           : tExpected{_device.guid, u"ai0", kConnectionExpert});
    if (c.coldJunctionMapping) expected.push_back({connectionGUID(_accessories), u"ai0", kCJCExpert});
    SCOPED_TRACE(c.what);
    expectMappings(map(u"ai0", status), expected);
    EXPECT_EQ(status.getCode(), c.code);
    for (const auto& problem : ferrouControl::unbalancedReferences()) ADD_FAILURE() << problem;
  }
}

TEST_F(ChildAccessoriesMapperThroughTheModule, NullListElementIsRefused) {
  auto* connection = connect(0x0493);
  ferrouControl::setObjectListProperty(connection, kPropertyObjectList, {nullptr});
  tStatus2 status;
  expectMappings(map(u"ai0", status), {copy(u"ai0")});
  EXPECT_EQ(status.getCode(), -50004);
}

}  // namespace
