// The output device expert: attach, channels and their retriever, the
// channels' agreement, and the DAC replies read through 10730 to 10733.
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <vector>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "covauControl/dma.h"
#include "experts/ao/aoDeviceExpert.h"
#include "ferrouControl/deviceConfiguration.h"
#include "gantuControl/simulatedDriver.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/taskFacade.h"
#include "nWenda100/description.h"
#include "rilo2uControl/routeSpecifier.h"
#include "simulatedTerminals.h"

namespace nHoldex100 {
struct tAORefactorDeviceExpertTestAccess {
  // Stores the facade and the configuration object in the expert's own members, then runs attach,
  // in that order. A test can so supply a record it has edited and read the status attach leaves.
  static void initialize(tAORefactorDeviceExpert& expert, nArbo200::iTaskFacade& facade,
                         nFerro100::ItessaObject* configuration, const nHolvar100::tDeviceDescription* record,
                         nWenda100::tStatus2& status) {
    expert._taskFacade = &facade;
    expert._configuration = ItessaObjectEZPtr(configuration);
    expert.attach(facade, record, status);
  }
};
}  // namespace nHoldex100

namespace {

using namespace nHoldex100;
using halmuControl::tAttributeAccess;
using nWenda100::tStatus2;

// A retriever whose loading fails the first time.
class tFlakyRetriever final : public iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tFlakyRetriever, iCalibrationDataRetriever, nTrell100::tObject);
  void initialize(ItessaObjectEZPtr, const nHolvar100::tDeviceDescription*, tStatus2&) override { ++gMade; }
  void loadCalibrationData(tStatus2& status) override {
    // initialize has already counted this object, so gMade is 1 while the first retriever loads
    // and 2 for the second, which loads without error. A test has to set gMade back to 0 before it
    // relies on this.
    if (gMade == 1) nHolvar100::raiseStatus(status, -50150, "test", 1);
  }
  void getScalingCoefficients(nArbo200::tVector<double>& c, nArbo200::iChannelExpert*, tStatus2&) override {
    c.push_back(0.0);
    c.push_back(1.0);
  }
  void getInfoBlock(nArbo200::tVector<std::uint8_t>&, tStatus2&) override {}
  static inline int gMade = 0;
};
// The registered name differs from the C++ name. A calibration description has to carry this
// string in aoRetrieverClass to get the flaky retriever.
HOLVARU_DEFINE_BROKER_CLASS(tFlakyRetriever, "holvaruTest::tFlakyAORetriever");

// Holds one device expert over editable copies of a device record. A test picks or edits the
// record first, then calls make, then add for its channels; the expert is handed the address of
// the fixture's record, so later edits reach it too.
class AODevice : public tConfigurationObjectTest {
 protected:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    rilo2uControl::resetSpecifiers();
    covauControl::resetDMA();
    use(28);  // USB-K415
  }
  void TearDown() override {
    // The expert goes first, because its destructor still makes DMA slot calls and should find the
    // simulated surroundings in place. The specifiers and the base fixture are taken down after
    // it.
    expert.reset();
    rilo2uControl::resetSpecifiers();
    tConfigurationObjectTest::TearDown();
  }
  // Copies the record and its output part and points the copy at the fixture's ao, so edits to
  // either stay out of the shared table. Calling it again throws away earlier edits, which is how
  // tests return to a clean record between cases.
  void use(std::size_t index) {
    record = *nHolvar100::kDeviceDescriptions[index];
    ao = *record.ao;
    record.ao = &ao;
    record.calibration = nullptr;  // the nominal retriever
  }
  tStatus2 make() {
    object = ferrouControl::addConfigurationObject(
        {terminals.dev1, {{kPropertySimulated, 1}, {kPropertyProductNumber, record.productNumber}}, {}});
    // The new expert is constructed before reset destroys the previous one, so for a moment both
    // exist.
    expert.reset(new (std::nothrow) tAORefactorDeviceExpert());
    tStatus2 status;
    tAORefactorDeviceExpertTestAccess::initialize(*expert, facade, object, &record, status);
    return status;
  }
  tStatus2 add(const char16_t* channel, const char16_t* physical) {
    halmuControl::tPhysicalChannelChain chain;
    // The chain holds the one physical channel and is gone when add returns; the status of
    // createChannel is the result.
    chain.add(halmuControl::tPhysicalChannelChain::make(physical));
    tStatus2 status;
    expert->createChannel(nArbo200::tString(channel), chain.top(), status);
    return status;
  }
  // Gives the tags in the order the report items were added, so a comparison checks order as well
  // as content. A status without a description gives an empty list.
  static std::vector<std::int64_t> tags(const tStatus2& status) {
    std::vector<std::int64_t> out;
    if (status.getDescription() != nullptr) {
      for (const auto& item : status.getDescription()->getReportItems()) out.push_back(item.tag);
    }
    return out;
  }

  // The terminals, facade, record and ao are declared before the expert. Members are destroyed in
  // reverse order, so what the expert was given by address outlives it even without the reset in
  // TearDown.
  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* object = nullptr;
  nHolvar100::tDeviceDescription record{};
  nHolvar100::tAODescription ao{};
  std::unique_ptr<tAORefactorDeviceExpert> expert;
};

