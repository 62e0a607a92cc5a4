// DMA library stand-in, input side: a recording input DMA expert, its factory half and its test controls.
#include <algorithm>
#include <new>

#include "covauControl/dma.h"
#include "dmaScript.h"
#include "nCovaDX100/dmaExpertFactory.h"
#include "nTrell100/interfaceClass.h"

TRELL_DEFINE_INTERFACE(nCovaDX100::iInputDMADataTransferExpert, "nCovaDX100::iInputDMADataTransferExpert");

namespace {

using covauControl::tDMACall;
using nWenda100::tStatus2;

// Marks an expert that has no primitive ID yet; initialize and the destructor both test for it.
constexpr std::uint32_t kNoPrimitive = 0xFFFFFFFFu;

// One armed fault: countdown drops with each call of slot that arrives with a usable status, and
// code is raised when it reaches 0.
struct tSlotFault {
  std::uint32_t slot;
  std::uint32_t countdown;
  std::int32_t code;
};

// Faults are kept here and not in an expert, so they can be armed before any expert exists and
// count calls across all of them.
struct tState {
  std::int32_t creationFault = 0;
  std::vector<tSlotFault> faults;
};

tState& state() {
  static tState instance;
  return instance;
}

// Keeps an error already in the status, so the first failure is the one reported; zero or a
// positive code is replaced.
void raise(tStatus2& status, std::int32_t code, std::uint32_t line) {
  if (status.getCode() >= 0) status._allocateImplementationObject(code, "covau", "tInputDMAExpert", line, nullptr);
}

class tRecordingInputDMAExpert;
// Lists the experts in order of creation without owning them. createInputExpert adds an entry and
// destroyInputExpert removes it, so the entries stay valid only if experts are destroyed through
// the factory.
std::vector<tRecordingInputDMAExpert*>& live() {
  static std::vector<tRecordingInputDMAExpert*> experts;
  return experts;
}

// Moves no data: each slot call is written to a journal that tests read through callsOf, and a few
// values are kept for later answers. The slots funnel into value, answer, record or phase, which
// share begin and finish. begin notes the status and applies faults, then finish notes the
// resulting status and stores the entry. A new slot should use the same helpers, or its calls will
// be absent from the journal and cannot be made to fail.
class tRecordingInputDMAExpert final : public nCovaDX100::iInputDMADataTransferExpert {
 public:
  // The ID carries a name other than that of this C++ class; the local static gives callers the
  // same object each time.
  static const nTrell100::tClassID& classID() noexcept {
    static const nTrell100::tClassID id{"nCovaDX100::tInputDMADataTransferExpert"};
    return id;
  }
  TRELL_CAST_CHAIN(tRecordingInputDMAExpert, nCovaDX100::iInputDMADataTransferExpert);

  tRecordingInputDMAExpert(std::uint32_t flags, const covauDetail::tDMAScript& script)
      : _flags(flags), _script(script) {}
  ~tRecordingInputDMAExpert() override {
    // An ID is given back only if initialize got one, and to the facade kept from that call, which
    // must still be alive here.
    if (_facade != nullptr && _primitiveID != kNoPrimitive) {
      // A destructor has no status to report to, so the outcome of the release is dropped.
      tStatus2 dropped;
      _facade->releasePrimitiveID(_primitiveID, dropped);
    }
  }
  tRecordingInputDMAExpert(const tRecordingInputDMAExpert&) = delete;
  tRecordingInputDMAExpert& operator=(const tRecordingInputDMAExpert&) = delete;

  // Not journaled, and not open to slot faults. It describes the terminal from the current state,
  // so setScanSize and initialize must come earlier for the width and the ID to be filled in.
  void addTerminals(nArbo200::iItemAdder<nCaddo200::tTerminal*>& adder, std::uint32_t& provided,
                    tStatus2& status) override {
    if (status.isFatal()) return;
    _terminal.setEnvironment(nPavo100::tEnvironmentID(2, 0), status);
    _terminal.setRawDataWidth(_scanSize, status);
    _terminal.setPrimitiveID(_primitiveID, status);
    // The adder receives the address of a member, so the expert must outlive any use of that
    // terminal.
    adder.addItem(&_terminal, status);
    provided = 1;
  }

