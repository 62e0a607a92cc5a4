#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "experts/accessories/accessoryDescription.h"
#include "runtime/core/deviceDescription.h"

namespace {

using nHoldex100::findAccessory;
using nHoldex100::findAccessoryChannelEntry;
using nHoldex100::kAccessoryDescriptions;
using nHolvar100::kDeviceDescriptions;
using nHolvar100::tChannelDescription;
using nHolvar100::tDeviceDescription;

// A device record of the table with its channel description's accessory
// fields replaced.
struct tDeviceWithAccessoryFields {
  tDeviceWithAccessoryFields(std::size_t record, std::uint32_t variant, std::uint32_t defaultConnection,
                             const char* connectorType)
      : channels(*kDeviceDescriptions[record]->channels), device(*kDeviceDescriptions[record]) {
    channels.accessoryVariant = variant;
    channels.defaultConnection = defaultConnection;
    channels.connectorType = connectorType;
    device.channels = &channels;
  }
  tChannelDescription channels;
  tDeviceDescription device;
};

std::ptrdiff_t recordIndex(const nHoldex100::tAccessoryDescription* record) {
  return record == nullptr ? -1 : record - kAccessoryDescriptions;
}

constexpr std::uint32_t kUnknownProduct = 0x1234;

TEST(AccessoryLookupTest, FindAccessoryByProductVariantAndConnectorType) {
  const tDeviceWithAccessoryFields variant1(10, 1, 1, "10PinCombicon");
  const tDeviceWithAccessoryFields variant3(10, 3, 0, "");
  const tDeviceWithAccessoryFields lowerCaseConnector(10, 0, 1, "10pincombicon");
  const tDeviceDescription* record10 = kDeviceDescriptions[10];
  const tDeviceDescription* record33 = kDeviceDescriptions[33];
  const tDeviceDescription* usbK412 = kDeviceDescriptions[23];
  ASSERT_STREQ(record10->channels->connectorType, "10PinCombicon");
  ASSERT_STREQ(usbK412->productName, "USB-K412");

  struct tCase {
    const char* what;
    std::uint32_t product;
    const tDeviceDescription* device;
    std::ptrdiff_t expected;
  };
  const tCase cases[] = {
      {"first record of a product without device", 0x044A, nullptr, 4},
      {"variant 0 takes the first record", 0x044A, record10, 4},
      {"device variant 1", 0x044A, &variant1.device, 5},
      {"variant 3 misses and flag 0 stops", 0x044A, &variant3.device, -1},
      {"variant 3 of HB-37F-LP", 0x7184, &variant3.device, 29},
      {"unknown product by connector type", kUnknownProduct, record10, 23},
      {"connector type compared folded", kUnknownProduct, &lowerCaseConnector.device, 23},
      {"unknown product on a device with flag 0", kUnknownProduct, record33, -1},
      {"unknown connector type", kUnknownProduct, usbK412, -1},
      {"unknown product without device", kUnknownProduct, nullptr, -1},
      // Records found only by name never answer product 0.
      {"product 0 without device", 0, nullptr, -1},
      {"the device's own product", 0x70A4, record33, 23},
  };
  for (const auto& c : cases) {
    nWenda100::tStatus2 status;
    EXPECT_EQ(recordIndex(findAccessory(c.product, c.device, status)), c.expected) << c.what;
    EXPECT_EQ(status.getCode(), 0) << c.what;
  }

  nWenda100::tStatus2 failed;
  failed.setCode(-1);
  EXPECT_EQ(findAccessory(0x044A, nullptr, failed), nullptr);
}

TEST(AccessoryLookupTest, FindAccessoryChannelEntry) {
  const auto* l3 = kAccessoryDescriptions[40].coldJunctionChannels;
  const auto* l1 = kAccessoryDescriptions[4].coldJunctionChannels;
  struct tCase {
    std::uint32_t product;
    const char16_t* channel;
    const nHoldex100::tAccessoryChannelEntry* expected;
  };
  const tCase cases[] = {
      {0x71C8, u"AI23", l3 + 2},
      {0x71C8, u"ai7", l3 + 1},
      {0x71C8, u"ai5", l3},
      {0x71C8, u"", nullptr},
      {0x0454, u"ai0", nullptr},
      {0x044A, u"AI16", l1 + 2},
      {kUnknownProduct, u"ai0", nullptr},
  };
  for (const auto& c : cases) {
    nWenda100::tStatus2 status;
    EXPECT_EQ(findAccessoryChannelEntry(c.product, c.channel, nullptr, status), c.expected)
        << std::hex << c.product << " "
        << std::string(c.channel, c.channel + std::char_traits<char16_t>::length(c.channel));
  }
  EXPECT_EQ(std::u16string(l3[2].sensorARIClass), u"nHoldex100::tPXR_68CJCSensorARI");
  EXPECT_EQ(std::u16string(l3[0].channelARIClass), u"nHoldex100::tPXR_68AIChanARI");
}

TEST(AccessoryLookupTest, FindNumberedNameSearchesSortedTables) {
  const nHoldex100::tNumberedName names[] = {{2, "two"}, {5, "five"}, {9, "nine"}, {40, "forty"}};
  const nHoldex100::tNumberedNameTable one = {names, names + 1};
  const nHoldex100::tNumberedNameTable all = {names, names + 4};
  const nHoldex100::tNumberedNameTable empty = {names, names};
  EXPECT_EQ(nHoldex100::findNumberedName(one, 2), names);
  EXPECT_EQ(nHoldex100::findNumberedName(one, 1), nullptr);
  EXPECT_EQ(nHoldex100::findNumberedName(one, 3), nullptr);
  for (const auto& n : names) EXPECT_EQ(nHoldex100::findNumberedName(all, n.number), &n);
  for (std::uint32_t miss : {0u, 3u, 6u, 10u, 41u, 0xFFFFFFFFu})
    EXPECT_EQ(nHoldex100::findNumberedName(all, miss), nullptr);
  EXPECT_EQ(nHoldex100::findNumberedName(empty, 2), nullptr);
}

// Facts of the table a reader relies on, independent of the generator.
TEST(AccessoryLookupTest, TableShape) {
  std::size_t withList = 0;
  for (const auto& r : kAccessoryDescriptions) {
    EXPECT_EQ(r.pins == nullptr, r.pinArrayLength == 0) << std::hex << r.productID;
    EXPECT_EQ(r.numberedNames, nullptr);
    if (r.coldJunctionChannels != nullptr) {
      ++withList;
      EXPECT_EQ(r.coldJunction, 1u);
      EXPECT_EQ(r.coldJunctionChannels[3].channelName, nullptr);
    }
  }
  EXPECT_EQ(withList, 10u);
  // The ground terminal of an RA-68VA channel at AIGND/3 is pin 64.
  EXPECT_EQ(kAccessoryDescriptions[6].pins[3], 64);
  EXPECT_EQ(kAccessoryDescriptions[7].pinArrayLength, 80u);
}

}  // namespace
