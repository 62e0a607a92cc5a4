// The AI device expert's buffer and transfer decision, its wait mode and its
// immediate and DMA transfers, on synthetic copies of a table record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <string>
#include <vector>

#include "aiTimingFixture.h"
#include "boskuControl/control.h"
#include "covauControl/dma.h"
#include "experts/ai/aiDeviceExpert.h"
#include "halmuControl/taskFacade.h"
#include "nRilo220/iPrimitiveSettingsManager.h"
#include "nWenda100/description.h"

namespace nHoldex100 {

// What initialize would have left: the store, the record, the managers, the
// flavors, the DMA input expert and the two callbacks.
struct tAIDeviceTransferTestAccess {
  // Stands in for initialize, and the order counts: facade, record and identity are in place
  // before the managers and flavors are made. The FIFO size is copied out of the record here, so a
  // test that changes it must do so before attaching; the sample format and its size pointer must
  // not be null.
  static void attach(tAIDeviceExpert& e, nArbo200::iTaskFacade& facade, const nHolvar100::tDeviceDescription* record,
                     nWenda100::tStatus2& status) {
    e._taskFacade = &facade;
    e._deviceRecord = record;
    e._deviceIdentifier = nArbo200::tString(u"Dev1");
    // A fixed value, because refusals quote it and the tests compare the text
    // {12345678-9ABC-DEF0-0102-030405060708}.
    e._deviceGUID = nTrell100::tGUID{0x12345678, 0x9ABC, 0xDEF0, {1, 2, 3, 4, 5, 6, 7, 8}};
    e._fifoSizeBytes = *record->ai->sampleFormat->fifoSizeInBytes;
    e.initializeManagers(status);
    e.makeStreamFlavors(status);
    e._dmaInputExpert = nCovaDX100::tDMAExpertFactory::createInputExpert(status);
    // The factory may give no expert. Attaching then goes on without one, and the transfers that
    // need it report -50004.
    if (e._dmaInputExpert != nullptr) e._dmaInputExpert->initialize(facade, status);
    // With both callbacks set to the expert's own methods, verifyBufferAndTransfer runs on into
    // the real transfers, and a test can tell the outcome by which settings manager ends up
    // registered.
    e._immediateTransferCallback = &tAIDeviceExpert::configureImmediateTransfer;
    e._dmaTransferCallback = &tAIDeviceExpert::configureDMATransfer;
  }
  // These accessors return references to the live managers, so a test sees their state change from
  // one run to the next without asking again.
  static tAIDeviceExpert::tImmediateManager& immediate(tAIDeviceExpert& e) { return e._immediateSettings; }
  static tAIDeviceExpert::tImmediateManager& immediateDMA(tAIDeviceExpert& e) { return e._immediateDMASettings; }
  static tAIDeviceExpert::tImmediateManager& user(tAIDeviceExpert& e) { return e._immediateUserSettings; }
  static tAIDeviceExpert::tImmediateManager& userDMA(tAIDeviceExpert& e) { return e._immediateDMAUserSettings; }
  static auto& dma(tAIDeviceExpert& e) { return e._dmaSettings; }
  static auto& fifo(tAIDeviceExpert& e) { return e._fifoSettings; }
  static auto& subsystem(tAIDeviceExpert& e) { return e._subsystemSettings; }
  static nCaddo200::iStreamFlavor* inputFlavor(tAIDeviceExpert& e) { return e._inputStreamFlavor; }
  static void dropDMAExpert(tAIDeviceExpert& e) { e.destroyDMAInputExpert(); }
  // Stores the bare pointer and hands it to the expert for good: the caller must have released its
  // own ownership first.
  static void adoptTimingExpert(tAIDeviceExpert& e, tAITimingExpert* timing) { e._timingExpert = timing; }
};

}  // namespace nHoldex100

namespace {

using nHoldex100::tAICompileValues;
using nHoldex100::tAIDeviceExpert;
using Access = nHoldex100::tAIDeviceTransferTestAccess;
using halmuControl::tFacadeSlot;
using nWenda100::tReportKind;
using nWenda100::tStatus2;

// With scans of 8 bytes this holds 4096 / 8 = 512 samples per channel, the limit quoted by refusal
// -200865.
constexpr std::uint32_t kFIFOBytes = 4096;

// A USB-L502 record with its blocks copied, so a test may change them.
struct tSyntheticRecord {
  // Each block is copied while the pointer still leads to the table, and just then is the pointer
  // turned to the copy; swapping the two steps would copy a block onto itself. The pointers lead
  // into this very object, so a copy of the struct still points at the blocks of its source, and
  // the object must outlive an expert attached to it.
  tSyntheticRecord() {
    tStatus2 status;
    record = *nHolvar100::findDeviceDescription(0x717A, status);
    family = *record.family;
    record.family = &family;
    ai = *record.ai;
    record.ai = &ai;
    format = *ai.sampleFormat;
    format.fifoSizeInBytes = &fifoBytes;
    ai.sampleFormat = &format;
    // The capabilities are not copied from the table but start at zero, so a test switches on
    // exactly the capFields it needs.
    ai.transferCapabilities = &capabilities;
    converter = *ai.converter;
    ai.converter = &converter;
    frontEnd = *converter.frontEnd;
    converter.frontEnd = &frontEnd;
    adc = *converter.adc;
    converter.adc = &adc;
    limits = *ai.timingLimits;
    ai.timingLimits = &limits;
    // The record streams in transfer blocks; the words are ours, to be seen.
    family.transferBlock = &blockWord;
    // The low four bits of 0x85 are the endpoint number 5, which the DMA log shows as 58(5).
    family.endpoint = &endpointByte;
    ai.onBoardBuffer = &onBoard;
  }
  nHolvar100::tDeviceDescription record;
  nHolvar100::tDeviceFamilyDescription family{};
  nHolvar100::tAIDescription ai{};
  nHolvar100::tAISampleFormatBlock format{};
  nHolvar100::tAITransferCapabilities capabilities{};
  nHolvar100::tAIConverterDescription converter{};
  nHolvar100::tAIFrontEndDescription frontEnd{};
  nHolvar100::tADCDescription adc{};
  nHolvar100::tAITimingLimits limits{};
  std::uint32_t fifoBytes = kFIFOBytes;
  std::uint32_t blockWord = 7;
  std::uint8_t endpointByte = 0x85;
  // The last word, 3, is the on-board transfer value that request 12546 picks up; it then appears
  // as 61(3) in the DMA log and in field1 of the DMA record.
  nHolvar100::tAIOnBoardBufferBlock onBoard{0, 0, 0, 3};
};

// Fixture that calls the decision, the wait-mode check and the two transfers directly, without a
// compile. A test changes the synthetic record, calls make(), sets user values, runs one method
// and reads the managers, the facade's journal or the DMA log.
class AIDeviceTransfer : public ::testing::Test {
 public:
  AIDeviceTransfer() {
    synthetic.family.secondWord = 2;
    synthetic.family.thirdWord = 1;  // familyFlagA: immediate DMA by default
    // Both widths are equal here. Tests that need the second to differ from the sample size set it
    // to 4.
    synthetic.format.bytesPerSample = 2;
    synthetic.format.secondWidth = 2;
    // Fixes the process ID so that ownerProcessID can be compared with 4242 when a user record is
    // in use.
    boskuControl::fixProcessId(4242);
    // The scripted 42 and 43 come back as field4 and field3 of the DMA record. The last argument
    // is the buffer size the DMA expert answers; one test scripts 20000 there and finds it in the
    // attribute.
    covauControl::scriptSlots(0, 42, 43, 0);
  }
  ~AIDeviceTransfer() override {
    // The expert goes before the doubles are reset and before the members it points to, the record
    // and the facade, are destroyed. Deleting null is harmless when a loop has already removed it.
    delete expert;
    covauControl::resetDMA();
    boskuControl::fixProcessId(0);
  }

