// The output timing expert on the table's output records: attribute
// visibility, rate limits, on-demand checks, finite counts and controls.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "configurationObjectAudit.h"
#include "experts/ao/aoTimingExpert.h"
#include "halmuControl/attributes.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "rilo2uControl/routeSpecifier.h"
#include "runtime/core/saturatingConversions.h"
#include "simulatedTerminals.h"

namespace {

using namespace nHoldex100;
using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

// These are positions in the table of device descriptions that use() reads, so they have to move
// with it if its order changes.
constexpr std::size_t kUSBL503 = 5;
constexpr std::size_t kUSBK415 = 28;

// The helpers build on each other: use() chooses the data, make() creates the expert on it,
// clocked() asks for a sample clock, compile() settles the timing, and phase() lists the resulting
// controls.
class AOTiming : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    rilo2uControl::resetSpecifiers();
    object = ferrouControl::addConfigurationObject({terminals.dev1, {{kPropertySimulatedDevice, 1}}, {}});
    // Keeps the timing controller's ID apart from the route specifiers' IDs.
    tStatus2 status;
    for (int i = 0; i < 100; ++i) facade.allocatePrimitiveID(status);
  }
  void TearDown() override {
    // The expert goes first because it was initialized with the terminals, the facade and the
    // configuration object, and the base class clears up after it.
    expert.reset();
    rilo2uControl::resetSpecifiers();
    tConfigurationObjectTest::TearDown();
  }
  // Copies the record and its output description and then points the one copy at the other.
  // Without that last step an edit to ao would not reach the expert. The chosen record must have
  // an output description, as the pointer is followed unchecked.
  void use(std::size_t index) {
    record = *nHolvar100::kDeviceDescriptions[index];
    ao = *record.ao;
    record.ao = &ao;
  }
  tStatus2 make() {
    expert.reset(new (std::nothrow) tAORefactorTimingExpert());
    tStatus2 status;
    // The expert gets the address of the fixture's record, so edits made after make() can still
    // take effect, as some tests below use.
    expert->initialize(facade, ItessaObjectEZPtr(object), terminals.utilities.get(), terminals.dev1, &record, status);
    return status;
  }
  struct tCompiled {
    std::int32_t code = 0;
    std::uint32_t clock = 0;
    std::uint32_t onDemand = 0;
    std::vector<std::int64_t> tags;
  };
  // Starts from a fresh status on each call, so a refusal does not carry over to the next compile
  // on the same expert. The tags keep the order and the repeats of the report.
  tCompiled compile(std::uint32_t channels, std::uint32_t total) {
    tStatus2 status;
    tCompiled out{};
    expert->compileForBuffer(channels, total, out.clock, out.onDemand, status);
    out.code = status.getCode();
    if (status.getDescription() != nullptr) {
      for (const auto& item : status.getDescription()->getReportItems()) out.tags.push_back(item.tag);
    }
    return out;
  }
  // A failed ASSERT here ends this helper and not the calling test, which goes on and fails at its
  // own checks.
  void clocked(double rate) {
    tStatus2 status;
    tAttributeAccess::hostSet(expert->sampleTimingType, kSampleTimingSampleClock, status);
    tAttributeAccess::hostSet(expert->sampleClockRate(), rate, status);
    ASSERT_EQ(status.getCode(), 0);
  }
  // The numbers 0 to 5 follow a task's life: commit, before start, start, stop, after stop,
  // uncommit. Operations of other primitives are dropped, so a test sees just those of the timing
  // controller.
  std::vector<nPavo100::tControlOperation> phase(int which) {
    halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> adder;
    tStatus2 status;
    if (which == 0) expert->addCommitControlOperations(adder, status);
    if (which == 1) expert->addPreStartControlOperation(adder, status);
    if (which == 2) expert->addStartControlOperations(adder, status);
    if (which == 3) expert->addStopControlOperations(adder, status);
    if (which == 4) expert->addPostStopControlOperation(adder, status);
    if (which == 5) expert->addUncommitControlOperations(adder, status);
    std::vector<nPavo100::tControlOperation> timing;
    for (const auto& op : adder.items()) {
      if (op.runtimePrimitiveID == expert->timingPrimitiveID()) timing.push_back(op);
    }
    return timing;
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* object = nullptr;
  nHolvar100::tDeviceDescription record{};
  nHolvar100::tAODescription ao{};
  std::unique_ptr<tAORefactorTimingExpert> expert;
};

