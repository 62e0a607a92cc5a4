// Drives the AI digitizer with arbitrary calls: byte 0 picks the device and
// the scan-list capacity, then each operation is a byte and its arguments
// (channels created and disabled, scan lists built, status-query replies of
// any length, summary and names reads in any order, run-time changes by
// name). Whatever the order, a names read succeeds only once after a good
// summary, an unknown name sends nothing, and destruction leaves no record,
// ID or configuration reference behind.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "experts/ai/aiDigitizerSubExpert.h"
#include "experts/framework/generated/attributeHashes.h"
#include "ferrouControl/configurationObjects.h"
#include "fuzzInput.h"
#include "halmuControl/experts.h"
#include "halmuControl/taskFacade.h"
#include "runtime/core/statusCodes.h"
#include "scanCapacityRecord.h"
#include "skarvuControl/protocols.h"

namespace {

using nFuzz::check;

using nWenda100::tStatus2;
using tString = nArbo200::tString;

// The product's record, or a copy whose front end has the capacity given.
struct tRecord : holvaruTest::tScanCapacityRecord {
  tRecord(std::uint32_t product, std::uint32_t capacity) : tScanCapacityRecord(find(product), capacity) {}
  static const nHolvar100::tDeviceDescription& find(std::uint32_t product) {
    tStatus2 status;
    // The result is dereferenced at once, so kProducts may list only numbers that the description
    // table knows.
    return *nHolvar100::findDeviceDescription(product, status);
  }
};

// Shared by reference, so every step reads on from where the last one stopped. It points into the
// fuzzer's buffer and copies nothing until bytes or text is called.
class tReader {
 public:
  tReader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
  bool done() const noexcept { return _at >= _size; }
  std::uint8_t byte() noexcept { return _at < _size ? _data[_at++] : 0; }
  // Stops at the end of the input instead of padding: a request for 63 bytes with 5 left gives 5.
  std::vector<std::uint8_t> bytes(std::size_t count) {
    std::vector<std::uint8_t> out;
    while (count-- > 0 && !done()) out.push_back(byte());
    return out;
  }
  // Up to seven arbitrary 16-bit units, so NULs and unpaired surrogates are possible in a name.
  std::u16string text() {
    std::u16string out;
    for (std::size_t n = byte() % 8; n > 0 && !done(); --n) out.push_back(static_cast<char16_t>(byte() | byte() << 8));
    return out;
  }

 private:
  const std::uint8_t* _data;
  std::size_t _size;
  std::size_t _at = 0;
};

constexpr std::uint32_t kProducts[] = {0x717A, 29769, 0x72FD};
// The two tables are matched by position: the names at one index may be read only after the
// summary at the same index.
constexpr std::uint32_t kSummaries[] = {10726, 10902, 10904};
constexpr std::uint32_t kNames[] = {10727, 10903, 10905};

// Holds what the digitizer works on together with the test's own idea of what should be readable.
// The digitizer is a raw pointer that the entry point deletes, because the facade has to be
// inspected after that and before this object goes away.
struct tRun {
  explicit tRun(const nHolvar100::tDeviceDescription* device) {
    tStatus2 status;
    // The map gets its facade and hash before the digitizer is constructed with it; the attributes
    // are looked up in it afterwards.
    map.initialize(&facade, hash, status);
    nTrell100::tGUID guid{};
    guid.data1 = 7;
    auto* object = ferrouControl::addConfigurationObject({guid, {{0x58C00025u, 1}}, {}});
    digitizer = new (std::nothrow)
        nHoldex100::tAIDigitizerSubExpert(facade, deviceGUID, object, device, map, &identifier, status);
    check(digitizer != nullptr && status.getCode() == 0);
    for (std::uint32_t g = 0; g < 3; ++g) {
      // A missing attribute and one of another type both give null here, so the check below also
      // proves the types that queryStep relies on.
      summaries[g] = dynamic_cast<nArbo200::tAttribute<std::uint32_t>*>(map.getAttributePtr(kSummaries[g], status));
      names[g] =
          dynamic_cast<nHoldex100::tPlexAttributeMap::tStringVectorAttribute*>(map.getAttributePtr(kNames[g], status));
      check(summaries[g] != nullptr && names[g] != nullptr);
    }
  }
  // Taken before and after a change, this count shows whether anything was sent.
  std::size_t sentControls() const {
    return facade.callsOf(halmuControl::tFacadeSlot::kExecuteControlOperation).size();
  }
  // Picks an existing channel, or reads free text when pick is a multiple of 4 or there are no
  // channels. With four channels, pick 6 gives index 2, the third channel; pick 8 reads text.
  tString channelName(std::uint8_t pick, tReader& reader) {
    const std::uint64_t count = digitizer->channelCount();
    if (pick % 4 != 0 && count != 0) {
      const nHoldex100::tAIDigitizerChannelNode* node = digitizer->firstChannel();
      for (std::uint64_t i = pick % count; i > 0; --i) node = node->next();
      return node->channel()->getChannelName();
    }
    return tString(std::u16string_view(reader.text()));
  }

