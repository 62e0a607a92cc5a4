/*
 * Checks how a channel name typed by a user is split into an optional device part and the rest,
 * looked up in a device's channel lists, tested against a device and resolved to a full name.
 * Splitting takes over the heap string it is given and returns an object that the caller frees
 * with deleteSplitName. The other functions read that object and do nothing on an error status.
 * The last two tests count live allocations to prove that error paths free what they were given.
 */
#include "experts/routes/channelNamePath.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "boskuControl/control.h"
#include "rilo2uControl/terminalUtilities.h"
#include "simulatedTerminals.h"

namespace {

using nHoldex100::tString;

struct tCase {
  const char16_t* name;
  const char16_t* first;
  // A null part and an empty one differ: ao0 has no device part and fits the device, while /ao0
  // has an empty one, which is looked up and not found.
  const char16_t* second;  // null: no device part
  bool inLists;            // against record 6
  bool onDevice;           // on Dev1
  std::int32_t onDeviceStatus;
  const char16_t* resolved;  // on Dev1
};

const tCase kCases[] = {
    {u"ao0", u"ao0", nullptr, true, true, 0, u"Dev1/ao0"},
    {u"Dev1/ao0", u"ao0", u"Dev1", true, true, 0, u"Dev1/ao0"},
    {u"AO0", u"AO0", nullptr, true, true, 0, u"Dev1/AO0"},
    {u"dev1/Ao1", u"Ao1", u"dev1", true, true, 0, u"Dev1/Ao1"},
    {u"Dev2/ao0", u"ao0", u"Dev2", true, false, 0, u"Dev1/ao0"},
    {u"Dev9/ao0", u"ao0", u"Dev9", true, false, rilo2uControl::kUnknownDevice, u"Dev1/ao0"},
    {u"/ao0", u"ao0", u"", true, false, rilo2uControl::kUnknownDevice, u"Dev1/ao0"},
    {u"Dev1/port0/line1", u"port0/line1", u"Dev1", true, true, 0, u"Dev1/port0/line1"},
    {u"PORT0", u"PORT0", nullptr, true, true, 0, u"Dev1/PORT0"},
    {u"ai7", u"ai7", nullptr, true, true, 0, u"Dev1/ai7"},
    {u"ctr0", u"ctr0", nullptr, true, true, 0, u"Dev1/ctr0"},
    {u"ao9", u"ao9", nullptr, false, true, 0, u"Dev1/ao9"},
    {u"Dev1/", u"", u"Dev1", false, false, rilo2uControl::kBadTerminalName, u"Dev1/"},
    {u"", u"", nullptr, false, true, 0, u"Dev1/"},
};

TEST(ChannelNamePath, SplitsTestsAndResolvesUserNames) {
  holvaruTest::tSimulatedTerminals terminals;
  nWenda100::tStatus2 lookup;
  const auto* record6 = nHolvar100::findDeviceDescription(29051, lookup);
  ASSERT_NE(record6, nullptr);
  for (const tCase& c : kCases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    nWenda100::tStatus2 status;
    // Only the first slash splits: Dev1/port0/line1 gives Dev1 and port0/line1.
    nHoldex100::tSplitName* split = nHoldex100::splitAtFirstSlash(nHoldex100::newHeapString(tString(c.name)), status);
    ASSERT_NE(split, nullptr);
    ASSERT_NE(split->first, nullptr);
    EXPECT_EQ(split->first->toU16String(), c.first);
    if (c.second == nullptr) {
      EXPECT_EQ(split->second, nullptr);
    } else {
      ASSERT_NE(split->second, nullptr);
      EXPECT_EQ(split->second->toU16String(), c.second);
    }
    // The lists ignore the device part, so Dev9/ao0 is found. This must run before isNameOnDevice,
    // which may leave an error in the status and so force a false answer.
    EXPECT_EQ(nHoldex100::isInPhysicalChannelLists(split, record6, status), c.inLists);
    EXPECT_EQ(nHoldex100::isNameOnDevice(split, terminals.dev1, terminals.utilities.get(), status), c.onDevice);
    EXPECT_EQ(status.getCode(), c.onDeviceStatus);
    // A fresh status, since an unknown device may have left an error in the other one and
    // resolving would then return an empty string.
    nWenda100::tStatus2 resolveStatus;
    // The given device replaces the one in the name: Dev2/ao0 resolves to Dev1/ao0.
    EXPECT_EQ(nHoldex100::getResolvedDeviceName(split, terminals.dev1, terminals.utilities.get(), resolveStatus)
                  .toU16String(),
              c.resolved);
    EXPECT_EQ(resolveStatus.getCode(), 0);
    nHoldex100::deleteSplitName(split);
  }
}

TEST(ChannelNamePath, NameWithoutDevicePartIsOnDeviceWithoutAskingTheUtilities) {
  nWenda100::tStatus2 status;
  nHoldex100::tSplitName* split = nHoldex100::splitAtFirstSlash(nHoldex100::newHeapString(tString(u"ao0")), status);
  // Null utilities are fine only because there is no device part to look up.
  EXPECT_TRUE(nHoldex100::isNameOnDevice(split, nTrell100::tGUID{}, nullptr, status));
  nHoldex100::deleteSplitName(split);
}

TEST(ChannelNamePath, ErrorStatusFreesTheNameAndAnswersNothing) {
  holvaruTest::tSimulatedTerminals terminals;
  boskuControl::resetAllocator();
  const std::int64_t live = boskuControl::liveAllocations();
  nWenda100::tStatus2 status(-1);
  EXPECT_EQ(nHoldex100::splitAtFirstSlash(nHoldex100::newHeapString(tString(u"Dev1/ao0")), status), nullptr);
  EXPECT_EQ(boskuControl::liveAllocations(), live);

  // The split needs a status without error; the failed one is then passed to the functions that
  // read it.
  nWenda100::tStatus2 clean;
  nHoldex100::tSplitName* split = nHoldex100::splitAtFirstSlash(nHoldex100::newHeapString(tString(u"ao0")), clean);
  nWenda100::tStatus2 lookup;
  EXPECT_FALSE(nHoldex100::isInPhysicalChannelLists(split, nHolvar100::findDeviceDescription(29051, lookup), status));
  EXPECT_TRUE(nHoldex100::getResolvedDeviceName(split, terminals.dev1, terminals.utilities.get(), status).empty());
  EXPECT_EQ(status.getCode(), -1);
  nHoldex100::deleteSplitName(split);
  EXPECT_EQ(boskuControl::liveAllocations(), live);
}

TEST(ChannelNamePath, AllocationFailuresGiveNullOrFlaggedStringsAndLeakNothing) {
  for (std::uint64_t n = 1; n <= 6; ++n) {
    SCOPED_TRACE(n);
    boskuControl::resetAllocator();
    const std::int64_t live = boskuControl::liveAllocations();
    // Built before the failure is armed, so n counts only allocations made from the split onwards.
    tString* name = nHoldex100::newHeapString(tString(u"Dev1/port0/line1"));
    nWenda100::tStatus2 status;
    boskuControl::failAllocationAt(n);
    nHoldex100::tSplitName* split = nHoldex100::splitAtFirstSlash(name, status);
    boskuControl::failAllocationAt(0);
    if (split == nullptr) {
      EXPECT_EQ(status.getCode(), -50352);
    } else {
      // A split can succeed with code 0 although one part is missing or flagged, so callers have
      // to check each part too.
      EXPECT_EQ(status.getCode(), 0);
      for (tString* part : {split->first, split->second}) {
        if (part != nullptr && !part->allocationFailed()) {
          EXPECT_FALSE(part->empty());
        }
      }
    }
    // Also reached with null when the split failed.
    nHoldex100::deleteSplitName(split);
    EXPECT_EQ(boskuControl::liveAllocations(), live);
  }
}

}  // namespace
