// The AI device expert: initialize and its refusals, the interface queries,
// the four control-operation lists and the terminal it hands out.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "boskuControl/control.h"
#include "configurationObjectAudit.h"
#include "covauControl/dma.h"
#include "experts/accessories/connectionExperts.h"
#include "experts/ai/aiDeviceExpert.h"
#include "ferrouControl/deviceConfiguration.h"
#include "halmuControl/experts.h"
#include "halmuControl/itemAdders.h"
#include "halmuControl/streams.h"
#include "halmuControl/taskFacade.h"
#include "nArbo200/timingExperts.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "rilo2uControl/routeSpecifier.h"
#include "simulatedTerminals.h"
#include "skarvuControl/scanning.h"

namespace nHoldex100 {
// Reaches the parts of the expert that its interfaces do not give: the attribute registration, the
// terminal utilities, the four settings managers and the route expert. It stands in nHoldex100 and
// not in the anonymous namespace below, where it would be a different type from the nHoldex100 one
// of the same name.
struct tAIDeviceExpertTestAccess {
  // initialize with a synthetic record in place of the one the product number finds.
  static void initialize(tAIDeviceExpert& expert, nArbo200::iTaskFacade& facade, nFerro100::ItessaObject* configuration,
                         const nHolvar100::tDeviceDescription* record, nWenda100::tStatus2& status) {
    // The order matters: the facade and the configuration object are stored before
    // initializeWithRecord runs, so the expert has both when it starts on the record. There is no
    // early return; one status runs through all the steps, and a failure in an early one is still
    // in it at the end.
    expert.registerAttributes(facade, status);
    expert._taskFacade = &facade;
    expert._configuration = ItessaObjectEZPtr(configuration);
    expert.makeTerminalUtilities(facade, status);
    expert.initializeWithRecord(record, status);
  }
  template <class F>
  static void withManagers(tAIDeviceExpert& expert, F&& f) {
    // The order of these four arguments is a contract. Callers pass generic lambdas that tell the
    // managers apart by position alone, so a swap here could still compile and would make a test
    // commit the wrong record.
    f(expert._subsystemSettings, expert._immediateUserSettings, expert._immediateDMAUserSettings, expert._dmaSettings);
  }
  // Null for a record without an exportRoute; the route tests set one to get an expert here.
  static tRouteExpert* routeExpert(tAIDeviceExpert& expert) { return expert._routeExpert; }
};
}  // namespace nHoldex100

namespace {

using namespace nHoldex100;
using nWenda100::tStatus2;

// The record table must hold this product, because SetUp dereferences what the lookup finds.
// kNoSuchProduct has to stay absent from the table, or the unknown product case would initialize
// instead of giving -223747.
constexpr std::uint32_t kUSBL502 = 0x717A;
constexpr std::uint32_t kNoSuchProduct = 0x7FFF;

// Gives each test a private copy of one device record that it can alter before an expert is built
// on it. TearDown then checks that the expert left nothing behind, so a test that commits records
// through the managers by hand also has to remove them by hand.
class AIDevice : public tConfigurationObjectTest {
 public:
  void SetUp() override {
    tConfigurationObjectTest::SetUp();
    // The DMA double keeps its state outside the fixture, so it is reset before each test; the
    // live-expert check in TearDown reads that same state.
    covauControl::resetDMA();
    tStatus2 status;
    record = *nHolvar100::findDeviceDescription(kUSBL502, status);
    ai = *record.ai;
    // Points the copied record at the copied AI section; without this a change to ai would never
    // reach the expert. The copy is shallow beyond this point: calibration, family, classSet and
    // transferCapabilities still point into the shared table, so a test that changes one of them
    // copies it first and swaps the pointer.
    record.ai = &ai;
  }
  void TearDown() override {
    // The expert has to go first, since the checks below ask what survives its destruction. The
    // compile tests leave their records stored, so an empty storedRecords here also shows that
    // destruction took them out.
    expert.reset();
    EXPECT_TRUE(covauControl::liveInputExperts().empty());
    EXPECT_TRUE(facade.outstandingIDs().empty());
    EXPECT_TRUE(facade.storedRecords().empty());
    tConfigurationObjectTest::TearDown();
  }
  nFerro100::ItessaObject* seed(std::uint32_t product = kUSBL502) {
    // The dev1 key is what the expert later reports as "Dev1", and the simulated property is what
    // getSimulated returns as 1. The product number picks the record when initialize is called
    // through the public path.
    nFerro100::ItessaObject* made = ferrouControl::addConfigurationObject(
        {terminals.dev1, {{kPropertySimulated, 1}, {kPropertyProductNumber, product}}, {}});
    // A blank EEPROM: the retriever loads nominal coefficients.
    ferrouControl::tEEPROMCapabilitySeed eeprom;
    eeprom.contents.assign(4096, 0xFF);
    ferrouControl::setEEPROMCapability(made, eeprom);
    return made;
  }
  // Takes the public path: initialize reads the product number from the seeded object and looks
  // the record up itself, so changes to the fixture's record and ai have no effect here. The
  // status is returned and not asserted, and the expert is kept after a failure, so the refusal
  // tests can look at how far it got.
  tStatus2 make(std::uint32_t product = kUSBL502) {
    object = seed(product);
    expert.reset(new (std::nothrow) tAIDeviceExpert());
    tStatus2 status;
    expert->initialize(facade, object, status);
    return status;
  }
  // Hands the fixture's own record to the expert, so a test changes record or ai first and calls
  // this afterwards. The expert works with the address of record and not with a copy, which the
  // counting retriever's test confirms by comparing pointers.
  tStatus2 makeSynthetic() {
    object = seed();
    expert.reset(new (std::nothrow) tAIDeviceExpert());
    tStatus2 status;
    tAIDeviceExpertTestAccess::initialize(*expert, facade, object, &record, status);
    return status;
  }
  const halmuControl::tStoredRecord* stored(std::uint32_t id) const {
    for (const auto& r : facade.storedRecords()) {
      if (r.primitiveID == id) return &r;
    }
    return nullptr;
  }