TEST_F(AOTiming, OnDemandDevicesAnswerOnlyTheTimingType) {
  use(kUSBL503);
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  EXPECT_EQ(expert->getAttributePtr(kAttrAOSampleTimingType, status), &expert->sampleTimingType);
  EXPECT_EQ(expert->getAttributePtr(kAttrAOAcquisitionType, status), nullptr);
  EXPECT_EQ(expert->getAttributePtr(kAttrSampleRate, status), nullptr);
  // No samples in total means no buffer, and the compile succeeds without choosing a clock.
  const tCompiled out = compile(2, 0);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.clock, 0u);
  EXPECT_EQ(expert->sampleTimingType.statusWord(), 1u);
  EXPECT_TRUE(phase(0).empty());
  EXPECT_TRUE(phase(2).empty());
  // A device without a clock leaves no record for a timing controller in the facade either.
  EXPECT_EQ(facade.findRecord(expert->timingPrimitiveID(), nPavo100::tEnvironmentID(2, 0, "")), nullptr);
}

TEST_F(AOTiming, ModuleCarriersHideTheBlockSizeAndNameTheirSupervisor) {
  use(kUSBK415);
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  EXPECT_EQ(expert->getAttributePtr(kAttrAOBlockSize, status), nullptr);
  EXPECT_EQ(expert->getAttributePtr(kAttrAOOnDemandTiming, status), &expert->onDemandTiming);
  EXPECT_NE(expert->getAttributePtr(kAttrSampleRate, status), nullptr);
  EXPECT_EQ(expert->timingSettings().getSettings().simulatedFlag, 1u);
  EXPECT_EQ(std::string(expert->timingSettings().getSettings().identifier.getName()), "AOTiming");
  // The attribute has no value yet; compiling with a channel count supplies it.
  EXPECT_EQ(expert->maximumTaskRate.valueState(), 0u);
}

TEST_F(AOTiming, RateLimitsOfTheChannelCount) {
  use(kUSBK415);
  ASSERT_EQ(make().getCode(), 0);
  clocked(100000.0);
  tCompiled out = compile(4, 4000);
  EXPECT_EQ(out.code, 0);
  EXPECT_EQ(out.clock, 1u);
  EXPECT_DOUBLE_EQ(expert->sampleClockRate().coerced(), 100000.0);
  // The channels share one total rate: 4 at 100000 and, further down, 2 at 200000 both make
  // 400000.
  EXPECT_DOUBLE_EQ(expert->maximumTaskRate.coerced(), 100000.0);

  // Divisor 119: above the device's and the channels' maximum.
  clocked(100800.0);
  // The 12 MHz timebase over 100800 is about 119.05. Divisor 119 gives about 100840 samples per
  // second, above the limit of 100000 for four channels.
  out = compile(4, 4000);
  EXPECT_EQ(out.code, nHolvar100::kRateTooHighForTimebase);
  EXPECT_EQ(out.tags, (std::vector<std::int64_t>{43, 83, 136, 45}));

  clocked(1000.0);
  out = compile(2, 2000);
  // The refusal leaves nothing behind: the same expert compiles again once the rate and the
  // channel count fit.
  EXPECT_EQ(out.code, 0);
  EXPECT_DOUBLE_EQ(expert->maximumTaskRate.coerced(), 200000.0);
}

TEST_F(AOTiming, OnDemandChecks) {
  use(kUSBK415);
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  tAttributeAccess::forceDesired(expert->acquisitionType, kAcquisitionHardwareTimedSinglePoint, 1);
  expert->acquisitionType.setCoercedValue(kAcquisitionHardwareTimedSinglePoint, status);
  EXPECT_EQ(compile(1, 0).code, kOnDemandWithHardwareTimedSinglePoint);
  // The acquisition type is put back first, so the next refusal can come only from the on-demand
  // setting.
  expert->acquisitionType.setCoercedValue(kAcquisitionContinuous, status);
  clocked(1000.0);
  expert->onDemandTiming.setCoercedValue(1, status);
  // The rate set by clocked() chose the sample clock, and the on-demand setting contradicts it.
  EXPECT_EQ(compile(1, 0).code, kOnDemandTimingNeedsOnDemandOutput);
}