TEST_F(AODevice, InitializeMakesTheTimingExpertTheDMASideAndTheRecords) {
  ASSERT_EQ(make().getCode(), 0);
  ASSERT_NE(expert->timingExpert(), nullptr);
  ASSERT_NE(expert->dmaExpert(), nullptr);
  // Attaching makes exactly one DMA slot call, 44. Its counterpart is 46, which the destructor
  // makes last, as the end of this test checks together with the count of live output experts
  // returning to 0.
  ASSERT_EQ(covauControl::slotCalls().size(), 1u);
  EXPECT_EQ(covauControl::slotCalls()[0].slot, 44u);
  EXPECT_EQ(expert->deviceName().toU16String(), u"Dev1");
  EXPECT_EQ(expert->simulated(), 1u);
  EXPECT_EQ(expert->onboardSamples(), 512u);
  EXPECT_EQ(expert->groundReferenceStrategy().dacPrimitiveID, expert->dacPrimitiveID());
  EXPECT_EQ(expert->groundReferenceStrategy().forceSend, 1u);
  tStatus2 status;
  for (nArbo200::tAttributeID id :
       {kAttrAOBufferSize, kAttrAOOnboardBufferSize, kAttrAORegenerationMode, kAttrAOWaitMode, kAttrAOSleepTime,
        kAttrAODACReplies259, kAttrAODACNames259, kAttrAODACReplies260, kAttrAODACNames260}) {
    EXPECT_NE(expert->queryDeviceAttributePtr(id, status), nullptr) << id;
  }
  // 512 is the starting value, equal to onboardSamples. A compile replaces it, for instance by 256
  // in the buffered test below.
  EXPECT_EQ(expert->onboardBufferSize.coerced(), 512u);
  EXPECT_NE(expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status), nullptr);
  expert.reset();
  EXPECT_EQ(covauControl::liveOutputExperts(), 0);
  EXPECT_EQ(covauControl::slotCalls().back().slot, 46u);
}

TEST_F(AODevice, InitializeRefusals) {
  // Entry 5 names a timing expert class that cannot be made, and attach answers with kNullPointer.
  // The names are static because ao keeps just a pointer to them.
  static const char* const kNoTimingExpert[15] = {"nHolvar100::tAO_DACSupervisor",  "", "", "", "",
                                                  "holvaruTest::noSuchTimingExpert"};
  static const nHolvar100::tAOClassNames kNames{{kNoTimingExpert[0], kNoTimingExpert[1], kNoTimingExpert[2],
                                                 kNoTimingExpert[3], kNoTimingExpert[4], kNoTimingExpert[5], "", "", "",
                                                 "", "", "", "", "", ""}};
  ao.classNames = &kNames;
  EXPECT_EQ(make().getCode(), nHolvar100::kNullPointer);
  expert.reset();
  // Copying the record afresh drops the class names set above, so the next failure comes from the
  // DMA output expert alone.
  use(28);
  covauControl::failNextOutputExpert(nHolvar100::kOutOfMemory);
  EXPECT_EQ(make().getCode(), nHolvar100::kOutOfMemory);
  use(28);
  // A sample width of 0 is refused while attaching, before a channel exists.
  ao.sampleWidth = 0;
  EXPECT_EQ(make().getCode(), nHolvar100::kInvalidArgument);
}

TEST_F(AODevice, ChannelsAndTheirRetriever) {
  ASSERT_EQ(make().getCode(), 0);
  EXPECT_EQ(add(u"a", u"ao1").getCode(), 0);
  // The physical channel is what must be unique: the name b is new, but ao1 is taken. The refused
  // adds leave nothing behind, so four calls to add end with two channels.
  const tStatus2 duplicate = add(u"b", u"ao1");
  EXPECT_EQ(duplicate.getCode(), nHolvar100::kDuplicatePhysicalChannel);
  EXPECT_EQ(tags(duplicate), (std::vector<std::int64_t>{30, 69, 1}));
  const tStatus2 unknown = add(u"c", u"ao9");
  EXPECT_EQ(unknown.getCode(), nHolvar100::kPhysicalChannelNotFound);
  EXPECT_EQ(tags(unknown), (std::vector<std::int64_t>{1, 30}));
  EXPECT_EQ(add(u"d", u"ao3").getCode(), 0);
  ASSERT_EQ(expert->channelCount(), 2u);
  // Channels stand in the order they were added, while their index comes from the physical name.
  // Position 1 therefore holds index 3, for ao3.
  EXPECT_EQ(expert->channel(0)->getChannelIndex(), 1u);
  EXPECT_EQ(expert->channel(1)->getChannelIndex(), 3u);
  ASSERT_NE(expert->calibrationRetriever(), nullptr);
  EXPECT_STREQ(expert->calibrationRetriever()->getClass()->getName(), "nHoldex100::tDummyAOCalibrationDataRetriever");

  tStatus2 status;
  // A name that matches no channel leaves the list as it is. Names are compared without regard to
  // case, so A removes the channel a, and the channel behind it moves down to position 0.
  expert->disableChannel(nArbo200::tString(u"nobody"), status);
  EXPECT_EQ(expert->channelCount(), 2u);
  expert->disableChannel(nArbo200::tString(u"A"), status);
  ASSERT_EQ(expert->channelCount(), 1u);
  EXPECT_EQ(expert->channel(0)->getChannelIndex(), 3u);
}

TEST_F(AODevice, ConsecutiveChannelsWhereTheRecordAsks) {
  ao.consecutiveChannelFlag = 1;
  ASSERT_EQ(make().getCode(), 0);
  EXPECT_EQ(add(u"a", u"ao0").getCode(), 0);
  // After ao0 the next channel has to be ao1, so ao2 is refused. The refused channel does not
  // become the last one, and ao1 is still accepted afterwards.
  EXPECT_EQ(add(u"b", u"ao2").getCode(), kChannelsNotConsecutive);
  EXPECT_EQ(add(u"c", u"ao1").getCode(), 0);
}