  halmuControl::tFakeTaskFacade facade;
  nHoldex100::tAIDeviceExpertAttributeHash hash;
  nHoldex100::tPlexAttributeMap map;
  tString identifier{u"Dev1"};
  nTrell100::tGUID deviceGUID{};
  nHoldex100::tAIDigitizerSubExpert* digitizer = nullptr;
  nArbo200::tAttribute<std::uint32_t>* summaries[3] = {};
  nHoldex100::tPlexAttributeMap::tStringVectorAttribute* names[3] = {};
  // The expected state of each group: readable is set by a good summary and cleared by a failed
  // one or by a names read, and summarized is the channel count when the summary was read.
  bool readable[3] = {};
  std::uint64_t summarized[3] = {};
};

// Channels made and disabled, analysed and built into a scan list.
void listStep(tRun& run, tReader& reader, std::uint8_t op, std::uint8_t arg) {
  tStatus2 status;
  nHoldex100::tAIDigitizerSubExpert& digitizer = *run.digitizer;
  switch (op) {
    case 0: {
      // The limit keeps the list short, so one input cannot spend its time on creating channels
      // alone.
      if (digitizer.channelCount() >= 12) return;
      // The digit comes from arg % 8, so 13 gives ai5. Physical channels can repeat within the
      // list.
      const std::u16string physical = u"ai" + std::u16string(1, static_cast<char16_t>(u'0' + arg % 8));
      const std::u16string name = reader.text();
      digitizer.createChannel(tString(std::u16string_view(name)), halmuControl::tPhysicalChannelChain::make(physical),
                              nullptr, nullptr, status);
      break;
    }
    case 1:
      digitizer.disableChannel(run.channelName(arg, reader), status);
      // Disabling has to end with code 0 even for a name that is not in the task; a warning would
      // fail too.
      check(status.getCode() == 0);
      break;
    case 2:
      digitizer.analyzeChannels(status);
      break;
    default: {
      nHoldex100::tAIScanListResult result;
      nHoldex100::tAIScanReferences references;
      // The rate runs from 100 to 25600 in steps of 100, and the parity of arg picks the other
      // value: 9 gives 1000 with 10390.
      digitizer.buildScanList(result, references, nHoldex100::f64k(100.0 * (1 + arg)), arg % 2 ? 10390 : 12590, status);
      // A scan list that was built must have a non-zero step; only a fatal status excuses a zero.
      check(status.isFatal() || result.scanListStep != 0);
      break;
    }
  }
}

// A scripted reply, a summary read or a names read of one group.
void queryStep(tRun& run, tReader& reader, std::uint8_t op, std::uint8_t arg) {
  tStatus2 status;
  const std::uint32_t g = arg % 3;
  if (op == 4) {
    const std::vector<std::uint8_t> reply = reader.bytes(reader.byte() % 64);
    // The top bit of arg adds the fault, while the remainder picks the group: 0x82 is 130, so it
    // scripts a failing reply for group 1, operation 421. Replies hold at most 63 bytes, whatever
    // length the digitizer expects.
    const std::int32_t fault = arg & 0x80 ? -50103 : 0;
    run.facade.scriptReply({run.digitizer->frontEndSettings().getPrimitiveID(), 420 + g}, reply, fault, 1);
  } else if (op == 5) {
    run.summaries[g]->getCoercedValue(status);
    // A failed summary also withdraws the permission left by an earlier good one.
    run.readable[g] = status.isNotFatal();
    run.summarized[g] = run.digitizer->channelCount();
  } else {
    const std::size_t listed = run.names[g]->getCoercedValue(status).size();
    // Success must match the expected state in both directions. If three channels were summarized
    // and two are then disabled, the names read may still list up to three.
    check(status.isNotFatal() == run.readable[g]);
    // The names are those of the summary, whatever changed since.
    check(status.isNotFatal() ? listed <= run.summarized[g] : listed == 0);
    if (status.isFatal()) check(status.getCode() == nHolvar100::kControlOperationOutOfOrder);
    // Every names read uses up the summary, so a second one in a row must fail as out of order.
    run.readable[g] = false;
  }
}

// A run-time change by name, or a foreign attribute handed to retrieve.
void changeStep(tRun& run, tReader& reader, std::uint8_t op, std::uint8_t arg) {
  tStatus2 status;
  nHoldex100::tAIDigitizerSubExpert& digitizer = *run.digitizer;
  if (op == 8) {
    // Built here and never put in the map, so retrieve has to refuse it whatever its ID.
    nArbo200::tAttribute<std::uint32_t> foreign(6252u + arg);
    digitizer.retrieve(foreign, status);
    check(status.getCode() == nHolvar100::kInvalidArgument);
    return;
  }
  const std::size_t before = run.sentControls();
  const tString name = run.channelName(arg, reader);
  // Looked up before the change, so the verdict rests on the list as it was when the call was
  // made.
  const bool known = digitizer.findChannel(name) != nullptr;
  // Symmetric around zero: 5 gives -5 to 5. The range is used only for odd arg, so its two ends
  // never coincide.
  const nHolvar100::tPhysicalInterval range{{-static_cast<std::int32_t>(arg), 0, 1}, {arg, 0, 1}};
  if (arg & 1)
    digitizer.onCommittedRangeChange(name, &range, status);
  else
    digitizer.onCommittedInputChange(name, arg, reader.byte(), status);
  // Only the unknown name has a fixed outcome; for a known channel the device may accept or refuse
  // the change.
  if (!known) check(status.getCode() == nHoldex100::kChannelNotInTask && run.sentControls() == before);
}

void step(tRun& run, tReader& reader) {
  // Operations 0 to 3 work on the list, 4 to 6 on queries, and 7 and 8 on changes. Byte 23 gives
  // 5, a summary read. The second byte is always taken, even by operations that ignore it.
  const auto op = static_cast<std::uint8_t>(reader.byte() % 9);
  const std::uint8_t arg = reader.byte();
  if (op < 4)
    listStep(run, reader, op, arg);
  else if (op < 7)
    queryStep(run, reader, op, arg);
  else
    changeStep(run, reader, op, arg);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tReader reader(data, size);
  const std::uint8_t pick = reader.byte();
  // One byte sets both choices: 41 picks the third product and capacity 10. The record stands
  // outside the inner block because the digitizer is built on its device and must be gone first.
  const tRecord record(kProducts[pick % 3], (pick >> 2) % 17);
  ferrouControl::clearConfigurationObjects();
  skarvuControl::reset();
  {
    tRun run(&record.device);
    // At most 64 operations run, which bounds the time a long input can take.
    for (int n = 0; n < 64 && !reader.done(); ++n) step(run, reader);
    // Deleted by hand while the facade still exists, so the next checks can see whether the
    // digitizer gave back its IDs, records and calibration steps.
    delete run.digitizer;
    check(run.facade.outstandingIDs().empty());
    check(run.facade.storedRecords().empty());
    check(run.facade.calibrationSteps().empty());
  }
  // Counted only after the run and everything it held are destroyed, and before the clearing that
  // would remove the evidence.
  check(ferrouControl::unbalancedReferences().empty());
  ferrouControl::clearConfigurationObjects();
  return 0;
}