  // Makes the expert on the record as the test left it.
  tAIDeviceExpert& make() {
    tStatus2 status;
    expert = new (std::nothrow) tAIDeviceExpert();
    Access::attach(*expert, facade, &synthetic.record, status);
    // These are defaults and not user values, so each attribute starts as untouched. That matters
    // for the buffer: an untouched 0 lets the expert choose a size, a user 0 means no buffer.
    expert->bufferSize.setDefaultValue(0, status);
    expert->onboardBufferSize.setDefaultValue(0, status);
    expert->overwriteMode.setDefaultValue(nHoldex100::kAIOverwrite, status);
    expert->waitMode.setDefaultValue(nHoldex100::kAIWaitForInterrupt, status);
    expert->sleepTime.setDefaultValue(0.001, status);
    EXPECT_EQ(status.getCode(), 0);
    // Counts the calls made while attaching, initialize among them, so that dmaLog can leave them
    // out.
    dmaCallsBefore = covauControl::callsOf(expert->getDMAInputExpert()).size();
    return *expert;
  }

  // A hardware-timed continuous task of four channels at 1000 S/s.
  static tAICompileValues hardwareTimed() {
    tAICompileValues v;
    v.hwTimed = 1;
    v.timingType = 10388;
    v.rate = nHoldex100::f64k(1000.0);
    v.maxRate = 1000.0;
    v.continuous = 1;
    v.scanEntries = 4;
    v.scanSize = 8;
    v.value8980 = 0;
    return v;
  }
  // Timing type and rate stay as constructed; refusals then report the timing type as 10390. The
  // scan is the same 4 channels and 8 bytes as in the hardware-timed task.
  static tAICompileValues onDemand() {
    tAICompileValues v;
    v.scanEntries = 4;
    v.scanSize = 8;
    return v;
  }

  void setBuffer(std::uint64_t size) {
    tStatus2 status;
    expert->bufferSize.setUserDesiredValue(size, status);
    ASSERT_EQ(status.getCode(), 0);
  }
  void setWaitMode(std::int32_t mode) {
    tStatus2 status;
    expert->waitMode.setUserDesiredValue(mode, status);
    ASSERT_EQ(status.getCode(), 0);
  }

  // The DMA input expert's calls since make(), as text.
  std::vector<std::string> dmaLog() const {
    std::vector<std::string> out;
    const auto calls = covauControl::callsOf(expert->getDMAInputExpert());
    for (std::size_t i = dmaCallsBefore; i < calls.size(); ++i) out.push_back(covauControl::describe(calls[i]));
    return out;
  }
  // Covers updates alone. The first store of a record is an add and leaves no entry, so n runs
  // give n - 1 values.
  std::vector<std::uint32_t> reconfiguresOf(std::uint32_t primitiveID) const {
    std::vector<std::uint32_t> out;
    for (const auto& call : facade.callsOf(tFacadeSlot::kUpdateSettings))
      if (call.primitiveID == primitiveID) out.push_back(call.reconfigure);
    return out;
  }

