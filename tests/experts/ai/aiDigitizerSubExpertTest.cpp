// The AI digitizer on records of the device table (and synthetic copies) under a fake task: construction,
// the channel list and chain order, the scan list it commits, run-time changes and the status queries.
#include "experts/ai/aiDigitizerSubExpert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "experts/framework/generated/attributeHashes.h"
#include "ferrouControl/configurationObjects.h"
#include "halmuControl/attributes.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/deviceDescription.h"
#include "runtime/core/saturatingConversions.h"
#include "runtime/core/statusCodes.h"
#include "scanCapacityRecord.h"
#include "skarvuControl/protocols.h"
#include "skarvuControl/scanning.h"

namespace nHoldex100 {
namespace {

using halmuControl::tFacadeSlot;
using nHolvar100::tDeviceDescription;
using nWenda100::tStatus2;

constexpr std::uint32_t kSimulatedProperty = 0x58C00025u;
// USBL502 has one converter shared by its channels, USBK410 gives each physical channel its own,
// and USBK405 is the kind 7 device with the auto-zero step. A test picks its record by the
// behaviour it needs.
constexpr std::uint32_t kUSBL502 = 0x717A;
constexpr std::uint32_t kUSBK405 = 29769;
constexpr std::uint32_t kUSBK410 = 0x72FD;

// The lookup status is local and dropped, and callers dereference the result at once, so the
// product passed in must be in the device table.
const tDeviceDescription* record(std::uint32_t product) {
  tStatus2 status;
  return nHolvar100::findDeviceDescription(product, status);
}

// A copy of a record whose front end has a scan list of its own capacity.
using tSyntheticRecord = holvaruTest::tScanCapacityRecord;

// "cA" to "cZ", then "cAA" on.
std::u16string label(std::uint32_t i) {
  // For example 25 gives cZ, 26 gives cAA (26 / 26 - 1 = 0, 26 % 26 = 0) and 63 gives cBL. Names
  // stay distinct and within two letters up to index 701, cZZ.
  std::u16string name = u"c";
  if (i >= 26) name.push_back(static_cast<char16_t>(u'A' + i / 26 - 1));
  name.push_back(static_cast<char16_t>(u'A' + i % 26));
  return name;
}

std::vector<std::u16string> names(const nArbo200::tVector<nArbo200::tString>& list) {
  std::vector<std::u16string> out;
  for (const auto& name : list) out.push_back(name.toU16String());
  return out;
}

class AIDigitizer : public tConfigurationObjectTest {
 protected:
  // The scanning control is reset before a digitizer exists, so protocols scripted by an earlier
  // test cannot reach this one. The map must be tied to the facade before make() hands it to a
  // constructor.
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    skarvuControl::reset();
    map.initialize(&facade, hash, status);
  }
  // The digitizer goes first, while the facade and the map are still alive, because its destructor
  // has to give back its primitive IDs and stored records. The two checks then act as a leak test
  // for each test of this fixture.
  void TearDown() override {
    deleteDigitizer();
    EXPECT_TRUE(facade.outstandingIDs().empty());
    EXPECT_TRUE(facade.storedRecords().empty());
    skarvuControl::reset();
    tConfigurationObjectTest::TearDown();
  }

  // The object carries guid(7) and the simulated flag, which the construction test reads back
  // through deviceGUID and simulated().
  nFerro100::ItessaObject* configuration(std::uint32_t simulated = 1) {
    return ferrouControl::addConfigurationObject({guid(7), {{kSimulatedProperty, simulated}}, {}});
  }
  // The pointer is overwritten without deleting an earlier digitizer, so a test that constructs
  // twice must call deleteDigitizer() in between. Constructor errors are reported through the
  // fixture's status and the object exists all the same.
  void make(const tDeviceDescription* device, nFerro100::ItessaObject* object) {
    digitizer = new (std::nothrow) tAIDigitizerSubExpert(facade, deviceGUID, object, device, map, &identifier, status);
  }
  void make(const tDeviceDescription* device) { make(device, configuration()); }
  // Clearing the pointer lets a test delete early and TearDown() call this again, since deleting
  // null does nothing.
  void deleteDigitizer() {
    delete digitizer;
    digitizer = nullptr;
  }