TEST_F(AODevice, AFailedRetrieverIsMadeAgain) {
  nHolvar100::tCalibrationDescription calibration = *nHolvar100::kDeviceDescriptions[28]->calibration;
  calibration.aoRetrieverClass = "holvaruTest::tFlakyAORetriever";
  ASSERT_EQ(make().getCode(), 0);
  // The calibration is put in place after make, through the record whose address the expert holds.
  // The retriever class is thus looked up when a channel is added and not while attaching.
  record.calibration = &calibration;
  tFlakyRetriever::gMade = 0;
  // The add fails with the code of the failed load and the expert keeps no retriever. Repeating it
  // with the same names succeeds, so the first attempt left neither a half-loaded retriever nor a
  // channel that would count as a duplicate of ao0.
  EXPECT_EQ(add(u"a", u"ao0").getCode(), -50150);
  EXPECT_EQ(expert->calibrationRetriever(), nullptr);
  EXPECT_EQ(add(u"a", u"ao0").getCode(), 0);
  EXPECT_EQ(tFlakyRetriever::gMade, 2);
  EXPECT_NE(expert->calibrationRetriever(), nullptr);
}

TEST_F(AODevice, ChannelsMustAgree) {
  struct tCase {
    nArbo200::tAttributeID id;
  } cases[] = {
      {kAttrAOTransferCondition}, {kAttrAOFamilyTransfer12289}, {kAttrAOGroundingAllowed}, {kAttrAOOnboardOnly}};
  for (const tCase& k : cases) {
    // A fresh expert per attribute keeps the disagreement made for one from showing up in the
    // next.
    ASSERT_EQ(make().getCode(), 0);
    ASSERT_EQ(add(u"a", u"ao0").getCode(), 0);
    ASSERT_EQ(add(u"b", u"ao1").getCode(), 0);
    tStatus2 status;
    auto* attribute = expert->channel(1)->queryChannelAttributePtr(k.id, status);
    ASSERT_NE(attribute, nullptr) << k.id;
    // The attributes are of two value types, and the cast gives null for the wrong one. Adding 1
    // to the coerced value of the second channel makes it differ from the first whatever the
    // default is.
    if (auto* u = nTrell100::cast<nArbo200::tAttribute<std::uint32_t>>(attribute)) {
      u->setCoercedValue(u->coerced() + 1, status);
    } else if (auto* e = nTrell100::cast<nArbo200::tAttribute<std::int32_t>>(attribute)) {
      e->setCoercedValue(e->coerced() + 1, status);
    }
    for (std::size_t i = 0; i < 2; ++i) {
      tAttributeAccess::hostSet(expert->channel(i)->outputMaximum, 1.0, status);
    }
    tStatus2 analyzed;
    expert->analyzeChannels(analyzed);
    EXPECT_EQ(analyzed.getCode(), nHolvar100::kAttributeMustMatchAcrossChannels) << k.id;
    const auto& items = analyzed.getDescription()->getReportItems();
    ASSERT_GE(items.size(), 3u);
    // The third report item carries the ID of the attribute in disagreement, hence the check for
    // at least three items first.
    EXPECT_EQ(items[2].integers.at(0), k.id);
  }
}

TEST_F(AODevice, OnboardOnlyNeedsRegenerationAndNoProgrammedIO) {
  ASSERT_EQ(make().getCode(), 0);
  ASSERT_EQ(add(u"a", u"ao0").getCode(), 0);
  tStatus2 status;
  tAttributeAccess::hostSet(expert->channel(0)->outputMaximum, 1.0, status);
  expert->channel(0)->onboardOnly.setCoercedValue(1, status);
  // The value 10381 leaves the regeneration flag in the summary as it was. A new expert has 0, so
  // the first analysis refuses; kRegenerationAllowed then turns the flag to 1, and setting 10381
  // again keeps that 1. The three analyses must therefore run in this order on the same expert.
  tAttributeAccess::hostSet(expert->regenerationMode, 10381, status);  // keeps 0 of a new expert
  tStatus2 first;
  expert->analyzeChannels(first);
  EXPECT_EQ(first.getCode(), kOnboardOnlyWithoutRegeneration);
  tAttributeAccess::hostSet(expert->regenerationMode, kRegenerationAllowed, status);
  // Forcing the desired value to programmed I/O is enough for analyzeChannels to refuse; the
  // coerced value is not touched here.
  tAttributeAccess::forceDesired(expert->channel(0)->transferMechanism, kTransferProgrammedIO, 1);
  tStatus2 second;
  expert->analyzeChannels(second);
  EXPECT_EQ(second.getCode(), kOnboardOnlyWithProgrammedIO);
  tAttributeAccess::hostSet(expert->regenerationMode, 10381, status);  // keeps the 1 now
  tStatus2 third;
  expert->analyzeChannels(third);
  EXPECT_EQ(expert->summary().regenerationAllowed, 1u);
}