  tSyntheticRecord synthetic;
  halmuControl::tFakeTaskFacade facade;
  tAIDeviceExpert* expert = nullptr;
  std::size_t dmaCallsBefore = 0;
};

// Code and place are checked together because one code may be raised in several places: -200218
// comes from 1240 with no buffer and from 1297 with a system buffer. A successful status has no
// place to compare, so just its code is checked.
void expectRaised(const tStatus2& status, std::int32_t code, std::uint32_t line, const std::string& where) {
  EXPECT_EQ(status.getCode(), code) << where;
  if (code < 0) {
    EXPECT_EQ(status.getLine(), line) << where;
    EXPECT_STREQ(status.getFile(), "tAIDeviceExpert") << where;
  }
}

// Each item as "tag:attribute" for property IDs, "tag:attribute=value" for
// enumerations, "tag=value" for numbers and "tag'text'" for strings.
std::vector<std::string> itemsOf(const tStatus2& status) {
  std::vector<std::string> out;
  // A status without a description, such as that of a success, gives an empty list and not a
  // failure.
  if (status.getDescription() == nullptr) return out;
  for (const auto& item : status.getDescription()->getReportItems()) {
    std::string text = std::to_string(item.tag);
    // Appended piece by piece: gcc 12's optimiser misreads concatenated temporaries.
    if (item.kind == tReportKind::kPropertyID) {
      text += ':';
      text += std::to_string(item.attributeID);
    } else if (item.kind == tReportKind::kWideString) {
      text += '\'';
      // Narrows character by character, which is enough for the plain ASCII texts compared here,
      // such as a GUID or a dash.
      text.append(item.strings.at(0).begin(), item.strings.at(0).end());
      text += '\'';
    } else if (item.kind == tReportKind::kEnum) {
      text += ':';
      text += std::to_string(item.attributeID);
      text += '=';
      // An enumeration item may hold several values, joined by commas: the values allowed for
      // attribute 8754 read "197:8754=12523,12524,12525".
      for (std::size_t i = 0; i < item.integers.size(); ++i) {
        if (i != 0) text += ',';
        text += std::to_string(item.integers[i]);
      }
    } else {
      text += '=';
      // Other kinds are taken as numbers. at() throws on an item without integers, so an
      // unexpected kind fails the test instead of reading past the end.
      text += std::to_string(item.integers.at(0));
    }
    out.push_back(text);
  }
  return out;
}

// ------------------------------------------------------------ the decision

TEST_F(AIDeviceTransfer, DefaultTransferFollowsTimingBufferSinglePointAndFamily) {
  struct tCase {
    const char* name;
    std::uint32_t hwTimed, singlePoint, capField6, familyFlagA;
    bool transferBlock;
    std::int64_t userBuffer;  // -1: left alone
    std::uint32_t transfer;
  };
  // The rows show an order of precedence. No hardware timing, a user buffer of 0, or single point
  // without capField6 gives 10264; single point with capField6 gives 10054 even where a transfer
  // block exists. After that a transfer block gives 12590 whatever familyFlagA says, and without
  // one the flag chooses between 10204 and 10054.
  const tCase cases[] = {
      {"on demand", 0, 0, 1, 1, true, -1, 10264},        {"user buffer 0", 1, 0, 1, 1, true, 0, 10264},
      {"single point", 1, 1, 0, 1, true, -1, 10264},     {"single point, capField6", 1, 1, 1, 0, true, -1, 10054},
      {"transfer block", 1, 0, 0, 0, true, 1000, 12590}, {"familyFlagA 0", 1, 0, 0, 0, false, -1, 10204},
      {"familyFlagA 1", 1, 0, 0, 1, false, 1000, 10054},
  };
  for (const tCase& c : cases) {
    synthetic.capabilities.capField6 = c.capField6;
    synthetic.family.thirdWord = c.familyFlagA;
    synthetic.family.transferBlock = c.transferBlock ? &synthetic.blockWord : nullptr;
    make();
    // -1 must skip the call altogether: storing 0 would count as a user choice and turn the
    // transfer into 10264.
    if (c.userBuffer >= 0) setBuffer(static_cast<std::uint64_t>(c.userBuffer));
    tStatus2 status;
    EXPECT_EQ(expert->selectDefaultTransferMode(c.hwTimed, c.singlePoint, status), c.transfer) << c.name;
    EXPECT_EQ(status.getCode(), 0) << c.name;
    delete expert;
    expert = nullptr;
  }
}

TEST_F(AIDeviceTransfer, BufferStateFromTheSizeAttribute) {
  make();
  tStatus2 status;
  // The size reads 0 here and after setBuffer(0) alike. What separates state 1 from state 0 is
  // whether the user set it.
  EXPECT_EQ(expert->bufferSizeState(status), 1u);
  setBuffer(0);
  EXPECT_EQ(expert->bufferSizeState(status), 0u);
  setBuffer(500);
  EXPECT_EQ(expert->bufferSizeState(status), 2u);
  // With a status that has already failed the answer is 1, although the size is still 500 and
  // would give 2.
  tStatus2 failed;
  nHolvar100::raiseStatus(failed, -1, "test", 1);
  EXPECT_EQ(expert->bufferSizeState(failed), 1u);
}

// Every code of the decision, or the transfer it hands on to.
TEST_F(AIDeviceTransfer, DecisionGivesEachCodeOrTheChosenTransfer) {
  // What a row ends in: one of three managers registered, or a refusal that leaves the three
  // unregistered.
  enum tOutcome { kImmediate, kImmediateDMA, kDMA, kError };
  struct tCase {
    const char* name;
    std::function<void(tSyntheticRecord&)> record;
    std::function<void(AIDeviceTransfer&, tAICompileValues&)> task;
    tOutcome outcome;
    std::int32_t code;
    std::uint32_t line;
    std::vector<std::string> items;
  };
  auto none = [](tSyntheticRecord&) {};
  auto family = [](std::uint32_t code) { return [code](tSyntheticRecord& r) { r.family.familyCode = code; }; };
  // Makes a setting look like the user's own. The flag has to go with the value, since an unset
  // reference leaves the choice to the expert.
  auto set = [](nHoldex100::tAIDeviceWideReference& reference, std::uint32_t value) {
    reference.explicitlySet = 1;
    reference.value = value;
  };
  const std::vector<tCase> cases = {
      {"on demand, no buffer",
       none,
       [](AIDeviceTransfer&, tAICompileValues& v) { v = onDemand(); },
       kImmediate,
       0,
       0,
       {}},
      {"hardware-timed, system buffer",
       none,
       [](AIDeviceTransfer&, tAICompileValues& v) { v = hardwareTimed(); },
       kDMA,
       0,
       0,
       {}},
      {"single point, no capField6",
       family(5),
       [](AIDeviceTransfer&, tAICompileValues& v) {
         // Single point without capField6 falls back to 10264. On family 5 this passes; the next
         // row runs the same task on the record's own family 4, where it is refused.
         v = hardwareTimed();
         v.hwTimedSinglePoint = 1;
       },
       kImmediate,
       0,
       0,
       {}},
      {"-201026 single point on family 4 without capField6",
       none,
       [](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         v.hwTimedSinglePoint = 1;
       },
       kError,
       -201026,
       1230,
       {"43:4935", "25:4935=10388", "43:6177", "25:6177=10264"}},
      {"single point, immediate DMA",
       [](tSyntheticRecord& r) {
         // The two capabilities do different work: capField6 makes 10054 the default for single
         // point, capField5 lets it run as immediate DMA. The row after this one drops capField5
         // and is refused.
         r.capabilities.capField6 = 1;
         r.capabilities.capField5 = 1;
       },
       [](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         v.hwTimedSinglePoint = 1;
       },
       kImmediateDMA,
       0,
       0,
       {}},
      {"-200734 immediate DMA without capField5",
       [](tSyntheticRecord& r) { r.capabilities.capField6 = 1; },
       [](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         v.hwTimedSinglePoint = 1;
       },
       kError,
       -200734,
       1372,
       {"1'{12345678-9ABC-DEF0-0102-030405060708}'"}},
      {"-50256 interrupts into a buffer",
       [](tSyntheticRecord& r) {
         // Without a transfer block and with the family flag at 0 the default becomes 10204, which
         // this path does not accept together with a buffer. The refusal has no items.
         r.family.thirdWord = 0;
         r.family.transferBlock = nullptr;
       },
       [](AIDeviceTransfer&, tAICompileValues& v) { v = hardwareTimed(); },
       kError,
       -50256,
       1467,
       {}},
      {"-201026 programmed I/O with hardware timing",
       none,
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         set(v.references.transferMode, 10264);
       },
       kError,
       -201026,
       1230,
       {"43:4935", "25:4935=10388", "43:6177", "25:6177=10264"}},
      {"-201025 buffer size 0 with hardware timing",
       none,
       [](AIDeviceTransfer& t, tAICompileValues& v) {
         // A user size of 0 would also make 10264 the default, which family 4 refuses with
         // -201026. The result shows that the buffer refusal is the one reported.
         v = hardwareTimed();
         t.setBuffer(0);
         v.bufferState = 0;
       },
       kError,
       -201025,
       1221,
       {"43:4935", "25:4935=10388", "43:6252", "25=0"}},
      {"-200218 DMA without timing or buffer",
       none,
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         // Attribute 6252 is not set here; the state alone tells the decision that there is no
         // buffer. The next row keeps the system buffer and meets the same code at another place.
         v = onDemand();
         v.bufferState = 0;
         set(v.references.transferMode, 10054);
       },
       kError,
       -200218,
       1240,
       {"43:4935", "25:4935=10390", "43:6177", "25:6177=10054"}},
      {"-200218 DMA without timing, system buffer",
       none,
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = onDemand();
         set(v.references.transferMode, 10054);
       },
       kError,
       -200218,
       1297,
       {"43:4935", "25:4935=10390", "43:6177", "25:6177=10054"}},
      {"-200845 interrupts without a buffer",
       family(5),
       [&](AIDeviceTransfer& t, tAICompileValues& v) {
         // Needs a family other than 4, because family 4 refuses a buffer of 0 under hardware
         // timing earlier, with -201025.
         v = hardwareTimed();
         t.setBuffer(0);
         v.bufferState = 0;
         set(v.references.transferMode, 10204);
       },
       kError,
       -200845,
       1361,
       {"43:6177", "25:6177=10204", "43:6252", "25=0"}},
      {"-200260 6284 on a system buffer",
       none,
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         // With no user size there is no number to report, so the item for 6252 is the text "-".
         // The row below sets 1000 and gets that number, under another code.
         v = hardwareTimed();
         set(v.references.bufferSetting, 1);
       },
       kError,
       -200260,
       1281,
       {"43:6284", "25=1", "43:6177", "25:6177=12590", "43:4935", "25:4935=10388", "43:6252", "25'-'"}},
      {"-200215 6284 on a user buffer",
       none,
       [&](AIDeviceTransfer& t, tAICompileValues& v) {
         v = hardwareTimed();
         t.setBuffer(1000);
         v.bufferState = 2;
         set(v.references.bufferSetting, 1);
       },
       kError,
       -200215,
       1310,
       {"43:6252", "25=1000", "43:6284", "25=1"}},
      {"-200217 user buffer without timing",
       none,
       [&](AIDeviceTransfer& t, tAICompileValues& v) {
         v = onDemand();
         t.setBuffer(1000);
         v.bufferState = 2;
       },
       kError,
       -200217,
       1317,
       {"43:6252", "25=1000", "43:4935", "25:4935=10390"}},
      {"-200847 user buffer with programmed I/O",
       family(5),
       [&](AIDeviceTransfer& t, tAICompileValues& v) {
         // Family 5 again, so that the task gets past the refusal of programmed I/O with hardware
         // timing and reaches the one about the buffer.
         v = hardwareTimed();
         t.setBuffer(1000);
         v.bufferState = 2;
         set(v.references.transferMode, 10264);
       },
       kError,
       -200847,
       1324,
       {"43:6252", "25=1000", "43:6177", "25:6177=10264"}},
      {"-200690 user buffer on single point",
       none,
       [&](AIDeviceTransfer& t, tAICompileValues& v) {
         // The transfer mode is set to 10054 by hand: left alone, single point without capField6
         // would choose 10264 and be refused with -201026 before the buffer is looked at.
         v = hardwareTimed();
         v.hwTimedSinglePoint = 1;
         t.setBuffer(1000);
         v.bufferState = 2;
         set(v.references.transferMode, 10054);
       },
       kError,
       -200690,
       1331,
       {"43:6252", "25=1000", "43:4864", "25:4864=12522"}},
      {"-201262 10894 off family 4",
       family(9),
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         set(v.references.blockSize, 8);
       },
       kError,
       -201262,
       1190,
       {"43:10894"}},
      {"-201262 12288 off family 4",
       family(9),
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         set(v.references.onBoardTransfer, 1);
       },
       kError,
       -201262,
       1201,
       {"43:12288"}},
      {"-200455 10894 on single point",
       [](tSyntheticRecord& r) { r.capabilities.capField6 = 1; },
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         // capField6 makes DMA the default for single point, which keeps -201026 from being raised
         // first. The same holds for the 12288 row that follows.
         v = hardwareTimed();
         v.hwTimedSinglePoint = 1;
         set(v.references.blockSize, 8);
       },
       kError,
       -200455,
       1257,
       {"43:10894"}},
      {"-200455 12288 on single point",
       [](tSyntheticRecord& r) { r.capabilities.capField6 = 1; },
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         v.hwTimedSinglePoint = 1;
         set(v.references.onBoardTransfer, 1);
       },
       kError,
       -200455,
       1264,
       {"43:12288"}},
      {"-200455 10894 without a buffer",
       none,
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = onDemand();
         set(v.references.blockSize, 8);
       },
       kError,
       -200455,
       1344,
       {"43:10894"}},
      {"-200455 12288 without a buffer",
       none,
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = onDemand();
         set(v.references.onBoardTransfer, 1);
       },
       kError,
       -200455,
       1352,
       {"43:12288"}},
      {"-200944 8972 without 6283",
       [](tSyntheticRecord& r) { r.capabilities.capField9 = 1; },
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         set(v.references.sampleCount, 16);
         set(v.references.transferMode, 12590);  // also -200945's finding: only the first stays
       },
       kError,
       -200944,
       1165,
       {"122:6283"}},
      {"-200943 12577 without 8972",
       [](tSyntheticRecord& r) { r.capabilities.capField9 = 1; },
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         // Condition 12577 needs the sample count 8972 beside it. The item names the attribute
         // that is absent, not the one that was set.
         v = hardwareTimed();
         set(v.references.transferCondition, 12577);
       },
       kError,
       -200943,
       1171,
       {"122:8972"}},
      {"-200945 threshold off immediate DMA",
       [](tSyntheticRecord& r) { r.capabilities.capField9 = 1; },
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         // Condition and sample count are both given, so -200944 and -200943 do not apply and the
         // transfer mode is what remains to be refused. The next row differs just in using 10054,
         // and passes.
         v = hardwareTimed();
         set(v.references.transferCondition, 10237);
         set(v.references.sampleCount, 16);
         set(v.references.transferMode, 12590);
       },
       kError,
       -200945,
       1178,
       {"43:6177"}},
      {"threshold with immediate DMA passes",
       [](tSyntheticRecord& r) { r.capabilities.capField9 = 1; },
       [&](AIDeviceTransfer&, tAICompileValues& v) {
         v = hardwareTimed();
         set(v.references.transferCondition, 10237);
         set(v.references.sampleCount, 16);
         set(v.references.transferMode, 10054);
       },
       kDMA,
       0,
       0,
       {}},
      {"-89000 programmed I/O with pretrigger, no reference trigger attribute",
       none,
       [](AIDeviceTransfer&, tAICompileValues& v) {
         // attach() gives the expert no timing expert, so the reference trigger attribute cannot
         // be had and -89000 is reported. The last test in the file supplies one and gets -200077
         // from the same place.
         v = onDemand();
         v.preTriggerSamples = 10;
       },
       kError,
       -89000,
       1540,
       {}},
  };
  for (const tCase& c : cases) {
    // A snapshot of values. Its pointers still lead into synthetic, which is why assigning it back
    // at the end of the loop restores the blocks and leaves the pointers right.
    tSyntheticRecord saved = synthetic;
    c.record(synthetic);
    make();
    tAICompileValues v;
    c.task(*this, v);
    tStatus2 status;
    expert->verifyBufferAndTransfer(v, status);
    expectRaised(status, c.code, c.line, c.name);
    if (c.outcome == kError) {
      EXPECT_EQ(itemsOf(status), c.items) << c.name;
      // A refusal must leave no transfer record behind, whichever transfer had been chosen.
      EXPECT_EQ(Access::dma(*expert).isRegistered() + Access::immediate(*expert).isRegistered() +
                    Access::immediateDMA(*expert).isRegistered(),
                0u)
          << c.name;
    }
    EXPECT_EQ(Access::immediate(*expert).isRegistered(), c.outcome == kImmediate ? 1u : 0u) << c.name;
    EXPECT_EQ(Access::immediateDMA(*expert).isRegistered(), c.outcome == kImmediateDMA ? 1u : 0u) << c.name;
    EXPECT_EQ(Access::dma(*expert).isRegistered(), c.outcome == kDMA ? 1u : 0u) << c.name;
    delete expert;
    expert = nullptr;
    covauControl::resetDMA();
    // resetDMA drops the scripted answers too, so they are set again for the next row.
    covauControl::scriptSlots(0, 42, 43, 0);
    // Put back after the expert is deleted, so that no live expert sees the record change.
    synthetic = saved;
  }
}

