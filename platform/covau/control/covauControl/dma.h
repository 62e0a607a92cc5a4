#pragma once
// Test controls of the DMA stand-in, both sides: scripted answers, the experts
// alive, failing creations, the output journal and each input expert's call
// log and slot faults. Never included by the module.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "nCovaDX100/inputDMAExpert.h"

namespace covauControl {

// The primitive ID of the output experts' own phase operations {ID, 0xD0 + phase}.
inline constexpr std::uint32_t kDMAExpertPrimitiveID = 0xDDu;
// The answers of slots 4 (an output expert's data primitive), 42 and 43 (both
// sides) and 18 (an input expert's buffer size).
void scriptSlots(std::uint32_t slot4, std::uint32_t slot42, std::uint32_t slot43, std::uint64_t slot18 = 0);
// Clears the output journal, the scripts and every armed fault; experts stay alive.
void resetDMA();

// Output side.
struct tSlotCall {
  std::uint32_t expert;  // 1 for the first expert made since the last reset
  std::uint32_t slot;    // 1000 in the journal: the expert's addTerminals
  std::vector<std::uint64_t> arguments;
};
const std::vector<tSlotCall>& slotCalls();
int liveOutputExperts();
// The next output creation fails with code.
void failNextOutputExpert(std::int32_t code);

// Input side: one slot call as the expert saw it.
struct tDMACall {
  std::uint32_t slot = 0;
  std::uint64_t value = 0;                                     // the integer argument or answer
  double rate = 0.0;                                           // slot 16
  nTrell100::tGUID guid{};                                     // slot 6
  std::vector<std::pair<std::uint32_t, std::uint32_t>> block;  // slot 8: the block's attributes in order
  std::int32_t statusBefore = 0;
  std::int32_t statusAfter = 0;
};

// Text of a call ("16(1000)", "8{2=2,3=4,0=4}", "6(guid)", "45()"), for logs.
std::string describe(const tDMACall& call);

// Input experts made and not destroyed, oldest first.
std::vector<nCovaDX100::iInputDMADataTransferExpert*> liveInputExperts();
// Calls an expert received; empty for an unknown pointer.
std::vector<tDMACall> callsOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
std::vector<std::uint32_t> slotsOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
// Its facade (slot 44) and primitive ID (0xFFFFFFFF before slot 44).
nArbo200::iTaskFacade* facadeOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
std::uint32_t primitiveIDOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
// Flags the factory was given.
std::uint32_t flagsOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
// The next createInputExpert fails with code (once).
void failNextInputExpert(std::int32_t code) noexcept;
// The nth call (1 = the next) of slot, on whichever input expert, raises code
// and does nothing else (once).
void failSlotAt(std::uint32_t slot, std::uint32_t nth, std::int32_t code);

}  // namespace covauControl