  // Without a name the channel is called after its input, so "ai0" becomes "Dev1/ai0". The answer
  // is null when the digitizer refuses the channel, with the reason left in status.
  tAIChannelExpert* add(const std::u16string& physical, std::u16string name = u"") {
    if (name.empty()) name = u"Dev1/" + physical;
    const nArbo200::tPhysicalChannelConfiguration chain = halmuControl::tPhysicalChannelChain::make(physical);
    return digitizer->createChannel(nArbo200::tString(name), chain, nullptr, nullptr, status);
  }
  // Inputs are reused in turn: with 8 inputs, channel 9 is cJ on ai1. The input number is written
  // as one digit, so inputs must not exceed 10. A failed ASSERT leaves only this helper, and the
  // calling test carries on.
  void addChannels(std::uint32_t count, std::uint32_t inputs = 8) {
    for (std::uint32_t i = 0; i < count; ++i) {
      const std::u16string physical = u"ai" + std::u16string(1, static_cast<char16_t>(u'0' + i % inputs));
      ASSERT_NE(add(physical, label(i)), nullptr) << status.getCode();
    }
  }
  // One input per run: channels repeated on an input are scan-compatible.
  void addRuns(const std::vector<std::uint32_t>& runs) {
    // n runs on across the inputs to keep names unique: {2, 2} gives cA and cB on ai0, then cC and
    // cD on ai1. The one-digit input number limits runs to ten entries.
    std::uint32_t n = 0;
    for (std::uint32_t input = 0; input < runs.size(); ++input)
      for (std::uint32_t k = 0; k < runs[input]; ++k, ++n) {
        const std::u16string physical = u"ai" + std::u16string(1, static_cast<char16_t>(u'0' + input));
        ASSERT_NE(add(physical, label(n)), nullptr);
      }
  }
  // A missing channel ends the run: every caller dereferences the answer.
  tAIChannelExpert* channel(std::uint32_t index) {
    // The index counts along the current list, not in order of creation, so after
    // analyzeChannels() has reordered the list the same index may give another channel.
    const tAIDigitizerChannelNode* node = digitizer->firstChannel();
    for (; node != nullptr && index > 0; --index) node = node->next();
    tAIChannelExpert* expert = node != nullptr ? node->channel() : nullptr;
    if (expert == nullptr) {
      std::fprintf(stderr, "no channel at index %u\n", index);
      std::abort();
    }
    return expert;
  }
  // A wrong T gives null just as an unknown id may, because the cast is checked at run time. The
  // separate status keeps a failed lookup from disturbing the one the test is checking.
  template <class T>
  nArbo200::tAttribute<T>* attribute(tAIChannelExpert* expert, std::uint32_t id) {
    tStatus2 own;
    return dynamic_cast<nArbo200::tAttribute<T>*>(expert->attributeMap().getAttributePtr(id, own));
  }
  // The references are made afresh for each call, so repeated builds share state only through the
  // digitizer and through the result the caller passes in.
  void build(tAIScanListResult& result, f64k rate = f64k(1000.0), std::uint32_t transfer = 12590) {
    tAIScanReferences references;
    digitizer->buildScanList(result, references, rate, transfer, status);
  }
  // This is a reference into the digitizer's live settings, so it shows later builds and run-time
  // changes, and it must not be used once the digitizer is deleted.
  const auto& records() { return digitizer->frontEndSettings().getSettings().channels; }
  std::uint32_t frontEndID() { return digitizer->frontEndSettings().getPrimitiveID(); }
  // The calls are returned as a copy of what has been journalled so far. A test must call this
  // again after a further change to see the new entry.
  std::vector<halmuControl::tFacadeCall> controls() { return facade.callsOf(tFacadeSlot::kExecuteControlOperation); }

