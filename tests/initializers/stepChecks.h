#pragma once
// Checks of an attribute against a transcribed step (values, value state,
// range record), for the body tests of the module and of its library.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "attributeFixtures.h"
#include "expectations.h"
#include "nArbo200/ranges.h"
#include "nArbo200/tAttribute.h"

namespace nHoldex100::nStepChecks {

using nArbo200::iAttribute;
using nArbo200::tAttribute;
using nArbo200::tContinuousRangeFlyweight;
using nArbo200::tDiscreteRangeFlyweight;
using nArbo200::tString;
using nArbo200::tVector;
using nInitializerExpectations::decimal;
using nInitializerExpectations::tJson;
using nInitializerFixtures::bits;
using nWenda100::tStatus2;

inline tString wide(const std::string& ascii) {
  std::u16string out(ascii.begin(), ascii.end());
  return tString(std::u16string_view(out));
}

template <class T>
inline T expected(const tJson& v) {
  if constexpr (std::is_same_v<T, double>) return decimal(v);
  if constexpr (std::is_same_v<T, tString> || std::is_same_v<T, const char16_t*>) return wide(v.text);
  if constexpr (std::is_same_v<T, std::uint64_t>) return std::strtoull(v.text.c_str(), nullptr, 10);
  if constexpr (std::is_integral_v<T>) return static_cast<T>(v.integer());
}

template <class T>
inline bool same(const T& a, const T& b) {
  if constexpr (std::is_same_v<T, double>) return bits(a) == bits(b);
  return a == b;
}

template <class R, class T>
inline void checkDiscrete(const iAttribute& attribute, const tJson& range, const std::string& where) {
  const auto* record = static_cast<const tDiscreteRangeFlyweight<R>*>(attribute.rangeRecordAddress());
  ASSERT_EQ(attribute.rangeForm(), nArbo200::tRangeForm::kDiscrete) << where;
  ASSERT_EQ(record->count, range["values"].size()) << where;
  for (std::uint32_t i = 0; i < record->count; ++i) {
    if constexpr (std::is_same_v<R, const char16_t*>) {
      EXPECT_EQ(tString(record->values[i]), wide(range["values"][i].text)) << where << " value " << i;
    } else {
      EXPECT_TRUE(same<T>(record->values[i], expected<T>(range["values"][i]))) << where << " value " << i;
    }
  }
  EXPECT_EQ(record->digits, static_cast<std::uint32_t>(range["digits"].integer())) << where << " digits";
  EXPECT_EQ(record->extra1, static_cast<std::uint32_t>(range["extra"][0].integer())) << where;
  EXPECT_EQ(record->extra2, static_cast<std::uint32_t>(range["extra"][1].integer())) << where;
}

template <class T>
inline void checkContinuous(const iAttribute& attribute, const tJson& range, const std::string& where) {
  const auto* record = static_cast<const tContinuousRangeFlyweight<T>*>(attribute.rangeRecordAddress());
  ASSERT_EQ(attribute.rangeForm(), nArbo200::tRangeForm::kContinuous) << where;
  EXPECT_TRUE(same<T>(record->minimum, expected<T>(range["min"]))) << where << " minimum";
  EXPECT_TRUE(same<T>(record->maximum, expected<T>(range["max"]))) << where << " maximum";
  EXPECT_EQ(record->digits, static_cast<std::uint32_t>(range["digits"].integer())) << where << " digits";
}

template <class T>
inline void checkValues(iAttribute& attribute, const tJson& step, const std::string& where) {
  auto* typed = nTrell100::cast<tAttribute<T>>(&attribute);
  ASSERT_NE(typed, nullptr) << where;
  if constexpr (std::is_same_v<T, tVector<tString>>) {
    for (const auto* list : {&typed->getDefaultValue(), &typed->getDesiredValue(), &typed->coerced()}) {
      ASSERT_EQ(list->size(), 1u) << where;
      EXPECT_TRUE((*list)[0].empty()) << where;
    }
  } else {
    const T want = expected<T>(step["default"]);
    EXPECT_TRUE(same(typed->getDefaultValue(), want)) << where << " default";
    EXPECT_TRUE(same(typed->getDesiredValue(), want)) << where << " desired";
    EXPECT_TRUE(same(typed->coerced(), want)) << where << " coerced";
  }
}

// Value state, status word, the three values, and the range record as
// transcribed (or none).
inline void checkStep(iAttribute& attribute, const tJson& step, const std::string& where) {
  EXPECT_EQ(attribute.valueState(), nArbo200::kValueStateDefault) << where;
  EXPECT_EQ(attribute.statusWord(), 0u) << where;
  const std::string& type = step["type"].text;
  if (type == "i32" || type == "observable") checkValues<std::int32_t>(attribute, step, where);
  if (type == "u32") checkValues<std::uint32_t>(attribute, step, where);
  if (type == "u64") checkValues<std::uint64_t>(attribute, step, where);
  if (type == "f64") checkValues<double>(attribute, step, where);
  if (type == "string") checkValues<tString>(attribute, step, where);
  if (type == "stringlist") checkValues<tVector<tString>>(attribute, step, where);
  const tJson& range = step["range"];
  if (range.isNull()) {
    EXPECT_EQ(attribute.rangeRecordAddress(), nullptr) << where << " has a range";
    return;
  }
  EXPECT_NE(attribute.rangeObjectAddress(), nullptr) << where << " has no range object";
  const std::string& rt = range["type"].text;
  if (range["form"].text == "discrete") {
    if (rt == "i32") checkDiscrete<std::int32_t, std::int32_t>(attribute, range, where);
    if (rt == "u32") checkDiscrete<std::uint32_t, std::uint32_t>(attribute, range, where);
    if (rt == "u64") checkDiscrete<std::uint64_t, std::uint64_t>(attribute, range, where);
    if (rt == "f64") checkDiscrete<double, double>(attribute, range, where);
    if (rt == "string") checkDiscrete<const char16_t*, tString>(attribute, range, where);
  } else {
    if (rt == "u32") checkContinuous<std::uint32_t>(attribute, range, where);
    if (rt == "u64") checkContinuous<std::uint64_t>(attribute, range, where);
    if (rt == "f64") checkContinuous<double>(attribute, range, where);
  }
}

}  // namespace nHoldex100::nStepChecks