TEST_F(AIDeviceTransfer, OnDemandLeavesNoBufferAndSetsTheOptionalBufferSetting) {
  synthetic.capabilities.capField4 = 1;
  make();
  tAICompileValues v = onDemand();
  tStatus2 status;
  expert->verifyBufferAndTransfer(v, status);
  ASSERT_EQ(status.getCode(), 0);
  // The state starts as "left alone" and is settled to 0, while the size attribute stays
  // untouched; a later compile with hardware timing can therefore still choose a size.
  EXPECT_EQ(v.bufferState, 0u);
  EXPECT_EQ(v.transfer, 10264u);
  EXPECT_EQ(v.value6284, 1u);  // capField4 with programmed I/O
  EXPECT_EQ(Access::user(*expert).isRegistered(), 1u);
  EXPECT_TRUE(expert->bufferSize.isAtDefault());
}

// ------------------------------------------------------------ sizes

TEST_F(AIDeviceTransfer, SystemBufferSizeFromRateSamplesAndAFloor) {
  struct tCase {
    const char* name;
    std::uint32_t continuous;
    double rate;  // 0: unset
    std::uint64_t samplesPerChannel, size;
  };
  // In the continuous rows the size follows the rate and is raised to the samples per channel: 100
  // S/s gives 1000, and 5000 samples raise that to 5000. A finite task takes its sample count,
  // 2000 for 2000, but 10 samples end at the floor of 34.
  const tCase cases[] = {
      {"100 S/s", 1, 100.0, 0, 1000},    {"1000 S/s", 1, 1000.0, 0, nCaddo200::getDefaultContinuousBufferSize(1000.0)},
      {"rate unset", 1, 0.0, 0, 10000},  {"raised to the samples", 1, 100.0, 5000, 5000},
      {"finite", 0, 1000.0, 2000, 2000}, {"finite 10", 0, 1000.0, 10, 34}};
  for (const tCase& c : cases) {
    make();
    tAICompileValues v = hardwareTimed();
    v.continuous = c.continuous;
    v.rate = c.rate > 0 ? nHoldex100::f64k(c.rate) : nHoldex100::f64k();
    v.samplesPerChannel = c.samplesPerChannel;
    // The DMA transfer's first own call fails: the size is as the decision chose it.
    covauControl::failSlotAt(38, 1, -424242);
    tStatus2 status;
    expert->verifyBufferAndTransfer(v, status);
    EXPECT_EQ(status.getCode(), -424242) << c.name;
    EXPECT_EQ(v.bufferState, 2u) << c.name;
    EXPECT_EQ(expert->bufferSize.coerced(), c.size) << c.name;
    EXPECT_TRUE(expert->bufferSize.isAtDefault()) << c.name;
    // The rate is written back into the compile values, so later steps work with a set rate even
    // if the caller gave none.
    if (c.rate == 0) {
      EXPECT_TRUE(v.rate.isSet()) << "an unset rate becomes the fastest";
    }
    delete expert;
    expert = nullptr;
  }
}