  // Members are destroyed in reverse order, so the facade and the hash outlive the map that was
  // initialised with them.
  halmuControl::tFakeTaskFacade facade;
  tAIDeviceExpertAttributeHash hash;
  tPlexAttributeMap map;
  nArbo200::tString identifier{u"Dev1"};
  nTrell100::tGUID deviceGUID{};
  tStatus2 status;
  // Owned by the fixture and released by deleteDigitizer(), not by a smart pointer, so that the
  // time of destruction is explicit.
  tAIDigitizerSubExpert* digitizer = nullptr;
};

// ------------------------------------------------------------- construction

TEST_F(AIDigitizer, ConstructionSetsUpTheMasterBothRecordsAndTheSixQueryAttributes) {
  make(record(kUSBL502));
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(deviceGUID, guid(7));
  EXPECT_EQ(digitizer->simulated(), 1u);
  EXPECT_EQ(skarvuControl::deviceOf(digitizer->scanningMaster()), guid(7));
  const std::vector<std::string> expected = {
      "setAccessoryAdvanceOutputTermID(6381)",        "setAccessoryAdvancePulsePolarityID(6382)",
      "setCommModeAdvancePinName(0, AIHoldComplete)", "setCommModeSyncPinName(0, PFI7)",
      "setCommModeTrackHoldPinName(0, PFI7)",         "setCommModeAdvancePinName(1, _traxPxiTrig0)",
      "setCommModeSyncPinName(1, _traxPxiTrig1)",     "setCommModeTrackHoldPinName(1, _traxPxiTrig1)",
  };
  // The first log entry is checked by its prefix alone, and the rest must match the expected calls
  // exactly and in order. The check for an empty log protects front() and begin() + 1.
  std::vector<std::string> log = skarvuControl::logOf(digitizer->scanningMaster());
  ASSERT_FALSE(log.empty());
  EXPECT_EQ(log.front().rfind("initialize", 0), 0u) << log.front();
  EXPECT_EQ(std::vector<std::string>(log.begin() + 1, log.end()), expected);
  EXPECT_EQ(facade.outstandingIDs().size(), 2u);
  EXPECT_STREQ(digitizer->frontEndSettings().getSettings().identifier.getName(), "AIScanningFrontEnd");
  EXPECT_STREQ(digitizer->adcSettings().getSettings().identifier.getName(), "AI_ADC");
  // The digitizer itself is the retrieval strategy of these attributes, so reading one leads into
  // its retrieve(). Their state shows that construction registers them without giving them a
  // value.
  for (std::uint32_t id : {10726u, 10727u, 10902u, 10903u, 10904u, 10905u}) {
    nArbo200::iAttribute* found = map.getAttributePtr(id, status);
    ASSERT_NE(found, nullptr) << id;
    EXPECT_EQ(found->retrievalStrategy(), static_cast<nArbo200::iAttributeRetrievalStrategy*>(digitizer)) << id;
    EXPECT_EQ(found->valueState(), nArbo200::kValueStateConstructed) << id;
  }
}

TEST_F(AIDigitizer, ConfigurationFailuresStopConstructionAndLeaveNothingBehind) {
  struct tCase {
    const char* what;
    // Slot 0 stands for passing no object at all, in which case the result field is unused.
    std::uint32_t slot;
    HRESULT result;
    std::int32_t expected;
  };
  const tCase cases[] = {
      {"null object", 0, 0, nHolvar100::kNullPointer},
      {"GUID call failed", ferrouControl::kSlotGUID, kConfigurationCallFailedResult,
       nHolvar100::kConfigurationCallFailed},
      {"property refused", ferrouControl::kSlotU32Property, static_cast<HRESULT>(0x80004005u),
       static_cast<std::int32_t>(0x80004005u)},
  };
  for (const tCase& c : cases) {
    // A new status is needed for each case, or the error of the case before would still be in it
    // when the constructor runs.
    status = tStatus2();
    nFerro100::ItessaObject* object = nullptr;
    if (c.slot != 0) {
      object = configuration();
      ferrouControl::failObjectSlot(object, c.slot, c.result);
    }
    make(record(kUSBL502), object);
    EXPECT_EQ(status.getCode(), c.expected) << c.what;
    // Scanning master and primitive IDs must both be absent, which shows that the configuration is
    // read successfully before either is acquired or that both are given back on failure.
    EXPECT_EQ(digitizer->scanningMaster(), nullptr) << c.what;
    EXPECT_TRUE(facade.outstandingIDs().empty()) << c.what;
    deleteDigitizer();
  }
}

// Each platform allocation of a digitizer's life (construction, two
// channels, chain ordering, a scan list) failed in turn: no other code than
// -50352, and destruction frees what was made.
TEST_F(AIDigitizer, EveryFailedAllocationGivesOutOfMemoryAndLeaksNothing) {
  skarvuControl::scriptScanningProtocols({{0, 0, u"x", u""}, {0, 0, u"y", u"x"}});
  // Each life has its own facade, map and status, so nothing left by one failure can influence the
  // next. The status is passed on through the calls without stopping, which also runs the later
  // steps with an error already set.
  auto life = [this](std::uint64_t failing) {
    halmuControl::tFakeTaskFacade lifeFacade;
    tPlexAttributeMap lifeMap;
    tStatus2 own;
    lifeMap.initialize(&lifeFacade, hash, own);
    nFerro100::ItessaObject* object = configuration();
    // The failure is armed after the map and the configuration object are ready, so it falls on
    // the digitizer's work and not on the test's preparation.
    boskuControl::failAllocationAt(failing);
    auto* made = new (std::nothrow)
        tAIDigitizerSubExpert(lifeFacade, deviceGUID, object, record(kUSBL502), lifeMap, &identifier, own);
    if (made != nullptr) {
      for (const char16_t* physical : {u"ai0", u"ai1"}) {
        tAIChannelExpert* expert = made->createChannel(
            nArbo200::tString(physical), halmuControl::tPhysicalChannelChain::make(physical), nullptr, nullptr, own);
        if (expert != nullptr)
          expert->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), own);
      }
      made->analyzeChannels(own);
      tAIScanListResult result;
      tAIScanReferences references;
      made->buildScanList(result, references, f64k(1000.0), 12590, own);
    }
    // Zero switches the failure off, so destruction and the checks below run with allocation
    // working normally.
    boskuControl::failAllocationAt(0);
    // The digitizer is deleted before the facade it refers to leaves scope. If its own allocation
    // failed, the pointer is null and the delete does nothing.
    delete made;
    EXPECT_TRUE(lifeFacade.outstandingIDs().empty()) << failing;
    if (own.getCode() != 0 && own.getCode() != nHolvar100::kOutOfMemory)
      ADD_FAILURE() << failing << ": " << own.getCode() << " " << own.getFile() << ":" << own.getLine();
    return own.getCode();
  };
  // One undisturbed life runs before the counting, so anything allocated once and then kept is
  // neither part of total nor taken for a leak later.
  ASSERT_EQ(life(0), 0);
  const std::uint64_t before = boskuControl::allocationCount();
  ASSERT_EQ(life(0), 0);
  // The total covers the whole of a life, including preparation done before the failure is armed.
  // The highest numbers may therefore never be reached, which is why the loop accepts code 0 as
  // well as out of memory.
  const std::uint64_t total = boskuControl::allocationCount() - before;
  const std::int64_t live = boskuControl::liveAllocations();
  EXPECT_GT(total, 5u);
  for (std::uint64_t failing = 1; failing <= total; ++failing) {
    const std::int32_t code = life(failing);
    EXPECT_TRUE(code == 0 || code == nHolvar100::kOutOfMemory) << failing << ": " << code;
    // The baseline was taken after two complete lives, so a higher figure here means that the
    // failing life kept a block.
    EXPECT_EQ(boskuControl::liveAllocations(), live) << failing;
  }
}

// ------------------------------------------------------------- channel list

TEST_F(AIDigitizer, APhysicalChannelWithItsOwnConverterTakesOneChannel) {
  make(record(kUSBK410));
  ASSERT_EQ(digitizer->sharedConverter(), 0u);
  ASSERT_NE(add(u"ai0"), nullptr);
  // The channel name differs, so the refusal rests on the physical channel alone, and "AI0" shows
  // that this comparison ignores case.
  EXPECT_EQ(add(u"AI0", u"second"), nullptr);
  EXPECT_EQ(status.getCode(), nHolvar100::kPhysicalChannelInUse);
  // The recorded line ties the error to one particular check, where the code alone could have come
  // from elsewhere.
  EXPECT_EQ(status.getLine(), 705u);
  std::vector<std::int32_t> tags;
  for (const auto& item : status.getDescription()->getReportItems()) tags.push_back(item.tag);
  EXPECT_EQ(tags, (std::vector<std::int32_t>{0, 31, 108, 1}));
  EXPECT_EQ(digitizer->channelCount(), 1u);
}

