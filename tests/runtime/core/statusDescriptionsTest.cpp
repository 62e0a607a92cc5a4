/*
 * These tests build status descriptions, the report items that travel with an error, and read the
 * items back by position. A description is filled either by its constructor or by calls to its add
 * methods, and getReportItems returns what they left in order. An item pairs a numeric tag with a
 * kind, and its payload sits in the vector that fits the kind: integers, doubles or strings. The
 * last tests hand a description to raiseStatus and reach the same items through the status.
 */
#include <gtest/gtest.h>

#include "runtime/core/statusDescriptions.h"

namespace nHolvar100::nQVGarrow_1_0 {
namespace {

using nWenda100::tReportItem;
using nWenda100::tReportKind;

// Reduces a description to its tags, so that one comparison covers the number of items and their
// order; payloads are checked separately by index.
std::vector<std::int32_t> tags(const tStatus2Description& d) {
  std::vector<std::int32_t> out;
  for (const auto& item : d.getReportItems()) out.push_back(item.tag);
  return out;
}

TEST(RangeErrorDescriptions, ItemsInOrder) {
  tStatus2 status;
  // The rejected value is an enum here, so item 1 has kind kEnum, and the allowed values follow as
  // one list item rather than one item per value.
  tDiscreteRangeErrorDescription<long> discreteEnum(10322, 4660, {10322, 10106}, status);
  EXPECT_EQ(tags(discreteEnum), (std::vector<std::int32_t>{43, 36, 19}));
  EXPECT_EQ(discreteEnum.getReportItems()[1].kind, tReportKind::kEnum);
  EXPECT_TRUE(discreteEnum.getReportItems()[2].isList);
  EXPECT_EQ(discreteEnum.getReportItems()[2].integers, (std::vector<std::int64_t>{10322, 10106}));

  // With a floating-point type the same three tags appear, but the list lands in doubles instead
  // of integers.
  tDiscreteRangeErrorDescription<double> discreteDouble(2.5, 4660, {1.0, 10.0}, status);
  EXPECT_EQ(tags(discreteDouble), (std::vector<std::int32_t>{43, 36, 19}));
  EXPECT_EQ(discreteDouble.getReportItems()[2].doubles, (std::vector<double>{1.0, 10.0}));

  // The limits are passed low then high (1, 10) but reported high then low: tag 115 holds 10 and
  // tag 116 holds 1.
  tContinuousRangeErrorDescription<std::uint64_t> continuousU64(12, 4660, 1, 10, status);
  EXPECT_EQ(tags(continuousU64), (std::vector<std::int32_t>{43, 36, 115, 116}));
  EXPECT_EQ(continuousU64.getReportItems()[2].integers, (std::vector<std::int64_t>{10}));
  EXPECT_EQ(continuousU64.getReportItems()[3].integers, (std::vector<std::int64_t>{1}));

  tContinuousRangeErrorDescription<double> continuousDouble(12.5, 4660, -10.0, 10.0, status);
  EXPECT_EQ(tags(continuousDouble), (std::vector<std::int32_t>{43, 36, 115, 116}));
  EXPECT_EQ(continuousDouble.getReportItems()[2].doubles, (std::vector<double>{10.0}));
  EXPECT_EQ(continuousDouble.getReportItems()[3].doubles, (std::vector<double>{-10.0}));
  // All four constructors share this status; it is still 0, so describing a range error does not
  // itself raise one.
  EXPECT_EQ(status.getCode(), 0);
}

TEST(ReportItems, NegativeEnumValueIsAPlainNumber) {
  tStatus2Description description;
  tStatus2 status;
  // A negative value is reported as unsigned 32 bits: -1 becomes 4294967296 - 1 = 4294967295. The
  // positive value in the next call keeps kind kEnum and the attribute ID it belongs to.
  addEnumValueReportItem(4660, -1, description, status);
  addEnumValueReportItem(4660, 10322, description, status);
  const auto& items = description.getReportItems();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].tag, 83);
  EXPECT_EQ(items[0].kind, tReportKind::kU32);
  EXPECT_EQ(items[0].integers, (std::vector<std::int64_t>{4294967295}));
  EXPECT_EQ(items[1].kind, tReportKind::kEnum);
  EXPECT_EQ(items[1].attributeID, 4660u);
}