TEST_F(AOTiming, FiniteCounts) {
  struct tCase {
    std::uint64_t count;
    std::uint32_t chunkCountField;
    std::int32_t code = 0;
    std::uint32_t chunks, last, chunkSamples;
  } cases[] = {{1, 1, nHolvar100::kInvalidAttributeValue, 0, 0, 0},
               {10000, 1, 0, 1, 10000, 0},
               {858993460, 1, nHolvar100::kInvalidAttributeValue, 0, 0, 0},
               {1000000000, 2, 0, 2, 141006540, 858993460}};
  for (const tCase& k : cases) {
    // Taking a new copy for each row resets the chunk count field before the row sets its own.
    use(kUSBK415);
    ao.chunkCountField = k.chunkCountField;
    ASSERT_EQ(make().getCode(), 0);
    clocked(1000.0);
    tStatus2 status;
    tAttributeAccess::hostSet(expert->acquisitionType, kAcquisitionFinite, status);
    // The count is forced so that a refused one, such as 1, still reaches the compile, which is
    // the step under test.
    tAttributeAccess::forceDesired(expert->samplesPerChannel, k.count, 1);
    expert->samplesPerChannel.setCoercedValue(k.count, status);
    EXPECT_EQ(compile(1, 1000).code, k.code) << k.count;
    // A refused row has no settings to compare, which is why its last three numbers are zeros.
    if (k.code != 0) continue;
    const auto& settings = expert->timingSettings().getSettings();
    EXPECT_EQ(settings.chunkCount, k.chunks);
    // A count too large for one chunk is split into full chunks and a rest: 1000000000 - 858993460
    // = 141006540 in the last of two.
    EXPECT_EQ(settings.lastChunkSamples, k.last);
    // With a single chunk the whole count stands in the last-chunk field and this one stays 0.
    EXPECT_EQ(settings.chunkSamples, k.chunkSamples);
    EXPECT_EQ(settings.notFinite, 0u);
    EXPECT_EQ(settings.hasBuffer, 1u);
  }
}

TEST_F(AOTiming, ContinuousOutputFillsTheChunkFields) {
  use(kUSBK415);
  ASSERT_EQ(make().getCode(), 0);
  clocked(1000.0);
  ASSERT_EQ(compile(2, 2000).code, 0);
  const auto& settings = expert->timingSettings().getSettings();
  // The divisor is the 12 MHz timebase over the rate: 12000000 / 1000 = 12000.
  EXPECT_EQ(settings.divisor, 12000u);
  EXPECT_EQ(settings.lastChunkSamples, 858993459u);
  EXPECT_EQ(settings.chunkSamples, 858993459u);
  // Continuous output has no number of chunks to count down. Both size fields are filled alike,
  // and notFinite tells this 0 from a finite count.
  EXPECT_EQ(settings.chunkCount, 0u);
  EXPECT_EQ(settings.notFinite, 1u);
  EXPECT_EQ(settings.clockedFlag, 1u);
  EXPECT_EQ(settings.clockWithoutBufferFlag, 0u);
}

TEST_F(AOTiming, TimingControlsFollowTheSampleClockAnd8608) {
  use(kUSBK415);
  ASSERT_EQ(make().getCode(), 0);
  clocked(1000.0);
  ASSERT_EQ(compile(1, 1000).code, 0);
  using tOps = std::vector<nPavo100::tControlOperation>;
  const std::uint32_t t = expert->timingPrimitiveID();
  // Commit and uncommit, start and stop, and the two outer steps form pairs, so a change to one
  // side has to keep its partner.
  EXPECT_EQ(phase(0), (tOps{{t, 1}}));
  EXPECT_EQ(phase(1), (tOps{{t, 4100}}));
  EXPECT_EQ(phase(2), (tOps{{t, 2}}));
  EXPECT_EQ(phase(3), (tOps{{t, 3}}));
  EXPECT_EQ(phase(4), (tOps{{t, 4101}}));
  EXPECT_EQ(phase(5), (tOps{{t, 4}}));

  // On demand through the timing controller: none on "  em" records.
  tStatus2 status;
  tAttributeAccess::hostSet(expert->sampleTimingType, kSampleTimingOnDemand, status);
  expert->onDemandTiming.setCoercedValue(1, status);
  ASSERT_EQ(compile(1, 0).code, 0);
  // The sample clock counts as in use although the timing type is on demand, so the missing
  // controls do not follow from this flag alone.
  EXPECT_EQ(expert->sampleClockInUse(), 1u);
  EXPECT_TRUE(phase(0).empty());
  EXPECT_TRUE(phase(2).empty());
  // With an output FIFO the run controls come back.
  static const nHolvar100::tOutputFIFODescription kFIFO{512};
  // The record is changed after the compile, and the start control appears without another one, so
  // the phases read the record when they are called. The commit control stays away.
  record.outputFIFO = &kFIFO;
  EXPECT_EQ(phase(2), (tOps{{t, 2}}));
  EXPECT_TRUE(phase(0).empty());
}

