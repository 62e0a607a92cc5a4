#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "boskuControl/control.h"
#include "experts/framework/generated/attributeHashes.h"
#include "experts/framework/plexAttributeMap.h"
#include "halmuControl/attributes.h"
#include "halmuControl/taskFacade.h"
#include "nTrell100/objectStream.h"
#include "runtime/core/attributeIDs.h"
#include "runtime/core/statusCodes.h"

namespace nHoldex100 {
namespace {

using nArbo200::tAttribute;
using nWenda100::tStatus2;

// The thermocouple device's vocabulary, in export order: 6252, 8970, 4625,
// 8754, 8880, 8903, 8985.
const tBrindleDeviceExpertAttributeHash kHash;

std::vector<std::uint32_t> exportedIDs(const std::vector<std::uint8_t>& bytes) {
  // Each record: u16 kind, u32 ID, u32 byte count, the value.
  nTrell100::tMemoryObjectReader reader(bytes);
  std::vector<std::uint32_t> ids;
  std::int32_t status = 0;
  while (reader.getBytesRemaining() > 0 && status == 0) {
    reader.readU16(status);
    ids.push_back(reader.readU32(status));
    reader.readU32(status);
    reader.readU32(status);
  }
  return ids;
}

// A writer that fails its n-th value.
class tFailingWriter final : public nTrell100::iObjectWriter {
 public:
  explicit tFailingWriter(std::uint32_t failAt) : _left(failAt) {}
  void writeString(const char* v, std::int32_t& s) override {
    if (step(s)) _inner.writeString(v, s);
  }
  void writeString(const char* v, std::uint32_t n, std::int32_t& s) override {
    if (step(s)) _inner.writeString(v, n, s);
  }
  void writeU8(std::uint8_t v, std::int32_t& s) override {
    if (step(s)) _inner.writeU8(v, s);
  }
  void writeI16(std::int16_t v, std::int32_t& s) override {
    if (step(s)) _inner.writeI16(v, s);
  }
  void writeU16(std::uint16_t v, std::int32_t& s) override {
    if (step(s)) _inner.writeU16(v, s);
  }
  void writeI32(std::int32_t v, std::int32_t& s) override {
    if (step(s)) _inner.writeI32(v, s);
  }
  void writeU32(std::uint32_t v, std::int32_t& s) override {
    if (step(s)) _inner.writeU32(v, s);
  }
  void writeU64(std::uint64_t v, std::int32_t& s) override {
    if (step(s)) _inner.writeU64(v, s);
  }
  void writeF64(double v, std::int32_t& s) override {
    if (step(s)) _inner.writeF64(v, s);
  }
  void writeObject(const nTrell100::iExternalizable* o, const char* c, std::int32_t& s) override {
    if (step(s)) _inner.writeObject(o, c, s);
  }
  void writeGUID(const nTrell100::tGUID& v, std::int32_t& s) override {
    if (step(s)) _inner.writeGUID(v, s);
  }
  std::uint32_t values() const noexcept { return _values; }