TEST_F(AIDigitizer, ASharedConverterTakesRepeatedInputsAndDisablingAnUnknownNameIsNoError) {
  make(record(kUSBL502));
  ASSERT_NE(digitizer->sharedConverter(), 0u);
  ASSERT_NE(add(u"ai0"), nullptr);
  ASSERT_NE(add(u"AI0", u"second"), nullptr);
  digitizer->disableChannel(nArbo200::tString(u"nobody"), status);
  EXPECT_EQ(status.getCode(), 0);
  // Channel names are also matched without regard to case: this removes "Dev1/ai0", the head of
  // the list. The remaining node must become the head with no predecessor.
  digitizer->disableChannel(nArbo200::tString(u"DEV1/AI0"), status);
  ASSERT_EQ(digitizer->channelCount(), 1u);
  EXPECT_EQ(channel(0)->getChannelName().toU16String(), u"second");
  const tAIDigitizerChannelNode* first = digitizer->firstChannel();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->previous, nullptr);
}

TEST_F(AIDigitizer, ChainOrderingPutsEachProtocolAfterTheOneItNames) {
  make(record(kUSBL502));
  // The channels query in turn, so cA gets x, cB gets z which follows y, and cC gets y which
  // follows x. The chain x, y, z therefore needs the list order cA, cC, cB, and cB has to move
  // behind a channel created after it.
  skarvuControl::scriptScanningProtocols({{0, 0, u"x", u""}, {0, 0, u"z", u"y"}, {0, 0, u"y", u"x"}});
  addChannels(3);
  for (std::uint32_t i = 0; i < 3; ++i)
    ASSERT_NE(channel(i)->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), status),
              nullptr);
  digitizer->analyzeChannels(status);
  ASSERT_EQ(status.getCode(), 0);
  std::vector<std::u16string> order;
  for (std::uint32_t i = 0; i < 3; ++i) order.push_back(channel(i)->getChannelName().toU16String());
  EXPECT_EQ(order, (std::vector<std::u16string>{u"cA", u"cC", u"cB"}));
  // The scanning master must receive the protocols in the same order as the reordered channel
  // list, or the two would disagree about the chain.
  const auto protocols = skarvuControl::protocolsOf(digitizer->scanningMaster());
  ASSERT_EQ(protocols.size(), 3u);
  for (std::uint32_t i = 0; i < 3; ++i)
    EXPECT_EQ(protocols[i],
              static_cast<nSkarv100::iSynchronousScanningProtocol*>(channel(i)->synchronousScanningProtocol()));
  // The list stays linked both ways.
  const tAIDigitizerChannelNode* first = digitizer->firstChannel();
  ASSERT_NE(first, nullptr);
  const tAIDigitizerChannelNode* second = first->next();
  ASSERT_NE(second, nullptr);
  const tAIDigitizerChannelNode* third = second->next();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(third->previous, second);
}

// ------------------------------------------------------------- task-wide values

TEST_F(AIDigitizer, TaskWideValuesReachEveryChannel) {
  make(record(kUSBL502));
  addChannels(3);
  const nHolvar100::tAISampleFormatBlock* format = record(kUSBL502)->ai->sampleFormat;
  ASSERT_NE(format, nullptr);
  // Summing is not a pure query: it also stores the size in attribute 8922 of the channels, as the
  // next check shows for the last one.
  EXPECT_EQ(digitizer->sumSampleSizes(0, 10054, status), 3 * format->bytesPerSample);
  EXPECT_EQ(attribute<std::uint32_t>(channel(2), 8922)->coerced(), format->bytesPerSample);

  // The first three values arrive in attributes 6177, 6284 and 6283 of each channel.
  digitizer->propagateTaskValues(12590, 1, 12547, 64, 0, 256, status);
  EXPECT_EQ(status.getCode(), 0);
  for (std::uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(attribute<std::int32_t>(channel(i), 6177)->coerced(), 12590);
    EXPECT_EQ(attribute<std::uint32_t>(channel(i), 6284)->coerced(), 1u);
    EXPECT_EQ(attribute<std::int32_t>(channel(i), 6283)->coerced(), 12547);
  }

  // Channel k gets the first time plus k times the second: channel 2 has 1e-6 + 2 * 2e-6 = 5e-6.
  digitizer->assignTrackHoldTimes(f64k(1e-6), f64k(2e-6), status);
  EXPECT_DOUBLE_EQ(attribute<double>(channel(0), 8552)->coerced(), 1e-6);
  EXPECT_DOUBLE_EQ(attribute<double>(channel(2), 8552)->coerced(), 5e-6);
  // With a default-constructed second time, just the first channel keeps the first time. Channel 1
  // goes to 0 instead of repeating 1e-6, so its earlier value must be overwritten.
  digitizer->assignTrackHoldTimes(f64k(1e-6), f64k(), status);
  EXPECT_DOUBLE_EQ(attribute<double>(channel(0), 8552)->coerced(), 1e-6);
  EXPECT_DOUBLE_EQ(attribute<double>(channel(1), 8552)->coerced(), 0.0);
  EXPECT_EQ(status.getCode(), 0);
}

// ------------------------------------------------------------- scan list