TEST_F(AODevice, DACRepliesAndTheNamesReadAfterThem) {
  ASSERT_EQ(make().getCode(), 0);
  ASSERT_EQ(add(u"first", u"ao0").getCode(), 0);
  ASSERT_EQ(add(u"second", u"ao1").getCode(), 0);
  facade.setStrictControls(true);
  // Of the eight reply bytes just the fifth is not zero. With two channels in the task, replies259
  // reads as 5 and names259 lists the second channel alone.
  facade.scriptReply({expert->dacPrimitiveID(), 259}, {0, 0, 0, 0, 5, 0, 0, 0});
  tStatus2 status;
  // The replies have to be read before the names, since names259 is answered from what this read
  // fetched.
  EXPECT_EQ(expert->replies259.getCoercedValue(status), 5u);
  const auto& names = expert->names259.getCoercedValue(status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(names.size(), 1u);
  EXPECT_EQ(names[0].toU16String(), u"second");
  // One read of the replies is good for one read of the names. A second one without fresh replies
  // is out of order, and the names kept from before are emptied instead of being left stale.
  tStatus2 again;
  expert->names259.getCoercedValue(again);
  EXPECT_EQ(again.getCode(), nHolvar100::kControlOperationOutOfOrder);
  EXPECT_TRUE(expert->names259.coerced().empty());
  tStatus2 other;
  // retrieve serves the attributes the expert knows; one that belongs to nobody is refused with
  // kInvalidArgument.
  nArbo200::tAttribute<std::uint32_t> stranger(1);
  expert->retrieve(stranger, other);
  EXPECT_EQ(other.getCode(), nHolvar100::kInvalidArgument);
}

// A compiled task: the driver answers control 28 as in the documented example.
struct AOCompile : AODevice {
  void SetUp() override {
    AODevice::SetUp();
    gantuControl::tDriverScript script;
    script.deviceGUID = terminals.dev1;
    script.replies[28] = {0x00, 0x53, 0x07, 0x00};  // 480000
    // The simulated driver answers as long as this pointer is held. Resetting it makes the device
    // unknown to the next compile.
    driver = gantuControl::makeDriverSimulation(script);
    // These three numbers come back in the buffered test: 77 as the primitive ID of the data
    // specifications, 42 and 43 as two words of the DMA settings.
    covauControl::scriptSlots(77, 42, 43);
  }
  // One status runs through the analysis and the compile, so the code returned may come from
  // either. A test can call this repeatedly on the same expert, which is how recompiling is
  // checked.
  std::int32_t compile() {
    tStatus2 status;
    expert->analyzeChannels(status);
    expert->compile(status);
    return status.getCode();
  }
  // Makes a fresh expert, so the record must be chosen and edited before this call. A failing
  // ASSERT here leaves this helper and not the test that called it.
  void twoChannels(double low, double high) {
    ASSERT_EQ(make().getCode(), 0);
    ASSERT_EQ(add(u"a", u"ao0").getCode(), 0);
    ASSERT_EQ(add(u"b", u"ao1").getCode(), 0);
    for (std::size_t i = 0; i < 2; ++i) {
      tStatus2 status;
      tAttributeAccess::hostSet(expert->channel(i)->outputMinimum, low, status);
      tAttributeAccess::hostSet(expert->channel(i)->outputMaximum, high, status);
      ASSERT_EQ(status.getCode(), 0);
    }
  }
  // Returns the control operations of one phase in the order they were added: 0 is commit, 1
  // start, 2 stop and 3 uncommit. The adder is new for each call, so phases do not run together.
  std::vector<nPavo100::tControlOperation> phase(int which) {
    halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> adder;
    tStatus2 status;
    if (which == 0) expert->addCommitControlOperations(adder, status);
    if (which == 1) expert->addStartControlOperations(adder, status);
    if (which == 2) expert->addStopControlOperations(adder, status);
    if (which == 3) expert->addUncommitControlOperations(adder, status);
    return adder.items();
  }
  std::vector<std::uint32_t> slots() const {
    std::vector<std::uint32_t> out;
    for (const auto& call : covauControl::slotCalls()) out.push_back(call.slot);
    return out;
  }
  std::shared_ptr<gantuControl::tDriverSimulation> driver;
};

TEST_F(AOCompile, OnDemandOutputOnTheMultifunctionDevice) {
  use(5);  // USB-L503
  twoChannels(0.0, 5.0);
  ASSERT_EQ(compile(), 0);
  const auto& dac = expert->dacSettings();
  ASSERT_EQ(dac.channels.size(), 2u);
  // A range of 0 to 5 V gives bipolar 0, where the range of -5 to 5 V in the next test gives 1.
  // The transfer kind is likewise 0 on demand and 1 when buffered.
  for (std::uint32_t i = 0; i < 2; ++i) {
    const auto& r = dac.channels[i];
    EXPECT_EQ(r.dacIndex, i);
    EXPECT_EQ(r.transferKind, 0);
    EXPECT_EQ(r.bipolar, 0);
    EXPECT_EQ(r.referenceSelect, 1);
    EXPECT_EQ(r.offsetSelect, 7);
    EXPECT_EQ(r.identifier.getNumber(), static_cast<std::int32_t>(i));
  }
  EXPECT_EQ(dac.field1, 0xFFFFFFFFu);
  const auto& immediate = expert->immediateSettings();
  EXPECT_EQ(immediate.transferWord, 2u);
  EXPECT_EQ(immediate.dacPrimitiveID, expert->dacPrimitiveID());
  // Without a sample clock the record refers to no timing primitive, and the ID stays all ones.
  // The DMA settings of a buffered task carry the timing expert's real ID instead.
  EXPECT_EQ(immediate.timingPrimitiveID, 0xFFFFFFFFu);
  EXPECT_STREQ(immediate.primitiveFactoryClass.c_str(), "nHolvar100::tAOImmedTransferPrimitiveFactory");
  EXPECT_EQ(immediate.simulatedFlag, 1u);
  const nCaddo200::tTerminal& terminal = expert->terminal();
  // Two channels of 2 bytes make a raw width of 4, which agrees with the byte offsets 0 and 2
  // checked below.
  EXPECT_EQ(terminal.rawDataWidth(), 4u);
  EXPECT_EQ(terminal.primitiveID(), expert->immediatePrimitiveID());
  EXPECT_EQ(terminal.maskingEnabled(), 1u);
  const std::uint32_t* order = terminal.setOrder();
  EXPECT_TRUE(order[0] < order[1] && order[1] < order[2] && order[2] < order[3] && order[3] < order[4]);
  using tOps = std::vector<nPavo100::tControlOperation>;
  // The DAC primitive is first at commit and last at uncommit. Starting needs no operation at all
  // on demand, while stopping still sends one to the immediate transfer primitive.
  EXPECT_EQ(phase(0).front(), (nPavo100::tControlOperation{expert->dacPrimitiveID(), 1}));
  EXPECT_TRUE(phase(1).empty());
  EXPECT_EQ(phase(2), (tOps{{expert->immediatePrimitiveID(), 3}}));
  EXPECT_EQ(phase(3).back(), (nPavo100::tControlOperation{expert->dacPrimitiveID(), 4}));
  EXPECT_EQ(expert->channel(0)->deviceScalingCoefficients.getDesiredValue().size(), 2u);
  EXPECT_EQ(expert->channel(0)->dataSpecification().byteOffset(), 0u);
  EXPECT_EQ(expert->channel(1)->dataSpecification().byteOffset(), 2u);

  // A buffer without a sample clock.
  tStatus2 status;
  // The expert has just compiled without error. Giving it a buffer of 1000 samples while the
  // timing stays on demand is enough to make the next compile fail.
  tAttributeAccess::forceDesired(expert->bufferSize, std::uint64_t{1000}, 1);
  expert->bufferSize.setCoercedValue(1000, status);
  EXPECT_EQ(compile(), -200217);
}

TEST_F(AOCompile, BufferedOutputOnTheModuleCarrierAndBackToOnDemand) {
  twoChannels(-5.0, 5.0);
  tStatus2 status;
  auto& timing = *expert->timingExpert();
  tAttributeAccess::hostSet(timing.sampleTimingType, kSampleTimingSampleClock, status);
  tAttributeAccess::hostSet(expert->bufferSize, std::uint64_t{1000}, status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(compile(), 0);
  // The 512 of a new expert has become 256 in the compile; the transfer mechanism and wait mode
  // below are likewise coerced without the test having set them.
  EXPECT_EQ(expert->onboardBufferSize.coerced(), 256u);
  EXPECT_EQ(expert->channel(0)->transferMechanism.coerced(), kTransferUSBBulk);
  EXPECT_EQ(expert->waitMode.coerced(), 12547);
  const auto& dac = expert->dacSettings();
  // The task has two channels, but a buffered compile on this record describes four DACs. The
  // entries beyond the task are filled in as well, with their own index and the bipolar setting.
  // Recompiled on demand, the list shrinks to two.
  ASSERT_EQ(dac.channels.size(), 4u);
  EXPECT_EQ(dac.channels[2].dacIndex, 2u);
  EXPECT_EQ(dac.channels[3].bipolar, 1);
  EXPECT_EQ(dac.channels[0].transferKind, 1);
  const auto& dma = expert->dmaSettings();
  EXPECT_EQ(dma.continuousFlag, 1);
  EXPECT_EQ(dma.expertWord43, 43u);
  EXPECT_EQ(dma.expertWord42, 42u);
  EXPECT_EQ(dma.timingPrimitiveID, timing.timingPrimitiveID());
  EXPECT_EQ(dma.sampleWidth, 2u);
  const std::vector<std::uint32_t> log = slots();
  // Gives the first argument of the first call to that slot which has any. If there is none the
  // result is 0xDEAD, so a call that never came fails the comparison with a value that stands out.
  auto argumentOf = [](std::uint32_t slot) {
    for (const auto& call : covauControl::slotCalls())
      if (call.slot == slot && !call.arguments.empty()) return call.arguments[0];
    return std::uint64_t{0xDEAD};
  };
  EXPECT_EQ(argumentOf(57), 3u);
  EXPECT_EQ(argumentOf(58), 1u);
  EXPECT_EQ(argumentOf(61), 1024u);
  EXPECT_EQ(argumentOf(72), 512u);
  EXPECT_EQ(log.back(), 4u);
  EXPECT_EQ(expert->channel(1)->dataSpecification().primitiveID(), 77u);
  const auto& timingRecord = timing.timingSettings().getSettings();
  EXPECT_EQ(timingRecord.divisor, 12000u);
  EXPECT_EQ(timingRecord.hasBuffer, 1u);
  EXPECT_EQ(timingRecord.transferConditionCode, 1);
  EXPECT_EQ(timingRecord.channelIndexList.size(), 2u);
  const auto commit = phase(0);
  EXPECT_EQ(commit.front(), (nPavo100::tControlOperation{expert->dacPrimitiveID(), 1}));
  EXPECT_EQ(commit.back(), (nPavo100::tControlOperation{covauControl::kDMAExpertPrimitiveID, 0xD0}));
  {
    // The four lists whole: the timing expert's own operations around the DMA's.
    using tOps = std::vector<nPavo100::tControlOperation>;
    // Asks the timing expert directly for its operations, so the lists below can be compared whole
    // without spelling out what belongs to that expert.
    auto timingPhase = [&](int which) {
      halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> adder;
      tStatus2 own;
      if (which == 0) timing.addCommitControlOperations(adder, own);
      if (which == 1) timing.addStartControlOperations(adder, own);
      if (which == 2) timing.addStopControlOperations(adder, own);
      if (which == 3) timing.addUncommitControlOperations(adder, own);
      return adder.items();
    };
    const std::uint32_t d = expert->dacPrimitiveID(), m = expert->dmaPrimitiveID();
    const std::uint32_t t = timing.timingPrimitiveID(), x = covauControl::kDMAExpertPrimitiveID;
    auto joined = [](std::initializer_list<tOps> parts) {
      tOps out;
      for (const tOps& part : parts) out.insert(out.end(), part.begin(), part.end());
      return out;
    };
    // Checked on its own because an empty list would make the comparison below pass without
    // showing where the timing operations go.
    const tOps timingCommit = timingPhase(0);
    ASSERT_FALSE(timingCommit.empty());
    EXPECT_EQ(timingCommit.back(), (nPavo100::tControlOperation{t, 1}));
    // Commit goes DAC, timing, DMA primitive, DMA expert, and uncommit runs through the same four
    // backwards. An operation placed elsewhere breaks this nesting.
    EXPECT_EQ(commit, joined({{{d, 1}}, timingCommit, {{m, 1}, {x, 0xD0}}}));
    // The DMA side is started before the timing expert, so data is on its way before samples are
    // clocked. Stopping is the mirror image: timing first, then the DMA, with 4101 sent to the two
    // primitives in the reverse order of 4100.
    EXPECT_EQ(phase(1), joined({{{t, 4100}, {m, 4100}, {x, 0xD1}, {m, 2}}, timingPhase(1)}));
    EXPECT_EQ(phase(2), joined({timingPhase(2), {{m, 3}, {x, 0xD2}, {m, 4101}, {t, 4101}}}));
    EXPECT_EQ(phase(3), joined({{{x, 0xD3}, {m, 4}}, timingPhase(3), {{d, 4}}}));
  }
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> added;
  std::uint32_t provided = 0;
  expert->addTerminals(added, provided, status);
  EXPECT_EQ(provided, 1u);
  EXPECT_EQ(slots().back(), 1000u);

  // Recompiled on demand: the DMA record goes, slot 46 once, the immediate one comes.
  tAttributeAccess::hostSet(timing.sampleTimingType, kSampleTimingOnDemand, status);
  // The buffer has to go together with the sample clock: left at 1000, on-demand timing would be
  // refused, as the end of the previous test shows.
  tAttributeAccess::hostSet(expert->bufferSize, std::uint64_t{0}, status);
  tAttributeAccess::hostSet(expert->channel(0)->transferMechanism, kTransferProgrammedIO, status);
  tAttributeAccess::hostSet(expert->channel(1)->transferMechanism, kTransferProgrammedIO, status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(compile(), 0);
  // Slot 46 releases what slot 44 acquired. The log covers both compiles, and the expert is still
  // alive, so the single call comes from the switch to on demand.
  int releases = 0;
  for (std::uint32_t slot : slots()) releases += slot == 46 ? 1 : 0;
  EXPECT_EQ(releases, 1);
  EXPECT_EQ(facade.findRecord(expert->dmaPrimitiveID(), nPavo100::tEnvironmentID(2, 0, "")), nullptr);
  EXPECT_NE(facade.findRecord(expert->immediatePrimitiveID(), nPavo100::tEnvironmentID(2, 0, "")), nullptr);
  EXPECT_EQ(expert->dacSettings().channels.size(), 2u);
}

TEST_F(AOCompile, OtherDriverAnswerAndUnknownDevice) {
  // With this answer to control 28 the compile arrives at an onboard size of 32 in place of the
  // initial 512.
  driver->script.replies[28] = {1, 0, 0, 0};
  twoChannels(-1.0, 1.0);
  ASSERT_EQ(compile(), 0);
  EXPECT_EQ(expert->onboardBufferSize.coerced(), 32u);
  // The same expert compiled a moment ago, yet it now fails: the driver is asked again on each
  // compile and its earlier answer is not reused.
  driver.reset();
  EXPECT_EQ(compile(), gantuControl::kUnknownDevice);
}

TEST_F(AOCompile, GroundingRefusedAtCompileAndTheStrategyInstalled) {
  twoChannels(-1.0, 1.0);
  // One grounded channel of the two is enough for the refusal. Once it is set back to 0 the same
  // expert compiles, so the failure leaves no mark.
  tAttributeAccess::forceDesired(expert->channel(1)->referenceGrounded, 1u, 1);
  EXPECT_EQ(compile(), -200669);
  tAttributeAccess::forceDesired(expert->channel(1)->referenceGrounded, 0u, 1);
  ASSERT_EQ(compile(), 0);
  // The attribute points at the strategy object inside the expert, so all use of it has to end
  // before the expert is destroyed.
  EXPECT_EQ(expert->channel(1)->referenceGrounded.committalStrategy(), &expert->groundReferenceStrategy());
}

}  // namespace

namespace {

// One row per refusal of the compile, on the K415's data with what each needs.
TEST_F(AOCompile, RefusalsOfTheCompile) {
  // Changes to the record itself, which have to be in place before the expert is made: kNoDefaults
  // removes the transfer defaults and kFamily5 puts in a family description that starts with 5.
  enum eEdit { kNone, kNoDefaults, kFamily5 };
  struct tCase {
    const char* what;
    eEdit edit;
    std::int32_t timing;  // 4935
    std::int32_t acquisition;
    std::int64_t buffer;     // -1: left alone
    std::int32_t mechanism;  // 0: left alone
    std::int32_t waitMode;   // 0: left alone
    std::uint64_t onboard;   // 0: left alone
    bool onboardOnly, set6287, set10895;
    std::int32_t code;
  } cases[] = {
      {"programmed I/O with a sample clock", kNone, 10388, 10123, 1000, 10264, 0, 0, false, false, false, -201026},
      {"no transfer defaults", kNoDefaults, 10388, 10123, 1000, 0, 0, 0, false, false, false, -50150},
      {"buffer above the onboard buffer", kNone, 10388, 10123, 1000, 0, 0, 0, true, false, false, -200341},
      {"onboard size of the user", kNone, 10388, 10123, 1000, 0, 0, 100, false, false, false, -200077},
      {"wait mode on demand", kNone, 10390, 10123, -1, 0, 12524, 0, false, false, false, -200923},
      {"waiting for interrupts", kNone, 10388, 10123, 1000, 0, 12523, 0, false, false, false, -200691},
      {"buffered programmed I/O", kFamily5, 10388, 10123, 1000, 10264, 0, 0, false, false, false, -200767},
      {"6287 on a buffered task", kNone, 10388, 10123, 1000, 0, 0, 0, false, true, false, -200169},
      {"DMA without a buffer", kNone, 10390, 10123, 0, 12590, 0, 0, false, false, false, -200768},
      {"DMA on single point", kNone, 10388, 12522, 1000, 12590, 0, 0, false, false, false, -200769},
      {"buffer on single point", kNone, 10388, 12522, 1000, 0, 0, 0, false, false, false, -200690},
      {"buffer beyond 64 bits", kNone, 10388, 10123, static_cast<std::int64_t>(1ull << 62), 0, 0, 0, false, false,
       false, nHolvar100::kCountTooLargeFor32Bits},
      {"10895 on another family", kFamily5, 10388, 10123, 1000, 0, 0, 0, false, false, true,
       nHolvar100::kAttributeNotForThisDeviceFamily},
  };
  for (const tCase& k : cases) {
    use(28);
    // record.family may point at this local, so the expert is destroyed at the end of the pass
    // while the local still exists. The use(28) of the next pass replaces the pointer before
    // anything reads it.
    nHolvar100::tDeviceFamilyDescription family{5, 2, 1, 0, 0};
    if (k.edit == kNoDefaults) ao.transferDefaults = nullptr;
    if (k.edit == kFamily5) record.family = &family;
    twoChannels(-1.0, 1.0);
    tStatus2 status;
    auto& timing = *expert->timingExpert();
    // Timing, acquisition, buffer, wait mode and mechanism are written both as desired and as
    // coerced value, so a row does not depend on which of the two the compile consults.
    tAttributeAccess::forceDesired(timing.sampleTimingType, k.timing, 1);
    timing.sampleTimingType.setCoercedValue(k.timing, status);
    tAttributeAccess::forceDesired(timing.acquisitionType, k.acquisition, 1);
    timing.acquisitionType.setCoercedValue(k.acquisition, status);
    // Here -1 means left alone because 0 is a case of its own, DMA without a buffer. The largest
    // row, 2^62 samples, still fits the signed field, but times 2 channels and 2 bytes it is 2^64,
    // one more than 64 bits can hold.
    if (k.buffer >= 0) {
      tAttributeAccess::forceDesired(expert->bufferSize, static_cast<std::uint64_t>(k.buffer), 1);
      expert->bufferSize.setCoercedValue(static_cast<std::uint64_t>(k.buffer), status);
    }
    if (k.waitMode != 0) {
      tAttributeAccess::forceDesired(expert->waitMode, k.waitMode, 1);
      expert->waitMode.setCoercedValue(k.waitMode, status);
    }
    // Just the desired value is forced, because the coerced onboard size is worked out by the
    // compile. A size asked for by the user, 100 here, is what this device refuses.
    if (k.onboard != 0) tAttributeAccess::forceDesired(expert->onboardBufferSize, k.onboard, 1);
    for (std::size_t i = 0; i < 2; ++i) {
      tAORefactorChannelExpert& c = *expert->channel(i);
      if (k.mechanism != 0) {
        tAttributeAccess::forceDesired(c.transferMechanism, k.mechanism, 1);
        c.transferMechanism.setCoercedValue(k.mechanism, status);
      }
      // This row has a buffer of 1000 samples, while two buffered channels on this device get an
      // onboard size of 256, so the data cannot stay onboard.
      if (k.onboardOnly) c.onboardOnly.setCoercedValue(1, status);
      if (k.set6287) tAttributeAccess::forceDesired(c.attribute6287, 1u, 1);
      if (k.set10895) tAttributeAccess::forceDesired(c.familyTransfer10895, 5u, 1);
    }
    // Stops the test if a setter failed, so that an error in the preparation is not taken for the
    // refusal the row expects.
    ASSERT_EQ(status.getCode(), 0) << k.what;
    EXPECT_EQ(compile(), k.code) << k.what;
    expert.reset();
  }
}

// 6287 set by the user where the transfer cannot honour it, and the sizes a
// sample multiple above 1 must divide (the records all have 1).
TEST_F(AOCompile, Refusals6287AndSampleMultiples) {
  // The rows come in contrasting pairs. The first and third differ just in set6287, so the refusal
  // is due to that attribute; the last row takes the odd sizes of 1001 that the finite rows refuse
  // and passes because the output is continuous.
  struct tCase {
    const char* what;
    // With a multiple of 4, 1000 divides evenly, while 1001 leaves 1; even over both channels 2002
    // leaves 2. With a multiple of 2 and a single channel, a block of 5 leaves 1.
    std::uint32_t multiple;
    std::size_t channels;
    std::int32_t timing, acquisition;
    std::uint64_t buffer, samples, block;
    bool set6287;
    std::uint32_t value8608;
    std::int32_t code;
  } cases[] = {
      {"6287 with on-demand timing", 1, 2, 10390, 10123, 0, 0, 0, true, 1, -200830},
      {"6287 on single point", 1, 2, 10388, 12522, 0, 0, 0, true, 0, -200995},
      {"6287 not set, on demand with 8608", 1, 2, 10390, 10123, 0, 0, 0, false, 1, 0},
      {"samples not a multiple", 4, 2, 10388, 10178, 1000, 1001, 0, false, 0, -200692},
      {"buffer not a multiple", 4, 2, 10388, 10178, 1001, 1000, 0, false, 0, -200693},
      {"odd block of one channel", 2, 1, 10388, 10178, 1000, 1000, 5, false, 0, -200917},
      {"multiples met", 4, 2, 10388, 10178, 1000, 1000, 0, false, 0, 0},
      {"continuous output skips the multiples", 4, 2, 10388, 10123, 1001, 1001, 0, false, 0, 0},
  };
  for (const tCase& k : cases) {
    SCOPED_TRACE(k.what);
    use(28);
    // Has to follow use, which overwrites ao, and to precede make, so the expert is attached to a
    // record with the edited multiple.
    ao.sampleMultiple = k.multiple;
    ASSERT_EQ(make().getCode(), 0);
    const char16_t* physical[] = {u"ao0", u"ao1"};
    const char16_t* names[] = {u"a", u"b"};
    tStatus2 status;
    for (std::size_t i = 0; i < k.channels; ++i) {
      ASSERT_EQ(add(names[i], physical[i]).getCode(), 0);
      tAttributeAccess::hostSet(expert->channel(i)->outputMinimum, -1.0, status);
      tAttributeAccess::hostSet(expert->channel(i)->outputMaximum, 1.0, status);
      if (k.set6287) tAttributeAccess::forceDesired(expert->channel(i)->attribute6287, 1u, 1);
    }
    auto& timing = *expert->timingExpert();
    tAttributeAccess::forceDesired(timing.sampleTimingType, k.timing, 1);
    timing.sampleTimingType.setCoercedValue(k.timing, status);
    tAttributeAccess::forceDesired(timing.acquisitionType, k.acquisition, 1);
    timing.acquisitionType.setCoercedValue(k.acquisition, status);
    tAttributeAccess::forceDesired(timing.onDemandTiming, k.value8608, 1);
    timing.onDemandTiming.setCoercedValue(k.value8608, status);
    // The buffer is written in each row, 0 included, unlike in the table above. For samples and
    // block a 0 means the default is kept.
    tAttributeAccess::forceDesired(expert->bufferSize, k.buffer, 1);
    expert->bufferSize.setCoercedValue(k.buffer, status);
    if (k.samples != 0) {
      tAttributeAccess::forceDesired(timing.samplesPerChannel, k.samples, 1);
      timing.samplesPerChannel.setCoercedValue(k.samples, status);
    }
    if (k.block != 0) {
      tAttributeAccess::forceDesired(timing.blockSize, k.block, 1);
      timing.blockSize.setCoercedValue(k.block, status);
    }
    ASSERT_EQ(status.getCode(), 0);
    // The compile helper returns just the code; the status is kept here because the report items
    // are compared as well.
    tStatus2 compiled;
    expert->analyzeChannels(compiled);
    expert->compile(compiled);
    EXPECT_EQ(compiled.getCode(), k.code);
    if (k.code == -200692 || k.code == -200693) {
      // The offending size and the channel count.
      EXPECT_EQ(tags(compiled), (std::vector<std::int64_t>{43, 83, 43, 83}));
    }
    expert.reset();
  }
}

}  // namespace

namespace {

TEST_F(AOCompile, FailedAllocationsAndAddsAreRecoveredByTheNextCompile) {
  for (bool buffered : {false, true}) {
    int failures = 0;
    for (std::uint64_t n = 1; n < 400; ++n) {
      use(28);
      twoChannels(-1.0, 1.0);
      tStatus2 status;
      if (buffered) {
        tAttributeAccess::hostSet(expert->timingExpert()->sampleTimingType, kSampleTimingSampleClock, status);
        tAttributeAccess::hostSet(expert->bufferSize, std::uint64_t{1000}, status);
      }
      // Armed after the expert and its channels are set up, so n counts allocations of the
      // analysis and the compile alone.
      boskuControl::failAllocationAt(n);
      const std::int32_t first = compile();
      // Disarmed before anything else runs: if the compile made fewer than n allocations, the
      // pending failure would otherwise strike later code.
      boskuControl::failAllocationAt(0);
      if (first == 0) break;
      ++failures;
      EXPECT_EQ(first, nHolvar100::kOutOfMemory) << n << (buffered ? " buffered" : "");
      // The second compile uses the same expert, so whatever the interrupted one had already built
      // or registered must not stand in its way.
      EXPECT_EQ(compile(), 0) << n << (buffered ? " buffered" : "");
      expert.reset();
    }
    // Shows that the loop really met failing allocations and did not end on its first pass.
    EXPECT_GT(failures, 0);
  }
  use(28);
  twoChannels(-1.0, 1.0);
  // Here the facade fails instead of the allocator: the first attempt to add settings is refused,
  // its code comes through unchanged, and the next compile adds the DAC record after all.
  facade.failCall(halmuControl::tFacadeSlot::kAddSettings, 1, -50150);
  EXPECT_EQ(compile(), -50150);
  EXPECT_EQ(compile(), 0);
  EXPECT_NE(facade.findRecord(expert->dacPrimitiveID(), nPavo100::tEnvironmentID(2, 0, "")), nullptr);
}

}  // namespace
