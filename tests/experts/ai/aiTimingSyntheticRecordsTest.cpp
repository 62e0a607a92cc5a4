// The AI timing experts on records the table does not hold: other tags and
// flags, other families, a network carrier, other timebases and limits.
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "aiTimingFixture.h"
#include "experts/ai/aiTimingConversionLevelExpert.h"
#include "experts/ai/aiTimingSampleLevelExpert.h"

namespace {

using namespace nHoldex100;
using namespace nHoldex100::nAITimingTest;

// Device records hold these flags by pointer, so the value needs an address that outlives the
// records.
constexpr std::uint32_t kSet = 1;
// Entry i here belongs to name i below. The names match a 24 MHz master: 24 / 4 = 6, 24 / 12 = 2,
// 24 / 16 = 1.5 and 24 / 48 = 0.5 MHz. Both arrays end in a terminator that timebaseCount does not
// include.
constexpr std::uint32_t kPrescalers[] = {1, 4, 12, 16, 48, 0};
constexpr const char16_t* kPrescaledTimebases[] = {u"MasterTimebase", u"6MHzTimebase",   u"2MHzTimebase",
                                                   u"1.5MHzTimebase", u"500kHzTimebase", nullptr};

const nHolvar100::tDeviceDescription& recordOf(const char* product) {
  const nHolvar100::tDeviceDescription* device = deviceOf(product);
  // The function returns a reference, so there is no way to hand a missing device back to the
  // caller.
  if (device == nullptr) std::abort();  // deviceOf has reported it
  return *device;
}

// A table record with its blocks copied, so that a test may change them.
struct tSynthetic {
  // Each block is copied before the pointer to it is redirected; the other way round it would be
  // copied onto itself. The limits come last because they are reached through the copied ai block.
  // The product must have all four blocks, since each pointer is followed unchecked. The pointers
  // lead into this very object, so a copy of it would still refer to the blocks of its source.
  explicit tSynthetic(const char* product) : record(recordOf(product)) {
    family = *record.family;
    record.family = &family;
    timebase = *record.timebase;
    record.timebase = &timebase;
    ai = *record.ai;
    record.ai = &ai;
    limits = *ai.timingLimits;
    ai.timingLimits = &limits;
  }
  // Copies exactly four characters and no terminator, so shorter tags are padded with leading
  // spaces, as in " lct".
  void tag(nHolvar100::tTag& field, const char* text) { std::memcpy(field, text, 4); }
  nHolvar100::tDeviceDescription record;
  nHolvar100::tDeviceFamilyDescription family{};
  nHolvar100::tTimebaseDescription timebase{};
  nHolvar100::tAIDescription ai{};
  nHolvar100::tAITimingLimits limits{};
};

std::vector<std::string> strategiesOf(tAITimingExpert& expert) {
  halmuControl::tRecordingItemAdder<const char*> adder;
  tStatus2 status;
  nTrell100::cast<nArbo200::iSupportedSyncStrategies>(expert.___VlkGetTObject())
      ->addSupportedSyncStrategies(adder, status);
  std::vector<std::string> out;
  // Turned into strings so that the tests compare the text and not the addresses.
  for (const char* item : adder.items()) out.emplace_back(item);
  return out;
}

class AIConversionLevelSynthetic : public tAITimingTest {
 protected:
  AIConversionLevelSynthetic() : tAITimingTest("nHoldex100::tAIConversionLevelTimingExpert") {}
  const nHolvar100::tAITimingControllerSettings& record() { return recordOf<tAIConversionLevelTimingExpert>(); }
};

class AISampleLevelSynthetic : public tAITimingTest {
 protected:
  AISampleLevelSynthetic() : tAITimingTest("nHoldex100::tAISampleLevelTimingExpert") {}
};

TEST_F(AIConversionLevelSynthetic, TagsFlagsAndFamilies) {
  tSynthetic other("USB-L502");
  other.tag(other.record.driverTag, "  xx");
  ASSERT_EQ(make(&other.record).getCode(), 0);
  EXPECT_NE(attribute(8783), nullptr);
  EXPECT_TRUE(strategiesOf(*expert).empty());

  // The driver tag is still "  xx", so the flags alone hide attribute 8783 and bring in the
  // strategy. The changed record is passed to make() again so that a new expert is initialized
  // from it.
  other.record.attributeHidingFlag = &kSet;
  other.record.syncStrategyFlag = &kSet;
  ASSERT_EQ(make(&other.record).getCode(), 0);
  EXPECT_EQ(attribute(8783), nullptr);
  EXPECT_EQ(strategiesOf(*expert), std::vector<std::string>{"nVento100::tMoxie2SyncStrategy"});

  for (const std::uint32_t code : {5u, 9u}) {
    SCOPED_TRACE(code);
    other.family.familyCode = code;
    ASSERT_EQ(make(&other.record).getCode(), 0);
    // The three attributes are expected for family 5 and must be missing for family 9, so one line
    // covers both codes.
    for (const nArbo200::tAttributeID id : {8941u, 8942u, 8943u}) EXPECT_EQ(attribute(id) != nullptr, code == 5) << id;
  }
}

TEST_F(AISampleLevelSynthetic, TagsAndFamilies) {
  tSynthetic other("USB-K410");
  other.tag(other.record.driverTag, "  xx");
  ASSERT_EQ(make(&other.record).getCode(), 0);
  EXPECT_NE(attribute(8783), nullptr);
  EXPECT_TRUE(strategiesOf(*expert).empty());

  // The driver tag keeps the value that gave no strategy above, so the reference clock strategy
  // does not come from it.
  other.tag(other.record.busTag, " lct");
  other.family.familyCode = 5;
  ASSERT_EQ(make(&other.record).getCode(), 0);
  EXPECT_EQ(strategiesOf(*expert), std::vector<std::string>{"nVento100::tReferenceClockSyncStrategy"});
  for (const nArbo200::tAttributeID id : {8941u, 8942u, 8943u}) EXPECT_NE(attribute(id), nullptr) << id;

  other.record.attributeHidingFlag = &kSet;
  ASSERT_EQ(make(&other.record).getCode(), 0);
  EXPECT_EQ(attribute(8783), nullptr);
}

TEST_F(AIConversionLevelSynthetic, NetworkCarrierKeepsItsRouteHandlerRecord) {
  tSynthetic carrier("USB-L502");
  carrier.family.familyCode = 9;
  ASSERT_EQ(make(&carrier.record).getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  userSet(attribute(5011), std::int32_t{10150});
  userSet(attribute(5127), tRouteString(u"PFI0"));
  // The carrier's master timebase is its module's, whose rate the user gives.
  userSet(attribute(4931), tRouteString(u"12.8MHzTimebase"));
  userSet(attribute(nHolvar100::kAttrMasterTimebaseRate), 24e6);
  // Computes and commits twice with unchanged settings. The second commit must reuse the route
  // handler's record, which is why a single reconfigure entry, with value 0, is expected below.
  for (int compile = 0; compile < 2; ++compile) {
    SCOPED_TRACE(compile);
    const tClocks c = compute(4);
    ASSERT_EQ(c.status.getCode(), 0) << c.status.getFile() << " " << c.status.getLine()
                                     << (c.status.getDescription() ? c.status.getDescription()->toString() : "");
    tStatus2 status;
    expert->commitTimingSettings(1, 0, status);
    ASSERT_EQ(status.getCode(), 0);
  }
  EXPECT_EQ(record().networkCarrier, 1u);
  const halmuControl::tStoredRecord* handler = nullptr;
  for (const auto& stored : facade.storedRecords())
    if (stored.className == "nHolvar100::tK401RouteHandlerSupervisor") handler = &stored;
  ASSERT_NE(handler, nullptr);
  EXPECT_EQ(handler->reconfigures, (std::vector<std::uint32_t>{0}));
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> commit;
  tStatus2 status;
  expert->addCommitControlOperations(commit, status);
  ASSERT_FALSE(commit.items().empty());
  // The route handler's operation has to be the last one committed, after all the others in the
  // list.
  EXPECT_EQ(commit.items().back().runtimePrimitiveID, handler->primitiveID);
  EXPECT_EQ(commit.items().back().operationCode, 1u);
}

TEST_F(AIConversionLevelSynthetic, PrescalersNarrowedByTheConvertRate) {
  // Four channels at 2000 Hz convert at 8000 Hz per channel: too slow for the
  // master timebase within 1000 ticks, in reach from prescaler 4 on.
  tSynthetic slow("USB-L502");
  // With the 24 MHz that the names imply, 8000 Hz needs 24e6 / 8000 = 3000 ticks, over the maximum
  // of 1000 set below. Prescaler 4 gives 6e6 / 8000 = 750, which fits.
  slow.timebase.divisors = kPrescalers;
  slow.timebase.lookupNames = kPrescaledTimebases;
  slow.timebase.terminalNames = kPrescaledTimebases;
  // Counts the usable entries only; the closing 0 and nullptr are a sixth.
  slow.timebase.timebaseCount = 5;
  slow.limits.minimumConvertDivisor = 2;
  slow.limits.maximumConvertDivisor = 1000;
  slow.limits.perChannelRateFlag = 1;
  ASSERT_EQ(make(&slow.record).getCode(), 0);
  userSet(attribute(4935), std::int32_t{10388});
  userSet(attribute(nHolvar100::kAttrSampleRate), 2000.0);
  // Clears what make() may have specified, so the source found below was chosen by compute().
  rilo2uControl::resetSpecifiers();
  const tClocks c = compute(4);
  ASSERT_EQ(c.status.getCode(), 0) << c.status.getFile() << " " << c.status.getLine()
                                   << (c.status.getDescription() ? c.status.getDescription()->toString() : "");
  EXPECT_EQ(current<std::int32_t>(4921), 10284);
  std::string journal;
  for (const std::string& line : rilo2uControl::specifierJournal()) journal += line + "\n";
  EXPECT_NE(journal.find("setSource(ai/SampleClockTimebase)"), std::string::npos) << journal;
}

TEST_F(AIConversionLevelSynthetic, WithoutTheTwentyMegahertzFlagTheMasterTimebaseHasNoRate) {
  tSynthetic plain("USB-L502");
  plain.timebase.has20MHzTimebase = 0;
  ASSERT_EQ(make(&plain.record).getCode(), 0);
  const tClocks c = compute(4);
  EXPECT_EQ(c.status.getCode(), -200132);
  EXPECT_EQ(c.status.getLine(), 1778u);
  // The items come in pairs, an attribute ID under tag 43 followed by its value under tag 25: 4921
  // with 10282, then 5269 with its rate.
  const auto items = itemsOf(c.status);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0], (std::pair<std::int32_t, double>{43, 4921.0}));
  EXPECT_EQ(items[1], (std::pair<std::int32_t, double>{25, 10282.0}));
  EXPECT_EQ(items[2], (std::pair<std::int32_t, double>{43, 5269.0}));
  EXPECT_EQ(items[3].first, 25);
  // The missing rate is reported as NaN, which is unequal even to itself, so the last item cannot
  // be compared as a pair like the others.
  EXPECT_TRUE(std::isnan(items[3].second));
}

}  // namespace