  // The slot number and the code in the operation differ by one: commit is slot 0 with code 1,
  // uncommit slot 3 with code 4.
  void addCommitControlOperations(tAdder& adder, tStatus2& status) override { phase(0, 1, adder, status); }
  void addStartControlOperations(tAdder& adder, tStatus2& status) override { phase(1, 2, adder, status); }
  void addStopControlOperations(tAdder& adder, tStatus2& status) override { phase(2, 3, adder, status); }
  void addUncommitControlOperations(tAdder& adder, tStatus2& status) override { phase(3, 4, adder, status); }
  std::uint32_t getPrimitiveID(tStatus2& status) override { return answer(4, _primitiveID, status); }
  void setDeviceGUID(const nTrell100::tGUID& guid, tStatus2& status) override {
    tDMACall call;
    call.slot = 6;
    call.guid = guid;
    record(call, status);
  }
  void setConfigParamBlock(const nCovaDR100::tDMAConfigParamBlock& block, tStatus2& status) override {
    tDMACall call;
    call.slot = 8;
    // Copies the pairs in block order, repeated attributes included, so the journal stays right if
    // the caller clears or reuses the block.
    for (std::size_t i = 0; i < block.size(); ++i) call.block.emplace_back(block.idAt(i), block.valueAt(i));
    record(call, status);
  }
  void setScanSize(std::uint32_t size, tStatus2& status) override {
    // A call refused by a fault or a fatal status leaves the former size, which addTerminals uses
    // as the raw data width.
    if (value(10, size, status)) _scanSize = size;
  }
  void setContinuous(std::uint32_t v, tStatus2& status) override { value(12, v, status); }
  void setSamplesPerChannel(std::uint64_t v, tStatus2& status) override { value(14, v, status); }
  void setSampleRate(double rate, tStatus2& status) override {
    tDMACall call;
    call.slot = 16;
    call.rate = rate;
    record(call, status);
  }
  void setBufferSize(std::uint32_t v, tStatus2& status) override { value(17, v, status); }
  // Answers the scripted number, not the size set through slot 17.
  std::uint64_t getBufferSize(tStatus2& status) override { return answer(18, _script.slot18, status); }
  void setTransferBlockSize(std::uint32_t v, tStatus2& status) override { value(22, v, status); }
  void setTransferBlockEnabled(std::uint32_t v, tStatus2& status) override { value(28, v, status); }
  void setUseHostBuffer(std::uint32_t v, tStatus2& status) override { value(38, v, status); }
  std::uint32_t getTransferWord42(tStatus2& status) override { return answer(42, _script.slot42, status); }
  std::uint32_t getTransferWord43(tStatus2& status) override { return answer(43, _script.slot43, status); }
  // Uses begin and finish directly because the journaled value, the primitive ID, is known only
  // after the facade has been asked.
  void initialize(nArbo200::iTaskFacade& facade, tStatus2& status) override {
    tDMACall call;
    call.slot = 44;
    if (!begin(call, status)) return finish(call, status);
    _facade = &facade;
    // A repeated call keeps the ID it already has, so no second one is allocated.
    if (_primitiveID == kNoPrimitive) {
      const std::uint32_t id = facade.allocatePrimitiveID(status);
      // If the facade fails, the marker stays, a later initialize tries again, and the destructor
      // has nothing to give back.
      if (!status.isFatal()) _primitiveID = id;
    }
    call.value = _primitiveID;
    finish(call, status);
  }
  // Slots 45 and 46 take no argument, so 0 is journaled; describe prints them with empty brackets.
  void configure(tStatus2& status) override { value(45, 0, status); }
  void release(tStatus2& status) override { value(46, 0, status); }
  void setOverwrite(std::uint32_t v, tStatus2& status) override { value(48, v, status); }
  void setPreTriggerSamples(std::uint64_t v, tStatus2& status) override { value(50, v, status); }
  void setReferenceTrigger(const std::uint32_t& code, tStatus2& status) override { value(52, code, status); }
  void setTransferWord53(std::uint32_t v, tStatus2& status) override { value(53, v, status); }
  void setWaitMode(std::uint32_t v, tStatus2& status) override { value(54, v, status); }
  void setSleepTime(std::uint32_t v, tStatus2& status) override { value(55, v, status); }
  void setValueOf6283(std::uint32_t v, tStatus2& status) override { value(57, v, status); }
  void setEndpoint(std::uint32_t v, tStatus2& status) override { value(58, v, status); }
  void setTransferWord59(std::uint32_t v, tStatus2& status) override { value(59, v, status); }
  void setValueOf10894(std::uint32_t v, tStatus2& status) override { value(60, v, status); }
  void setValueOf12288(std::uint32_t v, tStatus2& status) override { value(61, v, status); }
  void setBytesPerSample(std::uint32_t v, tStatus2& status) override { value(62, v, status); }
  void setDMAMode(std::uint32_t v, tStatus2& status) override { value(63, v, status); }
  void setTransferWord64(std::uint32_t v, tStatus2& status) override { value(64, v, status); }
  void setOnBoardTransferEnabled(std::uint32_t v, tStatus2& status) override { value(65, v, status); }
  void setNetworkValue(std::uint32_t v, tStatus2& status) override { value(66, v, status); }
  void setTransferWord67(std::uint32_t v, tStatus2& status) override { value(67, v, status); }
  void setFamilyTransferWord(std::uint32_t v, tStatus2& status) override { value(69, v, status); }
  void setTransferWord70(std::uint32_t v, tStatus2& status) override { value(70, v, status); }