TEST_F(AIDigitizer, TheScanListCommitsOneRecordPerChannelWithTheLastFlagOnTheLast) {
  make(record(kUSBL502));
  addChannels(4);
  tAIScanListResult result;
  build(result);
  ASSERT_EQ(status.getCode(), 0) << status.getLine();
  EXPECT_EQ(result.channelCount, 4u);
  EXPECT_EQ(result.scanListStep, 1u);
  ASSERT_EQ(records().size(), 4u);
  // The flag marks the end of the list for the front end, so it must be set on the final record
  // and cleared on the others.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(records()[i].lastEntry, i == 3 ? 1u : 0u) << i;
  EXPECT_EQ(records()[1].field6, 1) << "positive input of ai1";
  const nHolvar100::tDeviceDescription* device = record(kUSBL502);
  // The converter's divisor in master clock ticks is turned into nanoseconds and rounded up, so
  // the interval never falls below what the converter needs.
  EXPECT_EQ(digitizer->frontEndSettings().getSettings().intervalNs,
            ceilToU32(device->ai->converter->sampleDivisor * 1e9 / device->timebase->masterFrequency));
  EXPECT_EQ(digitizer->frontEndSettings().getSettings().adcTimingModeIndex,
            static_cast<std::int32_t>(result.adcTimingModeIndex));
  ASSERT_NE(facade.findRecord(frontEndID(), nPavo100::tEnvironmentID(2, 0, "")), nullptr);
  EXPECT_EQ(facade.findRecord(frontEndID(), nPavo100::tEnvironmentID(2, 0, ""))->className,
            record(kUSBL502)->ai->classSet[nHolvar100::kAIClassScanningFrontEndSupervisor]);
  // One record belongs to the front end and one to the ADC. Later builds must update these two and
  // not store more.
  EXPECT_EQ(facade.storedRecords().size(), 2u);

  // A second build updates both records.
  build(result);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(facade.callsOf(tFacadeSlot::kUpdateSettings).size(), 2u);
  ASSERT_EQ(records().size(), 4u);
}

TEST_F(AIDigitizer, SixtyFourChannelsOnTheSharedConverterKeepTheirListOrder) {
  make(record(kUSBL502));
  addChannels(64);
  tAIScanListResult result;
  // At 100 scans a second, 64 channels make 6400 conversions a second, against 64000 at the
  // helper's default rate.
  build(result, f64k(100.0));
  ASSERT_EQ(status.getCode(), 0) << status.getLine();
  ASSERT_EQ(records().size(), 64u);
  for (std::uint32_t i = 0; i < 64; ++i) {
    // Each input comes up eight times, so channel 8 is on ai0 again. Sorting or merging by input
    // would break this pattern, in which record i must belong to channel i.
    EXPECT_EQ(records()[i].field6, static_cast<std::int32_t>(i % 8)) << i;
    EXPECT_EQ(records()[i].lastEntry, i == 63 ? 1u : 0u) << i;
  }
}

TEST_F(AIDigitizer, TheConvertPeriodIsTheCeilingOfTheManyChannelDivisor) {
  // The divisor is changed in a copy, which leaves the device table as it is for other tests.
  tSyntheticRecord synthetic(*record(kUSBL502), 0);
  synthetic.converter.sampleDivisor = 500;
  // The expected value depends on this clock: 500 * 1e9 / 24e6 = 20833.33, which rounds up to
  // 20834. Rounding down would give 20833, shorter than the converter's period.
  ASSERT_EQ(synthetic.device.timebase->masterFrequency, 24e6);
  make(&synthetic.device);
  addChannels(2);
  tAIScanListResult result;
  build(result);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(digitizer->frontEndSettings().getSettings().intervalNs, 20834u);
}

TEST_F(AIDigitizer, AShortScanListTakesEveryStepthChannelOfCompatibleRuns) {
  tSyntheticRecord synthetic(*record(kUSBL502), 8);
  make(&synthetic.device);
  // Sixteen channels in pairs on eight inputs do not fit eight records one by one, but one record
  // can serve each pair, which gives a step of 2.
  addRuns({2, 2, 2, 2, 2, 2, 2, 2});
  tAIScanListResult result;
  build(result);
  ASSERT_EQ(status.getCode(), 0) << status.getLine();
  EXPECT_EQ(result.scanListStep, 2u);
  EXPECT_EQ(result.channelCount, 16u);
  ASSERT_EQ(records().size(), 8u);
  for (std::uint32_t k = 0; k < 8; ++k) {
    // Record k comes from channel 2k, and that channel is on input k, so channel 14 on ai7 fills
    // the last record.
    EXPECT_EQ(records()[k].field6, static_cast<std::int32_t>(k)) << "record " << k << " is channel " << 2 * k;
    EXPECT_EQ(records()[k].lastEntry, k == 7 ? 1u : 0u);
  }
  // No run-time change reaches a channel without a record of its own.
  const nHolvar100::tPhysicalInterval range{{-1, 0, 1}, {1, 0, 1}};
  facade.clearJournal();
  // Record 0 was taken from cA but stands for cB as well, so the change is refused, and before a
  // control is sent.
  digitizer->onCommittedRangeChange(nArbo200::tString(u"cA"), &range, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kOperationNotSupported);
  EXPECT_TRUE(controls().empty());
}

TEST_F(AIDigitizer, RunsWhoseLengthsShareNoDivisorOverflowAShortScanList) {
  tSyntheticRecord synthetic(*record(kUSBL502), 8);
  make(&synthetic.device);
  // The lengths 2, 3 and 1 have the greatest common divisor 1, so the step stays at 1 and sixteen
  // channels would need sixteen records where eight fit.
  addRuns({2, 2, 2, 2, 2, 2, 3, 1});
  tAIScanListResult result;
  build(result);
  EXPECT_EQ(status.getCode(), kScanListTooLong);
  EXPECT_EQ(status.getLine(), 1352u);
  std::vector<std::int32_t> tags;
  for (const auto& item : status.getDescription()->getReportItems()) tags.push_back(item.tag);
  EXPECT_EQ(tags, (std::vector<std::int32_t>{67, 68}));
  // The length is checked before anything is committed, so a refused list leaves no record behind.
  EXPECT_TRUE(facade.storedRecords().empty());
}

