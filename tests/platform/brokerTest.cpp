// The stand-in broker's contract that module code relies on: identity casts,
// registration by name, typed streams that refuse mismatched kinds.
#include <gtest/gtest.h>

#include "boskuControl/control.h"
#include "nTrell100/objectStream.h"
#include "runtime/core/broker.h"

namespace {

class tProbe final : public virtual nTrell100::iCloneableExternalizable {
 public:
  HOLVARU_BROKER_CLASS(tProbe, nTrell100::iCloneableExternalizable);
  nTrell100::iCloneable* clone(std::int32_t&) const override { return nullptr; }
  void writeExternal(nTrell100::iObjectWriter& w, std::int32_t& s) const override { w.writeU32(value, s); }
  void readExternal(nTrell100::iObjectReader& r, std::int32_t& s) override { value = r.readU32(s); }
  std::uint32_t value = 7;
};
HOLVARU_DEFINE_BROKER_CLASS(tProbe, "holvaruTest::tProbe");

class tAbstractProbe : public virtual nTrell100::tObject {
 public:
  HOLVARU_BROKER_CLASS(tAbstractProbe, nTrell100::tObject);
};
HOLVARU_DEFINE_ABSTRACT_BROKER_CLASS(tAbstractProbe, "holvaruTest::tAbstractProbe");

TEST(Broker, CreatesCastsAndDeletesByName) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("holvaruTest::tProbe");
  ASSERT_NE(cls, nullptr);
  std::int32_t status = 0;
  nTrell100::tObject* object = cls->newInstance(status);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->getClass(), cls);
  auto* probe = nTrell100::cast<tProbe>(object);
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(nTrell100::cast<nTrell100::iExternalizable>(object), static_cast<nTrell100::iExternalizable*>(probe));
  EXPECT_EQ(nTrell100::cast<nTrell100::iCloneable>(object), static_cast<nTrell100::iCloneable*>(probe));
  EXPECT_EQ(nTrell100::cast<tAbstractProbe>(object), nullptr);
  cls->deleteInstance(object, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(nTrell100::tClass::forName("holvaruTest::nothing"), nullptr);
}

TEST(Broker, AbstractClassAndWrongClass) {
  std::int32_t status = 0;
  EXPECT_EQ(nTrell100::tClass::forName("holvaruTest::tAbstractProbe")->newInstance(status), nullptr);
  EXPECT_EQ(status, -88306);

  status = 0;
  const auto live = boskuControl::liveAllocations();
  EXPECT_EQ(nHolvar100::createByName<tAbstractProbe>("holvaruTest::tProbe", status), nullptr);
  EXPECT_EQ(status, -89000);
  EXPECT_EQ(boskuControl::liveAllocations(), live);  // the instance was deleted again
}

TEST(Broker, AllocationFailureGivesOutOfMemory) {
  std::int32_t status = 0;
  boskuControl::failAllocationAt(1);
  EXPECT_EQ(nHolvar100::createByName<tProbe>("holvaruTest::tProbe", status), nullptr);
  EXPECT_EQ(status, -50352);
  boskuControl::failAllocationAt(0);
}

TEST(ObjectStream, RoundTripAndKindMismatch) {
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t status = 0;
  writer.writeU32(5, status);
  writer.writeString("abc", status);
  writer.writeI16(-3, status);
  ASSERT_EQ(status, 0);

  nTrell100::tMemoryObjectReader reader(writer.bytes());
  EXPECT_EQ(reader.readU32(status), 5u);
  EXPECT_EQ(reader.readString(status), "abc");
  EXPECT_EQ(reader.readU16(status), 0u);  // written as I16
  EXPECT_EQ(status, nTrell100::kStreamKindMismatch);

  nTrell100::tMemoryObjectReader shortReader(writer.bytes().data(), 3);
  status = 0;
  EXPECT_EQ(shortReader.readU32(status), 0u);
  EXPECT_EQ(status, nTrell100::kStreamEnded);
}

TEST(ObjectStream, NestedObjectByClassName) {
  tProbe probe;
  probe.value = 41;
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t status = 0;
  writer.writeObject(&probe, "holvaruTest::tProbe", status);
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  nTrell100::tObject* object = reader.readObject(status);
  ASSERT_EQ(status, 0);
  auto* copy = nTrell100::cast<tProbe>(object);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->value, 41u);
  object->getClass()->deleteInstance(object, status);
}

}  // namespace
