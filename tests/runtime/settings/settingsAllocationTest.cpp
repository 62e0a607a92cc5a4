/*
 * Drives six filled settings records through create, write, read, clone and a second write, then
 * repeats the run with one allocation after another made to fail. An undisturbed first run counts
 * the allocations, and that count bounds the loop, so a new allocation in a record is covered
 * without a change here. The armed failure in boskuControl is shared state and has to be set back
 * to 0 before other code allocates. A separate test follows a failed identifier copy, which the
 * record remembers until a good copy replaces it.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "nTrell100/class.h"
#include "nTrell100/objectStream.h"
#include "runtime/core/broker.h"
#include "runtime/settings/aiAcquisitionSettings.h"
#include "runtime/settings/aoSettings.h"
#include "runtime/settings/deviceServiceSettings.h"

namespace nHolvar100 {
namespace {

using nTrell100::iExternalizable;

const nTrell100::tGUID kDevice{0xDEADBEEF, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};

// The channels get 1, 2 and 3 words (n = 2 gives 0, 1, 2), so the inner lists allocate as well as
// the outer one. The cast is dereferenced at once, so the object must be of this record class.
void fillFrontEnd(nTrell100::tObject& object) {
  auto& r = *nTrell100::cast<tAIScanningFrontEndSettings>(&object);
  for (std::uint32_t n = 0; n < 3; ++n) {
    tAIFrontEndChannelRecord channel;
    for (std::uint32_t w = 0; w <= n; ++w) channel.words.push_back(w);
    r.channels.push_back(channel);
  }
  r.identifier = nPavo100::tGeneralIdentifier(kDevice, "AIScanningFrontEnd", 0);
}
void fillDAC(nTrell100::tObject& object) {
  auto& r = *nTrell100::cast<tAORefactorDACSettings>(&object);
  for (std::int32_t n = 0; n < 3; ++n) {
    tDACChannelRecord channel;
    channel.identifier = nPavo100::tGeneralIdentifier(kDevice, "DAC", n);
    r.channels.push_back(channel);
  }
}
void fillOutputTiming(nTrell100::tObject& object) {
  auto& r = *nTrell100::cast<tOutputTimingControllerSettings>(&object);
  for (std::uint32_t w = 0; w < 9; ++w) r.channelIndexList.push_back(w);
}
void fillNetwork(nTrell100::tObject& object) {
  auto& r = *nTrell100::cast<tNetworkConnectionHandlerSettings>(&object);
  for (std::uint8_t b = 0; b < 6; ++b) r.addressList.push_back(b);
  r.identifier = nPavo100::tGeneralIdentifier(kDevice, "NetworkConnectionHandler", 0);
}
// The class name goes in through a setter that returns nothing here, so a failed copy can only
// show up in the later write.
void fillAOImmediate(nTrell100::tObject& object) {
  nTrell100::cast<tAOImmedTransferSettings>(&object)->setPrimitiveFactoryClass(
      "nHolvar100::tAOImmedUsingFIFOTransferPrimitiveFactory");
}
void fillTEDS(nTrell100::tObject& object) {
  nTrell100::cast<tTEDSSettings>(&object)->identifier = nPavo100::tGeneralIdentifier(kDevice, "TEDSCommunicator", 0);
}

// The filler casts to the class that the name creates, so the two must agree in each row. PrintTo
// makes gtest show the name for a parameter.
struct tAllocationCase {
  const char* name;
  void (*fill)(nTrell100::tObject&);
  friend void PrintTo(const tAllocationCase& c, std::ostream* out) { *out << c.name; }
};
const tAllocationCase kCases[] = {
    {"nHolvar100::tAIScanningFrontEndSettings", fillFrontEnd},
    {"nHolvar100::tAORefactorDACSettings", fillDAC},
    {"nHolvar100::tOutputTimingControllerSettings", fillOutputTiming},
    {"nHolvar100::tNetworkConnectionHandlerSettings", fillNetwork},
    {"nHolvar100::tAOImmedTransferSettings", fillAOImmediate},
    {"nHolvar100::tTEDSSettings", fillTEDS},
};

// Create, fill, write, read into a fresh instance, clone and write the
// clone; the first error ends the road. Returns the status and, when all
// went well, whether the clone wrote what the original did.
std::int32_t road(const tAllocationCase& c, bool& sameStreams) {
  std::int32_t status = 0;
  auto* record = createByName<iExternalizable>(c.name, status);
  if (record == nullptr) return status;
  // Filling reports no status. An allocation that fails in here has to be remembered by the record
  // and reported by writeExternal below.
  c.fill(*record);
  nTrell100::tMemoryObjectWriter first;
  record->writeExternal(first, status);
  auto* fresh = createByName<iExternalizable>(c.name, status);
  if (fresh != nullptr) {
    nTrell100::tMemoryObjectReader reader(first.bytes());
    fresh->readExternal(reader, status);
  }
  // A null fresh is never dereferenced as long as createByName sets a negative status whenever it
  // returns null.
  nTrell100::iCloneable* copy = status >= 0 ? nTrell100::cast<nTrell100::iCloneable>(fresh)->clone(status) : nullptr;
  if (copy != nullptr) {
    nTrell100::tMemoryObjectWriter second;
    nTrell100::cast<iExternalizable>(copy)->writeExternal(second, status);
    // Left untouched when an earlier step fails, so the caller sets it to false before each run.
    sameStreams = status >= 0 && second.bytes() == first.bytes();
  }
  // Reached on both good and failed runs once the record exists; deleting a null pointer does
  // nothing.
  delete copy;
  delete fresh;
  delete record;
  return status;
}

class SettingsAllocation : public testing::TestWithParam<tAllocationCase> {
 protected:
  // Also runs when an ASSERT leaves the test body early, so an armed failure cannot reach the next
  // test.
  void TearDown() override { boskuControl::failAllocationAt(0); }
};

TEST_P(SettingsAllocation, EveryFailedAllocationGivesOutOfMemoryAndLeaksNothing) {
  const std::int64_t live = boskuControl::liveAllocations();
  bool same = false;
  const std::uint64_t start = boskuControl::allocationCount();
  // Fatal on failure, because the count taken from a broken run would be no bound for the loop
  // below.
  ASSERT_EQ(road(GetParam(), same), 0);
  EXPECT_TRUE(same);
  const std::uint64_t allocations = boskuControl::allocationCount() - start;
  ASSERT_GT(allocations, 3u);
  EXPECT_EQ(boskuControl::liveAllocations(), live);

  // Failures are numbered from 1, since 0 means none. With 10 allocations the runs fail the 1st to
  // the 10th in turn.
  for (std::uint64_t n = 1; n <= allocations; ++n) {
    boskuControl::failAllocationAt(n);
    same = false;
    const std::int32_t status = road(GetParam(), same);
    // Disarmed before the checks, whose messages may allocate themselves.
    boskuControl::failAllocationAt(0);
    EXPECT_EQ(status, kOutOfMemory) << "allocation " << n;
    EXPECT_EQ(boskuControl::liveAllocations(), live) << "allocation " << n;
  }
}

INSTANTIATE_TEST_SUITE_P(RecordsWithContents, SettingsAllocation, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<tAllocationCase>& param) {
                           // gtest allows only letters, digits and underscores in such names, so
                           // the prefix goes: sizeof counts 12 characters and the closing NUL,
                           // minus 1 leaves 12.
                           return std::string(param.param.name).substr(sizeof("nHolvar100::") - 1);
                         });

// A failed copy is reported until a later copy succeeds; then the record is
// sound again.
TEST(SettingsIdentifier, AFailedCopyIsClearedByALaterGoodCopyOrAssignment) {
  const nPavo100::tGeneralIdentifier named(kDevice, "TEDSCommunicator", 0);
  const auto writes = [](const iExternalizable& record) {
    std::int32_t status = 0;
    nTrell100::tMemoryObjectWriter writer;
    record.writeExternal(writer, status);
    return status;
  };
  for (int road = 0; road < 2; ++road) {
    SCOPED_TRACE(road == 0 ? "identifier copied again" : "record assigned from a sound one");
    tTEDSSettings record;
    // The source identifier already exists, so the first allocation from here on is one made by
    // the copy.
    boskuControl::failAllocationAt(1);
    record.identifier = named;
    boskuControl::failAllocationAt(0);
    ASSERT_TRUE(record.allocationFailed());
    EXPECT_EQ(writes(record), kOutOfMemory);
    if (road == 0) {
      record.identifier = named;
    } else {
      // Built while no failure is armed; assigning it has to replace the failed state along with
      // the fields.
      tTEDSSettings sound;
      sound.identifier = named;
      record = sound;
    }
    EXPECT_FALSE(record.allocationFailed());
    EXPECT_EQ(writes(record), 0);
    EXPECT_STREQ(record.identifier.getName(), "TEDSCommunicator");
  }
  // A copy of a record that is not sound is not sound either.
  tTEDSSettings broken;
  boskuControl::failAllocationAt(1);
  broken.identifier = named;
  boskuControl::failAllocationAt(0);
  tTEDSSettings copy;
  copy = broken;
  EXPECT_TRUE(copy.allocationFailed());
}

}  // namespace
}  // namespace nHolvar100