TEST_F(AIDeviceTransfer, SystemBufferTakesTheDMAExpertsSizeAndASecondPassStoresNothingNew) {
  // The scripted answer of 20000 differs from the size the rate would give, so the checks below
  // can tell which one was kept.
  covauControl::scriptSlots(0, 42, 43, 20000);
  make();
  tAICompileValues v = hardwareTimed();
  tStatus2 status;
  expert->verifyBufferAndTransfer(v, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(expert->bufferSize.coerced(), 20000u);
  // The answer is stored as a default. Stored as a user value, it would turn the next compile's
  // state into a user buffer.
  EXPECT_TRUE(expert->bufferSize.isAtDefault());
  EXPECT_EQ(expert->waitMode.coerced(), nHoldex100::kAISleep);
  EXPECT_TRUE(expert->waitMode.isAtDefault());
  EXPECT_EQ(expert->overwriteMode.coerced(), nHoldex100::kAIOverwrite);

  // Fresh values with the same status and expert, as in a second compile: the state is settled
  // again, but the size is the one already held.
  tAICompileValues again = hardwareTimed();
  expert->verifyBufferAndTransfer(again, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(again.bufferState, 2u);
  EXPECT_EQ(expert->bufferSize.coerced(), 20000u);
  // The first pass added the record, so a single update from the second pass is expected, and it
  // asks for reconfigure.
  EXPECT_EQ(reconfiguresOf(Access::dma(*expert).getPrimitiveID()), std::vector<std::uint32_t>{1});
}

TEST_F(AIDeviceTransfer, FiniteSystemBufferKeepsTheOldestSamples) {
  make();
  tAICompileValues v = hardwareTimed();
  // A finite task turns the overwrite default to "do not overwrite"; the continuous task in the
  // test above keeps kAIOverwrite.
  v.continuous = 0;
  v.samplesPerChannel = 100;
  tStatus2 status;
  expert->verifyBufferAndTransfer(v, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(expert->overwriteMode.coerced(), nHoldex100::kAIDoNotOverwrite);
  EXPECT_TRUE(expert->overwriteMode.isAtDefault());
}

// ------------------------------------------------------------ wait modes

TEST_F(AIDeviceTransfer, WaitModeOnBufferedDMATransfers) {
  struct tCase {
    const char* name;
    std::int32_t userMode;  // 0: left alone
    std::uint32_t transfer;
    std::vector<std::string> log;
    std::int32_t after;
  };
  // Left alone, the wait mode moves from wait-for-interrupt to sleep. It is handed to the DMA
  // expert for 10054 and 12590 but not for 10204, where the log stays empty though the attribute
  // still changes. Sleep takes a second call, 55; poll and yield need just 54.
  const tCase cases[] = {{"default", 0, 10054, {"54(3)", "55(1)"}, nHoldex100::kAISleep},
                         {"default, bulk", 0, 12590, {"54(3)", "55(1)"}, nHoldex100::kAISleep},
                         {"default, interrupts", 0, 10204, {}, nHoldex100::kAISleep},
                         {"poll", nHoldex100::kAIPoll, 10054, {"54(4)"}, nHoldex100::kAIPoll},
                         {"yield", nHoldex100::kAIYield, 12590, {"54(2)"}, nHoldex100::kAIYield},
                         {"sleep", nHoldex100::kAISleep, 10054, {"54(3)", "55(1)"}, nHoldex100::kAISleep},
                         {"sleep, interrupts", nHoldex100::kAISleep, 10204, {}, nHoldex100::kAISleep}};
  for (const tCase& c : cases) {
    make();
    if (c.userMode != 0) setWaitMode(c.userMode);
    tStatus2 status;
    // Arguments in order: buffer state 1 (size left alone), hardware timing on, the transfer, no
    // single point, the timing type. State 1 with hardware timing counts as buffered.
    expert->verifyWaitMode(1, 1, c.transfer, 0, 10388, status);
    EXPECT_EQ(status.getCode(), 0) << c.name;
    EXPECT_EQ(dmaLog(), c.log) << c.name;
    EXPECT_EQ(expert->waitMode.coerced(), c.after) << c.name;
    delete expert;
    expert = nullptr;
  }
}

TEST_F(AIDeviceTransfer, WaitModeRefusals) {
  make();
  setWaitMode(nHoldex100::kAISleep);
  tStatus2 unbuffered;
  // Without hardware timing a size left alone means no buffer, and sleep is refused. The report
  // lists the three values that would be accepted.
  expert->verifyWaitMode(1, 0, 10264, 0, 10390, unbuffered);
  expectRaised(unbuffered, -200924, 2846, "sleep without a buffer");
  EXPECT_EQ(itemsOf(unbuffered),
            (std::vector<std::string>{"36:8754=12547", "197:8754=12523,12524,12525", "43:4935", "83:4935=10390",
                                      "43:6177", "83:6177=10264", "43:6252", "83=0"}));
  // Single point with the size left alone is not buffered either.
  tStatus2 singlePoint;
  expert->verifyWaitMode(1, 1, 10054, 1, 10388, singlePoint);
  EXPECT_EQ(singlePoint.getCode(), -200924);

  // As a default this value is quietly replaced by sleep on a buffered task; set by the user it is
  // refused.
  setWaitMode(nHoldex100::kAIWaitForInterrupt);
  tStatus2 buffered;
  // State 2 is passed in while the size attribute was never set, so the report shows the size as
  // 0: it reads the attribute and not the argument.
  expert->verifyWaitMode(2, 1, 10054, 0, 10388, buffered);
  expectRaised(buffered, -200691, 2776, "wait for interrupt with a buffer");
  EXPECT_EQ(itemsOf(buffered), (std::vector<std::string>{"43:8754", "25:8754=12523", "43:4935", "25:4935=10388",
                                                         "43:6177", "25:6177=10054", "43:6252", "25=0"}));
  EXPECT_TRUE(dmaLog().empty());
  // Unbuffered, every value but sleep passes untouched.
  tStatus2 passes;
  expert->verifyWaitMode(0, 0, 10264, 0, 10390, passes);
  EXPECT_EQ(passes.getCode(), 0);
}

// ------------------------------------------------------------ the immediate transfer

struct tImmediateCall {
  // The defaults describe a hardware-timed task at 1000 S/s with an 8-byte scan and no signal. A
  // test changes just what it is about.
  std::uint32_t value6284 = 0, isImmediateDMA = 0, scanSize = 8, timingType = 10388, hwTimed = 1, singlePoint = 0;
  nHoldex100::f64k rate = nHoldex100::f64k(1000.0);
  std::uint32_t signalParameter = 0xFFFFFFFFu, signalKind = 0;
  // Both are outputs. The flag starts at 7, a value the tests never expect back, so a 0 or 1
  // afterwards proves that the method wrote it.
  std::uint32_t primitiveID = 0, immediateDMAFlag = 7;
  void run(tAIDeviceExpert& e, tStatus2& status) {
    // The argument order differs from the order of the fields above. The outputs land in this
    // struct, so a second run on the same object starts with what the first one left.
    e.configureImmediateTransfer(value6284, isImmediateDMA, scanSize, timingType, hwTimed, singlePoint, rate,
                                 primitiveID, signalParameter, signalKind, immediateDMAFlag, status);
  }
};

TEST_F(AIDeviceTransfer, ImmediateRecordOfAHardwareTimedTask) {
  synthetic.format.secondWidth = 4;  // wider than a sample, each channel its own converter: field 14
  synthetic.frontEnd.sharedConverterFlag = 0;
  make();
  tImmediateCall call;
  tStatus2 status;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  // A reference to the manager's settings, which is why the second run below can be checked
  // through the same d.
  const auto& d = Access::immediate(*expert).getSettings();
  EXPECT_EQ(d.field2, 0u);
  EXPECT_EQ(d.field17, 1u);
  EXPECT_EQ(d.samplePeriod.seconds, 0);
  // The period of 0.001 s as a fraction of 2^64: 18446744073709551.616, rounded to the nearest
  // integer, is 0x004189374BC6A7F0.
  EXPECT_EQ(d.samplePeriod.fraction, 0x004189374BC6A7F0ull);
  EXPECT_EQ(d.field7, 1u);  // 8754 left alone, not single point
  EXPECT_EQ(expert->waitMode.coerced(), nHoldex100::kAIPoll);
  EXPECT_TRUE(expert->waitMode.isAtDefault());
  EXPECT_EQ(d.field18, 0xFFFFFFFFu);
  EXPECT_EQ(d.field12, 8u);  // position 19: the scan size
  // No user record is in use, so no process is named as owner.
  EXPECT_EQ(d.ownerProcessID, 0u);
  EXPECT_EQ(call.primitiveID, Access::immediate(*expert).getPrimitiveID());
  EXPECT_EQ(call.immediateDMAFlag, 0u);
  EXPECT_EQ(Access::fifo(*expert).isRegistered(), 1u);
  EXPECT_EQ(Access::subsystem(*expert).getSettings().field1, 0);
  const nCaddo200::tTerminal& terminal = expert->getDeviceTerminal();
  EXPECT_TRUE(terminal.environment() == nPavo100::tEnvironmentID(2, 0));
  EXPECT_EQ(terminal.rawDataWidth(), 8u);
  // The terminal has to carry the ID of the record that was returned to the caller, or a reader
  // would look up a different one.
  EXPECT_EQ(terminal.primitiveID(), call.primitiveID);
  EXPECT_EQ(terminal.flavor(), Access::inputFlavor(*expert));

  // The smallest rates' periods do not fit the integer part: saturated.
  call.rate = nHoldex100::f64k(2.3e-308);
  call.run(*expert, status);
  EXPECT_EQ(d.samplePeriod.seconds, std::numeric_limits<std::int64_t>::max());
  EXPECT_EQ(d.samplePeriod.fraction, std::numeric_limits<std::uint64_t>::max());
}

TEST_F(AIDeviceTransfer, ImmediateRecordOfAnOnDemandTask) {
  struct tCase {
    std::uint32_t sharedConverter, extra, minimum;
    std::uint32_t field13, field14, field15, field16, field17;
  };
  // Positions 10 to 14 of the record are field13 to field17.
  const tCase cases[] = {{0, 0, 2, 0, 0, 1, 1, 1}, {0, 3, 2, 0, 3, 0, 0, 1}, {1, 3, 2, 0, 0, 0, 0, 0}};
  for (const tCase& c : cases) {
    synthetic.frontEnd.sharedConverterFlag = c.sharedConverter;
    synthetic.adc.extraSampleCount = c.extra;
    synthetic.limits.minimumSamplesPerChannel = c.minimum;
    make();
    tImmediateCall call;
    call.hwTimed = 0;
    call.timingType = 10390;
    // A rate that is not set gives a period of zero in both parts.
    call.rate = nHoldex100::f64k();
    tStatus2 status;
    call.run(*expert, status);
    ASSERT_EQ(status.getCode(), 0);
    const auto& d = Access::immediate(*expert).getSettings();
    EXPECT_EQ(d.field2, 1u);
    EXPECT_EQ(d.samplePeriod.seconds, 0);
    EXPECT_EQ(d.samplePeriod.fraction, 0u);
    EXPECT_EQ(std::vector<std::uint32_t>({d.field13, d.field14, d.field15, d.field16, d.field17}),
              std::vector<std::uint32_t>({c.field13, c.field14, c.field15, c.field16, c.field17}))
        << c.sharedConverter << " " << c.extra;
    delete expert;
    expert = nullptr;
  }
}

TEST_F(AIDeviceTransfer, ImmediateReconfiguresOnlyWhenTheSignalParameterChanges) {
  make();
  tImmediateCall call;
  call.signalKind = 2;
  call.signalParameter = 5;
  tStatus2 status;
  // Five runs follow, the first of them an add. The four updates give 0 for the same parameter 5,
  // 1 for 5 to 6, 1 for 6 to all ones, and 0 for all ones again.
  call.run(*expert, status);  // the add
  call.run(*expert, status);
  call.signalParameter = 6;
  call.run(*expert, status);
  call.signalKind = 0;
  call.signalParameter = 0xFFFFFFFFu;
  call.run(*expert, status);
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(reconfiguresOf(Access::immediate(*expert).getPrimitiveID()), (std::vector<std::uint32_t>{0, 1, 1, 0}));
  EXPECT_EQ(Access::immediate(*expert).getSettings().field18, 0xFFFFFFFFu);
  // The two runs with kind 0 put field18 back to all ones but leave field19 at the 2 written
  // earlier.
  EXPECT_EQ(Access::immediate(*expert).getSettings().field19, 2u);
}

TEST_F(AIDeviceTransfer, ImmediateSignalKind2HandsTheImmediateDMAFlagOn) {
  synthetic.capabilities.capField5 = 1;
  make();
  tImmediateCall call;
  call.isImmediateDMA = 1;
  // Kind 2 passes the parameter into field18, and the flag comes back as 1 because the transfer is
  // immediate DMA. The subsystem's field1 tells the transfers apart: 0 for programmed I/O, 2 here,
  // 3 for buffered DMA.
  call.signalKind = 2;
  call.signalParameter = 9;
  tStatus2 status;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(call.immediateDMAFlag, 1u);
  EXPECT_EQ(Access::subsystem(*expert).getSettings().field1, 2);
  EXPECT_EQ(Access::immediateDMA(*expert).getSettings().field18, 9u);
  EXPECT_EQ(Access::immediate(*expert).isRegistered(), 0u);
}

TEST_F(AIDeviceTransfer, ImmediateRefusals) {
  make();
  // Sleep has no counterpart in the immediate transfer, so a user value of it stops the method
  // before a record is registered.
  setWaitMode(nHoldex100::kAISleep);
  tImmediateCall call;
  tStatus2 selector;
  call.run(*expert, selector);
  expectRaised(selector, -50003, 1921, "sleep on the immediate transfer");
  EXPECT_EQ(Access::immediate(*expert).isRegistered(), 0u);

  // Sleep is still set by the user, yet the refusal is about timing: that check comes before the
  // one on the wait mode. The code matches the decision's refusal for an absent capField5, but the
  // place differs.
  tImmediateCall untimed;
  untimed.isImmediateDMA = 1;
  untimed.hwTimed = 0;
  tStatus2 noTiming;
  untimed.run(*expert, noTiming);
  expectRaised(noTiming, -200734, 1651, "immediate DMA without timing");
}

TEST_F(AIDeviceTransfer, ImmediateUserRecordWhenTheTaskAllowsIt) {
  make();
  tImmediateCall call;
  call.value6284 = 1;
  tStatus2 status;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  auto& user = Access::user(*expert);
  ASSERT_EQ(user.isRegistered(), 1u);
  const halmuControl::tStoredRecord* stored = facade.findRecord(user.getPrimitiveID(), nPavo100::tEnvironmentID(1, 0));
  ASSERT_NE(stored, nullptr);
  // The device-side record is kept beside the user one and names the process that may use it. The
  // ID returned and the terminal both point to the user record.
  EXPECT_EQ(Access::immediate(*expert).getSettings().ownerProcessID, 4242u);
  EXPECT_EQ(user.getSettings().field12, 8u);
  EXPECT_EQ(user.getSettings().samplePeriod.fraction, 0x004189374BC6A7F0ull);
  EXPECT_EQ(call.primitiveID, user.getPrimitiveID());
  EXPECT_TRUE(expert->getDeviceTerminal().environment() == nPavo100::tEnvironmentID(1, 0));

  // Another task of the process: the device-side record alone, the user one gone.
  facade.setTaskNumber(1);
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(user.isRegistered(), 0u);
  EXPECT_EQ(call.primitiveID, Access::immediate(*expert).getPrimitiveID());
  EXPECT_TRUE(expert->getDeviceTerminal().environment() == nPavo100::tEnvironmentID(2, 0));

  // A facade that answers no settings manager does not keep the task from it.
  facade.setInterfaceEnabled(nRilo220::iPrimitiveSettingsManager::classID(), false);
  call.run(*expert, status);
  facade.setInterfaceEnabled(nRilo220::iPrimitiveSettingsManager::classID(), true);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(user.isRegistered(), 1u);
  EXPECT_EQ(call.primitiveID, user.getPrimitiveID());
}

// The immediate-DMA user record leaves the store when the task may no longer
// use it, as the other user record does.
TEST_F(AIDeviceTransfer, ImmediateDMAUserRecordFollowsTheTask) {
  make();
  tImmediateCall call;
  // value6284 stays 0 and the user record appears all the same, unlike in the programmed I/O case.
  // capField5 is off as well: the decision checks it, this method does not.
  call.isImmediateDMA = 1;
  tStatus2 status;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  ASSERT_EQ(Access::userDMA(*expert).isRegistered(), 1u);
  EXPECT_EQ(call.primitiveID, Access::userDMA(*expert).getPrimitiveID());
  facade.setTaskNumber(1);
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(Access::userDMA(*expert).isRegistered(), 0u);
  EXPECT_EQ(call.primitiveID, Access::immediateDMA(*expert).getPrimitiveID());
}

TEST_F(AIDeviceTransfer, ImmediateAfterDMATakesTheDMARecordOutAndReleasesTheDMAExpert) {
  make();
  tAICompileValues v = hardwareTimed();
  tStatus2 status;
  // Registers the DMA record first, as a buffered compile would. The immediate transfer below must
  // then undo it, because a task has one transfer at a time.
  expert->verifyBufferAndTransfer(v, status);
  ASSERT_EQ(Access::dma(*expert).isRegistered(), 1u);
  tImmediateCall call;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  EXPECT_EQ(Access::dma(*expert).isRegistered(), 0u);
  EXPECT_EQ(dmaLog().back(), "46()");
  // The manager still knows its primitive ID after leaving the store, so the lookup proves that
  // the record itself is gone.
  EXPECT_EQ(facade.findRecord(Access::dma(*expert).getPrimitiveID(), nPavo100::tEnvironmentID(2, 0)), nullptr);
}

// ------------------------------------------------------------ the DMA transfer

struct tDMACallValues {
  std::uint32_t scanEntries = 4, scanSize = 8;
  // The first, third and fourth of these may be rewritten by the method: an unsupported 6283
  // becomes 10241, request 12546 fills in 12288, and 8972 is rounded up.
  std::uint32_t value6283 = 10241, value10894 = 0, value12288 = 0, value8972 = 100;
  nHoldex100::f64k rate = nHoldex100::f64k(1000.0);
  std::uint32_t continuous = 1, reserved = 0;
  std::uint64_t preTriggerSamples = 0, samplesPerChannel = 0;
  std::uint32_t referenceTriggerCode = 10425, primitiveID = 0;
  std::uint64_t value8980 = 0;
  void run(tAIDeviceExpert& e, tStatus2& status) {
    // primitiveID receives the DMA expert's ID, not that of the DMA settings record.
    e.configureDMATransfer(scanEntries, scanSize, value6283, value10894, value12288, value8972, rate, continuous,
                           reserved, preTriggerSamples, samplesPerChannel, referenceTriggerCode, primitiveID, value8980,
                           status);
  }
};

TEST_F(AIDeviceTransfer, DMATransferOnAUSBDevice) {
  make();
  setBuffer(1000);
  tDMACallValues call;
  tStatus2 status;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  // The whole sequence is compared, order included. 10(8) is the scan size, 16 the rate and 17 the
  // user's buffer size; the last two calls appear because both were set, and the network test
  // below shows the list without them.
  EXPECT_EQ(dmaLog(),
            (std::vector<std::string>{"38(1)", "6(guid)",   "10(8)",    "12(1)",          "16(1000.000000)", "50(0)",
                                      "14(0)", "57(10241)", "60(0)",    "52(10425)",      "61(0)",           "65(0)",
                                      "22(0)", "28(0)",     "17(1000)", "48(1)",          "53(3)",           "58(5)",
                                      "59(2)", "62(2)",     "63(2)",    "8{2=2,3=4,0=8}", "69(7)",           "45()",
                                      "43()",  "42()",      "4()"}));
  const auto& record = Access::dma(*expert).getSettings();
  // Zero here because no on-board transfer was asked for. field2 links this record to the FIFO
  // record, so both must be stored by the same call.
  EXPECT_EQ(record.field1, 0u);
  EXPECT_EQ(record.field2, Access::fifo(*expert).getPrimitiveID());
  EXPECT_EQ(record.field3, 43u);
  EXPECT_EQ(record.field4, 42u);
  EXPECT_EQ(record.field5, 0u);
  EXPECT_EQ(record.field6, 0u);
  EXPECT_EQ(record.field8, 2u);
  EXPECT_EQ(call.primitiveID, covauControl::primitiveIDOf(expert->getDMAInputExpert()));
  EXPECT_EQ(Access::subsystem(*expert).getSettings().field1, 3);
  // The threshold in 4-byte words: 100 samples of 2 bytes are 200 bytes, or 50 words.
  EXPECT_EQ(Access::fifo(*expert).getSettings().field4, 50u);
  EXPECT_EQ(expert->bufferSize.coerced(), 1000u);  // a user size is not asked back
}

TEST_F(AIDeviceTransfer, DMATransferOnANetworkCarrier) {
  synthetic.family.familyCode = 9;
  // 7 is not passed on, so call 59 is absent from the log; on the USB device the value 2 appears
  // there as 59(2).
  synthetic.family.secondWord = 7;  // not a DMA mode: not handed on
  make();
  tDMACallValues call;
  call.continuous = 0;
  call.reserved = 1;
  call.rate = nHoldex100::f64k();
  tStatus2 status;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  const std::string network = std::to_string(0xFFFFFFFFu);  // no network record in this fixture
  // No rate and no user size are set, so calls 16 and 17 are absent. Call 18 asks the DMA expert
  // for its buffer size instead, which the USB test with its user size of 1000 does not do.
  EXPECT_EQ(dmaLog(),
            (std::vector<std::string>{"38(1)",     "6(guid)",   "10(8)",          "12(1)",     "50(0)",
                                      "14(0)",     "57(10241)", "60(0)",          "52(10425)", "22(0)",
                                      "28(0)",     "48(1)",     "53(3)",          "58(5)",     "66(" + network + ")",
                                      "67(31415)", "62(2)",     "8{2=2,3=4,0=8}", "64(11)",    "70(1)",
                                      "45()",      "18()",      "43()",           "42()",      "4()"}));
}

TEST_F(AIDeviceTransfer, DMATransferRequest12546) {
  make();
  tDMACallValues call;
  call.value6283 = 12546;
  tStatus2 noPretrigger;
  call.run(*expert, noPretrigger);
  // 12546 needs pretrigger samples. The report names both attributes in conflict, 6283 and 5145.
  expectRaised(noPretrigger, -200864, 2318, "12546 without pretrigger");
  EXPECT_EQ(itemsOf(noPretrigger), (std::vector<std::string>{"1'{12345678-9ABC-DEF0-0102-030405060708}'", "43:6283",
                                                             "36:6283=12546", "43:5145", "36:5145=10230"}));

  call.preTriggerSamples = 10;
  call.samplesPerChannel = 1000;  // 8000 bytes, the FIFO holds 4096
  tStatus2 tooLong;
  call.run(*expert, tooLong);
  expectRaised(tooLong, -200865, 2364, "12546 larger than the FIFO");
  EXPECT_EQ(itemsOf(tooLong), (std::vector<std::string>{"1'{12345678-9ABC-DEF0-0102-030405060708}'", "43:4880",
                                                        "36=1000", "51=4", "263=512", "43:6283", "36:6283=12546"}));
  // Both refusals come before the first call on the DMA expert, so nothing has to be undone.
  EXPECT_TRUE(dmaLog().empty());
  EXPECT_EQ(Access::dma(*expert).isRegistered(), 0u);

  // 500 samples of 8 bytes are 4000 bytes, which fit into the 4096 of the FIFO.
  call.samplesPerChannel = 500;
  call.continuous = 0;
  // The expert reads this through its record pointer, so changing it after make() still works. A
  // second width other than the sample size shows up as 65(1) and as field6 = 1.
  synthetic.format.secondWidth = 4;
  tStatus2 status;
  call.run(*expert, status);
  ASSERT_EQ(status.getCode(), 0);
  const std::vector<std::string> log = dmaLog();
  EXPECT_EQ(log.front(), "38(0)");
  // With 12546 the reference trigger code handed on is 12579 and not the 10425 of the call.
  EXPECT_NE(std::find(log.begin(), log.end(), "52(12579)"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "61(3)"), log.end());  // the on-board transfer value
  EXPECT_NE(std::find(log.begin(), log.end(), "65(1)"), log.end());
  EXPECT_EQ(Access::dma(*expert).getSettings().field1, 3u);
  // The on-board value of the record is written back to the caller, whose own value was 0.
  EXPECT_EQ(call.value12288, 3u);
  EXPECT_EQ(Access::dma(*expert).getSettings().field6, 1u);
  EXPECT_EQ(Access::dma(*expert).getSettings().field5, 0u);  // never with 12546
  EXPECT_EQ(Access::fifo(*expert).getSettings().field1, 3);
}

TEST_F(AIDeviceTransfer, DMATransferBlockMustDivideTheBuffer) {
  make();
  setBuffer(1000);
  tDMACallValues call;
  // 1000 = 15 * 64 + 40, so a block of 64 does not divide the buffer and is refused. The 100 used
  // further down goes in ten times.
  call.value8980 = 64;
  tStatus2 status;
  call.run(*expert, status);
  expectRaised(status, -200877, 2498, "transfer block");
  EXPECT_EQ(itemsOf(status), (std::vector<std::string>{"166:8980", "36=64", "84=1000"}));
  EXPECT_EQ(Access::dma(*expert).isRegistered(), 0u);

  call.value8980 = 100;
  tStatus2 divides;
  call.run(*expert, divides);
  ASSERT_EQ(divides.getCode(), 0);
  const std::vector<std::string> log = dmaLog();
  EXPECT_NE(std::find(log.begin(), log.end(), "22(100)"), log.end());
  // A block in use is announced twice, by its size in call 22 and by the flag 1 in call 28;
  // without one both are 0.
  EXPECT_NE(std::find(log.begin(), log.end(), "28(1)"), log.end());
}

TEST_F(AIDeviceTransfer, DMATransferFIFOModeAndThreshold) {
  struct tCase {
    std::uint32_t value6283, capField9, bytes, value8972;
    std::int32_t mode;
    std::uint32_t after6283, words, after8972;
  };
  // The threshold is rounded up to an even number of samples and turned into 4-byte words: 101
  // samples of 4 bytes become 102 samples and 102 words. Request 12546 works without capField9.
  // 10238 without it and the unknown 99 with it both fall back to 10241 and mode 0.
  const tCase cases[] = {{12546, 0, 2, 100, 3, 12546, 50, 100},
                         {12577, 1, 4, 101, 4, 12577, 102, 102},
                         {10237, 1, 2, 256, 1, 10237, 128, 256},
                         {10238, 0, 2, 16, 0, 10241, 8, 16},
                         {99, 1, 2, 16, 0, 10241, 8, 16}};
  for (const tCase& c : cases) {
    synthetic.capabilities.capField9 = c.capField9;
    synthetic.format.bytesPerSample = c.bytes;
    make();
    tDMACallValues call;
    call.value6283 = c.value6283;
    call.value8972 = c.value8972;
    // Just the 12546 row needs this, as that request is refused without pretrigger samples.
    // samplesPerChannel stays 0, so the FIFO limit is not met either.
    call.preTriggerSamples = 1;
    tStatus2 status;
    call.run(*expert, status);
    ASSERT_EQ(status.getCode(), 0) << c.value6283;
    const auto& fifo = Access::fifo(*expert).getSettings();
    EXPECT_EQ(fifo.field1, c.mode) << c.value6283;
    EXPECT_EQ(call.value6283, c.after6283) << c.value6283;
    EXPECT_EQ(fifo.field4, c.words) << c.value6283;
    EXPECT_EQ(call.value8972, c.after8972) << c.value6283;
    // field5 follows capField9 even in the row where the requested condition was replaced.
    EXPECT_EQ(fifo.field5, c.capField9) << c.value6283;
    delete expert;
    expert = nullptr;
  }
}

TEST_F(AIDeviceTransfer, WithoutADMAExpertNeitherTransferTouchesIt) {
  make();
  // Dropped after attaching, so the expert has its managers and callbacks and lacks just this one
  // part.
  Access::dropDMAExpert(*expert);
  tDMACallValues call;
  tStatus2 status;
  call.run(*expert, status);
  EXPECT_EQ(status.getCode(), -50004);
  // The absence is noticed before a record is stored, so not even the FIFO record is registered.
  EXPECT_EQ(Access::dma(*expert).isRegistered() + Access::fifo(*expert).isRegistered(), 0u);
  // A buffered DMA wait mode needs the expert too; the immediate transfer does not.
  tStatus2 wait;
  expert->verifyWaitMode(2, 1, 10054, 0, 10388, wait);
  EXPECT_EQ(wait.getCode(), -50004);
  tImmediateCall immediate;
  tStatus2 fine;
  immediate.run(*expert, fine);
  EXPECT_EQ(fine.getCode(), 0);
}

// Programmed I/O cannot deliver pretrigger samples: the refusal names the
// reference trigger's type as the timing expert holds it.
class AIDeviceTransferWithTiming : public nHoldex100::nAITimingTest::tAITimingTest {
 protected:
  AIDeviceTransferWithTiming() : tAITimingTest("nHoldex100::tAIConversionLevelTimingExpert") {}
};

TEST_F(AIDeviceTransferWithTiming, ProgrammedIOWithPretriggerNamesTheReferenceTrigger) {
  ASSERT_EQ(make("USB-L502").getCode(), 0);
  setMap(5145, 10150);
  tSyntheticRecord synthetic;
  tAIDeviceExpert* device = new (std::nothrow) tAIDeviceExpert();
  tStatus2 status;
  Access::attach(*device, facade, &synthetic.record, status);
  // release() hands the timing expert over. Without it the base fixture and the device expert
  // would both delete the same object.
  Access::adoptTimingExpert(*device, expert.release());
  device->bufferSize.setDefaultValue(0, status);
  device->waitMode.setDefaultValue(nHoldex100::kAIWaitForInterrupt, status);
  ASSERT_EQ(status.getCode(), 0);
  // The timing fields stay as constructed, so the task is on demand and the transfer becomes
  // 10264, which cannot serve the 10 pretrigger samples.
  tAICompileValues v;
  v.scanEntries = 4;
  v.scanSize = 8;
  v.preTriggerSamples = 10;
  device->verifyBufferAndTransfer(v, status);
  // The same place reported -89000 without a timing expert. Now attribute 5145 can be read, and
  // its value 10150 goes into the report.
  expectRaised(status, -200077, 1540, "programmed I/O with pretrigger");
  EXPECT_EQ(itemsOf(status), (std::vector<std::string>{"43:5145", "25:5145=10150", "43:6177", "25:6177=10264"}));
  EXPECT_EQ(Access::immediate(*device).isRegistered(), 0u);
  // Deleted by hand before the scope ends, while the local synthetic record it points to still
  // exists; the DMA double is reset after that.
  delete device;
  covauControl::resetDMA();
}

}  // namespace