TEST_F(AIDigitizer, ScanningProtocolsSetTheScanPeriodAndTrackAndHoldTheirTimes) {
  make(record(kUSBL502));
  skarvuControl::scriptScanningProtocols({{0, 0, u"a", u"", 1e-6}, {0, 0, u"b", u"", 3e-6}});
  skarvuControl::scriptTrackHoldProtocols({{1, 2e-6, 5e-6}, {1, 4e-6, 1e-6}});
  addChannels(2);
  // The protocols are queried before analyzeChannels(), which can take into account just those the
  // channels already hold.
  for (std::uint32_t i = 0; i < 2; ++i) {
    channel(i)->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), status);
    channel(i)->queryChannelExpertInterface(nSkarv100::iTrackHoldProtocol::classID(), status);
  }
  digitizer->analyzeChannels(status);
  ASSERT_EQ(status.getCode(), 0);
  tAIScanListResult result;
  digitizer->collectScanningTimes(2, result, status);
  const nHolvar100::tDeviceDescription* device = record(kUSBL502);
  const double minimum = device->ai->converter->sampleDivisor / device->timebase->masterFrequency;
  // This keeps the case meaningful: the slowest protocol asks for 3e-6, so as long as the
  // converter's own minimum is longer, that minimum must decide the period.
  ASSERT_GT(minimum, 3e-6);
  EXPECT_DOUBLE_EQ(result.scanPeriod, minimum);
  for (std::uint32_t i = 0; i < 2; ++i) {
    const auto* record = skarvuControl::recordOf(channel(i)->synchronousScanningProtocol());
    ASSERT_NE(record, nullptr);
    // The protocol is told the final period once, not once for each candidate.
    EXPECT_EQ(record->scanPeriodCalls, 1u);
  }
  EXPECT_EQ(result.scanningMode, kScanningModeTrackHold);
  // Each time is the largest over the channels, taken separately: 5e-6 is the larger second value
  // (5e-6 and 1e-6) and 4e-6 the larger first one (2e-6 and 4e-6). The two results come from
  // different channels.
  EXPECT_DOUBLE_EQ(result.trackHoldTimeA, 5e-6);
  EXPECT_DOUBLE_EQ(result.trackHoldTimeB, 4e-6);
}

TEST_F(AIDigitizer, ATaskMeasuredOnlyThroughAccessoriesIsRefused) {
  make(record(kUSBL502));
  // The leading 1 marks a channel as measured through an accessory. With both marked, no channel
  // is left for the digitizer to measure itself.
  skarvuControl::scriptScanningProtocols({{1, 0}, {1, 0}});
  addChannels(2);
  for (std::uint32_t i = 0; i < 2; ++i)
    channel(i)->queryChannelExpertInterface(nSkarv100::iSynchronousScanningProtocol::classID(), status);
  tAIScanListResult result;
  build(result);
  EXPECT_EQ(status.getCode(), kNoDirectlyMeasuredChannel);
  EXPECT_EQ(status.getLine(), 1012u);
  // The refusal comes after the settings have been filled but before they are committed, so filled
  // records do not mean that a build succeeded.
  EXPECT_EQ(records().size(), 2u);
  EXPECT_TRUE(facade.storedRecords().empty());
}