 private:
  bool step(std::int32_t& s) {
    if (s < 0) return false;
    ++_values;
    if (--_left == 0) {
      s = -52999;
      return false;
    }
    return true;
  }
  nTrell100::tMemoryObjectWriter _inner;
  std::uint32_t _left;
  std::uint32_t _values = 0;
};

struct tMapFixture {
  tMapFixture() {
    map.initialize(&facade, kHash, status);
    for (auto id : {6252u, 8970u, 4625u, 8754u, 8880u, 8903u, 8985u}) attributes.emplace_back(id);
  }
  tAttribute<std::uint32_t>& attribute(std::uint32_t id) {
    for (auto& a : attributes) {
      if (a.getID() == id) return a;
    }
    std::abort();
  }
  // Added in the order given, each set by the user so that it exports.
  void add(std::initializer_list<std::uint32_t> ids) {
    for (auto id : ids) {
      tStatus2 set;
      attribute(id).setDesiredValue(id, set);
      ASSERT_EQ(set.getCode(), 0);
      map.addAttribute(attribute(id), status);
    }
  }
  tStatus2 status;
  halmuControl::tFakeTaskFacade facade;
  tPlexAttributeMap map;
  std::vector<tAttribute<std::uint32_t>> attributes;
};

TEST(PlexAttributeMap, ExportsInHashOrderWhateverTheOrderOfAdding) {
  tMapFixture f;
  f.add({8985, 4625, 6252, 8903});
  ASSERT_EQ(f.status.getCode(), 0);
  nTrell100::tMemoryObjectWriter writer;
  f.map.exportAttributes(writer, f.status);
  EXPECT_EQ(f.status.getCode(), 0);
  EXPECT_EQ(exportedIDs(writer.bytes()), (std::vector<std::uint32_t>{6252, 4625, 8903, 8985}));
  // Every attribute added was handed the map's owner.
  EXPECT_EQ(f.attribute(6252).owner(), static_cast<nArbo200::iTaskFacade*>(&f.facade));
}

TEST(PlexAttributeMap, ExportStopsAtTheFirstError) {
  tMapFixture f;
  f.add({6252, 8970, 4625});
  tFailingWriter writer(6);  // the second record's second value
  f.map.exportAttributes(writer, f.status);
  EXPECT_EQ(f.status.getCode(), -52999);
  EXPECT_EQ(writer.values(), 6u);
  tStatus2 failing(-1);
  tFailingWriter untouched(100);
  f.map.exportAttributes(untouched, failing);
  EXPECT_EQ(untouched.values(), 0u);
}

TEST(PlexAttributeMap, LookupAnswersOnlyWhatWasAdded) {
  tMapFixture f;
  f.add({8754});
  EXPECT_EQ(f.map.getAttributePtr(8754, f.status), &f.attribute(8754));
  EXPECT_EQ(f.map.getAttributePtr(8754, nArbo200::tString(u"any channel"), f.status), &f.attribute(8754));
  EXPECT_EQ(f.map.getAttributePtr(8880, f.status), nullptr);            // in the vocabulary, not added
  EXPECT_EQ(f.map.getAttributePtr(8754 + 0x10000, f.status), nullptr);  // not in it
  EXPECT_EQ(f.status.getCode(), 0);
  tStatus2 failing(-1);
  EXPECT_EQ(f.map.getAttributePtr(8754, failing), nullptr);
}

TEST(PlexAttributeMap, AddRefusals) {
  struct tCase {
    const char* what;
    bool initialized;
    std::uint32_t id;
    std::uint32_t line;
  } cases[] = {
      {"ID outside the vocabulary", true, nHolvar100::kAttrAIMaximumValue, 80},
      {"map not initialised", false, 6252, 80},
      {"second attribute of an ID", true, 6252, 84},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tStatus2 status;
    tPlexAttributeMap map;
    tAttribute<std::uint32_t> first(6252);
    if (c.initialized) map.initialize(nullptr, kHash, status);
    if (c.initialized) map.addAttribute(first, status);
    tAttribute<std::uint32_t> second(c.id);
    map.addAttribute(second, status);
    EXPECT_EQ(status.getCode(), nHolvar100::kInvalidArgument);
    EXPECT_STREQ(status.getComponent(), "holvaru");
    EXPECT_STREQ(status.getFile(), "tPlexAttributeMap");
    EXPECT_EQ(status.getLine(), c.line);
    tStatus2 lookup;
    EXPECT_EQ(map.getAttributePtr(6252, lookup), c.initialized ? &first : nullptr);
  }
  // Nothing is added over a failing status.
  tPlexAttributeMap map;
  tStatus2 status;
  map.initialize(nullptr, kHash, status);
  tAttribute<std::uint32_t> attribute(6252);
  tStatus2 failing(-1);
  map.addAttribute(attribute, failing);
  EXPECT_EQ(failing.getCode(), -1);
  EXPECT_EQ(map.getAttributePtr(6252, status), nullptr);
}

TEST(PlexAttributeMap, TableAllocationFailure) {
  tPlexAttributeMap map;
  tStatus2 status;
  boskuControl::failAllocationAt(1);
  map.initialize(nullptr, kHash, status);
  boskuControl::failAllocationAt(0);
  EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory);
}

// A hash that is not table-driven: the map asks its getIndex.
class tTwoIDHash final : public iAttributeHash {
 public:
  std::uint32_t getCount() const noexcept override { return 2; }
  std::uint32_t getIndex(std::uint32_t id) const noexcept override {
    return id == 7 ? 1 : id == 9 ? 0 : kNoAttributeIndex;
  }
  const std::uint32_t* begin() const noexcept override { return kOrder; }
  const std::uint32_t* end() const noexcept override { return kOrder + 2; }