TEST_F(AOTiming, TriggersNeedTheSampleClock) {
  use(kUSBK415);
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  // Only the trigger is configured and no sample clock is chosen, which is the combination to be
  // refused.
  tAttributeAccess::forceDesired(expert->startTrigger()->typeAttribute(), 10099, 1);
  expert->startTrigger()->typeAttribute().setCoercedValue(10099, status);
  const tCompiled out = compile(1, 0);
  EXPECT_EQ(out.code, nHolvar100::kTimingOrTriggerTypeNotSupported);
  // The pair 43 and 83 appears twice, and the repeat is part of the expected report.
  EXPECT_EQ(out.tags, (std::vector<std::int64_t>{43, 83, 43, 83}));
}

TEST_F(AOTiming, RateStrategyOnlyWithTheRunTimeRateField) {
  use(kUSBK415);
  ASSERT_EQ(make().getCode(), 0);
  clocked(1000.0);
  ASSERT_EQ(compile(1, 1000).code, 0);
  EXPECT_EQ(expert->rateStrategy(), nullptr);
  // The flag is set after make() and still takes effect, so the strategy is decided at compile
  // time and not when the expert is created.
  ao.runTimeRateFlag = 1;
  ASSERT_EQ(compile(1, 1000).code, 0);
  ASSERT_NE(expert->rateStrategy(), nullptr);
  // Creating the strategy is not enough; it has to be attached to the rate attribute to be run
  // when that attribute changes.
  EXPECT_EQ(expert->sampleClockRate().committalStrategy(), expert->rateStrategy());
}

TEST(AOTimingRounding, SaturatingRound) {
  // Halves go up: 2.5 gives 3, where rounding to the even neighbour would give 2. Results outside
  // 32 bits stop at the ends, so -0.7 gives 0 instead of wrapping and 5e9 gives 4294967295.
  EXPECT_EQ(roundToU32Saturating(2.5), 3u);
  EXPECT_EQ(roundToU32Saturating(-0.7), 0u);
  EXPECT_EQ(roundToU32Saturating(5e9), 4294967295u);
}

}  // namespace

namespace {

TEST_F(AOTiming, InvalidTimingDataAndTheRefusedModeOfFIFORecords) {
  use(kUSBK415);
  ao.chunkCountField = 0;  // the finite bound would wrap
  ASSERT_EQ(make().getCode(), 0);
  clocked(1000.0);
  EXPECT_EQ(compile(1, 1000).code, nHolvar100::kInvalidArgument);

  // On demand through the timing controller on a record with an output
  // FIFO: the timebase is asked with refused-mode 1, which it refuses.
  use(kUSBK415);
  // The FIFO description is static because the record keeps its address.
  static const nHolvar100::tOutputFIFODescription kFIFO{512};
  record.outputFIFO = &kFIFO;
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  expert->onDemandTiming.setCoercedValue(1, status);
  EXPECT_EQ(compile(1, 0).code, nHolvar100::kInvalidArgument);
}

}  // namespace

namespace {

TEST_F(AOTiming, ARateChangedAtRunTimeReachesTheTimingController) {
  use(kUSBK415);
  ao.runTimeRateFlag = 1;  // no record of the table sets it
  ASSERT_EQ(make().getCode(), 0);
  clocked(1000.0);
  ASSERT_EQ(compile(1, 1000).code, 0);
  // The journal is emptied after the compile, so the count below covers the rate change alone.
  facade.clearJournal();
  tStatus2 status;
  // The change takes the host's path and no compile follows, so the control found in the journal
  // was sent by the attribute's own strategy.
  tAttributeAccess::hostSet(expert->sampleClockRate(), 2000.0, status);
  ASSERT_EQ(status.getCode(), 0);
  const auto controls = facade.callsOf(halmuControl::tFacadeSlot::kExecuteControlOperation);
  ASSERT_EQ(controls.size(), 1u);
  EXPECT_EQ(controls[0].operation, (nPavo100::tControlOperation{expert->timingPrimitiveID(), 257}));
  // The size is checked first because the loop below reads four bytes by index.
  ASSERT_GE(controls[0].inBytes.size(), 4u);
  std::uint32_t divisor = 0;
  // The bytes are joined from the highest down, as the low one comes first: 0x70, 0x17, 0, 0 gives
  // 0x1770, which is 6000, the 12 MHz timebase over 2000.
  for (int b = 3; b >= 0; --b) divisor = (divisor << 8) | controls[0].inBytes[static_cast<std::size_t>(b)];
  EXPECT_EQ(divisor, 6000u);
}

}  // namespace