  holvaruTest::tSimulatedTerminals terminals;
  halmuControl::tFakeTaskFacade facade;
  nFerro100::ItessaObject* object = nullptr;
  nHolvar100::tDeviceDescription record{};
  nHolvar100::tAIDescription ai{};
  // Declared last so that it is destroyed first: it works with the facade and the record above,
  // and both must outlive it.
  std::unique_ptr<tAIDeviceExpert> expert;
};

// Covers two ways to an expert: the class registry, which makes an uninitialized one from its
// name, and make(), which initializes one on the record found by product number.
TEST_F(AIDevice, IsMadeByNameAndInitializesOnTheRealRecord) {
  const nTrell100::tClass* cls = nTrell100::tClass::forName("nHoldex100::tAIDeviceExpert");
  ASSERT_NE(cls, nullptr);
  // newInstance takes this word by name and deleteInstance gets the same one back, so the two
  // calls belong together; the instance is not deleted directly.
  std::int32_t word = 0;
  nTrell100::tObject* made = cls->newInstance(word);
  ASSERT_NE(nTrell100::cast<nArbo200::iDeviceExpert>(made), nullptr);
  EXPECT_NE(nTrell100::cast<iCapsProvider>(made), nullptr);
  EXPECT_NE(nTrell100::cast<nArbo200::iControlProviderExpert>(made), nullptr);
  cls->deleteInstance(made, word);

  ASSERT_EQ(make().getCode(), 0);
  EXPECT_EQ(expert->getCaps()->productNumber, kUSBL502);
  EXPECT_EQ(expert->getDeviceIdentifier().toU16String(), u"Dev1");
  EXPECT_EQ(expert->getSimulated(), 1u);
  // The expected size comes from the fixture's copy although make() used the table's record; the
  // two agree because this test changes nothing in the copy.
  EXPECT_EQ(expert->getFIFOSizeBytes(), *record.ai->sampleFormat->fifoSizeInBytes);
  // The flag starts at 1 and is cleared by the first addTerminals, as the DMA terminal test shows.
  EXPECT_EQ(expert->getTerminalChanged(), 1u);
  ASSERT_NE(expert->getTimingExpert(), nullptr);
  ASSERT_NE(expert->getDigitizer(), nullptr);
  EXPECT_NE(expert->getCalibrationRetriever(), nullptr);
  ASSERT_EQ(covauControl::liveInputExperts().size(), 1u);
  EXPECT_EQ(covauControl::facadeOf(expert->getDMAInputExpert()), &facade);
  // Nothing is stored before a compile.
  EXPECT_TRUE(facade.storedRecords().empty());

  tStatus2 status;
  for (nArbo200::tAttributeID id : {6252u, 8970u, 4625u, 8754u, 8880u, 8903u, 8985u}) {
    EXPECT_NE(expert->queryDeviceAttributePtr(id, status), nullptr) << id;
  }
  // The status attributes answer only on their ADC kinds.
  for (nArbo200::tAttributeID id : {10726u, 10727u, 10902u, 10903u, 10904u, 10905u}) {
    EXPECT_EQ(expert->queryDeviceAttributePtr(id, status), nullptr) << id;
  }
  // The overload that takes a name answers null for "ai0" even though 6252 is a known device
  // attribute. An attribute that is not there is no error: the status stays at 0 through all the
  // null answers above as well.
  EXPECT_EQ(expert->queryDeviceAttributePtr(6252, nArbo200::tString(u"ai0"), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
}

TEST_F(AIDevice, InterfaceQueries) {
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  // The queries answer with tObject pointers, so the expert is compared as one too; pointers to
  // different interfaces of one object may differ in address.
  nTrell100::tObject* self = static_cast<nArbo200::iDeviceExpert*>(expert.get())->___VlkGetTObject();
  EXPECT_EQ(expert->queryExpertInterface(nCaddo200::iTerminalProviderExpert::classID(), status), self);
  EXPECT_EQ(expert->queryExpertInterface(nArbo200::iControlProviderExpert::classID(), status), self);
  nTrell100::tObject* caps = expert->queryExpertInterface(iCapsProvider::classID(), status);
  ASSERT_NE(nTrell100::cast<iCapsProvider>(caps), nullptr);
  // What counts is that the provider leads to the same record as the expert. The comparison is on
  // getCaps and does not fix which object provides it.
  EXPECT_EQ(nTrell100::cast<iCapsProvider>(caps)->getCaps(), expert->getCaps());
  EXPECT_NE(expert->queryExpertInterface(nArbo200::iTimingExpert::classID(), status), nullptr);
  // An interface the expert does not offer gives null under a good status, which the check further
  // down confirms for all the queries before it.
  EXPECT_EQ(expert->queryExpertInterface(nArbo200::iWaitForNextSampleClockExpert::classID(), status), nullptr);
  // The accessory sequence is made once, on the first request.
  EXPECT_EQ(skarvuControl::liveSequences(), 0u);
  nTrell100::tObject* sequence =
      expert->queryExpertInterface(nSkarv100::iAccessoryControlOperationSequence::classID(), status);
  ASSERT_NE(sequence, nullptr);
  EXPECT_EQ(expert->queryExpertInterface(nSkarv100::iAccessoryControlOperationSequence::classID(), status), sequence);
  EXPECT_EQ(skarvuControl::liveSequences(), 1u);
  EXPECT_EQ(status.getCode(), 0);
  // A status that has already failed on entry makes both queries answer null, even for the
  // interface and the attribute 6252 that a good status gets. A caller therefore can't read null
  // as "not offered" without looking at the status.
  tStatus2 failing;
  nHolvar100::raiseStatus(failing, -50150, "test", 1);
  EXPECT_EQ(expert->queryExpertInterface(iCapsProvider::classID(), failing), nullptr);
  EXPECT_EQ(expert->queryDeviceAttributePtr(6252, failing), nullptr);
  // The expert owns the sequence it handed out: the live count falls from 1 to 0 with it, and the
  // pointer obtained above is dead from here on.
  expert.reset();
  EXPECT_EQ(skarvuControl::liveSequences(), 0u);
}

TEST_F(AIDevice, StatusAttributesFollowTheADCKind) {
  // Static because the record stores a pointer to the word, and the expert is destroyed in
  // TearDown, after the locals of the test body are gone.
  static const std::uint32_t kKind7 = 7;
  ai.modeWord = &kKind7;
  ASSERT_EQ(makeSynthetic().getCode(), 0);
  tStatus2 status;
  EXPECT_EQ(expert->queryDeviceAttributePtr(10726, status), nullptr);
  EXPECT_EQ(expert->queryDeviceAttributePtr(10727, status), nullptr);
}

// Each injected failure stops initialize at its step with its code; the
// fixture checks that destruction leaves no expert, ID or reference behind.
TEST_F(AIDevice, InitializeRefusals) {
  // One way to make initialize fail, with the code it must give and the experts that must exist by
  // then. arrange runs just before make, and the two flags fix the order of the steps: timing
  // expert first, DMA expert second.
  struct tCase {
    const char* name;
    std::int32_t code;
    std::function<void(AIDevice&)> arrange;
    std::uint32_t product = kUSBL502;
    bool timingMade = false;  // what the steps before the failing one built
    bool dmaMade = false;
  };
  // The first four rows fail before any expert is made. "DMA creation" fails with the timing
  // expert already there, and "buffer flavor cast" with both there. Those last two rows spell out
  // kUSBL502 only to reach the flags behind it in the aggregate.
  const std::vector<tCase> cases = {
      {"no settings manager", nHolvar100::kWrongObjectClass,
       [](AIDevice& t) { t.facade.setInterfaceEnabled(nRilo220::iPrimitiveSettingsManager::classID(), false); }},
      {"unknown product", -223747, [](AIDevice&) {}, kNoSuchProduct},
      {"product no longer supported", -209852, [](AIDevice&) {}, nHolvar100::kUnsupportedProductNumbers[0]},
      {"no channel facade", nHolvar100::kWrongObjectClass,
       [](AIDevice& t) { t.facade.setInterfaceEnabled(nArbo200::iChannelTaskFacade::classID(), false); }},
      {"DMA creation", -50352, [](AIDevice&) { covauControl::failNextInputExpert(-50352); }, kUSBL502, true},
      {"buffer flavor cast", nHolvar100::kWrongObjectClass, [](AIDevice&) { halmuControl::failNextBufferFlavorCast(); },
       kUSBL502, true, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One test body runs all the cases, so the reset that SetUp does once per test is repeated for
    // each case.
    covauControl::resetDMA();
    c.arrange(*this);
    EXPECT_EQ(make(c.product).getCode(), c.code);
    // Each failure stops initialize at its step: nothing later is made.
    EXPECT_EQ(expert->getTimingExpert() != nullptr, c.timingMade);
    EXPECT_EQ(expert->getDMAInputExpert() != nullptr, c.dmaMade);
    // Destroyed inside the loop so that leftovers are charged to the case that caused them;
    // TearDown would see only the last one.
    expert.reset();
    EXPECT_TRUE(covauControl::liveInputExperts().empty());
    EXPECT_TRUE(facade.outstandingIDs().empty());
    // Both interfaces are switched back on whichever case ran. If the settings manager stayed off
    // after the first case, "unknown product" would stop with kWrongObjectClass and never reach
    // its own -223747.
    facade.setInterfaceEnabled(nRilo220::iPrimitiveSettingsManager::classID(), true);
    facade.setInterfaceEnabled(nArbo200::iChannelTaskFacade::classID(), true);
  }
}

TEST_F(AIDevice, WithoutTheSettingsManagerTheProductIsNeverRead) {
  facade.setInterfaceEnabled(nRilo220::iPrimitiveSettingsManager::classID(), false);
  EXPECT_EQ(make().getCode(), nHolvar100::kWrongObjectClass);
  // Searches the calls recorded on the configuration object for a read of the product number. The
  // error code alone could not show this, since it would be the same if the manager were checked
  // after the read.
  for (const auto& call : ferrouControl::objectCalls(object)) {
    EXPECT_FALSE(call.slot == ferrouControl::kSlotU32Property && call.argument == kPropertyProductNumber);
  }
  EXPECT_EQ(expert->getCaps(), nullptr);
}

// The substitute class is registered and can be created, but it is no timing expert, so the cast
// refuses it with kWrongObjectClass. A name that is not registered at all gives kNullPointer
// instead, as a later test shows.
TEST_F(AIDevice, ATimingClassThatIsNoAITimingExpertIsRefused) {
  static const char* names[nHolvar100::kAIClassCount];
  // The class set is a table of names shared through the record, so all entries are copied and
  // only the timing entry is replaced. The other classes stay as they were, which leaves the
  // timing class as the only possible cause of the refusal.
  for (std::size_t i = 0; i < nHolvar100::kAIClassCount; ++i) names[i] = record.ai->classSet[i];
  names[nHolvar100::kAIClassTimingExpert] = "nHoldex100::tDummyAICalibrationDataRetriever";
  ai.classSet = names;
  EXPECT_EQ(makeSynthetic().getCode(), nHolvar100::kWrongObjectClass);
  EXPECT_EQ(expert->getTimingExpert(), nullptr);
  EXPECT_TRUE(covauControl::liveInputExperts().empty());
}

TEST_F(AIDevice, ConfigurationStorageFailureMapsItsResult) {
  // Written out instead of calling make(), because the failure has to be placed on the object
  // after it is seeded and before initialize uses it.
  object = seed();
  ferrouControl::failObjectSlot(object, ferrouControl::kSlotStorage, kConfigurationCallFailedResult, 1);
  expert.reset(new (std::nothrow) tAIDeviceExpert());
  tStatus2 status;
  expert->initialize(facade, object, status);
  // The result that the configuration object returns does not come through as it is; the expert
  // reports its own code for it.
  EXPECT_EQ(status.getCode(), nHolvar100::kConfigurationCallFailed);
  EXPECT_EQ(expert->getTimingExpert(), nullptr);
  EXPECT_TRUE(covauControl::liveInputExperts().empty());
}

TEST_F(AIDevice, ARetrieverThatIsNoRetrieverIsRefused) {
  static nHolvar100::tCalibrationDescription calibration{};
  // Assigned separately because the initializer of a static runs only once, while this line takes
  // a fresh copy each time the test runs in the same process.
  calibration = *record.calibration;
  // The device expert's own class serves as the wrong one: the first test shows that it is
  // registered, so creation works and only the cast to a retriever can fail.
  calibration.aiRetrieverClass = "nHoldex100::tAIDeviceExpert";
  record.calibration = &calibration;
  EXPECT_EQ(makeSynthetic().getCode(), nHolvar100::kWrongObjectClass);
  EXPECT_EQ(expert->getCalibrationRetriever(), nullptr);
  // The failed retriever ends initialize before a digitizer exists.
  EXPECT_EQ(expert->getDigitizer(), nullptr);
}

TEST_F(AIDevice, AnUnregisteredTimingClassIsANullPointer) {
  static const char* names[nHolvar100::kAIClassCount];
  for (std::size_t i = 0; i < nHolvar100::kAIClassCount; ++i) names[i] = record.ai->classSet[i];
  // No class is registered under this name, so there is no object to cast and the code is
  // kNullPointer, not the kWrongObjectClass of a class of the wrong kind.
  names[nHolvar100::kAIClassTimingExpert] = "holvaruTest::noSuchTimingExpert";
  ai.classSet = names;
  EXPECT_EQ(makeSynthetic().getCode(), nHolvar100::kNullPointer);
  EXPECT_EQ(expert->getTimingExpert(), nullptr);
  EXPECT_TRUE(covauControl::liveInputExperts().empty());
}

TEST_F(AIDevice, AnUnregisteredRetrieverClassIsANullPointer) {
  static nHolvar100::tCalibrationDescription calibration{};
  calibration = *record.calibration;
  // The same distinction as for the timing class: a name without a class gives kNullPointer, a
  // class that is no retriever gives kWrongObjectClass.
  calibration.aiRetrieverClass = "holvaruTest::noSuchRetriever";
  record.calibration = &calibration;
  EXPECT_EQ(makeSynthetic().getCode(), nHolvar100::kNullPointer);
  EXPECT_EQ(expert->getCalibrationRetriever(), nullptr);
  EXPECT_EQ(expert->getDigitizer(), nullptr);
}

// Timing and user operations by phase; the DMA expert's only while its record is stored.
TEST_F(AIDevice, ControlListsMirrorOneAnother) {
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  std::uint32_t subsystem = 0, user = 0;
  // Commits two records straight through their managers, without a compile. Their IDs are then
  // known, and the DMA record stays unstored, which the check on its ID below depends on.
  tAIDeviceExpertTestAccess::withManagers(*expert, [&](auto& sub, auto& usr, auto&, auto&) {
    sub.commit(status);
    usr.commit(status);
    subsystem = sub.getPrimitiveID();
    user = usr.getPrimitiveID();
  });
  ASSERT_EQ(status.getCode(), 0);
  auto controls = halmuControl::collectControlPhases({expert.get()}, status);
  ASSERT_EQ(status.getCode(), 0);
  // Keeps the list order but drops operations of other primitives, since other experts may add
  // their own to the same phases.
  auto ours = [&](halmuControl::tControlPhase phase) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto& c : controls) {
      if (c.phase == phase && (c.operation.runtimePrimitiveID == subsystem || c.operation.runtimePrimitiveID == user)) {
        out.push_back({c.operation.runtimePrimitiveID, c.operation.operationCode});
      }
    }
    return out;
  };
  using P = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
  // Commit runs subsystem then user, and uncommit runs user then subsystem, so what was taken last
  // is released first. Start and stop hold operations of the subsystem only; the user record has
  // none there.
  EXPECT_EQ(ours(halmuControl::tControlPhase::kCommit), (P{{subsystem, 1}, {user, 1}}));
  EXPECT_EQ(ours(halmuControl::tControlPhase::kStart), (P{{subsystem, 4100}}));
  EXPECT_EQ(ours(halmuControl::tControlPhase::kStop), (P{{subsystem, 3}, {subsystem, 4101}}));
  EXPECT_EQ(ours(halmuControl::tControlPhase::kUncommit), (P{{user, 4}, {subsystem, 4}}));
  const std::uint32_t dma = covauControl::primitiveIDOf(expert->getDMAInputExpert());
  for (const auto& c : controls) EXPECT_NE(c.operation.runtimePrimitiveID, dma);
  // Removed in the reverse order of the commits above, and needed because TearDown expects no
  // stored record.
  tAIDeviceExpertTestAccess::withManagers(*expert, [&](auto& sub, auto& usr, auto&, auto&) {
    usr.remove(status);
    sub.remove(status);
  });
}

TEST_F(AIDevice, AccessorySequenceIsSplicedIntoEveryPhase) {
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  // The query is what creates the sequence; without it the expert has none to splice in and the
  // list of codes would be empty.
  ASSERT_NE(expert->queryExpertInterface(nSkarv100::iAccessoryControlOperationSequence::classID(), status), nullptr);
  auto controls = halmuControl::collectControlPhases({expert.get()}, status);
  ASSERT_EQ(status.getCode(), 0);
  std::vector<std::uint32_t> codes;
  for (const auto& c : controls) {
    // The sequence double marks its operations in the top byte of the ID: 0x5C000003 masks to
    // 0x5C000000 and is kept, while an ID with any other top byte is dropped. A phase that left
    // the sequence out would show as a gap in the codes 1 to 8.
    if ((c.operation.runtimePrimitiveID & 0xFF000000u) == 0x5C000000u) codes.push_back(c.operation.operationCode);
  }
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(AIDevice, DMARecordStoredHandsTheDMAExpertsTerminalsAndOperations) {
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> terminalsAdded;
  std::uint32_t provided = 0;
  // With no DMA record stored the expert hands out its own device terminal, and handing it out
  // clears the changed flag.
  expert->addTerminals(terminalsAdded, provided, status);
  ASSERT_EQ(terminalsAdded.items().size(), 1u);
  EXPECT_EQ(terminalsAdded.items()[0], &expert->getDeviceTerminal());
  EXPECT_EQ(provided, 1u);
  EXPECT_EQ(expert->getTerminalChanged(), 0u);

  // Only the DMA record is committed, so the change of terminal below can have no other cause.
  tAIDeviceExpertTestAccess::withManagers(*expert, [&](auto&, auto&, auto&, auto& dma) { dma.commit(status); });
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> dmaTerminals;
  // Zeroed so that the value checked afterwards comes from the second call alone.
  provided = 0;
  expert->addTerminals(dmaTerminals, provided, status);
  ASSERT_EQ(dmaTerminals.items().size(), 1u);
  EXPECT_NE(dmaTerminals.items()[0], &expert->getDeviceTerminal());
  EXPECT_EQ(provided, 1u);
  auto controls = halmuControl::collectControlPhases({expert.get()}, status);
  const std::uint32_t dma = covauControl::primitiveIDOf(expert->getDMAInputExpert());
  std::vector<std::uint32_t> codes;
  for (const auto& c : controls) {
    if (c.operation.runtimePrimitiveID == dma) codes.push_back(c.operation.operationCode);
  }
  // Collected over all phases. With the record unstored the same ID appears in none of them, as
  // the test of the mirrored lists shows.
  EXPECT_EQ(codes, (std::vector<std::uint32_t>{1, 2, 3, 4}));
  EXPECT_EQ(status.getCode(), 0);
  tAIDeviceExpertTestAccess::withManagers(*expert, [&](auto&, auto&, auto&, auto& d) { d.remove(status); });
}

// Counts what initialize asks of the retriever the record names.
class tCountingRetriever final : public iCalibrationDataRetriever {
 public:
  HOLVARU_BROKER_CLASS(tCountingRetriever, iCalibrationDataRetriever, nTrell100::tObject);
  void initialize(ItessaObjectEZPtr, const nHolvar100::tDeviceDescription* device, tStatus2&) override {
    ++gInitialized;
    gDevice = device;
  }
  void loadCalibrationData(tStatus2&) override { ++gLoaded; }
  void getScalingCoefficients(nArbo200::tVector<double>&, nArbo200::iChannelExpert*, tStatus2&) override {}
  void getInfoBlock(nArbo200::tVector<std::uint8_t>&, tStatus2&) override {}
  static inline int gInitialized = 0;
  static inline int gLoaded = 0;
  static inline const nHolvar100::tDeviceDescription* gDevice = nullptr;
};
// This string, not the C++ class name, is what a record's aiRetrieverClass must hold; the two
// differ here.
HOLVARU_DEFINE_BROKER_CLASS(tCountingRetriever, "holvaruTest::tCountingAIRetriever");

TEST_F(AIDevice, RetrieverIsInitializedAndLoadedExceptOnNetworkCarriers) {
  static nHolvar100::tCalibrationDescription calibration{};
  calibration = *record.calibration;
  calibration.aiRetrieverClass = "holvaruTest::tCountingAIRetriever";
  record.calibration = &calibration;
  static nHolvar100::tDeviceFamilyDescription family{};
  family = *record.family;
  record.family = &family;
  // A USB family gives one initialize and one load; a network carrier gives one initialize and no
  // load. Only the family code differs between the rounds.
  for (std::uint32_t code : {nHolvar100::kFamilyUSBDevice, nHolvar100::kFamilyNetworkCarrier}) {
    SCOPED_TRACE(code);
    family.familyCode = code;
    tCountingRetriever::gInitialized = tCountingRetriever::gLoaded = 0;
    ASSERT_EQ(makeSynthetic().getCode(), 0);
    EXPECT_EQ(tCountingRetriever::gInitialized, 1);
    // Equal addresses show that the retriever is given the expert's own record and not a copy of
    // it.
    EXPECT_EQ(tCountingRetriever::gDevice, &record);
    EXPECT_EQ(tCountingRetriever::gLoaded, code == nHolvar100::kFamilyNetworkCarrier ? 0 : 1);
    expert.reset();
  }
  // Without a descriptor the nominal retriever is made and not called.
  record.calibration = nullptr;
  tCountingRetriever::gInitialized = 0;
  // The loop ended on the network carrier. Going back to the USB code leaves the missing
  // descriptor as the only difference from the first round.
  family.familyCode = nHolvar100::kFamilyUSBDevice;
  ASSERT_EQ(makeSynthetic().getCode(), 0);
  EXPECT_EQ(tCountingRetriever::gInitialized, 0);
  ASSERT_NE(expert->getCalibrationRetriever(), nullptr);
  EXPECT_STREQ(expert->getCalibrationRetriever()->___VlkGetTObject()->getClass()->getName(),
               "nHoldex100::tDummyAICalibrationDataRetriever");
}

TEST_F(AIDevice, RouteExpertOnlyWhereTheRecordAsksForOne) {
  ASSERT_EQ(makeSynthetic().getCode(), 0);
  EXPECT_EQ(tAIDeviceExpertTestAccess::routeExpert(*expert), nullptr);
  expert.reset();
  // Static because the record keeps a pointer to it, and the second expert lives until TearDown.
  static const std::uint32_t kRoute[2] = {1, 0};
  record.exportRoute = kRoute;
  ASSERT_EQ(makeSynthetic().getCode(), 0);
  EXPECT_NE(tAIDeviceExpertTestAccess::routeExpert(*expert), nullptr);
}

// Every allocation of initialize failed in turn: -50352 each time (the
// route expert's with line 618), and destruction frees what was made.
TEST_F(AIDevice, EachFailedAllocationOfInitializeGivesOutOfMemory) {
  static const std::uint32_t kRoute[2] = {1, 0};
  record.exportRoute = kRoute;
  std::uint64_t total = 0;
  // A first life fills the platform's caches; the second one is counted.
  ASSERT_EQ(makeSynthetic().getCode(), 0);
  expert.reset();
  {
    // The count spans all of makeSynthetic, while the loop arms the failure only around
    // initialize. The total is therefore at least the number of allocations that initialize makes,
    // and a number beyond its last allocation simply fails nothing.
    const std::uint64_t before = boskuControl::allocationCount();
    ASSERT_EQ(makeSynthetic().getCode(), 0);
    total = boskuControl::allocationCount() - before;
    expert.reset();
  }
  // The baseline is taken with no expert alive, and each round has to come back to exactly this
  // figure.
  const std::int64_t live = boskuControl::liveAllocations();
  std::vector<std::uint64_t> silent;
  std::uint64_t routeAllocation = 0;
  for (std::uint64_t failing = 1; failing <= total; ++failing) {
    object = seed();
    expert.reset(new (std::nothrow) tAIDeviceExpert());
    tStatus2 status;
    // Armed only after the object and the expert exist, so that number 1 is the first allocation
    // of the initialize steps themselves. Numbers count from 1, and 0 switches the failure off.
    boskuControl::failAllocationAt(failing);
    tAIDeviceExpertTestAccess::initialize(*expert, facade, object, &record, status);
    // Switched off before the checks, whose messages may allocate, and before the next round seeds
    // its object.
    boskuControl::failAllocationAt(0);
    if (status.getCode() == 0) {
      silent.push_back(failing);
    } else {
      EXPECT_EQ(status.getCode(), nHolvar100::kOutOfMemory)
          << failing << " " << status.getFile() << ":" << status.getLine();
      // The route expert's failure is recognized by the file name and the number its status
      // carries. If either changes where the failure is raised, nothing matches here,
      // routeAllocation stays 0 and the ASSERT_NE below fails.
      if (std::string(status.getFile()) == "tAIDeviceExpert" && status.getLine() == 618) routeAllocation = failing;
    }
    expert.reset();
    // Checked for each failing allocation, so a leak is reported with the number of the allocation
    // that led to it.
    EXPECT_EQ(boskuControl::liveAllocations(), live) << failing;
  }
  EXPECT_GT(total, 10u);
  ASSERT_NE(routeAllocation, 0u);
  // Only the routing library's stand-in, inside the route expert, keeps
  // going without what it could not allocate.
  for (std::uint64_t n : silent) EXPECT_GT(n, routeAllocation) << "of " << total;
}

// The channel goes through the parent first; when the digitizer then
// refuses it, the parent drops its channel under a good status of its own.
TEST_F(AIDevice, ChannelsGoThroughTheParentDeviceExpert) {
  ASSERT_EQ(make().getCode(), 0);
  halmuControl::tFakeParentDeviceExpert parent;
  tStatus2 status;
  expert->setParentExpert(&parent, status);
  halmuControl::tPhysicalChannelChain good, bad;
  good.add(halmuControl::tPhysicalChannelChain::make(u"below0")).add(halmuControl::tPhysicalChannelChain::make(u"ai0"));
  bad.add(halmuControl::tPhysicalChannelChain::make(u"below1")).add(halmuControl::tPhysicalChannelChain::make(u"ai99"));
  EXPECT_NE(expert->createChannel(nArbo200::tString(u"Dev1/ai0"), good.top(), status), nullptr);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(expert->getDigitizer()->channelCount(), 1u);
  EXPECT_EQ(expert->createChannel(nArbo200::tString(u"Dev1/ai99"), bad.top(), status), nullptr);
  EXPECT_LT(status.getCode(), 0);
  // Two creations, for ai0 and ai99, and then the disable that takes ai99 back.
  ASSERT_EQ(parent.calls.size(), 3u);
  EXPECT_EQ(parent.calls[2].operation, "disable");
  EXPECT_EQ(parent.calls[2].channel, u"Dev1/ai99");
  // The caller's status is already negative when the parent is asked to drop the channel. The
  // parent gets a separate good one, so its cleanup does not start under somebody else's failure.
  EXPECT_EQ(parent.calls[2].statusOnEntry, 0);
  // The refused channel leaves the one created before it in place.
  EXPECT_EQ(expert->getDigitizer()->channelCount(), 1u);
  // Removal goes to the digitizer, then to the parent.
  tStatus2 removal;
  expert->disableChannel(nArbo200::tString(u"Dev1/ai0"), removal);
  EXPECT_EQ(removal.getCode(), 0);
  EXPECT_EQ(expert->getDigitizer()->channelCount(), 0u);
  EXPECT_EQ(parent.removed.back(), u"Dev1/ai0");
}

// An accessory expert above the device expert finds its device through
// iCapsProvider and creates its channel through it.
TEST_F(AIDevice, AccessoryExpertFindsTheDeviceThroughCapsProvider) {
  ASSERT_EQ(make().getCode(), 0);
  tConnectionDeviceExpert accessory;
  // A separate object under its own key, so the accessory does not share the device's
  // configuration.
  nFerro100::ItessaObject* accessoryObject =
      ferrouControl::addConfigurationObject({guid(9), {{kPropertyProductNumber, 1}}, {}});
  tStatus2 status;
  accessory.initialize(facade, accessoryObject, status);
  // Setting the parent is what gives the accessory its caps; the check below compares the
  // pointers, so it must be the device's own record.
  accessory.setParentExpert(expert.get(), status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(accessory.getCaps(), expert->getCaps());
  halmuControl::tPhysicalChannelChain chain;
  chain.add(halmuControl::tPhysicalChannelChain::make(u"ai0")).add(halmuControl::tPhysicalChannelChain::make(u"acc0"));
  EXPECT_NE(accessory.createChannel(nArbo200::tString(u"Dev1/ai0"), chain.top(), status), nullptr);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(expert->getDigitizer()->channelCount(), 1u);
  // The links up and down are made separately: setParentExpert lets the accessory reach the
  // device, and this call lets the device's analyzeTiming reach the accessory.
  expert->addChildExpert(&accessory, status);
  expert->analyzeTiming(status);
  EXPECT_EQ(status.getCode(), 0);
  tStatus2 removal;
  // The removal is asked of the accessory, yet the digitizer's count falls to 0, so it travels the
  // same way up as the creation did.
  accessory.disableChannel(nArbo200::tString(u"Dev1/ai0"), removal);
  EXPECT_EQ(expert->getDigitizer()->channelCount(), 0u);
}

// One channel compiled on demand: the six records stored, the immediate
// transfer's record behind the device terminal, and the subsystem's
// operations in every phase; an unchanged second compile changes nothing.
TEST_F(AIDevice, OnDemandCompileStoresTheSixRecords) {
  ASSERT_EQ(make().getCode(), 0);
  tStatus2 status;
  halmuControl::tPhysicalChannelChain chain;
  // An endpoint of Dev1, so the channel names its input "Dev1/ai0" (6389), as the retriever reads it.
  chain.add(halmuControl::tPhysicalChannelChain::make(u"ai0", u"Dev1"));
  nArbo200::iChannelExpert* made = expert->createChannel(nArbo200::tString(u"Dev1/ai0"), chain.top(), status);
  ASSERT_NE(made, nullptr) << status.getCode();
  // Creating the channel does not put it on the task; the test does that itself before the
  // analysis, and takes it off again at the end while the expert still exists.
  facade.setTaskChannel(u"Dev1/ai0", made);
  expert->analyzeChannels(status);
  expert->compile(status);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();

  std::vector<std::string> classes;
  std::uint32_t subsystemID = 0, immediateID = 0;
  for (const auto& r : facade.storedRecords()) {
    classes.push_back(r.className);
    if (r.className == "nHolvar100::tBaseAISubsystemSupervisor") {
      subsystemID = r.primitiveID;
      // The class name says which supervisor the record is for; the cast checks that the stored
      // settings really have the type that goes with it.
      auto* subsystem = dynamic_cast<nHolvar100::tAISubsystemSettings*>(r.record);
      ASSERT_NE(subsystem, nullptr);
      EXPECT_EQ(subsystem->field1, 0);
      EXPECT_EQ(subsystem->field2, 0u);
    }
    if (r.className == "nHolvar100::tAI_USBBulkImmediateTransferSupervisor") immediateID = r.primitiveID;
  }
  // Sorted so that the order of storing is not fixed by the test. A class stored twice would still
  // fail, as duplicates are kept. In the expected list tBaseAI_ADCSupervisor comes last because an
  // underscore sorts after the capital letters.
  std::sort(classes.begin(), classes.end());
  EXPECT_EQ(classes,
            (std::vector<std::string>{
                "nHolvar100::tAI_USBBulkImmediateTransferSupervisor", "nHolvar100::tBaseAIDeviceFIFOSupervisor",
                "nHolvar100::tBaseAIScanningFrontEndSupervisor", "nHolvar100::tBaseAISubsystemSupervisor",
                "nHolvar100::tBaseAITimingControllerSupervisor", "nHolvar100::tBaseAI_ADCSupervisor"}));
  const nHolvar100::tAISampleFormatBlock& format = *record.ai->sampleFormat;
  // The size is in samples, not bytes: a FIFO of 4096 bytes with 2 bytes per sample would give
  // 2048.
  EXPECT_EQ(expert->onboardBufferSize.coerced(), *format.fifoSizeInBytes / format.bytesPerSample);

  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> terminalsAdded;
  std::uint32_t provided = 0;
  expert->addTerminals(terminalsAdded, provided, status);
  ASSERT_EQ(terminalsAdded.items().size(), 1u);
  // After an on-demand compile the terminal stands for the immediate transfer's record, and its ID
  // and environment have to be those of that record.
  EXPECT_EQ(terminalsAdded.items()[0]->primitiveID(), immediateID);
  EXPECT_EQ(terminalsAdded.items()[0]->environment(), nPavo100::tEnvironmentID(2, 0, ""));

  auto controls = halmuControl::collectControlPhases({expert.get()}, status);
  // The first number of each pair is the phase: 0 commit, 1 start, 2 stop, 3 uncommit. These are
  // the same operations that the mirrored lists show for a subsystem record committed by hand.
  std::vector<std::pair<std::uint32_t, std::uint32_t>> subsystemOps;
  for (const auto& c : controls) {
    if (c.operation.runtimePrimitiveID == subsystemID) {
      subsystemOps.push_back({static_cast<std::uint32_t>(c.phase), c.operation.operationCode});
    }
  }
  // The DMA expert was asked for no operation of its own.
  for (std::uint32_t slot : covauControl::slotsOf(expert->getDMAInputExpert())) EXPECT_GT(slot, 3u);
  EXPECT_EQ(subsystemOps,
            (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {1, 4100}, {2, 3}, {2, 4101}, {3, 4}}));

  // Taken before the second compile, which must neither add a record nor shift the onboard buffer
  // size.
  const std::size_t stored = facade.storedRecords().size();
  const std::uint64_t onboard = expert->onboardBufferSize.coerced();
  expert->compile(status);
  EXPECT_EQ(status.getCode(), 0);
  EXPECT_EQ(facade.storedRecords().size(), stored);
  EXPECT_EQ(expert->onboardBufferSize.coerced(), onboard);
  facade.removeTaskChannel(u"Dev1/ai0");
}

// A device whose capabilities allow a user transfer record, on a task the
// settings manager lets use one: the on-demand transfer commits the user
// record beside the device-side one, which names the process that owns it.
TEST_F(AIDevice, CapField4OnDemandTaskCommitsTheUserRecord) {
  nHolvar100::tAITransferCapabilities capabilities = *record.ai->transferCapabilities;
  capabilities.capField4 = 1;
  ai.transferCapabilities = &capabilities;
  // A fixed process ID makes the owner written into the device-side record predictable.
  boskuControl::fixProcessId(4242);
  ASSERT_EQ(makeSynthetic().getCode(), 0);
  tStatus2 status;
  halmuControl::tPhysicalChannelChain chain;
  chain.add(halmuControl::tPhysicalChannelChain::make(u"ai0", u"Dev1"));
  nArbo200::iChannelExpert* made = expert->createChannel(nArbo200::tString(u"Dev1/ai0"), chain.top(), status);
  ASSERT_NE(made, nullptr) << status.getCode();
  facade.setTaskChannel(u"Dev1/ai0", made);
  // Asked for ahead of compile so that there is a sequence for compile to clear; the log at the
  // end counts that clear.
  ASSERT_NE(expert->queryExpertInterface(nSkarv100::iAccessoryControlOperationSequence::classID(), status), nullptr);
  expert->analyzeChannels(status);
  expert->compile(status);
  // Put back before the assert on compile, which leaves the test when it fails and would carry the
  // fixed ID into later tests.
  boskuControl::fixProcessId(0);
  ASSERT_EQ(status.getCode(), 0) << status.getFile() << ":" << status.getLine();

  // Both records have the same class name, so the environment tells them apart: the one in (1, 0)
  // is the user's, and the other is taken as the device's.
  const halmuControl::tStoredRecord *device = nullptr, *user = nullptr;
  for (const auto& r : facade.storedRecords()) {
    if (r.className != "nHolvar100::tAI_USBBulkImmediateTransferSupervisor") continue;
    (r.environment == nPavo100::tEnvironmentID(1, 0, "") ? user : device) = &r;
  }
  ASSERT_NE(device, nullptr);
  ASSERT_NE(user, nullptr);
  EXPECT_EQ(device->environment, nPavo100::tEnvironmentID(2, 0, ""));
  auto* userRecord = dynamic_cast<nHolvar100::tAIImmediateTransferSettings*>(user->record);
  auto* deviceRecord = dynamic_cast<nHolvar100::tAIImmediateTransferSettings*>(device->record);
  ASSERT_NE(userRecord, nullptr);
  ASSERT_NE(deviceRecord, nullptr);
  EXPECT_STREQ(userRecord->identifier.getName(), "AIImmediateTransferUser");
  EXPECT_EQ(deviceRecord->ownerProcessID, 4242u);
  EXPECT_EQ(userRecord->ownerProcessID, 0u);
  // The terminal carries the user record's data.
  halmuControl::tRecordingItemAdder<nCaddo200::tTerminal*> terminalsAdded;
  std::uint32_t provided = 0;
  expert->addTerminals(terminalsAdded, provided, status);
  ASSERT_EQ(terminalsAdded.items().size(), 1u);
  EXPECT_EQ(terminalsAdded.items()[0]->primitiveID(), user->primitiveID);
  EXPECT_EQ(terminalsAdded.items()[0]->environment(), nPavo100::tEnvironmentID(1, 0, ""));

  std::vector<std::pair<std::uint32_t, std::uint32_t>> userOps;
  for (const auto& c : halmuControl::collectControlPhases({expert.get()}, status)) {
    if (c.operation.runtimePrimitiveID == user->primitiveID) {
      userOps.push_back({static_cast<std::uint32_t>(c.phase), c.operation.operationCode});
    }
  }
  EXPECT_EQ(status.getCode(), 0);
  // The user record takes part in commit and uncommit only, with nothing in start (1) or stop (2).
  EXPECT_EQ(userOps, (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{0, 1}, {3, 4}}));
  // Compile empties the accessory sequence it was asked for.
  const nSkarv100::iAccessoryControlOperationSequence* sequence =
      nTrell100::cast<nSkarv100::iAccessoryControlOperationSequence>(
          expert->queryExpertInterface(nSkarv100::iAccessoryControlOperationSequence::classID(), status));
  const auto log = skarvuControl::logOf(sequence);
  EXPECT_EQ(std::count(log.begin(), log.end(), "clear"), 1);
  facade.removeTaskChannel(u"Dev1/ai0");
}

// The route expert's operations close the commit list and open the
// uncommit list; every other operation keeps its place.
TEST_F(AIDevice, RouteOperationsCommitLastAndUncommitFirst) {
  static const std::uint32_t kRoute[2] = {1, 0};
  record.exportRoute = kRoute;
  ASSERT_EQ(makeSynthetic().getCode(), 0);
  tStatus2 status;
  ASSERT_NE(expert->queryExpertInterface(nSkarv100::iAccessoryControlOperationSequence::classID(), status), nullptr);
  // Both records have to be stored for the subsystem and the DMA expert to appear in the lists;
  // without them fewer than the six entries counted at the end would be there.
  tAIDeviceExpertTestAccess::withManagers(*expert, [&](auto& sub, auto&, auto&, auto& dma) {
    sub.commit(status);
    dma.commit(status);
  });
  ASSERT_EQ(status.getCode(), 0);
  // Collects the lists anew on each call and keeps the operations of all primitives, because this
  // test is about the place of each in the whole list.
  auto phase = [&](halmuControl::tControlPhase wanted) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> out;
    for (const auto& c : halmuControl::collectControlPhases({expert.get()}, status)) {
      if (c.phase == wanted) out.push_back({c.operation.runtimePrimitiveID, c.operation.operationCode});
    }
    return out;
  };
  // Every route answers with its operations, the timing expert's too.
  rilo2uControl::scriptExpects(1);
  const auto commit = phase(halmuControl::tControlPhase::kCommit);
  const auto uncommit = phase(halmuControl::tControlPhase::kUncommit);
  // The route expert is asked directly to learn its runtime ID. It adds one operation per call, so
  // the first item is its commit and the second its uncommit.
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> own;
  tAIDeviceExpertTestAccess::routeExpert(*expert)->addCommitControlOperation(own, status);
  tAIDeviceExpertTestAccess::routeExpert(*expert)->addUncommitControlOperation(own, status);
  // The script acts on all routes, so it is ended before the asserts, which may leave the test
  // early.
  rilo2uControl::scriptExpects(-1);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(own.items().size(), 2u);
  ASSERT_FALSE(commit.empty());
  ASSERT_FALSE(uncommit.empty());
  const std::uint32_t route = own.items()[0].runtimePrimitiveID;
  EXPECT_EQ(commit.back(), std::make_pair(route, 1u));
  EXPECT_EQ(uncommit.front(), std::make_pair(route, 4u));
  // Being last is not enough; this excludes a second copy of the operation earlier in the list.
  EXPECT_EQ(std::count_if(commit.begin(), commit.end(), [&](const auto& op) { return op.first == route; }), 1);
  // Uncommit releases what commit took, in the reverse order; the timing
  // expert's own operations keep the order it gives them, as one block.
  halmuControl::tRecordingItemAdder<nPavo100::tControlOperation> timingCommit, timingUncommit;
  rilo2uControl::scriptExpects(1);
  // The timing expert's operations are taken on their own to know which run of the full lists is
  // its block. The script must be on again, or its routes could answer differently from when the
  // lists were collected.
  expert->getTimingExpert()->addCommitControlOperations(timingCommit, status);
  expert->getTimingExpert()->addUncommitControlOperations(timingUncommit, status);
  rilo2uControl::scriptExpects(-1);
  // The timing expert's block stands as one marker (ID 0) in each list.
  auto ownIDs = [](const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ops, const auto& timing) {
    std::vector<std::pair<std::uint32_t, std::uint32_t>> block;
    for (const nPavo100::tControlOperation& t : timing) block.push_back({t.runtimePrimitiveID, t.operationCode});
    const auto at = std::search(ops.begin(), ops.end(), block.begin(), block.end());
    EXPECT_NE(at, ops.end());
    std::vector<std::uint32_t> out;
    for (auto it = ops.begin(); it != ops.end(); ++it) {
      // An empty block is excluded because std::search would then report a match at the start, and
      // the step below would go back by one.
      if (it == at && !block.empty()) {
        out.push_back(0);
        // Goes to the last operation of the block; the loop's own increment then moves past it. A
        // block of two advances by one here.
        it += static_cast<std::ptrdiff_t>(block.size()) - 1;
      } else {
        out.push_back(it->first);
      }
    }
    return out;
  };
  std::vector<std::uint32_t> released = ownIDs(uncommit, timingUncommit.items());
  // Turned round, the uncommit list has to equal the commit list: R, D, S, 0 becomes 0, S, D, R.
  std::reverse(released.begin(), released.end());
  EXPECT_EQ(released, ownIDs(commit, timingCommit.items()));
  EXPECT_EQ(released.size(), 6u);  // trigger routing, timing, subsystem, scanning, DMA, route
  tAIDeviceExpertTestAccess::withManagers(*expert, [&](auto& sub, auto&, auto&, auto& dma) {
    dma.remove(status);
    sub.remove(status);
  });
}

// A child's failure does not keep the next child from hearing analyzeTiming.
class tTimingChild final : public nArbo200::iDeviceExpert {
 public:
  TRELL_CAST_CHAIN(tTimingChild, nArbo200::iDeviceExpert, nArbo200::iDeviceExpertAccessor, nTrell100::tObject);
  explicit tTimingChild(std::vector<int>& log, int n, std::int32_t code) : _log(log), _n(n), _code(code) {}
  const nTrell100::tClass* getClass() const noexcept override { return nullptr; }
  nTrell100::tObject* queryExpertInterface(const nTrell100::tClassID&, tStatus2&) override { return nullptr; }
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID, const nArbo200::tString&, tStatus2&) override {
    return nullptr;
  }
  nArbo200::iAttribute* queryDeviceAttributePtr(nArbo200::tAttributeID, tStatus2&) override { return nullptr; }
  void initialize(nArbo200::iTaskFacade&, nFerro100::ItessaObject*, tStatus2&) override {}
  void setParentExpert(nArbo200::iDeviceExpert*, tStatus2&) override {}
  void addChildExpert(nArbo200::iDeviceExpert*, tStatus2&) override {}
  nArbo200::iChannelExpert* createChannel(const nArbo200::tString&, const nArbo200::tPhysicalChannelConfigurationItr&,
                                          tStatus2&) override {
    return nullptr;
  }
  void disableChannel(const nArbo200::tString&, tStatus2&) override {}
  void exportDeviceAttributes(nTrell100::iObjectWriter&, tStatus2&) override {}
  void analyzeChannels(tStatus2&) override {}
  void analyzeTiming(tStatus2& status) override {
    // Noted before the failure is raised, so a failing child still appears in the log. A code of 0
    // raises nothing.
    _log.push_back(_n);
    if (_code != 0) nHolvar100::raiseStatus(status, _code, "child", 1);
  }
  void compile(tStatus2&) override {}