TEST_F(AIDigitizer, ChannelsSharingAnInputMustShareItsCoupling) {
  tSyntheticRecord synthetic(*record(kUSBL502), 0);
  synthetic.ai.sharedInputFlag = 1;
  // ai0's entry as an input shared by several channels.
  nHolvar100::tChannelDescription channels = *synthetic.device.channels;
  std::vector<nHolvar100::tPhysicalChannelEntry> entries;
  // The entries are copied so that one can be altered without touching the device table. The
  // source list ends with a null pointer, and the new one has to as well.
  for (nHolvar100::tEntryList e = channels.aiChannels; *e != nullptr; ++e) entries.push_back(**e);
  std::vector<const nHolvar100::tPhysicalChannelEntry*> list;
  // Pointers are collected after the copying is complete, since a vector that still grows would
  // move its entries and leave the pointers dangling.
  for (auto& entry : entries) {
    if (std::u16string_view(entry.name) == u"ai0") entry.sharingKind = 3;
    list.push_back(&entry);
  }
  list.push_back(nullptr);
  channels.aiChannels = list.data();
  synthetic.device.channels = &channels;
  make(&synthetic.device);
  ASSERT_NE(add(u"ai0", u"first"), nullptr);
  ASSERT_NE(add(u"ai1", u"other"), nullptr);
  ASSERT_NE(add(u"AI0", u"second"), nullptr);
  // This is the third node, the second user of ai0. The channel on ai1 in between must be passed
  // over by the comparison.
  const tAIDigitizerChannelNode* second = digitizer->firstChannel()->next()->next();
  digitizer->checkSharedInputCoupling(second, nArbo200::tString(u"ai0"), status);
  EXPECT_EQ(status.getCode(), 0) << "equal couplings";

  auto* coupling = attribute<std::int32_t>(channel(2), 100);
  ASSERT_NE(coupling, nullptr);
  // Any different value will do, as the check compares the two couplings with each other and not
  // with a fixed one.
  coupling->setCoercedValue(coupling->coerced() + 1, status);
  digitizer->checkSharedInputCoupling(second, nArbo200::tString(u"ai0"), status);
  EXPECT_EQ(status.getCode(), kSharedInputCouplingMismatch);
  EXPECT_EQ(status.getLine(), 780u);
  std::vector<std::int32_t> tags;
  std::vector<std::u16string> named;
  for (const auto& item : status.getDescription()->getReportItems()) {
    // Line breaks are mapped to -1 so that the expected list shows where the report separates the
    // two channels, each given as its name followed by tags 43 and 83.
    tags.push_back(item.kind == nWenda100::tReportKind::kLineBreak ? -1 : item.tag);
    if (item.tag == 0 && !item.strings.empty()) named.push_back(item.strings[0]);
  }
  EXPECT_EQ(tags, (std::vector<std::int32_t>{304, 0, 43, 83, -1, 0, 43, 83}));
  EXPECT_EQ(named, (std::vector<std::u16string>{u"first", u"second"}));

  // An input of its own is never compared.
  status = tStatus2();
  digitizer->checkSharedInputCoupling(digitizer->firstChannel()->next(), nArbo200::tString(u"ai1"), status);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(AIDigitizer, OnAKind7DeviceTheAutoZeroStepIsRegisteredOnceAndRemovedWithItsMode) {
  make(record(kUSBK405));
  addChannels(1);
  auto* mode = attribute<std::int32_t>(channel(0), 5984);
  ASSERT_NE(mode, nullptr);
  // The value is forced into the attribute directly, so the build sees the mode without the usual
  // route of setting it. 10244 calls for the auto-zero step and 10164 does not.
  halmuControl::tAttributeAccess::forceDesired(*mode, 10244, nArbo200::kValueStateUserSet);
  tAIScanListResult result;
  build(result);
  // Building again with the same mode must find the step already registered, or the facade would
  // hold it twice.
  build(result);
  ASSERT_EQ(status.getCode(), 0) << status.getLine();
  ASSERT_NE(digitizer->autoZeroStep(), nullptr);
  EXPECT_EQ(facade.calibrationSteps().size(), 1u);
  EXPECT_EQ(digitizer->autoZeroStep()->isRegistered(), 1u);

  halmuControl::tAttributeAccess::forceDesired(*mode, 10164, nArbo200::kValueStateUserSet);
  build(result);
  ASSERT_EQ(status.getCode(), 0) << status.getLine();
  EXPECT_TRUE(facade.calibrationSteps().empty());
  // The step object is kept and merely unregistered, so the later build can register it again.
  EXPECT_EQ(digitizer->autoZeroStep()->isRegistered(), 0u);

  halmuControl::tAttributeAccess::forceDesired(*mode, 10244, nArbo200::kValueStateUserSet);
  build(result);
  EXPECT_EQ(facade.calibrationSteps().size(), 1u);
  // The step is registered at this point, so the destructor has to remove it, or the facade would
  // keep a pointer to a deleted object.
  deleteDigitizer();
  EXPECT_TRUE(facade.calibrationSteps().empty());
}

// ------------------------------------------------------------- run-time changes

TEST_F(AIDigitizer, RunTimeChangesSendTheirBlocksAndUpdateTheRecord) {
  make(record(kUSBL502));
  addChannels(3);
  tAIScanListResult result;
  build(result);
  ASSERT_EQ(status.getCode(), 0);
  facade.clearJournal();

  const nHolvar100::tPhysicalInterval range{{-5, 0, 1}, {5000, -3, 1}};
  // "CB" finds cB, since the channel name is matched without regard to case.
  digitizer->onCommittedRangeChange(nArbo200::tString(u"CB"), &range, status);
  ASSERT_EQ(status.getCode(), 0);
  auto sent = controls();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].operation, (nPavo100::tControlOperation{frontEndID(), 4103}));
  EXPECT_EQ(sent[0].outSize, 4u);
  // The block is 20 little-endian bytes: the record index 1, then the low end and the high end
  // with a 32-bit mantissa and two 16-bit fields each. FB FF FF FF is -5, 88 13 00 00 is 5000 and
  // FD FF is -3.
  const std::vector<std::uint8_t> rangeBlock = {1, 0, 0,    0,    0xFB, 0xFF, 0xFF, 0xFF, 0, 0,
                                                1, 0, 0x88, 0x13, 0,    0,    0xFD, 0xFF, 1, 0};
  EXPECT_EQ(sent[0].inBytes, rangeBlock);
  EXPECT_EQ(records()[1].range.high.mantissa, 5000);
  EXPECT_EQ(records()[1].range.low.mantissa, -5);

  digitizer->onCommittedInputChange(nArbo200::tString(u"cC"), 7, 0x10203, status);
  ASSERT_EQ(status.getCode(), 0);
  sent = controls();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].operation.operationCode, 4104u);
  // Three 32-bit little-endian values: record index 2, input 7 and 0x10203, whose bytes appear as
  // 3, 2, 1, 0.
  EXPECT_EQ(sent[1].inBytes, (std::vector<std::uint8_t>{2, 0, 0, 0, 7, 0, 0, 0, 3, 2, 1, 0}));
  EXPECT_EQ(records()[2].field6, 7);
  EXPECT_EQ(records()[2].field5, 0x10203);

  // A control that fails leaves the record as it was.
  facade.scriptReply({frontEndID(), 4104}, {}, -50103);
  digitizer->onCommittedInputChange(nArbo200::tString(u"cC"), 9, 9, status);
  EXPECT_EQ(status.getCode(), -50103);
  EXPECT_EQ(records()[2].field6, 7);
}

