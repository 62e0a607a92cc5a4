#pragma once
// Test controls of the DMA library stand-in: the input DMA experts alive, the log of every numbered slot
// call each received (in order, with its arguments), scripted answers of slots 18, 42 and 43, and faults
// (creation failing, a slot raising a code on its n-th call). Never included by the module.
#include <cstdint>
#include <string>
#include <vector>

#include "nCovaDX100/inputDMAExpert.h"

namespace covauControl {

// One slot call as the expert saw it.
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

struct tDMAScript {
  std::uint64_t bufferSize = 0;  // slot 18
  std::uint32_t word42 = 0;
  std::uint32_t word43 = 0;
};

// Experts made and not destroyed, oldest first.
std::vector<nCovaDX100::iInputDMADataTransferExpert*> liveInputExperts();
// Calls an expert received; empty for an unknown pointer.
std::vector<tDMACall> callsOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
std::vector<std::uint32_t> slotsOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
// Its facade (slot 44) and primitive ID (0xFFFFFFFF before slot 44).
nArbo200::iTaskFacade* facadeOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
std::uint32_t primitiveIDOf(const nCovaDX100::iInputDMADataTransferExpert* expert);
// Flags the factory was given.
std::uint32_t flagsOf(const nCovaDX100::iInputDMADataTransferExpert* expert);

// Answers of the experts made from now on.
void setScript(const tDMAScript& script) noexcept;
// The next createInputExpert fails with code (once).
void failNextCreation(std::int32_t code) noexcept;
// The nth call (1 = the next) of slot, on whichever expert, raises code and
// does nothing else (once).
void failSlotAt(std::uint32_t slot, std::uint32_t nth, std::int32_t code);
// Disarms faults and the script; experts stay alive.
void reset();

}  // namespace covauControl
