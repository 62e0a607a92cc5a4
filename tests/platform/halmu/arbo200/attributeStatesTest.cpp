// Value states, status word and the three values after every operation of
// the attribute layer, for every kind; the kinds' class identities.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "halmuControl/attributes.h"
#include "nArbo200/tAttribute.h"

namespace {

using namespace nArbo200;
using halmuControl::tScriptedRetrievalStrategy;

tVector<tString> strings(std::initializer_list<const char16_t*> texts) {
  tVector<tString> list;
  for (const char16_t* text : texts) list.push_back(tString(text));
  return list;
}
template <class E>
tVector<E> list(std::initializer_list<E> values) {
  tVector<E> out;
  for (const E& value : values) out.push_back(value);
  return out;
}

template <class T>
bool same(const T& a, const T& b) {
  return a == b;
}
template <class E>
bool same(const tVector<E>& a, const tVector<E>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

// Three distinct values per kind, and the empty one.
template <class A>
struct tValues;
template <>
struct tValues<tAttribute<std::int32_t>> {
  static std::int32_t v(int i) { return i == 0 ? 0 : 10080 + i; }
};
template <>
struct tValues<tAttributeEnum<std::int32_t>> : tValues<tAttribute<std::int32_t>> {};
template <>
struct tValues<tAttributeObservable<std::int32_t>> : tValues<tAttribute<std::int32_t>> {};
template <>
struct tValues<tAttribute<std::uint32_t>> {
  static std::uint32_t v(int i) { return static_cast<std::uint32_t>(i * 7); }
};
template <>
struct tValues<tAttribute<std::uint64_t>> {
  static std::uint64_t v(int i) { return static_cast<std::uint64_t>(i) << 40; }
};
template <>
struct tValues<tAttribute<double>> {
  static double v(int i) { return i * 1.25; }
};
template <>
struct tValues<tAttribute<tString>> {
  static tString v(int i) { return tString(std::u16string(static_cast<std::size_t>(i), u'x')); }
};
template <>
struct tValues<tAttribute<tString, tScaleNameSerializationStrategy>> : tValues<tAttribute<tString>> {};
template <>
struct tValues<tAttribute<tVector<tString>>> {
  static tVector<tString> v(int i) {
    if (i == 0) return {};
    return i == 1 ? strings({u""}) : i == 2 ? strings({u"PFI0", u"PFI1"}) : strings({u"RTSI3"});
  }
};
template <>
struct tValues<tAttribute<tVector<double>>> {
  static tVector<double> v(int i) { return i == 0 ? tVector<double>() : list<double>({i * 0.5, -1.0}); }
};
template <>
struct tValues<tAttribute<tVector<std::int32_t>>> {
  static tVector<std::int32_t> v(int i) { return i == 0 ? tVector<std::int32_t>() : list<std::int32_t>({i}); }
};

template <class A>
class AttributeStates : public ::testing::Test {};
using tKinds =
    ::testing::Types<tAttribute<std::int32_t>, tAttributeEnum<std::int32_t>, tAttributeObservable<std::int32_t>,
                     tAttribute<std::uint32_t>, tAttribute<std::uint64_t>, tAttribute<double>, tAttribute<tString>,
                     tAttribute<tString, tScaleNameSerializationStrategy>, tAttribute<tVector<tString>>,
                     tAttribute<tVector<double>>, tAttribute<tVector<std::int32_t>>>;
TYPED_TEST_SUITE(AttributeStates, tKinds);

TYPED_TEST(AttributeStates, EveryOperationLeavesItsStateWordAndValues) {
  using A = TypeParam;
  using V = tValues<A>;
  A attribute(6271);
  auto value = [](int i) { return V::v(i); };
  // A retrieval strategy that reads the current value back as value 1.
  tScriptedRetrievalStrategy retrieval(
      [&](iAttribute&, nWenda100::tStatus2& s) { attribute.setCoercedValue(V::v(1), s); });

  struct tRow {
    const char* operation;
    std::function<void(nWenda100::tStatus2&)> run;
    std::uint32_t state, word;
    int defaultValue, desired, coerced;  // index into the kind's values; 0 is empty
  };
  const std::vector<tRow> rows = {
      {"constructed", [](nWenda100::tStatus2&) {}, 3, 0, 0, 0, 0},
      {"default stored", [&](nWenda100::tStatus2& s) { attribute.setDefaultValue(value(1), s); }, 0, 0, 1, 1, 1},
      {"marked verified", [&](nWenda100::tStatus2&) { attribute.markVerified(); }, 0, 1, 1, 1, 1},
      {"coerced written", [&](nWenda100::tStatus2& s) { attribute.setCoercedValue(value(3), s); }, 0, 1, 1, 1, 3},
      {"host set", [&](nWenda100::tStatus2& s) { attribute.setDesiredValue(value(2), s); }, 1, 0, 1, 2, 2},
      {"verified, coerced written",
       [&](nWenda100::tStatus2& s) {
         attribute.markVerified();
         attribute.setCoercedValue(value(3), s);
       },
       1, 1, 1, 2, 3},
      {"refreshed",
       [&](nWenda100::tStatus2& s) {
         attribute.setRetrievalStrategy(&retrieval);
         (void)attribute.getCoercedValue(s);
         attribute.setRetrievalStrategy(nullptr);
       },
       1, 1, 1, 2, 1},
      {"expert set", [&](nWenda100::tStatus2& s) { attribute.setUserDesiredValue(value(3), s); }, 2, 0, 1, 3, 3},
      {"reset to default", [&](nWenda100::tStatus2& s) { attribute.resetToDefault(s); }, 0, 0, 1, 1, 1},
      {"expert set with the same value",
       [&](nWenda100::tStatus2& s) {
         attribute.markVerified();
         attribute.setUserDesiredValue(value(1), s);
       },
       2, 0, 1, 1, 1},
      {"default stored over a set value", [&](nWenda100::tStatus2& s) { attribute.setDefaultValue(value(2), s); }, 0, 0,
       2, 2, 2},
      {"nothing while the status is an error",
       [&](nWenda100::tStatus2& s) {
         s.setCode(-1);
         attribute.setDesiredValue(value(3), s);
         attribute.setUserDesiredValue(value(3), s);
         attribute.setDefaultValue(value(3), s);
         attribute.setCoercedValue(value(3), s);
         attribute.resetToDefault(s);
       },
       0, 0, 2, 2, 2},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.operation);
    nWenda100::tStatus2 status;
    row.run(status);
    EXPECT_EQ(attribute.valueState(), row.state);
    EXPECT_EQ(attribute.statusWord(), row.word);
    EXPECT_TRUE(same(attribute.getDefaultValue(), value(row.defaultValue)));
    EXPECT_TRUE(same(attribute.getDesiredValue(), value(row.desired)));
    EXPECT_TRUE(same(attribute.coerced(), value(row.coerced)));
    EXPECT_EQ(attribute.getID(), 6271u);
  }
}

TEST(AttributeStates, TheThreeStateTestsTellAllFourStates) {
  struct tRow {
    std::uint32_t state;
    bool atDefault, userSet, leftDefault;
  };
  for (const tRow& row : {tRow{0, true, false, false}, tRow{1, false, true, true}, tRow{2, false, false, true},
                          tRow{3, false, false, true}}) {
    tAttribute<std::int32_t> attribute(1);
    attribute.setValueState(row.state);
    EXPECT_EQ(attribute.isAtDefault(), row.atDefault) << row.state;
    EXPECT_EQ(attribute.isUserSet(), row.userSet) << row.state;
    EXPECT_EQ(attribute.hasLeftDefault(), row.leftDefault) << row.state;
  }
}

TEST(AttributeStates, InitializerStoresCheckTheKind) {
  tAttribute<std::int32_t> i32(1);
  tAttribute<std::uint32_t> u32(2);
  tAttribute<std::uint64_t> u64(3);
  tAttribute<double> f64(4);
  tAttribute<tString> text(5);
  struct tRow {
    iAttribute* attribute;
    bool wide;
    std::int32_t expected;
  };
  for (const tRow& row : {tRow{&i32, false, 0}, tRow{&u32, false, 0}, tRow{&u64, true, 0}, tRow{&f64, true, 0},
                          tRow{&i32, true, kWrongObjectClass}, tRow{&f64, false, kWrongObjectClass},
                          tRow{&text, false, kWrongObjectClass}, tRow{&text, true, kWrongObjectClass}}) {
    nWenda100::tStatus2 status;
    if (row.wide)
      row.attribute->storeDefaultBits64(0x3FF8000000000000ull, status);
    else
      row.attribute->storeDefaultBits32(0xFFFFFFFEu, status);
    EXPECT_EQ(status.getCode(), row.expected) << row.attribute->getID() << " " << row.wide;
  }
  EXPECT_EQ(text.valueState(), 3u);
  for (const iAttribute* stored : {static_cast<iAttribute*>(&i32), static_cast<iAttribute*>(&u32),
                                   static_cast<iAttribute*>(&u64), static_cast<iAttribute*>(&f64)}) {
    EXPECT_EQ(stored->valueState(), 0u);
  }
  EXPECT_EQ(i32.getDesiredValue(), -2);
  EXPECT_EQ(u32.coerced(), 0xFFFFFFFEu);
  EXPECT_EQ(f64.getDefaultValue(), 1.5);
  EXPECT_EQ(u64.getDesiredValue(), 0x3FF8000000000000ull);
}

TEST(AttributeCasts, KindsCastByClassAndTheSerializationStrategyIsPartOfIt) {
  tAttributeEnum<std::int32_t> enumerated(4247);
  tAttributeObservable<std::int32_t> observable(5984);
  tAttribute<tString> text(8600);
  tAttribute<tString, tScaleNameSerializationStrategy> scaleName(6112);
  tAttribute<std::uint32_t> u32(1);
  auto object = [](iAttribute& a) -> nTrell100::tObject* { return &a; };

  EXPECT_NE(nTrell100::cast<tAttribute<std::int32_t>>(object(enumerated)), nullptr);
  EXPECT_NE(nTrell100::cast<tAttributeEnum<std::int32_t>>(object(enumerated)), nullptr);
  EXPECT_NE(nTrell100::cast<iAttribute>(object(enumerated)), nullptr);
  EXPECT_NE(nTrell100::cast<nTrell100::tObject>(object(enumerated)), nullptr);
  EXPECT_NE(nTrell100::cast<tAttribute<std::int32_t>>(object(observable)), nullptr);
  EXPECT_NE(nTrell100::cast<tAttributeObservable<std::int32_t>>(object(observable)), nullptr);
  EXPECT_EQ(nTrell100::cast<tAttributeObservable<std::int32_t>>(object(enumerated)), nullptr);
  EXPECT_EQ(nTrell100::cast<tAttribute<std::int32_t>>(object(u32)), nullptr);
  EXPECT_EQ(nTrell100::cast<tAttribute<std::uint32_t>>(object(enumerated)), nullptr);
  using tScaleName = tAttribute<tString, tScaleNameSerializationStrategy>;
  EXPECT_NE(nTrell100::cast<tScaleName>(object(scaleName)), nullptr);
  EXPECT_EQ(nTrell100::cast<tScaleName>(object(text)), nullptr);
  EXPECT_EQ(nTrell100::cast<tAttribute<tString>>(object(scaleName)), nullptr);
}

TEST(AttributeCasts, ClonesKeepTheClassAndEveryField) {
  tAttributeObservable<std::int32_t> observable(5984);
  nWenda100::tStatus2 status;
  observable.setDefaultValue(10164, status);
  observable.setDesiredValue(10244, status);
  iAttribute* copy = observable.clone(status);
  ASSERT_NE(copy, nullptr);
  const auto* typed = nTrell100::cast<tAttributeObservable<std::int32_t>>(static_cast<nTrell100::tObject*>(copy));
  ASSERT_NE(typed, nullptr);
  EXPECT_EQ(typed->getID(), 5984u);
  EXPECT_EQ(typed->valueState(), 1u);
  EXPECT_EQ(typed->getDefaultValue(), 10164);
  EXPECT_EQ(typed->getDesiredValue(), 10244);
  EXPECT_TRUE(copy->desiredEquals(observable));
  delete copy;
}

}  // namespace