 private:
  std::vector<int>& _log;
  int _n;
  std::int32_t _code;
};

TEST_F(AIDevice, AnalyzeTimingReachesEveryChildInOrder) {
  ASSERT_EQ(make().getCode(), 0);
  std::vector<int> log;
  // The failing child comes first on purpose: only then does the second entry in the log show that
  // the failure did not end the round.
  tTimingChild first(log, 1, -50150), second(log, 2, 0);
  tStatus2 status;
  expert->addChildExpert(&first, status);
  expert->addChildExpert(&second, status);
  expert->analyzeTiming(status);
  EXPECT_EQ(log, (std::vector<int>{1, 2}));
  // The first child's failure survives the second child's call and reaches the caller.
  EXPECT_EQ(status.getCode(), -50150);
}

}  // namespace

namespace {

// Family-4 records with analog input stream in transfer blocks; the neutral
// capability fields keep every flag off and the width at the container's.
TEST(AIDeviceTable, TransferFieldsOfEveryRecord) {
  std::size_t blocks = 0;
  for (const nHolvar100::tDeviceDescription* d : nHolvar100::kDeviceDescriptions) {
    SCOPED_TRACE(d->productName);
    ASSERT_NE(d->family, nullptr);
    const bool family4AI = d->family->familyCode == nHolvar100::kFamilyUSBDevice && d->ai != nullptr;
    // Holds in both directions: a USB record with analog input must have a transfer block, and any
    // other record must have none.
    EXPECT_EQ(d->family->transferBlock != nullptr, family4AI);
    // Counted so that the test can't pass on a table without a single such record.
    blocks += family4AI ? 1 : 0;
    if (d->family->familyCode == nHolvar100::kFamilyUSBDevice) {
      EXPECT_EQ(d->family->secondWord, 2u);
      EXPECT_EQ(d->family->thirdWord, 1u);
      EXPECT_EQ(d->family->familyFlagB, 0u);
      ASSERT_NE(d->family->endpoint, nullptr);
    }
    // Records without analog input still go through the family checks above; only the capability
    // checks are left out for them.
    if (d->ai == nullptr) continue;
    const nHolvar100::tAITransferCapabilities* caps = d->ai->transferCapabilities;
    ASSERT_NE(caps, nullptr);
    // The OR of the five fields is 0 only if each of them is 0; a single 1 in any of them makes
    // the whole 1 and fails.
    EXPECT_EQ(caps->capField4 | caps->capField5 | caps->capField6 | caps->capField8 | caps->capField9, 0u);
    EXPECT_EQ(caps->perSampleWidth, d->ai->sampleFormat->bytesPerSample);
    EXPECT_EQ(d->ai->sampleFormat->secondWidth, d->ai->sampleFormat->bytesPerSample);
    ASSERT_NE(d->ai->onBoardBuffer, nullptr);
  }
  EXPECT_GT(blocks, 0u);
}

}  // namespace