TEST_F(AIDigitizer, RunTimeChangesRefuseUnknownChannelsAndChannelsWithoutARecord) {
  make(record(kUSBL502));
  addChannels(2);
  const nHolvar100::tPhysicalInterval range{{-1, 0, 1}, {1, 0, 1}};
  // No scan list has been built here, yet the error is about the name, so the channel is looked up
  // before its record is.
  digitizer->onCommittedRangeChange(nArbo200::tString(u"nobody"), &range, status);
  EXPECT_EQ(status.getCode(), kChannelNotInTask);
  EXPECT_EQ(status.getLine(), 1413u);
  ASSERT_EQ(status.getDescription()->getReportItems().size(), 1u);
  EXPECT_EQ(status.getDescription()->getReportItems()[0].tag, 0);

  // Nothing committed yet: no record to keep in step.
  status = tStatus2();
  digitizer->onCommittedInputChange(nArbo200::tString(u"cA"), 1, 2, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kOperationNotSupported);
  EXPECT_TRUE(controls().empty());

  status = tStatus2();
  EXPECT_EQ(digitizer->forwardToChannelHandler(6165, nArbo200::tString(u"CA"), status),
            static_cast<nArbo200::iAttribute*>(attribute<double>(channel(0), 6165)));
  // Unlike the run-time changes, forwarding to an unknown channel is not an error, so a caller has
  // to test the answer for null.
  EXPECT_EQ(digitizer->forwardToChannelHandler(6165, nArbo200::tString(u"nobody"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

// ------------------------------------------------------------- status queries

class AIDigitizerQueries : public AIDigitizer {
 protected:
  // The result is dereferenced without a check, so the id must be in the device map with exactly
  // this value type, and make() must have run first.
  template <class T>
  nArbo200::tAttribute<T>& deviceAttribute(std::uint32_t id) {
    tStatus2 own;
    return *dynamic_cast<nArbo200::tAttribute<T>*>(map.getAttributePtr(id, own));
  }
  std::uint32_t summary(std::uint32_t id) {
    // The reset separates this read from earlier errors, so the code checked afterwards belongs to
    // this read alone.
    status = tStatus2();
    return deviceAttribute<std::uint32_t>(id).getCoercedValue(status);
  }
  std::vector<std::u16string> namesOf(std::uint32_t id) {
    status = tStatus2();
    return names(deviceAttribute<nArbo200::tVector<nArbo200::tString>>(id).getCoercedValue(status));
  }
};

TEST_F(AIDigitizerQueries, ASummaryReadMakesTheNamesReadableOnce) {
  make(record(kUSBL502));
  addChannels(3);
  // The reply holds one 32-bit value per channel: 1, 0 and 4. The summary is their bitwise or, 5,
  // and the names are those of the channels with a non-zero value, cA and cC.
  facade.scriptReply({frontEndID(), 420}, {1, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0}, 0, 2);
  EXPECT_EQ(summary(10726), 5u);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(namesOf(10727), (std::vector<std::u16string>{u"cA", u"cC"}));
  EXPECT_EQ(status.getCode(), 0);
  // Reading the names uses up the summary, so a second read without a new summary is out of order.
  EXPECT_TRUE(namesOf(10727).empty());
  EXPECT_EQ(status.getCode(), nHolvar100::kControlOperationOutOfOrder);
  EXPECT_EQ(status.getLine(), 1567u);

  // A failed summary leaves the names unreadable, an earlier summary's too.
  EXPECT_EQ(summary(10726), 5u);
  facade.scriptReply({frontEndID(), 420}, {}, -50103);
  summary(10726);
  EXPECT_EQ(status.getCode(), -50103);
  EXPECT_TRUE(namesOf(10727).empty());
  EXPECT_EQ(status.getCode(), nHolvar100::kControlOperationOutOfOrder);
}

TEST_F(AIDigitizerQueries, TheSecondAndThirdQueriesAreNotSentBesideKind7) {
  make(record(kUSBL502));
  addChannels(1);
  // On this device the summary is answered with 0 without a control, but it still counts as the
  // read that makes 10903 readable. 10904 was never read, so 10905 is refused even though its
  // query would not be sent either.
  EXPECT_EQ(summary(10902), 0u);
  EXPECT_TRUE(namesOf(10903).empty());
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_TRUE(namesOf(10905).empty());
  EXPECT_EQ(status.getCode(), nHolvar100::kControlOperationOutOfOrder);
  EXPECT_EQ(status.getLine(), 1641u);
  EXPECT_TRUE(controls().empty());
}

TEST_F(AIDigitizerQueries, AKind7DeviceAnswersAllThreeQueries) {
  make(record(kUSBK405));
  addChannels(1);
  facade.scriptReply({frontEndID(), 422}, {8, 0, 0, 0});
  // No reply is scripted for operation 421 and the summary is 0, but the list of codes below
  // proves that the control was sent.
  EXPECT_EQ(summary(10902), 0u);
  EXPECT_EQ(summary(10904), 8u);
  std::vector<std::uint32_t> codes;
  for (const auto& call : controls()) codes.push_back(call.operation.operationCode);
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{421, 422}));
}

TEST_F(AIDigitizerQueries, AForeignAttributeIsRefused) {
  make(record(kUSBL502));
  // This attribute is not one of the six the digitizer registered, so retrieve() must reject it by
  // its id and not leave it silently without a value.
  nArbo200::tAttribute<std::uint32_t> foreign(6252);
  digitizer->retrieve(foreign, status);
  EXPECT_EQ(status.getCode(), nHolvar100::kInvalidArgument);
  EXPECT_EQ(status.getLine(), 1646u);
}

}  // namespace
}  // namespace nHoldex100