  const std::vector<tDMACall>& calls() const noexcept { return _calls; }
  nArbo200::iTaskFacade* facade() const noexcept { return _facade; }
  std::uint32_t primitiveID() const noexcept { return _primitiveID; }
  std::uint32_t flags() const noexcept { return _flags; }

 private:
  // Journals the call; false when the slot must do nothing.
  bool begin(tDMACall& call, tStatus2& status) {
    // Noted before any fault is applied, so an entry with 0 before and a negative code after shows
    // where the error arose.
    call.statusBefore = status.getCode();
    // Returning here leaves the countdowns alone: a call that arrives with a fatal status does not
    // count towards a fault.
    if (status.isFatal()) return false;
    auto& faults = state().faults;
    for (auto fault = faults.begin(); fault != faults.end(); ++fault) {
      if (fault->slot != call.slot) continue;
      // With nth = 2, the first matching call lowers 2 to 1 and goes through; the second reaches 0
      // and fails.
      if (--fault->countdown == 0) {
        // The slot number goes in as the line, so the status shows which slot raised the error.
        raise(status, fault->code, call.slot);
        // Erasing makes the fault fire once. It also invalidates the iterator, so the loop must be
        // left right away.
        faults.erase(fault);
        return false;
      }
    }
    return true;
  }
  // Runs for refused calls too, so the journal shows each attempt. The entry is moved out, so call
  // must not be read afterwards.
  void finish(tDMACall& call, const tStatus2& status) {
    call.statusAfter = status.getCode();
    _calls.push_back(std::move(call));
  }
  // For slots whose argument does not fit the integer field. The result of begin is not needed,
  // because nothing follows but the journaling.
  void record(tDMACall& call, tStatus2& status) {
    begin(call, status);
    finish(call, status);
  }
  // Returns whether the slot may act, which setScanSize and phase use to skip their effect after a
  // refused call.
  bool value(std::uint32_t slot, std::uint64_t v, tStatus2& status) {
    tDMACall call;
    call.slot = slot;
    call.value = v;
    const bool done = begin(call, status);
    finish(call, status);
    return done;
  }
  // A refused call returns 0 and journals 0, so a scripted value seen in the journal was really
  // handed out.
  template <class T>
  T answer(std::uint32_t slot, T v, tStatus2& status) {
    tDMACall call;
    call.slot = slot;
    const bool done = begin(call, status);
    call.value = done ? v : 0;
    finish(call, status);
    return done ? v : T{};
  }
  void phase(std::uint32_t slot, std::uint32_t code, tAdder& adder, tStatus2& status) {
    // A refused phase call adds no operation. For a primitive ID of 7, the start phase adds {7, 2}
    // and appears in the log as 1(2).
    if (value(slot, code, status)) adder.addItem({_primitiveID, code}, status);
  }

  std::uint32_t _flags;
  // A copy taken at construction: scriptSlots must run before the expert is made, and a later
  // resetDMA does not change its answers.
  covauDetail::tDMAScript _script;
  // Borrowed, not owned; null until initialize gets past begin.
  nArbo200::iTaskFacade* _facade = nullptr;
  std::uint32_t _primitiveID = kNoPrimitive;
  std::uint32_t _scanSize = 0;
  nCaddo200::tTerminal _terminal;
  std::vector<tDMACall> _calls;
};

// Compares addresses without following the given pointer, so null or an unknown pointer simply
// yields null. The cast brings both sides to the same interface type.
const tRecordingInputDMAExpert* find(const nCovaDX100::iInputDMADataTransferExpert* expert) {
  for (const tRecordingInputDMAExpert* candidate : live())
    if (static_cast<const nCovaDX100::iInputDMADataTransferExpert*>(candidate) == expert) return candidate;
  return nullptr;
}

}  // namespace

