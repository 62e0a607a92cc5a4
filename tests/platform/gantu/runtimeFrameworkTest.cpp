#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <utility>

#include "boskuControl/control.h"
#include "nPavo100/controlOperation.h"
#include "nPavo100/controlParameterBlock.h"
#include "nPavo100/environmentID.h"
#include "nPavo100/generalIdentifier.h"
#include "nPavo100/primitiveSettings.h"
#include "nPavo100/status.h"
#include "nPavo110/statusDescriptionDeviceGUID.h"
#include "nTrell100/objectStream.h"

namespace {

using nPavo100::tFixedSizeControlParameterBlock;
using nPavo100::tGeneralIdentifier;

const nTrell100::tGUID kGUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};

class tAllocatorGuard {
 public:
  tAllocatorGuard() { boskuControl::resetAllocator(); }
  ~tAllocatorGuard() { boskuControl::failAllocationAt(0); }
};

TEST(GeneralIdentifier, ChainCopiesAndRoundTripsInline) {
  tGeneralIdentifier id(kGUID, "NetworkConnectionHandler", 0);
  id.setNext(tGeneralIdentifier({}, "second", -7));
  tGeneralIdentifier copy = id;
  ASSERT_NE(copy.getNext(), nullptr);
  EXPECT_NE(copy.getNext(), id.getNext());
  EXPECT_STREQ(copy.getNext()->getName(), "second");
  EXPECT_TRUE(copy == id);

  nTrell100::tMemoryObjectWriter writer;
  std::int32_t status = 0;
  id.writeExternal(writer, status);
  using K = nTrell100::tStreamKind;
  EXPECT_EQ(writer.kinds(),
            (std::vector<K>{K::kGUID, K::kString, K::kI32, K::kU8, K::kGUID, K::kString, K::kI32, K::kU8}));
  tGeneralIdentifier back;
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  back.readExternal(reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(back == id);
  EXPECT_EQ(reader.getBytesRemaining(), 0u);
}

TEST(GeneralIdentifier, SelfChainAndEmpty) {
  tGeneralIdentifier id(kGUID, "a", 1);
  EXPECT_FALSE(id.isEmpty());
  id.setNext(id);
  ASSERT_NE(id.getNext(), nullptr);
  EXPECT_EQ(id.getNext()->getNext(), nullptr);
  id = tGeneralIdentifier();
  EXPECT_TRUE(id.isEmpty());
  EXPECT_STREQ(id.getName(), "");
}

TEST(GeneralIdentifier, AllocationFailureIsFlaggedAndOldContentKept) {
  tAllocatorGuard guard;
  tGeneralIdentifier id(kGUID, "old", 1);
  const tGeneralIdentifier other(kGUID, "new name", 2);
  boskuControl::failAllocationAt(1);
  id = other;
  EXPECT_TRUE(id.allocationFailed());
  EXPECT_STREQ(id.getName(), "old");
  id.clearAllocationFailed();
  EXPECT_FALSE(id.allocationFailed());
  boskuControl::failAllocationAt(1);
  id.setNext(other);
  EXPECT_TRUE(id.allocationFailed());
  EXPECT_EQ(id.getNext(), nullptr);
}

TEST(GeneralIdentifier, ReadRefusesBadLinkFlagAndReportsAllocationFailure) {
  nTrell100::tMemoryObjectWriter writer;
  std::int32_t status = 0;
  writer.writeGUID(kGUID, status);
  writer.writeString("x", status);
  writer.writeI32(3, status);
  writer.writeU8(2, status);
  tGeneralIdentifier id;
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  id.readExternal(reader, status);
  EXPECT_EQ(status, nPavo100::kInvalidArgument);

  tAllocatorGuard guard;
  boskuControl::failAllocationAt(1);
  status = 0;
  nTrell100::tMemoryObjectReader again(writer.bytes());
  id.readExternal(again, status);
  EXPECT_EQ(status, nPavo100::kOutOfMemory);
  EXPECT_TRUE(id.allocationFailed());
}

TEST(ControlParameterBlock, LittleEndianFieldsByOffsetAndBounds) {
  std::int32_t status = 0;
  tFixedSizeControlParameterBlock block(16, status);
  ASSERT_EQ(status, 0);
  block.writeU32(0, 0x01020304u, status);
  block.writeI32(4, -2, status);
  block.writeU8(8, 0xAB, status);
  const std::uint8_t* bytes = std::as_const(block).getBytes();
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(bytes[0], 0x04);
  EXPECT_EQ(bytes[3], 0x01);
  EXPECT_EQ(block.readI32(4, status), -2);
  EXPECT_EQ(block.readU8(8, status), 0xAB);
  EXPECT_EQ(block.readU32(12, status), 0u);
  EXPECT_EQ(status, 0);
  block.writeF64(8, 0.5, status);
  EXPECT_EQ(block.readF64(8, status), 0.5);
  EXPECT_EQ(block.readU32(13, status), 0u);
  EXPECT_EQ(status, nPavo100::kParameterBlockTooSmall);
  status = 0;
  block.writeU8(SIZE_MAX, 1, status);
  EXPECT_EQ(status, nPavo100::kParameterBlockTooSmall);
}

TEST(ControlParameterBlock, WrapsCallerBytesAndConstWrapRefusesWrites) {
  std::uint8_t bytes[4] = {};
  std::int32_t status = 0;
  {
    tFixedSizeControlParameterBlock block(bytes, sizeof bytes);
    block.writeU32(0, 480000, status);
  }
  EXPECT_EQ(bytes[0], 480000 & 0xFF);
  const std::uint8_t* constBytes = bytes;
  tFixedSizeControlParameterBlock view(static_cast<const void*>(constBytes), sizeof bytes);
  EXPECT_EQ(view.readU32(0, status), 480000u);
  view.writeU8(0, 1, status);
  EXPECT_EQ(status, nPavo100::kInvalidArgument);
  EXPECT_EQ(bytes[0], 480000 & 0xFF);
}

TEST(ControlParameterBlock, FailedAllocationGivesOutOfMemory) {
  tAllocatorGuard guard;
  boskuControl::failAllocationAt(1);
  std::int32_t status = 0;
  tFixedSizeControlParameterBlock block(4, status);
  EXPECT_EQ(status, nPavo100::kOutOfMemory);
  EXPECT_EQ(block.getSize(), 0u);
}

TEST(RuntimeFrameworkValues, EnvironmentAndControlOperation) {
  const nPavo100::tEnvironmentID e2(2, 0);
  EXPECT_EQ(e2.getFirst(), 2u);
  EXPECT_STREQ(e2.getHostName(), "");
  EXPECT_FALSE(e2 == nPavo100::tEnvironmentID(2, 0, "remote"));
  EXPECT_TRUE(e2 == nPavo100::tEnvironmentID(e2));
  EXPECT_EQ(nPavo100::tControlOperation{}, (nPavo100::tControlOperation{0xFFFFFFFFu, 0}));
}

// A record deriving the base virtually, as the EEPROM record does.
class tProbeSettings final : public virtual nPavo100::tPrimitiveSettings {
 public:
  TRELL_CLASS_ID();
  TRELL_CAST_CHAIN(tProbeSettings, nPavo100::tPrimitiveSettings);
  nTrell100::iCloneable* clone(std::int32_t&) const override { return nullptr; }
};
const nTrell100::tClassID kProbeID{"tProbeSettings"};
const nTrell100::tClassID& tProbeSettings::classID() noexcept { return kProbeID; }

TEST(PrimitiveSettings, HoldsTheIDCastsToItsInterfacesAndStreamsIt) {
  auto owned = std::make_unique<tProbeSettings>();
  tProbeSettings& probe = *owned;
  std::int32_t status = 0;
  EXPECT_EQ(probe.getRuntimePrimitiveID(status), nPavo100::kNoRuntimePrimitiveID);
  nTrell100::tObject* object = &probe;
  auto* settings = nTrell100::cast<nPavo100::iPrimitiveSettings>(object);
  ASSERT_NE(settings, nullptr);
  EXPECT_NE(nTrell100::cast<nTrell100::iExternalizable>(object), nullptr);
  EXPECT_NE(nTrell100::cast<nPavo100::tPrimitiveSettings>(object), nullptr);
  settings->setRuntimePrimitiveID(17, status);
  std::int32_t failed = -1;
  settings->setRuntimePrimitiveID(99, failed);
  nTrell100::tMemoryObjectWriter writer;
  probe.writeExternal(writer, status);
  EXPECT_EQ(writer.kinds(), std::vector<nTrell100::tStreamKind>{nTrell100::tStreamKind::kU32});
  auto back = std::make_unique<tProbeSettings>();
  nTrell100::tMemoryObjectReader reader(writer.bytes());
  back->readExternal(reader, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(back->getRuntimePrimitiveID(status), 17u);
}

TEST(StatusDescriptionDeviceGUID, CarriesTheGUIDAsAReportItem) {
  nWenda100::tStatus2 status;
  const nPavo110::tStatus2DescriptionDeviceGUID description(kGUID, status);
  EXPECT_TRUE(description.getDeviceGUID() == kGUID);
  ASSERT_EQ(description.getReportItems().size(), 1u);
  EXPECT_EQ(description.getReportItems()[0].tag, nPavo110::kTagDevice);
  EXPECT_EQ(description.getReportItems()[0].strings[0], u"{12345678-9ABC-DEF0-0102-030405060708}");
}

}  // namespace