TEST(ReportItems, GenericAndConflictingBuilders) {
  // An attribute call appends a pair, the property ID (tag 43) and then its value (tag 83), while
  // addIntegerItem appends a single item under the caller's own tag. Two pairs and one integer
  // give five items.
  tGenericStatusDescription generic;
  generic.addEnumAttributeItems(4660, 10322);
  generic.addStringAttributeItems(6436, u"nHolvar100::tX");
  generic.addIntegerItem(435, 7);
  EXPECT_EQ(tags(generic), (std::vector<std::int32_t>{43, 83, 43, 83, 435}));
  EXPECT_EQ(generic.getReportItems()[0].kind, tReportKind::kPropertyID);
  EXPECT_EQ(generic.getReportItems()[3].strings, (std::vector<std::u16string>{u"nHolvar100::tX"}));

  // Conflicting attributes also come in pairs, with tag 25 for the value, so the value of the nth
  // call is at index 2n - 1: 1, 3, 5, 7, 9.
  tConflictingAttributesStatusDescription conflict;
  conflict.addAttributeEnum(1, 2);
  conflict.addAttributeU32(3, 4);
  conflict.addAttributeF64(5, 6.5);
  conflict.addAttributeU64(7, 8);
  conflict.addAttributeString(9, u"x");
  EXPECT_EQ(tags(conflict), (std::vector<std::int32_t>{43, 25, 43, 25, 43, 25, 43, 25, 43, 25}));
  const auto& items = conflict.getReportItems();
  EXPECT_EQ(items[1].kind, tReportKind::kEnum);
  EXPECT_EQ(items[3].kind, tReportKind::kU32);
  EXPECT_EQ(items[5].kind, tReportKind::kF64);
  EXPECT_EQ(items[7].kind, tReportKind::kU64);
  EXPECT_EQ(items[9].kind, tReportKind::kWideString);
}

TEST(ReportItems, RaisedStatusCarriesTheDescription) {
  tGenericStatusDescription description;
  description.addEnumAttributeItems(4660, 10322);
  tStatus2 status;
  raiseStatus(status, kInvalidAttributeValue, "tExpert", 5, &description);
  // ASSERT stops the test here, as the next line dereferences the pointer.
  ASSERT_NE(status.getDescription(), nullptr);
  EXPECT_EQ(status.getDescription()->getReportItems().size(), 2u);
}

}  // namespace
}  // namespace nHolvar100::nQVGarrow_1_0

TEST(DeviceGUIDDescription, CarriesTheGUIDAndTouchesNoCallerStatus) {
  // In the text form each byte takes two upper-case hex digits with leading zeros, and the first
  // two array bytes form a group of their own: 9, 8 becomes 0908.
  const nTrell100::tGUID guid{0xA1B2C3D4, 0x0102, 0x0304, {9, 8, 7, 6, 5, 4, 3, 2}};
  // The constructor takes no status argument, so the item has to be complete once the object
  // exists.
  const nHolvar100::nQVGarrow_1_0::tDeviceGUIDStatusDescriptionISRSafe description(guid);
  EXPECT_TRUE(description.getDeviceGUID() == guid);
  ASSERT_EQ(description.getReportItems().size(), 1u);
  EXPECT_EQ(description.getReportItems()[0].strings.at(0), u"{A1B2C3D4-0102-0304-0908-070605040302}");

  nWenda100::tStatus2 status;
  nHolvar100::raiseStatus(status, -50150, "caller", 1, &description);
  ASSERT_NE(status.getDescription(), nullptr);
  EXPECT_EQ(status.getDescription()->getReportItems().size(), 1u);
}