namespace nCovaDX100 {

iInputDMADataTransferExpert* tDMAExpertFactory::createInputExpert(tStatus2& status, std::uint32_t flags) {
  if (status.isFatal()) return nullptr;
  // Checked after the status, so a call refused for a fatal status leaves the armed fault waiting
  // for the next one.
  if (const std::int32_t code = state().creationFault; code != 0) {
    // Cleared before returning, so the following creation succeeds again.
    state().creationFault = 0;
    status._allocateImplementationObject(code, "covau", "tDMAExpertFactory", 1, nullptr);
    return nullptr;
  }
  // The nothrow form turns lack of memory for the object into a null pointer, which is reported as
  // -50352.
  auto* expert = new (std::nothrow) tRecordingInputDMAExpert(flags, covauDetail::dmaScript());
  if (expert == nullptr) {
    status._allocateImplementationObject(-50352, "covau", "tDMAExpertFactory", 2, nullptr);
    return nullptr;
  }
  // Needed for the test lookups: an expert that is not listed has no calls, facade or flags as far
  // as they can tell.
  live().push_back(expert);
  return expert;
}

void tDMAExpertFactory::destroyInputExpert(iInputDMADataTransferExpert* expert) noexcept {
  if (expert == nullptr) return;
  auto& experts = live();
  // The entry goes first, while the object still exists and its pointer can be converted for the
  // comparison.
  experts.erase(std::remove_if(experts.begin(), experts.end(),
                               [&](tRecordingInputDMAExpert* candidate) {
                                 return static_cast<iInputDMADataTransferExpert*>(candidate) == expert;
                               }),
                experts.end());
  // Runs the recording expert's destructor, which returns the primitive ID, so the task facade
  // must not be gone yet.
  delete expert;
}

}  // namespace nCovaDX100

namespace covauControl {

// Appended piece by piece: the optimised gcc build misreads temporaries joined with +.
std::string describe(const tDMACall& call) {
  // The text starts with the slot number, and the slot then decides which field of the call is
  // shown.
  std::string text = std::to_string(call.slot);
  if (call.slot == 6) {
    // The GUID itself is left out of the text; tests that need it read call.guid.
    text += "(guid)";
  } else if (call.slot == 16) {
    text += "(";
    text += std::to_string(call.rate);
    text += ")";
  } else if (call.slot == 8) {
    text += "{";
    for (std::size_t i = 0; i < call.block.size(); ++i) {
      if (i != 0) text += ",";
      text += std::to_string(call.block[i].first);
      text += "=";
      text += std::to_string(call.block[i].second);
    }
    text += "}";
  } else if (call.slot == 4 || call.slot == 18 || call.slot == 42 || call.slot == 43 || call.slot == 45 ||
             call.slot == 46) {
    // These are the reading slots and those without an argument. An answer is not printed, though
    // it is kept in call.value.
    text += "()";
  } else {
    text += "(";
    // For slot 44 this is the primitive ID, so an expert that was given 7 prints 44(7).
    text += std::to_string(call.value);
    text += ")";
  }
  return text;
}

// Builds a new list with each pointer converted to the interface, so destroying experts while
// walking the result does not disturb the iteration.
std::vector<nCovaDX100::iInputDMADataTransferExpert*> liveInputExperts() { return {live().begin(), live().end()}; }

std::vector<tDMACall> callsOf(const nCovaDX100::iInputDMADataTransferExpert* expert) {
  const tRecordingInputDMAExpert* found = find(expert);
  // Returns a copy, which remains usable after the expert is destroyed; fetch it before, since a
  // destroyed expert is no longer found.
  return found != nullptr ? found->calls() : std::vector<tDMACall>{};
}

std::vector<std::uint32_t> slotsOf(const nCovaDX100::iInputDMADataTransferExpert* expert) {
  std::vector<std::uint32_t> slots;
  // The range loop keeps the temporary journal copy alive until it ends.
  for (const tDMACall& call : callsOf(expert)) slots.push_back(call.slot);
  return slots;
}

nArbo200::iTaskFacade* facadeOf(const nCovaDX100::iInputDMADataTransferExpert* expert) {
  const tRecordingInputDMAExpert* found = find(expert);
  // Null means either an unknown expert or one that has not been initialised.
  return found != nullptr ? found->facade() : nullptr;
}

std::uint32_t primitiveIDOf(const nCovaDX100::iInputDMADataTransferExpert* expert) {
  const tRecordingInputDMAExpert* found = find(expert);
  // An unknown expert gives the same marker as one without an ID.
  return found != nullptr ? found->primitiveID() : kNoPrimitive;
}

std::uint32_t flagsOf(const nCovaDX100::iInputDMADataTransferExpert* expert) {
  const tRecordingInputDMAExpert* found = find(expert);
  // An unknown expert gives 0, which is also the default flags value, so 0 does not prove that the
  // expert exists.
  return found != nullptr ? found->flags() : 0;
}

// A second call replaces the code armed before, and 0 disarms it.
void failNextInputExpert(std::int32_t code) noexcept { state().creationFault = code; }
void failSlotAt(std::uint32_t slot, std::uint32_t nth, std::int32_t code) {
  // Adds to the faults already armed, so several can wait at once, even on the same slot.
  state().faults.push_back({slot, nth, code});
}
}  // namespace covauControl

namespace covauDetail {

// Touches only the armed faults; live experts keep their journals, settings and primitive IDs.
void resetInputSide() noexcept {
  state().creationFault = 0;
  state().faults.clear();
}

}  // namespace covauDetail