 private:
  static constexpr std::uint32_t kOrder[2] = {7, 9};
};

TEST(PlexAttributeMap, AnyHashServes) {
  const tTwoIDHash hash;
  tPlexAttributeMap map;
  tStatus2 status;
  map.initialize(nullptr, hash, status);
  tAttribute<std::uint32_t> seven(7), nine(9), eight(8);
  for (auto* a : {&nine, &seven}) {
    a->setDesiredValue(1, status);
    map.addAttribute(*a, status);
  }
  EXPECT_EQ(map.getAttributePtr(7, status), &seven);
  EXPECT_EQ(map.getAttributePtr(8, status), nullptr);
  nTrell100::tMemoryObjectWriter writer;
  map.exportAttributes(writer, status);
  EXPECT_EQ(exportedIDs(writer.bytes()), (std::vector<std::uint32_t>{7, 9}));
  map.addAttribute(eight, status);
  EXPECT_EQ(status.getLine(), 80u);
}

// The output-terminal vocabulary of the AO timing expert holds 5653.
const tAORefactorTimingExpertAttributeHash kTerminalsHash;
constexpr std::uint32_t kTerminalList = 5653;

TEST(PlexAttributeMap, StringVectorAttributesWithLostAllocationsAreRefused) {
  using tList = nArbo200::tVector<nArbo200::tString>;
  tList flaggedList;
  boskuControl::failAllocationAt(1);
  flaggedList.push_back(nArbo200::tString());
  boskuControl::failAllocationAt(0);
  ASSERT_TRUE(flaggedList.allocationFailed());

  nArbo200::tString flaggedName;
  boskuControl::failAllocationAt(1);
  flaggedName.assign(u"PFI0");
  boskuControl::failAllocationAt(0);
  tList listOfFlagged;
  listOfFlagged.push_back(flaggedName);
  ASSERT_FALSE(listOfFlagged.allocationFailed());

  tList good;
  good.push_back(nArbo200::tString(u"PFI1"));

  struct tCase {
    const char* what;
    const tList* defaultValue;
    const tList* desired;
    std::int32_t code;
    std::uint32_t line;
  } cases[] = {
      {"clean", &good, &good, 0, 0},
      {"the list lost an allocation", &good, &flaggedList, nHolvar100::kOutOfMemory, 515},
      {"an element lost one", &listOfFlagged, &good, nHolvar100::kOutOfMemory, 513},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tPlexAttributeMap map;
    tStatus2 status;
    map.initialize(nullptr, kTerminalsHash, status);
    tAttribute<tList> attribute(kTerminalList);
    halmuControl::tAttributeAccess::forceDefault(attribute, *c.defaultValue);
    halmuControl::tAttributeAccess::forceDesired(attribute, *c.desired, nArbo200::kValueStateUserSet);
    map.addStringVectorAttribute(attribute, status);
    EXPECT_EQ(status.getCode(), c.code);
    if (c.code != 0) {
      EXPECT_STREQ(status.getFile(), "tAttribute");
      EXPECT_EQ(status.getLine(), c.line);
    }
    tStatus2 lookup;
    EXPECT_EQ(map.getAttributePtr(kTerminalList, lookup), c.code == 0 ? &attribute : nullptr);
  }
}

}  // namespace
}  // namespace nHoldex100
